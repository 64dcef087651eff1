/*
 * Renders into textures through the 2.0 device and checks the outcome by reading pixels, querying
 * GL state and capturing the log. The usual path creates a colour and a depth surface, makes them
 * the targets, clears and draws, then returns to the back buffer and draws the texture there to be
 * read. The return has to come before the texture is sampled, and it is also the moment a mip
 * chain is rebuilt. Capabilities live in the global gGraphicsCaps, so the test that alters them
 * puts the old values back.
 */
#include "Runtime/GfxDevice/opengles20/RenderTextureGLES20.h"
#include "Runtime/GfxDevice/ChannelAssigns.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/TestSupport/GLES20Device/GLES20DeviceFixture.h"
#include "Runtime/TestSupport/LogCapture.h"
#include <cstring>

namespace
{
    const int kSize = 16;
    const GLES20DeviceFixture::RGBA kRed = { 255, 0, 0, 255 };
    const GLES20DeviceFixture::RGBA kGreen = { 0, 255, 0, 255 };
    const GLES20DeviceFixture::RGBA kBlue = { 0, 0, 255, 255 };

    // Adds drawing and target switching to the device fixture. A null colour and depth pair stands
    // for the back buffer.
    class RenderTextureGLES20Test : public GLES20DeviceFixture
    {
    protected:
        // A strip over x0..x1 of the whole height, in one colour or in a texture sampled 0..1.
        void DrawStrip(float x0, float x1, const RGBA& color, TextureID texture)
        {
            // Copied as raw bytes into the dynamic chunk, so the order and sizes of the fields
            // must match the channels in the mask: 12 bytes of position, 4 of colour and 8 of
            // texture coordinates.
            struct Vertex
            {
                float x, y, z;
                uint8_t rgba[4];
                float u, v;
            };
            const uint8_t c[4] = { uint8_t(color[0]), uint8_t(color[1]), uint8_t(color[2]), uint8_t(color[3]) };
            Vertex corners[4] = {};
            for (int i = 0; i < 4; ++i)
            {
                // Bit 0 of i picks the side and bit 1 the height, which gives bottom left, bottom
                // right, top left, top right: the order a triangle strip needs to cover a
                // rectangle. For i = 2 the corner is (x0, 1) with coordinates (0, 1).
                corners[i] = { i & 1 ? x1 : x0, i & 2 ? 1.0f : -1.0f, 0.0f, {}, float(i & 1), float((i & 2) >> 1) };
                std::memcpy(corners[i].rgba, c, 4);
            }
            DynamicVBO& dynamic = m_Device->GetDynamicVBO();
            void* out = nullptr;
            const uint32_t mask = kShaderChannelMaskVertex | kShaderChannelMaskColor | kShaderChannelMaskTexCoord0;
            // A failed assertion leaves just this helper; the test that called it goes on.
            ASSERT_TRUE(dynamic.GetChunk(mask, 4, 0, kDynamicTriangleStrip, &out, nullptr));
            std::memcpy(out, corners, sizeof(corners));
            // The chunk has to be released with its final vertex count before it can be drawn.
            dynamic.ReleaseChunk(4, 0);
            ChannelAssigns channels;
            channels.Bind(kShaderChannelVertex, kVertexCompVertex);
            channels.Bind(kShaderChannelColor, kVertexCompColor);
            channels.Bind(kShaderChannelTexCoord0, kVertexCompTexCoord0);
            UseTexture(texture);
            dynamic.DrawChunk(channels);
        }

        void SetTargets(RenderSurfaceHandle color, RenderSurfaceHandle depth)
        {
            m_Device->SetRenderTargets(1, &color, depth, 0, -1);
        }

