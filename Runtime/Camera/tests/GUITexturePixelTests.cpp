/*
 * Draws GUI textures on a 480 x 320 offscreen surface and compares single pixels with the expected
 * colours. Most tests place an element with MakeElement, call RenderFrame, which renders the
 * cameras and copies the whole frame into m_Pixels, and then check points with Expect. The last
 * test calls DrawGUITexture itself, so it sets up the viewport, the matrices and the clearing on
 * its own. Pixel rows count from the bottom, while the coordinates given to that direct call count
 * from the top.
 */
#include "Runtime/Camera/RenderLayers/GUILayer.h"
#include "Runtime/Camera/RenderLayers/GUITexture.h"
#include "Runtime/Camera/tests/BuiltinResourcesCameraScene.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/TestSupport/GLES20Device/HeadlessGLES20Device.h"
#include "Runtime/TestSupport/LogCapture.h"
#include <GLES2/gl2.h>
#include <array>
#include <cstdlib>

namespace
{
    const int kWidth = 480, kHeight = 320;
    typedef std::array<int, 3> RGB;
    const RGB kBlack { 0, 0, 0 }, kRed { 200, 0, 0 }, kGreen { 0, 180, 0 };

    // Screen-space textures on a 480 x 320 headless surface (llvmpipe) with the packed built-in
    // GUI-texture shader.
    class GUITexturePixelTests : public BuiltinResourcesCameraScene<kWidth, kHeight>
    {
    protected:
        void SetUp() override
        {
            ASSERT_NO_FATAL_FAILURE(BuiltinResourcesCameraScene::SetUp());
            // Kept so that a test can ask the layer which element lies under a screen point.
            m_Layer = AddNewComponent<GUILayer>(MakeBlackCamera(Vector3f(0, 0, -5)).GetGameObject());
        }

        // size x size texels, sampled nearest: a border of the given width in red around green.
        Texture2D* FramedTexture(int size, int border)
        {
            Texture2D* texture = Track(ProduceTyped<Texture2D>());
            texture->Reset();
            EXPECT_TRUE(texture->InitTexture(size, size, kTexFormatRGBA32, 0, 1));
            std::vector<ColorRGBA32> colors(size_t(size) * size);
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x)
                {
                    // With a border of 0 no texel meets this, so FramedTexture(2, 0) is plain
                    // green. With size 16 and border 4, texels 0 to 3 and 12 to 15 are red along
                    // each axis.
                    const bool edge = x < border || y < border || x >= size - border || y >= size - border;
                    colors[size_t(y) * size + x] = edge ? ColorRGBA32(200, 0, 0, 255) : ColorRGBA32(0, 180, 0, 255);
                }
            EXPECT_TRUE(texture->SetPixels32(0, colors.data(), int(colors.size())));
            texture->SetFilterMode(kTexFilterNearest);
            texture->SetWrapMode(kTexWrapClamp);
            texture->UpdateImageData();
            return texture;
        }

        // Position and scale are fractions of the screen, the inset is in pixels. The width is
        // scale · 480 plus the inset's width, centred on the position for the scaled part, with
        // the inset's x added to the left edge. A scale of 0 leaves the inset alone to give the
        // size.
        GUITexture& MakeElement(Texture* texture, const Vector3f& position, const Vector3f& scale, const Rectf& inset)
        {
            GameObject& gameObject = MakeGameObject("picture", { "GUITexture" }, position);
            gameObject.QueryComponent<Transform>()->SetLocalScale(scale);
            GUITexture& element = *gameObject.QueryComponent<GUITexture>();
            element.SetTexture(texture);
            element.SetPixelInset(inset);
            return element;
        }

