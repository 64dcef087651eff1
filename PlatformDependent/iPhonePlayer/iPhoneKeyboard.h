#pragma once
#include "Platform/Host/ScreenKeyboard.h"
#include <string>

// The on-screen keyboard the scripts open: one shared delegate for the process drives the system
// keyboard and its input control (a one-line text field in a toolbar with a Done button, or a
// multi-line text view above such a toolbar), keeps the entered text and the keyboard's state and
// area. Main thread only.

// A script keyboard object's request; making one opens the keyboard with it.
class KeyboardOnScreen
{
public:
    KeyboardOnScreen(const std::string& text, int keyboardType, bool autocorrection, bool multiline, bool secure,
                     bool alert, const std::string& textPlaceholder);

    // The live text of the control of this request's kind.
    std::string GetText() const;
    void SetText(const std::string& text);
    // True opens the keyboard again with this request; false hides it.
    void SetActive(bool active);

    int GetKeyboardType() const { return m_KeyboardType; }
    const std::string& GetPlaceholder() const { return m_Placeholder; }
    bool GetAutocorrection() const { return m_Autocorrection; }
    bool GetMultiline() const { return m_Multiline; }
    bool GetSecure() const { return m_Secure; }
    bool GetAlert() const { return m_Alert; }

private:
    int m_KeyboardType;
    std::string m_Placeholder;
    bool m_Autocorrection, m_Multiline, m_Secure, m_Alert;
};

bool KeyboardIsActive();
bool KeyboardIsDone();
bool KeyboardIsVisible();
// Window points, y down; all zero while hidden.
host::KeyboardRect GetKeyboardArea();
void SetKeyboardHideInput(bool hide);
bool GetKeyboardHideInput();

// Four flags by orientation, 1 portrait to 4 landscape right, kept for the scripts only; other
// indices read false and are not stored.
namespace KeyboardAutorotation
{
    bool Get(int orientation);
    void Set(int orientation, bool autorotate);
}

// A keyboard type outside the eight the device knows is taken as the default keyboard.
const int kKeyboardTypeCount = 8;
// The control's autocorrection type for a request's autocorrection flag (on: the default one, off:
// none), and its keyboard appearance for the alert flag.
int AutocorrectionTypeFor(bool autocorrection);
int KeyboardAppearanceFor(bool alert);
// Whether input hiding hides the toolbar for a one-line keyboard of the type.
bool KeyboardTypeHidesToolbar(int keyboardType);
// The multi-line text view's height for the screen's dots per inch.
float MultilineInputHeight(float dpi);

// The shell's operations: the delegate made while the run loop is prepared, the rotation steps
// around a turn of the interface, the hiding before a level change or a movie, and each tick the
// system's notifications and the input the keyboard and its toolbar take (true: taken).
void CreateKeyboardDelegate();
void KeyboardWillRotate();
void KeyboardDidRotate();
void HideKeyboard();
void DeliverKeyboardNotifications();
bool KeyboardTakesInputEvent(const host::InputEvent& event);

// What the shell draws over the frame while the keyboard shows: the input control in use and its
// toolbar, with the toolbar's Done button.
struct KeyboardInputView
{
    const host::TextInputControl* control = nullptr; // null: the keyboard is not shown
    host::KeyboardRect toolbar;
    bool toolbarHidden = true;
    host::KeyboardRect doneButton;
};
KeyboardInputView GetKeyboardInputView();
