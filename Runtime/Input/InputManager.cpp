/*
 * Turns raw key, mouse, joystick and window state into named axis values and button answers. The
 * setters record input between frames; ProcessInput then merges the joysticks and runs
 * InputAxis::Update on each axis, which reads that state back through the manager. Queries by name
 * scan m_Axes, so several entries can feed one name. InputEndFrame has to follow the frame's
 * queries, because it wipes the pressed and released bits and the movement deltas they depend on.
 */
#include "Runtime/Input/InputManager.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
    // Keys are spelled as names here and turned into codes by DefaultAxes; type holds the numbers
    // of InputAxis::Type.
    struct DefaultAxis
    {
        const char* name;
        int type;
        const char* positive;
        const char* negative;
        const char* altPositive;
        const char* altNegative;
        float gravity, dead, sensitivity;
        bool snap;
        int axis;
        bool invert;
    };

    // Names repeat on purpose: "Horizontal" is both a key axis and a joystick axis, and readers
    // take whichever is further from 0. Sensitivity 1000 makes a button axis jump: at dt 0.02 the
    // step is 20, clamped to 1 in the same frame.
    const DefaultAxis kDefaultAxes[] = {
        { "Horizontal", 0, "right", "left", "d", "a", 3, 0.001F, 3, true, 0, false },
        { "Vertical", 0, "up", "down", "w", "s", 3, 0.001F, 3, true, 0, false },
        { "Fire1", 0, "left ctrl", "", "mouse 0", "", 1000, 0.001F, 1000, false, 0, false },
        { "Fire2", 0, "left alt", "", "mouse 1", "", 1000, 0.001F, 1000, false, 0, false },
        { "Fire3", 0, "left cmd", "", "mouse 2", "", 1000, 0.001F, 1000, false, 0, false },
        { "Jump", 0, "space", "", "", "", 1000, 0.001F, 1000, false, 0, false },
        { "Mouse X", 1, "", "", "", "", 0, 0, 0.1F, false, 0, false },
        { "Mouse Y", 1, "", "", "", "", 0, 0, 0.1F, false, 1, false },
        { "Mouse ScrollWheel", 1, "", "", "", "", 0, 0, 0.1F, false, 2, false },
        { "Window Shake X", 3, "", "", "", "", 0, 0, 0.1F, false, 0, false },
        { "Window Shake Y", 3, "", "", "", "", 0, 0, 0.1F, false, 1, false },
        { "Horizontal", 2, "", "", "", "", 0, 0.19F, 1, false, 0, false },
        { "Vertical", 2, "", "", "", "", 0, 0.19F, 1, false, 1, true },
        { "Fire1", 0, "joystick button 0", "", "", "", 1000, 0.001F, 1000, false, 0, false },
        { "Fire2", 0, "joystick button 1", "", "", "", 1000, 0.001F, 1000, false, 0, false },
        { "Fire3", 0, "joystick button 2", "", "", "", 1000, 0.001F, 1000, false, 0, false },
        { "Jump", 0, "joystick button 3", "", "", "", 1000, 0.001F, 1000, false, 0, false },
    };

    // Fields not set here keep the InputAxis defaults, so joyNum stays 0 and the joystick entries
    // read the merged row. A button left at code 0 can't fire, since SetKeyState refuses that
    // code.
    std::vector<InputAxis> DefaultAxes()
    {
        std::vector<InputAxis> axes;
        for (const DefaultAxis& entry : kDefaultAxes)
        {
            InputAxis axis;
            axis.name = entry.name;
            axis.type = entry.type;
            axis.positiveButton = StringToKey(entry.positive);
            axis.negativeButton = StringToKey(entry.negative);
            axis.altPositiveButton = StringToKey(entry.altPositive);
            axis.altNegativeButton = StringToKey(entry.altNegative);
            axis.gravity = entry.gravity;
            axis.dead = entry.dead;
            axis.sensitivity = entry.sensitivity;
            axis.snap = entry.snap;
            axis.axis = entry.axis;
            axis.invert = entry.invert;
            axes.push_back(axis);
        }
        return axes;
    }

    // Joystick values past ±1 saturate; inside the dead zone they are 0, and the rest is rescaled to
    // start at 0 from its edge. A dead zone of 1 or more leaves nothing to rescale.
    float ApplyDeadZone(float v, float dead)
    {
        if (v > 1.0F)
            return 1.0F;
        if (v < -1.0F)
            return -1.0F;
        if (std::fabs(v) < dead || dead >= 1.0F)
            return 0.0F;
        // With dead 0.19, an input of 0.595 gives (0.595 - 0.19) / 0.81 = 0.5, and -0.595 gives
        // -0.5. Without the rescale the output would jump from 0 to 0.19 at the edge.
        return std::copysign((std::fabs(v) - dead) / (1.0F - dead), v);
    }

    // Key codes are stored as text, so the data depends on the names and not on the numbers. A
    // code that has no name, such as 37, is written as empty text and reads back as 0.
    template<class TransferFunction>
    void TransferKeyName(TransferFunction& transfer, int& code, const char* name, int flags = 0)
    {
        std::string text;
        if constexpr (TransferFunction::IsWriting())
            text = KeyToString(code);
        transfer.Transfer(text, name, flags);
        if constexpr (TransferFunction::IsReading())
            code = StringToKey(text);
    }
}

