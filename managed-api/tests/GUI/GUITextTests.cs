using System;
using NUnit.Framework;
using VarurIzorov;
using Object = VarurIzorov.Object;

namespace Ziruz.Testing.GUI
{
    // GUIText, GUILayer and Font through their internal calls, in a running player.
    [TestFixture]
    public class GUITextTests
    {
        GameObject m_Text;

        [SetUp]
        public void MakeText() { m_Text = new GameObject("text", typeof(GUIText)); }

        [TearDown]
        public void DestroyText()
        {
            if (m_Text != null)
                Object.DestroyImmediate(m_Text);
        }

        GUIText Text
        {
            get {
                return (GUIText)m_Text.GetComponent(typeof(GUIText));
            }
        }

        [Test]
        public void PropertiesAreStoredAsGiven()
        {
            GUIText text = Text;
            text.text = "Harbour \u00e9";
            text.anchor = TextAnchor.LowerRight;
            text.alignment = TextAlignment.Center;
            text.lineSpacing = 1.5f;
            text.tabSize = 2;
            text.pixelOffset = new Vector2(10, -3);
            Assert.AreEqual("Harbour \u00e9", text.text);
            Assert.AreEqual(TextAnchor.LowerRight, text.anchor);
            Assert.AreEqual(TextAlignment.Center, text.alignment);
            Assert.AreEqual(1.5f, text.lineSpacing);
            Assert.AreEqual(2f, text.tabSize);
            Assert.AreEqual(new Vector2(10, -3), text.pixelOffset);
        }

        [Test]
        public void WithoutAFontTheBuiltinFontServes()
        {
            Font font = Text.font;
            Assert.IsNotNull(font);
            Assert.AreEqual("Arial", font.name);
            Assert.AreSame(font, Resources.GetBuiltinResource(typeof(Font), "Arial.ttf"));
            Assert.IsTrue(font.HasCharacter('A'));
            Assert.IsTrue(font.HasCharacter('\u00e9'));
            Assert.IsFalse(font.HasCharacter('\u4e00'));
            Assert.IsNotNull(font.material);
        }

        [Test]
        public void MaterialIsTheElementsOwnCopy()
        {
            GUIText text = Text;
            Material shared = text.font.material;
            Material copy = text.material;
            Assert.IsNotNull(copy);
            Assert.AreNotSame(shared, copy);
            Assert.AreEqual(shared.name + " (Instance)", copy.name);
            Assert.AreSame(copy, text.material, "a second read gives the same copy");
            Assert.AreSame(shared, text.font.material, "the font keeps its material");

            text.material = shared;
            Material second = text.material;
            Assert.AreNotSame(shared, second);
            Assert.AreNotSame(copy, second, "a material set anew is copied again");
            Object.DestroyImmediate(copy);
            Object.DestroyImmediate(second);
        }

        [Test]
        public void WithoutAnyMaterialThereIsNoCopy()
        {
            GUIText text = Text;
            Font font = text.font;
            Material shared = font.material;
            font.material = null;
            try
            {
                PlayerProbe.TakeLog();
                Assert.IsNull(text.material);
                Assert.IsTrue(GUIPlayer.Logged("Couldn't load default font material!"));
                Assert.IsNull(font.material, "the font gains no material");
            }
            finally
            {
                font.material = shared;
            }
            Assert.IsNotNull(text.material, "with the font's material back there is one to copy");
            Object.DestroyImmediate(text.material);
        }

        [Test]
        public void FontNamesBelongToDynamicFontsOnly()
        {
            Font font = Text.font;
            PlayerProbe.TakeLog();
            font.fontNames = new[] { "DejaVu Sans" };
            Assert.IsTrue(GUIPlayer.Logged("Font.names can only be set for dynamic fonts."));
            Assert.AreEqual(0, font.fontNames.Length);
            font.fontNames = null;
        }

        [Test]
        public void DestroyedElementsRaise()
        {
            GUIText text = Text;
            Object.DestroyImmediate(m_Text);
            m_Text = null;
            Assert.Throws<NullReferenceException>(() =>
                                                  { string s = text.text; });
            Assert.Throws<NullReferenceException>(() => text.anchor = TextAnchor.MiddleCenter);
            Assert.Throws<NullReferenceException>(() =>
                                                  { Vector2 v = text.pixelOffset; });
        }

        [Test]
        public void LayerHitTestFindsTheTopmostText()
        {
            GameObject camera = new GameObject("camera");
            camera.AddComponent("Camera");
            GUILayer layer = (GUILayer)camera.AddComponent(typeof(GUILayer));
            // Anchored at its lower left corner in the screen's lower left corner.
            GUIText low = Text;
            low.text = "MMMM";
            low.anchor = TextAnchor.LowerLeft;
            GameObject above = new GameObject("above", typeof(GUIText));
            GUIText high = (GUIText)above.GetComponent(typeof(GUIText));
            high.text = "MMMM";
            high.anchor = TextAnchor.LowerLeft;
            above.transform.position = new Vector3(0, 0, 1);
            Assert.IsNull(layer.HitTest(new Vector3(5, 5, 0)), "new elements join at the next GUI render");
            PlayerProbe.RenderCameras();

            Assert.AreSame(high, layer.HitTest(new Vector3(5, 5, 0)));
            above.layer = 2;
            Assert.AreSame(low, layer.HitTest(new Vector3(5, 5, 0)), "layer 2 is never hit");
            Assert.IsNull(layer.HitTest(new Vector3(5, 500, 0)));
            Assert.IsNull(layer.HitTest(new Vector3(-1, 5, 0)), "outside the viewport");
            Object.DestroyImmediate(above);
            Object.DestroyImmediate(camera);
        }
    }
}
