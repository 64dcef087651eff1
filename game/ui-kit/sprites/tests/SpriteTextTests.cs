using System.Globalization;
using System.Threading;
using NUnit.Framework;
using VarurIzorov;
using Ziruz.Testing;
using Object = VarurIzorov.Object;

namespace Morvask.SpriteKit.Tests
{
    // Texts in the block test font (data/fonts/block.fnt) on a white glyph sheet, one world unit per
    // font texel and per screen pixel, the screen's centre on the text's origin. B is 8 x 12 texels
    // at offset (2, 4) advancing 9; a space advances 6.
    [TestFixture]
    public class SpriteTextTests : KitFixture
    {
        Camera m_Camera;
        Material m_Sheet;

        [SetUp]
        public void MakeTheCameraAndSheet()
        {
            m_Camera = Make("Camera", new Vector3(0, 0, -10), typeof(Camera)).camera;
            m_Camera.clearFlags = CameraClearFlags.SolidColor;
            m_Camera.backgroundColor = Color.black;
            m_Camera.orthographic = true;
            m_Camera.orthographicSize = 32;
            var sheet = Keep(new Texture2D(256, 256, TextureFormat.ARGB32, false));
            var pixels = new Color[256 * 256];
            for (int i = 0; i < pixels.Length; ++i)
                pixels[i] = Color.white;
            sheet.SetPixels(pixels);
            sheet.filterMode = FilterMode.Point;
            sheet.Apply();
            m_Sheet = Keep(new Material(Shader.Find("Kit/Sprite")));
            m_Sheet.mainTexture = sheet;
        }

        // The block font has no letters but A, B and V and no digits: tags pass unfiltered.
        SpriteText MakeText(string content, Transform parent = null, bool pixelPerfect = false)
        {
            SpriteText text = MakeUntitled("Label", parent, pixelPerfect);
            text.Text = content;
            return text;
        }

        // A label woken with no text yet.
        SpriteText MakeUntitled(string name, Transform parent, bool pixelPerfect)
        {
            GameObject gameObject = Make(name, Vector3.zero);
            gameObject.active = false;
            gameObject.transform.parent = parent;
            gameObject.transform.localScale = Vector3.one;
            gameObject.AddComponent(typeof(MeshFilter));
            var renderer = (Renderer)gameObject.AddComponent("MeshRenderer");
            renderer.sharedMaterial = m_Sheet;
            var text = (SpriteText)gameObject.AddComponent(typeof(SpriteText));
            text.fontAsset = SpriteKitPlayer.Font("block");
            text.fontLanguageMode = SpriteText.FontLanguageMode.None;
            text.characterSize = 16;
            text.removeUnsupportedCharacters = false;
            text.renderCamera = m_Camera;
            text.pixelPerfect = pixelPerfect;
            gameObject.active = true;
            return text;
        }

        Color32[] Render(out int width)
        {
            SpriteKitPlayer.Run(1);
            m_Camera.Render();
            int height;
            return SpriteKitPlayer.ReadScreen(out width, out height);
        }

        // The lit columns of a screen row, as runs "first-last".
        static string LitRuns(Color32[] pixels, int width, int row)
        {
            var runs = new System.Collections.Generic.List<string>();
            for (int x = 0; x < width;)
            {
                if (pixels[row * width + x].r == 0 && pixels[row * width + x].g == 0)
                {
                    ++x;
                    continue;
                }
                int first = x;
                while (x < width && (pixels[row * width + x].r != 0 || pixels[row * width + x].g != 0))
                    ++x;
                runs.Add(first + "-" + (x - 1));
            }
            return string.Join(" ", runs.ToArray());
        }

        // "B B": the first B at pen 0 covers x 2..10, the second at pen 9 + 6 = 15 covers 17..25, both
        // from 4 to 16 below the top: screen columns 34..41 and 49..56, rows 16..27.
        [Test]
        public void GlyphsSitAtTheirPenPositionsInTheirTagColours()
        {
            CultureInfo culture = Thread.CurrentThread.CurrentCulture;
            Thread.CurrentThread.CurrentCulture = new CultureInfo("de-DE");
            SpriteText text;
            try
            {
                text = MakeText("B " + SpriteText.ColorTag(new Color(1, 0, 0, 1)) + "B");
            }
            finally
            {
                Thread.CurrentThread.CurrentCulture = culture;
            }
            Assert.AreEqual("B B", text.DisplayString);
            int width;
            Color32[] pixels = Render(out width);
            Assert.AreEqual("34-41 49-56", LitRuns(pixels, width, 22));
            Assert.AreEqual("", LitRuns(pixels, width, 28), "below the glyphs");
            Assert.AreEqual("34-41 49-56", LitRuns(pixels, width, 16), "the glyphs' top row");
            Color32 first = pixels[22 * width + 37], second = pixels[22 * width + 52];
            Assert.AreEqual(new[] { 255, 255, 255 }, new int[] { first.r, first.g, first.b },
                            "before the tag: the base colour");
            Assert.AreEqual(new[] { 255, 0, 0 }, new int[] { second.r, second.g, second.b }, "after it: red");
            Assert.AreEqual(new Vector3(0, 0, 0), text.TopLeft);
            Assert.AreEqual(24, text.TotalWidth, "9 + 6 + 9");

            // A shorter text in the same mesh: its spare quads collapse, the glyph left draws alone.
            text.Text = " B";
            pixels = Render(out width);
            Assert.AreEqual("40-47", LitRuns(pixels, width, 22), "one B after the 6 of a space");
            text.Text = "B B";
            pixels = Render(out width);
            Assert.AreEqual("34-41 49-56", LitRuns(pixels, width, 22), "and both again");
        }

