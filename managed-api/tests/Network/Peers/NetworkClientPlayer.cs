using System;
using System.Linq;
using NUnit.Framework;
using VarurIzorov;

namespace Ziruz.Testing.Network
{
    // The client of the two-player test, run by the server's test in a process of its own: it
    // connects to the server's port given in ZIRUZ_NET_TEST_PORT and plays its side.
    [TestFixture]
    public class NetworkClientPlayer
    {
        [Test]
        public void PlaysTheClientOfTheHarbour()
        {
            int port = int.Parse(Environment.GetEnvironmentVariable("ZIRUZ_NET_TEST_PORT"));
            NetworkPeer.Start();
            try
            {
                Assert.AreEqual(NetworkConnectionError.NoError, VarurIzorov.Network.Connect("127.0.0.1", port));
                Assert.IsTrue(NetworkPeer.RunUntil(() => NetworkEvents.Heard.Contains("OnConnectedToServer")));
                Assert.AreEqual(1, VarurIzorov.Network.player.GetHashCode());
                Assert.IsTrue(VarurIzorov.Network.isClient);
                // The server told this player where it sees it: here, at its own port.
                NetworkPlayer self = VarurIzorov.Network.player;
                Assert.AreEqual("127.0.0.1", self.externalAddress);
                Assert.AreEqual(self.port, self.externalPort);

                // The server's boat arrives and moves.
                Assert.IsTrue(NetworkPeer.RunUntil(() => Boat.Live.Count == 1), "the server's boat is instantiated");
                Boat boat = Boat.Live[0];
                Assert.AreEqual(0, boat.instantiatedBy);
                Assert.IsFalse(boat.networkView.isMine);
                Assert.AreEqual(0, boat.networkView.owner.GetHashCode());
                Assert.IsTrue(NetworkPeer.RunUntil(() => boat.transform.position.x > 1.0f), "the boat moves");
                Assert.IsTrue(NetworkPeer.RunUntil(() => FlagState.Received.Any(entry => entry.EndsWith(" ahoy"))),
                              "the flag's script state arrives");
                Assert.Throws<NullReferenceException>(
                    () =>
                    {
                        int kept = 0;
                        FlagState.Kept.Serialize(ref kept);
                    },
                    "a stream used after its call raises");

                boat.networkView.SendRPC("Hail", RPCMode.Server, 42, 1.5f, "h\u00e9llo", new Vector3(1, 2, 3),
                                         new Quaternion(0, 0, 0, 1), true, new byte[] { 1, 2, 255 },
                                         boat.networkView.viewID, VarurIzorov.Network.player);
                Assert.IsTrue(NetworkPeer.RunUntil(() => Boat.Calls.Contains("Answer welcome from 0")),
                              "the server answers this player alone");

                // A boat of its own, made here and on the server.
                GameObject mine =
                    (GameObject)VarurIzorov.Network.Instantiate(NetworkPeer.BoatPrefab, new Vector3(10, 0, 0),
                                                                Quaternion.identity, 0);
                Assert.IsNotNull(mine);
                Assert.IsTrue(mine.networkView.isMine);

                // The server sinks its boat, which destroys itself inside the call.
                Assert.IsTrue(NetworkPeer.RunUntil(() => Boat.Calls.Contains("Sink") && boat == null),
                              "the server's boat sinks here too");
                Assert.AreEqual(1, Boat.Live.Count);
                VarurIzorov.Network.Disconnect();
                NetworkPeer.Frame();
                Assert.Contains("OnDisconnectedFromServer Disconnected", NetworkEvents.Heard);
            }
            finally
            {
                Assert.IsTrue(PlayerProbe.Shutdown());
            }
        }
    }
}
