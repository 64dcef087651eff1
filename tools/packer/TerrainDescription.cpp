/*
 * Replaces each scene object's "terrain" description with the height-map record computed from it.
 * ExpandTerrainDescriptions walks the objects and hands each description to ExpandTerrain, which
 * checks it, samples the wave sum into a real Heightmap and copies the map's results into
 * "fields". Optional details and trees then add to one shared "m_DetailDatabase" record; the trees
 * read the finished map, so the heights have to be set first. Errors travel back as a false return
 * with a message, and the outermost function puts the object's index in front.
 */
#include "tools/packer/TerrainDescription.h"
#include "Runtime/Graphics/Heightmap.h"
#include "tools/packer/JsonChecks.h"
#include "math/Random.h"
#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <numbers>
#include <vector>

namespace
{
    // The packer's height map tells no one of its changes.
    class Unwatched : public HeightmapOwner
    {
    public:
        void UpdateUsers(int) override {}
    };

    // One sine term of a height or density sum. fu and fv count full periods across the terrain,
    // so fu = 2 gives two crests between u = 0 and u = 1; phase is in radians.
    struct Wave
    {
        float amplitude = 0, fu = 0, fv = 0, phase = 0;
    };

    // Takes whole and fractional numbers alike, but no strings or booleans. The bound of a million
    // either way also keeps the narrowing to float finite. On failure out keeps its old value,
    // which is how the callers' defaults survive a key that is absent.
    bool ReadFloat(const nlohmann::json& value, float& out)
    {
        if (!value.is_number())
            return false;
        const double number = value.get<double>();
        if (!std::isfinite(number) || std::fabs(number) > 1e6)
            return false;
        out = float(number);
        return true;
    }

    // Serves both the terrain itself and each detail layer. Without the key it succeeds and leaves
    // waves empty, so the sum is then base everywhere. Waves read before a faulty entry stay in
    // the vector, so its content counts only after true.
    bool ReadWaves(const nlohmann::json& terrain, std::vector<Wave>& waves, std::string& error)
    {
        if (!terrain.contains("waves"))
            return true;
        if (!terrain["waves"].is_array() || terrain["waves"].size() > 64)
        {
            error = "\"waves\" must be an array of at most 64 waves";
            return false;
        }
        for (const nlohmann::json& entry : terrain["waves"])
        {
            Wave wave;
            std::string unknown;
            // Tested first because the lookups below need an object: indexing a constant JSON
            // value of another kind is an error in the library, and the && chain stops before it.
            const bool shaped =
                entry.is_object() && !FindUnknownKey(entry, { "amplitude", "frequency", "phase" }, unknown);
            // Evaluating this also fills wave.fu and wave.fv, so it does part of the reading as
            // well as the check.
            const bool frequency = shaped && entry.contains("frequency") && entry["frequency"].is_array() &&
                                   entry["frequency"].size() == 2 && ReadFloat(entry["frequency"][0], wave.fu) &&
                                   ReadFloat(entry["frequency"][1], wave.fv);
            if (!shaped || !frequency || !entry.contains("amplitude") ||
                !ReadFloat(entry["amplitude"], wave.amplitude) ||
                (entry.contains("phase") && !ReadFloat(entry["phase"], wave.phase)))
            {
                error = "each of \"waves\" needs a number \"amplitude\", a \"frequency\" [fu, fv] and may have a "
                        "number \"phase\"";
                return false;
            }
            waves.push_back(wave);
        }
        return true;
    }

    // The sum is returned unclamped, and ExpandDetails clamps it itself. With base 0.5 and one
    // wave of amplitude 0.2, fu 1, fv 0 and phase 0, u = 0.25 gives 0.7 and u = 0.75 gives 0.3.
    float WaveSum(float base, const std::vector<Wave>& waves, float u, float v)
    {
        float h = base;
        for (const Wave& wave : waves)
            h += wave.amplitude * std::sin(2.0F * std::numbers::pi_v<float> * (wave.fu * u + wave.fv * v) + wave.phase);
        return h;
    }

