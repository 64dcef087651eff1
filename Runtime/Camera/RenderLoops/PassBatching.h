#pragma once
#include "Runtime/Camera/RenderLoops/BatchRenderer.h"
#include "Runtime/Camera/RenderLoops/RenderLoop.h"
#include "Runtime/Camera/RenderLoops/RenderLoopSteps.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "math/Vector4.h"
#include <cstdint>

// How both loops draw their sorted pass records: consecutive draws that may share one set-up go into
// one batch.

// What of a pass record both loops' batch keys hold; each loop adds its lights and subshader.
struct DrawKey
{
    DrawKey() = default;
    // A statically batched renderer draws with the identity lightmap scale-and-offset.
    DrawKey(const RenderObjectData& object, uint32_t passKey);

    const RenderObjectData* object = nullptr;
    uint32_t passKey = 0;
    Vector4f lightmapTilingOffset;
};

// Whether two draws may share one set-up, lights and subshader aside: both keys filled, the same renderer
// type, transform type, material, shader, lightmap and lightmap scale-and-offset, pass keys equal under
// the mask, inverse scales within 1e-6 and LOD fades within 0.0625.
bool CanBatchDraws(const DrawKey& a, const DrawKey& b, uint32_t passKeyMask);

// One loop's drawing of its sorted records, Key being the loop's batch key: calls the renderables as the
// records reach their queues, and collects the draws that join the previous one into the loop's batcher.
template<typename Key>
class BatchedPassDrawer
{
public:
    BatchedPassDrawer(const RenderLoop& loop, BatchRenderer& batcher)
        : m_Loop(loop), m_Batcher(batcher), m_Renderables(loop), m_Queue(loop.queueStart)
    {
        GetGfxDevice().SetViewMatrix(loop.worldToCamera.GetPtr());
    }

    // First for every record: a later queue ends the batch.
    void ReachQueue(int queue)
    {
        if (queue > m_Queue)
        {
            m_Batcher.Flush();
            m_Previous = Key();
            m_Queue = queue;
        }
        m_Renderables.ReachQueue(queue);
    }

    // Whether the record draws with the set-up of the batch, canBatch (previous key, key) deciding;
    // otherwise the batch is flushed and, unless the record draws alone, the record starts the next one.
    template<typename CanBatch>
    bool Join(const Key& key, bool alone, CanBatch canBatch)
    {
        const bool joins = !alone && m_Channels != nullptr && canBatch(m_Previous, key);
        if (!joins)
        {
            m_Batcher.Flush();
            m_Previous = alone ? Key() : key;
            m_Channels = nullptr;
        }
        return joins;
    }

    // The pass set-up of the batch being collected.
    const ChannelAssigns* Channels() const { return m_Channels; }

    // A record that draws alone draws at once; any other joins the batch.
    void Draw(const RenderObjectData& object, const ChannelAssigns& channels, bool alone)
    {
        if (alone)
        {
            DrawRenderObject(object, channels);
            return;
        }
        const TransformInfo& transform = object.node->transform;
        m_Batcher.Add(*object.node->renderer, object.subsetIndex, channels, transform.worldMatrix,
                      uint32_t(transform.transformType));
        m_Channels = &channels;
    }

    void Finish()
    {
        m_Batcher.Flush();
        m_Renderables.Finish();
        GetGfxDevice().SetViewMatrix(m_Loop.worldToCamera.GetPtr());
    }

private:
    const RenderLoop& m_Loop;
    BatchRenderer& m_Batcher;
    RenderableCaller m_Renderables;
    Key m_Previous;
    const ChannelAssigns* m_Channels = nullptr;
    int m_Queue;
};
