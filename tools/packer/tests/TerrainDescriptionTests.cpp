/*
 * Expands the "terrain" part of a scene description into the fields of a terrain asset, packs it
 * and reads it back with the engine's transfer. Heights, detail counts and tree positions are then
 * compared with values worked out here from the description's waves. Tests of faulty descriptions
 * stop at the expansion and compare the whole error text.
 */
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/TestSupport/ObjectModel/TransferTestHelpers.h"
#include "tools/packer/SceneDescription.h"
#include "tools/packer/TerrainDescription.h"
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <numbers>

namespace
{
    // The terrain is the scene's only object, which is why the errors below begin with "object 0".
    // A test passes its own fields to check how they combine with those the expansion makes.
    nlohmann::json TerrainScene(const nlohmann::json& terrain, const nlohmann::json& fields = { { "m_Name", "hill" } })
    {
        return { { "objects",
                   { { { "id", 1 }, { "class", "TerrainData" }, { "terrain", terrain }, { "fields", fields } } } } };
    }

    // The scene's one terrain expanded, packed and read back into a new terrain asset, which the test
    // destroys.
    void PackAndLoad(nlohmann::json& scene, TerrainData*& data)
    {
        // Expansion changes the scene in place and has to come before packing. A failed ASSERT
        // returns only from this function, leaving the pointer as the caller set it, so callers
        // wrap the call in ASSERT_NO_FATAL_FAILURE before using the asset.
        std::string error;
        ASSERT_TRUE(ExpandTerrainDescriptions(scene, error)) << error;
        PackedFile file;
        ASSERT_TRUE(PackSceneDescription(scene, file, error)) << error;
        ASSERT_EQ(file.objects.size(), 1u);
        dynamic_array<uint8_t> bytes;
        AppendBytes(bytes, file.objects[0].data.data(), file.objects[0].data.size());
        data = static_cast<TerrainData*>(Object::Produce(TerrainData::kClassID));
        // The read must consume exactly the packed bytes; a different count means the packer and
        // the engine disagree on the record's layout.
        EXPECT_EQ(ReadFromBuffer(*data, bytes), bytes.size());
    }
}

// The packed record loads whole: the heights of the waves at each grid point, and the patch errors
// and ranges the height map computes from them.
TEST(TerrainDescription, PacksTheHeightsOfItsWaves)
{
    // A resolution of 65 points spans 64 cells, so x / 64 runs from 0 to 1. The wave makes one
    // period across x and half a period across y, and the heights stay between 0.2 and 0.8 of the
    // full 10.
    const nlohmann::json terrain = { { "resolution", 65 },
                                     { "size", { 64, 10, 32 } },
                                     { "base", 0.5 },
                                     { "waves",
                                       { { { "amplitude", 0.3 }, { "frequency", { 1, 0.5 } }, { "phase", 0.2 } } } } };
    nlohmann::json scene = TerrainScene(terrain);
    TerrainData* data = nullptr;
    ASSERT_NO_FATAL_FAILURE(PackAndLoad(scene, data));
    const Heightmap& map = data->GetHeightmap();
    ASSERT_TRUE(map.IsConsistent());
    ASSERT_EQ(map.GetWidth(), 65);
    EXPECT_EQ(map.GetLevels(), 2);
    EXPECT_FLOAT_EQ(map.GetSize().x, 64);
    EXPECT_FLOAT_EQ(map.GetSize().z, 32);
    // The points are a corner, an inner point and one on the far x edge. The last two have unequal
    // coordinates, so swapped axes would show.
    for (const auto& [x, y] : { std::pair { 0, 0 }, std::pair { 10, 50 }, std::pair { 64, 33 } })
    {
        const float u = float(x) / 64, v = float(y) / 64;
        // At (0, 0) this is 0.5 + 0.3 * sin(0.2), about 0.56, so the map should give a height near
        // 5.6.
        const float expected = 0.5F + 0.3F * std::sin(2 * std::numbers::pi_v<float> * (u + 0.5F * v) + 0.2F);
        // The tolerance is 1/32766 of the full height, about 0.0003, plus a little for float
        // rounding.
        EXPECT_NEAR(map.GetHeight(x, y), expected * 10, 10.0 / 32766 + 1e-5) << x << ", " << y;
    }
    EXPECT_GT(map.GetPatchError(0, 0, 2), 0.0F) << "the root's error comes from the heights";
    Object::DestroyAndUnregister(data);
}

