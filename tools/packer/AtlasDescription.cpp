/*
 * Replaces the atlas shorthand of a scene with plain texture fields and animation frames, editing
 * the JSON in place. A first pass over the objects packs each atlas: it draws the cells, bakes the
 * fonts that use it, lays all of them on shelves and copies the texels into one picture. The cell
 * rectangles it finds are kept by atlas id, and a second pass looks them up by name to fill the
 * frames of components. The first error stops the work, gaining a prefix at each level on its way
 * up; objects already expanded stay changed.
 */
#include "tools/packer/AtlasDescription.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "tools/packer/FontDescription.h"
#include "tools/packer/GeneratedTextures.h"
#include "tools/packer/JsonChecks.h"
#include "tools/packer/ShelfPacking.h"
#include "tools/packer/TextureDescription.h"
#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>

namespace
{
    // The place of a cell's own picture in the finished atlas, as fractions of its width and
    // height. The extruded border is left out, so drawing the rectangle shows the picture alone.
    struct Cell
    {
        float x, y, width, height; // UV, from the bottom-left corner
    };
    typedef std::map<std::string, Cell> AtlasCells;

    // fonts: the bitmap fonts whose page is this atlas; each page is packed after the cells.
    bool PackAtlas(nlohmann::json& object, nlohmann::json& objects, const std::vector<nlohmann::json*>& fonts,
                   const std::string& folder, AtlasCells& cells, std::string& error)
    {
        // Refers into the object, as does the cell list taken from it below; both end when the
        // "atlas" key is erased at the end.
        const nlohmann::json& atlas = object["atlas"];
        std::string unknown;
        // Padding and extrude keep these values when their keys are left out; width has no default
        // and must be given.
        __int128 width = 0, padding = 1, extrude = 0;
        if (!atlas.is_object() || FindUnknownKey(atlas, { "width", "padding", "extrude", "cells" }, unknown))
        {
            error = "\"atlas\" takes \"width\", \"padding\", \"extrude\" and \"cells\"" +
                    (unknown.empty() ? std::string() : ", not \"" + unknown + "\"");
            return false;
        }
        // A power of two shares no bit with the number below it: 128 & 127 is 0, while 96 & 95 is
        // 64. The range test runs first, so 0 never gets as far as this.
        if (!atlas.contains("width") || !JsonIntegerInRange(atlas["width"], 16, 4096, width) ||
            (width & (width - 1)) != 0)
        {
            error = "the atlas \"width\" must be a power of two from 16 to 4096";
            return false;
        }
        if (atlas.contains("padding") && !JsonIntegerInRange(atlas["padding"], 0, 16, padding))
        {
            error = "the atlas \"padding\" must be 0 to 16 texels";
            return false;
        }
        if (atlas.contains("extrude") && !JsonIntegerInRange(atlas["extrude"], 0, 8, extrude))
        {
            error = "the atlas \"extrude\" must be 0 to 8 texels";
            return false;
        }
        const int border = int(extrude);
        if (!atlas.contains("cells") || !atlas["cells"].is_array() || atlas["cells"].empty())
        {
            error = "the atlas needs its \"cells\"";
            return false;
        }
        const nlohmann::json& list = atlas["cells"];
        // These three lists run in step: one index means the same entry in each. The cells come
        // first, in their given order, and the fonts follow, so index list.size() + f is font f.
        std::vector<std::string> names;
        std::vector<std::vector<uint8_t>> pictures;
        std::vector<ShelfRect> rects;
        for (size_t i = 0; i < list.size(); ++i)
        {
            const std::string where = "atlas cell " + std::to_string(i);
            if (!list[i].is_object() || !list[i].contains("name") || !list[i]["name"].is_string() ||
                list[i]["name"].get<std::string>().empty())
            {
                error = where + " needs a \"name\"";
                return false;
            }
            const std::string name = list[i]["name"].get<std::string>();
            // Frames find their cell by name, so a name used twice would make the lookup
            // ambiguous.
            if (std::find(names.begin(), names.end(), name) != names.end())
            {
                error = where + " repeats the name \"" + PrintableText(name) + "\"";
                return false;
            }
            // Works on a copy, so that the name, which belongs to the atlas, can be taken off
            // before the rest is handed over as a picture.
            nlohmann::json picture = list[i];
            picture.erase("name");
            ShelfRect rect;
            std::vector<uint8_t> rgba;
            if (picture.contains("format") || picture.contains("mipmaps"))
            {
                error = where + " \"" + PrintableText(name) + "\": the atlas decides the format and mip maps";
                return false;
            }
            if (!GenerateTexture(picture, rect.width, rect.height, rgba, error))
            {
                error = where + " \"" + PrintableText(name) + "\": " + error;
                return false;
            }
            names.push_back(name);
            pictures.push_back(std::move(rgba));
            // Packs the cell together with its border on both sides: a 24 texel cell with extrude
            // 2 takes 28. The copy loop takes the border off again to get the picture's size.
            rect.width += 2 * border;
            rect.height += 2 * border;
            rects.push_back(rect);
        }
        std::vector<BitmapFontPage> pages(fonts.size());
        for (size_t f = 0; f < fonts.size(); ++f)
        {
            const nlohmann::json& font = *fonts[f];
            // Used only in messages. A font without a string m_Name goes by its id instead.
            const std::string fontName = font.contains("fields") && font["fields"].is_object() &&
                                                 font["fields"].contains("m_Name") &&
                                                 font["fields"]["m_Name"].is_string()
                                             ? font["fields"]["m_Name"].get<std::string>()
                                             : "font " + font["id"].dump();
            // The page fills the atlas's width, within its padding and border.
            if (!BakeBitmapFont(font, objects, folder, int(width - padding) - 2 * border, pages[f], error))
            {
                error = "the font \"" + PrintableText(fontName) + "\" on the atlas: " + error;
                return false;
            }
            // Font names join the list so that an error about a rectangle that is too wide can
            // name the font. They are not compared with the cell names, as they never enter the
            // cell map.
            names.push_back(fontName);
            pictures.push_back(pages[f].rgba);
            ShelfRect rect;
            rect.width = pages[f].baked.width + 2 * border;
            rect.height = pages[f].baked.height + 2 * border;
            rects.push_back(rect);
        }
        int height = 0;
        size_t tooWide = 0;
        // Packing can succeed and still grow too tall, so the height is tested as well, and it
        // decides which of the two messages applies.
        if (!PackShelves(rects, int(width), int(padding), height, tooWide) || height > 4096)
        {
            error = height > 4096 ? "the atlas cells need more than 4096 rows"
                                  : "atlas cell \"" + PrintableText(names[tooWide]) + "\" is wider than the atlas";
            return false;
        }
        const int w = int(width);
        // Starts as all zeros, so texels that no cell or border covers stay fully transparent.
        std::vector<uint8_t> texels(size_t(w) * size_t(height) * 4, 0);
        for (size_t i = 0; i < rects.size(); ++i)
        {
            const ShelfRect& r = rects[i];
            // Turns the place counted from the top into the rectangle's lowest row counted from
            // the bottom. In an atlas 64 high, a rectangle at y 1 that is 28 high starts at row 64
            // - 1 - 28 = 35 and ends at row 62.
            const int cellWidth = r.width - 2 * border, cellHeight = r.height - 2 * border;
            // Pictures and the texture both keep their rows from the bottom; shelves count from the top.
            // The border repeats the cell's edge texels, so that filtering at its edge samples the
            // cell rather than its neighbour or the clear padding.
            const int bottom = height - r.y - r.height;
            for (int row = 0; row < r.height; ++row)
                for (int column = 0; column < r.width; ++column)
                {
                    // Maps a texel of the bordered rectangle to the picture. With border 2 and a
                    // 24 wide cell, columns 0 and 1 repeat picture column 0, and columns 26 and 27
                    // repeat column 23. The cell must be at least one texel wide and high for the
                    // clamp to be defined.
                    const int sx = std::clamp(column - border, 0, cellWidth - 1);
                    const int sy = std::clamp(row - border, 0, cellHeight - 1);
                    std::copy_n(&pictures[i][(size_t(sy) * size_t(cellWidth) + size_t(sx)) * 4], 4,
                                &texels[(size_t(bottom + row) * size_t(w) + size_t(r.x + column)) * 4]);
                }
            // With border 2, a 24 texel cell whose rectangle starts at x 1 in a 128 wide atlas
            // gets x = 3/128 and width = 24/128. Fonts are placed in texels counted from the top
            // instead, so they take r.y and not bottom.
            if (i < list.size())
                cells[names[i]] = { float(r.x + border) / float(w), float(bottom + border) / float(height),
                                    float(cellWidth) / float(w), float(cellHeight) / float(height) };
            else
                PlaceBitmapFont(*fonts[i - list.size()], pages[i - list.size()], r.x + border, r.y + border, w, height);
        }
        // Looking up a missing key adds it as null, so an object without "fields" gets an empty
        // one here.
        nlohmann::json& fields = object["fields"];
        if (fields.is_null())
            fields = nlohmann::json::object();
        if (!fields.is_object() || !SetPictureFields(fields, w, height, kTexFormatRGBA32, false, texels, error))
            return false;
        // Left until now because the code above still reads the cells through references into this
        // key.
        object.erase("atlas");
        return true;
    }

