#pragma once
#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Serialize/SerializeTraits.h"
#include "math/Rect.h"
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

class FontFaces;
class Material;
class Texture;
class Texture2D;

// One glyph: where it sits relative to the pen (vert, y up, height usually negative as the glyph
// hangs below its top edge), where it lies in the font texture (uv, normalised) and how far the pen
// advances. index 0xFFFFFFFF is "not set".
struct CharacterInfo
{
    uint32_t index = 0xFFFFFFFF;
    Rectf uv;
    Rectf vert;
    float width = 0;
    int size = 0;
    int style = 0;
    int lastUsedInFrame = 0;
    bool flipped = false;

    static std::string GetTypeString() { return "CharacterInfo"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

// Pair kerning, (previous, current) UTF-16 unit -> extra advance. Kept in stored order and searched
// by bisection over whole 16-bit units, so the table must be written sorted by (first, second).
typedef std::pair<std::pair<uint16_t, uint16_t>, float> KerningPair;
struct KerningValues : std::vector<KerningPair>
{
    // The entry of the pair, or null.
    const float* Find(uint16_t previous, uint16_t current) const;
};

template<>
struct SerializeTraits<KerningValues> : SerializeTraitsContainer<std::vector<KerningPair>>
{
    static std::string GetTypeString() { return "map"; }
    template<class TransferFunction>
    static void Transfer(KerningValues& data, TransferFunction& transfer)
    {
        transfer.template TransferSTLStyleArray<SerializeTraits<KerningValues>>(
            static_cast<std::vector<KerningPair>&>(data));
    }
};

// A texel rectangle of a dynamic font's glyph texture.
struct GlyphTextureRect
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const GlyphTextureRect& a, const GlyphTextureRect& b)
    {
        return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
    }
};

// The asset that turns character codes into glyph quads. Grid fonts cut their texture into equal
// cells; character-rectangle fonts list their glyphs; dynamic fonts (m_ConvertCase -2) render the
// glyphs texts ask for through the installed FontRasterizer and pack them into their one-byte
// texture, which doubles its smaller side when a text's glyphs do not fit (up to 4096 x 4096).
// Without a rasteriser their cache stays empty. Sizes and styles passed as 0 mean the font's own.
// The lookups are valid after AwakeAfterLoad or RebuildCharacterLookup; no lookup allocates. Main
// thread.
class Font : public NamedObject
{
    REGISTER_DERIVED_CLASS(Font, NamedObject, kFontClassID)
    DECLARE_OBJECT_SERIALIZE()
public:
    enum
    {
        kUpperCase = 1,
        kLowerCase = 2,
        kDynamicFont = -2,
    };

    Font(MemoryLabel memoryLabel, ObjectCreationMode mode);

    void Reset() override;
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;

    uint32_t ConvertCharacterToIndex(int character) const;
    void GetCharacterRenderInfo(int character, int size, int style, Rectf& vert, Rectf& uv, bool& flipped);
    float GetCharacterWidth(int character, int size = 0, int style = 0);
    float GetTabWidth();
    float GetLineSpacing(int size = 0) const;
    float GetCellPixelScale() const;
    bool HasCharacterInTexture(int character, int size, int style);
    bool HasCharacter(int character, int size = 0, int style = 0);
    // Makes the glyphs of the text that the faces have available in the texture, repacking and then
    // growing it when they do not fit; true at once for fonts that are not dynamic. When the texture
    // was repacked, every cached text layout is dropped and every text mesh laid out again.
    bool CacheFontForText(const uint16_t* text, int length, int size, int style);
    // Empties the glyph cache and clears the texture to the cache's size; false without a texture.
    bool ResetCachedTexture();
    // Renders and places one glyph into the texture's copy, which reaches the device when a caching
    // call ends; false when it fits nowhere in the texture.
    bool AddCharacterToTexture(int character, int size, int style);
    void AddCharacterInfoEntry(const Rectf& uv, const Rectf& vert, float advance, int character, bool flipped, int size,
                               int style);
    bool IsRectFree(const GlyphTextureRect& rect) const;
    void SetFontNames(const std::vector<std::string>& names);
    // A dynamic font made at run time (not by the packer, which stores them) takes its line spacing
    // and ascent from its faces at its size; false, changing nothing, without faces that tell them.
    bool TakeLineMetricsFromFaces();
    void RebuildCharacterLookup();
    // Every loaded text mesh (objects of the class the text meshes install) lays its text out again;
    // the text meshes sit above fonts, so they hand in how.
    static void ApplyToAllTextMeshes();
    static void SetTextMeshRefresh(int classID, void (*refresh)(Object& textMesh));
    // What drops the cached GUI text layouts when a dynamic font's texture is cleared; the GUI sits
    // above fonts, so the player hands it in.
    static void SetTextLayoutsFlush(void (*flush)());

