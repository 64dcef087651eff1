/*
 * Checks that a matrix stack hands values back in reverse order, and that a push on a full stack
 * or a pop on a fresh one logs a single message and leaves the matrix alone.
 */
#include "Runtime/Graphics/MatrixStack.h"
#include "Runtime/TestSupport/LogCapture.h"
#include <gtest/gtest.h>

namespace
{
    Matrix4x4f Translation(float x)
    {
        Matrix4x4f matrix = Matrix4x4f::identity;
        // One element is enough to tell the matrices apart.
        matrix.Get(0, 3) = x;
        return matrix;
    }
}

// Push saves a value that the matching Pop puts back on top; 15 values fit.
TEST(MatrixStack, PopGivesBackTheValuesPushedInReverseOrder)
{
    MatrixStack stack;
    stack.Push(Translation(1));
    stack.Push(Translation(2));
    stack.Pop();
    // The pop uncovers 2, the value pushed last, and not the 1 saved before it.
    EXPECT_EQ(stack.GetMatrix().Get(0, 3), 2);
    stack.Pop();
    EXPECT_EQ(stack.GetMatrix().Get(0, 3), 1);

    stack.Reset();
    LogCapture log;
    for (int i = 0; i < 15; ++i)
        stack.Push(Translation(float(i)));
    EXPECT_EQ(log.Count(), 0u);
    stack.Push(Translation(99));
    ASSERT_EQ(log.Count(), 1u);
    EXPECT_EQ(log.Entries()[0].message, "Matrix stack full depth reached");
    // Depth starts at 1, so 15 pushes make 16 and the push of 99 finds no room.
    EXPECT_EQ(stack.GetDepth(), 16);
    stack.Pop();
    EXPECT_EQ(stack.GetMatrix().Get(0, 3), 14) << "the refused push changed nothing";
}

TEST(MatrixStack, PopOnAFreshStackLogsAndKeepsTheIdentity)
{
    MatrixStack stack;
    LogCapture log;
    stack.Pop();
    ASSERT_EQ(log.Count(), 1u);
    EXPECT_EQ(log.Entries()[0].message, "Matrix stack empty");
    EXPECT_EQ(stack.GetDepth(), 1);
    EXPECT_EQ(stack.GetMatrix().Get(0, 0), 1);
    EXPECT_EQ(stack.GetMatrix().Get(0, 3), 0);
}
