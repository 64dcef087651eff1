/*
 * Puts a loop's pass records into drawing order with one comparison, which goes from what the
 * image depends on, such as the queue, down to what merely keeps draws with equal state next to
 * each other.
 */
#include "Runtime/Camera/RenderLoops/RenderPassList.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include <algorithm>

void SortPassRecords(const RenderLoop& loop, const RenderObjects& objects, const PassListLayout& layout,
                     std::vector<RenderPassData>& passes)
{
    // The loop's start queue picks the mode for the whole list: 2501 or more sorts it as
    // transparent.
    const bool opaque = loop.queueStart < kFirstTransparentQueue;
    std::sort(passes.begin(), passes.end(),
              [&objects, &layout, opaque](const RenderPassData& a, const RenderPassData& b) {
                  const RenderObjectData& da = objects[a.object];
                  const RenderObjectData& db = objects[b.object];
                  if (da.queue != db.queue)
                      return da.queue < db.queue;
                  // Smaller values count as farther: -9 is drawn before -2 here, while the opaque
                  // test further down puts -2 first.
                  if (!opaque && da.distance != db.distance)
                      return da.distance < db.distance;
                  const bool fa = (a.key & layout.firstPassBit) != 0, fb = (b.key & layout.firstPassBit) != 0;
                  if (fa != fb)
                      return fa;
                  if (da.lightmapIndex != db.lightmapIndex)
                      return da.lightmapIndex < db.lightmapIndex;
                  if (da.staticBatchIndex != db.staticBatchIndex)
                      return layout.staticBatchDescending ? da.staticBatchIndex > db.staticBatchIndex
                                                          : da.staticBatchIndex < db.staticBatchIndex;
                  // Both batch indices are equal by now, so testing one is enough; inside a static
                  // batch the slot is passed over.
                  if (da.staticBatchIndex == 0 && da.materialIndex != db.materialIndex)
                      return da.materialIndex < db.materialIndex;
                  if (layout.byShader && da.shader->GetInstanceID() != db.shader->GetInstanceID())
                      return da.shader->GetInstanceID() < db.shader->GetInstanceID();
                  if (da.material->GetInstanceID() != db.material->GetInstanceID())
                      return da.material->GetInstanceID() < db.material->GetInstanceID();
                  if (a.PassIndex() != b.PassIndex())
                      return a.PassIndex() < b.PassIndex();
                  if (opaque && da.distance != db.distance)
                      return da.distance > db.distance;
                  // Records of one object differ in pass index, so this settles the remaining ties
                  // and the unstable sort still gives a repeatable order.
                  return a.object < b.object;
              });
}
