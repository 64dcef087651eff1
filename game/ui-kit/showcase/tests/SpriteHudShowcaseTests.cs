using System.IO;
using NUnit.Framework;
using VarurIzorov;
using Ziruz.Testing;
using Object = VarurIzorov.Object;

namespace Morvask.SpriteHud.Tests
{
    // The demo's HUD in a level of its own, stepped at 50 frames a second on the simulated clock and
    // drawn over a black picture: its camera shows one world unit per screen pixel, so pinned
    // sprites, the panel and the labels land on pixels worked out from the demo's numbers.
    [TestFixture]
    public class SpriteHudShowcaseTests
    {
        const float kFrame = 0.02f;
        static readonly Color32[] kGems = { new Color32(255, 80, 80, 255),  new Color32(255, 170, 60, 255),
                                            new Color32(250, 230, 80, 255), new Color32(90, 220, 120, 255),
                                            new Color32(80, 170, 255, 255), new Color32(190, 110, 255, 255) };
        static readonly Color32[] kCoins = { new Color32(255, 215, 0, 255), new Color32(235, 180, 20, 255),
                                             new Color32(205, 145, 30, 255), new Color32(175, 110, 40, 255) };
        static readonly Color32[] kLamp = { new Color32(255, 240, 150, 255), new Color32(90, 80, 40, 255) };
        static readonly Color32 kBorder = new Color32(230, 190, 90, 255);
        // The panel's inside, (20, 30, 60) at 200/255, over black.
        static readonly Color32 kInside = new Color32(16, 24, 47, 255);
        const float kPanelWidth = 280, kPanelHeight = 96, kSlideDistance = 320, kSlideSeconds = 0.8f;
        // The panel's frame cell is 64 × 32 texels with a border of 3, drawn 280 × 96.
        const int kBorderX = 13, kBorderY = 9;

        SpriteHudShowcase hud;
        Camera background;
        int width, height;

        [TestFixtureSetUp]
        public void StartThePlayer()
        {
            string application = Path.Combine(Path.GetDirectoryName(typeof(SpriteHudShowcaseTests).Assembly.Location),
                                              "../../game/ui-kit/showcase/tests/player");
            Assert.IsTrue(PlayerProbe.Start(application), "the player starts on the HUD's level");
            PlayerProbe.RunFrames(1, kFrame);
            hud = (SpriteHudShowcase)Object.FindObjectOfType(typeof(SpriteHudShowcase));
            Assert.IsNotNull(hud, "the level holds the demo's HUD");
            background = (Camera) new GameObject("Background", typeof(Camera)).camera;
            background.clearFlags = CameraClearFlags.SolidColor;
            background.backgroundColor = Color.black;
            background.cullingMask = 0;
            background.enabled = false;
            width = (int)Camera.GetScreenWidth();
            height = (int)Camera.GetScreenHeight();
        }

        [TestFixtureTearDown]
        public void ShutThePlayerDown() { Assert.IsTrue(PlayerProbe.Shutdown()); }

        Color32[] Render()
        {
            background.Render();
            hud.HudCamera.Render();
            var texture = new Texture2D(width, height, TextureFormat.RGB24, false);
            texture.ReadPixels(new Rect(0, 0, width, height), 0, 0, false);
            Color32[] pixels = texture.GetPixels32();
            Object.DestroyImmediate(texture);
            return pixels;
        }

        static Color32 At(Color32[] screen, int w, float x, float y) { return screen[(int)y * w + (int)x]; }

        static bool Near(Color32 a, Color32 b, int tolerance)
        {
            return System.Math.Abs(a.r - b.r) <= tolerance && System.Math.Abs(a.g - b.g) <= tolerance &&
                   System.Math.Abs(a.b - b.b) <= tolerance;
        }

        static Color32 Scaled(Color32 c, float f)
        {
            return new Color32((byte)(c.r * f + 0.5f), (byte)(c.g * f + 0.5f), (byte)(c.b * f + 0.5f), 255);
        }

        static int IndexOf(Color32[] frames, Color32 seen, int tolerance)
        {
            for (int i = 0; i < frames.Length; ++i)
                if (Near(frames[i], seen, tolerance))
                    return i;
            return -1;
        }

        static void RunUntil(System.Func<bool> condition, int most)
        {
            for (int i = 0; i < most && !condition(); ++i)
                PlayerProbe.RunFrames(1, kFrame);
            Assert.IsTrue(condition(), "reached within " + most + " frames");
        }

