using System;
using System.Linq;
using NUnit.Framework;
using VarurIzorov;

namespace Ziruz.Testing.Cameras
{
    [TestFixture]
    public class PrimitiveTests : SceneFixture
    {
        [Test]
        public void EachPrimitiveHasItsMeshColliderAndRenderer()
        {
            var cases = new[] {
                new { type = PrimitiveType.Sphere, name = "Sphere", collider = typeof(SphereCollider),
                      size = new Vector3(1, 1, 1) },
                new { type = PrimitiveType.Capsule, name = "Capsule", collider = typeof(CapsuleCollider),
                      size = new Vector3(1, 2, 1) },
                new { type = PrimitiveType.Cylinder, name = "Cylinder", collider = typeof(CapsuleCollider),
                      size = new Vector3(1, 2, 1) },
                new { type = PrimitiveType.Cube, name = "Cube", collider = typeof(BoxCollider),
                      size = new Vector3(1, 1, 1) },
                new { type = PrimitiveType.Plane, name = "Plane", collider = typeof(MeshCollider),
                      size = new Vector3(10, 0, 10) },
            };
            foreach (var c in cases)
            {
                GameObject primitive = Keep(GameObject.CreatePrimitive(c.type), new Vector3(0, 100, 0));
                Assert.AreEqual(c.name, primitive.name);
                Assert.IsInstanceOf(c.collider, primitive.collider, c.name);
                Assert.IsNotNull(primitive.GetComponent("MeshFilter"), c.name);
                Assert.IsNotNull(primitive.GetComponent("MeshRenderer"), c.name);
                CameraPlayer.Near(c.size, primitive.collider.bounds.size, 1e-3f, c.name + "'s collider fits its mesh");
            }
            int before = Resources.FindObjectsOfTypeAll(typeof(GameObject)).Length;
            Assert.IsNull(GameObject.CreatePrimitive((PrimitiveType)5));
            Assert.AreEqual(before, Resources.FindObjectsOfTypeAll(typeof(GameObject)).Length, "nothing is made");
        }

        // A cube facing the camera on the built-in "Diffuse": albedo (a white texture) x (half the
        // ambient colour + light colour x intensity x n.l) at its centre, the clear colour beside it.
        // The texture is set on the built-in material: the player binds no default for an empty one.
        [Test]
        public void ACubeRendersLitByItsLight()
        {
            Camera camera = MakeCamera("Camera", new Vector3(0, 0, -5));
            camera.renderingPath = RenderingPath.Forward;
            Assert.AreEqual(RenderingPath.Forward, camera.actualRenderingPath);
            Keep(GameObject.CreatePrimitive(PrimitiveType.Cube), Vector3.zero);
            Light sun = Make("Sun", Vector3.zero, typeof(Light)).light;
            sun.type = LightType.Directional;
            sun.color = new Color(1, 0.5f, 0.25f, 1);
            sun.intensity = 0.8f;
            Color ambient = RenderSettings.ambientLight;
            RenderSettings.ambientLight = new Color(0.2f, 0.4f, 0.6f, 1);
            var diffuse = (Material)Resources.GetBuiltinResource(typeof(Material), "Default-Diffuse.mat");
            var white = new Texture2D(4, 4, TextureFormat.RGB24, false);
            white.SetPixels(new Color[16].Select(c => Color.white).ToArray());
            white.Apply();
            diffuse.mainTexture = white;
            try
            {
                foreach (float angle in new[] { 0f, 60f })
                {
                    // The light shines along its +z, onto the cube's face toward the camera.
                    sun.transform.rotation = Quaternion.Euler(0, angle, 0);
                    camera.Render();
                    Color[] screen = CameraPlayer.ReadScreen();
                    float lambert = Mathf.Cos(angle * Mathf.Deg2Rad);
                    Color expected = new Color(0.1f + 0.8f * lambert, 0.2f + 0.4f * lambert, 0.3f + 0.2f * lambert);
                    Color centre = screen[32 * 64 + 32];
                    foreach (int channel in new[] { 0, 1, 2 })
                        Assert.AreEqual(expected[channel], centre[channel], 2.5f / 255,
                                        "channel " + channel + " of " + centre + " at " + angle);
                    Assert.AreEqual(Color.black, screen[2 * 64 + 2], "the corner keeps the clear colour");
                }
            }
            finally
            {
                RenderSettings.ambientLight = ambient;
                diffuse.mainTexture = null;
                VarurIzorov.Object.DestroyImmediate(white);
            }
        }

