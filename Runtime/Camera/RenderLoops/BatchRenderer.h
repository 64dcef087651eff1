#pragma once
#include "math/Matrix4x4.h"
#include <cstddef>
#include <cstdint>
#include <vector>

class BaseRenderer;
class ChannelAssigns;

// One draw a render loop hands to the batcher.
struct BatchInstance
{
    Matrix4x4f world;
    BaseRenderer* renderer;
    int32_t subsetIndex;
    uint32_t transformType;
};

// Collects the consecutive draws of one pass and hands a run of mesh renderers to the mesh code,
// which joins what shares a combined mesh, or small meshes, into one draw; anything else, and
// everything while the pass generates texture coordinates from positions or normals, draws at once.
// The loop sets the pass up once for the whole run. Main thread only.
class BatchRenderer
{
public:
    // Draws count instances (two or more) with the pass set up; installed by the mesh renderer.
    typedef void RenderMultipleFunction(const BatchInstance* instances, size_t count, const ChannelAssigns& channels);
    static void SetRenderMultipleFunction(RenderMultipleFunction* function);

    BatchRenderer() { m_Instances.reserve(128); }
    // A pass other than the collected one flushes first.
    void Add(BaseRenderer& renderer, int subsetIndex, const ChannelAssigns& pass, const Matrix4x4f& world,
             uint32_t transformType);
    void Flush();

private:
    std::vector<BatchInstance> m_Instances;
    const ChannelAssigns* m_Pass = nullptr;
};

// The matrix, then the renderer's sub-set with the pass set up.
void RenderInstance(const BatchInstance& instance, const ChannelAssigns& channels);
