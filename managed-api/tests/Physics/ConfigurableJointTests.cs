using System;
using NUnit.Framework;
using VarurIzorov;

namespace Ziruz.Testing.Dynamics
{
    [TestFixture]
    public class ConfigurableJointTests : SceneFixture
    {
        // A small 1 kg box at (x, 5, 0), jointed to the world at its centre.
        ConfigurableJoint Held(string name, float x)
        {
            GameObject gameObject = scene.Make(name, new Vector3(x, 5f, 0f), typeof(BoxCollider), typeof(Rigidbody));
            gameObject.GetComponent<BoxCollider>().size = new Vector3(0.2f, 0.2f, 0.2f);
            // Added once the body is in place: a joint holds to the world where it was made.
            return gameObject.AddComponent<ConfigurableJoint>();
        }

        static JointDrive Drive(float n)
        {
            return new JointDrive { mode = JointDriveMode.PositionAndVelocity, positionSpring = n,
                                    positionDamper = n + 0.5f, maximumForce = n + 0.25f };
        }

        static SoftJointLimit Limit(float n)
        {
            return new SoftJointLimit { limit = n, bounciness = n + 0.5f, spring = n + 0.25f, damper = n + 0.125f };
        }

        class Setting
        {
            public string name;
            public Func<ConfigurableJoint, object> get;
            public Action<ConfigurableJoint, object> set;
            public object initial, value;
        }

        static Setting S(string name, Func<ConfigurableJoint, object> get, Action<ConfigurableJoint, object> set,
                         object initial, object value)
        {
            return new Setting { name = name, get = get, set = set, initial = initial, value = value };
        }

        // Every setting takes a value of its own, all set before any is read, so that no two calls
        // share one engine value.
        static readonly Setting[] kSettings = {
            S("secondaryAxis", j => j.secondaryAxis, (j, v) => j.secondaryAxis = (Vector3)v, new Vector3(0f, 1f, 0f),
              new Vector3(0f, 0f, 1f)),
            S("xMotion", j => j.xMotion, (j, v) => j.xMotion = (ConfigurableJointMotion)v, ConfigurableJointMotion.Free,
              ConfigurableJointMotion.Locked),
            S("yMotion", j => j.yMotion, (j, v) => j.yMotion = (ConfigurableJointMotion)v, ConfigurableJointMotion.Free,
              ConfigurableJointMotion.Limited),
            S("zMotion", j => j.zMotion, (j, v) => j.zMotion = (ConfigurableJointMotion)v, ConfigurableJointMotion.Free,
              ConfigurableJointMotion.Locked),
            S("angularXMotion", j => j.angularXMotion, (j, v) => j.angularXMotion = (ConfigurableJointMotion)v,
              ConfigurableJointMotion.Free, ConfigurableJointMotion.Limited),
            S("angularYMotion", j => j.angularYMotion, (j, v) => j.angularYMotion = (ConfigurableJointMotion)v,
              ConfigurableJointMotion.Free, ConfigurableJointMotion.Locked),
            S("angularZMotion", j => j.angularZMotion, (j, v) => j.angularZMotion = (ConfigurableJointMotion)v,
              ConfigurableJointMotion.Free, ConfigurableJointMotion.Limited),
            S("linearLimit", j => j.linearLimit, (j, v) => j.linearLimit = (SoftJointLimit)v, new SoftJointLimit(),
              Limit(1f)),
            S("lowAngularXLimit", j => j.lowAngularXLimit, (j, v) => j.lowAngularXLimit = (SoftJointLimit)v,
              new SoftJointLimit(), Limit(-20f)),
            S("highAngularXLimit", j => j.highAngularXLimit, (j, v) => j.highAngularXLimit = (SoftJointLimit)v,
              new SoftJointLimit(), Limit(30f)),
            S("angularYLimit", j => j.angularYLimit, (j, v) => j.angularYLimit = (SoftJointLimit)v,
              new SoftJointLimit(), Limit(40f)),
            S("angularZLimit", j => j.angularZLimit, (j, v) => j.angularZLimit = (SoftJointLimit)v,
              new SoftJointLimit(), Limit(50f)),
            S("xDrive", j => j.xDrive, (j, v) => j.xDrive = (JointDrive)v, Drive0(), Drive(1f)),
            S("yDrive", j => j.yDrive, (j, v) => j.yDrive = (JointDrive)v, Drive0(), Drive(2f)),
            S("zDrive", j => j.zDrive, (j, v) => j.zDrive = (JointDrive)v, Drive0(), Drive(3f)),
            S("angularXDrive", j => j.angularXDrive, (j, v) => j.angularXDrive = (JointDrive)v, Drive0(), Drive(4f)),
            S("angularYZDrive", j => j.angularYZDrive, (j, v) => j.angularYZDrive = (JointDrive)v, Drive0(), Drive(5f)),
            S("slerpDrive", j => j.slerpDrive, (j, v) => j.slerpDrive = (JointDrive)v, Drive0(), Drive(6f)),
            S("targetPosition", j => j.targetPosition, (j, v) => j.targetPosition = (Vector3)v, Vector3.zero,
              new Vector3(1f, 2f, 3f)),
            S("targetVelocity", j => j.targetVelocity, (j, v) => j.targetVelocity = (Vector3)v, Vector3.zero,
              new Vector3(4f, 5f, 6f)),
            S("targetAngularVelocity", j => j.targetAngularVelocity, (j, v) => j.targetAngularVelocity = (Vector3)v,
              Vector3.zero, new Vector3(7f, 8f, 9f)),
            S("targetRotation", j => j.targetRotation, (j, v) => j.targetRotation = (Quaternion)v, Quaternion.identity,
              new Quaternion(0f, 0.6f, 0f, 0.8f)),
            S("rotationDriveMode", j => j.rotationDriveMode, (j, v) => j.rotationDriveMode = (RotationDriveMode)v,
              RotationDriveMode.XAndYZ, (RotationDriveMode)2),
            S("projectionMode", j => j.projectionMode, (j, v) => j.projectionMode = (JointProjectionMode)v,
              JointProjectionMode.None, JointProjectionMode.LinearMinimumDistance),
            S("projectionDistance", j => j.projectionDistance, (j, v) => j.projectionDistance = (float)v, 0.1f, 0.75f),
            S("projectionAngle", j => j.projectionAngle, (j, v) => j.projectionAngle = (float)v, 5f, 12f),
            S("configuredInWorldSpace", j => j.configuredInWorldSpace, (j, v) => j.configuredInWorldSpace = (bool)v,
              false, true),
            S("swapBodies", j => j.swapBodies, (j, v) => j.swapBodies = (bool)v, false, true),
        };

