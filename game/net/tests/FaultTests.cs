using System.Collections.Generic;
using System.Linq;
using NUnit.Framework;

namespace Morvask.Tests
{
    // A hostile or broken server, in a room with the datagram channel bound. A stream that cannot
    // be framed any more is closed and the lost-connection path clears the session; a bad datagram
    // is dropped and the room goes on. Either way the manager connects again afterwards.
    [TestFixture]
    public class FaultTests : ConversationFixture
    {
        public sealed class Fault
        {
            public string Name;
            public object Command;
            public bool LosesTheConnection;
            // What the one error or warning line names; null when the loss is reported as information only.
            public string Logged;

            public override string ToString() { return Name; }
        }

        static IEnumerable<Fault> Faults()
        {
            yield return new Fault { Name = "closed inside a packet",
                                     Command = new { cmd = "half", id = 2,
                                                     record = new { ActorId = 4, To = new { X = 1, Z = 2 } } },
                                     LosesTheConnection = true };
            yield return new Fault { Name = "a length below the header",
                                     Command = new { cmd = "raw", hex = "000b0000000c000000000000" },
                                     LosesTheConnection = true, Logged = "0x000B" };
            yield return new Fault { Name = "a length with bit 15",
                                     Command = new { cmd = "raw", hex = "800e0000000c0000000000000800" },
                                     LosesTheConnection = true, Logged = "0x800E" };
            yield return new Fault { Name = "a payload past the receive buffer",
                                     Command = new { cmd = "raw", hex = "11000000000c0000000000000000000000000000" },
                                     LosesTheConnection = true, Logged = "4340" };
            yield return new Fault { Name = "a short datagram", Command = new { cmd = "rawdgram", hex = "4005000000" },
                                     Logged = "5 bytes" };
            // The channel is connected to the server: the system drops what comes from elsewhere.
            yield return new Fault { Name = "a datagram from a foreign port",
                                     Command = new { cmd = "rawdgram", hex = "400e0000000c000c30628da00800",
                                                     foreign = true } };
            yield return new Fault { Name = "a datagram that frames no packet",
                                     Command = new { cmd = "rawdgram", hex = "400f0000000c000c30628da00800" },
                                     Logged = "14 bytes" };
        }

        [TestCaseSource("Faults")]
        public void TheClientSurvivesAndTheSessionStaysWhole(Fault fault)
        {
            SetPlayMode(0);
            EnterRoom();
            int before = log.ErrorLines.Length;
            peer.Command(fault.Command);
            if (fault.LosesTheConnection)
            {
                Until(() => net.Room.RoomNumber == 0, "the lost-connection path");
                Assert.AreEqual(0UL, net.Room.AccountKey);
                Assert.AreEqual(0u, net.Room.ConnectionNumber);
                Assert.AreEqual(0u, net.Room.LocalPlayerNumber);
                Assert.IsTrue(net.LocalPlay);
            }
            else
            {
                peer.Settle(300);
                Assert.IsTrue(net.Client.IsConnected());
                Assert.AreEqual(12u, net.Room.RoomNumber);
                Assert.AreEqual(3u, net.Room.LocalPlayerNumber);
            }
            string[] lines = log.ErrorLines.Skip(before).ToArray();
            if (fault.Logged == null)
                CollectionAssert.IsEmpty(lines);
            else
                Assert.IsTrue(lines.Length == 1 && lines[0].Contains(fault.Logged), string.Join(" | ", lines));

            net.Disconnect();
            Assert.IsTrue(net.Connect("127.0.0.1", peer.TcpPort));
            peer.Expect(e => (string)e["event"] == "accepted" && (int)e["conn"] == 2, "a new connection");
            Until(() => !net.ConnectPending && net.Client.IsConnected(), "the new connection");
        }

        [Test]
        public void ARoomNumberPastSixteenBitsFailsTheEntry()
        {
            LogInTwice();
            scene.FlowController = true;
            scene.MatchPanel = true;
            peer.On(29, 1,
                    TestPeer.Message(16, new { Result = 0, RoomNo = 70000, DatagramPort = (int)peer.UdpPort,
                                               NoRoom = false, Players = new[] { Player(5, 3, "hero") } }));
            Assert.IsTrue(net.SendEnterRoom(0, false, qirn.Game.RoomMode.Value1, 0, 0, 0));
            Until(() => log.ErrorLines.Any(l => l.Contains("70000")), "the refusal");
            Assert.AreEqual(101, (int)peer.All(29).Single() ["record"]["StageNo"],
                            "a new room is made for the current stage");
            Assert.AreEqual(0u, net.Room.RoomNumber);
            Assert.AreEqual(0, net.Room.Players.Count);
            CollectionAssert.DoesNotContain(scene.Calls, "SwitchToRoomPanel");
        }

        [Test]
        public void ADatagramPortPastSixteenBitsKeepsTheRoomButBindsNothing()
        {
            LogInTwice();
            scene.FlowController = true;
            scene.MatchPanel = true;
            peer.On(29, 1,
                    TestPeer.Message(16, new { Result = 0, RoomNo = 12, DatagramPort = 70000 + (int)peer.UdpPort,
                                               NoRoom = false, Players = new[] { Player(5, 3, "hero") } }));
            Assert.IsTrue(net.SendEnterRoom(0, true, qirn.Game.RoomMode.Value1, 0, 0, 0));
            Until(() => net.Room.RoomNumber == 12, "the room");
            peer.Settle(200);
            Assert.AreEqual(1, log.ErrorLines.Count(l => l.Contains((70000 + peer.UdpPort).ToString())), log.Errors);
            CollectionAssert.DoesNotContain(scene.Calls, "SwitchToRoomPanel");
            CollectionAssert.IsEmpty(peer.All(41), "no binding without the channel");
        }

        [Test]
        public void ABuilderRefusesWhatAPacketCannotHold()
        {
            EnterRoom();
            Assert.IsFalse(net.SendChat(new string('x', 17000)));
            Assert.AreEqual(1, log.ErrorLines.Count(l => l.Contains("does not fit")), log.Errors);
            Assert.IsTrue(net.SendChat("short"));
            Assert.AreEqual("short", (string)peer.Received(9) ["record"]["Text"]);
            AssertPeerHappy();
        }
    }
}
