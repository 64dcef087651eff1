/*
 * Runs a camera's full-screen filters in two chains, one after the opaque objects and one after
 * everything, and provides the blits that filters draw with. Prepare takes two temporaries for the
 * frame, DoRender passes the image from filter to filter by swapping a source and a spare texture,
 * and the run of the second chain returns the temporaries to the pool. GetTargetAfterOpaque and
 * DoRender must agree on where the first chain leaves its image, since the second starts there. A
 * small global state tells SetRenderTargetForBlit when a callback is running and which textures
 * its chain began with and ends in.
 */
#include "Runtime/Camera/ImageFilters.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Camera/RenderLoops/RenderLoop.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Utilities/LogAssert.h"
#include <algorithm>

namespace
{
    const char kImageFiltersFile[] = "Runtime/Camera/ImageFilters";
    // Hidden, not saved and not editable: the engine's own material.

    // While a filter's callback runs: the chain's first source and its final destination, so that
    // the last filter's blit keeps the scene's depth buffer.
    struct BlitState
    {
        bool inFilter = false;
        // Instance IDs rather than pointers, since a callback may destroy the textures; 0 means no
        // texture, which as a destination is the back buffer.
        int currentSource = 0;
        int finalDestination = 0;
    } gBlitState;

    ZudiziDer::FastPropertyName PropertyName(const char* text)
    {
        ZudiziDer::FastPropertyName name;
        name.Init(text);
        return name;
    }

    ZudiziDer::FastPropertyName MainTexName()
    {
        // Initialised on first use and then reused, so later blits don't look the name up again.
        static const ZudiziDer::FastPropertyName name = PropertyName("_MainTex");
        return name;
    }

    Material* GetBlitCopyMaterial()
    {
        static PPtr<Material> material;
        // Tested on each call, so a destroyed material is made again. Without the shader the
        // result is null, and BlitCopy then draws nothing.
        if (material.Dereference() == nullptr)
            if (Shader* shader = GetBuiltinResource<Shader>("Internal-BlitCopy.shader"))
                material = Material::CreateMaterial(*shader, kHideFlagsHideAndDontSave);
        return material;
    }

    bool Same(const RenderTexture* texture, const PPtr<RenderTexture>& reference)
    {
        // Compares by instance ID. The null test keeps a missing texture from matching an empty
        // reference.
        return texture != nullptr && texture->GetInstanceID() == reference.GetInstanceID();
    }

    // The temporaries take the viewport's size, which is rarely a power of two (1280 by 720, say),
    // so render textures alone are not enough.
    bool CanUseImageFilters() { return RenderTexture::IsEnabled() && gGraphicsCaps.npotRT > 0; }

    int ComponentPosition(Ziruz::Component* component)
    {
        Ziruz::GameObject* gameObject = component != nullptr ? component->GetGameObjectPtr() : nullptr;
        // A missing component or game object gives -1, which sorts ahead of real positions.
        return gameObject != nullptr ? gameObject->GetComponentIndex(component) : -1;
    }

    void MakeTexelSizePositive(RenderTexture* texture)
    {
        if (texture != nullptr)
            texture->CorrectVerticalTexelSize(true);
    }

    // Compares pointers only and never follows the target, so it can be asked about an entry whose
    // component has since been removed.
    bool IsLiveFilter(const std::vector<ImageFilter>& chain, const ImageFilter& filter)
    {
        return std::any_of(chain.begin(), chain.end(), [&](const ImageFilter& f) {
            return f.target == filter.target && f.callback == filter.callback;
        });
    }

    // The quad over the unit square, z = 0.1; each corner's coordinate on the units through corner().
    template<class Corner>
    void DrawFullScreenQuad(GfxDevice& device, bool flipped, Corner corner)
    {
        // Flipping swaps the v of the bottom and top edges and leaves the positions alone: the
        // corner at y = 0 then takes v = 1.
        const float vLow = flipped ? 1.0F : 0.0F, vHigh = flipped ? 0.0F : 1.0F;
        device.ImmediateBegin(kPrimitiveQuads);
        device.ImmediateColor(1, 1, 1, 1);
        const float corners[4][4] = { { 0, 0, 0, vLow }, { 0, 1, 0, vHigh }, { 1, 1, 1, vHigh }, { 1, 0, 1, vLow } };
        for (const auto& c : corners)
        {
            // The coordinate must be given before its vertex, since in immediate mode a vertex
            // takes the attributes current at that moment.
            corner(c[2], c[3]);
            device.ImmediateVertex(c[0], c[1], 0.1F);
        }
        device.ImmediateEnd();
    }
} // namespace