        static JointDrive Drive0() { return new JointDrive { maximumForce = float.MaxValue }; }

        [Test]
        public void EverySettingStartsAtItsDefaultAndKeepsWhatIsSet()
        {
            ConfigurableJoint joint = Held("Joint", 0f);
            foreach (Setting setting in kSettings)
                Assert.AreEqual(setting.initial, setting.get(joint), setting.name + " at first");
            foreach (Setting setting in kSettings)
                setting.set(joint, setting.value);
            foreach (Setting setting in kSettings)
                Assert.AreEqual(setting.value, setting.get(joint), setting.name);
        }

        // Locked, the box stays; limited, it drops to the linear limit; free, it falls for half a
        // second (the fixed step's integration adds up to g dt t / 2). A value that names no motion
        // acts as the nearest one.
        [Test]
        public void TheVerticalMotionDecidesHowFarTheBodyFalls()
        {
            float free = 0.5f * 9.81f * 0.5f * 0.5f;
            var cases = new[] {
                new { motion = ConfigurableJointMotion.Locked, drop = 0f },
                new { motion = ConfigurableJointMotion.Limited, drop = 0.3f },
                new { motion = ConfigurableJointMotion.Free, drop = free },
                new { motion = (ConfigurableJointMotion)(-3), drop = 0f },
                new { motion = (ConfigurableJointMotion)7, drop = free },
            };
            var joints = new ConfigurableJoint[cases.Length];
            for (int i = 0; i < cases.Length; ++i)
            {
                joints[i] = Held("Held" + i, 3f * i);
                joints[i].linearLimit = new SoftJointLimit { limit = 0.3f };
                joints[i].yMotion = cases[i].motion;
            }
            PlayerProbe.RunFrames(25, PhysicsPlayer.kFrame);
            for (int i = 0; i < cases.Length; ++i)
            {
                Assert.AreEqual(cases[i].motion, joints[i].yMotion, "stored as given");
                Assert.AreEqual(5f - cases[i].drop, joints[i].transform.position.y, 0.06f,
                                "motion " + (int)cases[i].motion);
            }
        }
    }
}
