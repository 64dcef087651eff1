#pragma once
#include "Runtime/TestSupport/GLES20Device/GLES20DeviceFixture.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Graphics/tests/TextureTestObjects.h"

// The device fixture with its device installed as the engine's, and textures read back through
// Texture2D as scripts read them. The back buffer's viewport is the square of the surface's height.
class DeviceTextureTest : public GLES20DeviceFixture
{
public:
    static constexpr int kSurfaceSize = kHeight;

protected:
    void SetUp() override
    {
        GLES20DeviceFixture::SetUp();
        SetGfxDevice(m_Device.get());
        m_Device->GetFrameStats().screenWidth = kSurfaceSize;
        m_Device->GetFrameStats().screenHeight = kSurfaceSize;
        m_Device->SetViewport(0, 0, kSurfaceSize, kSurfaceSize);
    }

    void TearDown() override
    {
        RenderTexture::SetActive(nullptr);
        SetGfxDevice(nullptr);
        GLES20DeviceFixture::TearDown();
    }

    // The current target's lower-left width x height pixels, through Texture2D::ReadPixels.
    static std::vector<ColorRGBA32> ReadBack(int width, int height)
    {
        TestTexture readback;
        EXPECT_TRUE(readback->InitTexture(width, height, kTexFormatARGB32, 0, 1));
        readback->SetIsReadable(true);
        readback->ReadPixels(0, 0, 0, width, height, 0, 0, false, false);
        std::vector<ColorRGBA32> pixels(size_t(width) * height);
        EXPECT_TRUE(readback->GetPixels32(0, pixels.data()));
        return pixels;
    }

    // Every pixel within tolerance of expected; the first one off is reported.
    static testing::AssertionResult AllNear(const std::vector<ColorRGBA32>& pixels, const ColorRGBA32& expected,
                                            int tolerance = 2)
    {
        for (size_t i = 0; i < pixels.size(); ++i)
        {
            const ColorRGBA32& p = pixels[i];
            testing::AssertionResult near =
                Near({ p.r, p.g, p.b, p.a }, { expected.r, expected.g, expected.b, expected.a }, tolerance);
            if (!near)
                return near << " at pixel " << i;
        }
        return testing::AssertionSuccess();
    }

    // The texture over the whole current viewport, sampled at the centres of its texels through
    // the device's fixed-function program.
    void DrawTexture(int textureID)
    {
        m_Device->SetTextureParams(textureID, kTexDim2D, kTexFilterNearest, kTexWrapClamp, 1, false);
        UseTexture(textureID);
        m_Device->SetViewMatrix(Matrix4x4f::identity.GetPtr());
        m_Device->SetProjectionMatrix(Matrix4x4f::identity.GetPtr());
        static const float kCorners[4][2] = { { 0, 0 }, { 1, 0 }, { 1, 1 }, { 0, 1 } };
        m_Device->ImmediateBegin(kPrimitiveQuads);
        for (const auto& corner : kCorners)
        {
            m_Device->ImmediateTexCoordAll(corner[0], corner[1], 0);
            m_Device->ImmediateVertex(corner[0] * 2 - 1, corner[1] * 2 - 1, 0);
        }
        m_Device->ImmediateEnd();
        UseTexture(0);
    }
};
