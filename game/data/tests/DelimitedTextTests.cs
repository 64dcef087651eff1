using System;
using System.Collections.Generic;
using System.Globalization;
using System.IO;
using System.Linq;
using System.Threading;
using NUnit.Framework;

namespace Morvask.Tests
{
    [TestFixture]
    public class DelimitedTextTests
    {
        static List<List<object>> Rows(string text)
        {
            var rows = new List<List<object>>();
            using (var reader = new DelimitedRowReader(text))
            {
                List<object> row;
                while ((row = reader.ReadRow()) != null)
                    rows.Add(row);
            }
            return rows;
        }

        [TestCase("a,b\r\n", 1)]
        [TestCase("a,b\r\nc", 2)]
        [TestCase("a\r\n\r\nb\r\n", 3)]
        [TestCase("", 0)]
        [TestCase("a\nb\rc", 1)]
        public void LinesEndAtCarriageReturnLineFeed(string text, int count)
        {
            Assert.AreEqual(count, Rows(text).Count);
        }

        [Test]
        public void SeparatorsMakeCells()
        {
            CollectionAssert.AreEqual(new object[] { "ab", "cd" }, Rows("ab,cd,\r\n")[0]);
            CollectionAssert.AreEqual(new object[] { "ab", "", "cd" }, Rows("ab,,cd")[0]);
            CollectionAssert.AreEqual(new object[] { "ab", "cd", "ef" }, Rows("ab\tcd,ef")[0]);
            CollectionAssert.AreEqual(new object[] { "a\nb" }, Rows("a\nb\r\n")[0]);
            Assert.AreEqual(0, Rows("\r\n")[0].Count);
        }

        [TestCase("\"a,b\",c", new object[] { "a,b", 'c' })]
        [TestCase("\"\"\"\"", new object[] { "" })]
        [TestCase("\"x\"\"y\"", new object[] { "x\"y" })]
        [TestCase("\",x", new object[] { "", 'x' })]
        [TestCase("\"12\"", new object[] { "12" })]
        [TestCase("\"a\tb\"\t7", new object[] { "a\tb", (byte)7 })]
        public void QuotedCellsAreText(string line, object[] cells) { CollectionAssert.AreEqual(cells, Rows(line)[0]); }

        [Test]
        public void UnclosedQuoteIsAFormatError()
        {
            var e = Assert.Throws<FormatException>(() => Rows("x,\"open,cell"));
            StringAssert.EndsWith("\"open,cell", e.Message);
        }

        [Test]
        public void MissingSourcesNameTheirParameter()
        {
            Assert.AreEqual("text",
                            Assert.Throws<ArgumentNullException>(() => new DelimitedRowReader((string)null)).ParamName);
            Assert.AreEqual(
                "file", Assert.Throws<ArgumentNullException>(() => new DelimitedRowReader((FileInfo)null)).ParamName);
            Assert.AreEqual(
                "source",
                Assert.Throws<ArgumentNullException>(() => new DelimitedRowReader((TextReader)null)).ParamName);
        }

        [Test]
        public void FileAndTextReaderSourcesReadAlike()
        {
            string text = "##S\r\ncaption\r\n1,x\r\n2,y";
            string path = Path.GetTempFileName();
            try
            {
                File.WriteAllText(path, text);
                var fromFile = new List<List<object>>();
                using (var reader = new DelimitedRowReader(new FileInfo(path)))
                {
                    List<object> row;
                    while ((row = reader.ReadRow()) != null)
                        fromFile.Add(row);
                }
                var fromReader = new List<List<object>>();
                using (var reader = new DelimitedRowReader(new StringReader(text)))
                {
                    List<object> row;
                    while ((row = reader.ReadRow()) != null)
                        fromReader.Add(row);
                }
                Assert.AreEqual(Rows(text), fromFile);
                Assert.AreEqual(Rows(text), fromReader);
                Assert.AreEqual(4, fromFile.Count);
            }
            finally
            {
                File.Delete(path);
            }
        }

        // A long text past the character reader's buffer: every row arrives.
        [Test]
        public void LongTextsLoseNoRows()
        {
            string text = string.Concat(Enumerable.Range(0, 5000).Select(i => i + ",value " + i + "\r\n"));
            List<List<object>> rows = Rows(text);
            Assert.AreEqual(5000, rows.Count);
            Assert.AreEqual("value 4999", rows[4999][1]);
        }

