using NUnit.Framework;
using VarurIzorov;

namespace Ziruz.Testing.Dynamics
{
    [TestFixture]
    public class JointTests : SceneFixture
    {
        // A small box at position, held by a fixed joint.
        FixedJoint Held(string name, Vector3 position)
        {
            GameObject gameObject = scene.Make(name, position, typeof(BoxCollider), typeof(Rigidbody));
            gameObject.GetComponent<BoxCollider>().size = new Vector3(0.2f, 0.2f, 0.2f);
            // Added once the body is in place: a joint holds to the world where it was made.
            return gameObject.AddComponent<FixedJoint>();
        }

        [Test]
        public void AJointStartsOnTheWorldAndKeepsWhatIsSet()
        {
            FixedJoint joint = Held("Held", new Vector3(0f, 5f, 0f));
            Assert.IsNull(joint.connectedBody);
            Assert.AreEqual(new Vector3(1f, 0f, 0f), joint.axis);
            Assert.AreEqual(Vector3.zero, joint.anchor);
            Assert.AreEqual(float.PositiveInfinity, joint.breakForce);
            Assert.AreEqual(float.PositiveInfinity, joint.breakTorque);

            var other = scene.Make("Other", new Vector3(0f, 7f, 0f), typeof(BoxCollider), typeof(Rigidbody))
                            .GetComponent<Rigidbody>();
            joint.connectedBody = other;
            joint.axis = new Vector3(0f, 0f, 2f);
            joint.anchor = new Vector3(0.5f, -1f, 0f);
            joint.breakForce = 12f;
            joint.breakTorque = 34f;
            Assert.AreSame(other, joint.connectedBody);
            Assert.AreEqual(new Vector3(0f, 0f, 2f), joint.axis, "stored as given");
            Assert.AreEqual(new Vector3(0.5f, -1f, 0f), joint.anchor);
            Assert.AreEqual(12f, joint.breakForce);
            Assert.AreEqual(34f, joint.breakTorque);
            joint.connectedBody = null;
            Assert.IsNull(joint.connectedBody);
        }

        // Held to the world a box stays; held to a free body it falls with it, the two as far apart as
        // they started.
        [Test]
        public void TheConnectedBodyIsWhatTheJointHoldsTo()
        {
            FixedJoint toWorld = Held("ToWorld", new Vector3(0f, 5f, 0f));
            FixedJoint toBody = Held("ToBody", new Vector3(3f, 5f, 0f));
            var free = scene.Make("Free", new Vector3(3f, 7f, 0f), typeof(BoxCollider), typeof(Rigidbody))
                           .GetComponent<Rigidbody>();
            toWorld.connectedBody = free;
            toWorld.connectedBody = null;
            toBody.connectedBody = free;
            PlayerProbe.RunFrames(25, PhysicsPlayer.kFrame);
            PhysicsPlayer.Near(new Vector3(0f, 5f, 0f), toWorld.transform.position, 0.02f, "held to the world");
            Assert.That(toBody.transform.position.y, Is.LessThan(4f), "falls with the free body");
            Assert.AreEqual(2f, (free.transform.position - toBody.transform.position).magnitude, 0.05f, "as one body");
        }

        // The box weighs 9.81 N: a joint rated below that breaks, tells its scripts and goes. (The
        // physics kit holds a joint to the lower of its two limits.)
        [Test]
        public void AJointBreaksBeyondItsBreakForce()
        {
            var cases = new[] {
                new { breakForce = 5f, breakTorque = float.PositiveInfinity, breaks = true },
                new { breakForce = 30f, breakTorque = float.PositiveInfinity, breaks = false },
                new { breakForce = float.PositiveInfinity, breakTorque = 5f, breaks = true },
                new { breakForce = float.PositiveInfinity, breakTorque = float.PositiveInfinity, breaks = false },
            };
            var held = new GameObject[cases.Length];
            for (int i = 0; i < cases.Length; ++i)
            {
                FixedJoint joint = Held("Held" + i, new Vector3(3f * i, 5f, 0f));
                held[i] = joint.gameObject;
                held[i].AddComponent<JointBreakRecorder>();
                joint.breakForce = cases[i].breakForce;
                joint.breakTorque = cases[i].breakTorque;
            }
            PlayerProbe.RunFrames(25, PhysicsPlayer.kFrame);
            for (int i = 0; i < cases.Length; ++i)
            {
                GameObject gameObject = held[i];
                var recorder = gameObject.GetComponent<JointBreakRecorder>();
                string what = "break force " + cases[i].breakForce + ", torque " + cases[i].breakTorque;
                Assert.AreEqual(cases[i].breaks ? 1 : 0, recorder.impulses.Count, what);
                if (cases[i].breaks)
                    Assert.That(recorder.impulses[0], Is.GreaterThan(0f), what);
                Assert.AreEqual(cases[i].breaks, gameObject.GetComponent<FixedJoint>() == null, what);
                Assert.AreEqual(cases[i].breaks, gameObject.transform.position.y < 4.5f, what);
            }
        }
    }
}
