/*
 * Draws coloured quads through static and dynamic vertex buffers, dynamic chunks, batches and
 * skinning, then reads pixels back to see which half of the surface got which colour. Most tests
 * share one scene, a red left and a green right quad of four vertices each, so a wrong index
 * range, a stale buffer or a misplaced mesh shows as a wrong colour in one half. The usual order
 * is to fill a buffer, clear, reset the frame statistics where draws are counted, draw, and
 * compare. Refused calls are checked by their log message and by the absence of pixels or draw
 * calls. The index joining and rebasing that batches rely on is also tested alone, without a
 * device.
 */
#include "Runtime/GfxDevice/opengles20/VBOGLES20.h"
#include "Runtime/GfxDevice/BatchIndices.h"
#include "Runtime/GfxDevice/ChannelAssigns.h"
#include "Runtime/TestSupport/GLES20Device/GLES20DeviceFixture.h"
#include "Runtime/TestSupport/LogCapture.h"
#include "Runtime/Threads/JobScheduler.h"
#include <cstring>
#include <string>
#include <vector>

namespace
{
    // Copied raw into vertex buffers, so the layout matters: 12 bytes of position, then 4 of
    // colour, 16 per vertex without padding. Several tests write those offsets and sizes as plain
    // numbers and must change along with it.
    struct ColoredVertex
    {
        float x, y, z;
        uint8_t rgba[4];
    };
    // Has to name the same channels as ColoredVertex holds, since a buffer is told its layout by
    // this mask alone.
    const uint32_t kColoredChannels = kShaderChannelMaskVertex | kShaderChannelMaskColor;

    const GLES20DeviceFixture::RGBA kVertexRed = { 255, 0, 0, 255 };
    const GLES20DeviceFixture::RGBA kVertexGreen = { 0, 255, 0, 255 };
    const GLES20DeviceFixture::RGBA kVertexBlue = { 0, 0, 255, 255 };
    // What ClearTo(0, 0, 0, 0) leaves behind. The zero alpha tells an untouched pixel from one
    // drawn in opaque black.
    const GLES20DeviceFixture::RGBA kVertexClear = { 0, 0, 0, 0 };

    // A quad from x0 to x1 over the whole height, corners in strip order: (x0, -1), (x1, -1),
    // (x0, 1), (x1, 1).
    void AppendQuad(std::vector<ColoredVertex>& vertices, float x0, float x1, const GLES20DeviceFixture::RGBA& c)
    {
        // The comparison colour is narrowed to the four bytes a vertex stores, so a quad's colour
        // and its expected pixel come from one constant.
        const uint8_t rgba[4] = { uint8_t(c[0]), uint8_t(c[1]), uint8_t(c[2]), uint8_t(c[3]) };
        for (float y : { -1.0f, 1.0f })
            for (float x : { x0, x1 })
            {
                ColoredVertex v = { x, y, 0.0f, {} };
                std::memcpy(v.rgba, rgba, 4);
                vertices.push_back(v);
            }
    }

    // The left half red and the right half green; indices: the left quad's two triangles, then
    // the right quad's.
    std::vector<ColoredVertex> MakeHalves()
    {
        std::vector<ColoredVertex> vertices;
        AppendQuad(vertices, -1.0f, 0.0f, kVertexRed);
        AppendQuad(vertices, 0.0f, 1.0f, kVertexGreen);
        return vertices;
    }
    // Both triangles of a quad wind the same way: 0, 1, 2 and 2, 1, 3. The right quad repeats the
    // pattern with 4 added, so indices 6 to 11, which start at byte 12, touch vertices 4 to 7
    // only.
    const uint16_t kHalvesIndices[12] = { 0, 1, 2, 2, 1, 3, 4, 5, 6, 6, 5, 7 };
    // The left quad again, as a strip: four indices give the same two triangles, because
    // AppendQuad stores its corners in zig-zag order.
    const uint16_t kLeftStrip[4] = { 0, 1, 2, 3 };

    // Binds the buffer's position and colour channels to the program's inputs. A draw given these
    // assigns takes its colour from the vertices, provided the buffer has a colour channel.
    ChannelAssigns PositionAndColor()
    {
        ChannelAssigns channels;
        channels.Bind(kShaderChannelVertex, kVertexCompVertex);
        channels.Bind(kShaderChannelColor, kVertexCompColor);
        return channels;
    }

    // Adds the two-quad scene and its checks to the device fixture. Buffers made here are not
    // tracked, so each test deletes its own through the device that created it.
    class VBOGLES20Test : public GLES20DeviceFixture
    {
    protected:
        // Sample points in the centre of each half, at clip-space x of -0.5 and 0.5. They stay
        // away from the shared edge at x = 0, where rasterization could go either way.
        const int kLeft = kWidth / 4;
        const int kRight = kWidth * 3 / 4;
        const int kMiddle = kHeight / 2;

        // The stream mode is set before the first upload, so the vertices go straight into buffers
        // of the right kind. The index data is always kHalvesIndices, which reaches vertex 7, so
        // at least eight vertices are needed to draw all of it. The caller deletes the result with
        // DeleteVBO.
        VBO* MakeVBO(const std::vector<ColoredVertex>& vertices, VertexStreamMode mode = kStreamModeStatic)
        {
            VBO* vbo = m_Device->CreateVBO();
            vbo->SetVertexStreamMode(mode);
            Update(*vbo, vertices);
            IndexBufferData indices;
            indices.indices = kHalvesIndices;
            indices.count = 12;
            vbo->UpdateIndexData(indices);
            return vbo;
        }

