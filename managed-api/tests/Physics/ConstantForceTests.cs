using NUnit.Framework;
using VarurIzorov;

namespace Ziruz.Testing.Dynamics
{
    [TestFixture]
    public class ConstantForceTests : SceneFixture
    {
        // A weightless body of mass 2 turned a quarter about Y, so that its own Z is the world's X.
        ConstantForce Pushed(string name, Vector3 position)
        {
            GameObject gameObject =
                scene.Make(name, position, typeof(BoxCollider), typeof(Rigidbody), typeof(ConstantForce));
            var body = gameObject.GetComponent<Rigidbody>();
            body.useGravity = false;
            body.mass = 2f;
            body.rotation = Quaternion.Euler(0f, 90f, 0f);
            return gameObject.GetComponent<ConstantForce>();
        }

        [Test]
        public void TheFourVectorsStartAtZeroAndKeepWhatIsSet()
        {
            ConstantForce push = Pushed("Push", Vector3.zero);
            Assert.AreEqual(Vector3.zero, push.force);
            Assert.AreEqual(Vector3.zero, push.relativeForce);
            Assert.AreEqual(Vector3.zero, push.torque);
            Assert.AreEqual(Vector3.zero, push.relativeTorque);
            push.force = new Vector3(1f, 2f, 3f);
            push.relativeForce = new Vector3(4f, 5f, 6f);
            push.torque = new Vector3(7f, 8f, 9f);
            push.relativeTorque = new Vector3(-1f, -2f, -3f);
            Assert.AreEqual(new Vector3(1f, 2f, 3f), push.force);
            Assert.AreEqual(new Vector3(4f, 5f, 6f), push.relativeForce);
            Assert.AreEqual(new Vector3(7f, 8f, 9f), push.torque);
            Assert.AreEqual(new Vector3(-1f, -2f, -3f), push.relativeTorque);
        }

        // Each vector alone, on a body of its own: the world ones act along their own axis, the
        // relative ones along the body's turned axis.
        [Test]
        public void EachVectorMovesTheBodyEveryStepInItsSpace()
        {
            const int kSteps = 10;
            var push = new Vector3(0f, 0f, 4f);
            var cases = new[] {
                new { name = "force", set = (System.Action<ConstantForce>)(c => c.force = push),
                      velocity = new Vector3(0f, 0f, 1f), spin = Vector3.zero },
                new { name = "relativeForce", set = (System.Action<ConstantForce>)(c => c.relativeForce = push),
                      velocity = new Vector3(1f, 0f, 0f), spin = Vector3.zero },
                new { name = "torque", set = (System.Action<ConstantForce>)(c => c.torque = push),
                      velocity = Vector3.zero, spin = new Vector3(0f, 0f, 1f) },
                new { name = "relativeTorque", set = (System.Action<ConstantForce>)(c => c.relativeTorque = push),
                      velocity = Vector3.zero, spin = new Vector3(1f, 0f, 0f) },
            };
            var pushes = new ConstantForce[cases.Length];
            for (int i = 0; i < cases.Length; ++i)
            {
                pushes[i] = Pushed(cases[i].name, new Vector3(5f * i, 10f, 0f));
                cases[i].set(pushes[i]);
            }
            PlayerProbe.RunFrames(kSteps, PhysicsPlayer.kFrame);
            for (int i = 0; i < cases.Length; ++i)
            {
                var body = pushes[i].GetComponent<Rigidbody>();
                // v = F / m × t for the forces; only the direction for the torques.
                PhysicsPlayer.Near(cases[i].velocity * (4f / 2f * kSteps * PhysicsPlayer.kFrame), body.velocity, 0.02f,
                                   cases[i].name + " velocity");
                Vector3 spin = body.angularVelocity;
                if (cases[i].spin == Vector3.zero)
                    PhysicsPlayer.Near(Vector3.zero, spin, 1e-4f, cases[i].name + " spin");
                else
                    PhysicsPlayer.Near(cases[i].spin, spin.normalized, 1e-3f, cases[i].name + " spin axis of " + spin);
            }
        }

        [Test]
        public void ADisabledOrKinematicPushDoesNothingUntilItMayAgain()
        {
            ConstantForce disabled = Pushed("Disabled", new Vector3(0f, 10f, 0f));
            ConstantForce kinematic = Pushed("Kinematic", new Vector3(5f, 10f, 0f));
            disabled.force = kinematic.force = new Vector3(0f, 0f, 4f);
            disabled.enabled = false;
            kinematic.GetComponent<Rigidbody>().isKinematic = true;
            PlayerProbe.RunFrames(5, PhysicsPlayer.kFrame);
            Assert.AreEqual(Vector3.zero, disabled.GetComponent<Rigidbody>().velocity, "disabled");
            PhysicsPlayer.Near(new Vector3(5f, 10f, 0f), kinematic.transform.position, 1e-5f, "kinematic");
            Assert.AreEqual(new Vector3(0f, 0f, 4f), kinematic.force, "stored all the same");

            disabled.enabled = true;
            PlayerProbe.RunFrames(5, PhysicsPlayer.kFrame);
            PhysicsPlayer.Near(new Vector3(0f, 0f, 4f / 2f * 5 * PhysicsPlayer.kFrame),
                               disabled.GetComponent<Rigidbody>().velocity, 0.02f, "enabled again");
        }
    }
}
