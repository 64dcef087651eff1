/*
 * Keeps a render texture's description (size, formats, flags) apart from the device surfaces that
 * realise it. The description is shaped while no surfaces exist; Create then checks it against the
 * device's abilities and makes a colour and a depth surface, which DestroySurfaces gives back.
 * SetActive creates on demand and binds through SetActiveTargets, which records the bound texture
 * in a file-wide pointer that Release consults. AwakeAfterLoad enters textures in a global list,
 * through which ReleaseAll reaches them when rendering to textures is switched off.
 */
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Utilities/BitUtility.h"
#include "Runtime/Utilities/LogAssert.h"
#include "math/Color.h"
#include <algorithm>

IMPLEMENT_CLASS(RenderTexture)
IMPLEMENT_OBJECT_SERIALIZE(RenderTexture)

namespace
{
    const char kRenderTextureFile[] = "Runtime/Graphics/RenderTexture.cpp";

    // Bytes per pixel, indexed by colour format. A format added without an entry here would count
    // as zero bytes in EstimateMemory.
    const int kColorBytes[kRenderTextureFormatCount] = { 4, 4, 8, 4, 2, 2, 2, 4, 4, 8, 8 };
    const int kDepthBytes[3] = { 0, 2, 4 };

    List<RenderTexture> gRenderTextures;
    bool gRenderTexturesEnabled = true;
    // The device does not keep which texture its targets belong to, so the texture side does.
    RenderTexture* gActiveRenderTexture = nullptr;

    bool CanRenderToFormat(int format)
    {
        // The range test has to come first, since it guards the array index.
        return format >= 0 && format < kRenderTextureFormatCount && gGraphicsCaps.supportsRenderTextureFormat[format];
    }

    bool IsPowerOfTwoSize(int width, int height)
    {
        return IsPowerOfTwo(uint32_t(width)) && IsPowerOfTwo(uint32_t(height));
    }

    // A depth colour format is kept in the depth surface's own texture.
    bool DepthOnTextureID(int format)
    {
        return (format == kRTFormatDepth && gGraphicsCaps.hasNativeDepthTexture) ||
               (format == kRTFormatShadowMap && gGraphicsCaps.hasNativeShadowMap);
    }

    void CreateFailed(const char* reason, int instanceID)
    {
        ErrorStringAt(std::string("RenderTexture.Create failed") + reason, kRenderTextureFile, __LINE__, instanceID);
    }
}

// The secondary texture ID is taken here and freed only in the destructor, so it stays the same
// however often the surfaces are remade.
RenderTexture::RenderTexture(MemoryLabel memoryLabel, ObjectCreationMode mode)
    : Texture(memoryLabel, mode), m_Width(256), m_Height(256), m_ColorFormat(kRTFormatARGB32), m_DepthFormat(2),
      m_IsCubemap(false), m_MipMap(false), m_SRGB(false), m_SecondaryTexID(CreateTextureID()), m_ColorHandle(nullptr),
      m_DepthHandle(nullptr), m_RenderTexturesNode(this), m_DepthIsTexture(false), m_DiscardHint(false)
{
    m_TextureSettings.m_WrapMode = kTexWrapClamp;
}

RenderTexture::~RenderTexture()
{
    // Release comes first because it also clears the active pointer, which would otherwise dangle.
    // Leaving the list keeps ReleaseAll from visiting a dead object.
    Release();
    m_RenderTexturesNode.RemoveFromList();
    FreeTextureID(m_SecondaryTexID);
}

template<class TransferFunction>
void RenderTexture::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Width, "m_Width");
    transfer.Transfer(m_Height, "m_Height");
    transfer.Transfer(m_DepthFormat, "m_DepthFormat");
    transfer.Transfer(m_ColorFormat, "m_ColorFormat");
    transfer.Transfer(m_IsCubemap, "m_IsCubemap");
    transfer.Transfer(m_MipMap, "m_MipMap");
    transfer.Transfer(m_SRGB, "m_SRGB");
    transfer.Align();
    transfer.Transfer(m_TextureSettings, "m_TextureSettings");
}

bool RenderTexture::IsEnabled()
{
    return gRenderTexturesEnabled && gGraphicsCaps.hasRenderToTexture && GetGfxDevicePtr() != nullptr;
}

void RenderTexture::SetEnabled(bool enabled)
{
    if (!enabled)
    {
        SetActive(nullptr);
        ReleaseAll();
    }
    // Enabling rebuilds nothing by itself; surfaces come back when SetActive, GrabPixels or Create
    // next asks for them.
    gRenderTexturesEnabled = enabled;
}

