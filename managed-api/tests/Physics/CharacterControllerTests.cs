using System.Linq;
using NUnit.Framework;
using VarurIzorov;

namespace Ziruz.Testing.Dynamics
{
    [TestFixture]
    public class CharacterControllerTests : SceneFixture
    {
        const float kSkin = 0.08f;

        // A capsule 2 tall, of radius 0.3, with its transform at its bottom, just above the floor.
        CharacterController Walker(Vector3 position, bool recording)
        {
            GameObject gameObject =
                scene.Make("Walker", position + new Vector3(0f, kSkin, 0f), typeof(CharacterController));
            var controller = gameObject.GetComponent<CharacterController>();
            controller.center = new Vector3(0f, 1f, 0f);
            if (recording)
                gameObject.AddComponent<HitRecorder>();
            return controller;
        }

        // A wall whose face toward a walker at (0, 0, z) is at x = 1.5.
        BoxCollider Wall(float z) { return scene.Box("Wall", new Vector3(2f, 1.5f, z), new Vector3(1f, 3f, 4f)); }

        static HitRecorder Recorder(CharacterController controller) { return controller.GetComponent<HitRecorder>(); }

        [Test]
        public void WalkingIntoAWallReportsTheWallWithItsPointAndNormal()
        {
            var cases = new[] { new { body = false, z = 0f }, new { body = true, z = 10f } };
            foreach (var c in cases)
            {
                BoxCollider wall = Wall(c.z);
                Rigidbody body = null;
                if (c.body)
                {
                    body = wall.gameObject.AddComponent<Rigidbody>();
                    body.isKinematic = true;
                }
                CharacterController controller = Walker(new Vector3(0f, 0f, c.z), true);
                CollisionFlags flags = controller.Move(new Vector3(3f, 0f, 0f));

                Assert.AreEqual(CollisionFlags.Sides, flags & CollisionFlags.Sides, "the side touched");
                Assert.That(Recorder(controller).hits.Select(h => h.collider), Is.Not.Empty.And.All.SameAs(wall));
                ControllerColliderHit hit = Recorder(controller).hits.First();
                Assert.AreSame(controller, hit.controller);
                Assert.AreSame(wall, hit.collider);
                Assert.AreSame(wall.gameObject, hit.gameObject);
                Assert.AreSame(wall.transform, hit.transform);
                Assert.AreSame(body, hit.rigidbody, "the wall's body, or none");
                Assert.AreEqual(1.5f, hit.point.x, 0.01f, "the point is on the wall's face");
                PhysicsPlayer.Near(new Vector3(-1f, 0f, 0f), hit.normal, 1e-4f, "the normal faces the walker");
                PhysicsPlayer.Near(new Vector3(1f, 0f, 0f), hit.moveDirection, 1e-4f, "along the move");
                Assert.That(hit.moveLength, Is.GreaterThan(0f).And.LessThanOrEqualTo(3f));
                Assert.IsFalse(hit.scriptFlag, "the engine writes the flag false");
                hit.scriptFlag = true;
                Assert.IsTrue(hit.scriptFlag);
                Assert.AreEqual(1.5f - 0.3f - kSkin, controller.transform.position.x, 0.02f, "stopped at the wall");
            }
        }

        [Test]
        public void AHandlerThatDisablesTheControllerEndsTheMove()
        {
            scene.Floor();
            var cases = new[] { new { disable = false, z = 0f }, new { disable = true, z = 5f } };
            foreach (var c in cases)
            {
                Wall(c.z);
                CharacterController controller = Walker(new Vector3(0f, 0f, c.z), true);
                Recorder(controller).disableOnHit = c.disable;
                Vector3 start = controller.transform.position;
                CollisionFlags flags = controller.Move(new Vector3(3f, -0.1f, 0f));
                Assert.AreEqual(CollisionFlags.Sides | CollisionFlags.Below, flags, "the flags of the move");
                if (!c.disable)
                {
                    Assert.That(Recorder(controller).hits.Count, Is.GreaterThanOrEqualTo(2), "the floor and the wall");
                    Assert.AreEqual(flags, controller.collisionFlags);
                    Assert.AreNotEqual(start, controller.transform.position);
                    continue;
                }
                Assert.AreEqual(1, Recorder(controller).hits.Count, "no hit after the controller went");
                Assert.AreEqual(CollisionFlags.None, controller.collisionFlags, "the move's flags are not kept");
                Assert.AreEqual(start, controller.transform.position, "the transform stays");
            }
        }

