#pragma once
// SDL2, the desktop's window, events, alerts and sound devices, opened by the first of them in a scope
// of its own rather than with the program: its four dozen libraries (the X11, Wayland and sound
// servers' clients) stay out of the scope that every library loaded later resolves its symbols
// through, the GL driver's first of all.
#include <SDL.h>
#include <string>

#define ZIRUZ_SDL_ENTRIES(X) \
    X(ClearError)            \
    X(CloseAudioDevice)      \
    X(CreateWindow)          \
    X(DestroyWindow)         \
    X(DisableScreenSaver)    \
    X(EnableScreenSaver)     \
    X(GL_CreateContext)      \
    X(GL_DeleteContext)      \
    X(GL_GetAttribute)       \
    X(GL_GetCurrentContext)  \
    X(GL_GetDrawableSize)    \
    X(GL_MakeCurrent)        \
    X(GL_ResetAttributes)    \
    X(GL_SetAttribute)       \
    X(GL_SetSwapInterval)    \
    X(GL_SwapWindow)         \
    X(GetAudioDeviceName)    \
    X(GetError)              \
    X(GetNumAudioDevices)    \
    X(GetNumTouchDevices)    \
    X(GetTicks)              \
    X(GetWindowFlags)        \
    X(GetWindowFromID)       \
    X(GetWindowSize)         \
    X(InitSubSystem)         \
    X(OpenAudioDevice)       \
    X(PauseAudioDevice)      \
    X(PollEvent)             \
    X(PushEvent)             \
    X(QuitSubSystem)         \
    X(RaiseWindow)           \
    X(RestoreWindow)         \
    X(SetHint)               \
    X(SetWindowSize)         \
    X(ShowSimpleMessageBox)  \
    X(WasInit)

namespace host
{
    // SDL's entries by their names less the "SDL_".
    struct SdlLibrary
    {
#define ZIRUZ_SDL_ENTRY(name) decltype(&SDL_##name) name;
        ZIRUZ_SDL_ENTRIES(ZIRUZ_SDL_ENTRY)
#undef ZIRUZ_SDL_ENTRY
    };

    // Opens the library on the first call, from any thread; null when it is missing or lacks an
    // entry, with the reason in error.
    const SdlLibrary* OpenSdlLibrary(std::string& error);
    // The library if the process holds it already (a call above opened it, or the program links it),
    // else null, never loading it: what only tends a window, a queue or a device already made asks this.
    const SdlLibrary* GetLoadedSdlLibrary();
    // The same, for what only a window, a queue or a device already made calls.
    inline const SdlLibrary& OpenedSdlLibrary() { return *GetLoadedSdlLibrary(); }
}
