/*
 * Exercises VertexData, which keeps all vertex channels in one block divided into up to four
 * interleaved streams. Resize tests fill channels with recognisable values, change the layout and
 * look for the values at their new offsets. Loading tests build a serialized image by hand with
 * WriteImage, read it and then ask CheckLoadedLayout whether the layout fits its bytes. The
 * remaining tests walk channels through StrideIterator and compare with the raw block.
 */
#include "Runtime/Filters/Mesh/VertexData.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/TestSupport/ObjectModel/TransferTestHelpers.h"
#include "math/Color.h"
#include "math/Vector2.h"
#include "math/Vector3.h"
#include <gtest/gtest.h>
#include <cstring>

namespace
{
    struct Tangent
    {
        // Four floats, 16 bytes, the size of one tangent element.
        float x, y, z, w;
    };

    const uint32_t kPositionNormalUV =
        kShaderChannelMaskVertex | kShaderChannelMaskNormal | kShaderChannelMaskTexCoord0;

    void FillFloats(VertexData& data, int channel, float base)
    {
        // A colour is four bytes and so counts as one float here.
        const int floats = GetVertexChannelSize(channel) / 4;
        for (uint32_t v = 0; v < data.GetVertexCount(); ++v)
            for (int k = 0; k < floats; ++k)
            {
                // The value tells both vertex and component: with base 300, vertex 2 and component
                // 1 hold 321.
                const float value = base + float(v * 10 + k);
                std::memcpy(data.GetChannelBegin(channel) + v * data.GetChannelStride(channel) + 4 * k, &value, 4);
            }
    }

    float FloatAt(const VertexData& data, int channel, uint32_t vertex, int component)
    {
        float value;
        std::memcpy(&value, data.GetChannelBegin(channel) + vertex * data.GetChannelStride(channel) + 4 * component, 4);
        return value;
    }

    // Vertex data as a file stores it: the mask, the count, four streams and the raw block.
    void WriteImage(dynamic_array<uint8_t>& image, uint32_t channels, uint32_t count, const StreamInfo (&streams)[4],
                    uint32_t bytes)
    {
        AppendValue(image, channels);
        AppendValue(image, count);
        AppendBytes(image, streams, sizeof(streams));
        AppendValue(image, bytes);
        // The block is padded to a multiple of four bytes, but the size written before it is not:
        // 47 is recorded as 47 and followed by 48 bytes.
        for (uint32_t i = 0; i < (bytes + 3) / 4 * 4; ++i)
            image.push_back(uint8_t(i));
    }
}

TEST(VertexDataTests, AFreshInstanceHasNoChannels)
{
    VertexData data;
    for (int c = 0; c < kShaderChannelCount; ++c)
    {
        EXPECT_EQ(data.GetChannelBegin(c), nullptr);
        EXPECT_EQ(data.GetChannelEnd(c), nullptr);
        // An absent channel is marked by offset -1, because 0 is a valid offset, that of the
        // positions.
        EXPECT_EQ(data.GetChannel(c).offset, -1);
    }
    EXPECT_EQ(data.GetDataSize(), 0U);
}

TEST(VertexDataTests, ResizeLaysChannelsOutInOneStreamAndKeepsValues)
{
    VertexData data;
    // Position 12, normal 12 and uv 8 bytes make a stride of 32, and three vertices take 96 bytes.
    data.Resize(3, kPositionNormalUV);
    EXPECT_EQ(data.GetStreams()[0].stride, 32U);
    EXPECT_EQ(data.GetDataSize(), 96U);
    const int offsets11[] = { 0, 12, -1, 24, -1, -1 };
    for (int c = 0; c < kShaderChannelCount; ++c)
        EXPECT_EQ(data.GetChannel(c).offset, offsets11[c]) << c;
    FillFloats(data, kShaderChannelVertex, 100);
    FillFloats(data, kShaderChannelNormal, 200);
    FillFloats(data, kShaderChannelTexCoord0, 300);

    // The colour slots in before the uv, moving it from 24 to 28, while the stride grows from 32
    // to 60. Every old value thus has to be carried to a new place, which the loop at the end
    // verifies.
    data.Resize(3, kShaderChannelsAll);
    EXPECT_EQ(data.GetVertexSize(), 60U);
    const int offsets63[] = { 0, 12, 24, 28, 36, 44 };
    for (int c = 0; c < kShaderChannelCount; ++c)
        EXPECT_EQ(data.GetChannel(c).offset, offsets63[c]) << c;
    for (uint32_t v = 0; v < 3; ++v)
    {
        EXPECT_EQ(FloatAt(data, kShaderChannelVertex, v, 2), 100 + v * 10 + 2);
        EXPECT_EQ(FloatAt(data, kShaderChannelNormal, v, 0), 200 + v * 10);
        EXPECT_EQ(FloatAt(data, kShaderChannelTexCoord0, v, 1), 300 + v * 10 + 1);
    }
}

