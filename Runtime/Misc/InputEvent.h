#pragma once
#include <cstdint>

// One GUI event, as the platform input layer queues it and OnGUI receives it. The command name
// is owned: copies duplicate it, destruction frees it.
struct InputEvent
{
    enum Type
    {
        kMouseDown = 0,
        kMouseUp = 1,
        kMouseMove = 2,
        kMouseDrag = 3,
        kKeyDown = 4,
        kRepaint = 7,
        kLayout = 8,
        kIgnore = 11,
        kUsed = 12,
    };
    enum Modifiers
    {
        kShift = 1,
    };
    struct Point
    {
        float x, y;
    };

    int type = kIgnore; // other values pass through unchanged
    Point mousePosition = { 0, 0 }; // y counted from the top of the screen
    Point delta = { 0, 0 };
    int button = 0; // 0 left, 1 right; a touch's index
    int modifiers = 0;
    float pressure = 0;
    int clickCount = 0;
    uint16_t character = 0;
    uint16_t keyCode = 0;
    char* commandName = nullptr;

    InputEvent() = default;
    InputEvent(const InputEvent& other);
    InputEvent& operator=(const InputEvent& other);
    ~InputEvent();

    // Null clears it.
    void SetCommandName(const char* name);
};
