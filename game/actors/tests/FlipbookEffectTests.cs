using NUnit.Framework;
using VarurIzorov;

namespace Morvask.Tests.Actors
{
    // A sheet of four tiles played on a cube facing the camera, read back frame by frame.
    [TestFixture]
    public class FlipbookEffectTests
    {
        readonly SceneMaker scene = new SceneMaker();

        [TearDown]
        public void ClearTheScene() { scene.Clear(); }

        [Test]
        public void TheSheetPlaysLeftToRightTopRowFirstThenTheObjectGoes()
        {
            var pixels = new Pixels(scene, 16, 16);
            pixels.Camera.transform.position = new Vector3(0f, 0f, -2f);
            var sheet = scene.Keep(new Texture2D(2, 2, TextureFormat.RGB24, false));
            sheet.filterMode = FilterMode.Point;
            sheet.SetPixels(new[] { Color.red, Color.green, Color.blue, Color.white });
            sheet.Apply();
            GameObject card = scene.Keep(GameObject.CreatePrimitive(PrimitiveType.Cube));
            card.renderer.material = Pixels.Textured();
            card.renderer.material.mainTexture = sheet;
            card.active = false;
            var flipbook = (FlipbookEffect)card.AddComponent(typeof(FlipbookEffect));
            flipbook.duration = 0.4f;
            flipbook.columns = 2;
            flipbook.rows = 2;
            flipbook.yawOffset = 0f;
            card.active = true;
            Color[] expected = { Color.blue, Color.white, Color.red, Color.green };
            int[] frames = { 2, 6, 5, 5 };
            for (int i = 0; i < expected.Length; i++)
            {
                scene.Run(frames[i]);
                Color centre = pixels.Read()[8 * 16 + 8];
                Assert.AreEqual(expected[i].r, centre.r, 0.05f, "tile " + i);
                Assert.AreEqual(expected[i].g, centre.g, 0.05f, "tile " + i);
                Assert.AreEqual(expected[i].b, centre.b, 0.05f, "tile " + i);
            }
            scene.Run(0.2f);
            Assert.IsTrue(card == null, "the object is gone when its time is over");
        }
    }
}
