using NUnit.Framework;
using VarurIzorov;

namespace Ziruz.Testing.GUI
{
    // Groups, textures, sliders, windows and automatic layout in the player, driven by touches through
    // the shell and checked by the pixels of the frames drawn.
    [TestFixture]
    public class GUIControlsDrawingTests : GUIPanelFixture
    {
        static GUIStyle Block(Texture2D background, float width, float height)
        {
            var style = new GUIStyle();
            style.normal.background = background;
            style.fixedWidth = width;
            style.fixedHeight = height;
            return style;
        }

        [Test]
        public void ALabelWiderThanItsGroupIsCutAtTheGroupsEdge()
        {
            var style = new GUIStyle();
            style.normal.textColor = Color.white;
            style.clipping = TextClipping.Overflow;
            m_Panel.draw = () =>
            {
                VarurIzorov.GUI.BeginGroup(new Rect(10, 10, 30, 30));
                VarurIzorov.GUI.Label(new Rect(0, 0, 200, 30), "MMMMMMMM", style);
                VarurIzorov.GUI.EndGroup();
            };
            PlayerProbe.RunFrames(1, kFrame);
            Assert.That(LitPixels(10, 40, 10, 40), Is.GreaterThan(20), "the text inside the group");
            Assert.AreEqual(0, LitPixels(41, 64, 10, 40), "nothing right of the group");
        }

        [Test]
        public void DrawTextureFitsOrStretchesTheImage()
        {
            var wide = Keep(new Texture2D(200, 100, TextureFormat.RGBA32, false));
            var pixels = new Color[200 * 100];
            for (int i = 0; i < pixels.Length; ++i)
                pixels[i] = kRed;
            wide.SetPixels(pixels);
            wide.Apply();
            m_Panel.draw = () =>
            {
                VarurIzorov.GUI.DrawTexture(new Rect(2, 2, 30, 30), wide, ScaleMode.ScaleToFit);
                VarurIzorov.GUI.color = kGreen;
                VarurIzorov.GUI.DrawTexture(new Rect(34, 2, 28, 28), Solid(Color.white));
            };
            PlayerProbe.RunFrames(1, kFrame);
            // The middle half of the height: 9.5 to 24.5.
            AssertColor(Color.black, Pixel(16, 7), "above the fitted image");
            AssertColor(kRed, Pixel(16, 11), "the top of the fitted image");
            AssertColor(kRed, Pixel(16, 23), "the bottom of the fitted image");
            AssertColor(Color.black, Pixel(16, 27), "below the fitted image");
            AssertColor(kGreen, Pixel(35, 28), "stretched and tinted by the GUI colour");
        }

        [Test]
        public void ASliderDraggedByTouchTakesTheValueUnderThePointer()
        {
            GUIStyle track = Block(Solid(kRed), 0, 0), thumb = Block(Solid(kGreen), 10, 0);
            float value = 10;
            // 50 pixels of travel for 0 to 50.
            m_Panel.draw = () => value =
                VarurIzorov.GUI.HorizontalSlider(new Rect(2, 40, 60, 10), value, 0, 50, track, thumb);
            PlayerProbe.RunFrames(1, kFrame);
            AssertColor(kGreen, Pixel(17, 45), "the thumb at 10");
            Touch(kBegan, 37, 45);
            Assert.AreEqual(30, value, 0.001f, "the thumb centres on the press");
            Touch(kMoved, 47, 45);
            Touch(kEnded, 47, 45);
            Assert.AreEqual(40, value, 0.001f);
            AssertColor(kGreen, Pixel(47, 45), "the thumb at 40");
            AssertColor(kRed, Pixel(17, 45), "the track where it was");
        }

