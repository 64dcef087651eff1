#include "Runtime/Misc/ScreenKeyboardView.h"
#include "PlatformDependent/iPhonePlayer/iPhoneKeyboard.h"
#include "Runtime/GUI/GUIClip.h"
#include "Runtime/GUI/GUIDrawingState.h"
#include "Runtime/GUI/GUIStyle.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassIDs.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureFormat.h"
#include <cstring>
#include "Runtime/Misc/InputEvent.h"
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
    const float kText[3] = { 0.0F, 0.0F, 0.0F };
    const float kDone[3] = { 0.16F, 0.42F, 0.86F };

    // Keys are drawn inset by this much on every side, so the tray shows between them.
    const float kKeyGap = 3;
    const float kTextInset = 6;
    const int kMiddleCenter = 4, kMiddleLeft = 3, kUpperLeft = 0;

    ColorRGBAf Opaque(const float (&c)[3]) { return ColorRGBAf(c[0], c[1], c[2], 1); }

    Rectf ToRect(const host::KeyboardRect& r, float inset = 0)
    {
        return Rectf(r.x + inset, r.y + inset, r.width - 2 * inset, r.height - 2 * inset);
    }

    // The white texture every part is tinted from: made on first use, hidden and never saved, and
    // made again after the engine's objects went.
    const int kHideAndDontSave = 13;
    int s_White = 0;

    Texture2D* WhiteTexture()
    {
        if (Texture2D* white = dynamic_object_cast<Texture2D>(FindLoadedObjectByInstanceID(s_White)))
            return white;
        auto* white = static_cast<Texture2D*>(Object::Produce(kTexture2DClassID));
        white->Reset();
        white->SetHideFlags(kHideAndDontSave);
        white->InitTexture(4, 4, kTexFormatRGBA32, 0, 1);
        std::memset(white->GetRawImageData(), 0xFF, 4 * 4 * 4);
        white->UpdateImageDataDontTouchMipmap();
        s_White = white->GetInstanceID();
        return white;
    }

    void Fill(const Rectf& rect, const float (&color)[3])
    {
        DrawGUITextureSliced(rect, *WhiteTexture(), 0, 0, 0, 0, Opaque(color));
    }

    void Label(const Rectf& rect, const std::string& text, int alignment, const ColorRGBAf& color, bool wrap = false)
    {
        GUIStyle style;
        GUIStyleValues& values = style.GetValues();
        values.states[0].textColor = color;
        values.alignment = alignment;
        values.clipping = GUIStyleValues::kClip;
        values.wordWrap = wrap ? 1 : 0;
        style.Draw(rect, text, nullptr, false, false, false, false);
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
            Label(text, Shown(control), control.multiline ? kUpperLeft : kMiddleLeft, Opaque(kText), control.multiline);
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
    const GUIColors saved = GetGUIColors();
    const bool enabled = IsGUIEnabled();
    SetGUIColors(ColorRGBAf(1, 1, 1, 1), ColorRGBAf(1, 1, 1, 1), ColorRGBAf(1, 1, 1, 1));
    SetGUIEnabled(true);
    InputEvent repaint;
    repaint.type = InputEvent::kRepaint;
    GUIClip::Begin(repaint, InputEvent::kRepaint);

    Fill(ToRect(keyboard.GetFrame()), kTray);
    const ColorRGBAf text = Opaque(kText);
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

    GUIClip::End(InputEvent::kRepaint);
    SetGUIEnabled(enabled);
    SetGUIColors(saved.color, saved.backgroundColor, saved.contentColor);
}
