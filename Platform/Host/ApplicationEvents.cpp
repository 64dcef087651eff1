/*
 * Drains the SDL event queue and the flags left by signal handlers into two lists, one of
 * application events and one of input events. Each list keeps its own arrival order, but the order
 * between an entry of one and an entry of the other is lost. Fingers and the left mouse button
 * pass through one tracker that lives across polls, so a press taken in one poll is matched with
 * its move or release in a later one. Window changes can also be pushed into the same queue, and
 * then take the same path as those of the desktop.
 */
#include "Platform/Host/ApplicationEvents.h"
#include "Platform/Host/MainScreen.h"
#include "Platform/Host/SdlLibrary.h"
#include <algorithm>
#include <csignal>
#include <map>
#include <utility>

namespace host
{
    namespace
    {
        // A signal handler may interrupt any instruction, so it does no more than set a flag of
        // the type the language allows for this; the vectors are touched only in
        // PollApplicationEvents. Several signals of one kind before a poll collapse into one
        // event.
        volatile sig_atomic_t s_TerminationRequested = 0;
        volatile sig_atomic_t s_ComeForwardRequested = 0;

        void OnTerminationSignal(int) { s_TerminationRequested = 1; }
        void OnComeForwardSignal(int) { s_ComeForwardRequested = 1; }

        // Nothing here remembers the active state: a window that loses the focus and is also
        // minimised can yield kWillResignActive twice in a row, and the receiver has to bear that.
        // Window events without a case are dropped.
        void TranslateWindowEvent(const SDL_WindowEvent& event, std::vector<ApplicationEvent>& events,
                                  std::vector<InputEvent>& input)
        {
            switch (event.event)
            {
            case SDL_WINDOWEVENT_LEAVE: {
                InputEvent left;
                left.kind = InputEvent::kPointerLeft;
                input.push_back(std::move(left));
                break;
            }
            // A minimised window runs no frames, even where the desktop leaves it the focus.
            case SDL_WINDOWEVENT_FOCUS_LOST:
            case SDL_WINDOWEVENT_MINIMIZED: events.push_back(kWillResignActive); break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
            case SDL_WINDOWEVENT_RESTORED: events.push_back(kDidBecomeActive); break;
            default: break;
            }
        }

        // The keys that are not characters, in the engine's numbering.
        const std::pair<SDL_Keycode, int> kKeyCodes[] = {
            { SDLK_KP_0, 256 },        { SDLK_KP_1, 257 },         { SDLK_KP_2, 258 },        { SDLK_KP_3, 259 },
            { SDLK_KP_4, 260 },        { SDLK_KP_5, 261 },         { SDLK_KP_6, 262 },        { SDLK_KP_7, 263 },
            { SDLK_KP_8, 264 },        { SDLK_KP_9, 265 },         { SDLK_KP_PERIOD, 266 },   { SDLK_KP_DIVIDE, 267 },
            { SDLK_KP_MULTIPLY, 268 }, { SDLK_KP_MINUS, 269 },     { SDLK_KP_PLUS, 270 },     { SDLK_KP_ENTER, 271 },
            { SDLK_KP_EQUALS, 272 },   { SDLK_UP, 273 },           { SDLK_DOWN, 274 },        { SDLK_RIGHT, 275 },
            { SDLK_LEFT, 276 },        { SDLK_INSERT, 277 },       { SDLK_HOME, 278 },        { SDLK_END, 279 },
            { SDLK_PAGEUP, 280 },      { SDLK_PAGEDOWN, 281 },     { SDLK_F1, 282 },          { SDLK_F2, 283 },
            { SDLK_F3, 284 },          { SDLK_F4, 285 },           { SDLK_F5, 286 },          { SDLK_F6, 287 },
            { SDLK_F7, 288 },          { SDLK_F8, 289 },           { SDLK_F9, 290 },          { SDLK_F10, 291 },
            { SDLK_F11, 292 },         { SDLK_F12, 293 },          { SDLK_F13, 294 },         { SDLK_F14, 295 },
            { SDLK_F15, 296 },         { SDLK_NUMLOCKCLEAR, 300 }, { SDLK_CAPSLOCK, 301 },    { SDLK_SCROLLLOCK, 302 },
            { SDLK_RSHIFT, 303 },      { SDLK_LSHIFT, 304 },       { SDLK_RCTRL, 305 },       { SDLK_LCTRL, 306 },
            { SDLK_RALT, 307 },        { SDLK_LALT, 308 },         { SDLK_RGUI, 309 },        { SDLK_LGUI, 310 },
            { SDLK_MODE, 313 },        { SDLK_HELP, 315 },         { SDLK_PRINTSCREEN, 316 }, { SDLK_SYSREQ, 317 },
            { SDLK_PAUSE, 19 },        { SDLK_MENU, 319 },         { SDLK_POWER, 320 },       { SDLK_UNDO, 322 },
        };

