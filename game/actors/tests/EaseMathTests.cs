using NUnit.Framework;

namespace Morvask.Tests.Actors
{
    [TestFixture]
    public class EaseMathTests
    {
        [TestCase(0.5f, 0.75f)]
        [TestCase(1f, 1f)]
        [TestCase(0f, 0f)]
        public void EaseOutQuadIsThePushCurve(float t, float expected)
        {
            Assert.AreEqual(expected, EaseMath.EaseOutQuad(0f, 1f, t), 1e-6f);
        }

        [Test]
        public void TheEndsOfTheOtherCurves()
        {
            Assert.AreEqual(360f, EaseMath.AngleLerp(350f, 10f, 0.5f), 1e-4f, "the short way round through 0");
            Assert.AreEqual(0f, EaseMath.Punch(1f, 0f));
            Assert.AreEqual(0f, EaseMath.Punch(1f, 1f));
            Assert.AreEqual(1f, EaseMath.Spring(0f, 1f, 1f), 1e-6f);
            Assert.AreEqual(1f, EaseMath.EaseOutElastic(0f, 1f, 1f));
            Assert.AreEqual(1f, EaseMath.EaseOutBounce(0f, 1f, 1f), 1e-6f);
        }
    }
}
