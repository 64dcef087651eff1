using System;
using System.Linq;
using Newtonsoft.Json.Linq;
using NUnit.Framework;
using qirn.Game;
using VarurIzorov;
using Ziruz.Testing;

namespace Morvask.Tests
{
    [TestFixture]
    public class NetManagerTests : ConversationFixture
    {
        [Test]
        public void TheGoldenConnectionCheckIsByteForByte()
        {
            ConnectFirst();
            Assert.IsTrue(net.SendConnectionCheck());
            Assert.AreEqual("000e0000000c000030628da00800", (string)peer.Received(12)["hex"]);
            AssertPeerHappy();
        }

        [Test]
        public void TheRoadIntoARoomLogsInTwiceEntersAndBindsTheDatagramChannel()
        {
            EnterRoom();
            JObject login = peer.All(68).Single();
            Assert.AreEqual("hero", (string)login["record"]["LoginName"]);
            Assert.AreEqual(42, (int)login["record"]["DataVersion"]);
            Assert.AreEqual(0, (int)login["conn"]);
            JObject relogin = peer.All(70).Single();
            Assert.AreEqual(1, (int)relogin["conn"], "the relogin goes to the game server");
            Assert.AreEqual("hero", (string)relogin["record"]["LoginName"]);
            Assert.AreEqual("77", (string)relogin["record"]["AccountKey"]);
            JObject entry = peer.All(29).Single();
            Assert.AreEqual(5, (int)entry["record"]["ConnectionNo"]);
            Assert.AreEqual("Hero", (string)entry["record"]["Player"]["User"]["Name"]);
            Assert.IsTrue((bool)entry["record"]["QuickEntry"]);
            Assert.AreEqual(0, (int)entry["room"]);

            Assert.AreEqual(77UL, net.Room.AccountKey);
            Assert.AreEqual(5u, net.Room.ConnectionNumber);
            Assert.AreEqual(12u, net.Room.RoomNumber);
            Assert.AreEqual(3u, net.Room.LocalPlayerNumber);
            Assert.AreEqual(3u, net.Room.HostPlayerId);
            Assert.IsTrue(net.Room.HostFlag);
            Assert.AreEqual(2, net.Room.Players.Count);
            Assert.AreEqual(3u, scene.Local, "the local id follows the room");
            CollectionAssert.IsSubsetOf(new[] { "SetLocalName hero", "ChangeLocalId 1 3", "SwitchToRoomPanel" },
                                        scene.Calls);

            JObject bind = peer.All(41).First();
            Assert.AreEqual("datagram", (string)bind["channel"]);
            Assert.AreEqual(12, (int)bind["room"]);
            Assert.AreEqual(5, (int)bind["record"]["ConnectionNumber"]);
            Assert.AreEqual(3, (int)bind["record"]["LocalId"]);

            Assert.IsTrue(net.SendMove(new Vector3(1.25f, 0, -2.5f), new Vector3(3, 0, 4), 3));
            JObject move = peer.Received(1);
            Assert.AreEqual("datagram", (string)move["channel"]);
            Assert.AreEqual(0x4000, (int)move["flags"]);
            Assert.AreEqual(12, (int)move["room"]);
            Assert.AreEqual(12, (int)move["record"]["From"]["X"]);
            Assert.AreEqual(-25, (int)move["record"]["From"]["Z"]);
            AssertPeerHappy();
        }

        // The server's fight waits for every member's stage: placing the local player in it says so,
        // in a room only; a stage left in its local battle would send monsters of its own.
        [Test]
        public void TheLocalPlayerPlacedInTheRoomsStageTellsTheServerTheStageHasLoaded()
        {
            net.LocalBattle = true;
            EnterRoom();
            Assert.IsFalse(net.LocalBattle, "in a room the server decides the monsters");
            net.PlaceLocalPlayer();
            JObject loaded = peer.Received(50);
            Assert.AreEqual("stream", (string)loaded["channel"]);
            Assert.AreEqual(12, (int)loaded["room"]);
            Assert.AreEqual(3, (int)loaded["record"]["ActorId"]);
            StringAssert.StartsWith("PlaceLocal ", scene.Calls.Last(), "placed where its room record says first");
            StringAssert.Contains("Stage loaded in room 12", log.Output);

            Assert.IsTrue(net.SendLeaveRoom());
            net.PlaceLocalPlayer();
            StringAssert.Contains("No room player for the local id 3", log.Errors,
                                  "outside a room there is no one to place");
            Assert.AreEqual(1, log.Entries.Count(e => e.Value.Contains("Stage loaded")), "said once, in the room");
            AssertPeerHappy();
        }

