using System.Linq;
using NUnit.Framework;
using qirn.Game;
using VarurIzorov;
using Morvask.UIKit.Tests;
using Ziruz.Testing;
using Morvask.Screens.RoomPlayers;
using eRaceID = TolvarRaceContext.eRaceID;

namespace Morvask.Screens.RootTests
{
    // The room screen over a room session the test fills, two seats a team; the local character
    // is actor 1 through a stand-in of the network's character seam.
    [TestFixture]
    public class RoomScreenTests : RootFixture
    {
        RoomScreen m_Room;
        NetManager m_Net;
        readonly LocalSeam m_Seam = new LocalSeam();

        [SetUp]
        public void MakeTheScreen()
        {
            GameState.AddCharacter(1, eRaceID.R_Warrior, "Arin");
            GameState.SelectCharacter(1);
            GameDataManager.Instance.PlayMode = 2;
            m_Seam.Id = 1;
            m_Seam.Sides.Clear();
            NetScene.Characters = m_Seam;
            m_Net = (NetManager)Keep(new GameObject("Network")).AddComponent(typeof(NetManager));
            m_Net.Room.RoomNumber = 7;
            m_Net.Room.HostPlayerId = 1;
            var root = Keep(new GameObject("Room"));
            root.active = false;
            m_Room = (RoomScreen)root.AddComponent(typeof(RoomScreen));
            m_Room.firstTeamSeats = new[] { Seat("First 0", root.transform), Seat("First 1", root.transform) };
            m_Room.secondTeamSeats = new[] { Seat("Second 0", root.transform), Seat("Second 1", root.transform) };
            m_Room.startButton = MakeButton("Start", Vector3.zero);
            m_Room.statusLabel = MakeText("Status", root.transform);
            m_Room.hostMarker = Keep(new GameObject("Host Marker")).transform;
        }

        [TearDown]
        public void LeaveTheRoom()
        {
            NetScene.Characters = null;
            m_Net.Room.ClearRoom();
            GameState.DeleteCharacter(1);
        }

        RoomScreen.PlayerSlot Seat(string name, Transform parent)
        {
            var mark = Keep(new GameObject(name + " Ready"));
            mark.transform.parent = parent;
            return new RoomScreen.PlayerSlot {
                nameLabel = MakeText(name + " Name", parent),
                numberLabel = MakeText(name + " Number", parent),
                recordLabel = MakeText(name + " Record", parent),
                readyMark = mark.transform,
            };
        }

        PlayerInfo Join(uint id, bool firstTeam, bool ready = false)
        {
            var player = new PlayerInfo { User = new UserInfo { Name = "P" + id, Field4 = 20 + id },
                                          Actor = new ActorInfo { Field3 = id }, TeamFlag = firstTeam, Ready = ready };
            m_Net.Room.Players.Add(player);
            m_Net.Room.ResultEntries.Add(new ResultEntry { EntryId = id, ValueA = id });
            return player;
        }

        static string[] Names(RoomScreen.PlayerSlot[] seats)
        {
            return seats.Select(s => s.player == null ? "-" : s.nameLabel.Text).ToArray();
        }

        [Test]
        public void PlayersTakeTheirTeamsSeatsInListOrderAndATeamFullerThanItsSeatsShowsWhatFits()
        {
            Join(1, true);
            Join(2, false);
            Join(3, true);
            Join(4, true);
            m_Room.RefreshSlots();
            CollectionAssert.AreEqual(new[] { "P1", "P3" }, Names(m_Room.firstTeamSeats));
            CollectionAssert.AreEqual(new[] { "P2", "-" }, Names(m_Room.secondTeamSeats));
            Assert.IsFalse(m_Room.secondTeamSeats[1].nameLabel.gameObject.active, "an empty seat shows no labels");
            Assert.IsFalse(m_Room.secondTeamSeats[1].readyMark.gameObject.active, "nor a ready mark");
            Assert.AreEqual("Lv. 21", m_Room.firstTeamSeats[0].numberLabel.Text);
            Assert.AreEqual("P1", m_Seam.Name, "the local character takes its room name");
            Assert.AreEqual(2, m_Seam.Sides[1], "and its team's side");
            Assert.AreEqual(m_Room.firstTeamSeats[0].nameLabel.transform.position + new Vector3(-126, 8, 0),
                            m_Room.hostMarker.transform.position);
            Assert.IsTrue(m_Room.firstTeamSeats[0].readyMark.gameObject.active, "the host counts as ready");
            Assert.IsFalse(m_Room.secondTeamSeats[0].readyMark.gameObject.active);
        }

