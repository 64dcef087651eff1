/*
 * Draws small scenes through the 2.0 device and checks the resulting pixels, the frame counters
 * and the values handed to shaders. The fixture starts each test with culling, blending and the
 * depth test out of the way, so a test sets only the state it is about. Most tests run a table of
 * cases, and each case clears the target before it draws, so no case sees the pixels of the one
 * before. Tests that alter the global capabilities hold a CapsOverride, which puts them back at
 * the end.
 */
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/opengles20/ShaderGeneratorGLES20.h"
#include "Runtime/TestSupport/GLES20Device/GLES20DeviceFixture.h"
#include "Runtime/TestSupport/LogCapture.h"
#include <GLES2/gl2ext.h>
#include <vector>

namespace
{
    typedef std::array<float, 4> Color;
    const Color kRed = { 1, 0, 0, 1 };
    const Color kGreen = { 0, 1, 0, 1 };
    const Color kBlue = { 0, 0, 1, 1 };
    const Color kBlack = { 0, 0, 0, 1 };

    // Starts from neutral state objects, so a rectangle drawn without further setup reaches the
    // target whatever its winding or depth.
    class GLES20Drawing : public GLES20DeviceFixture
    {
    protected:
        void SetUp() override
        {
            GLES20DeviceFixture::SetUp();
            GfxRasterState noCulling;
            noCulling.cullMode = kCullOff;
            m_Device->SetRasterState(m_Device->CreateRasterState(noCulling));
            m_Device->SetBlendState(m_Device->CreateBlendState(GfxBlendState()), 0.0f);
            GfxDepthState noDepth;
            // Always passing lets a later draw at the same depth replace an earlier one.
            noDepth.depthFunc = kFuncAlways;
            m_Device->SetDepthState(m_Device->CreateDepthState(noDepth));
            m_Device->SetStencilState(m_Device->CreateStencilState(GfxStencilState()), 0);
        }

        // Makes a new state object at each call, so a change of function or write flag is also a
        // change of object for the device.
        void SetDepth(int func, bool write)
        {
            GfxDepthState state;
            state.depthFunc = func;
            state.depthWrite = write;
            m_Device->SetDepthState(m_Device->CreateDepthState(state));
        }
    };

    // Capabilities changed for one test and put back afterwards.
    class CapsOverride
    {
    public:
        // Copies the whole structure, so a test may change any number of fields after this. The
        // object has to exist before the first change.
        CapsOverride() : m_Saved(gGraphicsCaps) {}
        // A destructor does this because a failed ASSERT returns from the middle of the test, and
        // the changed capabilities would otherwise reach the tests after it.
        ~CapsOverride() { gGraphicsCaps = m_Saved; }

    private:
        GraphicsCaps m_Saved;
    };
}

TEST_F(GLES20Drawing, ImmediateModeDrawsEachPrimitiveKind)
{
    struct Case
    {
        int mode;
        std::vector<std::array<float, 2>> vertices;
        // One pixel that must turn green and one that must stay black, so a shape that is too
        // large fails as well as one that is missing.
        std::array<int, 2> inside, outside;
        // Counted as GL draws them: a quad counts as two triangles, a strip of four vertices as
        // two.
        int primitives;
    };
    // Normalised coordinates; pixel centres of the 40 x 24 target.
    const Case cases[] = {
        { kPrimitiveTriangles, { { -1, -1 }, { 1, -1 }, { -1, 1 } }, { 2, 2 }, { 38, 22 }, 1 },
        { kPrimitiveTriangleStripDeprecated, { { -1, -1 }, { 0, -1 }, { -1, 1 }, { 0, 1 } }, { 15, 20 }, { 30, 4 }, 2 },
        { kPrimitiveQuads, { { 0, 0 }, { 1, 0 }, { 1, 1 }, { 0, 1 } }, { 30, 18 }, { 10, 6 }, 2 },
        // Along the row of pixel centres y = 12; the odd last vertex is left out.
        { kPrimitiveLines, { { -1, 1.0f / 24 }, { 1, 1.0f / 24 }, { 0, -1 } }, { 20, 12 }, { 20, 6 }, 1 },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mode);
        ClearTo(0, 0, 0);
        m_Device->ResetFrameStats();
        m_Device->SetColor(kGreen.data());
        m_Device->ImmediateBegin(c.mode);
        for (const auto& v : c.vertices)
            m_Device->ImmediateVertex(v[0], v[1], 0);
        m_Device->ImmediateEnd();
        EXPECT_TRUE(PixelIs(c.inside[0], c.inside[1], kGreen));
        EXPECT_TRUE(PixelIs(c.outside[0], c.outside[1], kBlack));
        const GfxDeviceStats::Counters& stats = m_Device->GetFrameStats().counters;
        EXPECT_EQ(stats.drawCalls, 1);
        EXPECT_EQ(stats.primitives, c.primitives);
        // Vertices are counted as they were given: the line case reports 3 although its one line
        // uses 2.
        EXPECT_EQ(stats.vertices, static_cast<int>(c.vertices.size()));
    }
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(GLES20Drawing, ImmediateModeFlushesLongRunsAtWholePrimitives)
{
    struct Case
    {
        int mode;
        int vertices;
        int draws;
        int primitives;
    };
    // A batch is flushed at the first whole primitive from 2,044 vertices on. 2,044 is 511 quads,
    // but 681 triangles and one vertex, so triangles go on to 2,046. 2,049 vertices are therefore
    // drawn as 2,046 + 3.
    const Case cases[] = {
        { kPrimitiveQuads, 4096, 3, 2048 }, // 2,044 + 2,044 + 8
        { kPrimitiveTriangles, 2046, 1, 682 }, // the flush waits for a whole triangle past 2,044
        { kPrimitiveTriangles, 2049, 2, 683 },
        { kPrimitiveTriangles, 0, 0, 0 }, // nothing to draw touches nothing
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.vertices);
        m_Device->ResetFrameStats();
        m_Device->ImmediateBegin(c.mode);
        // The positions only run through the corners of a unit square; nothing here looks at
        // pixels, only at the counters.
        for (int i = 0; i < c.vertices; ++i)
            m_Device->ImmediateVertex(static_cast<float>(i % 2), static_cast<float>(i / 2 % 2), 0);
        m_Device->ImmediateEnd();
        const GfxDeviceStats::Counters& stats = m_Device->GetFrameStats().counters;
        EXPECT_EQ(stats.drawCalls, c.draws);
        EXPECT_EQ(stats.vertices, c.vertices);
        EXPECT_EQ(stats.primitives, c.primitives);
    }
}

