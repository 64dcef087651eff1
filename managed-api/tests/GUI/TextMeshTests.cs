using System;
using NUnit.Framework;
using VarurIzorov;
using Object = VarurIzorov.Object;

namespace Ziruz.Testing.GUI
{
    // TextMesh through its internal calls, in a running player.
    [TestFixture]
    public class TextMeshTests
    {
        [Test]
        public void PropertiesAreStoredAndTheFontStaysUnset()
        {
            GameObject sign = new GameObject("sign", typeof(TextMesh));
            TextMesh text = (TextMesh)sign.GetComponent(typeof(TextMesh));
            Assert.IsNull(text.font, "no font of its own: the built-in one lays it out");
            Assert.AreEqual(1f, text.characterSize);
            Assert.AreEqual(4f, text.tabSize);
            text.text = "To the pier";
            text.anchor = TextAnchor.LowerCenter;
            text.alignment = TextAlignment.Right;
            text.characterSize = 0.5f;
            text.offsetZ = -1;
            text.lineSpacing = 2;
            Assert.AreEqual("To the pier", text.text);
            Assert.AreEqual(TextAnchor.LowerCenter, text.anchor);
            Assert.AreEqual(TextAlignment.Right, text.alignment);
            Assert.AreEqual(0.5f, text.characterSize);
            Assert.AreEqual(-1f, text.offsetZ);
            Assert.AreEqual(2f, text.lineSpacing);
            Font font = (Font)Resources.GetBuiltinResource(typeof(Font), "Arial.ttf");
            text.font = font;
            Assert.AreSame(font, text.font);

            Object.DestroyImmediate(sign);
            Assert.Throws<NullReferenceException>(() =>
                                                  { string s = text.text; });
        }
    }
}
