#pragma once
#include "Platform/Host/InputEvents.h"
#include <string>
#include <vector>

// Stands in for UIKit's on-screen keyboard and the text controls it types into (a one-line text
// field or a multi-line text view): one keyboard for the process, slid in at the bottom of the
// window while a control is first responder. Its keys take taps, and the desktop keyboard types
// into the control as a hardware keyboard does on the device. It reports itself through
// notifications delivered later, as the system does once its animation ends. Main thread only.
namespace host
{
    struct KeyboardRect
    {
        float x = 0, y = 0, width = 0, height = 0; // window points, y down

        bool Contains(float px, float py) const { return px >= x && px < x + width && py >= y && py < y + height; }
    };

    enum KeyboardReturnKey
    {
        kReturnKeyDefault = 0,
        kReturnKeyDone = 9,
    };

    // The control's correction of misspelt words while typing, as the system numbers the kinds: the
    // system's default or none.
    enum TextAutocorrectionType
    {
        kTextAutocorrectionDefault = 0,
        kTextAutocorrectionNo = 1,
    };

    // The keyboard's look: the default one or the one for typing in an alert.
    enum KeyboardAppearance
    {
        kKeyboardAppearanceDefault = 0,
        kKeyboardAppearanceAlert = 1,
    };

    // A text field or a text view: what the application set on it and what was typed.
    struct TextInputControl
    {
        std::string text; // UTF-8
        std::string placeholder; // the field's, shown while it is empty
        bool multiline = false;
        int keyboardType = 0;
        int autocorrectionType = kTextAutocorrectionDefault;
        bool secure = false;
        int keyboardAppearance = kKeyboardAppearanceDefault;
        int returnKeyType = kReturnKeyDefault;
        bool hidden = true;
        KeyboardRect frame;
    };

    struct KeyboardKey
    {
        enum Action
        {
            kCharacter,
            kShift,
            kBackspace,
            kReturn,
        };
        Action action = kCharacter;
        std::string label; // as drawn; a character key types it (upper case after shift)
        KeyboardRect rect;
    };

    struct KeyboardNotification
    {
        enum Kind
        {
            kDidShow,
            kWillHide,
            kDidChangeFrame,
            // Return in a one-line control: the application answers whether it ends the input.
            kReturnPressed,
        };
        Kind kind = kDidShow;
        float centerX = 0, centerY = 0; // kDidShow: the end centre
        KeyboardRect frame; // kDidShow: the bounds (at 0, 0); kDidChangeFrame: the end frame
    };

    class ScreenKeyboard
    {
    public:
        // The window the keyboard slides into, in points; its frame follows it.
        void SetWindowSize(float width, float height);
        float GetWindowWidth() const { return m_WindowWidth; }
        float GetWindowHeight() const { return m_WindowHeight; }

        // The control takes the keyboard's typing and the keyboard shows; a control already first
        // responder first resigns. The control must outlive its time as first responder.
        void BecomeFirstResponder(TextInputControl& control);
        void ResignFirstResponder();
        TextInputControl* GetFirstResponder() const { return m_Responder; }
        bool IsShown() const { return m_Responder != nullptr; }
        bool IsShifted() const { return m_Shift; }

        // Where the keyboard is, shown or not: full width at the bottom of the window.
        KeyboardRect GetFrame() const;
        const std::vector<KeyboardKey>& GetKeys() const { return m_Keys; }

        // Typing, key presses and taps on the keys while shown; true when the keyboard took the event
        // (the desktop keyboard's keys and text, and touches on the keyboard), which then reaches
        // nothing else.
        bool HandleInput(const InputEvent& event);

        // The notifications since the last call, oldest first.
        std::vector<KeyboardNotification> TakeNotifications();

    private:
        void LayOutKeys();
        void Press(const KeyboardKey& key);
        void Type(const std::string& text);
        void DeleteBackwards();
        void PressReturn();

        float m_WindowWidth = 0, m_WindowHeight = 0;
        TextInputControl* m_Responder = nullptr;
        bool m_Shift = false;
        std::vector<KeyboardKey> m_Keys;
        std::vector<uint64_t> m_Touches; // begun on the keyboard and not ended
        std::vector<KeyboardNotification> m_Pending;
    };

    ScreenKeyboard& GetScreenKeyboard();
}
