/*
 * Checks ExpandAtlasDescriptions on small scenes built in memory, each with one atlas texture and
 * one component that shows its cells. The helpers build the cells and the scene; the tests then
 * compare the generated texels, the frame rectangles and the error texts with values worked out by
 * hand. Texture rows run from the bottom while cells are placed from the top, so the tests convert
 * between the two.
 */
#include "Runtime/Graphics/TextureFormat.h"
#include "tools/packer/AtlasDescription.h"
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace
{
    // A checker pattern with one cell and two equal colours gives a picture of a single colour, so
    // a texel's colour tells which cell it came from.
    nlohmann::json Solid(const char* name, int width, int height, int r, int g, int b)
    {
        return { { "name", name },   { "generate", "checker" },
                 { "width", width }, { "height", height },
                 { "cells", 1 },     { "colors", { { r, g, b, 255 }, { r, g, b, 255 } } } };
    }

    // The component's "atlasFrames" 1 is the id of the texture object. In the tests the texture is
    // objects[0] and the component objects[1], so a position is one less than the id.
    nlohmann::json AtlasScene(const nlohmann::json& atlas, const nlohmann::json& states)
    {
        return {
            { "objects",
              { { { "id", 1 }, { "class", "Texture2D" }, { "atlas", atlas }, { "fields", { { "m_Name", "HUD" } } } },
                { { "id", 2 },
                  { "class", "MonoBehaviour" },
                  { "atlasFrames", 1 },
                  { "fields", { { "states", states } } } } } }
        };
    }
}

