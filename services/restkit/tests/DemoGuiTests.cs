using System;
using System.Collections.Generic;
using System.Linq;
using System.Reflection;
using NUnit.Framework;
using VarurIzorov;
using Ziruz.Testing;
using Object = VarurIzorov.Object;

namespace Morvask.RestKit.Tests
{
    // A demo menu on the player's 64-pixel surface, its buttons pressed through the shell's touch input
    // and read back as pixels. The built-in skin of this player has bare buttons: a white one, its
    // captions white too, shows each button as the colour it is tinted with.
    [TestFixture]
    public class DemoGuiTests
    {
        const int kSurface = 64;
        const int kBegan = 0, kEnded = 3;

        GameObject m_Camera, m_Object;
        DemoMenu m_Menu;
        GUIStyle m_Button;
        GUIStyle m_Saved;
        Texture2D m_White;
        int m_SavedWidth, m_SavedHeight;
        long m_Finger = 7000;

        [SetUp]
        public void MakeTheMenu()
        {
            m_SavedWidth = Screen.width;
            m_SavedHeight = Screen.height;
            PlayerProbe.SetScreenSize(kSurface, kSurface);
            var skin = (GUISkin) typeof(GUIUtility)
                           .GetMethod("GetDefaultSkin", BindingFlags.NonPublic | BindingFlags.Static)
                           .Invoke(null, null);
            m_Button = skin.button;
            m_Saved = new GUIStyle(m_Button);
            m_White = new Texture2D(4, 4, TextureFormat.RGBA32, false);
            m_White.SetPixels(Enumerable.Repeat(Color.white, 16).ToArray());
            m_White.Apply();
            foreach (GUIStyleState state in new[] { m_Button.normal, m_Button.hover, m_Button.active })
            {
                state.background = m_White;
                state.textColor = Color.white;
            }
            m_Camera = new GameObject("camera", typeof(Camera));
            m_Camera.camera.clearFlags = CameraClearFlags.SolidColor;
            m_Camera.camera.backgroundColor = Color.black;
            m_Object = new GameObject("demo menu");
            m_Menu = m_Object.AddComponent<DemoMenu>();
        }

        [TearDown]
        public void RemoveTheMenu()
        {
            Object.DestroyImmediate(m_Object);
            Object.DestroyImmediate(m_Camera);
            Object.DestroyImmediate(m_White);
            foreach (PropertyInfo property in typeof(GUIStyle).GetProperties())
                if (property.CanRead && property.CanWrite && property.GetIndexParameters().Length == 0 &&
                    property.Name != "name")
                    property.SetValue(m_Button, property.GetValue(m_Saved, null), null);
            foreach (string state in new[] { "normal", "hover", "active" })
            {
                var into = (GUIStyleState) typeof(GUIStyle).GetProperty(state).GetValue(m_Button, null);
                var from = (GUIStyleState) typeof(GUIStyle).GetProperty(state).GetValue(m_Saved, null);
                into.background = from.background;
                into.textColor = from.textColor;
            }
            PlayerProbe.SetScreenSize(m_SavedWidth, m_SavedHeight);
            PlayerProbe.RunFrames(1, RestKitPlayer.kFrame);
        }

        // The camera clears the surface; the player's frame then draws the GUI over it.
        static void Frame()
        {
            PlayerProbe.RenderCameras();
            PlayerProbe.RunFrames(1, RestKitPlayer.kFrame);
        }

        void Press(float x, float y)
        {
            ++m_Finger;
            InputProbe.Touch(m_Finger, kBegan, x, y, x, y, new long[] { m_Finger });
            Frame();
            InputProbe.Touch(m_Finger, kEnded, x, y, x, y, new long[0]);
            Frame();
        }

        // The pixel at GUI coordinates (from the top left).
        static Color Pixel(int x, int y)
        {
            var read = new Texture2D(1, 1, TextureFormat.RGB24, false);
            read.ReadPixels(new Rect(x, kSurface - 1 - y, 1, 1), 0, 0, false);
            Color c = read.GetPixel(0, 0);
            Object.DestroyImmediate(read);
            return c;
        }

        static void AssertColor(Color expected, int x, int y, string what)
        {
            Color c = Pixel(x, y);
            float d = Mathf.Abs(c.r - expected.r) + Mathf.Abs(c.g - expected.g) + Mathf.Abs(c.b - expected.b);
            Assert.That(d, Is.LessThan(0.05f),
                        what + " at " + x + ", " + y + ": " + c + " where " + expected + " was expected");
        }

