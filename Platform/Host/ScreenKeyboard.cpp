/*
 * Turns touches, key presses and typed text into edits of the first responder's own string, and
 * queues what the application has to hear. A layout is built as rows measured in key widths, which
 * LayOutKeys scales to window points, so it is redone whenever the window's size or the responder
 * changes. HandleInput is the entry for input: with no responder it takes nothing, and the editing
 * methods below it rely on that check. Notifications gather in one queue, in the order things
 * happened, until TakeNotifications empties it.
 */
#include "Platform/Host/ScreenKeyboard.h"
#include <algorithm>
#include <cctype>
#include <initializer_list>

namespace host
{
    namespace
    {
        // The device's keyboard is 216 of 320 points high in portrait and 162 of 480 in landscape.
        const float kPortraitHeightPerWidth = 216.0F / 320.0F;
        const float kLandscapeHeightPerWidth = 162.0F / 480.0F;
        const int kRows = 4;
        // Row widths and indents are in tenths of the keyboard's width, so a row that adds up to
        // 10 reaches from edge to edge.
        const float kKeysPerRow = 10;

        // One row: its keys' labels and widths in key widths, after a left indent.
        struct Row
        {
            // The two vectors run in parallel: LayOutKeys reads widths at each key's index, so
            // they must keep the same length and order.
            float indent;
            std::vector<std::pair<KeyboardKey::Action, std::string>> keys;
            std::vector<float> widths;
        };

        // Keyboard types whose keys differ from the default letters.
        const int kNumbersAndPunctuation = 2, kURL = 3, kNumberPad = 4, kPhonePad = 5, kEmailAddress = 7;

        // Keys of equal width filling the row, one for each label.
        Row Keys(std::initializer_list<const char*> labels)
        {
            Row row { 0, {}, {} };
            for (const char* label : labels)
            {
                row.keys.emplace_back(std::string(label) == "del" ? KeyboardKey::kBackspace : KeyboardKey::kCharacter,
                                      label);
                // Three labels get 10/3 key widths each, six get 10/6.
                row.widths.push_back(kKeysPerRow / float(labels.size()));
            }
            return row;
        }

        // A pad's last row keeps its columns: "0" under "8" and delete under "9", what lies left of
        // them taking the first column.
        Row PadBottom(std::initializer_list<const char*> left)
        {
            // The pads' upper rows hold three keys, so a column is 10/3 key widths. With "*" and
            // "#" on the left, each takes half a column and the row is 1.67 + 1.67 + 3.33 + 3.33 =
            // 10; with nothing on the left, the indent leaves the first column empty.
            const float column = kKeysPerRow / 3;
            Row row = Keys({ "0", "del" });
            row.widths = { column, column };
            row.indent = column;
            if (left.size() == 0)
                return row;
            Row first = Keys(left);
            for (float& width : first.widths)
                width = column / float(left.size());
            row.indent = 0;
            row.keys.insert(row.keys.begin(), first.keys.begin(), first.keys.end());
            row.widths.insert(row.widths.begin(), first.widths.begin(), first.widths.end());
            return row;
        }

        // The four rows of a keyboard type, top to bottom. A type without a case of its own, 0
        // among them, gets the plain letters.
        std::vector<Row> Rows(int keyboardType)
        {
            using K = KeyboardKey;
            if (keyboardType == kNumberPad || keyboardType == kPhonePad)
                return { Keys({ "1", "2", "3" }), Keys({ "4", "5", "6" }), Keys({ "7", "8", "9" }),
                         keyboardType == kPhonePad ? PadBottom({ "*", "#" }) : PadBottom({}) };
            auto letters = [](const char* text) {
                Row row { 0, {}, {} };
                for (const char* c = text; *c != 0; ++c)
                {
                    row.keys.emplace_back(K::kCharacter, std::string(1, *c));
                    row.widths.push_back(1);
                }
                return row;
            };
            // The widths add up to 10: 1.5 + 5.5 + 1 + 2.
            Row last {
                0,
                { { K::kCharacter, "," }, { K::kCharacter, " " }, { K::kCharacter, "." }, { K::kReturn, "return" } },
                { 1.5F, 5.5F, 1, 2 }
            };
            if (keyboardType == kNumbersAndPunctuation)
            {
                Row marks = Keys({ ".", ",", "?", "!", "'", "del" });
                return { letters("1234567890"), letters("-/:;()$&@\""), marks, last };
            }
            Row top = letters("qwertyuiop");
            Row middle = letters("asdfghjkl");
            // Nine keys of width 1 leave one key width over, and half of it on the left centres
            // the row.
            middle.indent = 0.5F;
            Row bottom = letters("zxcvbnm");
            // Shift and delete take 1.5 each beside seven letters: 1.5 + 7 + 1.5 = 10.
            bottom.keys.insert(bottom.keys.begin(), { K::kShift, "shift" });
            bottom.widths.insert(bottom.widths.begin(), 1.5F);
            bottom.keys.emplace_back(K::kBackspace, "del");
            bottom.widths.push_back(1.5F);
            // An e-mail address's "@" takes the comma's key; a web address's marks take the space's.
            if (keyboardType == kEmailAddress)
                last.keys[0].second = "@";
            if (keyboardType == kURL)
            {
                last.keys = {
                    { K::kCharacter, "/" }, { K::kCharacter, "." }, { K::kCharacter, ".com" }, { K::kReturn, "return" }
                };
                last.widths = { 2, 2, 3, 3 };
            }
            return { top, middle, bottom, last };
        }

