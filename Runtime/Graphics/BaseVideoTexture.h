#pragma once
#include "Runtime/Graphics/Texture.h"
#include <cstdint>
#include <vector>

// The base of textures whose pixels arrive from a video or camera source every frame: a 32-bit
// frame buffer the size of the video (one spare column and row when the device texture has room,
// for filtering at the edge) and a power-of-two device texture it is copied into. Shaders sample
// only the video part through the UV scale. Main thread only.
class BaseVideoTexture : public Texture
{
public:
    BaseVideoTexture(MemoryLabel memoryLabel, ObjectCreationMode mode);

    int GetDimension() const override { return kTexDim2D; }
    int GetDataWidth() const override { return int(m_VideoWidth); }
    int GetDataHeight() const override { return int(m_VideoHeight); }
    bool HasMipMap() const override { return false; }
    size_t RuntimeMemorySize() const override { return size_t(m_PaddedWidth) * size_t(m_PaddedHeight) * 4; }
    // The current frame; false without a frame buffer.
    bool ExtractImage(ImageReference& destination, int imageIndex) const override;

    // Copies the source's newest frame to the device.
    virtual void UpdateTexture() = 0;
    virtual void Play() { m_IsPlaying = true; }
    virtual void Pause() { m_IsPlaying = false; }
    virtual void Stop() { m_IsPlaying = false; }
    virtual bool IsPlaying() const { return m_IsPlaying; }
    virtual int GetBufferTextureFormat() const;

    // Sizes the frame buffer for width x height frames (1 to kMaxTextureDimension each) and makes
    // the device texture at once, opaque white; false, with a message, for other sizes.
    bool InitVideoMemory(int width, int height);
    void ReleaseImageBuffer();
    // Exchanges the frame buffer with storage laid out as it is (GetFrameBufferSize() pixels: the
    // spare row in front, then the rows of GetTextureWidth()), so that a source filling a buffer of
    // its own hands a frame over without copying it; false, leaving both, for storage of another size.
    bool SwapFrameBuffer(std::vector<uint32_t>& storage);
    size_t GetFrameBufferSize() const { return m_BufferStorage.size(); }
    // Repeats the last row and column into the spare ones, then uploads the frame buffer into its
    // part of the device texture.
    void UploadFrame();

    // Once a frame: every playing video texture copies its frame.
    static void UpdateVideoTextures();
    static void PauseVideoTextures();
    static void StopVideoTextures();

    uint32_t* GetImageBuffer() const { return m_ImageBuffer; }
    int GetPaddedWidth() const { return m_PaddedWidth; }
    int GetPaddedHeight() const { return m_PaddedHeight; }
    int GetTextureWidth() const { return m_TextureWidth; }
    int GetTextureHeight() const { return m_TextureHeight; }
    bool DidUpdateThisFrame() const { return m_DidUpdateThisFrame; }

protected:
    ~BaseVideoTexture() override;

    uint32_t m_VideoWidth;
    uint32_t m_VideoHeight;
    int32_t m_PaddedWidth;
    int32_t m_PaddedHeight;
    int32_t m_TextureWidth;
    int32_t m_TextureHeight;
    uint32_t* m_ImageBuffer;
    bool m_IsPlaying;
    bool m_DidUpdateThisFrame;

private:
    // One spare row in front of the m_TextureWidth x m_TextureHeight pixels.
    std::vector<uint32_t> m_BufferStorage;
};

// BT.601 video-range YCbCr to RGB in integers: R = Clamp(Y + CrR), G = Clamp(Y - CrG - CbG),
// B = Clamp(Y + CbB), each term indexed by the 8-bit sample.
struct YCbCrTables
{
    int32_t y[256];
    int32_t crForRed[256];
    int32_t crForGreen[256];
    int32_t cbForGreen[256];
    int32_t cbForBlue[256];

    // Sums from -384 to 639 to a byte.
    static uint8_t Clamp(int value) { return uint8_t(value < 0 ? 0 : value > 255 ? 255 : value); }
};

// Built on first use.
const YCbCrTables& GetYCbCrTables();
