using NUnit.Framework;
using VarurIzorov;

namespace Ziruz.Testing.Dynamics
{
    [TestFixture]
    public class CharacterJointTests : SceneFixture
    {
        // A small 1 kg limb whose centre is 1 right of its joint at (0, 5, z).
        CharacterJoint Limb(string name, float z)
        {
            GameObject gameObject = scene.Make(name, new Vector3(1f, 5f, z), typeof(BoxCollider), typeof(Rigidbody));
            gameObject.GetComponent<BoxCollider>().size = new Vector3(0.2f, 0.2f, 0.2f);
            // The swing is mostly the limb's travel about the joint: drag settles it, not angular drag alone.
            gameObject.GetComponent<Rigidbody>().drag = 2f;
            gameObject.GetComponent<Rigidbody>().angularDrag = 5f;
            // Added once the body is in place: a joint holds to the world where it was made.
            var joint = gameObject.AddComponent<CharacterJoint>();
            joint.anchor = new Vector3(-1f, 0f, 0f);
            return joint;
        }

        static SoftJointLimit Limit(float limit) { return new SoftJointLimit { limit = limit }; }

        [Test]
        public void TheLimitsAndDriveStartAtTheirDefaultsAndKeepWhatIsSet()
        {
            CharacterJoint joint = Limb("Limb", 0f);
            Assert.AreEqual(new Vector3(0f, 1f, 0f), joint.swingAxis);
            Assert.AreEqual(Limit(-20f), joint.lowTwistLimit);
            Assert.AreEqual(Limit(70f), joint.highTwistLimit);
            Assert.AreEqual(Limit(40f), joint.swing1Limit);
            Assert.AreEqual(Limit(0f), joint.swing2Limit);
            Assert.AreEqual(new JointDrive { positionSpring = 50f, positionDamper = 5f, maximumForce = 20f },
                            joint.rotationDrive);
            Assert.AreEqual(Vector3.zero, joint.targetAngularVelocity);
            Assert.AreEqual(Quaternion.identity, joint.targetRotation, "the pose it was made in");

            var limits = new[] {
                new SoftJointLimit { limit = -10f, bounciness = 0.1f, spring = 2f, damper = 3f },
                new SoftJointLimit { limit = 50f, bouncyness = 0.2f, spring = 4f, damper = 5f },
                new SoftJointLimit { limit = 30f, bounciness = 0.3f },
                new SoftJointLimit { limit = 20f, damper = 6f },
            };
            var drive = new JointDrive { mode = JointDriveMode.Position, positionSpring = 7f, positionDamper = 8f,
                                         maximumForce = 9f };
            joint.lowTwistLimit = limits[0];
            joint.highTwistLimit = limits[1];
            joint.swing1Limit = limits[2];
            joint.swing2Limit = limits[3];
            joint.rotationDrive = drive;
            joint.swingAxis = new Vector3(0f, 0f, 1f);
            joint.targetAngularVelocity = new Vector3(1f, 2f, 3f);
            joint.targetRotation = new Quaternion(0f, 0f, 1.2f, 1.6f);
            Assert.AreEqual(limits[0], joint.lowTwistLimit);
            Assert.AreEqual(limits[1], joint.highTwistLimit);
            Assert.AreEqual(0.2f, joint.highTwistLimit.bounciness, "one field under two names");
            Assert.AreEqual(limits[2], joint.swing1Limit);
            Assert.AreEqual(limits[3], joint.swing2Limit);
            Assert.AreEqual(drive, joint.rotationDrive);
            Assert.AreEqual(new Vector3(0f, 0f, 1f), joint.swingAxis);
            Assert.AreEqual(new Vector3(1f, 2f, 3f), joint.targetAngularVelocity);
            Quaternion target = joint.targetRotation;
            Assert.AreEqual(0.6f, target.z, 1e-6f, "normalised");
            Assert.AreEqual(0.8f, target.w, 1e-6f, "normalised");
        }

        // The swing limits hold the limb up, near level for 0 (the physics kit's limits give a little,
        // the more the fewer the solver's iterations: the project's 6 here) and near 30 degrees down
        // for 30; at 90 it hangs. All the while it turns about its joint.
        [Test]
        public void TheSwingLimitsDecideHowFarTheLimbDrops()
        {
            var cases = new[] {
                new { swing = 0f, lowestY = 4.5f, highestY = 5.1f },
                new { swing = 30f, lowestY = 4.2f, highestY = 4.6f },
                new { swing = 90f, lowestY = 3.9f, highestY = 4.1f },
            };
            var joints = new CharacterJoint[cases.Length];
            for (int i = 0; i < cases.Length; ++i)
            {
                joints[i] = Limb("Limb" + i, 5f * i);
                joints[i].swing1Limit = joints[i].swing2Limit = Limit(cases[i].swing);
            }
            PlayerProbe.RunFrames(100, PhysicsPlayer.kFrame);
            for (int i = 0; i < cases.Length; ++i)
            {
                Transform limb = joints[i].transform;
                Assert.That(limb.position.y, Is.InRange(cases[i].lowestY, cases[i].highestY),
                            "swing " + cases[i].swing);
                PhysicsPlayer.Near(new Vector3(0f, 5f, 5f * i), limb.TransformPoint(new Vector3(-1f, 0f, 0f)), 0.05f,
                                   "the joint stays in place, swing " + cases[i].swing);
            }
        }
    }
}
