#include "Runtime/Graphics/TextureFormat.h"
#include "tools/packer/AtlasDescription.h"
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace
{
    nlohmann::json Solid(const char* name, int width, int height, int r, int g, int b)
    {
        return { { "name", name },   { "generate", "checker" },
                 { "width", width }, { "height", height },
                 { "cells", 1 },     { "colors", { { r, g, b, 255 }, { r, g, b, 255 } } } };
    }

    nlohmann::json Scene(const nlohmann::json& atlas, const nlohmann::json& states)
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
    nlohmann::json scene = Scene(atlas, { { { "name", "spin" }, { "frameTextureIds", { "green", "blue", "red" } } } });
    std::string error;
    ASSERT_TRUE(ExpandAtlasDescriptions(scene, error)) << error;
    const nlohmann::json& texture = scene["objects"][0];
    EXPECT_FALSE(texture.contains("atlas"));
    const nlohmann::json& fields = texture["fields"];
    EXPECT_EQ(fields["m_Width"], 32);
    EXPECT_EQ(fields["m_Height"], 32) << "rows 1-8 and 10-15, and one clear row, rounded up to a power of two";
    EXPECT_EQ(fields["m_TextureFormat"], kTexFormatRGBA32);
    EXPECT_EQ(fields["m_MipMap"], false);
    const std::vector<uint8_t> texels = fields["image data"].get<std::vector<uint8_t>>();
    ASSERT_EQ(texels.size(), 32u * 32u * 4u);

    // Cells in texels from the top-left corner, as the shelves place them.
    struct Expected
    {
        const char* name;
        int x, top, width, height;
        uint8_t rgb[3];
    };
    const Expected cells[] = { { "red", 1, 1, 8, 8, { 255, 0, 0 } },
                               { "green", 10, 1, 8, 4, { 0, 255, 0 } },
                               { "blue", 1, 10, 20, 6, { 0, 0, 255 } } };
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

    const nlohmann::json& component = scene["objects"][1];
    EXPECT_FALSE(component.contains("atlasFrames"));
    const nlohmann::json& frames = component["fields"]["states"][0]["frames"];
    ASSERT_EQ(frames.size(), 3u);
    const int order[] = { 1, 2, 0 };
    for (int f = 0; f < 3; ++f)
    {
        const Expected& cell = cells[order[f]];
        const nlohmann::json& rect = frames[f]["texRect"];
        EXPECT_FLOAT_EQ(rect["x"].get<float>(), float(cell.x) / 32) << cell.name;
        EXPECT_FLOAT_EQ(rect["y"].get<float>(), float(32 - cell.top - cell.height) / 32) << cell.name;
        EXPECT_FLOAT_EQ(rect["width"].get<float>(), float(cell.width) / 32) << cell.name;
        EXPECT_FLOAT_EQ(rect["height"].get<float>(), float(cell.height) / 32) << cell.name;
        EXPECT_EQ(frames[f]["placeScale"], nlohmann::json({ { "x", 0.5 }, { "y", 0.5 } }));
        EXPECT_EQ(frames[f]["placeTopLeft"], nlohmann::json({ { "x", -1.0 }, { "y", 1.0 } }));
        EXPECT_EQ(frames[f]["placeBottomRight"], nlohmann::json({ { "x", 1.0 }, { "y", -1.0 } }));
    }
}

TEST(AtlasDescription, RefusesMalformedAtlasesAndFramesWithTheirFault)
{
    const nlohmann::json cell = Solid("gem", 8, 8, 255, 255, 255);
    const nlohmann::json spin = { { { "name", "spin" }, { "frameTextureIds", { "gem" } } } };
    struct Case
    {
        nlohmann::json atlas, states;
        const char* message;
    };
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
        nlohmann::json scene = Scene(c.atlas, c.states);
        std::string error;
        EXPECT_FALSE(ExpandAtlasDescriptions(scene, error)) << c.message;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        EXPECT_EQ(error.rfind("object ", 0), 0u) << error;
    }

    // A component naming what is no atlas, and one without states.
    nlohmann::json scene = Scene({ { "width", 32 }, { "cells", { cell } } }, spin);
    scene["objects"][1]["atlasFrames"] = 7;
    std::string error;
    EXPECT_FALSE(ExpandAtlasDescriptions(scene, error));
    EXPECT_NE(error.find("object 1: \"atlasFrames\" 7 is not the id of an atlas"), std::string::npos) << error;
    scene = Scene({ { "width", 32 }, { "cells", { cell } } }, spin);
    scene["objects"][1]["fields"].erase("states");
    EXPECT_FALSE(ExpandAtlasDescriptions(scene, error));
    EXPECT_NE(error.find("it has none"), std::string::npos) << error;
}
