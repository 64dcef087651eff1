using System;
using NUnit.Framework;
using VarurIzorov;

namespace Morvask.Tween.Tests
{
    // The per-frame chase functions, called between frames with the frame time of the last one.
    [TestFixture]
    public class ChaseTests : TweenFixture
    {
        // One critically damped step from rest, in double precision.
        static double DampedStep(double current, double target, double smoothing, double dt)
        {
            smoothing = Math.Max(0.0001, smoothing);
            double omega = 2.0 / smoothing;
            double x = omega * dt;
            double decay = 1.0 / (1.0 + x + 0.48 * x * x + 0.235 * x * x * x);
            double change = current - target;
            double temp = omega * change * dt;
            double result = target + (change + temp) * decay;
            return (target - current > 0) == (result > target) ? target : result;
        }

        [Test]
        public void ApproachingStepsByTheFrameTime()
        {
            TweenPlayer.Run(1);
            float dt = Time.deltaTime;
            Assert.AreEqual(10f * 2f * dt, TweenEngine.ApproachFloat(0f, 10f, 2f), 1e-6f);
            Assert.AreEqual(new Vector2(4f * 3f * dt, -2f * 3f * dt),
                            TweenEngine.ApproachVector2(Vector2.zero, new Vector2(4f, -2f), 3f));
            Assert.AreEqual(new Vector3(1f, 1f + 3f * 100f * dt, 1f),
                            TweenEngine.ApproachVector3(Vector3.one, new Vector3(1f, 4f, 1f), 100f),
                            "no clamping: it overshoots");
            Rect r = TweenEngine.ApproachRect(new Rect(0f, 0f, 1f, 1f), new Rect(10f, 10f, 3f, 3f), 1f);
            Assert.AreEqual(10f * dt, r.x, 1e-6f);
            Assert.AreEqual(1f + 2f * dt, r.height, 1e-6f);
        }

        [TestCase(1f)]
        [TestCase(0.3f)]
        [TestCase(8f)]
        public void ATravelChaseIsOneDampedStep(float duration)
        {
            GameObject chaser = Make("Chaser", new Vector3(1f, 0f, -2f));
            var target = new Vector3(6f, 3f, -2f);
            TweenPlayer.Run(1);
            double smoothing = (double)(duration * TweenDefaults.chaseTimeScale);
            double dt = Time.deltaTime;
            TweenEngine.ChaseTravel(chaser, target, duration);
            var expected =
                new Vector3((float)DampedStep(1, 6, smoothing, dt), (float)DampedStep(0, 3, smoothing, dt), -2f);
            TweenPlayer.Near(expected, chaser.transform.position, 1e-5f, "one step");
        }

        [Test]
        public void AChaseEveryFrameClosesTheSameShareWithoutOvershoot()
        {
            GameObject chaser = Make("Chaser");
            var target = new Vector3(10f, 0f, 0f);
            float previousGap = 10f, previousShare = -1f;
            for (int i = 0; i < 10; ++i)
            {
                TweenPlayer.Run(1);
                TweenEngine.ChaseScale(chaser, TweenEngine.ArgsFromPairs("x", 10f, "duration", 4f));
                TweenEngine.ChaseTravel(chaser, TweenEngine.ArgsFromPairs("position", target, "duration", 4f));
                float gap = target.x - chaser.transform.position.x;
                Assert.Greater(gap, 0f, "never past the target");
                float share = gap / previousGap;
                if (previousShare >= 0f)
                    Assert.AreEqual(previousShare, share, 1e-4f, "frame " + i);
                previousShare = share;
                previousGap = gap;
            }
            Assert.AreEqual(0.9f, (10f - chaser.transform.localScale.x) / (10f - chaser.transform.position.x), 1e-4f,
                            "the scale from 1 closes its gap as the position does");
        }

        [Test]
        public void ATurnChaseWithoutARotationTurnsTowardNone()
        {
            GameObject chaser = Make("Chaser");
            chaser.transform.eulerAngles = new Vector3(0f, 40f, 0f);
            TweenPlayer.Run(1);
            TweenEngine.ChaseTurn(chaser, TweenEngine.ArgsFromPairs("duration", 1f));
            float y = chaser.transform.eulerAngles.y;
            Assert.That(y, Is.GreaterThan(0f).And.LessThan(40f));
            Assert.AreEqual((float)DampedStep(40, 0, 0.05, Time.deltaTime), y, 1e-3f);
        }

        [Test]
        public void AFacingChaseOnOneAxisKeepsTheOthers()
        {
            GameObject chaser = Make("Chaser");
            chaser.transform.eulerAngles = new Vector3(10f, 0f, 0f);
            TweenPlayer.Run(1);
            TweenEngine.ChaseFacing(chaser, TweenEngine.ArgsFromPairs("facetarget", new Vector3(5f, 5f, 0f), "axis",
                                                                      "y", "facetime", 0f));
            // The shortest smoothing still leaves a few thousandths of a degree.
            TweenPlayer.NearAngles(new Vector3(10f, 90f, 0f), chaser.transform.eulerAngles, 0.01f, "only y turned");
        }

        [Test]
        public void ATravelChaseMayFaceWhereItGoes()
        {
            GameObject chaser = Make("Chaser");
            TweenPlayer.Run(1);
            TweenEngine.ChaseTravel(chaser, TweenEngine.ArgsFromPairs("position", new Vector3(0f, 0f, -10f),
                                                                      "facetravel", true, "facetime", 0f));
            TweenPlayer.Near(new Vector3(0f, 0f, -1f), chaser.transform.forward, 1e-3f, "facing its way");
        }

        [Test]
        public void ATravelChaseMovesARigidBodyThroughIt()
        {
            GameObject body = MakeBody("Body", Vector3.zero);
            TweenPlayer.Run(1);
            TweenEngine.ChaseTravel(body, new Vector3(0f, 0f, 5f), 1f);
            Assert.AreEqual(Vector3.zero, body.transform.position, "the transform stays within the frame");
            TweenPlayer.Run(1);
            Assert.Greater(body.transform.position.z, 0f, "the body carried it");
        }

        [Test]
        public void FacingAndSoundWithoutTheirTargetsLogEachCall()
        {
            GameObject chaser = Make("Chaser");
            TweenEngine.ChaseFacing(chaser, TweenEngine.ArgsFromPairs("duration", 1f));
            TweenEngine.ChaseFacing(chaser, TweenEngine.ArgsFromPairs("duration", 1f));
            TweenEngine.ChaseSoundLevels(chaser, 0.5f, 1f, 1f);
            Assert.AreEqual(2, TweenPlayer.Logged("Facing needs a facetarget").Length);
            Assert.AreEqual(1, TweenPlayer.Logged("has no audio source to change").Length);
        }

        [Test]
        public void ASoundChaseDampsVolumeAndPitch()
        {
            GameObject speaker = Make("Speaker", Vector3.zero, typeof(AudioSource));
            speaker.audio.volume = 1f;
            TweenPlayer.Run(1);
            TweenEngine.ChaseSoundLevels(speaker, TweenEngine.ArgsFromPairs("volume", 0.2f, "duration", 2f));
            Assert.AreEqual((float)DampedStep(1, 0.2, 0.1, Time.deltaTime), speaker.audio.volume, 1e-5f);
            Assert.AreEqual(1f, speaker.audio.pitch, "no pitch given: it stays");
        }
    }
}
