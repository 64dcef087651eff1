#include "Runtime/ExportGenerated/iPhonePlayer-armv7/TerrainBindings.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/ManagedWrapper.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Terrain/DetailRenderer.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainRenderer.h"
#include <mono/metadata/object.h>

namespace
{
    // Exceptions the terrains throw are logged; the cull goes on.
    void CullAllTerrains(uint32_t cullingMask)
    {
        MonoMethod* method = GetCommonMethod(kCommonCullAllTerrains);
        if (method == nullptr)
            return;
        int32_t mask = int32_t(cullingMask);
        void* arguments[] = { &mask };
        MonoObject* exception = nullptr;
        mono_runtime_invoke(method, nullptr, arguments, &exception);
        if (exception != nullptr)
            LogMonoException(exception);
    }
}

void InstallTerrainScriptBridge() { Camera::SetTerrainCull(&CullAllTerrains); }

void ConstructTerrainRendererForScript(MonoObject* wrapper, TerrainData* terrainData, const Vector3f& position,
                                       int lightmapIndex)
{
    DisposeTerrainRendererForScript(wrapper);
    SetManagedRecordPointer(wrapper, new TerrainRenderer(PPtr<TerrainData>(terrainData), position, lightmapIndex));
}

void DisposeTerrainRendererForScript(MonoObject* wrapper)
{
    auto* renderer = static_cast<TerrainRenderer*>(GetManagedRecordPointer(wrapper));
    if (renderer != nullptr)
        renderer->Cleanup();
    delete renderer;
    SetManagedRecordPointer(wrapper, nullptr);
}

TerrainRenderer* TerrainRendererForScript(MonoObject* wrapper)
{
    return wrapper != nullptr ? static_cast<TerrainRenderer*>(GetManagedRecordPointer(wrapper)) : nullptr;
}

void TerrainRenderStep1ForScript(TerrainRenderer& renderer, Camera* camera, int maxLodLevel, float pixelError,
                                 float basemapDistance)
{
    if (camera == nullptr)
    {
        RaiseNullReferenceException();
        return;
    }
    renderer.RenderStep1(*camera, maxLodLevel, pixelError, basemapDistance);
}

void TerrainRenderStep3ForScript(TerrainRenderer& renderer, Camera* camera, int layer, bool castShadows)
{
    if (camera == nullptr)
    {
        RaiseNullReferenceException();
        return;
    }
    renderer.RenderStep3(*camera, layer, castShadows);
}

void ConstructDetailRendererForScript(MonoObject* wrapper, TerrainData* terrainData, const Vector3f& position,
                                      int lightmapIndex)
{
    DisposeDetailRendererForScript(wrapper);
    SetManagedRecordPointer(wrapper, new DetailRenderer(PPtr<TerrainData>(terrainData), position, lightmapIndex));
}

void DisposeDetailRendererForScript(MonoObject* wrapper)
{
    auto* renderer = static_cast<DetailRenderer*>(GetManagedRecordPointer(wrapper));
    if (renderer != nullptr)
        renderer->Cleanup();
    delete renderer;
    SetManagedRecordPointer(wrapper, nullptr);
}

void DetailRenderForScript(DetailRenderer& renderer, Camera* camera, float viewDistance, int layer, float density)
{
    if (camera == nullptr)
    {
        RaiseNullReferenceException();
        return;
    }
    renderer.Render(*camera, viewDistance, layer, density);
}