        [Test]
        public void DestroyingAtOnceInsideTheHandlerIsRefused()
        {
            BoxCollider wall = Wall(0f);
            CharacterController controller = Walker(new Vector3(0f, 0f, 0f), true);
            Recorder(controller).destroyImmediatelyOnHit = true;
            PlayerProbe.TakeLog();
            controller.Move(new Vector3(3f, 0f, 0f));
            Assert.IsTrue(wall.gameObject, "the wall is still there");
            Assert.That(PlayerProbe.TakeLog(),
                        Has.Some.Contains("Destroying object immediately is not permitted during physics trigger and " +
                                          "contact callbacks. You must use Destroy instead."));
            Object.DestroyImmediate(wall.gameObject);
            Assert.IsFalse(wall, "outside the handler it may");
        }

        [Test]
        public void IsGroundedExactlyWhenTheFlagsHoldBelow()
        {
            scene.Floor();
            scene.Box("Ceiling", new Vector3(0f, 3f, 5f), new Vector3(2f, 0.2f, 2f));
            var cases = new[] {
                new { start = new Vector3(0f, 0f, 0f), move = new Vector3(0.1f, -0.1f, 0f),
                      flags = CollisionFlags.Below },
                new { start = new Vector3(0f, 0.5f, 10f), move = new Vector3(0.1f, 0.1f, 0f),
                      flags = CollisionFlags.None },
                new { start = new Vector3(0f, 0.5f, 5f), move = new Vector3(0f, 1f, 0f), flags = CollisionFlags.Above },
            };
            foreach (var c in cases)
            {
                CharacterController controller = Walker(c.start, false);
                CollisionFlags flags = controller.Move(c.move);
                Assert.AreEqual(c.flags, flags, "flags of the move from " + c.start);
                Assert.AreEqual(flags, controller.collisionFlags);
                Assert.AreEqual((flags & CollisionFlags.Below) != 0, controller.isGrounded, "grounded from " + c.start);
            }
        }

        [Test]
        public void SimpleMoveIgnoresTheSpeedsY()
        {
            scene.Floor();
            float[] ys = { 10f, 0f, -10f };
            Vector3[] ends = new Vector3[ys.Length];
            for (int i = 0; i < ys.Length; ++i)
            {
                CharacterController controller = Walker(new Vector3(0f, 0f, 3f * i), false);
                controller.Move(new Vector3(0f, -0.1f, 0f));
                Assert.IsTrue(controller.isGrounded, "on the floor, so the speed counts");
                bool grounded = controller.SimpleMove(new Vector3(3f, ys[i], 0f));
                Assert.AreEqual(controller.isGrounded, grounded, "the answer is the new grounded bit");
                ends[i] = controller.transform.position - new Vector3(0f, 0f, 3f * i);
            }
            Assert.AreEqual(3f * Time.deltaTime, ends[0].x, 1e-4f, "x at the speed over the frame");
            for (int i = 1; i < ys.Length; ++i)
                PhysicsPlayer.Near(ends[0], ends[i], 1e-5f, "the same move for y " + ys[i]);
        }

        [Test]
        public void SettersReachTheEngine()
        {
            CharacterController controller = Walker(Vector3.zero, false);
            controller.radius = 0.5f;
            controller.height = 3f;
            controller.slopeLimit = 30f;
            controller.stepOffset = 0.4f;
            controller.detectCollisions = false;
            controller.center = new Vector3(0f, 1.5f, 0f);
            Assert.AreEqual(0.5f, controller.radius);
            Assert.AreEqual(3f, controller.height);
            Assert.AreEqual(30f, controller.slopeLimit);
            Assert.AreEqual(0.4f, controller.stepOffset);
            Assert.IsFalse(controller.detectCollisions);
            Assert.AreEqual(new Vector3(0f, 1.5f, 0f), controller.center);
            // The bounds are a cube of the radius about the world centre.
            Bounds bounds = controller.bounds;
            PhysicsPlayer.Near(controller.transform.TransformPoint(controller.center), bounds.center, 1e-5f, "centre");
            PhysicsPlayer.Near(new Vector3(0.5f, 0.5f, 0.5f), bounds.extents, 1e-5f, "extents");
        }
    }
}
