#include "Runtime/Camera/ImageFilters.h"
#include "Runtime/Camera/ForwardLights.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightProbes.h"
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/Camera/RenderLoops/BatchRenderer.h"
#include "Runtime/Camera/tests/TrackingCameraScene.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Mesh/MeshCombiner.h"
#include "Runtime/Filters/Mesh/MeshFilter.h"
#include "Runtime/Filters/Mesh/MeshRenderer.h"
#include "Runtime/GfxDevice/ChannelAssigns.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/TestSupport/GLES20Device/HeadlessGLES20Device.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Misc/ScriptMapper.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/TestSupport/LogCapture.h"
#include "External/zudizider/Library/Runtime/IntShader.h"
#include "External/zudizider/Library/PropertySheet.h"
#include <GLES2/gl2.h>
#include <algorithm>
#include <array>
#include <tuple>
#include <cmath>

using ZudiziDer::FastPropertyName;

namespace
{
    const char kResourcesPath[] = "library/ziruz default resources";
    const int kRenderSize = 64;

    FastPropertyName PropertyName(const char* text)
    {
        FastPropertyName name;
        name.Init(text);
        return name;
    }

    // A unit cube centred on the origin: four vertices of its own per face, so each face has one normal.
    void BuildCube(Mesh& mesh)
    {
        std::vector<Vector3f> positions, normals;
        std::vector<float> uv;
        std::vector<uint16_t> indices;
        const Vector3f axes[3] = { Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(0, 0, 1) };
        for (int axis = 0; axis < 3; ++axis)
            for (const float sign : { 1.0F, -1.0F })
            {
                const Vector3f n = axes[axis] * sign;
                const Vector3f u = axes[(axis + 1) % 3] * 0.5F, v = axes[(axis + 2) % 3] * 0.5F * sign;
                const uint16_t first = uint16_t(positions.size());
                const Vector3f corners[4] = { n * 0.5F - u - v, n * 0.5F + u - v, n * 0.5F + u + v, n * 0.5F - u + v };
                for (int i = 0; i < 4; ++i)
                {
                    positions.push_back(corners[i]);
                    normals.push_back(n);
                    uv.push_back(i == 1 || i == 2 ? 1.0F : 0.0F);
                    uv.push_back(i >= 2 ? 1.0F : 0.0F);
                }
                for (const int i : { 0, 1, 2, 0, 2, 3 })
                    indices.push_back(uint16_t(first + i));
            }
        mesh.SetVertices(positions.data(), uint32_t(positions.size()));
        mesh.SetNormals(normals.data(), uint32_t(normals.size()));
        mesh.SetUv(0, uv.data(), uint32_t(positions.size()));
        mesh.SetIndices(indices.data(), uint32_t(indices.size()), 0, kIndicesSource16Bit);
        mesh.RecalculateBounds(true);
    }

    const Vector3f kFaceNormals[3] = { Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(0, 0, -1) };

    // A cube under a directional light, seen through an orthographic camera on the 64 x 64 headless
    // surface (llvmpipe), with the packed built-in shaders.
    class RenderPixelTests : public TrackingCameraScene<kRenderSize>
    {
    protected:
        RenderPixelTests() { m_Manager.SetPathRemap(kResourcesPath, ZIRUZ_BUILTIN_RESOURCES_FILE); }

        void SetUp() override
        {
            ASSERT_NO_FATAL_FAILURE(TrackingCameraScene::SetUp());
            UseScriptMapper();
            m_Table.InitializeDefaultResources();
            for (const auto& [file, name] : { std::pair { "Normal-VertexLit.shader", "VertexLit" },
                                              std::pair { "Normal-Diffuse.shader", "Diffuse" } })
                if (Shader* shader = Track(static_cast<Shader*>(m_Table.GetResource(Shader::kClassID, file))))
                    m_Mapper->AddShader(*shader, name);
        }

        void TearDown() override
        {
            CameraTestScene::TearDown();
            SetManagerInContext(ManagerContext::kScriptMapper, nullptr);
            if (m_BuildSettings != nullptr)
            {
                SetManagerInContext(ManagerContext::kBuildSettings, nullptr);
                Object::DestroyAndUnregister(m_BuildSettings);
            }
            if (m_Quality != nullptr)
            {
                SetManagerInContext(ManagerContext::kQualitySettings, nullptr);
                Object::DestroyAndUnregister(m_Quality);
            }
            DestroyTracked();
        }

        Texture2D* SolidTexture(const ColorRGBA32& color)
        {
            Texture2D* texture = Track(ProduceTyped<Texture2D>());
            texture->Reset();
            EXPECT_TRUE(texture->InitTexture(2, 2, kTexFormatRGBA32, 0, 1));
            const ColorRGBA32 colors[4] = { color, color, color, color };
            EXPECT_TRUE(texture->SetPixels32(0, colors, 4));
            texture->UpdateImageData();
            return texture;
        }

        Material* MakeMaterial(const char* shaderName, const ColorRGBA32& texel, const ColorRGBAf& tint)
        {
            Shader* shader = m_Mapper->FindShader(shaderName);
            EXPECT_NE(shader, nullptr) << shaderName;
            if (shader == nullptr)
                return nullptr;
            Material* material = Track(Material::CreateMaterial(*shader, 0));
            material->SetTexture(PropertyName("_MainTex"), SolidTexture(texel));
            material->SetColor(PropertyName("_Color"), tint);
            return material;
        }

        MeshRenderer& MakeCube(Material* material)
        {
            Mesh* mesh = Track(ProduceTyped<Mesh>());
            mesh->Reset();
            mesh->AwakeAfterLoad(kAwakeAfterCopy);
            BuildCube(*mesh);
            GameObject& cube = MakeGameObject("cube", { "MeshFilter", "MeshRenderer" }, Vector3f(0, 0, 0));
            cube.QueryComponent<MeshFilter>()->SetSharedMesh(mesh);
            MeshRenderer& renderer = *cube.QueryComponent<MeshRenderer>();
            renderer.SetMaterialCount(1);
            renderer.SetMaterial(material, 0);
            return renderer;
        }

