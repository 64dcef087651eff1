/*
 * Turns a seed, a move number and a description of the screen into one move's steps. Next updates
 * the counters that outlive a move, then hands the screen to one of three planners: a running
 * back-key probe comes first, then the way home or out of a lingering dialog, then random
 * wandering. The planners judge an earlier move by the screen that the following call brings, so
 * Next must be called once per move with a fresh screen. The first failure is kept, and from then
 * on moves come back empty.
 */
#include "Platform/Host/Monkey.h"
#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

namespace host
{
    namespace
    {
        // What a person types into a field: nothing, blanks, a name, too long a name, other
        // scripts, emoji (joined and with variation selectors) and markup. No quote or line break,
        // which a play script's line cannot hold.
        const char* const kTexts[] = {
            "",
            "   ",
            "Kael",
            "ab",
            "x",
            "Morvask12345",
            "Thirteen Char",
            "AVeryLongNameThatNoFieldTakesAVeryLongNameThatNoFieldTakesAVeryLongNameThatNoFieldTakes"
            "AVeryLongNameThatNoFieldTakesAVeryLongNameThatNoFieldTakesAVeryLongNameThatNoFieldTakes",
            "\xC3\x86r\xC3\xB8sk\xC3\xB8"
            "bing",
            "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82",
            "\xE5\x90\x8D\xE5\x89\x8D\xE3\x83\x86\xE3\x82\xB9\xE3\x83\x88",
            "\xED\x95\x9C\xEA\xB5\xAD\xEC\x96\xB4",
            "\xF0\x9F\x98\x80",
            "\xF0\x9F\x97\xA1\xEF\xB8\x8F\xF0\x9F\x9B\xA1\xEF\xB8\x8F",
            "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7",
            "<b>bold</b>",
            "%s%d{0}",
            "'; --",
            "back\\slash",
        };

        // Words of a control's name that lead back: a person going home looks for these.
        const char* const kWayBackWords[] = { "back", "close", "cancel", "ok",    "home",  "exit",
                                              "no",   "done",  "quit",   "pause", "leave", "confirm" };

        // Compares whole words, split at anything that is not a letter and lowercased: "Close_2"
        // matches through "close", while "Book" does not match "ok" and "CloseButton" is the
        // single word "closebutton".
        bool LeadsBack(const std::string& name)
        {
            std::string word;
            for (size_t i = 0; i <= name.size(); ++i)
            {
                // One blank past the end closes the last word, so a name ending in a letter is
                // compared too.
                const char c = i < name.size() ? name[i] : ' ';
                // The cast matters: the character functions are undefined for negative values,
                // which the bytes of a UTF-8 name can be where char is signed.
                if (isalpha(static_cast<unsigned char>(c)))
                    word += char(tolower(static_cast<unsigned char>(c)));
                else
                {
                    for (const char* back : kWayBackWords)
                        if (word == back)
                            return true;
                    word.clear();
                }
            }
            return false;
        }

        PlayStep Step(PlayStep::Kind kind, float x = 0, float y = 0, double seconds = 0)
        {
            PlayStep step;
            step.kind = kind;
            step.x = x;
            step.y = y;
            step.seconds = seconds;
            return step;
        }

        // The back key, and the time a screen takes to answer it.
        MonkeyMove BackKey(const std::string& what)
        {
            PlayStep key = Step(PlayStep::kKey);
            key.keyCode = kKeyEscape;
            MonkeyMove move;
            move.what = what;
            move.steps = { key, Step(PlayStep::kWait, 0, 0, 0.6) };
            return move;
        }

        // A number of a script kept to a tenth, as a person's finger is no finer.
        float Tenth(double value) { return float(std::round(value * 10) / 10); }
        // Seconds keep two decimals: 0.756 becomes 0.76.
        double Hundredth(double value) { return std::round(value * 100) / 100; }
    }

    // The move's numbers: splitmix64 over the seed and the move's number, the same on every system.
    class Monkey::Draw
    {
    public:
        // A new generator is made for each move, so a branch that draws more numbers than another
        // does not shift the moves after it.
        Draw(uint64_t seed, int move) : m_State(seed * 0x9E3779B97F4A7C15ULL + uint64_t(move) * 0xBF58476D1CE4E5B9ULL)
        {
        }

