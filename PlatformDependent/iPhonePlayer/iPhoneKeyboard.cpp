/*
 * Runs the on-screen keyboard with its toolbar and multi-line text view. Every KeyboardOnScreen
 * works on the one shared s_Delegate, so a keyboard that opens replaces the one before it. Opening
 * fills the control for its kind and makes it first responder; the keyboard's notifications then
 * place the views and set the visible state. Done, Return, the back key or a call to hide ends the
 * input. DeliverKeyboardNotifications has to keep running for this, and KeyboardTakesInputEvent
 * has to see events before the game does.
 */
#include "PlatformDependent/iPhonePlayer/iPhoneKeyboard.h"
#include "PlatformDependent/iPhonePlayer/DeviceQueries.h"
#include <algorithm>
#include <memory>
#include <vector>

namespace
{
    const float kToolbarHeight = 48;
    // The toolbar's items: the text field and the Done button, 30 points high, spaced by 12.
    const float kItemHeight = 30;
    const float kItemSpacing = 12;
    const float kDoneWidth = 50;
    // Three gaps of 12 and the button: on a width of 320 the field spans 12 to 246 and Done 258 to
    // 308.
    const float kFieldInset = 36 + kDoneWidth;

    struct Toolbar
    {
        host::KeyboardRect frame = { 0, 160, 320, 64 };
        bool hidden = true;
        bool inView = false; // added to the GL view
    };

    // The state behind every keyboard object, created once and kept. inputView and toolbar are
    // null until the first opening, are set together and then stay set, which is why a check of
    // inputView covers both.
    struct KeyboardDelegate
    {
        std::string text;
        host::TextInputControl* inputView = nullptr;
        host::TextInputControl textView;
        host::TextInputControl textField;
        Toolbar* toolbar = nullptr;
        Toolbar viewToolbar;
        Toolbar fieldToolbar;
        // active is set by opening already, visible only once the keyboard has appeared; done is
        // set by Hide and cleared by the next opening.
        bool multiline = false, active = false, done = false, visible = false;
        bool textViewInView = false;
        bool toolbarHidden = false; // of the current opening
        std::vector<uint64_t> touches; // begun on the toolbar or the text view
        bool backKeyHeld = false; // pressed to close the keyboard: its release is the keyboard's too
    };

    std::unique_ptr<KeyboardDelegate> s_Delegate;
    // The system keyboard alone, without toolbar or text view; empty once it is told to hide.
    host::KeyboardRect s_Area;
    bool s_HideInput = false;
    bool s_Autorotation[4] = {};

    // By keyboard type: whether input hiding removes a one-line keyboard's toolbar (the pads keep
    // theirs, having no Return key).
    const bool kToolbarHiddenByType[kKeyboardTypeCount] = { true, true, true, true, false, false, false, true };

    host::KeyboardRect DoneButton(const KeyboardDelegate& d)
    {
        const host::KeyboardRect& bar = d.toolbar->frame;
        return { bar.x + bar.width - kItemSpacing - kDoneWidth, bar.y + (kToolbarHeight - kItemHeight) / 2, kDoneWidth,
                 kItemHeight };
    }

    // Stacks the views upwards from the keyboard's top edge. With that edge at y = 264 the toolbar
    // starts at 216, and a multi-line text view 100 high at 116.
    void LayOut(KeyboardDelegate& d, float width, float height, float x, float y)
    {
        d.toolbar->frame = { 0, y - kToolbarHeight, width, kToolbarHeight };
        if (d.multiline)
        {
            const float inputHeight = MultilineInputHeight(GetScreenDPI());
            d.textView.frame = { 0, y - kToolbarHeight - inputHeight, width, inputHeight };
            d.textView.hidden = false;
        }
        else
        {
            // The window has no status bar to make room for: the toolbar sits on the keyboard.
            d.textField.frame = { kItemSpacing, d.toolbar->frame.y + (kToolbarHeight - kItemHeight) / 2,
                                  width - kFieldInset, kItemHeight };
            d.textField.hidden = false;
        }
        s_Area = { x, y, width, height };
    }

