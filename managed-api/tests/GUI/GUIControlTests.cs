using System;
using System.Collections.Generic;
using System.Reflection;
using NUnit.Framework;
using VarurIzorov;

namespace Ziruz.Testing
{
    // Controls driven event by event through real passes over one list, with styles of the test's
    // own (no skin is loaded without a player) and a clock the test steps.
    [TestFixture]
    public class GUIControlTests
    {
        IDList m_List;
        GUIStyle m_Track, m_Thumb, m_Step;
        DateTime m_Now = new DateTime(2026, 1, 1, 12, 0, 0);

        static readonly FieldInfo s_Stopped =
            typeof(SystemClock).GetField("s_Stopped", BindingFlags.Static | BindingFlags.NonPublic);

        [SetUp]
        public void SetUp()
        {
            m_List = GUIPass.InGameWindows;
            GUIUtility.hotControl = 0;
            m_Track = new GUIStyle();
            m_Thumb = new GUIStyle();
            m_Thumb.fixedWidth = 10;
            m_Thumb.fixedHeight = 10;
            m_Step = new GUIStyle();
            m_Step.fixedWidth = m_Step.fixedHeight = 10;
            s_Stopped.SetValue(null, m_Now);
        }

        [TearDown]
        public void TearDown()
        {
            s_Stopped.SetValue(null, null);
            GUIUtility.hotControl = 0;
        }

        void Step(int milliseconds)
        {
            m_Now = m_Now.AddMilliseconds(milliseconds);
            s_Stopped.SetValue(null, m_Now);
        }

        // Runs the body in a pass of the event and tells what the event became.
        EventType Pass(EventType type, float x, float y, Action body)
        {
            Event e = GUIPass.MakeEvent(type, x, y);
            GUIPass.Run(m_List, e, body);
            return e.type;
        }

        [Test]
        public void ARepeatButtonIsTrueOnEveryRepaintWhileHeldInsideAndOnTheReleaseInside()
        {
            var rect = new Rect(10, 10, 20, 20);
            bool result = false;
            Action button = () => result = GUI.RepeatButton(rect, "", m_Track);
            Pass(EventType.MouseDown, 15, 15, button);
            Assert.IsFalse(result);
            Assert.AreNotEqual(0, GUIUtility.hotControl);
            for (int i = 0; i < 3; ++i)
            {
                Pass(EventType.Repaint, 15, 15, button);
                Assert.IsTrue(result, "repaint " + i);
            }
            Assert.AreEqual(EventType.MouseDrag, Pass(EventType.MouseDrag, 50, 50, button), "drags are not used");
            Pass(EventType.Repaint, 50, 50, button);
            Assert.IsFalse(result, "held outside");
            Assert.AreNotEqual(0, GUIUtility.hotControl, "still hot");
            Pass(EventType.MouseUp, 12, 12, button);
            Assert.IsTrue(result, "released inside");
            Assert.AreEqual(0, GUIUtility.hotControl);
        }

        [Test]
        public void GridCellsFollowColumnsMarginsAndFixedSizes()
        {
            var style = new GUIStyle();
            style.margin = new RectOffset(4, 4, 2, 6);
            // Five cells in two columns: three rows, the last with one cell at the left; gaps of 4
            // across and 6 down.
            var rects = (Rect[])GUIPass.CallGUI("ButtonGridRects", new Rect(0, 0, 104, 112), 5, 2, 50f, 33.333f, style,
                                                style, style, style);
            Assert.AreEqual(new Rect(0, 0, 50, 33.333f), rects[0]);
            Assert.AreEqual(new Rect(54, 0, 50, 33.333f), rects[1]);
            Assert.AreEqual(0, rects[4].x);
            Assert.AreEqual(2 * (33.333f + 6), rects[4].y, 0.001f);
            foreach (int[] c in new[] { new[] { 1, 0 }, new[] { 2, 4 }, new[] { 5, 16 } })
                Assert.AreEqual(c[1], GUIPass.CallGUI("TotalHorizontalSpacing", c[0], style, style, style),
                                c[0] + " columns");

            var point = new Vector2(52, 10);
            Assert.AreEqual(-1, GUIPass.CallGUI("ButtonGridHit", rects, point, false), "in the gap");
            Assert.AreEqual(0, GUIPass.CallGUI("ButtonGridHit", rects, point, true), "equally near: the lower index");
            Assert.AreEqual(1, GUIPass.CallGUI("ButtonGridHit", rects, new Vector2(60, 10), false));
            Assert.AreEqual(-1, GUIPass.CallGUI("ButtonGridHit", rects, new Vector2(5000, 10), true),
                            "too far from every cell");
        }

