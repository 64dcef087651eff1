#include "Runtime/Misc/ScreenKeyboardView.h"
#include "PlatformDependent/iPhonePlayer/iPhoneKeyboard.h"
#include "Runtime/Misc/OverlayDrawing.h"
#include "Runtime/Misc/ScreenManager.h"

namespace
{
    // The tray, the character keys, the other keys, the toolbar, the input control and its text,
    // and the Done button.
    const float kTray[3] = { 0.80F, 0.82F, 0.85F };
    const float kKey[3] = { 0.99F, 0.99F, 0.99F };
    const float kSpecialKey[3] = { 0.66F, 0.69F, 0.74F };
    const float kToolbar[3] = { 0.45F, 0.52F, 0.62F };
    const float kInput[3] = { 1.0F, 1.0F, 1.0F };
    const float kKeyboardText[3] = { 0.0F, 0.0F, 0.0F };
    const float kDone[3] = { 0.16F, 0.42F, 0.86F };

    // Keys are drawn inset by this much on every side, so the tray shows between them.
    const float kKeyGap = 3;
    const float kTextInset = 6;

    Rectf ToRect(const host::KeyboardRect& r, float inset = 0)
    {
        return Rectf(r.x + inset, r.y + inset, r.width - 2 * inset, r.height - 2 * inset);
    }

    // One star for each character of a secure control's text.
    std::string Shown(const host::TextInputControl& control)
    {
        if (!control.secure)
            return control.text;
        std::string stars;
        for (char c : control.text)
            if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
                stars += '*';
        return stars;
    }

    void DrawInput(const host::TextInputControl& control)
    {
        const Rectf frame = ToRect(control.frame);
        Fill(frame, kInput);
        const Rectf text(frame.x + kTextInset, frame.y, frame.width - 2 * kTextInset, frame.height);
        if (control.text.empty())
            Label(text, control.placeholder, control.multiline ? kUpperLeft : kMiddleLeft,
                  ColorRGBAf(0.6F, 0.6F, 0.6F, 1));
        else
            Label(text, Shown(control), control.multiline ? kUpperLeft : kMiddleLeft, Opaque(kKeyboardText),
                  control.multiline);
    }
}

void UpdateScreenKeyboard()
{
    const ScreenManager& screen = GetScreenManager();
    host::ScreenKeyboard& keyboard = host::GetScreenKeyboard();
    if (keyboard.GetWindowWidth() != float(screen.GetWidth()) ||
        keyboard.GetWindowHeight() != float(screen.GetHeight()))
        keyboard.SetWindowSize(float(screen.GetWidth()), float(screen.GetHeight()));
    DeliverKeyboardNotifications();
}

void DrawScreenKeyboard()
{
    const host::ScreenKeyboard& keyboard = host::GetScreenKeyboard();
    if (!keyboard.IsShown())
        return;
    OverlayDrawing drawing;

    Fill(ToRect(keyboard.GetFrame()), kTray);
    const ColorRGBAf text = Opaque(kKeyboardText);
    for (const host::KeyboardKey& key : keyboard.GetKeys())
    {
        const bool character = key.action == host::KeyboardKey::kCharacter;
        const bool lit = key.action == host::KeyboardKey::kShift && keyboard.IsShifted();
        Fill(ToRect(key.rect, kKeyGap), character || lit ? kKey : kSpecialKey);
        Label(ToRect(key.rect), key.label == " " ? "space" : key.label, kMiddleCenter, text);
    }

    const KeyboardInputView view = GetKeyboardInputView();
    if (view.control != nullptr && view.control->multiline && !view.control->hidden)
        DrawInput(*view.control);
    if (view.control != nullptr && !view.toolbarHidden)
    {
        Fill(ToRect(view.toolbar), kToolbar);
        if (!view.control->multiline)
            DrawInput(*view.control);
        Fill(ToRect(view.doneButton), kDone);
        Label(ToRect(view.doneButton), "Done", kMiddleCenter, ColorRGBAf(1, 1, 1, 1));
    }
}
