using NUnit.Framework;
using VarurIzorov;

namespace Ziruz.Testing.Dynamics
{
    [TestFixture]
    public class HingeJointTests : SceneFixture
    {
        // A small 1 kg box whose centre is 1 right of a hinge about z at (0, 5, z): gravity swings it down.
        HingeJoint Pendulum(string name, float z)
        {
            GameObject gameObject = scene.Make(name, new Vector3(1f, 5f, z), typeof(BoxCollider), typeof(Rigidbody));
            gameObject.GetComponent<BoxCollider>().size = new Vector3(0.2f, 0.2f, 0.2f);
            // The swing is mostly the box's travel about the joint: drag settles it, not angular drag alone.
            gameObject.GetComponent<Rigidbody>().drag = 2f;
            gameObject.GetComponent<Rigidbody>().angularDrag = 5f;
            // Added once the body is in place: a joint holds to the world where it was made.
            var hinge = gameObject.AddComponent<HingeJoint>();
            hinge.anchor = new Vector3(-1f, 0f, 0f);
            hinge.axis = new Vector3(0f, 0f, 1f);
            return hinge;
        }

        [Test]
        public void TheRecordsAndSwitchesStartEmptyAndKeepWhatIsSet()
        {
            HingeJoint hinge = Pendulum("Hinge", 0f);
            Assert.IsFalse(hinge.useLimits || hinge.useMotor || hinge.useSpring);
            Assert.AreEqual(new JointMotor(), hinge.motor);
            Assert.AreEqual(new JointLimits(), hinge.limits);
            Assert.AreEqual(new JointSpring(), hinge.spring);

            var motor = new JointMotor { targetVelocity = 90f, force = 10f, freeSpin = true };
            var limits = new JointLimits { min = -30f, minBounce = 0.1f, max = 60f, maxBounce = 0.2f };
            var spring = new JointSpring { spring = 1f, damper = 2f, targetPosition = 3f };
            hinge.motor = motor;
            hinge.limits = limits;
            hinge.spring = spring;
            hinge.useLimits = hinge.useMotor = hinge.useSpring = true;
            Assert.AreEqual(motor, hinge.motor);
            Assert.IsTrue(hinge.motor.freeSpin);
            Assert.AreEqual(limits, hinge.limits);
            Assert.AreEqual(spring, hinge.spring);
            Assert.IsTrue(hinge.useLimits && hinge.useMotor && hinge.useSpring);

            motor.freeSpin = false;
            hinge.motor = motor;
            Assert.IsFalse(hinge.motor.freeSpin);
            hinge.useMotor = false;
            Assert.IsFalse(hinge.useMotor);
            Assert.IsTrue(hinge.useLimits && hinge.useSpring, "the other switches stay");
        }

        [Test]
        public void AngleAndVelocityAreTheSwingsAndZeroWithoutAPhysicsJoint()
        {
            HingeJoint hinge = Pendulum("Swinging", 0f);
            hinge.GetComponent<Rigidbody>().angularDrag = 0f;
            PlayerProbe.RunFrames(10, PhysicsPlayer.kFrame);
            Vector3 offset = hinge.transform.position - new Vector3(0f, 5f, 0f);
            float fallen = Mathf.Atan2(-offset.y, offset.x) * Mathf.Rad2Deg;
            Assert.That(fallen, Is.GreaterThan(5f), "it swung");
            Assert.AreEqual(fallen, Mathf.Abs(hinge.angle), 1f, "the angle it swung through");
            Assert.That(Mathf.Abs(hinge.velocity), Is.GreaterThan(20f), "degrees per second");

            hinge.gameObject.active = false;
            Assert.AreEqual(0f, hinge.angle);
            Assert.AreEqual(0f, hinge.velocity);
        }

        // Limits stop the box at 30 degrees below level, a spring holds it near its target, and with
        // neither it hangs straight down.
        [Test]
        public void LimitsAndSpringHoldThePendulum()
        {
            var cases = new[] {
                new { name = "limits",
                      set = (System.Action<HingeJoint>)(h =>
                                                        {
                                                            h.limits = new JointLimits { min = -30f, max = 30f };
                                                            h.useLimits = true;
                                                        }),
                      lowestY = 4.45f, highestY = 4.55f },
                new { name = "spring",
                      set = (System.Action<HingeJoint>)(h =>
                                                        {
                                                            h.spring = new JointSpring { spring = 500f, damper = 20f,
                                                                                         targetPosition = -30f };
                                                            h.useSpring = true;
                                                        }),
                      lowestY = 4.35f, highestY = 4.65f },
                new { name = "neither",
                      set = (System.Action<HingeJoint>)(h =>
                                                        {}),
                      lowestY = 3.9f, highestY = 4.1f },
            };
            var hinges = new HingeJoint[cases.Length];
            for (int i = 0; i < cases.Length; ++i)
            {
                hinges[i] = Pendulum(cases[i].name, 5f * i);
                cases[i].set(hinges[i]);
            }
            PlayerProbe.RunFrames(400, PhysicsPlayer.kFrame);
            for (int i = 0; i < cases.Length; ++i)
                Assert.That(hinges[i].transform.position.y, Is.InRange(cases[i].lowestY, cases[i].highestY),
                            cases[i].name);
        }

        // Without gravity only the motor turns the box, up to its target speed in degrees per second.
        [Test]
        public void TheMotorTurnsTheHingeAtItsTargetSpeed()
        {
            var cases = new[] { new { useMotor = true, speed = 90f }, new { useMotor = false, speed = 0f } };
            var hinges = new HingeJoint[cases.Length];
            for (int i = 0; i < cases.Length; ++i)
            {
                hinges[i] = Pendulum("Motor" + i, 5f * i);
                hinges[i].GetComponent<Rigidbody>().useGravity = false;
                hinges[i].GetComponent<Rigidbody>().angularDrag = 0f;
                hinges[i].motor = new JointMotor { targetVelocity = 90f, force = 100f };
                hinges[i].useMotor = cases[i].useMotor;
            }
            PlayerProbe.RunFrames(50, PhysicsPlayer.kFrame);
            for (int i = 0; i < cases.Length; ++i)
            {
                Assert.AreEqual(cases[i].speed, Mathf.Abs(hinges[i].velocity), 3f, "motor " + cases[i].useMotor);
                Assert.AreEqual(cases[i].speed * 50 * PhysicsPlayer.kFrame, Mathf.Abs(hinges[i].angle), 15f,
                                "motor " + cases[i].useMotor);
            }
        }
    }
}