        // 0 for a key the engine has no code for.
        int EngineKeyCode(SDL_Keycode key)
        {
            // Keycodes in the ASCII range already are the engine's codes, so the A key gives 97,
            // the lower-case letter, whatever the shift state. The table's SDL codes mostly lie
            // far above this range; a key such as é, 233, is in neither and gives 0.
            if (key > 0 && key < 128)
                return key;
            for (const auto& [sdl, code] : kKeyCodes)
                if (sdl == key)
                    return code;
            return 0;
        }

        // A touch in progress: its identity, and the position last reported, kept in window
        // coordinates before the division by scale.
        struct Finger
        {
            uint64_t identity;
            float x, y;
        };

        // The touches the window system reports, by device and finger, and the mouse as a finger.
        class TouchTracker
        {
        public:
            // Inside the class this method's name hides the struct's, which is why the struct is
            // written host::Finger here.
            void Finger(const SDL_TouchFingerEvent& event, std::vector<InputEvent>& input)
            {
                // A finger id is distinct only within its device, so both ids make the key.
                const auto key = std::make_pair(int64_t(event.touchId), int64_t(event.fingerId));
                // SDL gives finger positions as fractions of the window, hence the multiplication
                // by its size. In a window 960 wide with scale 2, x = 0.5 becomes 480 and is
                // reported as 240. The ones set here stand when the window is gone.
                float width = 1, height = 1, scale = 1;
                WindowMetrics(event.windowID, width, height, scale);
                const int phase = event.type == SDL_FINGERDOWN ? kTouchEventBegan
                                  : event.type == SDL_FINGERUP ? kTouchEventEnded
                                                               : kTouchEventMoved;
                auto found = m_Fingers.find(key);
                if (found == m_Fingers.end())
                {
                    if (phase != kTouchEventBegan)
                        return; // a finger that went down before we listened
                    // The finger starts at the event's own position, so the first report has equal
                    // previous and current coordinates.
                    found = m_Fingers.emplace(key, host::Finger { NextIdentity(), event.x * width, event.y * height })
                                .first;
                }
                Report(found->second, phase, event.x * width, event.y * height, 1, event.timestamp, scale, input);
                // Erased only after the report, so that the ending touch is still listed in its
                // own event's touchesDown.
                if (phase == kTouchEventEnded)
                    m_Fingers.erase(found);
            }

            void MouseButton(const SDL_MouseButtonEvent& event, std::vector<InputEvent>& input)
            {
                // SDL also makes mouse events out of touches; taking them here would report the
                // same finger twice. With a touch device present the mouse never becomes a finger.
                if (event.button != SDL_BUTTON_LEFT || event.which == SDL_TOUCH_MOUSEID ||
                    OpenedSdlLibrary().GetNumTouchDevices() > 0)
                    return;
                const bool down = event.type == SDL_MOUSEBUTTONDOWN;
                // Keeps began and ended in pairs: a second press, or a release whose press was
                // never taken, is ignored.
                if (down == m_MouseDown)
                    return;
                float width, height, scale = 1;
                WindowMetrics(event.windowID, width, height, scale);
                // Each press is a new touch with a new identity; a double click differs from two
                // single ones only by the click count passed on as taps.
                if (down)
                    m_Mouse = host::Finger { NextIdentity(), float(event.x), float(event.y) };
                m_MouseDown = down;
                Report(m_Mouse, down ? kTouchEventBegan : kTouchEventEnded, float(event.x), float(event.y),
                       event.clicks, event.timestamp, scale, input);
                // Let go, the pointer hovers where the finger ended.
                if (!down)
                    Pointer(float(event.x) / scale, float(event.y) / scale, input);
            }