// A 256x256 texture with 4 colour bytes and depth format 2 (4 bytes) gives 262144 + 262144 =
// 524288. For a cube map the colour part counts six times, the depth part once.
int64_t RenderTexture::EstimateMemory() const
{
    const int64_t pixels = int64_t(m_Width) * m_Height;
    int colorBytes = m_ColorFormat >= 0 && m_ColorFormat < kRenderTextureFormatCount ? kColorBytes[m_ColorFormat] : 0;
    // Such a format lives in the depth surface, so counting colour bytes as well would count it
    // twice.
    if (DepthOnTextureID(m_ColorFormat))
        colorBytes = 0;
    int64_t bytes = colorBytes * pixels * (m_IsCubemap ? 6 : 1);
    // Each mip level has a quarter of the pixels of the one above, and 1/4 + 1/16 + ... approaches
    // 1/3.
    if (m_MipMap && gGraphicsCaps.hasRenderTextureMipMaps)
        bytes += bytes / 3;
    const int depthBytes = m_DepthFormat >= 0 && m_DepthFormat < 3 ? kDepthBytes[m_DepthFormat] : 0;
    return bytes + depthBytes * pixels;
}

// Repairs loaded or freshly set values instead of refusing them: a size of 0 becomes 1, and a
// 256x128 cube map becomes 256x256.
void RenderTexture::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    m_Width = std::max(m_Width, 1);
    m_Height = std::max(m_Height, 1);
    if (IsDepthRTFormat(m_ColorFormat))
        m_MipMap = false;
    if (m_IsCubemap)
        m_Height = m_Width;
    if ((!IsPowerOfTwoSize(m_Width, m_Height) && m_TextureSettings.m_WrapMode == kTexWrapRepeat) ||
        IsDepthRTFormat(m_ColorFormat))
        m_TextureSettings.m_WrapMode = kTexWrapClamp;
    // Awaking can happen more than once, and the node may be in the list only once.
    if (!m_RenderTexturesNode.IsInList())
        gRenderTextures.push_back(m_RenderTexturesNode);
    UpdateTexelSize();
}

void RenderTexture::ApplySettings()
{
    // Both textures share one settings object, so a depth texture beside the colour one turns
    // anisotropy off for the colour as well.
    if (IsDepthRTFormat(m_ColorFormat) || m_DepthIsTexture)
        m_TextureSettings.m_Aniso = 0;
    const int colorSpace = ActiveColorSpaceFlag();
    m_TextureSettings.Apply(m_TexID, GetDimension(), m_MipMap, colorSpace);
    if (m_DepthIsTexture)
        m_TextureSettings.Apply(m_SecondaryTexID, GetDimension(), m_MipMap, colorSpace);
    NotifyMipBiasChanged();
}

// A width of 256 gives a texel size of 0.00390625. The result is positive again, which drops any
// flip made by CorrectVerticalTexelSize. With a zero side the old texel size stays.
void RenderTexture::UpdateTexelSize()
{
    m_UVScaleX = m_UVScaleY = 1.0F;
    if (m_Width != 0 && m_Height != 0)
    {
        m_TexelSizeX = 1.0F / float(m_Width);
        m_TexelSizeY = 1.0F / float(m_Height);
    }
    NotifyUVScaleChanged();
}

void RenderTexture::CorrectVerticalTexelSize(bool shouldBePositive)
{
    // Equality here means the sign is wrong: a negative size that should be positive, or a
    // positive one that should be negative. Listeners are told only when it flips.
    if ((m_TexelSizeY < 0.0F) == shouldBePositive)
    {
        m_TexelSizeY = -m_TexelSizeY;
        NotifyUVScaleChanged();
    }
}

void RenderTexture::DestroySurfaces()
{
    // Surfaces die with their device; only the handles are left to forget then.
    if (GfxDevice* device = GetGfxDevicePtr())
    {
        // This has to match what Create added, so the description must still be the one the
        // surfaces were made from; the setters hold to that by refusing a created texture.
        device->GetFrameStats().renderTextureBytes -= int32_t(EstimateMemory());
        device->DestroyRenderSurface(m_ColorHandle);
        device->DestroyRenderSurface(m_DepthHandle);
    }
    m_ColorHandle = m_DepthHandle = nullptr;
    m_DepthIsTexture = false;
}