        // The extent of the lit pixels, "width x height".
        static string LitBox(Color32[] pixels, int width)
        {
            int left = width, right = -1, top = int.MaxValue, bottom = -1;
            for (int i = 0; i < pixels.Length; ++i)
            {
                if (pixels[i].r == 0 && pixels[i].g == 0)
                    continue;
                left = System.Math.Min(left, i % width);
                right = System.Math.Max(right, i % width);
                top = System.Math.Min(top, i / width);
                bottom = System.Math.Max(bottom, i / width);
            }
            return right < 0 ? "none" : (right - left + 1) + " x " + (bottom - top + 1);
        }

        // A pixel-perfect B draws its 8 x 12 texels as 8 x 12 pixels however its parent is scaled,
        // also when the parent is scaled after the text started and the text is shown again.
        [Test]
        public void APixelPerfectTextKeepsItsPixelsUnderAScaledParent()
        {
            foreach (float scale in new[] { 1f, 0.5f, 2f })
            {
                foreach (bool scaledLater in new[] { false, true })
                {
                    string what = "parent scaled by " + scale + (scaledLater ? " after the start" : "");
                    GameObject parent = Make("Parent", Vector3.zero);
                    if (!scaledLater)
                        parent.transform.localScale = Vector3.one * scale;
                    SpriteText text = MakeText("B", parent.transform, true);
                    int width;
                    Color32[] pixels = Render(out width);
                    if (scaledLater)
                    {
                        parent.transform.localScale = Vector3.one * scale;
                        parent.SetActiveRecursively(false);
                        parent.SetActiveRecursively(true);
                        pixels = Render(out width);
                    }
                    Assert.AreEqual("8 x 12", LitBox(pixels, width), what);
                    Assert.AreEqual(9, text.GetScreenWidth(), 1e-3f, what + ": the advance on the screen");
                    Assert.AreEqual(16 / scale, text.CharacterSize, 1e-3f, what + ": the size in its own units");
                    parent.SetActiveRecursively(false);
                }
            }
        }

        // Under a parent that a scale animation grows from a speck, the text takes the size it has
        // when grown, not a speck's pixel size blown up with the parent.
        [Test]
        public void APixelPerfectTextUnderAGrowingParentTakesItsGrownSize()
        {
            GameObject parent = Make("Growing", Vector3.zero);
            KitScaleAnimation.Launch(parent, KitAnimation.ANIM_MODE.FromTo, Vector3.one * 0.001f, Vector3.one * 0.5f,
                                     KitAnimation.GetInterpolator(KitAnimation.EASING_TYPE.Linear), 60f, 0, null, null);
            SpriteKitPlayer.Run(1);
            Assert.Less(parent.transform.localScale.x, 0.01f, "still a speck");
            SpriteText text = MakeText("B", parent.transform, true);
            SpriteKitPlayer.Run(1);
            Assert.AreEqual(32, text.CharacterSize, 1e-3f, "sized for the grown parent");
            KitAnimationPump.Instance.StopAnimations(parent, true);
            Assert.AreEqual(Vector3.one * 0.5f, parent.transform.localScale);
            int width;
            Assert.AreEqual("8 x 12", LitBox(Render(out width), width), "grown, at its pixel size");
        }

        // The glyph lines of a bitmap font by code: id, x, y, width, height, xoffset, xadvance.
        static System.Collections.Generic.Dictionary<int, System.Collections.Generic.Dictionary<string, int>> Glyphs(
            TextAsset font)
        {
            var glyphs =
                new System.Collections.Generic.Dictionary<int, System.Collections.Generic.Dictionary<string, int>>();
            foreach (string line in font.text.Split('\n'))
            {
                if (!line.StartsWith("char "))
                    continue;
                var items = new System.Collections.Generic.Dictionary<string, int>();
                foreach (string word in line.Split(' '))
                    if (word.IndexOf('=') > 0)
                        items[word.Substring(0, word.IndexOf('='))] =
                            int.Parse(word.Substring(word.IndexOf('=') + 1), CultureInfo.InvariantCulture);
                glyphs[items["id"]] = items;
            }
            return glyphs;
        }

