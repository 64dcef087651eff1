using System;
using NUnit.Framework;
using VarurIzorov;

namespace Ziruz.Testing.GUI
{
    // Text fields, text areas and password fields typed into on the on-screen keyboard: a press opens
    // it, repaints follow its text, and its end hands the final text back.
    [TestFixture, Category("PhoneScreen")]
    public class TextFieldTests : GUIPanelFixture
    {
        static readonly Rect kField = new Rect(10, 10, 200, 30), kOther = new Rect(10, 60, 200, 30);
        GUIStyle m_Style;

        [SetUp]
        public void MakeStyle()
        {
            m_Style = new GUIStyle();
            m_Style.normal.textColor = Color.white;
        }

        [TearDown]
        public void HideTheKeyboard()
        {
            TouchScreenKeyboard.Open("").active = false;
            PlayerProbe.RunFrames(1, kFrame);
        }

        void Press(Rect rect)
        {
            Touch(kBegan, rect.x + 5, rect.y + 5);
            Touch(kEnded, rect.x + 5, rect.y + 5);
        }

        static void PressReturn()
        {
            InputProbe.Key(13, true);
            InputProbe.Key(13, false);
            PlayerProbe.RunFrames(1, kFrame);
        }

        [Test]
        public void EachOverloadOpensTheKeyboardInItsLineModeAndCutsToItsLength()
        {
            var overloads = new Func<string, string>[] {
                t => VarurIzorov.GUI.TextField(kField, t),
                t => VarurIzorov.GUI.TextField(kField, t, 20),
                t => VarurIzorov.GUI.TextField(kField, t, m_Style),
                t => VarurIzorov.GUI.TextField(kField, t, 20, m_Style),
                t => VarurIzorov.GUI.TextField(kField, new GUIContent(t), 20, m_Style),
                t => VarurIzorov.GUI.TextArea(kField, t),
                t => VarurIzorov.GUI.TextArea(kField, t, 20),
                t => VarurIzorov.GUI.TextArea(kField, t, m_Style),
                t => VarurIzorov.GUI.TextArea(kField, t, 20, m_Style),
            };
            bool[] multiline = { false, false, false, true, false, true, true, true, false };
            for (int i = 0; i < overloads.Length; ++i)
            {
                string text = "Ahoy", returned = null;
                Func<string, string> field = overloads[i];
                m_Panel.draw = () =>
                { returned = text = field(text); };
                Press(kField);
                Assert.IsTrue(TouchScreenKeyboard.visible, "overload " + i);
                InputProbe.Type("!");
                PressReturn();
                PlayerProbe.RunFrames(1, kFrame);
                if (multiline[i])
                {
                    Assert.AreEqual("Ahoy!\n", returned, "overload " + i + ": Return breaks the line");
                    Assert.IsTrue(TouchScreenKeyboard.visible);
                }
                else
                {
                    Assert.AreEqual("Ahoy!", returned, "overload " + i + ": Return ends the input");
                    Assert.IsFalse(TouchScreenKeyboard.visible);
                }
                HideTheKeyboard();
            }

            string cut = null;
            m_Panel.draw = () =>
            { cut = VarurIzorov.GUI.TextField(kField, "abcdefgh", 5); };
            PlayerProbe.RunFrames(1, kFrame);
            Assert.AreEqual("abcde", cut, "cut on every event, without a press");
        }

        [Test]
        public void APressInsideUsesTheEventFocusesTheFieldAndItFollowsTheKeyboardUntilDone()
        {
            string text = "Brig";
            bool changedAfter = false, usedPress = false, pressOutsideUsed = false;
            int id = 0;
            m_Panel.draw = () =>
            {
                VarurIzorov.GUI.changed = false;
                Event e = Event.current;
                bool press = e.type == EventType.MouseDown;
                bool inside = kField.Contains(e.mousePosition);
                text = VarurIzorov.GUI.TextField(kField, text, m_Style);
                id = GUIUtility.GetControlID(FocusType.Passive) - 1;
                if (press && inside)
                    usedPress = e.type == EventType.Used;
                if (press && !inside)
                    pressOutsideUsed = e.type == EventType.Used;
                if (Event.current.type == EventType.Repaint)
                    changedAfter = VarurIzorov.GUI.changed;
            };
            PlayerProbe.RunFrames(1, kFrame);
            Assert.That(LitPixels(10, 210, 10, 40), Is.GreaterThan(20), "the field draws its text");
            Press(kOther);
            Assert.IsFalse(pressOutsideUsed, "a press outside leaves the event alone");
            Assert.IsFalse(TouchScreenKeyboard.visible);
            Press(kField);
            Assert.IsTrue(usedPress);
            Assert.AreEqual(id, GUIUtility.keyboardControl);
            Assert.AreEqual(id, GUIUtility.hotControl, "the field keeps the hot control: it has no release");
            Assert.IsTrue(TouchScreenKeyboard.visible);

            InputProbe.Type(" of war");
            PlayerProbe.RunFrames(1, kFrame);
            Assert.AreEqual("Brig of war", text, "each repaint takes the keyboard's text");
            Assert.IsFalse(changedAfter);
            PressReturn();
            Assert.AreEqual("Brig of war", text);
            Assert.IsTrue(changedAfter, "the repaint that finds the keyboard done");
            var state = (TextEditState)GUIUtility.GetStateObject(typeof(TextEditState), id);
            Assert.IsNull(state.onScreenKeyboard);
            Assert.AreEqual(kField, state.editRect);
            Assert.AreEqual(id, state.ownerId);
            PlayerProbe.RunFrames(1, kFrame);
            Assert.IsFalse(changedAfter, "only once");
        }

