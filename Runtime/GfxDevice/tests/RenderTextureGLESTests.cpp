// Render textures of the 1.1 device through its shared framebuffer, drawn on llvmpipe.
#include "Runtime/GfxDevice/opengles/ExtensionsGLES.h"
#include "Runtime/TestSupport/GLES20Device/GLES11DeviceFixture.h"
#include "Runtime/TestSupport/LogCapture.h"

namespace
{
    // Helpers that create, draw and destroy a colour and depth pair on the 1.1 device.
    class RenderTextureGLES : public GLES11DeviceFixture
    {
    protected:
        // The texture receives what is drawn into color. Depth has no texture of its own.
        struct Target
        {
            TextureID texture;
            RenderSurfaceHandle color, depth;
        };

        void UseBackBuffer()
        {
            // The device takes a pointer to an array of handles, so the back buffer is passed as
            // an array holding one null and not as a null pointer.
            RenderSurfaceHandle backBuffer = nullptr;
            m_Device->SetRenderTargets(1, &backBuffer, nullptr, 0, -1);
        }

        Target MakeTarget(int size, uint32_t flags, int depthFormat = 2)
        {
            Target target;
            target.texture = m_Device->CreateTextureID();
            target.color = m_Device->CreateRenderColorSurface(target.texture, size, size, kRTFormatARGB32, flags);
            // Texture 0 asks for depth that is not sampled later. Depth format 2 is the one the
            // 24-bit test below measures.
            target.depth = m_Device->CreateRenderDepthSurface(0, size, size, depthFormat, 0);
            return target;
        }

        // Both handles are passed by reference, so the caller's Target is changed too.
        void Destroy(Target& target)
        {
            m_Device->DestroyRenderSurface(target.color);
            m_Device->DestroyRenderSurface(target.depth);
        }

        // The target's texture drawn over the screen, sampled with the given filtering.
        void DrawTargetTexture(const Target& target, bool mipMaps)
        {
            // Leaves the target before its texture is sampled; with a mip chain this is also what
            // rebuilds it.
            UseBackBuffer();
            m_Device->SetViewport(0, 0, kWidth, kHeight);
            m_Device->SetTextureParams(target.texture, kTexDim2D, 0, 1, 1, mipMaps);
            UseTexture(target.texture);
            // The middle of the texture is enough to judge a target cleared to one colour.
            m_Device->ImmediateTexCoordAll(0.5f, 0.5f, 0);
            DrawRect(0, 0, kWidth, kHeight, 0, { 1, 1, 1, 1 });
        }
    };
}

// The second identical call must not count as a change, so the counter stays at 1 after two calls.
TEST_F(RenderTextureGLES, WhatIsDrawnIntoATargetIsSampledAfterwardsAndTheSwitchCountsOnce)
{
    Target target = MakeTarget(16, 0);
    ASSERT_NE(target.color, nullptr);
    ASSERT_NE(target.depth, nullptr);
    m_Device->ResetFrameStats();
    m_Device->SetRenderTargets(1, &target.color, target.depth, 0, -1);
    m_Device->SetRenderTargets(1, &target.color, target.depth, 0, -1);
    EXPECT_EQ(m_Device->GetFrameStats().counters.renderTargetChanges, 1);
    EXPECT_EQ(m_Device->GetActiveRenderColorSurface(0), target.color);
    m_Device->SetViewport(0, 0, 16, 16);
    ClearTo(0, 0, 1);
    // Switches to the back buffer, so the blue read next has been through the texture.
    DrawTargetTexture(target, false);
    EXPECT_TRUE(PixelIs(kWidth / 2, kHeight / 2, { 0, 0, 1, 1 }));
    Destroy(target);
}