        // A text that follows the language draws Korean in the language's font once the language
        // switches: at one unit per texel the screen holds the ink of the font page's two glyphs.
        [Test]
        public void ALanguageSwitchGivesTheTextThatLanguagesFont()
        {
            TextAsset korean = SpriteKitPlayer.Font("language");
            var page = (Texture2D)Resources.Load("fonts/language-page", typeof(Texture2D));
            Assert.IsNotNull(page, "the Korean font's page");
            // Texel for pixel: the screen then holds the page's own values.
            FilterMode filter = page.filterMode;
            page.filterMode = FilterMode.Point;
            var pageMaterial = Keep(new Material(Shader.Find("Kit/Sprite")));
            pageMaterial.mainTexture = page;
            GameState.SetLanguageSetting(2);
            var languages = (LanguageManager)Make("Languages", Vector3.zero).AddComponent(typeof(LanguageManager));
            LanguageManager.SetLanguage(2);
            languages.fontsEnglish = new LanguageFontSet { font = SpriteKitPlayer.Font("block"), material = m_Sheet };
            languages.fontsKorean = new LanguageFontSet { font = korean, material = pageMaterial };
            try
            {
                // Pen at screen column 2, the line's top at the screen's middle row.
                GameObject gameObject = Make("Label", new Vector3(-30, 0, 0));
                gameObject.active = false;
                gameObject.AddComponent(typeof(MeshFilter));
                gameObject.AddComponent("MeshRenderer");
                var text = (SpriteText)gameObject.AddComponent(typeof(SpriteText));
                text.fontLanguageMode = SpriteText.FontLanguageMode.PrimaryMaterial;
                text.characterSize = 18;
                text.removeUnsupportedCharacters = false;
                text.renderCamera = m_Camera;
                gameObject.active = true;
                const string word = "\uC5B8\uC5B4";
                text.Text = word;
                int width;
                Color32[] pixels = Render(out width);
                long ink = 0;
                foreach (Color32 pixel in pixels)
                    ink += pixel.r;
                Assert.AreEqual(0, ink, "in English the block font has no Hangul to draw");

                LanguageManager.SetLanguage(1);
                text.Text = word;
                Assert.AreSame(pageMaterial, text.renderer.sharedMaterial);
                pixels = Render(out width);
                var glyphs = Glyphs(korean);
                Color32[] texels = page.GetPixels32();
                // The line's top on the middle row, the screen read bottom row first.
                int pen = 0, differing = 0, inked = 0;
                var lit = new bool[pixels.Length];
                foreach (char c in word)
                {
                    var g = glyphs[c];
                    for (int row = 0; row < g["height"]; ++row)
                        for (int column = 0; column < g["width"]; ++column)
                        {
                            int want = texels[(page.height - 1 - g["y"] - row) * page.width + g["x"] + column].a;
                            int at = (31 - g["yoffset"] - row) * width + 2 + pen + g["xoffset"] + column;
                            lit[at] = true;
                            inked += want > 0 ? 1 : 0;
                            differing += System.Math.Abs(pixels[at].r - want) > 2 ? 1 : 0;
                        }
                    pen += g["xadvance"];
                }
                int stray = 0;
                for (int i = 0; i < pixels.Length; ++i)
                    stray += !lit[i] && pixels[i].r != 0 ? 1 : 0;
                Assert.Greater(inked, 100, "the glyphs have ink");
                Assert.AreEqual(0, differing, "pixels of the glyph rectangles off their texels");
                Assert.AreEqual(0, stray, "lit pixels outside the glyph rectangles");
            }
            finally
            {
                LanguageManager.SetLanguage(2);
                page.filterMode = filter;
            }
        }

        [Test]
        public void LayoutWrapsMasksAndTruncatesAsItsCasesSay()
        {
            var cases = new[] {
                new { what = "a line broken at its space", text = "BB BB", maxWidth = 25f, multiline = true,
                      password = false, display = "BB\nBB", inserts = "2+0" },
                new { what = "a word broken inside", text = "BBBB", maxWidth = 20f, multiline = true, password = false,
                      display = "BB\nBB", inserts = "2+1" },
                new { what = "a line feed starts a line", text = "B\nBB", maxWidth = 20f, multiline = true,
                      password = false, display = "B\nBB", inserts = "" },
                new { what = "no width, no wrap", text = "BBBB BBBB", maxWidth = 0f, multiline = true, password = false,
                      display = "BBBB BBBB", inserts = "" },
                new { what = "a password masks line feeds", text = "BB\nB", maxWidth = 0f, multiline = true,
                      password = true, display = "****", inserts = "" },
                new { what = "a wrapped password keeps them", text = "BB\nB", maxWidth = 50f, multiline = true,
                      password = true, display = "**\n*", inserts = "" },
                new { what = "one line, cut with the suffix", text = "BB\nBB", maxWidth = 0f, multiline = false,
                      password = false, display = "BB...", inserts = "" },
                new { what = "one line, shortened to its width", text = "BBBB", maxWidth = 10f, multiline = false,
                      password = false, display = "B...", inserts = "" },
            };
            foreach (var c in cases)
            {
                SpriteText text = MakeText("");
                text.maxWidth = c.maxWidth;
                text.multiline = c.multiline;
                text.password = c.password;
                text.Text = c.text;
                Assert.AreEqual(c.display, text.DisplayString, c.what);
                Assert.AreEqual(c.text, text.PlainText, c.what);
                var inserts = new System.Collections.Generic.List<string>();
                foreach (SpriteText.NewlineInsertInfo insert in text.NewlineInserts)
                    inserts.Add(insert.index + "+" + insert.count);
                Assert.AreEqual(c.inserts, string.Join(" ", inserts.ToArray()), c.what);
                Object.Destroy(text.gameObject);
            }
        }