        // Each pinned sprite sits on its screen edge by its offset, and its centre shows the colour
        // of its frame's cell; sampled once a frame interval, the frames follow each other in order.
        [Test]
        public void PinnedSpritesPlayTheirAtlasFramesAtTheirScreenEdges()
        {
            var cases = new[] {
                new { name = "gem", x = 40f, y = 40f, frames = kGems, fps = 10 },
                new { name = "coin", x = width - 40f, y = 40f, frames = kCoins, fps = 5 },
                new { name = "lamp", x = width - 30f, y = height / 2f, frames = kLamp, fps = 2 },
            };
            foreach (var c in cases)
            {
                int interval = 50 / c.fps, previous = -1, run = 0;
                var runs = new System.Collections.Generic.List<int>();
                for (int frame = 0; frame < interval * (c.frames.Length + 1); ++frame)
                {
                    Color32 seen = At(Render(), width, c.x, c.y);
                    int index = IndexOf(c.frames, seen, 8);
                    Assert.GreaterOrEqual(index, 0, c.name + " shows one of its cells, not " + seen);
                    if (previous >= 0 && index != previous)
                    {
                        Assert.AreEqual((previous + 1) % c.frames.Length, index, c.name + " steps to its next frame");
                        runs.Add(run);
                        run = 0;
                    }
                    ++run;
                    previous = index;
                    PlayerProbe.RunFrames(1, kFrame);
                }
                Assert.GreaterOrEqual(runs.Count, c.frames.Length, c.name + " showed every frame");
                for (int i = 1; i < runs.Count; ++i)
                    Assert.AreEqual(interval, runs[i], 1, c.name + " holds each frame for its interval");
                // The disc's rim is clear: nothing of the sprite lies a pixel past its half size.
                Assert.IsTrue(Near(At(Render(), width, c.x - 17, c.y), new Color32(0, 0, 0, 255), 2), c.name);
            }
        }

        // Texels are filtered linearly, so the outermost pixel of an edge is blended with the clear
        // padding around its cell: edges are read a few pixels in.
        // At rest the panel covers its rectangle on the bottom edge's middle; sliding out it moves
        // right by the eased distance and fades, and its label is cut at the resting rectangle.
        [Test]
        public void ThePanelSlidesAndFadesThroughItsTransitionsAndItsLabelIsCutAtItsRestingPlace()
        {
            StateSprite panel = hud.panel;
            RunUntil(() => hud.PanelShown, 400);
            RunUntil(() => Vector3.Distance(panel.transform.localPosition, hud.PanelRestPosition) < 0.01f &&
                           panel.Tint.a > 0.999f,
                     60);
            float left = width / 2f - kPanelWidth / 2, bottom = 80 - kPanelHeight / 2;
            Color32[] screen = Render();
            Assert.IsTrue(Near(At(screen, width, left + 4, 80), kBorder, 6),
                          "left border " + At(screen, width, left + 4, 80));
            Assert.IsTrue(Near(At(screen, width, left + 4, bottom + kPanelHeight - 4), kBorder, 6), "top border");
            Assert.IsTrue(Near(At(screen, width, left + kBorderX + 2, bottom + kBorderY + 2), kInside, 4),
                          "inside " + At(screen, width, left + kBorderX + 2, bottom + kBorderY + 2));
            Assert.IsTrue(Near(At(screen, width, left - 2, 80), new Color32(0, 0, 0, 255), 2), "left of the panel");
            Assert.IsTrue(Near(At(screen, width, left + 2, bottom + kPanelHeight + 2), new Color32(0, 0, 0, 255), 2),
                          "above the panel");

            // Halfway through the slide out: QuadraticOut has gone three quarters of the way, the
            // linear fade half.
            RunUntil(() => !hud.PanelShown, 400);
            PlayerProbe.RunFrames((int)(kSlideSeconds / 2 / kFrame), kFrame);
            float moved = panel.transform.localPosition.x - hud.PanelRestPosition.x;
            Assert.AreEqual(0.75f * kSlideDistance, moved, 10, "eased distance");
            Assert.AreEqual(0.5f, panel.Tint.a, 0.04f, "faded halfway");
            screen = Render();
            float movedLeft = left + moved;
            Assert.IsTrue(Near(At(screen, width, movedLeft + 4, 80), Scaled(kBorder, panel.Tint.a), 8),
                          "the faded border where the panel went: " + At(screen, width, movedLeft + 4, 80));
            Assert.IsTrue(Near(At(screen, width, left + 2, 80), new Color32(0, 0, 0, 255), 2), "gone from its rest");
            // Past the resting rectangle's right edge only the faded panel shows: its label is cut there.
            Color32 inside = Scaled(new Color32(20, 30, 60, 255), 200 / 255f * panel.Tint.a);
            int text = 0;
            for (int y = (int)bottom + kBorderY + 3; y < bottom + kPanelHeight - kBorderY - 3; ++y)
                for (int x = (int)(left + kPanelWidth) + 1; x < movedLeft + kPanelWidth - kBorderX - 3; ++x)
                    if (!Near(At(screen, width, x, y), inside, 6))
                        ++text;
            Assert.AreEqual(0, text, "label pixels outside the clipping rectangle");
            int shown = 0;
            for (int y = (int)bottom + kBorderY + 1; y < bottom + kPanelHeight - kBorderY - 1; ++y)
                for (int x = (int)movedLeft + kBorderX + 1; x < left + kPanelWidth; ++x)
                    if (At(screen, width, x, y).r > inside.r + 60)
                        ++shown;
            Assert.Greater(shown, 20, "the label still shows within the rectangle");
        }

