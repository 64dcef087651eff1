using System;
using System.Collections.Generic;
using NUnit.Framework;
using VarurIzorov;
using Object = VarurIzorov.Object;
using Op = VarurIzorov.TextEditState.TextEditOperation;

namespace Ziruz.Testing.GUI
{
    // The text editing state's moves, pointer operations and drawing that ask the style where each
    // index stands, on a wrapped text of two paragraphs in the player's built-in font. What they
    // should give is read off the style's cursor positions: the lines are the distinct heights. On
    // the phone's screen, which the text's two paragraphs fit.
    [TestFixture, Category("PhoneScreen")]
    public class TextEditLayoutTests : GUIPanelFixture
    {
        const string kText = "The quick brown fox jumps over the lazy dog\nand then a second paragraph wraps once more";
        static readonly Rect kRect = new Rect(20, 30, 130, 200);

        static GUIStyle Wrapping(Color textColor)
        {
            var style = new GUIStyle();
            style.wordWrap = true;
            style.padding = new RectOffset(4, 4, 3, 3);
            style.normal.textColor = textColor;
            return style;
        }

        static TextEditState Editing(GUIStyle style, string text, Rect rect, int cursor, int other)
        {
            var state = new TextEditState();
            state.editStyle = style;
            state.editRect = rect;
            state.editContent.text = text;
            state.cursorIndex = cursor;
            state.selectIndex = other;
            return state;
        }

        // The cursor positions of every index and the lines they make.
        class Layout
        {
            public readonly Vector2[] at;
            readonly List<float> m_Lines = new List<float>();

            public Layout(GUIStyle style, string text, Rect rect)
            {
                var content = new GUIContent(text);
                at = new Vector2[text.Length + 1];
                for (int i = 0; i <= text.Length; ++i)
                {
                    at[i] = style.GetCursorPixelPosition(rect, content, i);
                    if (!m_Lines.Contains(at[i].y))
                        m_Lines.Add(at[i].y);
                }
                m_Lines.Sort();
            }

            public int Lines
            {
                get {
                    return m_Lines.Count;
                }
            }
            public int Line(int i) { return m_Lines.IndexOf(at[i].y); }

            public int Start(int line)
            {
                for (int i = 0; i < at.Length; ++i)
                    if (Line(i) == line)
                        return i;
                return -1;
            }

            public int End(int line)
            {
                for (int i = at.Length - 1; i >= 0; --i)
                    if (Line(i) == line)
                        return i;
                return -1;
            }

            public int Mid(int line) { return (Start(line) + End(line)) / 2; }

            // The smallest horizontal distance from x of an index on the line.
            public float Nearest(int line, float x)
            {
                float best = float.MaxValue;
                for (int i = 0; i < at.Length; ++i)
                    if (Line(i) == line)
                        best = Math.Min(best, Math.Abs(at[i].x - x));
                return best;
            }
        }

        [Test]
        public void TheTextWrapsIntoVisualLinesThatAreNotItsParagraphs()
        {
            var layout = new Layout(Wrapping(Color.white), kText, kRect);
            Assert.That(layout.Lines, Is.GreaterThanOrEqualTo(4), "two paragraphs, each wrapped");
            Assert.AreNotEqual('\n', kText[layout.Start(1) - 1], "the second line begins at a wrap");
            Assert.That(layout.at[layout.Start(1)].x, Is.LessThan(layout.at[layout.Mid(1)].x));
        }

        // One move on the wrapped text: where the cursor and the other end go, and the drop index.
        struct Move
        {
            public Op op;
            public Func<Layout, int> cursor, other;
            // For a vertical move: the line the cursor lands on and the index whose x it keeps nearest.
            public Func<Layout, int> line, from;
            public Func<Layout, int> expectedCursor, expectedOther;
            public int drop, expectedDrop;
        }

