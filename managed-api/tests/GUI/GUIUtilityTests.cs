using System;
using System.Collections.Generic;
using NUnit.Framework;
using VarurIzorov;

namespace Ziruz.Testing
{
    // Control identifiers, keyboard focus and the Tab search, over the in-game windows' list the
    // engine wraps when it loads the assemblies. Each test asks with hints of its own, since the list
    // is the process's.
    [TestFixture]
    public class GUIUtilityTests
    {
        IDList m_List;

        [SetUp]
        public void SetUp()
        {
            m_List = GUIPass.InGameWindows;
            GUIUtility.hotControl = 0;
            GUIPass.Call("Internal_SetKeyboardControl", 0);
        }

        [Test]
        public void TheEngineWrapsTheInGameWindowsList()
        {
            Assert.IsNotNull(m_List);
            Assert.AreSame(m_List, GUIPass.InGameWindows);
        }

        [Test]
        public void PassesInTheSameOrderGetTheSameIdentifiers()
        {
            List<int> first = GUIPass.Ids(m_List, EventType.Layout, FocusType.Passive, 5, 5, 5);
            List<int> second = GUIPass.Ids(m_List, EventType.Repaint, FocusType.Passive, 5, 5, 5);
            CollectionAssert.AreEqual(first, second);
            CollectionAssert.AllItemsAreUnique(first);
            Assert.That(first, Has.All.GreaterThan(0));
        }

        [Test]
        public void ANewControlGivesFreshIdentifiersToTheControlsAfterIt()
        {
            const int A = 1001, B = 1002, C = 1003, X = 1004;
            List<int> first = GUIPass.Ids(m_List, EventType.Layout, FocusType.Passive, A, B, C);
            List<int> second = GUIPass.Ids(m_List, EventType.Layout, FocusType.Passive, A, X, B, C);
            Assert.AreEqual(first[0], second[0]);
            int fresh = first[2];
            for (int i = 1; i < 4; ++i)
                Assert.Greater(second[i], fresh, "position " + i);
            // The longer pass is the one remembered now.
            CollectionAssert.AreEqual(second, GUIPass.Ids(m_List, EventType.Repaint, FocusType.Passive, A, X, B, C));
        }

        [Test]
        public void AUsedEventTakesNoIdentifier()
        {
            const int A = 2001, B = 2002;
            List<int> first = GUIPass.Ids(m_List, EventType.Layout, FocusType.Passive, A, B);
            var seen = new List<int>();
            GUIPass.Run(m_List, GUIPass.MakeEvent(EventType.MouseDown),
                        () =>
                        {
                            Event.current.Use();
                            seen.Add(GUIUtility.GetControlID(A, FocusType.Passive));
                            Event.current.type = EventType.MouseDown;
                            seen.Add(GUIUtility.GetControlID(A, FocusType.Passive));
                        });
            CollectionAssert.AreEqual(new[] { -1, first[0] }, seen);
        }

        [Test]
        public void SkipToControlIDGivesTheFollowingControlsTheirIdentifiersBack()
        {
            const int A = 2101, B = 2102, C = 2103;
            List<int> first = GUIPass.Ids(m_List, EventType.Layout, FocusType.Passive, A, B, C);
            int c = 0;
            GUIPass.Run(m_List, GUIPass.MakeEvent(EventType.Repaint),
                        () =>
                        {
                            GUIPass.Call("SkipToControlID", first[2]);
                            c = GUIUtility.GetControlID(C, FocusType.Passive);
                        });
            Assert.AreEqual(first[2], c);
        }

        [Test]
        public void ADestroyedScriptsListRaisesNamingTheCall()
        {
            IDList orphan = GUIPass.Orphan();
            var e = Assert.Throws<NullReferenceException>(() => GUIPass.Run(orphan, GUIPass.MakeEvent(EventType.Layout),
                                                                            () =>
                                                                            {}));
            Assert.AreEqual("ResetIDx accessing GUI state from destroyed monobehaviour", e.Message);
            GUIPass.Call("EndGUIFromException", new ExitGUIException());

            GUIPass.Run(
                m_List, GUIPass.MakeEvent(EventType.Layout),
                () =>
                {
                    GUIPass.Call("SetCurrentIDList", orphan, 7, false, false, false);
                    e = Assert.Throws<NullReferenceException>(() => GUIUtility.GetControlID(FocusType.Passive));
                    Assert.AreEqual("CalculateNextFromHintList accessing GUI state from destroyed monobehaviour",
                                    e.Message);
                    e = Assert.Throws<NullReferenceException>(() => GUIPass.Call("SkipToControlID", 1));
                    Assert.AreEqual("SkipToControlID accessing GUI state from destroyed monobehaviour", e.Message);
                    GUIPass.Call("SetCurrentIDList", m_List, 7, false, false, false);
                });
        }