            // The held state decides the kind of event: a drag moves the touch begun by
            // MouseButton, anything else is hovering. Where a touch device keeps MouseButton from
            // taking presses, motion therefore stays hovering even with the button down.
            void MouseMotion(const SDL_MouseMotionEvent& event, std::vector<InputEvent>& input)
            {
                if (event.which == SDL_TOUCH_MOUSEID)
                    return;
                float width, height, scale = 1;
                WindowMetrics(event.windowID, width, height, scale);
                if (!m_MouseDown)
                    Pointer(float(event.x) / scale, float(event.y) / scale, input);
                else
                    Report(m_Mouse, kTouchEventMoved, float(event.x), float(event.y), 1, event.timestamp, scale, input);
            }

            void MouseWheel(const SDL_MouseWheelEvent& event, std::vector<InputEvent>& input)
            {
                // Purely horizontal scrolling has y = 0 and gives no event.
                if (event.which == SDL_TOUCH_MOUSEID || event.y == 0)
                    return;
                InputEvent wheel;
                wheel.kind = InputEvent::kWheel;
                // Undoes the reversal of a flipped wheel, so the sign means the same direction on
                // every desktop: a flipped -2 is reported as 2.
                wheel.wheel = float(event.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.y : event.y);
                input.push_back(std::move(wheel));
            }

            // Takes coordinates already divided by the scale, unlike Report, which divides them
            // itself.
            static void Pointer(float x, float y, std::vector<InputEvent>& input)
            {
                InputEvent pointer;
                pointer.kind = InputEvent::kPointer;
                pointer.touch.x = x;
                pointer.touch.y = y;
                input.push_back(std::move(pointer));
            }

        private:
            // Mouse and fingers draw from one counter, so their identities never clash. The first
            // is 1, which leaves 0 for a mouse that has not been pressed yet.
            uint64_t NextIdentity() { return ++m_LastIdentity; }

            // The window shows the main screen, turned as the view is: its coordinates per point of
            // the screen's longer side. A window that no longer exists keeps the finger's
            // coordinates as they came.
            static void WindowMetrics(uint32_t windowID, float& width, float& height, float& scale)
            {
                SDL_Window* window = OpenedSdlLibrary().GetWindowFromID(windowID);
                if (window == nullptr)
                    return;
                int w = 0, h = 0;
                OpenedSdlLibrary().GetWindowSize(window, &w, &h);
                width = float(w);
                height = float(h);
                const float longest = float(std::max(w, h));
                // Using the longer side makes the scale independent of the orientation: with a
                // main screen height of 480, windows of 640 by 960 and 960 by 640 both give 2. A
                // window of no size gets 1, which avoids a division by zero.
                scale = longest > 0 ? longest / GetMainScreen().height : 1.0F;
            }

            // Takes window coordinates and writes points, the previous position coming from the
            // finger's last report. The finger is held by reference because its position is
            // updated here.
            void Report(host::Finger& finger, int phase, float x, float y, int taps, uint32_t milliseconds, float scale,
                        std::vector<InputEvent>& input)
            {
                InputEvent event;
                event.kind = InputEvent::kTouch;
                event.touch.identity = finger.identity;
                event.touch.phase = phase;
                event.touch.x = x / scale;
                event.touch.y = y / scale;
                event.touch.previousX = finger.x / scale;
                event.touch.previousY = finger.y / scale;
                event.touch.tapCount = std::max(taps, 1);
                // SDL counts milliseconds, the event seconds: 1500 becomes 1.5.
                event.touch.timestamp = milliseconds / 1000.0;
                for (const auto& [key, held] : m_Fingers)
                    event.touchesDown.push_back(held.identity);
                // On release m_MouseDown is already false, so the identity comparison is what
                // keeps the ending mouse touch in the list, as the late erase does for fingers.
                // During a finger's event the mouse is listed only while held.
                if (m_MouseDown || finger.identity == m_Mouse.identity)
                    event.touchesDown.push_back(m_Mouse.identity);
                // Stored only after the previous position was read: a move from 100 to 110 reports
                // 100 as previous, and leaves 110 for the next one.
                finger.x = x;
                finger.y = y;
                input.push_back(std::move(event));
            }

            std::map<std::pair<int64_t, int64_t>, host::Finger> m_Fingers;
            host::Finger m_Mouse = { 0, 0, 0 };
            bool m_MouseDown = false;
            uint64_t m_LastIdentity = 0;
        };

        TouchTracker s_Touches;

