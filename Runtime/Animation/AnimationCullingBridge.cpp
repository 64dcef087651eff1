/*
 * Supplies the function tables through which animations, renderers and cameras reach each other
 * without including one another. Camera culling runs CullForCamera, which tests each listed
 * animation with BoundsSeen; renderer callbacks go to the animation that claimed the renderer.
 */
#include "Runtime/Animation/AnimationCullingBridge.h"
#include "Runtime/Animation/Animation.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Renderer.h"
#include "Runtime/Camera/ZiruzScene.h"
#include "Runtime/Geometry/Intersection.h"

namespace
{
    // Runs the cheap tests first and the occlusion query last. The layer limit guards the shift,
    // which is undefined from 32 up; layer 5 tests bit 0x20. With no scene, a box that passes the
    // mask and planes counts as seen.
    bool BoundsSeen(const AABB& bounds, uint32_t layer, void* context)
    {
        const CullingParameters& parameters = *static_cast<const CullingParameters*>(context);
        if (layer >= 32 || (parameters.cullingMask & (1U << layer)) == 0 ||
            !IntersectAABBPlaneBounds(bounds, parameters.planes, parameters.planeCount))
            return false;
        const Scene* scene = GetScenePtr();
        return scene == nullptr || !parameters.useOcclusionCulling || scene->IsBoxVisibleToOcclusion(bounds);
    }

    void CullForCamera(const CullingParameters& parameters)
    {
        // The cast only fits the parameters through the void pointer; BoundsSeen turns it back
        // into a const pointer and writes nothing.
        CullAnimationsForCamera(&BoundsSeen, const_cast<CullingParameters*>(&parameters));
    }

    const Camera::AnimationBoundsCulling kBoundsCulling { &BeginAnimationCullingPass, &CullForCamera };

    const CullingAnimationHooks kAnimationHooks {
        [](Object& animation) { static_cast<Animation&>(animation).SetVisible(true); },
        [](Object& animation) { static_cast<Animation&>(animation).CheckRendererVisibility(); },
        [](Object& animation, Renderer& renderer) {
            Animation& culled = static_cast<Animation&>(animation);
            culled.RemoveCullingRenderer(renderer);
            // Only ever turning invisible, which poses nothing and so calls out to no script.
            if (!culled.AnyCullingRendererVisible())
                culled.SetVisible(false);
        },
    };

    const Animation::CullingRendererHooks kRendererHooks {
        [](Object& renderer) { return static_cast<Renderer&>(renderer).GetCullingAnimation(); },
        [](Object& renderer, Animation* animation) { static_cast<Renderer&>(renderer).SetCullingAnimation(animation); },
        [](Object& renderer) { return static_cast<Renderer&>(renderer).IsVisibleInScene(); },
    };
}

void InstallAnimationCullingBridge()
{
    // The addresses are handed over, so the tables are constants at namespace scope and not
    // locals.
    Camera::SetAnimationBoundsCulling(&kBoundsCulling);
    Renderer::SetCullingAnimationHooks(&kAnimationHooks);
    Animation::SetCullingRendererHooks(&kRendererHooks);
}
