/*
 * Moves frames from a video source's memory into a texture the device can sample. InitVideoMemory
 * has to succeed first: it fixes the sizes, allocates the frame buffer and creates the device
 * texture. After that a source writes through GetImageBuffer or trades whole buffers with
 * SwapFrameBuffer, then calls UploadFrame. Constructor and destructor keep a shared list of the
 * live textures, which the static functions walk to update, pause or stop them. The lookup tables
 * for turning YCbCr samples into RGB are built here too.
 */
#include "Runtime/Graphics/BaseVideoTexture.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Utilities/BitUtility.h"
#include "Runtime/Utilities/LogAssert.h"
#include <algorithm>
#include <string>

namespace
{
    const char kBaseVideoTextureFile[] = "Runtime/Graphics/BaseVideoTexture.cpp";
    const uint32_t kOpaqueWhite = 0xFFFFFFFFU;

    std::vector<BaseVideoTexture*>& VideoTextures()
    {
        static std::vector<BaseVideoTexture*> s_Textures;
        return s_Textures;
    }
}

const YCbCrTables& GetYCbCrTables()
{
    static const YCbCrTables s_Tables = [] {
        YCbCrTables tables;
        for (int i = 0; i < 256; ++i)
        {
            // Fixed point with 8 fraction bits. 4768 is 298 * 16, so a Y of 16 gives 0. The other
            // offsets are the factor times 128, less 128, which centres them on sample 128 and
            // rounds to nearest: a Cr of 255 adds (104295 - 52224) >> 8 = 203 to red.
            tables.y[i] = (298 * i - 4768) >> 8;
            tables.crForRed[i] = (409 * i - 52224) >> 8;
            tables.crForGreen[i] = (208 * i - 26496) >> 8;
            tables.cbForGreen[i] = (100 * i - 12672) >> 8;
            tables.cbForBlue[i] = (516 * i - 65920) >> 8;
        }
        return tables;
    }();
    return s_Tables;
}

BaseVideoTexture::BaseVideoTexture(MemoryLabel memoryLabel, ObjectCreationMode mode)
    : Texture(memoryLabel, mode), m_VideoWidth(16), m_VideoHeight(16), m_PaddedWidth(16), m_PaddedHeight(16),
      m_TextureWidth(0), m_TextureHeight(0), m_ImageBuffer(nullptr), m_IsPlaying(false), m_DidUpdateThisFrame(false)
{
    VideoTextures().push_back(this);
}

BaseVideoTexture::~BaseVideoTexture()
{
    ReleaseImageBuffer();
    std::vector<BaseVideoTexture*>& textures = VideoTextures();
    textures.erase(std::remove(textures.begin(), textures.end(), this), textures.end());
    if (TextureDevice* device = GetTextureDevice())
        device->DeleteTexture(m_TexID);
}

int BaseVideoTexture::GetBufferTextureFormat() const { return kTexFormatARGB32; }

bool BaseVideoTexture::InitVideoMemory(int width, int height)
{
    if (width < 1 || height < 1 || width > kMaxTextureDimension || height > kMaxTextureDimension)
    {
        ErrorStringAt("Video texture size " + std::to_string(width) + "x" + std::to_string(height) +
                          " is outside 1 to " + std::to_string(kMaxTextureDimension),
                      kBaseVideoTextureFile, __LINE__, GetInstanceID());
        return false;
    }
    // Released only after the size check, so a refused size leaves the earlier frame buffer in
    // place.
    ReleaseImageBuffer();
    m_VideoWidth = uint32_t(width);
    m_VideoHeight = uint32_t(height);
    m_PaddedWidth = int32_t(NextPowerOfTwo(m_VideoWidth));
    m_PaddedHeight = int32_t(NextPowerOfTwo(m_VideoHeight));
    // A 640x480 video gets a 1024x512 device texture and a 641x481 buffer. At a width of 512 the
    // padded width is 512 too, so there is no spare column.
    m_TextureWidth = std::min(width + 1, m_PaddedWidth);
    m_TextureHeight = std::min(height + 1, m_PaddedHeight);
    m_BufferStorage.assign(size_t(m_TextureWidth) * size_t(m_TextureHeight + 1), kOpaqueWhite);
    m_ImageBuffer = m_BufferStorage.data() + m_TextureWidth;

    if (TextureDevice* device = GetTextureDevice())
    {
        // The whole padded texture is filled here because UploadFrame later writes just its
        // m_TextureWidth x m_TextureHeight part.
        const std::vector<uint32_t> white(size_t(m_PaddedWidth) * size_t(m_PaddedHeight), kOpaqueWhite);
        device->UploadTexture2D(m_TexID, kTexDim2D, reinterpret_cast<const uint8_t*>(white.data()),
                                int(white.size() * 4), m_PaddedWidth, m_PaddedHeight, GetBufferTextureFormat(), 1, true,
                                0, 0, ActiveColorSpaceFlag());
        device->SetTextureParams(m_TexID, kTexDim2D, kTexFilterBilinear, kTexWrapClamp, 1, false,
                                 ActiveColorSpaceFlag());
    }
    m_DidUpdateThisFrame = true;
    // For 640x480 the scales are 0.625 and 0.9375.
    m_UVScaleX = float(m_VideoWidth) / float(m_PaddedWidth);
    m_UVScaleY = float(m_VideoHeight) / float(m_PaddedHeight);
    NotifyUVScaleChanged();
    return true;
}

