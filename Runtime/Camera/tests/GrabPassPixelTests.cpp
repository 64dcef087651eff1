#include "Runtime/Camera/GrabPasses.h"
#include "Runtime/Camera/tests/TrackingCameraScene.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Mesh/MeshFilter.h"
#include "Runtime/Filters/Mesh/MeshRenderer.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "External/zudizider/Library/PropertySheet.h"
#include <GLES2/gl2.h>
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

using ZudiziDer::FastPropertyName;

namespace
{
    const int kGrabSize = 64;
    typedef std::array<int, 3> RGB;

    const char kUnlitShader[] = R"(Shader "Test/Unlit" {
	Properties { _MainTex ("Base", 2D) = "white" {} }
	SubShader { Pass { Cull Off SetTexture [_MainTex] { combine texture } } }
})";

    // The image behind the quad, inverted: the grab pass publishes it with coordinates generated from
    // the camera's clip space, so a fixed-function stage samples the pixel under each fragment.
    const char kInvertShader[] = R"(Shader "Test/InvertBehind" {
	SubShader { Tags { "Queue" = "Transparent" }
		GrabPass { }
		Pass { Cull Off ZWrite Off SetTexture [_GrabTexture] { combine one - texture } }
	}
})";
    const char kNamedInvertShader[] = R"(Shader "Test/InvertBehindNamed" {
	SubShader { Tags { "Queue" = "Transparent" }
		GrabPass { "_Behind" }
		Pass { Cull Off ZWrite Off SetTexture [_Behind] { combine one - texture } }
	}
})";

    // The image behind, shifted by _Shift in screen units: the program works out its screen position
    // from its clip-space position.
    const char kRefractShader[] = R"(Shader "Test/Refract" {
	Properties { _Shift ("Shift", Vector) = (0, 0, 0, 0) }
	SubShader { Tags { "Queue" = "Transparent" }
		GrabPass { "_Refracted" }
		Pass { Cull Off ZWrite Off
			Program "vp" { SubProgram "gles " {
				Bind "vertex" Vertex
				"!!GLES
#ifdef VERTEX
uniform highp mat4 glstate_matrix_mvp;
attribute highp vec4 _glesVertex;
varying highp vec4 screen;
void main() { gl_Position = glstate_matrix_mvp * _glesVertex; screen = gl_Position; }
#endif
#ifdef FRAGMENT
precision highp float;
uniform sampler2D _Refracted;
uniform vec4 _Shift;
varying highp vec4 screen;
void main() { gl_FragColor = texture2D(_Refracted, screen.xy / screen.w * 0.5 + 0.5 + _Shift.xy); }
#endif"
			} }
		}
	}
})";

    FastPropertyName Name(const char* text)
    {
        FastPropertyName name;
        name.Init(text);
        return name;
    }

    // A square in the z = depth plane, facing the camera on the negative z side.
    void BuildSquare(Mesh& mesh, float halfSize, float depth)
    {
        const Vector3f positions[4] = { Vector3f(-halfSize, -halfSize, depth), Vector3f(halfSize, -halfSize, depth),
                                        Vector3f(halfSize, halfSize, depth), Vector3f(-halfSize, halfSize, depth) };
        const Vector3f normals[4] = { Vector3f(0, 0, -1), Vector3f(0, 0, -1), Vector3f(0, 0, -1), Vector3f(0, 0, -1) };
        const float uv[8] = { 0, 0, 1, 0, 1, 1, 0, 1 };
        const uint16_t indices[6] = { 0, 1, 2, 0, 2, 3 };
        mesh.SetVertices(positions, 4);
        mesh.SetNormals(normals, 4);
        mesh.SetUv(0, uv, 4);
        mesh.SetIndices(indices, 6, 0, kIndicesSource16Bit);
        mesh.RecalculateBounds(true);
    }

    // The background shows several colours, so a grab placed wrongly shows.
    void ExpectVaried(const std::vector<RGB>& background)
    {
        std::vector<RGB> distinct(background);
        std::sort(distinct.begin(), distinct.end());
        distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
        ASSERT_GE(distinct.size(), 16U) << "the background's cells";
    }

    // Squares with grab-pass materials over a background of 4 x 4 coloured cells, through an
    // orthographic camera on the 64 x 64 headless surface (llvmpipe). Each frame is compared with the
    // background alone, drawn first.
    template<int Api>
    class GrabPassScene : public TrackingCameraScene<kGrabSize>
    {
    protected:
        static void SetUpTestSuite()
        {
            StartDevice(Api);
            InitializeRenderBufferManager();
        }

        static void TearDownTestSuite()
        {
            CleanupRenderBufferManager();
            HeadlessCameraScene<kGrabSize>::TearDownTestSuite();
        }

        void SetUp() override
        {
            ASSERT_NO_FATAL_FAILURE(TrackingCameraScene::SetUp());
            m_Camera = &MakeCamera("camera", Vector3f(0, 0, -5));
            m_Camera->SetOrthographic(true);
            m_Camera->SetOrthographicSize(1);
            m_Camera->SetNear(0.1F);
            m_Camera->SetFar(20);
            m_Camera->SetClearFlags(Camera::kSolidColor);
            m_Camera->SetBackgroundColor(ColorRGBAf(0, 0, 0, 1));
            Material* background = MakeMaterial(kUnlitShader);
            ASSERT_NE(background, nullptr);
            background->SetTexture(Name("_MainTex"), GridTexture());
            MakeSquare(background, 1.5F, 1, Vector3f(0, 0, 0));
        }

        Material* MakeMaterial(const char* source)
        {
            Material* material = Track(Material::CreateMaterialFromSource(source, 0));
            EXPECT_NE(material, nullptr);
            if (material != nullptr)
            {
                EXPECT_TRUE(material->GetShader()->IsSupported()) << material->GetShader()->GetName();
            }
            return material;
        }

        // Red grows with x, green with y, blue falls with x; sampled nearest.
        Texture2D* GridTexture()
        {
            Texture2D* texture = Track(ProduceTyped<Texture2D>());
            texture->Reset();
            EXPECT_TRUE(texture->InitTexture(4, 4, kTexFormatRGBA32, 0, 1));
            ColorRGBA32 colors[16];
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 4; ++x)
                    colors[y * 4 + x] =
                        ColorRGBA32(uint8_t(30 + 60 * x), uint8_t(20 + 70 * y), uint8_t(220 - 50 * x), 255);
            EXPECT_TRUE(texture->SetPixels32(0, colors, 16));
            texture->SetFilterMode(kTexFilterNearest);
            texture->UpdateImageData();
            return texture;
        }

        MeshRenderer& MakeSquare(Material* material, float halfSize, float depth, const Vector3f& position)
        {
            Mesh* mesh = Track(ProduceTyped<Mesh>());
            mesh->Reset();
            mesh->AwakeAfterLoad(kAwakeAfterCopy);
            BuildSquare(*mesh, halfSize, depth);
            GameObject& square = MakeGameObject("square", { "MeshFilter", "MeshRenderer" }, position);
            square.QueryComponent<MeshFilter>()->SetSharedMesh(mesh);
            MeshRenderer& renderer = *square.QueryComponent<MeshRenderer>();
            renderer.SetMaterialCount(1);
            renderer.SetMaterial(material, 0);
            return renderer;
        }

        std::vector<RGB> RenderFrame()
        {
            Renderer::UpdateAllRenderers();
            m_RenderManager->RenderCameras();
            glFinish();
            const std::vector<uint8_t> rgba = ReadSurface();
            std::vector<RGB> pixels(kGrabSize * kGrabSize);
            for (int i = 0; i < kGrabSize * kGrabSize; ++i)
                pixels[i] = { rgba[i * 4], rgba[i * 4 + 1], rgba[i * 4 + 2] };
            return pixels;
        }

        // The screen rectangle (x0, y0, x1, y1) of a square of the half size at the position.
        std::array<float, 4> ScreenRect(const Vector3f& position, float halfSize) const
        {
            const Vector3f a = m_Camera->WorldToScreenPoint(position - Vector3f(halfSize, halfSize, 0));
            const Vector3f b = m_Camera->WorldToScreenPoint(position + Vector3f(halfSize, halfSize, 0));
            return { a.x, a.y, b.x, b.y };
        }

        // Whether the pixel centre lies inside the rectangle by more than a pixel, or outside by more.
        static bool Inside(const std::array<float, 4>& r, int x, int y, float margin)
        {
            const float cx = x + 0.5F, cy = y + 0.5F;
            return cx > r[0] + margin && cx < r[2] - margin && cy > r[1] + margin && cy < r[3] - margin;
        }

        static RGB Inverted(const RGB& c) { return { 255 - c[0], 255 - c[1], 255 - c[2] }; }

        static void ExpectNear(const RGB& drawn, const RGB& expected, int x, int y, const char* what)
        {
            for (int i = 0; i < 3; ++i)
                EXPECT_NEAR(drawn[i], expected[i], 2) << what << " at " << x << ", " << y << ", channel " << i;
        }

        // One square, then two overlapping ones, of an unnamed and of a named grab pass.
        void ExpectInvertingSquares()
        {
            struct Case
            {
                const char* what;
                const char* shader;
                bool second;
                bool overlapInverted;
            };
            const Case cases[] = {
                { "one unnamed grab", kInvertShader, false, true },
                { "two unnamed grabs", kInvertShader, true, false },
                { "two grabs of one name", kNamedInvertShader, true, true },
            };
            const std::vector<RGB> background = RenderFrame();
            ExpectVaried(background);
            const Vector3f first(-0.2F, -0.1F, 0), second(0.25F, 0.2F, 0);
            const float halfSize = 0.4F;
            for (const Case& c : cases)
            {
                Material* material = MakeMaterial(c.shader);
                ASSERT_NE(material, nullptr);
                std::vector<GameObject*> squares { &MakeSquare(material, halfSize, 0, first).GetGameObject() };
                if (c.second)
                    squares.push_back(
                        &MakeSquare(material, halfSize, 0, second + Vector3f(0, 0, -0.5F)).GetGameObject());
                const std::vector<RGB> drawn = RenderFrame();
                EXPECT_EQ(GetRenderBufferManager().GetTakenCount(), 0U) << c.what;
                const std::array<float, 4> a = ScreenRect(first, halfSize), b = ScreenRect(second, halfSize);
                for (int y = 0; y < kGrabSize; ++y)
                    for (int x = 0; x < kGrabSize; ++x)
                    {
                        const RGB& behind = background[y * kGrabSize + x];
                        const RGB& pixel = drawn[y * kGrabSize + x];
                        const bool inA = Inside(a, x, y, 1), inB = c.second && Inside(b, x, y, 1);
                        const bool outA = !Inside(a, x, y, -1), outB = !c.second || !Inside(b, x, y, -1);
                        if (inA && inB)
                            ExpectNear(pixel, c.overlapInverted ? Inverted(behind) : behind, x, y, c.what);
                        else if ((inA && outB) || (inB && outA))
                            ExpectNear(pixel, Inverted(behind), x, y, c.what);
                        else if (outA && outB)
                            ExpectNear(pixel, behind, x, y, c.what);
                    }
                for (GameObject* square : squares)
                    Destroy(*square);
            }
        }

        Camera* m_Camera = nullptr;
    };

    // On the OpenGL ES 2.0 device, and on the 1.1 device, whose coordinates come from texture matrices.
    class GrabPassPixelTests : public GrabPassScene<2>
    {
    };
    class GrabPassPixelTestsGLES11 : public GrabPassScene<1>
    {
    };

}

