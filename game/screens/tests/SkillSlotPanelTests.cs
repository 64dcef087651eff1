using System.Linq;
using NUnit.Framework;
using qirn.Game;
using VarurIzorov;
using Morvask.UIKit.Tests;
using eRaceID = TolvarRaceContext.eRaceID;

namespace Morvask.Screens.RootTests
{
    // The slot panel over two slots: slot 3 with the alternatives 2 and 4, slot 4 with 3 and 5.
    [TestFixture]
    public class SkillSlotPanelTests : RootFixture
    {
        SkillSlotPanel m_Panel;
        SkillScreen m_Screen;

        [SetUp]
        public void MakeThePanel()
        {
            GameState.AddCharacter(1, eRaceID.R_Warrior, "Arin");
            GameState.SelectCharacter(1);
            ActionDataManager.Instance.raceActions = new[] {
                new RaceActions { race = eRaceID.R_Warrior,
                                  actions = Enumerable.Range(0, 6).Select(i => new ActionData()).ToArray() },
            };
            var screenObject = Keep(new GameObject("Skill Screen"));
            screenObject.active = false;
            m_Screen = (SkillScreen)screenObject.AddComponent(typeof(SkillScreen));
            m_Screen.markerPrefab = Keep(new GameObject("Marker"));
            SkillScreen.Current = m_Screen;

            var page = Keep(new GameObject("Slot Page"));
            Keep(new GameObject(SkillScreen.FrameName)).transform.parent = page.transform;
            var root = Keep(new GameObject("Slots"));
            root.transform.parent = page.transform;
            root.active = false;
            m_Panel = (SkillSlotPanel)root.AddComponent(typeof(SkillSlotPanel));
            m_Panel.equipButton = Button("Equip", root.transform);
            m_Panel.nameText = MakeText("Name", root.transform);
            m_Panel.descriptionText = MakeText("Description", root.transform);
            m_Panel.groups = new[] { Group(root.transform, 2, 4), Group(root.transform, 3, 5) };
        }

        [TearDown]
        public void LetTheCharacterGo()
        {
            SkillScreen.Current = null;
            GameState.DeleteCharacter(1);
            ActionDataManager.Instance.raceActions = new RaceActions[0];
        }

        UIButton Button(string name, Transform parent)
        {
            UIButton button = MakeButton(name, Vector3.zero);
            button.transform.parent = parent;
            button.renderer.sharedMaterial = Keep(new Material(UIKitPlayer.Atlas));
            return button;
        }

        SkillSlotGroup Group(Transform parent, params int[] skills)
        {
            return new SkillSlotGroup {
                slotIcon = Button("Slot " + skills[0], parent),
                options =
                    skills.Select(id => new SkillSlotOption { button = Button("Option " + id, parent), skillId = id })
                        .Concat(new[] { new SkillSlotOption { button = Button("Empty", parent), skillId = -1 } })
                        .ToArray(),
            };
        }

        static void Learn(uint id, bool equipped)
        {
            GameState.LearnSkill(id, 1);
            GameState.FindSkill(id).Field3 = equipped;
        }

        void Open()
        {
            m_Panel.gameObject.active = true;
            UIKitPlayer.Run(1);
        }

        void Tap(SkillSlotOption option)
        {
            var pointer = new POINTER_INFO { eventKind = (int)PointerEventKind.Click, capturedControl = option.button };
            m_Panel.OnOptionInput(ref pointer);
        }

        SkillSlotOption Option(int group, int index) { return m_Panel.groups[group].options[index]; }

        [Test]
        public void OnlyTheFirstEquippedAlternativeStaysEquippedAndAnUnlearnedSlotHidesItsIcon()
        {
            Learn(2, true);
            Learn(4, true);
            Open();
            Assert.IsTrue(GameState.FindSkill(2).Field3);
            Assert.IsFalse(GameState.FindSkill(4).Field3, "the second flag in option order is dropped");
            UIButton icon = m_Panel.groups[0].slotIcon;
            Assert.AreSame(Option(0, 0), icon.Payload);
            Assert.AreSame(Option(0, 0).button.renderer.sharedMaterial, icon.renderer.sharedMaterial);
            Assert.IsFalse(m_Panel.groups[1].slotIcon.gameObject.active, "slot 4 has nothing learned");
            Assert.IsFalse(Option(1, 0).button.gameObject.active, "an unlearned option is hidden");
            Assert.AreEqual(3, m_Panel.equipButton.CurrentState);
        }

        [Test]
        public void EquippingAnotherAlternativeMovesTheFlagAndTheLookAndSaves()
        {
            Learn(2, true);
            Learn(4, false);
            Open();
            Tap(Option(0, 0));
            Assert.AreEqual(3, m_Panel.equipButton.CurrentState, "the equipped option cannot be equipped again");
            Tap(Option(0, 1));
            Assert.AreEqual(0, m_Panel.equipButton.CurrentState);
            StringAssert.StartsWith(GameState.GetText("skill_4"), m_Panel.nameText.Text);
            m_Panel.OnEquip();
            Assert.AreEqual(new[] { false, true },
                            new[] { GameState.FindSkill(2).Field3, GameState.FindSkill(4).Field3 });
            UIButton icon = m_Panel.groups[0].slotIcon;
            Assert.AreSame(Option(0, 1), icon.Payload);
            Assert.AreSame(Option(0, 1).button.renderer.sharedMaterial, icon.renderer.sharedMaterial);
            Assert.IsFalse(GameState.IsDirty(), "saved");
            Assert.AreEqual(3, m_Panel.equipButton.CurrentState);
        }

        [Test]
        public void ASlotNoticeMarksItsOptionUntilLookedAtAndLeavingClearsTheRest()
        {
            Learn(2, true);
            Learn(4, false);
            Learn(3, true);
            Learn(5, false);
            GameState.GetCurrentCharacter().NewSkills.AddRange(new uint[] { 4, 5 });
            Open();
            Transform marker = Option(0, 1).button.transform.Find(SkillScreen.MarkerName);
            Assert.IsTrue(marker != null && marker.gameObject.active);
            Tap(Option(0, 1));
            CollectionAssert.AreEqual(new[] { 5u }, GameState.GetCurrentCharacter().NewSkills);
            UIKitPlayer.Run(1);
            Assert.IsNull(Option(0, 1).button.transform.Find(SkillScreen.MarkerName));
            m_Panel.ClearNotices();
            CollectionAssert.IsEmpty(GameState.GetCurrentCharacter().NewSkills);
        }
    }
}
