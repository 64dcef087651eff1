using NUnit.Framework;
using VarurIzorov;

namespace Ziruz.Testing.Dynamics
{
    [TestFixture]
    public class SpringJointTests : SceneFixture
    {
        // A small 1 kg box at (x, 5, 0), hung from the world at its centre.
        SpringJoint Hung(string name, float x)
        {
            GameObject gameObject = scene.Make(name, new Vector3(x, 5f, 0f), typeof(BoxCollider), typeof(Rigidbody));
            gameObject.GetComponent<BoxCollider>().size = new Vector3(0.2f, 0.2f, 0.2f);
            // Added once the body is in place: a joint holds to the world where it was made.
            return gameObject.AddComponent<SpringJoint>();
        }

        [Test]
        public void TheSpringStartsAtItsDefaultsAndKeepsWhatIsSet()
        {
            SpringJoint joint = Hung("Spring", 0f);
            Assert.AreEqual(2f, joint.spring);
            Assert.AreEqual(0.2f, joint.damper);
            Assert.AreEqual(0f, joint.minDistance);
            Assert.AreEqual(0.5f, joint.maxDistance);
            joint.spring = 7f;
            joint.damper = 0.5f;
            joint.minDistance = 0.25f;
            joint.maxDistance = 3f;
            Assert.AreEqual(7f, joint.spring);
            Assert.AreEqual(0.5f, joint.damper);
            Assert.AreEqual(0.25f, joint.minDistance);
            Assert.AreEqual(3f, joint.maxDistance);
        }

        // The box falls until the anchors are the maximum apart, then sinks until the spring's pull
        // k x carries its weight m g; a spring of 0 holds it at the limit.
        [Test]
        public void TheLoadHangsPastTheMaximumByItsWeightOverTheSpring()
        {
            var cases = new[] {
                new { spring = 0f, damper = 0f, maxDistance = 0.5f },
                new { spring = 50f, damper = 10f, maxDistance = 0.5f },
                new { spring = 100f, damper = 15f, maxDistance = 1f },
            };
            var joints = new SpringJoint[cases.Length];
            for (int i = 0; i < cases.Length; ++i)
            {
                joints[i] = Hung("Hung" + i, 3f * i);
                joints[i].spring = cases[i].spring;
                joints[i].damper = cases[i].damper;
                joints[i].maxDistance = cases[i].maxDistance;
            }
            PlayerProbe.RunFrames(400, PhysicsPlayer.kFrame);
            for (int i = 0; i < cases.Length; ++i)
            {
                float stretch = cases[i].spring > 0f ? 9.81f / cases[i].spring : 0f;
                Assert.AreEqual(5f - cases[i].maxDistance - stretch, joints[i].transform.position.y, 0.02f,
                                "spring " + cases[i].spring);
            }
        }
    }
}
