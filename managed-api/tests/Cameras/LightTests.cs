using System;
using NUnit.Framework;
using VarurIzorov;

namespace Ziruz.Testing.Cameras
{
    [TestFixture]
    public class LightTests : SceneFixture
    {
        Light MakeLight(string name, LightType type)
        {
            Light light = Make(name, Vector3.zero, typeof(Light)).light;
            light.type = type;
            return light;
        }

        // Each setter's own range, and the ranges the consistency check brings later.
        [Test]
        public void SettersClampAsTheLightDoes()
        {
            Light light = MakeLight("Light", LightType.Spot);
            var cases = new[] {
                new { set = (Action<float>)(v => light.intensity = v), get = (Func<float>)(() => light.intensity), value = 9f, read = 8f },
                new { set = (Action<float>)(v => light.intensity = v), get = (Func<float>)(() => light.intensity), value = -1f, read = 0f },
                new { set = (Action<float>)(v => light.range = v), get = (Func<float>)(() => light.range), value = -5f, read = 0f },
                new { set = (Action<float>)(v => light.spotAngle = v), get = (Func<float>)(() => light.spotAngle), value = 200f, read = 179f },
                new { set = (Action<float>)(v => light.spotAngle = v), get = (Func<float>)(() => light.spotAngle), value = 0f, read = 1f },
                new { set = (Action<float>)(v => light.shadowBias = v), get = (Func<float>)(() => light.shadowBias), value = 20f, read = 20f },
            };
            foreach (var c in cases)
            {
                c.set(c.value);
                Assert.AreEqual(c.read, c.get(), "set to " + c.value);
            }
            light.spotAngle = 45;
            Assert.AreEqual(10f, light.shadowBias, "the spot angle's consistency check clamps the bias");
            light.color = new Color(0.25f, 0.5f, 0.75f, 1);
            Assert.AreEqual(new Color(0.25f, 0.5f, 0.75f, 1), light.color);
            light.inertFloat1 = 5;
            light.inertFlag = false;
            Assert.AreEqual(0f, light.inertFloat1);
            Assert.IsTrue(light.inertFlag);
        }

        [Test]
        public void CookiesOfTheWrongKindAreDropped()
        {
            Light spot = MakeLight("Spot", LightType.Spot);
            var cube = new Cubemap(16, TextureFormat.ARGB32, false);
            var square = new Texture2D(16, 16);
            var wide = new Texture2D(32, 16);
            spot.cookie = cube;
            Assert.IsNull(spot.cookie, "a spot light takes no cubemap");
            spot.cookie = square;
            Assert.AreEqual(square, spot.cookie);
            spot.cookie = wide;
            Assert.IsNull(spot.cookie, "a spot light's cookie is square");
            Assert.IsTrue(Array.Exists(PlayerProbe.TakeLog(),
                                       line => line.Contains("Spotlight cookies must be square (width and height must be equal)")));
            Light point = MakeLight("Point", LightType.Point);
            point.cookie = cube;
            Assert.AreEqual(cube, point.cookie);
            foreach (VarurIzorov.Object texture in new VarurIzorov.Object[] { cube, square, wide })
                VarurIzorov.Object.DestroyImmediate(texture);
        }

        [Test]
        public void GetLightsFindsTheKindOnTheLayer()
        {
            Light a = MakeLight("A", LightType.Point), b = MakeLight("B", LightType.Point);
            MakeLight("C", LightType.Directional);
            b.cullingMask = 1 << 4;
            CollectionAssert.AreEquivalent(new[] { a, b }, Light.GetLights(LightType.Point, 4));
            CollectionAssert.AreEqual(new[] { a }, Light.GetLights(LightType.Point, 3));
            Assert.AreEqual(0, Light.GetLights(LightType.Point, 40).Length, "past the last layer");
            Assert.AreEqual(0, Light.GetLights(LightType.Spot, 0).Length);
            int count = Light.pixelLightCount;
            Light.pixelLightCount = 3;
            Assert.AreEqual(3, QualitySettings.pixelLightCount);
            Light.pixelLightCount = count;
        }

        [Test]
        public void ProbeGroupsHoldNoPositions()
        {
            LightProbeGroup group = (LightProbeGroup)Make("Probes", Vector3.zero, typeof(LightProbeGroup)).GetComponent(typeof(LightProbeGroup));
            group.probePositions = new[] { Vector3.one };
            Assert.AreEqual(0, group.probePositions.Length);
            Assert.IsTrue(new LightProbeGroup() == null, "a group made with new has no engine object");
            Assert.IsTrue(new Camera() == null);
        }
    }
}
