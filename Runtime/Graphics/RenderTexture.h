#pragma once
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Utilities/LinkedList.h"

// A texture the renderer draws into: a colour and a depth surface of the device, made on demand,
// and the process-wide rules for the current render target. Main thread only.
class RenderTexture : public Texture
{
    REGISTER_DERIVED_CLASS(RenderTexture, Texture, kRenderTextureClassID)
    DECLARE_OBJECT_SERIALIZE()
public:
    // Render-texture format codes beyond the device's own.
    enum
    {
        kFormatDefault = 7,
        kFormatDefaultHDR = 9,
    };
    // Flags of SetActive.
    enum
    {
        kKeepViewport = 1,
    };

    RenderTexture(MemoryLabel memoryLabel, ObjectCreationMode mode);

    int GetDimension() const override { return m_IsCubemap ? kTexDimCUBE : kTexDim2D; }
    // Render textures are not read this way.
    bool ExtractImage(ImageReference&, int) const override { return false; }
    int GetDataWidth() const override { return m_Width; }
    int GetDataHeight() const override { return m_Height; }
    bool HasMipMap() const override { return m_MipMap; }
    void ApplySettings() override;
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    size_t RuntimeMemorySize() const override { return sizeof(RenderTexture) + size_t(EstimateMemory()); }

    // The device renders to textures and scripts have not switched them off.
    static bool IsEnabled();
    static void SetEnabled(bool enabled);

    bool Create();
    void Release();
    bool IsCreated() const { return m_ColorHandle != nullptr || m_DepthHandle != nullptr; }
    RenderSurfaceHandle GetColorSurfaceHandle() const { return m_ColorHandle; }
    RenderSurfaceHandle GetDepthSurfaceHandle() const { return m_DepthHandle; }

    // Makes rt (created on demand) the target; null or a texture that cannot be created is the back
    // buffer. False when the targets did not change.
    static bool SetActive(RenderTexture* rt, int mipLevel = 0, int face = -1, unsigned flags = 0);
    static bool SetActiveTargets(RenderSurfaceHandle color, RenderSurfaceHandle depth, RenderTexture* rt, int width,
                                 int height, int mipLevel, int face, unsigned flags);
    static RenderTexture* GetActive();
    // Back to the back buffer, and every render texture released; for a device losing its surfaces.
    static void ReleaseAll();

    // Each refuses, with a message, once the texture is created.
    void SetWidth(int width);
    void SetHeight(int height);
    void SetFormat(int format);
    void SetDepthFormat(int depthFormat);
    void SetMipMap(bool mipMap);
    void SetCubemap(bool cubemap);
    void SetSRGBReadWrite(bool sRGB);

    // Copies a rectangle of the current target into this texture, clipped to it.
    void GrabPixels(int x, int y, int width, int height);
    void UpdateTexelSize();
    // A negative vertical texel size marks an image stored upside down, which blits sample flipped.
    void CorrectVerticalTexelSize(bool shouldBePositive);

    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    int GetColorFormat() const { return m_ColorFormat; }
    int GetDepthFormat() const { return m_DepthFormat; }
    bool IsCubemap() const { return m_IsCubemap; }
    bool GetSRGBReadWrite() const { return m_SRGB; }
    bool GetDiscardHint() const { return m_DiscardHint; }
    void SetDiscardHint(bool discard) { m_DiscardHint = discard; }
    // Default settings, clamped, for a pooled texture handed out again; the device sees them when
    // the texture is next applied.
    void ResetSettingsForReuse()
    {
        m_TextureSettings.Reset();
        m_TextureSettings.m_WrapMode = kTexWrapClamp;
    }

    static bool IsDepthRTFormat(int format) { return format == kRTFormatDepth || format == kRTFormatShadowMap; }
    // The device's bytes for the memory statistic.
    int64_t EstimateMemory() const;

protected:
    ~RenderTexture() override;

private:
    void DestroySurfaces();
    bool RefuseWhenCreated(const char* message) const;

    int32_t m_Width;
    int32_t m_Height;
    int32_t m_ColorFormat;
    int32_t m_DepthFormat;
    bool m_IsCubemap;
    bool m_MipMap;
    bool m_SRGB;
    int32_t m_SecondaryTexID;
    RenderSurfaceHandle m_ColorHandle;
    RenderSurfaceHandle m_DepthHandle;
    ListNode<RenderTexture> m_RenderTexturesNode;
    bool m_DepthIsTexture;
    bool m_DiscardHint;
};
