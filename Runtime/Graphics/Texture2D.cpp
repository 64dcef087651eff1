/*
 * Keeps a texture's pixels in one block of system memory, moves them to and from files and uploads
 * them to the graphics device. Transfer and InitTexture allocate a block and hand it to
 * SetStorage, which derives the power-of-two size that UploadTexture works with. Any other size
 * goes up twice, once stretched and once padded, under two texture IDs. Textures read on the
 * loading thread pass their instance IDs through a mutex-guarded queue to UploadPendingTextures.
 * An upload drops the block of a texture that is not readable, so code using m_TexData must allow
 * for null.
 */
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/BaseClasses/PersistentStore.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/GfxDevice/TextureDevice.h"
#include "Runtime/Graphics/TextureDecompression.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Utilities/LogAssert.h"
#include <chrono>
#include <climits>
#include <mutex>
#include <thread>

IMPLEMENT_CLASS(Texture2D)
IMPLEMENT_OBJECT_SERIALIZE(Texture2D)

namespace
{
    const char kTexture2DFile[] = "Runtime/Graphics/Texture2D.cpp";

    // Textures read on the loading thread wait here, by instance ID, for the main thread's upload.
    std::mutex s_UploadQueueMutex;
    // Holds IDs and not pointers, so a texture destroyed before its turn is simply not found.
    // Touch it only with s_UploadQueueMutex held.
    std::vector<int> s_PendingUploads;
    // In bytes, 524288. Two 256 x 256 ARGB32 textures without mips add up to exactly that and
    // still let the queue go early; anything more keeps it locked during the upload.
    constexpr int64_t kUploadBatchHoldingQueue = 512 * 1024;

    int64_t ImageChainSize(int width, int height, int format, bool mipMap)
    {
        return mipMap ? CalculateImageMipMapSize(width, height, format) : CalculateImageSize(width, height, format);
    }

    // No side falls below one pixel: a width of 20 is 2 at level 3 and 1, not 0, at level 5.
    // Shifting a 32-bit int by 32 or more is undefined, hence the cap at 31.
    int LevelSize(int size, int level) { return std::max(size >> std::min(level, 31), 1); }
}

// The unscaled ID is reserved for the object's whole life; m_UnscaledTextureUploaded, not the ID,
// tells whether the device holds a texture under it.
Texture2D::Texture2D(MemoryLabel memoryLabel, ObjectCreationMode mode)
    : Texture(memoryLabel, mode), m_TexData(nullptr), m_Width(0), m_Height(0), m_TextureFormat(kTexFormatARGB32),
      m_CompleteImageSize(0), m_UnscaledTexID(CreateTextureID()), m_ImageCount(0), m_TextureDimension(0), m_GLWidth(0),
      m_GLHeight(0), m_MipMap(false), m_PowerOfTwo(true), m_TextureUploaded(false), m_UnscaledTextureUploaded(false),
      m_IsReadable(true), m_ReadAllowed(true), m_IsUnreloadable(false)
{
}

Texture2D::~Texture2D()
{
    // Must come first, because it deletes the device texture that still uses the ID freed below.
    DestroyData();
    FreeTextureID(m_UnscaledTexID);
}

uint8_t* Texture2D::AllocateTextureData(int64_t size, int format)
{
    // Uncompressed data keeps one pixel of slack for the blitter's word reads.
    const int64_t spare = IsAnyCompressedTextureFormat(format) ? 0 : GetBytesFromTextureFormat(format);
    // Returns null when memory runs out, so each caller tests the result. The spare pixel is not
    // part of any stored size.
    return static_cast<uint8_t*>(AllocateWithLabel(size_t(size + spare), 32, kMemTexture,
                                                   kAllocateOptionReturnNullIfOutOfMemory, kTexture2DFile, __LINE__));
}

