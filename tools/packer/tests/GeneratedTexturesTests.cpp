/*
 * Checks GenerateTexture, which turns a JSON description into RGBA bytes and explains a refusal in
 * its error text. The drawing tests build a description with Pattern, generate it and read single
 * texels back with Pixel, so both helpers must agree with the generator on key names and byte
 * layout. The last test sets one key of a valid description to a faulty value and looks for a
 * fragment of the message.
 */
#include "tools/packer/GeneratedTextures.h"
#include <algorithm>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace
{
    // The braces make a JSON object because each inner pair starts with a string. What "cells"
    // means depends on the pattern: divisions of the texture for a checker, border texels for a
    // frame.
    nlohmann::json Pattern(const char* name, int width, int height, int cells)
    {
        return { { "generate", name },
                 { "width", width },
                 { "height", height },
                 { "cells", cells },
                 { "colors", { { 10, 20, 30, 255 }, { 200, 100, 50, 128 } } },
                 { "seed", 7 } };
    }

    std::vector<int> Pixel(const std::vector<uint8_t>& rgba, int width, int x, int y)
    {
        // Rows follow one another without padding, four bytes a texel: in a texture 8 wide, (3, 1)
        // starts at byte (8 + 3) * 4 = 44. Nothing checks x or y, so the caller keeps them in
        // range.
        const uint8_t* p = &rgba[size_t(y * width + x) * 4];
        return { p[0], p[1], p[2], p[3] };
    }
}

// Two cells each way on 8 by 4 texels make checker cells of 4 by 2. So (3, 1) ends the first cell,
// (4, 0) and (0, 2) open its neighbours, and (7, 3) lies in the diagonal cell, which has the first
// colour again.
TEST(GeneratedTextures, CheckerAndStripesAlternateTheColours)
{
    const std::vector<int> first = { 10, 20, 30, 255 }, second = { 200, 100, 50, 128 };
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    std::string error;
    ASSERT_TRUE(GenerateTexture(Pattern("checker", 8, 4, 2), width, height, rgba, error)) << error;
    ASSERT_EQ(rgba.size(), 8u * 4 * 4);
    EXPECT_EQ(Pixel(rgba, 8, 0, 0), first);
    EXPECT_EQ(Pixel(rgba, 8, 3, 1), first);
    EXPECT_EQ(Pixel(rgba, 8, 4, 0), second);
    EXPECT_EQ(Pixel(rgba, 8, 0, 2), second);
    EXPECT_EQ(Pixel(rgba, 8, 7, 3), first);
    ASSERT_TRUE(GenerateTexture(Pattern("stripes", 6, 2, 3), width, height, rgba, error)) << error;
    const std::vector<std::vector<int>> row = { first, first, second, second, first, first };
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(Pixel(rgba, 6, x, y), row[x]) << x << ", " << y;
}

TEST(GeneratedTextures, AFrameKeepsItsBorderWidthInTheFirstColour)
{
    const std::vector<int> first = { 10, 20, 30, 255 }, second = { 200, 100, 50, 128 };
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    std::string error;
    ASSERT_TRUE(GenerateTexture(Pattern("frame", 8, 6, 2), width, height, rgba, error)) << error;
    // A border of 2 texels leaves x from 2 to 5 and y from 2 to 3 for the second colour.
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(Pixel(rgba, 8, x, y), x >= 2 && x < 6 && y >= 2 && y < 4 ? second : first) << x << ", " << y;
}

// Each cell across the width holds a disc of its own: full at its centre, gone at its sides.
TEST(GeneratedTextures, DiscsFillTheirCellsSideBySide)
{
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    std::string error;
    ASSERT_TRUE(GenerateTexture(Pattern("disc", 48, 16, 3), width, height, rgba, error)) << error;
    // The red channel runs from 10 outside a disc to 200 at its centre.
    for (int cell = 0; cell < 3; ++cell)
    {
        // 48 texels over 3 cells give 16 each. The limits below allow a little blending: under 20
        // where the pure colour is 10, over 180 where it is 200.
        const int left = cell * 16;
        EXPECT_LT(Pixel(rgba, 48, left, 8)[0], 20) << "cell " << cell << "'s left side";
        EXPECT_LT(Pixel(rgba, 48, left + 15, 8)[0], 20) << "cell " << cell << "'s right side";
        EXPECT_LT(Pixel(rgba, 48, left + 8, 0)[0], 20) << "cell " << cell << "'s top";
        EXPECT_GT(Pixel(rgba, 48, left + 8, 8)[0], 180) << "cell " << cell << "'s centre";
    }
}

// Noise stays between the colours, is continuous and repeats for a seed.
TEST(GeneratedTextures, NoiseBlendsSmoothlyAndRepeats)
{
    int width = 0, height = 0;
    std::vector<uint8_t> a, b, c;
    std::string error;
    ASSERT_TRUE(GenerateTexture(Pattern("noise", 64, 64, 4), width, height, a, error)) << error;
    ASSERT_TRUE(GenerateTexture(Pattern("noise", 64, 64, 4), width, height, b, error));
    nlohmann::json other = Pattern("noise", 64, 64, 4);
    other["seed"] = 8;
    ASSERT_TRUE(GenerateTexture(other, width, height, c, error));
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    // Largest red difference between horizontal neighbours. A straight blend over the whole range
    // of 190 across 16 texels steps by about 12, so a limit of 20 leaves room for a curve that is
    // steeper in its middle.
    int worstStep = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
        {
            const int red = Pixel(a, 64, x, y)[0];
            EXPECT_GE(red, 10);
            EXPECT_LE(red, 200);
            if (x > 0)
                worstStep = std::max(worstStep, std::abs(red - Pixel(a, 64, x - 1, y)[0]));
        }
    EXPECT_LT(worstStep, 20) << "16 pixels a lattice cell cannot jump";
}