// One square inverts what lies behind it; two overlapping squares grab again for an unnamed pass, so
// where they overlap the second undoes the first, but grab once for a named pass, so the overlap shows
// the background inverted once. Every grab texture is back in the pool after the frame.
TEST_F(GrabPassPixelTests, ASquareInvertsTheImageBehindItAndANamedGrabHappensOncePerFrame) { ExpectInvertingSquares(); }

TEST_F(GrabPassPixelTestsGLES11, ASquareInvertsTheImageBehindItAndANamedGrabHappensOncePerFrame)
{
    ExpectInvertingSquares();
}

// A camera drawing into the right half of the surface grabs its own rectangle: the texture is the
// camera's size and its coordinates follow the camera's projection.
TEST_F(GrabPassPixelTests, ACameraOnPartOfTheSurfaceGrabsItsOwnRectangle)
{
    m_Camera->SetNormalizedViewportRect(Rectf(0.5F, 0, 0.5F, 1));
    const std::vector<RGB> background = RenderFrame();
    const float halfSize = 0.3F;
    const Vector3f position(0.1F, 0.2F, 0);
    MakeSquare(MakeMaterial(kInvertShader), halfSize, 0, position);
    const std::vector<RGB> drawn = RenderFrame();
    const std::array<float, 4> onSurface = ScreenRect(position, halfSize);
    ASSERT_GT(onSurface[0], kGrabSize / 2) << "the square lies in the camera's half";
    int inside = 0;
    for (int y = 0; y < kGrabSize; ++y)
        for (int x = kGrabSize / 2; x < kGrabSize; ++x)
        {
            const RGB& behind = background[y * kGrabSize + x];
            if (Inside(onSurface, x, y, 1))
            {
                ExpectNear(drawn[y * kGrabSize + x], Inverted(behind), x, y, "inside");
                ++inside;
            }
            else if (!Inside(onSurface, x, y, -1))
                ExpectNear(drawn[y * kGrabSize + x], behind, x, y, "outside");
        }
    EXPECT_GT(inside, 100);
}

