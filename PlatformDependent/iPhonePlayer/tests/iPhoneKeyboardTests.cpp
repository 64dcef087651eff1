#include "PlatformDependent/iPhonePlayer/iPhoneKeyboard.h"
#include <gtest/gtest.h>
#include <memory>

namespace
{
    const float kWidth = 960, kHeight = 640;
    // 162 of 480 points in landscape: 324 of 960.
    const float kKeyboardHeight = 324;

    // The keyboard hidden and its notifications delivered, on a landscape window.
    struct KeyboardTest : testing::Test
    {
        KeyboardTest()
        {
            host::GetScreenKeyboard().SetWindowSize(kWidth, kHeight);
            HideKeyboard();
            SetKeyboardHideInput(false);
            DeliverKeyboardNotifications();
        }
        ~KeyboardTest() override
        {
            HideKeyboard();
            SetKeyboardHideInput(false);
            DeliverKeyboardNotifications();
        }
    };

    host::InputEvent Text(const std::string& text)
    {
        host::InputEvent event;
        event.kind = host::InputEvent::kText;
        event.text = text;
        return event;
    }

    host::InputEvent Key(int code)
    {
        host::InputEvent event;
        event.kind = host::InputEvent::kKey;
        event.keyCode = code;
        event.down = true;
        return event;
    }

    host::InputEvent Touch(uint64_t identity, int phase, float x, float y)
    {
        host::InputEvent event;
        event.kind = host::InputEvent::kTouch;
        event.touch.identity = identity;
        event.touch.phase = phase;
        event.touch.x = x;
        event.touch.y = y;
        return event;
    }

    // A tap: the key types as the finger lifts.
    void Tap(uint64_t identity, float x, float y)
    {
        EXPECT_TRUE(KeyboardTakesInputEvent(Touch(identity, host::kTouchEventBegan, x, y)));
        EXPECT_TRUE(KeyboardTakesInputEvent(Touch(identity, host::kTouchEventEnded, x, y)));
    }

    const host::KeyboardKey& KeyLabelled(const std::string& label)
    {
        for (const host::KeyboardKey& key : host::GetScreenKeyboard().GetKeys())
            if (key.label == label)
                return key;
        ADD_FAILURE() << "no key " << label;
        static host::KeyboardKey none;
        return none;
    }
}

