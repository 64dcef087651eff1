// The 1.1 device's mesh buffers and dynamic buffer, drawn on llvmpipe and read back.
#include "Runtime/GfxDevice/opengles/VBOGLES.h"
#include "Runtime/GfxDevice/ChannelAssigns.h"
#include "Runtime/TestSupport/GLES20Device/GLES11DeviceFixture.h"
#include "Runtime/TestSupport/LogCapture.h"
#include <cstring>
#include <vector>

namespace
{
    // Packed to 16 bytes, position at 0 and colour at 12. The buffers are given a channel mask and
    // a vertex count but no offsets, so the member order has to match kColoredChannels. The memcpy
    // calls into dynamic chunks rely on the same layout.
    struct ColoredVertex
    {
        float x, y, z;
        uint8_t rgba[4];
    };
    const uint32_t kColoredChannels = kShaderChannelMaskVertex | kShaderChannelMaskColor;
    const GLES11DeviceFixture::RGBA kRed = { 255, 0, 0, 255 };
    const GLES11DeviceFixture::RGBA kGreen = { 0, 255, 0, 255 };
    const GLES11DeviceFixture::RGBA kClear = { 0, 0, 0, 0 };

    // The left half red and the right half green.
    std::vector<ColoredVertex> MakeHalves()
    {
        // Each quad adds its lower pair of vertices, then its upper pair, left before right: 0 to
        // 3 are red, 4 to 7 green, and vertex 3 is the red quad's corner at (0, 1).
        std::vector<ColoredVertex> vertices;
        for (const auto& [x0, x1, color] : { std::tuple { -1.0f, 0.0f, kRed }, std::tuple { 0.0f, 1.0f, kGreen } })
            for (float y : { -1.0f, 1.0f })
                for (float x : { x0, x1 })
                    vertices.push_back(
                        { x, y, 0.0f, { uint8_t(color[0]), uint8_t(color[1]), uint8_t(color[2]), uint8_t(color[3]) } });
        return vertices;
    }
    // Two triangles for each quad, sharing the diagonal between its second and third vertex. At
    // two bytes an index the red quad starts at byte 0 and the green one at byte 12, the offsets
    // the tests pass to DrawVBO.
    const uint16_t kHalvesIndices[12] = { 0, 1, 2, 2, 1, 3, 4, 5, 6, 6, 5, 7 };

    ChannelAssigns PositionAndColor()
    {
        ChannelAssigns channels;
        channels.Bind(kShaderChannelVertex, kVertexCompVertex);
        channels.Bind(kShaderChannelColor, kVertexCompColor);
        return channels;
    }

    class VBOGLES : public GLES11DeviceFixture
    {
    protected:
        void SetUp() override
        {
            // The base comes first because everything below works through m_Device. With culling
            // off a triangle's winding can't hide it, and with identity matrices positions are
            // already clip coordinates, so x from -1 to 0 covers the left half of the target.
            GLES11DeviceFixture::SetUp();
            GfxRasterState noCulling;
            noCulling.cullMode = kCullOff;
            m_Device->SetRasterState(m_Device->CreateRasterState(noCulling));
            m_Device->SetViewMatrix(Matrix4x4f::identity.GetPtr());
            m_Device->SetProjectionMatrix(Matrix4x4f::identity.GetPtr());
            ClearTo(0, 0, 0, 0);
        }

        // The caller hands the buffer back through DeleteVBO. The stream mode is set first so that
        // it is in force when the data arrives.
        VBO* MakeHalvesBuffer(VertexStreamMode mode)
        {
            VBO* vbo = m_Device->CreateVBO();
            vbo->SetVertexStreamMode(mode);
            VertexBufferData data;
            data.buffer = reinterpret_cast<const uint8_t*>(m_Halves.data());
            data.channelMask = kColoredChannels;
            data.vertexCount = uint32_t(m_Halves.size());
            vbo->UpdateVertexData(data);
            vbo->UpdateIndexData({ kHalvesIndices, 12 });
            return vbo;
        }

