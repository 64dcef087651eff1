/*
 * Checks the two ways a face file becomes a font in a scene: a "bmfont" entry bakes a glyph page
 * and a text that describes it, and a "font" entry fills a Font object, baked or dynamic. The
 * tests expand the JSON, read the text back line by line and hold it against the page's texels,
 * against FreeType's own rendering or against a second page. When the page is also a sprite atlas,
 * the font step leaves the entry alone and ExpandAtlasDescriptions, which has to run after it,
 * finishes the work.
 */
#include "tools/packer/FontDescription.h"
#include "tools/packer/AtlasDescription.h"
#include <filesystem>
#include <fstream>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <gtest/gtest.h>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

namespace
{
    // Both faces are read from the system's font folders, so the tests need these fonts installed.
    // The second is a collection, a file with more than one face.
    const char* const kFace = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    const char* const kCjkFace = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

    // "texture" in the entry refers to an object's id, while the tests index the array: id 2 is
    // objects[1]. The Material with id 3 is there to be refused as a texture.
    nlohmann::json FontScene(const nlohmann::json& bmfont, const nlohmann::json& fields = nlohmann::json::object())
    {
        return { { "objects",
                   { { { "id", 1 }, { "class", "TextAsset" }, { "bmfont", bmfont }, { "fields", fields } },
                     { { "id", 2 }, { "class", "Texture2D" }, { "fields", { { "m_Name", "page" } } } },
                     { { "id", 3 }, { "class", "Material" } } } } };
    }

    // The key=value items of one line of the font text.
    std::map<std::string, std::string> Items(const std::string& line)
    {
        // Splitting at blanks turns "char id=65 x=3" into id 65 and x 3; the leading "char" has no
        // equals sign and is dropped. Quotes stay part of a value, and a value with a blank inside
        // would be cut at it.
        std::map<std::string, std::string> items;
        std::istringstream words(line);
        std::string word;
        while (words >> word)
            if (const size_t equals = word.find('='); equals != std::string::npos)
                items[word.substr(0, equals)] = word.substr(equals + 1);
        return items;
    }
}

