using System.Collections.Generic;
using NUnit.Framework;
using VarurIzorov;
using Morvask.UIKit.Tests;

namespace Morvask.Screens.RootTests
{
    // The world's character as the selection screen swaps it: the kinds it was made of, in order.
    public class SwappedCharacters : IFlowCharacters
    {
        public readonly List<int> Made = new List<int>();
        public Transform Local;
        public Transform LocalCharacter
        {
            get {
                return Local;
            }
        }
        public Transform CreateLocal(int kind)
        {
            Made.Add(kind);
            Local = new GameObject("Character " + kind).transform;
            return Local;
        }
        public void RemoveLocal()
        {
            if (Local != null)
                Object.Destroy(Local.gameObject);
            Local = null;
        }
        public void RemoveAllButLocal() {}
        public void StopLocalController() {}
        public void SetEquipmentDisplay(Transform character, bool shown) {}
        public int CharacterLayers
        {
            get {
                return 0;
            }
        }
        public void ApplyEquipment(qirn.Game.ItemInfo item, GameObject target) {}
        public string NameOf(uint actorId) { return null; }
        public int SideOf(uint actorId) { return 0; }
        public Transform Find(uint actorId) { return null; }
        public void EndBattleControl() {}
    }

    // The item quests that the flow checks when it wakes post to the UI root.
    public class QuietRoot : IUiRoot
    {
        public float QueueNotice(string text, float seconds, bool noDuplicate) { return 0; }
        public void ShowItemAcquired(TolvarItemDef.ItemData item) {}
        public void ShowFloatingText(Transform at, string text) {}
        public void PlayPickupEffect(Transform from, Transform to) {}
    }

    // The selection panel opened by the flow over the home panel: its slots, its two stat pages,
    // deleting through the delete button's tap, and what leaving keeps or puts back.
    [TestFixture]
    public class CharacterSelectScreenTests : RootFixture
    {
        GameFlowController m_Flow;
        CharacterSelectScreen m_Screen;
        GameObject m_Back;
        readonly SwappedCharacters m_Characters = new SwappedCharacters();

        [SetUp]
        public void MakeTheFlow()
        {
            var quiet = new QuietRoot();
            DataLinks.FindUiRoot = () => quiet;
            FlowLinks.Characters = m_Characters;
            m_Characters.Made.Clear();
            var flow = Keep(new GameObject("Flow"));
            flow.active = false;
            m_Flow = (GameFlowController)flow.AddComponent(typeof(GameFlowController));
            m_Back = Keep(new GameObject("Back"));
            m_Flow.BackButton = m_Back;
            m_Flow.PanelEntries = new[] {
                new PanelEntry { Name = GameFlowController.MainPanel, Prefab = Keep(new GameObject("Home")) },
                new PanelEntry { Name = GameFlowController.CharacterScreenPanel,
                                 Prefab = Keep(new GameObject("Create")) },
                new PanelEntry { Name = GameFlowController.FirstRunPanel },
            };
        }

        [TearDown]
        public void LetTheCharactersGo()
        {
            if (m_Characters.Local != null)
                Object.Destroy(m_Characters.Local.gameObject);
            m_Characters.Local = null;
            FlowLinks.Characters = null;
            FlowLinks.EnergyRegenBase = null;
            DataLinks.FindUiRoot = null;
            for (uint id = 1; id <= 3; ++id)
                GameState.DeleteCharacter(id);
            KeyValueStore.SetInt("ProgressCounter", 0);
            GameState.SetLastCharacterId(0);
        }

        void Give(params uint[] slots)
        {
            foreach (uint id in slots)
                GameState.AddCharacter(id, TolvarRaceContext.eRaceID.R_Warrior, "Hero" + id);
        }

        SpriteText Text(string name, Transform parent) { return MakeText(name, parent); }

        UIButton Button(string name, Transform parent, Vector3 position)
        {
            UIButton button = MakeButton(name, position);
            button.transform.parent = parent;
            return button;
        }

