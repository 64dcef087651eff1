/*
 * Collects input events between frames in one state object, s_Input, and publishes them once a
 * frame. An event is offered to the on-screen keyboard, then to the ads, and only then reaches a
 * touch slot, a key or the desktop pointer. Slots are stamped with the frame number of their last
 * change; closing a frame ages the untouched ones, advances the number and then derives the mouse
 * from the touches. The touch queries look for stamps one below the current number, so they show
 * the frame just closed. ZiruzInputInit must run first, as it numbers the slots.
 */
#include "PlatformDependent/iPhonePlayer/iPhoneInput.h"
#include "Platform/Host/AdServices.h"
#include "Platform/Host/InputEvents.h"
#include "Platform/Host/MotionSensors.h"
#include "PlatformDependent/iPhonePlayer/LocationInput.h"
#include "PlatformDependent/iPhonePlayer/iPhoneKeyboard.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/GUIEventManager.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Utilities/LogAssert.h"
#include <algorithm>
#include <cfloat>
#include <vector>

namespace
{
    const char* const kIPhoneInputImplFile = "PlatformDependent/iPhonePlayer/iPhoneInputImpl";
    const int kStaleTouchLine = 238;
    const unsigned kSlotCount = 16;
    const int kEmulatedMouseButtons = 3;
    const float kMinimumGyroInterval = 0.016666668F;
    const float kMaximumGyroInterval = 1.0F;

    struct TouchSlot
    {
        Touch touch; // what scripts see; fingerId is the slot's index
        uint64_t nativeTouch; // 0 when free
        // Frame of the last event or close that changed the slot; a lower number than the current
        // frame means no event has reached it yet.
        uint32_t frameStamp;
        float timestamp;
        int32_t pendingEnd; // 3 or 4 for a touch that ended in the input frame it began
    };

    struct InputState
    {
        // Starts at 1 so that the zeroed stamps of the slots and of the acceleration samples count
        // as an earlier frame.
        uint32_t frame = 1;
        TouchSlot slots[kSlotCount];
        float screenHeight = 0;

        MotionVector acceleration = { 0, 0, 0 };
        std::vector<AccelerationEvent> accelerationEvents;
        double lastAccelerationTime = 0;
        uint32_t lastAccelerationFrame = 0;

        bool motionManager = false;
        bool motionLookupDone = false;
        bool gyroUpdating = false;
        float requestedGyroInterval = 1.0F / 30.0F;
        float activeGyroInterval = 0;
        MotionVector rotationRate = {}, rotationRateUnbiased = {}, gravity = {}, userAcceleration = {};
        MotionAttitude attitude = { 0, 0, 0, 1 };

        // Fingers down at the last close, which tells the buttons to release from those the
        // touches did not hold.
        unsigned previousTouchesDown = 0;
        InputManager::Point previousAverage = { 0, 0 };
        // The desktop pointer over the view, in pixels from the bottom left, and the wheel's
        // notches since the last frame.
        bool pointerPresent = false;
        bool pointerMoved = false;
        InputManager::Point pointer = { 0, 0 };
        float wheel = 0;
        bool reportedButtons[2] = { false, false };
        bool multiTouchEnabled = false;
    };

    InputState s_Input;

    bool IsFinished(int phase) { return phase == kTouchEnded || phase == kTouchCanceled; }

    // The index becomes the finger id scripts see, and it stays with the slot whichever touch
    // holds it.
    void FreeSlot(TouchSlot& slot, unsigned index)
    {
        slot = TouchSlot();
        slot.touch.fingerId = int32_t(index);
        slot.touch.phase = kTouchCanceled;
    }

    // Returns the slot already following this touch, otherwise claims the first free one, or gives
    // null when all 16 are taken. A slot whose touch has ended but is still to be shown does not
    // match, so a new touch with the same identity gets its own slot. The identity must not be 0,
    // which marks a free slot.
    TouchSlot* FindSlot(uint64_t nativeTouch, uint32_t frame)
    {
        for (TouchSlot& slot : s_Input.slots)
            if (slot.nativeTouch == nativeTouch && !IsFinished(slot.pendingEnd) &&
                !(slot.frameStamp >= frame && IsFinished(slot.touch.phase)))
                return &slot;
        for (TouchSlot& slot : s_Input.slots)
            if (slot.nativeTouch == 0)
            {
                slot.nativeTouch = nativeTouch;
                return &slot;
            }
        return nullptr;
    }

