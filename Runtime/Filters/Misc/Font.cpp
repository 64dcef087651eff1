/*
 * Turns character codes into glyph quads and advances for three kinds of font: grids cut by
 * arithmetic, stored glyph lists, and dynamic fonts whose glyphs are rendered and packed on
 * demand. Lookups rebase the character to an index, normalise size and style, then read either a
 * 256-entry table or a sorted vector, both derived from the glyph list. For dynamic fonts a
 * caching call has to come before the lookups: it renders missing glyphs, packs them into the
 * texture and, when space runs out, repacks and then enlarges it. Emptying that cache discards the
 * glyph list, the lookups and the packing state together, since each describes the same texels.
 * The rasteriser and the text refresh hooks are file-level pointers handed in from outside, and a
 * null one turns its feature off.
 */
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/Filters/Misc/FontRasterizer.h"
#include "Runtime/GfxDevice/TextureDevice.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Serialize/MathTransfer.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Utilities/LogAssert.h"
#include "External/zudizider/Library/FastPropertyName.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace
{
    const char kFontFile[] = "Runtime/Filters/Misc/Font.cpp";

    // Limit for each side of the glyph texture. ResetCachedTexture enforces it, which is what ends
    // the growth loop in CacheFontForText.
    const unsigned int kMaxCacheTextureSize = 4096;

    // Raw pointers that are stored but not deleted here, so whoever installs them has to keep them
    // valid while fonts are in use.
    FontRasterizer* g_Rasterizer = nullptr;
    void (*g_FlushTextLayouts)() = nullptr;
    int g_TextMeshClassID = 0;
    void (*g_RefreshTextMesh)(Object&) = nullptr;

    // Orders by index, then size, then style. Insertion into m_SortedCharacters and the search in
    // it both go through this function; an order that differed between them would break the
    // bisection.
    bool LessKey(const CharacterInfo& a, uint32_t index, int size, int style)
    {
        if (a.index != index)
            return a.index < index;
        if (a.size != size)
            return a.size < size;
        return a.style < style;
    }

    // The stored size is a float: NaN gives 0 and out-of-range values saturate.
    int SaturateToInt(float value)
    {
        if (std::isnan(value))
            return 0;
        // float(INT_MAX) rounds up to 2147483648, which an int cannot hold, so equality has to
        // saturate as well. Casting an out-of-range float to int is undefined behaviour.
        if (value >= float(std::numeric_limits<int>::max()))
            return std::numeric_limits<int>::max();
        if (value <= float(std::numeric_limits<int>::min()))
            return std::numeric_limits<int>::min();
        return int(value);
    }
}

IMPLEMENT_CLASS(Font)
IMPLEMENT_OBJECT_SERIALIZE(Font)

void SetFontRasterizer(FontRasterizer* rasterizer) { g_Rasterizer = rasterizer; }

FontRasterizer* GetFontRasterizer() { return g_Rasterizer; }

// Size, style and flipped are not stored. Loaded glyphs therefore keep the defaults 0, 0 and
// false, and are found under the font's own size and style.
template<class TransferFunction>
void CharacterInfo::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(2);
    transfer.Transfer(index, "index");
    transfer.Transfer(uv, "uv");
    transfer.Transfer(vert, "vert");
    transfer.Transfer(width, "width");
}

// Bisects, so the entries must be sorted by pair; an unsorted table makes existing pairs come back
// as null. The returned pointer goes stale when CacheKerningForText inserts into the vector.
const float* KerningValues::Find(uint16_t previous, uint16_t current) const
{
    const std::pair<uint16_t, uint16_t> key(previous, current);
    auto found =
        std::lower_bound(begin(), end(), key, [](const KerningPair& entry, const std::pair<uint16_t, uint16_t>& k) {
            return entry.first < k;
        });
    return found != end() && found->first == key ? &found->second : nullptr;
}

Font::Font(MemoryLabel memoryLabel, ObjectCreationMode mode) : NamedObject(memoryLabel, mode) {}

// Defined in this file because destroying the unique_ptr to FontFaces needs the complete type,
// which the header only forward-declares.
Font::~Font() {}