        // Describes the vector in place, without copying it here. Callers often pass a temporary,
        // so the pointer in data is good only for the duration of the call.
        static void Update(VBO& vbo, const std::vector<ColoredVertex>& vertices)
        {
            VertexBufferData data;
            data.buffer = reinterpret_cast<const uint8_t*>(vertices.data());
            data.channelMask = kColoredChannels;
            data.vertexCount = uint32_t(vertices.size());
            vbo.UpdateVertexData(data);
        }

        // Samples one pixel per half, with the tolerance of Near, and reports the first side that
        // differs. Returning a result instead of asserting keeps the failure at the caller's line
        // and in its trace scope.
        testing::AssertionResult Halves(const RGBA& left, const RGBA& right)
        {
            testing::AssertionResult l = Near(Pixel(kLeft, kMiddle), left);
            if (!l)
                return l << " on the left";
            testing::AssertionResult r = Near(Pixel(kRight, kMiddle), right);
            if (!r)
                return r << " on the right";
            return testing::AssertionSuccess();
        }

        // The frame so far drew one batch, in one draw call, of two meshes of four vertices.
        testing::AssertionResult OneBatchOfTwoQuads()
        {
            // Counts everything since the last ResetFrameStats, so a test has to reset before it
            // begins the batch.
            const GfxDeviceStats::Counters& c = m_Device->GetFrameStats().counters;
            if (c.drawCalls == 1 && c.batches == 1 && c.batchedObjects == 2 && c.batchedVertices == 8)
                return testing::AssertionSuccess();
            return testing::AssertionFailure()
                   << c.drawCalls << " draws, " << c.batches << " batches of " << c.batchedObjects << " objects and "
                   << c.batchedVertices << " vertices";
        }
    };
}

// Runs the same three draws with cached vertex array objects and with attributes set up per draw,
// expecting equal pictures: a range from the start of the indices, a range from their middle, and
// indices supplied by the caller.
TEST_F(VBOGLES20Test, DrawsIndexRangesOfItsBuffersWithAndWithoutVertexArrayObjects)
{
    const bool driverHasVAO = gGraphicsCaps.gles20HasVertexArrayObject;
    // Without the extension the first round would claim a path the driver cannot take, so the test
    // stops here instead.
    ASSERT_TRUE(driverHasVAO) << "llvmpipe offers GL_OES_vertex_array_object";
    for (bool withVAO : { true, false })
    {
        SCOPED_TRACE(withVAO ? "vertex array objects" : "plain attribute setup");
        // Set before the buffer is made, so that its creation and its draws see the same
        // capability.
        gGraphicsCaps.gles20HasVertexArrayObject = withVAO;
        VBO* vbo = MakeVBO(MakeHalves());
        const ChannelAssigns channels = PositionAndColor();
        // Twice each, so that a cached setup is drawn from as well as recorded.
        for (int pass = 0; pass < 2; ++pass)
        {
            ClearTo(0, 0, 0, 0);
            vbo->DrawVBO(channels, 0, 6, false, 0, 4);
            EXPECT_TRUE(Halves(kVertexRed, kVertexClear));
            ClearTo(0, 0, 0, 0);
            // The start is given in bytes and the length in indices: byte 12 is index 6, as each
            // index takes 2 bytes. The indices there are 4 to 7, counted from the start of the
            // buffer, and the last two arguments name that vertex range.
            vbo->DrawVBO(channels, 12, 6, false, 4, 4);
            EXPECT_TRUE(Halves(kVertexClear, kVertexGreen));
            ClearTo(0, 0, 0, 0);
            // Draws the caller's four indices as a strip in place of the buffer's own index data,
            // while the vertices still come from the buffer.
            vbo->DrawCustomIndexed(channels, kLeftStrip, 4, true, 0, 4);
            EXPECT_TRUE(Halves(kVertexRed, kVertexClear));
        }
        m_Device->DeleteVBO(vbo);
    }
}

TEST_F(VBOGLES20Test, NewVerticesReachTheNextDraw)
{
    VBO* vbo = MakeVBO(MakeHalves());
    const ChannelAssigns channels = PositionAndColor();
    // Drawn once before any change, so that a setup remembered from this draw would show up below
    // if it still led to the old contents.
    vbo->DrawVBO(channels, 0, 12, false, 0, 8);

    // The same size (the buffers are rewritten), then a larger one (they are reallocated).
    std::vector<ColoredVertex> blue;
    AppendQuad(blue, -1.0f, 0.0f, kVertexBlue);
    AppendQuad(blue, 0.0f, 1.0f, kVertexBlue);
    Update(*vbo, blue);
    ClearTo(0, 0, 0, 0);
    vbo->DrawVBO(channels, 0, 12, false, 0, 8);
    EXPECT_TRUE(Halves(kVertexBlue, kVertexBlue));

    std::vector<ColoredVertex> larger = MakeHalves();
    // Vertices 8 to 11 form a blue quad over the whole surface that no index refers to. Blue in
    // either half would mean the wrong vertices were read.
    AppendQuad(larger, -1.0f, 1.0f, kVertexBlue);
    Update(*vbo, larger);
    ClearTo(0, 0, 0, 0);
    vbo->DrawVBO(channels, 0, 12, false, 0, 8);
    EXPECT_TRUE(Halves(kVertexRed, kVertexGreen));
    // With 12 vertices of 16 bytes this is 32 + 192 + 24 = 248: the header, the vertices and the
    // twelve 2-byte indices.
    EXPECT_EQ(vbo->GetVertexDataSize(), int(32 + larger.size() * sizeof(ColoredVertex) + sizeof(kHalvesIndices)));
    m_Device->DeleteVBO(vbo);
}

