using NUnit.Framework;
using VarurIzorov;

namespace Ziruz.Testing.GUI
{
    // Scroll views run through passes of their own in the player, whose built-in skin holds the
    // scrollbars' parts.
    [TestFixture]
    public class GUIScrollViewTests
    {
        IDList m_List;

        [SetUp]
        public void SetUp()
        {
            m_List = GUIPass.InGameWindows;
            GUIUtility.hotControl = 0;
        }

        // Named as the skin's scrollbar, so its thumb and buttons are the skin's.
        static GUIStyle Bar()
        {
            var bar = new GUIStyle();
            bar.name = "horizontalscrollbar";
            return bar;
        }

        // A scroll view of 200 x 200 with bars 15 thick and no margins; what its content is clipped to.
        Rect ScrollViewClip(EventType type, Rect view, bool alwaysHorizontal, ref Vector2 scroll, float x = 0,
                            float y = 0)
        {
            var bar = Bar();
            bar.fixedWidth = bar.fixedHeight = 15;
            Rect clip = new Rect();
            Vector2 position = scroll;
            Event e = GUIPass.MakeEvent(type, x, y);
            if (type == EventType.ScrollWheel)
                e.delta = new Vector2(0, 3);
            GUIPass.Run(m_List, e,
                        () =>
                        {
                            position =
                                VarurIzorov.GUI.BeginScrollView(new Rect(0, 0, 200, 200), position, view,
                                                                alwaysHorizontal, false, bar, bar, GUIStyle.none);
                            clip = GUIClip.topmostRect;
                            VarurIzorov.GUI.EndScrollView();
                        });
            scroll = position;
            return clip;
        }

        [Test]
        public void AScrollViewShowsTheBarsItsContentNeeds()
        {
            Vector2 scroll = Vector2.zero;
            Assert.AreEqual(new Rect(0, 0, 185, 200),
                            ScrollViewClip(EventType.Repaint, new Rect(0, 0, 150, 500), false, ref scroll),
                            "only the vertical bar");
            Assert.AreEqual(new Rect(0, 0, 185, 185),
                            ScrollViewClip(EventType.Repaint, new Rect(0, 0, 190, 500), false, ref scroll),
                            "the vertical bar narrows the view and so needs the horizontal one");
            Assert.AreEqual(new Rect(0, 0, 200, 185),
                            ScrollViewClip(EventType.Repaint, new Rect(0, 0, 50, 50), true, ref scroll),
                            "a horizontal bar always shown");
            Assert.AreEqual(new Rect(0, 0, 200, 200),
                            ScrollViewClip(EventType.Layout, new Rect(0, 0, 190, 500), false, ref scroll),
                            "no bars are laid out in the layout event");
        }

        // A vertical bar whose style is the empty style is left out as a horizontal one is: no parts
        // are looked for by name (which warned with a skin and threw without one), the content keeps
        // the whole width and the wheel still scrolls it within the content's height.
        [Test]
        public void AVerticalBarWithoutAStyleIsLeftOutAndTheViewStillScrolls()
        {
            var view = new Rect(0, 0, 150, 500);
            Vector2 position = Vector2.zero;
            Rect clip = new Rect();
            bool withoutSkin = false;
            System.Reflection.FieldInfo skinField =
                typeof(VarurIzorov.GUI)
                    .GetField("s_Skin",
                              System.Reflection.BindingFlags.Static | System.Reflection.BindingFlags.NonPublic);
            System.Action<EventType, float> pass = (type, x) =>
            {
                Event e = GUIPass.MakeEvent(type, x, 50);
                if (type == EventType.ScrollWheel)
                    e.delta = new Vector2(0, 30);
                GUIPass.Run(m_List, e,
                            () =>
                            {
                                object skin = skinField.GetValue(null);
                                if (withoutSkin)
                                    skinField.SetValue(null, null);
                                try
                                {
                                    position = VarurIzorov.GUI.BeginScrollView(new Rect(0, 0, 200, 200), position, view,
                                                                               false, false, GUIStyle.none,
                                                                               GUIStyle.none, GUIStyle.none);
                                    clip = GUIClip.topmostRect;
                                    VarurIzorov.GUI.EndScrollView();
                                }
                                finally
                                {
                                    skinField.SetValue(null, skin);
                                }
                            });
            };
            PlayerProbe.TakeLog();
            pass(EventType.Repaint, 50);
            Assert.AreEqual(new Rect(0, 0, 200, 200), clip, "no bar narrows the view");
            pass(EventType.ScrollWheel, 50);
            pass(EventType.Repaint, 50);
            Assert.AreEqual(new Vector2(0, 300), position,
                            "the wheel scrolled 600, kept to the 300 the content leaves");
            foreach (string entry in PlayerProbe.TakeLog())
                StringAssert.DoesNotContain("Unable to find style", entry);
            withoutSkin = true;
            position = new Vector2(0, 120);
            Assert.DoesNotThrow(() => pass(EventType.Repaint, 50), "without a skin");
            Assert.AreEqual(new Vector2(0, 120), position, "a position inside the range stays");
        }