        [TestCase(1u, "1 " + "label_score", TestName = "one result has no plural")]
        [TestCase(2u, "2 " + "label_score" + "s", TestName = "two results are plural in English")]
        public void TheTeamBattleShowsEachPlayersResultCount(uint count, string shown)
        {
            Join(1, true);
            m_Net.Room.ResultEntries[0].ValueA = count;
            m_Room.RefreshSlots();
            Assert.AreEqual(shown.Replace("label_score", GameState.GetText("label_score")),
                            m_Room.firstTeamSeats[0].recordLabel.Text);
        }

        // The entries come by actor id and keep those who left; the seats come in the room's order.
        [Test]
        public void EachSeatShowsItsOwnMembersResultWhateverTheEntriesOrder()
        {
            Join(4, false);
            Join(1, true);
            Join(2, false);
            Join(3, true);
            m_Net.Room.RemovePlayer(2);
            m_Net.Room.ResultEntries.Sort((a, b) => a.EntryId.CompareTo(b.EntryId));
            m_Room.RefreshSlots();
            string score = GameState.GetText("label_score");
            CollectionAssert.AreEqual(new[] { "1 " + score, "3 " + score + "s" },
                                      m_Room.firstTeamSeats.Select(s => s.recordLabel.Text).ToArray());
            Assert.AreEqual("4 " + score + "s", m_Room.secondTeamSeats[0].recordLabel.Text);
            m_Net.Room.RemovePlayer(4);
            m_Net.Room.Players.Add(new PlayerInfo { User = new UserInfo { Name = "P5" },
                                                    Actor = new ActorInfo { Field3 = 5 }, TeamFlag = false });
            m_Room.RefreshSlots();
            Assert.AreEqual("", m_Room.secondTeamSeats[0].recordLabel.Text,
                            "a member without an entry shows none of another's");
        }

        [Test]
        public void OnlyTheLocalPlayersReadyNoticeUpdatesTheStartButtonWhichNeedsBothTeams()
        {
            Join(1, true);
            Join(2, true);
            m_Room.RefreshSlots();
            m_Room.OnReadyChanged(1, true);
            Assert.AreEqual(3, m_Room.startButton.CurrentState, "one team empty: disabled for the host too");
            Join(3, false);
            m_Room.RefreshSlots();
            m_Room.OnReadyChanged(3, true);
            Assert.AreEqual(3, m_Room.startButton.CurrentState, "another player's notice leaves the button");
            Assert.IsTrue(m_Room.secondTeamSeats[0].readyMark.gameObject.active);
            m_Room.OnReadyChanged(1, true);
            Assert.AreEqual(0, m_Room.startButton.CurrentState);
            m_Room.OnReadyChanged(99, true);
            m_Net.Room.RemovePlayer(3);
            m_Room.OnPlayersChanged();
            Assert.AreEqual(3, m_Room.startButton.CurrentState, "a departure that empties a team disables the start");
            Assert.IsFalse(m_Room.secondTeamSeats[0].readyMark.gameObject.active,
                           "the seat it left shows no ready mark");
        }

        // Back from a match the room opens again, over a live connection, with its members ready, and
        // no ready notice comes: its opening sets the start, the guest's disabled, the host's open.
        [TestCase(1u, 0, TestName = "the host's start is open again")]
        [TestCase(2u, 3, TestName = "a guest's start stays disabled")]
        public void TheOpeningSetsTheStartButtonWithoutAReadyNotice(uint host, int state)
        {
            var server = new System.Net.Sockets.TcpListener(System.Net.IPAddress.Loopback, 0);
            server.Start();
            try
            {
                Assert.IsTrue(m_Net.Connect("127.0.0.1", (ushort)((System.Net.IPEndPoint)server.LocalEndpoint).Port));
                RunUntil(() => m_Net.Client.IsConnected() && !m_Net.ConnectPending, "a connection for the room");
                m_Net.LocalPlay = false;
                m_Net.Room.RoomNumber = 7;
                m_Net.Room.LocalPlayerNumber = 1;
                m_Net.Room.HostPlayerId = host;
                Join(1, true, true);
                Join(2, false, true);
                m_Room.startButton.SetButtonState(3 - state);
                m_Room.gameObject.active = true;
                UIKitPlayer.Run(1);
                Assert.IsTrue(m_Room.gameObject.active, "the room stays open");
                Assert.AreEqual(state, m_Room.startButton.CurrentState);
            }
            finally
            {
                m_Net.Disconnect();
                server.Stop();
            }
        }

