using System;
using System.Globalization;
using System.IO;
using System.Linq;
using System.Text;
using System.Threading;
using Mono.Unix;
using Morvask.Testing;
using NUnit.Framework;

namespace Morvask.Tests
{
    [TestFixture]
    public class KeyValueStoreTests : DataFolderFixture
    {
        static string FileText() { return File.ReadAllText(KeyValueStore.FilePath, Encoding.UTF8); }

        [Test]
        public void MissingFileGivesAnEmptyStoreAndSavingNothingWritesNothing()
        {
            Assert.AreEqual(0, KeyValueStore.GetInt("a"));
            Assert.IsFalse(KeyValueStore.HasKey("a"));
            Assert.IsNull(KeyValueStore.GetString("a"));
            Assert.IsFalse(KeyValueStore.GetBool("a"));
            KeyValueStore.Save();
            Assert.IsFalse(File.Exists(KeyValueStore.FilePath));
            Assert.AreEqual(folder.Persistent + "/GameSettings.kv", KeyValueStore.FilePath);
        }

        [Test]
        public void DefaultIsAddedAndSaved()
        {
            Assert.AreEqual(7, KeyValueStore.GetInt("count", 7));
            KeyValueStore.Save();
            Assert.AreEqual("count|~|7|~|System.Int32\n", FileText());
        }

        [Test]
        public void FourTypesComeBackAsTheyWent()
        {
            KeyValueStore.SetInt("i", -42);
            KeyValueStore.SetFloat("f", 1.5f);
            KeyValueStore.SetBool("b", true);
            KeyValueStore.SetString("s", "text");
            KeyValueStore.Save();
            folder.Restart();
            Assert.AreEqual(-42, KeyValueStore.GetInt("i"));
            Assert.AreEqual(1.5f, KeyValueStore.GetFloat("f"));
            Assert.IsTrue(KeyValueStore.GetBool("b"));
            Assert.AreEqual("text", KeyValueStore.GetString("s"));
            Assert.AreEqual("-42", KeyValueStore.GetString("i"));
            Assert.AreEqual("True", KeyValueStore.GetString("b"));
            Assert.AreEqual("1.5", KeyValueStore.GetString("f"));
        }

        [Test]
        public void FloatsKeepSevenDigits()
        {
            KeyValueStore.SetFloat("f", 3.14159274f);
            KeyValueStore.SetFloat("g", 123456789f);
            KeyValueStore.Save();
            folder.Restart();
            Assert.AreEqual(3.141593f, KeyValueStore.GetFloat("f"));
            Assert.AreEqual(123456800f, KeyValueStore.GetFloat("g"));
        }

        // The file must read the same whatever the player's culture: German writes 1,5 and Turkish
        // upper-cases i to İ.
        [TestCase("de-DE")]
        [TestCase("tr-TR")]
        [TestCase("en-US")]
        public void RandomTextsWithSeparatorsAndEscapesSurviveUnderCulture(string culture)
        {
            CultureInfo old = Thread.CurrentThread.CurrentCulture;
            Thread.CurrentThread.CurrentCulture = new CultureInfo(culture);
            try
            {
                var random = new Random(culture.GetHashCode());
                string[] pieces = { "|",    ";",   ":",   "~",   "~|~",  "|~|", "|;|",  "|:|", "\\",
                                    "\\\\", "\\p", "\\t", "\\n", "\n",   "\r",  "\r\n", "i",   "I",
                                    "ı",    "İ",   "1,5", "€",   "True", " ",   "" };
                var expected = new System.Collections.Generic.Dictionary<string, object>();
                for (int n = 0; n < 60; n++)
                {
                    string key = "k" + n +
                                 string.Concat(Enumerable.Range(0, random.Next(4))
                                                   .Select(
                                                       _ => pieces[random.Next(pieces.Length)]));
                    string text = string.Concat(Enumerable.Range(0, random.Next(8))
                                                    .Select(
                                                        _ => pieces[random.Next(pieces.Length)]));
                    switch (n % 4)
                    {
                    case 0:
                        KeyValueStore.SetString(key, text);
                        expected[key] = text;
                        break;
                    case 1:
                        KeyValueStore.SetInt(key, random.Next(int.MinValue, int.MaxValue));
                        expected[key] = KeyValueStore.GetInt(key);
                        break;
                    case 2:
                        KeyValueStore.SetFloat(key, (float)(random.NextDouble() * 2000 - 1000));
                        expected[key] = KeyValueStore.GetFloat(key);
                        break;
                    default:
                        KeyValueStore.SetBool(key, random.Next(2) == 0);
                        expected[key] = KeyValueStore.GetBool(key);
                        break;
                    }
                }
                KeyValueStore.Save();
                Assert.AreEqual(1, FileText().Count(c => c == '\n'), "one line");
                folder.Restart();
                foreach (var pair in expected)
                {
                    object back = pair.Value is string ? (object)KeyValueStore.GetString(pair.Key)
                                  : pair.Value is int  ? (object)KeyValueStore.GetInt(pair.Key)
                                  : pair.Value is bool ? (object)KeyValueStore.GetBool(pair.Key)
                                                       : (object)KeyValueStore.GetFloat(pair.Key);
                    if (pair.Value is float)
                        Assert.AreEqual((float)pair.Value, (float)back, Math.Abs((float)pair.Value) * 1e-6f, pair.Key);
                    else
                        Assert.AreEqual(pair.Value, back, pair.Key);
                }
            }
            finally
            {
                Thread.CurrentThread.CurrentCulture = old;
            }
        }

