#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Serialize/MathTransfer.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Utilities/LogAssert.h"
#include "External/zudizider/Library/FastPropertyName.h"
#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
    const char kSourceFile[] = "Runtime/Filters/Misc/Font.cpp";

    int g_TextMeshClassID = 0;
    void (*g_RefreshTextMesh)(Object&) = nullptr;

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
        if (value >= float(std::numeric_limits<int>::max()))
            return std::numeric_limits<int>::max();
        if (value <= float(std::numeric_limits<int>::min()))
            return std::numeric_limits<int>::min();
        return int(value);
    }
}

IMPLEMENT_CLASS(Font)
IMPLEMENT_OBJECT_SERIALIZE(Font)

template<class TransferFunction>
void CharacterInfo::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(2);
    transfer.Transfer(index, "index");
    transfer.Transfer(uv, "uv");
    transfer.Transfer(vert, "vert");
    transfer.Transfer(width, "width");
}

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
    float fontSize = float(m_FontSize);
    transfer.Transfer(fontSize, "m_FontSize", kMetaHidden);
    if constexpr (TransferFunction::IsReading())
        m_FontSize = SaturateToInt(fontSize);
    transfer.Transfer(m_Ascent, "m_Ascent", kMetaHidden);
    transfer.Transfer(m_DefaultStyle, "m_DefaultStyle", kMetaHidden);
    transfer.Transfer(m_FontNames, "m_FontNames", kMetaHidden);
}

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

void Font::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    if (m_GridFont && !HasUsableGrid())
    {
        ErrorStringAt("Font '" + GetName() + "' is a grid font with " + std::to_string(m_FontCountX) + " x " +
                          std::to_string(m_FontCountY) + " cells; it shows no characters",
                      kSourceFile, __LINE__, GetInstanceID());
        m_CharacterRects.clear();
    }
    m_CharacterAdvanceFactors.clear();
    for (const auto& [character, factor] : m_PerCharacterKerning)
        m_CharacterAdvanceFactors.emplace(uint32_t(character) - uint32_t(m_AsciiStartOffset), factor);
    RebuildCharacterLookup();
    if (IsDynamic())
    {
        if (m_FontNames.empty())
        {
            ErrorStringAt("Font does not contain font names!", kSourceFile, __LINE__, GetInstanceID());
            m_FontNames.push_back("Arial");
        }
        SetupDynamicFont();
    }
    if ((mode & kAwakeDidLoadFromDisk) == 0)
        ApplyToAllTextMeshes();
}

void Font::SetTextMeshRefresh(int classID, void (*refresh)(Object& textMesh))
{
    g_TextMeshClassID = classID;
    g_RefreshTextMesh = refresh;
}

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

void Font::SetupDynamicFont()
{
    ErrorStringAt("Dynamic Font Rendering is not supported on this platform!", kSourceFile, __LINE__, GetInstanceID());
}

void Font::SetFontCount(int columns, int rows)
{
    m_FontCountX = columns;
    m_FontCountY = rows;
}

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

void Font::ApplyOverrides(int& size, int& style) const
{
    if (size == m_FontSize)
        size = 0;
    if (IsDynamic() || (size == 0 && style == 0))
        return;
    ErrorStringAt("Font size and style overrides are only supported for dynamic fonts.", kSourceFile, __LINE__,
                  GetInstanceID());
    size = 0;
    style = 0;
}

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

float Font::GetTabWidth() { return GetCharacterWidth(m_GridFont ? 9 : 32); }

float Font::GetLineSpacing(int size) const
{
    if (size == 0 || m_FontSize == 0)
        return m_LineSpacing;
    return float(size) * m_LineSpacing / float(m_FontSize);
}

Texture* Font::GetTexture() const { return m_Texture; }

void Font::SetTexture(Texture* texture) { m_Texture = texture; }

Material* Font::GetMaterial() const { return m_DefaultMaterial; }

void Font::SetMaterial(Material* material) { m_DefaultMaterial = material; }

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
        ErrorStringAt("Unable to find texture for font", kSourceFile, __LINE__, GetInstanceID());
        return 1.0F;
    }
    const int cell = HasUsableGrid() ? texture->GetDataWidth() / m_FontCountX : 0;
    return cell > 0 ? 1.0F / float(cell) : 1.0F;
}

bool Font::HasCharacterInTexture(int character, int size, int style)
{
    const uint32_t index = ConvertCharacterToIndex(character);
    if (m_GridFont)
        return HasUsableGrid() && uint64_t(index) < uint64_t(m_FontCountX) * uint64_t(m_FontCountY);
    ApplyOverrides(size, style);
    if (index <= 255 && size == 0 && style == 0 && m_AsciiCharacters[index].width != 0.0F)
        return true;
    if (index <= 255 && size == 0 && style == 0)
        return false;
    return FindCharacter(index, size, style) != nullptr;
}

bool Font::HasCharacter(int character, int size, int style)
{
    // No rasteriser here: a dynamic font's face has no glyph.
    if (IsDynamic())
        return false;
    return HasCharacterInTexture(character, size, style);
}

bool Font::CacheFontForText(const uint16_t*, int, int, int) { return true; }

void Font::SetFontNames(const std::vector<std::string>& names)
{
    if (!IsDynamic())
    {
        ErrorStringAt("Font.names can only be set for dynamic fonts.", kSourceFile, __LINE__, GetInstanceID());
        return;
    }
    m_FontNames = names;
    SetupDynamicFont();
}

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
    m_AsciiCharacters.fill(CharacterInfo());
    m_SortedCharacters.clear();
    for (size_t i = 0; i < m_CharacterRects.size(); ++i)
    {
        if (m_CharacterRects[i].index == 0xFFFFFFFF)
            m_CharacterRects[i].index = uint32_t(i);
        AddCharacterToLookup(m_CharacterRects[i]);
    }
}
