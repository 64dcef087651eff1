using NUnit.Framework;
using VarurIzorov;
using Ziruz.Testing;
using Object = VarurIzorov.Object;

namespace Morvask.Effects.Tests
{
    // The timed screen effect on the main camera: dormant after Start, played by the game around a
    // tracked point, its strength fading to zero on the player's clock before it switches off.
    [TestFixture]
    public class TimedScreenEffectTests
    {
        const float kFrame = 0.1f;
        GameObject m_Camera, m_Target;
        RenderTexture m_View;
        TimedScreenEffect m_Effect;

        [SetUp]
        public void MakeTheEffect()
        {
            PlayerProbe.SetScreenSize(320, 240);
            m_Camera = new GameObject("main camera", typeof(Camera));
            m_Camera.tag = "MainCamera";
            // The camera's view is the screen's size, as the player's own surface would be.
            m_View = new RenderTexture(320, 240, 16);
            m_Camera.GetComponent<Camera>().targetTexture = m_View;
            m_Target = new GameObject("tracked");
            m_Target.transform.position = new Vector3(0, -1, 5);
            m_Effect = m_Camera.AddComponent<TimedScreenEffect>();
            m_Effect.effectMaterial = new Material(EffectScene.LoadShader("TimedFlash"));
            m_Effect.baseLevel = 0.8f;
            PlayerProbe.RunFrames(1, kFrame);
        }

        [TearDown]
        public void DestroyIt()
        {
            Object.DestroyImmediate(m_Effect.effectMaterial);
            Object.DestroyImmediate(m_Camera);
            Object.DestroyImmediate(m_View);
            if (m_Target != null)
                Object.DestroyImmediate(m_Target);
        }

        [Test]
        public void PlayFadesTheAmountToZeroOverTheDurationThenSwitchesOff()
        {
            Assert.IsFalse(m_Effect.enabled, "dormant after Start");
            Assert.IsTrue(m_Effect.isEffectSupported);
            Assert.AreEqual(0.8f, m_Effect.effectMaterial.GetFloat("_BaseLevel"));

            m_Effect.Play(2.0f, m_Target.transform, new Vector3(0, 1, 0), 10);
            Assert.IsTrue(m_Effect.enabled);
            Assert.AreEqual(10f, m_Effect.amount, "the first frame at full strength");
            for (int frame = 1; frame < 20; ++frame)
            {
                PlayerProbe.RunFrames(1, kFrame);
                Assert.AreEqual(10f * (1 - frame * kFrame / 2), m_Effect.amount, 1e-4f, "frame " + frame);
                Assert.IsTrue(m_Effect.enabled, "frame " + frame);
            }
            PlayerProbe.RunFrames(2, kFrame);
            Assert.IsFalse(m_Effect.enabled, "off once the duration is over");
            Assert.AreEqual(0.5f, m_Effect.amount, 1e-4f, "the last step's amount stays, just above zero");
        }

        [Test]
        public void ASecondPlayRestartsTheFadeAndANonPositiveDurationEndsAtOnce()
        {
            m_Effect.Play(2.0f, m_Target.transform, Vector3.zero, 10);
            PlayerProbe.RunFrames(10, kFrame);
            m_Effect.Play(1.0f, m_Target.transform, Vector3.zero, 4);
            PlayerProbe.RunFrames(5, kFrame);
            Assert.AreEqual(2f, m_Effect.amount, 1e-4f, "half of the new amount half-way through the new duration");
            PlayerProbe.RunFrames(7, kFrame);
            Assert.IsFalse(m_Effect.enabled);

            m_Effect.Play(0, m_Target.transform, Vector3.zero, 4);
            Assert.IsFalse(m_Effect.enabled, "nothing to fade");
        }

        [Test]
        public void ItDrawsAroundTheTrackedPointAndCopiesTheFrameWithoutOne()
        {
            RenderTexture source = EffectScene.PatternFrame(32, 24);
            RenderTexture destination = EffectScene.Target(32, 24);
            Image frame = EffectScene.Read(source);
            m_Effect.Play(2.0f, m_Target.transform, new Vector3(0, 1, 0), 10);
            EffectScene.Render(m_Effect, source, destination);
            Vector4 position = m_Effect.effectMaterial.GetVector("_ScreenPosition");
            Assert.AreEqual(0.5f, position.x, 1e-4f, "straight ahead");
            Assert.AreEqual(0.5f, position.y, 1e-4f, "lifted by the offset to the middle of the screen");
            Assert.AreEqual(10f, m_Effect.effectMaterial.GetFloat("_Strength"));
            EffectScene.AssertMatches(
                (x, y) =>
                {
                    Vector2 at = frame.Centre(x, y);
                    float near = Mathf.Max(0, 1 - 4 * Vector2.Distance(at, new Vector2(0.5f, 0.5f)));
                    Color c = frame[x, y] * 0.8f + new Color(1, 0.5f, 0.25f) * (10f / 20) * near;
                    c.a = frame[x, y].a;
                    return c;
                },
                EffectScene.Read(destination), EffectScene.LowRangeTolerance, "the flash around the point");

            Object.DestroyImmediate(m_Target);
            EffectScene.Render(m_Effect, source, destination);
            EffectScene.AssertSame(frame, EffectScene.Read(destination), "no target: the frame unchanged");
            PlayerProbe.RunFrames(22, kFrame);
            Assert.IsFalse(m_Effect.enabled, "the fade still ends it");

            m_Target = new GameObject("tracked again");
            m_Effect.Play(2.0f, m_Target.transform, Vector3.zero, 10);
            m_Effect.isEffectSupported = false;
            EffectScene.Render(m_Effect, source, destination);
            EffectScene.AssertSame(frame, EffectScene.Read(destination), "unsupported: the frame unchanged");
            Object.DestroyImmediate(source);
            Object.DestroyImmediate(destination);
        }
    }
}
