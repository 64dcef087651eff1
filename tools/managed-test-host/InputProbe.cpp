#include "tools/managed-test-host/InputProbe.h"
#include "Platform/Host/InputEvents.h"
#include "Platform/Host/MotionSensors.h"
#include "PlatformDependent/iPhonePlayer/iPhoneInput.h"
#include "Runtime/ExportGenerated/InternalCallTable.h"
#include "Runtime/Misc/MessageQueue.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include <mono/metadata/object.h>
#include <string>
#include <thread>

namespace
{
    // The screen of the probe's player, in pixels.
    const float kScreenHeight = 640;

    void InputProbe_Touch(int64_t identity, int phase, float x, float y, float previousX, float previousY,
                          MonoArray* touchesDown)
    {
        host::InputEvent event;
        event.kind = host::InputEvent::kTouch;
        event.touch.identity = uint64_t(identity);
        event.touch.phase = phase;
        event.touch.x = x;
        event.touch.y = y;
        event.touch.previousX = previousX;
        event.touch.previousY = previousY;
        const int count = ManagedArrayLengthOrZero(touchesDown);
        for (int i = 0; i < count; ++i)
            event.touchesDown.push_back(uint64_t(mono_array_get(touchesDown, int64_t, i)));
        ZiruzHandleInputEvent(event, kScreenHeight);
    }

    void InputProbe_Key(int code, MonoBoolean down)
    {
        host::InputEvent event;
        event.kind = host::InputEvent::kKey;
        event.keyCode = code;
        event.down = down != 0;
        ZiruzHandleInputEvent(event, kScreenHeight);
    }

    void InputProbe_Type(MonoString* text)
    {
        host::InputEvent event;
        event.kind = host::InputEvent::kText;
        event.text = MonoStringToCpp(text);
        ZiruzHandleInputEvent(event, kScreenHeight);
    }

    void InputProbe_SetMotion(float accelerationX, float accelerationY, float accelerationZ, float rotationRateX)
    {
        host::MotionReading reading;
        reading.acceleration = { accelerationX, accelerationY, accelerationZ };
        reading.rotationRate = { rotationRateX, 0, 0 };
        host::SetMotionReading(reading);
    }

    void InputProbe_ReadAccelerometer(double timestamp) { ZiruzReadAccelerometer(timestamp); }

    void InputProbe_SendMessageFromThread(MonoString* objectName, MonoString* methodName, MonoString* message)
    {
        const std::string object = MonoStringToCpp(objectName), method = MonoStringToCpp(methodName),
                          text = MonoStringToCpp(message);
        std::thread sender([&] { ZiruzSendMessage(object.c_str(), method.c_str(), text.c_str()); });
        sender.join();
    }

    const InternalCall kProbeCalls[] = {
        { "Ziruz.Testing.InputProbe::Touch", reinterpret_cast<const void*>(&InputProbe_Touch) },
        { "Ziruz.Testing.InputProbe::Key", reinterpret_cast<const void*>(&InputProbe_Key) },
        { "Ziruz.Testing.InputProbe::Type", reinterpret_cast<const void*>(&InputProbe_Type) },
        { "Ziruz.Testing.InputProbe::SetMotion", reinterpret_cast<const void*>(&InputProbe_SetMotion) },
        { "Ziruz.Testing.InputProbe::ReadAccelerometer", reinterpret_cast<const void*>(&InputProbe_ReadAccelerometer) },
        { "Ziruz.Testing.InputProbe::SendMessageFromThread",
          reinterpret_cast<const void*>(&InputProbe_SendMessageFromThread) },
    };
}

void RegisterInputProbeInternalCalls() { RegisterInternalCalls(kProbeCalls); }
