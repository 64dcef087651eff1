/*
 * Checks the three packed vectors, for integers, floats and quaternions, by packing small inputs
 * and unpacking them again. Integers must come back exactly and are also compared byte for byte
 * with output from another packer. Floats are stored as steps between the lowest and highest
 * value, so they are held to a tolerance derived from the bit width. Quaternions are compared by
 * dot product.
 */
#include "Runtime/Filters/Mesh/PackedBitVector.h"
#include <gtest/gtest.h>
#include <cmath>
#include <vector>

namespace
{
    // Expected bytes made once with numpy.packbits(bits, bitorder="little") over each value's bits,
    // least significant first, at the width of the largest value.
    struct IntCase
    {
        std::vector<uint32_t> values;
        int width;
        std::vector<uint8_t> bytes;
    };

    TEST(PackedBitVectorTests, PackIntsMatchesAnIndependentBitPacker)
    {
        // In the first case 5 needs three bits, so each value gets three: 0 fills bits 0 to 2, 5
        // adds 5 << 3 = 0x28 and 2 adds 2 << 6 = 0x80, together 0xA8. Nine bits in all spill into
        // a second byte, which is 0.
        const IntCase cases[] = {
            { { 0x0, 0x5, 0x2 }, 3, { 0xA8, 0x00 } },
            { { 0x1, 0x2, 0x3, 0x4, 0x5, 0x6, 0x7, 0x11 }, 5, { 0x41, 0x0C, 0x52, 0xCC, 0x89 } },
            { { 0x3ff, 0x0, 0x155, 0x2aa }, 10, { 0xFF, 0x03, 0x50, 0x95, 0xAA } },
            { { 0xffffffff, 0x1, 0x80000000 },
              32,
              { 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80 } },
            { { 0x1, 0x0, 0x1, 0x1, 0x0, 0x0, 0x1, 0x0, 0x1 }, 1, { 0x4D, 0x01 } },
            { { 0xffff, 0x1234, 0xabcd }, 16, { 0xFF, 0xFF, 0x34, 0x12, 0xCD, 0xAB } },
            { { 0x1ffff, 0x12345, 0xabcd }, 17, { 0xFF, 0xFF, 0x8B, 0x46, 0x36, 0xAF, 0x02 } },
            { { 0, 0, 0 }, 0, {} },
        };
        for (const IntCase& c : cases)
        {
            PackedIntVector packed;
            packed.PackInts(c.values.data(), c.values.size());
            EXPECT_EQ(packed.GetBitSize(), c.width) << c.values.size();
            EXPECT_EQ(packed.GetData(), c.bytes) << c.values.size();
            // The filler value makes the all-zero case meaningful: it has width 0 and no bytes,
            // yet unpacking must still write its zeros.
            std::vector<uint32_t> back(c.values.size(), 0xDEAD);
            packed.UnpackInts(back.data());
            EXPECT_EQ(back, c.values);
        }
    }

    TEST(PackedBitVectorTests, SixteenBitFormRoundTrips)
    {
        // 65535 needs all sixteen bits, so the small values are stored at that width too.
        const uint16_t values[] = { 0, 65535, 300, 7 };
        PackedIntVector packed;
        packed.PackInts(values, 4);
        EXPECT_EQ(packed.GetBitSize(), 16);
        uint16_t back[4] = {};
        packed.UnpackInts(back);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(back[i], values[i]);
    }

    TEST(PackedBitVectorTests, FloatsQuantiseByTruncation)
    {
        const float values[] = { 0.0F, 0.5F, 1.0F };
        PackedFloatVector packed;
        packed.PackFloats(values, 1, sizeof(float), 3, 2, false);
        // 0, 1 (1.5 truncated) and 3 in two bits each: 0b11'01'00.
        EXPECT_EQ(packed.GetData(), std::vector<uint8_t> { 0x34 });
        float back[3];
        // Starting at 0 with a count of -1 reads everything that was packed. The middle value
        // returns as step 1 of 3, hence 1/3 and not 0.5.
        packed.UnpackFloats(back, 1, sizeof(float), 0, -1);
        EXPECT_FLOAT_EQ(back[0], 0.0F);
        EXPECT_FLOAT_EQ(back[1], 1.0F / 3.0F);
        EXPECT_FLOAT_EQ(back[2], 1.0F);
    }

