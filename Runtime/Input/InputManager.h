#pragma once
#include "Runtime/BaseClasses/DynamicBitSet.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Input/KeyNames.h"
#include <string>
#include <vector>

class InputManager;

// One configured axis. Several axes may share a name; readers take the largest magnitude.
struct InputAxis
{
    enum Type
    {
        kKeyOrButton = 0,
        kMouseMovement = 1,
        kJoystickAxis = 2,
        kWindowMovement = 3,
    };

    std::string name;
    std::string descriptiveName;
    std::string descriptiveNegativeName;
    int positiveButton = 0; // key codes
    int negativeButton = 0;
    int altPositiveButton = 0;
    int altNegativeButton = 0;
    int joyNum = 0; // 0 every joystick, 1..11 one
    int type = kKeyOrButton;
    float value = 0; // smoothed, what GetAxis reads
    float rawValue = 0;
    int axis = 0; // 0 x, 1 y, 2 the third
    float gravity = 0; // units per second back to 0
    float dead = 0.001F;
    float sensitivity = 0.1F; // units per second, or a scale for the other types
    bool snap = false;
    bool invert = false;

    // One frame of dt seconds over the manager's key, mouse, joystick and window state.
    void Update(const InputManager& input, float dt);

    static const char* GetTypeString() { return "InputAxis"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

// The project's input axes and the frame's input state: keys held, pressed and released (touches
// arrive as mouse buttons), the mouse, joysticks, typed text and the input method. Events arrive
// between frames, ProcessInput updates the axes early in the frame and InputEndFrame clears the
// frame's part at its end. Main thread only.
class InputManager : public GlobalGameManager
{
    REGISTER_DERIVED_CLASS(InputManager, GlobalGameManager, kInputManagerClassID)
    DECLARE_OBJECT_SERIALIZE()
public:
    enum
    {
        kJoystickRows = 12, // row 0 every joystick, rows 1..11 one each
        kJoystickAxes = 20,
    };
    struct MouseDelta
    {
        float x, y, scroll;
    };
    struct Point
    {
        float x, y;
    };

    InputManager(MemoryLabel memoryLabel, ObjectCreationMode mode);

    void ProcessInput();
    void InputEndFrame();
    void ResetInput();

    // Codes outside 0..569 are ignored.
    void SetKeyState(int code, bool down);
    // Held or pressed this frame; pressed; released. False outside 0..569.
    bool GetKey(int code) const;
    bool GetKeyDown(int code) const;
    bool GetKeyUp(int code) const;
    bool GetMouseButton(int button) const { return GetKey(kMouseButtonKeyCode + button); }
    bool GetMouseButtonDown(int button) const { return GetKeyDown(kMouseButtonKeyCode + button); }
    bool GetMouseButtonUp(int button) const { return GetKeyUp(kMouseButtonKeyCode + button); }
    bool GetAnyKey() const;
    bool GetAnyKeyDown() const;

    float GetAxis(const std::string& name) const;
    // Raw values of key axes, values of the other types.
    float GetAxisRaw(const std::string& name) const;
    bool GetButton(const std::string& name) const;
    bool GetButtonDown(const std::string& name) const;
    bool GetButtonUp(const std::string& name) const;

    // 0 outside the table.
    float GetJoystickPosition(int joystick, int axis) const;
    void SetJoystickPosition(int joystick, int axis, float value);

    const Point& GetMousePosition() const { return m_MousePosition; }
    void SetMousePosition(const Point& position) { m_MousePosition = position; }
    const MouseDelta& GetMouseDelta() const { return m_MouseDelta; }
    void SetMouseDelta(const MouseDelta& delta) { m_MouseDelta = delta; }
    const Point& GetWindowMovement() const { return m_WindowMovement; }
    void SetWindowMovement(const Point& movement) { m_WindowMovement = movement; }

    const std::string& GetInputString() const { return m_InputString; }
    void AddInputString(const std::string& text) { m_InputString += text; }
    const std::string& GetCompositionString() const { return m_CompositionString; }
    void SetCompositionString(const std::string& text) { m_CompositionString = text; }
    Point GetCompositionCursorPos() const { return m_CompositionCursorPos; }
    void SetCompositionCursorPos(const Point& position) { m_CompositionCursorPos = position; }
    int GetIMECompositionMode() const { return m_IMECompositionMode; }
    void SetIMECompositionMode(int mode) { m_IMECompositionMode = mode; }
    bool GetIMEIsSelected() const { return m_IMEIsSelected; }
    bool GetTextFieldInput() const { return m_TextFieldInput; }
    void SetTextFieldInput(bool input) { m_TextFieldInput = input; }
    bool GetEatKeyPressOnTextFieldFocus() const { return m_EatKeyPressOnTextFieldFocus; }
    void SetEatKeyPressOnTextFieldFocus(bool eat) { m_EatKeyPressOnTextFieldFocus = eat; }

    std::vector<InputAxis>& GetAxes() { return m_Axes; }

    void CheckConsistency() override;
    void Reset() override;

protected:
    ~InputManager() override {}

private:
    // The largest magnitude among the axes of that name; the first wins ties.
    template<class Read>
    float LargestOf(const std::string& name, Read read) const;
    template<class Test>
    bool AnyButtonOf(const std::string& name, bool keyAxesOnly, Test test) const;

    std::vector<InputAxis> m_Axes;
    DynamicBitSet m_KeysHeld;
    DynamicBitSet m_KeysPressed;
    DynamicBitSet m_KeysReleased;
    MouseDelta m_MouseDelta;
    Point m_MousePosition;
    Point m_WindowMovement;
    bool m_ResetFlag; // only ever cleared
    float m_JoystickAxes[kJoystickRows][kJoystickAxes];
    std::string m_InputString;
    std::string m_CompositionString;
    Point m_CompositionCursorPos;
    bool m_TextFieldInput;
    bool m_EatKeyPressOnTextFieldFocus;
    int m_IMECompositionMode;
    bool m_IMEIsSelected;
};

InputManager& GetInputManager();
// Null while no input manager is loaded.
InputManager* GetInputManagerPtr();
