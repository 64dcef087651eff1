/*
 * Draws the flare atlas in code and stores it in the fields of a Texture2D object of the same
 * scene. For each Flare with a "flare" key, ExpandFlare checks the description and walks the
 * texels: CellOf tells which image a texel belongs to and where in it, and Shade computes the
 * brightness there. The flare then gets its texture and layout fields, and the "flare" key goes.
 * Objects are changed in place, so after an error the scene may be partly expanded.
 */
#include "tools/packer/FlareDescription.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "tools/packer/JsonChecks.h"
#include "tools/packer/TextureDescription.h"
#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <vector>

namespace
{
    // A cubic ramp with flat ends: 0 up to edge0, 0.5 midway and 1 from edge1. The shapes below
    // use 1 - Smooth as a soft outer edge.
    float Smooth(float edge0, float edge1, float x)
    {
        const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0F, 1.0F);
        return t * t * (3 - 2 * t);
    }

    // A Gaussian: 1 at centre and about 0.37 at a distance of width, on either side. Over r it
    // draws a ring, over x or y a streak.
    float Bump(float x, float centre, float width)
    {
        return std::exp(-((x - centre) / width) * ((x - centre) / width));
    }

    // Brightness 0..1 of image index at (x, y), -1 to 1 across its cell.
    float Shade(int index, float x, float y)
    {
        // r reaches about 1.41 in the corners of a cell, which is why 1 - r is cut off at 0 before
        // it is used.
        const float r = std::sqrt(x * x + y * y);
        const float strength = index >= 7 ? 0.5F : 1.0F;
        const float glow = std::pow(std::max(0.0F, 1 - r), 3.0F);
        switch (index)
        {
        case 0: return glow;
        case 1: return Bump(r, 0.75F, 0.1F);
        // The sum would be 3 at the centre, a glow of 1 plus two streaks of 1, so it is capped.
        case 2: return std::min(1.0F, glow + (Bump(x, 0, 0.06F) + Bump(y, 0, 0.06F)) * std::max(0.0F, 1 - r));
        default: break;
        }
        // A distance whose contours are regular hexagons with flat top and bottom edges; 0.866 is
        // the cosine of 30 degrees.
        const float hexagon = std::max(std::fabs(x) * 0.866F + std::fabs(y) * 0.5F, std::fabs(y));
        // Images 3 to 6 and 7 to 10 run through the same four shapes: index 4 and index 8 both
        // give 1, and the second is dimmed by strength.
        switch ((index - 3) % 4)
        {
        case 0: return strength * (1 - Smooth(0.8F, 0.95F, r));
        case 1: return strength * std::pow(std::max(0.0F, 1 - r), 2.0F);
        case 2: return strength * (1 - Smooth(0.75F, 0.9F, hexagon));
        default: return strength * Bump(r, 0.8F, 0.06F);
        }
    }

    // The cell under texel (x, y), y counted from the image's top, and the position in it.
    int CellOf(int size, int x, int y, float& u, float& v)
    {
        // Image 0 fills the top square. Below it, images 1 and 2 are stacked in the left half, and
        // the right half holds two columns and four rows of quarter-size cells. For size 64, texel
        // (50, 85) has col (50 - 32) / 16 = 1 and row (85 - 64) / 16 = 1, so it lies in image 3 +
        // 2 + 1 = 6, whose corner is (48, 80).
        int index, left, top, cell;
        if (y < size)
            index = 0, left = 0, top = 0, cell = size;
        else if (x < size / 2)
        {
            cell = size / 2;
            index = y < size + cell ? 1 : 2;
            left = 0;
            top = index == 1 ? size : size + cell;
        }
        else
        {
            cell = size / 4;
            const int col = (x - size / 2) / cell, row = (y - size) / cell;
            index = 3 + row * 2 + col;
            left = size / 2 + col * cell;
            top = size + row * cell;
        }
        // The added half samples the texel's centre, which keeps the images symmetric within their
        // cells.
        u = (float(x - left) + 0.5F) / float(cell) * 2 - 1;
        v = (float(y - top) + 0.5F) / float(cell) * 2 - 1;
        return index;
    }

    bool ExpandFlare(nlohmann::json& object, nlohmann::json& objects, std::string& error)
    {
        const nlohmann::json& flare = object["flare"];
        // Exactly two members, both of them named here, leaves no room for an unknown key.
        if (!flare.is_object() || flare.size() != 2 || !flare.contains("texture") ||
            !flare["texture"].is_number_integer() || !flare.contains("size") || !flare["size"].is_number_integer())
        {
            error = "\"flare\" needs the id of its \"texture\" and the atlas's \"size\", and nothing else";
            return false;
        }
        const int64_t size = flare["size"].get<int64_t>();
        // A power of two from 16 up divides evenly into halves and quarters, so the cells tile the
        // atlas; the smallest cell is then 4 texels wide.
        if (size < 16 || size > 1024 || (size & (size - 1)) != 0)
        {
            error = "the flare atlas size " + std::to_string(size) + " is not a power of two from 16 to 1024";
            return false;
        }
        nlohmann::json* texture = FindObject(objects, flare["texture"].get<int64_t>());
        if (texture == nullptr || !texture->contains("class") || (*texture)["class"] != "Texture2D")
        {
            error = "the flare's texture " + flare["texture"].dump() + " is not a Texture2D object of the file";
            return false;
        }
        // This may insert "fields" into the object that flare points into. The reference stays
        // valid because nlohmann::json keeps its members in a std::map.
        nlohmann::json& fields = object["fields"];
        if (fields.is_null())
            fields = nlohmann::json::object();
        // Fields that would be overwritten below are refused rather than silently replaced.
        if (!fields.is_object() || fields.contains("m_FlareTexture") || fields.contains("m_TextureLayout"))
        {
            error = "the flare's texture and layout come from \"flare\"";
            return false;
        }
        const int width = int(size), height = int(size) * 2;
        std::vector<uint8_t> texels(size_t(width) * size_t(height) * 3);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                float u, v;
                const int index = CellOf(width, x, y, u, v);
                const uint8_t grey = uint8_t(std::lround(std::clamp(Shade(index, u, v), 0.0F, 1.0F) * 255.0F));
                // Rows are stored from the bottom.
                uint8_t* texel = &texels[(size_t(height - 1 - y) * size_t(width) + size_t(x)) * 3];
                texel[0] = texel[1] = texel[2] = grey;
            }
        nlohmann::json& textureFields = (*texture)["fields"];
        if (textureFields.is_null())
            textureFields = nlohmann::json::object();
        if (!SetPictureFields(textureFields, width, height, kTexFormatRGB24, false, texels, error))
            return false;
        fields["m_FlareTexture"] = flare["texture"];
        fields["m_TextureLayout"] = 1;
        // Comes last because it destroys the value that flare refers to, which the lines above
        // still read.
        object.erase("flare");
        return true;
    }
}

bool ExpandFlareDescriptions(nlohmann::json& scene, std::string& error)
{
    if (!scene.is_object() || !scene.contains("objects") || !scene["objects"].is_array())
        return true; // the packing itself reports the shape
    nlohmann::json& objects = scene["objects"];
    // ExpandFlare runs only for objects that carry the key, and the first failure ends the loop
    // with the object's index put before the message.
    for (size_t i = 0; i < objects.size(); ++i)
        if (objects[i].is_object() && objects[i].contains("flare") && !ExpandFlare(objects[i], objects, error))
        {
            error = "object " + std::to_string(i) + ": " + error;
            return false;
        }
    return true;
}
