using NUnit.Framework;
using VarurIzorov;

namespace Ziruz.Testing.Graphics
{
    // What scripts read of the OpenGL ES 1.1 device (the host runs these tests on a 1.1 context): the
    // fixed-function capabilities its probe found on Mesa.
    [TestFixture]
    public class SystemInfoOnOpenGLES11Tests
    {
        [Test]
        public void ScriptsSeeAFixedFunctionDevice()
        {
            Assert.AreEqual(6, SystemInfo.graphicsShaderLevel, "cameras draw vertex lit");
            Assert.IsFalse(SystemInfo.supportsVertexPrograms);
            Assert.IsFalse(SystemInfo.supportsShadows, "no fragment programs");
            Assert.IsTrue(SystemInfo.supportsRenderTextures);
            Assert.AreEqual(1, SystemInfo.supportedRenderTargetCount);
            Assert.IsFalse(SystemInfo.supportsImageEffects, "image effects draw with fragment programs");
            Assert.IsTrue(SystemInfo.SupportsRenderTextureFormat(RenderTextureFormat.ARGB32));
            Assert.IsTrue(SystemInfo.SupportsRenderTextureFormat(RenderTextureFormat.RGB565),
                          "probed on a framebuffer");
            Assert.IsFalse(SystemInfo.SupportsRenderTextureFormat(RenderTextureFormat.Depth));
            Assert.IsNotEmpty(SystemInfo.graphicsDeviceName);
            StringAssert.StartsWith("OpenGL ES", SystemInfo.graphicsDeviceVersion, "the context's whole version text");
        }
    }
}
