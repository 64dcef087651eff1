#pragma once
#include "Platform/Host/GLSurface.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/opengles20/ShaderGeneratorGLES20.h"
#include "Runtime/TestSupport/GLES20Device/GLDriverLoaded.h"
#include "Runtime/Graphics/TextureFormat.h"
#include <array>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <string>

// A headless context of a small known size (OpenGL ES version Api) and the device made on it, with
// helpers that draw through the device and read pixels back. The capabilities are put back after
// each test, so a test may take one away to reach a fall-back path.
template<typename Device, int Api, GfxDevice* (*CreateDevice)()>
class GLDeviceFixture : public testing::Test
{
public:
    static constexpr int kWidth = 40;
    static constexpr int kHeight = 24;
    typedef std::array<int, 4> RGBA;

protected:
    void SetUp() override
    {
        host::SurfaceRequest request;
        request.width = kWidth;
        request.height = kHeight;
        request.apis = { Api };
        std::string error;
        m_Surface = host::CreateGLSurface(request, error);
        ASSERT_NE(m_Surface, nullptr) << error;
        KeepGLDriverLoaded();
        testing::internal::CaptureStdout();
        m_Device.reset(static_cast<Device*>(CreateDevice()));
        m_Console = testing::internal::GetCapturedStdout();
        ASSERT_NE(m_Device, nullptr);
        m_DeviceCaps = gGraphicsCaps;
        m_Device->SetViewport(0, 0, kWidth, kHeight);
    }

    void TearDown() override
    {
        m_Device.reset();
        gGraphicsCaps = m_DeviceCaps;
    }

    void ClearTo(float r, float g, float b, float a = 1.0f)
    {
        const float color[4] = { r, g, b, a };
        m_Device->Clear(kGfxClearAll, color, 1.0f, 0);
    }

    // A rectangle in pixels at depth z (-1 near .. 1 far) with identity matrices, wound
    // counter-clockwise on screen unless clockwise is asked for.
    void DrawRect(float x0, float y0, float x1, float y1, float z, const std::array<float, 4>& color,
                  bool clockwise = false)
    {
        m_Device->SetViewMatrix(Matrix4x4f::identity.GetPtr());
        m_Device->SetProjectionMatrix(Matrix4x4f::identity.GetPtr());
        m_Device->SetColor(color.data());
        const float nx0 = x0 / kWidth * 2 - 1, nx1 = x1 / kWidth * 2 - 1;
        const float ny0 = y0 / kHeight * 2 - 1, ny1 = y1 / kHeight * 2 - 1;
        m_Device->ImmediateBegin(kPrimitiveQuads);
        m_Device->ImmediateVertex(nx0, ny0, z);
        if (clockwise)
        {
            m_Device->ImmediateVertex(nx0, ny1, z);
            m_Device->ImmediateVertex(nx1, ny1, z);
            m_Device->ImmediateVertex(nx1, ny0, z);
        }
        else
        {
            m_Device->ImmediateVertex(nx1, ny0, z);
            m_Device->ImmediateVertex(nx1, ny1, z);
            m_Device->ImmediateVertex(nx0, ny1, z);
        }
        m_Device->ImmediateEnd();
    }

    // An engine texture of width x height RGBA bytes, uploaded through the device.
    TextureID MakeTexture(int width, int height, const uint8_t* rgba)
    {
        const TextureID texture = m_Device->CreateTextureID();
        GetTextureDevice()->UploadTexture2D(texture, kTexDim2D, rgba, width * height * 4, width, height,
                                            kTexFormatRGBA32, 1, true, 0, 0, 0);
        return texture;
    }

    // The same, sampled nearest and clamped, without mip maps.
    TextureID MakeNearestTexture(int width, int height, const uint8_t* rgba)
    {
        const TextureID texture = MakeTexture(width, height, rgba);
        m_Device->SetTextureParams(texture, kTexDim2D, 0, 1, 1, false);
        return texture;
    }

    // The fixed-function passes that follow draw the unlit vertex colour or, given a texture, its
    // texels on unit 0 at coordinates 0 in place of the colour.
    void UseTexture(TextureID texture)
    {
        GfxTextureStage stage;
        stage.texture = texture;
        stage.combinerColor =
            PackCombiner(kCombReplace, kCombSrcTexture, kCombOperandColor, kCombSrcTexture, kCombOperandColor, 1);
        stage.combinerAlpha =
            PackCombiner(kCombReplace, kCombSrcTexture, kCombOperandAlpha, kCombSrcTexture, kCombOperandAlpha, 1);
        TextureCombinersHandle combiners = m_Device->CreateTextureCombiners(texture != 0 ? 1 : 0, &stage, nullptr);
        ASSERT_NE(combiners, nullptr);
        m_Device->SetTextureCombiners(combiners, nullptr);
        m_Device->DeleteTextureCombiners(combiners);
    }

    RGBA Pixel(int x, int y)
    {
        uint8_t rgba[4] = {};
        m_Device->CaptureScreenshot(x, y, 1, 1, rgba);
        return { rgba[0], rgba[1], rgba[2], rgba[3] };
    }

    // Within tolerance in every channel, as llvmpipe rounds.
    static testing::AssertionResult Near(const RGBA& actual, const RGBA& expected, int tolerance = 2)
    {
        for (int i = 0; i < 4; ++i)
            if (std::abs(actual[i] - expected[i]) > tolerance)
                return testing::AssertionFailure() << "got (" << actual[0] << ", " << actual[1] << ", " << actual[2]
                                                   << ", " << actual[3] << "), expected (" << expected[0] << ", "
                                                   << expected[1] << ", " << expected[2] << ", " << expected[3] << ")";
        return testing::AssertionSuccess();
    }

    // The pixel is the colour (0..1 floats) within tolerance steps of 255.
    testing::AssertionResult PixelIs(int x, int y, const std::array<float, 4>& expected, int tolerance = 2)
    {
        RGBA bytes;
        for (int i = 0; i < 4; ++i)
            bytes[i] = static_cast<int>(expected[i] * 255.0f + 0.5f);
        return Near(Pixel(x, y), bytes, tolerance) << " at pixel (" << x << ", " << y << ")";
    }

    std::unique_ptr<host::GLSurface> m_Surface;
    std::unique_ptr<Device> m_Device;
    std::string m_Console;
    // The capabilities the device found, for a test to put back after taking one away.
    GraphicsCaps m_DeviceCaps;
};