// Takes ownership of data but does not free the previous block, so the caller deals with that
// first. Every change of size goes through here to keep the derived fields in step with width and
// height.
void Texture2D::SetStorage(uint8_t* data, int width, int height, int format, int imageSize, int imageCount, bool mipMap)
{
    m_TexData = data;
    m_Width = width;
    m_Height = height;
    m_TextureFormat = format;
    m_CompleteImageSize = imageSize;
    m_ImageCount = imageCount;
    m_MipMap = mipMap;
    // 100 x 60 gives a device size of 128 x 64, m_PowerOfTwo false and texel sizes of 1/128 and
    // 1/64.
    m_GLWidth = int(NextPowerOfTwo(uint32_t(width)));
    m_GLHeight = int(NextPowerOfTwo(uint32_t(height)));
    m_PowerOfTwo = IsPowerOfTwo(uint32_t(width)) && IsPowerOfTwo(uint32_t(height));
    m_TexelSizeX = m_GLWidth ? 1.0F / m_GLWidth : 1.0F;
    m_TexelSizeY = m_GLHeight ? 1.0F / m_GLHeight : 1.0F;
    NotifyUVScaleChanged();
}

// Serves both reading and writing, so the order of the fields and the Align after the bools
// describe the stored layout and must keep matching existing data.
template<class TransferFunction>
void Texture2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Width, "m_Width", kMetaNotEditable);
    transfer.Transfer(m_Height, "m_Height", kMetaNotEditable);
    transfer.Transfer(m_CompleteImageSize, "m_CompleteImageSize", kMetaNotEditable);
    transfer.Transfer(m_TextureFormat, "m_TextureFormat", kMetaHidden);
    transfer.Transfer(m_MipMap, "m_MipMap", kMetaNotEditable);
    transfer.Transfer(m_IsReadable, "m_IsReadable");
    transfer.Transfer(m_ReadAllowed, "m_ReadAllowed", kMetaNotEditable);
    transfer.Align();
    transfer.Transfer(m_ImageCount, "m_ImageCount", kMetaNotEditable);
    transfer.Transfer(m_TextureDimension, "m_TextureDimension", kMetaHidden);
    transfer.Transfer(m_TextureSettings, "m_TextureSettings");
    transfer.Transfer(m_LightmapFormat, "m_LightmapFormat");
    transfer.Transfer(m_ColorSpace, "m_ColorSpace");

    // When writing, this is the byte count of all images, and 0 once the system copy has been
    // dropped. When reading, the next call replaces it with the stored count.
    uint32_t size = uint32_t(m_CompleteImageSize) * uint32_t(std::max(m_ImageCount, 0));
    transfer.TransferTypeless(&size, "image data", kMetaHidden);
    if constexpr (TransferFunction::IsReading())
    {
        // The fields above already hold the new values, but DestroyData relies only on the
        // pointer, the IDs and the upload flags, which still describe the old texture.
        DestroyData();
        // The sizes come from a file: they must agree with each other before anything is allocated.
        const bool sized = m_Width >= 0 && m_Height >= 0 && m_Width <= kMaxTextureDimension &&
                           m_Height <= kMaxTextureDimension && m_ImageCount >= 0 &&
                           m_ImageCount <= kMaxTextureDimension && IsValidTextureFormat(m_TextureFormat);
        // A texture that was never given pixels may carry any format.
        const bool empty = size == 0 && m_CompleteImageSize == 0 && (m_Width == 0 || m_Height == 0);
        // The product is compared in 64 bits: a size and count whose product wrapped around in 32
        // bits would otherwise seem to match the stored count.
        const bool consistent =
            empty || (sized && ImageChainSize(m_Width, m_Height, m_TextureFormat, m_MipMap) == m_CompleteImageSize &&
                      int64_t(m_CompleteImageSize) * m_ImageCount == int64_t(size));
        uint8_t* data = consistent && size > 0 ? AllocateTextureData(size, m_TextureFormat) : nullptr;
        transfer.TransferTypelessData(size, data);
        if (!consistent || (size > 0 && !data))
        {
            LogStringToConsole("Texture '" + GetName() + "' has image data that does not match its size and format", 0,
                               kTexture2DFile, __LINE__, kLogError, GetInstanceID());
            FreeWithLabel(data, kMemTexture);
            // Leaves a valid empty texture. Keeping the width and height from the file without
            // pixels behind them would mislead every later offset calculation.
            SetStorage(nullptr, 0, 0, kTexFormatARGB32, 0, 0, false);
            return;
        }
        // Passing the members back to themselves is deliberate: it recomputes the device size,
        // texel size and power-of-two flag, which are not stored.
        SetStorage(data, m_Width, m_Height, m_TextureFormat, m_CompleteImageSize, m_ImageCount, m_MipMap);
    }
    else
        transfer.TransferTypelessData(size, m_TexData);
}

