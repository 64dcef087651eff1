/*
 * Gives each test a headless surface of its own and a device made on its context, then lets the
 * test draw in pixels and check single pixels. SetUp makes the surface first, because the device
 * needs its context, and sets the viewport to the whole surface. The drawing helpers go through
 * the device's immediate mode and the reading ones through its screenshot call, so both ends of a
 * check pass through the code under test.
 */
#pragma once
#include "Platform/Host/GLSurface.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/tests/GLDriverLoaded.h"
#include <GLES2/gl2.h>
#include <array>
#include <gtest/gtest.h>
#include <memory>
#include <string>

// A headless 2.0 context of a small known size and the device made on it, with helpers that
// draw rectangles through the device and read single pixels back.
class GLES20DeviceFixture : public testing::Test
{
protected:
    static constexpr int kWidth = 40;
    static constexpr int kHeight = 24;

    void SetUp() override
    {
        host::SurfaceRequest request;
        request.width = kWidth;
        request.height = kHeight;
        request.apis = { 2 };
        std::string error;
        m_Surface = host::CreateGLSurface(request, error);
        ASSERT_NE(m_Surface, nullptr) << error;
        KeepGLDriverLoaded();
        // What the device prints while it is made is kept in m_Console. The capture ends before
        // the assertion, so a failure report is not swallowed by it.
        testing::internal::CaptureStdout();
        m_Device.reset(static_cast<GfxDeviceGLES20*>(CreateGfxDeviceGLES20()));
        m_Console = testing::internal::GetCapturedStdout();
        ASSERT_NE(m_Device, nullptr);
        m_Device->SetViewport(0, 0, kWidth, kHeight);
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
        // Pixels become normalised coordinates: x = 10 of 40 gives 10 / 40 * 2 - 1 = -0.5, and x =
        // 40 gives 1.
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

    std::array<int, 4> Pixel(int x, int y)
    {
        uint8_t rgba[4] = {};
        m_Device->CaptureScreenshot(x, y, 1, 1, rgba);
        return { rgba[0], rgba[1], rgba[2], rgba[3] };
    }

    // The pixel is the colour (0..1 floats) within two steps of 255.
    testing::AssertionResult PixelIs(int x, int y, const std::array<float, 4>& expected, int tolerance = 2)
    {
        // The expected channel is rounded to the nearest step: 0.5 becomes 128, so 126 to 130 pass
        // with the default tolerance.
        const std::array<int, 4> got = Pixel(x, y);
        for (int i = 0; i < 4; ++i)
            if (std::abs(got[i] - static_cast<int>(expected[i] * 255.0f + 0.5f)) > tolerance)
                return testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << got[0] << " " << got[1]
                                                   << " " << got[2] << " " << got[3];
        return testing::AssertionSuccess();
    }

    // Members are destroyed in reverse order, so the device goes before the surface whose context
    // it uses. Keep the surface declared first.
    std::unique_ptr<host::GLSurface> m_Surface;
    std::unique_ptr<GfxDeviceGLES20> m_Device;
    std::string m_Console;
};
