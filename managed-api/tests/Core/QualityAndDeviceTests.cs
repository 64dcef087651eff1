using NUnit.Framework;
using VarurIzorov;

namespace Ziruz.Testing.Core
{
    // The quality level steps of scripts, over the three levels of the test data, and the device model.
    [TestFixture]
    public class QualityAndDeviceTests
    {
        [Test]
        public void StepsMoveOneLevelAndStopAtTheEnds()
        {
            int start = QualitySettings.GetQualityLevel();
            try
            {
                for (int i = 0; i < 8; i++)
                    QualitySettings.DecreaseLevel(false);
                Assert.AreEqual(0, QualitySettings.GetQualityLevel());
                QualitySettings.IncreaseLevel(true);
                Assert.AreEqual(1, QualitySettings.GetQualityLevel());
                for (int i = 0; i < 8; i++)
                    QualitySettings.IncreaseLevel(false);
                Assert.AreEqual(2, QualitySettings.GetQualityLevel());
                QualitySettings.DecreaseLevel(true);
                Assert.AreEqual(1, QualitySettings.GetQualityLevel());
            }
            finally
            {
                while (QualitySettings.GetQualityLevel() > start)
                    QualitySettings.DecreaseLevel(false);
            }
        }

        // A desktop's machine identifier names no known device.
        [Test]
        public void DesktopIsNoKnownDevice() { Assert.AreEqual(iPhoneGeneration.Unknown, iPhone.generation); }
    }
}