        // Looks at the origin from the direction, with the cube filling about half the surface.
        Camera& MakeOrthographicCamera(const Vector3f& from)
        {
            Camera& camera = MakeCamera("camera", from * 5.0F);
            camera.SetOrthographic(true);
            camera.SetOrthographicSize(1.2F);
            camera.SetNear(0.1F);
            camera.SetFar(20);
            camera.SetClearFlags(Camera::kSolidColor);
            camera.SetBackgroundColor(ColorRGBAf(0, 0, 0, 1));
            Quaternionf rotation;
            EXPECT_TRUE(LookRotationToQuaternion(-from, Vector3f(0, 1, 0), &rotation));
            camera.GetGameObject().QueryComponent<Transform>()->SetRotation(rotation);
            return camera;
        }

        Light& MakeSun(const Vector3f& direction, const ColorRGBAf& color, float intensity)
        {
            GameObject& sun = MakeGameObject("sun", { "Light" }, Vector3f(0, 0, 0));
            Quaternionf rotation;
            EXPECT_TRUE(LookRotationToQuaternion(direction, Vector3f(0, 1, 0), &rotation));
            sun.QueryComponent<Transform>()->SetRotation(rotation);
            Light& light = *sun.QueryComponent<Light>();
            light.SetType(Light::kDirectional);
            light.SetColor(color);
            light.SetIntensity(intensity);
            return light;
        }

        // The quality's budget of per-pixel lights, each past the main light drawn in an additive pass.
        void SetPixelLightCount(int count)
        {
            if (m_Quality == nullptr)
            {
                m_Quality = ProduceTyped<QualitySettings>();
                m_Quality->Reset();
                SetManagerInContext(ManagerContext::kQualitySettings, m_Quality);
            }
            m_Quality->SetPixelLightCount(count);
        }

        void SetDynamicBatching(bool enable)
        {
            if (m_BuildSettings == nullptr)
            {
                m_BuildSettings = ProduceTyped<BuildSettings>();
                SetManagerInContext(ManagerContext::kBuildSettings, m_BuildSettings);
            }
            m_BuildSettings->SetEnableDynamicBatching(enable);
        }

        // The whole surface after a frame, and the draw calls the frame took.
        std::vector<uint8_t> FramePixels(int& draws)
        {
            GfxDeviceStats::Counters& counters = GetGfxDevice().GetFrameStats().counters;
            const int before = counters.drawCalls;
            RenderFrame();
            draws = counters.drawCalls - before;
            return ReadSurface();
        }

