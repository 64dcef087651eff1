/*
 * Fills a texture from an encoded picture in memory, trying JPEG, then PNG, then a built-in
 * placeholder. The decoders receive a callback and ask it for the destination once they know the
 * picture's size, so the texture is resized in the middle of decoding and only if it doesn't fit.
 */
#include "Runtime/Graphics/TextureLoading.h"
#include "Runtime/Graphics/ImageDecoding.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureFormat.h"
#include <cstring>

namespace
{
    // The picture shown for bytes that decode as nothing: a red question mark on white, bottom row first.
    const char kPlaceholder[8][9] = { "...##...", "...##...", "........", "...##...",
                                      "....##..", ".##..##.", ".##..##.", "..####.." };

    ImageDestination LevelZeroOf(Texture2D& tex, int format)
    {
        // Holds tex by reference, so the callback must not outlive the texture. If the texture
        // can't be sized, the level goes back as it was constructed.
        return [&tex, format](int width, int height) {
            ImageReference level;
            const bool fits = tex.GetDataWidth() == width && tex.GetDataHeight() == height &&
                              tex.GetTextureFormat() == format && tex.GetRawImageData();
            if (fits || tex.InitTexture(width, height, format, tex.HasMipMap() ? Texture2D::kMipmapMask : 0, 1))
                tex.GetImageReference(level, 0, 0);
            return level;
        };
    }

    void FillPlaceholder(Texture2D& tex)
    {
        if (!tex.InitTexture(8, 8, kTexFormatRGB24, 0, 1))
            return;
        uint8_t* out = tex.GetRawImageData();
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x, out += 3)
            {
                const bool red = kPlaceholder[y][x] == '#';
                out[0] = 255;
                out[1] = red ? 0 : 255;
                out[2] = red ? 0 : 255;
            }
    }
}

bool LoadJPEGIntoTexture(Texture2D& tex, const uint8_t* bytes, size_t size)
{
    return DecodeJPEG(bytes, size, LevelZeroOf(tex, kTexFormatRGB24));
}

bool LoadPNGIntoTexture(Texture2D& tex, const uint8_t* bytes, size_t size)
{
    return DecodePNG(bytes, size, LevelZeroOf(tex, kTexFormatARGB32));
}

bool Texture2D::LoadImage(Texture2D& tex, const uint8_t* bytes, size_t size, bool, bool markNonReadable)
{
    // PNG is tried only after JPEG has failed.
    if (!LoadJPEGIntoTexture(tex, bytes, size) && !LoadPNGIntoTexture(tex, bytes, size))
        FillPlaceholder(tex);
    if (markNonReadable)
    {
        tex.m_IsReadable = false;
        tex.m_IsUnreloadable = true;
    }
    tex.UpdateImageData();
    // True even for the placeholder, so the result doesn't tell whether the bytes decoded.
    return true;
}
