using NUnit.Framework;
using VarurIzorov;
using Ziruz.Testing;
using Object = VarurIzorov.Object;

namespace Morvask.Effects.Tests
{
    // The material animators on a renderer's own material, and the random clip speeds, on the
    // player's clock.
    [TestFixture]
    public class AnimatorTests
    {
        const string kShader = @"Shader ""Tests/Animated"" {
	Properties {
		_MainTex (""Base"", 2D) = ""white"" {}
		_TintColor (""Tint"", Color) = (1, 1, 1, 1)
		_Intensity (""Intensity"", Float) = 0
		_Cutoff (""Cutoff"", Float) = 0
	}
	SubShader { Pass { Color [_TintColor] } }
}";
        GameObject m_Object;
        Material m_Shared;

        [SetUp]
        public void MakeARenderer()
        {
            m_Object = new GameObject("animated");
            m_Object.AddComponent<MeshFilter>();
            m_Shared = new Material(kShader);
            ((Renderer)m_Object.AddComponent("MeshRenderer")).sharedMaterial = m_Shared;
            Random.seed = 11;
        }

        [TearDown]
        public void DestroyIt()
        {
            Object.DestroyImmediate(m_Object);
            Object.DestroyImmediate(m_Shared);
        }

        Material Own
        {
            get {
                return m_Object.renderer.material;
            }
        }

        [Test]
        public void TheEnvelopeRisesHoldsAndFallsWithoutEnd()
        {
            m_Object.AddComponent<ShaderFloatEnvelope>();
            var cutoff = m_Object.AddComponent<ShaderFloatEnvelopeB>();
            cutoff.peak = 2;
            // A quarter second a frame: at 1 s and 2 s no rule holds and the last value stays.
            float[] expected = {
                0.25f, 0.5f, 0.75f, 0.75f, 1, 1, 1, 1, 0.75f, 0.5f, 0.25f, 0, -0.25f, -0.5f, -0.75f, -1
            };
            for (int frame = 0; frame < expected.Length; ++frame)
            {
                PlayerProbe.RunFrames(1, 0.25f);
                Assert.AreEqual(expected[frame], Own.GetFloat("_Intensity"), 1e-5f, "at " + 0.25f * (frame + 1) + " s");
            }
            Assert.AreEqual(0f, m_Shared.GetFloat("_Intensity"), "the shared material keeps its value");
            Assert.AreEqual(2 - 2f, Own.GetFloat("_Cutoff"), 1e-5f, "the twin drives the cutoff from its own peak");
        }

        [Test]
        public void RampsPingPongsFadersAndScrollersMoveTheirValues()
        {
            var ramp = m_Object.AddComponent<ShaderFloatRamp>();
            var fader = m_Object.AddComponent<AlphaFader>();
            var scroller = m_Object.AddComponent<TextureOffsetScroller>();
            scroller.speedX = -1;
            PlayerProbe.RunFrames(4, 0.25f);
            Assert.AreEqual(2 - 6f, Own.GetFloat("_Cutoff"), 1e-4f, "3 x 2 a second from 2, unclamped");
            Assert.AreEqual(new Color(1, 1, 1, -0.5f), Own.GetColor("_TintColor"), "faded past zero");
            Assert.AreEqual(new Vector2(-1, 0.5f), Own.GetTextureOffset("_MainTex"));
            Object.DestroyImmediate(ramp);
            Object.DestroyImmediate(fader);
            Object.DestroyImmediate(scroller);

            var pingPong = m_Object.AddComponent<ShaderFloatPingPong>();
            float low = 10, high = -10;
            for (int frame = 0; frame < 60; ++frame)
            {
                PlayerProbe.RunFrames(1, 0.1f);
                low = Mathf.Min(low, pingPong.value);
                high = Mathf.Max(high, pingPong.value);
            }
            Assert.AreEqual(1f, pingPong.speed);
            Assert.That(low, Is.InRange(0.9f - 1e-4f, 1f), "down to 1, a step past it at most");
            Assert.That(high, Is.InRange(2f, 2.1f + 1e-4f), "up to 2, a step past it at most");
        }

        [Test]
        public void TintsFadeInHoldAndOutAndRandomTintsKeepTheirAlpha()
        {
            var envelope = m_Object.AddComponent<TintAlphaEnvelope>();
            envelope.targetRenderer = m_Object.renderer;
            envelope.fadeInTime = 0.25f;
            envelope.holdTime = 0.5f;
            envelope.fadeOutTime = 0.5f;
            // An eighth of a second a frame: in by 0.25 s, held to 0.75 s, out by 1.25 s, then left.
            float[] alphas = { 0.5f, 1, 1, 1, 1, 0.75f, 0.5f, 0.25f, 0, 0 };
            for (int frame = 0; frame < alphas.Length; ++frame)
            {
                PlayerProbe.RunFrames(1, 0.125f);
                Assert.AreEqual(alphas[frame], Own.GetColor("_TintColor").a, 1e-4f, "frame " + frame);
            }
            Object.DestroyImmediate(envelope);

            var tint = m_Object.AddComponent<RandomTint>();
            PlayerProbe.RunFrames(1, 0.1f);
            Color c = Own.color;
            Assert.AreEqual(0f, c.a, "a fresh tint's alpha");
            Assert.That(c.r, Is.InRange(0.4f, 0.6f));
            Assert.AreEqual(c.r, c.b, "one factor for every channel");
            Assert.AreEqual(c, tint.tint);
        }

        [Test]
        public void AnEmptyClipListPlaysNothing()
        {
            m_Object.AddComponent<Animation>();
            var speed = m_Object.AddComponent<RandomAnimationSpeed>();
            speed.clips = new AnimationClip[0];
            PlayerProbe.TakeLog();
            PlayerProbe.RunFrames(1, 0.1f);
            Assert.IsNull(speed.chosenClip);
            foreach (string line in PlayerProbe.TakeLog())
                StringAssert.DoesNotContain("Exception", line);
        }
    }
}