        // Two frames of the same scene agree within llvmpipe's rounding, and objects cover part of it.
        static void ExpectSamePicture(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
        {
            int off = 0, lit = 0;
            for (size_t i = 0; i < a.size(); ++i)
            {
                off += std::abs(int(a[i]) - int(b[i])) > 3;
                lit += i % 4 == 0 && a[i] > 20;
            }
            EXPECT_GT(lit, kRenderSize * kRenderSize / 8) << "the objects cover part of the surface";
            EXPECT_EQ(off, 0) << "pixel channels that differ by more than 3";
        }

        void RenderFrame()
        {
            Renderer::UpdateAllRenderers();
            m_RenderManager->RenderCameras();
            glFinish();
        }

        static std::array<int, 3> Pixel(const Vector3f& screen)
        {
            uint8_t rgba[4];
            glReadPixels(int(screen.x), int(screen.y), 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
            return { rgba[0], rgba[1], rgba[2] };
        }

        // Each face of the cube shows albedo x (ambient + light x n.l), where the ambient the shaders see
        // is half the render settings' colour; the background keeps the clear colour.
        void ExpectLambertCube(const char* shaderName, int renderingPath)
        {
            const ColorRGBA32 texel(200, 180, 120, 255);
            const ColorRGBAf tint(1.0F, 0.9F, 0.8F, 1.0F);
            Material* material = MakeMaterial(shaderName, texel, tint);
            ASSERT_NE(material, nullptr);
            // Without a highlight, so the fixed-function pass lights by Lambert alone.
            material->SetColor(PropertyName("_SpecColor"), ColorRGBAf(0, 0, 0, 0));
            MakeCube(material);
            const Vector3f view = Normalize(Vector3f(1, 1, -1));
            Camera& camera = MakeOrthographicCamera(view);
            const Vector3f lightDirection = Normalize(Vector3f(-0.3F, -0.8F, 0.5F));
            const ColorRGBAf lightColor(1.0F, 0.9F, 0.7F, 1);
            MakeSun(lightDirection, lightColor, 0.8F);
            const ColorRGBAf ambient(0.4F, 0.3F, 0.2F, 1);
            m_Settings->SetAmbientLight(ambient);
            camera.SetRenderingPath(renderingPath);
            ASSERT_EQ(camera.CalculateRenderingPath(), renderingPath);

            RenderFrame();

            const float albedo[3] = { texel.r / 255.0F * tint.r, texel.g / 255.0F * tint.g, texel.b / 255.0F * tint.b };
            const float ambientSeen[3] = { ambient.r * 0.5F, ambient.g * 0.5F, ambient.b * 0.5F };
            const float light[3] = { lightColor.r * 0.8F, lightColor.g * 0.8F, lightColor.b * 0.8F };
            for (const Vector3f& normal : kFaceNormals)
            {
                const float lambert = std::max(0.0F, Dot(normal, -lightDirection));
                const Vector3f screen = camera.WorldToScreenPoint(normal * 0.5F);
                const std::array<int, 3> drawn = Pixel(screen);
                for (int i = 0; i < 3; ++i)
                {
                    const float expected = std::min(1.0F, albedo[i] * (ambientSeen[i] + light[i] * lambert));
                    EXPECT_NEAR(drawn[i], expected * 255, 2) << shaderName << ": channel " << i << " of the face "
                                                             << normal.x << ", " << normal.y << ", " << normal.z;
                }
            }
            EXPECT_EQ(Pixel(Vector3f(1, 1, 0)), (std::array<int, 3> { 0, 0, 0 }))
                << "the corner shows the clear colour";
        }

        PathNamePersistentManager m_Manager { 2 };
        BuiltinResourceManager m_Table;
        BuildSettings* m_BuildSettings = nullptr;
        QualitySettings* m_Quality = nullptr;
    };

    const char* ShaderOfPath(int renderingPath) { return renderingPath == 0 ? "VertexLit" : "Diffuse"; }

    // The ES 2.0 device, counting the times its cached state is dropped.
    class InvalidationCountingDevice : public GfxDeviceGLES20
    {
    public:
        void InvalidateState() override
        {
            ++invalidations;
            GfxDeviceGLES20::InvalidateState();
        }
        int invalidations = 0;
    };

    class VertexLitDeviceStateTests : public RenderPixelTests
    {
    protected:
        static void SetUpTestSuite()
        {
            host::SurfaceRequest request;
            request.width = kRenderSize;
            request.height = kRenderSize;
            request.apis = { 2 };
            std::string error;
            s_Surface = host::CreateGLSurface(request, error);
            ASSERT_NE(s_Surface, nullptr) << error;
            KeepGLDriverLoaded();
            testing::internal::CaptureStdout();
            // As the device's own factory does: an earlier suite may have left the 1.1 device's caps.
            gGraphicsCaps.InitGLES20();
            s_Device = new InvalidationCountingDevice();
            testing::internal::GetCapturedStdout();
            SetGfxDevice(s_Device);
        }

        static int Invalidations() { return static_cast<InvalidationCountingDevice*>(s_Device)->invalidations; }
    };
}

// Lightmaps are bound outside the device's state cache, so the vertex-lit loop drops the cached state
// where the lightmap index changes from one draw to the next, and only there.
TEST_F(VertexLitDeviceStateTests, TheCachedStateIsDroppedWhereTheLightmapIndexChanges)
{
    Material* material = MakeMaterial("VertexLit", ColorRGBA32(200, 180, 120, 255), ColorRGBAf(1, 1, 1, 1));
    ASSERT_NE(material, nullptr);
    MeshRenderer& first = MakeCube(material);
    MeshRenderer& second = MakeCube(material);
    second.GetGameObject().QueryComponent<Transform>()->SetPosition(Vector3f(0.6F, 0, 0));
    MakeOrthographicCamera(Vector3f(0, 0, -1)).SetRenderingPath(0);
    struct Case
    {
        int firstIndex, secondIndex, dropped;
    };
    const Case cases[] = { { 255, 255, 0 }, { 3, 255, 1 }, { 3, 3, 0 }, { 2, 5, 1 } };
    RenderFrame();
    const int before = Invalidations();
    RenderFrame();
    const int perFrame = Invalidations() - before;
    for (const Case& c : cases)
    {
        first.SetLightmapIndex(c.firstIndex);
        second.SetLightmapIndex(c.secondIndex);
        const int start = Invalidations();
        RenderFrame();
        EXPECT_EQ(Invalidations() - start - perFrame, c.dropped) << c.firstIndex << " then " << c.secondIndex;
    }
}

// Forward rendering on "Diffuse": the sun lights the base pass per pixel.
TEST_F(RenderPixelTests, ForwardLitCubeMatchesLambert) { ExpectLambertCube("Diffuse", 1); }

// Forward "Diffuse" on a renderer that uses light probes: the base pass adds the probes' harmonics,
// here a blue light from above-left projected as the engine takes a directional light, to the sun's
// Lambert and half the ambient. Each face shows the band-limited cosine of the probe light, 2 x its
// colour x 4/17 x (1 + 2c + 5/4 (3c^2 - 1)/2) for c the cosine to the light.
TEST_F(RenderPixelTests, ForwardDiffuseAddsTheLightProbesHarmonics)
{
    LightmapSettings* lightmaps = Track(ProduceTyped<LightmapSettings>());
    lightmaps->Reset();
    lightmaps->SetLightmapsMode(0);
    const Vector3f toProbeLight = Normalize(Vector3f(-1, 2, -2));
    const float probeColor[3] = { 0.05F, 0.1F, 0.2F };
    ProbeCoefficients probe;
    AddDirectionalLightToSH(toProbeLight, probeColor, probe.sh);
    // One cell around the cube, every corner alike, so the blend is that probe wherever it looks.
    Tetrahedron cell;
    for (int i = 0; i < 4; ++i)
        cell.indices[i] = (i + 1) % 4;
    for (int r = 0; r < 3; ++r)
        cell.matrix.e[r][r] = 0.25F;
    LightProbes* probes = Track(ProduceTyped<LightProbes>());
    probes->Reset();
    ASSERT_TRUE(probes->SetData({ Vector3f(-1, -1, -1), Vector3f(3, -1, -1), Vector3f(-1, 3, -1), Vector3f(-1, -1, 3) },
                                std::vector<ProbeCoefficients>(4, probe), { cell }, std::vector<Vector3f>(4)));
    lightmaps->SetLightProbes(probes);
    SetManagerInContext(ManagerContext::kLightmapSettings, lightmaps);

    const ColorRGBA32 texel(200, 180, 120, 255);
    MeshRenderer& cube = MakeCube(MakeMaterial("Diffuse", texel, ColorRGBAf(1, 1, 1, 1)));
    cube.SetUseLightProbes(true);
    const Vector3f view = Normalize(Vector3f(1, 1, -1));
    Camera& camera = MakeOrthographicCamera(view);
    const Vector3f sunDirection = Normalize(Vector3f(-0.3F, -0.8F, 0.5F));
    MakeSun(sunDirection, ColorRGBAf(1.0F, 0.9F, 0.7F, 1), 0.5F);
    const ColorRGBAf ambient(0.4F, 0.3F, 0.2F, 1);
    m_Settings->SetAmbientLight(ambient);
    camera.SetRenderingPath(1);
    RenderFrame();
    SetManagerInContext(ManagerContext::kLightmapSettings, nullptr);

    const float albedo[3] = { texel.r / 255.0F, texel.g / 255.0F, texel.b / 255.0F };
    const float sun[3] = { 0.5F, 0.45F, 0.35F };
    for (const Vector3f& normal : { Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(0, 0, -1) })
    {
        const float c = Dot(normal, toProbeLight);
        const float lobe = 4.0F / 17.0F * (1 + 2 * c + 1.25F * (3 * c * c - 1) / 2);
        const float lambert = std::max(0.0F, Dot(normal, -sunDirection));
        const std::array<int, 3> drawn = Pixel(camera.WorldToScreenPoint(normal * 0.5F));
        for (int i = 0; i < 3; ++i)
        {
            const float light = (&ambient.r)[i] * 0.5F + 2 * probeColor[i] * lobe + sun[i] * lambert;
            EXPECT_NEAR(drawn[size_t(i)], std::min(1.0F, albedo[i] * light) * 255, 2)
                << "channel " << i << " of the face " << normal.x << ", " << normal.y << ", " << normal.z;
        }
    }
}

// The vertex-lit path on "VertexLit": the sun is a fixed-function light of the vertex pass.
TEST_F(RenderPixelTests, VertexLitCubeMatchesLambert) { ExpectLambertCube("VertexLit", 0); }

// A point light without a sun lights the cube in the additive pass: each face centre shows the fogged
// base, fog colour x (1 - f) + albedo x ambient / 2 x f, plus albedo x light x n.l towards the light x
// its attenuation x f, the addition fogged to black. Linear fog runs on the clip-space depth of the
// orthographic camera.
TEST_F(RenderPixelTests, PointLightAddsItsPassFoggedToBlack)
{
    SetPixelLightCount(2);
    const ColorRGBA32 texel(200, 180, 120, 255);
    MakeCube(MakeMaterial("Diffuse", texel, ColorRGBAf(1, 1, 1, 1)));
    const Vector3f view = Normalize(Vector3f(1, 1, -1));
    Camera& camera = MakeOrthographicCamera(view);
    const Vector3f lightPosition(1.5F, 2.5F, -2.0F);
    GameObject& lamp = MakeGameObject("lamp", { "Light" }, lightPosition);
    Light& light = *lamp.QueryComponent<Light>();
    light.SetType(Light::kPoint);
    light.SetRange(30);
    const ColorRGBAf lightColor(0.9F, 0.8F, 0.6F, 1);
    light.SetColor(lightColor);
    const ColorRGBAf ambient(0.4F, 0.3F, 0.2F, 1);
    m_Settings->SetAmbientLight(ambient);
    const ColorRGBAf fogColor(0.2F, 0.6F, 0.9F, 1);
    const float fogStart = -2, fogEnd = 1;
    m_Settings->SetFogColor(fogColor);
    m_Settings->SetFogMode(1);
    m_Settings->SetLinearFogStart(fogStart);
    m_Settings->SetLinearFogEnd(fogEnd);
    m_Settings->SetUseFog(true);
    camera.SetRenderingPath(1);

    RenderFrame();

    const float albedo[3] = { texel.r / 255.0F, texel.g / 255.0F, texel.b / 255.0F };
    const float base[3] = { ambient.r * 0.5F, ambient.g * 0.5F, ambient.b * 0.5F };
    const float fog[3] = { fogColor.r, fogColor.g, fogColor.b };
    const float lit[3] = { lightColor.r, lightColor.g, lightColor.b };
    const float nearClip = 0.1F, farClip = 20;
    for (const Vector3f& normal : kFaceNormals)
    {
        const Vector3f centre = normal * 0.5F;
        const float depth = 5 - Dot(centre, view);
        const float clipZ = (2 * depth - (farClip + nearClip)) / (farClip - nearClip);
        const float f = std::clamp((fogEnd - clipZ) / (fogEnd - fogStart), 0.0F, 1.0F);
        const float lambert = std::max(0.0F, Dot(normal, Normalize(lightPosition - centre)));
        // Well inside the range: 1 / (1 + 25 (d / range)^2).
        const float atten = 1 / (1 + 25 * SqrMagnitude(lightPosition - centre) / (30 * 30));
        const std::array<int, 3> drawn = Pixel(camera.WorldToScreenPoint(centre));
        for (int i = 0; i < 3; ++i)
        {
            const float expected =
                std::min(1.0F, fog[i] * (1 - f) + albedo[i] * base[i] * f + albedo[i] * lit[i] * lambert * atten * f);
            EXPECT_NEAR(drawn[i], expected * 255, 3)
                << "channel " << i << " of the face " << normal.x << ", " << normal.y << ", " << normal.z;
        }
    }
}

// The additive pass of a point light straight over the cube's top face falls off as the vertex lights
// do: 1 / (1 + 25 x) for x = (distance / range)^2, faded out over the last fifth of the range (from
// x = 0.64) to nothing at it, where full strength would show the light's whole colour.
TEST_F(RenderPixelTests, PointLightsAddPassFallsOffToNothingAtItsRange)
{
    SetPixelLightCount(2);
    const ColorRGBA32 texel(200, 180, 120, 255);
    MakeCube(MakeMaterial("Diffuse", texel, ColorRGBAf(1, 1, 1, 1)));
    const Vector3f view = Normalize(Vector3f(1, 1, -1));
    Camera& camera = MakeOrthographicCamera(view);
    const ColorRGBAf ambient(0.2F, 0.2F, 0.2F, 1);
    m_Settings->SetAmbientLight(ambient);
    camera.SetRenderingPath(1);
    GameObject& lamp = MakeGameObject("lamp", { "Light" }, Vector3f(0, 0, 0));
    Light& light = *lamp.QueryComponent<Light>();
    light.SetType(Light::kPoint);
    const float range = 5;
    light.SetRange(range);
    light.SetIntensity(1);
    const ColorRGBAf lightColor(0.9F, 0.8F, 0.6F, 1);
    light.SetColor(lightColor);
    struct Case
    {
        float x, atten;
    };
    const Case cases[] = { { 0.04F, 0.5F }, { 0.36F, 0.1F }, { 0.81F, 0.19F / 0.36F / 21.25F } };
    const Vector3f top(0, 0.5F, 0);
    const float albedo[3] = { texel.r / 255.0F, texel.g / 255.0F, texel.b / 255.0F };
    for (const Case& c : cases)
    {
        lamp.QueryComponent<Transform>()->SetPosition(top + Vector3f(0, range * std::sqrt(c.x), 0));
        RenderFrame();
        const std::array<int, 3> drawn = Pixel(camera.WorldToScreenPoint(top));
        for (int i = 0; i < 3; ++i)
        {
            const float expected = albedo[i] * ((&ambient.r)[i] * 0.5F + (&lightColor.r)[i] * c.atten);
            EXPECT_NEAR(drawn[size_t(i)], expected * 255, 2) << "channel " << i << " at x = " << c.x;
        }
    }
}

// Point lights forced per vertex light the base pass at each pixel, 1 / (1 + 25 (d / range)^2) by
// n.l towards each, alike through the variants for one, two and up to four lights.
TEST_F(RenderPixelTests, EachCountOfVertexLightsLightsTheBasePassByTheSameLaw)
{
    const ColorRGBA32 texel(200, 180, 120, 255);
    MakeCube(MakeMaterial("Diffuse", texel, ColorRGBAf(1, 1, 1, 1)));
    const Vector3f view = Normalize(Vector3f(1, 1, -1));
    Camera& camera = MakeOrthographicCamera(view);
    const ColorRGBAf ambient(0.2F, 0.2F, 0.2F, 1);
    m_Settings->SetAmbientLight(ambient);
    camera.SetRenderingPath(1);
    struct Lamp
    {
        Vector3f position;
        ColorRGBAf color;
        float range;
    };
    const Lamp lamps[] = { { Vector3f(1.5F, 1.5F, -1), ColorRGBAf(0.9F, 0.7F, 0.5F, 1), 6 },
                           { Vector3f(-1, 2, -1.5F), ColorRGBAf(0.3F, 0.5F, 0.9F, 1), 5 },
                           { Vector3f(2, -0.2F, 0.3F), ColorRGBAf(0.6F, 0.9F, 0.4F, 1), 4 } };
    const float albedo[3] = { texel.r / 255.0F, texel.g / 255.0F, texel.b / 255.0F };
    for (int count = 1; count <= 3; ++count)
    {
        const Lamp& added = lamps[count - 1];
        Light& light = *MakeGameObject("lamp", { "Light" }, added.position).QueryComponent<Light>();
        light.SetType(Light::kPoint);
        light.SetRenderMode(Light::kRenderNotImportant);
        light.SetRange(added.range);
        light.SetIntensity(1);
        light.SetColor(added.color);
        RenderFrame();
        for (const Vector3f& normal : kFaceNormals)
        {
            const Vector3f centre = normal * 0.5F;
            float lit[3] = { (&ambient.r)[0] * 0.5F, (&ambient.r)[1] * 0.5F, (&ambient.r)[2] * 0.5F };
            for (int j = 0; j < count; ++j)
            {
                const Vector3f to = lamps[j].position - centre;
                const float x = SqrMagnitude(to) / (lamps[j].range * lamps[j].range);
                ASSERT_LT(x, 0.64F) << "each lamp stays where its falloff has not begun to fade";
                const float falloff = std::max(0.0F, Dot(normal, Normalize(to))) / (1 + 25 * x);
                for (int i = 0; i < 3; ++i)
                    lit[i] += (&lamps[j].color.r)[i] * falloff;
            }
            const std::array<int, 3> drawn = Pixel(camera.WorldToScreenPoint(centre));
            for (int i = 0; i < 3; ++i)
                EXPECT_NEAR(drawn[size_t(i)], std::min(1.0F, albedo[i] * lit[i]) * 255, 2)
                    << count << " lights: channel " << i << " of the face " << normal.x << ", " << normal.y << ", "
                    << normal.z;
        }
    }
}

// A second sun past the main light draws in the additive pass at its full colour by n.l, beside the
// main light in the base pass.
TEST_F(RenderPixelTests, ASecondSunAddsItsPass)
{
    SetPixelLightCount(2);
    const ColorRGBA32 texel(200, 180, 120, 255);
    MakeCube(MakeMaterial("Diffuse", texel, ColorRGBAf(1, 1, 1, 1)));
    const Vector3f view = Normalize(Vector3f(1, 1, -1));
    Camera& camera = MakeOrthographicCamera(view);
    const Vector3f mainDirection = Normalize(Vector3f(-0.3F, -0.8F, 0.5F));
    const Vector3f secondDirection = Normalize(Vector3f(-0.6F, -0.2F, 0.7F));
    MakeSun(mainDirection, ColorRGBAf(1.0F, 0.9F, 0.7F, 1), 0.5F);
    MakeSun(secondDirection, ColorRGBAf(0.4F, 0.6F, 1.0F, 1), 0.3F);
    const ColorRGBAf ambient(0.2F, 0.2F, 0.2F, 1);
    m_Settings->SetAmbientLight(ambient);
    camera.SetRenderingPath(1);
    RenderFrame();

    const float albedo[3] = { texel.r / 255.0F, texel.g / 255.0F, texel.b / 255.0F };
    const float main[3] = { 0.5F, 0.45F, 0.35F }, second[3] = { 0.12F, 0.18F, 0.3F };
    for (const Vector3f& normal : kFaceNormals)
    {
        const float mainLambert = std::max(0.0F, Dot(normal, -mainDirection));
        const float secondLambert = std::max(0.0F, Dot(normal, -secondDirection));
        const std::array<int, 3> drawn = Pixel(camera.WorldToScreenPoint(normal * 0.5F));
        for (int i = 0; i < 3; ++i)
        {
            const float light = (&ambient.r)[i] * 0.5F + main[i] * mainLambert + second[i] * secondLambert;
            EXPECT_NEAR(drawn[size_t(i)], std::min(1.0F, albedo[i] * light) * 255, 2)
                << "channel " << i << " of the face " << normal.x << ", " << normal.y << ", " << normal.z;
        }
    }
}

// Turned cubes drawn from their triangle lists, then from the strips Mesh::Optimize makes of them:
// with back faces culled, a strip that dropped, added or flipped a triangle would show, so the two
// frames agree pixel for pixel within llvmpipe's rounding, one draw a cube both times.
TEST_F(RenderPixelTests, OptimizedStripsDrawTheSamePictureAsTheirLists)
{
    Material* material = MakeMaterial("Diffuse", ColorRGBA32(200, 180, 120, 255), ColorRGBAf(1, 1, 1, 1));
    std::vector<MeshRenderer*> cubes;
    for (int i = 0; i < 4; ++i)
    {
        MeshRenderer& cube = MakeCube(material);
        Transform& transform = *cube.GetGameObject().QueryComponent<Transform>();
        transform.SetPosition(Vector3f(float(i % 2) * 1.1F - 0.55F, float(i / 2) * 1.1F - 0.55F, 0));
        transform.SetRotation(AxisAngleToQuaternion(Normalize(Vector3f(1, float(i) - 1.5F, 0.5F)), 0.5F + 0.6F * i));
        transform.SetLocalScale(Vector3f(0.6F, 0.6F, 0.6F));
        cubes.push_back(&cube);
    }
    Camera& camera = MakeOrthographicCamera(Normalize(Vector3f(0.3F, 0.4F, -1)));
    camera.SetRenderingPath(1);
    MakeSun(Normalize(Vector3f(-0.3F, -0.8F, 0.5F)), ColorRGBAf(1.0F, 0.9F, 0.7F, 1), 0.8F);
    m_Settings->SetAmbientLight(ColorRGBAf(0.4F, 0.3F, 0.2F, 1));

    GfxDeviceStats::Counters& counters = GetGfxDevice().GetFrameStats().counters;
    auto frame = [&](int& draws) {
        const int before = counters.drawCalls;
        RenderFrame();
        draws = counters.drawCalls - before;
        return ReadSurface();
    };
    int listDraws = 0, stripDraws = 0;
    const std::vector<uint8_t> lists = frame(listDraws);
    for (MeshRenderer* cube : cubes)
    {
        cube->GetSharedMesh()->Optimize();
        ASSERT_NE(cube->GetSharedMesh()->GetSubMesh(0).isTriStrip, 0U);
    }
    const std::vector<uint8_t> strips = frame(stripDraws);

    int off = 0, lit = 0;
    for (size_t i = 0; i < lists.size(); ++i)
    {
        off += std::abs(int(lists[i]) - int(strips[i])) > 3;
        lit += i % 4 == 0 && lists[i] > 20;
    }
    EXPECT_GT(lit, kRenderSize * kRenderSize / 8) << "the cubes cover part of the surface";
    EXPECT_EQ(off, 0) << "pixel channels that differ by more than 3";
    EXPECT_GT(listDraws, 0);
    EXPECT_EQ(stripDraws, listDraws) << "strips batch as their lists do";
}

// Cubes drawn as triangle lists or strips (the first parameter) through a loop (the second, the rendering
// path), seen from z = -5 under a warm sun and ambient.
class BatchPixelTests : public RenderPixelTests, public testing::WithParamInterface<std::tuple<bool, int>>
{
protected:
    void LightTheCubes(int path)
    {
        Camera& camera = MakeOrthographicCamera(Vector3f(0, 0, -1));
        camera.SetRenderingPath(path);
        MakeSun(Normalize(Vector3f(-0.3F, -0.8F, 0.5F)), ColorRGBAf(1.0F, 0.9F, 0.7F, 1), 0.8F);
        m_Settings->SetAmbientLight(ColorRGBAf(0.4F, 0.3F, 0.2F, 1));
    }
};

// Cubes turned, scaled and one mirrored, drawn one by one and then statically batched as the batching
// script does it (one combined mesh, each renderer drawing its sub-mesh from it): the two frames agree
// pixel for pixel within llvmpipe's rounding, and the batched frame takes one draw for all.
// Both as triangle lists and as strips (the cubes' mesh optimised), which the batch joins, through the
// forward and the vertex-lit loop.
class StaticBatchPixelTests : public BatchPixelTests
{
};

TEST_P(StaticBatchPixelTests, StaticallyBatchedCubesDrawTheSamePictureInOneDraw)
{
    const auto [strips, path] = GetParam();
    Material* material = MakeMaterial(ShaderOfPath(path), ColorRGBA32(200, 180, 120, 255), ColorRGBAf(1, 1, 1, 1));
    std::vector<MeshRenderer*> cubes;
    for (int i = 0; i < 6; ++i)
    {
        MeshRenderer& cube = MakeCube(material);
        Transform& transform = *cube.GetGameObject().QueryComponent<Transform>();
        transform.SetPosition(Vector3f(float(i % 3) * 0.8F - 0.8F, float(i / 3) * 0.9F - 0.45F, 0));
        transform.SetRotation(AxisAngleToQuaternion(Normalize(Vector3f(1, float(i), 0.5F)), 0.4F * float(i)));
        transform.SetLocalScale(i == 4 ? Vector3f(-0.5F, 0.4F, 0.45F) : Vector3f(0.4F, 0.3F + 0.05F * i, 0.4F));
        if (strips)
            cube.GetSharedMesh()->Optimize();
        cubes.push_back(&cube);
    }
    LightTheCubes(path);

    // One by one: the small cubes would otherwise join dynamic batches.
    SetDynamicBatching(false);
    int separateDraws = 0, batchedDraws = 0;
    const std::vector<uint8_t> separate = FramePixels(separateDraws);

    std::vector<MeshInstance> meshes;
    std::vector<SubMeshInstance> subsets;
    int vertexOffset = 0;
    for (MeshRenderer* cube : cubes)
    {
        Transform& transform = *cube->GetGameObject().QueryComponent<Transform>();
        MeshInstance instance;
        instance.mesh = cube->GetSharedMesh();
        instance.transform = transform.GetLocalToWorldMatrix();
        meshes.push_back(instance);
        const Vector3f scale = transform.GetWorldScaleLossy();
        subsets.push_back({ instance.mesh, vertexOffset, 0, ((scale.x < 0) != (scale.y < 0)) != (scale.z < 0) });
        vertexOffset += int(instance.mesh->GetVertexCount());
    }
    Mesh* combined = Track(ProduceTyped<Mesh>());
    combined->Reset();
    combined->AwakeAfterLoad(kAwakeAfterCopy);
    CombineVertices(meshes, "Combined Mesh", *combined);
    CombineIndices(subsets, strips, *combined);
    ASSERT_EQ(combined->GetSubMesh(0).isTriStrip != 0, strips);
    for (size_t k = 0; k < cubes.size(); ++k)
    {
        cubes[k]->GetGameObject().QueryComponent<MeshFilter>()->SetSharedMesh(combined);
        cubes[k]->SetSubsetIndex(0, int(k));
        cubes[k]->SetEnabled(false);
        cubes[k]->SetEnabled(true);
        EXPECT_EQ(cubes[k]->GetStaticBatchIndex(), combined->GetInstanceID());
    }
    const std::vector<uint8_t> batched = FramePixels(batchedDraws);

    ExpectSamePicture(separate, batched);
    EXPECT_EQ(separateDraws, 6);
    EXPECT_EQ(batchedDraws, 1);
}
INSTANTIATE_TEST_SUITE_P(ListsAndStripsOfBothLoops, StaticBatchPixelTests,
                         testing::Combine(testing::Bool(), testing::Values(0, 1)));

// Nine small cubes in three kinds of transform (a uniform scale, a non-uniform one, and a mirroring
// one), each kind at its own depth, drawn one by one and then with dynamic batching: each kind's
// cubes join one batch transformed on the CPU, with renormalised normals and the mirrored winding,
// and the picture stays the same. As triangle lists and as strips, through both loops.
class DynamicBatchPixelTests : public BatchPixelTests
{
};

TEST_P(DynamicBatchPixelTests, DynamicallyBatchedCubesDrawTheSamePictureInOneDrawAKind)
{
    const auto [strips, path] = GetParam();
    Material* material = MakeMaterial(ShaderOfPath(path), ColorRGBA32(200, 180, 120, 255), ColorRGBAf(1, 1, 1, 1));
    material->SetColor(PropertyName("_SpecColor"), ColorRGBAf(0, 0, 0, 0));
    for (int i = 0; i < 9; ++i)
    {
        MeshRenderer& cube = MakeCube(material);
        Transform& transform = *cube.GetGameObject().QueryComponent<Transform>();
        const int kind = i % 3;
        transform.SetPosition(
            Vector3f(float(i / 3) * 0.8F - 0.8F, float(kind) * 0.8F - 0.8F, float(kind) * 0.5F + float(i) * 0.01F));
        transform.SetRotation(AxisAngleToQuaternion(Normalize(Vector3f(1, float(i), 0.5F)), 0.3F + 0.4F * float(i)));
        const Vector3f scales[3] = { Vector3f(0.35F, 0.35F, 0.35F), Vector3f(0.3F, 0.45F, 0.35F),
                                     Vector3f(-0.4F, 0.3F, 0.35F) };
        transform.SetLocalScale(scales[kind]);
        if (strips)
            cube.GetSharedMesh()->Optimize();
    }
    LightTheCubes(path);

    SetDynamicBatching(false);
    int separateDraws = 0, batchedDraws = 0;
    const std::vector<uint8_t> separate = FramePixels(separateDraws);
    SetDynamicBatching(true);
    const std::vector<uint8_t> batched = FramePixels(batchedDraws);

    ExpectSamePicture(separate, batched);
    EXPECT_EQ(separateDraws, 9);
    EXPECT_EQ(batchedDraws, 3);
}
INSTANTIATE_TEST_SUITE_P(ListsAndStripsOfBothLoops, DynamicBatchPixelTests,
                         testing::Combine(testing::Bool(), testing::Values(0, 1)));

// A camera asked for a depth texture draws its opaque objects' depth into one before its own draw
// and publishes it as "_CameraDepthTexture": shown on the screen afterwards, the cube's front face
// holds the depth buffer's value for its distance, the background the cleared far value.
TEST_F(RenderPixelTests, ADepthTextureHoldsTheDepthOfTheOpaqueObjects)
{
    GetBuiltinResourceManager().InitializeDefaultResources();
    InitializeRenderBufferManager();
    MakeCube(MakeMaterial("Diffuse", ColorRGBA32(255, 255, 255, 255), ColorRGBAf(1, 1, 1, 1)));
    const Vector3f from(0, 0, -1);
    Camera& camera = MakeOrthographicCamera(from);
    camera.SetDepthTextureMode(Camera::kDepthTextureModeDepth);
    RenderFrame();

    Material* show = Track(Material::CreateMaterialFromSource(R"(Shader "Show Depth" { SubShader { Pass {
        ZTest Always Cull Off ZWrite Off Fog { Mode Off }
        Program "vp" { SubProgram "gles " {
            Bind "vertex" Vertex
            Bind "texcoord" TexCoord0
            "!!GLES
#ifdef VERTEX
uniform highp mat4 glstate_matrix_mvp;
attribute highp vec4 _glesVertex;
attribute highp vec4 _glesMultiTexCoord0;
varying highp vec2 uv;
void main() { gl_Position = glstate_matrix_mvp * _glesVertex; uv = _glesMultiTexCoord0.xy; }
#endif
#ifdef FRAGMENT
precision highp float;
uniform sampler2D _CameraDepthTexture;
varying highp vec2 uv;
void main() { gl_FragColor = vec4(texture2D(_CameraDepthTexture, uv).rrr, 1.0); }
#endif
"
        } }
    } } })",
                                                              0));
    ASSERT_NE(show, nullptr);
    RenderTexture::SetActive(nullptr);
    GetGfxDevice().SetViewport(0, 0, kRenderSize, kRenderSize);
    ImageFilters::Blit(nullptr, nullptr, *show, -1, true);
    glFinish();

    // Orthographic: the depth buffer holds the distance's share of the clip range, linearly.
    const float nearClip = 0.1F, farClip = 20, distance = 5 - 0.5F;
    const float depth = (distance - nearClip) / (farClip - nearClip);
    EXPECT_NEAR(Pixel(camera.WorldToScreenPoint(Vector3f(0, 0, -0.5F)))[0], depth * 255, 2) << "the cube's face";
    EXPECT_EQ(Pixel(Vector3f(1, 1, 0))[0], 255) << "the cleared far value";
    EXPECT_EQ(GetRenderBufferManager().GetTakenCount(), 0u) << "the depth texture went back to the pool";
    CleanupRenderBufferManager();
}