        // A camera with a target texture draws into it, at the texture's size, and the screen keeps
        // what it had.
        [Test]
        public void ACameraDrawsIntoItsTargetTexture()
        {
            Camera camera = MakeCamera("Camera", new Vector3(0, 0, -5));
            camera.backgroundColor = Color.blue;
            Keep(GameObject.CreatePrimitive(PrimitiveType.Cube), Vector3.zero);
            var green = new Material("Shader \"Green\" { SubShader { Pass { Color (0, 1, 0, 1) } } }");
            var target = new RenderTexture(32, 16, 16);
            camera.targetTexture = target;
            Assert.AreEqual(target, camera.targetTexture);
            Assert.AreEqual(new Rect(0, 0, 32, 16), camera.pixelRect);
            camera.RenderWithShader(green.shader, "");
            Assert.AreEqual(2f, camera.aspect, "a render takes the target's aspect");
            RenderTexture.active = target;
            var read = new Texture2D(32, 16, TextureFormat.RGB24, false);
            read.ReadPixels(new Rect(0, 0, 32, 16), 0, 0, false);
            RenderTexture.active = null;
            Assert.AreEqual(Color.green, read.GetPixel(16, 8), "the cube in the middle");
            Assert.AreEqual(Color.blue, read.GetPixel(1, 1), "the background");
            camera.targetTexture = null;
            Assert.AreEqual(new Rect(0, 0, 64, 64), camera.pixelRect, "back on the screen");
            VarurIzorov.Object.DestroyImmediate(read);
            VarurIzorov.Object.DestroyImmediate(green);
            VarurIzorov.Object.DestroyImmediate(target);
        }

        // With a replacement, the cube draws with the replacement's subshader whose "RenderType" is
        // the cube's ("Opaque"); a replacement without one leaves it out.
        [Test]
        public void ReplacementShadersDrawMatchingObjects()
        {
            Camera camera = MakeCamera("Camera", new Vector3(0, 0, -5));
            Keep(GameObject.CreatePrimitive(PrimitiveType.Cube), Vector3.zero);
            var green = new Material(
                "Shader \"Green\" { SubShader { Tags { \"RenderType\" = \"Opaque\" } Pass { Color (0, 1, 0, 1) } } }");
            var other = new Material(
                "Shader \"Other\" { SubShader { Tags { \"RenderType\" = \"Transparent\" } Pass { Color (1, 0, 0, 1) } } }");
            var cases = new[] {
                new { shader = green.shader, tag = "", expected = Color.green },
                new { shader = green.shader, tag = "RenderType", expected = Color.green },
                new { shader = other.shader, tag = "RenderType", expected = Color.black },
                new { shader = other.shader, tag = "", expected = Color.red },
            };
            foreach (var c in cases)
            {
                camera.RenderWithShader(c.shader, c.tag);
                Assert.AreEqual(c.expected, CameraPlayer.ReadScreen()[32 * 64 + 32],
                                c.shader.name + " by \"" + c.tag + "\"");
            }
            camera.SetReplacementShader(green.shader, "RenderType");
            camera.Render();
            Assert.AreEqual(Color.green, CameraPlayer.ReadScreen()[32 * 64 + 32], "the camera's own replacement");
            camera.ResetReplacementShader();
            camera.Render();
            Assert.AreNotEqual(Color.green, CameraPlayer.ReadScreen()[32 * 64 + 32], "reset to the cube's own shader");
            VarurIzorov.Object.DestroyImmediate(green);
            VarurIzorov.Object.DestroyImmediate(other);
        }
    }
}