        // The panel's label wraps within its width and shows its tagged words in their colours; the
        // code label shows one mask character per character, pinned below the top edge's middle.
        [Test]
        public void LabelsWrapColourAndMaskInThePackedFont()
        {
            SpriteText label = hud.panelLabel;
            RunUntil(() => hud.PanelShown &&
                           Vector3.Distance(hud.panel.transform.localPosition, hud.PanelRestPosition) < 0.01f,
                     400);
            Assert.Greater(label.DisplayString.Split('\n').Length, 1, "wrapped: " + label.DisplayString);
            Color32[] screen = Render();
            int gold = 0, white = 0;
            for (int y = 32 + kBorderY; y < 128 - kBorderY; ++y)
                for (int x = width / 2 - 127; x < width / 2 + 127; ++x)
                {
                    Color32 p = At(screen, width, x, y);
                    if (p.r > 200 && p.g > 150 && p.g < 225 && p.b < 110)
                        ++gold;
                    else if (p.r > 200 && p.g > 200 && p.b > 200)
                        ++white;
                }
            Assert.Greater(gold, 30, "the words tagged #FFD040");
            Assert.Greater(white, 60, "the words after the white tag");

            SpriteText code = null;
            foreach (SpriteText t in hud.labels)
                if (t != label)
                    code = t;
            Assert.AreEqual("**********", code.DisplayString);
            Assert.Greater(CodeMarks(screen), 30, "the mask characters below the top edge");
            int above = 0;
            for (int x = width / 2 - 80; x < width / 2 + 80; ++x)
                for (int y = height - 15; y < height; ++y)
                    if (At(screen, width, x, y).b > 20)
                        ++above;
            Assert.AreEqual(0, above, "nothing above the label's top");
        }

        // The code label's bluish mask characters below the top edge's middle.
        int CodeMarks(Color32[] screen)
        {
            int marks = 0;
            for (int x = width / 2 - 80; x < width / 2 + 80; ++x)
                for (int y = height - 40; y < height - 16; ++y)
                    if (At(screen, width, x, y).b > 150)
                        ++marks;
            return marks;
        }

        // The font's page lies in the HUD's atlas, so every sprite and label of the HUD draws in the
        // batcher's one draw; a hidden label takes its quads away, not a draw.
        [Test]
        public void TheHudDrawsItsSpritesAndLabelsInOneBatchedDraw()
        {
            Assert.AreEqual(4, hud.sprites.Length);
            foreach (SpriteRoot sprite in hud.sprites)
                Assert.IsTrue(sprite.Batched && sprite.AddedToBatcher, sprite.name);
            foreach (SpriteText label in hud.labels)
            {
                Assert.AreSame(hud.sprites[0].batcher, label.batcher, label.name);
                Assert.IsNull(label.renderer, label.name + " has no renderer of its own");
            }
            foreach (bool[] shown in new[] { new[] { true, true }, new[] { false, true }, new[] { true, false },
                                             new[] { false, false } })
            {
                for (int i = 0; i < hud.labels.Length; ++i)
                    hud.labels[i].Hide(!shown[i]);
                PlayerProbe.RunFrames(1, kFrame);
                int before = PlayerProbe.DrawCalls();
                hud.HudCamera.Render();
                string labels = "labels shown: " + shown[0] + ", " + shown[1];
                Assert.AreEqual(1, PlayerProbe.DrawCalls() - before, labels);
                int marks = CodeMarks(Render());
                if (shown[1])
                    Assert.Greater(marks, 30, labels);
                else
                    Assert.AreEqual(0, marks, labels);
            }
            foreach (SpriteText label in hud.labels)
                label.Hide(false);
        }
    }
}
