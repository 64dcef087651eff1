// Immediate mode of the 1.1 device: batches of client-memory vertices, read back from llvmpipe.
#include "Runtime/TestSupport/GLES20Device/GLES11DeviceFixture.h"
#include "Runtime/TestSupport/LogCapture.h"

namespace
{
    // Prepares the device so that vertices can be given directly in clip space and the counters
    // reflect only what a test draws.
    class ImmediateGLES : public GLES11DeviceFixture
    {
    protected:
        void SetUp() override
        {
            // Has to come first, since the lines after it already use m_Device.
            GLES11DeviceFixture::SetUp();
            // With culling off, the winding of a test's vertices cannot make its triangles vanish.
            GfxRasterState noCulling;
            noCulling.cullMode = kCullOff;
            m_Device->SetRasterState(m_Device->CreateRasterState(noCulling));
            // Identity view and projection leave positions as they are, so -1 to 1 spans the
            // viewport on both axes.
            m_Device->SetViewMatrix(Matrix4x4f::identity.GetPtr());
            m_Device->SetProjectionMatrix(Matrix4x4f::identity.GetPtr());
            ClearTo(0, 0, 0);
            // Comes after the clear so that each test starts counting from zero.
            m_Device->ResetFrameStats();
        }

        // Maps pixel edges to clip space: 0 becomes -1, kWidth / 2 becomes 0 and kWidth becomes 1.
        static float ToClipX(float x) { return x / kWidth * 2 - 1; }
        static float ToClipY(float y) { return y / kHeight * 2 - 1; }
    };

    // 10 x 8 cells of 4 x 3 pixels.
    const int kColumns = 10, kCellWidth = 4, kCellHeight = 3;
}

TEST_F(ImmediateGLES, ThreeHundredQuadVerticesDrawEveryQuadInTwoBatches)
{
    // 75 quads make 300 vertices. A batch of 252 holds 63 whole quads, and the remaining 12 quads
    // supply the other 48 vertices, so no quad is split.
    const int quads = 75;
    m_Device->ImmediateBegin(kPrimitiveQuads);
    for (int q = 0; q < quads; ++q)
    {
        const float x0 = float(q % kColumns * kCellWidth), y0 = float(q / kColumns * kCellHeight);
        const float x1 = x0 + kCellWidth, y1 = y0 + kCellHeight;
        // Red rises by 0.01 per quad, which ties each cell to its own quad's colour.
        m_Device->ImmediateColor(float(q + 1) / 100.0f, 1.0f, 0.0f, 1.0f);
        m_Device->ImmediateVertex(ToClipX(x0), ToClipY(y0), 0);
        m_Device->ImmediateVertex(ToClipX(x1), ToClipY(y0), 0);
        m_Device->ImmediateVertex(ToClipX(x1), ToClipY(y1), 0);
        m_Device->ImmediateVertex(ToClipX(x0), ToClipY(y1), 0);
    }
    m_Device->ImmediateEnd();
    const GfxDeviceStats::Counters& counters = m_Device->GetFrameStats().counters;
    EXPECT_EQ(counters.drawCalls, 2) << "252 vertices, then 48";
    EXPECT_EQ(counters.triangles, 150);
    EXPECT_EQ(counters.vertices, 300);
    // Runs five cells past the last quad, which must still show the black background.
    for (int q = 0; q < 80; ++q)
    {
        // The added 1 moves the sample off the cell's edge and into its inside.
        const int x = q % kColumns * kCellWidth + 1, y = q / kColumns * kCellHeight + 1;
        const std::array<float, 4> expected =
            q < quads ? std::array<float, 4> { float(q + 1) / 100.0f, 1, 0, 1 } : std::array<float, 4> { 0, 0, 0, 1 };
        EXPECT_TRUE(PixelIs(x, y, expected, 3)) << "quad " << q;
    }
}

TEST_F(ImmediateGLES, AStripCutIntoBatchesKeepsTheTrianglesAcrossTheCut)
{
    // Only the two triangles right after the cut at 252 vertices have area: they cover the screen.
    m_Device->SetColor(std::array<float, 4> { 0, 1, 0, 1 }.data());
    m_Device->ImmediateBegin(kPrimitiveTriangleStripDeprecated);
    for (int i = 0; i < 400; ++i)
    {
        // Vertices 0 to 250 sit at (-1, -1), 251 at (1, -1), 252 at (-1, 1) and the rest at (1,
        // 1). Only triangles 250-251-252 and 251-252-253 have area, and both straddle the cut, so
        // the second batch must repeat the last two vertices of the first.
        float x = i < 251 ? -1.0f : 1.0f, y = i < 252 ? -1.0f : 1.0f;
        if (i == 252)
            x = -1.0f;
        m_Device->ImmediateVertex(x, y, 0);
    }
    m_Device->ImmediateEnd();
    EXPECT_EQ(m_Device->GetFrameStats().counters.drawCalls, 2);
    for (int y = 0; y < kHeight; y += 5)
        for (int x = 0; x < kWidth; x += 5)
            EXPECT_TRUE(PixelIs(x, y, { 0, 1, 0, 1 })) << "at " << x << ", " << y;
}

