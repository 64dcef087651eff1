using System.IO;
using NUnit.Framework;
using VarurIzorov;
using Ziruz.Testing;

namespace Morvask.UIKit.Tests
{
    // The shipped demo on its 960 x 640 screen: once the boot's intro has played, the harbour shows
    // the kit's demo page at the screen's lower left through a camera of its own, far from what the
    // harbour's camera sees, and touches through the shell operate it. The boot keeps its settings
    // and save in a folder of the test's own.
    [TestFixture]
    public class KitDemoInTheHarbourTests
    {
        const float kFrame = 0.05f;
        string home;
        KitDemoPanel page;
        KitDemoCamera pageCamera;

        [TestFixtureSetUp]
        public void StartTheDemo()
        {
            home = Path.Combine(Path.GetTempPath(), "morvask-kit-demo-" + System.Guid.NewGuid().ToString("N"));
            Directory.CreateDirectory(home);
            System.Environment.SetEnvironmentVariable("XDG_DATA_HOME", home);
            System.Environment.SetEnvironmentVariable(GameBootstrap.LevelVariable, "Harbour");
            string application =
                Path.Combine(Path.GetDirectoryName(typeof(KitDemoInTheHarbourTests).Assembly.Location), "../..");
            Assert.IsTrue(PlayerProbe.Start(application), "the player starts on the demo's data");
            GameObject found = null;
            var clock = System.Diagnostics.Stopwatch.StartNew();
            while (found == null && clock.Elapsed.TotalSeconds < 60)
            {
                PlayerProbe.RunFrames(1, kFrame);
                found = GameObject.Find("Kit Demo");
            }
            Assert.IsNotNull(found, "the harbour with the kit's page loads after the intro");
            page = (KitDemoPanel)found.GetComponent(typeof(KitDemoPanel));
            pageCamera = (KitDemoCamera)GameObject.Find("Kit Demo Camera").GetComponent(typeof(KitDemoCamera));
            PlayerProbe.RunFrames(2, kFrame);
            Finger.View = pageCamera.UICamera;
            Finger.FrameSeconds = kFrame;
        }

        [TestFixtureTearDown]
        public void ShutTheDemoDown()
        {
            Assert.IsTrue(PlayerProbe.Shutdown());
            Directory.Delete(home, true);
        }

        // The pixel at screen coordinates from the bottom left of the frame just drawn.
        static Color Pixel(int x, int y)
        {
            var read = new Texture2D(1, 1, TextureFormat.RGB24, false);
            read.ReadPixels(new Rect(x, y, 1, 1), 0, 0, false);
            Color c = read.GetPixel(0, 0);
            Object.DestroyImmediate(read);
            return c;
        }

        static float Distance(Color a, Color b)
        {
            return Mathf.Max(Mathf.Abs(a.r - b.r), Mathf.Max(Mathf.Abs(a.g - b.g), Mathf.Abs(a.b - b.b)));
        }

        [Test]
        public void TheHarbourShowsThePageAtTheLowerLeftAndTouchesOperateIt()
        {
            Camera ui = pageCamera.UICamera;
            Assert.AreSame(ui, UIManager.Instance.FirstUICamera, "the page's camera picks for the UI manager");
            Assert.AreNotSame(ui, Camera.main);
            Assert.Greater((Camera.main.transform.position - page.transform.position).magnitude,
                           Camera.main.farClipPlane, "the harbour's camera cannot see the page");
            Assert.AreEqual(320, ui.orthographicSize, "a world unit a pixel");

            // The page's corner 8 pixels in from the left and 68 up; the harbour beside it.
            PlayerProbe.RenderCameras();
            var panel = new Color(30 / 255f, 50 / 255f, 60 / 255f);
            Assert.Less(Distance(panel, Pixel(10, 70)), 3f / 255, "the page's lower left corner: " + Pixel(10, 70));
            Assert.Less(Distance(panel, Pixel(306, 286)), 3f / 255, "its upper right corner: " + Pixel(306, 286));
            foreach (Vector2 outside in new[] { new Vector2(5, 70), new Vector2(10, 65), new Vector2(311, 286),
                                                new Vector2(306, 291) })
                Assert.Greater(Distance(panel, Pixel((int)outside.x, (int)outside.y)), 20f / 255,
                               "the harbour at " + outside);

            KitDemoPageChecks.TouchesOperateThePage(page);
        }
    }
}
