#pragma once
#include <string>

namespace host
{
    // Shows the text in a dialog of the desktop's with an OK button and returns once it is closed;
    // false where no dialog could be shown, with the reason in error (no display; on X11 the server
    // lacks the fonts the dialog draws with; on Wayland there is no zenity).
    bool ShowDesktopAlert(const std::string& title, const std::string& text, std::string& error);
}
