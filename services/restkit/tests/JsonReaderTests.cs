using System;
using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using System.IO;
using System.Linq;
using System.Text;
using System.Threading;
using Newtonsoft.Json;
using Newtonsoft.Json.Linq;
using NUnit.Framework;

namespace Morvask.RestKit.Tests
{
    [TestFixture]
    public class JsonReaderTests
    {
        // Plain values as Newtonsoft.Json writes them, so that a decoded tree reads as one text.
        static string Show(object value) { return JsonConvert.SerializeObject(value); }

        [TestCase("[1,2,]", "[1.0,2.0]")]
        [TestCase("[,1]", "[1.0]")]
        [TestCase("[1 2]", "[1.0,2.0]")]
        [TestCase("{,\"a\":1,,}", "{\"a\":1.0}")]
        [TestCase("{\"a\":}", "{\"a\":null}")]
        [TestCase("{\"a\":1,\"a\":2}", "{\"a\":2.0}")]
        [TestCase("tru", null)]
        [TestCase("nul", null)]
        [TestCase("true   and more", "true")]
        [TestCase("false", "false")]
        [TestCase("null", null)]
        [TestCase(" \t\r\n 5 ", "5.0")]
        [TestCase("[1] trailing ] text", "[1.0]")]
        [TestCase("\"\\u00e9\"", "\"\u00e9\"")]
        [TestCase("\"\\u00E9\\ud83d\\ude00\"", "\"\u00e9\U0001f600\"")]
        [TestCase("\"\\u00\"", null)]
        [TestCase("\"\\u00zz\"", null)]
        [TestCase("\"a\\qb\\/c\"", "\"ab/c\"")]
        [TestCase("\"\\\"\\\\\\b\\f\\n\\r\\t\"", "\"\\\"\\\\\\b\\f\\n\\r\\t\"")]
        [TestCase("\"open", null)]
        [TestCase("\"ends in a backslash\\", null)]
        [TestCase("[:]", null)]
        [TestCase("[}]", null)]
        [TestCase("[1", null)]
        [TestCase("{\"a\" 1}", null)]
        [TestCase("{1:2}", null)]
        [TestCase("{\"a\":1", null)]
        [TestCase("+1", null)]
        [TestCase(".5", null)]
        [TestCase("\f1", null)]
        [TestCase("", null)]
        [TestCase("-1.5e3", "-1500.0")]
        [TestCase("{\"list\":[{\"x\":[]},{}],\"t\":true,\"n\":null}",
                  "{\"list\":[{\"x\":[]},{}],\"t\":true,\"n\":null}")]
        public void DecodesAsTheKitReadsJson(string json, string expected)
        {
            object value = RkJson.decode(json, true);
            Assert.AreEqual(expected, value == null ? null : Show(value), json);
        }

        [Test]
        public void TheFlavourChoosesTheCollections()
        {
            const string json = "{\"a\":[{\"b\":1}]}";
            var generic = (Dictionary<string, object>)RkJson.decode(json, true);
            Assert.IsInstanceOf<List<object>>(generic["a"]);
            Assert.IsInstanceOf<Dictionary<string, object>>(((List<object>)generic["a"])[0]);
            var untyped = (Hashtable)RkJson.decode(json, false);
            Assert.IsInstanceOf<ArrayList>(untyped["a"]);
            Assert.IsInstanceOf<Hashtable>(((ArrayList)untyped["a"])[0]);
            Assert.AreEqual(1.0, ((Hashtable)((ArrayList)untyped["a"])[0])["b"]);
        }

        [TestCase("-")]
        [TestCase("1e")]
        [TestCase("[1-2]")]
        [TestCase("{\"a\":1.2.3}")]
        [TestCase("1e400")]
        public void ANumberStretchThatIsNoNumberRaises(string json)
        {
            Assert.Throws<FormatException>(() => RkJson.decode(json, true));
        }

        [Test]
        public void NumbersReadTheSameInAnyCulture()
        {
            CultureInfo before = Thread.CurrentThread.CurrentCulture;
            Thread.CurrentThread.CurrentCulture = new CultureInfo("de-DE");
            try
            {
                Assert.AreEqual(new List<object> { 1.5, -0.25, 12500.0 }, RkJson.decode("[1.5,-2.5e-1,1.25E+4]", true));
            }
            finally
            {
                Thread.CurrentThread.CurrentCulture = before;
            }
        }

        static string Nested(string open, string close, int depth)
        {
            return string.Concat(Enumerable.Repeat(open, depth)) + string.Concat(Enumerable.Repeat(close, depth));
        }

        [TestCase("[", "]")]
        [TestCase("{\"k\":", "}")]
        public void NestingFailsPastTheLimit(string open, string close)
        {
            Assert.IsNotNull(RkJson.decode(Nested(open, close, RkJsonParser.kMaxDepth), true));
            Assert.IsNull(RkJson.decode(Nested(open, close, RkJsonParser.kMaxDepth + 1), true));
            Assert.IsNull(RkJson.decode(Nested(open, close, 200000), false), "no stack overflow");
            Assert.IsNull(RkJson.decode(Nested(open, "", 200000), false));
        }

        [Test]
        public void LongStringsDecodeWhole()
        {
            string text = new string('\u00e9', 300000);
            Assert.AreEqual(text, RkJson.decode("\"" + text.Replace("\u00e9", "\\u00e9") + "\"", true));
        }