// Every failure returns before the old storage is touched, so a false result leaves the texture as
// it was.
bool Texture2D::InitTexture(int width, int height, int format, int flags, int imageCount)
{
    if (width < 0 || width > kMaxTextureDimension || height < 0 || height > kMaxTextureDimension)
    {
        LogStringToConsole("Texture has out of range widht / height", 0, kTexture2DFile, __LINE__, kLogError,
                           GetInstanceID());
        return false;
    }
    if (!IsValidTextureFormat(format))
    {
        LogStringToConsole("TextureFormat is invalid!", 0, kTexture2DFile, __LINE__, kLogError, GetInstanceID());
        return false;
    }
    const bool mipMap = (flags & kMipmapMask) != 0;
    const int64_t imageSize = ImageChainSize(width, height, format, mipMap);
    // Worked out in 64 bits before the limit is tested. 512 images of 1024 x 1024 ARGB32 without
    // mips need 2147483648 bytes and are refused, while 511 pass.
    const int64_t total = imageSize * std::max(imageCount, 0);
    if (total > INT32_MAX - 16)
        return false;
    uint8_t* data = AllocateTextureData(total, format);
    if (!data)
        return false;
    // Destroying also clears the upload flags, so the next upload creates a device texture of the
    // new size. With kKeepPreviousData the old block is not freed and SetStorage overwrites the
    // pointer, so the caller must have saved it beforehand and becomes its owner.
    if (!(flags & kKeepPreviousData))
        DestroyData();
    m_TextureDimension = kTexDim2D;
    SetStorage(data, width, height, format, int(imageSize), imageCount, mipMap);
    return true;
}

// Leaves the sizes and format alone, so a caller that goes on using the texture follows up with
// SetStorage. Calling it twice does no harm, as the pointer and both flags are cleared.
void Texture2D::DestroyData()
{
    FreeWithLabel(m_TexData, kMemTexture);
    m_TexData = nullptr;
    TextureDevice* device = GetTextureDevice();
    if (m_TextureUploaded && device)
        device->DeleteTexture(m_TexID);
    if (m_UnscaledTextureUploaded && device)
        device->DeleteTexture(m_UnscaledTexID);
    m_TextureUploaded = false;
    m_UnscaledTextureUploaded = false;
}

// The reference points into m_TexData without copying, so writing through it changes the texture.
// It goes stale once the block is freed, which an upload also does when the texture is not
// readable. On failure out is left untouched.
bool Texture2D::GetImageReference(ImageReference& out, int imageIndex, int mipLevel) const
{
    if (!m_TexData || IsAnyCompressedTextureFormat(m_TextureFormat) || imageIndex < 0 || imageIndex >= m_ImageCount ||
        mipLevel < 0 || mipLevel >= CountMipmaps())
        return false;
    const int width = LevelSize(m_Width, mipLevel), height = LevelSize(m_Height, mipLevel);
    // Images lie m_CompleteImageSize bytes apart. In an 8 x 8 ARGB32 texture, level 2 of image 0
    // starts after 256 + 64 = 320 bytes. The size_t cast keeps the product from overflowing an
    // int.
    uint8_t* data = m_TexData + size_t(imageIndex) * m_CompleteImageSize +
                    CalculateMipMapOffset(m_Width, m_Height, m_TextureFormat, mipLevel);
    out = ImageReference(width, height, GetRowBytesFromWidthAndFormat(width, m_TextureFormat), m_TextureFormat, data);
    return true;
}

// Counts levels of the stored size, while CountGLMipmaps counts those of the device size, which
// can have one more: 100 x 100 has 7 levels, its 128 x 128 device texture 8.
int Texture2D::CountMipmaps() const { return m_MipMap ? CalculateMipMapCount(m_Width, m_Height, 1) : 1; }
int Texture2D::CountGLMipmaps() const { return m_MipMap ? CalculateMipMapCount(m_GLWidth, m_GLHeight, 1) : 1; }

