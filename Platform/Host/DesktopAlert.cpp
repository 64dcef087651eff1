#include "Platform/Host/DesktopAlert.h"
#include "Platform/Host/GLSurface.h"
#include "Platform/Host/SdlLibrary.h"

namespace host
{
    bool ShowDesktopAlert(const std::string& title, const std::string& text, std::string& error)
    {
        if (!HasDisplay())
        {
            error = "no display";
            return false;
        }
        const SdlLibrary* sdl = OpenSdlLibrary(error);
        if (sdl == nullptr)
            return false;
        sdl->ClearError();
        if (sdl->ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr) == 0)
            return true;
        // SDL tries each of its desktops' ways in turn and keeps the last one's reason: the X11 way
        // draws in a child process, which says nothing of why it failed.
        error = sdl->GetError();
        if (error.empty())
            error = "the desktop showed no dialog";
        return false;
    }
}
