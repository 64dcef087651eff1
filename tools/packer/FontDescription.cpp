/*
 * Expands the font descriptions of a scene into the fields of font, text and texture objects,
 * using glyphs baked from a face file. ExpandFontDescriptions visits the objects: "font" becomes
 * either a baked font with rectangles and kerning or a dynamic one that carries the face's bytes,
 * and "bmfont" becomes a BMFont text with an RGBA page. The bitmap route is split into
 * BakeBitmapFont, which leaves the font object alone, and PlaceBitmapFont, which writes its text
 * for a given position, so a page can also sit inside a larger texture. Each description key is
 * erased once its fields are set.
 */
#include "tools/packer/FontDescription.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "tools/packer/GlyphBaking.h"
#include "tools/packer/JsonChecks.h"
#include "tools/packer/TextureDescription.h"
#include <cmath>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <vector>

namespace
{
    // Only the width is fixed here; the height of a baked page comes back from BakeGlyphs.
    const int kTextureWidth = 256;
    const int kPadding = 1;

    // 95 characters of printable ASCII and 96 of Latin-1, 191 in all, in ascending order. The
    // control codes from 127 to 159 are left out.
    std::vector<int> BakedCharacters()
    {
        std::vector<int> characters;
        for (int c = 32; c <= 126; ++c)
            characters.push_back(c);
        for (int c = 160; c <= 255; ++c)
            characters.push_back(c);
        return characters;
    }

    // A braced list of pairs that each start with a string becomes a JSON object, not an array.
    nlohmann::json RectJson(float x, float y, float width, float height)
    {
        return { { "x", x }, { "y", y }, { "width", width }, { "height", height } };
    }

    // The face, pixel size and texture that both kinds of baked font name under key.
    bool ReadFaceDescription(const nlohmann::json& font, const char* key, nlohmann::json& objects,
                             const std::string& folder, std::string& face, int& size, nlohmann::json*& texture,
                             std::string& error)
    {
        // Tests that font is an object before looking up its members, so callers can use font as
        // an object once this has returned true. Unknown keys are left to the callers, whose sets
        // of allowed keys differ.
        if (!font.is_object() || !font.contains("face") || !font["face"].is_string() || !font.contains("size") ||
            !font["size"].is_number_integer() || !font.contains("texture") || !font["texture"].is_number_integer())
        {
            error =
                std::string("\"") + key + "\" needs a \"face\" path, a pixel \"size\" and the id of its \"texture\"";
            return false;
        }
        size = font["size"].get<int>();
        if (size < 4 || size > 128)
        {
            error = "the font size " + std::to_string(size) + " is not within 4 to 128 pixels";
            return false;
        }
        // Points into the objects array itself, so the caller fills the real texture object. The
        // pointer holds as long as no object is added to or removed from the array.
        texture = FindObject(objects, font["texture"].get<int64_t>());
        if (texture == nullptr || !texture->contains("class") || (*texture)["class"] != "Texture2D")
        {
            error = "the font's texture " + font["texture"].dump() + " is not a Texture2D object of the file";
            return false;
        }
        face = font["face"].get<std::string>();
        // A relative face path is taken from folder; one that starts with a slash is used as it
        // is.
        if (!face.starts_with("/"))
            face = folder + "/" + face;
        return true;
    }

