using NUnit.Framework;
using VarurIzorov;
using Morvask.UIKit.Tests;

namespace Morvask.Screens.RootTests
{
    // The local character as the home screen turns it: a made transform standing in the flow's
    // character registry.
    public class StandCharacters : IFlowCharacters
    {
        public Transform Local;
        public Transform LocalCharacter
        {
            get {
                return Local;
            }
        }
        public Transform CreateLocal(int kind) { return Local; }
        public void RemoveLocal() {}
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

    // The home screen's mode buttons, its character check and the stand's turning.
    [TestFixture]
    public class HomeScreenTests : RootFixture
    {
        HomeScreen m_Home;
        NetManager m_Net;
        readonly StandCharacters m_Characters = new StandCharacters();

        [SetUp]
        public void MakeTheScreen()
        {
            m_Net = (NetManager)Keep(new GameObject("Network")).AddComponent(typeof(NetManager));
            m_Characters.Local = Keep(new GameObject("Character")).transform;
            FlowLinks.Characters = m_Characters;
            var root = Keep(new GameObject("Home"));
            m_Home = (HomeScreen)root.AddComponent(typeof(HomeScreen));
            UIKitPlayer.Run(1);
        }

        [TearDown]
        public void LetTheCharactersGo()
        {
            FlowLinks.Characters = null;
            GameState.DeleteCharacter(1);
        }

        [Test]
        public void TheMatchButtonsSetTheirModeAndStageAndTheStageButtonOnlyGoesOffline()
        {
            GameState.AddCharacter(1, TolvarRaceContext.eRaceID.R_Warrior, "Arin");
            GameDataManager data = GameDataManager.Instance;
            m_Home.OnOnlineMatchButton();
            Assert.AreEqual(new object[] { 2, 301, true, false },
                            new object[] { data.PlayMode, data.StageId, data.BattleEntryFlag, m_Net.LocalPlay });
            m_Home.OnOfflineMatchButton();
            Assert.AreEqual(new object[] { 1, 901, false, true },
                            new object[] { data.PlayMode, data.StageId, data.BattleEntryFlag, m_Net.LocalPlay });
            data.PlayMode = 4;
            data.StageId = 123;
            m_Net.LocalPlay = false;
            m_Home.OnStageModeButton();
            Assert.AreEqual(new object[] { 4, 123, true },
                            new object[] { data.PlayMode, data.StageId, m_Net.LocalPlay });
        }

        [Test]
        public void HomeNamesItsCharacterAndItsLevelEachTimeItShows()
        {
            m_Home.infoLabel = MakeText("Info", m_Home.transform);
            GameState.AddCharacter(1, TolvarRaceContext.eRaceID.R_Warrior, "Arin");
            GameState.SelectCharacter(1);
            m_Home.gameObject.active = false;
            m_Home.gameObject.active = true;
            Assert.AreEqual("Arin " + LanguageManager.MissingText("label_level") + " " + GameState.GetLevel(),
                            m_Home.infoLabel.Text);
        }

        [Test]
        public void WithoutACharacterTheModesRefuseWithADialog()
        {
            GameDataManager data = GameDataManager.Instance;
            data.PlayMode = 0;
            m_Home.OnOnlineMatchButton();
            Assert.AreEqual(0, data.PlayMode, "nothing changes");
            ModalDialogController dialog = UnityObjects.FindShown();
            Keep(dialog.gameObject);
            Assert.AreEqual(GameState.GetText("char_select_class"), dialog.messageText.Text);
            Assert.AreEqual(ModalDialogController.FirstButtonFlag, dialog.buttonFlags);
        }

        static POINTER_INFO Drag(float x, float y)
        {
            var pointer = new POINTER_INFO { eventKind = (int)PointerEventKind.DragMove };
            pointer.moveDelta = new Vector3(x, y, 0);
            return pointer;
        }

        [TestCase(5, 0, -0.4f)]
        [TestCase(-5, 0, 0.4f)]
        [TestCase(0, 8, 0.4f)]
        [TestCase(0, 0, 0f)]
        public void ADragTurnsTheCharacterAFixedStep(float x, float y, float turn)
        {
            POINTER_INFO pointer = Drag(x, y);
            m_Home.OnTurnInput(ref pointer);
            float angle = Mathf.DeltaAngle(0, m_Characters.Local.eulerAngles.y);
            Assert.AreEqual(turn, angle, 1e-3);
            pointer.eventKind = (int)PointerEventKind.Click;
            m_Home.OnTurnInput(ref pointer);
            Assert.AreEqual(turn, Mathf.DeltaAngle(0, m_Characters.Local.eulerAngles.y), 1e-3, "only drags turn it");
        }

        // Level → whether the notice a battle left stands: at level 1 nothing is learnable, at 2
        // Whirlwind and Weapon Mastery are.
        [TestCase(1u, false, TestName = "a notice with nothing left to learn is cleared when home shows")]
        [TestCase(2u, true, TestName = "a notice with a skill to learn stays when home shows")]
        public void HomeRecomputesTheSkillNoticeItShows(uint level, bool stays)
        {
            GameState.AddCharacter(1, TolvarRaceContext.eRaceID.R_Warrior, "Arin");
            GameState.SelectCharacter(1);
            GameState.SetLevel(level);
            ActionDataManager.Instance.raceActions =
                new[] { new RaceActions { race = TolvarRaceContext.eRaceID.R_Warrior,
                                          actions = new[] { new ActionData(), new ActionData() } } };
            GameState.SetSkillNotice(true);
            m_Home.gameObject.active = false;
            m_Home.gameObject.active = true;
            Assert.AreEqual(stays, GameState.GetSkillNotice());
            ActionDataManager.Instance.raceActions = new RaceActions[0];
        }
    }
}