        [Test]
        public void OnlyKeyPressesListTheFocusableControls()
        {
            const int T1 = 3001, T2 = 3002, Button = 3003;
            Action controls = () =>
            {
                GUIUtility.GetControlID(T1, FocusType.Keyboard);
                GUIUtility.GetControlID(Button, FocusType.Interactive);
                GUIUtility.GetControlID(T2, FocusType.Keyboard);
                GUIUtility.GetControlID(Button + 1, (FocusType)5); // no name: focusable
            };
            GUIPass.Run(m_List, GUIPass.MakeEvent(EventType.Layout), controls);
            Assert.IsEmpty(GUIPass.FocusList(m_List));
            GUIPass.Run(m_List, GUIPass.MakeEvent(EventType.KeyDown), controls);
            Assert.AreEqual(3, GUIPass.FocusList(m_List).Count);
            GUIPass.Run(m_List, GUIPass.MakeEvent(EventType.Repaint), controls);
            Assert.AreEqual(3, GUIPass.FocusList(m_List).Count);
            GUIPass.Run(m_List, GUIPass.MakeEvent(EventType.Layout), controls);
            Assert.IsEmpty(GUIPass.FocusList(m_List));
        }

        // Three text fields A, B, C; the keyboard control before the Tab, the direction, the one after.
        [TestCase(1, 1, 2)]
        [TestCase(2, 1, 0)]
        [TestCase(1, -1, 0)]
        [TestCase(0, -1, 2)]
        [TestCase(-1, 1, 0)]
        [TestCase(-1, -1, -1)]
        public void TabMovesKeyboardFocus(int before, int direction, int after)
        {
            int[] hints = { 4001, 4002, 4003 };
            List<int> ids = GUIPass.Ids(m_List, EventType.Layout, FocusType.Keyboard, hints);
            GUIPass.Call("Internal_SetKeyboardControl", before < 0 ? 999999 : ids[before]);
            GUIPass.Call("BeginTabControlSearch");
            GUIPass.Ids(m_List, EventType.KeyDown, FocusType.Keyboard, hints);
            GUIPass.Call("EndTabControlSearch", direction);
            Assert.AreEqual(after < 0 ? 0 : ids[after], GUIUtility.keyboardControl);
        }

        [Test]
        public void TabBackFromTheFirstOfTwoFindsNoLastControl()
        {
            int[] hints = { 4101, 4102 };
            List<int> ids = GUIPass.Ids(m_List, EventType.Layout, FocusType.Keyboard, hints);
            GUIPass.Call("Internal_SetKeyboardControl", ids[0]);
            GUIPass.Call("BeginTabControlSearch");
            GUIPass.Ids(m_List, EventType.KeyDown, FocusType.Keyboard, hints);
            GUIPass.Call("EndTabControlSearch", -1);
            Assert.AreEqual(0, GUIUtility.keyboardControl);
        }

        class Listener : IKeyboardFocusListener
        {
            public List<string> calls = new List<string>();
            public void KeyboardFocusGained() { calls.Add("gained"); }
            public void KeyboardFocusLost() { calls.Add("lost"); }
        }

        class Derived : Listener
        {
        }

        [Test]
        public void FocusListenersHearEvenWhenTheControlStaysTheSame()
        {
            const int id = 500001;
            var listener = (Listener)GUIUtility.GetStateObject(typeof(Listener), id);
            GUIUtility.keyboardControl = id;
            GUIUtility.keyboardControl = id;
            GUIUtility.keyboardControl = 0;
            CollectionAssert.AreEqual(new[] { "gained", "lost", "gained", "lost" }, listener.calls);
        }

        [Test]
        public void StateObjectsAreReplacedByExactTypeAndQueriedByKind()
        {
            const int id = 500002;
            object first = GUIUtility.GetStateObject(typeof(Derived), id);
            Assert.AreSame(first, GUIUtility.GetStateObject(typeof(Derived), id));
            Assert.AreSame(first, GUIUtility.QueryStateObject(typeof(Listener), id));
            object second = GUIUtility.GetStateObject(typeof(Listener), id);
            Assert.AreNotSame(first, second);
            Assert.IsNull(GUIUtility.QueryStateObject(typeof(Derived), id));
            Assert.IsNull(GUIUtility.QueryStateObject(typeof(Listener), id + 1));
        }