        [Test]
        public void MovesByPixelsAndVisualLinesFollowTheStylesLayout()
        {
            GUIStyle style = Wrapping(Color.white);
            var layout = new Layout(style, kText, kRect);
            int len = kText.Length, last = layout.Lines - 1;
            var moves = new[] {
                // Down from the selection's start, up from its end; the drop index stays.
                new Move { op = Op.CaretDown, cursor = l => l.Mid(0) + 3, other = l => l.Mid(0) - 2, line = l => 1,
                           from = l => l.Mid(0) - 2, drop = 3, expectedDrop = 3 },
                new Move { op = Op.CaretUp, cursor = l => l.Mid(2) - 2, other = l => l.Mid(2) + 3, line = l => 1,
                           from = l => l.Mid(2) + 3, drop = 3, expectedDrop = 3 },
                // Past the first and the last line: the ends of the text, and the drop index goes.
                new Move { op = Op.CaretUp, cursor = l => l.Mid(0), other = l => l.Mid(0), expectedCursor = l => 0,
                           expectedOther = l => 0, drop = 3, expectedDrop = -1 },
                new Move { op = Op.CaretDown, cursor = l => l.Mid(last), other = l => l.Mid(last),
                           expectedCursor = l => len, expectedOther = l => len, drop = 3, expectedDrop = -1 },
                // Extending moves the cursor only.
                new Move { op = Op.ExtendDown, cursor = l => l.Mid(1), other = l => 0, line = l => 2,
                           from = l => l.Mid(1), expectedOther = l => 0, drop = -1, expectedDrop = -1 },
                new Move { op = Op.ExtendUp, cursor = l => l.Mid(2), other = l => len, line = l => 1,
                           from = l => l.Mid(2), expectedOther = l => len, drop = -1, expectedDrop = -1 },
                // Visual lines collapse from the selection's start or end to the wrapped line's ends.
                new Move { op = Op.CaretVisualLineStart, cursor = l => l.Mid(1) + 2, other = l => l.Mid(1) - 1,
                           expectedCursor = l => l.Start(1), expectedOther = l => l.Start(1), drop = 3,
                           expectedDrop = 3 },
                new Move { op = Op.CaretVisualLineEnd, cursor = l => l.Mid(1) - 1, other = l => l.Mid(1) + 2,
                           expectedCursor = l => l.End(1), expectedOther = l => l.End(1), drop = 3, expectedDrop = 3 },
                new Move { op = Op.ExtendVisualLineStart, cursor = l => l.Mid(2), other = l => 0,
                           expectedCursor = l => l.Start(2), expectedOther = l => 0, drop = 3, expectedDrop = -1 },
                new Move { op = Op.ExtendVisualLineEnd, cursor = l => l.Mid(2), other = l => 0,
                           expectedCursor = l => l.End(2), expectedOther = l => 0, drop = 3, expectedDrop = -1 },
                // Growing keeps the far end and reaches the line of the near one.
                new Move { op = Op.GrowToVisualLineStart, cursor = l => l.Mid(2), other = l => l.Mid(1),
                           expectedCursor = l => l.Start(1), expectedOther = l => l.Mid(2), drop = -1,
                           expectedDrop = -1 },
                new Move { op = Op.GrowToVisualLineEnd, cursor = l => l.Mid(1), other = l => l.Mid(2),
                           expectedCursor = l => l.End(2), expectedOther = l => l.Mid(1), drop = -1,
                           expectedDrop = -1 },
                new Move { op = Op.GrowToVisualLineStart, cursor = l => l.Mid(1), other = l => l.Mid(2),
                           expectedCursor = l => l.Start(1), expectedOther = l => l.Mid(2), drop = -1,
                           expectedDrop = -1 },
            };
            foreach (Move move in moves)
            {
                TextEditState state = Editing(style, kText, kRect, move.cursor(layout), move.other(layout));
                state.dropIndex = move.drop;
                string what = move.op + " from " + state.cursorIndex + " with the other end at " + state.selectIndex;
                Assert.IsFalse(state.RunOperation(move.op), what + " changes no text");
                if (move.line != null)
                {
                    int line = move.line(layout);
                    float x = layout.at[move.from(layout)].x;
                    Assert.AreEqual(line, layout.Line(state.cursorIndex), what + ": the line");
                    Assert.AreEqual(layout.Nearest(line, x), Math.Abs(layout.at[state.cursorIndex].x - x), 0.001f,
                                    what + ": the index nearest the x it came from");
                }
                else
                    Assert.AreEqual(move.expectedCursor(layout), state.cursorIndex, what);
                int other = move.expectedOther != null ? move.expectedOther(layout) : state.cursorIndex;
                Assert.AreEqual(other, state.selectIndex, what + ": the other end");
                Assert.AreEqual(move.expectedDrop, state.dropIndex, what + ": the drop index");
            }
        }

