using NUnit.Framework;
using VarurIzorov;

namespace Ziruz.Testing.ScriptData
{
    // The build's shader map names "Custom/Glow", whose text the shader language accepts, and
    // "Custom/Broken", whose text it rejects.
    [TestFixture]
    public class ShaderTests
    {
        [Test]
        public void FindLooksUpTheBuildsShadersByExactName()
        {
            var cases = new[] {
                new { name = "Custom/Glow", found = true },
                new { name = "Custom/Broken", found = true },
                new { name = "custom/glow", found = false },
                new { name = "Custom/Missing", found = false },
                new { name = "", found = false },
            };
            foreach (var c in cases)
            {
                Shader shader = Shader.Find(c.name);
                Assert.AreEqual(c.found, shader != null, c.name);
                if (c.found)
                    Assert.AreEqual(c.name, shader.name);
            }
            Assert.AreSame(Shader.Find("Custom/Glow"), Shader.Find("Custom/Glow"), "one wrapper per shader");
        }

        [Test]
        public void AShaderIsSupportedWhenTheDeviceTakesItsText()
        {
            Assert.IsTrue(Shader.Find("Custom/Glow").isSupported);
            Assert.IsFalse(Shader.Find("Custom/Broken").isSupported);
            Assert.Throws<System.NullReferenceException>(() =>
                                                         { bool supported = new Shader().isSupported; });
        }

        [Test]
        public void TheLODLimitsReadBackAsSet()
        {
            Shader glow = Shader.Find("Custom/Glow");
            int own = glow.maximumLOD, global = Shader.globalMaximumLOD;
            try
            {
                glow.maximumLOD = 150;
                Shader.globalMaximumLOD = 300;
                Assert.AreEqual(150, glow.maximumLOD);
                Assert.AreEqual(300, Shader.globalMaximumLOD);
                Assert.AreEqual(own, Shader.Find("Custom/Broken").maximumLOD, "the other shader keeps its own");
            }
            finally
            {
                glow.maximumLOD = own;
                Shader.globalMaximumLOD = global;
            }
            Assert.AreEqual(own, glow.maximumLOD);
            Assert.AreEqual(global, Shader.globalMaximumLOD);
            Assert.Throws<System.NullReferenceException>(() =>
                                                         { int lod = new Shader().maximumLOD; });
        }

        [Test]
        public void FindBuiltinTakesTheResourceNamesOfTheShippedShaders()
        {
            Shader shipped = Shader.FindBuiltin("Normal-DiffuseFast.shader");
            Assert.IsNotNull(shipped);
            Assert.AreEqual("Normal-DiffuseFast", shipped.name);
            Assert.IsNull(Shader.FindBuiltin("Normal-DiffuseFast"), "the resource name has its extension");
            Assert.IsNull(Shader.FindBuiltin("No such shader.shader"));
        }
    }
}
