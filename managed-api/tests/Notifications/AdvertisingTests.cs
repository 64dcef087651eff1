using System.IO;
using NUnit.Framework;
using VarurIzorov;

namespace Ziruz.Testing
{
    // Without house ads in the application's data banners and interstitials answer as the device
    // does without its advertising classes; with them they load, show, fail and record it.
    [TestFixture]
    public class AdvertisingTests
    {
        [Test]
        public void ABannerShowsNothingAndKeepsOnlyItsLayout()
        {
            var banner = new ADBannerView();
            banner.Show();
            Assert.IsFalse(banner.visible);
            Assert.IsFalse(banner.loaded);
            Assert.IsFalse(banner.actionInProgress);
            Assert.IsNull(banner.error);
            banner.position = new Vector2(10, 20);
            Assert.AreEqual(Vector2.zero, banner.position);
            banner.currentSizeIdentifier = ADSizeIdentifier.Landscape;
            Assert.AreEqual((ADSizeIdentifier)0, banner.currentSizeIdentifier);
            banner.requiredSizeIdentifiers = new[] { ADSizeIdentifier.Portrait };
            Assert.AreEqual(0, banner.requiredSizeIdentifiers.Length);
            Assert.AreEqual(Vector2.zero, ADBannerView.GetSizeFromSizeIdentifier(ADSizeIdentifier.Portrait));
            Assert.IsFalse(banner.autoSize);
            Assert.AreEqual(ADPosition.Manual, banner.autoPosition);
            banner.autoSize = true;
            banner.autoPosition = ADPosition.Bottom;
            Assert.IsTrue(banner.autoSize);
            Assert.AreEqual(ADPosition.Bottom, banner.autoPosition);
            banner.CancelAction();
            banner.Hide();
        }

        [Test]
        public void AnInterstitialIsNeverPresented()
        {
            var ad = new ADInterstitialAd();
            Assert.IsFalse(ad.Present());
            Assert.IsFalse(ad.Present());
            Assert.IsFalse(ad.loaded);
            Assert.IsFalse(ad.visible);
            Assert.IsFalse(ad.actionInProgress);
            Assert.IsNull(ad.error);
            ad.CancelAction();
        }

        [Test]
        public void HouseAdsReachTheScriptsThroughTheirWrappers()
        {
            string path =
                Path.Combine(Path.GetTempPath(), "house-ads-" + System.Guid.NewGuid().ToString("N") + ".json");
            File.WriteAllText(path, "{ \"banners\": [ { \"headline\": \"Harbour tours\" } ] }");
            try
            {
                Assert.IsTrue(AdProbe.Load(path));
                var banner = new ADBannerView();
                var ad = new ADInterstitialAd();
                banner.Show();
                Assert.IsTrue(banner.visible);
                Assert.IsFalse(banner.loaded);
                AdProbe.Update();
                Assert.IsTrue(banner.loaded);
                Assert.IsNull(banner.error);

                banner.position = new Vector2(4, 8);
                Assert.AreEqual(new Vector2(4, 8), banner.position);
                banner.currentSizeIdentifier = ADSizeIdentifier.Landscape;
                Assert.AreEqual(ADSizeIdentifier.Landscape, banner.currentSizeIdentifier);
                banner.requiredSizeIdentifiers =
                    new[] { ADSizeIdentifier.Portrait, (ADSizeIdentifier)7, ADSizeIdentifier.Landscape };
                CollectionAssert.AreEquivalent(new[] { ADSizeIdentifier.Portrait, ADSizeIdentifier.Landscape },
                                               banner.requiredSizeIdentifiers);
                banner.requiredSizeIdentifiers = null;
                Assert.AreEqual(0, banner.requiredSizeIdentifiers.Length);
                Assert.AreEqual(new Vector2(320, 50),
                                ADBannerView.GetSizeFromSizeIdentifier(ADSizeIdentifier.Portrait));
                Assert.AreEqual(new Vector2(480, 32),
                                ADBannerView.GetSizeFromSizeIdentifier(ADSizeIdentifier.Landscape));

                Assert.IsTrue(AdProbe.Tap(10, 20), "the banner, 480 by 32 points at (4, 8), takes the tap");
                Assert.IsTrue(banner.actionInProgress, "its page is open");
                banner.CancelAction();
                Assert.IsFalse(banner.actionInProgress);

                ADError error = ad.error;
                Assert.IsNotNull(error, "the data holds no interstitial");
                Assert.AreEqual(ADErrorCode.InventoryUnavailable, error.code);
                Assert.AreEqual("No ad is available", error.description);
                StringAssert.Contains("no interstitial", error.reason);
                Assert.IsFalse(ad.loaded);
                Assert.IsFalse(ad.Present());
                banner.Hide();
                Assert.IsFalse(banner.visible);
            }
            finally
            {
                File.Delete(path);
                AdProbe.Reset();
            }
        }

        [Test]
        public void AnErrorIsItsThreeFields()
        {
            var error = new ADError();
            Assert.AreEqual(ADErrorCode.Unknown, error.code);
            Assert.IsNull(error.description);
            Assert.IsNull(error.reason);
        }
    }
}
