// Arbitrary bytes loaded into a texture as a script's image download would be: JPEG, else PNG,
// else the placeholder. No input may crash, read out of bounds or leave the texture's sizes
// disagreeing with its data.
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/TestSupport/ObjectModel/ObjectModelStartup.h"
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Oversized pictures are reported on the console, which would only slow the search.
    if (!std::freopen("/dev/null", "w", stdout))
        return 1;
    StartObjectModel();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Texture2D* texture = ProduceTyped<Texture2D>();
    texture->Reset();
    Texture2D::LoadImage(*texture, data, size, false, false);
    const int64_t expected =
        CalculateImageSize(texture->GetDataWidth(), texture->GetDataHeight(), texture->GetTextureFormat());
    if (!texture->GetRawImageData() || texture->GetCompleteImageSize() != expected)
        std::abort();
    Object::DestroyAndUnregister(texture);
    return 0;
}