    bool IsDynamic() const { return m_ConvertCase == kDynamicFont; }
    bool IsGridFont() const { return m_GridFont; }
    int GetFontSize() const { return m_FontSize; }
    int GetFontCountX() const { return m_FontCountX; }
    const KerningValues& GetKerningValues() const { return m_KerningValues; }
    const std::vector<std::string>& GetFontNames() const { return m_FontNames; }
    Material* GetMaterial() const;
    void SetMaterial(Material* material);
    Texture* GetTexture() const;

    // For tests and the packer's checks: the stored glyph list.
    std::vector<CharacterInfo>& GetCharacterRects() { return m_CharacterRects; }
    void SetGridFont(bool grid) { m_GridFont = grid; }
    void SetConvertCase(int mode) { m_ConvertCase = mode; }
    void SetAsciiStartOffset(int offset) { m_AsciiStartOffset = offset; }
    void SetFontCount(int columns, int rows);
    void SetLineSpacing(float spacing) { m_LineSpacing = spacing; }
    void SetKerning(float kerning) { m_Kerning = kerning; }
    void SetFontSize(int size) { m_FontSize = size; }
    void SetTexture(Texture* texture);
    KerningValues& GetKerningValuesForWriting() { return m_KerningValues; }
    void SetFontData(std::vector<char> data) { m_FontData = std::move(data); }
    void SetDefaultStyle(unsigned int style) { m_DefaultStyle = style; }
    unsigned int GetCacheTextureWidth() const { return m_TexWidth; }
    unsigned int GetCacheTextureHeight() const { return m_TexHeight; }
    void SetCacheTextureSize(unsigned int width, unsigned int height);
    const std::vector<GlyphTextureRect>& GetUsedRectangles() const { return m_UsedRects; }

protected:
    ~Font() override;

private:
    // Size and style as a non-dynamic font can honour them: 0 and 0, with an error for overrides.
    void ApplyOverrides(int& size, int& style) const;
    const CharacterInfo* FindCharacter(uint32_t index, int size, int style) const;
    void AddCharacterToLookup(const CharacterInfo& info);
    // A grid without columns or rows would divide by zero in every lookup.
    bool HasUsableGrid() const { return m_FontCountX > 0 && m_FontCountY > 0; }
    void SetupDynamicFont();
    bool FaceHasCharacter(int character) const;
    // The texture a dynamic font packs into, or null with a message for one of another kind.
    Texture2D* GetCacheTexture() const;
    // A placed bitmap goes into the texture's copy and reaches the device as its rectangle, or with
    // the whole texture when the caching ends.
    void WriteGlyphTexels(const uint8_t* data, int x, int y, int width, int height);
    // Asks the faces once per pair of the text for their kerning at the font's size and keeps the
    // pairs that kern in the pair table, so layout kerns a dynamic font as it kerns a baked one.
    void CacheKerningForText(const uint16_t* text, int length);

    // Corners ordered by x + y, then x.
    struct CornerLess
    {
        bool operator()(const std::pair<int, int>& a, const std::pair<int, int>& b) const
        {
            const int64_t sa = int64_t(a.first) + a.second, sb = int64_t(b.first) + b.second;
            return sa != sb ? sa < sb : a.first < b.first;
        }
    };
    typedef std::set<std::pair<int, int>, CornerLess> CornerSet;

    KerningValues m_KerningValues;
    std::vector<std::pair<int, float>> m_PerCharacterKerning;
    std::map<uint32_t, float> m_CharacterAdvanceFactors;
    float m_Kerning = 1;
    float m_LineSpacing = 0.1F;
    int m_AsciiStartOffset = 0;
    int m_FontCountX = 16;
    int m_FontCountY = 16;
    int m_FontSize = 0;
    int m_ConvertCase = 0;
    PPtr<Material> m_DefaultMaterial;
    PPtr<Texture> m_Texture;
    bool m_GridFont = true;
    std::vector<CharacterInfo> m_CharacterRects;
    std::vector<CharacterInfo> m_SortedCharacters;
    std::array<CharacterInfo, 256> m_AsciiCharacters;
    std::vector<char> m_FontData;
    std::vector<std::string> m_FontNames;
    unsigned int m_DefaultStyle = 0;
    float m_Ascent = 0;

    std::unique_ptr<FontFaces> m_Faces;
    std::vector<GlyphTextureRect> m_UsedRects;
    CornerSet m_FreeCorners { { 0, 0 } };
    CornerSet::iterator m_ScanPosition = m_FreeCorners.begin();
    unsigned int m_TexWidth = 256;
    unsigned int m_TexHeight = 256;
    int m_GlyphPadding = 1;
    bool m_TexelsChanged = false;
    std::vector<uint8_t> m_GlyphScratch;
    // Pairs (previous << 16 | current) the faces were asked about, kerning or not.
    std::unordered_set<uint32_t> m_KerningAsked;
};