// The font text read back as a BMFont reader reads it, held against the page it describes.
TEST(FontDescription, BakesABitmapFontWhoseGlyphRectanglesHoldTheirCoverage)
{
    // The ranges include both ends: one space, 26 capitals and one character the face does not
    // have, which makes 27 glyphs.
    nlohmann::json scene = FontScene({ { "face", kFace },
                                       { "size", 16 },
                                       { "texture", 2 },
                                       { "characters", { { 32, 32 }, { 65, 90 }, { 0x4E00, 0x4E00 } } } },
                                     { { "m_Name", "HUD Sans" } });
    std::string error;
    ASSERT_TRUE(ExpandFontDescriptions(scene, ".", error)) << error;
    const nlohmann::json& asset = scene["objects"][0];
    EXPECT_FALSE(asset.contains("bmfont"));
    const std::string text = asset["fields"]["m_Script"].get<std::string>();
    const nlohmann::json& page = scene["objects"][1]["fields"];
    const int width = page["m_Width"], height = page["m_Height"];
    const std::vector<uint8_t> texels = page["image data"].get<std::vector<uint8_t>>();
    // Four bytes per texel. Everything below indexes this array by width and height, so the test
    // stops here if the size is wrong.
    ASSERT_EQ(texels.size(), size_t(width) * size_t(height) * 4);

    std::istringstream lines(text);
    std::string line;
    std::map<int, std::map<std::string, std::string>> glyphs;
    int declaredGlyphs = -1, declaredPairs = -1, pairs = 0, lineHeight = 0, base = 0;
    // Marks the texels that belong to some glyph's rectangle, so that all the others can be
    // checked for being clear at the end.
    std::vector<bool> covered(size_t(width) * size_t(height), false);
    while (std::getline(lines, line))
    {
        auto items = Items(line);
        // The blank after each word matters: it keeps "char " from matching the "chars " line and
        // "kerning " from matching "kernings ".
        if (line.rfind("info ", 0) == 0)
        {
            EXPECT_EQ(items["face"], "\"DejaVuSans\"") << "one token: the reader splits at blanks";
            EXPECT_EQ(items["size"], "16");
        }
        else if (line.rfind("common ", 0) == 0)
        {
            lineHeight = std::stoi(items["lineHeight"]);
            base = std::stoi(items["base"]);
            EXPECT_EQ(std::stoi(items["scaleW"]), width);
            EXPECT_EQ(std::stoi(items["scaleH"]), height);
            EXPECT_EQ(items["pages"], "1");
        }
        else if (line.rfind("chars ", 0) == 0)
            declaredGlyphs = std::stoi(items["count"]);
        else if (line.rfind("char ", 0) == 0)
            glyphs[std::stoi(items["id"])] = items;
        else if (line.rfind("kernings ", 0) == 0)
            declaredPairs = std::stoi(items["count"]);
        else if (line.rfind("kerning ", 0) == 0)
        {
            ++pairs;
            EXPECT_NE(items["amount"], "0");
            // Both characters of a pair must already be known, so this also expects the char lines
            // to come before the kerning lines.
            EXPECT_TRUE(glyphs.contains(std::stoi(items["first"])) && glyphs.contains(std::stoi(items["second"])));
        }
    }
    EXPECT_EQ(declaredGlyphs, 27) << "the space and A to Z; DejaVu Sans has no U+4E00";
    EXPECT_EQ(glyphs.size(), 27u);
    EXPECT_FALSE(glyphs.contains(0x4E00));
    // The counts announced in the text must match the lines that follow, as a reader may rely on
    // them.
    EXPECT_EQ(declaredPairs, pairs);
    EXPECT_GT(pairs, 0) << "the face kerns pairs such as A and V";
    EXPECT_GE(lineHeight, 16);
    EXPECT_GT(base, 8);
    EXPECT_LT(base, lineHeight);
    // A space has no image but still moves the pen forward.
    EXPECT_EQ(glyphs[32]["width"], "0");
    EXPECT_GT(std::stoi(glyphs[32]["xadvance"]), 0);

    for (auto& [code, glyph] : glyphs)
    {
        const int x = std::stoi(glyph["x"]), y = std::stoi(glyph["y"]);
        const int w = std::stoi(glyph["width"]), h = std::stoi(glyph["height"]);
        // Checked with ASSERT, since a rectangle that leaves the page would make the loops below
        // read outside the texels.
        ASSERT_LE(x + w, width) << code;
        ASSERT_LE(y + h, height) << code;
        // A capital (but the descending J and Q) stands on the baseline, round ones within a pixel.
        if (code != 32 && code != 'J' && code != 'Q')
        {
            // yoffset runs from the top of the line to the glyph's top, so adding the height gives
            // its bottom edge, which is compared with the baseline at "base".
            EXPECT_NEAR(std::stoi(glyph["yoffset"]) + h, base, 1) << char(code);
        }
        int sum = 0;
        for (int row = y; row < y + h; ++row)
            for (int column = x; column < x + w; ++column)
            {
                // The text counts y from the top of the page, while the texels start with the
                // bottom row. On a page 64 high, row 0 of the text is row 63 of the data.
                const size_t texel = size_t(height - 1 - row) * size_t(width) + size_t(column);
                covered[texel] = true;
                // The fourth byte of a texel, its alpha, holds the coverage.
                sum += texels[texel * 4 + 3];
            }
        if (code != 32)
        {
            // The ink must exceed an eighth of full coverage: a rectangle of 10 by 12 needs a sum
            // above 10 * 12 * 255 / 8 = 3825. A rectangle that points at an empty part of the page
            // fails.
            EXPECT_GT(sum, w * h * 255 / 8) << char(code) << "'s rectangle holds its ink";
        }
    }
    // The first colour byte is 255 on the whole page, also where nothing is drawn; only alpha
    // tells ink from background.
    for (size_t texel = 0; texel < covered.size(); ++texel)
    {
        EXPECT_EQ(texels[texel * 4], 255);
        if (!covered[texel])
        {
            ASSERT_EQ(texels[texel * 4 + 3], 0) << "texel " << texel << " outside every glyph stays clear";
        }
    }
}

