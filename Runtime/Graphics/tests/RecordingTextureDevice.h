/*
 * Takes the place of the texture device and keeps every upload, deletion, parameter change and
 * read-back in lists, in call order, for tests to inspect. Creating one installs it and destroying
 * it leaves no device installed, so the lifetimes of two recorders must not overlap. Pixel data is
 * copied during the call, so a record stays valid after the texture has changed or freed its
 * memory.
 */
#pragma once
#include "Runtime/GfxDevice/TextureDevice.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Graphics/TextureFormat.h"
#include <cstring>
#include <vector>

// Installs itself as the device while it lives and records what textures ask of it; a read-back
// fills the rectangle with the byte 0x7F.
class RecordingTextureDevice : public TextureDevice
{
public:
    // For cube maps skipMipLevels holds the size of one face's data, for 3-D textures the depth.
    struct Upload
    {
        // The records are filled by position, so the order of these fields must match the braces
        // in the upload methods below.
        int textureID, dimension, width, height, format, mipCount, skipMipLevels;
        bool uploadAsNew;
        std::vector<uint8_t> data;
        // Where a sub-image upload put its rectangle.
        bool subImage = false;
        // These and subImage have defaults, so uploads of whole textures can leave them out.
        int x = 0, y = 0;
    };
    struct Params
    {
        int textureID, filterMode, wrapMode, anisoLevel;
        bool hasMipMap;
    };
    struct Readback
    {
        int x, y, width, height, destX, destY;
    };

    RecordingTextureDevice() { SetTextureDevice(this); }
    // The device is set to null and not to whichever one was installed before.
    ~RecordingTextureDevice() override { SetTextureDevice(nullptr); }

    void UploadTexture2D(int textureID, int dimension, const uint8_t* data, int dataSize, int width, int height,
                         int format, int mipCount, bool uploadAsNew, int skipMipLevels, int, int) override
    {
        uploads.push_back({ textureID, dimension, width, height, format, mipCount, skipMipLevels, uploadAsNew,
                            std::vector<uint8_t>(data, data + dataSize) });
    }
    void UploadTextureCube(int textureID, const uint8_t* data, int dataSize, int faceDataSize, int faceSize, int format,
                           int mipCount, bool uploadAsNew, int) override
    {
        // A cube face is square, so its size serves as both width and height.
        uploads.push_back({ textureID, kTexDimCUBE, faceSize, faceSize, format, mipCount, faceDataSize, uploadAsNew,
                            std::vector<uint8_t>(data, data + dataSize) });
    }
    void UploadTexture3D(int textureID, const uint8_t* data, int dataSize, int width, int height, int depth, int format,
                         int mipCount, bool uploadAsNew) override
    {
        uploads.push_back({ textureID, kTexDim3D, width, height, format, mipCount, depth, uploadAsNew,
                            std::vector<uint8_t>(data, data + dataSize) });
    }
    // Recorded as an upload of the rectangle alone.
    void UploadTextureSubImage2D(int textureID, const uint8_t* data, int x, int y, int width, int height,
                                 int format) override
    {
        // Without a size argument the length comes from the rectangle, with rows taken as tightly
        // packed: 4 x 2 pixels of 3 bytes are 24 bytes.
        const size_t bytes = size_t(width) * size_t(height) * size_t(GetBytesFromTextureFormat(format));
        uploads.push_back({ textureID, kTexDim2D, width, height, format, 1, 0, false,
                            std::vector<uint8_t>(data, data + bytes), true, x, y });
    }
    void DeleteTexture(int textureID) override { deleted.push_back(textureID); }
    void SetTextureParams(int textureID, int, int filterMode, int wrapMode, int anisoLevel, bool hasMipMap,
                          int) override
    {
        params.push_back({ textureID, filterMode, wrapMode, anisoLevel, hasMipMap });
    }
    void ReadbackImage(ImageReference& image, int x, int y, int width, int height, int destX, int destY) override
    {
        // The request is recorded as it came, before any clipping, so tests see the caller's own
        // numbers.
        readbacks.push_back({ x, y, width, height, destX, destY });
        ImageReference target = image.ClipImage(destX, destY, width, height);
        // The pixel size is worked out from the whole image: rows of 24 bytes for 8 pixels give 3,
        // so a clipped width of 4 fills 12 bytes. The check on the width avoids dividing by zero
        // for an empty image.
        const int bytes = target.GetWidth() * (image.GetWidth() ? image.GetRowBytes() / image.GetWidth() : 0);
        // Rows are filled one at a time because the clipped rectangle may be narrower than the
        // image, and the pixels beside it must stay as they were.
        for (int row = 0; row < target.GetHeight(); ++row)
            std::memset(target.GetRowPtr(row), 0x7F, size_t(bytes));
    }

    std::vector<Upload> uploads;
    std::vector<int> deleted;
    std::vector<Params> params;
    std::vector<Readback> readbacks;
};