ImageFilters::~ImageFilters()
{
    // The pool is asked for by pointer because it may already be gone when the last cameras are
    // destroyed.
    if (RenderBufferManager* pool = GetRenderBufferManagerPtr())
    {
        pool->ReleaseTempBuffer(m_FirstTargetTexture);
        pool->ReleaseTempBuffer(m_SecondTargetTexture);
    }
}

void ImageFilters::AddImageFilter(const ImageFilter& filter)
{
    std::vector<ImageFilter>& chain = filter.afterOpaque ? m_AfterOpaqueEffects : m_AfterEverythingEffects;
    const int position = ComponentPosition(filter.target);
    // Searches from the end for the last entry that doesn't come after the new one. With positions
    // 1, 3, 3, 5 a new 3 goes in behind the second 3; when no entry qualifies, the new one goes to
    // the front. Positions are read only at insertion, so the chain is not sorted again later.
    auto at = chain.begin();
    for (auto it = chain.end(); it != chain.begin(); --it)
        if (ComponentPosition(std::prev(it)->target) <= position)
        {
            at = it;
            break;
        }
    chain.insert(at, filter);
}

void ImageFilters::RemoveImageFilter(const ImageFilter& filter)
{
    for (std::vector<ImageFilter>* chain : { &m_AfterOpaqueEffects, &m_AfterEverythingEffects })
        std::erase_if(*chain,
                      [&](const ImageFilter& f) { return f.target == filter.target && f.callback == filter.callback; });
}

// Null without a pool or a current camera. The size comes from the current camera's viewport, so
// temporaries taken in one frame match only while the same camera is current.
RenderTexture* ImageFilters::GetTempTarget(bool withDepth, bool hdr, bool linear)
{
    RenderBufferManager* pool = GetRenderBufferManagerPtr();
    Camera* camera = GetRenderManager().GetCurrentCamera();
    if (pool == nullptr || camera == nullptr)
        return nullptr;
    GfxDevice& device = GetGfxDevice();
    const int format = hdr ? device.GetDefaultHDRRTFormat() : device.GetDefaultRTFormat();
    // sRGB conversion is asked for only in linear colour space with a low-range format; a
    // high-range texture holds linear values as they are.
    const int readWrite = linear && !hdr ? RenderBufferManager::kRWSRGB : RenderBufferManager::kRWLinear;
    const RectInt size = RectfToRectInt(camera->GetPixelViewportRect());
    RenderTexture* texture =
        pool->GetTempBuffer(size.width, size.height, withDepth ? 2 : 0, format, false, false, readWrite);
    MakeTexelSizePositive(texture);
    return texture;
}

void ImageFilters::ReleaseTemp(RenderTexture* texture)
{
    if (texture == nullptr)
        return;
    // The fields are cleared first, so that neither goes on naming a texture the pool may hand out
    // again. The pointer was passed by value and survives this even when it came from one of those
    // fields.
    if (Same(texture, m_FirstTargetTexture))
        m_FirstTargetTexture = nullptr;
    if (Same(texture, m_SecondTargetTexture))
        m_SecondTargetTexture = nullptr;
    GetRenderBufferManager().ReleaseTempBuffer(texture);
}

void ImageFilters::Prepare(bool forceIntoRenderTexture, bool hdr)
{
    if (!HasImageFilters() && !forceIntoRenderTexture)
        return;
    if (!CanUseImageFilters())
    {
        static bool logged = false;
        if (!logged)
            ErrorStringAt("can't use image filters (npot-RT are not supported or RT are disabled completely)",
                          kImageFiltersFile, __LINE__);
        logged = true;
        return;
    }
    const bool linear = IsLinearColorSpace();
    // A frame's temporaries are normally back in the pool already; a chain a script cut short keeps
    // its own until here.
    ReleaseTemp(m_FirstTargetTexture);
    ReleaseTemp(m_SecondTargetTexture);
    // Only the first target gets a depth buffer, because the camera draws its objects into it.
    m_FirstTargetTexture = GetTempTarget(true, hdr, linear);
    bool hdrSecond = hdr;
    // The second target can receive the after-opaque chain's output, so one filter there that
    // reduces the range is enough to make it low-range.
    for (const ImageFilter& filter : m_AfterOpaqueEffects)
        if (filter.transformsToLDR)
            hdrSecond = false;
    m_SecondTargetTexture = GetTempTarget(false, hdrSecond, linear);
}

