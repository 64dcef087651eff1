#pragma once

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

    // The input manager's quit flag: set by a quit request, cleared again by a script that cancels it.
    bool GetQuitting() const { return m_Quitting; }
    void SetQuitting(bool quitting) { m_Quitting = quitting; }

private:
    bool m_Quitting = false;
};

// Null restores the defaults.
void SetEngineServices(EngineServices* services);
EngineServices& GetEngineServices();