TEST_F(KeyboardTest, OpensShowsOnTheSystemsNoticeTypesFromBothKeyboardsAndEndsOnReturn)
{
    KeyboardOnScreen keyboard("Ahoy", 0, true, false, false, false, "name");
    EXPECT_TRUE(KeyboardIsActive());
    EXPECT_FALSE(KeyboardIsDone());
    EXPECT_FALSE(KeyboardIsVisible()) << "visible once the system reports the keyboard";
    EXPECT_EQ(GetKeyboardArea().height, 0);
    DeliverKeyboardNotifications();
    ASSERT_TRUE(KeyboardIsVisible());
    const host::KeyboardRect area = GetKeyboardArea();
    EXPECT_EQ(area.x, 0);
    EXPECT_EQ(area.y, kHeight - kKeyboardHeight);
    EXPECT_EQ(area.width, kWidth);
    EXPECT_EQ(area.height, kKeyboardHeight);
    const KeyboardInputView view = GetKeyboardInputView();
    ASSERT_NE(view.control, nullptr);
    EXPECT_FALSE(view.toolbarHidden);
    EXPECT_EQ(view.toolbar.y, area.y - 48) << "the toolbar sits on the keyboard";
    EXPECT_EQ(view.control->frame.width, kWidth - 36 - 50);
    EXPECT_EQ(view.control->placeholder, "name");

    // The desktop's keys and text, then taps on the keys; none of it reaches the game.
    EXPECT_TRUE(KeyboardTakesInputEvent(Text(" hé")));
    EXPECT_EQ(keyboard.GetText(), "Ahoy hé") << "the live text of the control";
    EXPECT_TRUE(KeyboardTakesInputEvent(Key(8)));
    EXPECT_EQ(keyboard.GetText(), "Ahoy h") << "backspace takes the whole last character";
    EXPECT_TRUE(KeyboardTakesInputEvent(Text("\n!")));
    EXPECT_EQ(keyboard.GetText(), "Ahoy h!") << "a one-line field takes no line break";
    Tap(1, KeyLabelled("shift").rect.x + 1, KeyLabelled("shift").rect.y + 1);
    Tap(2, KeyLabelled("q").rect.x + 1, KeyLabelled("q").rect.y + 1);
    Tap(3, KeyLabelled("q").rect.x + 1, KeyLabelled("q").rect.y + 1);
    EXPECT_EQ(keyboard.GetText(), "Ahoy h!Qq") << "shift lasts one character";
    EXPECT_FALSE(KeyboardTakesInputEvent(Touch(4, host::kTouchEventBegan, 10, 10))) << "above the input views";
    EXPECT_TRUE(KeyboardTakesInputEvent(Touch(5, host::kTouchEventBegan, 10, area.y + 10)));
    EXPECT_TRUE(KeyboardTakesInputEvent(Touch(5, host::kTouchEventMoved, 10, 10)))
        << "a touch begun on the keyboard stays with it";
    EXPECT_TRUE(KeyboardTakesInputEvent(Touch(5, host::kTouchEventEnded, 10, 10)));
    EXPECT_FALSE(KeyboardTakesInputEvent(Touch(4, host::kTouchEventEnded, 10, 10)));
    keyboard.SetText("Brig");
    EXPECT_EQ(keyboard.GetText(), "Brig");

    EXPECT_TRUE(KeyboardTakesInputEvent(Key(13)));
    DeliverKeyboardNotifications();
    EXPECT_TRUE(KeyboardIsDone());
    EXPECT_FALSE(KeyboardIsActive());
    EXPECT_FALSE(KeyboardIsVisible());
    EXPECT_EQ(GetKeyboardArea().width, 0) << "after the keyboard hides, the area is all zero";
    EXPECT_EQ(GetKeyboardArea().y, 0);
    EXPECT_EQ(keyboard.GetText(), "Brig");
    EXPECT_FALSE(KeyboardTakesInputEvent(Text("x"))) << "the game types again";
}

TEST_F(KeyboardTest, InputHidingRemovesTheToolbarOfOneLineKeyboardsButThePads)
{
    struct Case
    {
        bool hideInput;
        int type;
        bool multiline;
        bool toolbarHidden;
    };
    const Case cases[] = {
        { false, 0, false, false }, { true, 0, false, true },  { true, 1, false, true },  { true, 3, false, true },
        { true, 4, false, false },  { true, 5, false, false }, { true, 6, false, false }, { true, 7, false, true },
        { true, 0, true, false },   { false, 4, true, false },
    };
    for (const Case& c : cases)
    {
        SetKeyboardHideInput(c.hideInput);
        KeyboardOnScreen keyboard("", c.type, true, c.multiline, false, false, "");
        DeliverKeyboardNotifications();
        const KeyboardInputView view = GetKeyboardInputView();
        ASSERT_NE(view.control, nullptr);
        EXPECT_EQ(view.toolbarHidden, c.toolbarHidden) << "type " << c.type << " multi-line " << c.multiline;
        EXPECT_EQ(view.control->multiline, c.multiline);
        if (!c.multiline)
            EXPECT_EQ(view.control->returnKeyType, c.toolbarHidden ? host::kReturnKeyDone : host::kReturnKeyDefault)
                << "type " << c.type;
        else
            EXPECT_EQ(view.control->frame.height, MultilineInputHeight(160)) << "above the toolbar";
        HideKeyboard();
        DeliverKeyboardNotifications();
    }
    EXPECT_EQ(MultilineInputHeight(300), 100);
    EXPECT_EQ(MultilineInputHeight(301), 75);
}