// A program samples the named grab texture through its own screen position, shifted by a quarter of
// the screen to the right: each pixel of the square shows the background a quarter further on.
TEST_F(GrabPassPixelTests, AProgramSamplesTheGrabbedImageShifted)
{
    const std::vector<RGB> background = RenderFrame();
    Material* refract = MakeMaterial(kRefractShader);
    ASSERT_NE(refract, nullptr);
    refract->SetColor(Name("_Shift"), ColorRGBAf(0.25F, 0, 0, 0));
    const float halfSize = 0.35F;
    const Vector3f position(-0.3F, 0, 0);
    MakeSquare(refract, halfSize, 0, position);
    const std::vector<RGB> drawn = RenderFrame();
    const std::array<float, 4> r = ScreenRect(position, halfSize);
    for (int y = 0; y < kGrabSize; ++y)
        for (int x = 0; x < kGrabSize; ++x)
            if (Inside(r, x, y, 1))
                ExpectNear(drawn[y * kGrabSize + x], background[y * kGrabSize + x + kGrabSize / 4], x, y, "shifted");
            else if (!Inside(r, x, y, -1))
                ExpectNear(drawn[y * kGrabSize + x], background[y * kGrabSize + x], x, y, "outside");
}

// Setting a grab pass up grabs through the current camera and returns no channels to draw with;
// before any camera is current it takes no texture at all.
TEST_F(GrabPassPixelTests, AGrabPassGrabsOnlyThroughACurrentCamera)
{
    Material* material = MakeMaterial(kInvertShader);
    ASSERT_NE(material, nullptr);
    ASSERT_EQ(m_RenderManager->GetCurrentCamera(), nullptr);
    EXPECT_EQ(material->SetPass(0, 0), nullptr);
    EXPECT_EQ(GetRenderBufferManager().GetTakenCount(), 0U);

    m_RenderManager->SetCurrentCamera(m_Camera);
    EXPECT_EQ(material->SetPass(0, 0), nullptr);
    EXPECT_EQ(GetRenderBufferManager().GetTakenCount(), 1U);
    EXPECT_EQ(material->SetPass(0, 0), nullptr);
    EXPECT_EQ(GetRenderBufferManager().GetTakenCount(), 1U) << "an unnamed grab replaces the one before";
    ReleaseGrabTextures();
    EXPECT_EQ(GetRenderBufferManager().GetTakenCount(), 0U);
}