        [Test]
        public void OnlyTheFourValuesWithoutAnOperationLogThatTheyHaveNone()
        {
            TextEditState state = Editing(Wrapping(Color.white), kText, kRect, 10, 10);
            PlayerProbe.TakeLog();
            var unhandled = new List<string>();
            for (int value = 0; value <= 44; ++value)
            {
                state.RunOperation((Op)value);
                state.ClampIndices();
                foreach (string entry in PlayerProbe.TakeLog())
                    if (entry.Contains("without a handler"))
                        unhandled.Add(((Op)value).ToString());
            }
            CollectionAssert.AreEqual(new[] { "Unused8", "Unused9", "Unused24", "Unused25" }, unhandled);
        }

        // The point just right of where an index's cursor stands, in the control's space.
        static Vector2 JustAfter(Layout layout, int index) { return layout.at[index] + new Vector2(1, 2); }

        [Test]
        public void ThePointerPlacesTheCursorSelectsWordsAndParagraphsAndDrags()
        {
            GUIStyle style = Wrapping(Color.white);
            var layout = new Layout(style, kText, kRect);
            int quick = kText.IndexOf("quick"), jumps = kText.IndexOf("jumps"), second = kText.IndexOf("second");

            TextEditState state = Editing(style, kText, kRect, 0, 0);
            state.MoveCursorToPoint(JustAfter(layout, second + 1));
            Assert.AreEqual(new[] { second + 1, second + 1 }, new[] { state.cursorIndex, state.selectIndex },
                            "a click");
            state.textScroll = new Vector2(0, style.lineHeight);
            state.MoveCursorToPoint(JustAfter(layout, second + 1) - state.textScroll);
            Assert.AreEqual(second + 1, state.cursorIndex, "a point on scrolled text");
            state.textScroll = Vector2.zero;

            // A double click selects the word under it; a drag then snaps to whole words.
            state.MoveCursorToPoint(JustAfter(layout, quick + 2));
            state.SelectWordAtCursor();
            Assert.AreEqual("quick", state.SelectedString());
            state.SetDragSnap(TextEditState.DragSnap.ByWord);
            state.SetDragSelectsWords(true);
            state.SelectToPoint(JustAfter(layout, jumps + 2));
            Assert.AreEqual("quick brown fox jumps", state.SelectedString());
            Assert.AreEqual(jumps + 5, state.cursorIndex, "the cursor at the end of the word dragged to");
            Assert.IsTrue(state.PointInsideSelection(JustAfter(layout, jumps - 3)));
            Assert.IsFalse(state.PointInsideSelection(JustAfter(layout, second)), "a point past the selection");
            Assert.IsFalse(state.PointInsideSelection(layout.at[quick]), "the selection's own end");

            // A triple click selects the paragraph; a drag into the next takes the text to its end.
            state.MoveCursorToPoint(JustAfter(layout, quick));
            state.SelectParagraphAtCursor();
            Assert.AreEqual(kText.Substring(0, kText.IndexOf('\n') + 1), state.SelectedString());
            state.SetDragSnap(TextEditState.DragSnap.ByParagraph);
            state.SetDragSelectsWords(true);
            state.SelectToPoint(JustAfter(layout, second));
            Assert.AreEqual(new[] { kText.Length, 0 }, new[] { state.cursorIndex, state.selectIndex });

            // A paragraph drag back within the first paragraph finds no line feed before its start; the
            // ends stay in the text.
            state.cursorIndex = state.selectIndex = 10;
            state.SetDragSelectsWords(true);
            state.SelectToPoint(JustAfter(layout, quick));
            Assert.AreEqual(new[] { 0, 0 }, new[] { state.cursorIndex, state.selectIndex });
            TextEditState empty = Editing(style, "", kRect, 0, 0);
            empty.SelectWordAtCursor();
            empty.SetDragSnap(TextEditState.DragSnap.ByWord);
            empty.SetDragSelectsWords(true);
            empty.SelectToPoint(JustAfter(layout, quick));
            Assert.AreEqual(new[] { 0, 0 }, new[] { empty.cursorIndex, empty.selectIndex }, "a word drag over no text");
            Assert.AreEqual("", empty.SelectedString());

            // Without snapping a drag moves the cursor alone; the drop cursor follows the pointer.
            state.SetDragSelectsWords(false);
            state.cursorIndex = state.selectIndex = 4;
            state.SelectToPoint(JustAfter(layout, jumps));
            Assert.AreEqual(new[] { jumps, 4 }, new[] { state.cursorIndex, state.selectIndex });
            state.MoveDropCursorToPoint(JustAfter(layout, second));
            Assert.AreEqual(second, state.dropIndex);
        }