// value and rawValue are left out because they are per-frame results. The key fields go through
// TransferKeyName, so renaming a key in the name table changes what stored axes resolve to.
template<class TransferFunction>
void InputAxis::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(3);
    transfer.Transfer(name, "m_Name");
    transfer.Transfer(descriptiveName, "descriptiveName");
    transfer.Transfer(descriptiveNegativeName, "descriptiveNegativeName");
    TransferKeyName(transfer, negativeButton, "negativeButton", kMetaSimpleEditor);
    TransferKeyName(transfer, positiveButton, "positiveButton", kMetaSimpleEditor);
    TransferKeyName(transfer, altNegativeButton, "altNegativeButton");
    TransferKeyName(transfer, altPositiveButton, "altPositiveButton");
    transfer.Transfer(gravity, "gravity");
    transfer.Transfer(dead, "dead");
    transfer.Transfer(sensitivity, "sensitivity", kMetaSimpleEditor);
    transfer.Transfer(snap, "snap");
    transfer.Transfer(invert, "invert");
    // The bools before this take a byte each, so the stream is padded before the int that follows.
    transfer.Align();
    transfer.Transfer(type, "type", kMetaSimpleEditor);
    transfer.Transfer(axis, "axis");
    transfer.Transfer(joyNum, "joyNum");
}

void InputAxis::Update(const InputManager& input, float dt)
{
    // The stored value is already inverted from the last frame. This undoes it so that the
    // smoothing below continues in the key's own direction; otherwise an inverted key axis would
    // change sign every frame instead of ramping.
    if (invert)
        value = -value;
    switch (type)
    {
    case kKeyOrButton: {
        const bool positive = input.GetKey(positiveButton) || input.GetKey(altPositiveButton);
        const bool negative = input.GetKey(negativeButton) || input.GetKey(altNegativeButton);
        // Opposite keys together zero only the raw value; the smoothed one stays where it was.
        if (positive && negative)
            rawValue = 0;
        else if (positive)
        {
            // With snap, the frame that reverses direction only drops value to 0, and the ramp
            // starts on the next one.
            if (snap && value < 0)
                value = 0;
            else
            {
                // Gravity helps while value is still on the wrong side. From -0.5 with dt 0.1 and
                // both rates 3, the first step gives -0.2, still negative, so the second gives
                // 0.1.
                value += dt * sensitivity;
                if (value < 0)
                    value += dt * gravity;
                value = std::min(value, 1.0F);
            }
            rawValue = 1;
        }
        else if (negative)
        {
            if (snap && value > 0)
                value = 0;
            else
            {
                // The same ramp mirrored, ending at -1.
                value -= dt * sensitivity;
                if (value > 0)
                    value -= dt * gravity;
                value = std::max(value, -1.0F);
            }
            rawValue = -1;
        }
        else
        {
            rawValue = 0;
            const float step = dt * gravity;
            // The clamp at 0 stops the return from overshooting: 0.1 with a step of 0.3 ends at 0,
            // not -0.2, so a released axis comes to rest.
            value = value > 0 ? std::max(value - step, 0.0F) : std::min(value + step, 0.0F);
        }
        break;
    }
    case kMouseMovement: {
        const InputManager::MouseDelta& delta = input.GetMouseDelta();
        // Any axis number other than 0 and 1 reads the scroll wheel. The deltas already cover one
        // frame, so they are not multiplied by dt.
        rawValue = axis == 0 ? delta.x : axis == 1 ? delta.y : delta.scroll;
        value = rawValue * sensitivity;
        break;
    }
    case kJoystickAxis:
        rawValue = input.GetJoystickPosition(joyNum, axis);
        // Sensitivity is applied before the dead zone, so raising it also shrinks the physical
        // dead area: a stick at 0.1 with sensitivity 2 becomes 0.2 and passes a dead zone of 0.19.
        value = ApplyDeadZone(rawValue * sensitivity, dead);
        break;
    case kWindowMovement:
        rawValue = axis == 0 ? input.GetWindowMovement().x : input.GetWindowMovement().y;
        value = rawValue * sensitivity;
        break;
    default: break;
    }
    // Both results are stored inverted for the readers; the next Update turns value back first.
    if (invert)
    {
        value = -value;
        rawValue = -rawValue;
    }
}

