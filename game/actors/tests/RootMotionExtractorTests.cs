using NUnit.Framework;
using VarurIzorov;

namespace Morvask.Tests.Actors
{
    // A model whose hips walk forward one unit a second at a height of 1 and 0.3 to the side,
    // measured in the planar mode the actors use.
    [TestFixture]
    public class RootMotionExtractorTests
    {
        readonly SceneMaker scene = new SceneMaker();
        Animation model;
        Transform hips;
        RootMotionExtractor extractor;

        static AnimationCurve Flat(float value)
        {
            return new AnimationCurve(new Keyframe(0f, value), new Keyframe(1f, value));
        }

        static AnimationClip Clip(string name, float metres)
        {
            var clip = new AnimationClip();
            clip.name = name;
            clip.SetCurve("Hips", typeof(Transform), "localPosition.z",
                          new AnimationCurve(new Keyframe(0f, 0f, metres, metres),
                                             new Keyframe(1f, metres, metres, metres)));
            clip.SetCurve("Hips", typeof(Transform), "localPosition.y", Flat(1f));
            clip.SetCurve("Hips", typeof(Transform), "localPosition.x", Flat(0.3f));
            clip.wrapMode = WrapMode.Loop;
            return clip;
        }

        [SetUp]
        public void MakeTheModel()
        {
            GameObject root = scene.Make("Walker");
            hips = scene.Make("Hips").transform;
            hips.parent = root.transform;
            model = (Animation)root.AddComponent(typeof(Animation));
            AnimationClip walk = Clip("Walk", 1f), run = Clip("Run", 3f), wave = Clip("Wave", 0f);
            model.AddClip(walk, "Walk");
            model.AddClip(run, "Run");
            model.AddClip(wave, "Wave");
            extractor = (RootMotionExtractor)root.AddComponent(typeof(RootMotionExtractor));
            extractor.clips = new[] { walk, run, wave };
            extractor.applyToRoot = false;
            extractor.mode = 1;
            extractor.debugOutput = false;
            extractor.Setup();
        }

        [TearDown]
        public void ClearTheScene() { scene.Clear(); }

        [Test]
        public void TheBoneIsFoundByName() { Assert.AreEqual(hips, extractor.referenceBone); }

        [Test]
        public void AWalkThatWrapsMovesOnAndTheBoneStaysOnTheSpot()
        {
            model.Play("Walk");
            scene.Run(1);
            extractor.UpdateMotion();
            Assert.AreEqual(0.3f, extractor.deltaPosition.x, 0.01f, "the first update jumps the root onto the bone");
            float walked = 0f;
            for (int frame = 0; frame < 75; frame++)
            {
                scene.Run(1);
                extractor.UpdateMotion();
                Vector3 step = extractor.deltaPosition;
                Assert.Greater(step.z, 0f, "frame " + frame + " never steps back, not even at the clip's end");
                Assert.AreEqual(0f, step.y);
                walked += step.z;
                Assert.AreEqual(new Vector3(0f, 1f, 0f), hips.localPosition, "the bone keeps its height only");
            }
            Assert.AreEqual(75 * SceneMaker.Frame, walked, 0.01f, "one unit a second across the wrap");
        }

        [Test]
        public void LayersShareTheWeightFromTheTopDown()
        {
            AnimationState walk = model["Walk"], run = model["Run"], wave = model["Wave"];
            model.Play("Walk");
            foreach (AnimationState state in new[] { walk, run, wave })
                state.enabled = true;
            walk.layer = run.layer = 1;
            walk.weight = 0.8f;
            run.weight = 0.6f;
            wave.weight = 1f;
            extractor.UpdateMotion();
            Assert.AreEqual(0.8f / 1.4f, extractor.EffectiveWeight(walk), 1e-4f);
            Assert.AreEqual(0.6f / 1.4f, extractor.EffectiveWeight(run), 1e-4f);
            Assert.AreEqual(0f, extractor.EffectiveWeight(wave), "nothing is left for the layer below");
            Assert.AreEqual(0.8f, walk.weight, "the states keep their weights");

            run.enabled = false;
            walk.weight = 0.3f;
            extractor.UpdateMotion();
            Assert.AreEqual(0.3f, extractor.EffectiveWeight(walk), 1e-4f);
            Assert.AreEqual(0.7f, extractor.EffectiveWeight(wave), 1e-4f);
        }

        [Test]
        public void AStoppedAnimationMovesNothing()
        {
            model.Play("Run");
            scene.Run(3);
            extractor.UpdateMotion();
            model.Stop();
            extractor.UpdateMotion();
            Assert.AreEqual(Vector3.zero, extractor.deltaPosition);
            Assert.AreEqual(Quaternion.identity, extractor.deltaRotation);
        }
    }
}