        // The flow is started with the home panel and then opens the selection panel on top.
        void Open(uint current)
        {
            if (current > 0)
                GameState.SelectCharacter(current);
            m_Flow.gameObject.active = true;
            UIKitPlayer.Run(1);
            var root = Keep(new GameObject("Select"));
            root.active = false;
            m_Screen = (CharacterSelectScreen)root.AddComponent(typeof(CharacterSelectScreen));
            Transform t = root.transform;
            for (int k = 0; k < 3; ++k)
            {
                UIButton entry = Button("Slot " + (k + 1), t, new Vector3(-100, 60 - 50 * k, 0));
                Button(CharacterSelectScreen.CreateChild, entry.transform, new Vector3(40, 60 - 50 * k, 0));
                Button(CharacterSelectScreen.DeleteChild, entry.transform, new Vector3(90, 60 - 50 * k, 0));
                Text(CharacterSelectScreen.InfoChild, entry.transform);
                Keep(new GameObject(CharacterCreateScreen.SelectionMark)).transform.parent = entry.transform;
                m_Screen.slotEntries.Add(entry);
            }
            m_Screen.leftNamesLabel = Text("Left Names", t);
            m_Screen.leftValuesLabel = Text("Left Values", t);
            m_Screen.rightNamesLabel = Text("Right Names", t);
            m_Screen.rightValuesLabel = Text("Right Values", t);
            m_Screen.leftCaptionLabel = Text("Left Caption", t);
            m_Screen.rightCaptionLabel = Text("Right Caption", t);
            m_Screen.titleControl = Button("Title", t, new Vector3(0, 100, 0));
            m_Screen.startButton = Button("Start", t, new Vector3(100, -100, 0));
            m_Screen.nameLabel = Text("Name", t);
            m_Screen.classLabel = Text("Class", t);
            m_Flow.PanelsByName[GameFlowController.FirstRunPanel].Instance = root;
            m_Flow.SwitchPanel(GameFlowController.FirstRunPanel, true);
            root.SetActiveRecursively(true);
            UIKitPlayer.Run(1);
        }

        UIButton Slot(int number, string child)
        {
            return (UIButton)m_Screen.slotEntries[number - 1].transform.Find(child).GetComponent(typeof(UIButton));
        }

        bool Marked(int number)
        {
            return m_Screen.slotEntries[number - 1]
                .transform.Find(CharacterCreateScreen.SelectionMark)
                .gameObject.active;
        }

        static string[] Lines(SpriteText label) { return label.Text.Split('\n'); }

        [Test]
        public void TheInGameGroupsSwapOneForTheOther()
        {
            m_Flow.MainHudGroup = Keep(new GameObject("Main HUD"));
            m_Flow.SubHudGroup = Keep(new GameObject("Sub HUD"));
            m_Flow.SubHudGroup.active = false;
            foreach (bool main in new[] { false, true, false })
            {
                m_Flow.SwapInGameGroups(main);
                Assert.AreEqual(new[] { main, !main }, new[] { m_Flow.MainHudGroup.active, m_Flow.SubHudGroup.active },
                                "the main group shows when asked for, the sub group otherwise");
            }
        }

        // The menu's four buttons live in the main group: a swap hides them with it, and the group
        // comes back with the buttons the screens last showed, not with all four.
        [Test]
        public void TheMainGroupComesBackWithTheButtonsTheScreensShowed()
        {
            m_Flow.MainHudGroup = Keep(new GameObject("Main HUD"));
            m_Flow.SubHudGroup = Keep(new GameObject("Sub HUD"));
            Transform group = m_Flow.MainHudGroup.transform;
            m_Flow.MenuButton1 = Button("Menu 1", group, new Vector3(-150, -100, 0));
            m_Flow.MenuButton2 = Button("Menu 2", group, new Vector3(-50, -100, 0));
            m_Flow.MenuButton3 = Button("Menu 3", group, new Vector3(50, -100, 0));
            m_Flow.MenuButton4 = Button("Menu 4", group, new Vector3(150, -100, 0));
            UIButton[] row = { m_Flow.MenuButton1, m_Flow.MenuButton2, m_Flow.MenuButton3, m_Flow.MenuButton4 };
            foreach (UIButton button in row)
                button.Text = button.name;
            foreach (bool[] shown in new[] { new[] { true, false }, new[] { false, true }, new[] { false, false },
                                             new[] { true, true } })
            {
                m_Flow.SetMenuButtonsVisible(shown[0]);
                m_Flow.SetFourthButtonVisible(shown[1]);
                m_Flow.SwapInGameGroups(false);
                Assert.IsTrue(System.Array.TrueForAll(row, b => !b.gameObject.active), "the row goes with its group");
                // A screen shown while the group is away (the stage select) leaves the row hidden.
                m_Flow.SetFourthButtonVisible(shown[1]);
                m_Flow.SetMenuButtonsVisible(shown[0]);
                Assert.IsTrue(System.Array.TrueForAll(row, b => !b.gameObject.active),
                              "nothing of the row stands alone: " + shown[0] + ", " + shown[1]);
                m_Flow.SwapInGameGroups(true);
                bool[] expected = { shown[0], shown[0], shown[0], shown[0] && shown[1] };
                Assert.AreEqual(expected, System.Array.ConvertAll(row, b => b.gameObject.active),
                                "back with the group as the screens left them, the fourth only beside the others: " +
                                    shown[0] + ", " + shown[1]);
                Assert.AreEqual(expected, System.Array.ConvertAll(row, b => b.label.gameObject.active),
                                "a shown button's caption with it");
            }
        }

