#pragma once
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/Texture.h"
#include "math/Color.h"
#include <vector>

// A texture whose pixels live in the program: a system copy of m_ImageCount images, each level 0
// followed by its mip chain, uploaded to the device. The base of Cubemap and Texture3D.
class Texture2D : public Texture
{
    REGISTER_DERIVED_CLASS(Texture2D, Texture, kTexture2DClassID)
    DECLARE_OBJECT_SERIALIZE()
public:
    Texture2D(MemoryLabel memoryLabel, ObjectCreationMode mode);

    enum InitFlags
    {
        kMipmapMask = 1,
        kKeepPreviousData = 4,
    };

    int GetDimension() const override { return m_TextureDimension; }
    bool ExtractImage(ImageReference& destination, int imageIndex) const override;
    int GetUnscaledTextureID() const override { return m_UnscaledTextureUploaded ? m_UnscaledTexID : m_TexID; }
    int GetDataWidth() const override { return m_Width; }
    int GetDataHeight() const override { return m_Height; }
    int GetGLWidth() const override { return m_GLWidth; }
    int GetGLHeight() const override { return m_GLHeight; }
    bool HasMipMap() const override { return m_MipMap; }
    void ApplySettings() override;
    void ReloadToGfxDevice() override;

    virtual void UploadTexture(bool dontUseSubImage);
    // Sizes the storage anew (width and height 0 to kMaxTextureDimension); the new data is not cleared.
    virtual bool InitTexture(int width, int height, int format, int flags, int imageCount);
    // Rebuilds the mip maps, then uploads.
    virtual void UpdateImageData();
    virtual void UpdateImageDataDontTouchMipmap();

    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void AwakeAfterThreadedLoad() override;
    void Reset() override;
    size_t RuntimeMemorySize() const override { return sizeof(Texture2D); }

    // One level of one image of the system copy; false without a copy or for compressed formats.
    bool GetImageReference(ImageReference& out, int imageIndex, int mipLevel) const;
    int CountMipmaps() const;
    int CountGLMipmaps() const;
    void RebuildMipMap();
    void DestroyData();
    // Main thread: uploads what the loading thread queued.
    static void UploadPendingTextures();

    int GetTextureFormat() const { return m_TextureFormat; }
    int GetImageCount() const { return m_ImageCount; }
    int GetCompleteImageSize() const { return m_CompleteImageSize; }
    const uint8_t* GetRawImageData() const { return m_TexData; }
    uint8_t* GetRawImageData() { return m_TexData; }
    bool IsUploaded() const { return m_TextureUploaded; }
    bool GetIsReadable() const { return m_IsReadable; }
    void SetIsReadable(bool readable) { m_IsReadable = readable; }
    void SetIsUnreloadable(bool unreloadable) { m_IsUnreloadable = unreloadable; }

    // Pixel access for scripts; changes reach the device with UpdateImageData.
    bool CheckReadable() const;
    // What scripts are told when they reach for the pixels of a texture that is not readable.
    std::string NotReadableMessage() const;
    ColorRGBAf GetPixel(int imageIndex, int x, int y) const;
    ColorRGBAf GetPixelBilinear(int imageIndex, float u, float v) const;
    void SetPixel(int imageIndex, int x, int y, const ColorRGBAf& color);
    bool GetPixels(int x, int y, int width, int height, int mipLevel, ColorRGBAf* out, int imageIndex) const;
    bool SetPixels(int x, int y, int width, int height, const ColorRGBAf* colors, int colorCount, int mipLevel,
                   int imageIndex);
    // Writes the level's GetPixels32Extent colours: a compressed level decodes at its block size.
    bool GetPixels32(int mipLevel, ColorRGBA32* out) const;
    void GetPixels32Extent(int mipLevel, int& width, int& height) const;
    // colorCount below the level's width * height is refused with a message.
    bool SetPixels32(int mipLevel, const ColorRGBA32* colors, int colorCount);
    void ReadPixels(int imageIndex, int x, int y, int width, int height, int destX, int destY, bool flipped,
                    bool computeMipMap);
    bool Resize(int width, int height, int format, bool mipMap);
    bool EncodeToPNG(std::vector<uint8_t>& out);
    void Compress(bool highQuality);

    // Fills tex from PNG or JPEG bytes; undecodable bytes give the 8 x 8 question-mark picture and
    // still return true. There is no compressor, so compress changes nothing.
    static bool LoadImage(Texture2D& tex, const uint8_t* bytes, size_t size, bool compress, bool markNonReadable);

protected:
    ~Texture2D() override;
    bool ExtractImageInternal(ImageReference& destination, bool scale, int imageIndex) const;
    // The level of the system copy that a destination of the given size is made from.
    int SourceLevelFor(int destinationWidth, int destinationHeight) const;
    bool IsValidImageIndex(int imageIndex, const char* operation) const;
    void DropSystemCopyUnlessReadable();

    uint8_t* m_TexData;
    int32_t m_Width;
    int32_t m_Height;
    int32_t m_TextureFormat;
    int32_t m_CompleteImageSize;
    int32_t m_UnscaledTexID;
    int32_t m_ImageCount;
    int32_t m_TextureDimension;
    int32_t m_GLWidth;
    int32_t m_GLHeight;
    bool m_MipMap;
    bool m_PowerOfTwo;
    bool m_TextureUploaded;
    bool m_UnscaledTextureUploaded;
    bool m_IsReadable;
    bool m_ReadAllowed;
    bool m_IsUnreloadable;

private:
    void SetStorage(uint8_t* data, int width, int height, int format, int imageSize, int imageCount, bool mipMap);
    static uint8_t* AllocateTextureData(int64_t size, int format);
};