    // "details": { "resolution": cells a side, "perPatch": cells a patch side, "layers": [{ "count":
    // most objects a cell, "base", "waves" }, …] }: layer k paints prototype k, a cell (x, y)
    // getting count × the clamped wave sum at its centre, rounded. Writes the detail record's patch
    // grid into fields.
    bool ExpandDetails(const nlohmann::json& details, nlohmann::json& fields, std::string& error)
    {
        std::string unknown;
        if (!details.is_object() || FindUnknownKey(details, { "resolution", "perPatch", "layers" }, unknown))
        {
            error =
                details.is_object() ? "unknown key '" + unknown + "' in \"details\"" : "\"details\" must be an object";
            return false;
        }
        __int128 perPatch = 0, resolution = 0;
        // The order of the tests matters: perPatch is known to be at least 8 before the remainder
        // is taken, so there is no division by zero.
        if (!details.contains("perPatch") || !JsonIntegerInRange(details["perPatch"], 8, 64, perPatch) ||
            !details.contains("resolution") || !JsonIntegerInRange(details["resolution"], 8, 1024, resolution) ||
            resolution % perPatch != 0)
        {
            error = "\"details\" needs a \"perPatch\" of 8 … 64 cells and a \"resolution\" of 8 … 1024 "
                    "cells that it divides";
            return false;
        }
        if (!details.contains("layers") || !details["layers"].is_array() || details["layers"].size() > 255)
        {
            error = "\"layers\" must be an array of at most 255 layers";
            return false;
        }
        // s is the cells along a patch side and n the patches along the terrain side: a resolution
        // of 64 with perPatch 8 gives n = 8, thus 64 patches of 64 cells each.
        const int s = int(perPatch), n = int(resolution / perPatch);
        std::vector<std::vector<std::vector<int>>> counts; // layer, patch, cell
        for (const nlohmann::json& layer : details["layers"])
        {
            __int128 count = 0;
            float base = 0;
            std::vector<Wave> waves;
            if (!layer.is_object() || FindUnknownKey(layer, { "count", "base", "waves" }, unknown) ||
                !layer.contains("count") || !JsonIntegerInRange(layer["count"], 1, 255, count) ||
                (layer.contains("base") && !ReadFloat(layer["base"], base)))
            {
                error = "each of \"layers\" needs a \"count\" of 1 … 255 and may have a number \"base\" and "
                        "\"waves\"";
                return false;
            }
            if (!ReadWaves(layer, waves, error))
                return false;
            // Every cell starts at zero. The reference is used only until the next layer is added,
            // since growing counts may move its elements.
            std::vector<std::vector<int>>& patches =
                counts.emplace_back(size_t(n * n), std::vector<int>(size_t(s * s)));
            for (int y = 0; y < n * s; ++y)
                for (int x = 0; x < n * s; ++x)
                {
                    // Half a cell is added to sample at the centre, so u and v stay strictly
                    // between 0 and 1. With 64 cells a side the first centre lies at 0.5 / 64,
                    // about 0.008.
                    const float u = (float(x) + 0.5F) / float(n * s), v = (float(y) + 0.5F) / float(n * s);
                    const float density = std::clamp(WaveSum(base, waves, u, v), 0.0F, 1.0F);
                    // Splits the cell's position into a patch and a place inside it, both row by
                    // row. With s = 8 and n = 8, cell (10, 3) goes to patch 1, place 2 + 3 * 8 =
                    // 26. A density of 0.5 with count 3 is 1.5, which lround takes up to 2; the
                    // clamp keeps the result between 0 and count.
                    patches[size_t(x / s + (y / s) * n)][size_t(x % s + (y % s) * s)] =
                        int(std::lround(density * float(count)));
                }
        }
        nlohmann::json patches = nlohmann::json::array();
        for (int p = 0; p < n * n; ++p)
        {
            nlohmann::json layerIndices = nlohmann::json::array(), numbers = nlohmann::json::array();
            for (size_t k = 0; k < counts.size(); ++k)
            {
                const std::vector<int>& cells = counts[k][size_t(p)];
                // A layer with nothing in this patch is left out of both lists, which keeps them
                // in step: entry i of layerIndices owns the i-th run of s * s numbers. With s = 8
                // and only layers 0 and 2 present, numbers 64 to 127 belong to layer 2.
                if (std::all_of(cells.begin(), cells.end(), [](int c) { return c == 0; }))
                    continue;
                layerIndices.push_back(k);
                for (int c : cells)
                    numbers.push_back(c);
            }
            const nlohmann::json zero = { { "x", 0 }, { "y", 0 }, { "z", 0 } };
            patches.push_back({ { "bounds", { { "m_Center", zero }, { "m_Extent", zero } } },
                                { "layerIndices", layerIndices },
                                { "numberOfObjects", numbers } });
        }
        // Indexing adds the key as null when it is absent, so the test below covers a missing
        // record too. An existing object keeps its other members, such as the prototypes; only the
        // three patch fields are overwritten.
        nlohmann::json& record = fields["m_DetailDatabase"];
        if (!record.is_object())
            record = nlohmann::json::object();
        record["m_Patches"] = std::move(patches);
        record["m_PatchCount"] = n;
        record["m_PatchSamples"] = s;
        return true;
    }

