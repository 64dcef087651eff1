#include "Classes/ShellEngineServices.h"
#include "Classes/ScreenManagerIPhone.h"
#include "Runtime/GfxDevice/GfxDevice.h"

void ShellEngineServices::BeginFrame() { GetGfxDevice().BeginFrame(); }

void ShellEngineServices::EndFrame() { GetGfxDevice().EndFrame(); }

void ShellEngineServices::PresentFrame()
{
    GetGfxDevice().PresentFrame();
    GetGfxDevice().ResetFrameStats();
}

bool ShellEngineServices::IsValidState() { return GetGfxDevice().IsValidState(); }

void ShellEngineServices::HandleInvalidState() { GetGfxDevice().HandleInvalidState(); }

// The device's cursor is always shown and never locked: only the pointer's place is state.
void ShellEngineServices::ResetCursor(bool) { GetScreenManager().SetCursorInsideWindow(false); }

ShellEngineServices& GetShellEngineServices()
{
    static ShellEngineServices services;
    return services;
}
