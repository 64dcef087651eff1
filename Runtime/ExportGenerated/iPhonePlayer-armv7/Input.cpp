/*
 * Answers the scripts' input queries from the input manager and the device layer, keeping no state
 * of its own. Key codes, key names and mouse buttons are each reduced to a key code and end in one
 * shared lookup, where the query picks held, down or up. Bad codes and indices raise and then
 * still return a neutral value. The motion, compass and location natives forward to the device
 * layer, converting its plain structs to the script's vector and quaternion types where needed.
 */
#include "Runtime/ExportGenerated/iPhonePlayer-armv7/Input.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Utilities/Console.h"
#include <cstdint>
#include <mono/metadata/object.h>

namespace
{
    // Any query other than down or up, kScriptKeyHeld included, asks for the held state.
    bool KeyState(const InputManager& input, int code, ScriptKeyQuery query)
    {
        switch (query)
        {
        case kScriptKeyDown: return input.GetKeyDown(code);
        case kScriptKeyUp: return input.GetKeyUp(code);
        default: return input.GetKey(code);
        }
    }

    // Expects a code its caller has already checked; a missing input manager reads as not pressed.
    bool KnownKeyState(int code, ScriptKeyQuery query)
    {
        const InputManager* input = GetInputManagerPtr();
        return input != nullptr && KeyState(*input, code, query);
    }

    Vector3f ToVector(const MotionVector& v) { return Vector3f(v.x, v.y, v.z); }
}

bool ScriptKeyState(int code, ScriptKeyQuery query)
{
    // Tested before the range so that code 0 quietly reads false instead of raising.
    if (code == 0)
        return false;
    if (code < 0 || code >= kKeyCodeCount)
    {
        RaiseZiruzException("Invalid KeyCode enum.");
        return false;
    }
    return KnownKeyState(code, query);
}

bool ScriptNamedKeyState(const std::string& name, ScriptKeyQuery query)
{
    // 0 is the result for a name not in the table; other results go on without a range test.
    const int code = StringToKey(name);
    if (code == 0)
    {
        RaiseZiruzException("Input Key named: %s is unknown", name.c_str());
        return false;
    }
    return KnownKeyState(code, query);
}

bool ScriptMouseButtonState(int button, ScriptKeyQuery query)
{
    // Widened first: a button near the int limits must not wrap into a valid code.
    const int64_t code = int64_t(kMouseButtonKeyCode) + button;
    // Button 0 gives 323 and button 246 gives 569, the last valid code; 247 gives 570 and raises.
    // Button -323 gives 0, which raises here although ScriptKeyState accepts a 0.
    if (code <= 0 || code >= kKeyCodeCount)
    {
        RaiseZiruzException("Invalid KeyCode enum.");
        return false;
    }
    // The test above bounds the code, so narrowing it back to int loses nothing.
    return KnownKeyState(int(code), query);
}

MonoObject* ScriptJoystickNames() { return reinterpret_cast<MonoObject*>(StringListToMonoArray({})); }

// The pointer has only two coordinates, so z is 0.
Vector3f VarurIzorov_Input_get_mousePosition()
{
    const InputManager::Point position = ReadInput(&InputManager::GetMousePosition);
    return Vector3f(position.x, position.y, 0.0F);
}

Vector3f VarurIzorov_Input_get_acceleration() { return ToVector(GetAcceleration()); }

AccelerationEvent VarurIzorov_Input_GetAccelerationEvent(int32_t index)
{
    // The index is zero-based: with two events, 0 and 1 pass and 2 raises. Negative values are
    // turned away before the cast to unsigned.
    if (index < 0 || unsigned(index) >= GetAccelerationEventCount())
    {
        RaiseZiruzException("Index out of bounds.");
        return AccelerationEvent {};
    }
    return GetAccelerationEvent(unsigned(index));
}

Touch VarurIzorov_Input_GetTouch(int32_t index)
{
    // Zeroed first, so an index out of range returns an empty touch rather than indeterminate
    // values. A touch within the count can still fail to be read, which has its own message.
    Touch touch {};
    if (index < 0 || unsigned(index) >= GetActiveTouchCount())
        RaiseZiruzException("Index out of bounds.");
    else if (!GetTouch(unsigned(index), touch))
        RaiseZiruzException("Internal error.");
    return touch;
}