        [Test]
        public void TagsColourTheirRunsAndBadOnesGiveTheBaseColour()
        {
            SpriteText text = MakeText("");
            text.color = new Color(1, 1, 1, 0.5f);
            var cases = new[] {
                new { what = "decimal", text = "BB" + SpriteText.ColorTag(new Color(1, 0, 0, 1)) + "BB",
                      second = new Color(1, 0, 0, 0.5f) },
                new { what = "hexadecimal", text = "BB[#00FF00]BB", second = new Color(0, 1, 0, 0.5f) },
                new { what = "hexadecimal with alpha", text = "BB[#0000FF80]BB",
                      second = new Color(0, 0, 1, 128 / 255f * 0.5f) },
                new { what = "three numbers", text = "BBRGBA(1, 0, 0)BB", second = new Color(1, 1, 1, 0.5f) },
                new { what = "a number that does not read", text = "BBRGBA(1, x, 0, 1)BB",
                      second = new Color(1, 1, 1, 0.5f) },
                new { what = "short hexadecimal", text = "BB[#FFF]BB", second = new Color(1, 1, 1, 0.5f) },
            };
            foreach (var c in cases)
            {
                text.Text = c.text;
                Assert.AreEqual("BBBB", text.DisplayString, c.what);
                Color[] colors = text.GetComponent<MeshFilter>().sharedMesh.colors;
                // The mesh keeps colours in bytes.
                AssertNear(new Color(1, 1, 1, 0.5f), colors[0], c.what + ": before the tag");
                foreach (int vertex in new[] { 8, 15 })
                    AssertNear(c.second, colors[vertex], c.what);
            }
        }

        static void AssertNear(Color expected, Color drawn, string what)
        {
            float off = Mathf.Abs(drawn.r - expected.r) + Mathf.Abs(drawn.g - expected.g) +
                        Mathf.Abs(drawn.b - expected.b) + Mathf.Abs(drawn.a - expected.a);
            Assert.That(off, Is.LessThan(2.5f / 255), what + ": " + drawn + " for " + expected);
        }

        [Test]
        public void CaretsAndIndicesMapBetweenPlainAndDisplayText()
        {
            SpriteText text = MakeText("");
            text.maxWidth = 20;
            text.Text = "BBBB";
            Assert.AreEqual("BB\nBB", text.DisplayString);
            Assert.AreEqual(4, text.PlainToDisplayIndex(3));
            Assert.AreEqual(3, text.DisplayToPlainIndex(4));
            Assert.AreEqual(1, text.PlainToDisplayIndex(1));
            Assert.AreEqual(2, text.CountLines());

            text.maxWidth = 0;
            text.Text = "BB";
            Vector3 caret = text.GetCaretPosition(2);
            Assert.AreEqual(18, caret.x, 1e-4f, "right of both characters");
            Assert.AreEqual(-16, caret.y, 1e-4f, "on the first baseline");
            int index;
            text.GetNearestCaretPosition(new Vector3(3, -8, 0), out index);
            Assert.AreEqual(0, index, "left of the first quad's centre");
            Assert.AreEqual(2, text.FindInsertionIndex(new Vector3(40, -8, 0)),
                            "right of the line: after its last character");
        }

        [Test]
        public void ClippingCutsQuadsAndTheirUVsAtTheEdge()
        {
            SpriteText text = MakeText("BB");
            text.ClippingRect = new Rect3D(new Rect(0, -40, 6, 80));
            Vector3[] v = text.Vertices;
            Assert.AreEqual(2, v[0].x, 1e-4f, "the first B starts inside");
            Assert.AreEqual(6, v[2].x, 1e-4f, "and is cut at the right edge");
            Assert.AreEqual(v[4].x, v[6].x, 1e-4f, "the second B, wholly right, has no width");
            Vector2[] uv = text.GetComponent<MeshFilter>().sharedMesh.uv;
            float u0 = 32 / 256f, u1 = 40 / 256f;
            Assert.AreEqual(u0 + (u1 - u0) * 0.5f, uv[2].x, 1e-5f, "the texture is cut in the same proportion");
            Assert.AreEqual(6, text.BottomRight.x, 1e-4f, "the extents shrink to the rectangle");
            text.ignoreClipping = true;
            text.Clipped = false;
            Assert.IsTrue(text.Clipped, "ignored");
            text.ignoreClipping = false;
            text.Clipped = false;
            Assert.AreEqual(10, text.Vertices[2].x, 1e-4f, "unclipped again");
        }

        // A kit move of the text's parent is heard by the text, which is cut again where the rectangle
        // stands in the world.
        [Test]
        public void AMovedTextIsClippedWhereItNowStands()
        {
            SpriteText text = MakeText("BB");
            GameObject parent = Make("Panel", Vector3.zero);
            text.transform.parent = parent.transform;
            text.ClippingRect = new Rect3D(new Rect(0, -40, 6, 80));
            KitTranslation.Launch(parent, KitAnimation.ANIM_MODE.To, new Vector3(-4, 0, 0), KitAnimation.Linear, 0.5f,
                                  0, null, null);
            SpriteKitPlayer.Run(40);
            Assert.AreEqual(-4, parent.transform.localPosition.x, 1e-4f, "the move ran to its end");
            Vector3[] v = text.Vertices;
            Assert.AreEqual(4, v[0].x, 1e-4f, "the first B is cut where the rectangle's left edge now lies");
            Assert.AreEqual(10, v[2].x, 1e-4f, "and whole on its right");
            Assert.AreEqual(v[4].x, v[6].x, 1e-4f, "the second B lies wholly right of the rectangle");
        }

