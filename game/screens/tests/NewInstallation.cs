using System;
using System.IO;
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
        readonly PortClaims ports = new PortClaims();

        public NewInstallation(string name, Type testClass)
        {
            Home = Path.Combine(Path.GetTempPath(), "morvask-" + name + "-" + Guid.NewGuid().ToString("N"));
            Directory.CreateDirectory(Home);
            Environment.SetEnvironmentVariable("XDG_DATA_HOME", Home);
            Environment.SetEnvironmentVariable(GameServerPorts.Variable,
                                               ports.Take() + "," + ports.Take() + "," + ports.Take());
            string application = Path.Combine(Path.GetDirectoryName(testClass.Assembly.Location), "../..");
            Assert.IsTrue(PlayerProbe.Start(application), "the player starts on the demo's data");
        }

        public void Dispose()
        {
            PlayerProbe.Shutdown();
            ports.Dispose();
            Directory.Delete(Home, true);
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
            get {
                return Object.FindObjectOfType(typeof(TitleScreen)) as TitleScreen;
            }
        }
    }
}
