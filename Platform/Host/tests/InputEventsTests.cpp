/*
 * Pushes hand-made SDL events into the queue and checks what host::PollApplicationEvents turns
 * them into: input events in one list, the application's own events in another. The fixture starts
 * SDL's event subsystem for each test and stops it afterwards, with no window. Pushed events wait
 * until a poll translates them all in order. Which fingers are down is remembered from one poll to
 * the next, so tests lift what they press. The tests for window changes and signals go in through
 * the host's own functions instead of a raw event.
 */
#include "Platform/Host/ApplicationEvents.h"
#include <SDL.h>
#include <gtest/gtest.h>
#include <csignal>
#include <iterator>

namespace
{
    // The window system's event queue without a window, fed with the events a user makes.
    class InputEventsTest : public testing::Test
    {
    protected:
        // SDL counts the starts of a subsystem, so this one is paired with the quit in TearDown.
        // Stopping the last one also drops events still queued, which keeps one test's events out
        // of the next.
        void SetUp() override { ASSERT_EQ(0, SDL_InitSubSystem(SDL_INIT_EVENTS)) << SDL_GetError(); }
        void TearDown() override { SDL_QuitSubSystem(SDL_INIT_EVENTS); }

        // The queue stamps each event with its own clock.
        static void Push(SDL_Event event) { ASSERT_EQ(1, SDL_PushEvent(&event)) << SDL_GetError(); }
        static void Mouse(uint32_t type, int x, int y, uint8_t button = SDL_BUTTON_LEFT, uint8_t clicks = 1,
                          uint32_t which = 0)
        {
            // Zeroed, so fields not set below read as 0. That includes the window ID: the event
            // belongs to no window.
            SDL_Event event = {};
            event.type = type;
            // SDL_Event is a union and the two kinds lay out their fields differently, so only the
            // matching part may be filled. The motion's own button state stays 0 even during a
            // drag, so the code under test has to remember the press itself.
            if (type == SDL_MOUSEMOTION)
            {
                event.motion.x = x;
                event.motion.y = y;
                event.motion.which = which;
            }
            else
            {
                // The button's pressed state is left at 0 for a press as well as a release; the
                // event type alone tells them apart.
                event.button.button = button;
                event.button.x = x;
                event.button.y = y;
                event.button.clicks = clicks;
                event.button.which = which;
            }
            Push(event);
        }
        static void Finger(uint32_t type, SDL_FingerID finger, float x, float y)
        {
            SDL_Event event = {};
            event.type = type;
            // All fingers share one touch device, so the finger ID is what distinguishes them.
            event.tfinger.touchId = 3;
            event.tfinger.fingerId = finger;
            // SDL gives finger positions as fractions of the window from 0 to 1, unlike the
            // mouse's whole pixels.
            event.tfinger.x = x;
            event.tfinger.y = y;
            Push(event);
        }
        static void Key(uint32_t type, SDL_Keycode key, uint8_t repeat = 0)
        {
            SDL_Event event = {};
            event.type = type;
            // Only the key code is set and the scancode stays 0, so the translation must go by the
            // code.
            event.key.keysym.sym = key;
            event.key.repeat = repeat;
            Push(event);
        }

        static void Wheel(int y, uint32_t direction = SDL_MOUSEWHEEL_NORMAL, uint32_t which = 0)
        {
            SDL_Event event = {};
            event.type = SDL_MOUSEWHEEL;
            event.wheel.y = y;
            event.wheel.direction = direction;
            event.wheel.which = which;
            Push(event);
        }

        // Drops the hovering that mouse movement also produces, for a test that looks at touches
        // alone. The order is kept.
        static std::vector<host::InputEvent> Touches(const std::vector<host::InputEvent>& input)
        {
            std::vector<host::InputEvent> touches;
            for (const host::InputEvent& event : input)
                if (event.kind == host::InputEvent::kTouch)
                    touches.push_back(event);
            return touches;
        }

        // For tests that expect input only: an application event turning up here fails the test.
        // Each call starts with fresh lists and so returns just what was pushed since the last
        // poll.
        std::vector<host::InputEvent> Poll()
        {
            std::vector<host::ApplicationEvent> events;
            std::vector<host::InputEvent> input;
            host::PollApplicationEvents(events, input);
            EXPECT_TRUE(events.empty());
            return input;
        }
    };
}