        // Texts of one capacity share their index list and normals: each mesh still indexes its own
        // quads in corner order, whatever another text grew to, a long text's as well, and every
        // vertex faces the front, also one of a letter set where a space stood when the mesh grew.
        [Test]
        public void EveryTextsMeshIndexesItsOwnQuadsAndFacesTheFront()
        {
            SpriteText grown = MakeText("B"), pair = MakeText("BB"), spaced = MakeText("B B");
            SpriteText longText = MakeText(new string('B', 300));
            grown.Text = "BBBB";
            spaced.Text = "BBB";
            foreach (SpriteText text in new[] { grown, pair, spaced, longText })
            {
                Mesh mesh = text.GetComponent<MeshFilter>().sharedMesh;
                int[] triangles = mesh.triangles;
                Vector3[] normals = mesh.normals;
                int quads = text.DisplayString.Length;
                Assert.AreEqual(4 * quads, mesh.vertexCount, text.DisplayString);
                Assert.AreEqual(6 * quads, triangles.Length, text.DisplayString);
                Assert.AreEqual(4 * quads, normals.Length, text.DisplayString);
                for (int q = 0; q < quads; ++q)
                {
                    int v = 4 * q;
                    CollectionAssert.AreEqual(new[] { v, v + 3, v + 1, v + 3, v + 2, v + 1 },
                                              new System.ArraySegment<int>(triangles, 6 * q, 6),
                                              text.DisplayString + ", quad " + q);
                    for (int k = v; k < v + 4; ++k)
                        Assert.AreEqual(new Vector3(0, 0, -1), normals[k], text.DisplayString + ", vertex " + k);
                }
            }
        }

        // "AVxA VB" in the block font is 55 texels: A 10, V 11 less the pair's 2, x without a glyph
        // nothing, A 10, a space 6, V 11 and B 9. From every anchor, whether the line is measured
        // before it is built or as it is built, its width is the font's measure to the last bit, at
        // a size that makes a texel an uneven part of a unit.
        [Test]
        public void ALineIsAsWideAsTheFontMeasuresItFromEveryAnchor()
        {
            SpriteText text = MakeText("");
            text.SetCharacterSize(13);
            float texel = 13 / 16f;
            for (int a = 0; a < 9; ++a)
            {
                text.anchor = (SpriteText.AnchorPosition)a;
                text.Text = "AVxA VB";
                string what = text.anchor.ToString();
                float width = text.GetWorldWidth("AVxA VB");
                Assert.AreEqual(55 * texel, width, 1e-4f, what);
                Assert.AreEqual(width, text.TotalWidth, what);
                float left = a % 3 == 0 ? 0 : a % 3 == 1 ? -width / 2 : -width;
                Assert.AreEqual(left, text.TopLeft.x, what + ": the block's left edge");
                Assert.AreEqual(left + width, text.BottomRight.x, 1e-4f, what + ": its right edge");
                Vector3[] quads = Vertices(text, 7);
                Assert.AreEqual(left + (10 - 2 + 1) * texel, quads[4].x, 1e-4f,
                                what + ": V after A's advance and the pair");
                Assert.AreEqual(quads[8].x, quads[10].x, what + ": x has no glyph and no width");
            }
        }

        // Texts of one length are built in the same arrays: each mesh still holds its own quads and
        // colours, and a caret is still found among the text's own quads, after another text of that
        // length was built elsewhere and in other colours.
        [Test]
        public void TextsOfOneLengthKeepTheirOwnQuadsColoursAndCarets()
        {
            SpriteText tagged = MakeText("B" + SpriteText.ColorTag(new Color(1, 0, 0, 1)) + "B");
            SpriteText right = MakeUntitled("Right", null, false);
            right.anchor = SpriteText.AnchorPosition.UpperRight;
            right.Text = "BB";
            Assert.AreEqual(new Vector3(2, -4, 0), Vertices(tagged, 2)[0], "the tagged text's first B");
            Assert.AreEqual(new Vector3(-16, -4, 0), Vertices(right, 2)[0], "the other's, left of its origin");
            Color[] colors = tagged.GetComponent<MeshFilter>().sharedMesh.colors;
            Assert.AreEqual(Color.white, colors[0], "before the tag");
            Assert.AreEqual(Color.red, colors[4], "after it");
            Assert.AreEqual(Color.white, right.GetComponent<MeshFilter>().sharedMesh.colors[4], "the other has no tag");
            Assert.AreEqual(1, tagged.FindInsertionIndex(new Vector3(12, -8, 0)),
                            "left of the second B's centre at 15");

            tagged.Text = "BB";
            Color[] untagged = tagged.GetComponent<MeshFilter>().sharedMesh.colors;
            CollectionAssert.AreEqual(new[] { Color.white, Color.white, Color.white, Color.white },
                                      new System.ArraySegment<Color>(untagged, 4, 4),
                                      "a tag's colour goes with its tag");
        }

        // Four vertices a character: past 16,383 the indices would overflow.
        [Test]
        public void ATextPastTheIndexLimitShowsItsFirstCharactersWithAWarning()
        {
            SpriteText text = MakeText("");
            PlayerProbeLog.Take();
            text.Text = new string('B', SpriteText.MaxCharacters + 10);
            Assert.AreEqual(SpriteText.MaxCharacters, text.DisplayString.Length);
            StringAssert.Contains("only its first 16383", string.Join("\n", PlayerProbeLog.Take()));
            Assert.AreEqual(4 * SpriteText.MaxCharacters, text.GetComponent<MeshFilter>().sharedMesh.vertexCount);
        }

        SpriteBatcher MakeBatcher(Material material)
        {
            GameObject host = Make("Batcher", Vector3.zero);
            ((Renderer)host.AddComponent("SkinnedMeshRenderer")).sharedMaterial = material;
            return (SpriteBatcher)host.AddComponent(typeof(SpriteBatcher));
        }

