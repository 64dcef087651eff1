using System.Collections.Generic;
using NUnit.Framework;
using VarurIzorov;

namespace Morvask.UIKit.Tests
{
    // The game's own small controls on the kit, the sprite-sheet animator and the touch pad, and the
    // kit's still sprite of a pixel region.
    [TestFixture]
    public class GameControlTests : UIKitFixture
    {
        // A 4 x 2 sheet played once over 1.6 s: eight cells of 0.2 s, the top row first, and the
        // last cell stays.
        [Test]
        public void ASheetPlaysItsCellsRowByRowFromTheTopAndKeepsTheLast()
        {
            GameObject sheet = Keep(GameObject.CreatePrimitive(PrimitiveType.Cube));
            var animator = (SpriteSheetAnimator)sheet.AddComponent(typeof(SpriteSheetAnimator));
            animator.columns = 4;
            animator.rows = 2;
            animator.Play(1.6f, false);
            Assert.IsTrue(animator.IsPlaying);
            var shown = new List<Vector2>();
            for (int frame = 0; frame < 100; ++frame)
            {
                Vector2 offset = sheet.renderer.material.mainTextureOffset;
                if (shown.Count == 0 || shown[shown.Count - 1] != offset)
                    shown.Add(offset);
                UIKitPlayer.Run(1);
            }
            CollectionAssert.AreEqual(
                new[] {
                    new Vector2(0, 0.5f),
                    new Vector2(0.25f, 0.5f),
                    new Vector2(0.5f, 0.5f),
                    new Vector2(0.75f, 0.5f),
                    new Vector2(0, 0),
                    new Vector2(0.25f, 0),
                    new Vector2(0.5f, 0),
                    new Vector2(0.75f, 0),
                },
                shown);
            Assert.AreEqual(new Vector2(0.25f, 0.5f), sheet.renderer.material.mainTextureScale);
            Assert.IsFalse(animator.IsPlaying, "a single cycle ends");
        }

        [Test]
        public void ThePadOwnsItsFractionOfTheScreenAndRecentresItsKnobOnce()
        {
            var pad = Keep(new GameObject("Pad"));
            pad.active = false;
            var sprite = (StateSprite)pad.AddComponent(typeof(StateSprite));
            sprite.width = 80;
            sprite.height = 60;
            var knob = Keep(new GameObject("Knob"));
            knob.transform.parent = pad.transform;
            var knobSprite = (StateSprite)knob.AddComponent(typeof(StateSprite));
            knobSprite.width = 20;
            knobSprite.height = 20;
            var area = (TouchPadArea)pad.AddComponent(typeof(TouchPadArea));
            area.knob = knob.transform;
            area.areaWidth = 0.5f;
            pad.active = true;
            UIKitPlayer.Run(1);
            Assert.AreEqual(new Vector2(40, 30), area.BaseHalfSize);
            Assert.AreEqual(new Vector2(10, 10), area.KnobHalfSize);
            Assert.IsFalse(pad.renderer.enabled, "hidden at start");
            Assert.IsTrue(area.Contains(Camera.GetScreenWidth() * 0.49f, 10), "inside at 49 %");
            Assert.IsFalse(area.Contains(Camera.GetScreenWidth() * 0.5f, 10), "the bound itself is outside");
            area.SetVisible(true);
            Assert.IsTrue(knob.renderer.enabled, "the knob shows with the pad");
            Assert.AreEqual(new Vector3(0, 0, 1), knob.transform.localPosition);
            knob.transform.localPosition = new Vector3(5, 5, 1);
            area.SetVisible(true);
            Assert.AreEqual(new Vector3(5, 5, 1), knob.transform.localPosition, "already shown: the knob stays");
        }

        [TestCase(0, 255, 256, 256, 0, 0, 1, 1)]
        [TestCase(128, 255, 128, 64, 0.50196f, 0, 0.5f, 0.25f)]
        public void APixelRegionTurnsItsRectangleIntoUVs(int x, int y, int w, int h, float u, float v, float uw,
                                                         float vh)
        {
            var texture = Keep(new Texture2D(256, 256, TextureFormat.ARGB32, false));
            var material = Keep(new Material(Shader.Find("Kit/Sprite")));
            material.mainTexture = texture;
            PixelRegionSprite sprite = PixelRegionSprite.Create("Region", new Vector3(5000, 0, 0));
            Keep(sprite.gameObject);
            sprite.Setup(10, 10, new Vector2(x, y), new Vector2(w, h), material);
            sprite.Start();
            Rect shown = sprite.ShownUV;
            Assert.AreEqual(u, shown.x, 1e-4f);
            Assert.AreEqual(v, shown.y, 1e-4f);
            Assert.AreEqual(uw, shown.width, 1e-4f);
            Assert.AreEqual(vh, shown.height, 1e-4f);
            Assert.AreEqual(-1, sprite.FindAnimIndex("anything"));
            Assert.AreEqual(new Vector2(w, h), sprite.NaturalPixelSize());
        }

        // The region of the right half of a two-coloured texture shows only that half's colour.
        [Test]
        public void APixelRegionShowsItsPartOfTheTexture()
        {
            var texture = Keep(new Texture2D(8, 4, TextureFormat.ARGB32, false));
            var pixels = new Color[32];
            for (int i = 0; i < pixels.Length; ++i)
                pixels[i] = i % 8 < 4 ? Color.red : Color.blue;
            texture.SetPixels(pixels);
            texture.filterMode = FilterMode.Point;
            texture.Apply();
            var material = Keep(new Material(Shader.Find("Kit/Sprite")));
            material.mainTexture = texture;
            PixelRegionSprite sprite = PixelRegionSprite.Create("Region", new Vector3(0, 0, 0));
            Keep(sprite.gameObject);
            sprite.Setup(40, 40, new Vector2(4, 3), new Vector2(4, 4), material);
            sprite.Start();
            UIKitPlayer.Run(1);
            Color32 centre = UIKitPlayer.PixelAt(Vector3.zero);
            Assert.AreEqual(new Color32(0, 0, 255, 255).b, centre.b);
            Assert.AreEqual(0, centre.r, "none of the red half");
        }
    }
}