    // Folds one event into the slot. A new touch, or the first event of a frame, starts the
    // frame's values afresh; later events add to them, so two moves of 3 and 4 pixels give a delta
    // of 7. A move leaves Began in place until the next frame.
    void UpdateSlot(TouchSlot& slot, const NativeTouch& touch, const NativeTouchEvent& event, uint32_t frame)
    {
        Touch& state = slot.touch;
        const int phase = touch.phase;
        // A new touch starts its clock here, so that the time left by the slot's previous touch
        // does not enter deltaTime.
        if (phase == kTouchBegan)
            slot.timestamp = float(std::max(touch.timestamp, 0.0));
        if (phase == kTouchBegan || slot.frameStamp < frame)
        {
            state.deltaPositionX = state.deltaPositionY = 0;
            state.deltaTime = 0;
            state.tapCount = 0;
            state.phase = phase;
            slot.pendingEnd = 0;
        }
        else if (IsFinished(phase))
        {
            // A touch that began in this frame keeps its Began phase and has its end put off,
            // since scripts would otherwise not see it begin.
            if (state.phase == kTouchBegan)
                slot.pendingEnd = phase;
            else
                state.phase = phase;
        }
        else if (phase == kTouchMoved && state.phase == kTouchStationary)
            state.phase = kTouchMoved;

        // Points become pixels and y turns upwards: on a screen 960 high at 2 pixels a point, y =
        // 100 gives 960 - 200 = 760.
        const float x = touch.x * event.contentScale, y = event.screenHeight - touch.y * event.contentScale;
        const float previousX = touch.previousX * event.contentScale;
        const float previousY = event.screenHeight - touch.previousY * event.contentScale;
        state.positionX = x;
        state.positionY = y;
        state.deltaPositionX += x - previousX;
        state.deltaPositionY += y - previousY;
        state.tapCount = touch.tapCount;
        const float timestamp = float(std::max(touch.timestamp, 0.0));
        state.deltaTime += std::max(0.0F, timestamp - slot.timestamp);
        slot.frameStamp = frame;
        slot.timestamp = timestamp;
    }

    InputManager::Point FlippedMousePosition(const InputManager& input)
    {
        const InputManager::Point& position = input.GetMousePosition();
        return { position.x, s_Input.screenHeight - position.y };
    }

    InputEvent MouseEvent(int type, int button, InputManager::Point position)
    {
        InputEvent event;
        event.type = type;
        event.button = button;
        event.mousePosition = { position.x, position.y };
        event.pressure = 1.0F;
        // The click count is the largest tap count among the fingers down.
        const unsigned down = CountTouchesDown();
        int clicks = 1;
        Touch touch;
        for (unsigned i = 0; i < down && GetTouch(i, touch); ++i)
            clicks = std::max(clicks, int(touch.tapCount));
        event.clickCount = clicks;
        return event;
    }

    void SendMouseButtonEvent(GUIEventManager& gui, const InputManager& input, int button, bool down)
    {
        if (down)
        {
            gui.QueueEvent(MouseEvent(InputEvent::kMouseDown, button, FlippedMousePosition(input)));
            return;
        }
        gui.QueueEvent(MouseEvent(InputEvent::kMouseUp, button, FlippedMousePosition(input)));
        // Moves the emulated pointer off the screen.
        gui.QueueEvent(MouseEvent(InputEvent::kMouseUp, 0, { FLT_MAX, FLT_MAX }));
    }

    // Compares the input manager's state with what the GUI was last told, so a held button is not
    // queued again. The movement goes first, so that a press or release follows the pointer's
    // arrival at its place.
    void SendMouseEvents(InputManager& input)
    {
        GUIEventManager* gui = GetGUIEventManager();
        if (gui == nullptr)
            return;
        const InputManager::MouseDelta& delta = input.GetMouseDelta();
        if (delta.x * delta.x + delta.y * delta.y > 1e-6F)
        {
            const bool drag = input.GetMouseButton(0);
            InputEvent event =
                MouseEvent(drag ? InputEvent::kMouseDrag : InputEvent::kMouseMove, 0, FlippedMousePosition(input));
            if (drag && input.GetMouseButton(1))
                event.button |= 1;
            gui->QueueEvent(event);
        }
        for (int button = 0; button < 2; ++button)
        {
            const bool held = input.GetMouseButton(button);
            if (held != s_Input.reportedButtons[button])
            {
                SendMouseButtonEvent(*gui, input, button, held);
                s_Input.reportedButtons[button] = held;
            }
        }
    }