    // A dynamic font carries its face file and renders its glyphs when texts ask for them, into a
    // texture that starts empty at the cache's first size.
    bool ExpandDynamicFont(nlohmann::json& object, const std::string& face, int size, nlohmann::json& texture,
                           std::string& error)
    {
        // Bakes a single space just to obtain the line height, ascender and family name. It also
        // makes a face that cannot be baked fail here, before any field is changed.
        BakedFace metrics;
        if (!BakeGlyphs(face, size, { ' ' }, kTextureWidth, kPadding, metrics, error))
            return false;
        std::ifstream file(face, std::ios::binary);
        // The extra parentheses around the first argument keep this from being parsed as a
        // function declaration. A file that could not be opened gives no bytes either, so the test
        // below covers both cases.
        const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        if (bytes.empty())
        {
            error = "the face " + face + " cannot be read";
            return false;
        }
        nlohmann::json data = nlohmann::json::array();
        // Each byte is stored as a signed number, so 0xFF becomes -1. The cast gives the same
        // result whether plain char is signed or not.
        for (const char byte : bytes)
            data.push_back(int(static_cast<signed char>(byte)));
        // A copy, so it does not depend on the "font" member that is erased at the end.
        const nlohmann::json textureID = object["font"]["texture"];
        nlohmann::json& fields = object["fields"];
        if (fields.is_null())
            fields = nlohmann::json::object();
        // These are the same fields that ExpandFont sets for a baked font, plus the face's bytes
        // and family name. The rectangles and kerning pairs stay empty, and m_ConvertCase gets -2
        // where a baked font gets 0.
        fields["m_AsciiStartOffset"] = 0;
        fields["m_Kerning"] = 1;
        fields["m_LineSpacing"] = metrics.lineHeight;
        fields["m_ConvertCase"] = -2;
        fields["m_CharacterRects"] = nlohmann::json::array();
        fields["m_Texture"] = textureID;
        fields["m_KerningValues"] = nlohmann::json::array();
        fields["m_GridFont"] = false;
        fields["m_FontSize"] = size;
        fields["m_Ascent"] = metrics.ascender;
        fields["m_FontData"] = std::move(data);
        fields["m_FontNames"] = nlohmann::json::array({ metrics.familyName });
        nlohmann::json& textureFields = texture["fields"];
        if (textureFields.is_null())
            textureFields = nlohmann::json::object();
        // Alpha8 takes one byte per texel, so the starting picture is 256 * 256 = 65,536 zero
        // bytes.
        const int cacheSize = 256;
        if (!SetPictureFields(textureFields, cacheSize, cacheSize, kTexFormatAlpha8, false,
                              std::vector<uint8_t>(size_t(cacheSize) * cacheSize, 0), error))
            return false;
        object.erase("font");
        return true;
    }

    // Handles the "font" key: checks it, passes a dynamic font on, and otherwise bakes the fixed
    // character set into the named texture. On failure the objects may already be partly filled,
    // and the caller gives up on the scene.
    bool ExpandFont(nlohmann::json& object, nlohmann::json& objects, const std::string& folder, std::string& error)
    {
        const nlohmann::json& font = object["font"];
        std::string face;
        int size = 0;
        nlohmann::json* texture = nullptr;
        if (!ReadFaceDescription(font, "font", objects, folder, face, size, texture, error))
            return false;
        std::string unknown;
        // Comes after ReadFaceDescription, which has made sure that font is an object.
        if (FindUnknownKey(font, { "face", "size", "texture", "dynamic" }, unknown))
        {
            error = "\"font\" has no key \"" + unknown + "\"";
            return false;
        }
        if (font.contains("dynamic") && !font["dynamic"].is_boolean())
        {
            error = "\"font\"'s \"dynamic\" is true or false";
            return false;
        }
        if (font.value("dynamic", false))
            return ExpandDynamicFont(object, face, size, *texture, error);
        BakedFace baked;
        if (!BakeGlyphs(face, size, BakedCharacters(), kTextureWidth, kPadding, baked, error))
            return false;
        nlohmann::json rects = nlohmann::json::array();
        // Held as floats so that the divisions below give fractions of the page rather than whole
        // numbers.
        const float w = float(baked.width), h = float(baked.height);
        // Baked rows count from the top and uv from the bottom, so y is flipped: on a page 128
        // high, a glyph at y 10 with height 20 starts at (128 - 10 - 20) / 128, about 0.77. vert
        // is measured from the line's top: with an ascender of 15 and a top of 12, y is -3, and
        // the negative height runs downwards from there.
        for (const BakedGlyph& glyph : baked.glyphs)
            rects.push_back({ { "index", glyph.character },
                              { "uv", RectJson(float(glyph.x) / w, float(baked.height - glyph.y - glyph.height) / h,
                                               float(glyph.width) / w, float(glyph.height) / h) },
                              { "vert", RectJson(float(glyph.left), float(glyph.top) - baked.ascender,
                                                 float(glyph.width), -float(glyph.height)) },
                              { "width", glyph.advance } });
        nlohmann::json kerning = nlohmann::json::array();
        // Each entry is a pair whose first part is itself the pair of characters and whose second
        // part is the amount, hence the nested "first" and "second".
        for (const KerningPair& pair : baked.kerning)
            kerning.push_back(
                { { "first", { { "first", pair.first }, { "second", pair.second } } }, { "second", pair.amount } });

        // Adding "fields" to the object does not disturb font, which refers to another member of
        // the same std::map.
        nlohmann::json& fields = object["fields"];
        if (fields.is_null())
            fields = nlohmann::json::object();
        fields["m_AsciiStartOffset"] = 0;
        fields["m_Kerning"] = 1;
        fields["m_LineSpacing"] = baked.lineHeight;
        fields["m_ConvertCase"] = 0;
        fields["m_CharacterRects"] = rects;
        // Read through font, so it has to happen before "font" is erased below.
        fields["m_Texture"] = font["texture"];
        fields["m_KerningValues"] = kerning;
        fields["m_GridFont"] = false;
        fields["m_FontSize"] = size;
        fields["m_Ascent"] = baked.ascender;
        nlohmann::json& textureFields = (*texture)["fields"];
        if (textureFields.is_null())
            textureFields = nlohmann::json::object();
        // The coverage goes in as it is, since Alpha8 stores one byte per texel.
        if (!SetPictureFields(textureFields, baked.width, baked.height, kTexFormatAlpha8, false, baked.coverage, error))
            return false;
        object.erase("font");
        return true;
    }

