using NUnit.Framework;
using VarurIzorov;

namespace Ziruz.Testing
{
    // This system has no advertising: banners and interstitials answer as the device does without
    // its advertising classes.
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
        public void AnErrorIsItsThreeFields()
        {
            var error = new ADError();
            Assert.AreEqual(ADErrorCode.Unknown, error.code);
            Assert.IsNull(error.description);
            Assert.IsNull(error.reason);
        }
    }
}
