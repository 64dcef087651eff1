using System.Linq;
using NUnit.Framework;
using VarurIzorov;

namespace Ziruz.Testing.Dynamics
{
    [TestFixture]
    public class QueryTests : SceneFixture
    {
        // Unit boxes whose faces toward the origin are at z = 4.5 and z = 9.5.
        BoxCollider[] TwoBoxesAhead()
        {
            return new[] { scene.Box("Near", new Vector3(0f, 0f, 5f), Vector3.one),
                           scene.Box("Far", new Vector3(0f, 0f, 10f), Vector3.one) };
        }

        [Test]
        public void ARayReportsTheNearestColliderItReaches()
        {
            BoxCollider[] boxes = TwoBoxesAhead();
            var cases = new[] {
                new { direction = new Vector3(0f, 0f, 1f), distance = Mathf.Infinity, hit = true },
                new { direction = new Vector3(0f, 0f, 10f), distance = 5f, hit = true }, // the length does not count
                new { direction = new Vector3(0f, 0f, 1f), distance = 4f, hit = false },
                new { direction = new Vector3(0f, 1f, 0f), distance = Mathf.Infinity, hit = false },
                new { direction = Vector3.zero, distance = Mathf.Infinity, hit = false },
                new { direction = new Vector3(0f, 0.000001f, 0f), distance = Mathf.Infinity, hit = false },
            };
            foreach (var c in cases)
            {
                RaycastHit hit;
                string what = c.direction + " " + c.distance;
                Assert.AreEqual(c.hit, Physics.Raycast(Vector3.zero, c.direction, out hit, c.distance), what);
                Assert.AreEqual(c.hit, Physics.Raycast(Vector3.zero, c.direction, c.distance),
                                what + " without a record");
                if (!c.hit)
                {
                    Assert.IsNull(hit.collider, what);
                    continue;
                }
                Assert.AreSame(boxes[0], hit.collider, what);
                Assert.AreSame(boxes[0].transform, hit.transform, what);
                Assert.IsNull(hit.rigidbody, what);
                Assert.AreEqual(4.5f, hit.distance, 0.02f, what);
                PhysicsPlayer.Near(new Vector3(0f, 0f, 4.5f), hit.point, 0.02f, what);
                PhysicsPlayer.Near(new Vector3(0f, 0f, -1f), hit.normal, 1e-4f, what);
            }
        }

        [Test]
        public void TheAllHitsFormsFindEveryColliderAlongTheWay()
        {
            BoxCollider[] boxes = TwoBoxesAhead();
            RaycastHit[] hits = Physics.RaycastAll(Vector3.zero, Vector3.forward);
            CollectionAssert.AreEquivalent(boxes, hits.Select(h => h.collider).ToArray());
            hits = Physics.SphereCastAll(Vector3.zero, 0.25f, Vector3.forward);
            CollectionAssert.AreEquivalent(boxes, hits.Select(h => h.collider).ToArray());
            CollectionAssert.IsEmpty(Physics.RaycastAll(Vector3.zero, Vector3.zero), "an empty array, not null");
            CollectionAssert.IsEmpty(Physics.CapsuleCastAll(Vector3.zero, Vector3.up, 0.25f, Vector3.zero));
            CollectionAssert.IsEmpty(Physics.RaycastAll(Vector3.zero, Vector3.up));
        }

        [Test]
        public void ASphereCastIsACapsuleCastOfOnePoint()
        {
            BoxCollider[] boxes = TwoBoxesAhead();
            RaycastHit sphere, capsule;
            Assert.IsTrue(Physics.SphereCast(Vector3.zero, 0.25f, Vector3.forward, out sphere, 20f));
            Assert.IsTrue(Physics.CapsuleCast(Vector3.zero, Vector3.zero, 0.25f, Vector3.forward, out capsule, 20f));
            Assert.AreSame(boxes[0], sphere.collider);
            Assert.AreEqual(sphere.point, capsule.point);
            Assert.AreEqual(sphere.distance, capsule.distance);
            Assert.AreEqual(4.25f, sphere.distance, 0.05f, "the sphere's front meets the face");
            Assert.IsTrue(Physics.CapsuleCast(Vector3.zero, Vector3.zero, 0.25f, Vector3.forward, 20f));
            Assert.IsTrue(Physics.SphereCast(new Ray(Vector3.zero, Vector3.forward), 0.25f));
            Assert.IsFalse(Physics.CapsuleCast(Vector3.zero, Vector3.up, 0.25f, Vector3.back, 20f));
        }

        [Test]
        public void ALinecastReachesNoFurtherThanItsEnd()
        {
            BoxCollider[] boxes = TwoBoxesAhead();
            RaycastHit hit;
            Assert.IsFalse(Physics.Linecast(Vector3.zero, Vector3.zero), "a line of no length");
            Assert.IsFalse(Physics.Linecast(Vector3.zero, new Vector3(0f, 0f, 4f), out hit));
            Assert.IsTrue(Physics.Linecast(new Vector3(0f, 0f, 20f), new Vector3(0f, 0f, 7.5f), out hit));
            Assert.AreSame(boxes[1], hit.collider, "from the far side the far box comes first");
            Assert.AreEqual(9.5f, hit.distance, 0.02f, "measured from the start to the face at z = 10.5");
        }