// Writes through a mapped stream must appear in the next draw, whether the memory comes from the
// driver or from a copy the buffer keeps. The state is followed along the way: mapped between the
// two calls, and no longer allowing vertex array objects once a stream has been unmapped.
TEST_F(VBOGLES20Test, MappedDynamicStreamIsDrawnOnceUnmapped)
{
    for (bool mapThroughGL : { true, false })
    {
        SCOPED_TRACE(mapThroughGL ? "glMapBufferOES" : "kept copy");
        gGraphicsCaps.gles20HasMapBuffer = mapThroughGL;
        // The cast relies on the device creating GLES2VBO objects; AllowsVertexArrayObjects is
        // asked through that type.
        GLES2VBO* vbo = static_cast<GLES2VBO*>(MakeVBO(MakeHalves(), kStreamModeDynamic));
        const ChannelAssigns channels = PositionAndColor();
        vbo->DrawVBO(channels, 0, 12, false, 0, 8);
        EXPECT_TRUE(vbo->AllowsVertexArrayObjects());

        // Three rounds visit all three rotating buffers.
        for (int round = 0; round < 3; ++round)
        {
            // Fetched anew in each round, because the buffers rotate and pointers from an earlier
            // map must not be written again.
            VertexStreamSource stream;
            ASSERT_TRUE(vbo->MapVertexStream(stream));
            EXPECT_TRUE(vbo->IsMapped());
            ASSERT_NE(stream.channels[kShaderChannelVertex], nullptr);
            ASSERT_NE(stream.channels[kShaderChannelColor], nullptr);
            // A channel the buffer lacks comes back as null, so a writer has to test for it before
            // using the pointer.
            EXPECT_EQ(stream.channels[kShaderChannelNormal], nullptr);
            EXPECT_EQ(stream.stride, sizeof(ColoredVertex));
            // Blue, green, blue: neighbouring rounds differ, so drawing the previous round's
            // buffer would fail the comparison.
            const RGBA& color = round % 2 ? kVertexGreen : kVertexBlue;
            // Every vertex moves to the other half and takes the round's colour.
            std::vector<ColoredVertex> moved = MakeHalves();
            for (size_t v = 0; v < moved.size(); ++v)
            {
                // Vertices 0 to 3 are the left quad and move by +1, the others by -1. Vertex 0
                // goes from x = -1 to 0, and vertex 4 from 0 to -1.
                float position[3] = { moved[v].x + (v < 4 ? 1.0f : -1.0f), moved[v].y, 0.0f };
                const uint8_t rgba[4] = { uint8_t(color[0]), uint8_t(color[1]), uint8_t(color[2]), 255 };
                // Each channel has its own start pointer but both share the 16-byte stride, so
                // vertex v lies v * 16 bytes after either. The 12 bytes written are the position
                // alone and leave the colour beside it untouched.
                std::memcpy(stream.channels[kShaderChannelVertex] + v * stream.stride, position, 12);
                std::memcpy(stream.channels[kShaderChannelColor] + v * stream.stride, rgba, 4);
            }
            vbo->UnmapVertexStream();
            EXPECT_FALSE(vbo->IsMapped());
            EXPECT_FALSE(vbo->AllowsVertexArrayObjects());
            ClearTo(0, 0, 0, 0);
            // Draws just the first six indices, vertices 0 to 3. They began on the left, so colour
            // on the right and an empty left half prove that the new positions were used.
            vbo->DrawVBO(channels, 0, 6, false, 0, 4);
            EXPECT_TRUE(Halves(kVertexClear, color)) << "round " << round;
        }
        m_Device->DeleteVBO(vbo);
    }
}

TEST_F(VBOGLES20Test, OnlyADynamicStreamCanBeMapped)
{
    VBO* vbo = MakeVBO(MakeHalves());
    VertexStreamSource stream;
    EXPECT_FALSE(vbo->MapVertexStream(stream));
    EXPECT_FALSE(vbo->IsMapped());
    ClearTo(0, 0, 0, 0);
    vbo->DrawVBO(PositionAndColor(), 0, 6, false, 0, 4);
    EXPECT_TRUE(Halves(kVertexRed, kVertexClear)) << "the refused map left the buffer as it was";
    m_Device->DeleteVBO(vbo);
}

// UnloadBuffers stands in for losing the driver's buffers. Until Recreate the buffer reports
// itself lost and its draws are skipped; afterwards it draws as before without a new upload from
// the caller.
TEST_F(VBOGLES20Test, RebuildsItsBuffersFromTheKeptData)
{
    VBO* vbo = MakeVBO(MakeHalves());
    const ChannelAssigns channels = PositionAndColor();
    vbo->DrawVBO(channels, 0, 12, false, 0, 8);
    vbo->UnloadBuffers();
    EXPECT_TRUE(vbo->IsVertexBufferLost());
    ClearTo(0, 0, 0, 0);
    vbo->DrawVBO(channels, 0, 12, false, 0, 8);
    EXPECT_TRUE(Halves(kVertexClear, kVertexClear)) << "a lost buffer draws nothing";

    // The vector passed to MakeVBO was a temporary and is gone by now, so the vertices can come
    // only from a copy the VBO holds itself.
    vbo->Recreate();
    EXPECT_FALSE(vbo->IsVertexBufferLost());
    // No clear is needed before this draw, as the check above has just found both halves empty.
    vbo->DrawVBO(channels, 0, 12, false, 0, 8);
    EXPECT_TRUE(Halves(kVertexRed, kVertexGreen));
    m_Device->DeleteVBO(vbo);
}

