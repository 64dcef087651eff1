using NUnit.Framework;
using VarurIzorov;

namespace Ziruz.Testing.Network
{
    // Setting up connections from a player alone: the answers and the messages scripts hear.
    [TestFixture]
    public class ConnectionTests
    {
        [SetUp]
        public void StartThePlayer()
        {
            NetworkPeer.Start();
            NetworkEvents.Heard.Clear();
        }

        [TearDown]
        public void StopThePlayer()
        {
            VarurIzorov.Network.Disconnect();
            Assert.IsTrue(PlayerProbe.Shutdown());
        }

        [Test]
        public void AConnectionNobodyAnswersEndsInOnFailedToConnect()
        {
            // Nothing listens on the discard port.
            Assert.AreEqual(NetworkConnectionError.NoError, VarurIzorov.Network.Connect("127.0.0.1", 9));
            Assert.AreEqual(NetworkPeerType.Disconnected, VarurIzorov.Network.peerType);
            Assert.IsTrue(NetworkPeer.RunUntil(() =>
                                                   NetworkEvents.Heard.Contains("OnFailedToConnect ConnectionFailed")),
                          string.Join(", ", NetworkEvents.Heard.ToArray()));
            CollectionAssert.DoesNotContain(NetworkEvents.Heard, "OnConnectedToServer");
        }

        [Test]
        public void APingKeepsItsAddressUntilItIsDestroyed()
        {
            var ping = new Ping("192.0.2.1");
            Assert.AreEqual("192.0.2.1", ping.ip);
            ping.DestroyPing();
            Assert.IsFalse(ping.isDone);
            Assert.AreEqual(-1, ping.time);
            Assert.AreEqual("", ping.ip);
            // A second release finds nothing left to release.
            ping.DestroyPing();
        }

        [Test]
        public void ConnectingToNoAddressIsRefusedAtOnce()
        {
            Assert.AreEqual(NetworkConnectionError.EmptyConnectTarget,
                            VarurIzorov.Network.Connect(new string[0], 25000));
        }

        [Test]
        public void AServerOnAPortInUseFails()
        {
            Assert.AreEqual(NetworkConnectionError.NoError, VarurIzorov.Network.InitializeServer(2, 0));
            int port = VarurIzorov.Network.player.port;
            Assert.IsTrue(VarurIzorov.Network.isServer);
            // Nobody accepted this peer's connection: it does not know how others see it.
            Assert.AreEqual("255.255.255.255", VarurIzorov.Network.player.externalAddress);
            Assert.AreEqual(65535, VarurIzorov.Network.player.externalPort);
            Assert.AreEqual(0, VarurIzorov.Network.connections.Length);
            // A second socket on the same port is what a second server would need.
            using (var taken = new System.Net.Sockets.UdpClient(0))
            {
                int other = ((System.Net.IPEndPoint)taken.Client.LocalEndPoint).Port;
                Assert.AreEqual(NetworkConnectionError.CreateSocketOrThreadFailure,
                                VarurIzorov.Network.InitializeServer(2, other));
            }
            Assert.AreNotEqual(0, port);
        }

        [Test]
        public void TheConnectionTesterFindsNoNatOnLoopback()
        {
            using (var tester = new TestServerProcess("tester"))
            {
                VarurIzorov.Network.connectionTesterIP = "127.0.0.1";
                VarurIzorov.Network.connectionTesterPort = tester.Port;
                Assert.AreEqual("127.0.0.1", VarurIzorov.Network.connectionTesterIP);
                Assert.AreEqual(tester.Port, VarurIzorov.Network.connectionTesterPort);
                Assert.AreEqual(-1, VarurIzorov.Network.TestConnectionNAT());
                int status = -1;
                Assert.IsTrue(NetworkPeer.RunUntil(() => (status = VarurIzorov.Network.TestConnectionNAT()) != -1));
                Assert.AreEqual(2, status);
                // The result stands until a test is forced.
                Assert.AreEqual(2, VarurIzorov.Network.TestConnection());
            }
        }

        [Test]
        public void ConnectingByGuidGoesThroughTheFacilitator()
        {
            Assert.Throws<System.NullReferenceException>(() => VarurIzorov.Network.Connect((HostData)null));
            Assert.AreEqual(NetworkConnectionError.EmptyConnectTarget, VarurIzorov.Network.Connect("12x"));
            using (var facilitator = new TestServerProcess("facilitator"))
            {
                VarurIzorov.Network.natFacilitatorIP = "127.0.0.1";
                VarurIzorov.Network.natFacilitatorPort = facilitator.Port;
                Assert.AreEqual("127.0.0.1", VarurIzorov.Network.natFacilitatorIP);
                Assert.AreEqual(facilitator.Port, VarurIzorov.Network.natFacilitatorPort);
                // A listed host that uses NAT is reached by its GUID, which nobody registered here.
                var host = new HostData { guid = "12345", useNat = true, ip = new[] { "127.0.0.1" }, port = 9 };
                Assert.AreEqual(NetworkConnectionError.NoError, VarurIzorov.Network.Connect(host));
                Assert.IsTrue(VarurIzorov.Network.useNat);
                Assert.IsTrue(NetworkPeer.RunUntil(
                                  () => NetworkEvents.Heard.Contains("OnFailedToConnect NATTargetNotConnected")),
                              string.Join(", ", NetworkEvents.Heard.ToArray()));
            }
        }
    }
}