        [Test]
        public void TheSlotsShowTheirCharactersOrACreateButtonAndTheCurrentOneIsMarked()
        {
            Give(1, 3);
            GameState.FindCharacter(3).Level = 7;
            Open(3);
            Assert.AreEqual(3u, m_Screen.selectedSlot);
            Assert.AreEqual(new[] { "Hero1", "", "Hero3" }, m_Screen.slotEntries.ConvertAll(e => e.Text).ToArray());
            string level = GameState.GetText("label_level");
            Assert.AreEqual(
                level + " 7",
                ((SpriteText)m_Screen.slotEntries[2].transform.Find("Info").GetComponent(typeof(SpriteText))).Text);
            Assert.AreEqual(new[] { false, true, false },
                            new[] { Slot(1, "Create").gameObject.active, Slot(2, "Create").gameObject.active,
                                    Slot(3, "Create").gameObject.active });
            Assert.AreEqual(new[] { true, false, true },
                            new[] { Slot(1, "Delete").gameObject.active, Slot(2, "Delete").gameObject.active,
                                    Slot(3, "Delete").gameObject.active });
            Assert.AreEqual(new[] { false, false, true }, new[] { Marked(1), Marked(2), Marked(3) });
            Assert.AreEqual("Hero3", m_Screen.nameLabel.Text);
            Assert.AreEqual(GameState.GetText("R_Warrior") + " " + level + " 7", m_Screen.classLabel.Text);
        }

        [Test]
        public void OpeningWithoutACharacterMarksNothingAndEmptiesTheStats()
        {
            // Past the introduction, so the flow itself opens nothing but the home panel.
            GameState.IncrementProgressCounter();
            Open(0);
            Assert.AreEqual(new[] { 0u, 0u }, new[] { m_Screen.selectedSlot, m_Screen.InitialSlot });
            Assert.IsFalse(Marked(1) || Marked(2) || Marked(3));
            foreach (SpriteText label in new[] { m_Screen.nameLabel, m_Screen.classLabel, m_Screen.leftNamesLabel,
                                                 m_Screen.leftValuesLabel, m_Screen.rightNamesLabel,
                                                 m_Screen.rightValuesLabel })
                Assert.AreEqual("", label.Text, label.name);
        }