TEST(VertexDataTests, ShrinkingKeepsTheFirstVertices)
{
    VertexData data;
    data.Resize(10, kShaderChannelMaskVertex | kShaderChannelMaskTexCoord0);
    FillFloats(data, kShaderChannelTexCoord0, 0);
    data.Resize(4, kShaderChannelMaskVertex | kShaderChannelMaskTexCoord0);
    EXPECT_EQ(data.GetVertexCount(), 4U);
    // The end pointer lies vertex count times stride past the beginning, here 4 × 20 = 80 bytes,
    // and not directly behind the last uv.
    EXPECT_EQ(data.GetChannelEnd(kShaderChannelTexCoord0) - data.GetChannelBegin(kShaderChannelTexCoord0), 4 * 20);
    for (uint32_t v = 0; v < 4; ++v)
        EXPECT_EQ(FloatAt(data, kShaderChannelTexCoord0, v, 1), v * 10 + 1);
}

TEST(VertexDataTests, ReadingTakesTheMaskFromTheStreamsAndLaysThemOutAfresh)
{
    // Streams 0 (position, normal) and 1 (uv) with offsets and strides the file got wrong.
    const StreamInfo streams[4] = { { 3, 7, 99, 16 }, { 8, 5, 1, 16 }, { 0, 0, 0, 16 }, { 0, 0, 0, 16 } };
    dynamic_array<uint8_t> image;
    // The written mask is 0, yet the loaded one must be 3 | 8, taken from the streams. The size is
    // 120 bytes for stream 0, 8 of padding and 40 for the uvs.
    WriteImage(image, 0, 5, streams, 5 * 24 + 8 + 5 * 8);
    VertexData data;
    ReadFromBuffer(data, image);
    EXPECT_EQ(data.GetChannelMask(), kPositionNormalUV);
    EXPECT_EQ(data.GetStreams()[0].stride, 24U);
    // 5 × 24 = 120 rounded up to 16.
    EXPECT_EQ(data.GetChannel(kShaderChannelTexCoord0).offset, 128);
    std::string error;
    EXPECT_TRUE(data.CheckLoadedLayout(error)) << error;
}

