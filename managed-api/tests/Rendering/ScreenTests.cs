using NUnit.Framework;
using VarurIzorov;

namespace Ziruz.Testing.Rendering
{
    // The screen as scripts read it from the engine's screen manager, which in this host has no
    // platform behind it: requests wait for a frame and find nothing to change.
    [TestFixture]
    public class ScreenTests
    {
        [Test]
        public void SwitchesAndSizesReadBackFromTheScreenManager()
        {
            Assert.AreEqual(0, Screen.resolutions.Length);
            Assert.AreEqual(0, Screen.GetResolution.Length);
            Resolution current = Screen.currentResolution;
            Assert.AreEqual(Screen.width, current.width);
            Assert.AreEqual(Screen.height, current.height);
            Screen.lockCursor = true;
            Screen.showCursor = false;
            Assert.IsFalse(Screen.lockCursor);
            Assert.IsTrue(Screen.showCursor);
            Screen.autorotateToLandscapeLeft = true;
            Screen.autorotateToPortrait = true;
            Screen.autorotateToLandscapeLeft = false;
            Assert.IsFalse(Screen.autorotateToLandscapeLeft);
            Assert.IsTrue(Screen.autorotateToPortrait);
            Assert.IsFalse(Screen.autorotateToPortraitUpsideDown || Screen.autorotateToLandscapeRight);
            Screen.autorotateToPortrait = false;
            ScreenOrientation before = Screen.orientation;
            Screen.orientation = ScreenOrientation.LandscapeRight;
            Assert.AreEqual(before, Screen.orientation, "the orientation changes when the shell applies it");
            Screen.sleepTimeout = 30;
            Assert.AreEqual(-1, Screen.sleepTimeout, "a screen without a platform never sleeps");
        }

        [Test]
        public void RequestsWaitForTheNextFrame()
        {
            int width = Screen.width, height = Screen.height;
            bool fullScreen = Screen.fullScreen;
            Screen.SetResolution(width + 10, height + 10, !fullScreen);
            Screen.fullScreen = !fullScreen;
            Assert.AreEqual(width, Screen.width);
            Assert.AreEqual(fullScreen, Screen.fullScreen);
            PlayerProbe.RunFrames(1, 0.02f);
            Assert.AreEqual(width, Screen.width, "nothing to apply the request to");
            Assert.AreEqual(fullScreen, Screen.fullScreen);
        }
    }
}
