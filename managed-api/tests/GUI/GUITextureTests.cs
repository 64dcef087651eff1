using System;
using NUnit.Framework;
using VarurIzorov;
using Object = VarurIzorov.Object;

namespace Ziruz.Testing.GUI
{
    // A script drives a GUITexture and reads its picture back from the camera's render texture.
    [TestFixture]
    public class GUITextureTests
    {
        const int kSize = 32;

        static Texture2D Solid(Color32 color)
        {
            var texture = new Texture2D(2, 2, TextureFormat.ARGB32, false);
            texture.SetPixels32(new Color32[] { color, color, color, color });
            texture.Apply();
            return texture;
        }

        [Test]
        public void PropertiesKeepWhatTheyAreGivenAndDestroyedElementsRaise()
        {
            var go = new GameObject("picture", typeof(GUITexture));
            var element = (GUITexture)go.GetComponent(typeof(GUITexture));
            Assert.AreEqual(new Color(0.5f, 0.5f, 0.5f, 0.5f), element.color);
            Assert.IsNull(element.texture);
            Texture2D texture = Solid(new Color32(10, 20, 30, 255));
            element.texture = texture;
            element.color = new Color(1, 0, 0, 1);
            element.pixelInset = new Rect(-8, -4, 16, 8);
            Assert.AreSame(texture, element.texture);
            Assert.AreEqual(new Color(1, 0, 0, 1), element.color);
            Assert.AreEqual(new Rect(-8, -4, 16, 8), element.pixelInset);
            element.texture = null;
            Assert.IsNull(element.texture);
            Object.DestroyImmediate(go);
            Assert.Throws<NullReferenceException>(() =>
                                                  { Color c = element.color; });
            Assert.Throws<NullReferenceException>(() => element.texture = texture);
            Assert.Throws<NullReferenceException>(() =>
                                                  { Rect r = element.pixelInset; });
            Object.DestroyImmediate(texture);
        }

        // A texture over the middle half of the place it is given: the whole screen without a camera, a
        // camera's pixel rectangle with one. Left and bottom edges hit, right and top ones do not.
        [Test]
        public void ElementsHitTestInTheCamerasRectangleOrTheWholeScreen()
        {
            float w = Camera.GetScreenWidth(), h = Camera.GetScreenHeight();
            var picture = new GameObject("picture", typeof(GUITexture));
            picture.transform.position = new Vector3(0.5f, 0.5f, 0);
            picture.transform.localScale = new Vector3(0.5f, 0.5f, 1);
            var element = (GUITexture)picture.GetComponent(typeof(GUITexture));
            var cameraObject = new GameObject("camera");
            var camera = (Camera)cameraObject.AddComponent(typeof(Camera));
            camera.rect = new Rect(0, 0, 0.5f, 0.5f);
            Assert.AreEqual(new Rect(w / 4, h / 4, w / 2, h / 2), element.GetScreenRect());
            Assert.AreEqual(new Rect(w / 8, h / 8, w / 4, h / 4), element.GetScreenRect(camera));
            var cases = new[] {
                new { x = w / 4, y = h / 4, camera = (Camera)null, hit = true, what = "the bottom left corner" },
                new { x = w * 3 / 4, y = h / 2, camera = (Camera)null, hit = false, what = "the right edge" },
                new { x = w / 2, y = h * 3 / 4, camera = (Camera)null, hit = false, what = "the top edge" },
                new { x = w / 4 - 1, y = h / 2, camera = (Camera)null, hit = false, what = "left of it" },
                new { x = w / 8, y = h / 8, camera = camera, hit = true, what = "the camera's bottom left corner" },
                new { x = w / 4, y = h / 4, camera = camera, hit = true, what = "inside the camera's" },
                new { x = w * 3 / 8, y = h / 4, camera = camera, hit = false, what = "the camera's right edge" },
            };
            foreach (var c in cases)
            {
                Assert.AreEqual(c.hit, element.HitTest(new Vector3(c.x, c.y, -50), c.camera), c.what);
                if (c.camera == null)
                    Assert.AreEqual(c.hit, element.HitTest(new Vector3(c.x, c.y, 7)), c.what + " without a camera");
            }
            Object.DestroyImmediate(picture);
            Assert.Throws<NullReferenceException>(() => element.HitTest(Vector3.zero));
            Assert.Throws<NullReferenceException>(() => element.GetScreenRect(camera));
            Object.DestroyImmediate(cameraObject);
        }

        [Test]
        public void ACameraWithAGUILayerDrawsTheTextureOverItsScene()
        {
            var target = new RenderTexture(kSize, kSize, 16);
            var cameraObject = new GameObject("camera");
            var camera = (Camera)cameraObject.AddComponent(typeof(Camera));
            camera.clearFlags = CameraClearFlags.SolidColor;
            camera.backgroundColor = Color.black;
            camera.targetTexture = target;
            cameraObject.AddComponent(typeof(GUILayer));
            var picture = new GameObject("picture", typeof(GUITexture));
            picture.transform.position = new Vector3(0.25f, 0.5f, 0);
            picture.transform.localScale = new Vector3(0.5f, 1, 1);
            var element = (GUITexture)picture.GetComponent(typeof(GUITexture));
            Texture2D texture = Solid(new Color32(0, 160, 0, 255));
            element.texture = texture;
            PlayerProbe.RenderCameras();
            camera.Render();

            RenderTexture.active = target;
            var read = new Texture2D(kSize, kSize, TextureFormat.ARGB32, false);
            read.ReadPixels(new Rect(0, 0, kSize, kSize), 0, 0, false);
            RenderTexture.active = null;
            Color32[] pixels = read.GetPixels32();
            Assert.AreEqual(160, pixels[8 * kSize + 4].g, 3, "the left half shows the texture");
            Assert.AreEqual(0, pixels[8 * kSize + 20].g, 3, "the right half the scene");
            Object.DestroyImmediate(read);
            Object.DestroyImmediate(picture);
            Object.DestroyImmediate(cameraObject);
            Object.DestroyImmediate(texture);
            Object.DestroyImmediate(target);
        }
    }
}