        // The texture of a surface over the whole back buffer.
        void ShowTexture(TextureID texture)
        {
            // The texture may still be the current target, and sampling a texture while rendering
            // into it is undefined in GL, so the switch comes first.
            SetTargets(nullptr, nullptr);
            // Mip-mapping is off: a texture with a single level would be incomplete under a mip
            // filter and sample as black.
            GetTextureDevice()->SetTextureParams(texture, kTexDim2D, kTexFilterNearest, kTexWrapClamp, 1, false, 0);
            m_Device->SetViewport(0, 0, kWidth, kHeight);
            ClearTo(0, 0, 0, 0);
            // The vertex colour is zero, so a colour read afterwards comes from the texture.
            DrawStrip(-1.0f, 1.0f, { 0, 0, 0, 0 }, texture);
        }
    };
}

// Clears a target to green, paints its left half red, and looks for the same halves twice: in the
// target itself and on the screen after sampling.
TEST_F(RenderTextureGLES20Test, DrawsIntoEveryColourFormatAndSamplesTheResult)
{
    for (int format : { kRTFormatARGB32, kRTFormatRGB565, kRTFormatARGB4444, kRTFormatARGB1555, kRTFormatARGBHalf })
    {
        SCOPED_TRACE(format);
        // A format the driver lacks is passed over, so the test also runs where half floats are
        // missing.
        if (!gGraphicsCaps.supportsRenderTextureFormat[format])
            continue;
        const TextureID texture = m_Device->CreateTextureID();
        RenderSurfaceHandle color = m_Device->CreateRenderColorSurface(texture, kSize, kSize, format, 0);
        RenderSurfaceHandle depth = m_Device->CreateRenderDepthSurface(0, kSize, kSize, 1, 0);
        ASSERT_NE(color, nullptr);
        ASSERT_NE(depth, nullptr);
        SetTargets(color, depth);
        EXPECT_EQ(m_Device->GetActiveRenderColorSurface(0), color);
        EXPECT_EQ(m_Device->GetDefaultRTFormat(), format);
        m_Device->SetViewport(0, 0, kSize, kSize);
        ClearTo(0, 1, 0, 1);
        // x from -1 to 0 is the left half of clip space: columns 0 to 7 of 16. Texture 0 leaves
        // the strip in its vertex colour.
        DrawStrip(-1.0f, 0.0f, kRed, 0);
        // The driver reads half floats back only as floats: that surface is checked by sampling alone.
        if (format != kRTFormatARGBHalf)
        {
            // The samples sit in the middle of the halves, at columns 4 and 12, well away from the
            // edge at column 8.
            EXPECT_TRUE(Near(Pixel(kSize / 4, kSize / 2), kRed));
            EXPECT_TRUE(Near(Pixel(kSize * 3 / 4, kSize / 2), kGreen));
        }

        ShowTexture(texture);
        EXPECT_EQ(m_Device->GetActiveRenderColorSurface(0), nullptr);
        EXPECT_TRUE(Near(Pixel(kWidth / 4, kHeight / 2), kRed));
        EXPECT_TRUE(Near(Pixel(kWidth * 3 / 4, kHeight / 2), kGreen));
        // The back buffer is the target by now, so neither surface is destroyed while active.
        m_Device->DestroyRenderSurface(color);
        m_Device->DestroyRenderSurface(depth);
        // Destroying takes the handle by reference and nulls it.
        EXPECT_EQ(color, nullptr);
    }
}

