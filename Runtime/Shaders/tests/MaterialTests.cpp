/*
 * Draws with materials, shaders and meshes on a headless OpenGL ES 2.0 device and checks the
 * pixels read back, the property values and the log. The fixture shares one device among its
 * tests, while each test gets its own script mapper, resource table and list of objects to
 * destroy. Shaders come from the built-in resources or from text; a name that a shader's text
 * refers to must be in the mapper before that text is parsed. The last test needs no device and
 * stands outside the fixture.
 */
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/TestSupport/GLES20Device/ForwardBaseLight.h"
#include "Runtime/TestSupport/GLES20Device/HeadlessGLES20Device.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Graphics/DrawMesh.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Misc/ScriptMapper.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/PPtrRemapTransfer.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/MaterialPropertyBlock.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/TestSupport/LogCapture.h"
#include "Runtime/TestSupport/ObjectModel/ObjectModelStartup.h"
#include "External/zudizider/Library/PropertySheet.h"
#include "External/zudizider/Library/Runtime/IntShader.h"
#include <GLES2/gl2.h>
#include <algorithm>
#include <array>
#include <cmath>
#include <gtest/gtest.h>

using ZudiziDer::FastPropertyName;

// Compares exactly, with no tolerance, so it suits colours that are stored and read back; blended
// ones are compared channel by channel with EXPECT_NEAR. It stands outside the unnamed namespace,
// beside the type, so that gtest's templates find it by argument-dependent look-up.
static bool operator==(const ColorRGBAf& a, const ColorRGBAf& b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

static void PrintTo(const ColorRGBAf& c, std::ostream* out)
{
    *out << c.r << ", " << c.g << ", " << c.b << ", " << c.a;
}

namespace
{
    const char kResourcesPath[] = "library/ziruz default resources";
    const int kWidth = 40, kHeight = 24;

    FastPropertyName Name(const char* text)
    {
        FastPropertyName name;
        name.Init(text);
        return name;
    }

    // One headless 2.0 device for the whole program: the default runtime shader is built on it once.
    class MaterialTest : public testing::Test
    {
    protected:
        // A failed Start returns from here before s_Device is set, so the null check in SetUp
        // stops a test from running without a device.
        static void SetUpTestSuite()
        {
            s_Headless = new HeadlessGLES20Device();
            std::string error;
            ASSERT_TRUE(s_Headless->Start(kWidth, kHeight, error)) << error;
            s_Device = s_Headless->GetDevice();
            SetGfxDevice(s_Device);
        }

        static void TearDownTestSuite()
        {
            // The default runtime shader was built on this device, so it is freed while the device
            // is still current. The global device pointer is cleared next, before the object
            // behind it is deleted.
            Shader::CleanupShaders();
            SetGfxDevice(nullptr);
            s_Device = nullptr;
            delete s_Headless;
            s_Headless = nullptr;
        }

        // Points the resource path at the file named by the build. gtest constructs the fixture
        // before it calls SetUp, so the remap is in place when SetUp loads its first resource.
        MaterialTest() { m_Manager.SetPathRemap(kResourcesPath, ZIRUZ_BUILTIN_RESOURCES_FILE); }

        // The mapper goes into the manager context before any shader is loaded, because parsing a
        // shader looks up its fallback by name there.
        void SetUp() override
        {
            ASSERT_NE(s_Device, nullptr);
            m_Mapper = ProduceTyped<ScriptMapper>();
            m_Mapper->Reset();
            SetManagerInContext(ManagerContext::kScriptMapper, m_Mapper);
            m_Table.InitializeDefaultResources();
            // "Diffuse" falls back to it, as in the build's shader map.
            if (Shader* vertexLit = Resource<Shader>("Normal-VertexLit.shader"))
                m_Mapper->AddShader(*vertexLit, "VertexLit");
        }

        // Destroys the tracked objects in reverse, so a material goes before the shader that was
        // tracked ahead of it. Looking each one up by its ID skips objects a test has destroyed
        // itself and the second entry of an object tracked twice. The mapper, which is not in the
        // list, goes last.
        void TearDown() override
        {
            SetManagerInContext(ManagerContext::kScriptMapper, nullptr);
            for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
                if (Object* object = FindLoadedObjectByInstanceID(*it))
                    Object::DestroyAndUnregister(object);
            Object::DestroyAndUnregister(m_Mapper);
        }

        // Notes an object for TearDown and hands it back, so that calls can be nested. Null passes
        // through unrecorded, leaving the check to the test. The ID is kept rather than the
        // pointer, which would dangle once a test destroys the object.
        template<class T>
        T* Track(T* object)
        {
            if (object != nullptr)
                m_Objects.push_back(object->GetInstanceID());
            return object;
        }

        // The cast relies on the look-up being made with T's own class ID. Asking twice for one
        // resource records it twice, which TearDown allows for.
        template<class T>
        T* Resource(const char* name)
        {
            return Track(static_cast<T*>(m_Table.GetResource(T::kClassID, name)));
        }

        // SetScript's answer is dropped on purpose: several tests pass texts that cannot be used
        // here and then question the shader they get back.
        Shader* ShaderFromText(const std::string& text)
        {
            Shader* shader = Track(ProduceTyped<Shader>());
            shader->Reset();
            shader->SetScript(text);
            return shader;
        }

        // A 2 x 2 texture sampled at its nearest texel.
        Texture2D* MakeTexture(const uint8_t* rgba)
        {
            Texture2D* texture = Track(ProduceTyped<Texture2D>());
            texture->Reset();
            EXPECT_TRUE(texture->InitTexture(2, 2, kTexFormatRGBA32, 0, 1));
            ColorRGBA32 colors[4];
            // Reads sixteen bytes, so the caller's array must hold four RGBA texels.
            for (int i = 0; i < 4; ++i)
                colors[i] = ColorRGBA32(rgba[i * 4], rgba[i * 4 + 1], rgba[i * 4 + 2], rgba[i * 4 + 3]);
            EXPECT_TRUE(texture->SetPixels32(0, colors, 4));
            texture->SetFilterMode(0);
            texture->SetWrapMode(1);
            texture->UpdateImageData();
            return texture;
        }

        // Reads one pixel of the current framebuffer, counted from the lower left corner. The
        // bytes are widened to int so that a failed check prints numbers, not characters.
        static std::array<int, 4> Pixel(int x, int y)
        {
            uint8_t rgba[4];
            glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
            return { rgba[0], rgba[1], rgba[2], rgba[3] };
        }

        static inline HeadlessGLES20Device* s_Headless = nullptr;
        static inline GfxDevice* s_Device = nullptr;
        PathNamePersistentManager m_Manager { 2 };
        BuiltinResourceManager m_Table;
        ScriptMapper* m_Mapper = nullptr;
        // Instance IDs in the order TearDown walks backwards; an object that must outlive another
        // has to stand before it.
        std::vector<int> m_Objects;
    };
}

// The material packed on "Diffuse" lights its texture by the ambient colour plus the light's colour
// times the cosine between the quad's normal and the light. The ambient comes from the harmonics,
// which hold the level's whole ambient, less the device's ambient, which is half of it.
TEST_F(MaterialTest, ThePackedDiffuseMaterialDrawsALitTexturedQuad)
{
    Material* material = Resource<Material>("Default-Diffuse.mat");
    ASSERT_NE(material, nullptr);
    Shader* shader = material->GetShader();
    EXPECT_EQ(shader->GetShaderName(), "Diffuse");
    ASSERT_TRUE(shader->IsSupported());
    EXPECT_EQ(material->GetColor(Name("_Color")), ColorRGBAf(1, 1, 1, 1)) << "the saved colour";
    EXPECT_EQ(material->GetActualRenderQueue(), 2000);

    // The left and right texels differ, so the coordinates are seen.
    const uint8_t texels[] = { 200, 100, 50, 255, 40, 220, 120, 255, 200, 100, 50, 255, 40, 220, 120, 255 };
    // Both rows of the texture are alike, so the outcome does not depend on which row comes first.
    material->SetTexture(Name("_MainTex"), MakeTexture(texels));
    const ColorRGBAf tint(1.0F, 0.8F, 0.6F, 1.0F);
    material->SetColor(Name("_Color"), tint);

    const float ambient[4] = { 0.1F, 0.15F, 0.2F, 1 };
    const float light[4] = { 0.9F, 0.7F, 0.5F, 1 };
    SetForwardBaseLight(s_Device->GetBuiltinParamValues(), ambient, light);

    // The subshader is picked by rendering path, and -1 means that none serves forward rendering.
    // The index found goes to SetPass as its second argument.
    const int forward = shader->GetRuntimeShader().GetActiveSubShaderIndex(ZudiziDer::kPathForward);
    ASSERT_NE(forward, -1);
    // Three angles to the light: facing it, tilted, and edge on, where the ambient is all that is
    // left.
    for (const float normalZ : { 1.0F, 0.8F, 0.0F })
    {
        // Y is chosen to keep the normal at unit length: a z of 0.8 gives (0, 0.6, 0.8).
        const float normal[3] = { 0, std::sqrt(1 - normalZ * normalZ), normalZ };
        const float black[4] = { 0, 0, 0, 1 };
        s_Device->Clear(kGfxClearAll, black, 1.0F, 0);
        const ChannelAssigns* channels = material->SetPass(0, forward);
        ASSERT_NE(channels, nullptr);
        // With identity matrices the corners are already clip coordinates, so the quad from -1 to
        // 1 covers the whole target.
        s_Device->SetViewMatrix(Matrix4x4f::identity.GetPtr());
        s_Device->SetProjectionMatrix(Matrix4x4f::identity.GetPtr());
        s_Device->ImmediateBegin(kPrimitiveQuads);
        const float corners[4][2] = { { -1, -1 }, { -1, 1 }, { 1, 1 }, { 1, -1 } };
        for (const auto& corner : corners)
        {
            // The normal and the coordinates are given before the vertex they belong to. (corner +
            // 1) / 2 turns -1..1 into 0..1, so the corner (-1, 1) gets the coordinates (0, 1).
            s_Device->ImmediateNormal(normal[0], normal[1], normal[2]);
            s_Device->ImmediateTexCoordAll((corner[0] + 1) / 2, (corner[1] + 1) / 2, 0);
            s_Device->ImmediateVertex(corner[0], corner[1], 0);
        }
        s_Device->ImmediateEnd();

        // One column in each half: pixel centres 5.5 / 40 = 0.14 and 35.5 / 40 = 0.89 fall in the
        // left and the right texel.
        for (const int x : { 5, 35 })
        {
            const uint8_t* texel = texels + (x < kWidth / 2 ? 0 : 4);
            const std::array<int, 4> drawn = Pixel(x, 12);
            const float tints[3] = { tint.r, tint.g, tint.b };
            for (int i = 0; i < 3; ++i)
            {
                // The light shines along z, so normalZ is the cosine itself. Facing it, the left
                // green is 100 / 255 * 0.8 * (0.15 + 0.7) = 0.267, which is 68 of 255; edge on,
                // the left red is 200 * 0.1 = 20. The margin of 2 leaves room for rounding in the
                // shader and the target.
                const float expected =
                    std::min(1.0F, texel[i] / 255.0F * tints[i] * (ambient[i] + light[i] * std::max(0.0F, normalZ)));
                EXPECT_NEAR(drawn[i], expected * 255, 2) << "channel " << i << " at x " << x << ", n.z " << normalZ;
            }
        }
    }
}

// A shader whose only subshader has no OpenGL ES 2.0 program cannot draw here; a fallback to a shader
// that has one makes it usable.
TEST_F(MaterialTest, ShaderIsSupportedOnlyWithASubShaderThatRunsHere)
{
    const std::string onlyD3D = "SubShader { Pass { Program \"vp\" { SubProgram \"d3d9 \" { \"vs_2_0\" } } } }";
    Shader* desktop = ShaderFromText("Shader \"Desktop\" { " + onlyD3D + " }");
    EXPECT_FALSE(desktop->IsSupported());
    // Compared by address: a shader that cannot run here shares the one default runtime shader and
    // does not get a copy.
    EXPECT_EQ(&desktop->GetRuntimeShader(), Shader::GetDefaultRuntimeShader()) << "it draws magenta";

    Shader* diffuse = Resource<Shader>("Normal-Diffuse.shader");
    ASSERT_NE(diffuse, nullptr);
    // Registered before the next text is parsed, because the fallback is looked up by name during
    // the parse.
    m_Mapper->AddShader(*diffuse, "Diffuse");
    Shader* fallingBack = ShaderFromText("Shader \"Desktop2\" { " + onlyD3D + " Fallback \"Diffuse\" }");
    EXPECT_TRUE(fallingBack->IsSupported());
    // Equal counts show that the Direct3D subshader is not kept beside those taken from the
    // fallback.
    EXPECT_EQ(fallingBack->GetRuntimeShader().GetSubShaderCount(), diffuse->GetRuntimeShader().GetSubShaderCount());

    // The messages are written while the text is parsed, so the capture has to enclose that call.
    // gtest allows one stdout capture at a time, so each is closed before the next begins.
    testing::internal::CaptureStdout();
    Shader* missing = ShaderFromText("Shader \"Desktop3\" { " + onlyD3D + " Fallback \"Nowhere\" }");
    const std::string console = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(missing->IsSupported());
    EXPECT_NE(console.find("Shader 'Desktop3': fallback shader 'Nowhere' not found"), std::string::npos) << console;
    EXPECT_NE(console.find("Unsupported: Desktop3"), std::string::npos) << console;

    // A program the driver refuses is found out before the shader answers.
    const std::string failing = "SubShader { Pass { Program \"vp\" { SubProgram \"gles \" { \"!!GLES\n#ifdef VERTEX\n"
                                "void main() { gl_Position = vec4(0.0) }\n#endif\n#ifdef FRAGMENT\nvoid main() { "
                                "gl_FragColor = vec4(1.0); }\n#endif\" } } } }";
    // The vertex program has no semicolon after vec4(0.0). It is labelled for this device, so the
    // label alone does not rule it out; compiling it does.
    testing::internal::CaptureStdout();
    LogCapture log;
    Shader* refused = ShaderFromText("Shader \"Refused\" { " + failing + " }");
    Shader* refusedFallingBack = ShaderFromText("Shader \"Refused2\" { " + failing + " Fallback \"Diffuse\" }");
    testing::internal::GetCapturedStdout();
    EXPECT_FALSE(refused->IsSupported());
    EXPECT_TRUE(log.Contains("No valid subshaders in 'Refused'.shader"));
    // The fallback also steps in when the driver turns the program down, not just when there is no
    // program for this device.
    EXPECT_TRUE(refusedFallingBack->IsSupported());
    EXPECT_EQ(refusedFallingBack->GetRuntimeShader().GetSubShaderCount(),
              diffuse->GetRuntimeShader().GetSubShaderCount());
}

// Shaders that fall back to each other end: the one being converted is not found while it converts.
TEST_F(MaterialTest, ShadersFallingBackToEachOtherComeToAnEnd)
{
    const std::string onlyD3D = "SubShader { Pass { Program \"vp\" { SubProgram \"d3d9 \" { \"vs_2_0\" } } } }";
    Shader* a = Track(ProduceTyped<Shader>());
    a->Reset();
    // Both texts are stored and both names registered before the parse that counts. With SetScript
    // here, A would be parsed before B could be found.
    a->SetScriptDirect("Shader \"A\" { " + onlyD3D + " Fallback \"B\" }");
    Shader* b = Track(ProduceTyped<Shader>());
    b->Reset();
    b->SetScriptDirect("Shader \"B\" { " + onlyD3D + " Fallback \"A\" }");
    m_Mapper->AddShader(*a, "A");
    m_Mapper->AddShader(*b, "B");
    testing::internal::CaptureStdout();
    // Parsing A asks for B, which is parsed in turn and asks for A. A is still being converted, so
    // it is not found, B ends up unusable, and so does A. That is why the message names B as the
    // shader and A as the missing fallback.
    EXPECT_FALSE(a->SetScript(a->GetScript()));
    const std::string console = testing::internal::GetCapturedStdout();
    EXPECT_NE(console.find("Shader 'B': fallback shader 'A' not found"), std::string::npos) << console;
    EXPECT_FALSE(b->IsSupported()) << "B was parsed on A's asking";
}

// Scripts' material operations: made from a shader or text, edited, copied and blended.
TEST_F(MaterialTest, MaterialsAreMadeEditedCopiedAndBlended)
{
    Shader* diffuse = Resource<Shader>("Normal-Diffuse.shader");
    ASSERT_NE(diffuse, nullptr);
    Material* a = Track(Material::CreateMaterial(*diffuse, 0));
    EXPECT_EQ(a->GetName(), "Diffuse");
    EXPECT_EQ(a->GetSavedProperties().m_Colors.count(Name("_Color")), 1u) << "declared colours are saved";
    EXPECT_EQ(a->GetSavedProperties().m_Colors.count(Name("_MainTex_ST")), 0u) << "companions are not";
    EXPECT_EQ(a->GetSavedProperties().m_TexEnvs.count(Name("_MainTex")), 1u);

    a->SetColor(Name("_Color"), ColorRGBAf(0.2F, 0.4F, 0.6F, 1));
    // The shader does not declare this name, so the value goes to the live sheet and not to the
    // saved properties. The checks below use it to tell which operations carry the live sheet
    // along.
    a->SetFloat(Name("_Undeclared"), 3);
    EXPECT_EQ(a->GetFloat(Name("_Undeclared")), 3);
    Material* b = Track(Material::CreateMaterialCopy(*a, 0));
    EXPECT_EQ(b->GetColor(Name("_Color")), ColorRGBAf(0.2F, 0.4F, 0.6F, 1)) << "the saved colour is copied";
    EXPECT_EQ(b->GetFloat(Name("_Undeclared")), 0) << "live-only values are not";
    // Against a, red rises by 0.8, green falls by 0.4, blue stays and alpha falls by 1, so a
    // mix-up of channels or direction would show.
    b->SetColor(Name("_Color"), ColorRGBAf(1, 0, 0.6F, 0));

    Material* blend = Track(Material::CreateMaterial(*diffuse, 0));
    // A factor above 1 is clamped: 1.5 gives b's colour. At 0.25 the result is red 0.4, green 0.3,
    // blue 0.6 and alpha 0.75.
    for (const float t : { 0.25F, 1.5F })
    {
        blend->Lerp(*a, *b, t);
        const float u = std::min(t, 1.0F);
        const ColorRGBAf got = blend->GetColor(Name("_Color"));
        EXPECT_NEAR(got.r, 0.2F + u * 0.8F, 1e-6) << t;
        EXPECT_NEAR(got.g, 0.4F - u * 0.4F, 1e-6) << t;
        EXPECT_NEAR(got.b, 0.6F, 1e-6) << t;
        EXPECT_NEAR(got.a, 1 - u, 1e-6) << t;
    }
    blend->CopyPropertiesFromMaterial(*a);
    EXPECT_EQ(blend->GetColor(Name("_Color")), ColorRGBAf(0.2F, 0.4F, 0.6F, 1));
    EXPECT_EQ(blend->GetFloat(Name("_Undeclared")), 3) << "the live sheet is copied whole";

    // Setting a shader again rebuilds the live sheet from the saved values only.
    a->SetShader(diffuse);
    // The undeclared 3 is gone because it was never saved, while the colour comes back from the
    // saved properties.
    EXPECT_EQ(a->GetFloat(Name("_Undeclared")), 0);
    EXPECT_EQ(a->GetColor(Name("_Color")), ColorRGBAf(0.2F, 0.4F, 0.6F, 1));

    // A queue set by hand outlasts a change of shader; the shader's own queue does not replace it.
    a->SetCustomRenderQueue(3100);
    a->SetShader(diffuse);
    EXPECT_EQ(a->GetActualRenderQueue(), 3100);

    Material* fromText = Track(Material::CreateMaterialFromSource(
        "Shader \"Scripted\" { Properties { _Tint (\"Tint\", Color) = (0.5, 0.5, 0.5, 1) } "
        "SubShader { Tags { \"Queue\" = \"Transparent+10\" } Pass { Color [_Tint] } } }",
        0));
    // The shader was made inside CreateMaterialFromSource, so it has to be tracked by hand. It
    // goes to the front of the list because TearDown runs backwards: the material is destroyed
    // first and its shader after it.
    m_Objects.insert(m_Objects.begin(), fromText->GetShader()->GetInstanceID());
    EXPECT_TRUE(fromText->GetShader()->IsSupported());
    // The Transparent queue is 3000, and the tag adds 10.
    EXPECT_EQ(fromText->GetActualRenderQueue(), 3010);
    EXPECT_EQ(fromText->GetColor(Name("_Tint")), ColorRGBAf(0.5F, 0.5F, 0.5F, 1));
}

// A texture resized or re-biased after it was assigned updates the materials showing it, copies
// included; a material or texture that goes away first leaves the other whole.
TEST_F(MaterialTest, MaterialsFollowTheirTexturesSizeAndMipBias)
{
    Shader* diffuse = Resource<Shader>("Normal-Diffuse.shader");
    ASSERT_NE(diffuse, nullptr);
    const uint8_t white[16] = { 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255 };
    Texture2D* texture = MakeTexture(white);
    Material* material = Track(Material::CreateMaterial(*diffuse, 0));
    material->SetTexture(Name("_MainTex"), texture);
    material->SetTextureScale(Name("_MainTex"), Vector2f(2, 3));
    Material* copy = Track(Material::CreateMaterialCopy(*material, 0));
    Material* gone = Track(Material::CreateMaterialCopy(*material, 0));
    // The copy goes away while the texture lives on. The resize below must no longer reach it, and
    // TearDown finds nothing under its ID.
    Object::DestroyAndUnregister(gone);

    // 3 x 5 texels live in a 4 x 8 device texture.
    ASSERT_TRUE(texture->InitTexture(3, 5, kTexFormatRGBA32, 0, 1));
    texture->SetMipMapBias(-0.75F);
    for (Material* shown : { material, copy })
    {
        ZudiziDer::PropertySheet& sheet = shown->GetProperties();
        // The texel size follows the device texture, not the 3 x 5 asset: 1 / 4, 1 / 8, 4, 8.
        EXPECT_EQ(sheet.GetVector(Name("_MainTex_TexelSize")), (ZudiziDer::Vector4 { 0.25F, 0.125F, 4, 8 }));
        // The scale set before the resize is untouched by it, in the copy as well.
        EXPECT_EQ(sheet.GetVector(Name("_MainTex_ST")), (ZudiziDer::Vector4 { 2, 3, 0, 0 }));
        const ZudiziDer::TexEnv* texEnv = sheet.GetTexEnv(Name("_MainTex"));
        ASSERT_NE(texEnv, nullptr);
        EXPECT_EQ(texEnv->GetMipBias(), -0.75F);
    }

    // A record given another texture no longer follows the first.
    Texture2D* other = MakeTexture(white);
    // From here the two materials show different textures. The resize to 16 x 16 must change the
    // first and leave the copy at the 2 x 2 texture's values.
    copy->SetTexture(Name("_MainTex"), other);
    ASSERT_TRUE(texture->InitTexture(16, 16, kTexFormatRGBA32, 0, 1));
    EXPECT_EQ(material->GetProperties().GetVector(Name("_MainTex_TexelSize")),
              (ZudiziDer::Vector4 { 1.0F / 16, 1.0F / 16, 16, 16 }));
    EXPECT_EQ(copy->GetProperties().GetVector(Name("_MainTex_TexelSize")), (ZudiziDer::Vector4 { 0.5F, 0.5F, 2, 2 }));

    // Now the texture goes first, while the material still shows it. Assigning another must cope
    // with the old one being gone, and the bias set afterwards proves that the new link works.
    Object::DestroyAndUnregister(texture);
    material->SetTexture(Name("_MainTex"), other);
    other->SetMipMapBias(1.5F);
    EXPECT_EQ(material->GetProperties().GetTexEnv(Name("_MainTex"))->GetMipBias(), 1.5F);
}

// Pass and subshader indices outside the shader set nothing up.
TEST_F(MaterialTest, SetPassRefusesIndicesTheShaderLacks)
{
    Material* material = Resource<Material>("Default-Diffuse.mat");
    ASSERT_NE(material, nullptr);
    const int subShaders = material->GetShader()->GetRuntimeShader().GetSubShaderCount();
    // Each pair is a pass and a subshader. subShaders itself is one past the last index, the
    // nearest value that has to be refused.
    const int cases[][2] = { { 0, -1 }, { -1, 0 }, { 0, subShaders }, { 99, 0 } };
    for (const auto& c : cases)
        EXPECT_EQ(material->SetPass(c[0], c[1]), nullptr) << c[0] << " " << c[1];
    // A valid pair still works, so the refusals above come from the indices and not from a
    // material that cannot draw.
    EXPECT_NE(material->SetPass(0, 0), nullptr);
}

// A reference walk over a shader meets the shaders it draws with (the one it takes a pass from, its
// declared dependency and its fallback), then its fallback once more; a shader whose text failed
// draws with the default shader and meets none.
TEST_F(MaterialTest, AReferenceWalkMeetsTheShadersAShaderDrawsWith)
{
    // Notes each ID the walk hands over and returns it unchanged, so the walk redirects nothing in
    // the shader.
    struct Recorder : GenerateIDFunctor
    {
        std::vector<int> ids;
        int GenerateInstanceID(int instanceID, uint32_t) override
        {
            ids.push_back(instanceID);
            return instanceID;
        }
    };
    Shader* lender = ShaderFromText("Shader \"Test/Lender\" { SubShader { Pass { Name \"Lent\" } } }");
    Shader* billboard = ShaderFromText("Shader \"Test/Billboard\" { SubShader { Pass { } } }");
    m_Mapper->AddShader(*lender, "Test/Lender");
    m_Mapper->AddShader(*billboard, "Test/Billboard");
    Shader* vertexLit = m_Mapper->FindShader("VertexLit");
    ASSERT_NE(vertexLit, nullptr);
    // The lender, the billboard and VertexLit all have their names in the mapper by now, since
    // parsing this text looks them up. The pass declared as "Lent" is asked for as "LENT".
    Shader* borrower = ShaderFromText("Shader \"Test/Borrower\" { SubShader { UsePass \"Test/Lender/LENT\" } "
                                      "Dependency \"BillboardShader\" = \"Test/Billboard\" Fallback \"VertexLit\" }");
    ASSERT_TRUE(borrower->IsSupported());

    Recorder recorder;
    PPtrRemapTransfer walk(recorder, false, 0);
    borrower->VirtualRedirectTransfer(walk);
    // Lender, billboard and VertexLit as dependencies, then VertexLit again as the fallback.
    ASSERT_EQ(recorder.ids.size(), 4U);
    EXPECT_EQ(recorder.ids.back(), vertexLit->GetInstanceID()) << "\"m_Fallback\" comes last";
    std::vector<int> dependencies(recorder.ids.begin(), recorder.ids.end() - 1);
    std::vector<int> expected = { lender->GetInstanceID(), billboard->GetInstanceID(), vertexLit->GetInstanceID() };
    // Sorted on both sides, because the order among the dependencies is not fixed by this test;
    // the fallback's place at the end is checked on its own above.
    std::sort(dependencies.begin(), dependencies.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(dependencies, expected);

    testing::internal::CaptureStdout();
    // "Sideways" is no cull mode, so the whole text fails. Its fallback is not taken either,
    // although VertexLit is registered.
    Shader* broken =
        ShaderFromText("Shader \"Test/Broken\" { SubShader { Pass { Cull Sideways } } Fallback \"VertexLit\" }");
    testing::internal::GetCapturedStdout();
    Recorder none;
    PPtrRemapTransfer brokenWalk(none, false, 0);
    broken->VirtualRedirectTransfer(brokenWalk);
    // The fallback reference is still walked when it is null, which gives the single ID 0.
    EXPECT_EQ(none.ids, std::vector<int> { 0 }) << "a null fallback only";
}

// A mesh of two sub-meshes, the left and the right half of the screen, drawn with a flat pass.
TEST_F(MaterialTest, DrawMeshRawDrawsTheSubMeshItIsGiven)
{
    // With culling off and the depth test always passing, neither winding nor depth can hide a
    // half. The pass draws plain red, so the red channel alone tells whether a half was drawn.
    Material* flat = Track(Material::CreateMaterial(
        *ShaderFromText("Shader \"Flat\" { SubShader { Pass { Cull Off ZTest Always Color (1, 0, 0, 1) } } }"), 0));
    Mesh* mesh = Track(ProduceTyped<Mesh>());
    mesh->Reset();
    // Each half has four vertices of its own, 0 to 3 on the left and 4 to 7 on the right, so no
    // index is shared between the sub-meshes.
    const Vector3f vertices[] = { { -1, -1, 0 }, { -1, 1, 0 }, { 0, 1, 0 }, { 0, -1, 0 },
                                  { 0, -1, 0 },  { 0, 1, 0 },  { 1, 1, 0 }, { 1, -1, 0 } };
    mesh->SetVertices(vertices, 8);
    mesh->SetSubMeshCount(2);
    const uint16_t left[] = { 0, 1, 2, 0, 2, 3 }, right[] = { 4, 5, 6, 4, 6, 7 };
    ASSERT_TRUE(mesh->SetIndices(left, 6, 0, kIndicesSource16Bit));
    ASSERT_TRUE(mesh->SetIndices(right, 6, 1, kIndicesSource16Bit));

    struct Case
    {
        int subMesh;
        bool left, right;
    };
    // An index past the end draws the last sub-mesh, so 7 gives the right half, as 1 does. -1
    // draws both, and -2 draws nothing.
    for (const Case c :
         { Case { 0, true, false }, { 1, false, true }, { 7, false, true }, { -1, true, true }, { -2, false, false } })
    {
        // Cleared for every case, or the red of the case before would pass for this one's.
        const float black[4] = { 0, 0, 0, 1 };
        s_Device->Clear(kGfxClearAll, black, 1.0F, 0);
        s_Device->SetViewMatrix(Matrix4x4f::identity.GetPtr());
        s_Device->SetProjectionMatrix(Matrix4x4f::identity.GetPtr());
        const ChannelAssigns* channels = flat->SetPass(0, 0);
        ASSERT_NE(channels, nullptr);
        DrawMeshRaw(*channels, *mesh, c.subMesh);
        EXPECT_EQ(Pixel(5, 12)[0], c.left ? 255 : 0) << "sub-mesh " << c.subMesh;
        EXPECT_EQ(Pixel(35, 12)[0], c.right ? 255 : 0) << "sub-mesh " << c.subMesh;
    }
    uint32_t missing = 0;
    // A channel the mesh lacks does not cost it the buffer: the buffer still comes back, and the
    // missing channel is reported through the second argument.
    ASSERT_NE(mesh->GetSharedVBO(kShaderChannelMaskNormal, missing), nullptr);
    EXPECT_EQ(missing, uint32_t(kShaderChannelMaskNormal)) << "the mesh has no normals";

    Mesh* empty = Track(ProduceTyped<Mesh>());
    empty->Reset();
    EXPECT_EQ(empty->GetSharedVBO(0, missing), nullptr) << "no indices";
    // Nothing is read back here; the draw just has to return when the mesh has no buffer.
    DrawMeshRaw(*flat->SetPass(0, 0), *empty, 0);
}

// A pass that reads vertex colours and the second uv set draws a mesh that has neither as white and
// with its first uv set: the mesh gains both channels instead of the device's default attribute.
TEST_F(MaterialTest, AMeshLackingColoursAndSecondUvsGetsThemWhenAPassReadsThem)
{
    // The program passes its inputs straight to the target: red and green show the vertex colour,
    // blue and alpha the second uv set. The position is used untransformed, so the test sets no
    // matrices.
    Material* material = Track(Material::CreateMaterial(*ShaderFromText(R"(Shader "Vertex Colour" { SubShader { Pass {
        Cull Off ZTest Always
        Program "vp" { SubProgram "gles " {
            Bind "vertex" Vertex
            Bind "color" Color
            Bind "texcoord1" TexCoord1
            "!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
attribute lowp vec4 _glesColor;
attribute highp vec4 _glesMultiTexCoord1;
varying lowp vec4 v_color;
void main() { gl_Position = _glesVertex; v_color = vec4(_glesColor.rg, _glesMultiTexCoord1.xy); }
#endif
#ifdef FRAGMENT
varying lowp vec4 v_color;
void main() { gl_FragColor = v_color; }
#endif
"
        } }
    } } })"),
                                                        0));
    Mesh* mesh = Track(ProduceTyped<Mesh>());
    mesh->Reset();
    const Vector3f vertices[] = { { -1, -1, 0 }, { -1, 1, 0 }, { 1, 1, 0 }, { 1, -1, 0 } };
    // All four vertices share the coordinates (0.5, 0.25), so the value is the same across the
    // quad and it does not matter which pixel is read.
    const float uv[] = { 0.5F, 0.25F, 0.5F, 0.25F, 0.5F, 0.25F, 0.5F, 0.25F };
    mesh->SetVertices(vertices, 4);
    ASSERT_TRUE(mesh->SetUv(0, uv, 4));
    const uint16_t quad[] = { 0, 1, 2, 0, 2, 3 };
    ASSERT_TRUE(mesh->SetIndices(quad, 6, 0, kIndicesSource16Bit));

    // Cleared to zero in all four channels, alpha included, so an undrawn quad would fail every
    // check below.
    const float black[4] = { 0, 0, 0, 0 };
    s_Device->Clear(kGfxClearAll, black, 1.0F, 0);
    const ChannelAssigns* channels = material->SetPass(0, 0);
    ASSERT_NE(channels, nullptr);
    DrawMeshRaw(*channels, *mesh, 0);
    const std::array<int, 4> pixel = Pixel(16, 12);
    EXPECT_EQ(pixel[0], 255) << "white colours";
    EXPECT_EQ(pixel[1], 255);
    // 0.5 * 255 = 127.5 and 0.25 * 255 = 63.75, each within 1 of the number given.
    EXPECT_NEAR(pixel[2], 128, 1) << "the second uv set copies the first";
    EXPECT_NEAR(pixel[3], 64, 1);

    // The added channels belong to the mesh itself and can be read back from it: one white colour
    // for each of the four vertices, and eight floats equal to the first uv set.
    EXPECT_TRUE(mesh->GetAvailableChannels() & kShaderChannelMaskColor);
    std::vector<ColorRGBA32> colours;
    mesh->GetColors32(colours);
    ASSERT_EQ(colours.size(), 4u);
    EXPECT_EQ(colours[3], ColorRGBA32(255, 255, 255, 255));
    std::vector<float> second;
    mesh->GetUv(1, second);
    EXPECT_EQ(second, std::vector<float>(uv, uv + 8));
}

