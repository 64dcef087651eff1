using System.Linq;
using NUnit.Framework;
using qirn.Game;
using VarurIzorov;
using Morvask.UIKit.Tests;
using Ziruz.Testing;
using eRaceID = TolvarRaceContext.eRaceID;

namespace Morvask.Screens.RootTests
{
    // The team battle's score board and result over a battle-status panel and a room session the
    // test fills: two rows a team, players 1 to 4 in the room, 5 a member who left.
    [TestFixture]
    public class BattleResultScreenTests : RootFixture
    {
        BattleResultScreen m_Screen;
        BattleStatusController m_Battle;
        NetManager m_Net;

        [SetUp]
        public void MakeTheScreen()
        {
            GameState.AddCharacter(1, eRaceID.R_Warrior, "Arin");
            GameState.SelectCharacter(1);
            m_Net = (NetManager)Keep(new GameObject("Network")).AddComponent(typeof(NetManager));
            for (uint id = 1; id <= 4; id++)
                m_Net.Room.Players.Add(new PlayerInfo { User = new UserInfo { Name = "P" + id, Field4 = 10 + id },
                                                        Actor = new ActorInfo { Field3 = id } });
            m_Battle = (BattleStatusController)Keep(new GameObject("Battle Status"))
                           .AddComponent(typeof(BattleStatusController));

            var root = Keep(new GameObject("Battle Result"));
            root.active = false;
            m_Screen = (BattleResultScreen)root.AddComponent(typeof(BattleResultScreen));
            m_Screen.titleText = MakeText("Title", root.transform);
            m_Screen.firstTeamScoreText = MakeText("First Score", root.transform);
            m_Screen.secondTeamScoreText = MakeText("Second Score", root.transform);
            m_Screen.exitButton = Child("Exit", root.transform);
            m_Screen.continueButton = Child("Continue", root.transform);
            m_Screen.firstTeamRows = new[] { Row("First 0", root.transform), Row("First 1", root.transform) };
            m_Screen.secondTeamRows = new[] { Row("Second 0", root.transform), Row("Second 1", root.transform) };
            root.active = true;
            Assert.IsFalse(root.active, "made hidden");
        }

        [TearDown]
        public void LeaveTheRoom()
        {
            m_Net.Room.Players.Clear();
            GameState.DeleteCharacter(1);
        }

        UIButton Child(string name, Transform parent)
        {
            UIButton button = MakeButton(name, Vector3.zero);
            button.transform.parent = parent;
            return button;
        }

        BattleScoreRow Row(string name, Transform parent)
        {
            var gameObject = Keep(new GameObject(name));
            gameObject.transform.parent = parent;
            var row = (BattleScoreRow)gameObject.AddComponent(typeof(BattleScoreRow));
            row.levelText = MakeText("Level", gameObject.transform);
            row.nameText = MakeText("Name", gameObject.transform);
            row.value1Text = MakeText("Value 1", gameObject.transform);
            row.value2Text = MakeText("Value 2", gameObject.transform);
            row.value3Text = MakeText("Value 3", gameObject.transform);
            row.value8Text = MakeText("Value 8", gameObject.transform);
            row.teamValueText = MakeText("Team", gameObject.transform);
            return row;
        }

        static BattleMemberScore Member(uint id)
        {
            return new BattleMemberScore { ActorId = id, Count1 = id, Count2 = 2 * id, Count3 = 3 * id,
                                           Points = 8 * id };
        }

        // First team: 1, 5 (left the room) and 2; second team: 3 and 4 and 1 again beyond the rows.
        static BattleStatus Status()
        {
            var status = new BattleStatus { FirstTeam = new BattleTeam { Score = 7 },
                                            SecondTeam = new BattleTeam { Score = 9 } };
            status.FirstTeam.Members.AddRange(new[] { Member(1), Member(5), Member(2) });
            status.SecondTeam.Members.AddRange(new[] { Member(3), Member(4), Member(1) });
            return status;
        }

        void ShowResult(Kind135 outcome, bool firstTeam)
        {
            m_Battle.SetStatus(Status());
            m_Battle.Finish(new BattleResult { Outcome = outcome, FirstTeamReward = 30, SecondTeamReward = 40 });
            m_Screen.Show(firstTeam,
                          new BattleResult { Outcome = outcome, FirstTeamReward = 30, SecondTeamReward = 40 });
        }

        static string[] Shown(BattleScoreRow[] rows)
        {
            return rows
                .Select(r => r.gameObject.active
                                 ? string.Join(" ", new[] { r.levelText.Text, r.nameText.Text, r.value1Text.Text,
                                                            r.value2Text.Text, r.value3Text.Text, r.value8Text.Text,
                                                            r.teamValueText.Text })
                                 : "-")
                .ToArray();
        }

        [Test]
        public void AResultListsTheMembersStillInTheRoomWithTheirTeamsValuesAndCountsTheDefeat()
        {
            ShowResult(Kind135.Value0, false);
            StatInfo stats = GameState.GetStatBlock();
            Assert.AreEqual(new[] { 0u, 1u }, new[] { stats.BattleWinCount, stats.BattleLossCount },
                            "the first team won against ours");
            StringAssert.Contains(GameState.GetText("result_defeat"), m_Screen.titleText.Text);
            CollectionAssert.AreEqual(new[] { "11 P1 1 2 3 8 +30", "12 P2 2 4 6 16 +30" },
                                      Shown(m_Screen.firstTeamRows), "the member who left takes no row");
            CollectionAssert.AreEqual(new[] { "13 P3 3 6 9 24 +40", "14 P4 4 8 12 32 +40" },
                                      Shown(m_Screen.secondTeamRows), "more members than rows: the last is not listed");
            Assert.AreEqual(new[] { "7", "9" },
                            new[] { m_Screen.firstTeamScoreText.Text, m_Screen.secondTeamScoreText.Text });
            Assert.IsFalse(m_Screen.exitButton.gameObject.active);
            Assert.IsTrue(GameDataManager.Instance.PlaySuspended);
        }