// The font of the other languages bakes exactly the characters its texts use, each glyph's page
// texels the coverage FreeType itself renders for it.
TEST(FontDescription, BakesTheCharactersOfATextFileFromACollectionFace)
{
    // The folder has a fixed name and is removed at the end of the test. create_directories
    // accepts one that already exists.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "font-characters-of";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "texts.tsv", std::ios::binary) << "key\t\xEC\x96\xB8\xEC\x96\xB4\t"
                                                             "\xE8\xA8\x80\xE8\xAA\x9E\t\xE3\x81\x8B\xE3\x81\x8B\n";
    // "charactersOf" is a relative name here and is found in the folder passed to the expansion.
    // The characters of its text are added to those of the ranges.
    nlohmann::json scene = FontScene({ { "face", kCjkFace },
                                       { "size", 20 },
                                       { "texture", 2 },
                                       { "characters", { { 48, 49 } } },
                                       { "charactersOf", "texts.tsv" } });
    std::string error;
    ASSERT_TRUE(ExpandFontDescriptions(scene, folder.string(), error)) << error;
    const std::string text = scene["objects"][0]["fields"]["m_Script"].get<std::string>();
    const nlohmann::json& page = scene["objects"][1]["fields"];
    const int width = page["m_Width"], height = page["m_Height"];
    const std::vector<uint8_t> texels = page["image data"].get<std::vector<uint8_t>>();

    std::map<int, std::map<std::string, std::string>> glyphs;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("char ", 0) == 0)
            glyphs[std::stoi(Items(line)["id"])] = Items(line);
    // The map iterates in ascending order and holds each code once, so the expected list has to be
    // sorted and free of duplicates too.
    std::vector<int> codes;
    for (const auto& entry : glyphs)
        codes.push_back(entry.first);
    // 0 and 1 from the ranges; the file's k, e, y and its Korean, Japanese and Chinese words; tabs
    // and line ends are no glyphs, the repeated kana one.
    EXPECT_EQ(codes, (std::vector<int> { '0', '1', 'e', 'k', 'y', 0x304B, 0x8A00, 0x8A9E, 0xC5B4, 0xC5B8 }));

    // FreeType is opened a second time, independently of the packer, to render what the page ought
    // to hold.
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    // Index 0 picks the first face of the collection.
    ASSERT_EQ(FT_New_Face(library, kCjkFace, 0, &face), 0);
    // The height of 20 pixels must be the "size" of the description, or no bitmap would match. A
    // width of 0 means the same as the height.
    ASSERT_EQ(FT_Set_Pixel_Sizes(face, 0, 20), 0);
    for (const int code : { 0x304B, 0x8A00, 0x8A9E, 0xC5B8, 0xC5B4 })
    {
        auto& glyph = glyphs[code];
        // Each load overwrites the face's single glyph slot, so the bitmap has to be compared
        // before the next character is loaded.
        ASSERT_EQ(FT_Load_Char(face, FT_ULong(code), FT_LOAD_RENDER), 0);
        const FT_Bitmap& bitmap = face->glyph->bitmap;
        const int x = std::stoi(glyph["x"]), y = std::stoi(glyph["y"]);
        ASSERT_EQ(std::stoi(glyph["width"]), int(bitmap.width)) << code;
        ASSERT_EQ(std::stoi(glyph["height"]), int(bitmap.rows)) << code;
        // FreeType gives the advance in 64ths of a pixel, so 1280 stands for 20 pixels; the text
        // holds it rounded to a whole number.
        EXPECT_EQ(std::lround(face->glyph->advance.x / 64.0), std::stol(glyph["xadvance"])) << code;
        int ink = 0, differing = 0;
        for (unsigned row = 0; row < bitmap.rows; ++row)
            for (unsigned column = 0; column < bitmap.width; ++column)
            {
                // Rows of the bitmap lie pitch bytes apart, which may be more than its width.
                const uint8_t want = bitmap.buffer[ptrdiff_t(row) * bitmap.pitch + ptrdiff_t(column)];
                const size_t texel = size_t(height - 1 - y - int(row)) * size_t(width) + size_t(x) + column;
                ink += want;
                differing += texels[texel * 4 + 3] != want;
            }
        EXPECT_EQ(differing, 0) << code;
        // Without this, two blank images would count as equal.
        EXPECT_GT(ink, int(bitmap.width * bitmap.rows) * 255 / 8) << code << " has ink";
    }
    // The face is released first, because closing the library also discards the faces that belong
    // to it.
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    std::filesystem::remove_all(folder);
}

