using System.Linq;
using NUnit.Framework;
using VarurIzorov;

namespace Ziruz.Testing.Scene
{
    [TestFixture]
    public class TimeTests
    {
        const float kFixedStep = 0.02f; // the packed time manager's

        [TearDown]
        public void RestoreTheClock()
        {
            Time.timeScale = 1f;
            Time.fixedDeltaTime = kFixedStep;
            Time.maximumDeltaTime = 0.33333334f;
            Time.captureFramerate = 0;
            PlayerProbe.TakeLog();
        }

        [Test]
        public void FramesAdvanceTheClocks()
        {
            int frames = Time.frameCount;
            float time = Time.time;
            float sinceLoad = Time.timeSinceLevelLoad;
            float real = Time.realtimeSinceStartup;
            PlayerProbe.RunFrames(5, PlayerFixture.kFrame);
            Assert.AreEqual(frames + 5, Time.frameCount);
            Assert.AreEqual(PlayerFixture.kFrame, Time.deltaTime, 1e-6f);
            Assert.AreEqual(time + 5 * PlayerFixture.kFrame, Time.time, 1e-4f);
            Assert.AreEqual(sinceLoad + 5 * PlayerFixture.kFrame, Time.timeSinceLevelLoad, 1e-4f);
            Assert.AreEqual(real + 5 * PlayerFixture.kFrame, Time.realtimeSinceStartup, 1e-4f);
            Assert.AreEqual(kFixedStep, Time.fixedDeltaTime);
            Assert.That(Time.fixedTime, Is.GreaterThan(Time.time - kFixedStep).And.LessThanOrEqualTo(Time.time));
            Assert.That(Time.smoothDeltaTime, Is.GreaterThan(0f));
        }

        [TestCase(0f, 0.0001f)]
        [TestCase(20f, 10f)]
        [TestCase(0.05f, 0.05f)]
        public void TheFixedStepIsClamped(float set, float stored)
        {
            Time.fixedDeltaTime = set;
            Assert.AreEqual(stored, Time.fixedDeltaTime);
            Assert.That(Time.maximumDeltaTime, Is.GreaterThanOrEqualTo(stored));
        }

        [Test]
        public void TheLongestFrameIsNeverShorterThanTheFixedStep()
        {
            Time.maximumDeltaTime = 0.001f;
            Assert.AreEqual(kFixedStep, Time.maximumDeltaTime);
            Time.maximumDeltaTime = 0.1f;
            Time.fixedDeltaTime = 0.5f;
            Assert.AreEqual(0.5f, Time.maximumDeltaTime, "raised with the step");
        }

        [TestCase(0f, true)]
        [TestCase(-1f, true)]
        [TestCase(99.9f, true)]
        [TestCase(100f, false)]
        [TestCase(150f, false)]
        [TestCase(float.NaN, false)]
        public void TimeScalesFromOneHundredUpAreRefused(float scale, bool accepted)
        {
            Time.timeScale = 0.5f;
            PlayerProbe.TakeLog();
            Time.timeScale = scale;
            Assert.AreEqual(accepted ? scale : 0.5f, Time.timeScale);
            bool logged = PlayerProbe.TakeLog().Any(
                entry => entry.Contains("Time.timeScale is out of range. Needs to be between 0.01 and 100."));
            Assert.AreEqual(!accepted, logged);
        }

        [Test]
        public void TheCaptureRateIsStoredAsGiven()
        {
            Time.captureFramerate = 25;
            Assert.AreEqual(25, Time.captureFramerate);
        }

        [Test]
        public void TheShortDampingFormsUseTheFrameDelta()
        {
            PlayerProbe.RunFrames(1, PlayerFixture.kFrame);
            float dt = Time.deltaTime;
            Assert.That(dt, Is.GreaterThan(0f));

            float shortVelocity = 1f, fullVelocity = 1f;
            Assert.AreEqual(Mathf.SmoothDamp(0f, 10f, ref fullVelocity, 0.3f, Mathf.Infinity, dt),
                            Mathf.SmoothDamp(0f, 10f, ref shortVelocity, 0.3f));
            Assert.AreEqual(fullVelocity, shortVelocity);
            Assert.AreEqual(Mathf.SmoothDamp(0f, 10f, ref fullVelocity, 0.3f, 2f, dt),
                            Mathf.SmoothDamp(0f, 10f, ref shortVelocity, 0.3f, 2f));
            Assert.AreEqual(Mathf.SmoothDampAngle(350f, 10f, ref fullVelocity, 0.3f, Mathf.Infinity, dt),
                            Mathf.SmoothDampAngle(350f, 10f, ref shortVelocity, 0.3f));
            Assert.AreEqual(Mathf.SmoothDampAngle(350f, 10f, ref fullVelocity, 0.3f, 5f, dt),
                            Mathf.SmoothDampAngle(350f, 10f, ref shortVelocity, 0.3f, 5f));
            Assert.AreEqual(fullVelocity, shortVelocity);

            Vector3 shortSpeed = Vector3.one, fullSpeed = Vector3.one;
            var goal = new Vector3(3f, -4f, 5f);
            Assert.AreEqual(Vector3.SmoothDamp(Vector3.zero, goal, ref fullSpeed, 0.2f, Mathf.Infinity, dt),
                            Vector3.SmoothDamp(Vector3.zero, goal, ref shortSpeed, 0.2f));
            Assert.AreEqual(Vector3.SmoothDamp(Vector3.zero, goal, ref fullSpeed, 0.2f, 1f, dt),
                            Vector3.SmoothDamp(Vector3.zero, goal, ref shortSpeed, 0.2f, 1f));
            Assert.AreEqual(fullSpeed, shortSpeed);
        }
    }
}
