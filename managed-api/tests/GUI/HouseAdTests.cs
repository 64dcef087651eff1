using System.IO;
using NUnit.Framework;
using VarurIzorov;

namespace Ziruz.Testing.GUI
{
    // The device's house ads in the player on a 960 by 640 screen at two pixels a point: a banner drawn
    // over the frame where it was placed, its page over the whole frame after a tap, until its close
    // button in the top right corner is tapped.
    [TestFixture, Category("PhoneScreen")]
    public class HouseAdTests : GUIPanelFixture
    {
        static readonly Color kAd = new Color(0.9f, 0.6f, 0.1f), kClose = new Color(0.1f, 0.1f, 0.1f);
        string m_Path;

        [SetUp]
        public void WriteHouseAds()
        {
            m_Path = Path.Combine(Path.GetTempPath(), "house-ads-" + System.Guid.NewGuid().ToString("N") + ".json");
            File.WriteAllText(m_Path, "{ \"banners\": [ { \"headline\": \"\", \"color\": [0.9, 0.6, 0.1] } ] }");
            Assert.IsTrue(AdProbe.Load(m_Path));
        }

        [TearDown]
        public void RemoveHouseAds()
        {
            File.Delete(m_Path);
            AdProbe.Reset();
        }

        // The shell hands the ads window points.
        void TapPoint(float x, float y)
        {
            Touch(kBegan, x, y);
            Touch(kEnded, x, y);
        }

        [Test]
        public void ABannerDrawsOverTheFrameAndItsPageCoversItUntilClosed()
        {
            bool clicked = false;
            m_Panel.draw = () =>
            {
                if (VarurIzorov.GUI.Button(new Rect(0, 0, 960, 640), "", ButtonStyle()))
                    clicked = true;
            };
            var banner = new ADBannerView();
            banner.position = new Vector2(40, 100);
            banner.Show();
            PlayerProbe.RunFrames(2, kFrame);
            Assert.IsTrue(banner.loaded);
            AssertColor(kAd, Pixel(90, 210), "the banner, 320 by 50 points at (40, 100)");
            AssertColor(kAd, Pixel(715, 295), "its far corner");
            AssertColor(kRed, Pixel(90, 310), "the GUI below it");

            TapPoint(60, 120);
            Assert.IsTrue(banner.actionInProgress);
            Assert.IsFalse(clicked, "the banner's tap does not reach the GUI under it");
            PlayerProbe.RunFrames(1, kFrame);
            AssertColor(kAd, Pixel(900, 600), "the page over the whole frame");
            AssertColor(kClose, Pixel(876, 4), "its close button");

            TapPoint(470, 10);
            Assert.IsFalse(banner.actionInProgress);
            PlayerProbe.RunFrames(1, kFrame);
            AssertColor(kRed, Pixel(900, 600), "the frame again");
            AssertColor(kAd, Pixel(90, 210), "and the banner");
            banner.Hide();
            PlayerProbe.RunFrames(1, kFrame);
            AssertColor(kRed, Pixel(90, 210), "a hidden banner is not drawn");
            Assert.IsFalse(clicked);
        }
    }
}
