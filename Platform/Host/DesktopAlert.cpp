#include "Platform/Host/DesktopAlert.h"
#include "Platform/Host/GLSurface.h"
#include <SDL.h>

namespace host
{
    bool ShowDesktopAlert(const std::string& title, const std::string& text)
    {
        return HasDisplay() &&
               SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr) == 0;
    }
}