// Three cells on a 32-texel atlas with a texel of padding: the first two share the top shelf, the
// third is too wide for what is left and opens a shelf below the taller of them.
TEST(AtlasDescription, PacksTheCellsOnShelvesAndGivesEachFrameItsCellsUVs)
{
    const nlohmann::json atlas = {
        { "width", 32 },
        { "padding", 1 },
        { "cells", { Solid("red", 8, 8, 255, 0, 0), Solid("green", 8, 4, 0, 255, 0), Solid("blue", 20, 6, 0, 0, 255) } }
    };
    // The frames are asked for in another order than the cells are listed, so frames that merely
    // followed the cell list would fail.
    nlohmann::json scene =
        AtlasScene(atlas, { { { "name", "spin" }, { "frameTextureIds", { "green", "blue", "red" } } } });
    std::string error;
    ASSERT_TRUE(ExpandAtlasDescriptions(scene, ".", error)) << error;
    const nlohmann::json& texture = scene["objects"][0];
    // The description key has to be gone after expansion, with the texture's fields in its place.
    EXPECT_FALSE(texture.contains("atlas"));
    const nlohmann::json& fields = texture["fields"];
    EXPECT_EQ(fields["m_Width"], 32);
    EXPECT_EQ(fields["m_Height"], 32) << "rows 1-8 and 10-15, and one clear row, rounded up to a power of two";
    EXPECT_EQ(fields["m_TextureFormat"], kTexFormatRGBA32);
    EXPECT_EQ(fields["m_MipMap"], false);
    const std::vector<uint8_t> texels = fields["image data"].get<std::vector<uint8_t>>();
    // Four bytes per texel for a single level, so this also shows that no mip chain was added. The
    // loops below index by this size, hence the assertion.
    ASSERT_EQ(texels.size(), 32u * 32u * 4u);

    // Cells in texels from the top-left corner, as the shelves place them.
    struct Expected
    {
        const char* name;
        int x, top, width, height;
        uint8_t rgb[3];
    };
    // Red starts after a texel of padding and covers columns 1 to 8; column 9 stays clear and
    // green starts at 10. The next free column is 19, and 19 + 20 passes 32, so blue opens a shelf
    // at row 1 + 8 + 1 = 10.
    const Expected cells[] = { { "red", 1, 1, 8, 8, { 255, 0, 0 } },
                               { "green", 10, 1, 8, 4, { 0, 255, 0 } },
                               { "blue", 1, 10, 20, 6, { 0, 0, 255 } } };
    // Holds for each texel the index of the cell that covers it, or -1 where there is none.
    std::vector<int> owner(32 * 32, -1);
    for (int c = 0; c < 3; ++c)
        for (int y = cells[c].top; y < cells[c].top + cells[c].height; ++y)
            for (int x = cells[c].x; x < cells[c].x + cells[c].width; ++x)
                owner[(31 - y) * 32 + x] = c; // rows from the bottom
    for (int i = 0; i < 32 * 32; ++i)
    {
        const uint8_t* texel = &texels[size_t(i) * 4];
        if (owner[i] < 0)
            EXPECT_EQ(texel[3], 0) << "texel " << i << " lies between the cells and stays clear";
        else
            for (int k = 0; k < 3; ++k)
                EXPECT_EQ(texel[k], cells[owner[i]].rgb[k]) << cells[owner[i]].name << " at texel " << i;
    }

    // The component loses its "atlasFrames" key in the same way and gains "frames" in its state.
    const nlohmann::json& component = scene["objects"][1];
    EXPECT_FALSE(component.contains("atlasFrames"));
    const nlohmann::json& frames = component["fields"]["states"][0]["frames"];
    ASSERT_EQ(frames.size(), 3u);
    // Indices into cells for green, blue and red, the order of "frameTextureIds" above.
    const int order[] = { 1, 2, 0 };
    for (int f = 0; f < 3; ++f)
    {
        const Expected& cell = cells[order[f]];
        const nlohmann::json& rect = frames[f]["texRect"];
        EXPECT_FLOAT_EQ(rect["x"].get<float>(), float(cell.x) / 32) << cell.name;
        // The rectangle's y is that of the cell's lower edge, measured from the bottom: red gives
        // (32 - 1 - 8) / 32 = 23/32 and blue (32 - 10 - 6) / 32 = 0.5.
        EXPECT_FLOAT_EQ(rect["y"].get<float>(), float(32 - cell.top - cell.height) / 32) << cell.name;
        EXPECT_FLOAT_EQ(rect["width"].get<float>(), float(cell.width) / 32) << cell.name;
        EXPECT_FLOAT_EQ(rect["height"].get<float>(), float(cell.height) / 32) << cell.name;
        // The placement does not depend on the cell: each frame is expected to have the same scale
        // and the same two corners.
        EXPECT_EQ(frames[f]["placeScale"], nlohmann::json({ { "x", 0.5 }, { "y", 0.5 } }));
        EXPECT_EQ(frames[f]["placeTopLeft"], nlohmann::json({ { "x", -1.0 }, { "y", 1.0 } }));
        EXPECT_EQ(frames[f]["placeBottomRight"], nlohmann::json({ { "x", 1.0 }, { "y", -1.0 } }));
    }
}

