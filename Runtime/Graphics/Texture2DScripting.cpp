// The pixel access scripts have to a Texture2D: reads, writes, read-back, resizing and encoding.
#include "Runtime/GfxDevice/TextureDevice.h"
#include "Runtime/Graphics/ImageEncoding.h"
#include "Runtime/Graphics/ImagePixels.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureDecompression.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Utilities/LogAssert.h"
#include <algorithm>
#include <climits>
#include <cstdio>

namespace
{
    const char kTexture2DScriptingFile[] = "Runtime/Graphics/Texture2DScripting.cpp";
    // What the pixel getters return on failure. A caller cannot tell it from a real white pixel;
    // only the logged message shows the difference.
    const ColorRGBAf kWhite(1, 1, 1, 1);

    // __LINE__ expands here, so every message sent through Report carries this line and not the
    // caller's. The text itself has to say what went wrong.
    void Report(const Texture2D& tex, const std::string& message)
    {
        LogStringToConsole(message, 0, kTexture2DScriptingFile, __LINE__, kLogError, tex.GetInstanceID());
    }

    const char kUnsupportedImageFormat[] = "Unsupported image format - the texture needs to be ARGB32 or RGB24";
}

// Goes by the pixels and not by m_IsReadable: a texture marked as not readable still passes until
// an upload drops its system copy. The flag only selects the message.
bool Texture2D::CheckReadable() const
{
    if (m_TexData)
        return true;
    if (m_IsReadable)
        Report(*this, "Texture '" + GetName() + "' has no data");
    else
        Report(*this, NotReadableMessage());
    return false;
}

std::string Texture2D::NotReadableMessage() const
{
    return "Texture '" + GetName() +
           "' is not readable, the texture memory can not be accessed from scripts. You can make the texture "
           "readable in the Texture Import Settings.";
}

// The pixel offsets are computed straight from the index, so this check has to come before them.
// With no images every index is refused.
bool Texture2D::IsValidImageIndex(int imageIndex, const char* operation) const
{
    if (imageIndex >= 0 && imageIndex < m_ImageCount)
        return true;
    // snprintf cuts longer text to fit and still terminates it, so a long operation name cannot
    // overrun the buffer.
    char message[160];
    std::snprintf(message, sizeof(message), "%s called on an undefined image (valid values are 0 - %d", operation,
                  m_ImageCount - 1);
    Report(*this, message);
    return false;
}

ColorRGBAf Texture2D::GetPixel(int imageIndex, int x, int y) const
{
    if (!CheckReadable() || !IsValidImageIndex(imageIndex, "GetPixel"))
        return kWhite;
    // Reads level 0 of the chosen image. Coordinates are not checked here but passed on together
    // with the wrap mode.
    return GetImagePixel(m_TexData + size_t(imageIndex) * m_CompleteImageSize, m_Width, m_Height, m_TextureFormat,
                         m_TextureSettings.m_WrapMode, x, y)
        .ToColorRGBAf();
}

ColorRGBAf Texture2D::GetPixelBilinear(int imageIndex, float u, float v) const
{
    if (!CheckReadable() || !IsValidImageIndex(imageIndex, "GetPixelBilinear"))
        return kWhite;
    return GetImagePixelBilinear(m_TexData + size_t(imageIndex) * m_CompleteImageSize, m_Width, m_Height,
                                 m_TextureFormat, m_TextureSettings.m_WrapMode, u, v);
}

void Texture2D::SetPixel(int imageIndex, int x, int y, const ColorRGBAf& color)
{
    if (!CheckReadable() || !IsValidImageIndex(imageIndex, "SetPixel"))
        return;
    ImageReference image;
    // The data and the index have been checked by now, so a refusal normally means a compressed
    // format, which cannot be written one pixel at a time.
    if (GetImageReference(image, imageIndex, 0))
        SetImagePixel(image, x, y, m_TextureSettings.m_WrapMode, color);
    else if (IsAnyCompressedTextureFormat(m_TextureFormat))
        Report(*this, "Unsupported texture format - needs to be ARGB32, RGBA32, RGB24 or Alpha8");
    else
        Report(*this, "Unable to retrieve image reference");
}