template<class TransferFunction>
void Font::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(3);
    transfer.Transfer(m_AsciiStartOffset, "m_AsciiStartOffset");
    transfer.Transfer(m_FontCountX, "m_FontCountX");
    transfer.Transfer(m_FontCountY, "m_FontCountY");
    transfer.Transfer(m_Kerning, "m_Kerning");
    transfer.Transfer(m_LineSpacing, "m_LineSpacing");
    transfer.Transfer(m_PerCharacterKerning, "m_PerCharacterKerning", kMetaHint40000);
    // Has to be transferred before the glyph list: when reading, the IsDynamic test below depends
    // on the value loaded here.
    transfer.Transfer(m_ConvertCase, "m_ConvertCase");
    transfer.Transfer(m_DefaultMaterial, "m_DefaultMaterial");
    // A dynamic font's glyphs live only in memory: it stores none and discards those it reads.
    if (IsDynamic())
    {
        std::vector<CharacterInfo> none;
        transfer.Transfer(none, "m_CharacterRects", kMetaHidden);
    }
    else
        transfer.Transfer(m_CharacterRects, "m_CharacterRects", kMetaHidden);
    transfer.Transfer(m_Texture, "m_Texture", kMetaHidden);
    transfer.Transfer(m_KerningValues, "m_KerningValues", kMetaHidden);
    transfer.Transfer(m_GridFont, "m_GridFont", kMetaHidden);
    transfer.Align();
    transfer.Transfer(m_FontData, "m_FontData", kMetaHidden);
    // Stored as a float but held as an int, hence the temporary. Writing leaves m_FontSize
    // untouched; reading converts back with saturation.
    float fontSize = float(m_FontSize);
    transfer.Transfer(fontSize, "m_FontSize", kMetaHidden);
    if constexpr (TransferFunction::IsReading())
        m_FontSize = SaturateToInt(fontSize);
    transfer.Transfer(m_Ascent, "m_Ascent", kMetaHidden);
    transfer.Transfer(m_DefaultStyle, "m_DefaultStyle", kMetaHidden);
    transfer.Transfer(m_FontNames, "m_FontNames", kMetaHidden);
}

// Restores the layout defaults alone. The grid flag, font size, texture, names and glyph list keep
// their values.
void Font::Reset()
{
    Super::Reset();
    m_Kerning = 1;
    m_AsciiStartOffset = 0;
    m_LineSpacing = 0.1F;
    m_ConvertCase = 0;
    m_FontCountX = 16;
    m_FontCountY = 16;
}

// Rebuilds everything that is derived from the stored fields, so it has to run after they change
// through loading. The steps are ordered: bad grids are emptied first, then the lookups are built,
// and a dynamic font then opens its faces and starts with an empty cache.
void Font::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    if (m_GridFont && !HasUsableGrid())
    {
        ErrorStringAt("Font '" + GetName() + "' is a grid font with " + std::to_string(m_FontCountX) + " x " +
                          std::to_string(m_FontCountY) + " cells; it shows no characters",
                      kFontFile, __LINE__, GetInstanceID());
        m_CharacterRects.clear();
    }
    // Keys are rebased by the start offset exactly as ConvertCharacterToIndex does, so
    // GetCharacterWidth can search by index. With an offset of 32, character 65 is filed under 33.
    // emplace keeps the first factor when a character is listed twice.
    m_CharacterAdvanceFactors.clear();
    for (const auto& [character, factor] : m_PerCharacterKerning)
        m_CharacterAdvanceFactors.emplace(uint32_t(character) - uint32_t(m_AsciiStartOffset), factor);
    RebuildCharacterLookup();
    if (IsDynamic())
    {
        // The fallback name must be in place before SetupDynamicFont, which passes the names to
        // the rasteriser.
        if (m_FontNames.empty())
        {
            ErrorStringAt("Font does not contain font names!", kFontFile, __LINE__, GetInstanceID());
            m_FontNames.push_back("Arial");
        }
        SetupDynamicFont();
        ResetCachedTexture();
    }
    if ((mode & kAwakeDidLoadFromDisk) == 0)
        ApplyToAllTextMeshes();
}

void Font::SetTextMeshRefresh(int classID, void (*refresh)(Object& textMesh))
{
    g_TextMeshClassID = classID;
    g_RefreshTextMesh = refresh;
}

void Font::SetTextLayoutsFlush(void (*flush)()) { g_FlushTextLayouts = flush; }