        [Test]
        public void TheLoginAnswerNamingAForeignHostIsRefused()
        {
            ConnectFirst();
            peer.On(68, 1, LoginAnswer(77, "198.51.100.7", 4000));
            Assert.IsTrue(net.SendLogin("hero", "", ""));
            peer.Expect(e => (string)e["event"] == "closed", "the client closing");
            Until(() => !net.Client.IsConnected(), "the close");
            Assert.AreEqual(0UL, net.Room.AccountKey);
            Assert.IsNull(net.GameHost);
            Assert.IsFalse(net.Reconnect(), "no address to go to");
            Assert.AreEqual(1, log.ErrorLines.Count(l => l.Contains("port 4000")), log.Errors);
        }

        [TestCase(0)]
        [TestCase(65536 + 4000)]
        public void TheLoginAnswerNamingAnUnreachablePortIsRefused(int port)
        {
            ConnectFirst();
            peer.On(68, 1, LoginAnswer(77, "127.0.0.1", port));
            Assert.IsTrue(net.SendLogin("hero", "", ""));
            peer.Expect(e => (string)e["event"] == "closed", "the client closing");
            Until(() => !net.Client.IsConnected(), "the close");
            Assert.AreEqual(0UL, net.Room.AccountKey);
            Assert.IsNull(net.GameHost);
            Assert.AreEqual(1, log.ErrorLines.Count(l => l.Contains("port " + port)), log.Errors);
        }

        [Test]
        public void AServerListAddressIsAKnownHost()
        {
            ConnectFirst();
            peer.On(68, 1, LoginAnswer(77, "10.0.0.2", 9000));
            Assert.IsTrue(net.SendLogin("hero", "", ""));
            Until(() => net.Room.AccountKey == 77, "the login answer");
            Assert.AreEqual("10.0.0.2", net.GameHost);
            Assert.AreEqual(9000, net.GamePort);
        }

        [TestCase(3, "Value3")]
        [TestCase(4, "Value4")]
        [TestCase(7, "Value7")]
        [TestCase(8, "login_fail_text")]
        public void ARefusedLoginShowsItsTextAndCloses(int result, string text)
        {
            ConnectFirst();
            peer.On(68, 1, TestPeer.Message(69, new { Result = result, AccountKey = 9 }));
            Assert.IsTrue(net.SendLogin("hero", "", ""));
            peer.Expect(e => (string)e["event"] == "closed", "the client closing");
            Until(() => scene.Calls.Any(c => c.StartsWith("ShowDialog")), "the dialog");
            StringAssert.Contains(text, scene.Calls.Single(c => c.StartsWith("ShowDialog")));
            Assert.AreEqual(0UL, net.Room.AccountKey);
            Assert.AreEqual(1, log.ErrorLines.Count(l => l.Contains("result " + result)), log.Errors);
        }

        [Test]
        public void NoRoomEntryGoesOutBeforeTheSecondLogin()
        {
            ConnectFirst();
            peer.On(68, 1, LoginAnswer(77, "127.0.0.1", peer.TcpPort));
            Assert.IsTrue(net.SendLogin("hero", "", ""));
            Until(() => net.Room.AccountKey == 77, "the first login answer");
            Assert.IsFalse(net.IsLoggedIn);
            Assert.IsFalse(net.SendEnterRoom(0, true, RoomMode.Value2, 0, 0, 0));
            peer.Settle(200);
            CollectionAssert.IsEmpty(peer.All(29));
        }

        [Test]
        public void KeepAliveSendsADatagramCheckEachSecondAndAStreamCheckAfterFiveQuietSeconds()
        {
            EnterRoom();
            JObject secondary = peer.Expect(e => (string)e["event"] == "recv" && (int)e["id"] == 12 &&
                                                 (string)e["channel"] == "datagram",
                                            "the datagram check");
            Assert.AreEqual(12, (int)secondary["room"]);
            Assert.AreEqual(5, (int)secondary["record"]["ConnectionNo"]);
            NetClock.Advance(TimeSpan.FromSeconds(5));
            JObject stream =
                peer.Expect(e => (string)e["event"] == "recv" && (int)e["id"] == 12 && (string)e["channel"] == "stream",
                            "the stream check");
            Assert.AreEqual(0, (int)stream["room"]);
            // That send is fresh: the next seconds' checks go as datagrams only.
            int streamChecks = peer.All(12).Count(e => (string)e["channel"] == "stream");
            int datagramChecks = peer.All(12).Count(e => (string)e["channel"] == "datagram");
            // The checks keep the clock's seconds, whatever the frames' times.
            for (int second = 0; second < 3; ++second)
            {
                NetClock.Advance(TimeSpan.FromSeconds(1));
                PlayerProbe.RunFrames(5, 0.02f);
            }
            peer.Settle(100);
            Assert.AreEqual(streamChecks, peer.All(12).Count(e => (string)e["channel"] == "stream"));
            Assert.GreaterOrEqual(peer.All(12).Count(e => (string)e["channel"] == "datagram"), datagramChecks + 2);
            Assert.IsTrue(net.Client.IsConnected());
            AssertPeerHappy();
        }