TEST(VertexDataTests, LayoutsThatDoNotDescribeTheirBytesAreRefused)
{
    struct Case
    {
        const char* what;
        uint32_t channels;
        StreamInfo streams[4];
        uint32_t bytes;
    };
    // Every case has four vertices, so positions alone need 48 bytes; the last case is one short.
    // Mask 3 asks for a normal that no stream carries, and 65 sets bit 6, past the six known
    // channels.
    const Case cases[] = {
        { "alignment 0", 1, { { 1, 0, 12, 0 }, {}, {}, {} }, 48 },
        { "alignment above 256", 1, { { 1, 0, 12, 512 }, {}, {}, {} }, 48 },
        { "alignment not a power of two",
          1,
          { { 1, 0, 12, 12 }, { 0, 0, 0, 16 }, { 0, 0, 0, 16 }, { 0, 0, 0, 16 } },
          48 },
        { "channel in no stream", 3, { { 1, 0, 12, 16 }, { 0, 0, 0, 16 }, { 0, 0, 0, 16 }, { 0, 0, 0, 16 } }, 96 },
        { "channel beyond the six", 65, { { 65, 0, 12, 16 }, { 0, 0, 0, 16 }, { 0, 0, 0, 16 }, { 0, 0, 0, 16 } }, 48 },
        { "bytes too few", 1, { { 1, 0, 12, 16 }, { 0, 0, 0, 16 }, { 0, 0, 0, 16 }, { 0, 0, 0, 16 } }, 47 },
    };
    for (const Case& c : cases)
    {
        dynamic_array<uint8_t> image;
        WriteImage(image, c.channels, 4, c.streams, c.bytes);
        VertexData data;
        // Reading comes first and does not report the bad layout through this test; the verdict
        // and its message come from CheckLoadedLayout.
        ReadFromBuffer(data, image);
        std::string error;
        EXPECT_FALSE(data.CheckLoadedLayout(error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

TEST(VertexDataTests, TheAlignmentOfAStreamWithoutChannelsDoesNotMatter)
{
    // Streams 1 to 3 have an empty mask, so their alignments of 12, 0 and 1024 are ignored, though
    // a stream that holds channels would be refused for such values.
    const StreamInfo streams[4] = { { 1, 0, 12, 16 }, { 0, 0, 0, 12 }, { 0, 0, 0, 0 }, { 0, 0, 0, 1024 } };
    dynamic_array<uint8_t> image;
    WriteImage(image, 1, 4, streams, 48);
    VertexData data;
    ReadFromBuffer(data, image);
    std::string error;
    EXPECT_TRUE(data.CheckLoadedLayout(error)) << error;
}

TEST(VertexDataTests, WritingThenReadingGivesTheSameBytes)
{
    VertexData data;
    data.Resize(3, kShaderChannelsAll);
    // Gives all 180 bytes a known value, so the block can be compared as a whole.
    std::memset(data.GetDataPtr(), 0x5A, data.GetDataSize());
    dynamic_array<uint8_t> image;
    WriteToBuffer(data, image);
    VertexData back;
    EXPECT_EQ(ReadFromBuffer(back, image), image.size());
    EXPECT_EQ(back.GetChannelMask(), uint32_t(kShaderChannelsAll));
    ASSERT_EQ(back.GetDataSize(), data.GetDataSize());
    EXPECT_EQ(std::memcmp(back.GetDataPtr(), data.GetDataPtr(), data.GetDataSize()), 0);
}

// One interleaved stream, and position and normal apart from the rest, give each channel's view the
// stride of the stream that holds it.
TEST(VertexDataTests, AChannelViewWalksItsChannelAtItsStreamsStride)
{
    // Mask 3 is position and normal; 60 = 4 + 8 + 16 + 32 is colour, both uvs and tangent. The
    // null layout in the next list gives the single interleaved stream.
    const StreamInfo apart[4] = { { 3, 0, 0, 16 }, { 60, 0, 0, 16 }, {}, {} };
    const StreamInfo* layouts[] = { nullptr, apart };
    for (const StreamInfo* layout : layouts)
    {
        VertexData data;
        data.Resize(4, kShaderChannelsAll, layout);
        for (int c = 0; c < kShaderChannelCount; ++c)
        {
            StrideIterator<float> view = data.MakeStrideIterator<float>(c);
            ASSERT_EQ(reinterpret_cast<uint8_t*>(view.GetPointer()), data.GetChannelBegin(c)) << c;
            ASSERT_EQ(view.GetStride(), data.GetChannelStride(c)) << c;
            // Each write also steps the view by one stride, so after the last vertex it must stand
            // exactly at GetChannelEnd.
            for (uint32_t v = 0; v < data.GetVertexCount(); ++v)
                *view++ = float(c * 100 + int(v));
            EXPECT_EQ(reinterpret_cast<uint8_t*>(view.GetPointer()), data.GetChannelEnd(c)) << c;
        }
        // Reads back only after all channels are written, so a write that strayed into a
        // neighbouring channel is caught.
        for (int c = 0; c < kShaderChannelCount; ++c)
            for (uint32_t v = 0; v < data.GetVertexCount(); ++v)
            {
                // The colour's four bytes hold the float whole.
                EXPECT_EQ(FloatAt(data, c, v, 0), float(c * 100 + int(v))) << c << " " << v;
                EXPECT_EQ(data.MakeStrideIterator<float>(c)[v], float(c * 100 + int(v))) << c << " " << v;
            }
    }
}

TEST(VertexDataTests, AMissingOrUnknownChannelHasAnEmptyView)
{
    VertexData data;
    data.Resize(3, kPositionNormalUV);
    // Colour and tangent are known channels missing from this layout; -1, kShaderChannelCount and
    // 40 are no channels at all. Both kinds must give a null pointer and stride 0 instead of
    // reading out of range.
    for (int channel : { int(kShaderChannelColor), int(kShaderChannelTangent), -1, int(kShaderChannelCount), 40 })
    {
        StrideIterator<Tangent> view = data.MakeStrideIterator<Tangent>(channel);
        EXPECT_EQ(view.GetPointer(), nullptr) << channel;
        EXPECT_EQ(view.GetStride(), 0) << channel;
        EXPECT_FALSE(data.HasChannel(channel)) << channel;
    }
}

// Each element size the channels have: 12 (position), 4 (colour), 8 (uv), 16 (tangent).
TEST(VertexDataTests, AStridedCopyPacksTheChannelsElements)
{
    VertexData data;
    data.Resize(5, kShaderChannelsAll);
    // Makes neighbouring bytes differ, so a copy from a wrong offset or stride shows. Sums above
    // 255 wrap: channel 5, vertex 4, byte 15 is 293, stored as 37.
    for (int c = 0; c < kShaderChannelCount; ++c)
        for (uint32_t v = 0; v < data.GetVertexCount(); ++v)
            for (int k = 0; k < GetVertexChannelSize(c); ++k)
                data.GetChannelBegin(c)[v * data.GetChannelStride(c) + k] = uint8_t(c * 50 + int(v) * 7 + k);
    // Copies the channel's elements as the type of element and compares them with the block's bytes.
    auto expectPacked = [&](auto element, int channel) {
        // The element argument is used only for its type; its value is never read.
        decltype(element) packed[5];
        CopyStrided(data.MakeStrideIterator<decltype(element)>(channel), 5, packed);
        const int size = GetVertexChannelSize(channel);
        // The type must be as large as the channel's element, or the packed array would not line
        // up with the comparison below.
        ASSERT_EQ(sizeof(element), size_t(size));
        for (uint32_t v = 0; v < data.GetVertexCount(); ++v)
            EXPECT_EQ(0, std::memcmp(reinterpret_cast<uint8_t*>(packed) + v * size,
                                     data.GetChannelBegin(channel) + v * data.GetChannelStride(channel), size_t(size)))
                << channel << " " << v;
    };
    expectPacked(Vector3f(), kShaderChannelVertex);
    expectPacked(ColorRGBA32(), kShaderChannelColor);
    expectPacked(Vector2f(), kShaderChannelTexCoord1);
    expectPacked(Tangent(), kShaderChannelTangent);
}