// Apart from the disabled case, a failure comes after the old surfaces are gone, so a texture that
// was created before is left without any.
bool RenderTexture::Create()
{
    if (!IsEnabled())
        return false;
    // The old surfaces go before the loop below can halve the size, because their share of the
    // statistics is computed from the current size.
    if (IsCreated())
        DestroySurfaces();
    const int id = GetInstanceID();
    if (m_Width < 1 || m_Height < 1)
    {
        CreateFailed(": width & height must be larger than 0", id);
        return false;
    }
    if (m_IsCubemap && (!IsPowerOfTwoSize(m_Width, m_Height) || m_Width != m_Height))
    {
        CreateFailed(": cube maps must be power of two and width must match height", id);
        return false;
    }
    GfxDevice& device = GetGfxDevice();
    // Shrinks a power-of-two size until the device accepts it: 8192x2048 becomes 4096x1024 where
    // 4096 is the limit. The smaller size stays in the description. The floor of 4 can also raise
    // a short side, so 8192x2 becomes 4096x4.
    while (!device.IsRenderTargetSizeSupported(m_Width, m_Height, m_ColorFormat, m_DepthFormat))
    {
        if (!IsPowerOfTwoSize(m_Width, m_Height))
        {
            CreateFailed(": requested size is too large.", id);
            return false;
        }
        // Halving stops at 4, so with a limit of 3 or less the loop would never end.
        if (gGraphicsCaps.maxRenderTextureSize <= 3)
        {
            CreateFailed(": maxRenderTextureSize is too small", id);
            return false;
        }
        m_Width = std::max(m_Width / 2, 4);
        m_Height = std::max(m_Height / 2, 4);
    }
    if (!CanRenderToFormat(m_ColorFormat))
    {
        CreateFailed(": format unsupported.", id);
        return false;
    }
    const bool powerOfTwo = IsPowerOfTwoSize(m_Width, m_Height);
    if (!powerOfTwo && gGraphicsCaps.npotRT == 0)
    {
        CreateFailed(": non-power-of-two sizes not supported.", id);
        return false;
    }
    if (m_IsCubemap &&
        (!gGraphicsCaps.hasRenderToCubemap || !gGraphicsCaps.hasCubeMaps || IsDepthRTFormat(m_ColorFormat)))
    {
        CreateFailed(": cubemap not supported.", id);
        return false;
    }

    // The main texture ID goes to whichever surface holds the picture: colour normally, depth for
    // a depth format with native support. In the normal case depth gets the secondary ID if it can
    // be sampled, and 0 means a surface without a texture.
    TextureID colorTexture = m_TexID, depthTexture = 0;
    m_DepthIsTexture = false;
    if (DepthOnTextureID(m_ColorFormat))
    {
        colorTexture = 0;
        depthTexture = m_TexID;
    }
    else if (!m_IsCubemap && m_DepthFormat != 0 && gGraphicsCaps.hasDepthBufferTexture)
    {
        depthTexture = m_SecondaryTexID;
        m_DepthIsTexture = true;
    }
    uint32_t flags = m_IsCubemap ? kSurfaceCreateCubeMap : 0;
    if (gGraphicsCaps.hasRenderTextureMipMaps && powerOfTwo && m_MipMap)
        flags |= kSurfaceCreateMipmap;
    m_ColorHandle = device.CreateRenderColorSurface(colorTexture, m_Width, m_Height, m_ColorFormat, flags);
    m_DepthHandle = device.CreateRenderDepthSurface(depthTexture, m_Width, m_Height, m_DepthFormat, 0);
    if (!IsCreated())
    {
        m_DepthIsTexture = false;
        CreateFailed("", id);
        return false;
    }
    // Counted only after success, and with the size that the loop above settled on.
    device.GetFrameStats().renderTextureBytes += int32_t(EstimateMemory());
    m_ColorSpace = m_SRGB ? 1 : 0;
    ApplySettings();
    // The size may have been halved since the texel size was last worked out.
    UpdateTexelSize();
    return true;
}

// Only the surfaces go; the description stays, so a later SetActive can create the texture again.
void RenderTexture::Release()
{
    if (gActiveRenderTexture == this)
    {
        ErrorStringAt("Releasing render texture that is set to be RenderTexture.active!", kRenderTextureFile, __LINE__,
                      GetInstanceID());
        gActiveRenderTexture = nullptr;
    }
    if (IsCreated())
        DestroySurfaces();
}

// A null texture, disabled render textures or a failed Create all fall back to the screen, so a
// result of true does not prove that rt was bound.
bool RenderTexture::SetActive(RenderTexture* rt, int mipLevel, int face, unsigned flags)
{
    if (rt != nullptr && IsEnabled() && (rt->IsCreated() || rt->Create()))
        return SetActiveTargets(rt->m_ColorHandle, rt->m_DepthHandle, rt, rt->m_Width, rt->m_Height, mipLevel, face,
                                flags);
    return SetActiveTargets(nullptr, nullptr, nullptr, 0, 0, mipLevel, face, flags);
}

