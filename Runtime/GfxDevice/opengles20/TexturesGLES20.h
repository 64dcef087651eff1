#pragma once
#include "Runtime/GfxDevice/TextureDevice.h"
#include <cstdint>
#include <map>

// The format a texture of the engine format goes to the GPU in: the format itself when the GPU
// samples it, else its fall-back. compressed says whether the result is uploaded compressed,
// decompress whether the level must be decoded in software first (with a warning naming the family).
int ChooseUploadFormat(int format, bool& compressed, bool& decompress);

// Texture upload, sampling settings and read-back of the 2.0 device. Formats the GPU lacks are
// converted by the pixel blitter or decoded in software first. Sizes and level chains are checked
// against the data before anything is copied. Main thread.
class TexturesGLES20 : public TextureDevice
{
public:
    ~TexturesGLES20() override;

    void UploadTexture2D(int textureID, int dimension, const uint8_t* data, int dataSize, int width, int height,
                         int format, int mipCount, bool uploadAsNew, int skipMipLevels, int usageMode,
                         int colorSpace) override;
    void UploadTextureCube(int textureID, const uint8_t* data, int dataSize, int faceDataSize, int faceSize, int format,
                           int mipCount, bool uploadAsNew, int colorSpace) override;
    void UploadTexture3D(int textureID, const uint8_t* data, int dataSize, int width, int height, int depth, int format,
                         int mipCount, bool uploadAsNew) override;
    void DeleteTexture(int textureID) override;
    void SetTextureParams(int textureID, int dimension, int filterMode, int wrapMode, int anisoLevel, bool hasMipMap,
                          int colorSpace) override;
    void ReadbackImage(ImageReference& image, int x, int y, int width, int height, int destX, int destY) override;

    // The GL texture of an identifier, made on first use.
    uint32_t GetGLName(int textureID);
    // Binds the texture on unit 0 for the target.
    void Bind(int textureID, uint32_t target);

private:
    std::map<int, uint32_t> m_Names;
};
