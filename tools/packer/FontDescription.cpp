#include "tools/packer/FontDescription.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "tools/packer/TextureDescription.h"
#include <ft2build.h>
#include FT_FREETYPE_H
#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

namespace
{
    const int kTextureWidth = 256;
    const int kMaxTextureHeight = 4096;
    const int kPadding = 1;

    struct Library
    {
        FT_Library library = nullptr;
        FT_Face face = nullptr;
        ~Library()
        {
            if (face != nullptr)
                FT_Done_Face(face);
            if (library != nullptr)
                FT_Done_FreeType(library);
        }
    };

    std::vector<int> BakedCharacters()
    {
        std::vector<int> characters;
        for (int c = 32; c <= 126; ++c)
            characters.push_back(c);
        for (int c = 160; c <= 255; ++c)
            characters.push_back(c);
        return characters;
    }

    struct Glyph
    {
        int character, left, top, width, height, x, y;
        float advance;
        std::vector<uint8_t> coverage;
    };

    nlohmann::json RectJson(float x, float y, float width, float height)
    {
        return { { "x", x }, { "y", y }, { "width", width }, { "height", height } };
    }

    nlohmann::json* FindObject(nlohmann::json& objects, int64_t id)
    {
        for (nlohmann::json& object : objects)
            if (object.is_object() && object.contains("id") && object["id"] == id)
                return &object;
        return nullptr;
    }

