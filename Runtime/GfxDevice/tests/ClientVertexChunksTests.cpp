/*
 * Checks that packed vertex channels follow one another in channel order, each starting where the
 * last present one ends, for a base in memory and for a null one.
 */
#include "Runtime/GfxDevice/ClientVertexChunks.h"
#include <gtest/gtest.h>
#include <vector>

namespace
{
    TEST(ClientVertexChunks, PackedChannelsBeginInChannelOrderFromTheBaseOrAtTheirOffsets)
    {
        // Each channel's offset in the vertex, or -1 for one absent.
        struct Case
        {
            uint32_t mask;
            std::vector<long> offsets;
        };
        // In the second case the colour begins at 12, right after the position, and the texture
        // coordinate at 16, after four bytes of colour; the absent channel 1 takes no room.
        const Case cases[] = {
            { kShaderChannelMaskVertex, { 0, -1, -1, -1, -1, -1 } },
            { kShaderChannelMaskVertex | kShaderChannelMaskColor | kShaderChannelMaskTexCoord0,
              { 0, -1, 12, 16, -1, -1 } },
            { kShaderChannelsAll, { 0, 12, 24, 28, 36, 44 } },
            { kShaderChannelMaskTexCoord1 | kShaderChannelMaskTangent, { -1, -1, -1, -1, 0, 8 } },
        };
        uint8_t vertices[64] = {};
        // Over a bound buffer the base is null and the channels are its offsets.
        for (const uint8_t* base : { static_cast<const uint8_t*>(vertices), static_cast<const uint8_t*>(nullptr) })
            for (const Case& c : cases)
            {
                const VertexChannelPointers layout = DescribePackedChannels(base, c.mask, 60);
                EXPECT_EQ(layout.stride, 60u);
                for (int channel = 0; channel < kShaderChannelCount; ++channel)
                {
                    const long offset = c.offsets[size_t(channel)];
                    // An absent channel is expected to be null, not base plus something. Over a
                    // null base a present channel at offset 0 is null too, so the pointer alone
                    // can't tell them apart there.
                    const uintptr_t expected = offset < 0 ? 0 : reinterpret_cast<uintptr_t>(base) + uintptr_t(offset);
                    EXPECT_EQ(reinterpret_cast<uintptr_t>(layout.channels[channel]), expected)
                        << "mask " << c.mask << ", channel " << channel << (base == nullptr ? ", over a buffer" : "");
                }
            }
    }
}