// Compares sizes rounded up to powers of two. From 100 x 60 to 32 x 32 the sides need 2 and 1
// halvings; the smaller number wins, so level 1, 50 x 30, is the source.
int Texture2D::SourceLevelFor(int destinationWidth, int destinationHeight) const
{
    auto halvings = [](int from, int to) {
        return HighestBit(NextPowerOfTwo(uint32_t(from))) - HighestBit(NextPowerOfTwo(uint32_t(to)));
    };
    const int level = std::max(0, std::min(halvings(m_Width, destinationWidth), halvings(m_Height, destinationHeight)));
    // Without mips this is always level 0. With them, the extra device level of a rounded-up size
    // reuses the last stored level.
    return std::min(level, CountMipmaps() - 1);
}

bool Texture2D::ExtractImage(ImageReference& destination, int imageIndex) const
{
    return ExtractImageInternal(destination, true, imageIndex);
}

// With scale the source is stretched over the whole destination; without it the source keeps its
// size and the remainder is padded. imageIndex is used unchecked and must lie within 0 to
// m_ImageCount - 1.
bool Texture2D::ExtractImageInternal(ImageReference& destination, bool scale, int imageIndex) const
{
    if (!m_TexData)
    {
        LogStringToConsole("Texture is not accessible.", 0, kTexture2DFile, __LINE__, kLogError, GetInstanceID());
        return false;
    }
    const int level = SourceLevelFor(destination.GetWidth(), destination.GetHeight());
    const int width = LevelSize(m_Width, level), height = LevelSize(m_Height, level);
    const uint8_t* data = m_TexData + size_t(imageIndex) * m_CompleteImageSize +
                          CalculateMipMapOffset(m_Width, m_Height, m_TextureFormat, level);
    Image decoded;
    ImageReference source;
    if (IsAnyCompressedTextureFormat(m_TextureFormat))
    {
        // Compressed data is decoded in whole 4 x 4 blocks, so a 50 x 30 level decodes to 52 x 32
        // and is then clipped back. Otherwise the filler pixels would show up in the blit.
        decoded.SetImage((width + 3) / 4 * 4, (height + 3) / 4 * 4, kTexFormatRGBA32, true);
        if (!decoded.GetImageData() ||
            !DecompressNativeTextureFormat(m_TextureFormat, decoded.GetWidth(), decoded.GetHeight(), data,
                                           decoded.GetWidth(), decoded.GetHeight(), decoded.GetImageData()))
            return false;
        source = decoded.ClipImage(0, 0, width, height);
    }
    else
        source = ImageReference(width, height, GetRowBytesFromWidthAndFormat(width, m_TextureFormat), m_TextureFormat,
                                const_cast<uint8_t*>(data));
    if (scale)
        destination.BlitImage(source, ImageReference::BLIT_BILINEAR_SCALE);
    else
    {
        destination.BlitImage(source, ImageReference::BLIT_COPY);
        PadImage(destination, width, height);
    }
    return true;
}

