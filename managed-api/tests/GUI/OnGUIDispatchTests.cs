using System;
using System.Collections.Generic;
using NUnit.Framework;
using VarurIzorov;
using Object = VarurIzorov.Object;

namespace Ziruz.Testing.GUI
{
    // Records every GUI pass it runs: name, event type and mouse position.
    public class GUIJournal : MonoBehaviour
    {
        public static readonly List<string> Heard = new List<string>();
        public int depth = 1;
        public EventType useOn = EventType.Ignore;
        public bool exitOnMouseDown;
        public bool throwOnMouseDown;
        public bool destroyOnMouseDown;
        public readonly List<int> ids = new List<int>();

        void OnGUI()
        {
            Event e = Event.current;
            VarurIzorov.GUI.depth = depth;
            ids.Add(GUIUtility.GetControlID(FocusType.Passive));
            Heard.Add(name + ":" + e.type +
                      (e.type == EventType.Layout || e.type == EventType.Repaint
                           ? ""
                           : "@" + e.mousePosition.x + "," + e.mousePosition.y));
            if (e.type != EventType.MouseDown)
            {
                if (e.type == useOn)
                    e.Use();
                return;
            }
            if (destroyOnMouseDown)
                Object.DestroyImmediate(gameObject);
            if (exitOnMouseDown)
            {
                e.Use();
                GUIUtility.ExitGUI();
            }
            if (throwOnMouseDown)
                throw new InvalidOperationException("broken panel");
            if (e.type == useOn)
                e.Use();
        }
    }

    // The player's GUI dispatch runs OnGUI of every script that has one, for every event the input
    // layer queues and for the frame's repaint.
    [TestFixture]
    public class OnGUIDispatchTests
    {
        const float kFrame = 1f / 30f;
        const int kBegan = 0, kEnded = 3;
        readonly List<GameObject> m_Objects = new List<GameObject>();

        GUIJournal Journal(string name, bool useLayout = true)
        {
            var gameObject = new GameObject(name);
            m_Objects.Add(gameObject);
            var journal = (GUIJournal)gameObject.AddComponent(typeof(GUIJournal));
            journal.useGUILayout = useLayout;
            return journal;
        }

        [SetUp]
        public void Settle()
        {
            PlayerProbe.RunFrames(1, kFrame);
            GUIJournal.Heard.Clear();
        }

        [TearDown]
        public void DestroyObjects()
        {
            foreach (GameObject gameObject in m_Objects)
                if (gameObject != null)
                    Object.DestroyImmediate(gameObject);
            m_Objects.Clear();
            PlayerProbe.RunFrames(1, kFrame);
        }

        static long s_Finger = 100;

        // Each press is a new finger, as a new tap on the device is.
        static void Press(int phase, float x, float y)
        {
            if (phase == kBegan)
                ++s_Finger;
            InputProbe.Touch(s_Finger, phase, x, y, x, y, new long[] { s_Finger });
        }

        static string Joined(params string[] heard) { return string.Join(" ", heard); }

        static void Tap(float x, float y)
        {
            Press(kBegan, x, y);
            PlayerProbe.RunFrames(1, kFrame);
            Press(kEnded, x, y);
            PlayerProbe.RunFrames(1, kFrame);
        }

        [Test]
        public void EveryEventGetsALayoutPassFirstAndTheFrameEndsWithARepaint()
        {
            Journal("A");
            PlayerProbe.RunFrames(1, kFrame);
            Assert.AreEqual(Joined("A:Layout", "A:Repaint"), string.Join(" ", GUIJournal.Heard));
            GUIJournal.Heard.Clear();

            // The pointer the touches move reaches the press's position (a drag, as the button is
            // down) before the press; the release sends it off the screen, where the clip masks it.
            Tap(110, 105);
            Assert.AreEqual(Joined("A:Layout", "A:MouseDrag@110,105", "A:Layout", "A:MouseDown@110,105", "A:Layout",
                                   "A:Repaint", "A:Layout", "A:MouseUp@110,105", "A:Layout",
                                   "A:Ignore@3.402823E+38,3.402823E+38", "A:Layout", "A:Repaint"),
                            string.Join(" ", GUIJournal.Heard));
        }

        [Test]
        public void AScriptWithoutAutomaticLayoutHasNoLayoutPass()
        {
            Journal("A", false);
            PlayerProbe.RunFrames(1, kFrame);
            Assert.AreEqual(Joined("A:Repaint"), string.Join(" ", GUIJournal.Heard));
        }