    // Runs both for the keyboard's notification and from Hide, so one closing may reach it twice;
    // the second run finds nothing left to change.
    void KeyboardWillHide(KeyboardDelegate& d)
    {
        s_Area = {};
        if (d.inputView == nullptr)
            return;
        d.toolbar->hidden = true;
        d.active = d.visible = false;
    }

    // Focus is given up only if the keyboard's own control holds it. The control keeps its text,
    // so GetText still works after closing.
    void Hide(KeyboardDelegate& d)
    {
        KeyboardWillHide(d);
        if (d.inputView != nullptr && host::GetScreenKeyboard().GetFirstResponder() == d.inputView)
            host::GetScreenKeyboard().ResignFirstResponder();
        if (d.multiline)
            d.textViewInView = false;
        if (d.toolbar != nullptr)
            d.toolbar->inView = false;
        d.done = true;
    }

    // The Done buttons and Return.
    void InputDone(KeyboardDelegate& d)
    {
        // Taken over so that the next opening can start from what was typed.
        if (d.inputView != nullptr)
            d.text = d.inputView->text;
        Hide(d);
    }

    void Open(const KeyboardOnScreen& request)
    {
        CreateKeyboardDelegate();
        KeyboardDelegate& d = *s_Delegate;
        // Must come before the fields below change, because Hide works on the old kind and
        // toolbar. It also sets done, which is therefore cleared at the end.
        if (d.active)
            Hide(d);
        d.multiline = request.GetMultiline();
        const int type = request.GetKeyboardType();
        d.toolbarHidden = s_HideInput && !d.multiline && KeyboardTypeHidesToolbar(type);
        host::TextInputControl& control = d.multiline ? d.textView : d.textField;
        control.text = d.text;
        control.keyboardType = type;
        control.autocorrectionType = AutocorrectionTypeFor(request.GetAutocorrection());
        control.keyboardAppearance = KeyboardAppearanceFor(request.GetAlert());
        control.secure = request.GetSecure();
        if (d.multiline)
        {
            d.inputView = &d.textView;
            d.toolbar = &d.viewToolbar;
            d.textViewInView = true;
        }
        else
        {
            control.placeholder = request.GetPlaceholder();
            // Without a toolbar there is no Done button, so the Return key takes its part.
            control.returnKeyType = d.toolbarHidden ? host::kReturnKeyDone : host::kReturnKeyDefault;
            d.inputView = &d.textField;
            d.toolbar = &d.fieldToolbar;
        }
        d.toolbar->inView = true;
        host::GetScreenKeyboard().BecomeFirstResponder(*d.inputView);
        d.done = false;
        d.active = true;
    }

    void KeyboardDidShow(KeyboardDelegate& d, const host::KeyboardNotification& n)
    {
        if (d.inputView == nullptr)
            return;
        // The notification's centre is turned into a corner: 320 by 216 around (160, 372) starts
        // at (0, 264).
        LayOut(d, n.frame.width, n.frame.height, n.centerX - n.frame.width / 2, n.centerY - n.frame.height / 2);
        d.toolbar->hidden = d.toolbarHidden;
        d.active = d.visible = true;
    }

    void KeyboardDidChangeFrame(KeyboardDelegate& d, const host::KeyboardNotification& n)
    {
        if (d.inputView == nullptr)
            return;
        d.toolbar->hidden = d.toolbarHidden;
        d.active = d.visible = true;
        // A top edge at or below the window's bottom means the keyboard has slid out; otherwise
        // the views follow it to its new place.
        if (n.frame.y >= host::GetScreenKeyboard().GetWindowHeight())
        {
            d.active = d.visible = false;
            d.toolbar->hidden = true;
        }
        else
            LayOut(d, n.frame.width, n.frame.height, n.frame.x, n.frame.y);
    }

    bool OnInputViews(const KeyboardDelegate& d, float x, float y)
    {
        return (d.toolbar != nullptr && d.toolbar->inView && !d.toolbar->hidden && d.toolbar->frame.Contains(x, y)) ||
               (d.multiline && d.textViewInView && !d.textView.hidden && d.textView.frame.Contains(x, y));
    }

