/*
 * Queues draws that share one pass and issues them together, so a run of mesh instances costs a
 * single call to the installed function. Add either draws an instance on the spot or stores it,
 * and Flush empties the store. While no function is installed nothing is queued.
 */
#include "Runtime/Camera/RenderLoops/BatchRenderer.h"
#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"

namespace
{
    BatchRenderer::RenderMultipleFunction* s_RenderMultiple = nullptr;
}

void BatchRenderer::SetRenderMultipleFunction(RenderMultipleFunction* function) { s_RenderMultiple = function; }

void RenderInstance(const BatchInstance& instance, const ChannelAssigns& channels)
{
    SetupObjectMatrix(instance.world, int(instance.transformType));
    instance.renderer->Render(instance.subsetIndex, channels);
}

void BatchRenderer::Add(BaseRenderer& renderer, int subsetIndex, const ChannelAssigns& pass, const Matrix4x4f& world,
                        uint32_t transformType)
{
    // The pass is compared by address and used again in Flush, so it has to stay alive until then.
    if (&pass != m_Pass)
        Flush();
    m_Pass = &pass;
    const BatchInstance instance { world, &renderer, subsetIndex, transformType };
    // Coordinates generated from positions or normals need each object's own matrix.
    GfxDevice& device = GetGfxDevice();
    if (renderer.GetRendererType() != kRendererMesh || s_RenderMultiple == nullptr ||
        device.IsPositionRequiredForTexGenAnyUnit() || device.IsNormalRequiredForTexGenAnyUnit())
    {
        RenderInstance(instance, pass);
        return;
    }
    m_Instances.push_back(instance);
}

void BatchRenderer::Flush()
{
    // One instance takes the plain path because the installed function expects at least two; with
    // none, the null pass is left untouched.
    if (m_Instances.size() == 1)
        RenderInstance(m_Instances.front(), *m_Pass);
    else if (m_Instances.size() > 1)
        s_RenderMultiple(m_Instances.data(), m_Instances.size(), *m_Pass);
    m_Instances.clear();
    m_Pass = nullptr;
}
