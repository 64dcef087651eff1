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
            Assert.Throws<NullReferenceException>(() => { Color c = element.color; });
            Assert.Throws<NullReferenceException>(() => element.texture = texture);
            Assert.Throws<NullReferenceException>(() => { Rect r = element.pixelInset; });
            Object.DestroyImmediate(texture);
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