    // "trees": { "count": trees, "prototypes": how many the record lists, "seed", "minHeight": the
    // lowest normalised ground a tree stands on, "scale": [min, max] }: count trees scattered from the
    // seed where the ground is high enough, standing on it, tree i of prototype i % prototypes.
    // Writes the detail record's tree instances into fields.
    bool ExpandTrees(const nlohmann::json& trees, const Heightmap& map, nlohmann::json& fields, std::string& error)
    {
        std::string unknown;
        if (!trees.is_object() ||
            FindUnknownKey(trees, { "count", "prototypes", "seed", "minHeight", "scale" }, unknown))
        {
            error = trees.is_object() ? "unknown key '" + unknown + "' in \"trees\"" : "\"trees\" must be an object";
            return false;
        }
        __int128 count = 0, prototypes = 0, seed = 0;
        // These defaults hold when the keys are absent: ground of any height from 0 up is accepted
        // and trees keep scale 1.
        float minHeight = 0, smallest = 1, largest = 1;
        const bool scaled =
            !trees.contains("scale") ||
            (trees["scale"].is_array() && trees["scale"].size() == 2 && ReadFloat(trees["scale"][0], smallest) &&
             ReadFloat(trees["scale"][1], largest) && smallest > 0 && smallest <= largest);
        if (!trees.contains("count") || !JsonIntegerInRange(trees["count"], 1, 100000, count) ||
            !trees.contains("prototypes") || !JsonIntegerInRange(trees["prototypes"], 1, 255, prototypes) ||
            (trees.contains("seed") && !JsonIntegerInRange(trees["seed"], 0, 0xFFFFFFFF, seed)) ||
            (trees.contains("minHeight") && !ReadFloat(trees["minHeight"], minHeight)) || !scaled)
        {
            error = "\"trees\" needs a \"count\" of 1 … 100000 and \"prototypes\" of 1 … 255, and may have a "
                    "\"seed\", a number \"minHeight\" and a \"scale\" [min, max] of positive numbers";
            return false;
        }
        // The same seed scatters the same trees, and an absent seed counts as 0. The draws are
        // made in the order u, v, scale for every try, refused ones included, so reordering them
        // would move every tree.
        RandomGenerator random { uint32_t(seed) };
        const float scaleY = map.GetScale().y;
        // This may end up shorter than count, or even empty, without being an error: a count of
        // 200 allows at most 12,800 tries.
        nlohmann::json instances = nlohmann::json::array();
        const nlohmann::json white = { { "rgba", 0xFFFFFFFFU } };
        // Low ground may leave room for fewer trees; the tries are bounded.
        for (__int128 tries = 0; tries < count * 64 && __int128(instances.size()) < count; ++tries)
        {
            const float u = random.GetFloat(), v = random.GetFloat(), scale = random.GetRange(largest, smallest);
            // Dividing by the vertical scale brings the map's height back to the normalised range
            // in which minHeight is given. The same value becomes the tree's y, which is what puts
            // it on the ground.
            const float y = map.GetInterpolatedHeight(u, v) / scaleY;
            if (y < minHeight)
                continue;
            // The index comes from the number of trees accepted so far, not from the tries, and is
            // worked out before the new one is added: two prototypes give 0, 1, 0, 1 however many
            // tries were refused.
            instances.push_back({ { "position", { { "x", u }, { "y", y }, { "z", v } } },
                                  { "widthScale", scale },
                                  { "heightScale", scale },
                                  { "color", white },
                                  { "lightmapColor", white },
                                  { "index", int(__int128(instances.size()) % prototypes) } });
        }
        // The record may already hold the patch grid from ExpandDetails, so it is extended and not
        // replaced. Tree instances given in the fields are overwritten.
        nlohmann::json& record = fields["m_DetailDatabase"];
        if (!record.is_object())
            record = nlohmann::json::object();
        record["m_TreeInstances"] = std::move(instances);
        return true;
    }