        // A label with no mesh or renderer of its own, drawn through the batcher's slots.
        SpriteText MakeBatchedText(SpriteBatcher batcher, string content, int order)
        {
            GameObject gameObject = Make("Batched label", Vector3.zero);
            gameObject.active = false;
            var text = (SpriteText)gameObject.AddComponent(typeof(SpriteText));
            text.fontAsset = SpriteKitPlayer.Font("block");
            text.fontLanguageMode = SpriteText.FontLanguageMode.None;
            text.characterSize = 16;
            text.removeUnsupportedCharacters = false;
            text.renderCamera = m_Camera;
            text.batcher = batcher;
            text.batchOrder = order;
            gameObject.active = true;
            text.Text = content;
            return text;
        }

        static int Differing(Color32[] a, Color32[] b)
        {
            int differing = 0;
            for (int i = 0; i < a.Length; ++i)
                if (a[i].r != b[i].r || a[i].g != b[i].g || a[i].b != b[i].b)
                    ++differing;
            return differing;
        }

        // Through a batcher on the same sheet a text shows exactly the pixels of its own mesh, moved
        // by its transform, and it draws in the batcher's one call with the batcher's sprites; hidden
        // or inactive it shows nothing, and a longer text takes more slots.
        [Test]
        public void ABatchedTextShowsItsOwnMeshsPixelsInTheBatchersOneDraw()
        {
            const string content = "AB [#FF0000]VA\nBAV";
            SpriteText alone = MakeText(content);
            alone.transform.position = new Vector3(-20, 10, 0);
            int width;
            Color32[] expected = Render(out width);
            alone.gameObject.active = false;
            Color32[] empty = Render(out width);
            int textPixels = Differing(expected, empty);
            Assert.Greater(textPixels, 200, "the text's own mesh showed it");

            SpriteBatcher batcher = MakeBatcher(m_Sheet);
            SpriteText text = MakeBatchedText(batcher, content, 1);
            text.transform.position = new Vector3(-20, 10, 0);
            Assert.IsNull(text.GetComponent(typeof(MeshFilter)));
            Assert.IsNull(text.renderer);
            Assert.AreEqual(0, Differing(expected, Render(out width)), "pixels differing from the text's own mesh");

            GameObject square = Make("Square", new Vector3(25, -20, 0));
            var sprite = (StateSprite)square.AddComponent(typeof(StateSprite));
            sprite.SetBatched(true);
            sprite.width = 6;
            sprite.height = 6;
            sprite.ViewCamera = m_Camera;
            batcher.EnrolSprite(sprite);
            Color32[] both = Render(out width);
            int before = PlayerProbe.DrawCalls();
            m_Camera.Render();
            Assert.AreEqual(1, PlayerProbe.DrawCalls() - before, "the text and the sprite in one draw");
            Vector3 centre = m_Camera.WorldToScreenPoint(square.transform.position);
            Assert.AreEqual(255, both[(int)centre.y * width + (int)centre.x].g, "the sprite shows");

            text.Hide(true);
            Color32[] hidden = Render(out width);
            Assert.AreEqual(textPixels, Differing(hidden, both), "hidden, only the sprite is left");
            Assert.AreEqual(255, hidden[(int)centre.y * width + (int)centre.x].g);
            text.Hide(false);
            Assert.AreEqual(0, Differing(both, Render(out width)), "shown again");
            text.gameObject.active = false;
            Assert.AreEqual(textPixels, Differing(Render(out width), both), "inactive, its slots are given back");
            text.gameObject.active = true;
            Assert.AreEqual(0, Differing(both, Render(out width)), "active again");

            text.Text = content + " " + new string('B', 30);
            Assert.GreaterOrEqual(batcher.SlotCount, text.DisplayString.Length + 1, "a slot for each character");
            Assert.Greater(Differing(both, Render(out width)), 100, "the longer text shows its new characters");
        }

        // A batched text keeps its own quads, which it pushes again when it comes back: a text of its
        // length built in between, of other glyphs, leaves it as it was.
        [Test]
        public void ABatchedTextComesBackWithItsOwnQuads()
        {
            SpriteBatcher batcher = MakeBatcher(m_Sheet);
            SpriteText text = MakeBatchedText(batcher, "BB", 0);
            int width;
            Color32[] expected = Render(out width);
            text.gameObject.active = false;
            MakeText("VA").gameObject.active = false;
            text.gameObject.active = true;
            Assert.AreEqual(0, Differing(expected, Render(out width)), "pixels differing from before it went");
        }

        // Four vertices a slot: a batcher holds 16,383 quads and refuses more with a warning.
        [Test]
        public void ABatcherPastTheIndexLimitRefusesMoreQuadsWithAWarning()
        {
            SpriteBatcher batcher = MakeBatcher(m_Sheet);
            SpriteText text = MakeBatchedText(batcher, new string('B', SpriteText.MaxCharacters), 0);
            Assert.AreEqual(SpriteBatcher.MaxSlots, batcher.SlotCount);
            PlayerProbeLog.Take();
            GameObject gameObject = Make("One more", Vector3.zero);
            var sprite = (StateSprite)gameObject.AddComponent(typeof(StateSprite));
            sprite.SetBatched(true);
            Assert.IsNull(batcher.EnrolSprite(sprite));
            StringAssert.Contains("cannot draw \"One more\": it holds 16383 of its 16383 quads",
                                  string.Join("\n", PlayerProbeLog.Take()));
            Assert.AreEqual(SpriteBatcher.MaxSlots, batcher.SlotCount);
            text.gameObject.active = false;
            Assert.IsNotNull(batcher.EnrolSprite(sprite), "a slot the inactive text gave back");
        }