    // Ranges [[first, last], ...], each within 0 to 65,535 (the codes a bitmap font's reader keeps),
    // ascending and apart.
    bool ReadRanges(const nlohmann::json& ranges, std::vector<int>& characters, std::string& error)
    {
        // The lowest code at which the following range may start. After [32, 126] it is 127, so
        // [160, 255] is accepted, while [100, 200] is refused for overlapping.
        int next = 0;
        // Anything but an array skips the loop and is reported after it.
        for (size_t i = 0; ranges.is_array() && i < ranges.size(); ++i)
        {
            const nlohmann::json& range = ranges[i];
            __int128 first = 0, last = 0;
            // The lower bounds do the ordering: first may not be below next, and last may not be
            // below first, so an accepted range holds at least one character.
            if (!range.is_array() || range.size() != 2 || !JsonIntegerInRange(range[0], next, 65535, first) ||
                !JsonIntegerInRange(range[1], first, 65535, last))
            {
                error = "\"characters\" range " + std::to_string(i) +
                        " is not [first, last] within 0 to 65535, ascending and apart from the one before";
                return false;
            }
            for (int c = int(first); c <= int(last); ++c)
                characters.push_back(c);
            next = int(last) + 1;
        }
        if (!ranges.is_array() || characters.empty())
        {
            error = "\"characters\" must list ranges [first, last] of character codes";
            return false;
        }
        return true;
    }

