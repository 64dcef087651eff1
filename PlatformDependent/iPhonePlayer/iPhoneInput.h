#pragma once
#include <cstddef>
#include <cstdint>

namespace host
{
    struct InputEvent;
}

// The device's touches, accelerometer and motion sensors turned into the engine's per-frame input:
// 16 touch slots with the engine's phases, the frame's acceleration samples, the gyroscope's
// values, and a mouse emulated from the touches (position, delta, buttons 0 to 2 and GUI mouse
// events). Events arrive between frames; ZiruzInputProcess closes each frame just before the
// player loop. Main thread only.

enum TouchPhase
{
    kTouchBegan = 0,
    kTouchMoved = 1,
    kTouchStationary = 2,
    kTouchEnded = 3,
    kTouchCanceled = 4,
};

// What scripts see of a touch.
struct Touch
{
    int32_t fingerId;
    float positionX, positionY; // pixels from the bottom left
    float deltaPositionX, deltaPositionY; // movement during this input frame
    float deltaTime; // seconds between this frame's updates
    int32_t tapCount;
    int32_t phase;
};

// One touch as the window system reports it.
struct NativeTouch
{
    uint64_t identity; // not 0, the same for the whole touch
    int phase; // a TouchPhase
    float x, y; // in the view's points, y down
    float previousX, previousY;
    int tapCount;
    double timestamp; // seconds, never going back
};

// The touches that changed, with every touch the window system still reports (the changed ones
// among them) and the screen they map to.
struct NativeTouchEvent
{
    const NativeTouch* touches;
    size_t touchCount;
    const uint64_t* allTouches;
    size_t allTouchCount;
    float screenHeight; // pixels
    float contentScale; // pixels per point
};

struct AccelerationEvent
{
    float x, y, z; // g
    float deltaTime;
};

struct MotionVector
{
    float x, y, z;
};

struct MotionAttitude
{
    float x, y, z, w;
};

void ZiruzInputInit();
void ZiruzInputShutdown();
// Closes the input frame: motion readings, then stationary and pending-end touches, the emulated
// mouse and its GUI events. Nothing while the player is paused.
void ZiruzInputProcess();

void ProcessTouchEvents(const NativeTouchEvent& event);
// One event of the window system, as the shell receives it (touches in the view's points), on a
// screen of that height in pixels with that many pixels a point.
void ZiruzHandleInputEvent(const host::InputEvent& event, float screenHeight, float contentScale);
// A key of the engine's numbering went down or up, or text was typed (UTF-8).
void ZiruzKeyChanged(int keyCode, bool down);
void ZiruzTextTyped(const char* text);

// The desktop pointer is over the view: it moved there and has not left since.
bool IsDesktopPointerPresent();

unsigned GetActiveTouchCount();
// The index-th touch reported this frame, in slot order; false when there are fewer.
bool GetTouch(unsigned index, Touch& touch);
unsigned CountTouchesDown();

void ZiruzDidAccelerate(float x, float y, float z, double timestamp);
MotionVector GetAcceleration();
unsigned GetAccelerationEventCount();
// Index below the count.
AccelerationEvent GetAccelerationEvent(unsigned index);

void SetMultiTouchEnabled(bool enabled);
bool IsMultiTouchEnabled();
int GetDeviceOrientation();

// The gyroscope: started on demand, its update interval clamped to [1/60, 1] seconds.
void ZiruzStartMotionManager();
void ZiruzSetGyroEnabled(bool enabled);
bool IsGyroEnabled();
bool IsGyroAvailable();
void SetGyroUpdateInterval(float seconds);
float GetGyroUpdateInterval();
MotionVector GetGyroRotationRate();
MotionVector GetGyroRotationRateUnbiased();
MotionVector GetGyroGravity();
MotionVector GetGyroUserAcceleration();
MotionAttitude GetGyroAttitude();