        [Test]
        public void TwentySecondsWithoutStreamDataCloseEvenWithDatagramsArriving()
        {
            SetPlayMode(2);
            EnterRoom();
            peer.Send(12, new { ConnectionNo = 5 }, 12, "datagram");
            peer.Settle(100);
            NetClock.Advance(TimeSpan.FromSeconds(20));
            peer.Send(12, new { ConnectionNo = 5 }, 12, "datagram");
            peer.Expect(e => (string)e["event"] == "closed" && (int)e["conn"] == 1, "the watchdog's close");
            Until(() => net.Room.RoomNumber == 0, "the lost-connection path");
            Assert.AreEqual(0UL, net.Room.AccountKey);
            Assert.AreEqual(0u, net.Room.ConnectionNumber);
            Assert.IsTrue(net.LocalPlay);
            CollectionAssert.Contains(scene.Calls, "HandleConnectionLost");
            Assert.IsTrue(scene.Calls.Any(c => c.StartsWith("ShowDialog") && c.EndsWith("True")),
                          "the dialog with its confirm action");
            Assert.AreEqual(1, log.ErrorLines.Count(l => l.Contains("20 s")), log.Errors);
        }

        // No frame runs while the application is paused: a thread sends the stream's checks on, and
        // a pause of 30 s on the clock does not read as the server's silence once the frames run.
        [Test]
        public void APauseKeepsSendingChecksAndDoesNotCountAsTheServersSilence()
        {
            SetPlayMode(2);
            EnterRoom();
            peer.Settle(100);
            int before = peer.All(12).Count(e => (string)e["channel"] == "stream");
            PlayerProbe.SetPaused(true);
            DateTime end = DateTime.Now.AddMilliseconds(TestPeer.TimeoutMs);
            while (peer.All(12).Count(e => (string)e["channel"] == "stream") < before + 2)
            {
                if (DateTime.Now > end)
                    Assert.Fail("no check each second with no frame run");
                peer.Settle(100);
            }
            NetClock.Advance(TimeSpan.FromSeconds(30));
            PlayerProbe.SetPaused(false);
            PlayerProbe.RunFrames(100, 0.02f);
            Assert.IsTrue(net.Client.IsConnected());
            Assert.AreEqual(12u, net.Room.RoomNumber, "still in the room");
            Assert.AreEqual(0, log.ErrorLines.Count(l => l.Contains("silent")), log.Errors);
            // The watch still counts the silence after the pause.
            NetClock.Advance(TimeSpan.FromSeconds(20));
            peer.Expect(e => (string)e["event"] == "closed" && (int)e["conn"] == 1, "the watchdog's close");
            AssertPeerHappy();
        }

        // The battle's pause menu stops the game's time, not the clock the checks keep.
        [Test]
        public void TheGamesTimeStoppedTheChecksGoOn()
        {
            SetPlayMode(2);
            EnterRoom();
            peer.Settle(100);
            int before = peer.All(12).Count(e => (string)e["channel"] == "stream");
            float scale = Time.timeScale;
            Time.timeScale = 0f;
            try
            {
                NetClock.Advance(TimeSpan.FromSeconds(6));
                DateTime end = DateTime.Now.AddMilliseconds(TestPeer.TimeoutMs);
                while (peer.All(12).Count(e => (string)e["channel"] == "stream") == before)
                {
                    if (DateTime.Now > end)
                        Assert.Fail("no stream check with the game's time stopped");
                    PlayerProbe.RunFrames(5, 0.02f);
                    peer.Settle(50);
                }
            }
            finally
            {
                Time.timeScale = scale;
            }
            Assert.IsTrue(net.Client.IsConnected());
            AssertPeerHappy();
        }

