using System;
using NUnit.Framework;
using VarurIzorov;

namespace Ziruz.Testing.Cameras
{
    [TestFixture]
    public class LensFlareTests : SceneFixture
    {
        // The packed flare "flares/spot": one white element of 20 % at its source, taking the
        // source's colour and brightness.
        [Test]
        public void ScriptsSetTheFlareItsColourAndBrightnessThatTheCameraDraws()
        {
            Camera camera = MakeCamera("Camera", new Vector3(0, 0, -5));
            camera.gameObject.AddComponent("FlareLayer");
            var flare = Resources.Load("flares/spot") as Flare;
            Assert.IsNotNull(flare, "the packed flare loads");
            LensFlare source = Make("Source", new Vector3(0, 0, 5), typeof(LensFlare)).GetComponent<LensFlare>();
            Assert.IsNull(source.flare);
            Assert.AreEqual(1f, source.brightness);
            Assert.AreEqual(new Color(1, 1, 1, 0), source.color);
            source.flare = flare;
            source.brightness = 0.5f;
            source.color = new Color(1, 0.5f, 0.25f, 1);
            Assert.AreSame(flare, source.flare);
            Assert.AreEqual(0.5f, source.brightness);
            Assert.AreEqual(new Color(1, 0.5f, 0.25f, 1), source.color);
            // Each render fades it in by three frame times: it is full after a third of a second's worth.
            for (float shown = 0; shown < 1f / 3; shown += Time.deltaTime)
                camera.Render();
            camera.Render();
            Color centre = CameraPlayer.ReadScreen()[32 * 64 + 32];
            Assert.That(Math.Abs(centre.r - 0.5f), Is.LessThan(0.02f), "red " + centre);
            Assert.That(Math.Abs(centre.g - 0.25f), Is.LessThan(0.02f), "green " + centre);
            Assert.That(Math.Abs(centre.b - 0.125f), Is.LessThan(0.02f), "blue " + centre);
            source.flare = null;
            camera.Render();
            Assert.AreEqual(Color.black, CameraPlayer.ReadScreen()[32 * 64 + 32], "without its asset nothing draws");
        }

        [Test]
        public void ADestroyedLensFlareRaisesNullReferenceException()
        {
            LensFlare source = Make("Source", Vector3.zero, typeof(LensFlare)).GetComponent<LensFlare>();
            VarurIzorov.Object.DestroyImmediate(source);
            Assert.Throws<NullReferenceException>(() =>
                                                  { float b = source.brightness; });
            Assert.Throws<NullReferenceException>(() => source.color = Color.red);
            Assert.Throws<NullReferenceException>(() => source.flare = null);
        }
    }
}
