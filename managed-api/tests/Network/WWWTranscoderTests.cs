using System.Reflection;
using System.Text;
using NUnit.Framework;
using VarurIzorov;

namespace Ziruz.Testing
{
    // The transcoder is internal: its members are reached by name.
    static class Transcoder
    {
        static readonly System.Type kType = typeof(WWW).Assembly.GetType("VarurIzorov.WWWTranscoder");

        public static object Call(string name, params object[] arguments)
        {
            System.Type[] types = System.Array.ConvertAll(arguments, a => a.GetType());
            return kType.GetMethod(name, BindingFlags.Public | BindingFlags.Static, null, types, null)
                .Invoke(null, arguments);
        }
    }

    [TestFixture]
    public class WWWTranscoderTests
    {
        [TestCase("a b", "a+b")]
        [TestCase("\u00e9", "%c3%a9")]
        [TestCase("a&b=c%d+e", "a%26b%3dc%25d%2be")]
        [TestCase("\u007f\u0000\u001f~", "%7f%00%1f%7e")]
        [TestCase("safe-._!*()", "safe-._!*()")]
        public void URLEncodeEscapesInLowerCase(string input, string expected)
        {
            Assert.AreEqual(expected, Transcoder.Call("URLEncode", input));
        }

        [TestCase("\u00e9", "=C3=A9")]
        [TestCase("a b", "a_b")]
        [TestCase("a=b?c_d", "a=3Db=3Fc=5Fd")]
        [TestCase("say \"hi\"", "say_=22hi=22")]
        public void QPEncodeEscapesInUpperCase(string input, string expected)
        {
            Assert.AreEqual(expected, Transcoder.Call("QPEncode", input));
        }

        [TestCase("%4", "%4")]
        [TestCase("%41", "A")]
        [TestCase("%zz1", "?1")]
        [TestCase("%Gb", "?")]
        [TestCase("+", " ")]
        [TestCase("%%41", "?1")]
        [TestCase("%c3%a9", "\u00e9")]
        public void URLDecodeNeverThrows(string input, string expected)
        {
            Assert.AreEqual(expected, Transcoder.Call("URLDecode", input));
        }

        [TestCase("=C3=A9_x", "\u00e9 x")]
        [TestCase("=4", "=4")]
        public void QPDecodeUndoesQPEncode(string input, string expected)
        {
            Assert.AreEqual(expected, Transcoder.Call("QPDecode", input));
        }

        [Test]
        public void SevenBitCleanMeansPrintableAscii()
        {
            Assert.IsTrue((bool)Transcoder.Call("SevenBitClean", new byte[0]));
            Assert.IsTrue((bool)Transcoder.Call("SevenBitClean", "plain text ~"));
            Assert.IsFalse((bool)Transcoder.Call("SevenBitClean", "tab\there"));
            Assert.IsFalse((bool)Transcoder.Call("SevenBitClean", "\u00e9"));
        }

        [Test]
        public void EveryByteSurvivesARoundTrip()
        {
            byte[] all = new byte[256];
            for (int i = 0; i < 256; i++)
                all[i] = (byte)i;
            byte[] url = (byte[])Transcoder.Call("URLEncode", all);
            byte[] qp = (byte[])Transcoder.Call("QPEncode", all);
            CollectionAssert.AreEqual(all, (byte[])Transcoder.Call("URLDecode", url));
            CollectionAssert.AreEqual(all, (byte[])Transcoder.Call("QPDecode", qp));
            Assert.IsTrue((bool)Transcoder.Call("SevenBitClean", url));
        }

        [Test]
        public void EscapeURLKeepsNullEmptyAndUnescapedInstances()
        {
            Assert.IsNull(WWW.EscapeURL(null));
            Assert.AreEqual("", WWW.EscapeURL(""));
            Assert.AreEqual("a%2fb+c", WWW.EscapeURL("a/b c"));
            Assert.IsNull(WWW.UnEscapeURL(null));
            string plain = "a b";
            Assert.AreSame(plain, WWW.UnEscapeURL(plain));
            Assert.AreEqual("a/b c", WWW.UnEscapeURL("a%2fb+c"));
            Assert.AreEqual("\u00e9", WWW.UnEscapeURL("%e9", Encoding.GetEncoding("iso-8859-1")));
        }
    }
}