        [Test]
        public void AControlAfterAScrollViewKeepsItsIdentifierInEveryEventWithOrWithoutBars()
        {
            var bar = Bar();
            bar.fixedWidth = bar.fixedHeight = 15;
            var ids = new System.Collections.Generic.List<int>();
            foreach (EventType type in new[] { EventType.Layout, EventType.Repaint, EventType.MouseDown })
                foreach (float size in new[] { 100f, 500f })
                    GUIPass.Run(m_List, GUIPass.MakeEvent(type, 300, 300),
                                () =>
                                {
                                    VarurIzorov.GUI.BeginScrollView(new Rect(0, 0, 200, 200), Vector2.zero,
                                                                    new Rect(0, 0, size, size), false, false, bar, bar,
                                                                    GUIStyle.none);
                                    VarurIzorov.GUI.EndScrollView();
                                    ids.Add(GUIUtility.GetControlID(8801, FocusType.Passive));
                                });
            CollectionAssert.AreEqual(new[] { ids[0], ids[0], ids[0], ids[0], ids[0], ids[0] }, ids);
        }

        [Test]
        public void TheWheelScrollsTheViewUnderThePointerAndTheNextCallTakesIt()
        {
            Vector2 scroll = Vector2.zero;
            var view = new Rect(0, 0, 150, 500);
            ScrollViewClip(EventType.Repaint, view, false, ref scroll);
            ScrollViewClip(EventType.ScrollWheel, view, false, ref scroll, 50, 50);
            Assert.AreEqual(Vector2.zero, scroll, "the call that saw the wheel returns what it was given");
            scroll = new Vector2(0, 5);
            ScrollViewClip(EventType.Repaint, view, false, ref scroll);
            Assert.AreEqual(new Vector2(0, 60), scroll,
                            "the next call returns the wheel's position, whatever it is given");
            ScrollViewClip(EventType.ScrollWheel, view, false, ref scroll, 250, 50);
            scroll = new Vector2(0, 7);
            ScrollViewClip(EventType.Repaint, view, false, ref scroll);
            Assert.AreEqual(new Vector2(0, 7), scroll, "a wheel outside the view changes nothing");
        }

        // Three focusable controls 100 apart in a scroll view 50 high, whose visible part leaves room for
        // a horizontal bar 15 high: moving the focus on scrolls the view by the bottom edge of the
        // control that takes it beyond that part, moving it back by its top edge.
        [TestCase(0, true, 1, 85f)]
        [TestCase(1, true, 2, 185f)]
        [TestCase(2, false, 1, 100f)]
        public void AFocusMoveScrollsTheViewToTheControlThatTakesIt(int before, bool forward, int after, float scrolled)
        {
            var bar = Bar();
            bar.fixedWidth = bar.fixedHeight = 15;
            Vector2 scroll = new Vector2(0, before * 100);
            var ids = new System.Collections.Generic.List<int>();
            System.Action controls = () =>
            {
                ids.Clear();
                scroll = VarurIzorov.GUI.BeginScrollView(new Rect(0, 0, 100, 50), scroll, new Rect(0, 0, 80, 300),
                                                         false, false, bar, bar, GUIStyle.none);
                for (int i = 0; i < 3; ++i)
                    ids.Add(GUIUtility.GetControlID(4200 + i, FocusType.Keyboard, new Rect(0, i * 100, 80, 20)));
                VarurIzorov.GUI.EndScrollView();
            };
            GUIPass.Run(m_List, GUIPass.MakeEvent(EventType.Layout), controls);
            GUIPass.Call("Internal_SetKeyboardControl", ids[before]);
            GUIPass.Run(m_List, GUIPass.MakeEvent(EventType.KeyDown),
                        () =>
                        {
                            controls();
                            GUIPass.Call("MoveKeyboardFocus", forward);
                        });
            Assert.AreEqual(ids[after], GUIUtility.keyboardControl);
            GUIPass.Run(m_List, GUIPass.MakeEvent(EventType.Layout), controls);
            Assert.AreEqual(new Vector2(0, scrolled), scroll, "the script sees the view scrolled at its next call");
            GUIPass.Call("ClearKeyboardRects");
        }
    }
}
