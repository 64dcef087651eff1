using System;
using System.Linq;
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
                new { set = (Action<float>)(v => light.intensity = v), get = (Func<float>)(() => light.intensity),
                      value = 9f, read = 8f },
                new { set = (Action<float>)(v => light.intensity = v), get = (Func<float>)(() => light.intensity),
                      value = -1f, read = 0f },
                new { set = (Action<float>)(v => light.range = v), get = (Func<float>)(() => light.range), value = -5f,
                      read = 0f },
                new { set = (Action<float>)(v => light.spotAngle = v), get = (Func<float>)(() => light.spotAngle),
                      value = 200f, read = 179f },
                new { set = (Action<float>)(v => light.spotAngle = v), get = (Func<float>)(() => light.spotAngle),
                      value = 0f, read = 1f },
                new { set = (Action<float>)(v => light.shadowBias = v), get = (Func<float>)(() => light.shadowBias),
                      value = 20f, read = 20f },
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
                                       line => line.Contains(
                                           "Spotlight cookies must be square (width and height must be equal)")));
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

        // A point light kept per vertex on a wall of the built-in "Diffuse" facing the camera: each
        // pixel is the ambient-lit wall plus the white albedo x the light's colour x intensity x n.l
        // x the falloff, 1 / (1 + 25 (d / range)^2), faded out over the last fifth of the range, and
        // the wall beyond every range keeps its ambient colour. The wall is one face of two
        // triangles, whose corners all lie out of reach: the light is lit at the pixels.
        [TestCase(1)]
        [TestCase(2)]
        public void PointLightsKeptPerVertexLightTheDiffuseWithinTheirRange(int count)
        {
            var lights =
                new[] {
                    new { at = new Vector3(-1.2f, 0.4f, -0.8f), colour = new Color(1, 0.6f, 0.3f, 1), intensity = 1f,
                          range = 2f },
                    new { at = new Vector3(1.6f, -0.8f, -0.75f), colour = new Color(0.3f, 0.5f, 1, 1), intensity = 1.2f,
                          range = 1.5f },
                }
                    .Take(count)
                    .ToArray();
            Camera camera = MakeCamera("Camera", new Vector3(0, 0, -5));
            camera.renderingPath = RenderingPath.Forward;
            GameObject wall = Keep(GameObject.CreatePrimitive(PrimitiveType.Cube), Vector3.zero);
            wall.transform.localScale = new Vector3(8, 8, 1);
            const float front = -0.5f;
            Color ambient = RenderSettings.ambientLight;
            RenderSettings.ambientLight = new Color(0.2f, 0.2f, 0.2f, 1);
            var diffuse = (Material)Resources.GetBuiltinResource(typeof(Material), "Default-Diffuse.mat");
            var white = new Texture2D(4, 4, TextureFormat.RGB24, false);
            white.SetPixels(new Color[16].Select(c => Color.white).ToArray());
            white.Apply();
            diffuse.mainTexture = white;
            try
            {
                camera.Render();
                Color[] unlit = CameraPlayer.ReadScreen();
                Assert.AreEqual(0.1f, unlit[32 * 64 + 32].r, 1.5f / 255, "half the ambient without the lights");
                var made = new Light[lights.Length];
                for (int k = 0; k < lights.Length; k++)
                {
                    made[k] = MakeLight("Torch " + k, LightType.Point);
                    made[k].transform.position = lights[k].at;
                    made[k].color = lights[k].colour;
                    made[k].intensity = lights[k].intensity;
                    made[k].range = lights[k].range;
                    made[k].renderMode = LightRenderMode.ForceVertex;
                }
                camera.Render();
                Color[] lit = CameraPlayer.ReadScreen();
                int brightened = 0, beyond = 0;
                for (int y = 0; y < 64; y++)
                    for (int x = 0; x < 64; x++)
                    {
                        Ray ray = camera.ScreenPointToRay(new Vector3(x + 0.5f, y + 0.5f, 0));
                        Vector3 p = ray.origin + ray.direction * ((front - ray.origin.z) / ray.direction.z);
                        Color added = Color.black;
                        bool reached = false;
                        foreach (var light in lights)
                        {
                            Vector3 to = light.at - p;
                            float quadratic = 25 * to.sqrMagnitude / (light.range * light.range);
                            float falloff = Mathf.Clamp01((25 - quadratic) / 9) / (1 + quadratic);
                            float lambert = Mathf.Max(0, Vector3.Dot(Vector3.back, to.normalized));
                            added += light.colour * light.intensity * lambert * falloff;
                            reached |= to.magnitude < light.range;
                        }
                        int i = y * 64 + x;
                        for (int channel = 0; channel < 3; channel++)
                        {
                            float expected = Mathf.Min(1, unlit[i][channel] + added[channel]);
                            if (Mathf.Abs(lit[i][channel] - expected) > 2.5f / 255)
                                Assert.Fail("pixel ({0}, {1}) channel {2}: {3} where the lights give {4} over {5}", x,
                                            y, channel, lit[i][channel] * 255, expected * 255, unlit[i][channel] * 255);
                        }
                        if (!reached)
                        {
                            Assert.AreEqual(unlit[i], lit[i], "pixel ({0}, {1}) out of reach", x, y);
                            beyond++;
                        }
                        else if (Mathf.Max(added.r, Mathf.Max(added.g, added.b)) > 0.1f)
                            brightened++;
                    }
                Assert.Greater(brightened, 30 * count, "pixels lifted by over 25 steps close under the lights");
                Assert.Greater(beyond, 64 * 64 / 3, "pixels out of every light's reach");

                foreach (Light light in made)
                    light.enabled = false;
                camera.Render();
                Assert.AreEqual(unlit, CameraPlayer.ReadScreen(), "the lights gone, nothing of them stays");
            }
            finally
            {
                RenderSettings.ambientLight = ambient;
                diffuse.mainTexture = null;
                VarurIzorov.Object.DestroyImmediate(white);
            }
        }

        [Test]
        public void ProbeGroupsHoldNoPositions()
        {
            LightProbeGroup group = (LightProbeGroup)Make("Probes", Vector3.zero, typeof(LightProbeGroup))
                                        .GetComponent(typeof(LightProbeGroup));
            group.probePositions = new[] { Vector3.one };
            Assert.AreEqual(0, group.probePositions.Length);
            Assert.IsTrue(new LightProbeGroup() == null, "a group made with new has no engine object");
            Assert.IsTrue(new Camera() == null);
        }
    }
}
