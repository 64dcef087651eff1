#include "Runtime/Utilities/Word.h"
#include <gtest/gtest.h>
#include <cmath>

TEST(Word, FormatStringCutsAt10239Characters)
{
    std::string long20k(20000, 'x');
    std::string result = FormatString("%s", long20k.c_str());
    EXPECT_EQ(10239u, result.size());
    EXPECT_EQ(std::string(10239, 'x'), result);
    EXPECT_EQ("7 items", FormatString("%d %s", 7, "items"));
    EXPECT_EQ("-2147483648", IntToString(-2147483647 - 1));
}

TEST(Word, CaseChangesTouchAsciiLettersOnly)
{
    for (int byte = 0; byte < 256; ++byte)
    {
        char c = static_cast<char>(byte);
        char lower = byte >= 'A' && byte <= 'Z' ? static_cast<char>(byte + 32) : c;
        char upper = byte >= 'a' && byte <= 'z' ? static_cast<char>(byte - 32) : c;
        EXPECT_EQ(lower, ToLower(c)) << "byte " << byte;
        EXPECT_EQ(upper, ToUpper(c)) << "byte " << byte;
    }
    EXPECT_EQ(ToLower(std::string_view("GameSkin/\xC4 Button.PNG")), "gameskin/\xC4 button.png");
}

TEST(Word, StrICmpGivesTheSignedDifferenceOfLowerCasedBytes)
{
    struct Case
    {
        const char* a;
        const char* b;
        int expected;
    };
    const Case cases[] = {
        { "Assets", "aSSETS", 0 },
        { "", "", 0 },
        { "abc", "abd", 'c' - 'd' },
        { "ab", "abc", -'c' },
        { "B", "a", 'b' - 'a' },
        { "\xC4", "a", static_cast<signed char>('\xC4') - 'a' }, // bytes above 127 compare as negative
        { "[", "a", '[' - 'a' }, // '[' sits between 'Z' and 'a'
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, StrICmp(c.a, c.b)) << c.a << " vs " << c.b;
}

TEST(Word, BeginsWithComparesBytesOverThePrefix)
{
    EXPECT_TRUE(BeginsWith("Assets/Foo", "Assets"));
    EXPECT_TRUE(BeginsWith("abc", ""));
    EXPECT_FALSE(BeginsWith("Assets", "assets"));
    EXPECT_FALSE(BeginsWith("As", "Assets"));
}

TEST(Word, ReplaceStringResumesBehindEachInsertion)
{
    struct Case
    {
        const char* text;
        const char* from;
        const char* to;
        size_t start;
        const char* expected;
    };
    const Case cases[] = {
        { "a.b.c", ".", "::", 0, "a::b::c" },
        { "aaa", "a", "aa", 0, "aaaaaa" }, // the inserted text is not searched again
        { "xx-xx", "xx", "y", 1, "xx-y" }, // an occurrence starting before start is left
        { "abc", "", "z", 0, "abc" },
        { "abab", "ab", "", 0, "" },
        { "abc", "c", "d", 10, "abc" }, // a start past the end changes nothing
    };
    for (const Case& c : cases)
    {
        std::string text = c.text;
        ReplaceString(text, c.from, c.to, c.start);
        EXPECT_EQ(c.expected, text) << c.text << " " << c.from << "->" << c.to;
    }
}

TEST(Word, SplitDropsEmptyRuns)
{
    struct Case
    {
        std::string text;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        { "a,,b", { "a", "b" } },
        { ",a,b,", { "a", "b" } },
        { "", {} },
        { ",,,", {} },
        { "abc", { "abc" } },
        { std::string("a\0b,c", 5), { std::string("a\0b", 3), "c" } }, // the length, not a terminator, ends the text
    };
    for (const Case& c : cases)
    {
        std::vector<std::string> pieces { "kept" };
        Split(pieces, c.text.data(), c.text.size(), ',');
        std::vector<std::string> expected { "kept" };
        expected.insert(expected.end(), c.expected.begin(), c.expected.end());
        EXPECT_EQ(expected, pieces) << c.text;
    }
}