TEST_F(KeyboardTest, KeyboardObjectsShareOneKeyboardAndItsDoneButton)
{
    auto first = std::make_unique<KeyboardOnScreen>("one", 0, true, false, false, false, "");
    DeliverKeyboardNotifications();
    KeyboardOnScreen second("two", 2, false, true, true, true, "");
    EXPECT_TRUE(KeyboardIsActive());
    EXPECT_FALSE(KeyboardIsDone()) << "the first hid, then the second opened";
    EXPECT_EQ(first->GetText(), "one") << "the one-line field keeps its own text";
    EXPECT_EQ(second.GetText(), "two");
    DeliverKeyboardNotifications();
    EXPECT_TRUE(KeyboardIsVisible());
    EXPECT_TRUE(KeyboardTakesInputEvent(Key(13)));
    EXPECT_TRUE(KeyboardTakesInputEvent(Text("x")));
    EXPECT_EQ(second.GetText(), "two\nx") << "Return breaks the line of a text view";
    first.reset();
    EXPECT_TRUE(KeyboardIsActive()) << "dropping a request leaves the keyboard on screen";

    const KeyboardInputView view = GetKeyboardInputView();
    ASSERT_NE(view.control, nullptr);
    EXPECT_TRUE(view.control->secure);
    EXPECT_EQ(view.control->frame.y + view.control->frame.height, view.toolbar.y);
    const float x = view.doneButton.x + 2, y = view.doneButton.y + 2;
    EXPECT_TRUE(KeyboardTakesInputEvent(Touch(7, host::kTouchEventBegan, x, y)));
    EXPECT_TRUE(KeyboardIsActive()) << "Done acts as the finger lifts";
    EXPECT_TRUE(KeyboardTakesInputEvent(Touch(7, host::kTouchEventEnded, x, y)));
    EXPECT_TRUE(KeyboardIsDone());
    EXPECT_FALSE(KeyboardIsActive());
    EXPECT_EQ(second.GetText(), "two\nx");

    second.SetActive(true);
    EXPECT_TRUE(KeyboardIsActive());
    EXPECT_FALSE(KeyboardIsDone());
    second.SetActive(false);
    EXPECT_TRUE(KeyboardIsDone());

    KeyboardAutorotation::Set(3, true);
    KeyboardAutorotation::Set(5, true);
    EXPECT_TRUE(KeyboardAutorotation::Get(3));
    EXPECT_FALSE(KeyboardAutorotation::Get(4));
    EXPECT_FALSE(KeyboardAutorotation::Get(5)) << "outside the four orientations";
    KeyboardAutorotation::Set(3, false);
}

TEST_F(KeyboardTest, TheRequestsAutocorrectionAndAlertFlagsSetTheControlsTypes)
{
    const struct
    {
        bool autocorrection, alert, multiline;
        int autocorrectionType, appearance;
    } cases[] = {
        { true, false, false, host::kTextAutocorrectionDefault, host::kKeyboardAppearanceDefault },
        { false, false, false, host::kTextAutocorrectionNo, host::kKeyboardAppearanceDefault },
        { true, true, true, host::kTextAutocorrectionDefault, host::kKeyboardAppearanceAlert },
        { false, true, true, host::kTextAutocorrectionNo, host::kKeyboardAppearanceAlert },
    };
    for (const auto& c : cases)
    {
        KeyboardOnScreen request("", 0, c.autocorrection, c.multiline, false, c.alert, "");
        DeliverKeyboardNotifications();
        const KeyboardInputView view = GetKeyboardInputView();
        ASSERT_NE(view.control, nullptr);
        EXPECT_EQ(view.control->multiline, c.multiline);
        EXPECT_EQ(view.control->autocorrectionType, c.autocorrectionType) << c.autocorrection << " " << c.multiline;
        EXPECT_EQ(view.control->keyboardAppearance, c.appearance) << c.alert << " " << c.multiline;
        request.SetActive(false);
    }
    EXPECT_EQ(host::kTextAutocorrectionDefault, 0) << "the system's numbers";
    EXPECT_EQ(host::kTextAutocorrectionNo, 1);
    EXPECT_EQ(host::kKeyboardAppearanceAlert, 1);
}

