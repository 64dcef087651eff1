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
        public void DestroyIt() { Object.DestroyImmediate(m_Object); }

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
            Assert.AreEqual(0f,
                            Quaternion.Angle(Quaternion.Euler(0, 90, 0) * Quaternion.Euler(90, 0, 0),
                                             m_Object.transform.rotation),
                            0.05f, "about the world's up axis");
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
                foreach (float delta in new[] { jittered.velocity.x - 1, jittered.velocity.y - 1.5f,
                                                jittered.velocity.z - 2 })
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

        // Over a ramp rising 1 in 16 along x, the stroller stands on the ground under it, walks to B at its
        // speed resting on the slope and turns back to A within its arrival distance.
        [Test]
        public void TheStrollerWalksToAndFroOnTheGroundUnderIt()
        {
            var data = new TerrainData();
            data.heightmapResolution = 33;
            data.size = new Vector3(32, 8, 32);
            var heights = new float[33, 33];
            for (int j = 0; j < 33; ++j)
                for (int i = 0; i < 33; ++i)
                    heights[j, i] = 0.1f + 0.25f * i / 32f;
            data.SetHeights(0, 0, heights);
            var ground = new GameObject("ground");
            try
            {
                ground.AddComponent<TerrainCollider>().terrainData = data;
                m_Object.layer = 2;
                m_Object.transform.position = new Vector3(4, 12, 16);
                var controller = m_Object.AddComponent<CharacterController>();
                controller.center = new Vector3(0, 1, 0);
                var stroller = m_Object.AddComponent<GroundStroller>();
                stroller.pointA = new Vector3(4, 0, 16);
                stroller.pointB = new Vector3(8, 0, 16);
                float farthest = 0, lastX = 4;
                bool turned = false;
                for (int frame = 0; frame < 80; ++frame)
                {
                    PlayerProbe.RunFrames(1, kFrame);
                    Vector3 p = m_Object.transform.position;
                    float below = 0.8f + p.x / 16f;
                    // The capsule's sphere on the 3.6° slope lifts it a little more than the skin.
                    Assert.That(p.y - below, Is.InRange(0.0f, 0.2f), "frame " + frame + " at " + p);
                    Assert.AreEqual(16f, p.z, 1e-3f, "frame " + frame);
                    farthest = Mathf.Max(farthest, p.x);
                    turned |= p.x < lastX - 0.05f;
                    if (frame == 19)
                        Assert.AreEqual(6f, p.x, 0.15f, "two seconds at a unit a second");
                    lastX = p.x;
                }
                Assert.That(farthest, Is.InRange(8f - 0.3f - 0.11f, 8f), "up to B's arrival distance");
                Assert.IsTrue(turned, "back toward A");
            }
            finally
            {
                Object.DestroyImmediate(ground);
            }
        }
    }
}
