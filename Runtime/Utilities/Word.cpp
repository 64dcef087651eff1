/*
 * String helpers for formatting, ASCII case, searching, splitting and number parsing, along with
 * two parsers for version texts and URLs. Most work on their arguments alone and return a new
 * value; ReplaceString edits its text in place and Split appends to the caller's vector. Malformed
 * input raises no error here: the parsers stop at the first character they cannot use or fall back
 * to defaults such as 0 or an empty string.
 */
#include "Runtime/Utilities/Word.h"
#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace
{
    const int kFormatBufferSize = 10240;

    bool IsDigit(char c) { return c >= '0' && c <= '9'; }
}

std::string VFormatString(const char* format, va_list args)
{
    char buffer[kFormatBufferSize];
    int written = vsnprintf(buffer, sizeof(buffer), format, args);
    if (written < 0)
        return std::string();
    // vsnprintf returns the length the whole text would have had, which can exceed the buffer. For
    // 20,000 it has stored 10,239 characters and a terminator, so the length is limited to that.
    return std::string(buffer, written < kFormatBufferSize ? written : kFormatBufferSize - 1);
}

std::string FormatString(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string result = VFormatString(format, args);
    va_end(args);
    return result;
}

std::string IntToString(int value) { return FormatString("%i", value); }

std::string ConcatStrings(std::string_view a, std::string_view b)
{
    std::string result;
    result.reserve(a.size() + b.size());
    result.append(a);
    result.append(b);
    return result;
}

std::string ToLower(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower)
        c = ToLower(c);
    return lower;
}

int StrICmp(const char* a, const char* b)
{
    for (;; ++a, ++b)
    {
        signed char ca = static_cast<signed char>(ToLower(*a));
        signed char cb = static_cast<signed char>(ToLower(*b));
        // The end of either string stops the loop: if just one has ended the bytes differ, and if
        // both have, ca is 0. Signed bytes put non-ASCII text before ASCII: 0xC3 counts as -61,
        // below 'a' at 97.
        if (ca != cb || ca == 0)
            return ca - cb;
    }
}

