#pragma once
#include <cstdint>

class ImageReference;

// Texture dimension codes.
enum TextureDimension
{
    kTexDimNone = 0,
    kTexDim2D = 2,
    kTexDim3D = 3,
    kTexDimCUBE = 4,
};

// Sampling settings as textures store them.
enum TextureFilterMode
{
    kTexFilterNearest = 0,
    kTexFilterBilinear = 1,
    kTexFilterTrilinear = 2,
};
enum TextureWrapMode
{
    kTexWrapRepeat = 0,
    kTexWrapClamp = 1,
};

// The graphics device's texture operations: what textures call to upload, sample and read back
// their pixels. The OpenGL ES device implements them and installs itself; until one is installed
// (runs without graphics) textures keep their system copies only. Main thread.
class TextureDevice
{
public:
    virtual ~TextureDevice() = default;

    // A format the hardware lacks is converted or decoded by the device itself.
    virtual void UploadTexture2D(int textureID, int dimension, const uint8_t* data, int dataSize, int width, int height,
                                 int format, int mipCount, bool uploadAsNew, int skipMipLevels, int usageMode,
                                 int colorSpace) = 0;
    // Six faces, each with its mip chain, laid end to end.
    virtual void UploadTextureCube(int textureID, const uint8_t* data, int dataSize, int faceDataSize, int faceSize,
                                   int format, int mipCount, bool uploadAsNew, int colorSpace) = 0;
    virtual void UploadTexture3D(int textureID, const uint8_t* data, int dataSize, int width, int height, int depth,
                                 int format, int mipCount, bool uploadAsNew) = 0;
    // Replaces width x height pixels at (x, y) of level 0 of a 2D texture uploaded before in the same
    // uncompressed format, from rows of width pixels; the texture keeps its storage.
    virtual void UploadTextureSubImage2D(int textureID, const uint8_t* data, int x, int y, int width, int height,
                                         int format) = 0;
    virtual void DeleteTexture(int textureID) = 0;
    virtual void SetTextureParams(int textureID, int dimension, int filterMode, int wrapMode, int anisoLevel,
                                  bool hasMipMap, int colorSpace) = 0;
    // Copies a rectangle of the current target into image at (destX, destY).
    virtual void ReadbackImage(ImageReference& image, int x, int y, int width, int height, int destX, int destY) = 0;
};

TextureDevice* GetTextureDevice();
void SetTextureDevice(TextureDevice* device);

// Texture identifiers come from one process-wide counter; the first is 1. Any thread.
int CreateTextureID();
// Identifiers are never reused, so freeing one does nothing.
inline void FreeTextureID(int) {}