// Quads draw whole: the two vertices after the last quad start none, however the list held more before.
TEST_F(GLES20Drawing, ImmediateQuadsLeaveOutTheVerticesOfAnUnfinishedQuad)
{
    ClearTo(0, 0, 0);
    m_Device->SetColor(kGreen.data());
    // A batch with no area that leaves a far corner seventh in the vertex list.
    m_Device->ImmediateBegin(kPrimitiveQuads);
    // Index 6 is the only vertex away from the centre, at (1, -1). It stays behind in the list at
    // the place where the third vertex of a second quad would be.
    for (int i = 0; i < 8; ++i)
        m_Device->ImmediateVertex(i == 6 ? 1.0f : 0.0f, i == 6 ? -1.0f : 0.0f, 0);
    m_Device->ImmediateEnd();
    m_Device->ResetFrameStats();
    // Four vertices make a strip along the left edge, up to pixel column 10. The last two sit at
    // the top right: joined with the corner left behind at index 6 they would cover part of the
    // right half, which is why that half is searched for anything not black.
    const float vertices[6][2] = { { -1, -1 }, { -0.5f, -1 }, { -0.5f, 1 }, { -1, 1 }, { 1, 1 }, { 0.5f, 1 } };
    m_Device->ImmediateBegin(kPrimitiveQuads);
    for (const auto& v : vertices)
        m_Device->ImmediateVertex(v[0], v[1], 0);
    m_Device->ImmediateEnd();
    EXPECT_TRUE(PixelIs(2, 12, kGreen));
    for (int y = 1; y < 24; y += 3)
        for (int x = 20; x < 40; x += 3)
            ASSERT_TRUE(PixelIs(x, y, kBlack)) << "at " << x << ", " << y;
    // One whole quad is two triangles; the two spare vertices add nothing to the count.
    EXPECT_EQ(m_Device->GetFrameStats().counters.primitives, 2);
}

// Only the two triangles right after the cut at 2,044 vertices have area: they cover the target, as
// on the 1.1 device.
TEST_F(GLES20Drawing, ImmediateStripCutIntoBatchesKeepsTheTrianglesAcrossTheCut)
{
    ClearTo(0, 0, 0);
    m_Device->ResetFrameStats();
    m_Device->SetColor(kGreen.data());
    m_Device->ImmediateBegin(kPrimitiveTriangleStripDeprecated);
    for (int i = 0; i < 2100; ++i)
    {
        // Vertices up to 2042 lie in the bottom left corner, 2043 is bottom right, 2044 top left
        // and all later ones top right. Only triangles 2042-2043-2044 and 2043-2044-2045 have
        // area, and together they fill the target. The first batch ends with vertex 2043, so the
        // second has to repeat 2042 and 2043 or both would be lost.
        const float x = i < 2043 || i == 2044 ? -1.0f : 1.0f, y = i < 2044 ? -1.0f : 1.0f;
        m_Device->ImmediateVertex(x, y, 0);
    }
    m_Device->ImmediateEnd();
    // 2,100 vertices pass the cut once, so there are two draws.
    EXPECT_EQ(m_Device->GetFrameStats().counters.drawCalls, 2);
    for (int y = 0; y < 24; y += 3)
        for (int x = 0; x < 40; x += 3)
            ASSERT_TRUE(PixelIs(x, y, kGreen)) << "at " << x << ", " << y;
}

