using System;
using NUnit.Framework;
using VarurIzorov;

namespace Ziruz.Testing.Cameras
{
    // The level's render settings and the quality levels of the test data ("Fast", "Good", "Fantastic").
    [TestFixture]
    public class SettingsTests
    {
        [Test]
        public void RenderSettingsReadBackWhatWasSet()
        {
            Color fog = RenderSettings.fogColor, ambient = RenderSettings.ambientLight;
            float density = RenderSettings.fogDensity;
            RenderSettings.fogColor = new Color(0.1f, 0.2f, 0.3f, 0.4f);
            RenderSettings.ambientLight = new Color(0.5f, 0.25f, 0.125f, 1);
            RenderSettings.fogDensity = 5;
            RenderSettings.fogMode = FogMode.ExponentialSquared;
            RenderSettings.haloStrength = 0.75f;
            RenderSettings.skybox = null;
            Assert.AreEqual(new Color(0.1f, 0.2f, 0.3f, 0.4f), RenderSettings.fogColor);
            Assert.AreEqual(new Color(0.5f, 0.25f, 0.125f, 1), RenderSettings.ambientLight);
            Assert.AreEqual(5f, RenderSettings.fogDensity, "no clamp");
            Assert.AreEqual(FogMode.ExponentialSquared, RenderSettings.fogMode);
            Assert.AreEqual(0.75f, RenderSettings.haloStrength);
            Assert.IsNull(RenderSettings.skybox);
            RenderSettings.fogColor = fog;
            RenderSettings.ambientLight = ambient;
            RenderSettings.fogDensity = density;
        }

        [Test]
        public void LevelsClampAndPersist()
        {
            int start = QualitySettings.GetQualityLevel();
            try
            {
                CollectionAssert.AreEqual(new[] { "Fast", "Good", "Fantastic" }, QualitySettings.names);
                QualitySettings.SetQualityLevel(99, false);
                Assert.AreEqual(2, QualitySettings.GetQualityLevel());
                Assert.AreEqual(4, QualitySettings.pixelLightCount, "the level's own values");
                QualitySettings.SetQualityLevel(-5);
                Assert.AreEqual(QualityLevel.Fastest, QualitySettings.currentLevel);
                QualitySettings.currentLevel = (QualityLevel)1;
                Assert.AreEqual(1, PlayerPrefs.GetInt("ZiruzGraphicsQuality"));
                QualitySettings.DecreaseLevel();
                QualitySettings.DecreaseLevel();
                Assert.AreEqual(0, QualitySettings.GetQualityLevel());
            }
            finally
            {
                QualitySettings.SetQualityLevel(start);
            }
        }

        [Test]
        public void LevelValuesAreBroughtIntoRange()
        {
            var cases = new[] {
                new { name = "shadowCascades 3", set = (System.Action)(() => QualitySettings.shadowCascades = 3),
                      read = (System.Func<int>)(() => QualitySettings.shadowCascades), expected = 2 },
                new { name = "shadowCascades 0", set = (System.Action)(() => QualitySettings.shadowCascades = 0),
                      read = (System.Func<int>)(() => QualitySettings.shadowCascades), expected = 1 },
                new { name = "antiAliasing 3", set = (System.Action)(() => QualitySettings.antiAliasing = 3),
                      read = (System.Func<int>)(() => QualitySettings.antiAliasing), expected = 2 },
                new { name = "maxQueuedFrames 20", set = (System.Action)(() => QualitySettings.maxQueuedFrames = 20),
                      read = (System.Func<int>)(() => QualitySettings.maxQueuedFrames), expected = 10 },
                new { name = "maxQueuedFrames -3", set = (System.Action)(() => QualitySettings.maxQueuedFrames = -3),
                      read = (System.Func<int>)(() => QualitySettings.maxQueuedFrames), expected = -1 },
                new { name = "shadowProjection 5",
                      set = (System.Action)(() => QualitySettings.shadowProjection = (ShadowProjection)5),
                      read = (System.Func<int>)(() => (int)QualitySettings.shadowProjection), expected = 1 },
            };
            foreach (var c in cases)
            {
                c.set();
                Assert.AreEqual(c.expected, c.read(), c.name);
            }
            QualitySettings.antiAliasing = 0;
            QualitySettings.shadowDistance = -4;
            Assert.AreEqual(0f, QualitySettings.shadowDistance);
            Assert.AreEqual(ColorSpace.Gamma, QualitySettings.desiredColorSpace);
        }

        [Test]
        public void LightmapsReadBackAsNewRecordsOfTheSameTextures()
        {
            var far = new Texture2D(4, 4);
            var near = new Texture2D(4, 4);
            var data = new LightmapData();
            data.lightmapFar = far;
            Assert.AreSame(far, data.lightmap, "lightmap and lightmapFar are one");
            data.lightmapNear = near;
            LightmapSettings.lightmaps = new[] { data, new LightmapData() };
            LightmapData[] read = LightmapSettings.lightmaps;
            Assert.AreEqual(2, read.Length);
            Assert.AreNotSame(data, read[0]);
            Assert.AreEqual(far, read[0].lightmap);
            Assert.AreEqual(near, read[0].lightmapNear);
            Assert.IsNull(read[1].lightmapFar);

            Assert.Throws<NullReferenceException>(() => LightmapSettings.lightmaps = null);
            Assert.Throws<NullReferenceException>(() => LightmapSettings.lightmaps = new[] { data, null });
            Assert.AreEqual(2, LightmapSettings.lightmaps.Length, "a refused array changes nothing");

            Assert.AreEqual(LightmapsMode.Dual, LightmapSettings.lightmapsMode, "as the level holds it");
            LightmapSettings.lightmapsMode = LightmapsMode.Directional;
            Assert.AreEqual(LightmapsMode.Directional, LightmapSettings.lightmapsMode);
            LightmapSettings.bakedColorSpace = ColorSpace.Linear;
            Assert.AreEqual(ColorSpace.Gamma, LightmapSettings.bakedColorSpace, "scripts cannot change it");
            LightmapSettings.lightmaps = new LightmapData[0];
            LightmapSettings.lightmapsMode = LightmapsMode.Dual;
            VarurIzorov.Object.DestroyImmediate(far);
            VarurIzorov.Object.DestroyImmediate(near);
        }
    }
}
