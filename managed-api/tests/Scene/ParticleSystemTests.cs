using NUnit.Framework;
using VarurIzorov;

namespace Ziruz.Testing.Scene
{
    [TestFixture]
    public class ParticleSystemTests
    {
        static ParticleSystem Make(string name, Transform parent)
        {
            GameObject gameObject = new GameObject(name, typeof(ParticleSystem));
            gameObject.transform.parent = parent;
            ParticleSystem system = gameObject.GetComponent<ParticleSystem>();
            system.enableEmission = false;
            system.startLifetime = 10f;
            // Systems that play on awake start as they are made in the playing world.
            system.Stop(false);
            system.Clear(false);
            return system;
        }

        // A child without a system ends the walk: its own child with one is not reached.
        [Test]
        public void ControlReachesTheChildSystemsDepthFirst()
        {
            ParticleSystem parent = Make("Parent", null);
            ParticleSystem first = Make("First", parent.transform);
            Transform gap = new GameObject("Gap").transform;
            gap.parent = parent.transform;
            ParticleSystem below = Make("Below", gap);
            parent.Play();
            Assert.IsTrue(parent.isPlaying);
            Assert.IsTrue(first.isPlaying);
            Assert.IsFalse(below.isPlaying, "below a child without a system");
            parent.Play(false);
            below.Play(false);
            Assert.IsTrue(below.isPlaying);
            parent.Stop();
            parent.Clear();
            Assert.IsFalse(parent.IsAlive());
            Assert.IsTrue(below.IsAlive(), "still playing below the gap");
            Object.DestroyImmediate(parent.gameObject);
            Assert.Throws<System.NullReferenceException>(() => parent.Play());
            Assert.Throws<System.NullReferenceException>(() => parent.Play(false));
        }

        [Test]
        public void RotationsAreDegreesOverRadians()
        {
            ParticleSystem.Particle p = new ParticleSystem.Particle();
            p.rotation = 90f;
            p.lifetime = 5f;
            p.startLifetime = 5f;
            ParticleSystem system = Make("Rotations", null);
            system.SetParticles(new[] { p }, 1);
            ParticleSystem.Particle[] back = new ParticleSystem.Particle[1];
            Assert.AreEqual(1, system.GetParticles(back));
            Assert.AreEqual(90f, back[0].rotation);
            system.startRotation = 90f;
            Assert.AreEqual(90f, system.startRotation, "start rotation is stored unconverted");
            Object.DestroyImmediate(system.gameObject);
        }

        // Copies take the smaller of the count and the array; a size outside the array takes its length.
        [Test]
        public void RecordArraysBoundTheCopies()
        {
            ParticleSystem system = Make("Arrays", null);
            ParticleSystem.Particle[] three = new ParticleSystem.Particle[3];
            for (int i = 0; i < 3; ++i)
            {
                three[i].lifetime = 1f + i;
                three[i].startLifetime = 4f;
                three[i].position = new Vector3(i, 0f, 0f);
            }
            system.SetParticles(three, 2);
            Assert.AreEqual(2, system.particleCount);
            system.SetParticles(three, 7);
            Assert.AreEqual(3, system.particleCount);
            system.SetParticles(three, -1);
            Assert.AreEqual(3, system.particleCount);
            Assert.AreEqual(2, system.GetParticles(new ParticleSystem.Particle[2]));
            Assert.AreEqual(0, system.GetParticles(null));
            ParticleSystem.Particle[] back = new ParticleSystem.Particle[5];
            Assert.AreEqual(3, system.GetParticles(back));
            Assert.AreEqual(2f, back[2].position.x);
            system.SetParticles(null, 3);
            Assert.AreEqual(0, system.particleCount);
            Object.DestroyImmediate(system.gameObject);
        }

        [Test]
        public void EmitMakesParticlesInTheNextStep()
        {
            ParticleSystem system = Make("Emitter", null);
            system.startSpeed = 0f;
            system.Emit(12);
            system.Emit(-3);
            Assert.IsTrue(system.isPlaying);
            // The test host's frames run no particle pass: one simulated step makes them.
            system.Simulate(PlayerFixture.kFrame, false);
            Assert.AreEqual(12, system.particleCount);
            system.startColor = new Color(1f, 0.5f, 0f, 1f);
            Assert.AreEqual(0.5f, system.startColor.g, 1f / 255f);
            ParticleSystemRenderer renderer = system.GetComponent<ParticleSystemRenderer>();
            Assert.IsNotNull(renderer, "a new system brings its renderer");
            renderer.renderMode = ParticleSystemRenderMode.Stretch;
            renderer.lengthScale = 3f;
            Assert.AreEqual(ParticleSystemRenderMode.Stretch, renderer.renderMode);
            Assert.AreEqual(3f, renderer.lengthScale);
            var mesh = new Mesh();
            renderer.mesh = mesh;
            Assert.AreEqual(mesh, renderer.mesh);
            renderer.mesh = null;
            Assert.IsNull(renderer.mesh);
            Object.DestroyImmediate(mesh);
            Object.DestroyImmediate(system.gameObject);
        }
    }
}