        // The status view shows the screen first, as a message reaches only an active object, and
        // then sends the side and the result.
        [Test]
        public void AScreenAlreadyShownAsTheMenuTurnsToTheResultItIsSent()
        {
            m_Battle.SetStatus(Status());
            m_Screen.gameObject.SetActiveRecursively(true);
            Assert.AreEqual(GameState.GetText("battle_menu"), m_Screen.titleText.Text,
                            "no result yet: the battle menu");
            m_Battle.Finish(new BattleResult { Outcome = Kind135.Value1, FirstTeamReward = 30, SecondTeamReward = 40 });
            m_Screen.SendMessage("SetFirstTeam", false);
            m_Screen.SendMessage("Open", new BattleResult { Outcome = Kind135.Value1, FirstTeamReward = 30,
                                                            SecondTeamReward = 40 });
            StringAssert.Contains(GameState.GetText("result_victory"), m_Screen.titleText.Text);
            Assert.IsFalse(m_Screen.exitButton.gameObject.active, "the result's board has no exit");
            Assert.AreEqual(1u, GameState.GetStatBlock().BattleWinCount);
        }

        [Test]
        public void AResultShownAgainCountsItsOutcomeOnce()
        {
            ShowResult(Kind135.Value1, false);
            m_Screen.Show(false, m_Screen.result);
            m_Screen.gameObject.SetActiveRecursively(false);
            m_Screen.Show(false, m_Screen.result);
            StatInfo stats = GameState.GetStatBlock();
            Assert.AreEqual(new[] { 1u, 0u }, new[] { stats.BattleWinCount, stats.BattleLossCount });
        }

        [TestCase(Kind135.Value2, "result_draw")]
        [TestCase(Kind135.Value3, "battle_mission_failed")]
        public void TheOtherOutcomesHaveTheirOwnTitleAndCountNothing(Kind135 outcome, string key)
        {
            ShowResult(outcome, true);
            StatInfo stats = GameState.GetStatBlock();
            Assert.AreEqual(new[] { 0u, 0u }, new[] { stats.BattleWinCount, stats.BattleLossCount });
            StringAssert.Contains(GameState.GetText(key), m_Screen.titleText.Text);
            if (outcome == Kind135.Value3)
                Assert.IsFalse(m_Screen.titleText.Text.EndsWith("!"), "outcome 3 ends on its prefix again");
        }

        [Test]
        public void TheCountdownCountsDownOnTheOnlyButton()
        {
            ShowResult(Kind135.Value0, true);
            StringAssert.EndsWith("(5)", m_Screen.continueButton.Text);
            PlayerProbe.RunFrames(25, 0.05f);
            StringAssert.EndsWith("(4)", m_Screen.continueButton.Text);
        }

        [Test]
        public void DuringTheBattleTheBoardHasTwoButtonsNoTeamValuesAndCloses()
        {
            m_Battle.SetStatus(Status());
            m_Screen.gameObject.SetActiveRecursively(true);
            Assert.IsTrue(m_Screen.exitButton.gameObject.active && m_Screen.continueButton.gameObject.active);
            Assert.AreEqual("11 P1 1 2 3 8 ", Shown(m_Screen.firstTeamRows)[0]);
            m_Screen.OnContinueButton();
            Assert.IsFalse(m_Screen.gameObject.active);
            Assert.IsFalse(GameDataManager.Instance.PlaySuspended, "the game has its input back");
        }

        // The battle's scene has no text channels for the room's leave notice.
        [Test]
        public void TheRoomLeftFromTheBattleLogsNoFault()
        {
            INetScreens before = NetScene.Screens;
            NetScene.Screens = new NetScreensLink();
            m_Net.Room.RoomNumber = 12;
            PlayerProbe.TakeLog();
            try
            {
                m_Net.Room.ClearRoom();
            }
            finally
            {
                NetScene.Screens = before;
            }
            Assert.AreEqual(0, m_Net.Room.RoomNumber, "the room is left");
            string[] faults = PlayerProbe.TakeLog()
                                  .Select(entry => entry.Split('|'))
                                  .Where(entry => entry[0] != ((int)LogType.Log).ToString())
                                  .Select(entry => entry[1])
                                  .ToArray();
            CollectionAssert.IsEmpty(faults);
        }

        [Test]
        public void CancellingTheExitLeavesTheBoardWithItsPartsHidden()
        {
            m_Battle.SetStatus(Status());
            m_Screen.gameObject.SetActiveRecursively(true);
            m_Screen.OnExitButton();
            ModalDialogController dialog = UnityObjects.FindShown();
            Keep(dialog.gameObject);
            dialog.OnSecondButton();
            Assert.IsTrue(m_Screen.gameObject.active);
            Assert.IsFalse(m_Screen.continueButton.gameObject.active);
        }
    }
}
