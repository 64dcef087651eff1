/*
 * Builds and compares the part of a batch key that does not depend on lights. A key keeps a
 * pointer to its object, so the object list must not move while keys are in use.
 */
#include "Runtime/Camera/RenderLoops/PassBatching.h"
#include <cmath>

DrawKey::DrawKey(const RenderObjectData& object, uint32_t passKey)
    : object(&object), passKey(passKey),
      lightmapTilingOffset(object.staticBatchIndex != 0 ? Vector4f(1, 1, 0, 0)
                                                        : object.node->renderer->GetLightmapTilingOffset())
{
}

bool CanBatchDraws(const DrawKey& a, const DrawKey& b, uint32_t passKeyMask)
{
    // A default key has no object and matches nothing, which is how a batch is ended.
    if (a.object == nullptr || b.object == nullptr)
        return false;
    const RenderObjectData& oa = *a.object;
    const RenderObjectData& ob = *b.object;
    const VisibleNode& na = *oa.node;
    const VisibleNode& nb = *ob.node;
    // The limits are strict: fades of 0.5 and 0.55 match, 0.5 and 0.5625 do not.
    return na.renderer->GetRendererType() == nb.renderer->GetRendererType() &&
           na.transform.transformType == nb.transform.transformType && oa.material == ob.material &&
           oa.shader == ob.shader && (a.passKey & passKeyMask) == (b.passKey & passKeyMask) &&
           std::fabs(na.transform.invScale - nb.transform.invScale) < 1e-6F &&
           std::fabs(na.lodFade - nb.lodFade) < 0.0625F && oa.lightmapIndex == ob.lightmapIndex &&
           a.lightmapTilingOffset == b.lightmapTilingOffset;
}