TEST_F(GLES20Drawing, ImmediateColoursPerVertexAreInterpolated)
{
    ClearTo(0, 0, 0);
    m_Device->ImmediateBegin(kPrimitiveQuads);
    const float corners[4][2] = { { -1, -1 }, { 1, -1 }, { 1, 1 }, { -1, 1 } };
    for (int i = 0; i < 4; ++i)
    {
        // Left edge red, right edge blue; values beyond 0..1 are clamped.
        const bool right = corners[i][0] > 0;
        // The colour must come before its vertex, which takes the colour current at that moment.
        // Without clamping, the left edge's red of 2 and the right edge's of -1 would shift the
        // whole gradient.
        m_Device->ImmediateColor(right ? -1.0f : 2.0f, 0, right ? 1.0f : 0.0f, 1);
        m_Device->ImmediateVertex(corners[i][0], corners[i][1], 0);
    }
    m_Device->ImmediateEnd();
    // Pixel centres lie half a pixel in: column 0 is 0.5 / 40 of the way across, so it has 39.5 /
    // 40 red and 0.5 / 40 blue.
    EXPECT_TRUE(PixelIs(0, 12, { 39.5f / 40, 0, 0.5f / 40, 1 }, 3));
    EXPECT_TRUE(PixelIs(20, 12, { 19.5f / 40, 0, 20.5f / 40, 1 }, 3));
}

TEST_F(GLES20Drawing, BlendingFollowsTheFactorsOperationsAndMask)
{
    struct Case
    {
        int src, dst, op;
        int mask;
        Color source;
        Color expected; // over a (0.2, 0.4, 0.6, 1) background
    };
    // In the second case red is 1 * 0.25 + 0.2 * 0.75 = 0.4, and alpha goes through the same
    // factors: 0.25 * 0.25 + 1 * 0.75 = 0.8125. The reverse subtraction takes the source from the
    // background: 0.4 - 0.1 = 0.3 in green. In the last case the mask lets only green and alpha
    // change.
    const Case cases[] = {
        { kBlendOne, kBlendZero, kBlendOpAdd, kColorWriteAll, { 1, 0.5f, 0, 1 }, { 1, 0.5f, 0, 1 } },
        { kBlendSrcAlpha,
          kBlendOneMinusSrcAlpha,
          kBlendOpAdd,
          kColorWriteAll,
          { 1, 0, 0, 0.25f },
          { 0.4f, 0.3f, 0.45f, 0.8125f } },
        { kBlendOne, kBlendOne, kBlendOpAdd, kColorWriteAll, { 0.5f, 0.25f, 0, 0 }, { 0.7f, 0.65f, 0.6f, 1 } },
        { kBlendDstColor, kBlendZero, kBlendOpAdd, kColorWriteAll, { 0.5f, 0.5f, 1, 1 }, { 0.1f, 0.2f, 0.6f, 1 } },
        { kBlendOne, kBlendOne, kBlendOpRevSub, kColorWriteAll, { 0.1f, 0.1f, 0.1f, 0 }, { 0.1f, 0.3f, 0.5f, 1 } },
        { kBlendOne, kBlendZero, kBlendOpAdd, kColorWriteG | kColorWriteA, { 1, 1, 1, 1 }, { 0.2f, 1, 0.6f, 1 } },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.src << " " << c.dst << " " << c.op << " " << c.mask);
        ClearTo(0.2f, 0.4f, 0.6f, 1);
        GfxBlendState blend;
        blend.srcBlend = blend.srcBlendAlpha = c.src;
        blend.dstBlend = blend.dstBlendAlpha = c.dst;
        blend.blendOp = blend.blendOpAlpha = c.op;
        blend.renderTargetWriteMask = c.mask;
        m_Device->SetBlendState(m_Device->CreateBlendState(blend), 0.0f);
        DrawRect(10, 6, 30, 18, 0, c.source);
        // The first pixel lies inside the rectangle and takes the blended colour; the second lies
        // outside and must still be the background.
        EXPECT_TRUE(PixelIs(20, 12, c.expected, 3));
        EXPECT_TRUE(PixelIs(2, 2, { 0.2f, 0.4f, 0.6f, 1 }));
    }
}

