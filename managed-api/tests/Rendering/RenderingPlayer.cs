using System.Collections.Generic;
using System.IO;
using System.Linq;
using NUnit.Framework;

namespace Ziruz.Testing.Rendering
{
    // Starts the player once for the namespace's fixtures, on a packed data folder of one empty level
    // over the host's headless graphics device, so meshes, renderers and draws reach a real device.
    [SetUpFixture]
    public class RenderingPlayer
    {
        [SetUp]
        public void StartThePlayer()
        {
            string application = Path.Combine(Path.GetDirectoryName(typeof(RenderingPlayer).Assembly.Location),
                                              "../../managed-api/tests/Rendering/player");
            Assert.IsTrue(PlayerProbe.Start(application), "the player starts on the packed data");
            PlayerProbe.RunFrames(1, 0.02f);
            PlayerProbe.TakeLog();
        }

        [TearDown]
        public void StopThePlayer()
        {
            Assert.IsTrue(PlayerProbe.Shutdown());
        }

        // Whether something logged since the last call said text; forgets what was logged.
        public static bool Logged(string text)
        {
            IEnumerable<string> log = PlayerProbe.TakeLog();
            return log.Any(entry => entry.Contains(text));
        }

        // Forgets what was logged, for a check that nothing is logged after it.
        public static void ForgetLog()
        {
            PlayerProbe.TakeLog();
        }
    }
}