        uint64_t Bits()
        {
            // Unsigned arithmetic wraps by definition, which the mixing relies on.
            uint64_t z = (m_State += 0x9E3779B97F4A7C15ULL);
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
            return z ^ (z >> 31);
        }
        // In [0, 1).
        double Unit() { return double(Bits() >> 11) / double(uint64_t(1) << 53); }
        // Reaches low but not high, apart from rounding, as Unit stays below 1.
        double Between(double low, double high) { return low + (high - low) * Unit(); }
        // A count of zero gives 0 without drawing, so the result is an index only when the caller
        // knows the list has entries.
        size_t Below(size_t count) { return count == 0 ? 0 : size_t(Bits() % count); }

    private:
        uint64_t m_State;
    };

    Monkey::Monkey(uint64_t seed, int firstMove) : m_Seed(seed), m_Move(firstMove) {}

    // Setting the failure is what stops the monkey: Next tests it at the start of each later call.
    std::string Monkey::Fail(const std::string& what)
    {
        m_Failure = what;
        return what;
    }

    MonkeyMove Monkey::Next(const MonkeyScreen& screen)
    {
        // The generator takes the number before it is advanced; from the next line on, GetMove
        // names the move being made. The number advances even after a failure.
        Draw draw(m_Seed, m_Move);
        ++m_Move;
        if (!m_Failure.empty())
            return {};
        // Stays set once home was seen. Until then neither the attempts to go home nor the menu
        // probes start, since home may not be reachable yet, at a first-run screen for example.
        m_HomeSeen = m_HomeSeen || screen.home;
        // Counts moves in a row with some dialog up. One dialog replacing another does not restart
        // it; only a screen without a dialog does.
        m_ModalMoves = screen.modal ? m_ModalMoves + 1 : 0;
        m_ModalTaps = screen.modal ? m_ModalTaps : 0;
        // Tested at multiples of 60 only: a monkey that is home at move 120 is next sent home at
        // 180 at the earliest. An attempt falling due during a probe keeps its full count until
        // the probe ends, as only Homeward lowers it.
        if (m_HomewardLeft == 0 && m_HomeSeen && !screen.home && GetMove() % kHomewardPeriod == 0)
            m_HomewardLeft = kHomewardMoves;
        if (m_BackKeysLeft == 0 && m_HomewardLeft == 0 && m_HomeSeen && screen.menu && !screen.homePanel &&
            !screen.modal && !screen.keyboardDone && GetMove() % kBackProbePeriod == 0)
        {
            // One more than the keys to press, because the result of a key shows on the following
            // call. From 6, five calls press the key and leave 1; the sixth sees the screen after
            // the fifth key and fails if the probe is still on.
            m_BackKeysLeft = kBackProbeKeys + 1;
            m_ProbingDialog = false;
        }
        // A dialog over home hides the home a back key could reach through it: each is probed as it
        // first shows, whatever the move.
        if (m_BackKeysLeft == 0 && m_HomewardLeft == 0 && screen.homePanel && screen.modal && !screen.keyboardDone &&
            m_DialogsProbed.insert(screen.shown).second)
        {
            // The insert is the last part of the condition, so a dialog is marked as probed only
            // when its probe really starts; one met during an attempt to go home can still be
            // probed later.
            m_BackKeysLeft = kBackProbeKeys + 1;
            m_ProbingDialog = true;
        }
        // A dialog probe succeeds only once nothing is over home. A menu probe is also content
        // with home under its question. This is tested before BackProbe runs, so success after the
        // last key is not taken for a failure.
        const bool probeDone = m_ProbingDialog ? screen.home : screen.homePanel;
        m_BackKeysLeft = probeDone ? 0 : m_BackKeysLeft;
        // A dialog left up a while is closed as a person would close it, home or not.
        MonkeyMove move = m_BackKeysLeft > 0                                    ? BackProbe(screen)
                          : m_HomewardLeft > 0 || m_ModalMoves > kModalPatience ? Homeward(screen, draw)
                                                                                : Wander(screen, draw);
        // The screen as the last move left it, before this move's input touches it.
        if ((!m_ShotTaken || screen.shown != m_Shown) && !move.steps.empty())
        {
            // The shot goes in front of the input and carries the move's number, which ties a
            // picture to the move in the log. An empty move takes none and leaves the remembered
            // screen as it was.
            PlayStep shot = Step(PlayStep::kShot);
            shot.text = "monkey-" + std::to_string(GetMove());
            move.steps.insert(move.steps.begin(), shot);
            m_Shown = screen.shown;
            m_ShotTaken = true;
        }
        return move;
    }