        [Test]
        public void AClickWithShiftMovesTheOtherEndAndKeepsTheCursor()
        {
            GUIStyle style = Wrapping(Color.white);
            var layout = new Layout(style, kText, kRect);
            TextEditState state = Editing(style, kText, kRect, 5, 5);
            Event click = GUIPass.MakeEvent(EventType.MouseDown);
            click.shift = true;
            GUIPass.Run(GUIPass.InGameWindows, click, () => state.MoveCursorToPoint(JustAfter(layout, 20)));
            Assert.AreEqual(new[] { 5, 20 }, new[] { state.cursorIndex, state.selectIndex });
        }

        // The skin's cursor in red and selection in blue, steady, for one test.
        GUISettings m_Settings;
        Color m_CursorColor, m_SelectionColor;
        float m_FlashSpeed;

        void UseSettings(GUISettings settings)
        {
            m_Settings = settings;
            m_CursorColor = settings.cursorColor;
            m_SelectionColor = settings.selectionColor;
            m_FlashSpeed = settings.cursorFlashSpeed;
            settings.cursorColor = kRed;
            settings.selectionColor = kBlue;
            settings.cursorFlashSpeed = 0;
        }

        [TearDown]
        public void RestoreSettings()
        {
            if (m_Settings == null)
                return;
            m_Settings.cursorColor = m_CursorColor;
            m_Settings.selectionColor = m_SelectionColor;
            m_Settings.cursorFlashSpeed = m_FlashSpeed;
            m_Settings = null;
        }

        // Draws the state with its cursor each repaint, as the control that has the keyboard; the
        // text itself is transparent so only the cursor and the selection show.
        void DrawEachRepaint(TextEditState state, string text)
        {
            m_Panel.draw = () =>
            {
                int id = GUIUtility.GetControlID(FocusType.Keyboard);
                if (m_Settings == null)
                    UseSettings(VarurIzorov.GUI.skin.settings);
                GUIUtility.keyboardControl = id;
                state.ownerId = id;
                if (Event.current.type == EventType.Repaint)
                    state.DrawWithCursor(text);
            };
            PlayerProbe.RunFrames(1, kFrame);
        }

