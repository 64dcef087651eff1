using System;
using System.Collections.Generic;
using NUnit.Framework;
using VarurIzorov;
using Object = VarurIzorov.Object;

namespace Ziruz.Testing.GUI
{
    // Styles and controls drawn by a script's OnGUI in the player's repaint, read back from the
    // headless device after real touches through the shell's input entry point.
    [TestFixture]
    public class GUIStyleDrawingTests : GUIPanelFixture
    {
        [Test]
        public void AButtonShowsItsNormalHoverAndActiveBackgroundsAndIsTrueOnlyOnAReleaseInside()
        {
            GUIStyle style = ButtonStyle();
            var rect = new Rect(10, 10, 40, 20);
            int clicks = 0;
            m_Panel.draw = () =>
            {
                if (VarurIzorov.GUI.Button(rect, "", style))
                    ++clicks;
            };
            PlayerProbe.RunFrames(1, kFrame);
            AssertColor(kRed, Pixel(30, 20), "at rest");
            AssertColor(kRed, Pixel(10, 10), "the top left pixel is inside");
            AssertColor(Color.black, Pixel(50, 20), "the right edge is outside");
            AssertColor(Color.black, Pixel(30, 30), "the bottom edge is outside");

            Touch(kBegan, 30, 20);
            AssertColor(kBlue, Pixel(30, 20), "pressed");
            Touch(kMoved, 60, 60);
            AssertColor(kRed, Pixel(30, 20), "held outside");
            Touch(kMoved, 40, 15);
            AssertColor(kBlue, Pixel(30, 20), "held inside again");
            Assert.AreEqual(0, clicks);
            Touch(kEnded, 40, 15);
            Assert.AreEqual(1, clicks, "the release inside");
            AssertColor(kRed, Pixel(30, 20), "released");

            Touch(kBegan, 60, 60);
            Touch(kMoved, 30, 20);
            AssertColor(kGreen, Pixel(30, 20), "a touch that began elsewhere hovers");
            Touch(kEnded, 30, 20);
            Assert.AreEqual(1, clicks, "a press that began outside is no click");

            Touch(kBegan, 30, 20);
            Touch(kMoved, 60, 60);
            Touch(kEnded, 60, 60);
            Assert.AreEqual(1, clicks, "a release outside is no click");
        }

        [Test]
        public void ATogglesOnStateShowsAfterAClickAndColoursTintTheBackground()
        {
            var style = new GUIStyle();
            style.normal.background = Solid(Color.white);
            style.onNormal.background = Solid(kGreen);
            bool value = false;
            m_Panel.draw = () =>
            {
                VarurIzorov.GUI.backgroundColor = new Color(1, 0, 0, 1);
                value = VarurIzorov.GUI.Toggle(new Rect(10, 10, 20, 20), value, "", style);
                VarurIzorov.GUI.backgroundColor = Color.white;
                VarurIzorov.GUI.Box(new Rect(40, 10, 20, 20), "", style);
            };
            PlayerProbe.RunFrames(1, kFrame);
            AssertColor(kRed, Pixel(20, 20), "white tinted red");
            AssertColor(Color.white, Pixel(50, 20), "the colour was set back");
            Touch(kBegan, 20, 20);
            Touch(kEnded, 20, 20);
            Assert.IsTrue(value);
            AssertColor(Color.black, Pixel(20, 20), "green tinted red");
            AssertColor(Color.white, Pixel(50, 20), "a box has no on state");
        }

        [Test]
        public void TextIsDrawnInTheStatesColourAndCutAtThePaddingWhenClipped()
        {
            var style = new GUIStyle();
            style.normal.textColor = Color.white;
            style.clipping = TextClipping.Overflow;
            var clipped = new GUIStyle(style);
            clipped.clipping = TextClipping.Clip;
            clipped.padding = new RectOffset(0, 0, 0, 0);
            const string text = "MMMMMMMM";
            Vector2 size = style.CalcSize(new GUIContent(text));
            Assert.That(size.x, Is.GreaterThan(60), "eight wide letters");
            Assert.AreEqual(style.lineHeight, size.y, 1, "one line");
            m_Panel.draw = () =>
            {
                VarurIzorov.GUI.Label(new Rect(2, 5, 20, size.y), text, style);
                VarurIzorov.GUI.Label(new Rect(2, 35, 20, size.y), text, clipped);
            };
            PlayerProbe.RunFrames(1, kFrame);
            Assert.That(LitPixels(2, 22, 5, 5 + size.y), Is.GreaterThan(20), "text inside the rectangle");
            Assert.That(LitPixels(24, 64, 5, 5 + size.y), Is.GreaterThan(20), "overflowing text");
            Assert.That(LitPixels(2, 22, 35, 35 + size.y), Is.GreaterThan(20), "clipped text inside");
            Assert.AreEqual(0, LitPixels(24, 64, 35, 35 + size.y), "nothing past the clip");
        }

        [Test]
        public void EachTextHasItsStatesColour()
        {
            var red = new GUIStyle();
            red.normal.textColor = kRed;
            var green = new GUIStyle(red);
            green.normal.textColor = kGreen;
            m_Panel.draw = () =>
            {
                VarurIzorov.GUI.Label(new Rect(2, 5, 60, 20), "MMMM", red);
                VarurIzorov.GUI.Label(new Rect(2, 35, 60, 20), "MMMM", green);
            };
            PlayerProbe.RunFrames(1, kFrame);
            Assert.That(LitPixels(2, 62, 5, 25), Is.GreaterThan(20), "red text");
            Assert.AreEqual(0, LitPixels(2, 62, 35, 55), "green text has no red");
        }

        [Test]
        public void TextStandsUpright()
        {
            var style = new GUIStyle();
            style.normal.textColor = Color.white;
            m_Panel.draw = () => VarurIzorov.GUI.Label(new Rect(20, 20, 40, 30), "T", style);
            PlayerProbe.RunFrames(1, kFrame);
            // The first lit row is the bar, the last the stem.
            var widths = new List<int>();
            for (int y = 20; y < 50; ++y)
            {
                int lit = LitPixels(20, 40, y, y + 1);
                if (lit > 0)
                    widths.Add(lit);
            }
            Assert.That(widths.Count, Is.GreaterThan(6), "the letter's rows");
            Assert.That(widths[0], Is.GreaterThan(widths[widths.Count - 1] + 3), string.Join(",", widths));
        }
    }
}
