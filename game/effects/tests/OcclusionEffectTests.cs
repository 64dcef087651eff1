using NUnit.Framework;
using VarurIzorov;
using Object = VarurIzorov.Object;

namespace Morvask.Effects.Tests
{
    // Ambient occlusion on a wall with a step in front of its left half: the back wall darkens beside
    // the step, flat faces stay as they are; its settings are held to their ranges.
    [TestFixture]
    public class OcclusionEffectTests
    {
        DepthScene m_Scene;
        CameraDepthImageEffect m_Occlusion;

        [SetUp]
        public void MakeTheScene()
        {
            m_Scene = new DepthScene(Color.black);
            m_Scene.AddWall(0, 0, 24, 32, 7.5f, new Color(0.8f, 0.8f, 0.8f, 1));
            m_Scene.AddWall(0, 0, 48, 32, 8, new Color(0.6f, 0.7f, 0.9f, 1));
            m_Occlusion = m_Scene.Camera.gameObject.AddComponent<CameraDepthImageEffect>();
            m_Occlusion.occlusionShader = EffectScene.LoadShader("Occlusion");
            m_Occlusion.radius = 1;
            m_Occlusion.intensity = 2;
        }

        [TearDown]
        public void DestroyIt() { m_Scene.Dispose(); }

        [Test]
        public void TheBackWallDarkensBesideTheStepAndFlatFacesStay()
        {
            if (!DepthScene.HasDepthTextures)
            {
                EffectScene.Send(m_Occlusion, "Start");
                Assert.IsFalse(m_Occlusion.isSupportedHere);
                Assert.IsFalse(m_Occlusion.enabled, "no depth textures: switched off");
                return;
            }
            Image frame = m_Scene.Plain();
            Assert.AreEqual((DepthTextureMode)2, m_Scene.Camera.depthTextureMode & (DepthTextureMode)2,
                            "depth and normals asked on enable");
            foreach (int quality in new[] { 0, 1, 2 })
                foreach (int blur in new[] { 0, 2 })
                {
                    m_Occlusion.sampleQuality = quality;
                    m_Occlusion.blurStrength = blur;
                    Image drawn = m_Scene.Render(m_Occlusion);
                    string what = "quality " + quality + ", blur " + blur;
                    Assert.IsTrue(m_Occlusion.isSupportedHere, what);
                    // Away from the step by more than the blur's reach.
                    EffectScene.AssertMatches((x, y) => frame[x, y], drawn, EffectScene.LowRangeTolerance,
                                              what + ": flat faces", (x, y) => x < 14 || x > 34);
                    for (int y = 4; y < DepthScene.Height - 4; ++y)
                        Assert.Less(drawn[25, y].b, frame[25, y].b - 0.04f,
                                    what + ": the back wall beside the step at row " + y);
                    for (int y = 0; y < DepthScene.Height; ++y)
                        Assert.GreaterOrEqual(drawn[22, y].b, frame[22, y].b - (blur > 0 ? 0.1f : 1f / 255),
                                              what + ": the step's own edge at row " + y);
                }
        }

        [Test]
        public void SettingsAreHeldToTheirRangesAndTheNoiseTilesTheOcclusionTexture()
        {
            if (!DepthScene.HasDepthTextures)
                return;
            m_Occlusion.downsampling = 9;
            m_Occlusion.radius = 3;
            m_Occlusion.minDepth = 0;
            m_Occlusion.intensity = 0.1f;
            m_Occlusion.attenuation = 5;
            m_Occlusion.blurStrength = -1;
            m_Scene.Render(m_Occlusion);
            Assert.AreEqual(new object[] { 6, 1f, 0.00001f, 0.5f, 2f, 0 },
                            new object[] { m_Occlusion.downsampling, m_Occlusion.radius, m_Occlusion.minDepth,
                                           m_Occlusion.intensity, m_Occlusion.attenuation, m_Occlusion.blurStrength });
            var material = (Material) typeof(CameraDepthImageEffect)
                               .GetField("occlusionMaterial", System.Reflection.BindingFlags.Instance |
                                                                  System.Reflection.BindingFlags.NonPublic)
                               .GetValue(m_Occlusion);
            Assert.AreEqual(new Vector4(DepthScene.Width / 6, DepthScene.Height / 6, 0, 0),
                            material.GetVector("_NoiseScale"),
                            "no random texture: one tile per pixel of the occlusion texture");
            Assert.AreEqual(new Vector4(1, 0.00001f, 0.5f, 0.5f), material.GetVector("_Params"));
            float farY = Mathf.Tan(30 * Mathf.Deg2Rad) * DepthScene.Far;
            Vector4 corner = material.GetVector("_FarCorner");
            Assert.AreEqual(farY * DepthScene.Width / DepthScene.Height, corner.x, 1e-3f);
            Assert.AreEqual(farY, corner.y, 1e-3f);
            Assert.AreEqual(DepthScene.Far, corner.z);
        }

        [Test]
        public void WithoutItsFivePassesOrDepthTexturesTheFrameGoesOnUnchanged()
        {
            m_Occlusion.occlusionShader = EffectScene.LoadShader("ClearBlack");
            EffectScene.Send(m_Occlusion, "Start");
            Assert.IsFalse(m_Occlusion.isSupportedHere, "one pass is not the five");
            Assert.IsFalse(m_Occlusion.enabled);
            RenderTexture source = EffectScene.PatternFrame(DepthScene.Width, DepthScene.Height);
            RenderTexture destination = EffectScene.Target(DepthScene.Width, DepthScene.Height);
            EffectScene.Render(m_Occlusion, source, destination);
            EffectScene.AssertSame(EffectScene.Read(source), EffectScene.Read(destination), "copied");
            Object.DestroyImmediate(source);
            Object.DestroyImmediate(destination);
        }
    }
}