// Collects the IDs first and refreshes afterwards. Does nothing until a refresh function has been
// installed.
void Font::ApplyToAllTextMeshes()
{
    if (g_RefreshTextMesh == nullptr)
        return;
    std::vector<int> ids;
    Object::FindAllDerivedObjects(g_TextMeshClassID, &ids, false);
    // A refresh may load or destroy objects: each text mesh is found again by its ID.
    for (const int id : ids)
        if (Object* textMesh = FindLoadedObjectByInstanceID(id))
            g_RefreshTextMesh(*textMesh);
}

// Leaves m_Faces null when there is no rasteriser or no readable face. The methods that use the
// faces test for that, so such a font reports no characters and gets no new kerning. Clearing the
// asked pairs lets the new faces be queried again; the pair table itself is kept, because it may
// hold stored entries.
void Font::SetupDynamicFont()
{
    m_Faces.reset();
    m_KerningAsked.clear();
    if (g_Rasterizer == nullptr)
    {
        ErrorStringAt("Dynamic Font Rendering is not supported on this platform!", kFontFile, __LINE__,
                      GetInstanceID());
        return;
    }
    m_Faces = g_Rasterizer->OpenFaces(m_FontData, m_FontNames);
    if (m_Faces == nullptr)
        ErrorStringAt("Font '" + GetName() + "' has no face that can be read; it shows no characters", kFontFile,
                      __LINE__, GetInstanceID());
}

// Both metrics are measured at m_FontSize, which is the size GetLineSpacing scales from, so the
// font size has to be set before this call.
bool Font::TakeLineMetricsFromFaces()
{
    float ascender = 0, lineHeight = 0;
    if (m_Faces == nullptr || !m_Faces->GetLineMetrics(m_FontSize, ascender, lineHeight))
        return false;
    m_Ascent = ascender;
    m_LineSpacing = lineHeight;
    return true;
}

bool Font::FaceHasCharacter(int character) const { return m_Faces != nullptr && m_Faces->HasCharacter(character); }

// Records the size without touching the texture; the next ResetCachedTexture applies it. Until
// then WriteGlyphTexels drops bitmaps if the texture's dimensions differ.
void Font::SetCacheTextureSize(unsigned int width, unsigned int height)
{
    m_TexWidth = width;
    m_TexHeight = height;
}

Texture2D* Font::GetCacheTexture() const
{
    Texture* texture = m_Texture;
    if (texture == nullptr)
        return nullptr;
    Texture2D* texture2D = dynamic_object_cast<Texture2D>(texture);
    if (texture2D == nullptr)
        ErrorStringAt("Font '" + GetName() + "' is dynamic, but its texture is not a Texture2D", kFontFile, __LINE__,
                      GetInstanceID());
    return texture2D;
}

// The bounds are summed in 64 bits so that a large coordinate cannot overflow. The overlap
// comparisons are strict, so rectangles may touch: one spanning x 0 to 10 leaves x = 10 free. The
// cost grows with the number of glyphs placed.
bool Font::IsRectFree(const GlyphTextureRect& r) const
{
    if (r.x < 0 || r.y < 0 || int64_t(r.x) + r.width > int64_t(m_TexWidth) ||
        int64_t(r.y) + r.height > int64_t(m_TexHeight))
        return false;
    for (const GlyphTextureRect& b : m_UsedRects)
        if (r.x < b.x + b.width && b.x < r.x + r.width && r.y < b.y + b.height && b.y < r.y + r.height)
            return false;
    return true;
}