// Passing true makes the device create its textures anew instead of updating the existing ones.
// The first upload does so in any case.
void Texture2D::UploadTexture(bool dontUseSubImage)
{
    if (!m_TexData)
    {
        LogStringToConsole("No Texture memory available to upload", 0, kTexture2DFile, __LINE__, kLogError,
                           GetInstanceID());
        return;
    }
    // InitTexture with a zero size can still allocate the spare pixel, so a block may exist with
    // nothing to upload. Returning here also keeps the texel size divisions below from dividing by
    // zero.
    if (m_Width == 0 || m_Height == 0)
        return;
    if (m_TextureDimension == 1)
        m_TextureDimension = kTexDim2D;

    // The device texture is a power of two; other sizes upload scaled up, plus an unpadded copy.
    const bool compressed = IsAnyCompressedTextureFormat(m_TextureFormat);
    // A stretched level is made by blitting, which needs uncompressed pixels, so compressed
    // sources turn into RGBA32. The padded copy keeps the original format.
    const int scaledFormat = m_PowerOfTwo || !compressed ? m_TextureFormat : int(kTexFormatRGBA32);
    const int64_t scaledSize =
        m_PowerOfTwo ? m_CompleteImageSize : ImageChainSize(m_GLWidth, m_GLHeight, scaledFormat, m_MipMap);
    const int64_t paddedSize =
        m_PowerOfTwo ? m_CompleteImageSize : ImageChainSize(m_GLWidth, m_GLHeight, m_TextureFormat, m_MipMap);
    uint8_t* scaled = m_TexData;
    uint8_t* padded = m_TexData;
    if (m_PowerOfTwo)
    {
        m_TexelSizeX = 1.0F / m_Width;
        m_TexelSizeY = 1.0F / m_Height;
    }
    else
    {
        // Both buffers are laid out like the system copy but at the device size: 100 x 60 ARGB32
        // without mips takes 128 * 64 * 4 = 32768 bytes instead of 24000.
        scaled = AllocateTextureData(scaledSize * m_ImageCount, scaledFormat);
        padded = AllocateTextureData(paddedSize * m_ImageCount, m_TextureFormat);
        for (int image = 0; scaled && padded && image < m_ImageCount; ++image)
            for (int level = 0; level < CountGLMipmaps(); ++level)
            {
                const int width = LevelSize(m_GLWidth, level), height = LevelSize(m_GLHeight, level);
                ImageReference scaledLevel(width, height, GetRowBytesFromWidthAndFormat(width, scaledFormat),
                                           scaledFormat,
                                           scaled + image * scaledSize +
                                               CalculateMipMapOffset(m_GLWidth, m_GLHeight, scaledFormat, level));
                ExtractImageInternal(scaledLevel, true, image);
                uint8_t* paddedData =
                    padded + image * paddedSize + CalculateMipMapOffset(m_GLWidth, m_GLHeight, m_TextureFormat, level);
                if (!compressed)
                {
                    ImageReference paddedLevel(width, height, GetRowBytesFromWidthAndFormat(width, m_TextureFormat),
                                               m_TextureFormat, paddedData);
                    ExtractImageInternal(paddedLevel, false, image);
                    continue;
                }
                // The same level choice as in ExtractImageInternal, so the stretched and padded
                // textures show the same source level at each mip.
                const int source = SourceLevelFor(width, height);
                PadCompressedImage(m_TextureFormat,
                                   m_TexData + size_t(image) * m_CompleteImageSize +
                                       CalculateMipMapOffset(m_Width, m_Height, m_TextureFormat, source),
                                   LevelSize(m_Width, source), LevelSize(m_Height, source), paddedData, width, height,
                                   true);
            }
    }

    TextureDevice* device = GetTextureDevice();
    // Null here means that an allocation failed, and then neither texture is uploaded.
    if (device && scaled && padded)
    {
        device->UploadTexture2D(m_TexID, GetDimension(), scaled, int(scaledSize), m_GLWidth, m_GLHeight, scaledFormat,
                                CountGLMipmaps(), dontUseSubImage || !m_TextureUploaded, GetMasterTextureLimit(),
                                m_LightmapFormat, ActiveColorSpaceFlag());
        m_TextureSettings.Apply(m_TexID, GetDimension(), HasMipMap(), ActiveColorSpaceFlag());
        m_TextureUploaded = true;
        if (!m_PowerOfTwo)
        {
            // Read before the flag is set on the next line; the other way round, the first upload
            // would be taken for an update of a texture that does not exist yet.
            const bool asNew = dontUseSubImage || !m_UnscaledTextureUploaded;
            m_UnscaledTextureUploaded = true;
            device->UploadTexture2D(m_UnscaledTexID, GetDimension(), padded, int(paddedSize), m_GLWidth, m_GLHeight,
                                    m_TextureFormat, CountGLMipmaps(), asNew, GetMasterTextureLimit(), m_LightmapFormat,
                                    ActiveColorSpaceFlag());
            m_TextureSettings.Apply(m_UnscaledTexID, GetDimension(), HasMipMap(), ActiveColorSpaceFlag());
        }
    }
    // For power-of-two sizes both pointers are m_TexData itself and must not be freed here.
    if (!m_PowerOfTwo)
    {
        FreeWithLabel(scaled, kMemTexture);
        FreeWithLabel(padded, kMemTexture);
    }
    DropSystemCopyUnlessReadable();
}

void Texture2D::DropSystemCopyUnlessReadable()
{
    // A texture that is not readable keeps no system copy after its first upload.
    if (m_IsReadable)
        return;
    FreeWithLabel(m_TexData, kMemTexture);
    m_TexData = nullptr;
    // Transfer then writes an image size of 0, in agreement with the missing pixels.
    m_CompleteImageSize = 0;
}

void Texture2D::UpdateImageData()
{
    RebuildMipMap();
    UploadTexture(false);
}

void Texture2D::UpdateImageDataDontTouchMipmap() { UploadTexture(false); }