// Each case carries one fault in an otherwise valid scene, together with a part of the message
// that has to name it.
TEST(AtlasDescription, RefusesMalformedAtlasesAndFramesWithTheirFault)
{
    const nlohmann::json cell = Solid("gem", 8, 8, 255, 255, 255);
    // A valid list of states, reused wherever the fault lies in the atlas.
    const nlohmann::json spin = { { { "name", "spin" }, { "frameTextureIds", { "gem" } } } };
    struct Case
    {
        nlohmann::json atlas, states;
        const char* message;
    };
    // Width 48 is no power of two, while 8192 is one but exceeds the limit. The "wide" cell is as
    // wide as its atlas and is refused all the same. The last three cases have a good atlas and a
    // fault in the states.
    for (const Case& c : {
             Case { { { "width", 48 }, { "cells", { cell } } }, spin, "power of two from 16 to 4096" },
             Case { { { "width", 8192 }, { "cells", { cell } } }, spin, "power of two from 16 to 4096" },
             Case {
                 { { "width", 32 }, { "padding", 17 }, { "cells", { cell } } }, spin, "\"padding\" must be 0 to 16" },
             Case { { { "width", 32 }, { "cells", nlohmann::json::array() } }, spin, "needs its \"cells\"" },
             Case { { { "width", 32 }, { "cells", { cell } }, { "mipmaps", true } }, spin, "not \"mipmaps\"" },
             Case { { { "width", 32 }, { "cells", { cell, cell } } }, spin, "repeats the name \"gem\"" },
             Case { { { "width", 32 }, { "cells", { Solid("", 8, 8, 0, 0, 0) } } }, spin, "cell 0 needs a \"name\"" },
             Case { { { "width", 16 }, { "cells", { Solid("wide", 16, 4, 0, 0, 0) } } },
                    spin,
                    "\"wide\" is wider than the atlas" },
             Case { { { "width", 32 }, { "cells", { { { "name", "odd" }, { "generate", "spiral" } } } } },
                    spin,
                    "\"odd\": \"generate\" must be" },
             Case { { { "width", 32 }, { "cells", { cell } } },
                    { { { "name", "spin" }, { "frameTextureIds", { "coin" } } } },
                    "state 0 shows \"coin\", which is no cell of atlas 1" },
             Case { { { "width", 32 }, { "cells", { cell } } },
                    { { { "name", "spin" } } },
                    "state 0 names no \"frameTextureIds\"" },
             Case { { { "width", 32 }, { "cells", { cell } } },
                    { { { "name", "spin" }, { "frameTextureIds", { "gem" } }, { "frames", nlohmann::json::array() } } },
                    "its \"frames\" come from the atlas" },
         })
    {
        // A fresh scene for each case, since the call changes the scene it is given.
        nlohmann::json scene = AtlasScene(c.atlas, c.states);
        std::string error;
        EXPECT_FALSE(ExpandAtlasDescriptions(scene, ".", error)) << c.message;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        // rfind from position 0 gives 0 only when the message begins with "object ", so each error
        // must start by naming its object.
        EXPECT_EQ(error.rfind("object ", 0), 0u) << error;
    }

    // A component naming what is no atlas, and one without states.
    nlohmann::json scene = AtlasScene({ { "width", 32 }, { "cells", { cell } } }, spin);
    // No object has the id 7. The message says "object 1" for the component whose id is 2: objects
    // are named by their position in the list, whereas the atlas is looked up by id.
    scene["objects"][1]["atlasFrames"] = 7;
    std::string error;
    EXPECT_FALSE(ExpandAtlasDescriptions(scene, ".", error));
    EXPECT_NE(error.find("object 1: \"atlasFrames\" 7 is not the id of an atlas"), std::string::npos) << error;
    // Built anew, so that the wrong "atlasFrames" of the check before does not hide the missing
    // states.
    scene = AtlasScene({ { "width", 32 }, { "cells", { cell } } }, spin);
    scene["objects"][1]["fields"].erase("states");
    EXPECT_FALSE(ExpandAtlasDescriptions(scene, ".", error));
    EXPECT_NE(error.find("it has none"), std::string::npos) << error;
}

