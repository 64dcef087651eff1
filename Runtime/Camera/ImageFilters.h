#pragma once
#include "Runtime/BaseClasses/PPtr.h"
#include "math/Vector2.h"
#include <vector>

class Material;
class RenderTexture;
class Texture;
namespace Ziruz
{
    class Component;
}

// One full-screen filter of a camera: a component (a script with OnRenderImage) whose callback fills
// destination from source.
struct ImageFilter
{
    typedef void (*Callback)(Ziruz::Component& target, RenderTexture* source, RenderTexture* destination);

    Ziruz::Component* target = nullptr;
    Callback callback = nullptr;
    // Reads a high-dynamic-range source and writes a low-dynamic-range destination.
    bool transformsToLDR = false;
    // Runs after the opaque objects, before the transparent ones.
    bool afterOpaque = false;
};

// A camera's two filter chains and the temporary render textures they ping-pong between: the camera
// renders into the first target, each filter reads the previous one's output and the last writes the
// camera's final target. The temporaries go back to the pool within the frame. A filter's callback
// may destroy anything, this object's camera included: a chain then stops, its textures returned.
// Main thread only.
class ImageFilters
{
public:
    explicit ImageFilters(int ownerInstanceID) : m_OwnerInstanceID(ownerInstanceID) {}
    ~ImageFilters();
    ImageFilters(const ImageFilters&) = delete;
    ImageFilters& operator=(const ImageFilters&) = delete;

    // Ordered by the target's position among its game object's components; equal positions keep the
    // order in which they came.
    void AddImageFilter(const ImageFilter& filter);
    // Every entry of the target and callback, from both chains.
    void RemoveImageFilter(const ImageFilter& filter);
    bool HasImageFilters() const { return !m_AfterOpaqueEffects.empty() || !m_AfterEverythingEffects.empty(); }
    bool HasAfterOpaqueFilters() const { return !m_AfterOpaqueEffects.empty(); }

    // The frame's two temporaries, sized as the current camera, when there are filters or the camera
    // must render into a texture; without render textures, one error per run and nothing.
    void Prepare(bool forceIntoRenderTexture, bool hdr);
    RenderTexture* GetFirstTargetTexture() const { return m_FirstTargetTexture; }
    RenderTexture* GetLastTarget() const { return m_LastTarget; }
    // The texture that holds the image after the after-opaque chain.
    RenderTexture* GetTargetAfterOpaque(bool forceIntoRenderTexture, bool usingRenderTexture) const;
    // Runs one chain into finalTarget (null for the back buffer); after the after-everything chain both
    // temporaries are back in the pool.
    void DoRender(RenderTexture* finalTarget, bool forceIntoRenderTexture, bool afterOpaque, bool usingRenderTexture,
                  bool hdr);

    // A full-screen quad of the material into destination (null for the back buffer), the source as
    // its "_MainTex"; pass -1 draws every pass in order, a pass the material lacks logs and draws
    // nothing.
    static void Blit(Texture* source, RenderTexture* destination, Material& material, int pass, bool setRenderTarget);
    // Blit with the built-in copy material, every pass, the destination made the target.
    static void BlitCopy(Texture* source, RenderTexture* destination);
    // The quad with one texture coordinate set per offset (in texels of the source) on units 0 up,
    // cut to the device's units; "_BlurOffsets" takes the first offset, (0, 0) without one.
    static void BlitMultiTap(Texture* source, RenderTexture* destination, Material& material, int offsetCount,
                             const Vector2f* offsets);
    // The destination as the target; the last filter of a chain keeps the scene's depth buffer.
    static void SetRenderTargetForBlit(RenderTexture* destination, unsigned flags);

private:
    RenderTexture* GetTempTarget(bool withDepth, bool hdr, bool linear);
    // Back to the pool, and out of the two fields when it is one of them.
    void ReleaseTemp(RenderTexture* texture);

    int m_OwnerInstanceID;
    std::vector<ImageFilter> m_AfterOpaqueEffects;
    std::vector<ImageFilter> m_AfterEverythingEffects;
    PPtr<RenderTexture> m_FirstTargetTexture;
    PPtr<RenderTexture> m_SecondTargetTexture;
    PPtr<RenderTexture> m_LastTarget;
};
