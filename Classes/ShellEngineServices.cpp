#include "Classes/ShellEngineServices.h"
#include "Classes/ScreenManagerIPhone.h"
#include "Runtime/Input/InputManager.h"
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

void ShellEngineServices::UpdatePointerInsideScreen()
{
    const InputManager* input = GetInputManagerPtr();
    if (input == nullptr)
        return;
    ScreenManagerIPhone& screen = GetScreenManager();
    const InputManager::Point& mouse = input->GetMousePosition();
    screen.SetCursorInsideWindow(mouse.x >= 0.0F && mouse.x <= float(screen.GetWidth()) && mouse.y >= 0.0F &&
                                 mouse.y <= float(screen.GetHeight()));
}

ShellEngineServices& GetShellEngineServices()
{
    static ShellEngineServices services;
    return services;
}
