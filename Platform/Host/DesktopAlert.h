#pragma once
#include <string>

namespace host
{
    // Shows the text in a dialog of the desktop's with an OK button and returns once it is closed;
    // false where no dialog could be shown (no display).
    bool ShowDesktopAlert(const std::string& title, const std::string& text);
}