TEST_F(KeyboardTest, EachKeyboardTypeHasItsOwnKeysAndTheyType)
{
    const struct
    {
        int type;
        std::vector<std::string> bottomRow;
        std::string taps;
        std::string typed;
    } cases[] = {
        { 0, { ",", " ", ".", "return" }, "q.", "q." },
        { 2, { ",", " ", ".", "return" }, "7?", "7?" },
        { 3, { "/", ".", ".com", "return" }, "/.com", "/.com" },
        { 4, { "0", "del" }, "905", "905" },
        { 5, { "*", "#", "0", "del" }, "*0#", "*0#" },
        { 7, { "@", " ", ".", "return" }, "a@b", "a@b" },
        { 9, { ",", " ", ".", "return" }, "q", "q" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "type " << c.type);
        KeyboardOnScreen keyboard("", c.type, false, false, false, false, "");
        DeliverKeyboardNotifications();
        const std::vector<host::KeyboardKey>& keys = host::GetScreenKeyboard().GetKeys();
        ASSERT_FALSE(keys.empty());
        std::vector<std::string> bottom;
        float right = 0;
        for (const host::KeyboardKey& key : keys)
            if (key.rect.y == keys.back().rect.y)
            {
                bottom.push_back(key.label);
                right = key.rect.x + key.rect.width;
            }
        EXPECT_EQ(bottom, c.bottomRow);
        EXPECT_NEAR(right, kWidth, 0.01) << "the row fills the keyboard's width";
        if (c.type == 4 || c.type == 5)
        {
            // The pads' columns run through their last row: "0" is under "8", in the middle.
            EXPECT_FLOAT_EQ(KeyLabelled("0").rect.x, KeyLabelled("8").rect.x);
            EXPECT_FLOAT_EQ(KeyLabelled("0").rect.width, KeyLabelled("8").rect.width);
            EXPECT_FLOAT_EQ(KeyLabelled("del").rect.x, KeyLabelled("9").rect.x);
        }
        // Each tap names a key by its whole label, or by a character of it when none is that long.
        for (size_t i = 0; i < c.taps.size();)
        {
            const std::string label = c.taps.compare(i, 4, ".com") == 0 ? ".com" : c.taps.substr(i, 1);
            const host::KeyboardKey& key = KeyLabelled(label);
            Tap(10 + i, key.rect.x + key.rect.width / 2, key.rect.y + key.rect.height / 2);
            i += label.size();
        }
        EXPECT_EQ(keyboard.GetText(), c.typed);
        HideKeyboard();
        DeliverKeyboardNotifications();
    }
}

TEST_F(KeyboardTest, TheBackKeyClosesTheKeyboardAndTheNextPressReachesTheGame)
{
    KeyboardOnScreen keyboard("", 0, true, false, false, false, "name");
    DeliverKeyboardNotifications();
    ASSERT_TRUE(KeyboardIsVisible());
    EXPECT_TRUE(KeyboardTakesInputEvent(Text("Ahoy")));
    host::InputEvent back = Key(host::kKeyEscape);
    EXPECT_TRUE(KeyboardTakesInputEvent(back)) << "the first press is the keyboard's";
    DeliverKeyboardNotifications();
    EXPECT_TRUE(KeyboardIsDone());
    EXPECT_FALSE(KeyboardIsActive());
    EXPECT_FALSE(KeyboardIsVisible());
    EXPECT_FALSE(host::GetScreenKeyboard().IsShown());
    EXPECT_EQ(keyboard.GetText(), "Ahoy") << "what was typed stays";
    host::InputEvent release = back;
    release.down = false;
    EXPECT_TRUE(KeyboardTakesInputEvent(release)) << "and so is its release";
    EXPECT_FALSE(KeyboardTakesInputEvent(back)) << "the second press goes on to the game";
    EXPECT_FALSE(KeyboardTakesInputEvent(release));
}
