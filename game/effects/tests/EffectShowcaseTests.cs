using System.Collections.Generic;
using NUnit.Framework;
using VarurIzorov;
using Ziruz.Testing;
using Object = VarurIzorov.Object;

namespace Morvask.Effects.Tests
{
    // The packed showcase level, loaded beside the effects' empty one: a lit stage of boards with its
    // showcase, a camera looking down at it and a light circling above. Its effects are "Fire Ring",
    // "Ground Scorch", "Mist Veil" and "Decal"; the second and the fourth want the ground material.
    [TestFixture, Category("WideScreen")]
    public class EffectShowcaseTests
    {
        // The input probe counts its touches down from a window 640 pixels tall.
        const int kWidth = 1280, kHeight = 640;
        const float kFrame = 0.25f;
        static readonly Color kButton = new Color(200f / 255, 200f / 255, 212f / 255);
        static readonly Color kField = new Color(240f / 255, 240f / 255, 244f / 255);
        static readonly Color kBackground = new Color(0.1f, 0.1f, 0.15f);
        static readonly Color kBoards = new Color(180f / 255, 90f / 255, 60f / 255);
        static readonly Color kGround = new Color(60f / 255, 105f / 255, 180f / 255);

        EffectShowcase m_Showcase;
        int m_Finger;

        [SetUp]
        public void LoadTheLevel()
        {
            PlayerProbe.SetScreenSize(kWidth, kHeight);
            Application.LoadLevelAdditive(1);
            PlayerProbe.RunFrames(2, kFrame);
            m_Showcase = GameObject.Find("Showcase Stage").GetComponent<EffectShowcase>();
        }

        [TearDown]
        public void UnloadIt()
        {
            foreach (GameObject o in GameObject.FindObjectsOfType(typeof(GameObject)))
                if (o.name.StartsWith("Showcase ") || o.name.EndsWith("(Clone)"))
                    Object.DestroyImmediate(o);
            Time.timeScale = 1;
            EffectShowcase.rotationEnabled = false;
        }

        static Texture2D ReadBack()
        {
            var read = new Texture2D(kWidth, kHeight, TextureFormat.RGB24, false);
            read.ReadPixels(new Rect(0, 0, kWidth, kHeight), 0, 0, false);
            return read;
        }

        // The test host's frames draw the GUI alone; the scene is the main camera's render.
        static Texture2D RenderScene()
        {
            Camera main = Camera.main;
            var target = new RenderTexture(kWidth, kHeight, 24);
            main.targetTexture = target;
            main.Render();
            main.targetTexture = null;
            RenderTexture.active = target;
            Texture2D read = ReadBack();
            RenderTexture.active = null;
            Object.DestroyImmediate(target);
            return read;
        }

        // GUI coordinates count from the top.
        static Color At(Texture2D screen, int x, int y) { return screen.GetPixel(x, kHeight - 1 - y); }

        static bool Near(Color a, Color b, float tolerance)
        {
            return Mathf.Abs(a.r - b.r) <= tolerance && Mathf.Abs(a.g - b.g) <= tolerance &&
                   Mathf.Abs(a.b - b.b) <= tolerance;
        }

        struct Run
        {
            public bool field;
            public int start, width;
            public float centre
            {
                get {
                    return start + width * 0.5f;
                }
            }
        }

        // The toolbar's buttons and field, left to right: the columns of its band that show a button's
        // or the field's face somewhere.
        static List<Run> Controls(Texture2D screen)
        {
            var runs = new List<Run>();
            int kind = 0;
            for (int x = 0; x <= kWidth; ++x)
            {
                int here = 0;
                for (int y = 20; y < 50 && x < kWidth && here == 0; ++y)
                {
                    Color c = At(screen, x, y);
                    here = Near(c, kField, 2f / 255) ? 2 : Near(c, kButton, 2f / 255) ? 1 : 0;
                }
                if (here != kind && kind != 0)
                {
                    Run last = runs[runs.Count - 1];
                    last.width = x - last.start;
                    runs[runs.Count - 1] = last;
                }
                if (here != kind && here != 0)
                    runs.Add(new Run { field = here == 2, start = x });
                kind = here;
            }
            return runs;
        }

        void Touch(float x, float y)
        {
            ++m_Finger;
            InputProbe.Touch(m_Finger, 0, x, y, x, y, new long[] { m_Finger });
            PlayerProbe.RunFrames(1, kFrame);
            InputProbe.Touch(m_Finger, 3, x, y, x, y, new long[0]);
            PlayerProbe.RunFrames(1, kFrame);
        }