        [Test]
        public void DisconnectTakesTheQuietBranch()
        {
            SetPlayMode(2);
            EnterRoom();
            net.Disconnect();
            peer.Expect(e => (string)e["event"] == "closed", "the close");
            peer.Settle(100);
            Assert.AreEqual(0u, net.Room.RoomNumber);
            Assert.IsFalse(net.DatagramInUse);
            Assert.IsFalse(scene.Calls.Any(c => c.StartsWith("ShowDialog")));
            CollectionAssert.DoesNotContain(scene.Calls, "HandleConnectionLost");
        }

        [Test]
        public void TheRegistrationsAreTheCataloguesGameServerAnswers()
        {
            var expected = MessageCatalogue.Entries
                               .Where(e => (e.Connection & MessageCatalogue.Connection.Game) != 0 &&
                                           (e.Direction == MessageCatalogue.Direction.In ||
                                            e.Direction == MessageCatalogue.Direction.Both))
                               .Select(e => (ushort)e.Id);
            CollectionAssert.AreEquivalent(expected, net.Dispatcher.Registered);
            Assert.AreEqual(69, net.Dispatcher.Registered.First());
            Assert.AreEqual(48, net.Dispatcher.Registered.Last());
        }

        [Test]
        public void AConnectThatFailsLeavesTheClientClosedAfterOneFrame()
        {
            Assert.IsTrue(net.Connect("127.0.0.1", 1));
            Until(() => !net.ConnectPending, "the failed connect");
            Assert.IsFalse(net.Client.IsConnected());
            Assert.AreEqual(1, log.ErrorLines.Length, log.Errors);
        }

        [Test]
        public void PointsTruncateTowardZeroAndLandOnTheGroundBelow()
        {
            var cases = new[] { new[] { 0.05f, -0.05f, 0, 0 }, new[] { 12.34f, 5.67f, 123, 56 },
                                new[] { -7.39f, 7.39f, -73, 73 } };
            foreach (float[] c in cases)
            {
                Point point = NetManager.ToPoint(new Vector3(c[0], 9, c[1]));
                Assert.AreEqual(new[] { (int)c[2], (int)c[3] }, new[] { point.X, point.Z }, c[0] + ", " + c[1]);
            }
            var spot = new Point { X = 123, Z = 56 };
            Vector3 bare = NetManager.ToWorldPosition(spot);
            Assert.AreEqual(new[] { 12.3f, 0, 5.6f }, new[] { bare.x, bare.y, bare.z });
            BoxCollider ground = Make<BoxCollider>();
            ground.transform.position = new Vector3(12, 1.5f, 5);
            ground.size = new Vector3(4, 1, 4);
            scene.Ground = 1 << ground.gameObject.layer;
            PlayerProbe.RunFrames(1, 0.02f);
            Assert.AreEqual(2.0f, NetManager.ToWorldPosition(spot).y, 1e-4f);
            scene.Ground = 0;
            Assert.AreEqual(0.0f, NetManager.ToWorldPosition(spot).y, "only the actors' ground layers count");
        }

        [Test]
        public void TheShippedServerListNamesAServerForEveryFirstSelection()
        {
            string path =
                System.IO.Path.Combine(System.IO.Path.GetDirectoryName(typeof(NetManagerTests).Assembly.Location),
                                       "../../game/net/tests/peer/ServerList.txt");
            string text = System.IO.File.ReadAllText(path);
            StringAssert.Contains("\r\n", text);
            net.ReadServerList(text);
            Assert.AreEqual(new[] { 1, 2, 3, 4 }, net.Servers.Select(s => s.Number).ToArray());
            foreach (int offset in new[] { -8, 0, 3, 9 })
                foreach (int language in new[] { 1, 2 })
                {
                    GameState.SetSavedSelection(GameState.ServerSelectionFor(language, offset));
                    Assert.IsNotNull(net.GetSelectedServer(), language + " at " + offset);
                }
        }

        [Test]
        public void TheServerListReadsItsCrLfRowsAndTheSelection()
        {
            Assert.AreEqual(2, net.Servers.Count);
            Assert.AreEqual("10.0.0.2", net.Servers[1].Address);
            Assert.AreEqual("server_two", net.Servers[1].NameKey);
            GameState.SetSavedSelection(1);
            Assert.AreSame(net.Servers[1], net.GetSelectedServer());
            GameState.SetSavedSelection(2);
            Assert.IsNull(net.GetSelectedServer());
        }
    }
}
