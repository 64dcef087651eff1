using System.Collections.Generic;
using NUnit.Framework;
using VarurIzorov;
using Object = VarurIzorov.Object;

namespace Morvask.SpriteKit.Tests
{
    // A state sprite on an atlas of four coloured cells plays its state's frames on the driver's
    // real-time clock; the colour at the screen's centre tells the frame shown.
    [TestFixture]
    public class FrameAnimationTests : KitFixture
    {
        static readonly Color[] kCells = { Color.red, Color.green, Color.blue, Color.white };
        Camera m_Camera;
        Material m_Atlas;

        [SetUp]
        public void MakeTheCameraAndAtlas()
        {
            m_Camera = Make("Camera", new Vector3(0, 0, -10), typeof(Camera)).camera;
            m_Camera.clearFlags = CameraClearFlags.SolidColor;
            m_Camera.backgroundColor = Color.black;
            m_Camera.orthographic = true;
            m_Camera.orthographicSize = 32;
            // Cells left to right along a row of 4 x 1.
            var texture = Keep(new Texture2D(16, 4, TextureFormat.ARGB32, false));
            var pixels = new Color[16 * 4];
            for (int i = 0; i < pixels.Length; ++i)
                pixels[i] = kCells[(i % 16) / 4];
            texture.SetPixels(pixels);
            texture.filterMode = FilterMode.Point;
            texture.Apply();
            m_Atlas = Keep(new Material(Shader.Find("Kit/Sprite")));
            m_Atlas.mainTexture = texture;
        }

        StateSprite MakeSprite(StateAnimation state)
        {
            GameObject gameObject = Make("Animated", Vector3.zero);
            gameObject.active = false;
            var sprite = (StateSprite)gameObject.AddComponent(typeof(StateSprite));
            sprite.states = new[] { state };
            gameObject.active = true;
            sprite.SetMaterial(m_Atlas);
            sprite.width = 16;
            sprite.height = 16;
            sprite.ViewCamera = m_Camera;
            return sprite;
        }

        static StateAnimation Cells(string name, float framerate, int loops, FrameSequence.EndAction end)
        {
            var state = new StateAnimation(name) { framerate = framerate, loopCycles = loops, onAnimEnd = end };
            state.frames = new SpriteFrameRecord[4];
            for (int i = 0; i < 4; ++i)
                state.frames[i] = new SpriteFrameRecord { texRect = new Rect(i * 0.25f, 0, 0.25f, 1) };
            return state;
        }

        int ShownCell()
        {
            m_Camera.Render();
            int width, height;
            Color32[] pixels = SpriteKitPlayer.ReadScreen(out width, out height);
            Color32 centre = pixels[height / 2 * width + width / 2];
            for (int i = 0; i < kCells.Length; ++i)
            {
                Color32 cell = kCells[i];
                if (cell.r == centre.r && cell.g == centre.g && cell.b == centre.b)
                    return i;
            }
            return -1;
        }

        // At 10 frames a second and 50 engine frames a second, each cell shows for five frames.
        [Test]
        public void FramesFollowTheClockAndTheEndKeepsTheLastFrame()
        {
            StateSprite sprite = MakeSprite(Cells("blink", 10, 0, FrameSequence.EndAction.DoNothing));
            sprite.PlayAnimByName("blink");
            var shown = new List<int>();
            for (int frame = 0; frame < 30; ++frame)
            {
                shown.Add(ShownCell());
                SpriteKitPlayer.Run(1);
            }
            var runs = new List<string>();
            for (int i = 0; i < shown.Count;)
            {
                int j = i;
                while (j < shown.Count && shown[j] == shown[i])
                    ++j;
                runs.Add(shown[i] + "x" + (j - i));
                i = j;
            }
            string played = string.Join(" ", runs.ToArray());
            Assert.AreEqual(4, runs.Count, played);
            for (int cell = 0; cell < 4; ++cell)
                StringAssert.StartsWith(cell + "x", runs[cell], played);
            for (int cell = 1; cell < 3; ++cell)
                Assert.That(int.Parse(runs[cell].Substring(2)), Is.InRange(4, 6), played);
            Assert.IsFalse(sprite.Animating, "the animation ended");
            Assert.IsFalse(sprite.InDriverList);
            Assert.AreEqual(3, ShownCell(), "the last frame stays");
        }

