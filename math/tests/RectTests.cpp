/*
 * Pins a plain overlap, and zero rather than negative width without one.
 */
#include "math/Rect.h"
#include <gtest/gtest.h>

TEST(Rect, RectIntersect)
{
    EXPECT_EQ(Rectf(2, 3, 3, 1), RectIntersect(Rectf(0, 0, 5, 4), Rectf(2, 3, 10, 10)));
    EXPECT_EQ(Rectf(6, 0, 0, 4), RectIntersect(Rectf(0, 0, 5, 4), Rectf(6, -1, 2, 10)));
}