        // The length of the last UTF-8 character of the text.
        size_t LastCharacterLength(const std::string& text)
        {
            // Steps back over continuation bytes (10xxxxxx) to the lead byte: for "é", C3 A9, the
            // last byte matches and length becomes 2, then C3 stops the loop. The result is at
            // least 1, so the text must not be empty.
            size_t length = 1;
            while (length < text.size() && (static_cast<unsigned char>(text[text.size() - length]) & 0xC0) == 0x80)
                ++length;
            return length;
        }
    }

    void ScreenKeyboard::SetWindowSize(float width, float height)
    {
        m_WindowWidth = width;
        m_WindowHeight = height;
        // Key rectangles are in window points, so those laid out for the old size would no longer
        // match the taps.
        LayOutKeys();
        if (IsShown())
        {
            KeyboardNotification changed;
            changed.kind = KeyboardNotification::kDidChangeFrame;
            changed.frame = GetFrame();
            m_Pending.push_back(changed);
        }
    }

    KeyboardRect ScreenKeyboard::GetFrame() const
    {
        // A square window counts as landscape. A 320 by 480 window gives a height of 216, a 480 by
        // 320 one 162; other sizes round to a whole point.
        const float perWidth = m_WindowHeight > m_WindowWidth ? kPortraitHeightPerWidth : kLandscapeHeightPerWidth;
        const float height = float(int(m_WindowWidth * perWidth + 0.5F));
        return { 0, m_WindowHeight - height, m_WindowWidth, height };
    }

    void ScreenKeyboard::LayOutKeys()
    {
        m_Keys.clear();
        const KeyboardRect frame = GetFrame();
        const float keyWidth = frame.width / kKeysPerRow, rowHeight = frame.height / float(kRows);
        // Without a responder the keys are those of type 0.
        const std::vector<Row> rows = Rows(m_Responder != nullptr ? m_Responder->keyboardType : 0);
        for (size_t r = 0; r < rows.size(); ++r)
        {
            float x = rows[r].indent * keyWidth;
            for (size_t k = 0; k < rows[r].keys.size(); ++k)
            {
                KeyboardKey key;
                key.action = rows[r].keys[k].first;
                key.label = rows[r].keys[k].second;
                const float width = rows[r].widths[k] * keyWidth;
                key.rect = { x, frame.y + float(r) * rowHeight, width, rowHeight };
                x += width;
                m_Keys.push_back(key);
            }
        }
    }

    void ScreenKeyboard::BecomeFirstResponder(TextInputControl& control)
    {
        // Asking again for the same control changes nothing: no second notification is queued, and
        // shift and the laid out keys stay as they are.
        if (m_Responder == &control)
            return;
        // Resigning first puts the old control's kWillHide ahead of the new one's kDidShow in the
        // queue.
        if (m_Responder != nullptr)
            ResignFirstResponder();
        // Set before LayOutKeys, which reads the keyboard type from the responder.
        m_Responder = &control;
        LayOutKeys();
        m_Shift = false;
        const KeyboardRect frame = GetFrame();
        KeyboardNotification shown;
        shown.kind = KeyboardNotification::kDidShow;
        shown.centerX = frame.x + frame.width / 2;
        shown.centerY = frame.y + frame.height / 2;
        shown.frame = { 0, 0, frame.width, frame.height };
        m_Pending.push_back(shown);
    }