        class RebuildCounter : ISpriteTextOwner
        {
            public readonly System.Collections.Generic.List<string> rebuilds =
                new System.Collections.Generic.List<string>();
            public bool IsHidden
            {
                get {
                    return false;
                }
            }
            public void OnTextRebuilt(SpriteText text) { rebuilds.Add(text.DisplayString); }
        }

        // The vertices of the text's first quads; the mesh's spare quads past them collapse to the origin.
        static Vector3[] Vertices(SpriteText text, int quads)
        {
            var vertices = new Vector3[quads * 4];
            System.Array.Copy(((MeshFilter)text.GetComponent(typeof(MeshFilter))).sharedMesh.vertices, vertices,
                              vertices.Length);
            return vertices;
        }

        // A label given its first text before its start measures its camera and builds its mesh once,
        // with that text, the very mesh of a label given it after its start; a later text rebuilds
        // once more.
        [Test]
        public void ALabelsFirstTextBuildsItsMeshOnce()
        {
            foreach (bool pixelPerfect in new[] { false, true })
            {
                SpriteText started = MakeUntitled("Started", null, pixelPerfect);
                SpriteKitPlayer.Run(1);
                started.Text = "BB";
                var owner = new RebuildCounter();
                SpriteText fresh = MakeUntitled("Fresh", null, pixelPerfect);
                fresh.ParentControl = owner;
                fresh.Text = "BB";
                CollectionAssert.AreEqual(new[] { "BB" }, owner.rebuilds, "pixel perfect: " + pixelPerfect);
                CollectionAssert.AreEqual(Vertices(started, 2), Vertices(fresh, 2), "pixel perfect: " + pixelPerfect);
                SpriteKitPlayer.Run(1);
                fresh.Text = "B";
                CollectionAssert.AreEqual(new[] { "BB", "B" }, owner.rebuilds, "pixel perfect: " + pixelPerfect);
            }
        }

        // A label's mesh has the bounds of its vertices from its first text on, through a longer
        // text that grows its mesh and a shorter one that keeps it.
        [Test]
        public void ALabelsMeshKeepsTheBoundsOfItsVertices()
        {
            SpriteText text = MakeUntitled("Bounded", null, false);
            Mesh mesh = ((MeshFilter)text.GetComponent(typeof(MeshFilter))).sharedMesh;
            foreach (string content in new[] { "B", "B\nBAB", "AB" })
            {
                text.Text = content;
                Vector3[] vertices = mesh.vertices;
                Vector3 min = vertices[0], max = vertices[0];
                foreach (Vector3 v in vertices)
                {
                    min = Vector3.Min(min, v);
                    max = Vector3.Max(max, v);
                }
                Bounds bounds = mesh.bounds;
                for (int axis = 0; axis < 3; ++axis)
                {
                    Assert.AreEqual((min[axis] + max[axis]) / 2, bounds.center[axis], 1e-4f,
                                    content + " centre " + axis);
                    Assert.AreEqual((max[axis] - min[axis]) / 2, bounds.extents[axis], 1e-4f,
                                    content + " extents " + axis);
                }
            }
        }

        // A text sized in world units measures its camera's screen pixel when asked, and again once
        // its camera changed: one unit a pixel, then two with twice the view. Sized in pixels, its
        // width limit follows the camera: 10 pixels wrap "BB" (18 wide), 20 units do not.
        [Test]
        public void ATextMeasuresItsScreenPixelWhenItsSizesNeedIt()
        {
            SpriteText text = MakeText("B");
            Assert.AreEqual(1, text.WorldUnitsPerScreenPixel, 1e-5f);
            m_Camera.orthographicSize = 64;
            text.UpdateCamera();
            Assert.AreEqual(2, text.WorldUnitsPerScreenPixel, 1e-5f);

            m_Camera.orthographicSize = 32;
            SpriteText limited = MakeUntitled("Limited", null, false);
            limited.maxWidth = 10;
            limited.maxWidthInPixels = true;
            limited.Text = "BB";
            StringAssert.Contains("\n", limited.DisplayString, "10 pixels of one unit");
            m_Camera.orthographicSize = 64;
            limited.UpdateCamera();
            limited.Text = "BB";
            Assert.AreEqual("BB", limited.DisplayString, "10 pixels of two units");
        }

        // A text a scene gives in its field is laid out at its start: its camera's first, empty
        // rebuild must not leave its lines unsplit. Two lines of B: the block is one B wide (9) and
        // 16 + 22 high, the second B 22 (1.1 x the line height of 20) below the first.
        [Test]
        public void ATextLaidOutAtItsStartKeepsItsLines()
        {
            SpriteText text = MakeUntitled("Lines", null, false);
            text.text = "B\nB";
            SpriteKitPlayer.Run(1);
            Assert.AreEqual("B\nB", text.DisplayString);
            Assert.AreEqual(new Vector3(9, -38, 0), text.BottomRight);
            Vector3[] vertices = Vertices(text, 3);
            Assert.AreEqual(new Vector3(2, -4, 0), vertices[0], "the first B");
            Assert.AreEqual(new Vector3(2, -26, 0), vertices[8], "the second B, a line lower");
        }

