#pragma once
#include "Runtime/Misc/EngineServices.h"

// The player's frame calls, answered by the graphics device the shell created.
class ShellEngineServices : public EngineServices
{
public:
    void BeginFrame() override;
    void EndFrame() override;
    void PresentFrame() override;
    bool IsValidState() override;
    void HandleInvalidState() override;
    void ResetCursor(bool show) override;
    void UpdatePointerInsideScreen() override;
    void RenderCameras() override;
    void SendBecameInvisible() override;
    void UpdateNavigationAgents(float deltaTime) override;
    void UpdateParticleSystems(float deltaTime) override;
    void UpdateParticleEmitters(float deltaTime) override;
    void UpdateDirtyRenderers() override;
    void UpdateSkinnedMeshes() override;
    void FlushTextLayouts() override;
    // The Game Center answers queued for scripts, one a frame.
    void DeliverGameCenterResults() override;
    bool ShowWebPage(const std::string& url) override;
};

ShellEngineServices& GetShellEngineServices();
