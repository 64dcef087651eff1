using System.Collections.Generic;
using System.IO;
using System.Linq;
using NUnit.Framework;

namespace Ziruz.Testing.Core
{
    // Starts the player once for every fixture of the namespace on the packed data folder, frames at
    // 50 a second; what it logs is collected as the tests go.
    [SetUpFixture]
    public class CorePlayer
    {
        public const float kFrame = 0.02f;
        static readonly List<string> s_Log = new List<string>();

        [SetUp]
        public void StartThePlayer()
        {
            string application = Path.Combine(Path.GetDirectoryName(typeof(CorePlayer).Assembly.Location),
                                              "../../managed-api/tests/core-player");
            Assert.IsTrue(PlayerProbe.Start(application), "the player starts on the packed data");
            RunFrames(1);
        }

        [TearDown]
        public void StopThePlayer() { Assert.IsTrue(PlayerProbe.Shutdown()); }

        public static void RunFrames(int count) { PlayerProbe.RunFrames(count, kFrame); }

        // The entries logged since the last call, as "type|message|trace".
        public static List<string> TakeLog()
        {
            s_Log.Clear();
            s_Log.AddRange(PlayerProbe.TakeLog());
            return s_Log.ToList();
        }

        public static bool Logged(List<string> log, string text) { return log.Any(entry => entry.Contains(text)); }
    }
}