// An arrow pointing up, its shaft narrower than its head: the notches beside the shaft stay outside,
// the inside takes the second colour whole and a slanted edge lies between the two.
TEST(GeneratedTextures, APolygonFillsItsOutlineWithSmoothSlantedEdges)
{
    nlohmann::json arrow = Pattern("polygon", 16, 16, 4);
    // Points are fractions of the texture, with y growing from row 0. The shaft, x from 0.3 to 0.7
    // and y from 0 to 0.5, spans 4.8 to 11.2 texels across rows 0 to 7, so the low rows hold the
    // shaft and its notches.
    arrow["points"] = { { 0.5, 1 }, { 1, 0.5 }, { 0.7, 0.5 }, { 0.7, 0 }, { 0.3, 0 }, { 0.3, 0.5 }, { 0, 0.5 } };
    const std::vector<int> first = { 10, 20, 30, 255 }, second = { 200, 100, 50, 128 };
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    std::string error;
    ASSERT_TRUE(GenerateTexture(arrow, width, height, rgba, error)) << error;
    EXPECT_EQ(Pixel(rgba, 16, 7, 1), second) << "the shaft";
    EXPECT_EQ(Pixel(rgba, 16, 7, 12), second) << "the head under its tip";
    EXPECT_EQ(Pixel(rgba, 16, 1, 2), first) << "the notch left of the shaft";
    EXPECT_EQ(Pixel(rgba, 16, 14, 2), first) << "the notch right of the shaft";
    EXPECT_EQ(Pixel(rgba, 16, 1, 14), first) << "beside the tip";
    // The head's left edge runs from (0, 8) to (8, 16) texels, through the texel (3, 11) corner to
    // corner: that texel is about half of each colour.
    const int red = Pixel(rgba, 16, 3, 11)[0];
    // An even blend gives (10 + 200) / 2 = 105, and the limits leave 45 either way.
    EXPECT_GT(red, 60);
    EXPECT_LT(red, 150);
    // The same outline turned the other way round fills the same.
    nlohmann::json reversed = arrow;
    std::reverse(reversed["points"].begin(), reversed["points"].end());
    std::vector<uint8_t> again;
    ASSERT_TRUE(GenerateTexture(reversed, width, height, again, error)) << error;
    EXPECT_EQ(rgba, again);
}

TEST(GeneratedTextures, FaultsNameTheirKey)
{
    struct Case
    {
        const char* key;
        nlohmann::json value;
        const char* message;
        const char* pattern = "noise";
    };
    // The upper limit of "cells" depends on the pattern: on the same 8 by 8 texture it is 8 for
    // noise and 16 for a polygon. The case with dump() holds a valid triangle written out as a
    // string, which must not pass for an array.
    const Case cases[] = {
        { "generate", "plasma", "\"generate\" must be" },
        { "width", 0, "\"width\" must be an integer from 1 to 4096" },
        { "height", 5000, "\"height\" must be" },
        { "cells", 9, "\"cells\" must be an integer from 1 to 8" },
        { "colors", { { 1, 2, 3, 4 } }, "\"colors\" must hold two colours" },
        { "colors", { { 1, 2, 3, 4 }, { 1, 2, 300, 4 } }, "colours of four bytes" },
        { "seed", "x", "\"seed\" must be" },
        { "shade", 1, "unknown key 'shade'" },
        { "points", nullptr, "\"points\" must hold 3 to 64 points", "polygon" },
        { "points", { { 0, 0 }, { 1, 0 } }, "\"points\" must hold 3 to", "polygon" },
        { "points", { { 0, 0 }, { 1, 0 }, { 0.5, 1.5 } }, "from 0 to 1", "polygon" },
        { "points", { { 0, 0 }, { 1, 0 }, { 0.5 } }, "points of two numbers", "polygon" },
        { "points", { { 0, 0 }, { 1, 0 }, { "half", 1 } }, "points of two numbers", "polygon" },
        { "points", nlohmann::json::array({ { 0, 0 }, { 1, 0 }, { 0.5, 1 } }).dump(), "\"points\" must", "polygon" },
        { "cells", 17, "\"cells\" must be an integer from 1 to 16", "polygon" },
    };
    for (const Case& c : cases)
    {
        nlohmann::json d = Pattern(c.pattern, 8, 8, 2);
        // The valid triangle has to go in before the faulty value: set afterwards, it would
        // overwrite the faulty points and those cases would succeed.
        d["points"] = { { 0, 0 }, { 1, 0 }, { 0.5, 1 } };
        d[c.key] = c.value;
        int width = 0, height = 0;
        std::vector<uint8_t> rgba;
        std::string error;
        EXPECT_FALSE(GenerateTexture(d, width, height, rgba, error)) << c.key;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.key << ": " << error;
    }
}
