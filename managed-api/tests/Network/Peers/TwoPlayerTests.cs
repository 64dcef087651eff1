using System;
using System.Diagnostics;
using System.IO;
using System.Linq;
using System.Text;
using NUnit.Framework;
using VarurIzorov;

namespace Ziruz.Testing.Network
{
    // A server here and a client in a second host process over 127.0.0.1: the server instantiates a
    // boat, the client sees it move and its script state, calls the server, makes a boat of its own,
    // and both copies of the server's boat sink from inside their own call.
    [TestFixture]
    public class TwoPlayerTests
    {
        Process m_Client;
        readonly StringBuilder m_ClientOutput = new StringBuilder();

        [SetUp]
        public void StartThePlayer() { NetworkPeer.Start(); }

        [TearDown]
        public void StopThePlayer()
        {
            if (m_Client != null && !m_Client.HasExited)
                m_Client.Kill();
            Assert.IsTrue(PlayerProbe.Shutdown());
        }

        void StartClient(int port)
        {
            string folder = Path.GetDirectoryName(typeof(TwoPlayerTests).Assembly.Location);
            var start = new ProcessStartInfo(Process.GetCurrentProcess().MainModule.FileName,
                                             "\"" + Path.Combine(folder, "NetworkClientPlayer.dll") + "\"");
            start.UseShellExecute = false;
            start.RedirectStandardOutput = true;
            start.RedirectStandardError = true;
            start.EnvironmentVariables["ZIRUZ_NET_TEST_PORT"] = port.ToString();
            m_Client = Process.Start(start);
            m_Client.OutputDataReceived += (sender, line) =>
            { lock (m_ClientOutput) m_ClientOutput.AppendLine(line.Data); };
            m_Client.ErrorDataReceived += (sender, line) =>
            { lock (m_ClientOutput) m_ClientOutput.AppendLine(line.Data); };
            m_Client.BeginOutputReadLine();
            m_Client.BeginErrorReadLine();
        }

        string ClientOutput
        {
            get {
                lock (m_ClientOutput) return "client:\n" + m_ClientOutput;
            }
        }

        [Test]
        public void AClientSeesTheBoatCallsTheServerAndSinksWithIt()
        {
            Assert.AreEqual(NetworkConnectionError.NoError, VarurIzorov.Network.InitializeServer(4, 0));
            Assert.Contains("OnServerInitialized 0", NetworkEvents.Heard);
            StartClient(VarurIzorov.Network.player.port);
            Assert.IsTrue(NetworkPeer.RunUntil(() => NetworkEvents.Heard.Contains("OnPlayerConnected 1")),
                          ClientOutput);

            GameObject boat = (GameObject)VarurIzorov.Network.Instantiate(NetworkPeer.BoatPrefab, Vector3.zero,
                                                                          Quaternion.identity, 0);
            Assert.IsNotNull(boat);
            Assert.AreEqual(0, boat.GetComponent<Boat>().instantiatedBy);
            Assert.IsTrue(boat.networkView.isMine);
            GameObject.Find("Boat(Clone)/Flag").GetComponent<FlagState>().label = "ahoy";

            Assert.IsTrue(NetworkPeer.RunUntil(() =>
                                               {
                                                   boat.transform.position += new Vector3(0.05f, 0, 0);
                                                   return Boat.Calls.Any(call => call.StartsWith("Hail"));
                                               }),
                          ClientOutput);
            string hail = Boat.Calls.First(call => call.StartsWith("Hail"));
            StringAssert.StartsWith("Hail 42 1.5 h\u00e9llo ", hail);
            StringAssert.EndsWith(" True 1,2,255 True 1 from 1 view True", hail);

            boat.networkView.SendRPCToPlayer("Answer", VarurIzorov.Network.connections[0], "welcome");
            Assert.IsTrue(NetworkPeer.RunUntil(() => Boat.Live.Count == 2), ClientOutput);
            Boat theirs = Boat.Live.First(b => b.gameObject != boat);
            Assert.AreEqual(1, theirs.instantiatedBy);
            Assert.AreEqual(1, theirs.networkView.owner.GetHashCode());

            boat.networkView.SendRPC("Sink", RPCMode.All);
            Assert.Contains("Sink", Boat.Calls);
            Assert.IsTrue(boat == null, "the call destroyed its own object");

            Assert.IsTrue(NetworkPeer.RunUntil(() => m_Client.HasExited), ClientOutput);
            m_Client.WaitForExit();
            Assert.AreEqual(0, m_Client.ExitCode, ClientOutput);
            StringAssert.Contains("Tests run: 1, Errors: 0, Failures: 0", ClientOutput);
            Assert.IsTrue(NetworkPeer.RunUntil(() => NetworkEvents.Heard.Contains("OnPlayerDisconnected 1")));
        }
    }
}
