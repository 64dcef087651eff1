/*
 * Captures standard output to check console printing, the splitting of text into lines and the
 * observer that receives printed text.
 */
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
    // Here \r\n ends a line, the empty line between the two pairs vanishes, and the unterminated
    // "b" still gets its newline.
    PrintLinesToConsole("a\r\n\r\nb");
    EXPECT_EQ("a\nb\n", GetCapturedStdout());
    CaptureStdout();
    PrintLinesToConsole("\n\nonly\n");
    EXPECT_EQ("only\n", GetCapturedStdout());
}

namespace
{
    // The observer is a plain function without state of its own, so the text is gathered here and
    // must be cleared before use.
    std::string s_Observed;
    void Observe(const char* text) { s_Observed += text; }
}

// The watcher sees the same formatted text as the console, a long one whole, and nothing once removed.
TEST(Console, ObserverSeesWhatIsPrinted)
{
    s_Observed.clear();
    SetConsoleObserver(&Observe);
    const std::string longText(5000, 'x');
    CaptureStdout();
    PrintConsole("Loaded level %d: %s\n", 3, longText.c_str());
    // An empty print must add nothing on either side.
    PrintConsole("%s", "");
    const std::string printed = GetCapturedStdout();
    SetConsoleObserver(nullptr);
    CaptureStdout();
    PrintConsole("after\n");
    GetCapturedStdout();
    EXPECT_EQ("Loaded level 3: " + longText + "\n", printed);
    EXPECT_EQ(printed, s_Observed);
}