void Texture2D::RebuildMipMap()
{
    if (!m_TexData || !m_MipMap)
        return;
    if (IsAnyCompressedTextureFormat(m_TextureFormat))
    {
        LogStringToConsole("Rebuilding mipmaps of compressed textures is not supported", 0, kTexture2DFile, __LINE__,
                           kLogError, GetInstanceID());
        return;
    }
    // Each image's chain is rebuilt in place from its own level 0, so edits made to smaller levels
    // are lost.
    for (int image = 0; image < m_ImageCount; ++image)
        CreateMipMap(m_TexData + size_t(image) * m_CompleteImageSize, m_Width, m_Height, 1,
                     GetBytesFromTextureFormat(m_TextureFormat), m_TextureFormat);
}

void Texture2D::ApplySettings()
{
    m_TextureSettings.Apply(m_TexID, GetDimension(), HasMipMap(), ActiveColorSpaceFlag());
    if (m_UnscaledTextureUploaded)
        m_TextureSettings.Apply(GetUnscaledTextureID(), GetDimension(), HasMipMap(), ActiveColorSpaceFlag());
    NotifyMipBiasChanged();
}

// Clears the upload flags before uploading, so the device textures are created again under the
// same IDs.
void Texture2D::ReloadToGfxDevice()
{
    if (m_IsUnreloadable)
        return;
    if (TextureDevice* device = GetTextureDevice())
    {
        if (m_TextureUploaded)
            device->DeleteTexture(m_TexID);
        if (m_UnscaledTextureUploaded)
            device->DeleteTexture(m_UnscaledTexID);
    }
    m_TextureUploaded = false;
    m_UnscaledTextureUploaded = false;
    if (m_TexData || m_IsReadable)
    {
        UploadTexture(true);
        return;
    }
    // The copy went at the first upload: reading the texture from its file again uploads it as it
    // awakes, and what scripts set since the load is kept.
    const TextureSettings settings = m_TextureSettings;
    PersistentStore* store = GetPersistentStore();
    if (store == nullptr || !store->ReloadFromDisk(*this))
        return;
    // Reading the file has replaced the settings and uploaded with them, so the saved ones are put
    // back and applied to the device again.
    m_TextureSettings = settings;
    ApplySettings();
}

void Texture2D::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    // In these two modes missing pixels are normal and pass silently. In other modes a texture
    // with a size but no pixels goes on to UploadTexture, which logs an error.
    if ((mode == kAwakeDefault || mode == kAwakeAfterCopy) && !m_TexData)
        return;
    // A texture that was never given pixels (a resource named but not filled) has nothing to upload.
    if (!m_TexData && (m_Width == 0 || m_Height == 0))
        return;
    // Avoids a second upload of a texture that has already reached the device, for instance
    // through UploadPendingTextures.
    if ((mode & 2) && m_TextureUploaded)
        return;
    UploadTexture(false);
}

// Only queues the ID; the device is not touched from the loading thread. The inner scope releases
// the mutex before the sleep.
void Texture2D::AwakeAfterThreadedLoad()
{
    {
        std::lock_guard<std::mutex> lock(s_UploadQueueMutex);
        s_PendingUploads.push_back(GetInstanceID());
    }
    // Lets the main thread take the queue between textures.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void Texture2D::UploadPendingTextures()
{
    std::unique_lock<std::mutex> lock(s_UploadQueueMutex);
    std::vector<int> pending;
    // Taking the whole list at once leaves an empty queue for the loading thread to refill.
    pending.swap(s_PendingUploads);
    int64_t bytes = 0;
    for (int id : pending)
        if (Texture2D* texture = dynamic_object_cast<Texture2D>(FindLoadedObjectByInstanceID(id)))
            bytes += texture->m_CompleteImageSize;
    // A large batch keeps the loading thread from queueing more until it is uploaded.
    if (bytes <= kUploadBatchHoldingQueue)
        lock.unlock();
    // Looks each ID up again and skips textures without pixels. An ID queued twice for a texture
    // that is not readable therefore uploads once, without an error the second time.
    for (int id : pending)
        if (Texture2D* texture = dynamic_object_cast<Texture2D>(FindLoadedObjectByInstanceID(id)))
            if (texture->m_TexData)
                texture->UploadTexture(false);
}

void Texture2D::Reset()
{
    Super::Reset();
    m_TextureSettings.Reset();
}