        void ExpectHalves()
        {
            EXPECT_TRUE(Near(Pixel(5, kHeight / 2), kRed));
            EXPECT_TRUE(Near(Pixel(kWidth - 5, kHeight / 2), kGreen));
        }

        std::vector<ColoredVertex> m_Halves = MakeHalves();
    };
}

TEST_F(VBOGLES, AMeshDrawsFromItsBufferWithAndWithoutVertexArrayObjects)
{
    for (bool vertexArrays : { true, false })
    {
        // The cap is narrowed, never raised: a device without vertex array objects runs both
        // passes without them.
        gGraphicsCaps.glesHasVertexArrayObject = vertexArrays && m_DeviceCaps.glesHasVertexArrayObject;
        VBO* vbo = MakeHalvesBuffer(kStreamModeStatic);
        EXPECT_FALSE(vbo->IsVertexBufferLost());
        ClearTo(0, 0, 0, 0);
        // Twice: the second draw takes the recorded set-up.
        vbo->DrawVBO(PositionAndColor(), 12, 6, false, 0, 8);
        vbo->DrawVBO(PositionAndColor(), 0, 6, false, 0, 8);
        ExpectHalves();
        m_Device->DeleteVBO(vbo);
    }
}

TEST_F(VBOGLES, ADynamicStreamStaysInClientMemory)
{
    VBO* vbo = MakeHalvesBuffer(kStreamModeDynamic);
    EXPECT_FALSE(vbo->IsVertexBufferLost());
    vbo->DrawVBO(PositionAndColor(), 0, 12, false, 0, 8);
    ExpectHalves();
    VertexStreamSource stream;
    ASSERT_TRUE(vbo->MapVertexStream(stream));
    // Only the colours are rewritten, so the same indices still draw the same shapes. The step is
    // stream.stride from the colour channel's own pointer.
    for (int v = 0; v < 8; ++v)
    {
        const uint8_t green[4] = { 0, 255, 0, 255 };
        std::memcpy(stream.channels[kShaderChannelColor] + v * stream.stride, green, 4);
    }
    vbo->UnmapVertexStream();
    // The target still holds the red half from the first draw, so green at the left has to come
    // from the bytes written through the map.
    vbo->DrawVBO(PositionAndColor(), 0, 12, false, 0, 8);
    EXPECT_TRUE(Near(Pixel(5, kHeight / 2), kGreen)) << "the mapped stream is what draws";
    m_Device->DeleteVBO(vbo);
}

TEST_F(VBOGLES, AnIndexRangeOutsideTheMeshIsRefused)
{
    VBO* vbo = MakeHalvesBuffer(kStreamModeStatic);
    LogCapture log;
    // Twelve indices from byte 12 would end at byte 36, while the mesh has 24 bytes of indices.
    // The request is expected to log one message and leave the left half as SetUp cleared it.
    vbo->DrawVBO(PositionAndColor(), 12, 12, false, 0, 8);
    EXPECT_EQ(log.Count(), 1u);
    EXPECT_TRUE(Near(Pixel(5, kHeight / 2), kClear));
    m_Device->DeleteVBO(vbo);
}

