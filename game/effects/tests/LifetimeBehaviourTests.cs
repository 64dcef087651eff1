using NUnit.Framework;
using VarurIzorov;
using Ziruz.Testing;
using Object = VarurIzorov.Object;

namespace Morvask.Effects.Tests
{
    // The effect prefabs' ends and starts of life on the player's clock, a quarter second a frame.
    [TestFixture]
    public class LifetimeBehaviourTests
    {
        const float kFrame = 0.25f;

        static void Frames(int count) { PlayerProbe.RunFrames(count, kFrame); }

        [Test]
        public void TimedDestroysEndTheirObjectAfterTheirLifetime()
        {
            var self = new GameObject("self-destructing");
            var child = new GameObject("child");
            child.transform.parent = self.transform;
            var destructor = self.AddComponent<TimedSelfDestructor>();
            Assert.AreEqual(1.0f, destructor.delay);
            destructor.detachChildren = true;
            var timed = new[] { new GameObject("five").AddComponent<TimedDestroy>(),
                                new GameObject("set").AddComponent<TimedDestroyNoDefault>(),
                                new GameObject("five too").AddComponent<TimedDestroyFiveSeconds>() };
            Assert.AreEqual(new[] { 5f, 0f, 5f }, new[] { timed[0].lifetime, timed[1].lifetime, timed[2].lifetime });
            timed[1].lifetime = 0.6f;
            Frames(2);
            Assert.IsTrue(self != null && timed[1] != null, "still there at 0.5 s");
            Frames(3);
            Assert.IsTrue(self == null, "the destructor's object is gone after 1 s");
            Assert.IsTrue(child != null && child.transform.parent == null, "its child was set free first");
            Assert.IsTrue(timed[1] == null && timed[0] != null, "0.6 s and 5 s lifetimes");
            Object.DestroyImmediate(child);
            Object.DestroyImmediate(timed[0].gameObject);
            Object.DestroyImmediate(timed[2].gameObject);
        }

        [Test]
        public void TheActivatorKeepsItsTargetOffForItsDelay()
        {
            foreach (float delay in new[] { 0f, 1f })
            {
                var target = new GameObject("hidden");
                var activator = new GameObject("activator").AddComponent<TimedActivator>();
                activator.target = target;
                activator.delay = delay;
                Frames(1);
                Assert.AreEqual(delay == 0, target.active, "after the first frame, delay " + delay);
                Frames(4);
                Assert.IsTrue(target.active, "after 1.25 s, delay " + delay);
                Object.DestroyImmediate(activator.gameObject);
                Object.DestroyImmediate(target);
            }
        }

        [Test]
        public void ObjectsGoWhenTheirChildrenOrParticlesAreGone()
        {
            var parent = new GameObject("parent");
            var child = new GameObject("child");
            child.transform.parent = parent.transform;
            parent.AddComponent<DestroyWhenNoChildren>();
            Frames(1);
            Assert.IsTrue(parent != null);
            Object.DestroyImmediate(child);
            Frames(1);
            Assert.IsTrue(parent == null, "gone once childless");

            var smoke = new GameObject("smoke");
            var particles = smoke.AddComponent<ParticleSystem>();
            particles.Stop();
            particles.Clear();
            smoke.AddComponent<DestroyWhenParticlesDone>();
            Frames(1);
            Assert.IsTrue(smoke == null, "gone once no particle is alive");
        }

        [Test]
        public void TheLightWaitsThenFadesAndStaysAtItsLastStep()
        {
            foreach (bool destroy in new[] { false, true })
            {
                var lamp = new GameObject("lamp");
                var light = lamp.AddComponent<Light>();
                light.intensity = 2;
                var fade = lamp.AddComponent<LightIntensityFade>();
                fade.delay = 0.5f;
                fade.destroyWhenDone = destroy;
                Frames(1);
                Assert.IsFalse(light.enabled, "off while the delay runs");
                Frames(1);
                Assert.IsTrue(light.enabled);
                Assert.AreEqual(2f, light.intensity, "from its own intensity");
                Frames(2);
                Assert.AreEqual(1.5f, light.intensity, 1e-5f, "a quarter through the fade");
                Frames(4);
                if (destroy)
                    Assert.IsTrue(lamp == null, "destroyed at the end");
                else
                {
                    Assert.AreEqual(0.5f, light.intensity, 1e-5f, "the last step, short of the end value");
                    Object.DestroyImmediate(lamp);
                }
            }
        }
    }
}