        [Test]
        public void ALaidOutFieldInAWindowDrawsAndTypes()
        {
            string text = "Brig", plain = "Brig";
            m_Panel.draw = () =>
            {
                GUILayout.Window(3, new Rect(10, 10, 200, 60),
                                 id =>
                                 {
                                     GUILayout.BeginRowGroup();
                                     text = GUILayout.TextField(text, 16, m_Style, GUILayout.FixedWidth(100));
                                     GUILayout.EndRowGroup();
                                 },
                                 "", GUIStyle.none);
                plain = GUILayout.TextField(plain, m_Style);
            };
            PlayerProbe.RunFrames(2, kFrame);
            Assert.AreEqual("Brig", text);
            Assert.AreEqual("Brig", plain);
            Assert.That(LitPixels(0, 200, 0, 30), Is.GreaterThan(20), "the plain field");
            Assert.That(LitPixels(10, 210, 10, 40), Is.GreaterThan(20), "the window's field");
        }

        [Test]
        public void APressOnASecondFieldTakesTheKeyboardFromTheFirst()
        {
            string first = "one", second = "two";
            m_Panel.draw = () =>
            {
                first = VarurIzorov.GUI.TextField(kField, first, m_Style);
                second = VarurIzorov.GUI.TextField(kOther, second, m_Style);
            };
            Press(kField);
            InputProbe.Type("A");
            PlayerProbe.RunFrames(1, kFrame);
            Assert.AreEqual("oneA", first);
            Press(kOther);
            InputProbe.Type("B");
            PlayerProbe.RunFrames(1, kFrame);
            Assert.AreEqual("oneA", first, "the first field keeps its text and no longer changes");
            Assert.AreEqual("twoB", second);
        }

        [Test]
        public void APasswordFieldDrawsItsMaskAndReturnsThePasswordOnlyWhenTheKeyboardIsDone()
        {
            string password = "abc";
            bool changedAfter = false, keptChanged = false;
            m_Panel.draw = () =>
            {
                VarurIzorov.GUI.changed = true;
                VarurIzorov.GUI.PasswordField(kOther, "xyz", '*', m_Style);
                keptChanged = VarurIzorov.GUI.changed;
                VarurIzorov.GUI.changed = false;
                password = VarurIzorov.GUI.PasswordField(kField, password, '*', m_Style);
                changedAfter = VarurIzorov.GUI.changed;
                VarurIzorov.GUI.Label(new Rect(10, 110, 200, 30), "***", m_Style);
            };
            PlayerProbe.RunFrames(1, kFrame);
            Assert.IsTrue(keptChanged, "a field keeps a changed already set");
            int masked = LitPixels(10, 210, 10, 40);
            Assert.That(masked, Is.GreaterThan(20));
            Assert.AreEqual(LitPixels(10, 210, 110, 140), masked, "\"abc\" draws as \"***\"");

            Press(kField);
            int id = GUIUtility.keyboardControl;
            var state = (TextEditState)GUIUtility.GetStateObject(typeof(TextEditState), id);
            Assert.IsNotNull(state.onScreenKeyboard);
            Assert.AreEqual("abc", state.onScreenKeyboard.text, "the keyboard opens with the real password");
            Assert.AreEqual("***", state.editContent.text, "the field's state never holds it in clear");
            InputProbe.Type("d");
            PlayerProbe.RunFrames(1, kFrame);
            Assert.AreEqual("abc", password, "the old password until the keyboard is done");
            Assert.IsFalse(changedAfter);
            Assert.AreEqual(LitPixels(10, 210, 110, 140) * 4 / 3, LitPixels(10, 210, 10, 40), 3, "four stars drawn");
            PressReturn();
            Assert.AreEqual("abcd", password);
            Assert.IsTrue(changedAfter);
        }
    }
}