// The clear writes level 0 alone, so green at level 3 proves that leaving the target rebuilt the
// chain.
TEST_F(RenderTextureGLES, LeavingAMipMappedTargetRebuildsItsMipMaps)
{
    Target target = MakeTarget(16, kSurfaceCreateMipmap);
    m_Device->SetRenderTargets(1, &target.color, target.depth, 0, -1);
    m_Device->SetViewport(0, 0, 16, 16);
    ClearTo(0, 1, 0);
    // Drawn 2 x 2 pixels from a 16 x 16 texture: nearest-mip sampling reads level 3.
    UseBackBuffer();
    m_Device->SetViewport(0, 0, kWidth, kHeight);
    // Black underneath makes sure the green comes from the small quad.
    ClearTo(0, 0, 0);
    m_Device->SetTextureParams(target.texture, kTexDim2D, 0, 1, 1, true);
    UseTexture(target.texture);
    m_Device->SetViewMatrix(Matrix4x4f::identity.GetPtr());
    m_Device->SetProjectionMatrix(Matrix4x4f::identity.GetPtr());
    m_Device->ImmediateBegin(kPrimitiveQuads);
    // Pixel edge 2 in clip space: 2 / 40 * 2 - 1 = -0.9 across and 2 / 24 * 2 - 1, about -0.83,
    // up. Over these 2 pixels the texture shrinks by 8, and log2(8) = 3.
    const float x1 = 2.0f / kWidth * 2 - 1, y1 = 2.0f / kHeight * 2 - 1;
    const float corners[4][4] = { { -1, -1, 0, 0 }, { x1, -1, 1, 0 }, { x1, y1, 1, 1 }, { -1, y1, 0, 1 } };
    for (const auto& c : corners)
    {
        m_Device->ImmediateTexCoordAll(c[2], c[3], 0);
        m_Device->ImmediateVertex(c[0], c[1], 0);
    }
    m_Device->ImmediateEnd();
    // Pixel (1, 1) is the inner corner of the 2 x 2 quad.
    EXPECT_TRUE(PixelIs(1, 1, { 0, 1, 0, 1 }));
    Destroy(target);
}

// Asks for depth format 2 with and without the capability and has GL report the bits it allocated.
TEST_F(RenderTextureGLES, A24BitDepthIsSixteenBitsWithoutTheExtension)
{
    const ExtensionsGLES& ext = GetExtensionsGLES();
    auto depthBits = [&](RenderSurfaceHandle depth) {
        // The size query works on the bound renderbuffer, so the surface is cast to reach its GL
        // name and bound first.
        ext.bindRenderbuffer(GL_RENDERBUFFER_OES, static_cast<RenderSurfaceGLES*>(depth)->renderbuffer);
        GLint bits = 0;
        auto get = reinterpret_cast<PFNGLGETRENDERBUFFERPARAMETERIVOESPROC>(
            host::GetGLProcAddress("glGetRenderbufferParameterivOES"));
        get(GL_RENDERBUFFER_OES, GL_RENDERBUFFER_DEPTH_SIZE_OES, &bits);
        return bits;
    };
    // m_DeviceCaps tells what the driver has; a driver without 24 bits skips this half.
    if (m_DeviceCaps.glesHasDepth24)
    {
        RenderSurfaceHandle deep = m_Device->CreateRenderDepthSurface(0, 8, 8, 2, 0);
        EXPECT_GE(depthBits(deep), 24);
        m_Device->DestroyRenderSurface(deep);
    }
    // Set after the first half, so that the same request now takes the 16-bit path on a driver
    // with the extension too.
    gGraphicsCaps.glesHasDepth24 = false;
    RenderSurfaceHandle shallow = m_Device->CreateRenderDepthSurface(0, 8, 8, 2, 0);
    EXPECT_EQ(depthBits(shallow), 16);
    m_Device->DestroyRenderSurface(shallow);
}

// After the active colour surface goes, the device must be usable at once, without another call to
// set targets.
TEST_F(RenderTextureGLES, DestroyingTheActiveTargetWarnsAndFallsBackToTheBackBuffer)
{
    Target target = MakeTarget(16, 0);
    m_Device->SetRenderTargets(1, &target.color, target.depth, 0, -1);
    LogCapture log;
    m_Device->DestroyRenderSurface(target.color);
    // An assertion and not an expectation, because the entry is indexed on the next line.
    ASSERT_EQ(log.Count(), 1u);
    EXPECT_EQ(log.Entries()[0].message,
              "RenderTexture warning: Destroying active render texture. Switching to main context.");
    EXPECT_EQ(m_Device->GetActiveRenderColorSurface(0), nullptr);
    // The viewport is set again because the current one need not fit the back buffer.
    m_Device->SetViewport(0, 0, kWidth, kHeight);
    ClearTo(1, 1, 0);
    EXPECT_TRUE(PixelIs(3, 3, { 1, 1, 0, 1 })) << "the back buffer is drawn again";
    m_Device->DestroyRenderSurface(target.depth);
    // With no target set, the default format is that of the back buffer.
    EXPECT_EQ(m_Device->GetDefaultRTFormat(), kRTFormatARGB32);
}

TEST_F(RenderTextureGLES, GrabCopiesTheBackBufferIntoTheTexture)
{
    Target target = MakeTarget(16, 0);
    ClearTo(1, 0, 1);
    m_Device->GrabIntoRenderTexture(target.color, target.depth, 0, 0, 16, 16);
    // Wipes the screen after the copy, so magenta can only come back through the texture.
    ClearTo(0, 0, 0);
    DrawTargetTexture(target, false);
    EXPECT_TRUE(PixelIs(kWidth / 2, kHeight / 2, { 1, 0, 1, 1 }));
    Destroy(target);
}