TEST_F(GLES20Drawing, DepthTestKeepsWhatTheCompareFunctionPasses)
{
    struct Case
    {
        bool nearWrites; // a near red rectangle, drawn without a test
        int func; // then a far blue one with the function
        Color expected;
    };
    // The near rectangle at -0.5 has a window depth of 0.25, the far one at 0.5 has 0.75, and the
    // buffer is cleared to 1. Less therefore rejects blue after a near write, 0.75 against 0.25,
    // but lets it pass when the near one wrote no depth, 0.75 against 1.
    const Case cases[] = {
        { true, kFuncLess, kRed },      { true, kFuncLEqual, kRed }, { true, kFuncGreater, kBlue },
        { true, kFuncAlways, kBlue },   { false, kFuncLess, kBlue }, // the depth buffer stayed as cleared
        { true, kFuncNever, kBlue }, // never switches the test off: everything passes
        { true, kFuncDisabled, kBlue },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.nearWrites << " " << c.func);
        ClearTo(0, 0, 0);
        SetDepth(kFuncAlways, c.nearWrites);
        DrawRect(0, 0, 40, 24, -0.5f, kRed);
        SetDepth(c.func, true);
        DrawRect(0, 0, 40, 24, 0.5f, kBlue);
        EXPECT_TRUE(PixelIs(20, 12, c.expected));
    }
}

TEST_F(GLES20Drawing, StencilMarksAndMasksPixels)
{
    // The headless surface has no stencil bits: a target of the test's own with a stencil buffer.
    GLuint framebuffer = 0, color = 0, depthStencil = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glGenTextures(1, &color);
    glBindTexture(GL_TEXTURE_2D, color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kWidth, kHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
    glGenRenderbuffers(1, &depthStencil);
    glBindRenderbuffer(GL_RENDERBUFFER, depthStencil);
    // One renderbuffer holds both depth and stencil and is attached at each of the two points,
    // since plain ES 2.0 has no combined attachment point.
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8_OES, kWidth, kHeight);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthStencil);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthStencil);
    ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));

    // The clear also sets the stencil to 0, the value the right half keeps throughout.
    ClearTo(0, 0, 0);
    GfxStencilState mark;
    mark.stencilEnable = true;
    // Replace writes the reference, 1, wherever the red rectangle passes: columns 0 to 19.
    mark.stencilPassOpFront = mark.stencilPassOpBack = kStencilOpReplace;
    m_Device->SetStencilState(m_Device->CreateStencilState(mark), 1);
    DrawRect(0, 0, 20, 24, 0, kRed);

    GfxStencilState equal;
    equal.stencilEnable = true;
    equal.stencilFuncFront = equal.stencilFuncBack = kFuncEqual;
    const DeviceStencilState* equalState = m_Device->CreateStencilState(equal);
    // Only the marked left half equals 1, so the full-size green rectangle shows there alone.
    m_Device->SetStencilState(equalState, 1);
    DrawRect(0, 0, 40, 24, 0, kGreen);
    EXPECT_TRUE(PixelIs(10, 12, kGreen));
    EXPECT_TRUE(PixelIs(30, 12, kBlack));

    // The same object with a new reference applies the whole state again.
    m_Device->SetStencilState(equalState, 0);
    DrawRect(0, 0, 40, 24, 0, kBlue);
    EXPECT_TRUE(PixelIs(10, 12, kGreen));
    EXPECT_TRUE(PixelIs(30, 12, kBlue));
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteRenderbuffers(1, &depthStencil);
    glDeleteTextures(1, &color);
}

TEST_F(GLES20Drawing, CullingFollowsTheWindingTheMirrorAndTheUserSwitch)
{
    struct Case
    {
        int cull;
        bool clockwise;
        bool mirrored;
        bool userReverse;
        bool drawn;
    };
    // Front faces are clockwise on screen unless exactly one of the two switches is on.
    const Case cases[] = {
        { kCullBack, true, false, false, true },   { kCullBack, false, false, false, false },
        { kCullFront, true, false, false, false }, { kCullFront, false, false, false, true },
        { kCullOff, false, false, false, true },   { kCullBack, false, true, false, true },
        { kCullBack, false, false, true, true },   { kCullBack, false, true, true, false },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.cull << " " << c.clockwise << " " << c.mirrored << " " << c.userReverse);
        ClearTo(0, 0, 0);
        GfxRasterState raster;
        raster.cullMode = c.cull;
        m_Device->SetRasterState(m_Device->CreateRasterState(raster));
        m_Device->SetUserBackfaceMode(c.userReverse);
        // The rectangle itself is wiped by the clear below. The call is here for what it leaves
        // set: identity matrices and the green colour.
        DrawRect(0, 0, 40, 24, 0, kGreen, c.clockwise);
        // The world matrix's mirroring is given with it; DrawRect's view matrix resets the world.
        m_Device->SetWorldMatrixAndType(Matrix4x4f::identity.GetPtr(), c.mirrored ? 8 : 0);
        m_Device->ImmediateBegin(kPrimitiveTriangles);
        // No vertex has been given yet, so this clear comes before the triangle's draw.
        ClearTo(0, 0, 0);
        // Counter-clockwise runs bottom left, bottom right, top left; clockwise swaps the last
        // two. Both cover the same half of the target, so pixel (4, 4) is inside either way and
        // only the winding matters.
        const float x[3] = { -1, c.clockwise ? -1.0f : 1.0f, c.clockwise ? 1.0f : -1.0f };
        const float y[3] = { -1, c.clockwise ? 1.0f : -1.0f, c.clockwise ? -1.0f : 1.0f };
        for (int i = 0; i < 3; ++i)
            m_Device->ImmediateVertex(x[i], y[i], 0);
        m_Device->ImmediateEnd();
        EXPECT_TRUE(PixelIs(4, 4, c.drawn ? kGreen : kBlack));
    }
    m_Device->SetUserBackfaceMode(false);
}