TEST_F(InputEventsTest, TheLeftMouseButtonIsAFingerWithoutATouchScreen)
{
    // The mouse is expected to act as a finger where there is no touch screen, so the test stops
    // at once on a machine where SDL finds one.
    ASSERT_EQ(0, SDL_GetNumTouchDevices());
    Mouse(SDL_MOUSEMOTION, 1, 1); // no button: no finger
    // The right button starts no touch, so the list must begin with the left press that follows.
    Mouse(SDL_MOUSEBUTTONDOWN, 10, 20, SDL_BUTTON_RIGHT);
    // A click count of 2, a double click, becomes the tapCount of the touch that begins here.
    Mouse(SDL_MOUSEBUTTONDOWN, 10, 20, SDL_BUTTON_LEFT, 2);
    Mouse(SDL_MOUSEMOTION, 15, 26);
    Mouse(SDL_MOUSEMOTION, 99, 99, 0, 0, SDL_TOUCH_MOUSEID); // made from a finger: not ours
    Mouse(SDL_MOUSEBUTTONUP, 16, 27);
    Mouse(SDL_MOUSEBUTTONUP, 16, 27); // already up
    const std::vector<host::InputEvent> input = Touches(Poll());
    // Seven events went in and three touches come out: the press, the one drag and the first
    // release.
    ASSERT_EQ(3U, input.size());
    const struct
    {
        int phase;
        // Each touch carries the place of the one before it: the move to 15,26 has 10,20 as
        // previous, and the release at 16,27 has 15,26. The skipped motion to 99,99 must not show
        // up there. A touch that begins is its own previous place.
        float x, y, previousX, previousY;
        int taps;
    } expected[] = {
        { host::kTouchEventBegan, 10, 20, 10, 20, 2 },
        { host::kTouchEventMoved, 15, 26, 10, 20, 1 },
        { host::kTouchEventEnded, 16, 27, 15, 26, 1 },
    };
    for (size_t i = 0; i < input.size(); ++i)
    {
        const host::TouchPoint& touch = input[i].touch;
        EXPECT_EQ(host::InputEvent::kTouch, input[i].kind) << i;
        EXPECT_EQ(expected[i].phase, touch.phase) << i;
        EXPECT_EQ(expected[i].x, touch.x) << i;
        EXPECT_EQ(expected[i].y, touch.y) << i;
        EXPECT_EQ(expected[i].previousX, touch.previousX) << i;
        EXPECT_EQ(expected[i].previousY, touch.previousY) << i;
        EXPECT_EQ(expected[i].taps, touch.tapCount) << i;
        // The stamps come from SDL's running clock, so the test can only ask that none lies before
        // the first.
        EXPECT_GE(touch.timestamp, input[0].touch.timestamp) << i;
        EXPECT_NE(0U, touch.identity) << i;
        EXPECT_EQ(input[0].touch.identity, touch.identity) << i;
        // The list of touches down still holds the finger in the very event that lifts it, so all
        // three events show the same single identity.
        EXPECT_EQ(std::vector<uint64_t> { touch.identity }, input[i].touchesDown) << i;
    }
    // The next press is a new touch.
    Mouse(SDL_MOUSEBUTTONDOWN, 1, 1);
    const std::vector<host::InputEvent> next = Touches(Poll());
    ASSERT_EQ(1U, next.size());
    EXPECT_NE(input[0].touch.identity, next[0].touch.identity);
    // Lifts the button again and polls, so no touch stays down for the tests that run after this
    // one in the same process.
    Mouse(SDL_MOUSEBUTTONUP, 1, 1);
    Poll();
}

// The desktop pointer with no button held hovers, also where a press let go; its leaving the
// window and the wheel's notches are events of their own.
TEST_F(InputEventsTest, ThePointerHoversLeavesAndScrollsWithoutAButton)
{
    Mouse(SDL_MOUSEMOTION, 5, 6);
    Wheel(2);
    // A flipped wheel reports its notches with the opposite sign, so 1 comes out as -1.
    Wheel(1, SDL_MOUSEWHEEL_FLIPPED);
    Wheel(0); // a sideways scroll
    Wheel(3, SDL_MOUSEWHEEL_NORMAL, SDL_TOUCH_MOUSEID);
    Mouse(SDL_MOUSEMOTION, 50, 60, 0, 0, SDL_TOUCH_MOUSEID);
    Mouse(SDL_MOUSEBUTTONDOWN, 7, 8);
    Mouse(SDL_MOUSEMOTION, 9, 10); // held: the finger moves
    // Gives two events: the touch ends at 11,12 and the pointer then hovers at the same place.
    Mouse(SDL_MOUSEBUTTONUP, 11, 12);
    SDL_Event leave = {};
    leave.type = SDL_WINDOWEVENT;
    leave.window.event = SDL_WINDOWEVENT_LEAVE;
    Push(leave);
    const std::vector<host::InputEvent> input = Poll();
    // Ten events were pushed. The sideways scroll and the two made from a finger vanish, which
    // leaves seven, and the release adds a hover, which makes eight. Wheel and leave events carry
    // no position, so theirs is 0,0.
    const struct
    {
        host::InputEvent::Kind kind;
        float x, y, wheel;
    } expected[] = {
        { host::InputEvent::kPointer, 5, 6, 0 },   { host::InputEvent::kWheel, 0, 0, 2 },
        { host::InputEvent::kWheel, 0, 0, -1 },    { host::InputEvent::kTouch, 7, 8, 0 },
        { host::InputEvent::kTouch, 9, 10, 0 },    { host::InputEvent::kTouch, 11, 12, 0 },
        { host::InputEvent::kPointer, 11, 12, 0 }, { host::InputEvent::kPointerLeft, 0, 0, 0 },
    };
    // Stops on a wrong count, because the loop indexes both lists by the same number.
    ASSERT_EQ(std::size(expected), input.size());
    for (size_t i = 0; i < input.size(); ++i)
    {
        EXPECT_EQ(expected[i].kind, input[i].kind) << i;
        EXPECT_EQ(expected[i].x, input[i].touch.x) << i;
        EXPECT_EQ(expected[i].y, input[i].touch.y) << i;
        EXPECT_EQ(expected[i].wheel, input[i].wheel) << i;
    }
}