TEST_F(VBOGLES, DynamicChunksDrawQuadsStripsAndIndexedTriangles)
{
    DynamicVBO& dynamic = m_Device->GetDynamicVBO();
    void* vertices = nullptr;
    void* indices = nullptr;
    ASSERT_TRUE(dynamic.GetChunk(kColoredChannels, 4, 0, kDynamicQuads, &vertices, &indices));
    // Quads take their corners in order around the edge, so the last two vertices change places:
    // (-1, -1), (0, -1), (0, 1), (-1, 1).
    const ColoredVertex quad[4] = { m_Halves[0], m_Halves[1], m_Halves[3], m_Halves[2] };
    std::memcpy(vertices, quad, sizeof(quad));
    dynamic.ReleaseChunk(4, 0);
    dynamic.DrawChunk(PositionAndColor());
    EXPECT_TRUE(Near(Pixel(5, kHeight / 2), kRed));

    ASSERT_TRUE(dynamic.GetChunk(kColoredChannels, 8, 12, kDynamicTriangles, &vertices, &indices));
    std::memcpy(vertices, m_Halves.data(), sizeof(ColoredVertex) * 8);
    // Twelve bytes are six indices, the green quad's, which refer to vertices 4 to 7; that is why
    // all eight vertices are copied.
    std::memcpy(indices, kHalvesIndices + 6, 12);
    // GetChunk was asked for room for twelve indices; the counts given here are those actually
    // written.
    dynamic.ReleaseChunk(8, 6);
    dynamic.DrawChunk(PositionAndColor());
    EXPECT_TRUE(Near(Pixel(kWidth - 5, kHeight / 2), kGreen));

    // A triangle chunk without indices has nothing to draw.
    ClearTo(0, 0, 0, 0);
    ASSERT_TRUE(dynamic.GetChunk(kColoredChannels, 8, 12, kDynamicTriangles, &vertices, &indices));
    std::memcpy(vertices, m_Halves.data(), sizeof(ColoredVertex) * 8);
    dynamic.ReleaseChunk(8, 0);
    dynamic.DrawChunk(PositionAndColor());
    EXPECT_TRUE(Near(Pixel(5, kHeight / 2), kClear));

    LogCapture log;
    // 65524 vertices are 16381 quads, one more than the 16380 of the request for 65520 that is
    // accepted below.
    EXPECT_FALSE(dynamic.GetChunk(kColoredChannels, 65524, 0, kDynamicQuads, &vertices, &indices))
        << "more quads than the quad indices reach";
    EXPECT_EQ(log.Count(), 1u);
    EXPECT_TRUE(dynamic.GetChunk(kColoredChannels, 65520, 0, kDynamicQuads, &vertices, &indices));
    dynamic.ReleaseChunk(0, 0);
}

TEST_F(VBOGLES, SphereMapCoordinatesComeFromTheNormals)
{
    // A texture whose left half is black and right half white, sampled with normals turned into
    // coordinates: normal x of -1 reads u 0, +1 reads u 1.
    const uint8_t texels[8] = { 0, 0, 0, 255, 255, 255, 255, 255 };
    UseTexture(MakeNearestTexture(2, 1, texels));
    m_Device->SetTextureTransform(0, kTexDim2D, kTexGenSphereMap, true, Matrix4x4f::identity.GetPtr());
    EXPECT_TRUE(m_Device->IsNormalRequiredForTexGen(0));
    struct LitVertex
    {
        float x, y, z, nx, ny, nz;
    };
    // With u = (x + 1) / 2, normals of -0.9 and 0.9 give 0.05 at the left edge and 0.95 at the
    // right, inside the black and the white texel.
    const float n = 0.9f;
    const LitVertex vertices[4] = {
        { -1, -1, 0, -n, 0, 0.3f }, { 1, -1, 0, n, 0, 0.3f }, { -1, 1, 0, -n, 0, 0.3f }, { 1, 1, 0, n, 0, 0.3f }
    };
    VBO* vbo = m_Device->CreateVBO();
    VertexBufferData data;
    data.buffer = reinterpret_cast<const uint8_t*>(vertices);
    // No texture coordinates are supplied, so the picture can only come out right if unit 0 makes
    // them from the normals.
    data.channelMask = kShaderChannelMaskVertex | kShaderChannelMaskNormal;
    data.vertexCount = 4;
    vbo->UpdateVertexData(data);
    const uint16_t indices[6] = { 0, 1, 2, 2, 1, 3 };
    vbo->UpdateIndexData({ indices, 6 });
    ChannelAssigns channels;
    channels.Bind(kShaderChannelVertex, kVertexCompVertex);
    channels.Bind(kShaderChannelNormal, kVertexCompNormal);
    vbo->DrawVBO(channels, 0, 6, false, 0, 4);
    EXPECT_TRUE(Near(Pixel(2, kHeight / 2), { 0, 0, 0, 255 }));
    EXPECT_TRUE(Near(Pixel(kWidth - 2, kHeight / 2), { 255, 255, 255, 255 }));
    m_Device->DeleteVBO(vbo);
}
