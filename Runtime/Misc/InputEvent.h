#pragma once
#include <cstdint>

// One GUI event, as the platform input layer queues it and OnGUI receives it. The command name
// is owned: copies duplicate it, destruction frees it. The managed Event lays out the same fields
// in this order, so a record copies into one and back field by field.
struct InputEvent
{
    enum Type
    {
        kMouseDown = 0,
        kMouseUp = 1,
        kMouseMove = 2,
        kMouseDrag = 3,
        kKeyDown = 4,
        kKeyUp = 5,
        kScrollWheel = 6, // the amount is in the delta
        kRepaint = 7,
        kLayout = 8,
        // Pointer events no input source here produces; the GUI routes them as the other pointer events.
        kPointerEvent9 = 9,
        kPointerEvent10 = 10,
        kIgnore = 11,
        kUsed = 12,
        kPointerEvent15 = 15,
    };
    enum Modifiers
    {
        kShift = 1,
        kControl = 2,
        kAlt = 4,
        kCommand = 8,
        kFlag16 = 16, // nothing here sets or reads flags 16 and 32 but their own properties
        kFlag32 = 32,
        kFunctionKey = 64,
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
    int16_t keyCode = 0; // KeyCode numbering
    char* commandName = nullptr;

    InputEvent() = default;
    InputEvent(const InputEvent& other);
    InputEvent& operator=(const InputEvent& other);
    ~InputEvent();

    // Null clears it.
    void SetCommandName(const char* name);
};