        [Test]
        public void ExitGUIEndsThePassSilentlyAndUnwindsTheClipStack()
        {
            List<string> errors = GUIPass.CollectErrors(() => GUIPass.Run(m_List, GUIPass.MakeEvent(EventType.Repaint),
                                                                          () =>
                                                                          {
                                                                              GUIClip.Push(new Rect(10, 10, 100, 100));
                                                                              GUIUtility.ExitGUI();
                                                                          }));
            Assert.IsEmpty(errors);
            Assert.AreEqual(new Rect(0, 0, 0, 0), GUIClip.topmostRect);
            Assert.IsFalse((bool)GUIPass.Call("EndGUIFromException", new InvalidOperationException()));
            Assert.IsFalse((bool)GUIPass.Call("EndGUIFromException", (object)null));
        }

        // A name goes to the next control that asks for an identifier, and only to it; a name given
        // again moves to the later control.
        [Test]
        public void NamedControlsTakeTheKeyboardByName()
        {
            int first = 0, second = 0, unnamed = 0, renamed = 0;
            GUIPass.Run(m_List, GUIPass.MakeEvent(EventType.Repaint),
                        () =>
                        {
                            GUI.SetNextControlName("first");
                            first = GUIUtility.GetControlID(600001, FocusType.Keyboard);
                            GUI.SetNextControlName("second");
                            second = GUIUtility.GetControlID(600002, FocusType.Keyboard);
                            unnamed = GUIUtility.GetControlID(600003, FocusType.Keyboard);
                            GUI.FocusControl("second");
                        });
            Assert.AreEqual(second, GUIUtility.keyboardControl);
            Assert.AreEqual("second", GUI.GetNameOfFocusedControl());

            GUIPass.Run(m_List, GUIPass.MakeEvent(EventType.Repaint),
                        () =>
                        {
                            GUI.FocusControl("missing");
                            Assert.AreEqual(second, GUIUtility.keyboardControl, "an unknown name changes nothing");
                            GUI.FocusControl("first");
                        });
            Assert.AreEqual(first, GUIUtility.keyboardControl);
            Assert.AreEqual("first", GUI.GetNameOfFocusedControl());

            GUIUtility.keyboardControl = unnamed;
            Assert.AreEqual("", GUI.GetNameOfFocusedControl(), "the control after a named one has no name");
            GUIPass.Run(m_List, GUIPass.MakeEvent(EventType.Repaint),
                        () =>
                        {
                            GUIUtility.GetControlID(600011, FocusType.Keyboard);
                            GUI.SetNextControlName("first");
                            renamed = GUIUtility.GetControlID(600012, FocusType.Keyboard);
                            GUI.FocusControl("first");
                        });
            Assert.AreEqual(renamed, GUIUtility.keyboardControl);
            GUIPass.Call("Internal_SetKeyboardControl", -1);
            Assert.AreEqual("", GUI.GetNameOfFocusedControl(), "no keyboard control");
        }

        static void Near(Vector3 expected, Vector3 actual, string what)
        {
            Assert.That((expected - actual).magnitude, Is.LessThan(1e-3f),
                        what + ": " + expected + " against " + actual);
        }

        // The rotation's pivot is placed without the matrix in force, the scaling's through it: under
        // a shift of (5, 0) they turn and scale about (10, 10) and (15, 10).
        [Test]
        public void PivotsRotateAndScaleTheGUIMatrixAboutTheirPoints()
        {
            var shift = Matrix4x4.TRS(new Vector3(5, 0, 0), Quaternion.identity, Vector3.one);
            Matrix4x4 rotated = Matrix4x4.identity, scaled = Matrix4x4.identity;
            GUIPass.Run(m_List, GUIPass.MakeEvent(EventType.Repaint),
                        () =>
                        {
                            GUI.matrix = shift;
                            GUIUtility.RotateAroundPivot(180, new Vector2(10, 10));
                            rotated = GUI.matrix;
                            GUI.matrix = shift;
                            GUIUtility.ScaleAroundPivot(new Vector2(2, 3), new Vector2(10, 10));
                            scaled = GUI.matrix;
                        });
            Near(new Vector3(15, 20, 0), rotated.MultiplyPoint(Vector3.zero), "turned half round");
            Near(new Vector3(5, 10, 0), rotated.MultiplyPoint(new Vector3(10, 10, 0)),
                 "shifted beside the pivot and turned over");
            Near(new Vector3(-5, -20, 0), scaled.MultiplyPoint(Vector3.zero), "scaled by (2, 3)");
            Near(new Vector3(15, 10, 0), scaled.MultiplyPoint(new Vector3(10, 10, 0)), "the pivot stays");
        }
    }
}