// A camera drawing into a render texture smaller than the surface, and of another shape, grabs from
// that texture: read back from it, the square shows the background it drew there inverted.
TEST_F(GrabPassPixelTests, ACameraDrawingIntoARenderTextureGrabsFromIt)
{
    const int width = 48, height = 32;
    RenderTexture* target = Track(ProduceTyped<RenderTexture>());
    target->Reset();
    target->SetWidth(width);
    target->SetHeight(height);
    target->SetDepthFormat(1);
    ASSERT_TRUE(target->Create());
    m_Camera->SetTargetTexture(target);
    auto frame = [&] {
        Renderer::UpdateAllRenderers();
        m_Camera->StandaloneRender(Camera::kRenderFlagSetRenderTarget);
        glFinish();
        RenderTexture::SetActive(target);
        std::vector<uint8_t> rgba(width * height * 4);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        RenderTexture::SetActive(nullptr);
        std::vector<RGB> pixels(width * height);
        for (int i = 0; i < width * height; ++i)
            pixels[i] = { rgba[i * 4], rgba[i * 4 + 1], rgba[i * 4 + 2] };
        return pixels;
    };
    const std::vector<RGB> background = frame();
    ExpectVaried(background);
    const float halfSize = 0.4F;
    const Vector3f position(-0.2F, 0.1F, 0);
    MakeSquare(MakeMaterial(kInvertShader), halfSize, 0, position);
    const std::vector<RGB> drawn = frame();
    const std::array<float, 4> r = ScreenRect(position, halfSize);
    int inside = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (Inside(r, x, y, 1))
            {
                ExpectNear(drawn[y * width + x], Inverted(background[y * width + x]), x, y, "inside");
                ++inside;
            }
            else if (!Inside(r, x, y, -1))
                ExpectNear(drawn[y * width + x], background[y * width + x], x, y, "outside");
    EXPECT_GT(inside, 100);
    m_Camera->SetTargetTexture(nullptr);
}

