#include "Runtime/Filters/Misc/FreeTypeRasterizer.h"
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include <algorithm>
#include <cstdio>

namespace
{
    const int kBold = 1;
    const int kItalic = 2;
    // No glyph larger than a font texture can be placed; rendering one from a script's size would
    // only take the memory.
    const int kLargestSize = 4096;
    // Even the tallest stacks of marks stay within a few ems.
    const int kLargestGlyphInEms = 8;

    class FreeTypeFaces : public FontFaces
    {
    public:
        // index picks a face of a collection.
        FreeTypeFaces(FT_Library library, std::vector<char> data, FT_Long index) : m_Data(std::move(data))
        {
            if (FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(m_Data.data()), FT_Long(m_Data.size()),
                                   index, &m_Face) != 0)
                m_Face = nullptr;
        }
        ~FreeTypeFaces() override
        {
            if (m_Face != nullptr)
                FT_Done_Face(m_Face);
        }
        FreeTypeFaces(const FreeTypeFaces&) = delete;
        FreeTypeFaces& operator=(const FreeTypeFaces&) = delete;

        bool IsOpen() const { return m_Face != nullptr; }

        bool HasCharacter(int character) override
        {
            return character >= 0 && FT_Get_Char_Index(m_Face, FT_ULong(character)) != 0;
        }

