using System;
using NUnit.Framework;
using VarurIzorov;

namespace Ziruz.Testing.GUI
{
    // The built-in skin's textures as the packer draws them: a frame two texels wide around a fill,
    // nine-sliced so the frame keeps its width whatever the control's size.
    [TestFixture]
    public class BuiltinSkinDrawingTests : GUIPanelFixture
    {
        static Color Rgb(int r, int g, int b) { return new Color(r / 255f, g / 255f, b / 255f); }

        static readonly Rect kRect = new Rect(4, 4, 56, 30);

        [Test]
        public void ControlsDrawTheirStatesFrameAndFill()
        {
            var cases = new[] {
                new { what = "a button", draw = (Action)(() => VarurIzorov.GUI.Button(kRect, "")),
                      frame = Rgb(100, 100, 120), fill = Rgb(200, 200, 212) },
                new { what = "a toggle that is on", draw = (Action)(() => VarurIzorov.GUI.Toggle(kRect, true, "")),
                      frame = Rgb(60, 90, 150), fill = Rgb(95, 130, 200) },
                new { what = "a toggle that is off", draw = (Action)(() => VarurIzorov.GUI.Toggle(kRect, false, "")),
                      frame = Rgb(100, 100, 120), fill = Rgb(215, 215, 225) },
                new { what = "a text field", draw = (Action)(() => VarurIzorov.GUI.TextField(kRect, "")),
                      frame = Rgb(110, 110, 125), fill = Rgb(240, 240, 244) },
            };
            foreach (var c in cases)
            {
                m_Panel.draw = c.draw;
                PlayerProbe.RunFrames(1, kFrame);
                AssertColor(c.frame, Pixel(kRect.x, kRect.y + 15), c.what + ", its left edge");
                AssertColor(c.frame, Pixel(kRect.xMax - 1, kRect.y + 15), c.what + ", its right edge");
                AssertColor(c.frame, Pixel(kRect.x + 28, kRect.yMax - 1), c.what + ", its bottom edge");
                AssertColor(c.fill, Pixel(kRect.x + 28, kRect.y + 15), c.what + ", its middle");
                AssertColor(Color.black, Pixel(kRect.x - 1, kRect.y + 15), c.what + ", beside it");
            }
        }
    }
}