// The glyph list and the lookups are emptied before anything can fail, so a false result still
// means that the cached glyphs are gone.
bool Font::ResetCachedTexture()
{
    m_CharacterRects.clear();
    RebuildCharacterLookup();
    // Reached by growth past the limit: 4096 x 4096 becomes 4096 x 8192, is refused here, and both
    // sides go back to 4096 for later attempts.
    if (m_TexWidth > kMaxCacheTextureSize || m_TexHeight > kMaxCacheTextureSize)
    {
        ErrorStringAt("Failed to generate dynamic font texture, because all the needed characters do not fit onto a "
                      "single texture. Try using less text or a smaller font size.",
                      kFontFile, __LINE__, GetInstanceID());
        m_TexWidth = m_TexHeight = kMaxCacheTextureSize;
        return false;
    }
    Texture2D* texture = GetCacheTexture();
    if (texture == nullptr)
        return false;
    texture->SetIsUnreloadable(true);
    // Glyphs are written into the texture's copy one byte per texel, so the copy stays.
    texture->SetIsReadable(true);
    const int width = int(m_TexWidth), height = int(m_TexHeight);
    // Storage is reallocated only if its size, format, mip maps or image count differ from what
    // the packer needs. The memset below relies on exactly one byte per texel.
    if (texture->GetDataWidth() != width || texture->GetDataHeight() != height ||
        texture->GetTextureFormat() != kTexFormatAlpha8 || texture->HasMipMap() || texture->GetImageCount() != 1 ||
        texture->GetRawImageData() == nullptr)
        if (!texture->InitTexture(width, height, kTexFormatAlpha8, 0, 1) || texture->GetRawImageData() == nullptr)
            return false;
    std::memset(texture->GetRawImageData(), 0, size_t(width) * size_t(height));
    texture->UpdateImageData();
    // The cleared image has just been sent whole, so nothing is pending.
    m_TexelsChanged = false;
    m_UsedRects.clear();
    m_FreeCorners.clear();
    m_FreeCorners.insert({ 0, 0 });
    // Clearing the set invalidated the old iterator, so the scan position must be taken anew after
    // the first corner is inserted.
    m_ScanPosition = m_FreeCorners.begin();
    // The cached layouts hold texture coordinates of glyphs that are gone.
    if (g_FlushTextLayouts != nullptr)
        g_FlushTextLayouts();
    return true;
}

// Expects tightly packed rows, with a stride equal to width, and a rectangle that IsRectFree has
// accepted; the copy below does no bounds check of its own.
void Font::WriteGlyphTexels(const uint8_t* data, int x, int y, int width, int height)
{
    // A texture resized or refilled behind the cache's back since the reset takes no texels.
    Texture2D* texture = GetCacheTexture();
    if (texture == nullptr || texture->GetRawImageData() == nullptr || texture->GetDataWidth() != int(m_TexWidth) ||
        texture->GetDataHeight() != int(m_TexHeight) || texture->GetTextureFormat() != kTexFormatAlpha8)
        return;
    // The bitmap's first row is the glyph's top; it goes to row y, which the texture rectangle's
    // negative height turns into the top of the quad.
    uint8_t* texels = texture->GetRawImageData();
    // Each row lands at (y + row) * texture width + x. For x = 5, y = 2 and a texture 256 wide,
    // row 1 starts at byte 3 * 256 + 5 = 773.
    for (int row = 0; row < height; ++row)
        std::memcpy(texels + (size_t(y) + size_t(row)) * m_TexWidth + size_t(x), data + size_t(row) * size_t(width),
                    size_t(width));
    // A texture the device already holds at this size takes the glyph's rectangle alone; one not yet
    // sent, or scaled to a power of two on the way, is sent whole when the text is cached.
    TextureDevice* device = GetTextureDevice();
    // Once one glyph has set m_TexelsChanged, later ones skip their own upload, because the whole
    // texture is going to be sent anyway.
    if (device != nullptr && !m_TexelsChanged && texture->IsUploaded() && texture->GetGLWidth() == int(m_TexWidth) &&
        texture->GetGLHeight() == int(m_TexHeight))
        device->UploadTextureSubImage2D(texture->GetTextureID(), data, x, y, width, height, kTexFormatAlpha8);
    else
        m_TexelsChanged = true;
}

