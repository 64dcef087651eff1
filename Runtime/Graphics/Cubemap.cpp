/*
 * Stores six square faces one after another in a Texture2D's pixel memory and uploads them as a
 * cube texture. InitTexture checks the size and has the base class set up six images;
 * UploadTexture then sends the memory to the device and applies the texture settings.
 */
#include "Runtime/Graphics/Cubemap.h"
#include "Runtime/GfxDevice/TextureDevice.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Utilities/LogAssert.h"

IMPLEMENT_CLASS(Cubemap)

namespace
{
    const char kCubemapFile[] = "Runtime/Graphics/Cubemap.cpp";
    constexpr int kFaceCount = 6;
}

bool Cubemap::InitTexture(int width, int height, int format, int flags, int)
{
    if (!IsPowerOfTwo(uint32_t(width)) || !IsPowerOfTwo(uint32_t(height)))
    {
        LogStringToConsole("Texture has non-power of two size", 0, kCubemapFile, __LINE__, kLogError, GetInstanceID());
        return false;
    }
    if (width != height)
    {
        LogStringToConsole("Cubemap faces must be square", 0, kCubemapFile, __LINE__, kLogError, GetInstanceID());
        return false;
    }
    if (!Texture2D::InitTexture(width, width, format, flags, kFaceCount))
        return false;
    m_TextureDimension = kTexDimCUBE;
    return true;
}

void Cubemap::UploadTexture(bool dontUseSubImage)
{
    TextureDevice* device = GetTextureDevice();
    if (!device || !m_TexData)
        return;
    if (GetGLWidth() != GetGLHeight() || m_ImageCount != kFaceCount)
        ErrorStringAt("GetGLWidth() != GetGLHeight() || m_ImageCount != 6", kCubemapFile, __LINE__, GetInstanceID());
    // Each face with its mips takes m_CompleteImageSize bytes. For 4x4 RGBA32 without mips that is
    // 64 of a total of 384, so face 2 starts at byte 128.
    device->UploadTextureCube(m_TexID, m_TexData, m_CompleteImageSize * m_ImageCount, m_CompleteImageSize, GetGLWidth(),
                              m_TextureFormat, CountGLMipmaps(), dontUseSubImage, ActiveColorSpaceFlag());
    // Set before ApplySettings so that it takes effect, whatever wrap mode was there before.
    m_TextureSettings.m_WrapMode = 1;
    ApplySettings();
    m_TextureUploaded = true;
    // Comes last, since the upload reads m_TexData.
    DropSystemCopyUnlessReadable();
}
