using System;
using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using System.Threading;
using NUnit.Framework;

namespace Morvask.RestKit.Tests
{
    [TestFixture]
    public class JsonWriterTests
    {
        // Each text and what Python's json.dumps(text, ensure_ascii=True) gives for it.
        [TestCase("", "\"\"")]
        [TestCase("plain", "\"plain\"")]
        [TestCase("quote\" back\\ slash/ tab\t nl\n cr\r ff\f bs\b",
                  "\"quote\\\" back\\\\ slash/ tab\\t nl\\n cr\\r ff\\f bs\\b\"")]
        [TestCase("\u0000\u0001\u001f ~", "\"\\u0000\\u0001\\u001f ~\"")]
        [TestCase("caf\u00e9 \u00fc\u00df", "\"caf\\u00e9 \\u00fc\\u00df\"")]
        [TestCase("\u20ac \u4e2d\u6587 \uffff", "\"\\u20ac \\u4e2d\\u6587 \\uffff\"")]
        [TestCase("\U0001f600", "\"\\ud83d\\ude00\"")]
        [TestCase("\u2028\u2029", "\"\\u2028\\u2029\"")]
        [TestCase("<tag attr='1'>&amp;</tag>", "\"<tag attr='1'>&amp;</tag>\"")]
        [TestCase("\"\\\u0001", "\"\\\"\\\\\\u0001\"")]
        public void TextsEncodeAsPythonsAsciiJson(string text, string expected)
        {
            Assert.AreEqual(expected, RkJson.encode(text));
        }

        [Test]
        public void DeleteIsEscapedThoughAscii() { Assert.AreEqual("\"\\u007f\"", RkJson.encode("\u007f")); }

        public static readonly object[] kNumbers = {
            new object[] { 1.5, "1.5" },
            new object[] { 0.1, "0.1" },
            new object[] { 1.0 / 3, "0.333333333333333" },
            new object[] { 1e20, "1E+20" },
            new object[] { -2.5e-7, "-2.5E-07" },
            new object[] { 0.1f, "0.1" },
            new object[] { 1.5f, "1.5" },
            new object[] { 42, "42" },
            new object[] { -7L, "-7" },
            new object[] { 123456789012345678UL, "123456789012345678" },
            new object[] { (byte)200, "200" },
            new object[] { 2.25m, "2.25" },
            new object[] { double.NaN, "null" },
            new object[] { double.PositiveInfinity, "null" },
            new object[] { float.NegativeInfinity, "null" },
        };

        [TestCaseSource("kNumbers")]
        public void NumbersUseThePointInAnyCulture(object number, string expected)
        {
            CultureInfo before = Thread.CurrentThread.CurrentCulture;
            Thread.CurrentThread.CurrentCulture = new CultureInfo("de-DE");
            try
            {
                Assert.AreEqual(expected, RkJson.encode(number));
            }
            finally
            {
                Thread.CurrentThread.CurrentCulture = before;
            }
        }

        [Test]
        public void CollectionsKeepTheirOrderAndWriteNoWhitespace()
        {
            var table = new Dictionary<string, object>();
            table["z"] = new List<object> { 1, "two", null, true, false, 'c' };
            table["a"] = new Dictionary<string, object>();
            table["m"] = new ArrayList();
            Assert.AreEqual("{\"z\":[1,\"two\",null,true,false,\"c\"],\"a\":{},\"m\":[]}", RkJson.encode(table));
            var hashed = new Hashtable();
            hashed[3] = new int[] { 4, 5 };
            Assert.AreEqual("{\"3\":[4,5]}", RkJson.encode(hashed));
            Assert.AreEqual("null", RkJson.encode(null));
        }

        [Test]
        public void DatesAreSecondsFromTheEpochOnTheirOwnClock()
        {
            Assert.AreEqual("\"86401.5\"", RkJson.encode(new DateTime(1970, 1, 2, 0, 0, 1, 500, DateTimeKind.Local)));
            Assert.AreEqual("\"0\"", RkJson.encode(new DateTime(1970, 1, 1, 0, 0, 0, DateTimeKind.Utc)));
        }

        class Sample
        {
            public int Auto { get; set; }
            string hidden = "h";
            public double value = 0.5;
            public Sample inner;
            public string Shout
            {
                get {
                    return hidden.ToUpperInvariant();
                }
            }
            public string this[int i]
            {
                get { return "indexed"; }
            }
        }

        [Test]
        public void OtherObjectsWritePropertiesThenFields()
        {
            var sample = new Sample { Auto = 3, inner = new Sample() };
            Assert.AreEqual("{\"Auto\":3,\"Shout\":\"H\",\"hidden\":\"h\",\"value\":0.5," +
                                "\"inner\":{\"Auto\":0,\"Shout\":\"H\",\"hidden\":\"h\",\"value\":0.5,\"inner\":null}}",
                            RkJson.encode(sample));
        }

        [Test]
        public void CyclesAndDeepGraphsAreRefusedAndLogged()
        {
            RestKitPlayer.ForgetTheLog();
            var loop = new List<object> { 1 };
            loop.Add(new Dictionary<string, object> { { "back", loop } });
            Assert.IsNull(RkJson.encode(loop));
            Assert.AreEqual(1, RestKitPlayer.Logged("holds itself").Length);

            var sample = new Sample();
            sample.inner = sample;
            Assert.IsNull(RkJson.encodeOrLog(sample));
            Assert.AreEqual(2, RestKitPlayer.Logged("holds itself").Length);
            Assert.AreEqual(1, RestKitPlayer.Logged("could not encode the value as JSON").Length);

            object deep = 1;
            for (int i = 0; i < RkJsonWriter.kMaxDepth; ++i)
                deep = new List<object> { deep };
            Assert.AreEqual(new string('[', 512) + "1" + new string(']', 512), RkJson.encode(deep));
            Assert.IsNull(RkJson.encode(new List<object> { deep }));
            Assert.AreEqual(1, RestKitPlayer.Logged("nests deeper than 512").Length);

            var shared = new List<object>();
            Assert.AreEqual("[[],[]]", RkJson.encode(new List<object> { shared, shared }), "a repeat is no cycle");
        }

        [Test]
        public void DecodedValuesEncodeBackToTheirText()
        {
            const string json = "{\"name\":\"caf\\u00e9\",\"list\":[1,2.5,-3,true,null,{\"x\":\"\\\"\"}],\"empty\":{}}";
            Assert.AreEqual(json, RkJson.ToJsonText((IDictionary)RkJson.decode(json, true)));
            Assert.AreEqual("[1,\"a\"]", RkJson.ToJsonText(RkJson.JsonToArrayList("[1,\"a\"]")));
        }
    }
}
