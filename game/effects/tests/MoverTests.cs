using NUnit.Framework;
using VarurIzorov;
using Ziruz.Testing;
using Object = VarurIzorov.Object;

namespace Morvask.Effects.Tests
{
    // The effect objects' movers and spinners on the player's clock, a tenth of a second a frame.
    [TestFixture]
    public class MoverTests
    {
        const float kFrame = 0.1f;
        GameObject m_Object;

        [SetUp]
        public void MakeAnObject()
        {
            m_Object = new GameObject("moved");
            Random.seed = 7;
        }

        [TearDown]
        public void DestroyIt()
        {
            Object.DestroyImmediate(m_Object);
        }

        static void Near(Vector3 expected, Vector3 actual, string what)
        {
            Assert.That((expected - actual).magnitude, Is.LessThan(1e-4f), what + ": " + actual + " where " + expected);
        }

        [Test]
        public void TranslatorsAndSpinnersMoveByTheFrameTime()
        {
            m_Object.transform.rotation = Quaternion.Euler(0, 0, 90);
            var own = m_Object.AddComponent<SpaceChoiceTranslator>();
            PlayerProbe.RunFrames(10, kFrame);
            Near(new Vector3(-1, 0, 0), m_Object.transform.position, "a second up its own turned axis");
            own.ownSpace = false;
            PlayerProbe.RunFrames(10, kFrame);
            Near(new Vector3(-1, 1, 0), m_Object.transform.position, "then up the world's");
            Object.DestroyImmediate(own);

            m_Object.transform.rotation = Quaternion.identity;
            var spinner = m_Object.AddComponent<EulerSpinnerB>();
            Assert.AreEqual(new Vector3(90, 0, 0), spinner.eulerSpeed);
            PlayerProbe.RunFrames(5, kFrame);
            Assert.AreEqual(45f, Quaternion.Angle(Quaternion.identity, m_Object.transform.rotation), 0.01f);
            Object.DestroyImmediate(spinner);

            m_Object.transform.rotation = Quaternion.Euler(90, 0, 0);
            var upright = m_Object.AddComponent<UpAxisSpinner>();
            upright.speed = 90;
            PlayerProbe.RunFrames(10, kFrame);
            Assert.AreEqual(0f, Quaternion.Angle(Quaternion.Euler(0, 90, 0) * Quaternion.Euler(90, 0, 0),
                                                 m_Object.transform.rotation), 0.05f, "about the world's up axis");
        }

        [Test]
        public void TheBouncerStaysInItsBoxAndItsJitterOnlySlowsIt()
        {
            var bouncer = m_Object.AddComponent<BoundedBouncer>();
            m_Object.transform.localPosition = new Vector3(5, 5, 5);
            PlayerProbe.RunFrames(1, kFrame);
            Assert.AreEqual(new Vector3(1, 1.5f, 2), bouncer.velocity, "no jitter keeps the velocity");
            for (int frame = 0; frame < 40; ++frame)
            {
                PlayerProbe.RunFrames(1, kFrame);
                Vector3 p = m_Object.transform.localPosition;
                Assert.That(Mathf.Abs(p.z), Is.LessThanOrEqualTo(0.3f + 2 * kFrame + 1e-4f), "frame " + frame);
            }
            Object.DestroyImmediate(bouncer);
            for (int i = 0; i < 20; ++i)
            {
                var jittered = m_Object.AddComponent<BoundedBouncer>();
                jittered.jitter = 1;
                PlayerProbe.RunFrames(1, 0);
                foreach (float delta in new[] { jittered.velocity.x - 1, jittered.velocity.y - 1.5f, jittered.velocity.z - 2 })
                    Assert.That(delta == 0 || delta == -1, "a component loses 1 or stays: " + delta);
                Object.DestroyImmediate(jittered);
            }
        }

        [Test]
        public void TheWandererHoldsItsTurnRateAtTheLimitAndTurnsBack()
        {
            var wanderer = m_Object.AddComponent<RandomWanderer>();
            PlayerProbe.RunFrames(1, 0);
            Assert.That(wanderer.forwardSpeed, Is.InRange(0.5f, 2f));
            Assert.That(wanderer.turnSpeedA, Is.InRange(3f, 3.5f));
            wanderer.turnRateA = 49.9f;
            wanderer.turningUpA = true;
            wanderer.turnSpeedA = 10;
            wanderer.flipIntervalA = 100;
            PlayerProbe.RunFrames(1, kFrame);
            Assert.AreEqual(50f, wanderer.turnRateA, "held at the limit");
            Assert.IsFalse(wanderer.turningUpA, "and turning back");
            PlayerProbe.RunFrames(1, kFrame);
            Assert.AreEqual(49f, wanderer.turnRateA, 1e-4f);
        }

        [Test]
        public void RandomMoversKeepToTheirAxesAndFall()
        {
            var heading = m_Object.AddComponent<RandomHeadingMover>();
            heading.speed = 1;
            PlayerProbe.RunFrames(5, kFrame);
            Vector3 p = m_Object.transform.position;
            Assert.AreEqual(0f, p.x, 1e-6f);
            Assert.AreEqual(0f, p.y, 1e-6f);
            Assert.That(p.z, Is.GreaterThan(0), "only along its own z axis");
            Object.DestroyImmediate(heading);

            m_Object.transform.position = Vector3.zero;
            var ballistic = m_Object.AddComponent<RandomBallisticMover>();
            PlayerProbe.RunFrames(4, kFrame);
            // One unit a second up, gravity's ten down with the fall speed taken after each step.
            float fall = 0;
            for (int frame = 1; frame <= 4; ++frame)
                fall += -10 * kFrame * frame * kFrame;
            Assert.AreEqual(0.4f + fall, m_Object.transform.position.y, 1e-4f);
            Object.DestroyImmediate(ballistic);

            for (int i = 0; i < 10; ++i)
            {
                var euler = m_Object.AddComponent<RandomEulerStart>();
                var scale = m_Object.AddComponent<RandomStartScale>();
                PlayerProbe.RunFrames(1, 0);
                Vector3 angles = m_Object.transform.eulerAngles;
                Assert.AreEqual(0f, angles.x, 1e-3f);
                Assert.That(angles.y, Is.InRange(0f, 360f));
                Assert.That(m_Object.transform.localScale.x, Is.InRange(1f, 2f));
                Assert.AreEqual(m_Object.transform.localScale.x, m_Object.transform.localScale.z);
                Object.DestroyImmediate(euler);
                Object.DestroyImmediate(scale);
            }
        }
    }
}