// A script that renders a camera into its texture and then reads back the render texture it had made
// active reads that texture, not the camera's.
TEST_F(GrabPassPixelTests, ACameraRenderedFromAScriptLeavesTheActiveRenderTextureAsItWas)
{
    auto make = [&](int width, int height) {
        RenderTexture* texture = Track(ProduceTyped<RenderTexture>());
        texture->Reset();
        texture->SetWidth(width);
        texture->SetHeight(height);
        texture->SetDepthFormat(1);
        EXPECT_TRUE(texture->Create());
        return texture;
    };
    RenderTexture* target = make(48, 32);
    RenderTexture* active = make(16, 16);
    m_Camera->SetTargetTexture(target);
    ASSERT_TRUE(RenderTexture::SetActive(active));
    const float teal[4] = { 0.2F, 0.6F, 0.4F, 1 };
    GetGfxDevice().Clear(kGfxClearAll, teal, 1.0F, 0);
    Renderer::UpdateAllRenderers();
    m_Camera->StandaloneRender(Camera::kRenderFlagSetRenderTarget);
    EXPECT_EQ(RenderTexture::GetActive(), active);
    glFinish();
    uint8_t rgba[4] = {};
    glReadPixels(8, 8, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    EXPECT_NEAR(rgba[0], 51, 1);
    EXPECT_NEAR(rgba[1], 153, 1);
    EXPECT_NEAR(rgba[2], 102, 1);
    RenderTexture::SetActive(nullptr);
    m_Camera->SetTargetTexture(nullptr);
}