bool BeginsWith(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

void ReplaceString(std::string& text, std::string_view from, std::string_view to, size_t start)
{
    if (from.empty())
        return;
    // Replacing "a" by "ab" in "aa" gives "aba", resumes at 2 and ends with "abab". Neither from
    // nor to may view into text, whose characters move while both are still in use.
    for (size_t at = text.find(from, start); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

void Split(std::vector<std::string>& pieces, const char* text, size_t length, char delimiter)
{
    size_t runStart = 0;
    // The extra pass at i == length closes the last run without reading text[length]. "a,,b"
    // yields "a" at 1, nothing at 2 and "b" at 4.
    for (size_t i = 0; i <= length; ++i)
    {
        if (i < length && text[i] != delimiter)
            continue;
        if (i > runStart)
            pieces.emplace_back(text + runStart, i - runStart);
        runStart = i + 1;
    }
}

// strtol skips leading white space and stops at the first character that is not a digit, so "
// 12px" gives 12; text without a number gives 0.
long StringToInt(const char* text) { return strtol(text, nullptr, 10); }

// The point is '.' whatever the locale. For "-1.5x" the result is -1.5 and consumed is 4; for
// "abc" both are 0, which lets a caller tell a missing number from a zero.
float SimpleStringToFloat(const char* text, int* consumed)
{
    const char* p = text;
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';

    // Summed as a double and rounded to float once at the end, so that rounding errors do not
    // build up digit by digit.
    double value = 0.0;
    for (; IsDigit(*p); ++p)
        value = value * 10.0 + (*p - '0');
    if (*p == '.')
    {
        ++p;
        double factor = 0.1;
        for (; IsDigit(*p); ++p, factor *= 0.1)
            value += (*p - '0') * factor;
    }

    if (consumed)
        *consumed = static_cast<int>(p - text);
    float result = static_cast<float>(value);
    return negative ? -result : result;
}

namespace
{
    // Reads the version text without ever stepping past its end: a text that stops early
    // ("3.", "3.5.") takes the missing parts as 0 and the release type as final.
    class VersionReader
    {
    public:
        explicit VersionReader(std::string_view text) : m_Text(text) {}
        bool AtEnd() const { return m_At >= m_Text.size(); }
        // The '\0' at the end is neither a digit nor a '.', so callers may test the result without
        // checking AtEnd first.
        char Peek() const { return AtEnd() ? '\0' : m_Text[m_At]; }
        char Take() { return AtEnd() ? '\0' : m_Text[m_At++]; }
        // A character that is not a digit counts as 0.
        int TakeDigit()
        {
            char c = Take();
            return IsDigit(c) ? c - '0' : 0;
        }

    private:
        // A view, so the text must outlive the reader.
        std::string_view m_Text;
        size_t m_At = 0;
    };

    uint32_t ReleaseTypeBits(char type)
    {
        switch (type)
        {
        case 'd':
        case 'D': return 1;
        case 'a':
        case 'A': return 2;
        case 'b':
        case 'B': return 3;
        case 'f':
        case 'F':
        case 'r':
        case 'R': return 4;
        // An unknown letter sorts below a development build of the same numbers.
        default: return 0;
        }
    }
}

uint32_t ParseVersionNumber(std::string_view text)
{
    if (text.empty())
        return 0;
    VersionReader reader(text);

    int major = reader.TakeDigit();
    if (IsDigit(reader.Peek()))
        major = major * 10 + reader.TakeDigit();

    // Stays in force when the text has no type letter, so "3.5" ranks as a final build.
    char type = 'r';
    // True when a '.' opens another part; any other character ends the numbers and is the type.
    auto opensPart = [&reader, &type]() {
        if (reader.AtEnd())
            return false;
        if (reader.Peek() != '.')
        {
            type = reader.Take();
            return false;
        }
        reader.Take();
        // A '.' that ends the text opens nothing, and the part after it stays 0.
        return !reader.AtEnd();
    };
    int minor = 0;
    int fix = 0;
    if (opensPart())
    {
        minor = reader.TakeDigit();
        if (opensPart())
        {
            fix = reader.TakeDigit();
            if (!reader.AtEnd())
                type = reader.Take();
        }
    }

    int build = 0;
    // At most three digits are read, which keeps each within the four bits it gets below; further
    // ones are ignored.
    for (int i = 0; i < 3 && IsDigit(reader.Peek()); ++i)
        build = build * 10 + reader.TakeDigit();

    // One decimal digit per four bits, with the release type from bit 13 up. "10.2.0b12" becomes
    // 1, 0, 2, 0, then 3 << 13 for the beta and 012 for the build: 0x10206012.
    return static_cast<uint32_t>(major / 10 % 16) << 28 | static_cast<uint32_t>(major % 10) << 24 |
           static_cast<uint32_t>(minor % 10) << 20 | static_cast<uint32_t>(fix % 10) << 16 |
           ReleaseTypeBits(type) << 13 | static_cast<uint32_t>(build / 100) << 8 |
           static_cast<uint32_t>(build / 10 % 10) << 4 | static_cast<uint32_t>(build % 10);
}

std::string RemoveURLUserInfo(const std::string& url, std::string* user, std::string* password)
{
    std::string userInfo;
    std::string rest = url;
    const size_t scheme = url.find("://");
    if (scheme != std::string::npos)
    {
        const size_t start = scheme + 3;
        const size_t authorityEnd = std::min(url.find_first_of("/?#", start), url.size());
        const size_t at = url.rfind('@', authorityEnd);
        if (at != std::string::npos && at >= start)
        {
            userInfo = url.substr(start, at - start);
            rest.erase(start, at + 1 - start);
        }
    }
    // The first colon divides the two, so later ones stay in the password. Without one, npos makes
    // all of it the user.
    const size_t colon = userInfo.find(':');
    // url is no longer read from here on, so user or password may point to the very string it
    // refers to.
    if (user != nullptr)
        *user = userInfo.substr(0, colon);
    if (password != nullptr)
        *password = colon != std::string::npos ? userInfo.substr(colon + 1) : std::string();
    return rest;
}
