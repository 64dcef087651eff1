using System.Collections.Generic;
using System.Linq;
using NUnit.Framework;
using VarurIzorov;

namespace Ziruz.Testing.Cameras
{
    // A camera renders the six directions around it into the faces of a cube map: a cube of its own
    // colour stands on each axis, so each face's centre shows the cube that face looks at.
    [TestFixture]
    public class CubemapRenderTests : SceneFixture
    {
        static readonly Color[] kFaceColours = {
            new Color(1, 0, 0), new Color(0, 1, 1), new Color(0, 1, 0),
            new Color(1, 0, 1), new Color(0, 0, 1), new Color(1, 1, 0),
        };
        static readonly Vector3[] kFaceDirections = {
            Vector3.right, Vector3.left, Vector3.up, Vector3.down, Vector3.forward, Vector3.back,
        };
        const int kSize = 16;

        readonly List<Material> m_Materials = new List<Material>();
        Camera m_Camera;

        [SetUp]
        public void SurroundTheCamera()
        {
            m_Camera = MakeCamera("Camera", new Vector3(0, 50, 0));
            for (int face = 0; face < 6; ++face)
            {
                Color c = kFaceColours[face];
                var material = new Material("Shader \"Face\" { SubShader { Pass { Color (" + c.r + ", " + c.g + ", " +
                                            c.b + ", 1) } } }");
                m_Materials.Add(material);
                GameObject cube = Keep(GameObject.CreatePrimitive(PrimitiveType.Cube),
                                       new Vector3(0, 50, 0) + kFaceDirections[face] * 3);
                cube.renderer.sharedMaterial = material;
            }
        }

        [TearDown]
        public void DropTheMaterials()
        {
            foreach (Material material in m_Materials)
                Object.DestroyImmediate(material);
            m_Materials.Clear();
        }

        static Cubemap WhiteCubemap()
        {
            var cubemap = new Cubemap(kSize, TextureFormat.RGB24, false);
            Color[] white = Enumerable.Repeat(Color.white, kSize * kSize).ToArray();
            for (int face = 0; face < 6; ++face)
                cubemap.SetPixels(white, (CubemapFace)face);
            cubemap.Apply();
            return cubemap;
        }

        [Test]
        public void EachFaceLooksAlongItsAxisAndTheMaskChoosesTheFaces()
        {
            Cubemap cubemap = WhiteCubemap();
            float fieldOfView = m_Camera.fieldOfView;
            Assert.IsTrue(m_Camera.RenderToCubemap(cubemap, 5));
            for (int face = 0; face < 6; ++face)
            {
                Color expected = (5 & (1 << face)) != 0 ? kFaceColours[face] : Color.white;
                Assert.AreEqual(expected, cubemap.GetPixel((CubemapFace)face, kSize / 2, kSize / 2),
                                "face " + face + " of mask 5");
            }
            Assert.IsTrue(m_Camera.RenderToCubemap(cubemap));
            for (int face = 0; face < 6; ++face)
                Assert.AreEqual(kFaceColours[face], cubemap.GetPixel((CubemapFace)face, kSize / 2, kSize / 2),
                                "face " + face);
            Assert.AreEqual(fieldOfView, m_Camera.fieldOfView, "the camera's own view is put back");
            Assert.IsNull(RenderTexture.active, "the screen is active again, not the faces' temporary texture");
            Object.DestroyImmediate(cubemap);
        }

        [Test]
        public void ACubeRenderTextureTakesTheFacesOfTheMask()
        {
            var target = new RenderTexture(kSize, kSize, 16);
            target.isCubemap = true;
            Assert.IsTrue(m_Camera.RenderToCubemap(target, 1 << 0));
            // Made active without a face, a cube texture shows its first face, +x.
            RenderTexture.active = target;
            var read = new Texture2D(kSize, kSize, TextureFormat.RGB24, false);
            read.ReadPixels(new Rect(0, 0, kSize, kSize), 0, 0, false);
            RenderTexture.active = null;
            Assert.AreEqual(kFaceColours[0], read.GetPixel(kSize / 2, kSize / 2));
            Object.DestroyImmediate(read);
            Object.DestroyImmediate(target);
        }

        [Test]
        public void WrongTargetsAreRefusedWithTheirMessages()
        {
            var flat = new RenderTexture(kSize, kSize, 16);
            var alpha = new Cubemap(kSize, TextureFormat.Alpha8, false);
            PlayerProbe.TakeLog();
            Assert.IsFalse(m_Camera.RenderToCubemap((Cubemap)null));
            Assert.IsFalse(m_Camera.RenderToCubemap((RenderTexture)null));
            Assert.IsFalse(m_Camera.RenderToCubemap(flat));
            Assert.IsFalse(m_Camera.RenderToCubemap(alpha));
            string[] log = PlayerProbe.TakeLog();
            Object.DestroyImmediate(flat);
            Object.DestroyImmediate(alpha);
            foreach (string message in new[] { "Cubemap must not be null", "Render texture must be a cubemap",
                                               "Unsupported cubemap format - needs to be ARGB32 or RGB24" })
                Assert.IsTrue(log.Any(line => line.Contains(message)), message);
            Assert.AreEqual(2, log.Count(line => line.Contains("Cubemap must not be null")));
        }
    }
}
