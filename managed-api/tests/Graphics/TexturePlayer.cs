using System.Collections.Generic;
using System.IO;
using System.Linq;
using NUnit.Framework;

namespace Ziruz.Testing.Graphics
{
    // Starts the player once for the namespace's fixtures, on a packed data folder of one empty
    // level, so that textures upload to its headless graphics device.
    [SetUpFixture]
    public class TexturePlayer
    {
        [SetUp]
        public void StartThePlayer()
        {
            string application = Path.Combine(Path.GetDirectoryName(typeof(TexturePlayer).Assembly.Location),
                                              "../../managed-api/tests/Graphics/player");
            Assert.IsTrue(PlayerProbe.Start(application), "the player starts on the packed data");
            PlayerProbe.RunFrames(1, 0.02f);
            PlayerProbe.TakeLog();
        }

        [TearDown]
        public void StopThePlayer() { Assert.IsTrue(PlayerProbe.Shutdown()); }

        // Whether something logged since the last call said text; forgets what was logged.
        public static bool Logged(string text)
        {
            IEnumerable<string> log = PlayerProbe.TakeLog();
            return log.Any(entry => entry.Contains(text));
        }
    }
}