    bool ExpandFont(nlohmann::json& object, nlohmann::json& objects, const std::string& folder, std::string& error)
    {
        const nlohmann::json& font = object["font"];
        if (!font.is_object() || !font.contains("face") || !font["face"].is_string() || !font.contains("size") ||
            !font["size"].is_number_integer() || !font.contains("texture") || !font["texture"].is_number_integer())
        {
            error = "\"font\" needs a \"face\" path, a pixel \"size\" and the id of its \"texture\"";
            return false;
        }
        const int size = font["size"].get<int>();
        if (size < 4 || size > 128)
        {
            error = "the font size " + std::to_string(size) + " is not within 4 to 128 pixels";
            return false;
        }
        nlohmann::json* texture = FindObject(objects, font["texture"].get<int64_t>());
        if (texture == nullptr || !texture->contains("class") || (*texture)["class"] != "Texture2D")
        {
            error = "the font's texture " + font["texture"].dump() + " is not a Texture2D object of the file";
            return false;
        }
        std::string face = font["face"].get<std::string>();
        if (!face.starts_with("/"))
            face = folder + "/" + face;

        Library ft;
        if (FT_Init_FreeType(&ft.library) != 0 || FT_New_Face(ft.library, face.c_str(), 0, &ft.face) != 0 ||
            FT_Set_Pixel_Sizes(ft.face, 0, FT_UInt(size)) != 0)
        {
            error = face + " is not a font face FreeType can open at " + std::to_string(size) + " pixels";
            return false;
        }
        const float ascender = float(ft.face->size->metrics.ascender) / 64.0F;
        const float lineHeight = float(ft.face->size->metrics.height) / 64.0F;

        // Shelves left to right, top to bottom, in rows counted from the top.
        std::vector<Glyph> glyphs;
        int x = 0, y = 0, shelf = 0;
        for (const int character : BakedCharacters())
        {
            if (FT_Load_Char(ft.face, FT_ULong(character), FT_LOAD_RENDER) != 0)
                continue;
            const FT_GlyphSlot slot = ft.face->glyph;
            const FT_Bitmap& bitmap = slot->bitmap;
            Glyph glyph { character,
                          slot->bitmap_left,
                          slot->bitmap_top,
                          int(bitmap.width),
                          int(bitmap.rows),
                          0,
                          0,
                          float(slot->advance.x) / 64.0F,
                          {} };
            for (int row = 0; row < glyph.height; ++row)
                glyph.coverage.insert(glyph.coverage.end(), bitmap.buffer + ptrdiff_t(row) * bitmap.pitch,
                                      bitmap.buffer + ptrdiff_t(row) * bitmap.pitch + glyph.width);
            if (x + glyph.width + kPadding > kTextureWidth)
            {
                x = 0;
                y += shelf;
                shelf = 0;
            }
            glyph.x = x + kPadding;
            glyph.y = y + kPadding;
            x += glyph.width + kPadding;
            shelf = std::max(shelf, glyph.height + kPadding);
            glyphs.push_back(std::move(glyph));
        }
        int height = 1;
        while (height < y + shelf + kPadding)
            height *= 2;
        if (height > kMaxTextureHeight)
        {
            error = "the glyphs of " + face + " at " + std::to_string(size) + " pixels do not fit one texture";
            return false;
        }

        std::vector<uint8_t> texels(size_t(kTextureWidth) * size_t(height), 0);
        nlohmann::json rects = nlohmann::json::array();
        for (const Glyph& glyph : glyphs)
        {
            // The texture's rows run from the bottom; the bitmap's first row is the glyph's top.
            for (int row = 0; row < glyph.height; ++row)
                std::copy_n(&glyph.coverage[size_t(row) * size_t(glyph.width)], glyph.width,
                            &texels[size_t(height - 1 - glyph.y - row) * kTextureWidth + size_t(glyph.x)]);
            const float w = float(kTextureWidth), h = float(height);
            rects.push_back({ { "index", glyph.character },
                              { "uv", RectJson(float(glyph.x) / w, float(height - glyph.y - glyph.height) / h,
                                               float(glyph.width) / w, float(glyph.height) / h) },
                              { "vert", RectJson(float(glyph.left), float(glyph.top) - ascender, float(glyph.width),
                                                 -float(glyph.height)) },
                              { "width", glyph.advance } });
        }

        nlohmann::json kerning = nlohmann::json::array();
        if (FT_HAS_KERNING(ft.face))
            for (const Glyph& first : glyphs)
                for (const Glyph& second : glyphs)
                {
                    FT_Vector delta;
                    if (FT_Get_Kerning(ft.face, FT_Get_Char_Index(ft.face, FT_ULong(first.character)),
                                       FT_Get_Char_Index(ft.face, FT_ULong(second.character)), FT_KERNING_DEFAULT,
                                       &delta) == 0 &&
                        delta.x != 0)
                        kerning.push_back(
                            { { "first", { { "first", first.character }, { "second", second.character } } },
                              { "second", float(delta.x) / 64.0F } });
                }

        nlohmann::json& fields = object["fields"];
        if (fields.is_null())
            fields = nlohmann::json::object();
        fields["m_AsciiStartOffset"] = 0;
        fields["m_Kerning"] = 1;
        fields["m_LineSpacing"] = lineHeight;
        fields["m_ConvertCase"] = 0;
        fields["m_CharacterRects"] = rects;
        fields["m_Texture"] = font["texture"];
        fields["m_KerningValues"] = kerning;
        fields["m_GridFont"] = false;
        fields["m_FontSize"] = size;
        fields["m_Ascent"] = ascender;
        nlohmann::json& textureFields = (*texture)["fields"];
        if (textureFields.is_null())
            textureFields = nlohmann::json::object();
        if (!SetPictureFields(textureFields, kTextureWidth, height, kTexFormatAlpha8, false, texels, error))
            return false;
        object.erase("font");
        return true;
    }
}

bool ExpandFontDescriptions(nlohmann::json& scene, const std::string& folder, std::string& error)
{
    if (!scene.is_object() || !scene.contains("objects") || !scene["objects"].is_array())
        return true; // the packing itself reports the shape
    nlohmann::json& objects = scene["objects"];
    for (size_t i = 0; i < objects.size(); ++i)
        if (objects[i].is_object() && objects[i].contains("font") && !ExpandFont(objects[i], objects, folder, error))
        {
            error = "object " + std::to_string(i) + ": " + error;
            return false;
        }
    return true;
}
