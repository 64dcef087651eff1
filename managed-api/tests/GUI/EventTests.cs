using System;
using System.Collections.Generic;
using NUnit.Framework;
using VarurIzorov;

namespace Ziruz.Testing
{
    [TestFixture]
    public class EventTests
    {
        [TearDown]
        public void TearDown()
        {
            Event.current = null;
            GUI.enabled = true;
        }

        // Key description, key code, character, modifiers.
        [TestCase("a", KeyCode.A, 'a', EventModifiers.None)]
        [TestCase("#a", KeyCode.A, '\0', EventModifiers.Shift)]
        [TestCase("^&%x", KeyCode.X, '\0', EventModifiers.Control | EventModifiers.Alt | EventModifiers.Command)]
        [TestCase("[5]", KeyCode.Keypad5, '5', EventModifiers.None)]
        [TestCase("[enter]", KeyCode.KeypadEnter, '\n', EventModifiers.None)]
        [TestCase("UP", KeyCode.UpArrow, '\0', EventModifiers.FunctionKey)]
        [TestCase("#pgdown", KeyCode.PageDown, '\0', EventModifiers.Shift | EventModifiers.FunctionKey)]
        [TestCase("page up", KeyCode.PageUp, '\0', EventModifiers.FunctionKey)]
        [TestCase("F15", KeyCode.F15, '\0', EventModifiers.FunctionKey)]
        [TestCase("tab", KeyCode.Tab, '\0', EventModifiers.None)]
        [TestCase("return", KeyCode.Return, '\n', EventModifiers.None)]
        [TestCase("space", KeyCode.Space, ' ', EventModifiers.None)]
        [TestCase("=", KeyCode.Equals, '=', EventModifiers.None)]
        [TestCase("leftshift", KeyCode.LeftShift, '\0', EventModifiers.None)]
        [TestCase("", KeyCode.None, '\0', EventModifiers.None)]
        public void KeyStringsParseIntoKeyDownEvents(string key, KeyCode code, char character, EventModifiers modifiers)
        {
            Event e = Event.KeyboardEvent(key);
            Assert.AreEqual(EventType.KeyDown, e.rawType);
            Assert.AreEqual(code, e.keyCode);
            Assert.AreEqual(character, e.character);
            Assert.AreEqual(modifiers, e.modifiers);
        }

        [TestCase("^", "")]
        [TestCase("$a", "$a")]
        [TestCase("nosuchkey", "nosuchkey")]
        public void AnUnknownKeyNameIsLoggedAndGivesNoKeyCode(string key, string rest)
        {
            Event e = null;
            List<string> errors = GUIPass.CollectErrors(() => e = Event.KeyboardEvent(key));
            Assert.AreEqual(KeyCode.None, e.keyCode);
            Assert.AreEqual(1, errors.Count);
            StringAssert.EndsWith("'" + rest + "'", errors[0]);
        }

        [Test]
        public void TheTypeIsMaskedOnlyForTheCurrentEvent()
        {
            Event down = GUIPass.MakeEvent(EventType.MouseDown), repaint = GUIPass.MakeEvent(EventType.Repaint);
            GUI.enabled = false;
            Assert.AreEqual(EventType.MouseDown, down.type);
            Event.current = down;
            Assert.AreEqual(EventType.Ignore, down.type);
            Assert.IsFalse(down.isMouse);
            Event.current = repaint;
            Assert.AreEqual(EventType.Repaint, repaint.type);
            GUI.enabled = true;
            // Pointer presses outside the top clip are ignored; other kinds pass.
            Event drag = GUIPass.MakeEvent(EventType.MouseDrag, 500, 500);
            Event.current = drag;
            GUIClip.Begin(drag, drag.type);
            GUIClip.Push(drag, drag.type, new Rect(0, 0, 10, 10), Vector2.zero, Vector2.zero, false);
            drag.type = EventType.MouseDown;
            Assert.AreEqual(EventType.Ignore, drag.type);
            drag.type = EventType.MouseDrag;
            Assert.AreEqual(EventType.MouseDrag, drag.type);
            GUIClip.EndThroughException();
        }