        bool RenderGlyph(int character, int size, int style, GlyphBitmap& out) override
        {
            out = GlyphBitmap();
            if (size <= 0 || size > kLargestSize || character < 0 || FT_Set_Pixel_Sizes(m_Face, 0, FT_UInt(size)) != 0)
                return false;
            // A slant of a quarter of the height, about the baseline.
            FT_Matrix slant { 0x10000, (style & kItalic) != 0 ? 0x4000 : 0, 0, 0x10000 };
            FT_Set_Transform(m_Face, &slant, nullptr);
            const bool loaded = FT_Load_Char(m_Face, FT_ULong(character), FT_LOAD_NO_BITMAP) == 0;
            FT_Set_Transform(m_Face, nullptr, nullptr);
            if (!loaded)
                return false;
            const FT_GlyphSlot slot = m_Face->glyph;
            float advance = float(slot->advance.x) / 64.0F;
            if ((style & kBold) != 0 && slot->format == FT_GLYPH_FORMAT_OUTLINE)
            {
                const FT_Pos strength = FT_MulFix(m_Face->units_per_EM, m_Face->size->metrics.y_scale) / 24;
                FT_Outline_Embolden(&slot->outline, strength);
                advance += float(strength) / 64.0F;
            }
            // A damaged face's outline may reach far beyond its size; caching such a glyph would render
            // and pack a bitmap of millions of texels for every size, style and texture size tried.
            if (slot->format == FT_GLYPH_FORMAT_OUTLINE)
            {
                FT_BBox box;
                FT_Outline_Get_CBox(&slot->outline, &box);
                const FT_Pos largest = FT_Pos(std::min(kLargestSize, kLargestGlyphInEms * size + 16)) * 64;
                if (box.xMax - box.xMin > largest || box.yMax - box.yMin > largest)
                    return false;
            }
            if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0)
                return false;
            const FT_Bitmap& bitmap = slot->bitmap;
            const bool inked = bitmap.width > 0 && bitmap.rows > 0;
            if (inked && (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY || bitmap.pitch < 0))
                return false;
            const float ascender = float(m_Face->size->metrics.ascender) / 64.0F;
            out.width = int(bitmap.width);
            out.height = int(bitmap.rows);
            out.pitch = bitmap.pitch;
            out.data = inked ? bitmap.buffer : nullptr;
            out.vert = Rectf(float(slot->bitmap_left), float(slot->bitmap_top) - ascender, float(out.width),
                             -float(out.height));
            out.advance = advance;
            return true;
        }

        float GetKerning(int left, int right, int size) override
        {
            if (size <= 0 || size > kLargestSize || left < 0 || right < 0 ||
                FT_Set_Pixel_Sizes(m_Face, 0, FT_UInt(size)) != 0)
                return 0;
            const FT_UInt first = FT_Get_Char_Index(m_Face, FT_ULong(left));
            const FT_UInt second = FT_Get_Char_Index(m_Face, FT_ULong(right));
            FT_Vector delta;
            // Fitted to whole pixels, as the baked fonts' tables are.
            if (first == 0 || second == 0 || FT_Get_Kerning(m_Face, first, second, FT_KERNING_DEFAULT, &delta) != 0)
                return 0;
            return float(delta.x) / 64.0F;
        }

        bool GetLineMetrics(int size, float& ascender, float& lineHeight) override
        {
            if (size <= 0 || size > kLargestSize || FT_Set_Pixel_Sizes(m_Face, 0, FT_UInt(size)) != 0)
                return false;
            // As the packer bakes them.
            ascender = float(m_Face->size->metrics.ascender) / 64.0F;
            lineHeight = float(m_Face->size->metrics.height) / 64.0F;
            return true;
        }

    private:
        std::vector<char> m_Data;
        FT_Face m_Face = nullptr;
    };

    struct SystemFace
    {
        std::string file;
        int index = 0;
    };

    // The file of the installed face whose family is name, as fontconfig knows it. fontconfig offers
    // its nearest face for any name; only one of that very family counts, so a name the system lacks
    // opens nothing rather than some other face.
    bool FindSystemFace(FcConfig* config, const std::string& name, SystemFace& out)
    {
        if (name.empty() || name.find('\0') != std::string::npos)
            return false;
        FcPattern* pattern = FcPatternCreate();
        if (pattern == nullptr)
            return false;
        const auto* family = reinterpret_cast<const FcChar8*>(name.c_str());
        FcPatternAddString(pattern, FC_FAMILY, family);
        FcConfigSubstitute(config, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcPattern* match = FcFontMatch(config, pattern, &result);
        FcPatternDestroy(pattern);
        if (match == nullptr)
            return false;
        bool found = false;
        FcChar8* matched = nullptr;
        for (int i = 0; !found && FcPatternGetString(match, FC_FAMILY, i, &matched) == FcResultMatch; ++i)
            found = FcStrCmpIgnoreCase(matched, family) == 0;
        FcChar8* file = nullptr;
        found = found && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch;
        if (found)
        {
            out.file = reinterpret_cast<const char*>(file);
            if (FcPatternGetInteger(match, FC_INDEX, 0, &out.index) != FcResultMatch)
                out.index = 0;
        }
        FcPatternDestroy(match);
        return found;
    }

    std::vector<char> ReadFile(const std::string& path)
    {
        std::vector<char> data;
        FILE* file = std::fopen(path.c_str(), "rb");
        if (file == nullptr)
            return data;
        char buffer[65536];
        size_t read;
        while ((read = std::fread(buffer, 1, sizeof(buffer), file)) > 0)
            data.insert(data.end(), buffer, buffer + read);
        std::fclose(file);
        return data;
    }

    // The library and the font configuration live as long as the process: fonts may outlive any
    // static that would close them.
    class FreeTypeRasterizer : public FontRasterizer
    {
    public:
        std::unique_ptr<FontFaces> OpenFaces(const std::vector<char>& fontData,
                                             const std::vector<std::string>& names) override
        {
            if (m_Library == nullptr && FT_Init_FreeType(&m_Library) != 0)
            {
                m_Library = nullptr;
                return nullptr;
            }
            if (!fontData.empty())
                if (auto faces = Open(fontData, 0))
                    return faces;
            // Without a font file of its own (or one FreeType cannot read) a font renders from the
            // first of its names installed on the system.
            for (const std::string& name : names)
            {
                SystemFace face;
                if (!FindSystemFace(GetConfig(), name, face))
                    continue;
                if (auto faces = Open(ReadFile(face.file), face.index))
                    return faces;
            }
            return nullptr;
        }

    private:
        std::unique_ptr<FreeTypeFaces> Open(std::vector<char> data, int index)
        {
            if (data.empty())
                return nullptr;
            auto faces = std::make_unique<FreeTypeFaces>(m_Library, std::move(data), FT_Long(index));
            return faces->IsOpen() ? std::move(faces) : nullptr;
        }

        FcConfig* GetConfig()
        {
            if (m_Config == nullptr)
                m_Config = FcInitLoadConfigAndFonts();
            return m_Config;
        }

        FT_Library m_Library = nullptr;
        FcConfig* m_Config = nullptr;
    };
}

FontRasterizer& GetFreeTypeRasterizer()
{
    static FreeTypeRasterizer rasterizer;
    return rasterizer;
}
