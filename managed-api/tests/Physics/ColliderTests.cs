using NUnit.Framework;
using VarurIzorov;

namespace Ziruz.Testing.Dynamics
{
    [TestFixture]
    public class ColliderTests : SceneFixture
    {
        [Test]
        public void BoundsAreTheShapesAndNoneWithoutAShape()
        {
            BoxCollider box = scene.Box("Box", new Vector3(1f, 2f, 3f), new Vector3(2f, 4f, 6f));
            Bounds bounds = box.bounds;
            PhysicsPlayer.Near(new Vector3(1f, 2f, 3f), bounds.center, 1e-4f, "centre");
            PhysicsPlayer.Near(new Vector3(1f, 2f, 3f), bounds.extents, 0.05f, "extents, within the kit's margin");
            PhysicsPlayer.Near(new Vector3(2f, 4f, 6f), box.ClosestPointOnBounds(new Vector3(9f, 5f, 6f)), 0.05f,
                               "a point outside is clamped into the box");

            box.enabled = false;
            Assert.IsFalse(box.enabled);
            bounds = box.bounds;
            PhysicsPlayer.Near(new Vector3(1f, 2f, 3f), bounds.center, 1e-5f, "the transform's position");
            Assert.AreEqual(Vector3.zero, bounds.extents, "no extent");
            Assert.AreEqual(new Vector3(1f, 2f, 3f), box.ClosestPointOnBounds(new Vector3(9f, 5f, 6f)));
        }

        [Test]
        public void ABoxsExtentsAreHalfItsSize()
        {
            BoxCollider box = scene.Box("Box", Vector3.zero, new Vector3(2f, 4f, 6f));
            Assert.AreEqual(new Vector3(1f, 2f, 3f), box.extents);
            box.extents = new Vector3(1f, 1f, 1f);
            Assert.AreEqual(new Vector3(2f, 2f, 2f), box.size);
            box.center = new Vector3(0f, 1f, 0f);
            Assert.AreEqual(new Vector3(0f, 1f, 0f), box.center);
        }

        [Test]
        public void TheKindsKeepWhatScriptsSet()
        {
            GameObject gameObject = scene.Make("Kinds", Vector3.zero, typeof(SphereCollider), typeof(CapsuleCollider),
                                               typeof(RaycastCollider), typeof(MeshCollider));
            var sphere = gameObject.GetComponent<SphereCollider>();
            sphere.radius = 2.5f;
            sphere.center = new Vector3(1f, 0f, 0f);
            Assert.AreEqual(2.5f, sphere.radius);
            Assert.AreEqual(new Vector3(1f, 0f, 0f), sphere.center);

            var capsule = gameObject.GetComponent<CapsuleCollider>();
            capsule.radius = 0.25f;
            capsule.height = 3f;
            capsule.direction = 2;
            capsule.center = new Vector3(0f, 0f, 1f);
            Assert.AreEqual(0.25f, capsule.radius);
            Assert.AreEqual(3f, capsule.height);
            Assert.AreEqual(2, capsule.direction);
            Assert.AreEqual(new Vector3(0f, 0f, 1f), capsule.center);

            var line = gameObject.GetComponent<RaycastCollider>();
            line.length = 4f;
            line.center = new Vector3(0f, 2f, 0f);
            Assert.AreEqual(4f, line.length);
            Assert.AreEqual(new Vector3(0f, 2f, 0f), line.center);

            var mesh = gameObject.GetComponent<MeshCollider>();
            mesh.convex = true;
            mesh.smoothSphereCollisions = true;
            Assert.IsTrue(mesh.convex);
            Assert.IsTrue(mesh.smoothSphereCollisions);

            sphere.isTrigger = true;
            Assert.IsTrue(sphere.isTrigger);
            Assert.IsNull(sphere.attachedRigidbody, "no body");
        }

        [Test]
        public void AColliderBelongsToTheBodyOfItsGameObjectWhileItHasAShape()
        {
            BoxCollider box = scene.Box("Body", Vector3.zero, Vector3.one);
            var body = box.gameObject.AddComponent<Rigidbody>();
            Assert.AreSame(body, box.attachedRigidbody);
            box.enabled = false;
            Assert.IsNull(box.attachedRigidbody, "a disabled collider has no shape");
        }

        [Test]
        public void AColliderWithoutAnEngineObjectRaises()
        {
            var cases = new TestDelegate[] {
                () =>
                { bool enabled = new BoxCollider().enabled; },
                () =>
                { Vector3 size = new BoxCollider().size; },
                () =>
                { Bounds bounds = new SphereCollider().bounds; },
                () => new CapsuleCollider().ClosestPointOnBounds(Vector3.zero),
                () => new CharacterController().Move(Vector3.one),
                () => new Rigidbody().AddForce(Vector3.one),
            };
            foreach (TestDelegate call in cases)
                Assert.Throws<System.NullReferenceException>(call);
        }
    }
}
