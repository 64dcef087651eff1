#pragma once
#include "PlatformDependent/iPhonePlayer/LocationInput.h"
#include "PlatformDependent/iPhonePlayer/iPhoneInput.h"
#include "Runtime/Input/InputManager.h"
#include "math/Quaternion.h"
#include "math/Vector2.h"
#include "math/Vector3.h"
#include <string>
#include <type_traits>
#include <utility>

typedef struct _MonoObject MonoObject;

// What the script bindings of Input, Gyroscope, Compass and LocationService read: the input
// manager and the device's input layer. Without a loaded input manager reads give neutral values
// and writes are dropped. Main thread only.

// A reading of the input manager, or the result type's zero when there is none.
template<class Result, class... Parameters, class... Arguments>
std::remove_cvref_t<Result> ReadInput(Result (InputManager::*read)(Parameters...) const, Arguments&&... arguments)
{
    const InputManager* input = GetInputManagerPtr();
    return input != nullptr ? (input->*read)(std::forward<Arguments>(arguments)...) : std::remove_cvref_t<Result>();
}

template<class... Parameters, class... Arguments>
void WriteInput(void (InputManager::*write)(Parameters...), Arguments&&... arguments)
{
    if (InputManager* input = GetInputManagerPtr())
        (input->*write)(std::forward<Arguments>(arguments)...);
}

enum ScriptKeyQuery
{
    kScriptKeyHeld, // held or pressed this frame
    kScriptKeyDown,
    kScriptKeyUp,
};

// Codes 1 to 569; 0 is false; others raise "Invalid KeyCode enum.".
bool ScriptKeyState(int code, ScriptKeyQuery query);
// A name outside the key-name table raises "Input Key named: %s is unknown".
bool ScriptNamedKeyState(const std::string& name, ScriptKeyQuery query);
// Mouse button b is key code 323 + b, checked as key codes are.
bool ScriptMouseButtonState(int button, ScriptKeyQuery query);
// A new empty string array: no joysticks are reported.
MonoObject* ScriptJoystickNames();

// The natives of the value-type results, named after their keys, in the runtime's convention.
extern "C"
{
    Vector3f VarurIzorov_Input_get_mousePosition();
    Vector3f VarurIzorov_Input_get_acceleration();
    // Indices outside the count raise "Index out of bounds.".
    AccelerationEvent VarurIzorov_Input_GetAccelerationEvent(int32_t index);
    // Indices outside the count raise "Index out of bounds."; a touch that cannot be read "Internal error.".
    Touch VarurIzorov_Input_GetTouch(int32_t index);
    void VarurIzorov_Input_INTERNAL_get_compositionCursorPos(Vector2f* value);
    void VarurIzorov_Input_INTERNAL_set_compositionCursorPos(const Vector2f* value);

    // The gyroscope's calls ignore the index: there is one gyroscope.
    Vector3f VarurIzorov_Gyroscope_rotationRate_Internal(int32_t index);
    Vector3f VarurIzorov_Gyroscope_rotationRateUnbiased_Internal(int32_t index);
    Vector3f VarurIzorov_Gyroscope_gravity_Internal(int32_t index);
    Vector3f VarurIzorov_Gyroscope_userAcceleration_Internal(int32_t index);
    Quaternionf VarurIzorov_Gyroscope_attitude_Internal(int32_t index);
    bool VarurIzorov_Gyroscope_getEnabled_Internal(int32_t index);
    void VarurIzorov_Gyroscope_setEnabled_Internal(int32_t index, bool enabled);
    // Kept within 1/60 and 1 second.
    float VarurIzorov_Gyroscope_getUpdateInterval_Internal(int32_t index);
    void VarurIzorov_Gyroscope_setUpdateInterval_Internal(int32_t index, float seconds);

    // The compass and the location service are instances without fields.
    float VarurIzorov_Compass_get_magneticHeading(MonoObject* self);
    float VarurIzorov_Compass_get_trueHeading(MonoObject* self);
    Vector3f VarurIzorov_Compass_get_rawVector(MonoObject* self);
    double VarurIzorov_Compass_get_timestamp(MonoObject* self);
    bool VarurIzorov_Compass_get_enabled(MonoObject* self);
    void VarurIzorov_Compass_set_enabled(MonoObject* self, bool enabled);

    bool VarurIzorov_LocationService_get_isEnabledByUser(MonoObject* self);
    int32_t VarurIzorov_LocationService_get_status(MonoObject* self);
    // Prints a console line first when the service is not running.
    LocationInfo VarurIzorov_LocationService_get_lastData(MonoObject* self);
    void VarurIzorov_LocationService_Start(MonoObject* self, float desiredAccuracy, float updateDistance);
    void VarurIzorov_LocationService_Stop(MonoObject* self);
}