bool Texture2D::GetPixels(int x, int y, int width, int height, int mipLevel, ColorRGBAf* out, int imageIndex) const
{
    // An empty rectangle counts as success before anything else is checked, even on a texture
    // without pixels, and out is not written.
    if (width == 0 || height == 0)
        return true;
    if (!CheckReadable() || !IsValidImageIndex(imageIndex, "GetPixels"))
        return false;
    if (mipLevel < 0 || mipLevel >= CountMipmaps())
    {
        Report(*this, "Invalid mip level");
        return false;
    }
    const uint8_t* level = m_TexData + size_t(imageIndex) * m_CompleteImageSize +
                           CalculateMipMapOffset(m_Width, m_Height, m_TextureFormat, mipLevel);
    // The block is addressed within the level's own size: level 3 of a 20 x 5 texture is 2 x 1.
    // The mip check above also keeps the shift in range.
    return GetImagePixelBlock(level, std::max(m_Width >> mipLevel, 1), std::max(m_Height >> mipLevel, 1),
                              m_TextureFormat, x, y, width, height, out);
}

bool Texture2D::SetPixels(int x, int y, int width, int height, const ColorRGBAf* colors, int colorCount, int mipLevel,
                          int imageIndex)
{
    // Same order of checks as in GetPixels, so an empty rectangle succeeds here too and changes
    // nothing.
    if (width == 0 || height == 0)
        return true;
    if (!CheckReadable() || !IsValidImageIndex(imageIndex, "SetPixels"))
        return false;
    if (mipLevel < 0 || mipLevel >= CountMipmaps())
    {
        Report(*this, "Invalid mip level");
        return false;
    }
    uint8_t* level = m_TexData + size_t(imageIndex) * m_CompleteImageSize +
                     CalculateMipMapOffset(m_Width, m_Height, m_TextureFormat, mipLevel);
    return SetImagePixelBlock(level, std::max(m_Width >> mipLevel, 1), std::max(m_Height >> mipLevel, 1),
                              m_TextureFormat, colors, x, y, width, height, colorCount);
}

// Gives the size that the out buffer of GetPixels32 must have, so both have to follow the same
// rules for compressed levels.
void Texture2D::GetPixels32Extent(int mipLevel, int& width, int& height) const
{
    // The level arrives unchecked, and a shift outside 0 to 31 would be undefined.
    const int shift = std::clamp(mipLevel, 0, 31);
    width = std::max(m_Width >> shift, 1);
    height = std::max(m_Height >> shift, 1);
    if (!IsAnyCompressedTextureFormat(m_TextureFormat))
        return;
    // Compressed levels decode at no less than the format's block size.
    const int block = GetTextureFormatBlockSize(m_TextureFormat);
    // For a 64 x 64 texture with a block size of 4, level 5 would be 2 x 2 but is reported as 4 x
    // 4. With a block size of 16 it becomes 16 x 8.
    width = std::max(width, block);
    // 2-bit PVRTC's smallest level is 16 x 8: taller would read blocks the data does not hold.
    height = std::max(height, std::min(block, 8));
}

// Works on image 0 only. Uncompressed levels are converted by a blit, compressed ones are decoded
// directly into out.
bool Texture2D::GetPixels32(int mipLevel, ColorRGBA32* out) const
{
    ImageReference level;
    if (GetImageReference(level, 0, mipLevel))
    {
        // Wraps the caller's buffer as an image with four bytes per pixel and no gap between rows,
        // so the blit converts the format without a temporary copy.
        ImageReference target(level.GetWidth(), level.GetHeight(), level.GetWidth() * 4, kTexFormatRGBA32, out);
        target.BlitImage(level, ImageReference::BLIT_COPY);
        return true;
    }
    // GetImageReference also fails for missing pixels or a bad level. Only a compressed texture
    // that still has its data may go on.
    if (!m_TexData || !IsAnyCompressedTextureFormat(m_TextureFormat))
        return false;
    int width, height;
    GetPixels32Extent(mipLevel, width, height);
    DecompressNativeTextureFormat(m_TextureFormat, width, height,
                                  m_TexData + CalculateMipMapOffset(m_Width, m_Height, m_TextureFormat, mipLevel),
                                  width, height, reinterpret_cast<uint8_t*>(out));
    return true;
}

bool Texture2D::SetPixels32(int mipLevel, const ColorRGBA32* colors, int colorCount)
{
    ImageReference level;
    // Missing pixels, a compressed format and a bad level all end here without a message, so the
    // caller has to look at the result.
    if (!GetImageReference(level, 0, mipLevel))
        return false;
    // The product is taken in 64 bits so it cannot wrap and let a short array through. Surplus
    // colours are ignored.
    if (int64_t(colorCount) < int64_t(level.GetWidth()) * level.GetHeight())
    {
        Report(*this, "Array size must be at least width*height");
        return false;
    }
    // The cast is needed because the image takes a writable pointer; the colours serve only as the
    // source of the blit.
    ImageReference source(level.GetWidth(), level.GetHeight(), level.GetWidth() * 4, kTexFormatRGBA32,
                          const_cast<ColorRGBA32*>(colors));
    level.BlitImage(source, ImageReference::BLIT_COPY);
    return true;
}