    // The distinct characters from the space up of a UTF-8 text file, each within 0 to 65,535.
    bool ReadTextCharacters(const std::string& path, std::vector<int>& characters, std::string& error)
    {
        // Merges the text's characters into those already in characters and leaves the result
        // sorted and without duplicates. On failure characters keeps what it held on entry.
        std::ifstream file(path, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        // Tested after the reading, which yields an empty string from a stream that did not open.
        // An empty file that does open is accepted and adds nothing.
        if (!file.is_open())
        {
            error = "\"charactersOf\" names " + path + ", which cannot be read";
            return false;
        }
        // One flag per code. Marking a code twice changes nothing, which removes duplicates, and
        // the codes already collected from "characters" are marked first so that they are kept.
        // They must lie below 65,536, as ReadRanges guarantees.
        std::vector<bool> seen(65536, false);
        for (const int c : characters)
            seen[size_t(c)] = true;
        // Has no step of its own: the loop advances by the length of the sequence just decoded.
        for (size_t i = 0; i < bytes.size();)
        {
            const auto lead = static_cast<unsigned char>(bytes[i]);
            // The leading bits give the length: 0 for one byte, 110 for two and 1110 for three. A
            // stray continuation byte or the lead of a four-byte sequence, whose code would exceed
            // 65,535, gives 0 and is refused.
            const int length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : 0;
            int code = length == 1 ? lead : length == 2 ? lead & 0x1F : lead & 0x0F;
            // Also catches a sequence cut off by the end of the file, before the loop below would
            // read past it.
            bool valid = length != 0 && i + size_t(length) <= bytes.size();
            // Each further byte must start with the bits 10 and adds six bits. For E2 82 AC the
            // code goes from 2 to 2 * 64 + 2 = 130 and then to 130 * 64 + 44 = 8364, the euro
            // sign.
            for (int k = 1; valid && k < length; ++k)
            {
                const auto next = static_cast<unsigned char>(bytes[i + size_t(k)]);
                valid = (next >> 6) == 2;
                code = (code << 6) | (next & 0x3F);
            }
            // Overlong forms and surrogate halves are not characters.
            valid = valid && !(length == 2 && code < 0x80) &&
                    !(length == 3 && (code < 0x800 || (code >= 0xD800 && code <= 0xDFFF)));
            if (!valid)
            {
                error = "\"charactersOf\" " + path + " is not UTF-8 text of codes within 0 to 65535 at byte " +
                        std::to_string(i);
                return false;
            }
            // Line breaks, tabs and other control codes are passed over without an error, so
            // ordinary text files can be used.
            if (code >= 32)
                seen[size_t(code)] = true;
            i += size_t(length);
        }
        characters.clear();
        // Walking the table by code is what puts the characters in ascending order.
        for (int c = 0; c < 65536; ++c)
            if (seen[size_t(c)])
                characters.push_back(c);
        return true;
    }

    // The characters of "characters" and those of the text file that "charactersOf" names; printable
    // ASCII and Latin-1 when neither is given.
    bool ReadCharacterRanges(const nlohmann::json& font, const std::string& folder, std::vector<int>& characters,
                             std::string& error)
    {
        // With "charactersOf" the ranges are read first, because ReadTextCharacters adds the
        // text's characters to what it finds in the list.
        if (font.contains("charactersOf"))
        {
            if (!font["charactersOf"].is_string())
            {
                error = "\"charactersOf\" is the path of a text file";
                return false;
            }
            if (font.contains("characters") && !ReadRanges(font["characters"], characters, error))
                return false;
            std::string path = font["charactersOf"].get<std::string>();
            if (!path.starts_with("/"))
                path = folder + "/" + path;
            return ReadTextCharacters(path, characters, error);
        }
        if (!font.contains("characters"))
        {
            characters = BakedCharacters();
            return true;
        }
        return ReadRanges(font["characters"], characters, error);
    }

    // The face's family name as one token: the font's reader splits its lines at blanks.
    std::string FaceToken(const std::string& family)
    {
        std::string token;
        for (const char c : family)
            if (c != ' ' && c != '"' && c != '=' && c != '\t')
                token += c;
        return token.empty() ? "Face" : token;
    }

    // The AngelCode BMFont text of a baked face, one page, its glyphs moved by (x0, y0) on a page of
    // width × height texels.
    std::string BitmapFontText(const BakedFace& baked, int size, int x0, int y0, int width, int height)
    {
        // The baseline's distance from the top of the line, rounded because the text holds whole
        // numbers. A glyph's yoffset is measured from the same top: with a base of 15 and a top of
        // 12 it is 3.
        const int base = int(std::lround(baked.ascender));
        std::string text = "info face=\"" + FaceToken(baked.familyName) + "\" size=" + std::to_string(size) +
                           " bold=0 italic=0 unicode=1 stretchH=100 smooth=1 aa=1 padding=0,0,0,0 spacing=1,1\n";
        text += "common lineHeight=" + std::to_string(std::lround(baked.lineHeight)) + " base=" + std::to_string(base) +
                " scaleW=" + std::to_string(width) + " scaleH=" + std::to_string(height) + " pages=1 packed=0\n";
        // The count must agree with the number of char lines that follow, so both come from
        // baked.glyphs.
        text += "chars count=" + std::to_string(baked.glyphs.size()) + "\n";
        // Only x and y move with the page's position; the offsets and the advance are relative to
        // the pen and stay the same wherever the page is placed.
        for (const BakedGlyph& glyph : baked.glyphs)
            text += "char id=" + std::to_string(glyph.character) + " x=" + std::to_string(x0 + glyph.x) +
                    " y=" + std::to_string(y0 + glyph.y) + " width=" + std::to_string(glyph.width) +
                    " height=" + std::to_string(glyph.height) + " xoffset=" + std::to_string(glyph.left) +
                    " yoffset=" + std::to_string(base - glyph.top) +
                    " xadvance=" + std::to_string(std::lround(glyph.advance)) + " page=0 chnl=15\n";
        // The lines are collected first because their count is written before them, and pairs that
        // round to zero are left out: 0.4 is dropped, while -0.6 is kept as -1.
        std::vector<std::string> pairs;
        for (const KerningPair& pair : baked.kerning)
            if (std::lround(pair.amount) != 0)
                pairs.push_back("kerning first=" + std::to_string(pair.first) +
                                " second=" + std::to_string(pair.second) +
                                " amount=" + std::to_string(std::lround(pair.amount)) + "\n");
        text += "kernings count=" + std::to_string(pairs.size()) + "\n";
        for (const std::string& line : pairs)
            text += line;
        return text;
    }

    bool ExpandBitmapFont(nlohmann::json& object, nlohmann::json& objects, const std::string& folder,
                          std::string& error)
    {
        const nlohmann::json& font = object["bmfont"];
        // A deliberately lenient lookup: a malformed description gives null here and goes on to
        // BakeBitmapFont, which reports what is wrong with it.
        const nlohmann::json* atlas =
            font.is_object() && font.contains("texture") && font["texture"].is_number_integer()
                ? FindObject(objects, font["texture"].get<int64_t>())
                : nullptr;
        if (atlas != nullptr && atlas->contains("atlas"))
            return true; // baked and placed with the atlas
        BitmapFontPage page;
        if (!BakeBitmapFont(object, objects, folder, kTextureWidth, page, error))
            return false;
        // The lookup cannot fail here, because BakeBitmapFont has already found this texture under
        // the same id.
        nlohmann::json& textureFields = (*FindObject(objects, font["texture"].get<int64_t>()))["fields"];
        if (textureFields.is_null())
            textureFields = nlohmann::json::object();
        if (!SetPictureFields(textureFields, page.baked.width, page.baked.height, kTexFormatRGBA32, false, page.rgba,
                              error))
            return false;
        // The page is the whole texture in this case, so it sits at (0, 0) and the texture has the
        // page's own size. This must come last, as it erases the "bmfont" that font refers to.
        PlaceBitmapFont(object, page, 0, 0, page.baked.width, page.baked.height);
        return true;
    }
}

// Checks the description and bakes its page without changing the font object. The object must
// already have a "bmfont" key, because the lookup on a const object does not create one.
bool BakeBitmapFont(const nlohmann::json& object, nlohmann::json& objects, const std::string& folder, int width,
                    BitmapFontPage& page, std::string& error)
{
    const nlohmann::json& font = object["bmfont"];
    std::string face;
    nlohmann::json* texture = nullptr;
    std::vector<int> characters;
    std::string unknown;
    if (!ReadFaceDescription(font, "bmfont", objects, folder, face, page.size, texture, error))
        return false;
    if (FindUnknownKey(font, { "face", "size", "texture", "characters", "charactersOf" }, unknown))
    {
        error = "\"bmfont\" has no key \"" + unknown + "\"";
        return false;
    }
    // Settles the list of characters before the bake, which needs it complete.
    if (!ReadCharacterRanges(font, folder, characters, error))
        return false;
    // m_Script is where PlaceBitmapFont puts the font text, so one given by hand would be lost.
    // Missing or null fields are fine, as they are created when the font is placed.
    const auto fields = object.find("fields");
    if (fields != object.end() && !fields->is_null() && (!fields->is_object() || fields->contains("m_Script")))
    {
        error = "the field 'm_Script' comes from \"bmfont\"";
        return false;
    }
    if (!BakeGlyphs(face, page.size, characters, width, kPadding, page.baked, error))
        return false;
    // White texels whose alpha is the coverage: the sprite shader tints them by the vertex colour.
    page.rgba.assign(page.baked.coverage.size() * 4, 255);
    // The colour bytes keep the 255 they were filled with, and only the fourth byte of each texel
    // is set: coverage byte 2 goes to rgba[11].
    for (size_t i = 0; i < page.baked.coverage.size(); ++i)
        page.rgba[4 * i + 3] = page.baked.coverage[i];
    return true;
}

// x and y are where the page's corner lies in the final texture, and width and height are the size
// of that whole texture, not of the page. It expects a page that BakeBitmapFont has filled.
void PlaceBitmapFont(nlohmann::json& object, const BitmapFontPage& page, int x, int y, int width, int height)
{
    nlohmann::json& fields = object["fields"];
    if (fields.is_null())
        fields = nlohmann::json::object();
    fields["m_Script"] = BitmapFontText(page.baked, page.size, x, y, width, height);
    // Removes the description now that the text has replaced it.
    object.erase("bmfont");
}

bool ExpandFontDescriptions(nlohmann::json& scene, const std::string& folder, std::string& error)
{
    if (!scene.is_object() || !scene.contains("objects") || !scene["objects"].is_array())
        return true; // the packing itself reports the shape
    nlohmann::json& objects = scene["objects"];
    // An object with both keys has "font" expanded first and then "bmfont". An expansion that
    // succeeds makes its part of the condition false, so the body runs only on a failure, and
    // there it adds the object's index to the message.
    for (size_t i = 0; i < objects.size(); ++i)
        if (objects[i].is_object() &&
            ((objects[i].contains("font") && !ExpandFont(objects[i], objects, folder, error)) ||
             (objects[i].contains("bmfont") && !ExpandBitmapFont(objects[i], objects, folder, error))))
        {
            error = "object " + std::to_string(i) + ": " + error;
            return false;
        }
    return true;
}
