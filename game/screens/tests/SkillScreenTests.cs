using System.Linq;
using NUnit.Framework;
using qirn.Game;
using VarurIzorov;
using Morvask.UIKit.Tests;
using eRaceID = TolvarRaceContext.eRaceID;

namespace Morvask.Screens.RootTests
{
    // The skill screen over the warrior's skill table: four active icons (skill 0 levels 1 and 2,
    // the alternatives 2 and 4 of slot 3 at level 1) and the passive row of skill 1008.
    [TestFixture]
    public class SkillScreenTests : RootFixture
    {
        SkillScreen m_Skills;
        Material m_Locked, m_Learned;

        [SetUp]
        public void MakeTheScreen()
        {
            GameState.AddCharacter(1, eRaceID.R_Warrior, "Arin");
            GameState.SelectCharacter(1);
            GameState.SetLevel(5);
            GameState.SetCurrency(1000);
            GameState.SetSecondCurrency(50);
            ActionDataManager.Instance.raceActions = new[] {
                new RaceActions { race = eRaceID.R_Warrior,
                                  actions = Enumerable.Range(0, 6).Select(i => new ActionData()).ToArray() },
            };
            m_Locked = Keep(new Material(UIKitPlayer.Atlas));
            m_Learned = Keep(new Material(UIKitPlayer.Atlas));

            var root = Keep(new GameObject("Skills"));
            root.active = false;
            m_Skills = (SkillScreen)root.AddComponent(typeof(SkillScreen));
            m_Skills.lockedMaterial = m_Locked;
            m_Skills.learnedMaterial = m_Learned;
            m_Skills.markerPrefab = Keep(new GameObject("Marker"));
            m_Skills.activeGrid = Child("Grid", root.transform).gameObject;
            foreach (string name in new[] { "000000001", "000000002", "000000021", "000000041" })
                Button(name, m_Skills.activeGrid.transform);
            m_Skills.passivePanel = Child("Passives", root.transform).gameObject;
            UIButton passive = Button("Passive 1008", m_Skills.passivePanel.transform);
            Button(SkillScreen.GaugeName, passive.transform);
            m_Skills.passiveRows = new[] { new SkillScreen.PassiveSkillRow { button = passive, skillId = 1008 } };
            m_Skills.nameText = MakeText("Name", root.transform);
            m_Skills.descriptionText = MakeText("Description", root.transform);
            m_Skills.requirementText = MakeText("Requirement", root.transform);
            m_Skills.learnButton = Button("Learn", root.transform);
            m_Skills.learnSecondButton = Button("Learn Second", root.transform);
            m_Skills.learnPriceLabel = Price("Price", root.transform);
            m_Skills.learnSecondPriceLabel = Price("Second Price", root.transform);
            m_Skills.activeTabButton = Tab("Active Tab", root.transform);
            m_Skills.passiveTabButton = Tab("Passive Tab", root.transform);
            m_Skills.slotTabButton = Tab("Slot Tab", root.transform);
            m_Skills.activePage = Page("Active Page", root.transform);
            m_Skills.passivePage = Page("Passive Page", root.transform);
            m_Skills.slotPage = Page("Slot Page", root.transform);
        }

        [TearDown]
        public void LetTheCharacterGo()
        {
            GameState.DeleteCharacter(1);
            ActionDataManager.Instance.raceActions = new RaceActions[0];
        }

        Transform Child(string name, Transform parent)
        {
            var gameObject = Keep(new GameObject(name));
            gameObject.transform.parent = parent;
            return gameObject.transform;
        }

        UIButton Button(string name, Transform parent)
        {
            UIButton button = MakeButton(name, Vector3.zero);
            button.transform.parent = parent;
            return button;
        }

        UIButton Tab(string name, Transform parent)
        {
            UIButton tab = Button(name, parent);
            Child(SkillScreen.MarkerName, tab.transform);
            return tab;
        }

        GameObject Page(string name, Transform parent)
        {
            Transform page = Child(name, parent);
            Child(SkillScreen.FrameName, page);
            return page.gameObject;
        }

        PriceLabel Price(string name, Transform parent)
        {
            Transform holder = Child(name, parent);
            var label = (PriceLabel)holder.gameObject.AddComponent(typeof(PriceLabel));
            label.amountText = MakeText("Amount", holder);
            label.icon = Button(PriceLabel.IconName, holder);
            return label;
        }

        void Open()
        {
            m_Skills.gameObject.active = true;
            UIKitPlayer.Run(1);
        }

        UIButton Icon(string name)
        {
            return m_Skills.activeGrid.transform.Find(name).GetComponent(typeof(UIButton)) as UIButton;
        }

        static bool Marked(Component control)
        {
            Transform marker = control.transform.Find(SkillScreen.MarkerName);
            return marker != null && marker.gameObject.active;
        }

        void Tap(UIButton control, bool passive)
        {
            var pointer = new POINTER_INFO { eventKind = (int)PointerEventKind.Click, capturedControl = control };
            if (passive)
                m_Skills.OnPassiveRowInput(ref pointer);
            else
                m_Skills.OnActiveIconInput(ref pointer);
        }

