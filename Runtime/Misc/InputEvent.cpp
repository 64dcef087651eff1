/*
 * Implements the event's copying and release, with SetCommandName as the one place that replaces
 * the owned text.
 */
#include "Runtime/Misc/InputEvent.h"
#include <cstring>

// The member initializers have already set commandName to null, so the assignment has no stray
// pointer to free.
InputEvent::InputEvent(const InputEvent& other) { *this = other; }

InputEvent& InputEvent::operator=(const InputEvent& other)
{
    if (this == &other)
        return *this;
    type = other.type;
    mousePosition = other.mousePosition;
    delta = other.delta;
    button = other.button;
    modifiers = other.modifiers;
    pressure = other.pressure;
    clickCount = other.clickCount;
    character = other.character;
    keyCode = other.keyCode;
    SetCommandName(other.commandName);
    return *this;
}

InputEvent::~InputEvent() { delete[] commandName; }

void InputEvent::SetCommandName(const char* name)
{
    char* copy = nullptr;
    if (name != nullptr)
    {
        size_t length = std::strlen(name);
        copy = new char[length + 1];
        std::memcpy(copy, name, length + 1);
    }
    // Freed only after copying, so the name may point into the old text.
    delete[] commandName;
    commandName = copy;
}
