using System.Collections.Generic;
using System.IO;
using System.Linq;
using NUnit.Framework;
using VarurIzorov;
using Object = VarurIzorov.Object;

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
        public void StopThePlayer() { Assert.IsTrue(PlayerProbe.Shutdown()); }

        // Whether something logged since the last call said text; forgets what was logged.
        public static bool Logged(string text)
        {
            IEnumerable<string> log = PlayerProbe.TakeLog();
            return log.Any(entry => entry.Contains(text));
        }

        // Forgets what was logged, for a check that nothing is logged after it.
        public static void ForgetLog() { PlayerProbe.TakeLog(); }

        // The pixel at (x, y) of the target, read back; no render texture is active after.
        public static Color32 PixelOf(RenderTexture target, int x, int y)
        {
            RenderTexture.active = target;
            var read = new Texture2D(target.width, target.height, TextureFormat.ARGB32, false);
            read.ReadPixels(new Rect(0, 0, target.width, target.height), 0, 0, false);
            Color32 pixel = read.GetPixels32()[y * target.width + x];
            Object.DestroyImmediate(read);
            RenderTexture.active = null;
            return pixel;
        }
    }
}
