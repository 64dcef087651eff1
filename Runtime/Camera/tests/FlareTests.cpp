/*
 * Feeds a hand-written binary stream to a Flare and checks the elements it takes from a separate
 * resource image. The stream holds just a size and an offset; the records lie in a temporary file
 * that the transfer is given as its resource image. Each case names another range and checks the
 * elements, the number of logged messages and that the stream is read to its end.
 */
#include "Runtime/Camera/Flare.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/CacheWrap.h"
#include "Runtime/Serialize/MemoryCacher.h"
#include "Runtime/TestSupport/LogCapture.h"
#include "Runtime/TestSupport/ObjectModel/ObjectModelStartup.h"
#include "Runtime/TestSupport/ObjectModel/TransferTestHelpers.h"
#include "Runtime/TestSupport/TemporaryFolder.h"
#include <gtest/gtest.h>

namespace
{
    // A flare named "glow", without texture, of layout 1 and without fog, whose elements the stream
    // names as a range of its resource image.
    void WriteFlareNamingImageRange(int32_t size, int32_t offset, dynamic_array<uint8_t>& data)
    {
        // The length comes ahead of the characters. Four of them keep the integers that follow on
        // 4-byte boundaries.
        AppendValue(data, int32_t(4));
        AppendBytes(data, "glow", 4);
        AppendValue(data, int32_t(0)); // texture: file ID and path ID
        AppendValue(data, int32_t(0));
        AppendValue(data, int32_t(1)); // layout
        AppendValue(data, size);
        AppendValue(data, offset);
        // The last field, a single byte: the stream is 29 bytes long, and the reader has to end
        // exactly there.
        AppendValue(data, uint8_t(0)); // fog
    }

    // Builds one 32-byte record: 4 for the image index, 6 floats in 24, and 4 flag bytes. The
    // first and third flags are checked as light colour and zoom, the second and fourth as rotate
    // and fade. Lengths are passed explicitly because the bytes include zeros, at which a C string
    // would end.
    std::string Record(uint32_t image, float position, float size, ColorRGBAf color, const char flags[4])
    {
        dynamic_array<uint8_t> data;
        AppendValue(data, image);
        for (float v : { position, size, color.r, color.g, color.b, color.a })
            AppendValue(data, v);
        AppendBytes(data, flags, 4);
        return std::string(data.begin(), data.end());
    }

    std::vector<float> Channels(const ColorRGBAf& c) { return { c.r, c.g, c.b, c.a }; }
}

// Elements named in the stream's resource image are its 32-byte records; a range outside the image
// or not of whole records is refused with a message, and the rest of the flare still reads.
TEST(FlareTests, ElementsComeFromTheRangeOfTheResourceImageTheStreamNames)
{
    // Declared before the image, so it is destroyed after it and the file outlives its reader.
    TemporaryFolder folder;
    const std::string padding(32, 'p');
    const std::string records = Record(2, 0.5F, 6, ColorRGBAf(1, 0.5F, 0.25F, 1), "\1\0\1\0") +
                                Record(7, -1, 0.25F, ColorRGBAf(0, 0, 1, 0.5F), "\0\2\0\1");
    // The file is 32 bytes of padding, 64 of records and 4 of tail, 100 in all. The padding makes
    // a wrongly ignored offset show up as wrong values.
    ResourceImage image(folder.WriteFile("sharedassets0.assets.res", padding + records + "tail"), false);
    struct Case
    {
        // 64 at 40 would end at 104, past the 100 bytes; 48 at 32 fits but is one and a half
        // records; the last two have a negative offset or size. An empty range is valid and gives
        // no elements.
        int32_t size, offset;
        size_t elements;
    } cases[] = { { 64, 32, 2 }, { 32, 64, 1 },  { 0, 0, 0 },   { 64, 40, 0 },
                  { 48, 32, 0 }, { 64, -32, 0 }, { -64, 32, 0 } };
    for (const Case& c : cases)
    {
        dynamic_array<uint8_t> data;
        WriteFlareNamingImageRange(c.size, c.offset, data);
        Flare* flare = ProduceTyped<Flare>();
        flare->Reset();
        // The opposite of what the stream holds, so a false afterwards shows that the byte was
        // read.
        flare->SetUseFog(true);
        MemoryCacheReader reader(data);
        BinaryReadTransfer transfer;
        transfer.SetupRead(reader, 0, data.size());
        transfer.SetResourceImage(kResourceImageRes, &image);
        // Made anew for each case, just ahead of the read, so the count covers this case alone.
        LogCapture log;
        flare->VirtualRedirectTransfer(transfer);
        const bool refused = c.elements == 0 && c.size != 0;
        EXPECT_EQ(log.Count(), refused ? 1U : 0U) << c.size << " bytes at " << c.offset;
        EXPECT_EQ(transfer.EndRead(), data.size()) << c.size << " bytes at " << c.offset;
        EXPECT_EQ(flare->GetTextureLayout(), 1);
        EXPECT_FALSE(flare->GetUseFog()) << "the field after the elements";
        const std::vector<FlareElement>& elements = flare->GetElements();
        // Stops the test on a wrong count, before the indexing below could run past the list.
        ASSERT_EQ(elements.size(), c.elements) << c.size << " bytes at " << c.offset;
        if (c.offset == 64 && !elements.empty())
        {
            EXPECT_EQ(elements[0].m_ImageIndex, 7U);
            EXPECT_EQ(Channels(elements[0].m_Color), Channels(ColorRGBAf(0, 0, 1, 0.5F)));
        }
        if (c.elements == 2)
        {
            const FlareElement& a = elements[0];
            EXPECT_EQ(a.m_ImageIndex, 2U);
            EXPECT_EQ(a.m_Position, 0.5F);
            EXPECT_EQ(a.m_Size, 6.0F);
            EXPECT_EQ(Channels(a.m_Color), Channels(ColorRGBAf(1, 0.5F, 0.25F, 1)));
            EXPECT_TRUE(a.m_UseLightColor && a.m_Zoom);
            EXPECT_FALSE(a.m_Rotate || a.m_Fade);
            const FlareElement& b = elements[1];
            EXPECT_EQ(b.m_Position, -1.0F);
            EXPECT_FALSE(b.m_UseLightColor || b.m_Zoom);
            EXPECT_TRUE(b.m_Rotate && b.m_Fade) << "any byte other than 0 is true";
        }
        Object::DestroyAndUnregister(flare);
    }
}
