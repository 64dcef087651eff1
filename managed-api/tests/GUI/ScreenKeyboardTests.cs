using System.Reflection;
using NUnit.Framework;
using VarurIzorov;

namespace Ziruz.Testing.GUI
{
    // The on-screen keyboard in the player, on a 960 by 640 screen: drawn over the frame at the
    // bottom (162 points of 480 in landscape: 324 pixels), typed into from the desktop's keyboard and
    // its own keys, ended by Return; its older twin shares its state.
    [TestFixture, Category("PhoneScreen")]
    public class ScreenKeyboardTests : GUIPanelFixture
    {
        static readonly Rect kArea = new Rect(0, 640 - 324, 960, 324);
        // The keys are 96 by 81, drawn 3 pixels inside their cells; the toolbar is 48 high above the
        // keyboard, its field 12 from the left and 30 high, its Done button 50 wide, 12 from the right.
        static readonly Color kTray = new Color(0.80f, 0.82f, 0.85f), kKey = new Color(0.99f, 0.99f, 0.99f);
        static readonly Color kSpecialKey = new Color(0.66f, 0.69f, 0.74f), kToolbar = new Color(0.45f, 0.52f, 0.62f);
        static readonly Color kDone = new Color(0.16f, 0.42f, 0.86f);
        const float kToolbarY = 640 - 324 - 48, kFieldY = kToolbarY + 9;

        [TearDown]
        public void HideTheKeyboard()
        {
            TouchScreenKeyboard.hideInput = false;
            TouchScreenKeyboard.Open("").active = false;
            PlayerProbe.RunFrames(1, kFrame);
        }

        void Tap(float x, float y)
        {
            Touch(kBegan, x, y);
            Touch(kEnded, x, y);
        }

        [Test]
        public void TheKeyboardDrawsOverTheFrameAndTakesTheDesktopsTyping()
        {
            bool clicked = false;
            m_Panel.draw = () =>
            {
                if (VarurIzorov.GUI.Button(new Rect(0, 200, 960, 440), "", ButtonStyle()))
                    clicked = true;
            };
            TouchScreenKeyboard keyboard =
                TouchScreenKeyboard.Open("", TouchScreenKeyboardType.Default, true, false, false, false, "");
            Assert.IsTrue(keyboard.active);
            PlayerProbe.RunFrames(2, kFrame);
            Assert.IsTrue(TouchScreenKeyboard.visible);
            Assert.AreEqual(kArea, TouchScreenKeyboard.area);

            AssertColor(kTray, Pixel(1, kArea.y + 1), "the tray between the keys");
            AssertColor(kKey, Pixel(6, kArea.y + 6), "the q key");
            AssertColor(kSpecialKey, Pixel(6, kArea.y + 2 * 81 + 6), "the shift key");
            AssertColor(kToolbar, Pixel(5, kToolbarY + 2), "the toolbar");
            AssertColor(Color.white, Pixel(14, kFieldY + 2), "the empty field");
            AssertColor(kDone, Pixel(960 - 62 + 3, kFieldY + 3), "the Done button");

            int empty = LitPixels(18, 200, kFieldY + 2, kFieldY + 28);
            Assert.AreEqual(182 * 26, empty, "a white field");
            InputProbe.Type("Ahoy");
            PlayerProbe.RunFrames(1, kFrame);
            Assert.AreEqual("Ahoy", keyboard.text);
            Assert.AreEqual("", Input.inputString, "the typing reaches the keyboard, not the game");
            Assert.That(LitPixels(18, 200, kFieldY + 2, kFieldY + 28), Is.LessThan(empty - 40),
                        "the text in the field");
            Assert.AreEqual(empty, LitPixels(400, 582, kFieldY + 2, kFieldY + 28), "the field's end is still empty");

            Tap(48, kArea.y + 40);
            Assert.AreEqual("Ahoyq", keyboard.text, "a tap on q");
            InputProbe.Key(8, true);
            InputProbe.Key(8, false);
            PlayerProbe.RunFrames(1, kFrame);
            Assert.AreEqual("Ahoy", keyboard.text, "backspace");
            Assert.IsFalse(clicked, "the keyboard's touches do not reach the GUI under it");

            InputProbe.Key(13, true);
            InputProbe.Key(13, false);
            PlayerProbe.RunFrames(1, kFrame);
            Assert.IsTrue(keyboard.done, "Return ends the one-line input");
            Assert.IsFalse(keyboard.active);
            Assert.IsFalse(TouchScreenKeyboard.visible);
            Assert.AreEqual(new Rect(0, 0, 0, 0), TouchScreenKeyboard.area);
            Assert.AreEqual("Ahoy", keyboard.text);
            Color under = Pixel(1, kArea.y + 1);
            Assert.That(Mathf.Abs(under.r - kTray.r) + Mathf.Abs(under.g - kTray.g) + Mathf.Abs(under.b - kTray.b),
                        Is.GreaterThan(0.5f), "the GUI's button once the keyboard is gone: " + under);
        }