bool RenderTexture::SetActiveTargets(RenderSurfaceHandle color, RenderSurfaceHandle depth, RenderTexture* rt, int width,
                                     int height, int mipLevel, int face, unsigned flags)
{
    GfxDevice* device = GetGfxDevicePtr();
    if (device == nullptr)
        return false;
    if (!IsEnabled())
        color = depth = nullptr;
    // Read before SetRenderTargets replaces them, for the comparison that follows.
    const RenderSurfaceHandle previousColor = device->GetActiveRenderColorSurface(0);
    const RenderSurfaceHandle previousDepth = device->GetActiveRenderDepthSurface();
    // Called even for unchanged surfaces, since the mip level or face may differ.
    device->SetRenderTargets(1, &color, depth, mipLevel, face);
    // False means the colour and depth surfaces were already bound, and the viewport is left
    // alone. Null colour is exempt, so going to the screen again still resets the viewport to the
    // screen size.
    if (color == previousColor && depth == previousDepth && color != nullptr)
        return false;
    gActiveRenderTexture = rt;
    if ((flags & kKeepViewport) == 0)
    {
        if (color != nullptr || depth != nullptr)
            device->SetViewport(0, 0, width, height);
        else
            device->SetViewport(0, 0, device->GetFrameStats().screenWidth, device->GetFrameStats().screenHeight);
    }
    return true;
}

RenderTexture* RenderTexture::GetActive() { return gActiveRenderTexture; }

void RenderTexture::ReleaseAll()
{
    // Unbinding first keeps Release from logging an error for the active texture.
    SetActive(nullptr);
    for (ListNode<RenderTexture>& node : gRenderTextures)
        node.GetData()->Release();
}

// True means the caller must leave its field unchanged; the message has been logged by then.
bool RenderTexture::RefuseWhenCreated(const char* message) const
{
    if (!IsCreated())
        return false;
    ErrorStringAt(message, kRenderTextureFile, __LINE__, GetInstanceID());
    return true;
}

// The value is not checked here: AwakeAfterLoad raises it to at least 1, and Create refuses
// anything smaller.
void RenderTexture::SetWidth(int width)
{
    if (RefuseWhenCreated("Resizing of render texture that is loaded not supported!"))
        return;
    m_Width = width;
    UpdateTexelSize();
}

void RenderTexture::SetHeight(int height)
{
    if (RefuseWhenCreated("Resizing of render texture that is loaded not supported!"))
        return;
    m_Height = height;
    UpdateTexelSize();
}

void RenderTexture::SetDepthFormat(int depthFormat)
{
    if (!RefuseWhenCreated("Setting depth of render texture that is loaded not supported!"))
        m_DepthFormat = depthFormat;
}

void RenderTexture::SetFormat(int format)
{
    if (RefuseWhenCreated("Changing format of render texture that is loaded not supported!"))
        return;
    // The placeholder is replaced at once, so the stored format is a concrete one; without a
    // device it becomes ARGB32.
    if (format == kFormatDefault)
        format = GetGfxDevicePtr() != nullptr ? GetGfxDevice().GetDefaultRTFormat() : kRTFormatARGB32;
    m_ColorFormat = format;
    if (IsDepthRTFormat(m_ColorFormat))
        m_TextureSettings.m_Aniso = 0;
}

void RenderTexture::SetSRGBReadWrite(bool sRGB)
{
    if (RefuseWhenCreated("Changing srgb mode of render texture that is loaded not supported!"))
        return;
    // Decided from the format and colour space at the time of the call; a later change to either
    // does not revisit it.
    m_SRGB = sRGB && GetActiveColorSpace() == kLinearColorSpace &&
             (GetGfxDevicePtr() == nullptr || m_ColorFormat != GetGfxDevice().GetDefaultHDRRTFormat());
}

void RenderTexture::SetMipMap(bool mipMap)
{
    mipMap = mipMap && gGraphicsCaps.hasRenderTextureMipMaps;
    // Setting the current value again is accepted silently even on a created texture, unlike in
    // the other setters. The request is reduced to what the device supports before this
    // comparison.
    if (mipMap == m_MipMap || RefuseWhenCreated("Setting mipmap mode of render texture that is loaded not supported!"))
        return;
    m_MipMap = mipMap;
}

void RenderTexture::SetCubemap(bool cubemap)
{
    if (!RefuseWhenCreated("Setting cubemap mode of render texture that is loaded not supported!"))
        m_IsCubemap = cubemap;
}

void RenderTexture::GrabPixels(int x, int y, int width, int height)
{
    if (!IsCreated())
        Create();
    // Create may have failed, or rendering to textures may be disabled.
    if (m_ColorHandle == nullptr)
        return;
    // A negative origin is cut off the rectangle: x = -10 with width 100 becomes x = 0 with width
    // 90.
    if (y < 0)
    {
        height += y;
        y = 0;
    }
    if (x < 0)
    {
        width += x;
        x = 0;
    }
    width = std::min(width, m_Width);
    height = std::min(height, m_Height);
    // A rectangle wholly outside on the negative side ends up here with no size left: x = -50 with
    // width 40 gives -10, and nothing is copied.
    if (width > 0 && height > 0)
        GetGfxDevice().GrabIntoRenderTexture(m_ColorHandle, m_DepthHandle, x, y, width, height);
}
