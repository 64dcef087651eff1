/*
 * Builds a volume texture on top of the 2-D texture base, which keeps depth as the image count,
 * and sends all slices to the device in one call.
 */
#include "Runtime/Graphics/Texture3D.h"
#include "Runtime/GfxDevice/TextureDevice.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Utilities/LogAssert.h"

IMPLEMENT_CLASS(Texture3D)

bool Texture3D::InitTexture(int width, int height, int format, int flags, int depth)
{
    // Tested before the base call, so a refused size never reaches it.
    if (!IsPowerOfTwo(uint32_t(width)) || !IsPowerOfTwo(uint32_t(height)) || !IsPowerOfTwo(uint32_t(depth)))
    {
        LogStringToConsole("Texture has non-power of two size", 0, "Runtime/Graphics/Texture3D.cpp", __LINE__,
                           kLogError, GetInstanceID());
        return false;
    }
    if (!Texture2D::InitTexture(width, height, format, flags, depth))
        return false;
    m_TextureDimension = kTexDim3D;
    return true;
}

void Texture3D::UploadTexture(bool dontUseSubImage)
{
    TextureDevice* device = GetTextureDevice();
    // With no device or no system copy the call does nothing, and m_TextureUploaded keeps its
    // value.
    if (!device || !m_TexData)
        return;
    const int mipCount = m_MipMap ? CalculateMipMapCount(GetGLWidth(), GetGLHeight(), m_ImageCount) : 1;
    device->UploadTexture3D(m_TexID, m_TexData, m_CompleteImageSize, GetGLWidth(), GetGLHeight(), m_ImageCount,
                            m_TextureFormat, mipCount, dontUseSubImage);
    ApplySettings();
    m_TextureUploaded = true;
    // Has to come last, because the upload above reads m_TexData.
    DropSystemCopyUnlessReadable();
}
