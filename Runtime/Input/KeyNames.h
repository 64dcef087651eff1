#pragma once
#include <string>

// The engine's key codes, 0 (no key) to 569, and their names as axes and scripts spell them.
enum
{
    kKeyCodeCount = 570,
    kMouseButtonKeyCode = 323, // mouse button b is this + b, for b in 0..6
    kFirstJoystickButtonKeyCode = 330,
    kJoystickButtonsPerJoystick = 20,
};

// A name the table lacks gives 0.
int StringToKey(const std::string& name);
// A code the table lacks gives the empty string.
std::string KeyToString(int code);
