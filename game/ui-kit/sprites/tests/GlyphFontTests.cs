using System.Globalization;
using System.Threading;
using NUnit.Framework;
using VarurIzorov;

namespace Morvask.SpriteKit.Tests
{
    [TestFixture]
    public class GlyphFontTests
    {
        [SetUp]
        public void ForgetTheLog() { SpriteKitPlayer.TakeErrors(); }

        [Test]
        public void AGlyphTakesItsTextureRectangleOffsetsAndAdvance()
        {
            var font = new GlyphFont(SpriteKitPlayer.Font("block"));
            Assert.AreEqual("Block Test", font.FaceName);
            Assert.AreEqual(16, font.FontSize);
            Assert.AreEqual(20, font.LineHeight);
            Assert.AreEqual(16, font.Baseline);
            Assert.AreEqual(5, font.GlyphCount);
            GlyphInfo a = font.GetGlyph('A');
            Assert.AreEqual(new Rect(0, 0.9375f, 0.0625f, 0.0625f), a.texCoords,
                            "16 x 16 at the top-left of 256 x 256");
            GlyphInfo b = font.GetGlyph('B');
            Assert.AreEqual(32 / 256f, b.texCoords.x, 1e-6f);
            Assert.AreEqual(1 - 16 / 256f - 12 / 256f, b.texCoords.y, 1e-6f);
            Assert.AreEqual(2, b.offsetX);
            Assert.AreEqual(-4, b.offsetY, "a downward offset is stored negated");
            Assert.AreEqual(9, b.advance);
            Assert.IsNull(font.GetGlyph('Z'));
            Assert.IsFalse(font.HasGlyph('Z'));
            Assert.IsTrue(font.HasGlyph('\u03A9'), "a code past Latin-1");
            Assert.AreEqual(7, font.GetGlyph('\u03A9').advance);
            Assert.IsNull(font.GetGlyph('\u03A8'));
            Assert.IsEmpty(SpriteKitPlayer.TakeErrors());
        }

        [Test]
        public void MeasuresAddAdvancesAndKerning()
        {
            var font = new GlyphFont(SpriteKitPlayer.Font("block"));
            Assert.AreEqual(19, font.MeasureString("AV"), "10 + 11 - 2");
            Assert.AreEqual(28, font.MeasureString("AVA"), "then 10 - 1 after V");
            Assert.AreEqual(10, font.MeasureString("AZ"), "a missing character adds nothing");
            Assert.AreEqual(0, font.MeasureString(""));
            Assert.AreEqual(9, font.GetPairAdvance('A', 'V'));
            Assert.AreEqual(0, font.GetPairAdvance('A', 'Z'));
            Assert.AreEqual(11, font.GetAdvance('V'));
            Assert.AreEqual(0, font.GetGlyph('V').GetKerning('B'));
            Assert.AreEqual(3, font.GetGlyph('V').GetKerning('\u03A9'), "a pair after a code past Latin-1");
            Assert.AreEqual(7 + 11 + 3, font.MeasureString("\u03A9V"));
            Assert.AreEqual(0, font.GetGlyph('A').GetKerning('\u03A9'), "no pair");
            var cases = new[] {
                new { start = 1, end = 2, width = 11f + 9f }, new { start = 1, end = 99, width = 11f + 9f },
                new { start = 3, end = 5, width = 0f },       new { start = 2, end = 1, width = 0f },
                new { start = 0, end = 0, width = 10f },
            };
            foreach (var c in cases)
            {
                Assert.AreEqual(c.width, font.MeasureRange("AVA", c.start, c.end), "range " + c.start + ".." + c.end);
                Assert.AreEqual(c.width, font.MeasureRange(new System.Text.StringBuilder("AVA"), c.start, c.end),
                                "builder range " + c.start + ".." + c.end);
            }
        }

