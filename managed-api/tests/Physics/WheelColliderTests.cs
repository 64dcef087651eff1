using NUnit.Framework;
using VarurIzorov;

namespace Ziruz.Testing.Dynamics
{
    [TestFixture]
    public class WheelColliderTests : SceneFixture
    {
        const float kWeight = 100f * 9.81f;

        // A 100 kg box 1 x 0.2 x 1 upright on one wheel at its centre, of radius 0.5 and a travel of 0.3,
        // whose spring carries the box pressed in by about 0.1.
        WheelCollider Wheel(string name, Vector3 position)
        {
            GameObject box = scene.Make(name, position, typeof(Rigidbody), typeof(BoxCollider));
            box.GetComponent<BoxCollider>().size = new Vector3(1f, 0.2f, 1f);
            var body = box.GetComponent<Rigidbody>();
            body.mass = 100f;
            body.freezeRotation = true;
            GameObject child = scene.Make(name + "Wheel", position);
            child.transform.parent = box.transform;
            var wheel = child.AddComponent<WheelCollider>();
            wheel.radius = 0.5f;
            wheel.suspensionDistance = 0.3f;
            wheel.suspensionSpring = new JointSpring { spring = 10000f, damper = 300f };
            return wheel;
        }

        static WheelFrictionCurve DefaultCurve()
        {
            return new WheelFrictionCurve { extremumSlip = 1f, extremumValue = 20000f, asymptoteSlip = 2f,
                                            asymptoteValue = 10000f, stiffnessFactor = 1f };
        }

        [Test]
        public void TheStoredValuesStartAtTheirDefaultsAndKeepWhatIsSet()
        {
            var wheel = scene.Make("Wheel", new Vector3(0f, 5f, 0f), typeof(Rigidbody), typeof(WheelCollider))
                            .GetComponent<WheelCollider>();
            Assert.AreEqual(Vector3.zero, wheel.center);
            Assert.AreEqual(1f, wheel.radius);
            Assert.AreEqual(0.1f, wheel.suspensionDistance);
            Assert.AreEqual(new JointSpring { spring = 1f }, wheel.suspensionSpring, "suspensionSpring");
            Assert.AreEqual(1f, wheel.mass);
            Assert.AreEqual(DefaultCurve(), wheel.forwardFriction);
            Assert.AreEqual(DefaultCurve(), wheel.sidewaysFriction);

            wheel.center = new Vector3(0f, -0.5f, 1f);
            wheel.radius = 0.4f;
            wheel.suspensionDistance = 0.3f;
            wheel.suspensionSpring = new JointSpring { spring = 500f, damper = 50f, targetPosition = 0.5f };
            wheel.mass = 20f;
            WheelFrictionCurve forward = wheel.forwardFriction;
            forward.asymptoteValue = 5000f;
            wheel.forwardFriction = forward;
            wheel.sidewaysFriction =
                new WheelFrictionCurve { extremumSlip = 0.5f, extremumValue = 1f, asymptoteSlip = 1.5f,
                                         asymptoteValue = 0.5f, stiffnessFactor = 2f };
            Assert.AreEqual(new Vector3(0f, -0.5f, 1f), wheel.center);
            Assert.AreEqual(0.4f, wheel.radius);
            Assert.AreEqual(0.3f, wheel.suspensionDistance);
            Assert.AreEqual(new JointSpring { spring = 500f, damper = 50f, targetPosition = 0.5f },
                            wheel.suspensionSpring, "suspensionSpring");
            Assert.AreEqual(20f, wheel.mass);
            WheelFrictionCurve expected = DefaultCurve();
            expected.asymptoteValue = 5000f;
            Assert.AreEqual(expected, wheel.forwardFriction, "only the field changed");
            Assert.AreEqual(2f, wheel.sidewaysFriction.stiffnessFactor);
            Assert.AreEqual(0.5f, wheel.sidewaysFriction.extremumSlip);

            wheel.mass = 0f;
            Assert.AreEqual(0.00001f, wheel.mass, "the floor of the mass");
        }

        [Test]
        public void TorquesAndSteeringLiveInThePhysicsWheelOnly()
        {
            WheelCollider wheel = Wheel("Driven", new Vector3(0f, 10f, 0f));
            WheelCollider off = Wheel("Off", new Vector3(5f, 10f, 0f));
            off.enabled = false;
            foreach (WheelCollider w in new[] { wheel, off })
            {
                w.transform.parent.GetComponent<Rigidbody>().useGravity = false;
                w.motorTorque = 50f;
                w.brakeTorque = 5f;
                w.steerAngle = 30f;
            }
            Assert.AreEqual(50f, wheel.motorTorque);
            Assert.AreEqual(5f, wheel.brakeTorque);
            Assert.AreEqual(30f, wheel.steerAngle, 1e-4f, "degrees, through radians and back");
            Assert.AreEqual(0f, off.motorTorque);
            Assert.AreEqual(0f, off.brakeTorque);
            Assert.AreEqual(0f, off.steerAngle);
            off.radius = 0.75f;
            Assert.AreEqual(0.75f, off.radius, "stored without a physics wheel");

            // In the air the motor spins the wheel up.
            PlayerProbe.RunFrames(1, PhysicsPlayer.kFrame);
            Assert.That(wheel.rpm, Is.GreaterThan(0f));
            Assert.AreEqual(0f, off.rpm);
            Assert.IsFalse(off.isGrounded);
        }

        // Over the floor the wheel settles on it and reports the floor; past its edge it reports
        // nothing and leaves the record alone.
        [Test]
        public void AWheelOnTheGroundReportsWhatItTouches()
        {
            BoxCollider floor = scene.Floor();
            WheelCollider onFloor = Wheel("OnFloor", new Vector3(0f, 0.8f, 0f));
            WheelCollider falling = Wheel("Falling", new Vector3(100f, 0.8f, 0f));
            PlayerProbe.RunFrames(150, PhysicsPlayer.kFrame);

            Assert.IsTrue(onFloor.isGrounded);
            WheelHit hit;
            Assert.IsTrue(onFloor.GetGroundHit(out hit));
            Assert.AreSame(floor, hit.collider);
            PhysicsPlayer.Near(Vector3.up, hit.normal, 1e-3f, "normal");
            Assert.AreEqual(0f, hit.point.y, 0.02f, "on the floor's top");
            Assert.AreEqual(0f, hit.point.x, 0.02f, "under the wheel");
            Assert.AreEqual(kWeight, hit.force, 0.05f * kWeight, "carries the body's weight");
            Assert.AreEqual(0.5f + 0.3f - kWeight / 10000f, onFloor.transform.position.y, 0.01f,
                            "where the spring carries it");
            Assert.AreEqual(1f, Mathf.Abs(Vector3.Dot(hit.forwardDirection, Vector3.forward)), 1e-3f,
                            "forward " + hit.forwardDirection);
            Assert.AreEqual(1f, Mathf.Abs(Vector3.Dot(hit.sidewaysDirection, Vector3.right)), 1e-3f,
                            "sideways " + hit.sidewaysDirection);

            Assert.IsFalse(falling.isGrounded);
            WheelHit untouched = new WheelHit();
            untouched.force = 123f;
            untouched.collider = floor;
            Assert.IsFalse(falling.GetGroundHit(out untouched));
            Assert.AreEqual(123f, untouched.force);
            Assert.AreSame(floor, untouched.collider);
        }
    }
}
