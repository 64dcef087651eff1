using System;
using System.IO;
using System.Net;
using System.Net.Sockets;
using NUnit.Framework;
using VarurIzorov;
using Ziruz.Testing;
using Object = VarurIzorov.Object;

namespace Morvask.Testing
{
    // The demo's game started in this process as a new installation: a user folder of its own, and
    // server ports of its own, so that a server running beside the tests is left alone. Compiled into
    // each test assembly that plays the packed game.
    public sealed class NewInstallation : IDisposable
    {
        public const float Frame = 0.05f;
        public readonly string Home;

        public NewInstallation(string name, Type testClass)
        {
            Home = Path.Combine(Path.GetTempPath(), "morvask-" + name + "-" + Guid.NewGuid().ToString("N"));
            Directory.CreateDirectory(Home);
            Environment.SetEnvironmentVariable("XDG_DATA_HOME", Home);
            Environment.SetEnvironmentVariable(GameServerPorts.Variable, FreePort() + "," + FreePort() + "," + FreePort());
            string application = Path.Combine(Path.GetDirectoryName(testClass.Assembly.Location), "../..");
            Assert.IsTrue(PlayerProbe.Start(application), "the player starts on the demo's data");
        }

        public void Dispose()
        {
            PlayerProbe.Shutdown();
            Directory.Delete(Home, true);
        }

        static readonly System.Random Ports = new System.Random();

        // A port the player's launch starts its game server on a moment later: below the ports the
        // system hands out for port 0 (32768 on), which any program's connection may take meanwhile,
        // and below those the build gives the player's tests (20000 on).
        static int FreePort()
        {
            for (;;)
            {
                var listener = new TcpListener(IPAddress.Loopback, Ports.Next(10000, 20000));
                try
                {
                    listener.Start();
                }
                catch (SocketException)
                {
                    continue;
                }
                int port = ((IPEndPoint)listener.LocalEndpoint).Port;
                listener.Stop();
                return port;
            }
        }

        // Frames until the condition holds; the bound only stops a hang on a loaded machine.
        public static void RunUntil(Func<bool> condition, string what)
        {
            var clock = System.Diagnostics.Stopwatch.StartNew();
            while (!condition() && clock.Elapsed < TimeSpan.FromSeconds(60))
                PlayerProbe.RunFrames(1, Frame);
            Assert.IsTrue(condition(), what);
        }

        // The natives here are stand-ins that answer nothing: the terms pass, as the shell tells the
        // listener outside the terms' area, and the title arms its start button.
        public static void PassTheTermsToTheTitle()
        {
            RunUntil(() => QuellonManager.Instance != null, "the title scene made the publisher services' object");
            GameObject.Find("QuelloniOSListener").SendMessage("OnProfilePass", "");
            RunUntil(() => Title != null && Title.startButton != null && Title.startButton.notifyTarget != null,
                     "the title screen armed its start button");
        }

        static TitleScreen Title
        {
            get { return Object.FindObjectOfType(typeof(TitleScreen)) as TitleScreen; }
        }
    }
}
