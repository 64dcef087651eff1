using NUnit.Framework;
using VarurIzorov;

namespace Morvask.UIKit.Tests
{
    // Sprites of the packed level, listed there before the UI manager and the camera, so they wake
    // first: each is ready to draw once the level is loaded, without anything playing it.
    [TestFixture]
    public class LevelLoadTests : UIKitFixture
    {
        static T Loaded<T>(string name) where T : Component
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
    }
}