    // Button n is held while more than n fingers are down: two fingers hold buttons 0 and 1. The
    // frame number must already be advanced, as the touch queries used here depend on it.
    void UpdateMouseFromTouches()
    {
        InputManager* input = GetInputManagerPtr();
        if (input == nullptr)
            return;
        const unsigned down = CountTouchesDown();
        // Falling from two fingers to one releases button 1 only. Button 2, which the touches did
        // not hold, is left alone, so a state set another way stays.
        for (unsigned button = 0; button < unsigned(kEmulatedMouseButtons); ++button)
            if (button < down)
                input->SetKeyState(kMouseButtonKeyCode + int(button), true);
            else if (button < s_Input.previousTouchesDown)
                input->SetKeyState(kMouseButtonKeyCode + int(button), false);
        s_Input.previousTouchesDown = down;

        // Also counts touches that ended in this frame, so the mouse is still placed where the
        // last finger lifted.
        const unsigned reported = GetActiveTouchCount();
        // The touches place the mouse; the desktop pointer does when no touch is reported.
        if (reported > 0 || s_Input.pointerMoved || s_Input.wheel != 0)
        {
            InputManager::Point average = reported > 0           ? InputManager::Point { 0, 0 }
                                          : s_Input.pointerMoved ? s_Input.pointer
                                                                 : s_Input.previousAverage;
            Touch touch;
            for (unsigned i = 0; i < reported && GetTouch(i, touch); ++i)
            {
                // Dividing each term gives the mean: touches at x = 100 and 300 add 50 and 150 and
                // place the mouse at 200.
                average.x += touch.positionX / float(reported);
                average.y += touch.positionY / float(reported);
            }
            input->SetMousePosition(average);
            input->SetMouseDelta(
                { average.x - s_Input.previousAverage.x, average.y - s_Input.previousAverage.y, s_Input.wheel });
            s_Input.previousAverage = average;
        }
        s_Input.pointerMoved = false;
        s_Input.wheel = 0;
        SendMouseEvents(*input);
    }

    // Live slots without an event this frame become stationary, or take their put-off end. A tap
    // that begins and ends in frame 5 shows Began after that close; the close of frame 6 turns it
    // to Ended and stamps it 6, and after the close of frame 7 it is no longer reported.
    void CloseTouchFrame()
    {
        const uint32_t frame = s_Input.frame;
        for (TouchSlot& slot : s_Input.slots)
            if (slot.frameStamp < frame && slot.nativeTouch != 0 && !IsFinished(slot.touch.phase))
            {
                slot.touch.phase = IsFinished(slot.pendingEnd) ? slot.pendingEnd : int(kTouchStationary);
                slot.pendingEnd = 0;
                slot.frameStamp = frame;
                slot.touch.deltaPositionX = slot.touch.deltaPositionY = 0;
            }
        // Advanced before the mouse is updated, because the queries used there look for stamps of
        // frame - 1.
        s_Input.frame = frame + 1;
        UpdateMouseFromTouches();
    }

    MotionVector ToMotion(const host::SensorVector& v) { return { float(v.x), float(v.y), float(v.z) }; }

    // Copies the sensor values once a frame, so that reads between two updates agree. While the
    // gyroscope is off, the vectors are zero and the attitude is the identity rotation.
    void ZiruzUpdateMotion()
    {
        const bool reading = s_Input.motionManager && s_Input.gyroUpdating;
        const host::MotionReading& motion = host::ReadMotion();
        const MotionVector zero = { 0, 0, 0 };
        s_Input.rotationRate = reading ? ToMotion(motion.rotationRate) : zero;
        s_Input.rotationRateUnbiased = reading ? ToMotion(motion.unbiasedRotationRate) : zero;
        s_Input.gravity = reading ? ToMotion(motion.gravity) : zero;
        s_Input.userAcceleration = reading ? ToMotion(motion.userAcceleration) : zero;
        s_Input.attitude = reading ? MotionAttitude { float(motion.attitude[0]), float(motion.attitude[1]),
                                                      float(motion.attitude[2]), float(motion.attitude[3]) }
                                   : MotionAttitude { 0, 0, 0, 1 };
    }

    host::InputEvent InPixels(const host::InputEvent& event, float contentScale)
    {
        host::InputEvent scaled = event;
        scaled.touch.x *= contentScale;
        scaled.touch.y *= contentScale;
        scaled.touch.previousX *= contentScale;
        scaled.touch.previousY *= contentScale;
        return scaled;
    }
}

