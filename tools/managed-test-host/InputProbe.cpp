/*
 * Feeds made-up input to the player through the entry points the shell uses. Touches, keys and
 * text are built as host events and handed over directly, while mouse actions go through SDL's
 * queue and the host's polling, so that the translation from SDL events is exercised too. Motion
 * is set as a reading first and delivered by a separate call.
 */
#include "tools/managed-test-host/InputProbe.h"
#include "tools/managed-test-host/PlayerProbe.h"
#include "Platform/Host/ApplicationEvents.h"
#include "Platform/Host/InputEvents.h"
#include "Platform/Host/MotionSensors.h"
#include "PlatformDependent/iPhonePlayer/iPhoneInput.h"
#include "Runtime/Misc/MessageQueue.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include <SDL.h>
#include <mono/metadata/object.h>
#include <string>
#include <vector>
#include <thread>

namespace
{
    // The shell hands its window's height over with every event, to turn y downward into y upward;
    // the probe's touches come in pixels.
    float ScreenHeight() { return float(GetProbeSurfaceSize().height); }
}

void ProbeTouch(int64_t identity, int phase, float x, float y, float previousX, float previousY,
                MonoObject* touchesDown)
{
    host::InputEvent event;
    event.kind = host::InputEvent::kTouch;
    event.touch.identity = uint64_t(identity);
    event.touch.phase = phase;
    event.touch.x = x;
    event.touch.y = y;
    event.touch.previousX = previousX;
    event.touch.previousY = previousY;
    MonoArray* down = reinterpret_cast<MonoArray*>(touchesDown);
    const int count = ManagedArrayLengthOrZero(down);
    // The identities of the fingers held down are copied out of the managed array, from signed to
    // the unsigned form the event uses.
    for (int i = 0; i < count; ++i)
        event.touchesDown.push_back(uint64_t(mono_array_get(down, int64_t, i)));
    ZiruzHandleInputEvent(event, ScreenHeight(), 1);
}

void ProbeWindowMouse(int action, int x, int y, int notches)
{
    // SDL's event subsystem is started on first use; if that fails, nothing is sent.
    if (!SDL_WasInit(SDL_INIT_EVENTS) && SDL_InitSubSystem(SDL_INIT_EVENTS) != 0)
        return;
    SDL_Event event = {};
    switch (action)
    {
    case kProbeMouseMove:
        event.type = SDL_MOUSEMOTION;
        event.motion.x = x;
        event.motion.y = y;
        break;
    case kProbeMouseDown:
    case kProbeMouseUp:
        // Press and release differ only in the event type; both are single clicks of the left
        // button.
        event.type = action == kProbeMouseDown ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.clicks = 1;
        event.button.x = x;
        event.button.y = y;
        break;
    // The wheel event carries the notches alone; x and y are not used.
    case kProbeMouseWheel:
        event.type = SDL_MOUSEWHEEL;
        event.wheel.y = notches;
        break;
    // Any other action stands for the pointer leaving the window.
    default:
        event.type = SDL_WINDOWEVENT;
        event.window.event = SDL_WINDOWEVENT_LEAVE;
        break;
    }
    SDL_PushEvent(&event);
    // As the shell drains its run loop between frames.
    std::vector<host::ApplicationEvent> application;
    // Polling may also return events that were already waiting, and all the input among them is
    // passed on in order. The application events are collected but not acted on.
    std::vector<host::InputEvent> input;
    host::PollApplicationEvents(application, input);
    for (const host::InputEvent& each : input)
        ZiruzHandleInputEvent(each, ScreenHeight(), 1);
}

void ProbeKey(int code, bool down)
{
    host::InputEvent event;
    event.kind = host::InputEvent::kKey;
    event.keyCode = code;
    event.down = down;
    ZiruzHandleInputEvent(event, ScreenHeight(), 1);
}

void ProbeType(const std::string& text)
{
    host::InputEvent event;
    event.kind = host::InputEvent::kText;
    event.text = text;
    ZiruzHandleInputEvent(event, ScreenHeight(), 1);
}

void SetProbeMotion(float accelerationX, float accelerationY, float accelerationZ, float rotationRateX)
{
    // Only the rotation rate about x can be chosen; the other two are 0.
    host::MotionReading reading;
    reading.acceleration = { accelerationX, accelerationY, accelerationZ };
    reading.rotationRate = { rotationRateX, 0, 0 };
    host::SetMotionReading(reading);
}

void ProbeReadAccelerometer(double timestamp)
{
    // Takes the acceleration from the host's current reading, so SetProbeMotion has to come first
    // for its values to arrive.
    const host::SensorVector& a = host::ReadMotion().acceleration;
    ZiruzDidAccelerate(float(a.x), float(a.y), float(a.z), timestamp);
}

void SendProbeMessageFromThread(const std::string& objectName, const std::string& methodName,
                                const std::string& message)
{
    // The lambda borrows the three strings by reference, which holds because the join below keeps
    // this function from returning before the thread has finished.
    std::thread sender([&] { ZiruzSendMessage(objectName.c_str(), methodName.c_str(), message.c_str()); });
    sender.join();
}
