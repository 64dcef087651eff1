/*
 * Renders the requested characters with FreeType, packs their bitmaps into one texture and gathers
 * metrics and kerning. The glyphs, their bitmaps and their rectangles are kept in three lists that
 * share one index, which is how a packed position finds its way back to its glyph. The texture can
 * be filled only after packing, because its height is not known before.
 */
#include "tools/packer/GlyphBaking.h"
#include "tools/packer/ShelfPacking.h"
#include <ft2build.h>
#include FT_FREETYPE_H
#include <algorithm>

namespace
{
    const int kMaxTextureHeight = 4096;

    // Owns the FreeType handles so that every return releases them. The face goes first, because
    // closing the library also destroys the faces still open in it. Either may be null when
    // opening failed halfway.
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
}

bool BakeGlyphs(const std::string& facePath, int size, const std::vector<int>& characters, int textureWidth,
                int padding, BakedFace& face, std::string& error)
{
    Library ft;
    // A width of 0 means the same as the height.
    if (FT_Init_FreeType(&ft.library) != 0 || FT_New_Face(ft.library, facePath.c_str(), 0, &ft.face) != 0 ||
        FT_Set_Pixel_Sizes(ft.face, 0, FT_UInt(size)) != 0)
    {
        error = facePath + " is not a font face FreeType can open at " + std::to_string(size) + " pixels";
        return false;
    }
    face = BakedFace();
    face.familyName = ft.face->family_name != nullptr ? ft.face->family_name : "";
    // FreeType gives these metrics in 64ths of a pixel: 1184 is 18.5 pixels.
    face.ascender = float(ft.face->size->metrics.ascender) / 64.0F;
    face.lineHeight = float(ft.face->size->metrics.height) / 64.0F;
    face.width = textureWidth;

    std::vector<std::vector<uint8_t>> bitmaps;
    std::vector<ShelfRect> rects;
    for (const int character : characters)
    {
        // Index 0 is the face's "missing glyph" box. Skipping before anything is pushed keeps the
        // three lists in step.
        if (FT_Get_Char_Index(ft.face, FT_ULong(character)) == 0 ||
            FT_Load_Char(ft.face, FT_ULong(character), FT_LOAD_RENDER) != 0)
            continue;
        const FT_GlyphSlot slot = ft.face->glyph;
        const FT_Bitmap& bitmap = slot->bitmap;
        face.glyphs.push_back({ character, slot->bitmap_left, slot->bitmap_top, int(bitmap.width), int(bitmap.rows), 0,
                                0, float(slot->advance.x) / 64.0F });
        // The slot is reused by the next FT_Load_Char, so the pixels are copied out now. Row by
        // row, since pitch may exceed the width. A space has no pixels but keeps its entry for its
        // advance.
        std::vector<uint8_t> rows;
        for (unsigned row = 0; row < bitmap.rows; ++row)
            rows.insert(rows.end(), bitmap.buffer + ptrdiff_t(row) * bitmap.pitch,
                        bitmap.buffer + ptrdiff_t(row) * bitmap.pitch + bitmap.width);
        bitmaps.push_back(std::move(rows));
        rects.push_back({ int(bitmap.width), int(bitmap.rows) });
    }
    size_t tooWide = 0;
    if (!PackShelves(rects, textureWidth, padding, face.height, tooWide) || face.height > kMaxTextureHeight)
    {
        error = "the glyphs of " + facePath + " at " + std::to_string(size) + " pixels do not fit one texture";
        return false;
    }

    // Starts at zero so that the padding and unused shelf space carry no coverage.
    face.coverage.assign(size_t(face.width) * size_t(face.height), 0);
    // In a texture 64 high, a glyph at y = 2 has its top row written to row 61, the next to row
    // 60.
    for (size_t i = 0; i < face.glyphs.size(); ++i)
    {
        BakedGlyph& glyph = face.glyphs[i];
        glyph.x = rects[i].x;
        glyph.y = rects[i].y;
        // The texture's rows run from the bottom; the bitmap's first row is the glyph's top.
        for (int row = 0; row < glyph.height; ++row)
            std::copy_n(&bitmaps[i][size_t(row) * size_t(glyph.width)], glyph.width,
                        &face.coverage[size_t(face.height - 1 - glyph.y - row) * size_t(face.width) + size_t(glyph.x)]);
    }

    // Tries each ordered pair, so the work grows with the square of the glyph count. The pairs
    // come out sorted when the characters were given in ascending order.
    if (FT_HAS_KERNING(ft.face))
        for (const BakedGlyph& first : face.glyphs)
            for (const BakedGlyph& second : face.glyphs)
            {
                FT_Vector delta;
                if (FT_Get_Kerning(ft.face, FT_Get_Char_Index(ft.face, FT_ULong(first.character)),
                                   FT_Get_Char_Index(ft.face, FT_ULong(second.character)), FT_KERNING_DEFAULT,
                                   &delta) == 0 &&
                    delta.x != 0)
                    face.kerning.push_back({ first.character, second.character, float(delta.x) / 64.0F });
            }
    return true;
}