TEST(TerrainDescription, RefusesWhatItCannotBuild)
{
    // A missing resolution and one out of range share a message. 4097 is one more than a power of
    // two, like 33 and 1025, and is refused for its range. The last case shows that an unknown key
    // is an error and is not ignored.
    const struct
    {
        nlohmann::json terrain;
        const char* message;
    } cases[] = {
        { { { "size", { 1, 1, 1 } } }, "\"resolution\" must be a whole number from 33 to 1025" },
        { { { "resolution", 4097 }, { "size", { 1, 1, 1 } } },
          "\"resolution\" must be a whole number from 33 to 1025" },
        { { { "resolution", 33 }, { "size", { 1, 0, 1 } } }, "\"size\" must be three positive numbers [x, y, z]" },
        { { { "resolution", 33 }, { "size", { 1, 1, 1 } }, { "waves", { { { "amplitude", 1 } } } } },
          "each of \"waves\" needs a number \"amplitude\", a \"frequency\" [fu, fv] and may have a number \"phase\"" },
        { { { "resolution", 33 }, { "size", { 1, 1, 1 } }, { "slope", 1 } }, "unknown key 'slope' in \"terrain\"" },
    };
    for (const auto& c : cases)
    {
        nlohmann::json scene = TerrainScene(c.terrain);
        std::string error;
        EXPECT_FALSE(ExpandTerrainDescriptions(scene, error)) << c.terrain.dump();
        EXPECT_EQ(error, std::string("object 0: ") + c.message);
    }
    // The given height map is an empty object, so the mere presence of the key is enough for the
    // conflict.
    nlohmann::json twice = TerrainScene({ { "resolution", 33 }, { "size", { 1, 1, 1 } } },
                                        { { "m_Heightmap", nlohmann::json::object() } });
    std::string error;
    EXPECT_FALSE(ExpandTerrainDescriptions(twice, error));
    EXPECT_EQ(error, "object 0: \"terrain\" makes the \"m_Heightmap\" field, which may not be given as well");
}

// A detail layer's density waves become counts per cell in a patch grid that loads whole.
TEST(TerrainDescription, PaintsDetailLayersFromTheirWaves)
{
    // The wave has no phase, which counts as 0, and no change along y. Half a period across x
    // makes the density 0.5 + sin(pi * u), cut to the range 0 to 1.
    const nlohmann::json layer = { { "count", 4 },
                                   { "base", 0.5 },
                                   { "waves", { { { "amplitude", 1 }, { "frequency", { 0.5, 0 } } } } } };
    const nlohmann::json terrain = { { "resolution", 33 },
                                     { "size", { 32, 4, 32 } },
                                     { "details",
                                       { { "resolution", 16 }, { "perPatch", 8 }, { "layers", { layer } } } } };
    nlohmann::json prototype = { { "renderMode", 2 } };
    nlohmann::json scene =
        TerrainScene(terrain,
                     { { "m_Name", "meadow" }, { "m_DetailDatabase", { { "m_DetailPrototypes", { prototype } } } } });
    TerrainData* data = nullptr;
    ASSERT_NO_FATAL_FAILURE(PackAndLoad(scene, data));
    const DetailDatabase& details = data->GetDetailDatabase();
    ASSERT_TRUE(details.IsConsistent());
    // 16 cells at 8 per patch make 2 patches along a side.
    ASSERT_EQ(details.GetPatchCount(), 2);
    ASSERT_EQ(details.GetDetailPrototypes().size(), 1u);
    // Counts here run from 0 to 4, so a cell that GetLayers leaves unwritten keeps its -1 and
    // fails the comparison.
    std::vector<int> counts(16 * 16, -1);
    details.GetLayers(0, 0, 16, 16, 0, counts.data());
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
        {
            // The density is taken at the cell's centre. For x = 0, u is 1/32, the density about
            // 0.598 and the count lround(2.39) = 2; for x = 3 the sum passes 1, is clamped and
            // gives the full 4.
            const float u = (float(x) + 0.5F) / 16;
            const float density = std::clamp(0.5F + std::sin(std::numbers::pi_v<float> * u), 0.0F, 1.0F);
            EXPECT_EQ(counts[size_t(y * 16 + x)], int(std::lround(4 * density))) << x << ", " << y;
        }
    Object::DestroyAndUnregister(data);

    // Both numbers lie within their ranges, but 20 cells do not divide into patches of 8, so that
    // alone causes the refusal.
    nlohmann::json bare = TerrainScene(
        { { "resolution", 33 },
          { "size", { 1, 1, 1 } },
          { "details", { { "resolution", 20 }, { "perPatch", 8 }, { "layers", nlohmann::json::array() } } } });
    std::string error;
    EXPECT_FALSE(ExpandTerrainDescriptions(bare, error));
    EXPECT_EQ(error, "object 0: \"details\" needs a \"perPatch\" of 8 … 64 cells and a \"resolution\" of 8 … 1024 "
                     "cells that it divides");
}

