using NUnit.Framework;
using VarurIzorov;

namespace Ziruz.Testing.ScriptData
{
    // Materials made by scripts from shader text, a shader or another material, over the host's
    // headless OpenGL ES 2.0 device.
    [TestFixture]
    public class MaterialTests
    {
        const string kTinted =
            "Shader \"Scripted/Tinted\" { Properties { _Color (\"Tint\", Color) = (0.5, 0.25, 1, 1) " +
            "_Glow (\"Glow\", Float) = 2 _MainTex (\"Base\", 2D) = \"white\" {} } " +
            "SubShader { Tags { \"Queue\" = \"Transparent+10\" \"RenderType\" = \"Glass\" } " +
            "Pass { Color [_Color] SetTexture [_MainTex] { combine texture * primary } } } }";
        const string kOnlyDesktop = "SubShader { Pass { Program \"vp\" { SubProgram \"d3d9 \" { \"vs_2_0\" } } } }";

        [Test]
        public void AMaterialFromShaderTextTakesItsDeclaredValuesAndIsEdited()
        {
            Material material = new Material(kTinted);
            Assert.IsTrue(material.shader.isSupported);
            Assert.AreEqual(new Color(0.5F, 0.25F, 1, 1), material.color);
            Assert.AreEqual(2F, material.GetFloat("_Glow"));
            Assert.AreEqual(3010, material.renderQueue);
            Assert.AreEqual("Glass", material.GetTag("RenderType", false));
            Assert.AreEqual("", material.GetTag("NoSuchTag", true));
            Assert.IsTrue(material.HasProperty("_MainTex"));
            Assert.IsFalse(material.HasProperty("_Missing"));

            material.SetVector("_Color", new Vector4(0.1F, 0.2F, 0.3F, 0.4F));
            Assert.AreEqual(new Color(0.1F, 0.2F, 0.3F, 0.4F), material.GetColor("_Color"), "a vector is a colour");
            Assert.AreEqual(new Vector4(0.1F, 0.2F, 0.3F, 0.4F), material.GetVector("_Color"));
            material.SetTextureOffset("_MainTex", new Vector2(0.25F, 0.5F));
            material.mainTextureScale = new Vector2(2, 3);
            Assert.AreEqual(new Vector2(0.25F, 0.5F), material.mainTextureOffset);
            Assert.AreEqual(new Vector2(2, 3), material.GetTextureScale("_MainTex"));
            material.renderQueue = 2100;
            Assert.AreEqual(2100, material.renderQueue);
            Assert.AreNotSame(Material.CreateWithString(kTinted), Material.CreateWithString(kTinted));
        }

        [Test]
        public void AProceduralMaterialMadeByAScriptStandsOnAnEngineMaterial()
        {
            ProceduralMaterial.StopRebuilds(); // none exists yet: nothing to stop, and no error
            ProceduralMaterial material = new ProceduralMaterial();
            Assert.IsFalse(material == null, "an engine material stands behind it");
            material.renderQueue = 2200;
            ProceduralMaterial.StopRebuilds();
            Assert.AreEqual(2200, material.renderQueue, "stopping rebuilds leaves the material as it was");
            Assert.AreNotEqual(0, material.GetInstanceID());
        }

        [Test]
        public void MaterialsAreCopiedAndBlended()
        {
            Material a = new Material(kTinted);
            a.color = new Color(0, 0, 0, 1);
            a.SetFloat("_Glow", 0);
            Material b = new Material(a);
            Assert.AreEqual(new Color(0, 0, 0, 1), b.color, "the copy has the saved values");
            Assert.AreSame(a.shader, b.shader);
            b.color = new Color(1, 0.5F, 0, 0);
            b.SetFloat("_Glow", 4);

            Material blend = new Material(a.shader);
            blend.Lerp(a, b, 0.25F);
            Assert.AreEqual(new Color(0.25F, 0.125F, 0, 0.75F), blend.color);
            Assert.AreEqual(1F, blend.GetFloat("_Glow"));
            blend.Lerp(a, b, 1.5F);
            Assert.AreEqual(b.color, blend.color, "t is clamped to 1");
            Assert.AreEqual(4F, blend.GetFloat("_Glow"));

            blend.CopyPropertiesFromMaterial(a);
            Assert.AreEqual(a.color, blend.color);
            blend.CopyPropertiesFromMaterial(null);
            Assert.AreEqual(a.color, blend.color, "a null source copies nothing");
            Assert.Throws<System.NullReferenceException>(() => new Material((Shader)null));
        }

        [Test]
        public void SetPassTakesOnlyThePassesTheShaderHas()
        {
            Material material = new Material(kTinted);
            Assert.AreEqual(1, material.passCount);
            Assert.IsTrue(material.SetPass(0));
            Assert.IsFalse(material.SetPass(1));
            Assert.IsFalse(material.SetPass(-1));
        }

        [Test]
        public void AShaderWithoutAnES2SubShaderIsSupportedOnlyOnceAFallbackSuppliesOne()
        {
            Assert.IsFalse(new Material("Shader \"Desktop\" { " + kOnlyDesktop + " }").shader.isSupported);
            Material fallingBack =
                new Material("Shader \"Desktop2\" { " + kOnlyDesktop + " Fallback \"Custom/Glow\" }");
            Assert.IsTrue(fallingBack.shader.isSupported);
        }

        [Test]
        public void PropertyNamesGetTheEnginesHandles()
        {
            Assert.AreEqual(0x40000000 | 48, Shader.PropertyToID("_Time"), "a built-in vector");
            Assert.AreEqual(unchecked((int)0xC0000000), Shader.PropertyToID("white"), "built-in texture 0");
            int first = Shader.PropertyToID("_ScriptedOnlyName");
            Assert.AreEqual(first, Shader.PropertyToID("_ScriptedOnlyName"), "a second look-up finds the first");
            Assert.AreNotEqual(first, Shader.PropertyToID("_ScriptedOtherName"));
            Assert.AreEqual(-1, Shader.PropertyToID(null));
        }

        // What drawing reads of them is the resolution order's (sheet, then global sheet); here, that
        // every kind crosses and a null texture is refused.
        [Test]
        public void GlobalValuesCrossByNameAndANullTextureIsRefused()
        {
            Shader.SetGlobalColor("_ScriptedGlobalTint", new Color(1, 0, 0, 1));
            Shader.SetGlobalVector("_ScriptedGlobalVector", new Vector4(1, 2, 3, 4));
            Shader.SetGlobalFloat("_ScriptedGlobalFloat", 0.5F);
            Shader.SetGlobalMatrix("_ScriptedGlobalMatrix", Matrix4x4.identity);
            Assert.Throws<System.NullReferenceException>(() => Shader.SetGlobalTexture("_ScriptedGlobalTex", null));
        }
    }
}
