#pragma once
#include <cstdint>
#include <mono/metadata/object.h>
#include <string>

// The natives of the input probe (ProbeCalls.txt), which let managed tests be the window system and
// the sensors: touches and keys go through the same input-event entry point the shell uses, the
// sensors' readings are set on the host, and messages to scripts are sent from a thread of their own.

// touchesDown is a managed long array (or null) of the identities of the fingers still down.
void ProbeTouch(int64_t identity, int phase, float x, float y, float previousX, float previousY,
                MonoObject* touchesDown);
// The mouse as the window system reports it: pushed into its event queue, which is then drained
// into the shell's input-event entry point. Points of the window, y down.
enum ProbeMouseAction
{
    kProbeMouseMove = 0,
    kProbeMouseDown = 1,
    kProbeMouseUp = 2,
    kProbeMouseWheel = 3,
    kProbeMouseLeave = 4,
};
void ProbeWindowMouse(int action, int x, int y, int notches);
void ProbeKey(int code, bool down);
void ProbeType(const std::string& text);
void SetProbeMotion(float accelerationX, float accelerationY, float accelerationZ, float rotationRateX);
// One accelerometer sample of the motion reading, as the shell hands them in between frames.
void ProbeReadAccelerometer(double timestamp);
void SendProbeMessageFromThread(const std::string& objectName, const std::string& methodName,
                                const std::string& message);