void ZiruzInputInit()
{
    s_Input = InputState();
    for (unsigned i = 0; i < kSlotCount; ++i)
        FreeSlot(s_Input.slots[i], i);
}

void ZiruzInputShutdown() { ZiruzInputInit(); }

void ZiruzInputProcess()
{
    // The frame number stands still while paused, so touch events that arrive meanwhile gather in
    // one input frame and show at the first close afterwards.
    if (GetPlayerRunState() == kPlayerPaused)
        return;
    ZiruzUpdateMotion();
    UpdateLocationService(GetTimeManager().GetRealtimeSinceStartup());
    CloseTouchFrame();
}

// Works in three steps whose order matters: slots of touches already shown as ended are freed, so
// that new touches can claim them; the changed touches are applied; then live slots the window
// system no longer lists are canceled.
void ProcessTouchEvents(const NativeTouchEvent& event)
{
    const uint32_t frame = s_Input.frame;
    s_Input.screenHeight = event.screenHeight;
    // An ended touch is seen in exactly one frame; its slot is free from the next event on.
    for (unsigned i = 0; i < kSlotCount; ++i)
    {
        TouchSlot& slot = s_Input.slots[i];
        if (slot.frameStamp < frame && (slot.nativeTouch == 0 || IsFinished(slot.touch.phase)))
            slot.nativeTouch = 0;
    }
    for (size_t i = 0; i < event.touchCount; ++i)
        if (TouchSlot* slot = FindSlot(event.touches[i].identity, frame)) // none free: ignored
            UpdateSlot(*slot, event.touches[i], event, frame);

    const uint64_t* allEnd = event.allTouches + event.allTouchCount;
    // Finished touches and those with a put-off end are passed over, as they may rightly be gone
    // from the list.
    for (TouchSlot& slot : s_Input.slots)
        if (slot.nativeTouch != 0 && !IsFinished(slot.touch.phase) && slot.pendingEnd == 0 &&
            std::find(event.allTouches, allEnd, slot.nativeTouch) == allEnd)
        {
            // Stamped with this frame, so that scripts see the cancel once.
            slot.touch.phase = kTouchCanceled;
            slot.touch.deltaPositionX = slot.touch.deltaPositionY = 0;
            slot.frameStamp = frame;
            ErrorStringAt("Stale touch detected!", kIPhoneInputImplFile, kStaleTouchLine);
        }
}

// The first taker wins: keyboard, then ads, then the game. An event taken on the way changes no
// slot, key or pointer here.
void ZiruzHandleInputEvent(const host::InputEvent& event, float screenHeight, float contentScale)
{
    // The on-screen keyboard and its input views lie over the GL view and take what reaches them;
    // they are laid out in the screen's pixels.
    if (event.kind != host::InputEvent::kTouch ? KeyboardTakesInputEvent(event)
                                               : KeyboardTakesInputEvent(InPixels(event, contentScale)))
        return;
    // Below the keyboard the ads' views, laid out in points, take taps on them.
    if (host::GetAdServices().HandleInput(event))
        return;
    switch (event.kind)
    {
    case host::InputEvent::kTouch: {
        const host::TouchPoint& point = event.touch;
        const NativeTouch touch = { point.identity,  point.phase,     point.x,        point.y,
                                    point.previousX, point.previousY, point.tapCount, point.timestamp };
        ProcessTouchEvents(
            { &touch, 1, event.touchesDown.data(), event.touchesDown.size(), screenHeight, contentScale });
        break;
    }
    case host::InputEvent::kKey: ZiruzKeyChanged(event.keyCode, event.down); break;
    case host::InputEvent::kText: ZiruzTextTyped(event.text.c_str()); break;
    case host::InputEvent::kPointer:
        // The move is only noted here and reaches the mouse when the frame closes; of several
        // moves in a frame the last position counts.
        s_Input.pointerPresent = s_Input.pointerMoved = true;
        s_Input.pointer = { event.touch.x * contentScale, screenHeight - event.touch.y * contentScale };
        break;
    case host::InputEvent::kPointerLeft: s_Input.pointerPresent = false; break;
    case host::InputEvent::kWheel: s_Input.wheel += event.wheel; break;
    }
}

bool IsDesktopPointerPresent() { return s_Input.pointerPresent; }

void ZiruzKeyChanged(int keyCode, bool down)
{
    if (InputManager* input = GetInputManagerPtr())
        input->SetKeyState(keyCode, down);
}

void ZiruzTextTyped(const char* text)
{
    if (InputManager* input = GetInputManagerPtr(); input != nullptr && text != nullptr)
        input->AddInputString(text);
}