    TEST(PackedBitVectorTests, FloatRoundTripsStayWithinTheQuantisationStep)
    {
        struct Case
        {
            int bits;
            bool adjust;
            float low, high;
        };
        const Case cases[] = { { 20, false, -37.5F, 12.25F },
                               { 8, false, -1.0F, 1.0F },
                               { 16, true, 0.0F, 0.01F },
                               { 16, true, -300.0F, 900.0F },
                               { 32, false, -1.0F, 1.0F } };
        for (const Case& c : cases)
        {
            std::vector<float> values;
            // 101 is prime, so i * 37 % 101 takes each value from 0 to 100 once, in mixed order
            // (0, 37, 74, 10 and so on). Both ends of the range are therefore hit exactly.
            for (int i = 0; i <= 100; ++i)
                values.push_back(c.low + (c.high - c.low) * float((i * 37) % 101) / 100.0F);
            PackedFloatVector packed;
            packed.PackFloats(values.data(), 1, sizeof(float), int(values.size()), c.bits, c.adjust);
            ASSERT_TRUE(packed.IsConsistent());
            std::vector<float> back(values.size());
            packed.UnpackFloats(back.data(), 1, sizeof(float), 0, -1);
            // One step of the width, and the float rounding of values of that size.
            const double step = double(c.high - c.low) / (std::pow(2.0, packed.GetBitSize()) - 1.0);
            const double rounding = (std::fabs(c.low) + std::fabs(c.high)) * 2.4e-7;
            // A whole step is allowed because packing truncates; the extra 5 percent is slack.
            for (size_t i = 0; i < values.size(); ++i)
                EXPECT_NEAR(back[i], values[i], step * 1.05 + rounding) << c.bits << " item " << i;
        }
    }

    TEST(PackedBitVectorTests, ConstantValuesComeBackAsTheConstant)
    {
        // Equal values leave a range of zero, which must not upset the scaling: the constant has
        // to return exactly, so the comparison has no tolerance.
        const float values[] = { 0.25F, 0.25F, 0.25F, 0.25F };
        PackedFloatVector packed;
        packed.PackFloats(values, 2, 2 * sizeof(float), 2, 16, true);
        EXPECT_GE(packed.GetBitSize(), 1);
        float back[4] = {};
        packed.UnpackFloats(back, 2, 2 * sizeof(float), 0, 2);
        for (float v : back)
            EXPECT_EQ(v, 0.25F);
    }

    TEST(PackedBitVectorTests, UnpackingFromAnItemReadsThatChunkOn)
    {
        const float values[] = { 1, 2, 3, 4, 5, 6 };
        PackedFloatVector packed;
        packed.PackFloats(values, 2, 2 * sizeof(float), 3, 32, false);
        float back[2];
        // The start, 4, counts floats while the final 1 counts chunks of two, so this reads the
        // fifth and sixth values.
        packed.UnpackFloats(back, 2, 2 * sizeof(float), 4, 1);
        EXPECT_NEAR(back[0], 5.0F, 1e-5);
        EXPECT_NEAR(back[1], 6.0F, 1e-5);
    }

    TEST(PackedBitVectorTests, QuaternionsKeepTheirLargestComponentAndSign)
    {
        const float h = std::sqrt(0.5F);
        // The second case is the first with its sign flipped, and the last has four components of
        // equal size, so any of them may count as largest.
        const Quaternionf cases[] = { Quaternionf(0, 0, 0, 1), Quaternionf(0, 0, 0, -1), Quaternionf(h, 0, 0, h),
                                      Quaternionf(0.1F, -0.7F, 0.7F, 0.1F), Quaternionf(-0.5F, 0.5F, -0.5F, 0.5F) };
        PackedQuatVector packed;
        packed.PackQuats(cases, 5);
        // Five quaternions at four bytes each.
        EXPECT_EQ(packed.GetData().size(), 20U);
        // (0, 0, 0, 1): code 3, the other three at their mid-scale value.
        EXPECT_EQ(packed.GetData()[0] & 7, 3);
        Quaternionf back[5];
        packed.UnpackQuats(back);
        for (int i = 0; i < 5; ++i)
        {
            // A quaternion and its negative describe the same rotation but have a dot product near
            // -1, so a lost sign fails here.
            const float sameSign = Dot(back[i], cases[i]);
            EXPECT_GT(sameSign, 0.995F) << i;
        }
    }
}
