// Arbitrary bytes as the font file of a dynamic font, opened and rendered by FreeType: the glyphs of
// a text are cached at several sizes and in every style, which packs, turns and uploads their
// bitmaps and may grow the texture, then the text is kerned and laid out. No input may crash, hang
// or read outside a buffer.
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/Filters/Misc/FontRasterizer.h"
#include "Runtime/Filters/Misc/FreeTypeRasterizer.h"
#include "Runtime/Filters/Misc/TextMeshGenerator.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/TestSupport/ObjectModel/ObjectModelStartup.h"
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace
{
    // Only the bytes may give a face: the system's fonts found by name are not what is searched.
    class FontFileRasterizer : public FontRasterizer
    {
    public:
        std::unique_ptr<FontFaces> OpenFaces(const std::vector<char>& fontData,
                                             const std::vector<std::string>&) override
        {
            return GetFreeTypeRasterizer().OpenFaces(fontData, {});
        }
    };
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Faces that cannot be read are reported on the console, which would only slow the search.
    if (!std::freopen("/dev/null", "w", stdout))
        return 1;
    StartObjectModel();
    static FontFileRasterizer rasterizer;
    SetFontRasterizer(&rasterizer);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Texture2D* texture = ProduceTyped<Texture2D>();
    texture->Reset();
    texture->AwakeAfterLoad(kAwakeDefault);
    Font* font = ProduceTyped<Font>();
    font->Reset();
    font->SetGridFont(false);
    font->SetConvertCase(Font::kDynamicFont);
    font->SetFontSize(16);
    font->SetTexture(texture);
    font->SetFontData(std::vector<char>(data, data + size));
    font->AwakeAfterLoad(kAwakeDidLoadFromDisk);

    const uint16_t text[] = { 'A', 'V', 'o', ' ', 'W', '\t', 'g', 0xE9, 0x416, '\n', 0x20AC, 'A', 'V' };
    const int count = int(sizeof(text) / sizeof(text[0]));
    for (const int fontSize : { 0, 1, 9, 40 })
        for (int style = 0; style < 4; ++style)
        {
            font->CacheFontForText(text, count, fontSize, style);
            font->GetCharacterWidth('A', fontSize, style);
        }
    font->HasCharacter('o');
    font->GetKerningValues().Find('A', 'V');

    TextMeshGenerator generator;
    generator.SetFont(font);
    generator.SetText(text, size_t(count));
    generator.SetFontSize(9);
    generator.SetFontStyle(3);
    generator.SetAnchor(4);
    generator.SetPixelSnapping(true);
    generator.SetLineSpacing(1);
    generator.SetTabWidth(font->GetTabWidth() * 4);
    generator.CacheFont();
    std::vector<uint8_t> vertices(size_t(count) * 4 * TextMeshGenerator::kVertexStride);
    std::vector<uint16_t> indices(size_t(count) * 6);
    int vertexCount = 0, indexCount = 0;
    generator.Generate(vertices.data(), indices.data(), vertexCount, indexCount);

    Object::DestroyAndUnregister(font);
    Object::DestroyAndUnregister(texture);
    return 0;
}