TEST_F(VBOGLES20Test, RefusesIndexRangesOutsideItsIndexData)
{
    VBO* vbo = MakeVBO(MakeHalves());
    // Leaves only the refused draws to be counted, for the check after the loop.
    m_Device->ResetFrameStats();
    // The index data is 24 bytes long. The first three cases each end at byte 26; the fourth fits
    // but starts at an odd byte, inside an index. The last two look harmless if computed in 32
    // bits: 0xFFFFFFFE + 4 wraps to 2, and 0x80000000 * 2 wraps to 0. The range check therefore
    // has to hold without wrapping.
    const struct
    {
        uint32_t firstByte, count;
    } cases[] = { { 0, 13 }, { 14, 6 }, { 24, 1 }, { 1, 6 }, { 0xFFFFFFFEu, 2 }, { 0, 0x80000000u } };
    for (const auto& c : cases)
    {
        // A fresh capture for each case, so a message logged for one cannot satisfy the next.
        LogCapture log;
        ClearTo(0, 0, 0, 0);
        vbo->DrawVBO(PositionAndColor(), c.firstByte, c.count, false, 0, 8);
        EXPECT_TRUE(log.Contains("Index range outside the index buffer")) << c.firstByte << " + " << c.count;
        EXPECT_TRUE(Halves(kVertexClear, kVertexClear));
    }
    EXPECT_EQ(m_Device->GetFrameStats().counters.drawCalls, 0);
    m_Device->DeleteVBO(vbo);
}

TEST_F(VBOGLES20Test, CountsUploadsAndDraws)
{
    // Comes before MakeVBO, so that the uploads made while creating the buffer fall into the
    // counted frame.
    m_Device->ResetFrameStats();
    VBO* vbo = MakeVBO(MakeHalves(), kStreamModeDynamic);
    // A reference, not a copy: the checks after the draws read the updated numbers through it.
    const GfxDeviceStats::Counters& counters = m_Device->GetFrameStats().counters;
    // 32 + 8 * 16 = 160 bytes for each vertex buffer, hence 480 for the three. The index buffer is
    // not rotated and is counted once, with 24 bytes.
    const int vertexBytes = int(32 + 8 * sizeof(ColoredVertex));
    EXPECT_EQ(counters.vboCount, 3) << "each of the three rotating buffers";
    EXPECT_EQ(counters.vboBytes, 3 * vertexBytes);
    EXPECT_EQ(counters.indexBufferCount, 1);
    EXPECT_EQ(counters.indexBufferBytes, int(sizeof(kHalvesIndices)));
    vbo->DrawVBO(PositionAndColor(), 0, 12, false, 0, 8);
    vbo->DrawCustomIndexed(PositionAndColor(), kLeftStrip, 4, true, 0, 4);
    EXPECT_EQ(counters.drawCalls, 2);
    // Twelve list indices make 12 / 3 = 4 triangles, and a strip of four makes 4 - 2 = 2. Vertices
    // are counted from the range passed to each draw, 8 and then 4, not from the number of
    // indices.
    EXPECT_EQ(counters.triangles, 4 + 2);
    EXPECT_EQ(counters.vertices, 8 + 4);
    m_Device->DeleteVBO(vbo);
}

namespace
{
    // One topology and the picture expected from it. Empty indices mean that the chunk is drawn
    // without any supplied by the caller.
    struct ChunkCase
    {
        const char* name;
        DynamicTopology topology;
        std::vector<uint16_t> indices;
        GLES20DeviceFixture::RGBA left, right;
        int triangles;
    };
}

TEST_F(VBOGLES20Test, DynamicChunksDrawEveryTopology)
{
    const ChunkCase cases[] = {
        { "triangles", kDynamicTriangles, { 0, 1, 2, 2, 1, 3, 4, 5, 6, 6, 5, 7 }, kVertexRed, kVertexGreen, 4 },
        { "strip of the first four", kDynamicTriangleStrip, {}, kVertexRed, kVertexClear, 2 },
        { "quads", kDynamicQuads, {}, kVertexRed, kVertexGreen, 4 },
        { "indexed strip", kDynamicIndexedTriangleStrip, { 4, 5, 6, 7 }, kVertexClear, kVertexGreen, 2 },
    };
    const std::vector<ColoredVertex> halves = MakeHalves();
    for (const ChunkCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A quad's corners go round it, a strip's zig-zag.
        std::vector<ColoredVertex> vertices = halves;
        if (c.topology == kDynamicQuads)
            for (size_t q = 0; q < vertices.size(); q += 4)
                std::swap(vertices[q + 2], vertices[q + 3]);
        // The plain strip releases four of its eight reserved vertices; drawing all eight as one
        // strip would run on into the right quad. The indexed strip still needs all eight, since
        // its indices are 4 to 7.
        const uint32_t vertexCount = c.topology == kDynamicTriangleStrip ? 4 : 8;
        DynamicVBO& dynamic = m_Device->GetDynamicVBO();
        void* vertexOut = nullptr;
        void* indexOut = nullptr;
        // Reserves an upper bound and hands out memory to fill. The order is fixed: GetChunk,
        // write, ReleaseChunk with the counts really used, then DrawChunk.
        ASSERT_TRUE(
            dynamic.GetChunk(kColoredChannels, 8, uint32_t(c.indices.size()), c.topology, &vertexOut, &indexOut));
        std::memcpy(vertexOut, vertices.data(), vertexCount * sizeof(ColoredVertex));
        if (!c.indices.empty())
            std::memcpy(indexOut, c.indices.data(), c.indices.size() * 2);
        dynamic.ReleaseChunk(vertexCount, uint32_t(c.indices.size()));
        // Reset after the chunk is filled, so the counters cover DrawChunk alone.
        m_Device->ResetFrameStats();
        ClearTo(0, 0, 0, 0);
        dynamic.DrawChunk(PositionAndColor());
        EXPECT_TRUE(Halves(c.left, c.right));
        EXPECT_EQ(m_Device->GetFrameStats().counters.drawCalls, 1);
        EXPECT_EQ(m_Device->GetFrameStats().counters.triangles, c.triangles);
    }
}

