using System;
using NUnit.Framework;
using VarurIzorov;

namespace Ziruz.Testing.Cameras
{
    // The camera's projection, conversions and settings as scripts see them, on the host's 64 x 64
    // screen.
    [TestFixture]
    public class CameraTests : SceneFixture
    {
        [SetUp]
        public void TheScreenIsSquare()
        {
            Assert.AreEqual(64f, Camera.GetScreenWidth());
            Assert.AreEqual(64f, Camera.GetScreenHeight());
        }

        // Worked by hand: the orthographic camera at (1, 2, -10) of size 2 sees x from -1 to 3 and y
        // from 0 to 4; the screen z is the distance in front. The perspective camera at the origin
        // with a field of view of 90 sees x and y from -z to z.
        [Test]
        public void ConversionsMatchTheViewVolumes()
        {
            Camera orthographic = MakeCamera("Orthographic", new Vector3(1, 2, -10));
            orthographic.orthographic = true;
            orthographic.orthographicSize = 2;
            Camera perspective = MakeCamera("Perspective", Vector3.zero);
            perspective.fieldOfView = 90;
            var cases = new[] {
                new { camera = orthographic, world = new Vector3(1, 2, 0), screen = new Vector3(32, 32, 10) },
                new { camera = orthographic, world = new Vector3(3, 4, 5), screen = new Vector3(64, 64, 15) },
                new { camera = orthographic, world = new Vector3(-1, 0, -9), screen = new Vector3(0, 0, 1) },
                new { camera = orthographic, world = new Vector3(2, 3, 20), screen = new Vector3(48, 48, 30) },
                new { camera = perspective, world = new Vector3(0, 0, 5), screen = new Vector3(32, 32, 5) },
                new { camera = perspective, world = new Vector3(5, 5, 5), screen = new Vector3(64, 64, 5) },
                new { camera = perspective, world = new Vector3(-2.5f, 1.25f, 5), screen = new Vector3(16, 40, 5) },
                new { camera = perspective, world = new Vector3(-10, -10, 20), screen = new Vector3(16, 16, 20) },
            };
            foreach (var c in cases)
            {
                string what = c.camera.name + " " + c.world;
                CameraPlayer.Near(c.screen, c.camera.WorldToScreenPoint(c.world), 1e-3f, what + " to screen");
                CameraPlayer.Near(c.world, c.camera.ScreenToWorldPoint(c.screen), 2e-3f, what + " to world");
                Vector3 viewport = new Vector3(c.screen.x / 64, c.screen.y / 64, c.screen.z);
                CameraPlayer.Near(viewport, c.camera.WorldToViewportPoint(c.world), 1e-5f, what + " to viewport");
                CameraPlayer.Near(c.world, c.camera.ViewportToWorldPoint(viewport), 2e-3f, what + " from viewport");
                CameraPlayer.Near(viewport, c.camera.ScreenToViewportPoint(c.screen), 1e-6f,
                                  what + " screen to viewport");
                CameraPlayer.Near(c.screen, c.camera.ViewportToScreenPoint(viewport), 1e-4f,
                                  what + " viewport to screen");
            }
            Assert.Less(perspective.WorldToScreenPoint(new Vector3(0, 0, -5)).z, 0f, "behind the camera");

            Ray ray = orthographic.ScreenPointToRay(new Vector3(48, 48, 0));
            CameraPlayer.Near(new Vector3(2, 3, -9.7f), ray.origin, 1e-3f, "orthographic ray origin");
            CameraPlayer.Near(Vector3.forward, ray.direction, 1e-5f, "orthographic ray direction");
            Ray slanted = perspective.ScreenPointToRay(new Vector3(16, 40, 123));
            Assert.AreEqual(slanted, perspective.ScreenPointToRay(new Vector3(16, 40, -7)), "z does not move a ray");
            CameraPlayer.Near(new Vector3(-2.5f, 1.25f, 5).normalized, slanted.direction, 1e-4f, "perspective ray");
            CameraPlayer.Near(perspective.ScreenToWorldPoint(new Vector3(16, 40, perspective.nearClipPlane)),
                              slanted.origin, 1e-4f, "the ray starts on the near plane");
            Ray centre = perspective.ViewportPointToRay(new Vector3(0.5f, 0.5f, 9));
            CameraPlayer.Near(Vector3.forward, centre.direction, 1e-5f, "viewport ray");
        }