TEST_F(GLES20Drawing, ScissorClipsDrawsUntilDisabled)
{
    ClearTo(0, 0, 0);
    // The rectangle is given as corner and size and covers columns and rows 5 to 14. Pixel (10,
    // 10) is inside, (16, 10) is to the right of it and (10, 4) is one row below.
    m_Device->SetScissorRect(5, 5, 10, 10);
    EXPECT_TRUE(m_Device->IsScissorEnabled());
    int rect[4];
    m_Device->GetScissorRect(rect);
    EXPECT_EQ(rect[2], 10);
    DrawRect(0, 0, 40, 24, 0, kRed);
    EXPECT_TRUE(PixelIs(10, 10, kRed));
    EXPECT_TRUE(PixelIs(16, 10, kBlack));
    EXPECT_TRUE(PixelIs(10, 4, kBlack));
    m_Device->DisableScissor();
    EXPECT_FALSE(m_Device->IsScissorEnabled());
    DrawRect(0, 0, 40, 24, 0, kBlue);
    EXPECT_TRUE(PixelIs(30, 20, kBlue));
}

TEST_F(GLES20Drawing, AlphaTestDiscardsByTheCompareFunction)
{
    struct Case
    {
        int func;
        float alpha;
        bool kept;
    };
    // All cases are tested against 0.5, so 0.6 and 0.4 lie on either side of it. Always and
    // disabled keep even 0.1.
    const Case cases[] = {
        { kFuncGreater, 0.6f, true }, { kFuncGreater, 0.4f, false }, { kFuncLess, 0.4f, true },
        { kFuncLess, 0.6f, false },   { kFuncAlways, 0.1f, true },   { kFuncDisabled, 0.1f, true },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.func << " " << c.alpha);
        ClearTo(0, 0, 0);
        GfxBlendState blend;
        blend.alphaTest = c.func;
        m_Device->SetBlendState(m_Device->CreateBlendState(blend), 0.5f);
        DrawRect(0, 0, 40, 24, 0, { 0, 1, 0, c.alpha });
        // A kept pixel must also carry the drawn alpha, which shows that the test decides only
        // whether the pixel is written and doesn't change its value.
        EXPECT_TRUE(PixelIs(20, 12, c.kept ? Color { 0, 1, 0, c.alpha } : kBlack));
    }
}

TEST_F(GLES20Drawing, AlphaTestWorkaroundDropsANearZeroGreaterTest)
{
    CapsOverride caps;
    gGraphicsCaps.gles20AlphaTestWorkaround = true;
    GfxBlendState blend;
    blend.alphaTest = kFuncGreater;
    const DeviceBlendState* state = m_Device->CreateBlendState(blend);
    // One state object serves both references, so whether the test is dropped has to be decided
    // when the state is set and not when it is created.
    for (float reference : { 0.005f, 0.02f })
    {
        SCOPED_TRACE(reference);
        ClearTo(0, 0, 0);
        m_Device->SetBlendState(state, reference);
        // At 0.005 the test is dropped and a rectangle with alpha 0 is drawn; at 0.02 the test
        // stays and discards it.
        DrawRect(0, 0, 40, 24, 0, { 0, 1, 0, 0 });
        // Alpha 0 fails any greater test that stays.
        EXPECT_TRUE(PixelIs(20, 12, reference < 0.01f ? Color { 0, 1, 0, 0 } : kBlack));
    }
}