// Framebuffers are shared by size: a and b are both 16 x 16 and swap attachments on one object,
// while c is 16 x 8 and gets another.
TEST_F(RenderTextureGLES20Test, SurfacesOfOneSizeShareAFramebuffer)
{
    // The back buffer's framebuffer name is read rather than taken to be 0.
    GLint main = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &main);
    RenderSurfaceHandle a = m_Device->CreateRenderColorSurface(m_Device->CreateTextureID(), kSize, kSize, 0, 0);
    RenderSurfaceHandle b = m_Device->CreateRenderColorSurface(m_Device->CreateTextureID(), kSize, kSize, 0, 0);
    RenderSurfaceHandle c = m_Device->CreateRenderColorSurface(m_Device->CreateTextureID(), kSize, 8, 0, 0);
    RenderSurfaceHandle depth = m_Device->CreateRenderDepthSurface(0, kSize, kSize, 2, 0);
    auto bound = [] {
        GLint name = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &name);
        return name;
    };
    // Starts the counter at zero, so that it holds just the switches made below.
    m_Device->ResetFrameStats();
    SetTargets(a, depth);
    const GLint shared = bound();
    EXPECT_NE(shared, main);
    EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));
    SetTargets(a, depth);
    EXPECT_EQ(m_Device->GetFrameStats().counters.renderTargetChanges, 1) << "the same targets again change nothing";
    SetTargets(b, depth);
    EXPECT_EQ(bound(), shared);
    SetTargets(c, depth);
    EXPECT_NE(bound(), shared);
    SetTargets(nullptr, nullptr);
    EXPECT_EQ(bound(), main);
    // The four changes are to a, b, c and the back buffer; the repeated call with a is not among
    // them.
    EXPECT_EQ(m_Device->GetFrameStats().counters.renderTargetChanges, 4);
    for (RenderSurfaceHandle* s : { &a, &b, &c, &depth })
        m_Device->DestroyRenderSurface(*s);
}

// With a depth format the colour surface is a mere renderbuffer that completes the framebuffer,
// and the depth goes into a texture. The device's clear must leave that colour buffer alone.
TEST_F(RenderTextureGLES20Test, DepthFormatColourSurfaceTakesNoColourClear)
{
    ASSERT_TRUE(gGraphicsCaps.supportsRenderTextureFormat[kRTFormatDepth]);
    RenderSurfaceHandle color = m_Device->CreateRenderColorSurface(0, kSize, kSize, kRTFormatDepth, 0);
    RenderSurfaceHandle depth = m_Device->CreateRenderDepthSurface(m_Device->CreateTextureID(), kSize, kSize, 1, 0);
    ASSERT_NE(color, nullptr);
    SetTargets(color, depth);
    EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));
    GLint colorType = 0;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE,
                                          &colorType);
    EXPECT_EQ(colorType, GL_RENDERBUFFER);
    // Clears to blue with direct GL calls, which the device cannot filter. If the device's red
    // clear reached the buffer, blue would be gone.
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    ClearTo(1, 0, 0, 1);
    // One step of a 4-bit channel is 255 / 15 = 17, hence the tolerance.
    EXPECT_TRUE(Near(Pixel(1, 1), kBlue, 17)) << "4 bits a channel";
    m_Device->DestroyRenderSurface(color);
    m_Device->DestroyRenderSurface(depth);
}

// Destroying the current colour surface must rebind the back buffer's framebuffer and log a single
// warning.
TEST_F(RenderTextureGLES20Test, DestroyingTheActiveSurfaceReturnsToTheBackBuffer)
{
    RenderSurfaceHandle color = m_Device->CreateRenderColorSurface(m_Device->CreateTextureID(), kSize, kSize, 0, 0);
    RenderSurfaceHandle depth = m_Device->CreateRenderDepthSurface(0, kSize, kSize, 1, 0);
    GLint main = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &main);
    SetTargets(color, depth);
    LogCapture log;
    m_Device->DestroyRenderSurface(color);
    EXPECT_TRUE(log.Contains("RenderTexture warning: Destroying active render texture. Switching to main context."));
    EXPECT_EQ(m_Device->GetActiveRenderColorSurface(0), nullptr);
    // Starts at -1, which no framebuffer has as its name, so a query that writes nothing cannot
    // pass.
    GLint bound = -1;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(bound, main);
    m_Device->DestroyRenderSurface(depth);
    RenderSurfaceHandle none = nullptr;
    m_Device->DestroyRenderSurface(none);
    // The count is taken last: destroying the depth surface and a null handle must add no message.
    EXPECT_EQ(log.Count(), 1u);
}