        [Test]
        public void ThePagesShowTheDerivedValuesAndTheWeaponsEffect()
        {
            Give(1);
            GameState.SelectCharacter(1);
            float energy = 150;
            FlowLinks.EnergyRegenBase = () => energy;
            Open(1);
            string[] names = Lines(m_Screen.rightNamesLabel);
            StringAssert.Contains(GameState.GetText("weapon_no_effect"), names[3], "no weapon effect");
            Assert.AreEqual("-", Lines(m_Screen.rightValuesLabel)[3], "a dash, never a blank, beside it");
            Assert.AreEqual(GameState.GetText("option_0"), Lines(m_Screen.leftNamesLabel)[0]);
            Assert.AreEqual(((uint)GameState.GetMaxHealth()).ToString(), Lines(m_Screen.leftValuesLabel)[0]);
            Assert.AreEqual(new[] { "5.0", "200.0", GameState.GetText("speed_normal") },
                            new[] { Lines(m_Screen.rightValuesLabel) [0], Lines(m_Screen.rightValuesLabel) [1],
                                    Lines(m_Screen.rightValuesLabel)[2] },
                            "a first-level character's critical chance, critical damage and speed");

            // A slow blade worn: Attack and its speed read as the bag reads them.
            var blade = new qirn.Game.ItemInfo { ItemType = 102031, Count = 1, Field9 = 113, Field11 = 128 };
            GameState.AddItem(blade, true);
            Assert.IsTrue(GameState.SwapEquipped(ItemDataTable.GetItemData((TolvarItemDef.ItemType)102031), blade));
            m_Screen.ShowStats();
            Assert.AreEqual(GameState.GetAverageAttack().ToString("0.0",
                                                                  System.Globalization.CultureInfo.InvariantCulture),
                            Lines(m_Screen.leftValuesLabel)[2], "the bag's Attack");
            Assert.AreEqual(ShopScreen.WornWeaponSpeedText(), Lines(m_Screen.rightValuesLabel)[2],
                            "the bag's Attack Speed");
            Assert.AreNotEqual(GameState.GetText("speed_normal"), Lines(m_Screen.rightValuesLabel)[2],
                               "the blade is not of the normal speed");
            Assert.IsTrue(
                GameState.SwapEquipped(ItemDataTable.GetItemData((TolvarItemDef.ItemType)100000),
                                       GameState.GetCurrentCharacter().Items.Find(i => i.ItemType == 100000)));

            // A frost option on the worn weapon: its share of hits, in percent.
            qirn.Game.ItemInfo weapon = GameState.GetCurrentCharacter().Items.Find(i => i.ItemType == 100000);
            weapon.Options.Add(new qirn.Game.ItemOption { OptionName = 11, Value = 135 });
            GameState.RecomputeStats();
            m_Screen.ShowStats();
            StringAssert.Contains(GameState.GetText("option_weapon_11"), Lines(m_Screen.rightNamesLabel)[3]);
            Assert.AreEqual("35.0%", Lines(m_Screen.rightValuesLabel)[3]);

            string firstCaption = m_Screen.leftCaptionLabel.Text;
            m_Screen.OnPageButton();
            Assert.IsFalse(m_Screen.FirstPage);
            Assert.AreNotEqual(firstCaption, m_Screen.leftCaptionLabel.Text);
            Assert.AreEqual(GameState.GetText("option_6"), Lines(m_Screen.leftNamesLabel)[0]);
            Assert.AreEqual(new[] { "0.0", "1.0", "0", "150.0" }, Lines(m_Screen.rightValuesLabel),
                            "drop bonus, gold factor, experience bonus and the energy refill of the character itself");
            FlowLinks.EnergyRegenBase = null;
            m_Screen.ShowStats();
            Assert.AreEqual(new[] { "", "" },
                            new[] { Lines(m_Screen.rightNamesLabel) [3], Lines(m_Screen.rightValuesLabel)[3] },
                            "no character to tell its refill rate: the row is left out");
            m_Screen.OnPageButton();
            Assert.AreEqual(firstCaption, m_Screen.leftCaptionLabel.Text);
        }

        [Test]
        public void BackAfterLookingElsewherePutsTheFirstCharacterBack()
        {
            Give(1, 2);
            Open(1);
            m_Screen.OnSlotTwoButton();
            Assert.AreEqual(2u, GameState.GetCurrentCharacterId());
            Assert.AreEqual(new[] { false, true }, new[] { Marked(1), Marked(2) });
            Assert.AreEqual("Hero2", m_Screen.nameLabel.Text);
            int made = m_Characters.Made.Count;
            m_Flow.Back();
            // The home panel shows again and reads the current character within this call.
            Assert.AreEqual(1u, GameState.GetCurrentCharacterId(), "home shows the character that plays");
            UIKitPlayer.Run(1);
            Assert.AreEqual(1u, GameState.GetCurrentCharacterId());
            Assert.AreEqual(made + 1, m_Characters.Made.Count, "the first character made again");
            Assert.IsNotNull(m_Characters.Local);
        }

