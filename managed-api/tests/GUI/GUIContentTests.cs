using NUnit.Framework;
using VarurIzorov;

namespace Ziruz.Testing
{
    [TestFixture]
    public class GUIContentTests
    {
        [Test]
        public void ANewContentHasEmptyTextsAndANullTextHashesToZero()
        {
            var content = new GUIContent();
            Assert.AreEqual("", content.text);
            Assert.AreEqual("", content.tooltip);
            Assert.IsNull(content.image);
            Assert.IsNull(new GUIContent((string)null).text);
            Assert.AreEqual(0, GUIPassContent.Hash(new GUIContent((string)null)));
            Assert.AreEqual(0, GUIPassContent.Hash(content));
            Assert.AreEqual(GUIPassContent.Hash(new GUIContent("OK")),
                            GUIPassContent.Hash(new GUIContent("OK", "tip")));
            Assert.AreNotEqual(0, GUIPassContent.Hash(new GUIContent("OK")));
        }

        [Test]
        public void TheTextTemporaryIsOneObjectThatKeepsTheLastText()
        {
            GUIContent a = GUIPassContent.Temp("a"), b = GUIPassContent.Temp("b");
            Assert.AreSame(a, b);
            Assert.AreEqual("b", a.text);
            Assert.IsNull(a.image);
            GUIContent[] many = GUIPassContent.TempArray(new[] { "x", "y" });
            Assert.AreEqual("y", many[1].text);
            Assert.AreNotSame(many[0], many[1]);
        }

        [Test]
        public void ACopyTakesAllThreeFields()
        {
            var copy = new GUIContent(new GUIContent("t", (Texture)null, "tip"));
            Assert.AreEqual("t", copy.text);
            Assert.AreEqual("tip", copy.tooltip);
            Assert.Throws<System.NullReferenceException>(() => new GUIContent((GUIContent)null));
        }
    }

    [TestFixture]
    public class RectOffsetTests
    {
        [Test]
        public void OffsetsGrowAndShrinkRectangles()
        {
            var offset = new RectOffset(1, 2, 3, 4);
            var r = new Rect(10, 10, 100, 100);
            Assert.AreEqual(new Rect(9, 7, 103, 107), offset.Add(r));
            Assert.AreEqual(new Rect(11, 13, 97, 93), offset.Remove(r));
            Assert.AreEqual(new Rect(10, 10, 100, 100), r);
            Assert.AreEqual(3, offset.horizontal);
            Assert.AreEqual(7, offset.vertical);
            StringAssert.Contains("1", offset.ToString());
        }

        [Test]
        public void AStyleCopiesAssignedOffsetsIntoItsOwn()
        {
            var style = new GUIStyle();
            RectOffset own = style.margin;
            var given = new RectOffset(5, 6, 7, 8);
            style.margin = given;
            Assert.AreSame(own, style.margin);
            Assert.AreEqual(6, style.margin.right);
            given.left = 99;
            Assert.AreEqual(5, style.margin.left);
            var copy = new GUIStyle(style);
            Assert.AreNotSame(style.margin, copy.margin);
            Assert.AreEqual(8, copy.margin.bottom);
        }

        [Test]
        public void AStateAssignsBackgroundAndColourOnly()
        {
            var a = new GUIStyleState();
            Assert.AreEqual(new Color(0, 0, 0, 1), a.textColor);
            var b = new GUIStyleState();
            b.textColor = Color.red;
            a.Assign(b);
            Assert.AreEqual(Color.red, a.textColor);
        }
    }

    // The content's internal members, as the controls reach them.
    static class GUIPassContent
    {
        const System.Reflection.BindingFlags kAll = System.Reflection.BindingFlags.Static |
                                                    System.Reflection.BindingFlags.Instance |
                                                    System.Reflection.BindingFlags.NonPublic;

        public static int Hash(GUIContent content)
        {
            return (int)typeof(GUIContent).GetProperty("hash", kAll).GetValue(content, null);
        }

        public static GUIContent Temp(string text)
        {
            return (GUIContent) typeof(GUIContent)
                .GetMethod("Temp", kAll, null, new[] { typeof(string) }, null)
                .Invoke(null, new object[] { text });
        }

        public static GUIContent[] TempArray(string[] texts)
        {
            return (GUIContent[]) typeof(GUIContent)
                .GetMethod("Temp", kAll, null, new[] { typeof(string[]) }, null)
                .Invoke(null, new object[] { texts });
        }
    }
}