        void Press(int key)
        {
            InputProbe.Key(key, true);
            PlayerProbe.RunFrames(1, kFrame);
            InputProbe.Key(key, false);
            PlayerProbe.RunFrames(1, kFrame);
        }

        // The lit stage is its material's colour times the light: one factor over the three channels.
        static float LightOn(Color drawn, Color albedo, string what)
        {
            float k = drawn.r / albedo.r;
            Assert.That(k, Is.GreaterThan(0.2f), what + ": " + drawn);
            for (int i = 1; i < 3; ++i)
                Assert.AreEqual(albedo[i] * k, drawn[i], 3f / 255, what + ", channel " + i + ": " + drawn);
            return k;
        }

        static List<string> Clones()
        {
            var names = new List<string>();
            foreach (GameObject o in GameObject.FindObjectsOfType(typeof(GameObject)))
                if (o.name.EndsWith("(Clone)"))
                    names.Add(o.name);
            return names;
        }

        [Test]
        public void TheToolbarDrawsItsControlsAndTheFieldKeepsAValidInterval()
        {
            Texture2D screen = ReadBack();
            List<Run> controls = Controls(screen);
            var widths = new[] { 20, 20, 140, 140, 42, 90, 100 };
            Assert.AreEqual(widths.Length, controls.Count, "six buttons and the field");
            for (int i = 0; i < widths.Length; ++i)
            {
                Assert.AreEqual(i == 4, controls[i].field, "control " + i);
                Assert.That(controls[i].width, Is.InRange(widths[i] - 16, widths[i]),
                            "control " + i + "'s face inside its frame");
            }
            for (int i = 1; i < widths.Length; ++i)
                Assert.Less(controls[i - 1].start + controls[i - 1].width, controls[i].start, "left to right");

            float stageX = kWidth / 2, stageY = kHeight * 0.6f;
            Object.DestroyImmediate(screen);
            screen = RenderScene();
            float boards = LightOn(At(screen, (int)stageX, (int)stageY), kBoards, "the boards");
            Object.DestroyImmediate(screen);

            // The field takes what the keyboard types, keeping the digits and the point.
            Touch(controls[4].centre, 35);
            Assert.IsTrue(TouchScreenKeyboard.visible, "a press on the field opens the keyboard");
            InputProbe.Type("a.5s");
            PlayerProbe.RunFrames(1, kFrame);
            Assert.AreEqual("1.5", m_Showcase.intervalText);
            Assert.AreEqual(1.5f, m_Showcase.interval);
            InputProbe.Key(13, true);
            InputProbe.Key(13, false);
            PlayerProbe.RunFrames(2, kFrame);

            // The automatic spawns walk the line at the typed interval, and keep it while the text does not read.
            Touch(controls[3].centre, 35);
            Assert.IsTrue(m_Showcase.autoSpawning);
            var xs = new List<float>();
            for (int frame = 0; frame < 26; ++frame)
            {
                if (frame == 8)
                    m_Showcase.intervalText = ".";
                for (GameObject o; (o = GameObject.Find("Fire Ring(Clone)")) != null; o.name = "Fire Ring counted")
                {
                    xs.Add(o.transform.position.x);
                    Assert.AreEqual(1f, o.transform.position.y, 1e-5f, "the fire's height");
                }
                PlayerProbe.RunFrames(1, kFrame);
            }
            Assert.AreEqual(new[] { -5f, 5, 4, 3, 2 }, xs.ToArray(),
                            "a spawn every 1.5 s from the touch, 6.25 s long, along the line");
            Assert.AreEqual(1.5f, m_Showcase.interval, "the last interval that read");
            Touch(controls[3].centre, 35);
            Assert.IsFalse(m_Showcase.autoSpawning);
            int spawned = GameObject.FindObjectsOfType(typeof(GameObject)).Length;
            PlayerProbe.RunFrames(8, kFrame);
            Assert.AreEqual(spawned, GameObject.FindObjectsOfType(typeof(GameObject)).Length, "stopped");

            // The stage's button hides it, showing the camera's background; the next one shows it again.
            Touch(controls[5].centre, 35);
            Assert.IsFalse(m_Showcase.renderer.enabled);
            screen = RenderScene();
            Assert.IsTrue(Near(At(screen, (int)stageX, (int)stageY), kBackground, 2f / 255), "the stage hidden");
            Object.DestroyImmediate(screen);
            Touch(controls[5].centre, 35);
            Assert.IsTrue(m_Showcase.renderer.enabled);

            // The toolbar's arrows step through the list and its rotation button switches the rotation.
            Touch(controls[0].centre, 35);
            Assert.AreEqual(3, m_Showcase.currentIndex, "before the first, the last");
            Touch(controls[1].centre, 35);
            Assert.AreEqual(0, m_Showcase.currentIndex);
            Assert.IsTrue(EffectShowcase.rotationEnabled);
            Touch(controls[2].centre, 35);
            Assert.IsFalse(EffectShowcase.rotationEnabled, "the rotation button");

            // The arrow keys step to the ground effect, whose material the stage takes, lit alike.
            Press((int)KeyCode.RightArrow);
            Assert.AreEqual(1, m_Showcase.currentIndex);
            PlayerProbe.RunFrames(1, kFrame);
            screen = RenderScene();
            Assert.AreEqual(boards, LightOn(At(screen, (int)stageX, (int)stageY), kGround, "the ground"), 0.03f);
            Object.DestroyImmediate(screen);

            // Slow motion and back restore the normal pace whatever it was.
            Time.timeScale = 0.5f;
            Touch(controls[6].centre, 35);
            Assert.AreEqual(0.33f, Time.timeScale);
            Touch(controls[6].centre, 35);
            Assert.AreEqual(1f, Time.timeScale);
        }