// The counterpart of the destination choice in DoRender: where that one picks the second target
// for a non-empty after-opaque chain, this must return it too. For example, with filters in both
// chains, no forced texture and usingRenderTexture false, both give the second; with
// usingRenderTexture true this gives the first, and DoRender writes to finalTarget.
RenderTexture* ImageFilters::GetTargetAfterOpaque(bool forceIntoRenderTexture, bool usingRenderTexture) const
{
    if (m_AfterOpaqueEffects.empty())
        return m_FirstTargetTexture;
    if (m_AfterEverythingEffects.empty() && !forceIntoRenderTexture)
        return m_FirstTargetTexture;
    if (usingRenderTexture)
        return forceIntoRenderTexture ? m_SecondTargetTexture : m_FirstTargetTexture;
    return m_SecondTargetTexture;
}

void ImageFilters::DoRender(RenderTexture* finalTarget, bool forceIntoRenderTexture, bool afterOpaque,
                            bool usingRenderTexture, bool hdr)
{
    if (!CanUseImageFilters())
        return;
    const int ownerID = m_OwnerInstanceID;
    const int finalTargetID = finalTarget != nullptr ? finalTarget->GetInstanceID() : 0;
    // Holds if nothing runs: with an empty chain and no copy, the target active on entry stays the
    // last target.
    m_LastTarget = RenderTexture::GetActive();
    // The walk runs over a copy: callbacks may enable or disable filters, and the live chain tells
    // whether a filter is still there when its turn comes.
    const std::vector<ImageFilter> chain = afterOpaque ? m_AfterOpaqueEffects : m_AfterEverythingEffects;
    RenderTexture* source;
    RenderTexture* destination = finalTarget;
    if (afterOpaque)
    {
        source = m_FirstTargetTexture;
        // The image must stay in a texture when the second chain still has to read it or the
        // camera is made to render into one; otherwise this chain writes straight to finalTarget.
        if ((!m_AfterEverythingEffects.empty() && !usingRenderTexture) || forceIntoRenderTexture)
            destination = m_SecondTargetTexture;
    }
    else
        source = GetTargetAfterOpaque(forceIntoRenderTexture, usingRenderTexture);
    // Kept as an ID and looked up again at each use, because a callback may destroy the texture in
    // between.
    const int destinationID = destination != nullptr ? destination->GetInstanceID() : 0;
    gBlitState.currentSource = source != nullptr ? source->GetInstanceID() : 0;
    gBlitState.finalDestination = destinationID;

    const bool linear = IsLinearColorSpace();
    bool stillHDR = hdr;
    PPtr<RenderTexture> sourceRef(source), spareRef;
    bool ran = false;
    // Each turn reads sourceRef and writes the spare, then the two swap. For three filters without
    // a range change, with first target F and one temporary T, the image goes F to T, T to F, F to
    // the destination. The extra temporary is taken only when a filter that isn't the last finds
    // no spare.
    for (size_t i = 0; i < chain.size(); ++i)
    {
        const ImageFilter& filter = chain[i];
        RenderTexture* output;
        if (i + 1 == chain.size())
            output = PPtr<RenderTexture>(destinationID);
        else
        {
            // From this filter on the image is low-range, so a high-range spare can't be its
            // output and is exchanged for a low-range one. The last filter doesn't come here, as
            // it writes to the destination whatever its format.
            if (filter.transformsToLDR && stillHDR)
            {
                if (RenderTexture* old = spareRef)
                {
                    RenderTexture* replacement = GetTempTarget(false, false, linear);
                    // Noted before the old texture goes back, so that a field which named it can
                    // be moved to the replacement. The replacement is then released with that
                    // field at the end of the frame.
                    const bool wasFirst = Same(old, m_FirstTargetTexture), wasSecond = Same(old, m_SecondTargetTexture);
                    GetRenderBufferManager().ReleaseTempBuffer(old);
                    if (wasFirst)
                        m_FirstTargetTexture = replacement;
                    if (wasSecond)
                        m_SecondTargetTexture = replacement;
                    spareRef = replacement;
                }
                stillHDR = false;
            }
            if (spareRef.Dereference() == nullptr)
                spareRef = GetTempTarget(false, stillHDR, linear);
            output = spareRef;
        }
        if (IsLiveFilter(afterOpaque ? m_AfterOpaqueEffects : m_AfterEverythingEffects, filter))
        {
            // Set only around the callback, so blits made outside a filter bind their target in
            // the plain way.
            gBlitState.inFilter = true;
            filter.callback(*filter.target, sourceRef, output);
            gBlitState.inFilter = false;
        }
        else
            // A filter an earlier one switched off still hands the image on.
            BlitCopy(sourceRef, output);
        ran = true;
        if (PPtr<Object>(ownerID).Dereference() == nullptr)
        {
            // The camera went in the callback; its temporaries went with it, the chain's own go now.
            for (RenderTexture* texture : { sourceRef.Dereference(), spareRef.Dereference() })
                if (texture != nullptr && !Same(texture, m_FirstTargetTexture) && !Same(texture, m_SecondTargetTexture))
                    GetRenderBufferManager().ReleaseTempBuffer(texture);
            ReleaseTemp(m_FirstTargetTexture);
            ReleaseTemp(m_SecondTargetTexture);
            return;
        }
        // The source is still high-range here and no later filter may write to it. It is returned
        // and cleared, so that after the swap the spare is empty and the next turn takes a
        // low-range one. With hdr set and filters A, B, C, D of which B reduces the range, C is
        // the one that takes the new texture.
        if (filter.transformsToLDR && hdr && !stillHDR)
        {
            ReleaseTemp(sourceRef);
            sourceRef = nullptr;
        }
        MakeTexelSizePositive(sourceRef);
        std::swap(sourceRef, spareRef);
    }
    // With no filter to write the destination, the image would stay in the camera's texture, so it
    // is copied over.
    if (!afterOpaque && forceIntoRenderTexture && chain.empty())
    {
        BlitCopy(sourceRef, PPtr<RenderTexture>(destinationID));
        ran = true;
    }
    if (ran)
        m_LastTarget = PPtr<RenderTexture>(destinationID);
    if (ran && !afterOpaque && destinationID == 0)
    {
        // The camera cleared and drew depth in its own texture; the screen's depth is still the last
        // frame's, and the screen-space elements drawn next would be hidden behind it.
        RenderTexture::SetActive(nullptr);
        const float none[4] = { 0, 0, 0, 0 };
        GetGfxDevice().Clear(kGfxClearDepth | kGfxClearStencil, none, 1.0F, 0);
    }
    // Returns the temporaries taken by the loop. The two frame targets are left out because the
    // second chain may still need them, and the destination and final target because they hold the
    // result.
    for (RenderTexture* texture : { spareRef.Dereference(), sourceRef.Dereference() })
        if (texture != nullptr && !Same(texture, m_FirstTargetTexture) && !Same(texture, m_SecondTargetTexture) &&
            texture->GetInstanceID() != destinationID && texture->GetInstanceID() != finalTargetID)
            GetRenderBufferManager().ReleaseTempBuffer(texture);
    if (!afterOpaque)
    {
        // The last target must not name a texture that is about to return to the pool. The test
        // comes before the releases, since those clear the field it compares with.
        if (Same(m_SecondTargetTexture, m_LastTarget))
            m_LastTarget = nullptr;
        ReleaseTemp(m_FirstTargetTexture);
        ReleaseTemp(m_SecondTargetTexture);
    }
    gBlitState.currentSource = gBlitState.finalDestination = 0;
    GetGfxDevice().SetSRGBWrite(false);
}