// Meant for the player loop, right after a close. A slot that a later event stamps with the
// running frame is not counted again until the next close.
unsigned GetActiveTouchCount()
{
    unsigned count = 0;
    for (const TouchSlot& slot : s_Input.slots)
        if (slot.nativeTouch != 0 && slot.frameStamp == s_Input.frame - 1)
            ++count;
    return count;
}

bool GetTouch(unsigned index, Touch& touch)
{
    // The index counts down only on reported slots: with slots 0 and 3 reported, index 1 passes
    // slot 0 and returns slot 3.
    for (const TouchSlot& slot : s_Input.slots)
        if (slot.nativeTouch != 0 && slot.frameStamp == s_Input.frame - 1 && index-- == 0)
        {
            touch = slot.touch;
            return true;
        }
    return false;
}

// Looks at phases and not at stamps, so it includes touches that began after the last close.
unsigned CountTouchesDown()
{
    unsigned count = 0;
    for (const TouchSlot& slot : s_Input.slots)
        if (slot.nativeTouch != 0 && !IsFinished(slot.touch.phase))
            ++count;
    return count;
}

// The first sample of a new frame clears the old list, so the samples stay readable until then.
// The current acceleration is the latest sample, not a sum.
void ZiruzDidAccelerate(float x, float y, float z, double timestamp)
{
    if (s_Input.lastAccelerationFrame < s_Input.frame)
    {
        s_Input.accelerationEvents.clear();
        s_Input.acceleration = { 0, 0, 0 };
    }
    const float delta = s_Input.lastAccelerationTime > 0 ? float(timestamp - s_Input.lastAccelerationTime) : 0.0F;
    s_Input.accelerationEvents.push_back({ x, y, z, delta });
    s_Input.acceleration = { x, y, z };
    s_Input.lastAccelerationTime = timestamp;
    s_Input.lastAccelerationFrame = s_Input.frame;
}

MotionVector GetAcceleration() { return s_Input.acceleration; }

unsigned GetAccelerationEventCount() { return unsigned(s_Input.accelerationEvents.size()); }

AccelerationEvent GetAccelerationEvent(unsigned index) { return s_Input.accelerationEvents[index]; }

void SetMultiTouchEnabled(bool enabled) { s_Input.multiTouchEnabled = enabled; }

bool IsMultiTouchEnabled() { return s_Input.multiTouchEnabled; }

int GetDeviceOrientation() { return host::ReadDeviceOrientation(); }

// The sensor is looked up on the first call after a reset only, and a failed lookup is remembered;
// later calls just switch the readings back on when one was found.
void ZiruzStartMotionManager()
{
    if (!s_Input.motionManager && !s_Input.motionLookupDone)
        s_Input.motionManager = host::ReadMotion().gyroAvailable;
    s_Input.motionLookupDone = true;
    if (s_Input.motionManager)
    {
        s_Input.activeGyroInterval = s_Input.requestedGyroInterval;
        s_Input.gyroUpdating = true;
    }
}

void ZiruzSetGyroEnabled(bool enabled)
{
    if (enabled)
        ZiruzStartMotionManager();
    else
        s_Input.gyroUpdating = false;
}

bool IsGyroEnabled() { return s_Input.motionManager; }

bool IsGyroAvailable() { return s_Input.motionManager && host::ReadMotion().gyroAvailable; }

void SetGyroUpdateInterval(float seconds)
{
    // NaN becomes the shortest interval.
    const float clamped =
        !(seconds >= kMinimumGyroInterval) ? kMinimumGyroInterval : std::min(seconds, kMaximumGyroInterval);
    // Kept for a gyroscope that has not been started yet. A request of 0.001 becomes 1/60 and one
    // of 5 becomes 1 second.
    s_Input.requestedGyroInterval = clamped;
    if (s_Input.motionManager)
        s_Input.activeGyroInterval = clamped;
}

// The interval in use, so 0 until the gyroscope has been started, whatever was requested.
float GetGyroUpdateInterval() { return s_Input.activeGyroInterval; }

MotionVector GetGyroRotationRate() { return s_Input.rotationRate; }

MotionVector GetGyroRotationRateUnbiased() { return s_Input.rotationRateUnbiased; }

MotionVector GetGyroGravity() { return s_Input.gravity; }

MotionVector GetGyroUserAcceleration() { return s_Input.userAcceleration; }

MotionAttitude GetGyroAttitude() { return s_Input.attitude; }
