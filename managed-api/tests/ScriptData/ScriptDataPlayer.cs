using System.Collections.Generic;
using System.IO;
using System.Linq;
using NUnit.Framework;

namespace Ziruz.Testing.ScriptData
{
    // Starts the player once for the namespace's fixtures on the packed data folder, whose first level
    // holds the script components "Hero" and "Sidekick" with stored fields.
    [SetUpFixture]
    public class ScriptDataPlayer
    {
        static readonly List<string> s_StartLog = new List<string>();

        // What the player logged while it loaded the level, as "type|message|trace".
        public static List<string> StartLog
        {
            get {
                return s_StartLog;
            }
        }

        [SetUp]
        public void StartThePlayer()
        {
            string application = Path.Combine(Path.GetDirectoryName(typeof(ScriptDataPlayer).Assembly.Location),
                                              "../../managed-api/tests/ScriptData/player");
            Assert.IsTrue(PlayerProbe.Start(application), "the player starts on the packed data");
            PlayerProbe.RunFrames(1, 0.02f);
            s_StartLog.AddRange(PlayerProbe.TakeLog());
        }

        [TearDown]
        public void StopThePlayer() { Assert.IsTrue(PlayerProbe.Shutdown()); }

        public static bool Logged(IEnumerable<string> log, string text)
        {
            return log.Any(entry => entry.Contains(text));
        }
    }
}