        static Color[] Read(Rect area, out int width)
        {
            int height = (int)Camera.GetScreenHeight();
            width = (int)area.width;
            var read = new Texture2D(width, (int)area.height, TextureFormat.RGB24, false);
            read.ReadPixels(new Rect(area.x, height - area.yMax, area.width, area.height), 0, 0, false);
            Color[] pixels = read.GetPixels();
            Object.DestroyImmediate(read);
            return pixels;
        }

        [Test]
        public void ASelectionOverThreeLinesFillsItsRowsBetweenItsEnds()
        {
            GUIStyle style = Wrapping(new Color(1, 1, 1, 0));
            var layout = new Layout(style, kText, kRect);
            int first = layout.Mid(0), last = layout.Mid(2);
            TextEditState state = Editing(style, kText, kRect, last, first);
            DrawEachRepaint(state, kText);
            Assert.AreEqual(kText, state.editContent.text);

            float h = style.lineHeight;
            Rect content = style.padding.Remove(kRect);
            Vector2 a = layout.at[first], b = layout.at[last];
            var rects = new[] {
                new Rect(a.x, a.y, content.xMax - a.x, h),
                new Rect(content.x, a.y + h, content.width, b.y - a.y - h),
                new Rect(content.x, b.y, b.x - content.x + 1, h),
            };
            int width;
            Color[] pixels = Read(kRect, out width);
            int checkedPixels = 0, blue = 0;
            for (int y = 0; y < (int)kRect.height; ++y)
                for (int x = 0; x < width; ++x)
                {
                    // Pixel centres, skipping those within a pixel of an edge of the rectangles.
                    float px = kRect.x + x + 0.5f, py = kRect.yMax - 1 - y + 0.5f;
                    bool inside = false, edge = false;
                    foreach (Rect r in rects)
                    {
                        var grown = new Rect(r.x - 1.5f, r.y - 1.5f, r.width + 3, r.height + 3);
                        var shrunk = new Rect(r.x + 1.5f, r.y + 1.5f, r.width - 3, r.height - 3);
                        inside |= shrunk.Contains(new Vector2(px, py));
                        edge |= grown.Contains(new Vector2(px, py)) && !shrunk.Contains(new Vector2(px, py));
                    }
                    if (edge && !inside)
                        continue;
                    Color c = pixels[y * width + x];
                    AssertColor(inside ? kBlue : Color.black, c, "at (" + px + ", " + py + ")");
                    ++checkedPixels;
                    if (inside)
                        ++blue;
                }
            Assert.That(blue, Is.GreaterThan(2 * (int)content.width * (int)(h - 3)), "the selection's rows");
            Assert.That(checkedPixels, Is.GreaterThan((int)(kRect.width * kRect.height) / 2));
        }

        // The columns of a row of the frame lit red, from the left of the screen.
        static List<int> RedColumns(float y)
        {
            int width;
            Color[] row = Read(new Rect(0, Mathf.Floor(y), (int)Camera.GetScreenWidth(), 1), out width);
            var columns = new List<int>();
            for (int x = 0; x < width; ++x)
                if (row[x].r > 0.5f && row[x].b < 0.5f)
                    columns.Add(x);
            return columns;
        }

        [Test]
        public void TheCursorAndTheDropCursorAreOnePixelWideAndALineHigh()
        {
            GUIStyle style = Wrapping(new Color(1, 1, 1, 0));
            var layout = new Layout(style, kText, kRect);
            int cursor = layout.Mid(1), drop = layout.Mid(3);
            TextEditState state = Editing(style, kText, kRect, cursor, cursor);
            state.dropIndex = drop;
            DrawEachRepaint(state, kText);
            float h = style.lineHeight;
            foreach (int index in new[] { cursor, drop })
            {
                Vector2 p = layout.at[index];
                foreach (float y in new[] { p.y + 1, p.y + h - 2 })
                {
                    List<int> lit = RedColumns(y);
                    Assert.AreEqual(1, lit.Count, "one column at " + index + ", row " + y);
                    Assert.AreEqual(p.x, lit[0], 1, "at the index's x");
                }
                Assert.AreEqual(0, RedColumns(p.y - 2).Count, "nothing above the line");
            }
        }

