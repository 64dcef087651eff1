using System;
using System.Collections.Generic;
using System.Linq;
using Morvask.Testing;
using Newtonsoft.Json.Linq;
using NUnit.Framework;
using qirn.Game;
using VarurIzorov;
using Ziruz.Testing;
using Object = VarurIzorov.Object;

namespace Morvask.Tests
{
    // One test's world: a fresh data folder with one character selected, the recorder as the
    // scene, a Python peer on loopback, and the network manager as a resident object.
    public abstract class ConversationFixture : DataFolderFixture
    {
        protected SceneRecorder scene;
        protected TestPeer peer;
        protected NetManager net;
        protected GameDataManager data;
        protected LogCapture log;
        readonly List<GameObject> made = new List<GameObject>();

        [SetUp]
        public void MakeWorld()
        {
            GameState.GetUserKey();
            GameState.AddCharacter(1, TolvarRaceContext.eRaceID.R_Warrior, "Hero");
            GameState.SelectCharacter(1);
            scene = SceneRecorder.Install();
            peer = new TestPeer();
            log = new LogCapture();
            data = Make<GameDataManager>();
            data.Config.LoginValue = 42;
            net = Make<NetManager>();
            net.ReadServerList("1,server_one,127.0.0.1\r\n2,server_two,10.0.0.2\r\n");
            PlayerProbe.RunFrames(1, 0.02f);
        }

        [TearDown]
        public void EndWorld()
        {
            foreach (GameObject o in made)
                if (o != null)
                    Object.DestroyImmediate(o);
            made.Clear();
            log.Dispose();
            peer.Dispose();
            SceneRecorder.Uninstall();
        }

        protected T Make<T>()
            where T : Component
        {
            var o = new GameObject(typeof(T).Name);
            made.Add(o);
            return o.AddComponent<T>();
        }

        protected void SetPlayMode(int mode)
        {
            Assert.AreSame(data, GameDataManager.Instance, "the game data manager");
            data.PlayMode = mode;
        }

        // Runs frames until the condition holds; fails after the peer's time-out.
        protected void Until(Func<bool> condition, string what)
        {
            DateTime end = DateTime.Now.AddMilliseconds(TestPeer.TimeoutMs);
            while (!condition())
            {
                if (DateTime.Now > end)
                    Assert.Fail("timed out waiting for " + what);
                PlayerProbe.RunFrames(1, 0.02f);
                System.Threading.Thread.Sleep(2);
            }
        }

        protected void ConnectFirst()
        {
            Assert.IsTrue(net.Connect("127.0.0.1", peer.TcpPort));
            peer.Expect(e => (string)e["event"] == "accepted", "the first connection");
            Until(() => !net.ConnectPending, "the connect");
            Assert.IsTrue(net.Client.IsConnected());
        }

        protected static object LoginAnswer(ulong key, string host, int port)
        {
            return TestPeer.Message(69, new { Result = 0, AccountKey = key,
                                              Servers = new { Servers = new[] { new { Host = host, Port = port } } } });
        }

        // The road up to the room: both logins on the one peer, which plays the first and the game server.
        protected void LogInTwice()
        {
            ConnectFirst();
            peer.On(68, 1, LoginAnswer(77, "127.0.0.1", peer.TcpPort));
            Assert.IsTrue(net.SendLogin("hero", "two", "three"));
            Until(() => net.Room.AccountKey == 77, "the first login answer");
            Assert.IsTrue(net.Reconnect());
            peer.Expect(e => (string)e["event"] == "accepted" && (int)e["conn"] == 1, "the reconnection");
            Until(() => !net.ConnectPending, "the reconnect");
            peer.On(70, 1, TestPeer.Message(69, new { Result = 0, ConnectionNumber = 5 }));
            Assert.IsTrue(net.SendRelogin());
            Until(() => net.IsLoggedIn, "the second login answer");
        }

        protected static object Player(uint connection, uint actor, string name, bool team = false)
        {
            return new { User = new { UserNo = connection, Name = name }, Actor = new { Field1 = 100, Field3 = actor },
                         TeamFlag = team };
        }

        protected void EnterRoom()
        {
            LogInTwice();
            scene.FlowController = true;
            scene.MatchPanel = true;
            peer.On(29, 1,
                    TestPeer.Message(16, new {
                        Result = 0,
                        RoomNo = 12,
                        HostId = 3,
                        DatagramPort = (int)peer.UdpPort,
                        HostFlag = 1,
                        NoRoom = false,
                        Players = new[] { Player(5, 3, "hero", true), Player(6, 4, "other") },
                    }));
            peer.On(41, 1, TestPeer.Message(42, new { ConnectionNumber = 5 }, 12, "datagram"));
            Assert.IsTrue(net.SendEnterRoom(0, true, RoomMode.Value2, 1, 2, 3));
            Until(() => net.DatagramInUse, "the datagram binding");
        }

        protected void AssertPeerHappy()
        {
            CollectionAssert.IsEmpty(peer.Complaints(), "the peer's header and payload checks");
        }
    }
}