        [TestCase("\\p", "|")]
        [TestCase("\\\\p", "\\p")]
        [TestCase("\\\\\\p", "\\|")]
        [TestCase("a\\", "a\\")]
        [TestCase("\\x", "\\x")]
        public void UnescapeReadsOnceFromTheLeft(string escaped, string plain)
        {
            Assert.AreEqual(plain, KeyValueStore.UnescapeText(escaped));
        }

        [Test]
        public void DeleteAloneWritesNothingAndTheKeyComesBack()
        {
            KeyValueStore.SetInt("x", 1);
            KeyValueStore.Save();
            folder.Restart();
            KeyValueStore.DeleteKey("x");
            KeyValueStore.Save();
            folder.Restart();
            Assert.AreEqual(1, KeyValueStore.GetInt("x"));
        }

        [Test]
        public void AfterOneChangeEverySaveWrites()
        {
            KeyValueStore.SetInt("x", 1);
            KeyValueStore.Save();
            File.Delete(KeyValueStore.FilePath);
            KeyValueStore.Save();
            Assert.AreEqual("x|~|1|~|System.Int32\n", FileText());
        }

        // A null text has no type to record: it is not written, and the rest of the table still is.
        [Test]
        public void NullTextIsNotWrittenAndTheRestIs()
        {
            Assert.IsNull(KeyValueStore.GetString("absent", null));
            KeyValueStore.SetString("cleared", null);
            KeyValueStore.SetInt("x", 1);
            Assert.IsTrue(KeyValueStore.WriteFile());
            folder.Restart();
            Assert.AreEqual(1, KeyValueStore.GetInt("x"));
            Assert.IsFalse(KeyValueStore.HasKey("absent"));
            Assert.IsNull(KeyValueStore.GetString("cleared"));
        }

        [Test]
        public void FileIsOwnerOnlyAndReplacedWhole()
        {
            KeyValueStore.SetString("userKey", "0123456789abcdef0123456789abcdef");
            KeyValueStore.Save();
            var info = new UnixFileInfo(KeyValueStore.FilePath);
            Assert.AreEqual(FileAccessPermissions.UserRead | FileAccessPermissions.UserWrite,
                            info.FileAccessPermissions);
            Assert.IsFalse(File.Exists(KeyValueStore.FilePath + ".new"));
        }

        [Test]
        public void TypedGetterOfAnotherTypeTreatsTheValueAsAbsent()
        {
            KeyValueStore.SetString("s", "text");
            using (var log = new LogCapture())
            {
                Assert.AreEqual(0, KeyValueStore.GetInt("s"));
                Assert.AreEqual("text", KeyValueStore.GetString("s"));
                Assert.AreEqual(5, KeyValueStore.GetInt("s", 5));
                Assert.AreEqual(5, KeyValueStore.GetInt("s"));
                Assert.AreEqual(2, log.ErrorLines.Length);
            }
        }

        [Test]
        public void DamagedRecordsAreSkippedAndTheRestLoads()
        {
            string line = string.Join("~|~", new[] {
                "good|~|1|~|System.Int32",
                "short|~|2",
                "",
                "bad|~|twelve|~|System.Int32",
                "odd|~|1|~|System.Double",
                "good|~|9|~|System.Int32",
                "four|~|4|~|System.Int32|~|extra",
                "flag|~|tRuE|~|System.Boolean",
            });
            File.WriteAllText(KeyValueStore.FilePath, "\uFEFF" + line + "\nsecond line|~|1|~|System.Int32\n",
                              new UTF8Encoding(false));
            using (var log = new LogCapture())
            {
                folder.Restart();
                Assert.AreEqual(1, KeyValueStore.GetInt("good"));
                Assert.AreEqual(4, KeyValueStore.GetInt("four"));
                Assert.IsTrue(KeyValueStore.GetBool("flag"));
                foreach (string absent in new[] { "short", "bad", "odd", "second line" })
                    Assert.IsFalse(KeyValueStore.HasKey(absent), absent);
                Assert.IsTrue(log.ErrorLines.Any(l => l.Contains("4 fields")), log.Errors);
                Assert.IsTrue(log.ErrorLines.Any(l => l.Contains("System.Double")), log.Errors);
            }
            KeyValueStore.SetInt("after", 3);
            KeyValueStore.Save();
            folder.Restart();
            Assert.AreEqual(3, KeyValueStore.GetInt("after"));
        }

        [TestCase("")]
        [TestCase("\n")]
        [TestCase("\0\0\0")]
        public void EmptyOrGarbageFileGivesAUsableStore(string content)
        {
            File.WriteAllText(KeyValueStore.FilePath, content);
            folder.Restart();
            KeyValueStore.SetInt("x", 2);
            Assert.AreEqual(2, KeyValueStore.GetInt("x"));
        }
    }
}
