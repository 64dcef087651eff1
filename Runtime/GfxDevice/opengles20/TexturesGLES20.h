#pragma once
#include "Runtime/GfxDevice/TextureDevice.h"
#include <cstdint>
#include <map>

class GfxDevice;

// The format a texture of the engine format goes to the GPU in: the format itself when the GPU
// samples it, else its fall-back. compressed says whether the result is uploaded compressed,
// decompress whether the level must be decoded in software first (with a warning naming the family).
int ChooseUploadFormat(int format, bool& compressed, bool& decompress);

// Texture upload, sampling settings and read-back of the 2.0 device, and the GL texture of each
// engine texture identifier. Formats the GPU lacks are converted by the pixel blitter or decoded
// in software first. Sizes and level chains are checked against the data before anything is
// copied. Binding, sampling settings and deletion go through the device, whose cache must know
// every texture it has bound. Main thread.
class TexturesGLES20 : public TextureDevice
{
public:
    explicit TexturesGLES20(GfxDevice& device) : m_Device(device) {}
    ~TexturesGLES20() override;
    TexturesGLES20(const TexturesGLES20&) = delete;
    TexturesGLES20& operator=(const TexturesGLES20&) = delete;

    void UploadTexture2D(int textureID, int dimension, const uint8_t* data, int dataSize, int width, int height,
                         int format, int mipCount, bool uploadAsNew, int skipMipLevels, int usageMode,
                         int colorSpace) override;
    void UploadTextureCube(int textureID, const uint8_t* data, int dataSize, int faceDataSize, int faceSize, int format,
                           int mipCount, bool uploadAsNew, int colorSpace) override;
    void UploadTexture3D(int textureID, const uint8_t* data, int dataSize, int width, int height, int depth, int format,
                         int mipCount, bool uploadAsNew) override;
    void UploadTextureSubImage2D(int textureID, const uint8_t* data, int x, int y, int width, int height,
                                 int format) override;
    void DeleteTexture(int textureID) override;
    void SetTextureParams(int textureID, int dimension, int filterMode, int wrapMode, int anisoLevel, bool hasMipMap,
                          int colorSpace) override;
    void ReadbackImage(ImageReference& image, int x, int y, int width, int height, int destX, int destY) override;

    // The GL texture of an identifier, made on first use; 0 for identifiers below 1.
    uint32_t GetGLName(int textureID);
    // Deletes the GL texture of an identifier; the next use makes a new one.
    void ReleaseGLName(int textureID);
    // Binds the texture on unit 0 for the dimension (2D or cube).
    void Bind(int textureID, int dimension);

private:
    GfxDevice& m_Device;
    std::map<int, uint32_t> m_Names;
};