TEST_F(InputEventsTest, FingersKeepTheirIdentityWhileDown)
{
    Finger(SDL_FINGERMOTION, 9, 0.5F, 0.5F); // went down before anyone listened
    // SDL's finger ID 0 is a valid finger, yet its touch must have an identity other than 0, so
    // the ID cannot be passed on unchanged.
    Finger(SDL_FINGERDOWN, 0, 0.25F, 0.5F);
    Finger(SDL_FINGERDOWN, 1, 0.75F, 0.5F);
    Finger(SDL_FINGERMOTION, 0, 0.5F, 0.5F);
    Finger(SDL_FINGERUP, 0, 0.5F, 0.5F);
    Finger(SDL_FINGERMOTION, 0, 0.1F, 0.1F); // lifted already
    const std::vector<host::InputEvent> input = Poll();
    // Of six events the first and the last are dropped, since each moves a finger that is not down
    // at that moment.
    ASSERT_EQ(4U, input.size());
    const uint64_t first = input[0].touch.identity, second = input[1].touch.identity;
    EXPECT_NE(0U, first);
    EXPECT_NE(first, second);
    EXPECT_EQ(std::vector<uint64_t> { first }, input[0].touchesDown);
    EXPECT_EQ((std::vector<uint64_t> { first, second }), input[1].touchesDown);
    EXPECT_EQ(host::kTouchEventMoved, input[2].touch.phase);
    EXPECT_EQ(first, input[2].touch.identity);
    // Without a window the coordinates stay as the window system gave them.
    EXPECT_EQ(0.5F, input[2].touch.x);
    // The finger went down at 0.25 and moved to 0.5. Both are exact in binary, so they can be
    // compared without a tolerance.
    EXPECT_EQ(0.25F, input[2].touch.previousX);
    EXPECT_EQ(host::kTouchEventEnded, input[3].touch.phase);
    // The lifted finger is still listed in its own ending event. It is gone from the next one,
    // where the second finger is alone.
    EXPECT_EQ((std::vector<uint64_t> { first, second }), input[3].touchesDown);
    // The second finger has stayed down since the previous poll and must still have the identity
    // it was given there.
    Finger(SDL_FINGERUP, 1, 0.75F, 0.5F);
    const std::vector<host::InputEvent> last = Poll();
    ASSERT_EQ(1U, last.size());
    EXPECT_EQ(std::vector<uint64_t> { second }, last[0].touchesDown);
}

TEST_F(InputEventsTest, KeysArriveInTheEnginesNumbering)
{
    // Letters and control characters keep their ASCII number, such as 97 for a. Keys without a
    // character have large codes in SDL, where the up arrow is 1073741906, and must be mapped to
    // small numbers, here 273.
    const struct
    {
        SDL_Keycode key;
        int code;
    } cases[] = {
        { SDLK_a, 97 },       { SDLK_SPACE, 32 }, { SDLK_RETURN, 13 },    { SDLK_ESCAPE, 27 },
        { SDLK_DELETE, 127 }, { SDLK_KP_5, 261 }, { SDLK_KP_ENTER, 271 }, { SDLK_UP, 273 },
        { SDLK_RIGHT, 275 },  { SDLK_LEFT, 276 }, { SDLK_F15, 296 },      { SDLK_LSHIFT, 304 },
        { SDLK_LCTRL, 306 },  { SDLK_LALT, 308 }, { SDLK_LGUI, 310 },     { SDLK_PAUSE, 19 },
    };
    for (const auto& c : cases)
    {
        Key(SDL_KEYDOWN, c.key);
        Key(SDL_KEYDOWN, c.key, 1); // held down: no new press
        Key(SDL_KEYUP, c.key);
        const std::vector<host::InputEvent> input = Poll();
        // Three events go in and two come out, the press and the release; the repeat in between is
        // swallowed.
        ASSERT_EQ(2U, input.size()) << c.key;
        EXPECT_EQ(host::InputEvent::kKey, input[0].kind);
        EXPECT_EQ(c.code, input[0].keyCode) << c.key;
        EXPECT_TRUE(input[0].down);
        EXPECT_EQ(c.code, input[1].keyCode) << c.key;
        EXPECT_FALSE(input[1].down);
    }
    // A key with no number in the engine gives no event at all, rather than one with a made-up
    // code.
    Key(SDL_KEYDOWN, SDLK_AUDIOPLAY);
    EXPECT_TRUE(Poll().empty());
}