    MonkeyMove Monkey::BackProbe(const MonkeyScreen& screen)
    {
        // Reaching zero means that the keys are spent and Next did not find the probe done.
        if (--m_BackKeysLeft == 0)
        {
            std::string controls;
            for (const ShownControl& control : screen.controls)
                controls += (controls.empty() ? "" : ", ") + control.name;
            Fail("the back key " + std::to_string(kBackProbeKeys) + " times in a row " +
                 (m_ProbingDialog ? "on a dialog over home did not close it"
                                  : "from a menu screen brought neither home nor its question") +
                 " (the screen's controls: " + (controls.empty() ? "none" : controls) + ")");
            return {};
        }
        return BackKey("back-key probe: the back key");
    }

    // Serves two ends: an attempt to go home, while m_HomewardLeft is above zero, and closing a
    // dialog that stayed too long, when it is zero. The limit on moves homeward applies to the
    // first only, the limit on closing a dialog to both.
    MonkeyMove Monkey::Homeward(const MonkeyScreen& screen, Draw& draw)
    {
        MonkeyMove move;
        const char* const aim = m_HomewardLeft > 0 ? "homeward: " : "closing the dialog: ";
        // Comes before the countdown below, so an attempt that arrives home on its last call still
        // succeeds.
        if (screen.home && m_HomewardLeft > 0)
        {
            m_HomewardLeft = 0;
            m_ModalTaps = 0;
            move.what = "home again";
            move.steps.push_back(Step(PlayStep::kWait, 0, 0, 0.2));
            return move;
        }
        // Over a modal dialog only its own controls are a way out.
        std::vector<const ShownControl*> reachable, back;
        // The joined names serve both the failure messages and, for a dialog, as its identity.
        std::string controls;
        for (const ShownControl& control : screen.controls)
            if (!screen.modal || control.onDialog)
            {
                reachable.push_back(&control);
                if (LeadsBack(control.name))
                    back.push_back(&control);
                controls += (controls.empty() ? "" : ", ") + control.name;
            }
        if (screen.modal)
        {
            // The same names mean the same dialog; other names start the count again at 1. Eight
            // calls try to close it and the ninth fails. With kModalPatience at 6, an unchanged
            // dialog outside probes and homeward attempts is first acted on in its seventh move
            // and fails in its fifteenth.
            m_ModalTaps = controls == m_ModalControls ? m_ModalTaps + 1 : 1;
            m_ModalControls = controls;
            if (m_ModalTaps > kModalTaps)
            {
                Fail("a modal dialog stayed up through " + std::to_string(kModalTaps) + " moves to close it (" +
                     (controls.empty() ? "no control of it takes a tap" : "taps on its controls: " + controls) + ")");
                return {};
            }
        }
        else
            m_ModalTaps = 0;
        // From 30, twenty-nine calls act, and the thirtieth fails without input unless its screen
        // was home. When only a dialog is being closed the count is already zero and is left
        // alone.
        if (m_HomewardLeft > 0 && --m_HomewardLeft == 0)
        {
            Fail("no way back home within " + std::to_string(kHomewardMoves) +
                 " moves (the screen's controls: " + (controls.empty() ? "none" : controls) + ")");
            return {};
        }
        // The keyboard first, which may cover the way out.
        if (screen.keyboardDone)
        {
            move.what = std::string(aim) + "the keyboard's Done";
            move.steps = { Step(PlayStep::kTap, Tenth(screen.doneX), Tenth(screen.doneY)),
                           Step(PlayStep::kWait, 0, 0, 0.6) };
            return move;
        }
        // A dialog's controls all may be its way out; elsewhere the back key now and then.
        const std::vector<const ShownControl*>& from =
            screen.modal && (back.empty() || draw.Unit() < 0.3) ? reachable : back;
        // Off a dialog the list holds only controls that lead back, so with none of them the back
        // key is the one way left. On a dialog the list is empty only when the dialog has no
        // control at all.
        if (from.empty() || (!screen.modal && draw.Unit() < 0.25))
            return BackKey(std::string(aim) + "the back key");
        // Where a person aims: about the middle.
        const ShownControl& control = *from[draw.Below(from.size())];
        move.what = std::string(aim) + "on " + control.name;
        move.steps = { Step(PlayStep::kTap, Tenth(control.x + control.width * draw.Between(0.25, 0.75)),
                            Tenth(control.y + control.height * draw.Between(0.25, 0.75))),
                       Step(PlayStep::kWait, 0, 0, 0.6) };
        return move;
    }