    // Touches on the toolbar and the text view, which lie over the GL view: the Done button ends
    // the input as the finger lifts from it.
    bool TakeTouch(KeyboardDelegate& d, const host::TouchPoint& touch)
    {
        // A touch belongs to the keyboard from its start: one begun here is taken until it ends,
        // even after sliding off, and one begun elsewhere is passed on even when it ends over the
        // toolbar.
        auto own = std::find(d.touches.begin(), d.touches.end(), touch.identity);
        if (touch.phase == host::kTouchEventBegan)
        {
            if (!OnInputViews(d, touch.x, touch.y))
                return false;
            if (own == d.touches.end())
                d.touches.push_back(touch.identity);
            return true;
        }
        if (own == d.touches.end())
            return false;
        if (touch.phase == host::kTouchEventEnded || touch.phase == host::kTouchEventCancelled)
            d.touches.erase(own);
        // The toolbar may have been hidden while the finger was down, and then lifting it ends
        // nothing. A canceled touch does not press Done either.
        if (touch.phase == host::kTouchEventEnded && d.active && !d.toolbar->hidden &&
            DoneButton(d).Contains(touch.x, touch.y))
            InputDone(d);
        return true;
    }

    host::TextInputControl* ControlOfKind(const KeyboardOnScreen& request)
    {
        if (s_Delegate == nullptr)
            return nullptr;
        return request.GetMultiline() ? &s_Delegate->textView : &s_Delegate->textField;
    }

    // The back key closes the keyboard, as on the device, rather than reaching the keyboard's typing:
    // only the next press goes on to the game.
    bool TakeBackKey(KeyboardDelegate& d, const host::InputEvent& event)
    {
        if (event.kind != host::InputEvent::kKey || event.keyCode != host::kKeyEscape)
            return false;
        if (!event.down)
        {
            // Closing gives up the focus, so the release is recognised by this flag and not by the
            // first responder. A release whose press was not taken here is passed on as well.
            const bool held = d.backKeyHeld;
            d.backKeyHeld = false;
            return held;
        }
        if (d.inputView == nullptr || host::GetScreenKeyboard().GetFirstResponder() != d.inputView)
            return false;
        d.backKeyHeld = true;
        Hide(d);
        return true;
    }
}

// A keyboard type outside the table becomes 0. Constructing the object opens the keyboard at once,
// and the text is stored first because Open copies it into the control.
KeyboardOnScreen::KeyboardOnScreen(const std::string& text, int keyboardType, bool autocorrection, bool multiline,
                                   bool secure, bool alert, const std::string& textPlaceholder)
    : m_KeyboardType(keyboardType >= 0 && keyboardType < kKeyboardTypeCount ? keyboardType : 0),
      m_Placeholder(textPlaceholder), m_Autocorrection(autocorrection), m_Multiline(multiline), m_Secure(secure),
      m_Alert(alert)
{
    CreateKeyboardDelegate();
    s_Delegate->text = text;
    Open(*this);
}

// Reads the control for this object's kind and stores the result as the shared text, so that a
// reopening starts from it. Two objects of the same kind see the same text.
std::string KeyboardOnScreen::GetText() const
{
    if (host::TextInputControl* control = ControlOfKind(*this))
        s_Delegate->text = control->text;
    return s_Delegate != nullptr ? s_Delegate->text : std::string();
}

void KeyboardOnScreen::SetText(const std::string& text)
{
    if (host::TextInputControl* control = ControlOfKind(*this))
    {
        control->text = text;
        s_Delegate->text = text;
    }
}

void KeyboardOnScreen::SetActive(bool active)
{
    if (active)
        Open(*this);
    else if (s_Delegate != nullptr)
        Hide(*s_Delegate);
}

bool KeyboardIsActive() { return s_Delegate != nullptr && s_Delegate->active; }

bool KeyboardIsDone() { return s_Delegate != nullptr && s_Delegate->done; }

bool KeyboardIsVisible() { return s_Delegate != nullptr && s_Delegate->visible; }

host::KeyboardRect GetKeyboardArea() { return s_Area; }

void SetKeyboardHideInput(bool hide) { s_HideInput = hide; }

bool GetKeyboardHideInput() { return s_HideInput; }

bool KeyboardAutorotation::Get(int orientation)
{
    // Orientations 1 to 4 map to entries 0 to 3; others read as false and are ignored when set.
    return orientation >= 1 && orientation <= 4 && s_Autorotation[orientation - 1];
}

