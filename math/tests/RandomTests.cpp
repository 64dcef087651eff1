#include "math/Random.h"
#include <gtest/gtest.h>

namespace
{
    // Seeds whose first draws were worked out by hand from the recurrence.
    TEST(RandomGeneratorTest, SeedingFillsTheStateByTheRecurrence)
    {
        const struct
        {
            uint32_t seed, x, y, z, w;
        } cases[] = { { 1, 1, 1812433254U, 1900727103U, 3690981084U }, { 0, 0, 1, 1812433254U, 1900727103U } };
        for (const auto& c : cases)
        {
            RandomGenerator generator(c.seed);
            EXPECT_EQ(c.x, generator.x) << c.seed;
            EXPECT_EQ(c.y, generator.y) << c.seed;
            EXPECT_EQ(c.z, generator.z) << c.seed;
            EXPECT_EQ(c.w, generator.w) << c.seed;
        }
    }

    TEST(RandomGeneratorTest, ADrawShiftsTheStateAndAnswersTheNewLastWord)
    {
        RandomGenerator generator(1);
        uint32_t t = 1U ^ (1U << 11);
        uint32_t expected = 3690981084U ^ (3690981084U >> 19) ^ t ^ (t >> 8);
        EXPECT_EQ(expected, generator.Get());
        EXPECT_EQ(1812433254U, generator.x);
        EXPECT_EQ(expected, generator.w);
    }

    // The float reaches both ends: all 23 low bits set give exactly 1, all clear give 0.
    TEST(RandomGeneratorTest, FloatsAndRangesIncludeBothEnds)
    {
        const struct
        {
            uint32_t nextWord;
            float value, range;
        } cases[] = { { 0x7FFFFFU, 1.0F, 2.0F }, { 0xFF800000U, 0.0F, 5.0F } };
        for (const auto& c : cases)
        {
            // With x, y, z zero the next draw is w ^ (w >> 19); shifting by 19 twice clears 32 bits,
            // so this w makes the draw answer nextWord.
            RandomGenerator generator;
            generator.x = generator.y = generator.z = 0;
            generator.w = c.nextWord ^ (c.nextWord >> 19);
            ASSERT_EQ(c.nextWord, RandomGenerator(generator).Get());
            EXPECT_EQ(c.value, RandomGenerator(generator).GetFloat());
            EXPECT_EQ(c.range, RandomGenerator(generator).GetRange(2.0F, 5.0F));
        }
    }

    TEST(RandomGeneratorTest, AVectorOfZeroExtentsIsZeroButStillDrawsThreeTimes)
    {
        RandomGenerator generator(7), reference(7);
        EXPECT_EQ(Vector3f(), RandomVector(generator, Vector3f()));
        for (int i = 0; i < 3; ++i)
            reference.Get();
        EXPECT_EQ(reference.Get(), generator.Get());
    }
}