        [Test]
        public void FailuresAreLoggedWithTheText()
        {
            RestKitPlayer.ForgetTheLog();
            Assert.IsNull(RkJson.decodeUntyped("[:]"));
            Assert.IsNull(RkJson.decodeOrLog(null, true));
            Assert.AreEqual(1, RestKitPlayer.Logged("could not decode the JSON text: [:]").Length);
            Assert.IsNotNull(RkJson.decodeOrLog("[]", true));
            Assert.AreEqual(2, RestKitPlayer.Logged("could not decode").Length, "once for the null text");
        }

        [Test]
        public void TypedViewsCastOrRaise()
        {
            Assert.AreEqual(2, RkJson.JsonToList("[1,2]").Count);
            Assert.AreEqual(1.0, RkJson.JsonToDictionary("{\"a\":1}")["a"]);
            Assert.AreEqual(1, RkJson.JsonToArrayList("[true]").Count);
            Assert.AreEqual("x", RkJson.JsonToHashtable("{\"a\":\"x\"}")["a"]);
            Assert.IsInstanceOf<Hashtable>(RkJson.JsonToObject("{}"));
            Assert.Throws<InvalidCastException>(() => RkJson.JsonToList("{\"a\":1}"));
            Assert.Throws<InvalidCastException>(() => RkJson.JsonToHashtable("[1]"));
        }

        // Valid documents of every kind, read by the kit and by Newtonsoft.Json.
        static IEnumerable<string> Corpus()
        {
            yield return "{\"name\":\"R\\u00e9my \\\"R\\\" \\/ \\\\\",\"age\":42,\"ratio\":-0.125,\"big\":1.5E+300," +
                "\"tiny\":2e-300,\"ok\":true,\"no\":false,\"none\":null,\"tags\":[\"a\",\"b\",[],{}]}";
            yield return " [ 1 , 2.5 ,\t-3e2 ,\r\n \"\\ud83d\\ude00\" , { \"nested\" : { \"deeper\" : [ null ] } } ] ";
            yield return "\"just a string with \\t tab and \\n newline\"";
            yield return "0";
            yield return "-0.0";
            yield return "123456789012345678";
            Random random = new Random(55);
            for (int i = 0; i < 40; ++i)
                yield return JsonConvert.SerializeObject(RandomValue(random, 0));
        }

        static object RandomValue(Random random, int depth)
        {
            switch (random.Next(depth > 4 ? 4 : 6))
            {
            case 0: return random.NextDouble() * Math.Pow(10, random.Next(-20, 20)) * (random.Next(2) == 0 ? -1 : 1);
            case 1: return random.Next(-1000000, 1000000);
            case 2:
                var text = new StringBuilder();
                for (int n = random.Next(12); n > 0; --n)
                    text.Append((char)(random.Next(3) == 0 ? random.Next(0x20) : random.Next(0x20, 0xd7ff)));
                return text.ToString();
            case 3: return random.Next(3) == 0 ? null : (object)(random.Next(2) == 0);
            case 4:
                var list = new List<object>();
                for (int n = random.Next(6); n > 0; --n)
                    list.Add(RandomValue(random, depth + 1));
                return list;
            default:
                var table = new Dictionary<string, object>();
                for (int n = random.Next(6); n > 0; --n)
                    table["k" + random.Next(1000)] = RandomValue(random, depth + 1);
                return table;
            }
        }

        // Newtonsoft's tree as the kit's values: objects, arrays, doubles, texts, booleans, null.
        static object Plain(JToken token)
        {
            switch (token.Type)
            {
            case JTokenType.Object: return ((JObject)token).Properties().ToDictionary(p => p.Name, p => Plain(p.Value));
            case JTokenType.Array: return token.Select(Plain).ToList();
            case JTokenType.Integer:
            case JTokenType.Float: return Convert.ToDouble(((JValue)token).Value, CultureInfo.InvariantCulture);
            case JTokenType.String: return (string)token;
            case JTokenType.Boolean: return (bool)token;
            default: return null;
            }
        }

        static JToken Oracle(string json)
        {
            using (var reader = new JsonTextReader(new StringReader(json)))
            {
                reader.DateParseHandling = DateParseHandling.None;
                reader.FloatParseHandling = FloatParseHandling.Double;
                return JToken.ReadFrom(reader);
            }
        }

        static void AssertSame(object expected, object actual, string where)
        {
            if (expected is Dictionary<string, object>)
            {
                var want = (Dictionary<string, object>)expected;
                var got = actual as Dictionary<string, object>;
                Assert.IsNotNull(got, where + " is an object");
                CollectionAssert.AreEquivalent(want.Keys, got.Keys, where);
                foreach (var entry in want)
                    AssertSame(entry.Value, got[entry.Key], where + "." + entry.Key);
            }
            else if (expected is List<object>)
            {
                var want = (List<object>)expected;
                var got = actual as List<object>;
                Assert.IsNotNull(got, where + " is an array");
                Assert.AreEqual(want.Count, got.Count, where);
                for (int i = 0; i < want.Count; ++i)
                    AssertSame(want[i], got[i], where + "[" + i + "]");
            }
            else
                Assert.AreEqual(expected, actual, where);
        }

        [Test]
        public void ValidDocumentsDecodeAsNewtonsoftParsesThem()
        {
            foreach (string json in Corpus())
                AssertSame(Plain(Oracle(json)), RkJson.decode(json, true), json);
        }
    }
}
