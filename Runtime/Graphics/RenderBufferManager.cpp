/*
 * Hands out temporary render textures and takes them back, tracking them by instance ID in either
 * a taken set or a free list. GetTempBuffer moves a matching entry from free to taken or produces
 * a new texture, and ReleaseTempBuffer moves it back, stamped with the current frame.
 * GarbageCollect advances that frame and destroys what stayed free too long.
 * InitializeRenderBufferManager has to run before GetRenderBufferManager, which dereferences the
 * global pointer.
 */
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Utilities/BitUtility.h"
#include "Runtime/Utilities/LogAssert.h"
#include "math/Color.h"
#include <string>

namespace
{
    const char kRenderBufferManagerFile[] = "Runtime/Graphics/RenderBufferManager.cpp";
    // A pooled texture is destroyed once more collections than this have passed since its release.
    const int32_t kMaxUnusedFrames = 15;

    RenderBufferManager* gRenderBufferManager = nullptr;

    // Looks the ID up again instead of keeping a pointer, so a texture that was destroyed
    // elsewhere in the meantime is skipped.
    void DestroyTexture(int32_t instanceID)
    {
        if (RenderTexture* rt = dynamic_instanceID_cast<RenderTexture>(instanceID))
            Object::DestroyAndUnregister(rt);
    }
}

RenderTexture* RenderBufferManager::GetTempBuffer(int width, int height, int depthFormat, int colorFormat, bool cubemap,
                                                  bool discardHint, int readWrite)
{
    GfxDevice* device = GetGfxDevicePtr();
    // Resolved before the search, which compares the concrete format that a pooled texture stores.
    if (colorFormat == RenderTexture::kFormatDefault && device != nullptr)
        colorFormat = device->GetDefaultRTFormat();
    else if (colorFormat == RenderTexture::kFormatDefaultHDR && device != nullptr)
        colorFormat = device->GetDefaultHDRRTFormat();
    // Textures take sRGB only while rendering is linear, so requests match on what a texture would get.
    const bool linear = GetActiveColorSpace() == kLinearColorSpace;
    bool sRGB = linear && (readWrite == kRWSRGB || readWrite == kRWDefault);
    // SetSRGBReadWrite applies the same exception. Without it here, a default HDR request would
    // search for true, miss its pooled texture, which stores false, and produce a new one each
    // time.
    if (sRGB && device != nullptr && colorFormat == device->GetDefaultHDRRTFormat())
        sRGB = false;
    // Camera-sized requests wait for the renderer's current camera; without one there is no size.
    if (width < 1 || height < 1)
        return nullptr;
    // 256x256 passes; 300x300 and 256x128 are refused.
    if (cubemap && (!IsPowerOfTwo(uint32_t(width)) || width != height))
        return nullptr;

    for (auto entry = m_FreeTextures.begin(); entry != m_FreeTextures.end(); ++entry)
    {
        RenderTexture* rt = dynamic_instanceID_cast<RenderTexture>(entry->instanceID);
        if (rt == nullptr || rt->GetDepthFormat() != depthFormat || rt->GetColorFormat() != colorFormat ||
            rt->IsCubemap() != cubemap || rt->GetSRGBReadWrite() != sRGB || rt->GetWidth() != width ||
            rt->GetHeight() != height)
            continue;
        // The insert reads the entry, so it has to come before the erase that invalidates it.
        m_TakenTextures.insert(entry->instanceID);
        m_FreeTextures.erase(entry);
        rt->ResetSettingsForReuse();
        // The device's sampler state too: a setter that finds the reset value unchanged sends nothing.
        if (rt->IsCreated())
            rt->ApplySettings();
        rt->SetDiscardHint(discardHint);
        return rt;
    }

    RenderTexture* rt = static_cast<RenderTexture*>(Object::Produce(kRenderTextureClassID));
    rt->Reset();
    rt->SetHideFlags(kHideFlagsDontSave);
    rt->SetName("TempBuffer " + std::to_string(++m_TempBufferCounter));
    rt->SetWidth(width);
    rt->SetHeight(height);
    // The format goes in before SetSRGBReadWrite, which reads it to decide whether sRGB is
    // allowed.
    rt->SetFormat(colorFormat);
    rt->SetDepthFormat(depthFormat);
    rt->SetCubemap(cubemap);
    rt->SetSRGBReadWrite(sRGB);
    rt->AwakeAfterLoad(kAwakeAfterCopy);
    m_TakenTextures.insert(rt->GetInstanceID());
    return rt;
}

void RenderBufferManager::ReleaseTempBuffer(RenderTexture* rt)
{
    if (rt == nullptr)
        return;
    // A second release of the same texture ends here too, so one texture cannot enter the free
    // list twice and be given to two callers.
    if (m_TakenTextures.erase(rt->GetInstanceID()) == 0)
    {
        ErrorStringAt("Attempting to release RenderTexture that were not gotten as a temp buffer",
                      kRenderBufferManagerFile, __LINE__, rt->GetInstanceID());
        return;
    }
    m_FreeTextures.push_back({ m_CurrentFrame, rt->GetInstanceID() });
}

void RenderBufferManager::GarbageCollect()
{
    // Unsigned arithmetic lets the counter wrap at its maximum, where a signed increment would
    // overflow.
    m_CurrentFrame = int32_t(uint32_t(m_CurrentFrame) + 1U);
    // With a release at frame 10, the entry survives frame 25 (difference 15) and goes at frame
    // 26.
    for (auto entry = m_FreeTextures.begin(); entry != m_FreeTextures.end();)
    {
        // A frame counter that wrapped past the release counts as old enough.
        if (int64_t(m_CurrentFrame) - entry->frame > kMaxUnusedFrames || m_CurrentFrame < entry->frame)
        {
            DestroyTexture(entry->instanceID);
            entry = m_FreeTextures.erase(entry);
        }
        else
            ++entry;
    }
}

void RenderBufferManager::Cleanup()
{
    // Pointers that callers still hold dangle after this.
    for (int32_t id : m_TakenTextures)
        DestroyTexture(id);
    m_TakenTextures.clear();
    for (const FreeEntry& entry : m_FreeTextures)
        DestroyTexture(entry.instanceID);
    m_FreeTextures.clear();
}

void InitializeRenderBufferManager() { gRenderBufferManager = new RenderBufferManager(); }

void CleanupRenderBufferManager()
{
    delete gRenderBufferManager;
    gRenderBufferManager = nullptr;
}

RenderBufferManager& GetRenderBufferManager() { return *gRenderBufferManager; }
RenderBufferManager* GetRenderBufferManagerPtr() { return gRenderBufferManager; }