// Renders the glyph, lays it out for packing, finds a free corner and records the result. A glyph
// that cannot be rendered is still recorded with an empty bitmap and occupies just its padding, so
// that HasCharacterInTexture finds it and it is not rendered again for each text.
bool Font::AddCharacterToTexture(int character, int size, int style)
{
    GlyphBitmap bitmap;
    // Size 0 is resolved for rendering alone; the entry is filed under the size that was passed
    // in. Likewise the default style is merged into the rendering but not into the key.
    const int pixelSize = size != 0 ? size : m_FontSize;
    if (m_Faces == nullptr || !m_Faces->RenderGlyph(character, pixelSize, style | int(m_DefaultStyle), bitmap))
        bitmap = GlyphBitmap();
    int width = bitmap.data != nullptr ? bitmap.width : 0;
    int height = bitmap.data != nullptr ? bitmap.height : 0;
    const uint8_t* data = bitmap.data;
    bool flipped = false;
    if (width > height)
    {
        // Wide glyphs lie on their side, so that glyphs pack as columns of similar widths.
        m_GlyphScratch.resize(size_t(width) * size_t(height));
        // Mirrors the bitmap across its anti-diagonal: source (x, y) goes to column height - 1 -
        // y, row width - 1 - x. For a 3 x 2 glyph, (0, 0) goes to byte 2 * 2 + 1 = 5, the last
        // one, and (2, 1) goes to byte 0. The flipped flag tells users of the quad to undo this.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                m_GlyphScratch[size_t(width - 1 - x) * size_t(height) + size_t(height - 1 - y)] =
                    data[size_t(y) * size_t(bitmap.pitch) + size_t(x)];
        data = m_GlyphScratch.data();
        std::swap(width, height);
        flipped = true;
    }
    else if (data != nullptr && bitmap.pitch > width)
    {
        // Drops the padding at the end of each source row, since WriteGlyphTexels steps through
        // the data by width.
        m_GlyphScratch.resize(size_t(width) * size_t(height));
        for (int y = 0; y < height; ++y)
            std::memcpy(&m_GlyphScratch[size_t(y) * size_t(width)], data + size_t(y) * size_t(bitmap.pitch),
                        size_t(width));
        data = m_GlyphScratch.data();
    }

    // The first pass resumes after the corner used last, which avoids retrying corners that were
    // recently too tight. The second starts from the beginning. If the first pass already began
    // there, every corner has been tried and the glyph does not fit.
    for (int pass = 0; pass < 2; ++pass)
    {
        for (auto corner = m_ScanPosition; corner != m_FreeCorners.end(); ++corner)
        {
            // The padding lies to the right of the bitmap and in the rows after it. Those texels
            // stay zero and keep neighbouring glyphs apart.
            GlyphTextureRect r { corner->first, corner->second, width + m_GlyphPadding, height + m_GlyphPadding };
            if (!IsRectFree(r))
                continue;
            // Slides the rectangle left and then towards row 0, a texel at a time while it stays
            // free, to close gaps that the corners alone would leave.
            for (GlyphTextureRect left = { r.x - 1, r.y, r.width, r.height }; r.x >= 1 && IsRectFree(left); --left.x)
                r = left;
            for (GlyphTextureRect up = { r.x, r.y - 1, r.width, r.height }; r.y >= 1 && IsRectFree(up); --up.y)
                r = up;
            if (data != nullptr && width > 0 && height > 0)
                WriteGlyphTexels(data, r.x, r.y, width, height);
            m_UsedRects.push_back(r);
            // The next iterator has to be taken before the erase, which invalidates the current
            // one. Other set iterators survive both the erase and the inserts.
            m_ScanPosition = std::next(corner);
            m_FreeCorners.erase(corner);
            // The new corners come from the final position after sliding. On an empty texture, a
            // 10 x 12 glyph with padding 1 occupies (0, 0, 11, 13) and opens corners (11, 0) and
            // (0, 13).
            m_FreeCorners.insert({ r.x + r.width, r.y });
            m_FreeCorners.insert({ r.x, r.y + r.height });
            const float textureWidth = float(m_TexWidth), textureHeight = float(m_TexHeight);
            // Covers the bitmap without its padding. A 10 x 12 glyph at (0, 0) in a 256 x 256
            // texture gets y = 12 / 256 = 0.046875 and height -0.046875.
            const Rectf uv(float(r.x) / textureWidth, float(height + r.y) / textureHeight, float(width) / textureWidth,
                           -(float(height) / textureHeight));
            AddCharacterInfoEntry(uv, bitmap.vert, bitmap.advance, character, flipped, size, style);
            return true;
        }
        if (m_ScanPosition == m_FreeCorners.begin())
            return false;
        m_ScanPosition = m_FreeCorners.begin();
    }
    return false;
}

// Adds to the glyph list and to the lookup, which must stay in step: a repack reads the list,
// while drawing reads the lookup.
void Font::AddCharacterInfoEntry(const Rectf& uv, const Rectf& vert, float advance, int character, bool flipped,
                                 int size, int style)
{
    CharacterInfo info;
    // Matches ConvertCharacterToIndex, which leaves the case alone for dynamic fonts.
    // CacheFontForText adds the offset back to recover the character.
    info.index = uint32_t(character) - uint32_t(m_AsciiStartOffset);
    info.uv = uv;
    info.vert = vert;
    info.width = advance;
    // The font's own size is filed as 0, as ApplyOverrides does with requests; otherwise the glyph
    // would be stored under a key that no lookup asks for.
    info.size = size == m_FontSize ? 0 : size;
    info.style = style;
    info.flipped = flipped;
    m_CharacterRects.push_back(info);
    AddCharacterToLookup(info);
}