// Extruded cells: each cell is ringed by copies of its edge texels, the clear padding beyond the
// ring, and the frames' rectangles hold the cells alone.
TEST(AtlasDescription, ExtrudedCellsRepeatTheirEdgesIntoARing)
{
    // Unequal values, so that mixing up the ring and the padding would move the cells and show in
    // the positions below.
    const int kExtrude = 2, kPadding = 1;
    // Starts from a plain cell and replaces the pattern. The second colour has an alpha of 200, so
    // the ring's fourth channel is tested with a value other than 255.
    nlohmann::json checker = Solid("checker", 6, 4, 0, 0, 0);
    checker["cells"] = 2;
    checker["colors"] = { { 250, 10, 10, 255 }, { 10, 10, 250, 200 } };
    const nlohmann::json atlas = { { "width", 32 },
                                   { "padding", kPadding },
                                   { "extrude", kExtrude },
                                   { "cells", { checker, Solid("green", 5, 3, 0, 255, 0) } } };
    nlohmann::json scene = AtlasScene(atlas, { { { "name", "show" }, { "frameTextureIds", { "checker", "green" } } } });
    std::string error;
    ASSERT_TRUE(ExpandAtlasDescriptions(scene, ".", error)) << error;
    const nlohmann::json& fields = scene["objects"][0]["fields"];
    // Read from the result instead of being fixed here, as the coordinates below are scaled by
    // them.
    const int width = fields["m_Width"], height = fields["m_Height"];
    const std::vector<uint8_t> texels = fields["image data"].get<std::vector<uint8_t>>();
    ASSERT_EQ(texels.size(), size_t(width) * size_t(height) * 4);
    // Gives the four channels of a texel, with y counted from the bottom row.
    const auto texel = [&](int x, int y) { return &texels[(size_t(y) * size_t(width) + size_t(x)) * 4]; };

    const nlohmann::json& frames = scene["objects"][1]["fields"]["states"][0]["frames"];
    ASSERT_EQ(frames.size(), 2u);
    const int sizes[2][2] = { { 6, 4 }, { 5, 3 } };
    // The first cell lies behind the padding and its ring, at 1 + 2 = 3. The second follows after
    // the cell, two rings and a padding: 3 + 6 + 4 + 1 = 14.
    int expectedX = kPadding + kExtrude;
    for (int f = 0; f < 2; ++f)
    {
        const nlohmann::json& rect = frames[f]["texRect"];
        // Rows from the bottom, as the texture keeps them.
        const int x = int(std::lround(rect["x"].get<float>() * float(width)));
        const int y = int(std::lround(rect["y"].get<float>() * float(height)));
        EXPECT_EQ(x, expectedX) << f;
        EXPECT_EQ(std::lround(rect["width"].get<float>() * float(width)), sizes[f][0]) << f;
        EXPECT_EQ(std::lround(rect["height"].get<float>() * float(height)), sizes[f][1]) << f;
        expectedX += sizes[f][0] + 2 * kExtrude + kPadding;
        // Visits the cell, its ring and the padding below, above and to the left. The column to
        // the right of the first ring is seen as the left padding of the second frame.
        for (int ty = y - kExtrude - kPadding; ty < y + sizes[f][1] + kExtrude + kPadding; ++ty)
            for (int tx = x - kExtrude - kPadding; tx < x + sizes[f][0] + kExtrude; ++tx)
            {
                // Keeps the lookup inside the image where the visited area reaches past its
                // border.
                if (tx < 0 || ty < 0 || ty >= height)
                    continue;
                // True for the cell itself too, whose texels are then compared with themselves. No
                // right-hand test is needed, as the loop ends with the ring.
                const bool ring = tx >= x - kExtrude && ty >= y - kExtrude && ty < y + sizes[f][1] + kExtrude;
                const uint8_t* got = texel(tx, ty);
                if (!ring)
                {
                    EXPECT_EQ(got[3], 0) << "padding of frame " << f << " at " << tx << ", " << ty;
                    continue;
                }
                // Clamping finds the nearest texel of the cell: with x = 3 and a width of 6,
                // column 1 maps to 3 and column 10 to 8. A corner of the ring so maps to the
                // cell's corner texel.
                const uint8_t* edge =
                    texel(std::clamp(tx, x, x + sizes[f][0] - 1), std::clamp(ty, y, y + sizes[f][1] - 1));
                for (int k = 0; k < 4; ++k)
                    ASSERT_EQ(got[k], edge[k]) << "frame " << f << " at " << tx << ", " << ty << " channel " << k;
            }
    }
    // The checker's corners differ, so a ring copied from the wrong side shows.
    const nlohmann::json& first = frames[0]["texRect"];
    const int x0 = int(std::lround(first["x"].get<float>() * float(width)));
    const int y0 = int(std::lround(first["y"].get<float>() * float(height)));
    // The two ends of the cell's bottom row must differ in red, one being 250 and the other 10.
    // With equal ends, the comparison above could not tell the left edge from the right.
    EXPECT_NE(texel(x0, y0)[0], texel(x0 + 5, y0)[0]);

    // An extrusion of 9 is one above the limit. The list of states is empty, so the fault lies in
    // the atlas alone.
    nlohmann::json bad =
        AtlasScene({ { "width", 32 }, { "extrude", 9 }, { "cells", { Solid("red", 4, 4, 255, 0, 0) } } },
                   nlohmann::json::array());
    EXPECT_FALSE(ExpandAtlasDescriptions(bad, ".", error));
    EXPECT_NE(error.find("the atlas \"extrude\" must be 0 to 8 texels"), std::string::npos) << error;
}