        [Test]
        public void AGridSelectsTheCellReleasedOnOrTheNearestAndSetsChanged()
        {
            var style = new GUIStyle();
            int selected = 0;
            bool changed = false;
            string[] texts = { "a", "b", "c", "d", "e" };
            Action grid = () =>
            {
                selected = GUI.SelectionGrid(new Rect(0, 0, 100, 90), selected, texts, 2, style);
                changed = GUI.changed;
            };
            Pass(EventType.MouseDown, 75, 45, grid);
            Assert.IsFalse(changed);
            Pass(EventType.MouseUp, 75, 45, grid);
            Assert.AreEqual(3, selected, "second column, second row");
            Assert.IsTrue(changed);

            Pass(EventType.MouseDown, 20, 70, grid);
            Pass(EventType.MouseUp, 90, 200, grid);
            Assert.AreEqual(4, selected, "released below every cell: the one nearest");

            Pass(EventType.MouseDown, 150, 45, grid);
            Assert.AreEqual(0, GUIUtility.hotControl, "a press beside the grid");
        }

        [Test]
        public void AGridOfNoColumnsHasOne()
        {
            var style = new GUIStyle();
            int selected = 0;
            Action grid = () => selected =
                GUI.SelectionGrid(new Rect(0, 0, 50, 90), selected, new[] { "a", "b", "c" }, 0, style);
            Pass(EventType.Repaint, 0, 0, grid);
            Pass(EventType.MouseDown, 25, 75, grid);
            Pass(EventType.MouseUp, 25, 75, grid);
            Assert.AreEqual(2, selected, "three rows of one");
        }

        float Slide(EventType type, float x, float value, float size, float start, float end)
        {
            float result = value;
            Pass(type, x, 5,
                 () =>
                 {
                     int id = GUIUtility.GetControlID(4711, FocusType.Passive);
                     result = GUI.Slider(new Rect(0, 0, 110, 10), value, size, start, end, m_Track, m_Thumb, true, id);
                 });
            return result;
        }

        [Test]
        public void ASliderJumpsToThePressAndFollowsTheDrag()
        {
            // 100 pixels of travel for the range 0 to 50: two pixels a unit.
            float v = Slide(EventType.MouseDown, 65, 10, 0, 0, 50);
            Assert.AreEqual(30, v, 0.001f, "the thumb centres on the pointer");
            Assert.IsTrue(GUI.changed);
            v = Slide(EventType.MouseDrag, 85, v, 0, 0, 50);
            Assert.AreEqual(40, v, 0.001f);
            v = Slide(EventType.MouseDrag, 300, v, 0, 0, 50);
            Assert.AreEqual(50, v, "clamped at the end");
            Slide(EventType.MouseUp, 300, v, 0, 0, 50);
            Assert.AreEqual(0, GUIUtility.hotControl);
            Assert.AreEqual(50, Slide(EventType.MouseDrag, 10, v, 0, 0, 50), "no drag after the release");
        }

        [Test]
        public void APressOnAThinThumbsReachDragsWithoutAJump()
        {
            m_Thumb.fixedWidth = 4;
            // 106 pixels for 0 to 106: the thumb of value 50 spans 50 to 54.
            float v = Slide(EventType.MouseDown, 57, 50, 0, 0, 106);
            Assert.AreEqual(50, v, "within the 12-pixel hit width");
            Assert.AreEqual(60, Slide(EventType.MouseDrag, 67, v, 0, 0, 106), 0.001f);
        }

