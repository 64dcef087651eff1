using NUnit.Framework;
using VarurIzorov;
using Ziruz.Testing;
using Object = VarurIzorov.Object;

namespace Morvask.Effects.Tests
{
    // The legacy emitters' scaler and fader on the player's clock, a quarter second a frame.
    [TestFixture]
    public class EmitterBehaviourTests
    {
        const float kFrame = 0.25f;

        static ParticleEmitter MakeEmitter(string name)
        {
            var gameObject = new GameObject(name);
            var emitter = (ParticleEmitter)gameObject.AddComponent("EllipsoidParticleEmitter");
            gameObject.AddComponent("ParticleAnimator");
            emitter.emit = false;
            emitter.minEnergy = emitter.maxEnergy = 10;
            emitter.minSize = 0.5f;
            emitter.maxSize = 1.5f;
            emitter.localVelocity = new Vector3(0, 0, 1);
            emitter.worldVelocity = new Vector3(0.5f, 0, 0);
            emitter.rndVelocity = new Vector3(0, 0.25f, 0);
            emitter.angularVelocity = 30;
            emitter.rndAngularVelocity = 10;
            return emitter;
        }

        [Test]
        public void TheScalerGrowsSizesAndVelocitiesSoParticlesTravelAsFarMore()
        {
            ParticleEmitter plain = MakeEmitter("plain"), scaled = MakeEmitter("scaled");
            scaled.gameObject.AddComponent<EmitterScaler>().scale = 2;
            PlayerProbe.RunFrames(1, kFrame);
            Assert.AreEqual(new[] { 1f, 3f, 60f, 20f, 10f, 10f },
                            new[] { scaled.minSize, scaled.maxSize, scaled.angularVelocity, scaled.rndAngularVelocity,
                                    scaled.minEnergy, scaled.maxEnergy });
            Assert.AreEqual(new Vector3(0, 0, 2), scaled.localVelocity);
            Assert.AreEqual(new Vector3(1, 0, 0), scaled.worldVelocity);
            Assert.AreEqual(new Vector3(0, 0.5f, 0), scaled.rndVelocity);

            // Without the random part each particle keeps its velocity, and in the same time the scaled
            // one covers twice the way.
            var start = new Vector3[2];
            ParticleEmitter[] both = { plain, scaled };
            for (int i = 0; i < 2; ++i)
            {
                both[i].rndVelocity = Vector3.zero;
                both[i].Emit(1);
                start[i] = both[i].particles[0].position;
            }
            Assert.AreEqual(plain.particles[0].energy, scaled.particles[0].energy, 1e-5f, "the same lifetime");
            foreach (ParticleEmitter emitter in both)
                emitter.Simulate(1);
            Vector3 near = plain.particles[0].position - start[0], far = scaled.particles[0].position - start[1];
            Assert.Greater(near.magnitude, 0.5f, "the plain particle moved");
            Assert.AreEqual(0, (far - 2 * near).magnitude, 1e-3f,
                            "the scaled one twice as far: " + near + " and " + far);
            Object.DestroyImmediate(plain.gameObject);
            Object.DestroyImmediate(scaled.gameObject);
        }

        [Test]
        public void TheFaderWaitsEmitsThenLowersTheRatesOverASecond()
        {
            // Per frame: emitting, and the minimum rate (the maximum is twice it), from rates of 10 and 20.
            var cases = new[] {
                new { delay = 0f, window = 0f, emitting = new[] { true, true, true, true, true, true },
                      rate = new[] { 10f, 7.5f, 5f, 2.5f, 0f, 0f } },
                new { delay = 0.5f, window = 0.5f, emitting = new[] { false, true, true, true, true, true },
                      rate = new[] { 10f, 10f, 10f, 10f, 7.5f, 5f } },
            };
            // The clock's first frame after start-up is shorter than the rest.
            PlayerProbe.RunFrames(1, kFrame);
            foreach (var c in cases)
            {
                ParticleEmitter emitter = MakeEmitter("fading");
                emitter.minEmission = 10;
                emitter.maxEmission = 20;
                emitter.emit = true;
                var fader = emitter.gameObject.AddComponent<EmissionFader>();
                fader.delay = c.delay;
                fader.window = c.window;
                for (int frame = 0; frame < c.rate.Length; ++frame)
                {
                    PlayerProbe.RunFrames(1, kFrame);
                    string what = "delay " + c.delay + ", window " + c.window + ", frame " + (frame + 1);
                    Assert.AreEqual(c.emitting[frame], emitter.emit, what + ": emitting");
                    Assert.AreEqual(c.rate[frame], emitter.minEmission, 1e-5f, what + ": minimum rate");
                    Assert.AreEqual(2 * c.rate[frame], emitter.maxEmission, 1e-5f, what + ": maximum rate");
                }
                Assert.AreEqual(new[] { 10f, 20f }, new[] { fader.baseMinEmission, fader.baseMaxEmission });
                Object.DestroyImmediate(emitter.gameObject);
            }
        }
    }
}
