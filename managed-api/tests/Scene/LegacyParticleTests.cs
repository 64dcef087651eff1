using NUnit.Framework;
using VarurIzorov;

namespace Ziruz.Testing.Scene
{
    [TestFixture]
    public class LegacyParticleTests
    {
        // An ellipsoid emitter (seen by scripts as a ParticleEmitter) with an animator and a
        // renderer, emitting nothing by itself.
        static ParticleEmitter Make(string name)
        {
            GameObject gameObject = new GameObject(name);
            ParticleEmitter emitter = (ParticleEmitter)gameObject.AddComponent("EllipsoidParticleEmitter");
            gameObject.AddComponent("ParticleAnimator");
            gameObject.AddComponent("ParticleRenderer");
            emitter.emit = false;
            return emitter;
        }

        static Particle Record(float x, float energy)
        {
            Particle p = new Particle();
            p.position = new Vector3(x, 0f, 0f);
            p.energy = energy;
            p.startEnergy = 1f;
            p.rotation = 90f;
            p.color = new Color(0.5f, 0f, 1f, 1f);
            return p;
        }

        [Test]
        public void EmitterSettingsRoundTrip()
        {
            ParticleEmitter emitter = Make("Settings");
            emitter.minEnergy = -1f;
            Assert.AreEqual(0f, emitter.minEnergy, "negative energies are 0");
            emitter.angularVelocity = 45f;
            Assert.AreEqual(45f, emitter.angularVelocity);
            emitter.worldVelocity = new Vector3(1f, 2f, 3f);
            Assert.AreEqual(new Vector3(1f, 2f, 3f), emitter.worldVelocity);
            emitter.useWorldSpace = false;
            Assert.IsFalse(emitter.useWorldSpace);
            Object.DestroyImmediate(emitter.gameObject);
            Assert.Throws<System.NullReferenceException>(() => emitter.Emit(1));
        }

        // Bursts stop at 16,250; Emit() truncates its random count; a single emission keeps rotation 0.
        [Test]
        public void EmitStopsAtTheLimit()
        {
            ParticleEmitter emitter = Make("Bursts");
            emitter.minEmission = emitter.maxEmission = 3.7f;
            emitter.Emit();
            Assert.AreEqual(3, emitter.particleCount);
            emitter.Emit(new Vector3(1f, 2f, 3f), Vector3.zero, 1f, 2f, Color.white);
            Assert.AreEqual(4, emitter.particleCount);
            Particle last = emitter.particles[3];
            Assert.AreEqual(0f, last.rotation);
            Assert.AreEqual(2f, last.startEnergy);
            Assert.AreEqual(new Vector3(1f, 2f, 3f), last.position);
            emitter.Emit(20000);
            Assert.AreEqual(16250, emitter.particleCount);
            emitter.Emit(Vector3.zero, Vector3.zero, 1f, 2f, Color.white);
            Assert.AreEqual(16250, emitter.particleCount);
            emitter.ClearParticles();
            Assert.AreEqual(0, emitter.particleCount);
            Object.DestroyImmediate(emitter.gameObject);
        }

        // Records without energy are dropped and the rest close the gap; rotations come back in
        // degrees, colours in steps of 1/255, start energies raised to the energy.
        [Test]
        public void ParticlesAreWrittenAndReadAsRecords()
        {
            ParticleEmitter emitter = Make("Records");
            emitter.particles = new[] { Record(0f, 3f), Record(1f, 0f), Record(2f, 3f) };
            Particle[] back = emitter.particles;
            Assert.AreEqual(2, back.Length);
            Assert.AreEqual(2f, back[1].position.x, "the third record takes the second place");
            Assert.AreEqual(90f, back[0].rotation, 1e-4f);
            Assert.AreEqual(128f / 255f, back[0].color.r);
            Assert.AreEqual(3f, back[0].startEnergy);
            emitter.particles = null;
            Assert.AreEqual(0, emitter.particleCount);
            Object.DestroyImmediate(emitter.gameObject);
        }

        // Simulate runs the emitter's frame: the animator ages the particles; not on an inactive object.
        [Test]
        public void SimulateAdvancesOnlyActiveEmitters()
        {
            ParticleEmitter emitter = Make("Simulate");
            emitter.particles = new[] { Record(0f, 3f) };
            emitter.Simulate(0.5f);
            Assert.AreEqual(2.5f, emitter.particles[0].energy, 1e-5f);
            emitter.gameObject.active = false;
            emitter.Simulate(0.5f);
            Assert.AreEqual(2.5f, emitter.particles[0].energy, 1e-5f);
            Object.DestroyImmediate(emitter.gameObject);
        }

        [Test]
        public void ColorAnimationNeedsExactlyFiveColours()
        {
            ParticleAnimator animator = Make("Colours").GetComponent<ParticleAnimator>();
            Assert.AreEqual(5, animator.colorAnimation.Length);
            ZiruzException raised = Assert.Throws<ZiruzException>(() => animator.colorAnimation = new Color[4]);
            Assert.AreEqual(" Array needs to contain exactly 5 Colors for colorAnimation.", raised.Message);
            Assert.Throws<System.NullReferenceException>(() => animator.colorAnimation = null);
            Color[] colors = { Color.red, Color.green, Color.blue, new Color(0.5f, 0.5f, 0.5f, 0.5f), Color.white };
            animator.colorAnimation = colors;
            Color[] back = animator.colorAnimation;
            Assert.AreEqual(Color.blue, back[2]);
            Assert.AreEqual(128f / 255f, back[3].g);
            animator.autodestruct = true;
            Assert.IsTrue(animator.autodestruct);
            Object.DestroyImmediate(animator.gameObject);
        }

        [Test]
        public void RendererSheetFramesFollowTheTiles()
        {
            ParticleRenderer renderer = Make("Sheet").GetComponent<ParticleRenderer>();
            renderer.uvAnimationXTile = 0;
            Assert.AreEqual(1, renderer.uvAnimationXTile);
            Assert.AreEqual(0, renderer.uvTiles.Length, "a single tile is no sheet");
            renderer.uvAnimationXTile = 2;
            renderer.uvAnimationYTile = 2;
            Rect[] frames = renderer.uvTiles;
            Assert.AreEqual(4, frames.Length);
            Assert.AreEqual(new Rect(0f, 0.5f, 0.5f, 0.5f), frames[0]);
            Assert.AreEqual(new Rect(0.5f, 0.5f, 0.5f, 0.5f), frames[1]);
            Assert.AreEqual(new Rect(0f, 0f, 0.5f, 0.5f), frames[2]);
            Assert.AreEqual(new Rect(0.5f, 0f, 0.5f, 0.5f), frames[3]);
            renderer.uvTiles = new[] { new Rect(0f, 0f, 1f, 1f) };
            Assert.AreEqual(1, renderer.uvTiles.Length);
            renderer.uvAnimationCycles = -2f;
            Assert.AreEqual(0f, renderer.uvAnimationCycles);
            renderer.xTileAlias = 3;
            Assert.AreEqual(3, renderer.uvAnimationXTile);
            renderer.maxSizeAlias = 0.75f;
            Assert.AreEqual(0.75f, renderer.maxParticleSize);
            renderer.inertValue1 = 7;
            Assert.AreEqual(0, renderer.inertValue1);
            renderer.particleRenderMode = ParticleRenderMode.SortedBillboard;
            Assert.AreEqual(ParticleRenderMode.SortedBillboard, renderer.particleRenderMode);
            Object.DestroyImmediate(renderer.gameObject);
        }
    }
}
