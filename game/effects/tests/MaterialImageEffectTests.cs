using System;
using NUnit.Framework;
using VarurIzorov;
using Object = VarurIzorov.Object;

namespace Morvask.Effects.Tests
{
    // The one-material effects on their shared base: each draws a frame of known pixels through its
    // shader, compared with the shader's maths on the frame read back.
    [TestFixture]
    public class MaterialImageEffectTests : EffectFrameFixture
    {
        const int kWidth = 32, kHeight = 24;
        static readonly Vector3 kLuminance = new Vector3(0.299f, 0.587f, 0.114f);

        public MaterialImageEffectTests() : base("effect camera", kWidth, kHeight) {}

        T Add<T>(string shader)
            where T : MaterialImageEffect
        {
            var effect = m_Camera.AddComponent<T>();
            effect.effectShader = EffectScene.LoadShader(shader);
            return effect;
        }

        static float Luminance(Color c) { return Vector3.Dot(new Vector3(c.r, c.g, c.b), kLuminance); }

        // Sixteen steps from (0, 1, 0.5) to (1, 0, 0.5), so a ramp fetch is a smooth function of brightness.
        static Texture2D Ramp(out Image image)
        {
            const int steps = 16;
            var ramp = new Texture2D(steps, 1, TextureFormat.ARGB32, false);
            ramp.wrapMode = TextureWrapMode.Clamp;
            var pixels = new Color32[steps];
            for (int i = 0; i < steps; ++i)
                pixels[i] = new Color32((byte)(17 * i), (byte)(255 - 17 * i), 128, 255);
            ramp.SetPixels32(pixels);
            ramp.Apply();
            image = new Image(steps, 1, ramp.GetPixels());
            return ramp;
        }

        [Test]
        public void RampEffectsRecolourByBrightnessAndOffset()
        {
            Image rampImage;
            Texture2D ramp = Ramp(out rampImage);
            foreach (float offset in new[] { 0f, 0.2f, -0.3f })
            {
                MaterialImageEffect effect;
                if (offset == 0)
                    effect = Add<RampTextureEffect>("Ramp");
                else
                {
                    var shifted = Add<RampOffsetEffect>("Ramp");
                    shifted.rampOffset = offset;
                    effect = shifted;
                }
                if (effect is RampTextureEffect)
                    ((RampTextureEffect)effect).textureRamp = ramp;
                else
                    ((RampOffsetEffect)effect).textureRamp = ramp;
                EffectScene.Render(effect, m_Source, m_Destination);
                EffectScene.AssertMatches(
                    (x, y) =>
                    {
                        Color c = m_Frame[x, y];
                        Color r = rampImage.Sample(Mathf.Clamp01(Luminance(c) + offset), 0.5f);
                        return new Color(r.r, r.g, r.b, c.a);
                    },
                    EffectScene.Read(m_Destination), EffectScene.LowRangeTolerance, "ramp offset " + offset);
                Object.DestroyImmediate(effect);
            }
            Object.DestroyImmediate(ramp);
        }

        [Test]
        public void TheSquaredAmountDesaturatesByTheSquare()
        {
            foreach (float amount in new[] { -0.5f, 0.9f })
            {
                var effect = Add<SquaredAmountEffect>("Desaturate");
                effect.amount = amount;
                EffectScene.Render(effect, m_Source, m_Destination);
                Assert.AreEqual(amount * amount, effect.EffectMaterial.GetFloat("_Amount"), 1e-6f, "the amount sent");
                EffectScene.AssertMatches(
                    (x, y) =>
                    {
                        Color c = m_Frame[x, y];
                        float grey = Luminance(c);
                        return Color.Lerp(c, new Color(grey, grey, grey, c.a), amount * amount);
                    },
                    EffectScene.Read(m_Destination), EffectScene.LowRangeTolerance, "amount " + amount);
                Object.DestroyImmediate(effect);
            }
        }

        [Test]
        public void TheSingleMaterialEffectDrawsItsShaderAndRemakesItsMaterialAfterADisable()
        {
            var effect = Add<SingleMaterialEffect>("Invert");
            EffectScene.Render(effect, m_Source, m_Destination);
            EffectScene.AssertMatches(
                (x, y) =>
                {
                    Color c = m_Frame[x, y];
                    return new Color(1 - c.r, 1 - c.g, 1 - c.b, c.a);
                },
                EffectScene.Read(m_Destination), EffectScene.LowRangeTolerance, "the negative");

            Material first = effect.EffectMaterial;
            Assert.AreEqual((HideFlags)13, first.hideFlags, "hidden, never saved");
            Assert.AreSame(first, effect.EffectMaterial, "made once");
            effect.enabled = false;
            Assert.IsTrue(first == null, "the material goes with OnDisable");
            Assert.IsTrue(effect.EffectMaterial != null, "and is made again on the next use");
            Object.DestroyImmediate(effect);
        }

        [Test]
        public void TheTwirlTurnsThePictureWithinItsRadius()
        {
            foreach (bool wide in new[] { false, true })
            {
                RotateDistortEffect effect =
                    wide ? Add<RotateDistortWideEffect>("Twirl") : Add<RotateDistortEffect>("Twirl");
                float radius = wide ? 0.4f : 0.3f;
                Assert.AreEqual(radius, effect.radiusX);
                EffectScene.Render(effect, m_Source, m_Destination);
                Material material = effect.EffectMaterial;
                Assert.AreEqual(new Vector4(0.5f, 0.5f, radius, radius), material.GetVector("_CenterRadius"));
                Assert.AreEqual(0.87266f, material.GetFloat("_Angle"), 1e-5f, "50 degrees in radians");
                Matrix4x4 turn = Matrix4x4.TRS(Vector3.zero, Quaternion.Euler(0, 0, 50), Vector3.one);
                EffectScene.AssertMatches(
                    (x, y) =>
                    {
                        Vector2 offset = m_Frame.Centre(x, y) - new Vector2(0.5f, 0.5f);
                        Vector3 turned = turn.MultiplyVector(new Vector3(offset.x, offset.y, 0));
                        float t = Mathf.Min(1, new Vector2(offset.x / radius, offset.y / radius).magnitude);
                        Vector2 at = Vector2.Lerp(new Vector2(turned.x, turned.y), offset, t) + new Vector2(0.5f, 0.5f);
                        return m_Frame.Sample(at.x, at.y);
                    },
                    EffectScene.Read(m_Destination), EffectScene.LowRangeTolerance, wide ? "wide twirl" : "twirl");
                Object.DestroyImmediate(effect);
            }
        }

        [Test]
        public void StartSwitchesOffAnEffectWithoutARunnableShader()
        {
            Func<Shader>[] shaders = { () => null, EffectScene.UnsupportedShader,
                                       () => EffectScene.LoadShader("Invert") };
            bool[] staysOn = { false, false, true };
            for (int i = 0; i < shaders.Length; ++i)
            {
                var effect = m_Camera.AddComponent<SingleMaterialEffect>();
                effect.effectShader = shaders[i]();
                EffectScene.Send(effect, "Start");
                Assert.AreEqual(staysOn[i], effect.enabled, "case " + i);
                Object.DestroyImmediate(effect);
            }
        }
    }
}
