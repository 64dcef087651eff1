// Arbitrary bytes as a font's stored form, read into a fresh font; whatever loads is then used as
// text layout uses a font: glyph lookups, advances, kerning and a laid-out string, and a write. No
// input may crash, hang or read outside a buffer.
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/Filters/Misc/TextMeshGenerator.h"
#include "Runtime/Serialize/MemoryCacher.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/TestSupport/ObjectModel/ObjectModelStartup.h"
#include <cstdio>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Damaged fonts are reported on the console, which would only slow the search.
    if (!std::freopen("/dev/null", "w", stdout))
        return 1;
    StartObjectModel();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    dynamic_array<uint8_t> bytes;
    bytes.resize_uninitialized(size);
    std::copy(data, data + size, bytes.begin());
    Font* font = ProduceTyped<Font>();
    font->Reset();
    {
        MemoryCacheReader reader(bytes);
        BinaryReadTransfer transfer(kTransferFromFile);
        transfer.SetupRead(reader, 0, bytes.size());
        font->VirtualRedirectTransfer(transfer);
    }
    font->AwakeAfterLoad(kAwakeDidLoadFromDisk);

    for (int c = 0; c < 300; ++c)
    {
        Rectf vert, uv;
        bool flipped;
        font->GetCharacterRenderInfo(c, 0, 0, vert, uv, flipped);
        font->GetCharacterWidth(c);
        font->HasCharacter(c);
    }
    font->GetLineSpacing(24);
    font->GetCellPixelScale();
    font->GetKerningValues().Find('A', 'V');

    TextMeshGenerator generator;
    generator.SetFont(font);
    generator.SetText("AV\tTo a\nq\xc5\x81V");
    generator.SetAnchor(4);
    generator.SetAlignment(2);
    generator.SetLineSpacing(1);
    generator.SetTabWidth(font->GetTabWidth() * 4);
    generator.SetPixelSnapping(true);
    const size_t units = generator.GetText().size();
    std::vector<uint8_t> vertices(units * 4 * TextMeshGenerator::kVertexStride);
    std::vector<uint16_t> indices(units * 6);
    int vertexCount = 0, indexCount = 0;
    generator.Generate(vertices.data(), indices.data(), vertexCount, indexCount);

    dynamic_array<uint8_t> written;
    {
        MemoryCacheWriter writer(written);
        BinaryWriteTransfer transfer;
        transfer.SetupWrite(writer);
        font->VirtualRedirectTransfer(transfer);
        transfer.CompleteWriting();
    }
    Object::DestroyAndUnregister(font);
    return 0;
}