        [Test]
        public void TheNumberPadDrawsThreeWideKeysAndTypesDigits()
        {
            // The number pad's keys are 320 wide: the screen's middle lies inside "2", "5" and "8",
            // where the letters' rows have the gap between "t" and "y"; the pad's keys are read
            // beside their centred labels.
            TouchScreenKeyboard letters = TouchScreenKeyboard.Open("", TouchScreenKeyboardType.Default);
            PlayerProbe.RunFrames(2, kFrame);
            AssertColor(kTray, Pixel(480, kArea.y + 40), "between t and y");
            letters.active = false;
            TouchScreenKeyboard pad = TouchScreenKeyboard.Open("", TouchScreenKeyboardType.NumberPad);
            PlayerProbe.RunFrames(2, kFrame);
            for (int row = 0; row < 3; ++row)
            {
                AssertColor(kKey, Pixel(600, kArea.y + row * 81 + 40), "the middle key of row " + row);
                AssertColor(kTray, Pixel(320, kArea.y + row * 81 + 40), "between the keys of row " + row);
            }
            AssertColor(kSpecialKey, Pixel(960 - 6, kArea.y + 3 * 81 + 40), "the delete key");
            Assert.IsTrue(pad.active && TouchScreenKeyboard.visible, "visible " + TouchScreenKeyboard.area);
            // Its last row keeps the columns: nothing left of "0", which lies in the middle under "8".
            AssertColor(kTray, Pixel(150, kArea.y + 3 * 81 + 40), "left of 0");
            Tap(600, kArea.y + 40);
            Assert.AreEqual("2", pad.text);
            Tap(150, kArea.y + 3 * 81 + 40);
            Assert.AreEqual("2", pad.text, "a tap left of 0");
            Tap(480, kArea.y + 3 * 81 + 40);
            Assert.AreEqual("20", pad.text);
        }

        [Test]
        public void AKeyboardOpenedWithATextIsTheDefaultOneLineKeyboardAndTheTwinsShareOneKeyboard()
        {
            iPhoneKeyboard.hideInput = true;
            Assert.IsTrue(TouchScreenKeyboard.hideInput, "one shared setting");
            TouchScreenKeyboard keyboard = TouchScreenKeyboard.Open("Ahoy");
            PlayerProbe.RunFrames(2, kFrame);
            AssertColor(Color.black, Pixel(5, kToolbarY + 2), "input hiding removes the default keyboard's toolbar");
            keyboard = TouchScreenKeyboard.Open("Ahoy", TouchScreenKeyboardType.NumberPad);
            PlayerProbe.RunFrames(2, kFrame);
            AssertColor(kToolbar, Pixel(5, kToolbarY + 2), "a number pad keeps its toolbar");
            keyboard = TouchScreenKeyboard.Open("Ahoy", TouchScreenKeyboardType.Default, true, true);
            PlayerProbe.RunFrames(2, kFrame);
            AssertColor(kToolbar, Pixel(5, kToolbarY + 2), "a multi-line keyboard keeps its toolbar");
            AssertColor(Color.white, Pixel(5, kToolbarY - 98), "its text view, 100 high above the toolbar");
            AssertColor(Color.black, Pixel(5, kToolbarY - 102), "above the text view");

            iPhoneKeyboard twin = iPhoneKeyboard.Open("Brig");
            Assert.IsTrue(keyboard.active && twin.active);
            Assert.AreEqual("Brig", twin.text);
            Assert.AreEqual("Ahoy", keyboard.text, "the text view keeps its own text");
            TouchScreenKeyboard.autorotateToLandscapeLeft = true;
            Assert.IsTrue(iPhoneKeyboard.autorotateToLandscapeLeft);
            Assert.IsFalse(iPhoneKeyboard.autorotateToLandscapeRight || iPhoneKeyboard.autorotateToPortrait ||
                           iPhoneKeyboard.autorotateToPortraitUpsideDown);
            TouchScreenKeyboard.autorotateToLandscapeLeft = false;
            PlayerProbe.RunFrames(1, kFrame);
            Assert.AreEqual(TouchScreenKeyboard.area, iPhoneKeyboard.area);
            Assert.IsTrue(iPhoneKeyboard.visible);

            typeof(iPhoneKeyboard)
                .GetMethod("Destroy", BindingFlags.NonPublic | BindingFlags.Instance)
                .Invoke(twin, null);
            Assert.AreEqual("", twin.text, "a released keyboard reads empty");
            Assert.IsFalse(twin.active || twin.done);
            twin.active = false;
            Assert.IsTrue(keyboard.active, "and changes nothing; the keyboard stays on screen");
            keyboard.active = false;
            Assert.IsTrue(keyboard.done);
            TouchScreenKeyboard none = null;
            Assert.Throws<System.NullReferenceException>(() =>
                                                         { none.active = true; });
        }
    }
}