        [Test]
        public void TheDefaultMasksLeaveOutLayerTwoExceptForOverlaps()
        {
            BoxCollider hidden = scene.Box("Layer2", new Vector3(0f, 0f, 5f), Vector3.one);
            hidden.gameObject.layer = 2;
            Assert.IsFalse(Physics.Raycast(Vector3.zero, Vector3.forward));
            Assert.IsTrue(Physics.Raycast(Vector3.zero, Vector3.forward, Mathf.Infinity, 1 << 2));
            Assert.IsFalse(Physics.CheckSphere(new Vector3(0f, 0f, 5f), 1f));
            Assert.IsTrue(Physics.CheckSphere(new Vector3(0f, 0f, 5f), 1f, 1 << 2));
            Assert.IsTrue(Physics.CheckCapsule(new Vector3(0f, 0f, 4f), new Vector3(0f, 0f, 6f), 0.5f, -1));
            CollectionAssert.AreEqual(new Collider[] { hidden }, Physics.OverlapSphere(new Vector3(0f, 0f, 5f), 1f));
            CollectionAssert.IsEmpty(Physics.OverlapSphere(new Vector3(0f, 0f, 5f), 1f, 1));
        }

        [Test]
        public void AColliderRaycastSeesOnlyItsCollider()
        {
            BoxCollider[] boxes = TwoBoxesAhead();
            RaycastHit hit;
            var ray = new Ray(Vector3.zero, Vector3.forward);
            Assert.IsTrue(boxes[1].Raycast(ray, out hit, Mathf.Infinity), "through the near box");
            Assert.AreSame(boxes[1], hit.collider);
            Assert.AreEqual(9.5f, hit.distance, 0.02f);
            Assert.IsFalse(boxes[1].Raycast(ray, out hit, 5f), "too short");
            Assert.IsNull(hit.collider);
            boxes[1].enabled = false;
            Assert.IsFalse(boxes[1].Raycast(ray, out hit, Mathf.Infinity), "no shape");
        }

        [Test]
        public void LayerPairsAreIgnoredBothWaysAndBadLayersAreRefused()
        {
            Physics.IgnoreLayerCollision(8, 9);
            Assert.IsTrue(Physics.GetIgnoreLayerCollision(8, 9));
            Assert.IsTrue(Physics.GetIgnoreLayerCollision(9, 8));
            Physics.IgnoreLayerCollision(9, 8, false);
            Assert.IsFalse(Physics.GetIgnoreLayerCollision(8, 9));
            PlayerProbe.TakeLog();
            Physics.IgnoreLayerCollision(3, 32);
            Assert.IsFalse(Physics.GetIgnoreLayerCollision(-1, 3));
            Assert.That(PlayerProbe.TakeLog().Count(line => line.Contains("layer numbers must be between 0 and 32")),
                        Is.EqualTo(2));
        }

        [Test]
        public void IgnoringAPairNeedsBothShapes()
        {
            BoxCollider[] boxes = TwoBoxesAhead();
            Physics.IgnoreCollision(boxes[0], boxes[1]);
            boxes[1].enabled = false;
            PlayerProbe.TakeLog();
            Physics.IgnoreCollision(boxes[0], boxes[1], false);
            Assert.That(PlayerProbe.TakeLog(),
                        Has.Some.Contains("Ignore collision failed. Both colliders need to be activated"));
            Assert.Throws<System.NullReferenceException>(() => Physics.IgnoreCollision(boxes[0], new BoxCollider()));
        }

        [Test]
        public void TheSettingsReadBackAsTheEngineKeepsThem()
        {
            Physics.bounceTreshold = 3f;
            Assert.AreEqual(3f, Physics.bounceThreshold, 1e-5f);
            Physics.bounceThreshold = 2f;
            Assert.AreEqual(2f, Physics.bounceTreshold, 1e-5f);
            Physics.sleepVelocity = 0.15f;
            Assert.AreEqual(0.15f, Physics.sleepVelocity, 1e-6f);
            var iterations =
                new[] { new { set = 0, read = 1 }, new { set = 250, read = 100 }, new { set = 7, read = 7 } };
            foreach (var c in iterations)
            {
                Physics.solverIterationCount = c.set;
                Assert.AreEqual(c.read, Physics.solverIterationCount, "set " + c.set);
            }
            Physics.penetrationPenaltyForce = 5f;
            Assert.AreEqual(0f, Physics.penetrationPenaltyForce);
            Vector3 gravity = Physics.gravity;
            Physics.gravity = new Vector3(0f, -1f, 0f);
            Assert.AreEqual(new Vector3(0f, -1f, 0f), Physics.gravity);
            Physics.gravity = gravity;
        }

        [Test]
        public void ARecordNoQueryFilledHoldsZeros()
        {
            var hit = new RaycastHit();
            Assert.AreEqual(new Vector3(1f, 0f, 0f), hit.barycentricCoordinate);
            Assert.AreEqual(0, hit.triangleIndex);
            Assert.IsNull(hit.collider);
            Assert.IsNull(hit.rigidbody);
            Assert.IsNull(hit.transform);
            hit.barycentricCoordinate = new Vector3(0.2f, 0.3f, 0.5f);
            PhysicsPlayer.Near(new Vector3(0.2f, 0.3f, 0.5f), hit.barycentricCoordinate, 1e-6f, "the weights");
            hit.barycentricCoordinate = new Vector3(0f, 1f, 0f);
            Assert.AreEqual(new Vector3(0f, 1f, 0f), hit.barycentricCoordinate);
        }
    }
}