void ImageFilters::SetRenderTargetForBlit(RenderTexture* destination, unsigned flags)
{
    RenderTexture* source = PPtr<RenderTexture>(gBlitState.currentSource);
    // When a callback blits to the chain's final texture, the colour goes there but the depth
    // buffer is that of the chain's first source, so later drawing is still hidden by the scene.
    // This needs equal sizes, a created destination and a source with depth; failing any of these,
    // or for the back buffer, the destination is bound by itself.
    if (gBlitState.inFilter && destination != nullptr && destination->GetInstanceID() == gBlitState.finalDestination &&
        source != nullptr && destination->GetWidth() == source->GetWidth() &&
        destination->GetHeight() == source->GetHeight() && (destination->IsCreated() || destination->Create()) &&
        source->GetDepthSurfaceHandle() != nullptr)
        RenderTexture::SetActiveTargets(destination->GetColorSurfaceHandle(), source->GetDepthSurfaceHandle(),
                                        destination, destination->GetWidth(), destination->GetHeight(), -1, -1, flags);
    else
        RenderTexture::SetActive(destination, -1, -1, flags);
    // A texture brings its own setting; the back buffer gets the conversion exactly when the
    // project works in linear colour space.
    GetGfxDevice().SetSRGBWrite(destination != nullptr ? destination->GetSRGBReadWrite() : IsLinearColorSpace());
}