        [Test]
        public void AHeldTrackPressPagesAtOnceThenAfter250MsThenEvery30MsUpToThePointer()
        {
            foreach (bool reversed in new[] { false, true })
            {
                float start = reversed ? 100 : 0, end = reversed ? 0 : 100;
                // The thumb covers a tenth of the track; the pointer at its far end.
                float pointer = 109;
                float v = Slide(EventType.MouseDown, pointer, reversed ? 70 : 20, 10, start, end);
                Assert.AreEqual(reversed ? 61 : 29, v, 0.001f, "the press pages by 0.9 of the visible size");
                Assert.AreEqual(v, Slide(EventType.Repaint, pointer, v, 10, start, end), "not yet");
                Step(250);
                v = Slide(EventType.Repaint, pointer, v, 10, start, end);
                Assert.AreEqual(reversed ? 52 : 38, v, 0.001f);
                Step(10);
                Assert.AreEqual(v, Slide(EventType.Repaint, pointer, v, 10, start, end), "within 30 ms");
                for (int i = 0; i < 20; ++i)
                {
                    Step(30);
                    v = Slide(EventType.Repaint, pointer, v, 10, start, end);
                }
                Assert.AreEqual(reversed ? 0 : 90, v, 0.001f, "never past the end less the size");
                Assert.AreEqual(0, GUIUtility.hotControl, "the thumb reached the pointer");
                Slide(EventType.MouseUp, pointer, v, 10, start, end);
            }
        }

        float Scroll(EventType type, float x, float value, float left, float right)
        {
            float result = value;
            Pass(type, x, 5,
                 () =>
                 {
                     result = (float)GUIPass.CallGUI("RunScrollbar", new Rect(0, 0, 130, 10), value, 10f, left, right,
                                                     m_Track, m_Thumb, m_Step, m_Step, true);
                 });
            return result;
        }

        [Test]
        public void AHeldStepButtonStepsAtOnceThenAfter250MsThenEvery30MsAndStopsAtTheEnd()
        {
            float v = Scroll(EventType.MouseDown, 125, 50, 0, 100);
            Assert.AreEqual(50, v, "the press alone does not step");
            v = Scroll(EventType.Repaint, 125, v, 0, 100);
            Assert.AreEqual(60, v, "the first repaint steps");
            Step(200);
            Assert.AreEqual(60, Scroll(EventType.Repaint, 125, v, 0, 100));
            Step(50);
            v = Scroll(EventType.Repaint, 125, v, 0, 100);
            Assert.AreEqual(70, v, "250 ms on");
            Step(29);
            Assert.AreEqual(70, Scroll(EventType.Repaint, 125, v, 0, 100));
            for (int i = 0; i < 5; ++i)
            {
                Step(30);
                v = Scroll(EventType.Repaint, 125, v, 0, 100);
            }
            Assert.AreEqual(90, v, "stops at 100 less the size");
            v = Scroll(EventType.MouseUp, 125, v, 0, 100);

            // A click steps once, and the next press steps at once again.
            v = Scroll(EventType.MouseDown, 125, 50, 100, 0);
            v = Scroll(EventType.Repaint, 125, v, 100, 0);
            v = Scroll(EventType.MouseUp, 125, v, 100, 0);
            Assert.AreEqual(40, v, "reversed, the end button steps down, once");
            Assert.AreEqual(0, GUIPass.GUIField("s_ScrollControlId"), "the release ended the press");
        }

        [Test]
        public void RevealingARectangleScrollsJustEnoughAndOppositeCorrectionsCancel()
        {
            System.Type type = typeof(GUI).Assembly.GetType("VarurIzorov.ScrollViewState");
            const BindingFlags kFields = BindingFlags.Instance | BindingFlags.Public | BindingFlags.NonPublic;
            foreach (object[] c in new[] { new object[] { new Rect(50, 0, 300, 10), new Vector2(150, 0) },
                                           new object[] { new Rect(-50, 0, 300, 10), new Vector2(0, 0) },
                                           new object[] { new Rect(0, 150, 10, 20), new Vector2(0, 70) },
                                           new object[] { new Rect(0, -30, 10, 20), new Vector2(0, -30) } })
            {
                object state = System.Activator.CreateInstance(type);
                type.GetField("visibleRect", kFields).SetValue(state, new Rect(0, 0, 200, 100));
                type.GetMethod("RevealRect").Invoke(state, new object[] { c[0] });
                Assert.AreEqual(c[1], type.GetField("scrollPosition", kFields).GetValue(state), c[0].ToString());
                Assert.IsTrue((bool)type.GetField("apply", kFields).GetValue(state));
            }
        }
    }
}