TEST(FontDescription, RefusesMalformedBitmapFontsWithTheirFault)
{
    struct Case
    {
        nlohmann::json bmfont, fields;
        const char* message;
    };
    // Text files that are no UTF-8 of the codes a font keeps, each going wrong at its third byte:
    // overlong, a surrogate half, past 65,535, cut short, a stray continuation byte.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "font-bad-texts";
    std::filesystem::create_directories(folder);
    std::vector<Case> cases;
    int n = 0;
    // Every string begins with two plain letters, so the faulty sequence starts at byte 2, counted
    // from 0, which is the place the message must name.
    for (const char* bytes : { "ab\xC0\x80", "ab\xED\xA0\x80", "ab\xF0\x9F\x98\x80", "ab\xE4\xB8", "ab\x80" })
    {
        // The full path is given, since the scenes of this test are expanded with "." as their
        // folder.
        const std::string path = (folder / ("bad" + std::to_string(n++) + ".txt")).string();
        std::ofstream(path, std::ios::binary) << bytes;
        cases.push_back({ { { "face", kFace }, { "size", 16 }, { "texture", 2 }, { "charactersOf", path } },
                          {},
                          "is not UTF-8 text of codes within 0 to 65535 at byte 2" });
    }
    // Ranges have to rise within themselves and from one to the next: { 70, 65 } fails as range 0,
    // and { 60, 64 } fails as range 1 because it follows { 65, 70 }. 65536 is the first code past
    // the limit. An empty list is refused as well, although leaving "characters" out is not a
    // fault in itself.
    for (const Case& c : {
             Case { { { "face", kFace }, { "size", 2 }, { "texture", 2 } }, {}, "not within 4 to 128 pixels" },
             Case { { { "face", kFace }, { "size", 16 } }, {}, "\"bmfont\" needs a \"face\" path" },
             Case { { { "face", kFace }, { "size", 16 }, { "texture", 3 } }, {}, "is not a Texture2D object" },
             Case { { { "face", "/nowhere.ttf" }, { "size", 16 }, { "texture", 2 } },
                    {},
                    "is not a font face FreeType can open" },
             Case {
                 { { "face", kFace }, { "size", 16 }, { "texture", 2 }, { "scale", 2 } }, {}, "has no key \"scale\"" },
             Case {
                 { { "face", kFace }, { "size", 16 }, { "texture", 2 }, { "characters", { { 65, 70 }, { 60, 64 } } } },
                 {},
                 "range 1 is not [first, last]" },
             Case { { { "face", kFace }, { "size", 16 }, { "texture", 2 }, { "characters", { { 65, 65536 } } } },
                    {},
                    "within 0 to 65535" },
             Case { { { "face", kFace }, { "size", 16 }, { "texture", 2 }, { "characters", { { 70, 65 } } } },
                    {},
                    "range 0 is not [first, last]" },
             Case { { { "face", kFace }, { "size", 16 }, { "texture", 2 }, { "characters", nlohmann::json::array() } },
                    {},
                    "must list ranges" },
             Case { { { "face", kFace }, { "size", 16 }, { "texture", 2 } },
                    { { "m_Script", "info" } },
                    "'m_Script' comes from \"bmfont\"" },
             Case { { { "face", kFace }, { "size", 16 }, { "texture", 2 }, { "charactersOf", 3 } },
                    {},
                    "\"charactersOf\" is the path of a text file" },
             Case { { { "face", kFace }, { "size", 16 }, { "texture", 2 }, { "charactersOf", "/nowhere.txt" } },
                    {},
                    "/nowhere.txt, which cannot be read" },
         })
        cases.push_back(c);
    for (const Case& c : cases)
    {
        // Cases that give {} as fields hold a null value, and the scene needs an object there.
        nlohmann::json scene = FontScene(c.bmfont, c.fields.is_null() ? nlohmann::json::object() : c.fields);
        std::string error;
        EXPECT_FALSE(ExpandFontDescriptions(scene, ".", error)) << c.message;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        EXPECT_EQ(error.rfind("object 0: ", 0), 0u) << error;
    }
    std::filesystem::remove_all(folder);
}