        [Test]
        public void LowerDepthsTakeInputFirstAndAreDrawnLast()
        {
            Journal("Front").depth = -1;
            Journal("Back").depth = 1;
            PlayerProbe.RunFrames(1, kFrame);
            GUIJournal.Heard.Clear();

            Press(kBegan, 5, 6);
            PlayerProbe.RunFrames(1, kFrame);
            Press(kEnded, 5, 6);
            var presses = GUIJournal.Heard.FindAll(h => h.Contains("MouseDown") || h.Contains("Repaint"));
            Assert.AreEqual(Joined("Front:MouseDown@5,6", "Back:MouseDown@5,6", "Back:Repaint", "Front:Repaint"),
                            string.Join(" ", presses));
            PlayerProbe.RunFrames(1, kFrame);
        }

        [Test]
        public void AUsedEventGoesNoFurther()
        {
            GUIJournal front = Journal("Front");
            front.depth = -1;
            front.useOn = EventType.MouseDown;
            Journal("Back");
            PlayerProbe.RunFrames(1, kFrame);
            GUIJournal.Heard.Clear();

            Press(kBegan, 5, 6);
            PlayerProbe.RunFrames(1, kFrame);
            Assert.Contains("Front:MouseDown@5,6", GUIJournal.Heard);
            Assert.IsFalse(GUIJournal.Heard.Contains("Back:MouseDown@5,6"), string.Join(" ", GUIJournal.Heard));
            Press(kEnded, 5, 6);
            PlayerProbe.RunFrames(1, kFrame);
        }

        // The flag the player keeps for text fields that take the keyboard's typing.
        [Test]
        public void TheTextFieldInputFlagIsThePlayersInputManagers()
        {
            bool before = GUIUtility.textFieldInput;
            GUIUtility.textFieldInput = true;
            Assert.IsTrue(GUIUtility.textFieldInput);
            GUIUtility.textFieldInput = false;
            Assert.IsFalse(GUIUtility.textFieldInput);
            GUIUtility.textFieldInput = before;
        }

        [Test]
        public void ControlIdentifiersRepeatFromPassToPass()
        {
            GUIJournal a = Journal("A");
            GUIJournal b = Journal("B");
            PlayerProbe.RunFrames(2, kFrame);
            Assert.AreEqual(4, a.ids.Count);
            Assert.That(a.ids, Is.All.EqualTo(a.ids[0]));
            Assert.That(b.ids, Is.All.EqualTo(b.ids[0]));
            Assert.AreNotEqual(a.ids[0], b.ids[0], "each script numbers its controls in its own list");
        }

        [Test]
        public void ExitGUIEndsThePassSilentlyAndAnExceptionIsLoggedWithoutStoppingTheOthers()
        {
            GUIJournal exits = Journal("Exits");
            exits.exitOnMouseDown = true;
            Journal("Throws").throwOnMouseDown = true;
            GUIJournal destroys = Journal("Destroys");
            destroys.destroyOnMouseDown = true;
            GUIJournal last = Journal("Last");
            PlayerProbe.RunFrames(1, kFrame);
            GUIJournal.Heard.Clear();
            PlayerProbe.TakeLog();

            Press(kBegan, 5, 6);
            PlayerProbe.RunFrames(1, kFrame);
            Press(kEnded, 5, 6);
            PlayerProbe.RunFrames(1, kFrame);
            // Exits used the press before leaving, so the scripts after it never saw it.
            Assert.Contains("Exits:MouseDown@5,6", GUIJournal.Heard);
            Assert.IsFalse(GUIJournal.Heard.Contains("Throws:MouseDown@5,6"), string.Join(" ", GUIJournal.Heard));
            string log = string.Join("\n", PlayerProbe.TakeLog());
            Assert.IsFalse(log.Contains("ExitGUIException"), log);

            exits.exitOnMouseDown = false;
            GUIJournal.Heard.Clear();
            Press(kBegan, 5, 6);
            PlayerProbe.RunFrames(1, kFrame);
            Press(kEnded, 5, 6);
            PlayerProbe.RunFrames(1, kFrame);
            StringAssert.Contains("broken panel", string.Join("\n", PlayerProbe.TakeLog()));
            Assert.Contains("Throws:MouseDown@5,6", GUIJournal.Heard);
            Assert.Contains("Destroys:MouseDown@5,6", GUIJournal.Heard);
            Assert.Contains("Last:MouseDown@5,6", GUIJournal.Heard);
            Assert.IsTrue(destroys == null, "the script destroyed its own game object");
            Assert.IsTrue(last != null);
        }
    }
}