        // The composition takes the selection's place while drawn: it is underlined in the text's
        // colour, the cursor stands at its end, and the content keeps its own text afterwards.
        [Test]
        public void ACompositionIsDrawnUnderlinedInPlaceOfTheSelection()
        {
            var style = new GUIStyle();
            style.padding = new RectOffset(4, 4, 3, 3);
            style.normal.textColor = kGreen;
            var rect = new Rect(20, 30, 200, 30);
            TextEditState state = Editing(style, "hello", rect, 3, 3);
            var composed = new Layout(style, "helkalo", rect);
            InputProbe.SetComposition("ka");
            try
            {
                DrawEachRepaint(state, "hello");
            }
            finally
            {
                InputProbe.SetComposition("");
            }
            Assert.AreEqual("hello", state.editContent.text, "the content's text afterwards");
            Assert.AreEqual(state.cursorPixelPos + new Vector2(rect.x, rect.y + style.lineHeight),
                            Input.compositionCursorPos, "the input method's cursor under the line");

            float h = style.lineHeight;
            // No letter of the composed text reaches below its baseline, where the underline is drawn.
            int width;
            Color[] row = Read(new Rect(0, Mathf.Floor(composed.at[3].y + h * 0.95f - 1), 300, 1), out width);
            var underlined = new List<int>();
            for (int x = 0; x < width; ++x)
                if (row[x].g > 0.5f && row[x].r < 0.5f)
                    underlined.Add(x);
            Assert.That(underlined.Count, Is.GreaterThan(5), "an underline");
            Assert.AreEqual(composed.at[3].x, underlined[0], 1, "from the composition's start");
            Assert.AreEqual(composed.at[5].x, underlined[underlined.Count - 1], 1, "to its end");
            Assert.AreEqual(underlined.Count, underlined[underlined.Count - 1] - underlined[0] + 1, "unbroken");
            List<int> cursor = RedColumns(composed.at[5].y + h / 2);
            Assert.AreEqual(1, cursor.Count, "one cursor");
            Assert.AreEqual(composed.at[5].x, cursor[0], 1, "at the composition's end");
        }

        [Test]
        public void AWideTextScrollsToKeepTheCursorInsideThePadding()
        {
            var style = new GUIStyle();
            style.padding = new RectOffset(6, 6, 3, 3);
            style.normal.textColor = new Color(1, 1, 1, 0);
            string text = new string('M', 40);
            var rect = new Rect(30, 40, 120, 24);
            Rect inner = style.padding.Remove(rect);
            foreach (int cursor in new[] { 40, 25, 3 })
            {
                TextEditState state = Editing(style, text, rect, cursor, cursor);
                if (cursor == 3)
                    state.textScroll = new Vector2(200, 0);
                DrawEachRepaint(state, text);
                float x = state.cursorPixelPos.x, scroll = state.textScroll.x;
                Assert.That(scroll, Is.GreaterThan(0), "a text wider than the control scrolls, cursor " + cursor);
                Assert.That(x, Is.InRange(scroll + style.padding.left, scroll + inner.width), "cursor " + cursor);
                List<int> lit = RedColumns(rect.y + 6);
                Assert.AreEqual(1, lit.Count, "the cursor drawn, cursor " + cursor);
                Assert.AreEqual(rect.x + x - scroll, lit[0], 1, "where the scrolled text puts it");
                Assert.That(lit[0], Is.InRange(rect.x, rect.xMax - 1));
            }

            TextEditState narrow = Editing(style, "MM", rect, 2, 2);
            narrow.textScroll = new Vector2(15, 0);
            DrawEachRepaint(narrow, "MM");
            Assert.AreEqual(0, narrow.textScroll.x, "a text narrower than the control never scrolls");
        }
    }
}