        [Test]
        public void TheEffectsWrapTakeTheirMaterialsAndSpawnAtTheirHeightsWhereTheStageIsTouched()
        {
            Renderer stage = m_Showcase.renderer;
            Assert.AreEqual(0, m_Showcase.currentIndex);
            var steps = new[] {
                new { next = true, index = 1, ground = true },  new { next = true, index = 2, ground = false },
                new { next = true, index = 3, ground = true },  new { next = true, index = 0, ground = false },
                new { next = false, index = 3, ground = true }, new { next = false, index = 2, ground = false }
            };
            foreach (var step in steps)
            {
                if (step.next)
                    m_Showcase.ShowNext();
                else
                    m_Showcase.ShowPrevious();
                Assert.AreEqual(step.index, m_Showcase.currentIndex);
                Assert.AreEqual(step.ground ? "Stage Ground" : "Stage Boards",
                                stage.sharedMaterial.name.Replace(" (Instance)", ""),
                                "after stepping to " + step.index);
            }

            var heights = new Dictionary<string, float> { { "Fire Ring(Clone)", 1 },
                                                          { "Ground Scorch(Clone)", 0 },
                                                          { "Mist Veil(Clone)", 0 },
                                                          { "Decal(Clone)", 0.05f } };
            foreach (KeyValuePair<string, float> height in heights)
                Assert.AreEqual(height.Value, m_Showcase.HeightOf(height.Key), height.Key);

            // Mist at height 0, spawned where the touch's ray meets the stage's top.
            float x = kWidth * 0.6f, y = kHeight * 0.7f;
            Ray ray = Camera.main.ScreenPointToRay(new Vector3(x, kHeight - y, 0));
            float along = (0.05f - ray.origin.y) / ray.direction.y;
            Vector3 expected = ray.origin + ray.direction * along;
            Touch(x, y);
            GameObject mist = GameObject.Find("Mist Veil(Clone)");
            Assert.IsNotNull(mist, "a touch on the stage spawns the current effect");
            Assert.Less((mist.transform.position - expected).magnitude, 1e-3f,
                        mist.transform.position + " where " + expected);
            Touch(kWidth * 0.5f, kHeight - 3);
            Assert.AreEqual(new[] { "Mist Veil(Clone)" }, Clones().ToArray(),
                            "a touch beside the stage spawns nothing");

            m_Showcase.effectPrefabs = new[] { m_Showcase.effectPrefabs[0] };
            m_Showcase.ShowNext();
            m_Showcase.ShowPrevious();
            Assert.AreEqual(0, m_Showcase.currentIndex, "one effect keeps index 0");
        }

        [Test]
        public void TheLightCirclesTheStageWhileTheRotationIsOn()
        {
            Transform light = GameObject.Find("Showcase Light").transform;
            Assert.IsTrue(EffectShowcase.rotationEnabled, "the rotator switches the rotation on");
            Vector3 before = light.position;
            PlayerProbe.RunFrames(4, kFrame);
            float turn = 30 * 4 * kFrame * Mathf.Deg2Rad;
            var expected = new Vector3(before.x * Mathf.Cos(turn) + before.z * Mathf.Sin(turn), before.y,
                                       -before.x * Mathf.Sin(turn) + before.z * Mathf.Cos(turn));
            Assert.Less((light.position - expected).magnitude, 1e-3f, light.position + " where " + expected);
            EffectShowcase.rotationEnabled = false;
            before = light.position;
            PlayerProbe.RunFrames(4, kFrame);
            Assert.AreEqual(before, light.position, "still while it is off");
        }
    }
}