        void TranslateKey(const SDL_KeyboardEvent& event, std::vector<InputEvent>& input)
        {
            const int code = EngineKeyCode(event.keysym.sym);
            // Auto-repeat is dropped, so a held key gives a single down and later its up.
            // Characters arrive separately as kText, even for keys that have no code here.
            if (code == 0 || event.repeat != 0)
                return;
            InputEvent key;
            key.kind = InputEvent::kKey;
            key.keyCode = code;
            key.down = event.type == SDL_KEYDOWN;
            input.push_back(std::move(key));
        }
    }

    void CatchApplicationSignals()
    {
        signal(SIGINT, &OnTerminationSignal);
        signal(SIGTERM, &OnTerminationSignal);
        signal(SIGUSR1, &OnComeForwardSignal);
    }

    void PollApplicationEvents(std::vector<ApplicationEvent>& events, std::vector<InputEvent>& input)
    {
        // Uses SDL only if something else has already loaded it and started its events; polling
        // never opens the library. The signals below are delivered either way.
        if (const SdlLibrary* sdl = GetLoadedSdlLibrary(); sdl != nullptr && sdl->WasInit(SDL_INIT_EVENTS))
        {
            SDL_Event event;
            // The switch is the loop's whole body, so a break ends only the handling of one event
            // and the queue is read until empty.
            while (sdl->PollEvent(&event))
                switch (event.type)
                {
                case SDL_QUIT: events.push_back(kWillTerminate); break;
                case SDL_WINDOWEVENT: TranslateWindowEvent(event.window, events, input); break;
                case SDL_FINGERDOWN:
                case SDL_FINGERMOTION:
                case SDL_FINGERUP: s_Touches.Finger(event.tfinger, input); break;
                case SDL_MOUSEBUTTONDOWN:
                case SDL_MOUSEBUTTONUP: s_Touches.MouseButton(event.button, input); break;
                case SDL_MOUSEMOTION: s_Touches.MouseMotion(event.motion, input); break;
                case SDL_MOUSEWHEEL: s_Touches.MouseWheel(event.wheel, input); break;
                case SDL_KEYDOWN:
                case SDL_KEYUP: TranslateKey(event.key, input); break;
                case SDL_TEXTINPUT: {
                    InputEvent text;
                    text.kind = InputEvent::kText;
                    text.text = event.text.text;
                    input.push_back(std::move(text));
                    break;
                }
                default: break;
                }
        }
        if (s_ComeForwardRequested)
        {
            // Cleared before the event is pushed, so that a signal arriving after this line stays
            // set for the next poll. Signal events follow the window system's in the list,
            // whenever they came.
            s_ComeForwardRequested = 0;
            events.push_back(kComeForward);
        }
        if (s_TerminationRequested)
        {
            s_TerminationRequested = 0;
            events.push_back(kWillTerminate);
        }
    }

    bool PostWindowChange(WindowChange change, std::string& error)
    {
        const SdlLibrary* sdl = OpenSdlLibrary(error);
        if (sdl == nullptr)
            return false;
        if (!sdl->WasInit(SDL_INIT_EVENTS) && sdl->InitSubSystem(SDL_INIT_EVENTS) != 0)
        {
            error = sdl->GetError();
            return false;
        }
        // Zeroed, so a change outside the cases below would go out as SDL's empty window event,
        // which TranslateWindowEvent ignores.
        SDL_Event event = {};
        event.type = SDL_WINDOWEVENT;
        event.window.timestamp = sdl->GetTicks();
        switch (change)
        {
        case kWindowFocusLost: event.window.event = SDL_WINDOWEVENT_FOCUS_LOST; break;
        case kWindowFocusGained: event.window.event = SDL_WINDOWEVENT_FOCUS_GAINED; break;
        case kWindowMinimised: event.window.event = SDL_WINDOWEVENT_MINIMIZED; break;
        case kWindowRestored: event.window.event = SDL_WINDOWEVENT_RESTORED; break;
        }
        // SDL copies the event into its queue, so the local may go. It answers 1 when queued, 0
        // when filtered out and a negative number on failure; only the last leaves a reason in
        // GetError.
        const int pushed = sdl->PushEvent(&event);
        if (pushed != 1)
        {
            error = pushed == 0 ? "an event filter dropped it" : sdl->GetError();
            return false;
        }
        return true;
    }
}
