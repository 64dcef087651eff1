/*
 * Loads and saves procedural materials, their packages and their textures, and puts a texture's
 * baked image on the device. Loading fills the baked parameters and bytes; waking passes them to
 * the upload, which checks them, replaces an image already held and frees the bytes. m_DeviceFlags
 * remembers whether the device holds an image, and the load, the next upload and the destructor go
 * by it.
 */
#include "Runtime/Shaders/ProceduralMaterial.h"
#include "Runtime/BaseClasses/PersistentStore.h"
#include "Runtime/GfxDevice/TextureDevice.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Utilities/LogAssert.h"
#include <algorithm>
#include <cstring>

IMPLEMENT_CLASS(SubstanceArchive)
IMPLEMENT_OBJECT_SERIALIZE(SubstanceArchive)
IMPLEMENT_CLASS(ProceduralMaterial)
IMPLEMENT_OBJECT_SERIALIZE(ProceduralMaterial)
IMPLEMENT_CLASS(ProceduralTexture)
IMPLEMENT_OBJECT_SERIALIZE(ProceduralTexture)

namespace
{
    const char kProceduralMaterialFile[] = "Runtime/Shaders/ProceduralMaterial.cpp";

    // The bytes of mipLevels levels of a width x height image; -1 for parameters no image has.
    int64_t BakedImageSize(const TextureParameters& parameters)
    {
        const TextureParameters& p = parameters;
        // Invalid parameters give -1, which no byte count equals, so the caller needs one
        // comparison for both cases. The mip count is bounded before the loop below shifts by it.
        if (p.width <= 0 || p.height <= 0 || p.width > kMaxTextureDimension || p.height > kMaxTextureDimension ||
            !IsValidTextureFormat(p.textureFormat) || p.mipLevels < 1 ||
            p.mipLevels > CalculateMipMapCount(p.width, p.height, 1))
            return -1;
        int64_t size = 0;
        // Each side halves per level but stops at 1: 8x2 in RGBA32 with 3 levels is 8x2, 4x1 and
        // 2x1, so 64 + 16 + 8 = 88 bytes.
        for (int level = 0; level < p.mipLevels; ++level)
            size += CalculateImageSize(std::max(p.width >> level, 1), std::max(p.height >> level, 1), p.textureFormat);
        return size;
    }
}

template<class TransferFunction>
void SubstanceArchive::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_PackageData, "m_PackageData");
}

// The stream keeps its own order, which differs from the members'.
template<class TransferFunction>
void SubstanceInput::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(name, "name");
    transfer.Transfer(group, "group");
    transfer.Transfer(type, "type");
    transfer.Transfer(value, "value");
    transfer.Transfer(internalType, "internalType");
    transfer.Transfer(internalIndex, "internalIndex");
    transfer.Transfer(internalIdentifier, "internalIdentifier");
    transfer.Transfer(minimum, "minimum");
    transfer.Transfer(maximum, "maximum");
    transfer.Transfer(step, "step");
    // Written as they stand, but adjusted at the end of a read: a stored 0x5 loads as 0x9.
    transfer.Transfer(flags, "flags");
    transfer.Transfer(alteredTexturesUID, "alteredTexturesUID");
    transfer.Transfer(enumValues, "enumValues");
    // Nothing here rebuilds a texture, so a loaded input is never left waiting for one.
    if constexpr (TransferFunction::IsReading())
        flags = (flags & ~uint32_t(kFlagNeedsRebuild)) | kFlagClean;
}

ProceduralMaterial::ProceduralMaterial(MemoryLabel memoryLabel, ObjectCreationMode mode) : Material(memoryLabel, mode)
{
}

template<class TransferFunction>
void ProceduralMaterial::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_SubstancePackage, "m_SubstancePackage");
    transfer.Transfer(m_Width, "m_Width");
    transfer.Transfer(m_Height, "m_Height");
    transfer.Transfer(m_Textures, "m_Textures");
    transfer.Transfer(m_Inputs, "m_Inputs");
    transfer.Transfer(m_Flags, "m_Flags");
    transfer.Transfer(m_AnimationUpdateRate, "m_AnimationUpdateRate");
}

void ProceduralMaterial::PrepareInstance(Material& copy) const
{
    // A copy of another class is left alone. The flags are taken from this material, not from the
    // copy: 0x23 loses 0x22 and gains 0x88, giving 0x89.
    if (ProceduralMaterial* instance = dynamic_object_cast<ProceduralMaterial>(&copy))
        instance->m_Flags = (m_Flags & ~uint32_t(kInstanceClearedFlags)) | kInstanceSetFlags;
}

