using NUnit.Framework;
using VarurIzorov;
using Object = VarurIzorov.Object;

namespace Morvask.Tween.Tests
{
    // The screen-fade overlay: made once, moved in depth, removed at the frame's end, and faded by the
    // screen launchers, whose picture a camera's GUI layer draws over the scene.
    [TestFixture]
    public class ScreenFadeTests : TweenFixture
    {
        const int kSize = 16;

        [TearDown]
        public void RemoveTheOverlay()
        {
            TweenEngine.RemoveFadeOverlay();
            TweenPlayer.Run(1);
        }

        static GUITexture PictureOf(GameObject overlay) { return (GUITexture)overlay.GetComponent(typeof(GUITexture)); }

        [Test]
        public void TheOverlayIsMadeOnceTransparentAtTheDefaultDepthOverABlackScreenPicture()
        {
            GameObject overlay = TweenEngine.CreateFadeOverlay();
            Assert.IsNotNull(overlay);
            Assert.AreSame(overlay, TweenEngine.fadeOverlay);
            Assert.AreEqual("ScreenFadeOverlay", overlay.name);
            Assert.AreEqual(new Vector3(0.5f, 0.5f, 999999f), overlay.transform.position);
            Assert.AreEqual(Vector3.one, overlay.transform.localScale);
            GUITexture picture = PictureOf(overlay);
            Assert.AreEqual(new Color(0.5f, 0.5f, 0.5f, 0f), picture.color);
            var texture = (Texture2D)picture.texture;
            Assert.AreEqual(System.Math.Max(1, Screen.width), texture.width);
            Assert.AreEqual(System.Math.Max(1, Screen.height), texture.height);
            Assert.AreEqual(Color.black, texture.GetPixel(texture.width / 2, texture.height / 2));

            Texture2D other = TweenEngine.MakeScreenTexture(Color.white);
            Assert.IsNull(TweenEngine.CreateFadeOverlay(other, 5), "a second overlay");
            Assert.AreSame(texture, picture.texture, "the second texture is not applied");
            Assert.AreEqual(999999f, overlay.transform.position.z);

            TweenEngine.SetFadeOverlayTexture(other);
            Assert.AreSame(other, picture.texture);
            overlay.transform.position = new Vector3(0.25f, 0.75f, 3f);
            TweenEngine.SetFadeOverlayDepth(-7);
            Assert.AreEqual(new Vector3(0.25f, 0.75f, -7f), overlay.transform.position);
        }

        [Test]
        public void ARemovedOverlayCountsAsPresentUntilTheFrameEnds()
        {
            GameObject first = TweenEngine.CreateFadeOverlay(TweenEngine.MakeScreenTexture(Color.red));
            TweenEngine.RemoveFadeOverlay();
            Assert.IsNull(TweenEngine.CreateFadeOverlay(), "in the same frame");
            TweenPlayer.Run(1);
            Assert.IsFalse(first, "destroyed at the frame's end");
            TweenEngine.SetFadeOverlayDepth(4);
            TweenEngine.SetFadeOverlayTexture(null);
            GameObject second = TweenEngine.CreateFadeOverlay();
            Assert.IsNotNull(second, "in a later frame");
            Assert.AreNotSame(first, second);
        }

        [Test]
        public void TheScreenLaunchersNeedTheOverlay()
        {
            TweenEngine.FadeScreenGoal(1f, 0.1f);
            TweenEngine.FadeScreenReturn(TweenEngine.ArgsFromPairs("amount", 1f, "duration", 0.1f));
            Assert.AreEqual(2, TweenPlayer.Logged("needs the screen-fade overlay").Length);
            Assert.AreEqual(0, TweenEngine.CountAllTweens());
        }

        [Test]
        public void TheGoalFadesTheAlphaToTheAmountAndTheReturnJumpsThereAndFadesBack()
        {
            GUITexture picture = PictureOf(TweenEngine.CreateFadeOverlay());
            TweenEngine.FadeScreenGoal(0.8f, 0.2f);
            TweenPlayer.Run(5);
            Assert.That(picture.color.a, Is.InRange(0.1f, 0.7f), "on the way");
            TweenPlayer.Run(10);
            Assert.AreEqual(new Color(0.5f, 0.5f, 0.5f, 0.8f), picture.color);

            TweenEngine.FadeScreenReturn(0.3f, 0.2f);
            Assert.AreEqual(0.3f, picture.color.a, 1e-6f, "at once");
            TweenPlayer.Run(15);
            Assert.AreEqual(0.8f, picture.color.a, 1e-6f, "back to its own");
        }

        // The overlay over a red frame: invisible as made, partly white on the way, white at the end.
        [Test]
        public void TheCameraShowsTheFadeOverItsScene()
        {
            var target = new RenderTexture(kSize, kSize, 16);
            GameObject cameraObject = Make("Fade Camera");
            var camera = (Camera)cameraObject.AddComponent(typeof(Camera));
            camera.clearFlags = CameraClearFlags.SolidColor;
            camera.backgroundColor = Color.red;
            camera.targetTexture = target;
            cameraObject.AddComponent(typeof(GUILayer));
            TweenEngine.CreateFadeOverlay(TweenEngine.MakeScreenTexture(Color.white));
            var read = new Texture2D(kSize, kSize, TextureFormat.ARGB32, false);
            System.Func<Color32> centre = () =>
            {
                camera.Render();
                RenderTexture.active = target;
                read.ReadPixels(new Rect(0, 0, kSize, kSize), 0, 0, false);
                RenderTexture.active = null;
                return read.GetPixels32()[kSize / 2 * kSize + kSize / 2];
            };
            AreNear(new Color32(255, 0, 0, 255), centre(), "as made");
            TweenEngine.FadeScreenGoal(1f, 0.2f);
            TweenPlayer.Run(5);
            float alpha = PictureOf(TweenEngine.fadeOverlay).color.a;
            // A GUI texture's colour counts twice, its alpha too: grey 0.5 leaves the picture as it is.
            byte blend = (byte)(255 * System.Math.Min(1f, 2f * alpha) + 0.5f);
            AreNear(new Color32(255, blend, blend, 255), centre(), "halfway");
            TweenPlayer.Run(10);
            AreNear(new Color32(255, 255, 255, 255), centre(), "at the end");
            Object.DestroyImmediate(read);
            camera.targetTexture = null;
            Object.DestroyImmediate(target);
        }

        static void AreNear(Color32 expected, Color32 actual, string what)
        {
            Assert.AreEqual(expected.r, actual.r, 3, what + ": red");
            Assert.AreEqual(expected.g, actual.g, 3, what + ": green");
            Assert.AreEqual(expected.b, actual.b, 3, what + ": blue");
        }
    }
}