IMPLEMENT_CLASS(InputManager)
IMPLEMENT_OBJECT_SERIALIZE(InputManager)

template<class TransferFunction>
void InputManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // Only the axis setup is stored. Key, mouse and joystick state belongs to the running session.
    transfer.Transfer(m_Axes, "m_Axes", kMetaSimpleEditor);
}

InputManager& GetInputManager()
{
    return static_cast<InputManager&>(GetManagerFromContext(ManagerContext::kInputManager));
}

// For callers that may run when no manager exists, which the reference version can't express.
InputManager* GetInputManagerPtr()
{
    return static_cast<InputManager*>(GetManagerPtrFromContext(ManagerContext::kInputManager));
}

InputManager::InputManager(MemoryLabel memoryLabel, ObjectCreationMode mode)
    : GlobalGameManager(memoryLabel, mode), m_Axes(DefaultAxes()), m_CompositionCursorPos { 0, 0 },
      m_TextFieldInput(false), m_EatKeyPressOnTextFieldFocus(true), m_IMECompositionMode(0), m_IMEIsSelected(false)
{
    // The key functions check codes against kKeyCodeCount and not against the sets' own size, so
    // all three sets must have this size before any key call.
    m_KeysHeld.resize(kKeyCodeCount);
    m_KeysPressed.resize(kKeyCodeCount);
    m_KeysReleased.resize(kKeyCodeCount);
    // Set here because ResetInput leaves the mouse position alone; the pointer stays where it is
    // across a reset.
    m_MousePosition = { 0, 0 };
    ResetInput();
}

// The new axes start with value 0, but held keys and joystick positions are untouched.
void InputManager::Reset()
{
    GlobalGameManager::Reset();
    m_Axes = DefaultAxes();
    m_CompositionString.clear();
}

void InputManager::CheckConsistency() { ResetInput(); }

// A key that is physically down across this call reads as up afterwards, and the next down report
// for it counts as a fresh press.
void InputManager::ResetInput()
{
    for (InputAxis& axis : m_Axes)
        axis.value = axis.rawValue = 0;
    m_KeysHeld.reset();
    m_KeysPressed.reset();
    m_KeysReleased.reset();
    std::memset(m_JoystickAxes, 0, sizeof(m_JoystickAxes));
    m_MouseDelta = { 0, 0, 0 };
    m_WindowMovement = { 0, 0 };
    m_ResetFlag = false;
}

void InputManager::ProcessInput()
{
    // Row 0 is rebuilt from rows 1 to 11 on each call, keeping the sign of the largest magnitude:
    // 0.3 on one joystick and -0.8 on another give -0.8. It must be complete before the axes
    // update, as those with joyNum 0 read it.
    float* all = m_JoystickAxes[0];
    std::fill(all, all + kJoystickAxes, 0.0F);
    for (int row = 1; row < kJoystickRows; ++row)
        for (int column = 0; column < kJoystickAxes; ++column)
            if (std::fabs(m_JoystickAxes[row][column]) > std::fabs(all[column]))
                all[column] = m_JoystickAxes[row][column];
    const float dt = GetTimeManager().GetDeltaTime();
    for (InputAxis& axis : m_Axes)
        axis.Update(*this, dt);
}

