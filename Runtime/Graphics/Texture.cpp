#include "Runtime/Graphics/Texture.h"
#include "Runtime/GfxDevice/TextureDevice.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Utilities/LogAssert.h"
#include "math/Color.h"
#include <algorithm>

IMPLEMENT_ABSTRACT_CLASS(Texture)
IMPLEMENT_OBJECT_SERIALIZE(Texture)

namespace
{
    const char kTextureFile[] = "Runtime/Graphics/Texture.cpp";

    int gMasterTextureLimit = 0;
    int gAnisoLimit = 1;
    int gUserMinAniso = 1;
    int gUserMaxAniso = 16;

    // By ascending instance ID, each resolved (and loaded when not resident) as it comes, since a
    // visit may load or destroy objects.
    template<class Visit>
    void ForEachTexture(Visit visit)
    {
        std::vector<int> ids;
        Object::FindAllDerivedObjects(kTextureClassID, &ids, true);
        for (int id : ids)
            if (Texture* texture = dynamic_object_cast<Texture>(Object::IDToObjectOrLoad(id)))
                visit(*texture);
    }
}

void TextureSettings::Reset()
{
    m_FilterMode = 1;
    m_Aniso = 1;
    m_MipBias = 0.0F;
    m_WrapMode = 0;
}

void TextureSettings::CheckConsistency()
{
    m_FilterMode = std::clamp(m_FilterMode, 0, 2);
    m_WrapMode = std::clamp(m_WrapMode, 0, 1);
}

int TextureSettings::EffectiveAniso() const
{
    if (m_Aniso == 0 || m_FilterMode == 0)
        return 1;
    return m_Aniso < gUserMinAniso ? gUserMinAniso : std::min(int(m_Aniso), gUserMaxAniso);
}

void TextureSettings::Apply(int textureID, int dimension, bool hasMipMap, int colorSpace) const
{
    // The mip bias travels to the shader texture slots, not to the device.
    if (TextureDevice* device = GetTextureDevice())
        device->SetTextureParams(textureID, dimension, m_FilterMode, m_WrapMode, EffectiveAniso(), hasMipMap,
                                 colorSpace);
}

Texture::Texture(MemoryLabel memoryLabel, ObjectCreationMode mode)
    : NamedObject(memoryLabel, mode), m_TexID(CreateTextureID()), m_LightmapFormat(0), m_ColorSpace(0),
      m_UVScaleX(1.0F), m_UVScaleY(1.0F), m_TexelSizeX(1.0F), m_TexelSizeY(1.0F)
{
}

Texture::~Texture() { FreeTextureID(m_TexID); }

template<class TransferFunction>
void Texture::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

void Texture::CheckConsistency()
{
    Super::CheckConsistency();
    m_TextureSettings.CheckConsistency();
}

void Texture::Reset()
{
    Super::Reset();
    m_LightmapFormat = 0;
    m_ColorSpace = 0;
}

int Texture::ActiveColorSpaceFlag() const { return GetActiveColorSpace() == kLinearColorSpace ? m_ColorSpace : 0; }

void Texture::ApplySettings()
{
    m_TextureSettings.Apply(m_TexID, GetDimension(), HasMipMap(), ActiveColorSpaceFlag());
    NotifyMipBiasChanged();
}

void Texture::NotifyMipBiasChanged()
{
    for (auto& user : m_TexEnvUsers)
        user.GetData()->SetMipBias(m_TextureSettings.m_MipBias);
}

void Texture::NotifyUVScaleChanged()
{
    for (auto& user : m_TexEnvUsers)
    {
        ZudiziDer::TexEnv& texEnv = *user.GetData();
        texEnv.SetTexelSize(m_TexelSizeX, m_TexelSizeY, GetGLWidth(), GetGLHeight());
        texEnv.SetUVScale(m_UVScaleX, m_UVScaleY);
    }
}

namespace
{
    // Stores value and applies the settings only when it changes.
    template<class T>
    void Change(Texture& texture, T& field, T value)
    {
        if (field == value)
            return;
        field = value;
        texture.ApplySettings();
    }
}

void Texture::SetFilterMode(int mode) { Change(*this, m_TextureSettings.m_FilterMode, mode); }
void Texture::SetAnisoLevel(int level) { Change(*this, m_TextureSettings.m_Aniso, level); }
void Texture::SetMipMapBias(float bias) { Change(*this, m_TextureSettings.m_MipBias, bias); }
void Texture::SetWrapMode(int mode) { Change(*this, m_TextureSettings.m_WrapMode, mode); }
void Texture::SetStoredColorSpace(int space) { Change(*this, m_ColorSpace, space); }

void Texture::SetAnisoLimit(int mode)
{
    if (mode == gAnisoLimit)
        return;
    gAnisoLimit = mode;
    if (mode == 0)
        SetGlobalAnisoLimits(1, 1);
    else if (mode == 2)
        SetGlobalAnisoLimits(9, 16);
    else
        SetGlobalAnisoLimits(1, 16);
    ForEachTexture([](Texture& texture) { texture.ApplySettings(); });
}

int Texture::GetAnisoLimit() { return gAnisoLimit; }

void Texture::SetMasterTextureLimit(int limit, bool reloadTextures)
{
    if (limit == gMasterTextureLimit)
        return;
    gMasterTextureLimit = limit;
    if (reloadTextures)
        ReloadAll();
}

int Texture::GetMasterTextureLimit() { return gMasterTextureLimit; }

void Texture::ReloadAll()
{
    ForEachTexture([](Texture& texture) { texture.ReloadToGfxDevice(); });
}

void SetGlobalAnisoLimits(int minimum, int maximum)
{
    gUserMinAniso = minimum;
    gUserMaxAniso = maximum;
    if (minimum < 1)
        ErrorStringAt("gUserMinAniso < 1", kTextureFile, __LINE__);
    if (maximum > 16)
        ErrorStringAt("gUserMaxAniso > 16", kTextureFile, __LINE__);
}

void GetGlobalAnisoLimits(int& minimum, int& maximum)
{
    minimum = gUserMinAniso;
    maximum = gUserMaxAniso;
}