ProceduralTexture::ProceduralTexture(MemoryLabel memoryLabel, ObjectCreationMode mode) : Texture(memoryLabel, mode) {}

ProceduralTexture::~ProceduralTexture()
{
    if (m_DeviceFlags & kDeviceHoldsImage)
        if (TextureDevice* device = GetTextureDevice())
            device->DeleteTexture(m_TexID);
}

template<class TransferFunction>
void ProceduralTexture::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_SubstanceMaterial, "m_SubstanceMaterial");
    transfer.Transfer(m_SubstanceTextureUID, "m_SubstanceTextureUID");
    transfer.Transfer(m_Type, "Type");
    transfer.Transfer(m_AlphaSource, "AlphaSource");
    // Checked on both sides of the transfer: before it, so that a write stores only 0 or 1, and
    // after it, so that a read of another value falls back to 0.
    if (m_Format != 0 && m_Format != 1)
        m_Format = 0;
    transfer.Transfer(m_Format, "Format");
    if (m_Format != 0 && m_Format != 1)
        m_Format = 0;
    transfer.Transfer(m_TextureParameters, "m_TextureParameters");
    transfer.Transfer(m_TextureSettings, "m_TextureSettings");
    transfer.Transfer(m_BakedData, "m_BakedData");
    transfer.Transfer(m_BakedParameters, "m_BakedParameters");
    transfer.Transfer(m_LightmapFormat, "m_LightmapFormat");
    // Until the device holds the image, the texture reports no size of its own.
    if constexpr (TransferFunction::IsReading())
        if (!(m_DeviceFlags & kDeviceHoldsImage))
        {
            // The device flags are not serialized, so a fresh object comes through here, while a
            // texture read again with its image still on the device keeps the parameters it read.
            m_TextureParameters.textureFormat = kTexFormatRGBA32;
            m_TextureParameters.width = 0;
        }
}

void ProceduralTexture::SetBakedImage(const TextureParameters& parameters, const uint8_t* data, size_t size)
{
    m_BakedParameters = parameters;
    // The bytes are copied but not uploaded. A failed resize or a zero size skips the copy, so
    // data may be null for an empty image.
    if (m_BakedData.resize_uninitialized(size) && size > 0)
        std::memcpy(m_BakedData.data(), data, size);
}

void ProceduralTexture::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    // The material comes in first, loaded from its file when it is not resident yet.
    (void)static_cast<ProceduralMaterial*>(m_SubstanceMaterial);
    // Zero, the default width, stands for no baked image; the upload would refuse it with an
    // error.
    if (m_BakedParameters.width != 0)
        UploadBakedTexture();
}

void ProceduralTexture::UploadBakedTexture()
{
    // The bytes come from a file; the device reads as many as the parameters say.
    if (BakedImageSize(m_BakedParameters) != int64_t(m_BakedData.size()))
    {
        LogStringToConsole("Procedural texture '" + GetName() +
                               "' has baked data that does not match its size and format",
                           0, kProceduralMaterialFile, __LINE__, kLogError, GetInstanceID());
        // An image already on the device stays as it was, and the bytes stay in memory.
        return;
    }
    // Without a device (runs without graphics) the image waits in memory.
    TextureDevice* device = GetTextureDevice();
    if (!device)
        return;
    // The new image reuses the same id, so the old one has to go first.
    if (m_DeviceFlags & kDeviceHoldsImage)
        device->DeleteTexture(m_TexID);
    device->UploadTexture2D(m_TexID, GetDimension(), m_BakedData.data(), int(m_BakedData.size()),
                            m_BakedParameters.width, m_BakedParameters.height, m_BakedParameters.textureFormat,
                            m_BakedParameters.mipLevels, true, GetMasterTextureLimit(), m_LightmapFormat,
                            ActiveColorSpaceFlag());
    m_DeviceFlags |= kDeviceHoldsImage | kUploadedOnce;
    m_TextureSettings.Apply(m_TexID, GetDimension(), m_BakedParameters.mipLevels != 1, ActiveColorSpaceFlag());
    // Empty bytes beside a nonzero baked width are what sends ReloadToGfxDevice back to the asset.
    m_BakedData.clear();
    m_BakedData.shrink_to_fit();
}

void ProceduralTexture::ReloadToGfxDevice()
{
    if (m_BakedParameters.width == 0)
        return;
    // Bytes still here have not been uploaded, for instance because there was no device at load
    // time, so the disk is not needed.
    if (!m_BakedData.empty())
    {
        UploadBakedTexture();
        return;
    }
    // The image went to the device at its first upload; reading the asset again brings it back and
    // uploads it as it awakes.
    if (PersistentStore* store = GetPersistentStore())
        store->ReloadFromDisk(*this);
}
