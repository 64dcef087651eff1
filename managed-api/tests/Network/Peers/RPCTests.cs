using System.Collections.Generic;
using System.Linq;
using NUnit.Framework;
using VarurIzorov;

namespace Ziruz.Testing.Network
{
    // A server alone: calls to everybody run here at once, so what a call carries and refuses shows
    // without a second peer.
    [TestFixture]
    public class RPCTests
    {
        GameObject m_Boat;

        [SetUp]
        public void StartAServer()
        {
            NetworkPeer.Start();
            Boat.Calls.Clear();
            Assert.AreEqual(NetworkConnectionError.NoError, VarurIzorov.Network.InitializeServer(2, 0));
            m_Boat = (GameObject)VarurIzorov.Network.Instantiate(NetworkPeer.BoatPrefab, Vector3.zero,
                                                                 Quaternion.identity, 0);
            Assert.IsNotNull(m_Boat);
            Assert.IsFalse(m_Boat.GetComponent<Boat>().instantiationNamedAView);
            Assert.IsTrue(NetworkPeer.TakeLog().Any(entry => entry.Contains("No NetworkView is assigned")));
        }

        [TearDown]
        public void StopThePlayer()
        {
            VarurIzorov.Network.Disconnect();
            Assert.IsTrue(PlayerProbe.Shutdown());
        }

        static bool Logged(string text) { return NetworkPeer.TakeLog().Any(entry => entry.Contains(text)); }

        [Test]
        public void ACallToEverybodyRunsHereWithTheServerAsSender()
        {
            m_Boat.networkView.SendRPC("Answer", RPCMode.All, "hi");
            CollectionAssert.AreEqual(new[] { "Answer hi from 0" }, Boat.Calls);
            m_Boat.networkView.SendRPC("Answer", RPCMode.Others, "nobody");
            Assert.AreEqual(1, Boat.Calls.Count, "a call to the others does not run here");
        }

        [Test]
        public void ArgumentsThatDoNotSuitTheDeclarationAreRefusedBeforeAnythingRuns()
        {
            var cases = new[] {
                new { name = "Hail", args = new object[] { 1 },
                      error = "doesn't match the rpc declaration. Expected 10 but got 1" },
                new { name = "Weigh", args = new object[0],
                      error = "doesn't match the RPC declaration. Expected 1 but got 0" },
                new { name = "Answer", args = new object[0],
                      error = "doesn't match the rpc declaration. Expected 2 but got 0" },
                new { name = "Answer", args = new object[] { 5 },
                      error = "parameter 0 didn't match the RPC declaration. Expected 'String' but got 'Int32'" },
                new { name = "Answer", args = new object[] { null }, error = "'Answer' parameter 0 was null" },
                new { name = "Weigh", args = new object[] { 5L },
                      error = "'Weigh' parameter 0 (Int64) is not supported." },
                new { name = "NotCallable", args = new object[0], error = "does not have the RPC attribute" },
                new { name = "Missing", args = new object[0],
                      error = "does not exist in the any script attached to'Boat(Clone)'" },
            };
            foreach (var c in cases)
            {
                m_Boat.networkView.SendRPC(c.name, RPCMode.All, c.args);
                Assert.IsTrue(Logged(c.error), c.error);
            }
            CollectionAssert.IsEmpty(Boat.Calls);
        }

        [Test]
        public void RemovingBufferedCallsGoesByViewAndGroupBit()
        {
            // The buffer holds the boat's instantiation in group 0 and a call in group 1.
            VarurIzorov.Network.logLevel = NetworkLogLevel.Informational;
            m_Boat.networkView.group = 1;
            m_Boat.networkView.SendRPC("Answer", RPCMode.AllBuffered, "kept");
            VarurIzorov.Network.RemoveRPCs(VarurIzorov.Network.player, 2);
            Assert.IsTrue(Logged("0 RPC function were removed with RemoveRPC"), "group 2 holds none");
            // Group 33 is bit 1 again.
            VarurIzorov.Network.RemoveRPCs(VarurIzorov.Network.player, 33);
            Assert.IsTrue(Logged("RPC Answer with "));
            // The instantiation was buffered under the boat's identifier.
            VarurIzorov.Network.RemoveRPCs(m_Boat.networkView.viewID);
            Assert.IsTrue(Logged("RPC __RPCNetworkInstantiate with "));
            VarurIzorov.Network.RemoveGroupRPCs(0);
            Assert.IsTrue(Logged("0 RPC function were removed with RemoveRPC"), "nothing is left");
        }

        [Test]
        public void ViewIdentifiersAndPlayersCompareByValue()
        {
            NetworkViewID id = m_Boat.networkView.viewID;
            Assert.IsTrue(id.isMine);
            Assert.AreEqual(0, id.owner.GetHashCode());
            Assert.AreEqual(m_Boat.networkView, NetworkView.Find(id));
            Assert.AreNotEqual(NetworkViewID.unassigned, id);
            Assert.AreEqual("AllocatedID: 0", NetworkViewID.unassigned.ToString());
            StringAssert.StartsWith("AllocatedID: ", id.ToString());
            Assert.AreEqual("-1", NetworkPlayer.unassignedPlayer.ToString());
            Assert.IsTrue(NetworkPlayer.unassignedPlayer == NetworkPlayer.unassignedPlayer);
            Assert.IsFalse(NetworkPlayer.unassignedPlayer == VarurIzorov.Network.player);
        }

        [Test]
        public void DestroyingWithoutAViewOrAConnectionIsRefused()
        {
            GameObject plain = new GameObject("plain");
            VarurIzorov.Network.Destroy(plain);
            Assert.IsTrue(Logged("no network view is attached"));
            VarurIzorov.Network.Destroy(m_Boat);
            NetworkPeer.Frame();
            Assert.IsTrue(m_Boat == null);
            VarurIzorov.Network.Disconnect();
            Assert.IsNull(
                VarurIzorov.Network.Instantiate(NetworkPeer.BoatPrefab, Vector3.zero, Quaternion.identity, 0));
            Assert.IsTrue(Logged("Failed Network.Instantiate because we are not connected."));
        }
    }
}
