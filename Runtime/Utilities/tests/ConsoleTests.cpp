#include "Runtime/Utilities/Console.h"
#include <gtest/gtest.h>

using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

TEST(Console, PrintConsoleFormats)
{
    CaptureStdout();
    PrintConsole("Initialize engine version: %s\n", "3.5.7f6");
    EXPECT_EQ("Initialize engine version: 3.5.7f6\n", GetCapturedStdout());
}

TEST(Console, PrintLinesDropsEmptyLines)
{
    CaptureStdout();
    PrintLinesToConsole("a\r\n\r\nb");
    EXPECT_EQ("a\nb\n", GetCapturedStdout());
    CaptureStdout();
    PrintLinesToConsole("\n\nonly\n");
    EXPECT_EQ("only\n", GetCapturedStdout());
}