    void ScreenKeyboard::ResignFirstResponder()
    {
        if (m_Responder == nullptr)
            return;
        m_Responder = nullptr;
        // The system tells the observers before the keyboard slides out; a did-show still pending
        // for it is dropped, as the animation never ended.
        for (size_t i = m_Pending.size(); i-- > 0;)
            if (m_Pending[i].kind == KeyboardNotification::kDidShow)
                m_Pending.erase(m_Pending.begin() + long(i));
        // Queued even when the matching kDidShow was just dropped, so observers can hear of a hide
        // without a show before it.
        KeyboardNotification hiding;
        hiding.kind = KeyboardNotification::kWillHide;
        m_Pending.push_back(hiding);
    }

    bool ScreenKeyboard::HandleInput(const InputEvent& event)
    {
        if (m_Responder == nullptr)
            return false;
        switch (event.kind)
        {
        case InputEvent::kText: Type(event.text); return true;
        case InputEvent::kKey:
            if (event.down && event.keyCode == kKeyBackspace)
                DeleteBackwards();
            else if (event.down && (event.keyCode == kKeyReturn || event.keyCode == kKeyKeypadEnter))
                PressReturn();
            // Key releases and keys without a meaning here are taken too, so that none of them
            // reaches the game while a control is being typed into.
            return true;
        case InputEvent::kTouch: {
            // A touch begun on the keyboard stays with it; a key types as the finger lifts from it.
            const TouchPoint& touch = event.touch;
            auto own = std::find(m_Touches.begin(), m_Touches.end(), touch.identity);
            if (touch.phase == kTouchEventBegan)
            {
                // A touch begun above the keyboard is not recorded, so its later phases are
                // refused as well, even if the finger slides onto the keys.
                if (!GetFrame().Contains(touch.x, touch.y))
                    return false;
                if (own == m_Touches.end())
                    m_Touches.push_back(touch.identity);
                return true;
            }
            if (own == m_Touches.end())
                return false;
            // Forgotten on either ending, but only a lifted finger types; a cancelled touch leaves
            // the text alone.
            if (touch.phase == kTouchEventEnded || touch.phase == kTouchEventCancelled)
                m_Touches.erase(own);
            // The key under the lifting point counts, not the one first touched: down on "q" and
            // up on "w" types "w". Lifting where there is no key types nothing, yet the touch is
            // still taken.
            if (touch.phase == kTouchEventEnded)
                for (const KeyboardKey& key : m_Keys)
                    if (key.rect.Contains(touch.x, touch.y))
                    {
                        Press(key);
                        break;
                    }
            return true;
        }
        default: break;
        }
        return false;
    }

    void ScreenKeyboard::Press(const KeyboardKey& key)
    {
        switch (key.action)
        {
        case KeyboardKey::kShift: m_Shift = !m_Shift; break;
        case KeyboardKey::kBackspace: DeleteBackwards(); break;
        case KeyboardKey::kReturn: PressReturn(); break;
        case KeyboardKey::kCharacter: {
            // A copy, as the key's label must stay as drawn. Shift raises the whole label, ".com"
            // to ".COM", and lasts for one character key.
            std::string text = key.label;
            if (m_Shift)
                for (char& c : text)
                    c = char(std::toupper(static_cast<unsigned char>(c)));
            m_Shift = false;
            Type(text);
            break;
        }
        }
    }

    // Appends at the end of the text, the only place edits happen, as no caret is kept. Needs a
    // responder, as do the two methods below.
    void ScreenKeyboard::Type(const std::string& text)
    {
        // A one-line field takes no line breaks.
        for (char c : text)
            if (m_Responder->multiline || (c != '\n' && c != '\r'))
                m_Responder->text += c;
    }

    void ScreenKeyboard::DeleteBackwards()
    {
        std::string& text = m_Responder->text;
        if (!text.empty())
            text.erase(text.size() - LastCharacterLength(text));
    }

    // In a one-line control the text stays unchanged and the keyboard stays up; it goes when the
    // application answers by resigning the control.
    void ScreenKeyboard::PressReturn()
    {
        if (m_Responder->multiline)
        {
            m_Responder->text += '\n';
            return;
        }
        KeyboardNotification pressed;
        pressed.kind = KeyboardNotification::kReturnPressed;
        m_Pending.push_back(pressed);
    }

    std::vector<KeyboardNotification> ScreenKeyboard::TakeNotifications()
    {
        // Swapping leaves the queue empty, so each notification is handed out once.
        std::vector<KeyboardNotification> taken;
        taken.swap(m_Pending);
        return taken;
    }

    ScreenKeyboard& GetScreenKeyboard()
    {
        static ScreenKeyboard keyboard;
        return keyboard;
    }
}
