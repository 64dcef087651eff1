#include "Classes/ShellEngineServices.h"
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

ShellEngineServices& GetShellEngineServices()
{
    static ShellEngineServices services;
    return services;
}