        [Test]
        public void FilteringKeepsGlyphsAndTheMarkupCharacters()
        {
            var font = new GlyphFont(SpriteKitPlayer.Font("block"));
            var cases = new[] {
                new { text = "A\tQV\n#[](),zB", kept = "A\tV\n#[](),B" },
                new { text = "QAB", kept = "AB" },
                new { text = "AB\u03A8", kept = "AB" },
                new { text = "\u03A8\u03A9Q", kept = "\u03A9" },
                new { text = "zz", kept = "" },
                new { text = "", kept = "" },
            };
            foreach (var c in cases)
                Assert.AreEqual(c.kept, font.FilterSupported(c.text), c.text);
            const string whole = "AV B\u03A9";
            Assert.AreSame(whole, font.FilterSupported(whole), "a text kept whole is not copied");
        }

        // The scale is read in the invariant culture whatever the thread's culture is, and applied once.
        [Test]
        public void AScaleMultipliesAdvancesAndKerningOnceUnderAnyCulture()
        {
            CultureInfo culture = Thread.CurrentThread.CurrentCulture;
            Thread.CurrentThread.CurrentCulture = new CultureInfo("de-DE");
            try
            {
                var font = new GlyphFont(SpriteKitPlayer.Font("scaled"));
                Assert.AreEqual(1.5f, font.PixelScale);
                Assert.AreEqual(15, font.GetAdvance('A'));
                Assert.AreEqual(16.5f, font.GetAdvance('V'));
                Assert.AreEqual(-3, font.GetGlyph('V').GetKerning('A'));
                Assert.AreEqual(28.5f, font.MeasureString("AV"));
            }
            finally
            {
                Thread.CurrentThread.CurrentCulture = culture;
            }
            Assert.AreEqual(1, new GlyphFont(SpriteKitPlayer.Font("block")).PixelScale, "no scale key");
        }

        // Each font file is outside input: what it holds wrongly is logged, and what it held before
        // the fault is kept, unless its sizes make it unusable.
        [Test]
        public void MalformedFontsAreReportedAndKeepWhatWasReadBefore()
        {
            var cases = new[] {
                new { font = "missing-key", error = "lacks a readable \"xadvance\"", errors = 1, glyphs = 1,
                      refused = false },
                new { font = "comma-number", error = "lacks a readable \"x\"", errors = 1, glyphs = 1,
                      refused = false },
                new { font = "code-range", error = "outside 0 to 65535", errors = 2, glyphs = 1, refused = false },
                new { font = "overcount", error = (string)null, errors = 0, glyphs = 2, refused = false },
                new { font = "negative-count", error = "count -3 is negative", errors = 1, glyphs = 0,
                      refused = false },
                new { font = "duplicate", error = "character 65 is declared twice", errors = 1, glyphs = 1,
                      refused = false },
                new { font = "two-pages", error = "has 2 texture pages", errors = 1, glyphs = 1, refused = false },
                new { font = "zero-size", error = "is refused", errors = 1, glyphs = 0, refused = true },
                new { font = "zero-texture", error = "is refused", errors = 1, glyphs = 0, refused = true },
            };
            foreach (var c in cases)
            {
                var font = new GlyphFont(SpriteKitPlayer.Font(c.font));
                var errors = SpriteKitPlayer.TakeErrors();
                if (c.error == null)
                {
                    Assert.IsEmpty(errors, c.font);
                }
                else
                {
                    Assert.AreEqual(c.errors, errors.Count, c.font + ": " + string.Join(" / ", errors.ToArray()));
                    StringAssert.Contains(c.error, errors[0], c.font);
                    StringAssert.Contains(c.font, errors[0], c.font + "'s error names the asset or face");
                }
                Assert.AreEqual(c.glyphs, font.GlyphCount, c.font);
                Assert.AreEqual(c.refused, font.Refused, c.font);
                Assert.AreEqual(c.refused, FontStore.GetFont(SpriteKitPlayer.Font(c.font)) == null,
                                c.font + " in the store");
                SpriteKitPlayer.TakeErrors();
            }
        }

        [Test]
        public void TheStoreParsesEachAssetOnce()
        {
            TextAsset block = SpriteKitPlayer.Font("block"), scaled = SpriteKitPlayer.Font("scaled");
            GlyphFont first = FontStore.GetFont(block);
            Assert.AreSame(first, FontStore.GetFont(block));
            Assert.AreNotSame(first, FontStore.GetFont(scaled));
            Assert.AreSame(block, first.SourceAsset);
            Assert.IsNull(FontStore.GetFont(null));
        }
    }
}