        [Test]
        public void SectionsGroupRowsAndDropCaptionsAndComments()
        {
            string text =
                "early,1\r\n##First\r\n//comment\r\ncaption\r\nrow,1\r\n//again\r\nrow,2\r\n\r\n##Second\r\ncaption only\r\n";
            var table = new DelimitedTextReader(text, true);
            List<List<object>> first = table.Parse("First");
            Assert.AreEqual(2, first.Count);
            CollectionAssert.AreEqual(new object[] { "row", (byte)2 }, first[1]);
            Assert.AreEqual(0, table.Parse("Second").Count);
            Assert.IsNull(table.Parse("first"));
            List<List<object>> rows;
            Assert.IsFalse(table.TryGetSection("Third", out rows));
            Assert.IsTrue(table.TryGetSection("Second", out rows));

            // Without the caption rule the early row opens the first section.
            var plain = new DelimitedTextReader(text, false);
            Assert.AreEqual(4, plain.Parse("First").Count);
            Assert.AreEqual("early", plain.Parse("First") [0][0]);
            Assert.IsNull(new DelimitedTextReader("a,b\r\nc,d").Parse(""));
        }

        [Test]
        public void WriteTextListsSectionsAgain()
        {
            var table = new DelimitedTextReader("##A\r\nx,y\r\n1,2.5\r\n", true);
            string text = "start\r\n";
            table.WriteText(ref text);
            Assert.AreEqual("start\r\n##A\r\n1,2.5\r\n", text);
        }

        [TestCase("255", typeof(byte))]
        [TestCase("12", typeof(byte))]
        [TestCase("7", typeof(byte))]
        [TestCase("256", typeof(short))]
        [TestCase("-1", typeof(short))]
        [TestCase("-5", typeof(short))]
        [TestCase("32768", typeof(int))]
        [TestCase("70000", typeof(int))]
        [TestCase("2147483648", typeof(long))]
        [TestCase("9223372036854775808", typeof(ulong))]
        [TestCase("18446744073709551616", typeof(float))]
        [TestCase("0.5", typeof(float))]
        [TestCase("1.5", typeof(float))]
        [TestCase("1e39", typeof(double))]
        [TestCase("1e400", typeof(string))]
        [TestCase("true", typeof(bool))]
        [TestCase("FALSE", typeof(bool))]
        [TestCase("x", typeof(char))]
        [TestCase(";", typeof(char))]
        [TestCase("", typeof(string))]
        [TestCase("ab", typeof(string))]
        [TestCase("a1", typeof(string))]
        public void CellsTakeTheNarrowestType(string text, Type expected)
        {
            object value;
            Assert.AreEqual(expected, CellValueParser.ParseValue(text, out value));
            Assert.AreEqual(expected, value.GetType());
        }

        [TestCase("de-DE")]
        [TestCase("tr-TR")]
        public void NumbersReadTheSameInEveryCulture(string culture)
        {
            CultureInfo old = Thread.CurrentThread.CurrentCulture;
            Thread.CurrentThread.CurrentCulture = new CultureInfo(culture);
            try
            {
                object value;
                Assert.AreEqual(typeof(float), CellValueParser.ParseValue("1.5", out value));
                Assert.AreEqual(1.5f, value);
                Assert.AreEqual(typeof(bool), CellValueParser.ParseValue("TRUE", out value));
                var table = new DelimitedTextReader("##A\r\nc\r\n2.25,x\r\n");
                Assert.AreEqual(2.25f, table.Parse("A") [0][0]);
            }
            finally
            {
                Thread.CurrentThread.CurrentCulture = old;
            }
        }

        [TestCase(typeof(byte), typeof(float), typeof(float))]
        [TestCase(typeof(ulong), typeof(short), typeof(ulong))]
        [TestCase(typeof(decimal), typeof(byte), typeof(decimal))]
        [TestCase(typeof(int), typeof(int), typeof(int))]
        [TestCase(typeof(bool), typeof(bool), typeof(bool))]
        [TestCase(typeof(char), typeof(char), typeof(char))]
        [TestCase(typeof(bool), typeof(int), typeof(string))]
        [TestCase(typeof(char), typeof(string), typeof(string))]
        [TestCase(typeof(string), typeof(string), typeof(string))]
        [TestCase(typeof(sbyte), typeof(int), typeof(string))]
        [TestCase(typeof(int), typeof(sbyte), typeof(string))]
        public void CommonTypeIsTheHigherRankOrText(Type first, Type second, Type expected)
        {
            Assert.AreEqual(expected, CellValueParser.CommonType(first, second));
        }

        [Test]
        public void CommonTypeTableIsBuiltOnceUnderConcurrentFirstUse()
        {
            var answers = new Type[8];
            var threads =
                Enumerable.Range(0, answers.Length)
                    .Select(i => new Thread(() => answers[i] = CellValueParser.CommonType(typeof(short), typeof(long))))
                    .ToArray();
            foreach (Thread t in threads)
                t.Start();
            foreach (Thread t in threads)
                Assert.IsTrue(t.Join(30000));
            Assert.That(answers, Is.All.EqualTo(typeof(long)));
        }
    }
}