    // The loading thread packs the detail atlas from "m_PreloadTextureAtlasData", one texture per
    // prototype: named when every prototype is a quad of its own texture and the fields name none.
    void NamePreloadedDetailTextures(nlohmann::json& fields)
    {
        // This step is optional and reports no error: whenever a condition fails it returns and
        // leaves the fields as they were. A list that is already there wins, even an empty one.
        const auto record = fields.find("m_DetailDatabase");
        if (record == fields.end() || !record->is_object() || record->contains("m_PreloadTextureAtlasData"))
            return;
        const auto prototypes = record->find("m_DetailPrototypes");
        if (prototypes == record->end() || !prototypes->is_array() || prototypes->empty())
            return;
        // Collected apart from the record, so that a return halfway through the prototypes leaves
        // no partial list behind.
        nlohmann::json textures = nlohmann::json::array();
        for (const nlohmann::json& prototype : *prototypes)
        {
            if (!prototype.is_object())
                return;
            const auto mesh = prototype.find("usePrototypeMesh");
            const auto texture = prototype.find("prototypeTexture");
            // An absent "usePrototypeMesh" counts as a quad. One prototype with a mesh, or without
            // a nonzero whole number as its texture, gives up the whole list.
            if ((mesh != prototype.end() && *mesh != 0) || texture == prototype.end() ||
                !texture->is_number_integer() || *texture == 0)
                return;
            // Repeated textures are kept, so that entry i still belongs to prototype i.
            textures.push_back(*texture);
        }
        (*record)["m_PreloadTextureAtlasData"] = std::move(textures);
    }