void BaseVideoTexture::ReleaseImageBuffer()
{
    m_BufferStorage = {};
    m_ImageBuffer = nullptr;
}

bool BaseVideoTexture::SwapFrameBuffer(std::vector<uint32_t>& storage)
{
    if (m_ImageBuffer == nullptr || storage.size() != m_BufferStorage.size())
        return false;
    m_BufferStorage.swap(storage);
    // The swap exchanged the allocations, so the pointer has to be taken again; one read earlier
    // from GetImageBuffer now points into the caller's storage.
    m_ImageBuffer = m_BufferStorage.data() + m_TextureWidth;
    return true;
}

void BaseVideoTexture::UploadFrame()
{
    if (m_ImageBuffer == nullptr)
        return;
    const int videoWidth = int(m_VideoWidth), videoHeight = int(m_VideoHeight);
    // The row is copied before the column, so the column loop also covers the spare row and the
    // corner repeats the last video pixel. Without these copies bilinear filtering at the edge
    // would blend in whatever the spare pixels held, such as the initial white.
    if (m_TextureHeight > videoHeight)
        std::copy_n(m_ImageBuffer + size_t(videoHeight - 1) * m_TextureWidth, m_TextureWidth,
                    m_ImageBuffer + size_t(videoHeight) * m_TextureWidth);
    if (m_TextureWidth > videoWidth)
        for (int y = 0; y < m_TextureHeight; ++y)
        {
            uint32_t* row = m_ImageBuffer + size_t(y) * m_TextureWidth;
            row[videoWidth] = row[videoWidth - 1];
        }
    // The buffer's rows are as wide as the part of the device texture it fills, so they go as they are.
    if (TextureDevice* device = GetTextureDevice())
        device->UploadTextureSubImage2D(m_TexID, reinterpret_cast<const uint8_t*>(m_ImageBuffer), 0, 0, m_TextureWidth,
                                        m_TextureHeight, GetBufferTextureFormat());
    m_DidUpdateThisFrame = true;
}

bool BaseVideoTexture::ExtractImage(ImageReference& destination, int) const
{
    if (m_ImageBuffer == nullptr)
        return false;
    // The stride counts the spare column but the width doesn't, so the spare pixels stay out of
    // the copy.
    const ImageReference frame(int(m_VideoWidth), int(m_VideoHeight), m_TextureWidth * 4, GetBufferTextureFormat(),
                               m_ImageBuffer);
    destination.BlitImage(frame);
    return true;
}

void BaseVideoTexture::UpdateVideoTextures()
{
    // By index, since an update may make video textures.
    const std::vector<BaseVideoTexture*>& textures = VideoTextures();
    for (size_t i = 0; i < textures.size(); ++i)
    {
        BaseVideoTexture* texture = textures[i];
        // Cleared for paused textures as well, and before UpdateTexture, so that an UploadFrame in
        // this pass leaves it true until the next one.
        texture->m_DidUpdateThisFrame = false;
        if (texture->m_IsPlaying)
            texture->UpdateTexture();
    }
}

void BaseVideoTexture::PauseVideoTextures()
{
    const std::vector<BaseVideoTexture*>& textures = VideoTextures();
    for (size_t i = 0; i < textures.size(); ++i)
        textures[i]->Pause();
}

void BaseVideoTexture::StopVideoTextures()
{
    const std::vector<BaseVideoTexture*>& textures = VideoTextures();
    for (size_t i = 0; i < textures.size(); ++i)
        textures[i]->Stop();
}