void Font::SetFontCount(int columns, int rows)
{
    m_FontCountX = columns;
    m_FontCountY = rows;
}

// Yields the key for every glyph lookup. With kUpperCase and an offset of 32, 'a' (97) becomes 'A'
// (65) and then index 33.
uint32_t Font::ConvertCharacterToIndex(int character) const
{
    int code = character;
    if (m_ConvertCase == kUpperCase || m_ConvertCase == kLowerCase)
    {
        int8_t byte = int8_t(uint8_t(character));
        if (m_ConvertCase == kUpperCase && byte >= 97 && byte <= 122)
            byte = int8_t(byte & ~0x20);
        else if (m_ConvertCase == kLowerCase && byte >= 65 && byte <= 90)
            byte = int8_t(byte | 0x20);
        code = byte;
    }
    // Unsigned, so a stored offset far outside the character range wraps to an index no table has.
    return uint32_t(code) - uint32_t(m_AsciiStartOffset);
}

// Maps the font's own size to 0 so that both ways of asking reach the same entry: on a size 16
// font, 16 and 0 are equal. This comes before the error check, so naming the own size explicitly
// is no override.
void Font::ApplyOverrides(int& size, int& style) const
{
    if (size == m_FontSize)
        size = 0;
    if (IsDynamic() || (size == 0 && style == 0))
        return;
    ErrorStringAt("Font size and style overrides are only supported for dynamic fonts.", kFontFile, __LINE__,
                  GetInstanceID());
    size = 0;
    style = 0;
}

// Expects size and style already normalised by ApplyOverrides. For an index up to 255 at size 0
// and style 0 the result is not null even if the glyph is missing: the slot then holds a default
// entry with zero width. Other keys give null when absent. The pointer is valid until the lookup
// changes.
const CharacterInfo* Font::FindCharacter(uint32_t index, int size, int style) const
{
    if (index <= 255 && size == 0 && style == 0)
        return &m_AsciiCharacters[index];
    auto found =
        std::lower_bound(m_SortedCharacters.begin(), m_SortedCharacters.end(), index,
                         [size, style](const CharacterInfo& a, uint32_t i) { return LessKey(a, i, size, style); });
    if (found == m_SortedCharacters.end() || found->index != index || found->size != size || found->style != style)
        return nullptr;
    return &*found;
}

void Font::GetCharacterRenderInfo(int character, int size, int style, Rectf& vert, Rectf& uv, bool& flipped)
{
    const uint32_t index = ConvertCharacterToIndex(character);
    flipped = false;
    if (m_GridFont)
    {
        vert = Rectf(0, 0, 1, -1);
        if (!HasUsableGrid())
        {
            uv = Rectf();
            return;
        }
        // Cells count from the top left, while v runs upwards. In a 16 x 16 grid, index 33 is
        // column 1, row 2: u = 0.0625, top = 1 - 2 / 16 = 0.875, so uv.y = 0.8125 with both
        // extents 0.0625.
        const int column = int16_t(index % uint32_t(m_FontCountX));
        const int row = int16_t(index / uint32_t(m_FontCountX));
        const float u = float(column) / float(m_FontCountX);
        const float top = 1.0F - float(row) / float(m_FontCountY);
        uv.x = u;
        uv.y = top - 1.0F / float(m_FontCountY);
        uv.width = (u + 1.0F / float(m_FontCountX)) - u;
        uv.height = top - uv.y;
        return;
    }
    ApplyOverrides(size, style);
    const CharacterInfo* info = FindCharacter(index, size, style);
    if (info == nullptr)
    {
        vert = Rectf();
        uv = Rectf();
        return;
    }
    vert = info->vert;
    uv = info->uv;
    flipped = info->flipped;
}