    bool FillFrames(nlohmann::json& object, const std::map<int64_t, AtlasCells>& atlases, std::string& error)
    {
        // An id that is not an integer is treated like an unknown one, so both end in the same
        // message. Only atlases packed in the first pass can be found.
        const auto atlas = object["atlasFrames"].is_number_integer()
                               ? atlases.find(object["atlasFrames"].get<int64_t>())
                               : atlases.end();
        if (atlas == atlases.end())
        {
            error = "\"atlasFrames\" " + object["atlasFrames"].dump() + " is not the id of an atlas of the file";
            return false;
        }
        // If "fields" is missing, the lookup adds a null, which the object test then turns away.
        nlohmann::json& fields = object["fields"];
        if (!fields.is_object() || !fields.contains("states") || !fields["states"].is_array())
        {
            error = "\"atlasFrames\" fills the frames of the component's \"states\", and it has none";
            return false;
        }
        for (size_t s = 0; s < fields["states"].size(); ++s)
        {
            nlohmann::json& state = fields["states"][s];
            const std::string where = "state " + std::to_string(s);
            if (!state.is_object() || !state.contains("frameTextureIds") || !state["frameTextureIds"].is_array())
            {
                error = where + " names no \"frameTextureIds\"";
                return false;
            }
            // Frames written by hand are refused rather than silently replaced.
            if (state.contains("frames"))
            {
                error = where + ": its \"frames\" come from the atlas";
                return false;
            }
            nlohmann::json frames = nlohmann::json::array();
            // Keeps the order and repeats of the names: "gem-0", "gem-1", "gem-0" gives three
            // records, the first and last alike. An empty list gives an empty "frames".
            for (const nlohmann::json& name : state["frameTextureIds"])
            {
                // An entry that is not a string counts as not found, and the message then shows
                // its raw JSON.
                const auto cell = name.is_string() ? atlas->second.find(name.get<std::string>()) : atlas->second.end();
                if (cell == atlas->second.end())
                {
                    error = where + " shows \"" +
                            PrintableText(name.is_string() ? name.get<std::string>() : name.dump()) +
                            "\", which is no cell of atlas " + std::to_string(atlas->first);
                    return false;
                }
                const Cell& c = cell->second;
                // Only the texture rectangle differs between frames; the placement is the same for
                // each.
                frames.push_back(
                    { { "texRect", { { "x", c.x }, { "y", c.y }, { "width", c.width }, { "height", c.height } } },
                      { "placeScale", { { "x", 0.5F }, { "y", 0.5F } } },
                      { "placeTopLeft", { { "x", -1.0F }, { "y", 1.0F } } },
                      { "placeBottomRight", { { "x", 1.0F }, { "y", -1.0F } } } });
            }
            state["frames"] = frames;
        }
        object.erase("atlasFrames");
        return true;
    }