// Immediate mode feeds the same attribute arrays from client memory: the chunks drawn after it
// still find their arrays on (as the GUI's backgrounds and then its text draw, frame after frame).
TEST_F(VBOGLES20Test, ChunksDrawnAfterImmediateModeStillFeedTheirArrays)
{
    const std::vector<ColoredVertex> halves = MakeHalves();
    DynamicVBO& dynamic = m_Device->GetDynamicVBO();
    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE(round == 0 ? "before immediate mode" : "after immediate mode");
        void* vertexOut = nullptr;
        void* indexOut = nullptr;
        ASSERT_TRUE(dynamic.GetChunk(kColoredChannels, 8, 12, kDynamicTriangles, &vertexOut, &indexOut));
        std::memcpy(vertexOut, halves.data(), 8 * sizeof(ColoredVertex));
        std::memcpy(indexOut, kHalvesIndices, sizeof(kHalvesIndices));
        dynamic.ReleaseChunk(8, 12);
        ClearTo(0, 0, 0, 0);
        dynamic.DrawChunk(PositionAndColor());
        EXPECT_TRUE(Halves(kVertexRed, kVertexGreen));

        // Drawn at the end of each round for its effect on the attribute arrays. Its blue pixels
        // are not checked, and the next round's clear removes them.
        const float triangle[3][2] = { { -1, -1 }, { 1, -1 }, { 0, 1 } };
        m_Device->ImmediateBegin(kPrimitiveTriangles);
        for (const auto& v : triangle)
        {
            m_Device->ImmediateColor(0, 0, 1, 1);
            m_Device->ImmediateVertex(v[0], v[1], 0);
        }
        m_Device->ImmediateEnd();
    }
}

TEST_F(VBOGLES20Test, ChunkWithoutAChannelTheProgramReadsLeavesThatAttributeOff)
{
    std::vector<ColoredVertex> halves = MakeHalves();
    // Positions only: the program then draws the device's colour, opaque black.
    std::vector<float> positions;
    for (const ColoredVertex& v : halves)
        positions.insert(positions.end(), { v.x, v.y, v.z });
    DynamicVBO& dynamic = m_Device->GetDynamicVBO();
    void* vertexOut = nullptr;
    // Position is the only channel, so a vertex takes 12 bytes here, and the pointer for indices
    // may be null because none are reserved.
    ASSERT_TRUE(dynamic.GetChunk(kShaderChannelMaskVertex, 4, 0, kDynamicTriangleStrip, &vertexOut, nullptr));
    std::memcpy(vertexOut, positions.data(), 4 * 12);
    dynamic.ReleaseChunk(4, 0);
    const float black[4] = { 0, 0, 0, 1 };
    m_Device->SetColor(black);
    // White, unlike the usual transparent clear, so that the black quad stands out on the left and
    // the right half shows it was not touched.
    ClearTo(1, 1, 1, 1);
    dynamic.DrawChunk(PositionAndColor());
    EXPECT_TRUE(Halves({ 0, 0, 0, 255 }, { 255, 255, 255, 255 }));
}