        [TestCase(959, 640, false)]
        [TestCase(960, 640, true)]
        [TestCase(320, 960, true)]
        [TestCase(64, 64, false)]
        public void WideScreensGetTallerButtons(int width, int height, bool wide)
        {
            PlayerProbe.SetScreenSize(width, height);
            Assert.AreEqual(wide, RkDemoGui.IsWideScreen());
            m_Menu.draw = menu =>
            {
                menu.StartLeftColumn();
                menu.FinishColumn();
            };
            Frame();
            Assert.AreEqual(width / 2 - 15, m_Menu.columnWidth, "half the screen less the gaps, in whole pixels");
            Assert.AreEqual(wide ? 70 : 30, m_Menu.buttonHeight);
            Assert.AreEqual(m_Menu.buttonHeight, m_Button.fixedHeight, "the skin's buttons take the height");
            Assert.AreEqual(new[] { 0, 0, 10, 0 }, new[] { m_Button.margin.left, m_Button.margin.right,
                                                           m_Button.margin.top, m_Button.margin.bottom });
            Assert.IsTrue(m_Button.stretchWidth, "buttons fill the column");
            Assert.IsFalse(m_Button.wordWrap, "captions stay on one line");
        }

        // On 64 pixels a column is 17 wide: the left one from x 10, the right one from 37. The column
        // takes its first button's top margin, so that button starts at the column's top, 10, 30 high.
        [Test]
        public void TheColumnsStandAtBothSidesAndASwitchButtonFlipsItsStateAndColour()
        {
            var states = new List<bool>();
            bool pressedRight = false;
            m_Menu.draw = menu =>
            {
                menu.StartLeftColumn();
                states.Add(menu.SwitchButton("Sound on", "Sound off"));
                menu.FinishColumn(true);
                pressedRight |= GUILayout.Button("Next");
                menu.FinishColumn();
            };
            Frame();
            AssertColor(Color.yellow, 18, 25, "the switch, on");
            AssertColor(Color.white, 45, 25, "the right column's button");
            foreach (int[] gap in new[] { new[] { 5, 25 }, new[] { 32, 25 }, new[] { 18, 8 }, new[] { 45, 42 },
                                          new[] { 58, 25 } })
                AssertColor(Color.black, gap[0], gap[1], "beside the buttons");
            Assert.AreEqual(FontStyle.Normal, m_Button.fontStyle, "the style's font returns to normal");
            Assert.IsTrue(states.All(on => on), "a switch starts on");

            states.Clear();
            Press(18, 25);
            Assert.IsFalse(states.Last(), "a press switches it off");
            Assert.IsFalse(m_Menu.SwitchState("Sound on"));
            Assert.IsFalse(pressedRight);
            AssertColor(Color.red, 18, 25, "the switch, off");
            Press(18, 25);
            Assert.IsTrue(states.Last(), "a second press switches it on");
            AssertColor(Color.yellow, 18, 25, "the switch, on again");
            Press(45, 25);
            Assert.IsTrue(pressedRight, "the right column's button");
            Assert.IsTrue(m_Menu.SwitchState("Sound on"), "a press beside the switch leaves it");
            Assert.IsTrue(m_Menu.SwitchState("Never drawn"), "a state not seen before is on");
        }

        // Corner buttons 12 wide and 30 high stand 10 above the bottom: from x 10, 26 and 42.
        [Test]
        public void CornerButtonsStandAtTheBottomLeftCentreAndRight()
        {
            var pressed = new List<string>();
            m_Menu.draw = menu =>
            {
                menu.StartLeftColumn();
                menu.FinishColumn();
                if (menu.CornerButtonLeft("L", 12))
                    pressed.Add("left");
                if (menu.CornerButtonCentre("C", 12))
                    pressed.Add("centre");
                if (menu.CornerButtonRight("R", 12))
                    pressed.Add("right");
            };
            Frame();
            foreach (int x in new[] { 10, 21, 26, 37, 42, 53 })
            {
                AssertColor(Color.white, x, 25, "the top of a corner button");
                AssertColor(Color.white, x, 53, "the bottom of a corner button");
                AssertColor(Color.black, x, 56, "below the corner buttons");
            }
            foreach (int x in new[] { 8, 23, 39, 55 })
                AssertColor(Color.black, x, 40, "between the corner buttons");
            Press(15, 40);
            Press(31, 40);
            Press(47, 40);
            Press(24, 40);
            CollectionAssert.AreEqual(new[] { "left", "centre", "right" }, pressed);
        }
    }
}