        // A copy's cloned sequences know their slots, so the copy plays on through its cells rather
        // than starting its sequence again at every step.
        [Test]
        public void ACopyPlaysItsClonedSequencesThroughItsCells()
        {
            StateSprite original = MakeSprite(Cells("blink", 10, -1, FrameSequence.EndAction.DoNothing));
            original.Start();
            StateSprite copy = MakeSprite(Cells("other", 10, -1, FrameSequence.EndAction.DoNothing));
            original.transform.position = new Vector3(100, 0, 0);
            copy.CopyFrom(original);
            for (int i = 0; i < copy.Animations.Length; ++i)
                Assert.AreEqual(i, copy.Animations[i].slotIndex);
            Assert.AreNotSame(original.Animations[0], copy.Animations[0]);
            copy.PlayAnimByIndex(0);
            var seen = new HashSet<int>();
            for (int frame = 0; frame < 25; ++frame)
            {
                seen.Add(ShownCell());
                SpriteKitPlayer.Run(1);
            }
            Assert.AreEqual(4, seen.Count, "every cell shows");
        }

        [Test]
        public void EndActionsHideOrReplayAndListenersHearTheEnd()
        {
            var ended = new List<string>();
            StateSprite hiding = MakeSprite(Cells("once", 50, 0, FrameSequence.EndAction.Hide));
            hiding.SetAnimDoneListener(s => ended.Add(s.name));
            hiding.PlayAnimByIndex(0);
            SpriteKitPlayer.Run(8);
            Assert.IsTrue(hiding.Hidden);
            Assert.AreEqual(-1, ShownCell(), "hidden");
            Assert.AreEqual(new[] { "Animated" }, ended.ToArray());
            Object.Destroy(hiding.gameObject);

            StateSprite looping = MakeSprite(Cells("loop", 50, -1, FrameSequence.EndAction.DoNothing));
            looping.PlayAnimByIndex(0);
            SpriteKitPlayer.Run(20);
            Assert.IsTrue(looping.Animating, "an endless loop goes on");
            looping.SetHidden(true);
            Assert.IsFalse(looping.Animating, "hiding stops it");
            Assert.IsFalse(looping.InDriverList);
        }

        [Test]
        public void BadIndicesAndNamesAreReported()
        {
            StateSprite sprite = MakeSprite(Cells("only", 10, 0, FrameSequence.EndAction.DoNothing));
            SpriteKitPlayer.TakeErrors();
            sprite.PlayAnimByIndex(-1);
            sprite.PlayAnimByIndex(1);
            sprite.PlayAnimByName("ONLY");
            Assert.AreEqual(3, SpriteKitPlayer.TakeErrors().Count);
            Assert.IsFalse(sprite.Animating);
            Assert.AreEqual(0, sprite.FindAnimIndex("ONLY"), "the index is found whatever the case");
        }

        // The driver's list runs newest first, and a sprite that leaves in its own step does not stop the walk.
        [Test]
        public void TheDriverStepsItsSpritesNewestFirst()
        {
            var a = new Stepped("a");
            var b = new Stepped("b");
            var c = new Stepped("c");
            foreach (Stepped s in new[] { a, b, c })
                SpriteAnimationDriver.Register(s);
            Assert.AreSame(c, SpriteAnimationDriver.FirstSprite);
            b.leaveOnStep = true;
            SpriteKitPlayer.Run(3);
            Assert.AreEqual(1, b.steps, "b left in its first step");
            Assert.AreEqual(a.steps, c.steps);
            Assert.That(a.steps, Is.GreaterThanOrEqualTo(2));
            Assert.AreSame(a, c.NextDriven, "c and a are linked to each other");
            Assert.AreSame(c, a.PrevDriven);
            SpriteAnimationDriver.Unregister(c);
            SpriteAnimationDriver.Unregister(a);
            Assert.IsNull(SpriteAnimationDriver.FirstSprite);
            SpriteAnimationDriver.SpeedFactor = -2;
            Assert.AreEqual(0, SpriteAnimationDriver.SpeedFactor);
            SpriteAnimationDriver.SpeedFactor = 1;
        }

        class Stepped : IDrivenSprite
        {
            readonly string name;
            public int steps;
            public bool leaveOnStep;
            public Stepped(string name) { this.name = name; }
            public IDrivenSprite PrevDriven { get; set; }
            public IDrivenSprite NextDriven { get; set; }
            public bool StepFrames(float elapsed)
            {
                Assert.That(elapsed, Is.GreaterThanOrEqualTo(0), name);
                ++steps;
                if (leaveOnStep)
                    SpriteAnimationDriver.Unregister(this);
                return true;
            }
        }
    }
}
