using System.Linq;
using NUnit.Framework;
using VarurIzorov;

namespace Ziruz.Testing.Dynamics
{
    [TestFixture]
    public class RigidbodyTests : SceneFixture
    {
        Rigidbody Body(string name, Vector3 position)
        {
            var body = scene.Make(name, position, typeof(BoxCollider), typeof(Rigidbody)).GetComponent<Rigidbody>();
            body.useGravity = false;
            return body;
        }

        [Test]
        public void ConstraintsKeepOnlyTheSixFreezeBits()
        {
            Rigidbody body = Body("Frozen", Vector3.zero);
            var cases = new[] {
                new { set = 1, read = 0 },
                new { set = 255, read = 126 },
                new { set = 2, read = 2 },
            };
            foreach (var c in cases)
            {
                body.constraints = (RigidbodyConstraints)c.set;
                Assert.AreEqual((RigidbodyConstraints)c.read, body.constraints, "set " + c.set);
            }
            body.freezeRotation = true;
            Assert.AreEqual((RigidbodyConstraints)114, body.constraints);
            Assert.IsTrue(body.freezeRotation);
            body.freezeRotation = false;
            Assert.AreEqual(RigidbodyConstraints.FreezePositionX, body.constraints);
        }

        [Test]
        public void EveryFormOfAForceFamilyPushesAlike()
        {
            var push = new Vector3(0f, 0f, 2f);
            var families = new[] {
                new { name = "AddForce",
                      forms =
                          new System.Action<Rigidbody>[] { b => b.AddForce(push),
                                                           b => b.AddForce(push.x, push.y, push.z),
                                                           b => b.AddForce(push, ForceMode.Force),
                                                           b => b.AddForce(push.x, push.y, push.z, ForceMode.Force) } },
                new { name = "AddRelativeForce",
                      forms = new System.Action<Rigidbody>[] { b => b.AddRelativeForce(push),
                                                               b => b.AddRelativeForce(push.x, push.y, push.z),
                                                               b => b.AddRelativeForce(push, ForceMode.Force) } },
                new { name = "AddTorque",
                      forms = new System.Action<Rigidbody>[] { b => b.AddTorque(push),
                                                               b => b.AddTorque(push.x, push.y, push.z),
                                                               b => b.AddTorque(push, ForceMode.Force) } },
                new { name = "AddRelativeTorque",
                      forms = new System.Action<Rigidbody>[] { b => b.AddRelativeTorque(push),
                                                               b => b.AddRelativeTorque(push.x, push.y, push.z),
                                                               b => b.AddRelativeTorque(push, ForceMode.Force) } },
            };
            float x = 0f;
            foreach (var family in families)
            {
                var bodies = new Rigidbody[family.forms.Length];
                for (int i = 0; i < bodies.Length; ++i)
                {
                    bodies[i] = Body(family.name + i, new Vector3(x, 10f, 0f));
                    bodies[i].rotation = Quaternion.Euler(0f, 90f, 0f);
                    x += 5f;
                    family.forms[i](bodies[i]);
                }
                PlayerProbe.RunFrames(1, PhysicsPlayer.kFrame);
                Assert.That((bodies[0].velocity + bodies[0].angularVelocity).magnitude, Is.GreaterThan(0f),
                            family.name);
                for (int i = 1; i < bodies.Length; ++i)
                {
                    PhysicsPlayer.Near(bodies[0].velocity, bodies[i].velocity, 1e-5f, family.name + " form " + i);
                    PhysicsPlayer.Near(bodies[0].angularVelocity, bodies[i].angularVelocity, 1e-5f,
                                       family.name + " form " + i);
                }
            }
        }

        [Test]
        public void AKinematicBodyIgnoresForcesAndMovesToItsTarget()
        {
            Rigidbody body = Body("Kinematic", Vector3.zero);
            body.isKinematic = true;
            Assert.IsTrue(body.isKinematic);
            body.AddForce(new Vector3(0f, 100f, 0f), ForceMode.VelocityChange);
            body.AddExplosionForce(100f, new Vector3(0f, -1f, 0f), 5f);
            PlayerProbe.RunFrames(1, PhysicsPlayer.kFrame);
            Assert.AreEqual(Vector3.zero, body.velocity, "forces do nothing");
            body.MovePosition(new Vector3(0f, 1f, 0f));
            PlayerProbe.RunFrames(1, PhysicsPlayer.kFrame);
            PhysicsPlayer.Near(new Vector3(0f, 1f, 0f), body.position, 1e-4f, "at the target after a step");
        }

        [Test]
        public void TheBodysSettingsReadBack()
        {
            Rigidbody body = Body("Settings", Vector3.zero);
            body.mass = 3f;
            body.drag = 0.5f;
            body.angularDrag = 0.25f;
            body.interpolation = RigidbodyInterpolation.Interpolate;
            body.collisionDetectionMode = CollisionDetectionMode.Continuous;
            body.velocity = new Vector3(1f, 2f, 3f);
            body.position = new Vector3(4f, 5f, 6f);
            Assert.AreEqual(3f, body.mass, 1e-5f);
            Assert.AreEqual(0.5f, body.drag);
            Assert.AreEqual(0.25f, body.angularDrag);
            Assert.IsFalse(body.useGravity);
            Assert.AreEqual(RigidbodyInterpolation.Interpolate, body.interpolation);
            Assert.AreEqual(CollisionDetectionMode.Continuous, body.collisionDetectionMode);
            PhysicsPlayer.Near(new Vector3(1f, 2f, 3f), body.velocity, 1e-5f, "velocity");
            PhysicsPlayer.Near(new Vector3(4f, 5f, 6f), body.position, 1e-5f, "position");
            PhysicsPlayer.Near(new Vector3(4f, 5f, 6f), body.worldCenterOfMass, 1e-4f, "the centre of a box");
            PhysicsPlayer.Near(new Vector3(1f, 2f, 3f), body.GetPointVelocity(body.worldCenterOfMass), 1e-4f,
                               "no spin: every point moves alike");
        }

