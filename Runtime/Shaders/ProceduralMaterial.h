#pragma once
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Utilities/dynamic_array.h"
#include <set>
#include <string>
#include <vector>

class ProceduralMaterial;
class ProceduralTexture;
class Texture2D;

// The size and format of a generated image.
struct TextureParameters
{
    int32_t width = 0;
    int32_t height = 0;
    int32_t mipLevels = 0;
    int32_t textureFormat = 4; // RGBA32

    static const char* GetTypeString() { return "TextureParameters"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(width, "width");
        transfer.Transfer(height, "height");
        transfer.Transfer(mipLevels, "mipLevels");
        transfer.Transfer(textureFormat, "textureFormat");
    }
};

// A package of procedural-material descriptions, kept as the bytes it came as: there is no
// generator to read them, but assets that name it load and copy intact.
class SubstanceArchive : public NamedObject
{
    REGISTER_DERIVED_CLASS(SubstanceArchive, NamedObject, kSubstanceArchiveClassID)
    DECLARE_OBJECT_SERIALIZE()
public:
    SubstanceArchive(MemoryLabel memoryLabel, ObjectCreationMode mode) : NamedObject(memoryLabel, mode) {}
    void AwakeAfterLoad(AwakeFromLoadMode) override {}

    const dynamic_array<uint8_t>& GetPackageData() const { return m_PackageData; }

protected:
    ~SubstanceArchive() override {}

private:
    dynamic_array<uint8_t> m_PackageData;
};

struct SubstanceValue
{
    float scalar[4] = {};
    PPtr<Texture2D> texture;

    static const char* GetTypeString() { return "SubstanceValue"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(scalar[0], "scalar[0]");
        transfer.Transfer(scalar[1], "scalar[1]");
        transfer.Transfer(scalar[2], "scalar[2]");
        transfer.Transfer(scalar[3], "scalar[3]");
        transfer.Transfer(texture, "texture");
    }
};

struct SubstanceEnumItem
{
    int32_t value = 0;
    std::string text;

    static const char* GetTypeString() { return "SubstanceEnumItem"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(value, "value");
        transfer.Transfer(text, "text");
    }
};

// One input of a procedural material as the generator last saw it.
struct SubstanceInput
{
    enum
    {
        kFlagNeedsRebuild = 0x4,
        kFlagClean = 0x8,
    };

    std::string name;
    std::string group;
    int32_t type = 1;
    SubstanceValue value;
    int32_t internalType = 0;
    uint32_t internalIndex = 0;
    uint32_t internalIdentifier = 0;
    float minimum = -3.4028235e38F;
    float maximum = 3.4028235e38F;
    float step = 0.0F;
    std::vector<SubstanceEnumItem> enumValues;
    uint32_t flags = kFlagClean;
    std::set<uint32_t> alteredTexturesUID;

    static const char* GetTypeString() { return "SubstanceInput"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

// A material with the inputs of the generator that made its textures. It draws as the plain
// material it also is; the inputs are kept, never evaluated.
class ProceduralMaterial : public Material
{
    REGISTER_DERIVED_CLASS(ProceduralMaterial, Material, kProceduralMaterialClassID)
    DECLARE_OBJECT_SERIALIZE()
public:
    enum
    {
        // Bits a renderer's own copy drops and takes: it is a clone and must not be rebuilt as one
        // of the package's originals.
        kInstanceClearedFlags = 0x2 | 0x20,
        kInstanceSetFlags = 0x8 | 0x80,
    };

    ProceduralMaterial(MemoryLabel memoryLabel, ObjectCreationMode mode);
    void AwakeAfterThreadedLoad() override {}
    void PrepareInstance(Material& copy) const override;

    PPtr<SubstanceArchive> GetSubstancePackage() const { return m_SubstancePackage; }
    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    uint32_t GetFlags() const { return m_Flags; }
    void SetFlags(uint32_t flags) { m_Flags = flags; }
    int GetAnimationUpdateRate() const { return m_AnimationUpdateRate; }
    const std::vector<PPtr<ProceduralTexture>>& GetTextures() const { return m_Textures; }
    const std::vector<SubstanceInput>& GetInputs() const { return m_Inputs; }
    std::vector<SubstanceInput>& GetInputs() { return m_Inputs; }

protected:
    ~ProceduralMaterial() override {}

private:
    PPtr<SubstanceArchive> m_SubstancePackage;
    int32_t m_Width = 9;
    int32_t m_Height = 9;
    std::vector<PPtr<ProceduralTexture>> m_Textures;
    std::vector<SubstanceInput> m_Inputs;
    int32_t m_AnimationUpdateRate = 42;
    uint32_t m_Flags = 0;
};

// One texture a procedural material produced, shown from the image baked into its asset. The image
// stays in memory until its first upload, then lives on the device alone; a reload reads the asset
// again.
class ProceduralTexture : public Texture
{
    REGISTER_DERIVED_CLASS(ProceduralTexture, Texture, kProceduralTextureClassID)
    DECLARE_OBJECT_SERIALIZE()
public:
    enum
    {
        kDeviceHoldsImage = 2,
        kUploadedOnce = 8,
    };

    ProceduralTexture(MemoryLabel memoryLabel, ObjectCreationMode mode);

    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    bool SkipInAssetGarbageTracking() const override { return false; }

    int GetDimension() const override { return kTexDim2D; }
    bool ExtractImage(ImageReference&, int) const override { return false; }
    int GetDataWidth() const override { return m_TextureParameters.width; }
    int GetDataHeight() const override { return m_TextureParameters.height; }
    bool HasMipMap() const override { return m_TextureParameters.mipLevels != 1; }
    void ReloadToGfxDevice() override;

    // Hands the baked image to the device as a new texture, replacing an earlier one, then lets the
    // bytes go. Bytes that do not match the baked size and format are refused with a message.
    void UploadBakedTexture();

    int GetDeviceFlags() const { return m_DeviceFlags; }
    int GetFormat() const { return m_Format; }
    uint64_t GetSubstanceTextureUID() const { return m_SubstanceTextureUID; }
    PPtr<ProceduralMaterial> GetSubstanceMaterial() const { return m_SubstanceMaterial; }
    const TextureParameters& GetTextureParameters() const { return m_TextureParameters; }
    const TextureParameters& GetBakedParameters() const { return m_BakedParameters; }
    const dynamic_array<uint8_t>& GetBakedData() const { return m_BakedData; }
    // What the asset carries, for code that makes one.
    void SetBakedImage(const TextureParameters& parameters, const uint8_t* data, size_t size);

protected:
    ~ProceduralTexture() override;

private:
    PPtr<ProceduralMaterial> m_SubstanceMaterial;
    uint64_t m_SubstanceTextureUID = 0;
    int32_t m_Type = 0;
    int32_t m_AlphaSource = 0;
    int32_t m_DeviceFlags = 0;
    int32_t m_Format = 0;
    TextureParameters m_TextureParameters;
    dynamic_array<uint8_t> m_BakedData;
    TextureParameters m_BakedParameters;
};