        [Test]
        public void LearnedLevelsLookLearnedAndTheNextReachableLevelsAreMarked()
        {
            Assert.AreEqual(1u, GameState.FindSkill(0).Level, "a new character knows skill 0");
            Open();
            Assert.AreEqual(
                new[] { false, false, true, false },
                new[] { "000000001", "000000002", "000000021", "000000041" }.Select(n => Marked(Icon(n))).ToArray(),
                "skill 0's level 2 needs level 7, skill 2's first level is within level 5, skill 4's needs level 10");
            Assert.AreSame(m_Learned, Icon("000000001").renderer.sharedMaterial);
            Assert.AreSame(m_Learned, Icon("000000021").renderer.sharedMaterial, "a learnable level looks learned");
            Assert.AreSame(m_Locked, Icon("000000041").renderer.sharedMaterial);
            Assert.AreSame(m_Locked, Icon("000000002").renderer.sharedMaterial);
            Assert.IsTrue(Marked(m_Skills.activeTabButton) && Marked(m_Skills.passiveTabButton),
                          "both kinds have something to learn");
            Assert.IsFalse(Marked(m_Skills.slotTabButton));
            Assert.IsTrue(GameState.GetSkillNotice());
        }

        // The packed screen holds the marker template, which showing the screen shows with it (a red
        // dot in the middle): each tab hides it again, while its copies mark their skills.
        [Test]
        public void EveryTabHidesTheMarkerTemplateItsMarkersAreCopiedFrom()
        {
            m_Skills.markerPrefab.transform.parent = m_Skills.transform;
            Open();
            foreach (System.Action tab in new System.Action[] { m_Skills.ShowPassiveTab, m_Skills.ShowSlotTab,
                                                                m_Skills.ShowActiveTab })
            {
                m_Skills.markerPrefab.SetActiveRecursively(true);
                tab();
                Assert.IsFalse(m_Skills.markerPrefab.active, tab.Method.Name);
            }
            Assert.IsTrue(Marked(Icon("000000021")), "the copies still mark");
        }

        [Test]
        public void ALevelAboveTheCharactersCanStillBeBoughtWithTheSecondCurrency()
        {
            Open();
            Tap(Icon("000000002"), false);
            Assert.AreEqual(new[] { 3, 0 },
                            new[] { m_Skills.learnButton.CurrentState, m_Skills.learnSecondButton.CurrentState });
            StringAssert.EndsWith("7", m_Skills.requirementText.Text, "the level the first currency waits for");
            int records = GameState.GetRecordList().Count;
            m_Skills.OnLearnWithCurrency();
            Assert.AreEqual(1u, GameState.FindSkill(0).Level, "the first currency needs level 7");
            m_Skills.OnLearnWithSecondCurrency();
            Assert.AreEqual(2u, GameState.FindSkill(0).Level);
            Assert.AreEqual(49u, GameState.GetSecondCurrency());
            Assert.AreEqual(records + 1, GameState.GetRecordList().Count, "the purchase waits for the server");
            Assert.AreSame(m_Learned, Icon("000000002").renderer.sharedMaterial);
            Assert.IsFalse(Marked(Icon("000000002")));
            Assert.AreEqual("", m_Skills.requirementText.Text, "a level learned asks for no level any more");
            Tap(Icon("000000002"), false);
            Assert.AreEqual("", m_Skills.requirementText.Text, "nor when it is looked at again");
            Assert.IsFalse(GameState.IsDirty(), "saved");
        }

        // Two learn buttons alike, neither with its price, tell the player nothing: they stand only
        // while a level on show is on offer to one of them.
        [Test]
        public void TheLearnButtonsStandOnlyWithALevelOnOffer()
        {
            Open();
            Assert.IsFalse(m_Skills.learnButton.gameObject.active || m_Skills.learnSecondButton.gameObject.active,
                           "no level chosen");
            Tap(Icon("000000002"), false);
            Assert.IsTrue(m_Skills.learnButton.gameObject.active && m_Skills.learnSecondButton.gameObject.active,
                          "a level on offer");
            m_Skills.OnLearnWithSecondCurrency();
            Assert.IsFalse(m_Skills.learnButton.gameObject.active || m_Skills.learnSecondButton.gameObject.active,
                           "the level learned");
        }

        [Test]
        public void APassiveRowReadsAsItsSkillsName()
        {
            Open();
            Assert.AreEqual(GameState.GetText("passive_1008"), m_Skills.passiveRows[0].button.Text);
        }

        [Test]
        public void TheSlotTabHidesTheLearnButtonsWithTheirPrices()
        {
            Open();
            Tap(Icon("000000002"), false);
            Assert.IsTrue(m_Skills.learnSecondPriceLabel.gameObject.active, "a level on offer shows its price");
            m_Skills.ShowSlotTab();
            foreach (Component part in new Component[] { m_Skills.learnButton, m_Skills.learnSecondButton,
                                                         m_Skills.learnPriceLabel, m_Skills.learnSecondPriceLabel })
                Assert.IsFalse(part.gameObject.active, part.name + " is hidden on the slot tab");
        }