// Copies from the back buffer into a surface that is never made the target.
TEST_F(RenderTextureGLES20Test, GrabsTheCurrentTargetIntoTheTexture)
{
    const TextureID texture = m_Device->CreateTextureID();
    RenderSurfaceHandle color = m_Device->CreateRenderColorSurface(texture, kSize, kSize, 0, 0);
    ClearTo(0, 0, 1, 1);
    DrawStrip(-1.0f, 0.0f, kRed, 0);
    // The back buffer's left half is red: grabbing from kSize / 2 columns before its middle gives
    // red then blue.
    m_Device->GrabIntoRenderTexture(color, nullptr, kWidth / 2 - kSize / 2, 0, kSize * 4, kSize);
    ShowTexture(texture);
    EXPECT_TRUE(Near(Pixel(kWidth / 4, kHeight / 2), kRed));
    EXPECT_TRUE(Near(Pixel(kWidth * 3 / 4, kHeight / 2), kBlue));
    m_Device->DestroyRenderSurface(color);
}

// Creation must return null when the size, the format or the driver rules a surface out. The 4 x 4
// cases have a valid size, so that the format or capability alone is the reason.
TEST_F(RenderTextureGLES20Test, RefusesSurfacesTheDriverCannotRender)
{
    const struct
    {
        const char* name;
        int width, height, format;
        bool withoutRenderToTexture;
        const char* message;
    } cases[] = {
        { "no width", 0, 4, 0, false, "beyond what the driver renders into" },
        { "too tall", 4, gGraphicsCaps.maxRenderTextureSize + 1, 0, false, "beyond what the driver renders into" },
        { "half floats the driver lacks", 4, 4, kRTFormatARGBHalf, false, nullptr },
        { "unknown format", 4, 4, 99, false, nullptr },
        { "no render to texture", 4, 4, 0, true, nullptr },
    };
    const bool halfFloats = gGraphicsCaps.supportsRenderTextureFormat[kRTFormatARGBHalf];
    // Taken away for the whole loop, so the half float case is refused on drivers that do support
    // it.
    gGraphicsCaps.supportsRenderTextureFormat[kRTFormatARGBHalf] = false;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        gGraphicsCaps.hasRenderToTexture = !c.withoutRenderToTexture;
        LogCapture log;
        EXPECT_EQ(m_Device->CreateRenderColorSurface(1, c.width, c.height, c.format, 0), nullptr);
        // A case without a message passes whatever is logged; a case with one needs its text in
        // the log.
        EXPECT_EQ(c.message != nullptr && log.Contains(c.message), c.message != nullptr);
        gGraphicsCaps.hasRenderToTexture = m_DeviceCaps.hasRenderToTexture;
    }
    gGraphicsCaps.supportsRenderTextureFormat[kRTFormatARGBHalf] = halfFloats;
}

// Drawing fills level 0 alone. The smaller levels get their colour when the target is left.
TEST_F(RenderTextureGLES20Test, LeavingAMipMappedSurfaceRebuildsItsChain)
{
    const TextureID texture = m_Device->CreateTextureID();
    LogCapture log;
    RenderSurfaceHandle color = m_Device->CreateRenderColorSurface(texture, kSize, kSize, 0, kSurfaceCreateMipmap);
    EXPECT_TRUE(log.Contains("WARNING: Render target created with mip-map chain - potential performance penalty!"));
    RenderSurfaceHandle depth = m_Device->CreateRenderDepthSurface(0, kSize, kSize, 1, 0);
    SetTargets(color, depth);
    m_Device->SetViewport(0, 0, kSize, kSize);
    ClearTo(0, 0, 1, 1);
    SetTargets(nullptr, nullptr);
    // Drawn 1 x 1, the texture is sampled from its smallest level, which only the rebuild fills.
    GetTextureDevice()->SetTextureParams(texture, kTexDim2D, kTexFilterNearest, kTexWrapClamp, 1, true, 0);
    // One pixel spans 16 texels, and log2(16) = 4 selects level 4, the 1 x 1 end of the chain.
    m_Device->SetViewport(0, 0, 1, 1);
    ClearTo(0, 0, 0, 0);
    DrawStrip(-1.0f, 1.0f, { 0, 0, 0, 0 }, texture);
    EXPECT_TRUE(Near(Pixel(0, 0), kBlue));
    m_Device->DestroyRenderSurface(color);
    m_Device->DestroyRenderSurface(depth);
}