        [Test]
        public void AHotControlAloneSeesPointerEventsOutsideTheClip()
        {
            Event e = GUIPass.MakeEvent(EventType.MouseDrag, 500, 500);
            Event.current = e;
            GUIClip.Begin(e, e.type);
            GUIClip.Push(e, e.type, new Rect(0, 0, 10, 10), Vector2.zero, Vector2.zero, false);
            try
            {
                GUIUtility.hotControl = 0;
                Assert.AreEqual(e.type, e.GetTypeForControl(3));
                GUIUtility.hotControl = 3;
                GUIPass.Call("Internal_SetKeyboardControl", 4);
                Assert.AreEqual(EventType.MouseDrag, e.GetTypeForControl(3));
                Assert.AreEqual(EventType.Ignore, e.GetTypeForControl(4));
                e.type = EventType.KeyDown;
                Assert.AreEqual(EventType.KeyDown, e.GetTypeForControl(3));
                Assert.AreEqual(EventType.KeyDown, e.GetTypeForControl(4));
                Assert.AreEqual(EventType.Ignore, e.GetTypeForControl(5));
                e.type = EventType.Layout;
                Assert.AreEqual(EventType.Layout, e.GetTypeForControl(5));
            }
            finally
            {
                GUIUtility.hotControl = 0;
                GUIPass.Call("Internal_SetKeyboardControl", 0);
                GUIClip.EndThroughException();
            }
        }

        [Test]
        public void KeyEventsCompareByKeyCodeAndModifiersAndOthersNever()
        {
            Event a = Event.KeyboardEvent("a"), shiftA = Event.KeyboardEvent("#a");
            Event a2 = Event.KeyboardEvent("a");
            a2.character = 'z';
            Assert.IsTrue(a.Equals(a2));
            Assert.IsFalse(a.Equals(shiftA));
            Assert.AreEqual(3589, a.GetHashCode());
            Event r1 = GUIPass.MakeEvent(EventType.Repaint), r2 = GUIPass.MakeEvent(EventType.Repaint);
            Assert.IsFalse(r1.Equals(r2));
            Assert.IsTrue(r1.Equals(r1));
            Assert.IsFalse(r1.Equals(null));
            Assert.IsTrue(
                GUIPass.MakeEvent(EventType.MouseUp, 3, 4).Equals(GUIPass.MakeEvent(EventType.MouseUp, 3, 4)));
        }

        [Test]
        public void ACopyCarriesEveryFieldAndItsOwnCommandName()
        {
            var e = new Event();
            Assert.AreEqual(EventType.MouseDown, e.rawType);
            Assert.AreEqual("", e.commandName);
            e.type = EventType.ScrollWheel;
            e.mousePosition = new Vector2(1.5f, 2.5f);
            e.delta = new Vector2(-3, 4);
            e.button = 2;
            e.modifiers = EventModifiers.Alt | EventModifiers.CapsLock;
            e.pressure = 0.25f;
            e.clickCount = 3;
            e.character = '\u00e9';
            e.keyCode = (KeyCode)(-2);
            e.commandName = "Copy \u00e9";
            var copy = new Event(e);
            e.commandName = "Paste";
            Assert.AreEqual(EventType.ScrollWheel, copy.rawType);
            Assert.AreEqual(new Vector2(1.5f, 2.5f), copy.mousePosition);
            Assert.AreEqual(new Vector2(-3, 4), copy.delta);
            Assert.AreEqual(2, copy.button);
            Assert.IsTrue(copy.alt && copy.capsLock && !copy.shift);
            Assert.AreEqual(0.25f, copy.pressure);
            Assert.AreEqual(3, copy.clickCount);
            Assert.AreEqual('\u00e9', copy.character);
            Assert.AreEqual(-2, (int)copy.keyCode);
            Assert.AreEqual("Copy \u00e9", copy.commandName);
            Assert.AreEqual("Paste", e.commandName);
            e.commandName = null;
            Assert.AreEqual("", e.commandName);
            Assert.Throws<NullReferenceException>(() => new Event(null));
        }

        [Test]
        public void ModifierPropertiesSetAndClearTheirBits()
        {
            var e = new Event();
            e.shift = true;
            e.command = true;
            e.numeric = true;
            Assert.AreEqual(EventModifiers.Shift | EventModifiers.Command | EventModifiers.Numeric, e.modifiers);
            e.shift = false;
            Assert.AreEqual(EventModifiers.Command | EventModifiers.Numeric, e.modifiers);
            Assert.IsFalse(e.functionKey);
            Assert.AreEqual(new Vector3(0, 1, 0), e.mouseRay.origin);
        }
    }
}