// Held keys, joystick positions and the mouse position carry over to the next frame. If the
// pressed bits were kept, GetKeyDown would go on reporting the same press.
void InputManager::InputEndFrame()
{
    m_KeysPressed.reset();
    m_KeysReleased.reset();
    m_MouseDelta = { 0, 0, 0 };
    m_WindowMovement = { 0, 0 };
    m_InputString.clear();
}

void InputManager::SetKeyState(int code, bool down)
{
    if (code <= 0 || code >= kKeyCodeCount) // 0 is no key
        return;
    // Both edges are found by comparing with the old held bit, so that bit is written last.
    // Repeated down reports make no second press, and a down and up within one frame leave both
    // edge bits set.
    if (down && !m_KeysHeld.test(code))
        m_KeysPressed.set(code);
    if (!down && m_KeysHeld.test(code))
        m_KeysReleased.set(code);
    m_KeysHeld.set(code, down);
}

// The pressed bit catches a tap that ended before the frame looked at it: the key is no longer
// held, yet it counts as down for that frame and can still move a key axis.
bool InputManager::GetKey(int code) const
{
    return code >= 0 && code < kKeyCodeCount && (m_KeysHeld.test(code) || m_KeysPressed.test(code));
}

bool InputManager::GetKeyDown(int code) const { return code >= 0 && code < kKeyCodeCount && m_KeysPressed.test(code); }

bool InputManager::GetKeyUp(int code) const { return code >= 0 && code < kKeyCodeCount && m_KeysReleased.test(code); }

bool InputManager::GetAnyKey() const { return m_KeysHeld.any() || m_KeysPressed.any(); }

bool InputManager::GetAnyKeyDown() const { return m_KeysPressed.any(); }

// An unknown name gives 0, just like an axis at rest. The sign survives: 0.4 from the keys and
// -0.7 from the stick give -0.7.
template<class Read>
float InputManager::LargestOf(const std::string& name, Read read) const
{
    float largest = 0;
    for (const InputAxis& axis : m_Axes)
        if (axis.name == name && std::fabs(read(axis)) > std::fabs(largest))
            largest = read(axis);
    return largest;
}

float InputManager::GetAxis(const std::string& name) const
{
    return LargestOf(name, [](const InputAxis& axis) { return axis.value; });
}

float InputManager::GetAxisRaw(const std::string& name) const
{
    return LargestOf(name, [](const InputAxis& axis) {
        // For the other types rawValue lacks the sensitivity and the dead zone, so value is
        // returned to keep both.
        return axis.type == InputAxis::kKeyOrButton ? axis.rawValue : axis.value;
    });
}

// Negative buttons count as much as positive ones, so "Horizontal" is down for left and right
// alike. With keyAxesOnly, codes set on a mouse, joystick or window axis are passed over.
template<class Test>
bool InputManager::AnyButtonOf(const std::string& name, bool keyAxesOnly, Test test) const
{
    for (const InputAxis& axis : m_Axes)
        if (axis.name == name && (!keyAxesOnly || axis.type == InputAxis::kKeyOrButton))
            for (int code :
                 { axis.positiveButton, axis.negativeButton, axis.altPositiveButton, axis.altNegativeButton })
                if (test(code))
                    return true;
    return false;
}

bool InputManager::GetButton(const std::string& name) const
{
    return AnyButtonOf(name, false, [this](int code) { return GetKey(code); });
}

bool InputManager::GetButtonDown(const std::string& name) const
{
    return AnyButtonOf(name, true, [this](int code) { return GetKeyDown(code); });
}

bool InputManager::GetButtonUp(const std::string& name) const
{
    // One released button is enough, even while another of the same name is held: letting go of
    // left ctrl with mouse 0 still down makes both this and GetButton true for "Fire1".
    return AnyButtonOf(name, true, [this](int code) { return GetKeyUp(code); });
}

float InputManager::GetJoystickPosition(int joystick, int axis) const
{
    if (joystick < 0 || joystick >= kJoystickRows || axis < 0 || axis >= kJoystickAxes)
        return 0;
    return m_JoystickAxes[joystick][axis];
}

// A position stays until it is set again or input is reset, so a centred stick has to be reported
// as 0. A value written to row 0 lasts only until the next ProcessInput.
void InputManager::SetJoystickPosition(int joystick, int axis, float value)
{
    if (joystick >= 0 && joystick < kJoystickRows && axis >= 0 && axis < kJoystickAxes)
        m_JoystickAxes[joystick][axis] = value;
}