    // One number picks the kind of move by rising thresholds, so each share is the gap to the
    // threshold before it: 40% taps on a control, 8% near misses, 7% taps anywhere, and so on.
    // Without controls the first two fall through and 55% are taps anywhere. A new kind must take
    // its share from a neighbour.
    MonkeyMove Monkey::Wander(const MonkeyScreen& screen, Draw& draw)
    {
        MonkeyMove move;
        const double kind = draw.Unit();
        const bool anyControl = !screen.controls.empty();
        // Without controls this is an unnamed control of zero size at the origin, so the lines
        // below can compute with it. The reference keeps a temporary alive until the function
        // ends.
        const ShownControl& control = anyControl ? screen.controls[draw.Below(screen.controls.size())] : ShownControl();
        // A point in the control, kept off its very edges, and one anywhere.
        const float inX = Tenth(control.x + control.width * draw.Between(0.1, 0.9));
        const float inY = Tenth(control.y + control.height * draw.Between(0.1, 0.9));
        const float anyX = Tenth(draw.Between(0, screen.width)), anyY = Tenth(draw.Between(0, screen.height));
        const double pause = Hundredth(draw.Between(0.1, 0.8));
        // With the keyboard up a person mostly types, and ends the typing.
        const double keyboard = screen.keyboardDone ? draw.Unit() : 1;
        // Without a keyboard the value is 1 and both keyboard branches are passed over. With one,
        // 40% of moves type, 20% tap Done and the rest choose by kind as usual.
        if (keyboard < 0.4)
        {
            PlayStep type = Step(PlayStep::kType);
            // The count comes from the table itself, so texts can be added to it freely, though
            // that changes what a seed types.
            type.text = kTexts[draw.Below(sizeof kTexts / sizeof kTexts[0])];
            move.what = "typed";
            move.steps.push_back(type);
        }
        else if (keyboard < 0.6)
        {
            move.what = "the keyboard's Done";
            move.steps.push_back(Step(PlayStep::kTap, Tenth(screen.doneX), Tenth(screen.doneY)));
        }
        else if (kind < 0.40 && anyControl)
        {
            move.what = "on " + control.name;
            move.steps.push_back(Step(PlayStep::kTap, inX, inY));
        }
        else if (kind < 0.48 && anyControl)
        {
            // Just beside one of its edges, at its centre, or on an edge: where fingers miss.
            const double where = draw.Unit(), by = draw.Between(1, 12);
            // Starts at the centre; the branches below move one coordinate at most.
            float x = control.x + control.width / 2, y = control.y + control.height / 2;
            if (where < 0.2)
                move.what = "at the centre of " + control.name;
            else if (where < 0.4)
            {
                // The left edge, at half height.
                x = control.x;
                move.what = "on the edge of " + control.name;
            }
            else
            {
                // Leaves the middle of one of four edges by 1 to 12 points. For a control at x
                // 100, 50 wide, side 1 and a distance of 5 give x 155 at half height. The point
                // may fall outside the window.
                const int side = int(draw.Below(4));
                x = side == 0 ? control.x - float(by) : side == 1 ? control.x + control.width + float(by) : x;
                y = side == 2 ? control.y - float(by) : side == 3 ? control.y + control.height + float(by) : y;
                move.what = "beside " + control.name;
            }
            move.steps.push_back(Step(PlayStep::kTap, Tenth(x), Tenth(y)));
        }
        else if (kind < 0.55)
        {
            move.what = "anywhere";
            move.steps.push_back(Step(PlayStep::kTap, anyX, anyY));
        }
        else if (kind < 0.63)
        {
            move.what = anyControl ? "held on " + control.name : "held anywhere";
            // Holds last 0.3 to 2.5 seconds, so both short and long presses occur.
            move.steps.push_back(Step(PlayStep::kHold, anyControl ? inX : anyX, anyControl ? inY : anyY,
                                      Hundredth(draw.Between(0.3, 2.5))));
        }
        else if (kind < 0.71)
        {
            PlayStep drag = Step(PlayStep::kDrag, anyControl ? inX : anyX, anyControl ? inY : anyY,
                                 Hundredth(draw.Between(0.1, 1.5)));
            // The end is anywhere in the window, whether or not the drag began on a control.
            drag.toX = Tenth(draw.Between(0, screen.width));
            drag.toY = Tenth(draw.Between(0, screen.height));
            move.what = anyControl ? "dragged from " + control.name : "dragged";
            move.steps.push_back(drag);
        }
        else if (kind < 0.78)
        {
            PlayStep type = Step(PlayStep::kType);
            type.text = kTexts[draw.Below(sizeof kTexts / sizeof kTexts[0])];
            move.what = "typed";
            move.steps.push_back(type);
        }
        else if (kind < 0.84)
        {
            const double which = draw.Unit();
            if (which < 0.3 && screen.keyboardDone)
            {
                move.what = "the keyboard's Done";
                move.steps.push_back(Step(PlayStep::kTap, Tenth(screen.doneX), Tenth(screen.doneY)));
            }
            else
            {
                PlayStep key = Step(PlayStep::kKey);
                // The same number goes on from the test above. With Done showing, the shares are
                // 30% Done, 30% Return, 25% Escape and 15% Backspace; without it Return takes the
                // first 60%.
                key.keyCode = which < 0.6 ? kKeyReturn : which < 0.85 ? kKeyEscape : kKeyBackspace;
                move.what = "a key";
                move.steps.push_back(key);
            }
        }
        else if (kind < 0.88)
        {
            const double which = draw.Unit();
            PlayStep pointer = Step(which < 0.5   ? PlayStep::kPoint
                                    : which < 0.8 ? PlayStep::kWheel
                                                  : PlayStep::kLeave,
                                    anyX, anyY);
            // Whole notches from -3 to 3, zero included; rounding makes the two ends half as
            // likely as the others.
            pointer.notches = float(std::round(draw.Between(-3, 3)));
            move.what = "the pointer";
            move.steps.push_back(pointer);
        }
        else if (kind < 0.955)
        {
            move.what = "a wait";
            move.steps.push_back(Step(PlayStep::kWait, 0, 0, Hundredth(draw.Between(0.2, 3))));
        }
        else if (kind < 0.975)
        {
            // The desktop's: the focus lost and back, the window minimised and restored, or a pause
            // of up to a minute, mostly short.
            const double which = draw.Unit(), away = Hundredth(draw.Between(0.3, 4));
            if (which < 0.45)
            {
                move.what = "the focus lost and back";
                // The wait lies between the two steps, so the game runs without focus for 0.3 to 4
                // seconds before it returns.
                move.steps = { Step(PlayStep::kUnfocus), Step(PlayStep::kWait, 0, 0, away), Step(PlayStep::kFocus) };
            }
            else if (which < 0.75)
            {
                move.what = "minimised and restored";
                move.steps = { Step(PlayStep::kMinimise), Step(PlayStep::kWait, 0, 0, away), Step(PlayStep::kRestore) };
            }
            else
            {
                // Cubing favours short pauses: a draw of 0.5 gives 1 + 59 * 0.125, kept as 8.38
                // seconds, while only draws near 1 come close to a minute.
                const double longer = draw.Unit(), seconds = Hundredth(1 + 59 * longer * longer * longer);
                // Rounded up for the log, so 8.38 reads as 9 s.
                move.what = "a pause of " + std::to_string(int(std::ceil(seconds))) + " s";
                move.steps = { Step(PlayStep::kPause, 0, 0, seconds) };
            }
        }
        else
        {
            // The server's side: a restart now and then, a guest coming and going more often.
            const double which = draw.Unit();
            // A quarter restarts, 40% joins and 35% leaves. Whether a guest is present is not
            // tracked here, so a leave can be drawn before any join.
            move.request = which < 0.25   ? MonkeyMove::kRestartServer
                           : which < 0.65 ? MonkeyMove::kGuestJoins
                                          : MonkeyMove::kGuestLeaves;
            move.what = move.request == MonkeyMove::kRestartServer ? "the game server restarted"
                        : move.request == MonkeyMove::kGuestJoins  ? "a guest joins a room"
                                                                   : "the guest leaves";
            // A longer wait than other moves get, in place of the usual pause, which the return
            // skips.
            move.steps.push_back(Step(PlayStep::kWait, 0, 0, 2));
            return move;
        }
        // The other kinds all end with this pause of 0.1 to 0.8 seconds.
        move.steps.push_back(Step(PlayStep::kWait, 0, 0, pause));
        return move;
    }
}