// A dynamic font carries the face file itself and the metrics the baked font of the same face has,
// and its texture starts empty; a malformed flag or an unknown key is refused.
TEST(FontDescription, ADynamicFontCarriesItsFaceAndAnEmptyCacheTexture)
{
    // Here the object is a Font with a "font" entry and gives no "fields" of its own, so the
    // expansion has to create them.
    const auto fontScene = [](const nlohmann::json& font) {
        return nlohmann::json { { "objects",
                                  { { { "id", 1 }, { "class", "Font" }, { "font", font } },
                                    { { "id", 2 }, { "class", "Texture2D" } } } } };
    };
    // The two scenes differ only in "dynamic", so differences between their fields come from that
    // flag.
    nlohmann::json dynamic = fontScene({ { "face", kFace }, { "size", 20 }, { "texture", 2 }, { "dynamic", true } });
    nlohmann::json baked = fontScene({ { "face", kFace }, { "size", 20 }, { "texture", 2 }, { "dynamic", false } });
    std::string error;
    ASSERT_TRUE(ExpandFontDescriptions(dynamic, ".", error)) << error;
    ASSERT_TRUE(ExpandFontDescriptions(baked, ".", error)) << error;
    const nlohmann::json& font = dynamic["objects"][0];
    EXPECT_FALSE(font.contains("font"));
    const nlohmann::json& fields = font["fields"];
    // The field tells the two kinds apart: -2 for the dynamic font, 0 for the baked one below.
    EXPECT_EQ(fields["m_ConvertCase"], -2);
    EXPECT_EQ(fields["m_FontSize"], 20);
    EXPECT_EQ(fields["m_Texture"], 2);
    // The family name keeps its blank here, unlike the single token in the info line of a bitmap
    // font.
    EXPECT_EQ(fields["m_FontNames"], nlohmann::json::array({ "DejaVu Sans" }));
    // No glyph is baked in advance, so there are no rectangles and no kerning pairs; the baked
    // font, in contrast, must have rectangles.
    EXPECT_TRUE(fields["m_CharacterRects"].empty());
    EXPECT_TRUE(fields["m_KerningValues"].empty());
    const nlohmann::json& bakedFields = baked["objects"][0]["fields"];
    EXPECT_EQ(bakedFields["m_ConvertCase"], 0);
    EXPECT_FALSE(bakedFields["m_CharacterRects"].empty());
    // Line spacing and ascent come from the face at the same size, so they must not depend on how
    // the glyphs are made.
    EXPECT_EQ(fields["m_LineSpacing"], bakedFields["m_LineSpacing"]);
    EXPECT_EQ(fields["m_Ascent"], bakedFields["m_Ascent"]);

    std::ifstream file(kFace, std::ios::binary);
    std::vector<signed char> bytes;
    // get reads raw bytes; the >> operator would skip those that look like white space. As signed
    // char, a byte of 0xFF compares as -1.
    for (char byte; file.get(byte);)
        bytes.push_back(static_cast<signed char>(byte));
    // If the face could not be read, two empty arrays might compare as equal below.
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(fields["m_FontData"].get<std::vector<signed char>>(), bytes);

    const nlohmann::json& texture = dynamic["objects"][1]["fields"];
    EXPECT_EQ(texture["m_Width"], 256);
    EXPECT_EQ(texture["m_Height"], 256);
    // This format takes one byte per texel, so the data is 256 * 256 = 65536 bytes, all of them
    // zero while no glyph has been drawn.
    EXPECT_EQ(texture["m_TextureFormat"], 1);
    EXPECT_EQ(texture["m_MipMap"], false);
    EXPECT_EQ(texture["image data"].get<std::vector<uint8_t>>(), std::vector<uint8_t>(256 * 256, 0));

    struct Case
    {
        nlohmann::json font;
        const char* message;
    };
    for (const Case& c : { Case { { { "face", kFace }, { "size", 20 }, { "texture", 2 }, { "dynamic", 1 } },
                                  "\"dynamic\" is true or false" },
                           Case { { { "face", kFace }, { "size", 20 }, { "texture", 2 }, { "names", "Arial" } },
                                  "has no key \"names\"" } })
    {
        nlohmann::json scene = fontScene(c.font);
        EXPECT_FALSE(ExpandFontDescriptions(scene, ".", error)) << c.message;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

// A font whose page is a sprite atlas is packed after the atlas's cells: its text describes the
// atlas's size, and every glyph's rectangle there holds the texels the same font has on a page of
// its own.
TEST(FontDescription, AFontOnAnAtlasSharesItsTextureWithTheCells)
{
    // The entry leaves "texture" out, and both scenes add it below, so the two fonts are described
    // identically.
    const nlohmann::json bmfont = { { "face", kFace }, { "size", 14 }, { "characters", { { 65, 90 } } } };
    nlohmann::json alone = FontScene(bmfont);
    alone["objects"][0]["bmfont"]["texture"] = 2;
    // Both colours of the checker are the same red, which makes the cell a plain block of 40 by
    // 24.
    nlohmann::json cell = { { "name", "red" }, { "generate", "checker" },
                            { "width", 40 },   { "height", 24 },
                            { "cells", 1 },    { "colors", { { 255, 0, 0, 255 }, { 255, 0, 0, 255 } } } };
    nlohmann::json shared = FontScene(bmfont);
    shared["objects"][0]["bmfont"]["texture"] = 2;
    // Only the "atlas" entry on the texture makes this scene different from the other one.
    shared["objects"][1]["atlas"] = { { "width", 256 }, { "padding", 1 }, { "cells", { cell } } };
    std::string error;
    ASSERT_TRUE(ExpandFontDescriptions(alone, ".", error)) << error;
    ASSERT_TRUE(ExpandFontDescriptions(shared, ".", error)) << error;
    EXPECT_TRUE(shared["objects"][0].contains("bmfont")) << "left to the atlas";
    // Has to come after the font step: it places the cells, then the font's page, and fills in the
    // text that was left open.
    ASSERT_TRUE(ExpandAtlasDescriptions(shared, ".", error)) << error;
    EXPECT_FALSE(shared["objects"][0].contains("bmfont"));
    EXPECT_FALSE(shared["objects"][1].contains("atlas"));

    struct Page
    {
        int width, height;
        std::vector<uint8_t> texels;
        std::map<int, std::map<std::string, std::string>> glyphs;
        std::map<std::string, std::string> common;
    };
    // Collects the page's size, its texels and the text's glyph and common lines into one value,
    // so that both scenes are read in the same way. It needs a fully expanded scene, as it reads
    // "m_Script" and "image data".
    const auto read = [](const nlohmann::json& scene) {
        Page page;
        const nlohmann::json& fields = scene["objects"][1]["fields"];
        page.width = fields["m_Width"];
        page.height = fields["m_Height"];
        page.texels = fields["image data"].get<std::vector<uint8_t>>();
        std::istringstream lines(scene["objects"][0]["fields"]["m_Script"].get<std::string>());
        for (std::string line; std::getline(lines, line);)
            if (line.rfind("char ", 0) == 0)
                page.glyphs[std::stoi(Items(line)["id"])] = Items(line);
            else if (line.rfind("common ", 0) == 0)
                page.common = Items(line);
        return page;
    };
    const Page a = read(alone), s = read(shared);
    // The scale must be the size of the whole atlas, not of the font's part of it, because glyph
    // positions are relative to the texture.
    EXPECT_EQ(std::stoi(s.common.at("scaleW")), s.width);
    EXPECT_EQ(std::stoi(s.common.at("scaleH")), s.height);
    EXPECT_EQ(a.common.at("lineHeight"), s.common.at("lineHeight"));
    ASSERT_EQ(a.glyphs.size(), 26u);
    ASSERT_EQ(s.glyphs.size(), 26u);
    // The cell keeps the top-left corner; the page opens the next shelf.
    EXPECT_EQ(s.texels[(size_t(s.height - 2) * size_t(s.width) + 1) * 4], 255);
    for (const auto& [code, glyph] : a.glyphs)
    {
        const auto& other = s.glyphs.at(code);
        // These values belong to the glyph itself and must not change with the page. x and y are
        // left out, as the glyph lies elsewhere on the atlas.
        for (const char* key : { "width", "height", "xoffset", "yoffset", "xadvance" })
            EXPECT_EQ(glyph.at(key), other.at(key)) << code << " " << key;
        const int w = std::stoi(glyph.at("width")), h = std::stoi(glyph.at("height"));
        const int ax = std::stoi(glyph.at("x")), ay = std::stoi(glyph.at("y"));
        const int sx = std::stoi(other.at("x")), sy = std::stoi(other.at("y"));
        // The cell is 24 rows high and the padding adds one, so rows 0 to 24 are taken and glyphs
        // may start at row 25.
        EXPECT_GE(sy, 24 + 1) << code << " lies below the cell's shelf";
        int differing = 0, ink = 0;
        for (int row = 0; row < h; ++row)
            for (int column = 0; column < w; ++column)
            {
                // Each index flips the row with the height of its own page, since the two pages
                // may differ in size.
                const size_t at = (size_t(a.height - 1 - ay - row) * size_t(a.width) + size_t(ax + column)) * 4;
                const size_t st = (size_t(s.height - 1 - sy - row) * size_t(s.width) + size_t(sx + column)) * 4;
                ink += a.texels[at + 3];
                // All four bytes are compared, so the colour under the glyph has to match as well
                // as the coverage.
                for (int k = 0; k < 4; ++k)
                    differing += a.texels[at + size_t(k)] != s.texels[st + size_t(k)];
            }
        EXPECT_EQ(differing, 0) << code;
        EXPECT_GT(ink, 0) << code;
    }

    // With an atlas on the texture the font step does not touch the entry, so a face that cannot
    // be opened passes it and comes to light only in the atlas step. The message calls it "font
    // 1", which matches the object's id and not its index 0.
    nlohmann::json bad = FontScene({ { "face", "/no/such/face.ttf" }, { "size", 14 }, { "texture", 2 } });
    bad["objects"][1]["atlas"] = { { "width", 256 }, { "cells", { cell } } };
    ASSERT_TRUE(ExpandFontDescriptions(bad, ".", error));
    EXPECT_FALSE(ExpandAtlasDescriptions(bad, ".", error));
    EXPECT_NE(error.find("the font \"font 1\" on the atlas"), std::string::npos) << error;
}
