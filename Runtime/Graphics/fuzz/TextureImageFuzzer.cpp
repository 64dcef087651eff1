// Arbitrary bytes loaded into a texture as a script's image download would be: JPEG, else PNG,
// else the placeholder. No input may crash, read out of bounds or leave the texture's sizes
// disagreeing with its data.
#include "Runtime/Graphics/ImageDecoding.h"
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

namespace
{
    // Pictures of more pixels are searched only as far as their headers: a few hundred bytes can
    // declare tens of millions of pixels, which take longer under the sanitizers than the search
    // allows one input.
    const int64_t kLargestSearchedPixels = int64_t(1) << 20;

    bool DeclaresTooManyPixels(const uint8_t* data, size_t size)
    {
        int64_t pixels = 0;
        const ImageDestination measure = [&](int width, int height) {
            pixels = int64_t(width) * height;
            return ImageReference();
        };
        if (!DecodeJPEG(data, size, measure))
            DecodePNG(data, size, measure);
        return pixels > kLargestSearchedPixels;
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (DeclaresTooManyPixels(data, size))
        return 0;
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