void KeyboardAutorotation::Set(int orientation, bool autorotate)
{
    if (orientation >= 1 && orientation <= 4)
        s_Autorotation[orientation - 1] = autorotate;
}

int AutocorrectionTypeFor(bool autocorrection)
{
    return autocorrection ? host::kTextAutocorrectionDefault : host::kTextAutocorrectionNo;
}

int KeyboardAppearanceFor(bool alert)
{
    return alert ? host::kKeyboardAppearanceAlert : host::kKeyboardAppearanceDefault;
}

bool KeyboardTypeHidesToolbar(int keyboardType)
{
    return keyboardType >= 0 && keyboardType < kKeyboardTypeCount && kToolbarHiddenByType[keyboardType];
}

// Exactly 300 still gives 100; 326 gives 75.
float MultilineInputHeight(float dpi) { return dpi > 300.0F ? 75.0F : 100.0F; }

void CreateKeyboardDelegate()
{
    if (s_Delegate != nullptr)
        return;
    s_Delegate = std::make_unique<KeyboardDelegate>();
    KeyboardDelegate& d = *s_Delegate;
    d.textView.multiline = true;
    d.textView.frame = { 0, 480, 480, 30 };
    d.textView.hidden = true;
    d.textField.frame = { 0, 0, 480, 30 };
    d.textField.hidden = false;
}

void KeyboardWillRotate()
{
    // Visible implies that an opening has set toolbar and inputView, so both can be used below
    // without a check.
    if (!KeyboardIsVisible())
        return;
    KeyboardDelegate& d = *s_Delegate;
    if (d.multiline)
        d.textView.hidden = true;
    d.toolbar->hidden = true;
}

void KeyboardDidRotate()
{
    if (!KeyboardIsVisible())
        return;
    KeyboardDelegate& d = *s_Delegate;
    if (d.multiline)
        d.textView.hidden = false;
    d.toolbar->hidden = false;
    // The system lays the keyboard out again for the new orientation.
    host::ScreenKeyboard& keyboard = host::GetScreenKeyboard();
    keyboard.ResignFirstResponder();
    keyboard.BecomeFirstResponder(*d.inputView);
}

void HideKeyboard()
{
    if (s_Delegate != nullptr)
        Hide(*s_Delegate);
}

void DeliverKeyboardNotifications()
{
    for (const host::KeyboardNotification& n : host::GetScreenKeyboard().TakeNotifications())
    {
        if (s_Delegate == nullptr)
            continue;
        KeyboardDelegate& d = *s_Delegate;
        switch (n.kind)
        {
        case host::KeyboardNotification::kDidShow: KeyboardDidShow(d, n); break;
        case host::KeyboardNotification::kWillHide: KeyboardWillHide(d); break;
        case host::KeyboardNotification::kDidChangeFrame: KeyboardDidChangeFrame(d, n); break;
        // Return ends the one-line input.
        case host::KeyboardNotification::kReturnPressed: InputDone(d); break;
        }
    }
}

// Asks in order: the back key, the toolbar and text view, then the keyboard itself. Touch
// positions must already be in the pixels the frames use, and nothing is taken before a delegate
// exists.
bool KeyboardTakesInputEvent(const host::InputEvent& event)
{
    if (s_Delegate == nullptr)
        return false;
    if (TakeBackKey(*s_Delegate, event))
        return true;
    if (event.kind == host::InputEvent::kTouch && TakeTouch(*s_Delegate, event.touch))
        return true;
    return host::GetScreenKeyboard().HandleInput(event);
}

// Gives a default view until a keyboard has been opened and whenever the screen keyboard is not
// shown. The control pointer leads into the delegate, so what is read through it is the live text.
KeyboardInputView GetKeyboardInputView()
{
    KeyboardInputView view;
    if (s_Delegate == nullptr || s_Delegate->inputView == nullptr || !host::GetScreenKeyboard().IsShown())
        return view;
    const KeyboardDelegate& d = *s_Delegate;
    view.control = d.inputView;
    view.toolbar = d.toolbar->frame;
    view.toolbarHidden = d.toolbar->hidden || !d.toolbar->inView;
    view.doneButton = DoneButton(d);
    return view;
}
