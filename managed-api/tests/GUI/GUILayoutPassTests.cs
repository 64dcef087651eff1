using System;
using System.Collections.Generic;
using System.Linq;
using NUnit.Framework;
using VarurIzorov;

namespace Ziruz.Testing.GUI
{
    // Automatic layout through its two passes, run as the engine runs them on a 64 x 64 screen: the
    // Layout event records, later events replay.
    [TestFixture]
    public class GUILayoutPassTests
    {
        IDList m_List;

        [SetUp]
        public void SetUp()
        {
            m_List = GUIPass.InGameWindows;
            GUIUtility.hotControl = 0;
            PlayerProbe.SetScreenSize(64, 64);
        }

        static GUIStyle Sized(float width, float height)
        {
            var style = new GUIStyle();
            style.fixedWidth = width;
            style.fixedHeight = height;
            return style;
        }

        // The rectangles the body reserved, in the Layout event and then in the event given.
        List<Rect> Rects(EventType type, Func<List<Rect>, Action> body)
        {
            var layout = new List<Rect>();
            GUIPass.Run(m_List, GUIPass.MakeEvent(EventType.Layout), body(layout), true);
            var rects = new List<Rect>();
            GUIPass.Run(m_List, GUIPass.MakeEvent(type), body(rects), true);
            CollectionAssert.AreEqual(new Rect[layout.Count].Select(r => new Rect(0, 0, 1, 1)), layout);
            return rects;
        }

        [Test]
        public void AColumnPlacesItsCellsOneBelowTheOtherAndSpacesTakeNoMargins()
        {
            GUIStyle a = Sized(40, 10), b = Sized(20, 6);
            b.margin = new RectOffset(3, 3, 4, 4);
            List<Rect> rects = Rects(EventType.Repaint, got => () =>
                                                        {
                                                            got.Add(GUILayoutUtility.ReserveRect(GUIContent.none, a));
                                                            GUILayout.ReserveSpace(5);
                                                            got.Add(GUILayoutUtility.ReserveRect(GUIContent.none, b));
                                                            got.Add(GUILayoutUtility.ReserveRect(GUIContent.none, a));
                                                        });
            Assert.AreEqual(new Rect(0, 0, 40, 10), rects[0]);
            Assert.AreEqual(new Rect(3, 19, 20, 6), rects[1],
                            "the space adds 5 of its own, then the cell's margin of 4");
            Assert.AreEqual(new Rect(0, 29, 40, 10), rects[2], "the larger of the touching margins");
        }

        [Test]
        public void FlexibleSpacesInARowShareTheSurplusAndCentreTheirCell()
        {
            GUIStyle a = Sized(20, 10);
            List<Rect> rects = Rects(EventType.MouseDown, got => () =>
                                                          {
                                                              GUILayout.BeginRowGroup(GUILayout.FixedWidth(60));
                                                              GUILayout.ReserveFlexibleSpace();
                                                              got.Add(GUILayoutUtility.ReserveRect(GUIContent.none, a));
                                                              GUILayout.ReserveFlexibleSpace();
                                                              GUILayout.EndRowGroup();
                                                          });
            Assert.AreEqual(new Rect(20, 0, 20, 10), rects[0]);
        }

        [Test]
        public void AUsedEventHandsOutThePlaceholderAndLeavesTheRecordedCellsAlone()
        {
            GUIStyle a = Sized(20, 10);
            Action body = () => GUILayoutUtility.ReserveRect(GUIContent.none, a);
            GUIPass.Run(m_List, GUIPass.MakeEvent(EventType.Layout), body, true);
            Rect used = new Rect();
            GUIPass.Run(m_List, GUIPass.MakeEvent(EventType.Used),
                        () => used = GUILayoutUtility.ReserveRect(GUIContent.none, a), true);
            Assert.AreEqual(new Rect(0, 0, 1, 1), used);
            Rect replayed = new Rect();
            GUIPass.Run(m_List, GUIPass.MakeEvent(EventType.Repaint),
                        () => replayed = GUILayoutUtility.ReserveRect(GUIContent.none, a), true);
            Assert.AreEqual(new Rect(0, 0, 20, 10), replayed);
        }

        [Test]
        public void AReplayThatFindsACellWhereItWantsAGroupFailsNamingTheEvent()
        {
            GUIStyle a = Sized(20, 10);
            GUIPass.Run(m_List, GUIPass.MakeEvent(EventType.Layout),
                        () => GUILayoutUtility.ReserveRect(GUIContent.none, a), true);
            var e = Assert.Throws<ArgumentException>(() => GUIPass.Run(m_List, GUIPass.MakeEvent(EventType.Repaint),
                                                                       () =>
                                                                       {
                                                                           GUILayout.BeginColumnGroup();
                                                                           GUILayout.EndColumnGroup();
                                                                       },
                                                                       true));
            StringAssert.EndsWith("Repaint", e.Message);
            GUIPass.Call("EndGUIFromException", new ExitGUIException());
        }

        [Test]
        public void AWrappingLabelGrowsTallerInANarrowColumn()
        {
            var wrapping = new GUIStyle();
            wrapping.wordWrap = true;
            const string text = "Words that wrap in a narrow column";
            List<Rect> rects =
                Rects(EventType.Repaint, got => () =>
                                         {
                                             GUILayout.BeginColumnGroup(GUILayout.FixedWidth(40));
                                             got.Add(GUILayoutUtility.ReserveRect(new GUIContent(text), wrapping));
                                             GUILayout.EndColumnGroup();
                                         });
            Assert.AreEqual(40, rects[0].width);
            Assert.That(rects[0].height, Is.GreaterThan(3 * wrapping.lineHeight - 1), "three lines or more");
            Assert.AreEqual(wrapping.CalcHeight(new GUIContent(text), 40), rects[0].height);
        }

        [Test]
        public void ALabelUnderThePointerShowsItsTooltip()
        {
            var style = new GUIStyle();
            string seen = null;
            Action labels = () =>
            {
                VarurIzorov.GUI.Label(new Rect(0, 0, 20, 10), new GUIContent("a", "first"), style);
                VarurIzorov.GUI.Label(new Rect(0, 20, 20, 10), new GUIContent("b", "second"), style);
                seen = VarurIzorov.GUI.tooltip;
            };
            GUIPass.Run(m_List, GUIPass.MakeEvent(EventType.Repaint, 5, 25), labels);
            Assert.AreEqual("second", seen);
            Assert.AreEqual(new Rect(0, 20, 20, 10), VarurIzorov.GUI.tooltipRect);
            GUIPass.Run(m_List, GUIPass.MakeEvent(EventType.Repaint, 50, 50), labels);
            Assert.AreEqual("", seen, "nothing under the pointer");
        }
    }
}