TEST_F(InputEventsTest, TypedTextAndTheApplicationsEventsStayApart)
{
    SDL_Event text = {};
    text.type = SDL_TEXTINPUT;
    // In UTF-8 the two characters take three bytes and the terminator a fourth, well within the 32
    // that SDL's text field holds.
    strcpy(text.text.text, "é!");
    Push(text);
    SDL_Event quit = {};
    quit.type = SDL_QUIT;
    Push(quit);
    std::vector<host::ApplicationEvent> events;
    std::vector<host::InputEvent> input;
    // Called directly because Poll() would fail on the quit event. The two lists are separate, so
    // their contents carry no order relative to each other.
    host::PollApplicationEvents(events, input);
    EXPECT_EQ(std::vector<host::ApplicationEvent> { host::kWillTerminate }, events);
    ASSERT_EQ(1U, input.size());
    EXPECT_EQ(host::InputEvent::kText, input[0].kind);
    EXPECT_EQ("é!", input[0].text);
}

// The desktop's changes to the window, posted as its window manager sends them, come out of the
// queue as the application's events: a minimised window resigns being active as one without the
// focus does, and a restored one becomes active again.
TEST_F(InputEventsTest, TheWindowsFocusAndMinimisingMakeTheApplicationInactive)
{
    std::string error;
    // Each change reverses the state the one before it left, so four changes give four events,
    // alternating between inactive and active.
    for (host::WindowChange change :
         { host::kWindowFocusLost, host::kWindowFocusGained, host::kWindowMinimised, host::kWindowRestored })
        ASSERT_TRUE(host::PostWindowChange(change, error)) << error;
    std::vector<host::ApplicationEvent> events;
    std::vector<host::InputEvent> input;
    host::PollApplicationEvents(events, input);
    EXPECT_EQ(events, (std::vector<host::ApplicationEvent> { host::kWillResignActive, host::kDidBecomeActive,
                                                             host::kWillResignActive, host::kDidBecomeActive }));
    EXPECT_TRUE(input.empty());
}

// Headless, the queue starts for the desktop's change.
TEST(InputEvents, AWindowChangeStartsTheQueueHeadless)
{
    // A plain TEST, without the fixture, so nothing has started the queue for it. This also fails
    // if an earlier test left the subsystem running.
    ASSERT_FALSE(SDL_WasInit(SDL_INIT_EVENTS));
    std::string error;
    ASSERT_TRUE(host::PostWindowChange(host::kWindowFocusLost, error)) << error;
    std::vector<host::ApplicationEvent> events;
    std::vector<host::InputEvent> input;
    host::PollApplicationEvents(events, input);
    EXPECT_EQ(events, std::vector<host::ApplicationEvent> { host::kWillResignActive });
    // Posting the change started the subsystem and there is no TearDown here, so the test has to
    // stop it itself.
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

// A second start's request to come forward arrives as the application's event.
TEST_F(InputEventsTest, ASecondStartsRequestComesAsAnEventToComeForward)
{
    // Must come before the signal is raised, because the default action of SIGUSR1 ends the
    // process. raise() returns only after the handler has run on this thread, so the poll that
    // follows can count on the request being noted.
    host::CatchApplicationSignals();
    ASSERT_EQ(raise(SIGUSR1), 0);
    std::vector<host::ApplicationEvent> events;
    std::vector<host::InputEvent> input;
    host::PollApplicationEvents(events, input);
    EXPECT_EQ(events, std::vector<host::ApplicationEvent> { host::kComeForward });
    // Signal handlers belong to the whole process and outlive the test. Without the defaults, an
    // interrupt during later tests would still go to the application's handler and not end the
    // run.
    signal(SIGINT, SIG_DFL);
    signal(SIGTERM, SIG_DFL);
    signal(SIGUSR1, SIG_DFL);
}
