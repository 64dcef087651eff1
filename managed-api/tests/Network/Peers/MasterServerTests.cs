using NUnit.Framework;
using VarurIzorov;

namespace Ziruz.Testing.Network
{
    // A server registers with a master server that runs in a process of its own, and finds itself
    // in the host list.
    [TestFixture]
    public class MasterServerTests
    {
        const string kGameType = "MorvaskHarbour";
        TestServerProcess m_MasterServer;

        [SetUp]
        public void StartThePlayerAndTheMasterServer()
        {
            NetworkPeer.Start();
            NetworkEvents.Heard.Clear();
            m_MasterServer = new TestServerProcess("master");
            MasterServer.ipAddress = "127.0.0.1";
            MasterServer.port = m_MasterServer.Port;
        }

        [TearDown]
        public void StopThem()
        {
            VarurIzorov.Network.Disconnect();
            Assert.IsTrue(PlayerProbe.Shutdown());
            m_MasterServer.Dispose();
        }

        [Test]
        public void ARegisteredHostIsListed()
        {
            Assert.AreEqual(0, MasterServer.PollHostList().Length);
            MasterServer.RegisterHost(kGameType, "Harbour");
            CollectionAssert.Contains(NetworkEvents.Heard, "OnMasterServerEvent 2");

            Assert.AreEqual(NetworkConnectionError.NoError, VarurIzorov.Network.InitializeServer(4, 0));
            MasterServer.dedicatedServer = true;
            Assert.IsTrue(MasterServer.dedicatedServer);
            MasterServer.RegisterHost(kGameType, "Harbour", "two boats");
            Assert.IsTrue(NetworkPeer.RunUntil(() => NetworkEvents.Heard.Contains("OnMasterServerEvent 3")),
                          string.Join(", ", NetworkEvents.Heard.ToArray()));

            MasterServer.RequestHostList(kGameType);
            Assert.IsTrue(NetworkPeer.RunUntil(() => MasterServer.PollHostList().Length == 1));
            HostData host = MasterServer.PollHostList()[0];
            Assert.AreEqual(kGameType, host.gameType);
            Assert.AreEqual("Harbour", host.gameName);
            Assert.AreEqual("two boats", host.comment);
            Assert.AreEqual(0, host.connectedPlayers);
            Assert.AreEqual(4, host.playerLimit);
            Assert.AreEqual(VarurIzorov.Network.player.port, host.port);
            Assert.AreEqual(VarurIzorov.Network.player.guid, host.guid);
            Assert.IsFalse(host.useNat);
            Assert.IsFalse(host.passwordProtected);
            Assert.Greater(host.ip.Length, 0);

            // Each poll is a new copy of the same list.
            HostData again = MasterServer.PollHostList()[0];
            Assert.AreNotSame(host, again);
            Assert.AreEqual(host.guid, again.guid);
            CollectionAssert.AreEqual(host.ip, again.ip);
            MasterServer.ClearHostList();
            Assert.AreEqual(0, MasterServer.PollHostList().Length);
        }
    }
}
