#pragma once
#include "Runtime/GfxDevice/tests/GLES20DrawingTest.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Graphics/tests/TextureTestObjects.h"

// The drawing fixture with its device installed as the engine's, and textures read back through
// Texture2D as scripts read them.
class DeviceTextureTest : public GLES20DrawingTest
{
protected:
    void SetUp() override
    {
        GLES20DrawingTest::SetUp();
        SetGfxDevice(m_Device.get());
        m_Device->GetFrameStats().screenWidth = kSurfaceSize;
        m_Device->GetFrameStats().screenHeight = kSurfaceSize;
    }

    void TearDown() override
    {
        RenderTexture::SetActive(nullptr);
        SetGfxDevice(nullptr);
        GLES20DrawingTest::TearDown();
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

    // The texture over the whole current target, sampled at the centres of its texels by the
    // fixture's program, with client-side arrays so no buffer of the device is involved.
    void DrawTexture(int textureID)
    {
        GetTextureDevice()->SetTextureParams(textureID, kTexDim2D, kTexFilterNearest, kTexWrapClamp, 1, false, 0);
        static const float kPositions[] = { -1, -1, 0, 1, -1, 0, -1, 1, 0, 1, 1, 0 };
        static const float kTexCoords[] = { 0, 0, 1, 0, 0, 1, 1, 1 };
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, kPositions);
        glDisableVertexAttribArray(1);
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, 0, kTexCoords);
        glDisable(GL_BLEND);
        glDisable(GL_DEPTH_TEST);
        UseTexture(true);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        UseTexture(false);
        glDisableVertexAttribArray(0);
        glDisableVertexAttribArray(3);
    }
};
