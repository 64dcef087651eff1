/*
 * Runs ConvertUTF8toUTF16 over a table of byte strings and compares both the returned flag and the
 * units written. It tells three outcomes apart: legal text converts in full, text cut off inside
 * its last sequence keeps what came before and still succeeds, and illegal text fails with an
 * empty result.
 */
#include "Runtime/Utilities/UTF8.h"
#include <gtest/gtest.h>
#include <vector>

namespace
{
    std::vector<uint16_t> Units(const dynamic_array<uint16_t>& units) { return { units.begin(), units.end() }; }

    struct Case
    {
        const char* what;
        // A row with a zero byte inside needs an explicit length. Where A and B follow an escape
        // the literal is split, as both are hex digits and would be read as part of it.
        std::string utf8;
        std::vector<uint16_t> utf16;
        // The expected return value, which is true for text that is merely cut off.
        bool valid;
    };

    TEST(UTF8Tests, ConvertsLegalTextRefusesIllegalTextAndStopsAtACutOffEnd)
    {
        // The pair is worked out like this: F0 9F 98 80 is U+1F600, less 0x10000 is 0xF600, whose
        // upper ten bits 0x3D and lower ten bits 0x200 give 0xD83D and 0xDE00.
        const Case cases[] = {
            { "empty", "", {}, true },
            { "ASCII", "abc", { 0x61, 0x62, 0x63 }, true },
            { "a zero byte is a character", std::string("a\0b", 3), { 0x61, 0, 0x62 }, true },
            { "two bytes", "\xC3\xA9", { 0xE9 }, true },
            { "three bytes", "\xE2\x82\xAC", { 0x20AC }, true },
            { "the last character before the surrogates", "\xED\x9F\xBF", { 0xD7FF }, true },
            { "four bytes as a pair", "\xF0\x9F\x98\x80", { 0xD83D, 0xDE00 }, true },
            { "the highest character", "\xF4\x8F\xBF\xBF", { 0xDBFF, 0xDFFF }, true },
            // The end inside a sequence keeps what came before and is no error.
            { "cut short at the end", "a\xC3", { 0x61 }, true },
            { "three bytes cut short at the end", "x\xE2\x82", { 0x78 }, true },
            { "four bytes cut short at the end", "\xF0\x9F\x98", {}, true },
            // The announced length is checked against the end before anything else.
            { "a lead that never leads, at the end", "y\xC0", { 0x79 }, true },
            { "a byte that never leads, near the end", "\xFFz", {}, true },
            // Anything illegal empties the result.
            { "an over-long zero", "a\xC0\x80", {}, false },
            { "an over-long three-byte form", "\xE0\x80\xAF", {}, false },
            { "a stray continuation byte", "ab\x80x", {}, false },
            { "a surrogate", "\xED\xA0\x80", {}, false },
            { "above U+10FFFF", "\xF4\x90\x80\x80", {}, false },
            { "a five-byte form", "\xF8\x88\x80\x80\x80z", {}, false },
            { "a byte that never leads", "\xFFzzzzz", {}, false },
            { "a sequence broken by the next lead byte", "\xE2\x82\xC3\xA9", {}, false },
            { "four bytes broken by a character",
              "\xF0\x9F"
              "AB",
              {},
              false },
        };
        for (const Case& c : cases)
        {
            dynamic_array<uint16_t> units;
            units.push_back(0x1234); // the output is replaced, not appended to
            EXPECT_EQ(c.valid, ConvertUTF8toUTF16(c.utf8, units)) << c.what;
            // Compared for refused text too: neither 0x1234 nor units converted before the illegal
            // byte, such as the a and b of the stray continuation row, may remain.
            EXPECT_EQ(c.utf16, Units(units)) << c.what;
        }
    }
}
