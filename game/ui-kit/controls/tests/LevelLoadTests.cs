using NUnit.Framework;
using VarurIzorov;

namespace Morvask.UIKit.Tests
{
    // Sprites and texts of the packed level, listed there before the UI manager and the camera, so
    // they wake first: each is ready to draw once the level is loaded, without anything playing or
    // setting it again.
    [TestFixture]
    public class LevelLoadTests : UIKitFixture
    {
        static T Loaded<T>(string name)
            where T : Component
        {
            GameObject gameObject = GameObject.Find(name);
            Assert.IsNotNull(gameObject, name + " is in the level");
            return (T)gameObject.GetComponent(typeof(T));
        }

        [Test]
        public void APlainStateSpriteShowsTheFirstFrameOfItsFirstState()
        {
            var backdrop = Loaded<StateSprite>("Level Backdrop");
            Assert.IsNull(backdrop.CurAnim, "nothing played it");
            Rect panel = UIKitPlayer.Cell("panel").texRect;
            Assert.AreEqual(panel.x, backdrop.ShownUV.x, 1e-6f);
            Assert.AreEqual(panel.y, backdrop.ShownUV.y, 1e-6f);
            Assert.AreEqual(panel.width, backdrop.ShownUV.width, 1e-6f);
            Assert.AreEqual(panel.height, backdrop.ShownUV.height, 1e-6f);

            Vector3 away = backdrop.transform.position, spot = new Vector3(-100, 80, 0);
            backdrop.transform.position = spot;
            Color32 shown = UIKitPlayer.PixelAt(spot);
            backdrop.transform.position = away;
            Color32 cell = ((Texture2D)UIKitPlayer.Atlas.mainTexture).GetPixelBilinear(panel.center.x, panel.center.y);
            Assert.AreEqual(cell.r, shown.r, 2, "red of the panel cell");
            Assert.AreEqual(cell.g, shown.g, 2, "green of the panel cell");
            Assert.AreEqual(cell.b, shown.b, 2, "blue of the panel cell");
        }

        [Test]
        public void TextsWokenBeforeTheUIManagerTakeItsFontAndCamera()
        {
            var cases = new[] {
                new { name = "Level Caption", text = "Loaded" },
                new { name = "Awake Caption", text = CaptionInAwake.Caption },
            };
            foreach (var c in cases)
            {
                var caption = Loaded<SpriteText>(c.name);
                Assert.AreSame(UIKitPlayer.Manager.fallbackFontDefinition, caption.fontAsset, c.name);
                Assert.IsNotNull(caption.Font, c.name);
                Assert.AreSame(UIKitPlayer.Atlas, caption.renderer.sharedMaterial,
                               c.name + ": the manager's font material");
                Assert.AreEqual(c.text, caption.DisplayString, c.name);
                Assert.AreSame(UIKitPlayer.UICamera, caption.RenderCamera, c.name);
                Assert.AreEqual(1, caption.WorldUnitsPerScreenPixel, 1e-4f,
                                c.name + ": measured against the UI camera");
                Assert.AreEqual(caption.GetWorldWidth(c.text), caption.TotalWidth, 1e-3f, c.name);
                Assert.That(caption.TotalWidth, Is.GreaterThan(10), c.name + ": laid out at its pixel size");
            }
        }
    }
}