        void RenderFrame()
        {
            m_RenderManager->RenderCameras();
            glFinish();
            m_Pixels.resize(size_t(kWidth) * kHeight * 4);
            // Rows are packed without gaps: at 4 bytes a pixel, each row already meets GL's
            // default alignment of 4, so At can index with y · 480 + x.
            glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, m_Pixels.data());
        }

        // Does no bounds check and reads the last copied frame, so a frame must have been read
        // before and the point must lie on the surface.
        RGB At(int x, int y) const
        {
            const uint8_t* p = &m_Pixels[(size_t(y) * kWidth + x) * 4];
            return { p[0], p[1], p[2] };
        }

        void Expect(int x, int y, const RGB& want, const char* what) const
        {
            const RGB got = At(x, y);
            // Allows 3 steps a channel for rounding in the shader and the frame buffer.
            for (int c = 0; c < 3; ++c)
                EXPECT_LE(std::abs(got[c] - want[c]), 3)
                    << what << " at (" << x << ", " << y << ") channel " << c << ": " << got[c] << " for " << want[c];
        }

        GUILayer* m_Layer = nullptr;
        std::vector<uint8_t> m_Pixels;
    };

    TEST_F(GUITexturePixelTests, ACentredUnitScaleCoversTheWholeScreenInTheTexturesOwnColours)
    {
        MakeElement(FramedTexture(2, 0), Vector3f(0.5F, 0.5F, 0), Vector3f(1, 1, 1), Rectf(0, 0, 0, 0));
        RenderFrame();
        // The corner pixels catch a quad that stops one pixel short or is shifted; the centre
        // alone would not.
        for (const auto& [x, y] : { std::pair { 0, 0 }, std::pair { kWidth - 1, 0 }, std::pair { 0, kHeight - 1 },
                                    std::pair { kWidth - 1, kHeight - 1 }, std::pair { 240, 160 } })
            Expect(x, y, kGreen, "the colour 0.5 shows the texture as it is");
    }

    TEST_F(GUITexturePixelTests, AZeroScaleWithAnInsetDrawsAPixelSquareAroundThePosition)
    {
        GUITexture& element =
            MakeElement(FramedTexture(2, 0), Vector3f(0.25F, 0.5F, 0), Vector3f(0, 0, 1), Rectf(-32, -32, 64, 64));
        RenderFrame();
        // Centred at (120, 160): pixels 88..151 by 128..191.
        Expect(88, 128, kGreen, "lower left corner");
        Expect(151, 191, kGreen, "upper right corner");
        for (const auto& [x, y] :
             { std::pair { 87, 160 }, std::pair { 152, 160 }, std::pair { 120, 127 }, std::pair { 120, 192 } })
            Expect(x, y, kBlack, "outside the square");
        const Rectf rect = element.GetScreenRect(Rectf(0, 0, kWidth, kHeight));
        EXPECT_EQ((std::array<float, 4> { rect.x, rect.y, rect.width, rect.height }),
                  (std::array<float, 4> { 88, 128, 64, 64 }));
        // The rectangle includes its left and bottom edges but not its right one: 88 belongs to
        // it, 88 + 64 = 152 does not, in line with the pixels drawn.
        EXPECT_EQ(m_Layer->HitTest(88, 128), &element) << "the lower left edge hits";
        EXPECT_EQ(m_Layer->HitTest(152, 150), nullptr) << "the right edge does not";
    }

    TEST_F(GUITexturePixelTests, NineSliceBordersKeepTheirPixelSizeWhileTheCentreStretches)
    {
        // A 16-texel texture with a 4-texel frame, drawn 160 x 100 with 4-pixel borders.
        GUITexture& element =
            MakeElement(FramedTexture(16, 4), Vector3f(0, 0, 0), Vector3f(0, 0, 1), Rectf(100, 50, 160, 100));
        // The borders count texels in the source and pixels on the screen. Without them the 16
        // texels would stretch evenly over 160 pixels, 10 each, and the red frame would be 40
        // pixels wide at the sides instead of 4.
        for (auto set : { &GUITexture::SetLeftBorder, &GUITexture::SetRightBorder, &GUITexture::SetTopBorder,
                          &GUITexture::SetBottomBorder })
            (element.*set)(4);
        RenderFrame();
        // Starts and ends two pixels outside the element, so both outer edges are checked along
        // with the steps from frame to centre.
        for (int x = 98; x < 262; ++x)
        {
            const bool inside = x >= 100 && x < 260;
            const bool frame = x < 104 || x >= 256;
            Expect(x, 100, !inside ? kBlack : frame ? kRed : kGreen, "across the middle row");
        }
        for (int y = 48; y < 152; ++y)
        {
            const bool inside = y >= 50 && y < 150;
            const bool frame = y < 54 || y >= 146;
            Expect(180, y, !inside ? kBlack : frame ? kRed : kGreen, "up the middle column");
        }
    }

    TEST_F(GUITexturePixelTests, TheColourTintsTheTextureAndNoTextureDrawsNothing)
    {
        GUITexture& element =
            MakeElement(FramedTexture(2, 0), Vector3f(0.5F, 0.5F, 0), Vector3f(1, 1, 1), Rectf(0, 0, 0, 0));
        element.SetColor(ColorRGBAf(0.5F, 0.25F, 0.5F, 0.5F));
        RenderFrame();
        // The colour counts double, so a tint of 0.25 multiplies by 0.5: 180 becomes 90. The alpha
        // of 0.5 likewise counts as fully opaque.
        Expect(240, 160, { 0, 90, 0 }, "green halved");
        element.SetTexture(nullptr);
        // The element is still in the scene; the new frame has to come out black where the last
        // one was green.
        RenderFrame();
        Expect(240, 160, kBlack, "no texture");
    }

    TEST_F(GUITexturePixelTests, DrawGUITextureShowsTheTopOfTheSourceAtTheTopOfTheRectangleOnWholePixels)
    {
        Texture2D* texture = FramedTexture(16, 4);
        const float black[4] = { 0, 0, 0, 1 };
        GfxDevice& device = GetGfxDevice();
        device.SetViewport(0, 0, kWidth, kHeight);
        // No camera renders here, so the surface has to be cleared by hand for the black checks to
        // hold.
        device.Clear(kGfxClearAll, black, 1.0F, 0);
        // GUI coordinates: y grows downwards from the top of the screen.
        Matrix4x4f projection;
        // Passing 320 as the bottom and 0 as the top flips y, so GUI y = 20 lands on screen row
        // 299.
        projection.SetOrtho(0, float(kWidth), float(kHeight), 0, -1, 100);
        device.SetProjectionMatrix(projection.GetPtr());
        device.SetViewMatrix(Matrix4x4f::identity.GetPtr());
        // The upper half of the texture's lower half-frame: source v from 0 to 0.5, rows 0..7.
        DrawGUITexture(Rectf(10.4F, 20.4F, 32, 32), texture, Rectf(0, 0, 1, 0.5F), 0, 0, 0, 0,
                       ColorRGBA32(128, 128, 128, 128), nullptr);
        glFinish();
        m_Pixels.resize(size_t(kWidth) * kHeight * 4);
        glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, m_Pixels.data());
        // Screen rows 268..299 (GUI 20..51) show texel rows 7 (top) down to 0 (bottom, red frame).
        Expect(26, 299 - 1, kGreen, "the top shows the source's top, texel row 7");
        Expect(26, 268 + 1, kRed, "the bottom shows texel row 0");
        Expect(9, 280, kBlack, "left of x = 10");
        Expect(10, 280, kRed, "x = 10.4 starts at pixel 10");
        // Made after the first draw, so it holds only what the call without a texture logs.
        LogCapture log;
        DrawGUITexture(Rectf(0, 0, 8, 8), nullptr, Rectf(0, 0, 1, 1), 0, 0, 0, 0, ColorRGBA32(), nullptr);
        EXPECT_TRUE(log.Contains("DrawGUITexture: texture is null"));
    }
} // namespace