// A chunk with nothing to draw is skipped silently, while one that breaks its limits is refused
// with a message, either when reserved or when released. In all these cases DrawChunk must issue
// no draw call, and the chunk object must stay usable for the next case.
TEST_F(VBOGLES20Test, EmptyAndOversizedChunksDrawNothing)
{
    DynamicVBO& dynamic = m_Device->GetDynamicVBO();
    void* vertexOut = nullptr;
    void* indexOut = nullptr;
    // 16-bit indices reach vertices 0 to 65535, so 65537 vertices are too many. 0x80000000 indices
    // of 2 bytes make 2^32 bytes, which would wrap to 0 in 32 bits and pass for a small request.
    const struct
    {
        const char* name;
        DynamicTopology topology;
        uint32_t maxVertices, maxIndices, vertices, indices;
        bool granted;
        const char* message;
    } cases[] = {
        { "no vertices", kDynamicTriangleStrip, 8, 0, 0, 0, true, nullptr },
        { "indexed without indices", kDynamicTriangles, 8, 6, 8, 0, true, nullptr },
        { "more vertices than reserved", kDynamicTriangleStrip, 4, 0, 5, 0, true, "released with more" },
        { "more indices than reserved", kDynamicTriangles, 8, 6, 8, 7, true, "released with more" },
        { "beyond 16-bit indices", kDynamicTriangles, 65537, 6, 0, 0, false, "more vertices or indices" },
        { "beyond the shared quad indices", kDynamicQuads, 65524, 0, 0, 0, false, "more vertices or indices" },
        { "index bytes beyond 32 bits", kDynamicTriangles, 8, 0x80000000u, 0, 0, false, "more vertices or indices" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        LogCapture log;
        EXPECT_EQ(dynamic.GetChunk(kColoredChannels, c.maxVertices, c.maxIndices, c.topology, &vertexOut, &indexOut),
                  c.granted);
        // A refused reservation opened no chunk, so there is nothing to write or release, yet the
        // draw below still has to be harmless.
        if (c.granted)
        {
            std::vector<ColoredVertex> halves = MakeHalves();
            std::memcpy(vertexOut, halves.data(), std::min<size_t>(c.maxVertices, 8) * sizeof(ColoredVertex));
            if (c.maxIndices > 0)
                std::memcpy(indexOut, kHalvesIndices, std::min<size_t>(c.maxIndices, 12) * 2);
            // These counts may exceed the reservation on purpose, such as 5 vertices of 4. The
            // copies above are capped at the reserved sizes, so only the claim is too large, not
            // the write.
            dynamic.ReleaseChunk(c.vertices, c.indices);
        }
        m_Device->ResetFrameStats();
        ClearTo(0, 0, 0, 0);
        dynamic.DrawChunk(PositionAndColor());
        EXPECT_TRUE(Halves(kVertexClear, kVertexClear));
        EXPECT_EQ(m_Device->GetFrameStats().counters.drawCalls, 0);
        // Cases without a message expect nothing particular of the log: the null test comes first,
        // so Contains is not called and both sides are false.
        EXPECT_EQ(c.message != nullptr && log.Contains(c.message), c.message != nullptr);
    }

    LogCapture log;
    // One chunk can be open at a time. The second request fails while the first is still being
    // written, and the empty release at the end closes the first so that it does not stay open on
    // the device.
    ASSERT_TRUE(dynamic.GetChunk(kColoredChannels, 4, 0, kDynamicTriangleStrip, &vertexOut, nullptr));
    EXPECT_FALSE(dynamic.GetChunk(kColoredChannels, 4, 0, kDynamicTriangleStrip, &vertexOut, nullptr));
    EXPECT_TRUE(log.Contains("already being written"));
    dynamic.ReleaseChunk(0, 0);
}

namespace
{
    // A device whose unit 0 generates coordinates from normals.
    class NormalTexGenDevice : public GfxDeviceGLES20
    {
    public:
        // Makes the device ask for normals although the test sets up no texture coordinate
        // generation itself. Both queries are overridden so that their answers agree.
        bool IsNormalRequiredForTexGen(int32_t unit) const override { return unit == 0; }
        bool IsNormalRequiredForTexGenAnyUnit() const override { return true; }
    };
}

TEST_F(VBOGLES20Test, UnitsGeneratingFromNormalsReadTheNormalChannel)
{
    // Without vertex array objects the default array would be used anyway, and the check at the
    // end would prove nothing.
    ASSERT_TRUE(gGraphicsCaps.gles20HasVertexArrayObject);
    // Keeps whatever the device prints while it is constructed out of the test output; the
    // captured text is dropped.
    testing::internal::CaptureStdout();
    NormalTexGenDevice device;
    testing::internal::GetCapturedStdout();
    // Position, normal and colour: the normal sits 12 bytes into each vertex, after 32 header bytes.
    struct Vertex
    {
        float position[3];
        float normal[3];
        uint8_t rgba[4];
    };
    std::vector<Vertex> vertices;
    for (const ColoredVertex& v : MakeHalves())
        vertices.push_back({ { v.x, v.y, v.z }, { 0.0f, 0.0f, 1.0f }, { v.rgba[0], v.rgba[1], v.rgba[2], v.rgba[3] } });
    VBO* vbo = device.CreateVBO();
    VertexBufferData data;
    data.buffer = reinterpret_cast<const uint8_t*>(vertices.data());
    data.channelMask = kShaderChannelMaskVertex | kShaderChannelMaskNormal | kShaderChannelMaskColor;
    data.vertexCount = uint32_t(vertices.size());
    vbo->UpdateVertexData(data);
    IndexBufferData indices;
    indices.indices = kHalvesIndices;
    indices.count = 12;
    vbo->UpdateIndexData(indices);
    ChannelAssigns channels = PositionAndColor();
    channels.Bind(kShaderChannelNormal, kVertexCompNormal);

    ClearTo(0, 0, 0, 0);
    vbo->DrawVBO(channels, 0, 12, false, 0, 8);
    EXPECT_TRUE(Halves(kVertexRed, kVertexGreen));
    // Left in the default vertex array, not recorded into an object of the buffer's own.
    GLint enabled = 0, buffer = 0;
    void* pointer = nullptr;
    // Queried straight after the draw, while its attribute state is still in place. With a buffer
    // bound, the pointer of attribute 3 is a byte offset into that buffer, here 32 + 12 = 44, the
    // first vertex's normal.
    glGetVertexAttribiv(3, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
    glGetVertexAttribiv(3, GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING, &buffer);
    glGetVertexAttribPointerv(3, GL_VERTEX_ATTRIB_ARRAY_POINTER, &pointer);
    EXPECT_TRUE(enabled);
    EXPECT_NE(buffer, 0);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(pointer), 32u + 12u);
    device.DeleteVBO(vbo);
}

// Joining keeps each strip starting at an even position, so its triangles keep their winding.
// Strips of 3 and 4 indices therefore take 4 + 2 + 4 = 10 places, the second starting at place 6.
// Lists are simply put one after another.
TEST(BatchIndices, StripsAreJoinedAndListsRebased)
{
    const uint16_t first[3] = { 0, 1, 2 }, second[4] = { 4, 5, 6, 7 };
    uint16_t joined[16] = {};
    uint32_t count = 0;
    AppendIndices(joined, count, first, 3, true);
    AppendIndices(joined, count, second, 4, true);
    // The odd strip repeats its last index, then the pair (2, 4) joins the next one.
    const std::vector<uint16_t> expected = { 0, 1, 2, 2, 2, 4, 4, 5, 6, 7 };
    EXPECT_EQ(std::vector<uint16_t>(joined, joined + count), expected);

    count = 0;
    AppendIndices(joined, count, first, 3, false);
    AppendIndices(joined, count, first, 3, false);
    EXPECT_EQ(std::vector<uint16_t>(joined, joined + count), std::vector<uint16_t>({ 0, 1, 2, 0, 1, 2 }));

    // Each index becomes index - firstVertex + base: 10 turns into 4 when moved down and into 17
    // when moved up. A strip with a base above 0 first gets the joining pair, the previous index
    // 99 and its own first index 4. With base 0 there is no pair, and both strips repeat their
    // last index to reach an even length.
    const struct
    {
        const char* name;
        uint32_t firstVertex, base;
        bool strip;
        std::vector<uint16_t> expected;
    } cases[] = {
        { "moved down", 10, 4, false, { 4, 5, 6 } },
        { "moved up", 0, 7, false, { 17, 18, 19 } },
        { "a strip after others", 10, 4, true, { 99, 4, 4, 5, 6, 6 } },
        { "the first strip", 10, 0, true, { 0, 1, 2, 2 } },
    };
    const uint16_t source[3] = { 10, 11, 12 };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The index before the destination is the batch's last one so far.
        uint16_t out[8] = { 99 };
        const uint32_t written = RebaseIndices(out + 1, source, 3, c.firstVertex, c.base, c.strip);
        EXPECT_EQ(std::vector<uint16_t>(out + 1, out + 1 + written), c.expected);
    }
    // Six indices are 6 / 3 = 2 triangles as a list and 6 - 2 = 4 as a strip.
    EXPECT_EQ(GfxDevice::GetPrimitiveCount(6, false), 2);
    EXPECT_EQ(GfxDevice::GetPrimitiveCount(6, true), 4);
}