        [Test]
        public void AWindowDraggedByItsTitleLandsWhereThePointerTookIt()
        {
            GUIStyle frame = Block(Solid(kRed), 0, 0);
            var rect = new Rect(0, 0, 30, 30);
            int runs = 0;
            m_Panel.draw = () => rect =
                VarurIzorov.GUI.Window(7, rect,
                                       id =>
                                       {
                                           ++runs;
                                           VarurIzorov.GUI.DragWindow(new Rect(0, 0, 10000, 10));
                                       },
                                       "", frame);
            PlayerProbe.RunFrames(1, kFrame);
            Assert.That(runs, Is.GreaterThan(0), "the window's function runs");
            AssertColor(kRed, Pixel(15, 15), "the window");
            Touch(kBegan, 10, 5);
            Touch(kMoved, 40, 45);
            Touch(kEnded, 40, 45);
            Assert.AreEqual(new Rect(30, 40, 30, 30), rect);
            PlayerProbe.RunFrames(1, kFrame);
            AssertColor(Color.black, Pixel(15, 15), "gone from where it was");
            AssertColor(kRed, Pixel(45, 50), "drawn where it went");

            rect = new Rect(100, 100, 80, 60);
            PlayerProbe.RunFrames(1, kFrame);
            Touch(kBegan, 110, 105);
            Touch(kMoved, 200, 300);
            Touch(kEnded, 200, 300);
            Assert.AreEqual(new Rect(190, 295, 80, 60), rect, "off the read-back surface too");
        }

        [Test]
        public void APressBringsAWindowToTheFrontAndItsControlsTakeTheTouchBeforeTheScripts()
        {
            GUIStyle red = Block(Solid(kRed), 0, 0), green = Block(Solid(kGreen), 0, 0);
            int underneath = 0, inWindow = 0;
            m_Panel.draw = () =>
            {
                VarurIzorov.GUI.Window(1, new Rect(2, 2, 30, 30),
                                       id =>
                                       {},
                                       "", red);
                VarurIzorov.GUI.Window(2, new Rect(20, 20, 30, 30),
                                       id =>
                                       {
                                           if (VarurIzorov.GUI.Button(new Rect(0, 0, 30, 30), "", GUIStyle.none))
                                               ++inWindow;
                                       },
                                       "", green);
                if (VarurIzorov.GUI.Button(new Rect(0, 0, 64, 64), "", GUIStyle.none))
                    ++underneath;
            };
            PlayerProbe.RunFrames(1, kFrame);
            AssertColor(kRed, Pixel(25, 25), "declared first, in front");
            Touch(kBegan, 45, 45);
            Touch(kEnded, 45, 45);
            Assert.AreEqual(1, inWindow, "the window's button");
            Assert.AreEqual(0, underneath, "the script's button below never saw it");
            AssertColor(kGreen, Pixel(25, 25), "pressed, in front");
        }

        [Test]
        public void LaidOutControlsReplayTheirRectanglesAndFlexibleSpacesShareTheSurplus()
        {
            GUIStyle red = Block(Solid(kRed), 40, 10), green = Block(Solid(kGreen), 40, 10);
            int clicks = 0;
            m_Panel.draw = () =>
            {
                GUILayout.Box("", red);
                GUILayout.ReserveSpace(10);
                if (GUILayout.Button("", green))
                    ++clicks;
                GUILayout.BeginRowGroup(GUILayout.FixedWidth(60));
                GUILayout.ReserveFlexibleSpace();
                GUILayout.Box("", red);
                GUILayout.ReserveFlexibleSpace();
                GUILayout.EndRowGroup();
            };
            PlayerProbe.RunFrames(1, kFrame);
            AssertColor(kRed, Pixel(20, 5), "the first box");
            AssertColor(Color.black, Pixel(20, 15), "the space");
            AssertColor(kGreen, Pixel(20, 25), "the button below it");
            AssertColor(Color.black, Pixel(5, 35), "the row's left space");
            AssertColor(kRed, Pixel(30, 35), "the box in the middle of the row");
            AssertColor(Color.black, Pixel(55, 35), "the row's right space");
            Touch(kBegan, 20, 25);
            Touch(kEnded, 20, 25);
            Assert.AreEqual(1, clicks, "the laid-out button clicks where it was drawn");
        }
    }
}