    // The terrain's own keys are checked before the object is changed, but details and trees are
    // checked while "fields" is being filled. After false the object may therefore be partly
    // expanded.
    bool ExpandTerrain(nlohmann::json& object, std::string& error)
    {
        // A reference into the object itself. Adding "fields" further down leaves it valid because
        // the library's default object type is a std::map; erasing "terrain" ends it.
        const nlohmann::json& terrain = object["terrain"];
        std::string unknown;
        if (!terrain.is_object() ||
            FindUnknownKey(terrain, { "resolution", "size", "base", "waves", "details", "trees" }, unknown))
        {
            error =
                terrain.is_object() ? "unknown key '" + unknown + "' in \"terrain\"" : "\"terrain\" must be an object";
            return false;
        }
        __int128 resolution = 0;
        if (!terrain.contains("resolution") || !JsonIntegerInRange(terrain["resolution"], 33, 1025, resolution))
        {
            error = "\"resolution\" must be a whole number from 33 to 1025";
            return false;
        }
        Vector3f size;
        if (!terrain.contains("size") || !terrain["size"].is_array() || terrain["size"].size() != 3 ||
            !ReadFloat(terrain["size"][0], size.x) || !ReadFloat(terrain["size"][1], size.y) ||
            !ReadFloat(terrain["size"][2], size.z) || size.x <= 0 || size.y <= 0 || size.z <= 0)
        {
            error = "\"size\" must be three positive numbers [x, y, z]";
            return false;
        }
        float base = 0;
        if (terrain.contains("base") && !ReadFloat(terrain["base"], base))
        {
            error = "\"base\" must be a number";
            return false;
        }
        std::vector<Wave> waves;
        if (!ReadWaves(terrain, waves, error))
            return false;
        if (object.contains("fields") && (!object["fields"].is_object() || object["fields"].contains("m_Heightmap")))
        {
            error = "\"terrain\" makes the \"m_Heightmap\" field, which may not be given as well";
            return false;
        }

        Unwatched owner;
        Heightmap map(&owner);
        map.SetResolution(int(resolution));
        map.SetSize(size);
        // Read back from the map because it may have lowered the resolution: 100 becomes 65, which
        // is 16 * 4 + 1. Everything below has to use these values and not the description's.
        const int width = map.GetWidth(), height = map.GetHeight();
        std::vector<float> heights(size_t(width) * size_t(height));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                // Grid points reach both edges, so the divisor is one less than their number: of
                // 65 columns, column 0 is u = 0, column 32 is 0.5 and column 64 is 1. Detail cells
                // are sampled at their centres instead.
                const float u = float(x) / float(width - 1), v = float(y) / float(height - 1);
                heights[size_t(y) * size_t(width) + size_t(x)] = WaveSum(base, waves, u, v);
            }
        map.SetHeights(0, 0, width, height, heights.data(), false);

        // The record runs column by column, while heights above ran row by row. On a 65 x 65 map,
        // point (2, 3) is sample 2 * 65 + 3 = 133 here but was element 3 * 65 + 2 = 197 there.
        nlohmann::json samples = nlohmann::json::array();
        for (int x = 0; x < width; ++x)
            for (int y = 0; y < height; ++y)
                samples.push_back(map.GetRawHeight(x, y));
        const Vector3f& scale = map.GetScale();
        // The error, patch and level values are the map's own, taken after SetHeights so that they
        // belong to the same heights as the samples.
        nlohmann::json record = {
            { "m_Heights", samples },
            { "m_PrecomputedError", map.GetPrecomputedError() },
            { "m_MinMaxPatchHeights", map.GetMinMaxPatchHeights() },
            { "m_Width", width },
            { "m_Height", height },
            { "m_Levels", map.GetLevels() },
            { "m_Scale", { { "x", scale.x }, { "y", scale.y }, { "z", scale.z } } },
        };
        // The helpers below index into "fields" and expect an object, so it is made before they
        // run.
        if (!object.contains("fields"))
            object["fields"] = nlohmann::json::object();
        if (terrain.contains("details") && !ExpandDetails(terrain["details"], object["fields"], error))
            return false;
        if (terrain.contains("trees") && !ExpandTrees(terrain["trees"], map, object["fields"], error))
            return false;
        NamePreloadedDetailTextures(object["fields"]);
        object["fields"]["m_Heightmap"] = std::move(record);
        // Comes last, because terrain and the descriptions passed to the helpers live under this
        // key.
        object.erase("terrain");
        return true;
    }
}

bool ExpandTerrainDescriptions(nlohmann::json& scene, std::string& error)
{
    if (!scene.is_object() || !scene.contains("objects") || !scene["objects"].is_array())
        return true; // the packing itself reports the shape
    nlohmann::json& objects = scene["objects"];
    for (size_t i = 0; i < objects.size(); ++i)
        if (objects[i].is_object() && objects[i].contains("terrain") && !ExpandTerrain(objects[i], error))
        {
            // The number is the object's position in the array counted from 0, not its "id".
            // Objects before it have already been expanded by then.
            error = "object " + std::to_string(i) + ": " + error;
            return false;
        }
    return true;
}