// Grid fonts advance by m_Kerning, scaled by the character's own factor if it has one. Other fonts
// scale the stored advance by m_Kerning, and a missing glyph advances by 0.
float Font::GetCharacterWidth(int character, int size, int style)
{
    const uint32_t index = ConvertCharacterToIndex(character);
    if (m_GridFont)
    {
        auto factor = m_CharacterAdvanceFactors.find(index);
        return factor != m_CharacterAdvanceFactors.end() ? factor->second * m_Kerning : m_Kerning;
    }
    ApplyOverrides(size, style);
    const CharacterInfo* info = FindCharacter(index, size, style);
    return info != nullptr ? info->width * m_Kerning : 0.0F;
}

// A grid font can give the tab (9) its own advance factor; other fonts use the width of a space
// (32).
float Font::GetTabWidth() { return GetCharacterWidth(m_GridFont ? 9 : 32); }

float Font::GetLineSpacing(int size) const
{
    // A font size of 0 would divide by zero below, so the stored spacing is returned unscaled.
    // Otherwise it scales linearly: spacing 20 at font size 16 gives 30 for size 24.
    if (size == 0 || m_FontSize == 0)
        return m_LineSpacing;
    return float(size) * m_LineSpacing / float(m_FontSize);
}

Texture* Font::GetTexture() const { return m_Texture; }

void Font::SetTexture(Texture* texture) { m_Texture = texture; }

Material* Font::GetMaterial() const { return m_DefaultMaterial; }

void Font::SetMaterial(Material* material) { m_DefaultMaterial = material; }

// The reciprocal of a cell's width in texels: a texture 256 wide with 16 columns gives 1 / 16 =
// 0.0625. Fonts without a grid, and grids without a texture or with cells narrower than one texel,
// give 1.
float Font::GetCellPixelScale() const
{
    if (!m_GridFont)
        return 1.0F;
    const Texture* texture = m_Texture;
    if (texture == nullptr)
    {
        ZudiziDer::FastPropertyName mainTexture;
        mainTexture.Init("_MainTex");
        const Material* material = m_DefaultMaterial;
        texture = material != nullptr ? material->GetTexture(mainTexture) : nullptr;
    }
    if (texture == nullptr)
    {
        ErrorStringAt("Unable to find texture for font", kFontFile, __LINE__, GetInstanceID());
        return 1.0F;
    }
    const int cell = HasUsableGrid() ? texture->GetDataWidth() / m_FontCountX : 0;
    return cell > 0 ? 1.0F / float(cell) : 1.0F;
}

bool Font::HasCharacterInTexture(int character, int size, int style)
{
    const uint32_t index = ConvertCharacterToIndex(character);
    // The cell count is computed in 64 bits because columns times rows can exceed 32.
    if (m_GridFont)
        return HasUsableGrid() && uint64_t(index) < uint64_t(m_FontCountX) * uint64_t(m_FontCountY);
    ApplyOverrides(size, style);
    // A cached glyph of no advance is still cached: asking again would add it once per text.
    if (index <= 255 && size == 0 && style == 0)
        return m_AsciiCharacters[index].width != 0.0F ||
               (IsDynamic() && m_AsciiCharacters[index].index != CharacterInfo().index);
    return FindCharacter(index, size, style) != nullptr;
}

// A dynamic font answers from its faces, whether or not the glyph is cached yet, so size and style
// play no part.
bool Font::HasCharacter(int character, int size, int style)
{
    if (IsDynamic())
        return FaceHasCharacter(character);
    return HasCharacterInTexture(character, size, style);
}