// Two meshes of one static buffer go out in a single draw call, and a mesh refused in between
// leaves the batch intact. The indices are handed over mesh by mesh; the vertex buffer is named
// only when the batch ends.
TEST_F(VBOGLES20Test, StaticBatchDrawsIndexRangesOfOneBufferAtOnce)
{
    for (bool strip : { false, true })
    {
        SCOPED_TRACE(strip ? "strips" : "triangles");
        VBO* vbo = MakeVBO(MakeHalves());
        // In the strip round the batch reads its indices from here, although the buffer's own
        // index data is still the triangle list.
        const uint16_t strips[8] = { 0, 1, 2, 3, 4, 5, 6, 7 };
        IndexBufferData indices;
        indices.indices = strip ? strips : kHalvesIndices;
        indices.count = strip ? 8 : 12;
        const uint32_t perMesh = strip ? 4 : 6;
        ClearTo(0, 0, 0, 0);
        m_Device->ResetFrameStats();
        m_Device->BeginStaticBatching(PositionAndColor(), strip);
        m_Device->StaticBatchMesh(0, 4, indices, 0, perMesh);
        m_Device->StaticBatchMesh(4, 4, indices, perMesh * 2, perMesh);
        LogCapture log;
        // Starts one index after the second mesh's range and so ends 2 bytes too far: 14 + 12 = 26
        // of 24 bytes for triangles, 10 + 8 = 18 of 16 for strips.
        m_Device->StaticBatchMesh(4, 4, indices, perMesh * 2 + 2, perMesh);
        EXPECT_TRUE(log.Contains("outside their buffer")) << "indices past the end are refused";
        m_Device->EndStaticBatching(*vbo, Matrix4x4f::identity.GetPtr(), 0);
        EXPECT_TRUE(Halves(kVertexRed, kVertexGreen));
        EXPECT_TRUE(OneBatchOfTwoQuads());
        // A joined strip also counts its degenerate triangles.
        EXPECT_EQ(m_Device->GetFrameStats().counters.batchedTriangles, strip ? 8 : 4);
        m_Device->DeleteVBO(vbo);
    }
}

