#pragma once
#include <string>

// What the player's start-up and frame ask of the platform side (the graphics device). Each
// subsystem overrides
// its part and the engine installs one object with SetEngineServices; the defaults do nothing, as
// a headless player without those subsystems needs. Main thread only.
class EngineServices
{
public:
    virtual ~EngineServices() {}

    // Graphics device.
    virtual void BeginFrame() {}
    virtual void EndFrame() {}
    virtual void PresentFrame() {}
    virtual bool IsValidState() { return true; }
    virtual void HandleInvalidState() {}
    // The render manager's two camera lists, in order.
    virtual void RenderCameras() {}
    // The screen's refresh rate in Hz, 0 or less when unknown.
    virtual int GetScreenRefreshRate() { return 60; }
    // Screen manager: the pointer is outside the screen and the cursor not locked; shown too when show.
    virtual void ResetCursor(bool show) {}

    // The frame's passes of subsystems that hold no manager slot, in the order the frame calls them;
    // delta times in seconds.
    // Screen manager: whether the input manager's mouse position lies on the screen.
    virtual void UpdatePointerInsideScreen() {}
    // Scene: renderers visible in the last frame and not in this one hear that they became invisible.
    virtual void SendBecameInvisible() {}
    virtual void UpdateNavigationAgents(float deltaTime) {}
    // Not called for a frame shorter than kMinimumParticleDeltaTime.
    virtual void UpdateParticleSystems(float deltaTime) {}
    virtual void UpdateParticleEmitters(float deltaTime) {}
    // Renderers marked dirty since the last frame refresh their cached data.
    virtual void UpdateDirtyRenderers() {}
    virtual void UpdateSkinnedMeshes() {}
    // Immediate GUI: the level's objects are about to be destroyed, and the cached text layouts with
    // the fonts they were laid out in go first.
    virtual void FlushTextLayouts() {}
    // Screen manager: the resolution and cursor changes scripts asked for during the frame.
    virtual void ApplyScreenRequests() {}
    virtual void DeliverGameCenterResults() {}
    // The in-application page viewer over the frame opens a web page; false when it did not. A
    // player without a frame to show it over says so.
    virtual bool ShowWebPage(const std::string& url);

    // The input manager's quit flag: set by a quit request, cleared again by a script that cancels it.
    bool GetQuitting() const { return m_Quitting; }
    void SetQuitting(bool quitting) { m_Quitting = quitting; }

private:
    bool m_Quitting = false;
};

// Particles do not move in a frame shorter than this, in seconds.
inline constexpr float kMinimumParticleDeltaTime = 0.0001F;

// Null restores the defaults.
void SetEngineServices(EngineServices* services);
EngineServices& GetEngineServices();
