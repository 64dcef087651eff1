using System.Threading;
using NUnit.Framework;
using VarurIzorov;

namespace Ziruz.Testing.Graphics
{
    // The test's environment names two synthetic cameras, "Desk" and "Front" (front-facing), after
    // whatever cameras the machine has.
    [TestFixture]
    public class WebCamTextureTests
    {
        [Test]
        public void TheConstructorsRequestWhatTheyAreGiven()
        {
            var plain = new WebCamTexture();
            Assert.AreEqual(WebCamTexture.devices[0].name, plain.deviceName, "an empty name reads as the first camera");
            Assert.AreEqual(0, plain.requestedWidth);
            Assert.AreEqual(0, plain.requestedHeight);
            Assert.AreEqual(0f, plain.requestedFPS);
            Assert.IsFalse(plain.isPlaying);

            var sized = new WebCamTexture(640, 480);
            Assert.AreEqual(640, sized.requestedWidth);
            Assert.AreEqual(480, sized.requestedHeight);
            Assert.AreEqual(0f, sized.requestedFPS);

            var full = new WebCamTexture("Front", 192, 144, 30);
            Assert.AreEqual("Front", full.deviceName);
            Assert.AreEqual(30f, full.requestedFPS);
            full.requestedFPS = 12.5f;
            full.deviceName = "Desk";
            Assert.AreEqual(12.5f, full.requestedFPS);
            Assert.AreEqual("Desk", full.deviceName);
            foreach (Object texture in new Object[] { plain, sized, full })
                Object.DestroyImmediate(texture);
        }

        [Test]
        public void DevicesListTheCamerasWithTheirFacing()
        {
            WebCamDevice[] devices = WebCamTexture.devices;
            Assert.GreaterOrEqual(devices.Length, 2);
            WebCamDevice desk = devices[devices.Length - 2], front = devices[devices.Length - 1];
            Assert.AreEqual("Desk", desk.name);
            Assert.IsFalse(desk.isFrontFacing);
            Assert.AreEqual("Front", front.name);
            Assert.IsTrue(front.isFrontFacing);
        }

        [Test]
        public void APlayingCameraGivesItsPicture()
        {
            var camera = new WebCamTexture("Desk", 192, 144);
            Assert.IsNull(camera.GetPixels(0, 0, -1, 4), "a negative block");
            camera.GetPixel(0, 0);
            Assert.IsTrue(TexturePlayer.Logged("Cannot get pixels when webcam is not running"));

            camera.Play();
            Assert.IsTrue(camera.isPlaying);
            // The first frame sizes the picture, the next fills it.
            Assert.IsTrue(RunUntilUpdated(camera));
            Assert.IsTrue(RunUntilUpdated(camera));
            Assert.AreEqual(192, camera.width);
            Assert.AreEqual(144, camera.height);

            Color[] all = camera.GetPixels();
            Assert.AreEqual(192 * 144, all.Length);
            Assert.AreEqual(camera.GetPixels(0, 0, 192, 144), all);
            Color32[] bytes = camera.GetPixels32();
            Assert.AreEqual(192 * 144, bytes.Length);
            // Frame n shows blue x + 3n, green y + 5n and red n, each modulo 256.
            int n = bytes[0].r;
            Assert.AreEqual(new Color32((byte)n, (byte)(7 + 5 * n), (byte)(11 + 3 * n), 255), bytes[7 * 192 + 11]);
            Assert.AreEqual(bytes[7 * 192 + 11].b / 255f, all[7 * 192 + 11].b, 1e-6f);

            var reused = new Color32[192 * 144];
            Assert.AreSame(reused, camera.GetPixels32(reused));
            Assert.IsNull(camera.GetPixels32(new Color32[3]));
            Assert.IsTrue(
                TexturePlayer.Logged("Input color array length needs to match width * height, but 3 != 192 * 144"));

            camera.Stop();
            Assert.IsFalse(camera.isPlaying);
            Object.DestroyImmediate(camera);
            Assert.Throws<System.NullReferenceException>(() => camera.Play());
        }

        static bool RunUntilUpdated(WebCamTexture camera)
        {
            for (int attempt = 0; attempt < 2500; ++attempt)
            {
                PlayerProbe.RunFrames(1, 0.02f);
                if (camera.didUpdateThisFrame)
                    return true;
                Thread.Sleep(2);
            }
            return false;
        }
    }
}