// Combines two copies of one mesh, each moved by its own matrix, into one draw. Both copies use
// indices 0 to 3, so the second half is filled only if its indices are shifted to its own vertices
// in the batch.
TEST_F(VBOGLES20Test, DynamicBatchPlacesEachMeshByItsMatrix)
{
    // The left, red quad of the halves, placed once where it is and once moved right by half the
    // surface, read interleaved or with each channel on its own.
    const std::vector<ColoredVertex> halves = MakeHalves();
    std::vector<float> positions;
    std::vector<uint8_t> colors;
    for (int v = 0; v < 4; ++v)
    {
        positions.insert(positions.end(), { halves[v].x, halves[v].y, halves[v].z });
        colors.insert(colors.end(), halves[v].rgba, halves[v].rgba + 4);
    }
    Matrix4x4f moved;
    moved.SetTranslate(Vector3f(1.0f, 0.0f, 0.0f));
    for (bool interleaved : { true, false })
        for (bool strip : { false, true })
        {
            SCOPED_TRACE(std::string(interleaved ? "interleaved" : "separate") + (strip ? ", strips" : ", triangles"));
            VertexChannelsSource source;
            if (interleaved)
            {
                source.channels[kShaderChannelVertex] = reinterpret_cast<const uint8_t*>(&halves[0].x);
                source.channels[kShaderChannelColor] = halves[0].rgba;
                source.stride = sizeof(ColoredVertex);
            }
            else
            {
                // The arrays are tightly packed, 12 bytes per position and 4 per colour, and
                // stride keeps the value the source was constructed with.
                source.channels[kShaderChannelVertex] = reinterpret_cast<const uint8_t*>(positions.data());
                source.channels[kShaderChannelColor] = colors.data();
            }
            IndexBufferData indices;
            indices.indices = strip ? kLeftStrip : kHalvesIndices;
            // Six of the twelve list indices: those of the left quad, which refer to vertices 0 to
            // 3 only.
            indices.count = strip ? 4 : 6;
            ClearTo(0, 0, 0, 0);
            m_Device->ResetFrameStats();
            // Eight vertices are exactly two meshes. Sixteen indices cover both forms: 6 + 6 = 12
            // for lists, and 4 + 2 + 4 = 10 for strips with the joining pair.
            m_Device->BeginDynamicBatching(PositionAndColor(), kColoredChannels, 8, 16, strip);
            m_Device->DynamicBatchMesh(Matrix4x4f::identity, source, 0, 4, indices, 0, indices.count);
            m_Device->DynamicBatchMesh(moved, source, 0, 4, indices, 0, indices.count);
            LogCapture log;
            m_Device->DynamicBatchMesh(moved, source, 0, 4, indices, 0, indices.count);
            EXPECT_TRUE(log.Contains("beyond the batch's room")) << "a third mesh does not fit the reserved 8 vertices";
            VertexChannelsSource positionsOnly = source;
            positionsOnly.channels[kShaderChannelColor] = nullptr;
            m_Device->DynamicBatchMesh(moved, positionsOnly, 0, 1, indices, 0, 0);
            EXPECT_EQ(log.Count(), 2u) << "a mesh without the batch's colours is refused too";
            m_Device->EndDynamicBatching(0);
            EXPECT_TRUE(Halves(kVertexRed, kVertexRed));
            // Both refused meshes must have left no trace: still two objects and eight vertices.
            EXPECT_TRUE(OneBatchOfTwoQuads());
        }
}

TEST_F(VBOGLES20Test, SkinningWritesEachMeshIntoItsMappedBuffer)
{
    // Has to exist before skinning starts and is destroyed at the very end, after the last
    // skinning call.
    CreateJobScheduler();
    const std::vector<ColoredVertex> halves = MakeHalves();
    // One bone that moves every vertex right by half the surface: the red quad lands on the right.
    const int32_t bones[8] = {};
    // Builds a separate request with its own bone matrices for each SkinMesh call. The vertices
    // and influences it points to are locals of the test, which outlive EndSkinning.
    auto request = [&] {
        SkinningRequest r;
        r.Clear();
        r.bonesPerVertex = 1;
        r.influences = bones;
        SkinningRequest::AllocateBoneMatrices(r, 1);
        const_cast<Matrix4x4f*>(r.boneMatrices)->SetTranslate(Vector3f(1.0f, 0.0f, 0.0f));
        r.inVertices = halves.data();
        r.inStride = r.outStride = sizeof(ColoredVertex);
        // Skinning transforms the position; the 4 bytes at offset 12, the colour, are copied along
        // unchanged. Without this the output would have no valid colours.
        r.copyOffset = 12;
        r.copySize = 4;
        r.vertexCount = int32_t(halves.size());
        return r;
    };
    VBO* fixed = MakeVBO(halves);
    VBO* skinned = MakeVBO(halves, kStreamModeDynamic);
    // Room for two meshes. The static buffer refused first does not use up a place, since the two
    // accepted requests after it both fit and only the one after them is turned away.
    m_Device->BeginSkinning(2);
    EXPECT_FALSE(m_Device->SkinMesh(request(), fixed)) << "a static buffer cannot be mapped";
    EXPECT_TRUE(m_Device->SkinMesh(request(), skinned));
    EXPECT_TRUE(skinned->IsMapped());
    // Without a target the request's own output is written.
    std::vector<ColoredVertex> own(halves.size());
    SkinningRequest toOwn = request();
    toOwn.outVertices = own.data();
    EXPECT_TRUE(m_Device->SkinMesh(toOwn, nullptr));
    EXPECT_FALSE(m_Device->SkinMesh(request(), nullptr)) << "room for two meshes only";
    // The results are read only after this call, which also unmaps the target buffer so that it
    // can be drawn.
    m_Device->EndSkinning();
    EXPECT_FALSE(skinned->IsMapped());
    EXPECT_EQ(own[0].x, halves[0].x + 1.0f);
    EXPECT_EQ(std::memcmp(own[0].rgba, halves[0].rgba, 4), 0);
    ClearTo(0, 0, 0, 0);
    skinned->DrawVBO(PositionAndColor(), 0, 12, false, 0, 8);
    // All twelve indices are drawn. The red quad moves from the left half to the right, and the
    // green one to x = 1 to 2, outside the surface, which leaves the left half empty.
    EXPECT_TRUE(Halves(kVertexClear, kVertexRed));
    m_Device->DeleteVBO(fixed);
    m_Device->DeleteVBO(skinned);
    DestroyJobScheduler();
}