// Texture coordinates generated from object-space positions need each cube's own matrix: with
// dynamic batching on, the loop draws the cubes one by one, and the picture is that of batching off.
TEST_F(RenderPixelTests, TextureCoordinatesFromPositionsKeepTheCubesApart)
{
    Material* material = Track(Material::CreateMaterialFromSource(R"(Shader "Test/ObjectLinear" {
	Properties { _MainTex ("Base", 2D) = "white" { TexGen ObjectLinear } }
	SubShader { Pass { SetTexture [_MainTex] { combine texture } } }
})",
                                                                  0));
    ASSERT_NE(material, nullptr);
    Texture2D* checker = Track(ProduceTyped<Texture2D>());
    checker->Reset();
    ASSERT_TRUE(checker->InitTexture(2, 2, kTexFormatRGBA32, 0, 1));
    const ColorRGBA32 texels[4] = { ColorRGBA32(250, 40, 40, 255), ColorRGBA32(40, 250, 40, 255),
                                    ColorRGBA32(40, 40, 250, 255), ColorRGBA32(250, 250, 40, 255) };
    ASSERT_TRUE(checker->SetPixels32(0, texels, 4));
    checker->UpdateImageData();
    material->SetTexture(PropertyName("_MainTex"), checker);
    for (int i = 0; i < 3; ++i)
    {
        MeshRenderer& cube = MakeCube(material);
        Transform& transform = *cube.GetGameObject().QueryComponent<Transform>();
        transform.SetPosition(Vector3f(float(i) * 0.75F - 0.75F, 0.2F * float(i) - 0.2F, float(i) * 0.1F));
        transform.SetRotation(AxisAngleToQuaternion(Normalize(Vector3f(1, 1, 0)), 0.5F * float(i)));
    }
    MakeOrthographicCamera(Vector3f(0, 0, -1)).SetRenderingPath(1);

    SetDynamicBatching(false);
    int separateDraws = 0, batchingOnDraws = 0;
    const std::vector<uint8_t> separate = FramePixels(separateDraws);
    SetDynamicBatching(true);
    const std::vector<uint8_t> batchingOn = FramePixels(batchingOnDraws);

    ExpectSamePicture(separate, batchingOn);
    EXPECT_EQ(separateDraws, 3);
    EXPECT_EQ(batchingOnDraws, 3);
}

