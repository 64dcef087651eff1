#include "Runtime/Utilities/Word.h"
#include <gtest/gtest.h>

TEST(Word, FormatStringCutsAt10239Characters)
{
    std::string long20k(20000, 'x');
    std::string result = FormatString("%s", long20k.c_str());
    EXPECT_EQ(10239u, result.size());
    EXPECT_EQ(std::string(10239, 'x'), result);
    EXPECT_EQ("7 items", FormatString("%d %s", 7, "items"));
}