// Quads draw whole: the two vertices after the last quad start none, however the list held more before.
TEST_F(ImmediateGLES, QuadsLeaveOutTheVerticesOfAnUnfinishedQuad)
{
    m_Device->SetColor(std::array<float, 4> { 0, 1, 0, 1 }.data());
    // A batch with no area that leaves a far corner seventh in the vertex list.
    m_Device->ImmediateBegin(kPrimitiveQuads);
    // Vertex 6 goes to (1, -1) and the others to the centre, so each quad collapses to a point or
    // a line.
    for (int i = 0; i < 8; ++i)
        m_Device->ImmediateVertex(i == 6 ? 1.0f : 0.0f, i == 6 ? -1.0f : 0.0f, 0);
    m_Device->ImmediateEnd();
    m_Device->ResetFrameStats();
    // The first four vertices cover the left quarter of the screen. The last two lie at the top
    // right, where joining them with the old seventh vertex at (1, -1) would paint part of the
    // right half.
    const float vertices[6][2] = { { -1, -1 }, { -0.5f, -1 }, { -0.5f, 1 }, { -1, 1 }, { 1, 1 }, { 0.5f, 1 } };
    m_Device->ImmediateBegin(kPrimitiveQuads);
    for (const auto& v : vertices)
        m_Device->ImmediateVertex(v[0], v[1], 0);
    m_Device->ImmediateEnd();
    EXPECT_TRUE(PixelIs(2, kHeight / 2, { 0, 1, 0, 1 }));
    for (int y = 1; y < kHeight; y += 3)
        for (int x = kWidth / 2; x < kWidth; x += 3)
            ASSERT_TRUE(PixelIs(x, y, { 0, 0, 0, 1 })) << "at " << x << ", " << y;
    EXPECT_EQ(m_Device->GetFrameStats().counters.triangles, 2);
}

TEST_F(ImmediateGLES, TrianglesAndLinesDrawAndAnEmptyEndDrawsNothing)
{
    // An end without a begin, and then a begin without vertices, must both leave the draw count at
    // zero.
    m_Device->ImmediateEnd();
    m_Device->ImmediateBegin(kPrimitiveTriangles);
    m_Device->ImmediateEnd();
    EXPECT_EQ(m_Device->GetFrameStats().counters.drawCalls, 0);

    // Set before the begin and still used by the vertices. 2 clamps to 1, -1 to 0, and 0.5 * 255 =
    // 127.5 is cut to 127.
    m_Device->ImmediateColor(2.0f, -1.0f, 0.5f, 1.0f);
    m_Device->ImmediateBegin(kPrimitiveTriangles);
    m_Device->ImmediateVertex(-1, -1, 0);
    m_Device->ImmediateVertex(1, -1, 0);
    m_Device->ImmediateVertex(-1, 1, 0);
    m_Device->ImmediateEnd();
    EXPECT_TRUE(PixelIs(2, 2, { 1, 0, 127 / 255.0f, 1 }, 1)) << "colours clamp to 0..1 and truncate";
    // The triangle covers the lower left half, so the opposite corner keeps the clear colour.
    EXPECT_TRUE(PixelIs(kWidth - 2, kHeight - 2, { 0, 0, 0, 1 }));
}

TEST_F(ImmediateGLES, TexCoordsOfUnitsOutsideTheEightAreRefused)
{
    // One red texel and one blue one: 0.25 is the centre of the red texel and 0.75 that of the
    // blue.
    const uint8_t texels[8] = { 255, 0, 0, 255, 0, 0, 255, 255 };
    UseTexture(MakeNearestTexture(2, 1, texels));
    LogCapture log;
    m_Device->ImmediateTexCoordAll(0.25f, 0.5f, 0);
    // Both refused calls carry the blue coordinate, so the quad would turn blue if either of them
    // reached unit 0.
    m_Device->ImmediateTexCoord(8, 0.75f, 0.5f, 0);
    m_Device->ImmediateTexCoord(-1, 0.75f, 0.5f, 0);
    // One message for each refused call; setting all units at once logs nothing.
    ASSERT_EQ(log.Count(), 2u);
    EXPECT_EQ(log.Entries()[1].message, "Invalid unit for texcoord");
    m_Device->ImmediateBegin(kPrimitiveQuads);
    m_Device->ImmediateVertex(-1, -1, 0);
    m_Device->ImmediateVertex(1, -1, 0);
    m_Device->ImmediateVertex(1, 1, 0);
    m_Device->ImmediateVertex(-1, 1, 0);
    m_Device->ImmediateEnd();
    EXPECT_TRUE(PixelIs(kWidth / 2, kHeight / 2, { 1, 0, 0, 1 })) << "unit 0 kept its coordinates";
}