        // A label pinned 40 units in from the right edge and 30 below the top follows its camera there.
        [Test]
        public void ALabelPassesItsCameraToItsPositioner()
        {
            GameObject gameObject = Make("Pinned", Vector3.zero);
            gameObject.active = false;
            var positioner = (ScreenPositioner)gameObject.AddComponent(typeof(ScreenPositioner));
            positioner.anchors.horizontal = ScreenPositioner.HorizontalAnchor.Right;
            positioner.anchors.vertical = ScreenPositioner.VerticalAnchor.Top;
            positioner.aspectCorrection = false;
            positioner.screenOffset = new Vector3(-40, -30, 10);
            gameObject.AddComponent(typeof(MeshFilter));
            ((Renderer)gameObject.AddComponent("MeshRenderer")).sharedMaterial = m_Sheet;
            var text = (SpriteText)gameObject.AddComponent(typeof(SpriteText));
            text.fontAsset = SpriteKitPlayer.Font("block");
            text.fontLanguageMode = SpriteText.FontLanguageMode.None;
            text.renderCamera = m_Camera;
            gameObject.active = true;
            text.Text = "AB";
            SpriteKitPlayer.Run(1);
            Vector3 screen = m_Camera.WorldToScreenPoint(gameObject.transform.position);
            float scale = 0.5f * m_Camera.pixelHeight / m_Camera.orthographicSize;
            Assert.AreEqual(new Vector2(scale, scale), positioner.unitScale);
            Assert.AreEqual(m_Camera.pixelWidth - scale * 40, screen.x, 0.01f);
            Assert.AreEqual(m_Camera.pixelHeight - scale * 30, screen.y, 0.01f);
            Assert.AreSame(m_Camera, positioner.viewCamera);
        }

        // A positioner learns its label's camera, over the UI's own, whether it woke before the label
        // was added or after; a camera handed to the label later reaches it too.
        [Test]
        public void APositionerHearsOfItsLabelsCameraInEitherOrder()
        {
            Camera other = Make("Other", new Vector3(0, 0, -10), typeof(Camera)).camera;
            other.orthographic = true;
            other.orthographicSize = 16;
            var cases = new[] { new { positionerFirst = true, ui = false }, new { positionerFirst = true, ui = true },
                                new { positionerFirst = false, ui = false } };
            foreach (var c in cases)
            {
                string order = (c.positionerFirst ? "positioner first" : "label first") + (c.ui ? ", a UI camera" : "");
                KitUIManagerLink.Current = c.ui ? new CameraOnlyUI(other) : null;
                try
                {
                    GameObject gameObject = Make("Pinned", Vector3.zero);
                    ScreenPositioner positioner = c.positionerFirst ? Pinned(gameObject) : null;
                    gameObject.AddComponent(typeof(MeshFilter));
                    ((Renderer)gameObject.AddComponent("MeshRenderer")).sharedMaterial = m_Sheet;
                    var text = (SpriteText)gameObject.AddComponent(typeof(SpriteText));
                    text.fontAsset = SpriteKitPlayer.Font("block");
                    text.fontLanguageMode = SpriteText.FontLanguageMode.None;
                    text.renderCamera = m_Camera;
                    text.Text = "AB";
                    if (!c.positionerFirst)
                        positioner = Pinned(gameObject);
                    SpriteKitPlayer.Run(1);
                    Assert.AreSame(m_Camera, positioner.viewCamera, order);
                    Vector3 screen = m_Camera.WorldToScreenPoint(gameObject.transform.position);
                    float scale = 0.5f * m_Camera.pixelHeight / m_Camera.orthographicSize;
                    Assert.AreEqual(m_Camera.pixelWidth - scale * 40, screen.x, 0.01f, order);

                    text.RenderCamera = other;
                    Assert.AreSame(other, positioner.viewCamera, order + ": the label's new camera");
                    Assert.AreEqual(new Vector2(scale * 2, scale * 2), positioner.unitScale, order + ": its scale");
                    Object.Destroy(gameObject);
                    SpriteKitPlayer.Run(1);
                }
                finally
                {
                    KitUIManagerLink.Current = null;
                }
            }
        }

        sealed class CameraOnlyUI : IKitUIManager
        {
            readonly Camera camera;

            public CameraOnlyUI(Camera camera) { this.camera = camera; }

            public Camera FirstUICamera
            {
                get {
                    return camera;
                }
            }
            public TextAsset DefaultFont
            {
                get {
                    return null;
                }
            }
            public Material DefaultFontMaterial
            {
                get {
                    return null;
                }
            }
            public void Awake() {}
        }

        static ScreenPositioner Pinned(GameObject gameObject)
        {
            var positioner = (ScreenPositioner)gameObject.AddComponent(typeof(ScreenPositioner));
            positioner.anchors.horizontal = ScreenPositioner.HorizontalAnchor.Right;
            positioner.anchors.vertical = ScreenPositioner.VerticalAnchor.Top;
            positioner.aspectCorrection = false;
            positioner.screenOffset = new Vector3(-40, -30, 10);
            return positioner;
        }
    }

    static class PlayerProbeLog
    {
        public static string[] Take() { return Ziruz.Testing.PlayerProbe.TakeLog(); }
    }
}