// Copies pixels from the device into level 0 of the system copy. It does not upload, so the device
// texture stays unchanged until the caller does that.
void Texture2D::ReadPixels(int imageIndex, int x, int y, int width, int height, int destX, int destY, bool flipped,
                           bool computeMipMap)
{
    if (imageIndex < 0 || imageIndex >= m_ImageCount)
    {
        char message[160];
        std::snprintf(message, sizeof(message), "ReadPixels called on undefined image %d (valid values are 0 - %d",
                      imageIndex, m_ImageCount - 1);
        Report(*this, message);
        return;
    }
    if (m_TextureFormat != kTexFormatARGB32 && m_TextureFormat != kTexFormatRGB24)
    {
        Report(*this, kUnsupportedImageFormat);
        return;
    }
    ImageReference image;
    if (!GetImageReference(image, imageIndex, 0))
    {
        Report(*this, "Unable to retrieve image reference");
        return;
    }
    // The rectangle is clipped to the source's origin and to both sides of the texture.
    auto clip = [](int& source, int& size, int& destination, int limit) {
        // Works in 64 bits because adding extreme script values could overflow an int. With source
        // 10, size 20, destination -3 and limit 16, the count drops to 17, the source moves to 13,
        // the destination to 0, and the limit cuts the count to 16.
        int64_t from = source, count = size, to = destination;
        if (from < 0)
            count += from, from = 0;
        if (to < 0)
            count += to, from -= to, to = 0;
        count = std::min<int64_t>(count, limit - to);
        source = int(std::min<int64_t>(from, INT32_MAX));
        destination = int(std::min<int64_t>(to, INT32_MAX));
        // A destination beyond the limit gives a negative count. Clamping it to -1 keeps it in int
        // range and still lets the test below reject it.
        size = int(std::clamp<int64_t>(count, -1, INT32_MAX));
    };
    clip(x, width, destX, m_Width);
    clip(y, height, destY, m_Height);
    if (width <= 0 || height <= 0)
        return;
    if (TextureDevice* device = GetTextureDevice())
        device->ReadbackImage(image, x, y, width, height, destX, destY);
    // Flips only the rectangle just read, through a clipped view of the same pixels, so it has to
    // follow the readback. The rest of the image stays as it was.
    if (flipped)
        image.ClipImage(destX, destY, width, height).FlipImageY();
    // Runs last, so that the smaller levels are made from the final, flipped pixels.
    if (computeMipMap && m_MipMap)
        RebuildMipMap();
}

bool Texture2D::Resize(int width, int height, int format, bool mipMap)
{
    // Tests the flag and not the pixels, so a readable texture that has no data yet can still be
    // given a size.
    if (!m_IsReadable)
    {
        Report(*this, "Texture is not readable.");
        return false;
    }
    if (IsAnyCompressedTextureFormat(format))
    {
        Report(*this, "Can't resize to a compressed texture format");
        return false;
    }
    // Without kKeepPreviousData the old pixels and device textures are dropped, and the image
    // count becomes 1. Callers must fill the new pixels before uploading.
    return InitTexture(width, height, format, mipMap ? kMipmapMask : 0, 1);
}

// Encodes level 0 of image 0 from the system copy, so changes that were never uploaded are
// included.
bool Texture2D::EncodeToPNG(std::vector<uint8_t>& out)
{
    // Checked before the pixels are fetched, so a compressed texture gets the message about its
    // format and not the one about the image reference.
    if (m_TextureFormat != kTexFormatARGB32 && m_TextureFormat != kTexFormatRGB24)
    {
        Report(*this, kUnsupportedImageFormat);
        return false;
    }
    ImageReference image;
    if (!GetImageReference(image, 0, 0))
    {
        Report(*this, "Unable to retrieve image reference");
        return false;
    }
    if (!EncodeImageToPNG(image, out))
    {
        Report(*this, "Failed to encode to PNG");
        return false;
    }
    return true;
}

void Texture2D::Compress(bool)
{
    // No texture compressor exists, so the texture stays as it is either way.
    if (!m_IsReadable)
        Report(*this, "Texture '" + GetName() +
                          "' is not readable, Compress will not work. You can make the texture readable in the "
                          "Texture Import Settings.");
}