// The detail record names its prototypes' textures for the loading thread only when each prototype
// is a quad of its own texture, and keeps a list the fields give.
TEST(TerrainDescription, NamesTheDetailTexturesPackedWhileLoading)
{
    const nlohmann::json red = { { "prototypeTexture", 1700 } }, blue = { { "prototypeTexture", 1701 } };
    struct Case
    {
        const char* name;
        nlohmann::json record;
        nlohmann::json expected; // null: nothing named
    };
    // One unfit prototype drops the whole list: red alone would qualify in the second and third
    // cases, yet nothing is named. In the last case both quads qualify, but the given list of just
    // 1701 stays as it is.
    const Case cases[] = {
        { "quads", { { "m_DetailPrototypes", { red, blue } } }, { 1700, 1701 } },
        { "a mesh prototype",
          { { "m_DetailPrototypes", { red, { { "prototypeTexture", 1701 }, { "usePrototypeMesh", 1 } } } } },
          nullptr },
        { "a quad without texture", { { "m_DetailPrototypes", { red, { { "renderMode", 2 } } } } }, nullptr },
        { "no prototypes", { { "m_DetailPrototypes", nlohmann::json::array() } }, nullptr },
        { "a list given",
          { { "m_DetailPrototypes", { red, blue } }, { "m_PreloadTextureAtlasData", { 1701 } } },
          { 1701 } },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The terrain has no "details" part, so the names must come from the prototypes in the
        // fields alone.
        nlohmann::json scene = TerrainScene({ { "resolution", 33 }, { "size", { 32, 4, 32 } } },
                                            { { "m_Name", "meadow" }, { "m_DetailDatabase", c.record } });
        std::string error;
        ASSERT_TRUE(ExpandTerrainDescriptions(scene, error)) << error;
        const nlohmann::json& record = scene["objects"][0]["fields"]["m_DetailDatabase"];
        if (c.expected.is_null())
        {
            // The key itself must be absent; an empty list would fail.
            EXPECT_FALSE(record.contains("m_PreloadTextureAtlasData"));
        }
        else
        {
            EXPECT_EQ(record["m_PreloadTextureAtlasData"], c.expected);
        }
    }
}

// Scattered trees stand on the ground where it is high enough, their prototypes in turn, and load.
TEST(TerrainDescription, ScattersTreesOnHighEnoughGround)
{
    // Ground rising along u: 0 at the west edge, 1 at the east.
    const nlohmann::json terrain = {
        { "resolution", 33 },
        { "size", { 32, 4, 32 } },
        { "base", 0.5 },
        { "waves", { { { "amplitude", 0.5 }, { "frequency", { 0.5, 0 } }, { "phase", -1.5707963 } } } },
        { "trees",
          { { "count", 40 }, { "prototypes", 3 }, { "seed", 9 }, { "minHeight", 0.5 }, { "scale", { 0.5, 2 } } } }
    };
    nlohmann::json scene = TerrainScene(terrain, { { "m_Name", "wood" } });
    TerrainData* data = nullptr;
    ASSERT_NO_FATAL_FAILURE(PackAndLoad(scene, data));
    const std::vector<TreeInstance>& trees = data->GetTreeDatabase().GetInstances();
    // Refused ground costs no trees: the full count is reached although the lower half of the
    // terrain is ruled out.
    ASSERT_EQ(trees.size(), 40U);
    const Heightmap& map = data->GetHeightmap();
    for (size_t i = 0; i < trees.size(); ++i)
    {
        const TreeInstance& tree = trees[i];
        // Prototypes follow the tree's place in the list: 0, 1, 2, 0 and so on, ending with 39 % 3
        // = 0.
        EXPECT_EQ(tree.index, int(i % 3));
        EXPECT_GE(tree.position.y, 0.5F) << i;
        // The stored y is a fraction of the terrain's height of 4, while the map answers in full
        // units, hence the factor. Interpolation matters because trees stand between grid points.
        EXPECT_NEAR(tree.position.y * 4.0F, map.GetInterpolatedHeight(tree.position.x, tree.position.z), 1e-4F) << i;
        // The ground reaches 0.5 at u = 0.5. At 0.45 it is only about 0.42, so the bound allows a
        // small margin and still catches trees placed too low.
        EXPECT_GE(tree.position.x, 0.45F) << "only the east half is high enough";
        // Exact equality holds only if one scale value serves both width and height.
        EXPECT_EQ(tree.widthScale, tree.heightScale);
        EXPECT_GE(tree.widthScale, 0.5F);
        EXPECT_LE(tree.widthScale, 2.0F);
        EXPECT_EQ(tree.color, ColorRGBA32(255, 255, 255, 255));
    }
    Object::DestroyAndUnregister(data);

    // The faults are a count of zero, no prototypes, and a scale whose minimum exceeds its
    // maximum. All three give the same message, which states the complete rule.
    for (const nlohmann::json& trees :
         { nlohmann::json { { "count", 0 }, { "prototypes", 1 } }, nlohmann::json { { "count", 5 } },
           nlohmann::json { { "count", 5 }, { "prototypes", 1 }, { "scale", { 2, 1 } } } })
    {
        nlohmann::json faulty = TerrainScene({ { "resolution", 33 }, { "size", { 1, 1, 1 } }, { "trees", trees } });
        std::string error;
        EXPECT_FALSE(ExpandTerrainDescriptions(faulty, error)) << trees.dump();
        EXPECT_EQ(error, "object 0: \"trees\" needs a \"count\" of 1 … 100000 and \"prototypes\" of 1 … 255, and may "
                         "have a \"seed\", a number \"minHeight\" and a \"scale\" [min, max] of positive numbers");
    }
}