void VarurIzorov_Input_INTERNAL_get_compositionCursorPos(Vector2f* value)
{
    const InputManager::Point point = ReadInput(&InputManager::GetCompositionCursorPos);
    *value = Vector2f(point.x, point.y);
}

void VarurIzorov_Input_INTERNAL_set_compositionCursorPos(const Vector2f* value)
{
    // The vector is read before WriteInput looks for the manager, so the pointer must be valid
    // even when the write is then dropped.
    WriteInput(&InputManager::SetCompositionCursorPos, InputManager::Point { value->x, value->y });
}

Vector3f VarurIzorov_Gyroscope_rotationRate_Internal(int32_t) { return ToVector(GetGyroRotationRate()); }

Vector3f VarurIzorov_Gyroscope_rotationRateUnbiased_Internal(int32_t)
{
    return ToVector(GetGyroRotationRateUnbiased());
}

Vector3f VarurIzorov_Gyroscope_gravity_Internal(int32_t) { return ToVector(GetGyroGravity()); }

Vector3f VarurIzorov_Gyroscope_userAcceleration_Internal(int32_t) { return ToVector(GetGyroUserAcceleration()); }

Quaternionf VarurIzorov_Gyroscope_attitude_Internal(int32_t)
{
    // Fetched once, so that the four components belong to the same reading.
    const MotionAttitude attitude = GetGyroAttitude();
    return Quaternionf(attitude.x, attitude.y, attitude.z, attitude.w);
}

bool VarurIzorov_Gyroscope_getEnabled_Internal(int32_t) { return IsGyroEnabled(); }

void VarurIzorov_Gyroscope_setEnabled_Internal(int32_t, bool enabled) { ZiruzSetGyroEnabled(enabled); }

float VarurIzorov_Gyroscope_getUpdateInterval_Internal(int32_t) { return GetGyroUpdateInterval(); }

void VarurIzorov_Gyroscope_setUpdateInterval_Internal(int32_t, float seconds) { SetGyroUpdateInterval(seconds); }

// Each compass property fetches the data anew, so a heading and a timestamp read one after the
// other may come from different readings.
float VarurIzorov_Compass_get_magneticHeading(MonoObject*) { return GetCompassData().magneticHeading; }

float VarurIzorov_Compass_get_trueHeading(MonoObject*) { return GetCompassData().trueHeading; }

Vector3f VarurIzorov_Compass_get_rawVector(MonoObject*)
{
    // One copy for the three axes, which keeps them from the same reading.
    const CompassInfo compass = GetCompassData();
    return Vector3f(compass.rawX, compass.rawY, compass.rawZ);
}

double VarurIzorov_Compass_get_timestamp(MonoObject*) { return GetCompassData().timestamp; }

bool VarurIzorov_Compass_get_enabled(MonoObject*) { return IsCompassEnabled(); }

void VarurIzorov_Compass_set_enabled(MonoObject*, bool enabled) { SetCompassEnabled(enabled); }

bool VarurIzorov_LocationService_get_isEnabledByUser(MonoObject*) { return IsLocationServiceEnabledByUser(); }

int32_t VarurIzorov_LocationService_get_status(MonoObject*) { return GetLocationServiceStatus(); }

LocationInfo VarurIzorov_LocationService_get_lastData(MonoObject*)
{
    // Only a notice: the last location is returned whatever the status, so callers must check the
    // status themselves to know whether updates are running.
    if (GetLocationServiceStatus() != kLocationServiceRunning)
        PrintConsole("Location service updates are not enabled. Check Handheld.locationServiceStatus before querying "
                     "last location.\n");
    return GetLastLocation();
}

void VarurIzorov_LocationService_Start(MonoObject*, float desiredAccuracy, float updateDistance)
{
    StartLocationServiceUpdates(desiredAccuracy, updateDistance);
}

void VarurIzorov_LocationService_Stop(MonoObject*) { StopLocationServiceUpdates(); }