TEST(Word, StringToIntReadsDecimal)
{
    EXPECT_EQ(-42, StringToInt("  -42xyz"));
    EXPECT_EQ(10, StringToInt("010"));
    EXPECT_EQ(0, StringToInt("x1"));
}

TEST(Word, SimpleStringToFloatValuesAndConsumedCounts)
{
    struct Case
    {
        const char* text;
        float value;
        int consumed;
    };
    const Case cases[] = {
        { "-2.5x", -2.5f, 4 }, { ".5", 0.5f, 2 },  { "+12", 12.0f, 3 }, { "3.25e2", 3.25f, 4 }, // no exponent
        { "7.", 7.0f, 2 },     { "abc", 0.0f, 0 }, { "", 0.0f, 0 },     { "-", -0.0f, 1 },      { "0.1", 0.1f, 3 },
    };
    for (const Case& c : cases)
    {
        int consumed = -1;
        float value = SimpleStringToFloat(c.text, &consumed);
        EXPECT_FLOAT_EQ(c.value, value) << c.text;
        EXPECT_EQ(c.consumed, consumed) << c.text;
    }
    EXPECT_FLOAT_EQ(1.5f, SimpleStringToFloat("1.5"));
}

TEST(Word, ParseVersionNumberPacksEachPart)
{
    struct Case
    {
        const char* text;
        uint32_t expected;
    };
    const Case cases[] = {
        { "3.5.7f6", 0x03578006 },
        { "3.5", 0x03508000 },
        { "19.1.0b2", 0x19106002 },
        { "3", 0x03008000 },
        { "", 0 },
        { "4.1.2a123x", 0x04124123 }, // three build digits at most, the rest ignored
        { "4.1.2d1234", 0x04122123 },
        { "3.5.7", 0x03578000 },
        { "3.5.7D", 0x03572000 },
        { "3.5.7R", 0x03578000 },
        { "3.5.7x9", 0x03570009 }, // an unknown release type counts as 0
        { "3b1", 0x03006001 }, // the type right after the major number
        { "3.5a2", 0x03504002 },
        // Texts that end early must not be read past their end.
        { "3.", 0x03008000 },
        { "3.5.", 0x03508000 },
        { "12.", 0x12008000 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, ParseVersionNumber(c.text)) << '"' << c.text << '"';
}

TEST(Word, ParseVersionNumberOrdersPreReleasesBelowTheFinal)
{
    const char* ascending[] = {
        "3.4.9f9", "3.5.0", "3.5.7d1", "3.5.7a1", "3.5.7b9", "3.5.7f1", "3.5.7f6", "3.6", "10.0"
    };
    for (size_t i = 1; i < std::size(ascending); ++i)
        EXPECT_LT(ParseVersionNumber(ascending[i - 1]), ParseVersionNumber(ascending[i])) << ascending[i];
}

TEST(Word, RemoveURLUserInfoTakesItFromTheAuthorityOnly)
{
    struct Case
    {
        const char* url;
        const char* rest;
        const char* user;
        const char* password;
    };
    const Case cases[] = {
        { "http://user:secret@host/a", "http://host/a", "user", "secret" },
        { "http://user@host/a", "http://host/a", "user", "" },
        { "http://a:b@c@host:80/a", "http://host:80/a", "a", "b@c" },
        { "http://:@host", "http://host", "", "" },
        { "http://host/path@x?q=a@b#f@g", "http://host/path@x?q=a@b#f@g", "", "" },
        { "http://host?who=a@b", "http://host?who=a@b", "", "" },
        { "user:secret@host/a", "user:secret@host/a", "", "" },
        { "", "", "", "" },
    };
    for (const Case& c : cases)
    {
        std::string user = "stale", password = "stale";
        EXPECT_EQ(c.rest, RemoveURLUserInfo(c.url, &user, &password)) << c.url;
        EXPECT_EQ(c.user, user) << c.url;
        EXPECT_EQ(c.password, password) << c.url;
    }
}