TEST_F(GLES20Drawing, TextureStageModulatesTheVertexColour)
{
    // A 2 x 1 texture: white on the left, half-grey yellow on the right.
    const uint8_t texels[8] = { 255, 255, 255, 255, 128, 128, 0, 255 };
    const TextureID texture = MakeTexture(2, 1, texels);
    m_Device->SetTextureParams(texture, kTexDim2D, 0, 1, 1, false);

    GfxTextureStage stage;
    stage.texture = texture;
    // Modulate multiplies the texel by the vertex colour, and the same word is used for colour and
    // alpha.
    stage.combinerColor = stage.combinerAlpha =
        PackCombiner(kCombModulate, kCombSrcTexture, kCombOperandColor, kCombSrcPrimaryColor, kCombOperandColor, 1);
    TextureCombinersHandle combiners = m_Device->CreateTextureCombiners(1, &stage, nullptr);
    ASSERT_NE(combiners, nullptr);
    m_Device->SetTextureCombiners(combiners, nullptr);
    ClearTo(0, 0, 0);
    m_Device->SetColor(Color { 1, 0.5f, 1, 1 }.data());
    m_Device->ImmediateBegin(kPrimitiveQuads);
    const float corners[4][2] = { { -1, -1 }, { 1, -1 }, { 1, 1 }, { -1, 1 } };
    for (const auto& corner : corners)
    {
        // Coordinates run from 0 to 1 as the corners run from -1 to 1. They must be given before
        // the vertex they belong to.
        m_Device->ImmediateTexCoordAll((corner[0] + 1) / 2, (corner[1] + 1) / 2, 0);
        m_Device->ImmediateVertex(corner[0], corner[1], 0);
    }
    m_Device->ImmediateEnd();
    EXPECT_TRUE(PixelIs(5, 12, { 1, 0.5f, 1, 1 }));
    // The right texel is 128 / 255, about 0.5, in red and green and 0 in blue; times the colour
    // (1, 0.5, 1) this gives (0.5, 0.25, 0).
    EXPECT_TRUE(PixelIs(35, 12, { 0.5f, 0.25f, 0, 1 }));
    m_Device->DeleteTextureCombiners(combiners);
    // The delete takes the handle by reference and clears it, so it can't be used again by
    // mistake.
    EXPECT_EQ(combiners, nullptr);
    m_Device->DeleteTexture(texture);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(GLES20Drawing, CombinersNeedATexCoordAttributePerStage)
{
    CapsOverride caps;
    GfxTextureStage stages[8];
    // Six attributes are locations 0 to 5, and the stages' coordinates begin at 3. Two stages take
    // 3 and 4 and are accepted; a third would take 5 and is refused.
    gGraphicsCaps.gles20MaxVertexAttribs = 6;
    TextureCombinersHandle two = m_Device->CreateTextureCombiners(2, stages, nullptr);
    EXPECT_NE(two, nullptr) << "locations 3 and 4 exist";
    EXPECT_EQ(m_Device->CreateTextureCombiners(3, stages, nullptr), nullptr) << "location 5 would be the last one";
    m_Device->DeleteTextureCombiners(two);
}

namespace
{
    // Both stages share one text and are told apart by the VERTEX and FRAGMENT defines. The
    // fragment colour is the built-in _Time and nothing else, so a pixel shows directly which
    // value the device passed on.
    const char* const kTimeShader = "!!GLES\n"
                                    "#ifdef VERTEX\n"
                                    "uniform mat4 glstate_matrix_mvp;\n"
                                    "attribute vec4 _glesVertex;\n"
                                    "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }\n"
                                    "#endif\n"
                                    "#ifdef FRAGMENT\n"
                                    "uniform vec4 _Time;\n"
                                    "void main() { gl_FragColor = _Time; }\n"
                                    "#endif\n";
}

TEST_F(GLES20Drawing, AGLSLProgramTakesBuiltinValuesAndMatrices)
{
    ShaderErrors errors;
    std::unique_ptr<GpuProgram> program(m_Device->CreateGpuProgram(kTimeShader, errors));
    ASSERT_NE(program, nullptr);
    EXPECT_TRUE(program->IsSupported());
    EXPECT_TRUE(errors.empty());
    // The shader's _Time reads the vector at index 48, so these four numbers are the colour
    // expected below.
    m_Device->GetBuiltinParamValues().SetVector(48, 0.25f, 0.5f, 0.75f, 1);
    m_Device->SetShaders(program.get(), nullptr, nullptr);
    EXPECT_TRUE(m_Device->IsShaderActive());
    ClearTo(0, 0, 0);
    // The projection halves the rectangle's size around the centre.
    m_Device->SetColor(kRed.data());
    // Halving moves the corners from 1 to 0.5, so the quad covers columns 10 to 29 and rows 6 to
    // 17. Pixel (5, 3) would be covered if the projection did not reach the shader.
    Matrix4x4f half;
    half.SetScale(Vector3f(0.5f, 0.5f, 1));
    m_Device->SetViewMatrix(Matrix4x4f::identity.GetPtr());
    m_Device->SetProjectionMatrix(half.GetPtr());
    m_Device->ImmediateBegin(kPrimitiveQuads);
    for (const auto& corner : { std::array<float, 2> { -1, -1 }, { 1, -1 }, { 1, 1 }, { -1, 1 } })
        m_Device->ImmediateVertex(corner[0], corner[1], 0);
    m_Device->ImmediateEnd();
    EXPECT_TRUE(PixelIs(20, 12, { 0.25f, 0.5f, 0.75f, 1 }));
    EXPECT_TRUE(PixelIs(5, 3, kBlack));
    // Takes the program out of the device before the unique_ptr deletes it at the end of the test.
    m_Device->SetShaders(nullptr, nullptr, nullptr);
    EXPECT_FALSE(m_Device->IsShaderActive());
}

TEST_F(GLES20Drawing, LinearFogVariantMixesTheFogColourByDepth)
{
    ShaderErrors errors;
    std::unique_ptr<GpuProgram> program(m_Device->CreateGpuProgram(kTimeShader, errors));
    m_Device->GetBuiltinParamValues().SetVector(48, 0, 0, 1, 1);
    m_Device->SetShaders(program.get(), nullptr, nullptr);
    // Linear fog in red, from 0 to 1. The shader itself gives blue, so the share of each in the
    // pixel is the fog factor.
    GfxFogParams fog = { 1, { 1, 0, 0, 1 }, 0.0f, 1.0f, 0.0f };
    m_Device->EnableFog(fog);
    ClearTo(0, 0, 0);
    // Clip depth 0.5 lies halfway through the fog's 0 .. 1 range.
    DrawRect(0, 0, 40, 24, 0.5f, kGreen);
    // At 0.5 the factor is (1 - 0.5) / (1 - 0) = 0.5: half the shader's blue and half the fog's
    // red. The green passed to DrawRect plays no part, since the program doesn't read the vertex
    // colour.
    EXPECT_TRUE(PixelIs(20, 12, { 0.5f, 0, 0.5f, 1 }, 3));
    m_Device->DisableFog();
    EXPECT_EQ(m_Device->GetFogParams().mode, 0);
    // The same program without fog gives plain blue, so the device must go back from the fog
    // variant to the unfogged one.
    DrawRect(0, 0, 40, 24, 0.5f, kGreen);
    EXPECT_TRUE(PixelIs(20, 12, kBlue));
}

TEST_F(GLES20Drawing, AProgramThatFailsToBuildDrawsTheErrorColour)
{
    struct Case
    {
        const char* source;
        const char* reason;
    };
    // The first text lacks a semicolon and fails when the vertex shader is compiled. In the second
    // both shaders compile, but the varying v is a vec4 in one and a vec3 in the other, so only
    // linking fails.
    const Case cases[] = {
        { "!!GLES\n#ifdef VERTEX\nattribute vec4 _glesVertex;\nvoid main() { gl_Position = _glesVertex }\n#endif\n"
          "#ifdef FRAGMENT\nvoid main() { gl_FragColor = vec4(1.0); }\n#endif\n",
          "GLES20: failed to compile vertex shader" },
        { "!!GLES\n#ifdef VERTEX\nattribute vec4 _glesVertex;\nvarying vec4 v;\n"
          "void main() { gl_Position = _glesVertex; }\n#endif\n"
          "#ifdef FRAGMENT\nvarying vec3 v;\nvoid main() { gl_FragColor = vec4(v, 1.0); }\n#endif\n",
          "Vertex Shader:" },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.reason);
        ShaderErrors errors;
        // The capture has to span both the creation and the IsSupported call, and it ends before
        // the first assertion that can leave the loop.
        testing::internal::CaptureStdout();
        std::unique_ptr<GpuProgram> program(m_Device->CreateGpuProgram(c.source, errors));
        // The build, and its messages, come with the first question.
        const bool supported = program != nullptr && program->IsSupported();
        const std::string console = testing::internal::GetCapturedStdout();
        ASSERT_NE(program, nullptr);
        EXPECT_FALSE(supported);
        EXPECT_NE(console.find(c.reason), std::string::npos) << console;
        EXPECT_NE(console.find("-------- GLSL error: "), std::string::npos) << console;
        // A program that failed can still be set. The draw then shows magenta instead of the green
        // asked for, so the failure is visible on screen.
        m_Device->SetShaders(program.get(), nullptr, nullptr);
        ClearTo(0, 0, 0);
        DrawRect(0, 0, 40, 24, 0, kGreen);
        EXPECT_TRUE(PixelIs(20, 12, { 1, 0, 1, 1 }));
        m_Device->SetShaders(nullptr, nullptr, nullptr);
    }
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(GLES20Drawing, AVertexTextBeyondTheAttributeLimitIsRefused)
{
    CapsOverride caps;
    // Only two attributes are used, far fewer than 10, so it is the location that counts and not
    // the number. Coordinates begin at location 3, which puts set 7 at 10, and a limit of 10 ends
    // at location 9.
    gGraphicsCaps.gles20MaxVertexAttribs = 10;
    const std::string source = "!!GLES\n#ifdef VERTEX\nattribute vec4 _glesVertex;\nattribute vec4 "
                               "_glesMultiTexCoord7;\nvoid main() { gl_Position = _glesVertex + _glesMultiTexCoord7; "
                               "}\n#endif\n#ifdef FRAGMENT\nvoid main() { gl_FragColor = vec4(1.0); }\n#endif\n";
    // Opened before the program is made, so the message is caught whether it comes with the
    // creation or with IsSupported.
    LogCapture log;
    ShaderErrors errors;
    std::unique_ptr<GpuProgram> program(m_Device->CreateGpuProgram(source, errors));
    ASSERT_NE(program, nullptr);
    EXPECT_FALSE(program->IsSupported());
    ASSERT_EQ(log.Count(), 1u);
    EXPECT_EQ(log.Entries()[0].message, "Shader uses too many vertex attributes for this platform");
}

TEST_F(GLES20Drawing, TheDeviceWritesTheBuiltinValuesItOwns)
{
    const BuiltinShaderParamValues& values = m_Device->GetBuiltinParamValues();
    // Reads through the reference at each call, so it sees the device's later writes. The copy
    // into an array lets EXPECT_EQ compare all four components exactly.
    auto vector = [&values](int index) {
        const float* v = values.GetVector(index);
        return std::array<float, 4> { v[0], v[1], v[2], v[3] };
    };
    typedef std::array<float, 4> V;
    EXPECT_EQ(vector(kShaderVecLightPosition0 + 1), (V { 1, 0, 0, 0 })) << "a fresh device";
    EXPECT_EQ(vector(kShaderVecLightColor0 + 1), (V { 0, 0, 0, 0 }));
    EXPECT_EQ(vector(kShaderVecFFColor), (V { 1, 1, 1, 1 }));
    EXPECT_EQ(vector(kShaderVecFrontMatShininess), (V { 1, 1, 1, 1 }));

    GfxVertexLight light;
    light.color[0] = 0.5f;
    for (int i = 0; i < 4; ++i)
        m_Device->SetLight(i, light);
    const V before = vector(kShaderVecLightColor0 + 3);
    // Index 5 is past the four lights that have slots. The last slot must keep its value, so the
    // extra light is neither stored there nor written over it.
    m_Device->SetLight(5, GfxVertexLight());
    EXPECT_EQ(vector(kShaderVecLightColor0 + 3), before) << "lights beyond the fourth are ignored";
    // The argument is the first light to switch off: 0 and 1 keep their colour, while 2 and 3 go
    // black. A light that is off also gets the fixed direction (0, 0, 1).
    m_Device->DisableLights(2);
    EXPECT_EQ(vector(kShaderVecLightColor0 + 1), (V { 0.5f, 0, 0, 0 }));
    EXPECT_EQ(vector(kShaderVecLightColor0 + 2), (V { 0, 0, 0, 0 }));
    EXPECT_EQ(vector(kShaderVecLightPosition0 + 3), (V { 0, 0, 1, 0 }));

    m_Device->SetInverseScale(0.25f);
    EXPECT_EQ(vector(kShaderVecScale), (V { 0, 0, 0, 0.25f }));

    const float grey[4] = { 0.5f, 0.5f, 0.5f, 0.5f };
    // The shininess of 2 is clamped to 1 and then scaled by 128, which gives 128 in all four
    // components. The grey's alpha of 0.5 must not survive in the ambient colour.
    m_Device->SetMaterial(grey, grey, grey, grey, 2.0f);
    m_Device->SetFFLighting(true, false, 0);
    // Start and end are both 5, so the linear slope would divide by zero; the last two components
    // must come out as 0. The first two are the density of 0.5 times a constant each, whatever the
    // mode.
    GfxFogParams fog = { 1, { 0.1f, 0.2f, 0.3f, 1 }, 5.0f, 5.0f, 0.5f };
    m_Device->EnableFog(fog);
    // The material and fog values are read only after this call, since a draw is the point by
    // which they must be in place.
    m_Device->BeforeDrawCall(false);
    EXPECT_EQ(vector(kShaderVecFrontMatShininess), (V { 128, 128, 128, 128 })) << "shininess is clamped to 1";
    EXPECT_EQ(vector(kShaderVecFrontMatAmbient), (V { 0.5f, 0.5f, 0.5f, 1 })) << "ambient alpha is 1";
    EXPECT_EQ(vector(kShaderVecFogParams), (V { 0.5f * 1.2011224f, 0.5f * 1.442695f, 0, 0 }))
        << "a linear fog of no length has no slope";
    EXPECT_EQ(vector(kShaderVecFogColor), (V { 0.1f, 0.2f, 0.3f, 1 }));
}

TEST_F(GLES20Drawing, WithoutGLSLProgramsAreMarkedUnsupported)
{
    CapsOverride caps;
    // The same text builds in the tests above, so this capability alone makes the difference.
    // Creation still returns an object, and the caller has to ask IsSupported.
    gGraphicsCaps.gles20HasGLSL = false;
    ShaderErrors errors;
    std::unique_ptr<GpuProgram> program(m_Device->CreateGpuProgram(kTimeShader, errors));
    ASSERT_NE(program, nullptr);
    EXPECT_FALSE(program->IsSupported());
    int32_t current = -1;
    std::unique_ptr<FixedFunctionProgramGLES20> fixed(MakeFixedFunctionProgram(0, 0, current));
    // The fixed-function path follows the same rule: it returns an object, and a program name of 0
    // says that nothing was built.
    EXPECT_EQ(fixed->program, 0u);
}