        [Test]
        public void ASweepFindsWhatTheBodyWouldMeet()
        {
            BoxCollider floor = scene.Floor();
            Rigidbody body = Body("Sweeper", new Vector3(0f, 3f, 0f));
            RaycastHit limited, unlimited;
            Assert.IsTrue(body.SweepTest(Vector3.down, out limited, Mathf.Infinity));
            Assert.IsTrue(body.SweepTest(new Vector3(0f, -5f, 0f), out unlimited), "the length does not count");
            Assert.AreSame(floor, limited.collider);
            Assert.AreEqual(2.5f, limited.distance, 0.05f, "the box's bottom to the floor's top");
            Assert.AreEqual(limited.distance, unlimited.distance);
            Assert.IsFalse(body.SweepTest(Vector3.down, out limited, 2f), "too short");
            Assert.IsNull(limited.collider);
            Assert.IsFalse(body.SweepTest(Vector3.up, out limited));
            CollectionAssert.AreEqual(new Collider[] { floor },
                                      body.SweepTestAll(Vector3.down).Select(h => h.collider));
            CollectionAssert.IsEmpty(body.SweepTestAll(Vector3.down, 2f));
        }

        [Test]
        public void ASweepWithoutADirectionFindsNothingEvenWithoutABody()
        {
            var gone = new Rigidbody();
            RaycastHit hit;
            Assert.IsFalse(gone.SweepTest(Vector3.zero, out hit));
            Assert.IsNull(hit.collider);
            CollectionAssert.IsEmpty(gone.SweepTestAll(new Vector3(0f, 0.000001f, 0f)));
            Assert.Throws<System.NullReferenceException>(() => gone.SweepTest(Vector3.down, out hit));
        }

        [Test]
        public void TheBodysOwnSettingsReadBackAsSet()
        {
            Rigidbody body = Body("Settings", Vector3.zero);
            body.SetMaxAngularVelocity(7f);
            Assert.AreEqual(7f, body.maxAngularVelocity);
            body.sleepVelocity = 0.25f;
            body.sleepAngularVelocity = 0.5f;
            Assert.AreEqual(0.25f, body.sleepVelocity);
            Assert.AreEqual(0.5f, body.sleepAngularVelocity);
            var counts = new[] { new { set = 12, read = 12 }, new { set = 0, read = 1 }, new { set = -5, read = 1 },
                                 new { set = 100000, read = 255 } };
            foreach (var c in counts)
            {
                body.solverIterationCount = c.set;
                Assert.AreEqual(c.read, body.solverIterationCount, "set " + c.set);
            }
            Assert.IsTrue(body.useConeFriction, "the forced cone friction flag starts clear");
            body.useConeFriction = false;
            Assert.IsFalse(body.useConeFriction);
            body.useConeFriction = true;
            Assert.IsTrue(body.useConeFriction);

            Quaternion turned = Quaternion.Euler(0f, 30f, 0f);
            body.inertiaTensorRotation = turned;
            Assert.That(Quaternion.Angle(turned, body.inertiaTensorRotation), Is.LessThan(0.01f));
        }

        [Test]
        public void DensityWeighsTheCollidersAndARelativePointMovesWithTheBody()
        {
            Rigidbody body = Body("Dense", Vector3.zero);
            body.SetDensity(3f);
            Assert.AreEqual(3f, body.mass, 1e-4f, "a unit box at density 3");

            body.rotation = Quaternion.Euler(0f, 90f, 0f);
            body.angularVelocity = new Vector3(0f, 2f, 0f);
            var local = new Vector3(1f, 0f, 0f);
            PhysicsPlayer.Near(body.GetPointVelocity(body.position + body.rotation * local),
                               body.GetRelativePointVelocity(local), 1e-4f,
                               "a point in the body's space is that point in the world");
            Assert.That(body.GetRelativePointVelocity(local).magnitude, Is.EqualTo(2f).Within(1e-3f),
                        "spun at 2 at 1 unit out");
        }

        [Test]
        public void TheNewMembersOfAGoneBodyRaise()
        {
            var gone = new Rigidbody();
            var cases = new TestDelegate[] {
                () =>
                { float v = gone.maxAngularVelocity; },
                () => gone.sleepVelocity = 1f,
                () =>
                { int n = gone.solverIterationCount; },
                () =>
                { bool c = gone.useConeFriction; },
                () =>
                { Quaternion q = gone.inertiaTensorRotation; },
                () => gone.SetDensity(1f),
                () => gone.GetRelativePointVelocity(Vector3.zero),
            };
            foreach (TestDelegate c in cases)
                Assert.Throws<System.NullReferenceException>(c);
        }
    }
}