// A block's entries lie in one value array, each at its offset; clearing empties both.
TEST(MaterialPropertyBlockTest, EntriesLieInOneValueArray)
{
    // The block is given up through Release at the end and not by delete.
    MaterialPropertyBlock* block = new MaterialPropertyBlock();
    const float vector[4] = { 1, 2, 3, 4 };
    block->AddFloat(Name("_A"), 0.5F);
    block->AddMatrix(Name("_B"), Matrix4x4f::identity.GetPtr());
    block->AddVector(Name("_C"), vector);
    ASSERT_EQ(block->GetProperties().size(), 3u);
    // One float, sixteen for the matrix and four for the vector.
    EXPECT_EQ(block->GetValues().size(), 21u);
    const MaterialPropertyBlock::Property& matrix = block->GetProperties()[1];
    // Four rows and four columns give 4 + 256 * 4; the vector below, one row of four columns,
    // gives 1 + 256 * 4 = 1025.
    EXPECT_EQ(matrix.rows + 256 * matrix.columns, 1028) << "the type code of a matrix";
    // The matrix starts right behind the single float and fills 1 to 16, so the vector begins at
    // 17.
    EXPECT_EQ(matrix.offset, 1);
    const MaterialPropertyBlock::Property& last = block->GetProperties()[2];
    EXPECT_EQ(last.rows + 256 * last.columns, 1025);
    // GetValues with an entry starts at that entry's offset, so index 3 is the vector's last
    // component, the 21st value of the array.
    EXPECT_EQ(block->GetValues(last)[3], 4);
    block->Clear();
    EXPECT_TRUE(block->GetProperties().empty());
    EXPECT_TRUE(block->GetValues().empty());
    block->Release();
}