bool Font::CacheFontForText(const uint16_t* text, int length, int size, int style)
{
    if (!IsDynamic())
        return true;
    if (GetCacheTexture() == nullptr && !ResetCachedTexture())
        return false;
    struct Request
    {
        int character, size, style;
    };
    std::vector<Request> work;
    work.reserve(size_t(std::max(length, 0)));
    // The text's own characters come first in the list. Repeated ones cost little: once the first
    // is cached, the rest are skipped by HasCharacterInTexture.
    for (int i = 0; i < length; ++i)
        work.push_back({ text[i], size, style });
    bool repacked = false;
    for (size_t i = 0; i < work.size(); ++i)
    {
        const Request r = work[i];
        if (!FaceHasCharacter(r.character) || HasCharacterInTexture(r.character, r.size, r.style) ||
            AddCharacterToTexture(r.character, r.size, r.style))
            continue;
        if (!repacked)
        {
            // Packed anew together with the text, the glyphs cached so far may fit after all.
            for (const CharacterInfo& info : m_CharacterRects)
                work.push_back({ int(info.index + uint32_t(m_AsciiStartOffset)), info.size, info.style });
            repacked = true;
        }
        else if (m_TexWidth < m_TexHeight)
            m_TexWidth *= 2;
        else
            m_TexHeight *= 2;
        if (!ResetCachedTexture())
            return false;
        // The loop's increment wraps this to 0, so the whole list is placed again in the emptied
        // texture.
        i = size_t(-1);
    }
    CacheKerningForText(text, length);
    if (m_TexelsChanged)
    {
        if (Texture2D* texture = GetCacheTexture())
            texture->UpdateImageDataDontTouchMipmap();
        m_TexelsChanged = false;
    }
    // Repacking moves glyphs, so meshes built earlier hold outdated texture coordinates. They are
    // refreshed after the texels have been sent.
    if (repacked)
        ApplyToAllTextMeshes();
    return true;
}

// Queries the faces at m_FontSize, whatever size the text was cached at. Texts shorter than two
// units have no pairs.
void Font::CacheKerningForText(const uint16_t* text, int length)
{
    if (m_Faces == nullptr)
        return;
    for (int i = 1; i < length; ++i)
    {
        const uint16_t previous = text[i - 1], current = text[i];
        // Both units share one key: 'A' (65) followed by 'V' (86) gives 65 * 65536 + 86 = 4259926.
        // A pair already asked about, or already in the table, is skipped, so stored values take
        // precedence over those of the faces.
        if (!m_KerningAsked.insert(uint32_t(previous) << 16 | current).second ||
            m_KerningValues.Find(previous, current) != nullptr)
            continue;
        const float extra = m_Faces->GetKerning(previous, current, m_FontSize);
        if (extra == 0.0F || !std::isfinite(extra))
            continue;
        const KerningPair entry { { previous, current }, extra };
        // Inserted at its sorted position, because KerningValues::Find bisects.
        m_KerningValues.insert(std::lower_bound(m_KerningValues.begin(), m_KerningValues.end(), entry,
                                                [](const KerningPair& a, const KerningPair& b) {
                                                    return a.first < b.first;
                                                }),
                               entry);
    }
}

void Font::SetFontNames(const std::vector<std::string>& names)
{
    if (!IsDynamic())
    {
        ErrorStringAt("Font.names can only be set for dynamic fonts.", kFontFile, __LINE__, GetInstanceID());
        return;
    }
    m_FontNames = names;
    m_Faces.reset();
    // Other faces kern other pairs.
    m_KerningValues.clear();
    // Opens the new faces before the cache is emptied of glyphs rendered from the old ones. Later
    // caching calls then render from the new faces.
    SetupDynamicFont();
    ResetCachedTexture();
}

// The condition must match the one in FindCharacter, or entries would be filed where they are not
// looked for. Duplicates differ by destination: in the table the last one wins, in the sorted
// vector the first one stays.
void Font::AddCharacterToLookup(const CharacterInfo& info)
{
    if (info.index <= 255 && info.size == 0 && info.style == 0)
    {
        m_AsciiCharacters[info.index] = info;
        return;
    }
    auto at = std::lower_bound(m_SortedCharacters.begin(), m_SortedCharacters.end(), info,
                               [](const CharacterInfo& a, const CharacterInfo& b) {
                                   return LessKey(a, b.index, b.size, b.style);
                               });
    if (at == m_SortedCharacters.end() || LessKey(info, at->index, at->size, at->style))
        m_SortedCharacters.insert(at, info);
}

void Font::RebuildCharacterLookup()
{
    // Default entries carry the "not set" index, which HasCharacterInTexture uses to tell an empty
    // slot from a cached glyph of zero width.
    m_AsciiCharacters.fill(CharacterInfo());
    m_SortedCharacters.clear();
    for (size_t i = 0; i < m_CharacterRects.size(); ++i)
    {
        // An entry without an index takes its position in the list, so the third one becomes index
        // 2. The value is written back to the list and so persists.
        if (m_CharacterRects[i].index == 0xFFFFFFFF)
            m_CharacterRects[i].index = uint32_t(i);
        AddCharacterToLookup(m_CharacterRects[i]);
    }
}