        [Test]
        public void TheFirstCurrencyPaysAndCountsTheSpendingOrRefusesWhenShort()
        {
            GameState.SetLevel(7);
            Open();
            GameState.SetCurrency(150);
            Tap(Icon("000000002"), false);
            m_Skills.OnLearnWithCurrency();
            ModalDialogController shortage = UnityObjects.FindShown();
            Keep(shortage.gameObject);
            Assert.AreEqual(GameState.GetText("msg_need_gold"), shortage.messageText.Text);
            Assert.AreEqual(1u, GameState.FindSkill(0).Level);
            GameState.SetCurrency(1000);
            uint spent = GameState.GetStatBlock().SkillSpend;
            m_Skills.OnLearnWithCurrency();
            Assert.AreEqual(new[] { 2u, 800u, spent + 200 },
                            new[] { GameState.FindSkill(0).Level, GameState.GetCurrency(),
                                    GameState.GetStatBlock().SkillSpend });
        }

        [Test]
        public void LearningASecondAlternativeOfASlotLeavesASlotNotice()
        {
            GameState.SetLevel(10);
            GameState.LearnSkill(2, 1);
            Open();
            Assert.IsFalse(Marked(m_Skills.slotTabButton));
            Tap(Icon("000000041"), false);
            m_Skills.OnLearnWithCurrency();
            CollectionAssert.AreEqual(new[] { 4u }, GameState.GetCurrentCharacter().NewSkills);
            Assert.IsTrue(Marked(m_Skills.slotTabButton));
            Assert.IsTrue(GameState.GetSkillNotice());
        }

        // Showing the passive panel shows all it holds: a row's marker is still only made, never seen,
        // on the first visit to the tab and on every return to it.
        [Test]
        public void ThePassiveTabKeepsItsRowsMarkersHiddenWhileTheActiveIconsKeepTheirs()
        {
            Open();
            UIButton row = m_Skills.passiveRows[0].button;
            foreach (System.Action tab in new System.Action[] { m_Skills.ShowPassiveTab, m_Skills.ShowSlotTab,
                                                                m_Skills.ShowActiveTab, m_Skills.ShowPassiveTab })
            {
                tab();
                UIKitPlayer.Run(1);
                Assert.IsNotNull(row.transform.Find(SkillScreen.MarkerName), "the learnable row has its marker made");
                Assert.IsFalse(Marked(row), "after " + tab.Method.Name);
            }
            m_Skills.ShowActiveTab();
            Assert.IsTrue(Marked(Icon("000000021")), "the active icon's marker shows");
        }

        [Test]
        public void BuyingTheLastPassiveLevelLeavesNothingToBuy()
        {
            for (uint level = 1; level <= 9; level++)
                GameState.LearnSkill(1008, level);
            Open();
            m_Skills.ShowPassiveTab();
            UIButton row = m_Skills.passiveRows[0].button;
            Assert.IsTrue(row.transform.Find(SkillScreen.MarkerName) != null, "a passive row's marker is made hidden");
            Tap(row, true);
            StringAssert.Contains(GameState.GetText("skill_next_level"), m_Skills.descriptionText.Text);
            Assert.AreEqual(new[] { 3, 0 },
                            new[] { m_Skills.learnButton.CurrentState, m_Skills.learnSecondButton.CurrentState },
                            "level 10 has no first-currency price");
            m_Skills.OnLearnWithSecondCurrency();
            UIKitPlayer.Run(1);
            Assert.AreEqual(10u, GameState.FindSkill(1008).Level);
            Assert.IsNull(row.Payload, "nothing follows the last level");
            Assert.AreEqual(new[] { 3, 3 },
                            new[] { m_Skills.learnButton.CurrentState, m_Skills.learnSecondButton.CurrentState });
            Assert.IsFalse(m_Skills.learnPriceLabel.gameObject.active ||
                           m_Skills.learnSecondPriceLabel.gameObject.active);
            Assert.IsNull(row.transform.Find(SkillScreen.MarkerName), "the marker is gone");
        }

        [TestCase(1008u, 3u, "Lv.3 ", "6")]
        [TestCase(1004u, 2u, "Lv.2 ", "60")]
        [TestCase(1007u, 1u, "Lv.1 ", "0.5")]
        public void APassiveLevelIsDescribedWithItsBonus(uint id, uint level, string prefix, string value)
        {
            Keep(new GameObject("Language")).AddComponent(typeof(LanguageManager));
            string text = SkillScreen.DescribePassiveLevel(SkillTable.GetPassiveLevel((int)id, (int)level));
            StringAssert.StartsWith(GameState.GetText("piece_level") + level, text);
            StringAssert.Contains(value, text);
        }
    }
}
