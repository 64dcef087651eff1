#pragma once
#include "External/zudizider/Library/PropertySheet.h"
#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/GfxDevice/TextureDevice.h"

class ImageReference;

// Sampling settings of a texture (serialized as "GLTextureSettings").
struct TextureSettings
{
    int32_t m_FilterMode; // 0 nearest, 1 bilinear, 2 trilinear
    int32_t m_Aniso; // requested anisotropy; 0 none
    float m_MipBias;
    int32_t m_WrapMode; // 0 repeat, 1 clamp

    TextureSettings() { Reset(); }
    void Reset();
    void CheckConsistency();
    // Sends the settings to the device, with the anisotropy clamped to the process-wide range.
    void Apply(int textureID, int dimension, bool hasMipMap, int colorSpace) const;
    // The anisotropy level the device receives.
    int EffectiveAniso() const;

    static const char* GetTypeString() { return "GLTextureSettings"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_FilterMode, "m_FilterMode");
        transfer.Transfer(m_Aniso, "m_Aniso");
        transfer.Transfer(m_MipBias, "m_MipBias");
        transfer.Transfer(m_WrapMode, "m_WrapMode");
    }
};

// Every image the renderer samples: the device identifier, the sampling settings and the
// process-wide quality settings that all textures share.
class Texture : public NamedObject
{
    REGISTER_DERIVED_CLASS(Texture, NamedObject, kTextureClassID)
    DECLARE_OBJECT_SERIALIZE()
public:
    Texture(MemoryLabel memoryLabel, ObjectCreationMode mode);

    virtual int GetDimension() const = 0;
    // Copies the texels into an image of the caller's size and format.
    virtual bool ExtractImage(ImageReference& destination, int imageIndex) const = 0;
    virtual int GetUnscaledTextureID() const { return m_TexID; }
    virtual int GetDataWidth() const = 0;
    virtual int GetDataHeight() const = 0;
    virtual int GetGLWidth() const { return GetDataWidth(); }
    virtual int GetGLHeight() const { return GetDataHeight(); }
    virtual bool HasMipMap() const = 0;
    virtual void ApplySettings();
    // Uploads the texture again, after the master texture limit changed or the device lost its textures.
    virtual void ReloadToGfxDevice() {}

    void CheckConsistency() override;
    void Reset() override;
    bool SkipInAssetGarbageTracking() const override { return true; }

    int GetTextureID() const { return m_TexID; }
    const TextureSettings& GetSettings() const { return m_TextureSettings; }
    void SetFilterMode(int mode);
    void SetAnisoLevel(int level);
    void SetMipMapBias(float bias);
    void SetWrapMode(int mode);
    void SetStoredColorSpace(int space);
    int GetStoredColorSpace() const { return m_ColorSpace; }
    float GetUVScaleX() const { return m_UVScaleX; }
    float GetUVScaleY() const { return m_UVScaleY; }
    float GetTexelSizeX() const { return m_TexelSizeX; }
    float GetTexelSizeY() const { return m_TexelSizeY; }

    // The shader texture records showing this texture; they join and leave the list themselves.
    ZudiziDer::TexEnvUsers& GetTexEnvUsers() const { return m_TexEnvUsers; }
    // Hand the current mip bias, or UV scale and texel size, to every record showing the texture.
    void NotifyMipBiasChanged();
    void NotifyUVScaleChanged();

    // The colour-space flag the device receives: the stored one while the player renders linear.
    int ActiveColorSpaceFlag() const;

    // Anisotropic filtering mode: 0 off, 1 per texture, 2 forced on; a change applies to every texture.
    static void SetAnisoLimit(int mode);
    static int GetAnisoLimit();
    // The number of top mip levels uploads skip; with reloadTextures every texture uploads again.
    static void SetMasterTextureLimit(int limit, bool reloadTextures);
    static int GetMasterTextureLimit();
    static void ReloadAll();

protected:
    ~Texture() override;

    TextureSettings m_TextureSettings;
    int32_t m_TexID;
    int32_t m_LightmapFormat;
    int32_t m_ColorSpace;
    float m_UVScaleX, m_UVScaleY;
    float m_TexelSizeX, m_TexelSizeY;

private:
    // Not part of the texture's value: records of const users link in as well.
    mutable ZudiziDer::TexEnvUsers m_TexEnvUsers;
};

void SetGlobalAnisoLimits(int minimum, int maximum);
void GetGlobalAnisoLimits(int& minimum, int& maximum);