// The batcher's limits, counted in draw calls of one MeshRenderer::RenderMultiple run under a pass
// reading one channel or three: what a dynamic batch takes of each mesh (channels x vertices at most
// 900) and in all (32,000 indices, and no more vertices than 16-bit indices reach), and where a static
// run of one combined mesh's sub-meshes ends (49,152 indices).
TEST_F(RenderPixelTests, BatchRunsStopAtTheirLimits)
{
    struct Case
    {
        const char* what;
        uint32_t vertices, indices; // each mesh or sub-mesh
        int channels, meshes;
        bool combined;
        int draws;
    } cases[] = {
        { "300 vertices under three channels join", 300, 36, 3, 2, false, 1 },
        { "301 vertices under three channels do not", 301, 36, 3, 2, false, 2 },
        { "900 vertices under one channel join", 900, 36, 1, 2, false, 1 },
        { "901 vertices under one channel do not", 901, 36, 1, 2, false, 2 },
        { "two meshes of 15,996 indices fit 32,000", 300, 15996, 3, 2, false, 1 },
        { "two meshes of 15,999 indices do not", 300, 15999, 3, 2, false, 2 },
        { "72 meshes of 900 vertices fit 16-bit indices, the 73rd draws alone", 900, 3, 1, 73, false, 2 },
        { "three sub-meshes of 16,380 indices fit 49,152", 300, 16380, 3, 3, true, 1 },
        { "three sub-meshes of 16,383 indices do not", 300, 16383, 3, 3, true, 2 },
    };
    Material* material = MakeMaterial("Diffuse", ColorRGBA32(255, 255, 255, 255), ColorRGBAf(1, 1, 1, 1));
    ASSERT_NE(material, nullptr);
    const int subShader = material->GetShader()->GetRuntimeShader().GetActiveSubShaderIndex(ZudiziDer::kPathForward);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::vector<Vector3f> positions(c.vertices), normals(c.vertices, Vector3f(0, 0, -1));
        std::vector<float> uv(c.vertices * 2, 0.5F);
        for (uint32_t v = 0; v < c.vertices; ++v)
            positions[v] = Vector3f(float(v % 7) * 0.01F, float(v % 5) * 0.01F, 0);
        // The last index reaches the last vertex, so each sub-mesh spans all of them.
        std::vector<uint16_t> indices(c.indices);
        for (uint32_t i = 0; i < c.indices; ++i)
            indices[i] = uint16_t(i + 1 == c.indices ? c.vertices - 1 : i % c.vertices);
        auto newMesh = [&](int subMeshes) {
            Mesh* mesh = Track(ProduceTyped<Mesh>());
            mesh->Reset();
            mesh->AwakeAfterLoad(kAwakeAfterCopy);
            const uint32_t count = c.vertices * uint32_t(subMeshes);
            std::vector<Vector3f> p, n;
            std::vector<float> t;
            for (int k = 0; k < subMeshes; ++k)
            {
                p.insert(p.end(), positions.begin(), positions.end());
                n.insert(n.end(), normals.begin(), normals.end());
                t.insert(t.end(), uv.begin(), uv.end());
            }
            mesh->SetVertices(p.data(), count);
            mesh->SetNormals(n.data(), count);
            mesh->SetUv(0, t.data(), count);
            mesh->SetSubMeshCount(uint32_t(subMeshes));
            for (int k = 0; k < subMeshes; ++k)
            {
                std::vector<uint16_t> shifted(indices);
                for (uint16_t& index : shifted)
                    index = uint16_t(index + k * int(c.vertices));
                EXPECT_TRUE(mesh->SetIndices(shifted.data(), c.indices, uint32_t(k), kIndicesSource16Bit));
            }
            mesh->RecalculateBounds(true);
            return mesh;
        };
        Mesh* combined = c.combined ? newMesh(c.meshes) : nullptr;
        std::vector<BatchInstance> instances;
        for (int k = 0; k < c.meshes; ++k)
        {
            MeshRenderer& renderer = MakeCube(material);
            renderer.GetGameObject().QueryComponent<MeshFilter>()->SetSharedMesh(c.combined ? combined : newMesh(1));
            if (c.combined)
                renderer.SetSubsetIndex(0, k);
            instances.push_back({ Matrix4x4f::identity, &renderer, c.combined ? k : 0, 0 });
        }
        ChannelAssigns channels;
        channels.Bind(kShaderChannelVertex, kVertexCompVertex);
        if (c.channels == 3)
        {
            channels.Bind(kShaderChannelNormal, kVertexCompNormal);
            channels.Bind(kShaderChannelTexCoord0, kVertexCompTexCoord0);
        }
        ASSERT_NE(material->SetPassWithShader(0, material->GetShader(), subShader), nullptr);
        GfxDeviceStats::Counters& counters = GetGfxDevice().GetFrameStats().counters;
        const int before = counters.drawCalls;
        {
            LogCapture log;
            MeshRenderer::RenderMultiple(instances.data(), instances.size(), channels);
            EXPECT_EQ(log.Count(), 0u) << "no batch refuses a mesh";
        }
        EXPECT_EQ(counters.drawCalls - before, c.draws);
    }
}