    // The bitmap fonts that name the atlas as their page.
    std::vector<nlohmann::json*> FontsOn(nlohmann::json& objects, const nlohmann::json& atlasID)
    {
        // The pointers lead into the objects array itself, so that fonts can be changed in place.
        // They hold only while the array neither grows nor shrinks.
        std::vector<nlohmann::json*> fonts;
        for (nlohmann::json& object : objects)
            if (object.is_object() && object.contains("bmfont") && object["bmfont"].is_object() &&
                object["bmfont"].contains("texture") && object["bmfont"]["texture"] == atlasID)
                fonts.push_back(&object);
        return fonts;
    }
}

bool ExpandAtlasDescriptions(nlohmann::json& scene, const std::string& folder, std::string& error)
{
    if (!scene.is_object() || !scene.contains("objects") || !scene["objects"].is_array())
        return true; // the packing itself reports the shape
    nlohmann::json& objects = scene["objects"];
    // Filled by the first loop and read by the second. With two passes, a component may stand
    // before its atlas in the scene.
    std::map<int64_t, AtlasCells> atlases;
    for (size_t i = 0; i < objects.size(); ++i)
        if (objects[i].is_object() && objects[i].contains("atlas"))
        {
            AtlasCells cells;
            // The id is checked before PackAtlas runs, because the search for fonts and the key of
            // the map both depend on it.
            if (!objects[i].contains("class") || objects[i]["class"] != "Texture2D" || !objects[i].contains("id") ||
                !objects[i]["id"].is_number_integer())
                error = "\"atlas\" packs the picture of a Texture2D with an id";
            else if (PackAtlas(objects[i], objects, FontsOn(objects, objects[i]["id"]), folder, cells, error))
            {
                atlases[objects[i]["id"].get<int64_t>()] = std::move(cells);
                // Skips the shared failure lines below, which both the wrong kind of object and a
                // failed packing fall through to.
                continue;
            }
            error = "object " + std::to_string(i) + ": " + error;
            return false;
        }
    for (size_t i = 0; i < objects.size(); ++i)
        if (objects[i].is_object() && objects[i].contains("atlasFrames") && !FillFrames(objects[i], atlases, error))
        {
            error = "object " + std::to_string(i) + ": " + error;
            return false;
        }
    return true;
}