void ImageFilters::Blit(Texture* source, RenderTexture* destination, Material& material, int pass, bool setRenderTarget)
{
    if (setRenderTarget)
        SetRenderTargetForBlit(destination, 0);
    bool flipped = false;
    if (source != nullptr)
    {
        if (material.HasProperty(MainTexName()))
            material.SetTexture(MainTexName(), source);
        // A negative vertical texel size marks an image stored upside down, which the quad
        // compensates for by reversing v.
        flipped = source->GetTexelSizeY() < 0.0F;
    }
    const int passes = material.GetPassCount();
    // Checked after the target and texture are set, so a call with a bad pass draws nothing but
    // still leaves the destination bound.
    if (pass < -1 || pass >= passes)
    {
        ErrorStringAt("Invalid pass number for Graphics.Blit", kImageFiltersFile, __LINE__);
        return;
    }
    GfxDevice& device = GetGfxDevice();
    const DeviceMatrices matrices = SaveDeviceMatrices(device);
    LoadOrtho(device, -1.0F, 100.0F);
    // With three passes, -1 runs 0, 1 and 2, while 1 runs only pass 1. A pass that can't be set is
    // skipped and the others still draw.
    for (int p = pass < 0 ? 0 : pass; p < (pass < 0 ? passes : pass + 1); ++p)
        if (material.SetPass(p, 0) != nullptr)
            DrawFullScreenQuad(device, flipped, [&](float u, float v) { device.ImmediateTexCoordAll(u, v, 0); });
    RestoreDeviceMatrices(device, matrices);
}

void ImageFilters::BlitCopy(Texture* source, RenderTexture* destination)
{
    if (Material* material = GetBlitCopyMaterial())
        Blit(source, destination, *material, -1, true);
}

void ImageFilters::BlitMultiTap(Texture* source, RenderTexture* destination, Material& material, int offsetCount,
                                const Vector2f* offsets)
{
    SetRenderTargetForBlit(destination, 0);
    bool flipped = false;
    float invW = 0.0F, invH = 0.0F;
    if (source != nullptr)
    {
        if (material.HasProperty(MainTexName()))
            material.SetTexture(MainTexName(), source);
        flipped = source->GetTexelSizeY() < 0.0F;
        // Turns offsets in texels into texture coordinates: 2 texels on a source 256 wide move u
        // by 2 / 256. The lower bound of 1 avoids a division by zero, and without a source both
        // factors stay 0, so all taps fall on the same point.
        invW = 1.0F / float(std::max(source->GetGLWidth(), 1));
        invH = 1.0F / float(std::max(source->GetGLHeight(), 1));
    }
    // Limits the count to the texture coordinate sets the device has, at most 8, and turns a
    // negative count into 0. The offsets are read only below this count, so with 0 the array is
    // never touched.
    offsetCount = std::clamp(offsetCount, 0, std::min(gGraphicsCaps.maxTexCoords, 8));
    static const ZudiziDer::FastPropertyName blurOffsets = PropertyName("_BlurOffsets");
    const Vector2f first = offsetCount > 0 ? offsets[0] : Vector2f(0, 0);
    GfxDevice& device = GetGfxDevice();
    const DeviceMatrices matrices = SaveDeviceMatrices(device);
    LoadOrtho(device, -1.0F, 100.0F);
    for (int p = 0; p < material.GetPassCount(); ++p)
    {
        // Set before SetPass so that the pass being set up sees it. The last component tells the
        // shader that the source is upside down, because the offset itself is passed unreversed.
        material.SetColor(blurOffsets, ColorRGBAf(first.x, first.y, 0, flipped ? 1.0F : 0.0F));
        if (material.SetPass(p, 0) == nullptr)
            continue;
        DrawFullScreenQuad(device, flipped, [&](float u, float v) {
            for (int k = 0; k < offsetCount; ++k)
            {
                // On a flipped source v runs the other way, so the vertical offset is negated to
                // keep its direction on screen: 1 texel on a source 128 high takes v = 1 at the
                // bottom edge to 1 - 1 / 128.
                const float y = flipped ? -offsets[k].y : offsets[k].y;
                device.ImmediateTexCoord(k, u + invW * offsets[k].x, v + invH * y, 0);
            }
        });
    }
    RestoreDeviceMatrices(device, matrices);
}