        [Test]
        public void LayerCullDistancesTakeExactly32Floats()
        {
            Camera camera = MakeCamera("Camera", Vector3.zero);
            float[] distances = new float[32];
            distances[3] = 40;
            camera.layerCullDistances = distances;
            foreach (int length in new[] { 0, 31, 33 })
            {
                var e = Assert.Throws<ZiruzException>(() => camera.layerCullDistances = new float[length],
                                                      "length " + length);
                Assert.AreEqual(" Array needs to contain exactly 32 floats for layerCullDistances.", e.Message);
            }
            Assert.Throws<NullReferenceException>(() => camera.layerCullDistances = null);
            float[] read = camera.layerCullDistances;
            CollectionAssert.AreEqual(distances, read, "the refused arrays changed nothing");
            read[3] = 7;
            Assert.AreEqual(40f, camera.layerCullDistances[3], "the getter hands out a copy");
        }

        [Test]
        public void AliasesAndCopiesReadTheEngineCamera()
        {
            Camera camera = MakeCamera("Camera", Vector3.zero);
            camera.fov = 35;
            camera.near = 0.5f;
            camera.far = 80;
            camera.isOrthoGraphic = true;
            Assert.AreEqual(new[] { 35f, 0.5f, 80f },
                            new[] { camera.fieldOfView, camera.nearClipPlane, camera.farClipPlane });
            Assert.IsTrue(camera.orthographic);
            Color background = camera.backgroundColor;
            background.r = 1;
            Assert.AreEqual(0f, camera.backgroundColor.r, "a copy until it is assigned back");
            camera.rect = new Rect(-0.5f, 0, 1, 1);
            Assert.AreEqual(new Rect(0, 0, 32, 64), camera.pixelRect);
            Assert.AreEqual(0.5f, camera.aspect, 1e-6f, "the aspect follows the viewport");
            camera.aspect = 2;
            camera.rect = new Rect(0, 0, 1, 1);
            Assert.AreEqual(2f, camera.aspect, "a script's aspect stays");
            camera.ResetAspect();
            Assert.AreEqual(1f, camera.aspect);
            Assert.IsTrue(camera.IsFiltered(null));
            camera.CopyFrom(null);
            Assert.IsTrue(
                Array.Exists(PlayerProbe.TakeLog(), line => line.Contains("Camera to copy from must not be null")));

            Camera copy = MakeCamera("Copy", new Vector3(4, 5, 6));
            copy.CopyFrom(camera);
            Assert.AreEqual(Vector3.zero, copy.transform.position);
            Assert.IsTrue(copy.orthographic);
            Assert.AreEqual(35f, copy.fieldOfView);
        }

        [Test]
        public void MainIsTheFirstEnabledTaggedCameraAndAllAreByDepth()
        {
            Assert.IsNull(Camera.main);
            Camera first = MakeCamera("First", Vector3.zero), second = MakeCamera("Second", Vector3.zero),
                   third = MakeCamera("Third", Vector3.zero);
            first.depth = 2;
            second.depth = -1;
            third.depth = 2;
            CollectionAssert.AreEqual(new[] { second, first, third }, Camera.allCameras);
            second.tag = "MainCamera";
            third.tag = "MainCamera";
            Assert.AreEqual(second, Camera.main);
            Assert.AreSame(Camera.main, Camera.mainCamera);
            second.enabled = false;
            Assert.AreEqual(third, Camera.main);
            CollectionAssert.AreEqual(new[] { first, third }, Camera.allCameras);
            Assert.IsNull(Camera.current, "no camera renders between frames");
        }
    }
}
