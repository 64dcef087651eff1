using System;
using System.Reflection;
using NUnit.Framework;
using VarurIzorov;

namespace Ziruz.Testing.Cameras
{
    [TestFixture]
    public class GeometryUtilityTests : SceneFixture
    {
        [Test]
        public void TheIdentityGivesTheUnitCubeFacingIn()
        {
            Plane[] planes = GeometryUtility.CalculateFrustumPlanes(Matrix4x4.identity);
            Vector3[] normals = {
                Vector3.right, Vector3.left, Vector3.up, Vector3.down, Vector3.forward, Vector3.back
            };
            Assert.AreEqual(6, planes.Length);
            for (int i = 0; i < 6; i++)
            {
                CameraPlayer.Near(normals[i], planes[i].normal, 1e-6f, "plane " + i);
                Assert.AreEqual(1f, planes[i].distance, 1e-6f, "plane " + i);
            }
        }

        // The camera's planes are those of its projection times its view: its near plane lies at the
        // near clip distance in front of it.
        [Test]
        public void ACamerasPlanesBoundWhatItSees()
        {
            Camera camera = MakeCamera("Camera", new Vector3(0, 0, -5));
            Plane[] planes = GeometryUtility.CalculateFrustumPlanes(camera);
            Assert.AreEqual(0f, planes[4].GetDistanceToPoint(new Vector3(0, 0, -5 + camera.nearClipPlane)), 1e-3f);
            Assert.IsTrue(GeometryUtility.TestPlanesAABB(planes, new Bounds(Vector3.zero, Vector3.one)));
            Assert.IsFalse(GeometryUtility.TestPlanesAABB(planes, new Bounds(new Vector3(0, 0, -8), Vector3.one)),
                           "behind");
            Assert.IsFalse(GeometryUtility.TestPlanesAABB(planes, new Bounds(new Vector3(50, 0, 0), Vector3.one)),
                           "beside");
        }

        [Test]
        public void BoxTestsStopAtTheFirstPlaneTheyLieWhollyOutside()
        {
            Plane floor = new Plane(Vector3.up, 0);
            Assert.IsTrue(GeometryUtility.TestPlanesAABB(new Plane[0], new Bounds(Vector3.zero, Vector3.one)),
                          "no planes");
            Assert.IsTrue(GeometryUtility.TestPlanesAABB(new[] { floor },
                                                         new Bounds(new Vector3(0, 0.5f, 0), Vector3.one)),
                          "touching from the positive side");
            Assert.IsFalse(
                GeometryUtility.TestPlanesAABB(new[] { floor }, new Bounds(new Vector3(0, -0.6f, 0), Vector3.one)));
            Plane[] many = new Plane[40];
            for (int i = 0; i < many.Length; i++)
                many[i] = floor;
            many[39] = new Plane(Vector3.down, -10);
            Assert.IsFalse(GeometryUtility.TestPlanesAABB(many, new Bounds(Vector3.zero, Vector3.one)),
                           "every plane takes part, past the 32nd too");
            Assert.Throws<NullReferenceException>(() => GeometryUtility.TestPlanesAABB(null, new Bounds()));
        }

        // Six planes are written: an array that cannot hold them is refused and left as it was.
        [Test]
        public void PlaneExtractionRefusesAShortArray()
        {
            MethodInfo extract = typeof(GeometryUtility)
                                     .GetMethod("Internal_ExtractPlanes", BindingFlags.NonPublic | BindingFlags.Static);
            Plane marker = new Plane(Vector3.up, 42);
            foreach (int length in new[] { 0, 5 })
            {
                Plane[] planes = new Plane[length];
                for (int i = 0; i < length; i++)
                    planes[i] = marker;
                var e = Assert.Throws<TargetInvocationException>(
                    () => extract.Invoke(null, new object[] { planes, Matrix4x4.identity }));
                Assert.IsInstanceOf<ArgumentException>(e.InnerException, "length " + length);
                foreach (Plane p in planes)
                    Assert.AreEqual(42f, p.distance, "left as it was");
            }
            Plane[] longer = new Plane[7];
            longer[6] = marker;
            extract.Invoke(null, new object[] { longer, Matrix4x4.identity });
            Assert.AreEqual(1f, longer[0].distance);
            Assert.AreEqual(42f, longer[6].distance, "only six are written");
            var none = Assert.Throws<TargetInvocationException>(
                () => extract.Invoke(null, new object[] { null, Matrix4x4.identity }));
            Assert.IsInstanceOf<NullReferenceException>(none.InnerException);
        }
    }
}