        [Test]
        public void StartKeepsTheLookedAtCharacterAndStoresItsSlot()
        {
            Give(1, 2);
            GameState.SetLastCharacterId(1);
            Open(1);
            m_Screen.OnSlotTwoButton();
            KeyValueStore.SetInt("LastCharacter", 0);
            m_Screen.OnStartButton();
            UIKitPlayer.Run(1);
            Assert.AreEqual(2u, GameState.GetCurrentCharacterId());
            Assert.AreEqual(2, KeyValueStore.GetInt("LastCharacter", 0), "stored");
            Assert.AreEqual(1, GameState.GetProgressCounter(), "the introduction step is done");
        }

        [Test]
        public void StartOnTheFirstSlotStoresNothing()
        {
            Give(1);
            Open(1);
            KeyValueStore.SetInt("LastCharacter", 0);
            m_Screen.OnStartButton();
            Assert.AreEqual(0, KeyValueStore.GetInt("LastCharacter", 0));
        }

        ModalDialogController TapDelete(int number)
        {
            Finger.Tap(Slot(number, "Delete").transform.position);
            ModalDialogController dialog = UnityObjects.FindShown();
            Keep(dialog.gameObject);
            Assert.AreEqual(GameState.GetText("char_ask_delete"), dialog.messageText.Text);
            return dialog;
        }

        [Test]
        public void DeletingMakesTheFirstRemainingCharacterCurrentAndShowsIt()
        {
            Give(1, 2, 3);
            Open(3);
            int made = m_Characters.Made.Count;
            TapDelete(2).OnFirstButton();
            Assert.IsNull(GameState.FindCharacter(2));
            Assert.AreEqual(1u, GameState.GetCurrentCharacterId());
            Assert.AreEqual(1u, m_Screen.selectedSlot);
            Assert.AreEqual(made + 1, m_Characters.Made.Count, "slot 1's character stands in the world");
            Assert.IsTrue(Slot(2, "Create").gameObject.active && !Slot(2, "Delete").gameObject.active);
            Assert.AreEqual(new[] { true, false, false }, new[] { Marked(1), Marked(2), Marked(3) });
            Assert.IsFalse(GameState.IsDirty(), "saved");
        }

        [Test]
        public void DeletingTheOnlyCharacterLeavesNoneAndTheNoAnswerKeepsIt()
        {
            Give(1);
            Open(1);
            TapDelete(1).OnSecondButton();
            Assert.IsNotNull(GameState.FindCharacter(1), "no keeps it");
            TapDelete(1).OnFirstButton();
            Assert.AreEqual(0u, m_Screen.selectedSlot);
            Assert.AreEqual(0u, m_Screen.InitialSlot);
            Assert.IsNull(m_Characters.Local, "no character in the world");
            for (int k = 1; k <= 3; ++k)
                Assert.IsTrue(Slot(k, "Create").gameObject.active && !Slot(k, "Delete").gameObject.active);
            Assert.AreEqual("", m_Screen.nameLabel.Text);
        }

        [Test]
        public void ATapOnAnEmptySlotsCreateButtonOpensCreationOverTheScreen()
        {
            Give(1);
            Open(1);
            Finger.Tap(Slot(3, "Create").transform.position);
            Assert.AreEqual(3u, m_Screen.selectedSlot);
            Assert.AreSame(m_Flow.PanelsByName[GameFlowController.CharacterScreenPanel], m_Flow.Current);
            Assert.IsFalse(m_Screen.gameObject.active, "held by the flow");
        }

        [Test]
        public void AFirstTimePlayerSeesTheStartButtonBlinkAndNoBackButton()
        {
            Give(1);
            Open(1);
            Assert.IsFalse(m_Back.active);
            int[] states = new int[4];
            UIKitPlayer.Run(7);
            for (int i = 0; i < states.Length; ++i)
            {
                states[i] = m_Screen.startButton.CurrentState;
                UIKitPlayer.Run(15);
            }
            CollectionAssert.AreEqual(new[] { 2, 0, 2, 0 }, states, "0.3 s on, 0.3 s off");
        }
    }
}