        // The room hides the menu's whole bottom row (its fourth button is the tower road); leaving
        // gives the lobby back all four.
        [Test]
        public void LeavingTheRoomGivesTheLobbyBackTheMenusRow()
        {
            var flowObject = new GameObject("Flow");
            var quiet = new QuietRoot();
            DataLinks.FindUiRoot = () => quiet;
            try
            {
                flowObject.active = false;
                var flow = (GameFlowController)flowObject.AddComponent(typeof(GameFlowController));
                flow.MenuButton1 = MakeButton("Menu 1", new Vector3(-150, -100, 0));
                flow.MenuButton2 = MakeButton("Menu 2", new Vector3(-50, -100, 0));
                flow.MenuButton3 = MakeButton("Menu 3", new Vector3(50, -100, 0));
                flow.MenuButton4 = MakeButton("Menu 4", new Vector3(150, -100, 0));
                flowObject.active = true;
                Assert.AreSame(flow, GameFlowController.Instance);
                flow.SetMenuButtonsVisible(false);
                flow.SetFourthButtonVisible(false);
                m_Room.gameObject.active = true;
                m_Room.SendMessage("OnPanelClosing");
                UIButton[] row = { flow.MenuButton1, flow.MenuButton2, flow.MenuButton3, flow.MenuButton4 };
                Assert.IsTrue(System.Array.TrueForAll(row, b => b.gameObject.active), "the lobby's row shows again");
            }
            finally
            {
                // Destroyed before a frame: a flow started here would look for the menu's panels.
                Object.DestroyImmediate(flowObject);
                DataLinks.FindUiRoot = null;
            }
        }

        [Test]
        public void ATeamChangeMovesThePlayerToTheOtherTeamsNextSeat()
        {
            Join(1, true);
            Join(2, false);
            Join(3, true);
            m_Room.RefreshSlots();
            m_Room.OnTeamChanged(1, false);
            CollectionAssert.AreEqual(new[] { "P3", "-" }, Names(m_Room.firstTeamSeats));
            CollectionAssert.AreEqual(new[] { "P1", "P2" }, Names(m_Room.secondTeamSeats),
                                      "the seats refill in list order");
            Assert.AreEqual(0, m_Room.startButton.CurrentState, "both teams still have players");
            Assert.AreEqual(3, m_Seam.Sides[1]);
            m_Room.OnTeamChanged(42, true);
        }

        [Test]
        public void ACountdownCountsFiveToOneHidesTheBackButtonAndRestartsOnAnotherNotice()
        {
            Join(1, true);
            Join(2, false);
            Keep(new GameObject("Language")).AddComponent(typeof(LanguageManager));
            m_Room.gameObject.active = true;
            m_Room.RefreshSlots();
            m_Room.OnCountdownStarted();
            Assert.AreEqual(string.Format(GameState.GetText("room_countdown"), 5), m_Room.statusLabel.Text);
            Assert.AreEqual(3, m_Room.startButton.CurrentState);
            PlayerProbe.RunFrames(50, 0.05f);
            Assert.AreEqual(string.Format(GameState.GetText("room_countdown"), 3), m_Room.statusLabel.Text);
            m_Room.OnCountdownStarted();
            Assert.AreEqual(string.Format(GameState.GetText("room_countdown"), 5), m_Room.statusLabel.Text,
                            "from the start again");
            var counted = System.Diagnostics.Stopwatch.StartNew();
            PlayerProbe.RunFrames(150, 0.05f);
            Assert.AreEqual("", m_Room.statusLabel.Text);
            // The server's start is awaited on the wall clock.
            while (m_Room.startButton.CurrentState != 0 && counted.Elapsed.TotalSeconds < 15)
                PlayerProbe.RunFrames(1, 0.05f);
            Assert.AreEqual(0, m_Room.startButton.CurrentState, "the host's button comes back after the countdown");
            StringAssert.Contains("The room's match did not start within its countdown",
                                  string.Join("\n", UIKitPlayer.TakeErrors().ToArray()),
                                  "no server started the match: the countdown says so");
        }

        [Test]
        public void TheStartButtonHasItsCaptionFromTheOpeningBeforeAnyReadyNotice()
        {
            Join(1, true);
            m_Room.startButton.Text = "";
            m_Room.gameObject.active = true;
            Assert.AreEqual(GameState.GetText("stage_start"), m_Room.startButton.Text);
        }

        [Test]
        public void AFailedStartShowsItsMessageAndCountsNothing()
        {
            Join(1, true);
            m_Room.gameObject.active = true;
            Assert.IsFalse(m_Room.OnGameStart(false));
            Assert.AreEqual(GameState.GetText("popup_one_label"), m_Room.statusLabel.Text);
            Assert.AreEqual(0, GameState.GetStatBlock().RoomGameStartCount);
        }
    }
}
