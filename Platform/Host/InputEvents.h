#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Stands in for UIKit's touch events and the hardware keyboard: what the window system reports of
// fingers, the mouse and keys. Without a touch screen the left mouse button is a finger; the
// desktop pointer moving with no button held, leaving the window, and the wheel are events of
// their own.
namespace host
{
    enum TouchEventPhase
    {
        kTouchEventBegan = 0,
        kTouchEventMoved = 1,
        kTouchEventEnded = 3,
        kTouchEventCancelled = 4,
    };

    struct TouchPoint
    {
        uint64_t identity = 0; // not 0, the same for the whole touch
        int phase = kTouchEventBegan;
        float x = 0, y = 0; // in the window's points, y down
        float previousX = 0, previousY = 0;
        int tapCount = 1;
        double timestamp = 0; // seconds
    };

    // Key codes the text controls act on.
    inline constexpr int kKeyBackspace = 8;
    inline constexpr int kKeyReturn = 13;
    inline constexpr int kKeyEscape = 27;
    inline constexpr int kKeyKeypadEnter = 271;

    struct InputEvent
    {
        enum Kind
        {
            kTouch,
            kKey,
            kText,
            kPointer, // touch.x and touch.y: where the pointer is now
            kPointerLeft,
            kWheel,
        };
        Kind kind = kTouch;
        TouchPoint touch;
        float wheel = 0; // notches, away from the user positive
        // Every touch still reported, this one among them (an ending touch too).
        std::vector<uint64_t> touchesDown;
        int keyCode = 0; // in the engine's numbering: characters below 128, arrows 273 to 276 ...
        bool down = false;
        std::string text; // UTF-8
    };
}
