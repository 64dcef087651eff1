/*
 * Turns a script's text into steps and plays them, frame by frame, as input events and requests to
 * a PlayWorld. Parsing splits a line into words, finds its row in a table of forms and checks the
 * words against it. Advance then hands the current step to Play, which says whether the step is
 * done and whether the frame must end with it. What a step has begun, such as a finger down or a
 * shot asked for, lives in members between frames and is put back when the step completes. The
 * first failure is kept and stops the script for good.
 */
#include "Platform/Host/PlayScript.h"
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace host
{
    namespace
    {
        // The limit of an until step that names no seconds: until "ready" waits as long as until
        // "ready" 60.
        const double kUntilSeconds = 60;
        // A drag that ends on a text of the log crosses its line in this time, then stays.
        const double kStrokeSeconds = 0.25;
        // Above the window system's own touches, which count from 1.
        const uint64_t kFirstIdentity = uint64_t(1) << 40;

        // Whether a word was quoted is kept, because the forms depend on it: a quoted "until" is a
        // text, a bare one the keyword, and a quoted number is refused.
        struct Word
        {
            std::string text;
            bool quoted = false;
        };

        // Words apart by blanks, a quoted text one word; false on a quote left open.
        bool SplitWords(const std::string& line, std::vector<Word>& words)
        {
            size_t at = 0;
            while (at < line.size())
            {
                const char c = line[at];
                if (c == ' ' || c == '\t' || c == '\r')
                    ++at;
                else if (c == '#')
                    break;
                else if (c == '"')
                {
                    // There is no escape character, so a text cannot hold a quote, while a '#'
                    // inside the quotes is part of the text. Two quotes side by side give an empty
                    // quoted word.
                    const size_t end = line.find('"', at + 1);
                    if (end == std::string::npos)
                        return false;
                    words.push_back({ line.substr(at + 1, end - at - 1), true });
                    at = end + 1;
                }
                else
                {
                    // A quote or '#' ends a bare word as a blank does: tap 10 20#start gives the
                    // three words tap, 10 and 20. The character at the start is none of these, so
                    // the word is never empty and the loop moves on.
                    size_t end = line.find_first_of(" \t\r#\"", at);
                    if (end == std::string::npos)
                        end = line.size();
                    words.push_back({ line.substr(at, end - at), false });
                    at = end;
                }
            }
            return true;
        }

        bool ParseNumber(const Word& word, double& value)
        {
            if (word.quoted || word.text.empty())
                return false;
            char* end = nullptr;
            value = strtod(word.text.c_str(), &end);
            // The whole word must be the number: "1.5x" stops at the x and is refused. Words such
            // as "inf" and "nan", or a value too large for a double, get through strtod but not
            // through isfinite.
            return *end == 0 && std::isfinite(value);
        }

        // One row of the script's grammar. ParseForm checks a line against the counts and flags
        // here; walk, whose numbers are not all in front, has its words checked by ParseWalk and
        // uses just the name, kind and usage.
        struct Form
        {
            const char* name;
            PlayStep::Kind kind;
            const char* usage;
            int numbers; // leading numbers
            bool text; // then a quoted text
            bool optionalSeconds; // then seconds, which may be left out
        };

        // A new step needs a row here, a case in ParseForm, FormatPlayStep and Play, and its name
        // in the message of ParsePlayScript.
        const Form kForms[] = {
            { "wait", PlayStep::kWait, "wait SECONDS", 1, false, false },
            { "tap", PlayStep::kTap, "tap X Y", 2, false, false },
            { "hold", PlayStep::kHold, "hold X Y SECONDS [until \"TEXT\"]", 3, false, false },
            { "drag", PlayStep::kDrag, "drag X1 Y1 X2 Y2 SECONDS [until \"TEXT\"]", 5, false, false },
            { "walk", PlayStep::kWalk, "walk X Y \"OBJECT\" SECONDS until \"TEXT\"", 2, false, false },
            { "point", PlayStep::kPoint, "point X Y", 2, false, false },
            { "wheel", PlayStep::kWheel, "wheel NOTCHES", 1, false, false },
            { "leave", PlayStep::kLeave, "leave", 0, false, false },
            { "type", PlayStep::kType, "type \"TEXT\"", 0, true, false },
            { "key", PlayStep::kKey, "key return|escape|backspace", 0, false, false },
            { "until", PlayStep::kUntil, "until \"TEXT\" [SECONDS]", 0, true, true },
            { "shot", PlayStep::kShot, "shot NAME", 0, false, false },
            { "unfocus", PlayStep::kUnfocus, "unfocus", 0, false, false },
            { "focus", PlayStep::kFocus, "focus", 0, false, false },
            { "minimise", PlayStep::kMinimise, "minimise", 0, false, false },
            { "restore", PlayStep::kRestore, "restore", 0, false, false },
            { "pause", PlayStep::kPause, "pause SECONDS", 1, false, false },
        };

        struct NamedKey
        {
            const char* name;
            int code;
        };
        // Read in both directions: ParseForm goes from name to code, FormatPlayStep from code to
        // name.
        const NamedKey kKeys[] = { { "return", kKeyReturn }, { "escape", kKeyEscape }, { "backspace", kKeyBackspace } };

        int KeyCodeNamed(const std::string& name)
        {
            for (const NamedKey& key : kKeys)
                if (name == key.name)
                    return key.code;
            // Stands for "no such key", which ParseForm relies on, so no row of kKeys may have the
            // code 0.
            return 0;
        }

        // A number as a script writes it: no more digits than it has.
        std::string Number(double value)
        {
            char text[32];
            // Six significant digits at most: 2.50 comes out as 2.5 and 1234.5678 as 1234.57.
            snprintf(text, sizeof text, "%g", value);
            return text;
        }

        // A shot's name becomes a file name: letters, digits, '-' and '_' only.
        bool IsShotName(const std::string& name)
        {
            if (name.empty())
                return false;
            // The cast matters because isalnum is undefined for a negative char, which a byte of a
            // non-ASCII letter can be.
            for (char c : name)
                if (!(isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_'))
                    return false;
            return true;
        }

        // The words of a step of the table's order: leading numbers, a text, optional seconds.
        bool ParseForm(const Form& form, const std::vector<Word>& words, PlayStep& step)
        {
            const bool named = form.kind == PlayStep::kShot || form.kind == PlayStep::kKey;
            // The count of words without the optional ones, the step's name included. For hold 10
            // 20 3 it is 1 + 3 + 0 = 4, so in hold 10 20 3 until "done", six words, the keyword is
            // words[4] and the text words[5]. For until "done" 5 it is 1 + 0 + 1 = 2, and words[2]
            // is the seconds.
            const size_t fixed = 1 + form.numbers + (form.text || named ? 1 : 0);
            // A hold or a drag may end on a text of the log instead: hold X Y SECONDS until "TEXT".
            const bool holdUntil = (form.kind == PlayStep::kHold || form.kind == PlayStep::kDrag) &&
                                   words.size() == fixed + 2 && !words[fixed].quoted && words[fixed].text == "until" &&
                                   words[fixed + 1].quoted;
            // The count is settled before any word is read by index; each later check runs only
            // while fits holds, which keeps the indices inside the vector.
            bool fits = holdUntil || words.size() == fixed || (form.optionalSeconds && words.size() == fixed + 1);
            // Room for the largest count in kForms, the five of drag; a row with more needs a
            // larger array.
            double numbers[5] = {};
            for (int i = 0; fits && i < form.numbers; ++i)
                fits = ParseNumber(words[1 + i], numbers[i]);
            if (fits && form.text)
                fits = words[fixed - 1].quoted;
            if (fits && form.kind == PlayStep::kShot)
                fits = !words[1].quoted && IsShotName(words[1].text);
            if (fits && form.kind == PlayStep::kKey)
                fits = !words[1].quoted && KeyCodeNamed(words[1].text) != 0;
            double optional = kUntilSeconds;
            // Only a form with optional seconds gets here with one word more than fixed; otherwise
            // the default stays.
            if (fits && !holdUntil && words.size() == fixed + 1)
                fits = ParseNumber(words[fixed], optional);
            if (!fits)
                return false;
            switch (form.kind)
            {
            case PlayStep::kWait:
            case PlayStep::kPause: step.seconds = numbers[0]; break;
            case PlayStep::kHold:
                step.seconds = numbers[2];
                // Play tells the two kinds of hold apart by whether the text is empty. With a
                // text, the seconds are the longest wait for it instead of the length of the hold.
                if (holdUntil)
                    step.text = words[fixed + 1].text;
                [[fallthrough]];
            case PlayStep::kTap:
            case PlayStep::kPoint:
                step.x = float(numbers[0]);
                step.y = float(numbers[1]);
                break;
            case PlayStep::kWheel: step.notches = float(numbers[0]); break;
            // ParsePlayScript sends walk to ParseWalk, and the other steps of this group carry no
            // values.
            case PlayStep::kWalk:
            case PlayStep::kLeave:
            case PlayStep::kUnfocus:
            case PlayStep::kFocus:
            case PlayStep::kMinimise:
            case PlayStep::kRestore: break;
            case PlayStep::kKey: step.keyCode = KeyCodeNamed(words[1].text); break;
            case PlayStep::kDrag:
                step.x = float(numbers[0]);
                step.y = float(numbers[1]);
                step.toX = float(numbers[2]);
                step.toY = float(numbers[3]);
                step.seconds = numbers[4];
                if (holdUntil)
                    step.text = words[fixed + 1].text;
                break;
            // Falls through because until, type and shot all have their text as the last fixed
            // word, words[1].
            case PlayStep::kUntil: step.seconds = optional; [[fallthrough]];
            case PlayStep::kType:
            case PlayStep::kShot: step.text = words[fixed - 1].text; break;
            }
            return true;
        }

        // walk X Y "OBJECT" SECONDS until "TEXT", whose words stand apart from the other steps' order.
        bool ParseWalk(const std::vector<Word>& words, PlayStep& step)
        {
            double numbers[3] = {};
            // Seven words: the name, X, Y, the object, the seconds, the keyword and the text. The
            // count is tested first, so the indices after it are valid. The object may not be
            // empty, as it is what the walk looks for.
            if (words.size() != 7 || !ParseNumber(words[1], numbers[0]) || !ParseNumber(words[2], numbers[1]) ||
                !words[3].quoted || words[3].text.empty() || !ParseNumber(words[4], numbers[2]) || words[5].quoted ||
                words[5].text != "until" || !words[6].quoted)
                return false;
            step.x = float(numbers[0]);
            step.y = float(numbers[1]);
            step.object = words[3].text;
            step.seconds = numbers[2];
            step.text = words[6].text;
            return true;
        }
    }

    bool ParsePlayScript(const std::string& text, std::vector<PlayStep>& steps, std::string& error)
    {
        // After a false result the steps read before the bad line are still in here, so only a
        // true result means a whole script.
        steps.clear();
        std::istringstream lines(text);
        std::string line;
        // Blank and comment lines are counted too, so that the number in a parse error, and in a
        // failure during play, is the one an editor shows.
        for (int number = 1; std::getline(lines, line); ++number)
        {
            const std::string where = "line " + std::to_string(number) + ": ";
            std::vector<Word> words;
            if (!SplitWords(line, words))
            {
                error = where + "a quoted text is not closed";
                return false;
            }
            if (words.empty())
                continue;
            const Form* form = nullptr;
            for (const Form& candidate : kForms)
                if (!words[0].quoted && words[0].text == candidate.name)
                    form = &candidate;
            if (form == nullptr)
            {
                error = where + "no step \"" + words[0].text +
                        "\" (wait, tap, hold, drag, walk, point, wheel, leave, type, key, until, shot, unfocus, "
                        "focus, minimise, restore or pause)";
                return false;
            }
            PlayStep step;
            step.kind = form->kind;
            step.line = number;
            if (!(form->kind == PlayStep::kWalk ? ParseWalk(words, step) : ParseForm(*form, words, step)))
            {
                error = where + "takes the form " + form->usage;
                return false;
            }
            // Checked once for every form, since ParseNumber accepts a minus sign, which
            // coordinates and wheel notches may need.
            if (step.seconds < 0)
            {
                error = where + "seconds cannot be negative";
                return false;
            }
            steps.push_back(std::move(step));
        }
        if (steps.empty())
        {
            error = "no steps";
            return false;
        }
        return true;
    }

    // Gives a step back in the script's own form. An until step always shows its seconds, so one
    // written without them comes back with the default 60. A key code that kKeys does not hold
    // gives an empty string.
    std::string FormatPlayStep(const PlayStep& step)
    {
        const std::string at = Number(step.x) + " " + Number(step.y);
        const std::string until = step.text.empty() ? "" : " until \"" + step.text + "\"";
        switch (step.kind)
        {
        case PlayStep::kWait: return "wait " + Number(step.seconds);
        case PlayStep::kTap: return "tap " + at;
        case PlayStep::kHold: return "hold " + at + " " + Number(step.seconds) + until;
        case PlayStep::kDrag:
            return "drag " + at + " " + Number(step.toX) + " " + Number(step.toY) + " " + Number(step.seconds) + until;
        case PlayStep::kWalk: return "walk " + at + " \"" + step.object + "\" " + Number(step.seconds) + until;
        case PlayStep::kPoint: return "point " + at;
        case PlayStep::kWheel: return "wheel " + Number(step.notches);
        case PlayStep::kLeave: return "leave";
        case PlayStep::kType: return "type \"" + step.text + "\"";
        case PlayStep::kKey:
            for (const NamedKey& key : kKeys)
                if (key.code == step.keyCode)
                    return std::string("key ") + key.name;
            break;
        case PlayStep::kUntil: return "until \"" + step.text + "\" " + Number(step.seconds);
        case PlayStep::kShot: return "shot " + step.text;
        case PlayStep::kUnfocus: return "unfocus";
        case PlayStep::kFocus: return "focus";
        case PlayStep::kMinimise: return "minimise";
        case PlayStep::kRestore: return "restore";
        case PlayStep::kPause: return "pause " + Number(step.seconds);
        }
        return "";
    }

    PlayScript::PlayScript(std::vector<PlayStep> steps) : m_Steps(std::move(steps)), m_Identity(kFirstIdentity) {}

    // m_Next is an index and stays put, so a script that had finished goes on with the first step
    // added. Must not be called from within Advance, which holds a reference into m_Steps that the
    // insertion can invalidate.
    void PlayScript::Append(const std::vector<PlayStep>& steps)
    {
        m_Steps.insert(m_Steps.end(), steps.begin(), steps.end());
    }

    PlayScript::Progress PlayScript::Advance(double now, PlayWorld& world, std::vector<InputEvent>& input)
    {
        if (!m_Failure.empty())
            return kFailed;
        // Steps that finish without asking to yield share a frame. With wait 0, an until whose
        // text is already logged and then a tap, one call passes the first two and puts the finger
        // down.
        while (m_Next < m_Steps.size())
        {
            const PlayStep& step = m_Steps[m_Next];
            // A step's clock starts on the first frame that reaches it, so time spent in earlier
            // steps does not count towards its seconds.
            if (!m_Started)
            {
                m_Started = true;
                m_StepStart = now;
            }
            bool yield = false;
            const bool done = Play(step, now, world, input, yield);
            // Tested before done, because Play returns false both for a step that goes on and for
            // one that failed.
            if (!m_Failure.empty())
                return kFailed;
            if (done)
            {
                ++m_Next;
                m_Started = false;
            }
            // A finished step that yields ends the frame, so its events are delivered before the
            // next step adds its own. If it was the last step, the script is finished on this same
            // call.
            if (!done || yield)
                return m_Next < m_Steps.size() ? kPlaying : kFinished;
        }
        return kFinished;
    }

    bool PlayScript::Play(const PlayStep& step, double now, PlayWorld& world, std::vector<InputEvent>& input,
                          bool& yield)
    {
        const double elapsed = now - m_StepStart;
        switch (step.kind)
        {
        case PlayStep::kWait: return elapsed >= step.seconds;
        case PlayStep::kTap:
        case PlayStep::kHold:
            yield = true;
            // The touch begins on one frame and can end on the next at the earliest, so even a tap
            // spans two calls.
            if (!m_FingerDown)
            {
                Touch(kTouchEventBegan, step.x, step.y, now, input);
                return false;
            }
            if (step.kind == PlayStep::kHold && !step.text.empty())
            {
                // The log is asked before the time is compared, so a text printed by the last
                // frame within reach still counts, even if that frame came late.
                if (!world.TakeLogged(step.text))
                    return elapsed > step.seconds ? Fail(step, NotPrinted(step)) : false;
            }
            else if (elapsed < step.seconds)
                return false;
            Touch(kTouchEventEnded, step.x, step.y, now, input);
            return true;
        case PlayStep::kDrag: {
            yield = true;
            if (!m_FingerDown)
            {
                Touch(kTouchEventBegan, step.x, step.y, now, input);
                return false;
            }
            const bool untilText = !step.text.empty();
            // Exact comparison works because the coordinates are stored unrounded on the frame
            // that reaches the end. The lift therefore comes at least one frame after the last
            // move.
            const bool arrived = m_LastX == step.toX && m_LastY == step.toY;
            if (arrived)
            {
                // Kept at the line's end until the log prints the text.
                if (untilText && !world.TakeLogged(step.text))
                    return elapsed > step.seconds ? Fail(step, NotPrinted(step)) : false;
                Touch(kTouchEventEnded, step.toX, step.toY, now, input);
                return true;
            }
            // For drag 0 0 100 0 2, half a second in, t is 0.5 / 2 = 0.25 and the finger is at x
            // 25. With an until text the stroke takes 0.25 seconds, so t is capped at 1, the
            // finger is at 100 and the 2 seconds limit the wait for the text.
            const double stroke = untilText ? kStrokeSeconds : step.seconds;
            // Zero seconds would divide by zero; the finger goes straight to the end instead.
            const double t = stroke > 0 ? std::min(1.0, elapsed / stroke) : 1.0;
            Touch(kTouchEventMoved, float(step.x + (step.toX - step.x) * t), float(step.y + (step.toY - step.y) * t),
                  now, input);
            // The interpolated position may miss the target by a rounding error, and the drag
            // would then never count as arrived.
            if (t >= 1.0)
            {
                m_LastX = step.toX;
                m_LastY = step.toY;
            }
            return false;
        }
        case PlayStep::kWalk: yield = true; return Walk(step, now, world, input);
        case PlayStep::kPoint:
        case PlayStep::kWheel:
        case PlayStep::kLeave: {
            InputEvent event;
            event.kind = step.kind == PlayStep::kPoint   ? InputEvent::kPointer
                         : step.kind == PlayStep::kWheel ? InputEvent::kWheel
                                                         : InputEvent::kPointerLeft;
            event.touch.x = step.x;
            event.touch.y = step.y;
            event.wheel = step.notches;
            input.push_back(std::move(event));
            yield = true;
            return true;
        }
        case PlayStep::kType: {
            InputEvent event;
            event.kind = InputEvent::kText;
            event.text = step.text;
            input.push_back(std::move(event));
            yield = true;
            return true;
        }
        case PlayStep::kKey: {
            // Down on one frame, up on the next, as a finger on a key.
            InputEvent event;
            event.kind = InputEvent::kKey;
            event.keyCode = step.keyCode;
            // The first call finds m_KeyDown false, sends the press and returns false; the second
            // sends the release and returns true, leaving the flag ready for the next key step.
            event.down = !m_KeyDown;
            input.push_back(std::move(event));
            m_KeyDown = !m_KeyDown;
            yield = true;
            return !m_KeyDown;
        }
        // Does not yield, so the step after it starts on the very frame the text is found.
        case PlayStep::kUntil:
            if (world.TakeLogged(step.text))
                return true;
            if (elapsed > step.seconds)
                return Fail(step, NotPrinted(step));
            return false;
        case PlayStep::kShot: {
            // The request goes out once; the calls on later frames only ask whether it has
            // finished.
            if (!m_ShotRequested)
            {
                m_ShotRequested = true;
                world.RequestShot(step.text);
                yield = true;
                return false;
            }
            bool written = false;
            if (world.IsShotFinished(written))
            {
                // Cleared before the result is looked at, so that the next shot step makes a
                // request of its own.
                m_ShotRequested = false;
                return written || Fail(step, "the shot " + step.text + " was not written");
            }
            if (elapsed > kShotSeconds)
                return Fail(step, "the shot " + step.text + " was not taken");
            return false;
        }
        case PlayStep::kUnfocus: yield = true; return ChangeWindow(step, world, { kWindowFocusLost });
        case PlayStep::kFocus: yield = true; return ChangeWindow(step, world, { kWindowFocusGained });
        // As a window manager does: the window minimised loses the focus, restored it gets it.
        case PlayStep::kMinimise:
            yield = true;
            return ChangeWindow(step, world, { kWindowMinimised, kWindowFocusLost });
        case PlayStep::kRestore:
            yield = true;
            return ChangeWindow(step, world, { kWindowRestored, kWindowFocusGained });
        case PlayStep::kPause: yield = true; return Pause(step, now, world);
        }
        return true;
    }

    bool PlayScript::ChangeWindow(const PlayStep& step, PlayWorld& world, std::initializer_list<WindowChange> changes)
    {
        // Sent in the order given, stopping at the first one refused; those already sent are not
        // taken back.
        for (WindowChange change : changes)
        {
            std::string error;
            if (!world.ChangeWindow(change, error))
                return Fail(step, "the window system took no event: " + error);
        }
        return true;
    }

    // The pause counts from the frame on which the application is paused, not from the event sent.
    bool PlayScript::Pause(const PlayStep& step, double now, PlayWorld& world)
    {
        if (!m_FocusLeft)
        {
            m_FocusLeft = true;
            // The result can be dropped: a refusal is recorded in m_Failure, which Advance looks
            // at as soon as Play returns.
            ChangeWindow(step, world, { kWindowFocusLost });
            return false;
        }
        // Negative means the application has not been seen paused yet, so the clock behind now
        // must not run below zero.
        if (m_PausedSince < 0)
        {
            if (!world.IsApplicationPaused())
                return now - m_StepStart > kPauseStartSeconds ? Fail(step, "the application did not pause") : false;
            m_PausedSince = now;
        }
        // With pause 3, focus lost at 10.0 and the application seen paused at 10.2, the focus
        // comes back on the first frame at or after 13.2.
        if (now - m_PausedSince < step.seconds)
            return false;
        // Both are reset before the focus returns, or a later pause step would skip sending its
        // own loss of focus.
        m_FocusLeft = false;
        m_PausedSince = -1;
        return ChangeWindow(step, world, { kWindowFocusGained });
    }

    // Steered anew each frame, so that it reaches a thing that moves, lands late or lies beyond a
    // turn, whatever the frame rate; it stands while the thing is not to be seen.
    bool PlayScript::Walk(const PlayStep& step, double now, PlayWorld& world, std::vector<InputEvent>& input)
    {
        if (!m_FingerDown)
        {
            Touch(kTouchEventBegan, step.x, step.y, now, input);
            return false;
        }
        if (world.TakeLogged(step.text))
        {
            // Lifted where the finger is now, which is usually away from the point where it went
            // down.
            Touch(kTouchEventEnded, m_LastX, m_LastY, now, input);
            return true;
        }
        if (now - m_StepStart > step.seconds)
            return Fail(step, NotPrinted(step));
        float dx = 0, dy = 0;
        // Each frame starts again from the point of the first touch, so with no direction to
        // follow the finger goes back there.
        float x = step.x, y = step.y;
        if (world.FindWalkDirection(step.object, dx, dy))
        {
            // Only the direction counts, not the distance: for dx 3 and dy 4 the length is 5, and
            // the finger lies 0.6 of kWalkReach across and 0.8 down the y axis. A length of zero
            // leaves it at the centre and avoids the division.
            const float length = std::hypot(dx, dy);
            if (length > 0)
            {
                x += kWalkReach * dx / length;
                y += kWalkReach * dy / length;
            }
        }
        // A finger already in place sends no event, so a steady walk does not fill the input with
        // moves.
        if (x != m_LastX || y != m_LastY)
            Touch(kTouchEventMoved, x, y, now, input);
        return false;
    }

    void PlayScript::Touch(int phase, float x, float y, double now, std::vector<InputEvent>& input)
    {
        if (phase == kTouchEventBegan)
        {
            // Each touch has an identity of its own, the first being kFirstIdentity + 1. Setting
            // the last position here makes a new touch report its own point as the previous one.
            ++m_Identity;
            m_LastX = x;
            m_LastY = y;
        }
        InputEvent event;
        event.kind = InputEvent::kTouch;
        event.touch.identity = m_Identity;
        event.touch.phase = phase;
        event.touch.x = x;
        event.touch.y = y;
        event.touch.previousX = m_LastX;
        event.touch.previousY = m_LastY;
        event.touch.timestamp = now;
        // An ending touch is still among those reported.
        event.touchesDown.push_back(m_Identity);
        input.push_back(std::move(event));
        // Stored only after the event has taken the old values as its previous position.
        m_LastX = x;
        m_LastY = y;
        m_FingerDown = phase != kTouchEventEnded;
    }

    std::string PlayScript::NotPrinted(const PlayStep& step)
    {
        // Rounded up to whole seconds, so a limit of 2.25 reads as 3 s and one of 0.5 does not
        // read as 0.
        return "the log did not print \"" + step.text + "\" within " + std::to_string(int(std::ceil(step.seconds))) +
               " s";
    }

    bool PlayScript::Fail(const PlayStep& step, const std::string& what)
    {
        m_Failure = "line " + std::to_string(step.line) + ": " + what;
        // Always false, so that a step can return the call itself as "not done".
        return false;
    }
}
