#pragma once
#include "Platform/Host/PlayScript.h"
#include <cstdint>
#include <set>
#include <string>
#include <vector>

// A careless player: from a seed, the input a person could give, a move at a time, for the screen as
// it is: taps and holds on and beside its controls (weighted toward them), drags, typing (empty,
// long, other scripts, emoji), Return, Escape and the keyboard's Done, the desktop pointer, the
// desktop's focus, minimising and pauses of up to a minute, and asks
// for the game server to be restarted or a guest to come and go. Each move's numbers are drawn from
// the seed and the move's number alone, so a run of a seed draws the same numbers whatever the game
// did, and a run started again from a move goes on as the first would have. Each new screen or
// dialog it meets it shoots, which has the game check its texts and layout. Every so often it tries
// to go home and fails when it cannot within a few moves, and now and then presses the back key a few
// times in a row on a menu screen, which must bring home or its question, and on each dialog over home
// it meets, which they must close; a modal dialog left up a while it closes, and fails when the
// dialog stays up through taps on its controls.
namespace host
{
    // A control a person sees: its name and the rectangle it covers, in the window's points, y down.
    struct ShownControl
    {
        std::string name;
        float x = 0, y = 0, width = 0, height = 0;
        bool onDialog = false; // in front of a modal dialog's blocker: the dialog's own
    };

    struct MonkeyScreen
    {
        float width = 480, height = 320;
        std::vector<ShownControl> controls;
        bool home = false; // the home screen, with nothing over it
        bool homePanel = false; // the home screen, a dialog over it or not (its question to quit)
        bool menu = false; // a screen of the menu, which the back key leads home from
        bool modal = false; // a modal dialog is up
        // The on-screen keyboard's Done button, when the keyboard shows one.
        bool keyboardDone = false;
        float doneX = 0, doneY = 0;
        // What the screen and its dialog are, told apart by the controls they show: the monkey
        // checks a screen's layout as it comes, once, whatever its moves on it.
        std::string shown;
    };

    struct MonkeyMove
    {
        enum Request
        {
            kNoRequest,
            kRestartServer, // the game server killed and started again
            kGuestJoins, // a guest player comes into a room
            kGuestLeaves, // and leaves it
        };
        std::vector<PlayStep> steps;
        std::string what; // for the log: what the move aims at
        Request request = kNoRequest;
    };

    class Monkey
    {
    public:
        // Moves are numbered from firstMove.
        Monkey(uint64_t seed, int firstMove);

        // The next move for the screen as it is; an empty move once an attempt to go home failed,
        // with the reason in GetFailure.
        MonkeyMove Next(const MonkeyScreen& screen);
        // The number of the move Next gave last.
        int GetMove() const { return m_Move - 1; }
        uint64_t GetSeed() const { return m_Seed; }
        const std::string& GetFailure() const { return m_Failure; }

        // Moves between attempts to go home, once home was seen.
        static constexpr int kHomewardPeriod = 60;
        // The moves an attempt may take.
        static constexpr int kHomewardMoves = 30;
        // Moves a modal dialog may stay up before the monkey closes it, as on the way home.
        static constexpr int kModalPatience = 6;
        // Moves to close a modal dialog (taps on its controls, or the back key) within which it must close.
        static constexpr int kModalTaps = 8;
        // Moves between back-key probes on a menu screen, once home was seen: that many back keys in a
        // row must bring home or its question, or close a dialog over home the first time it shows.
        static constexpr int kBackProbePeriod = 50;
        static constexpr int kBackProbeKeys = 5;

    private:
        class Draw;
        MonkeyMove Wander(const MonkeyScreen& screen, Draw& draw);
        MonkeyMove Homeward(const MonkeyScreen& screen, Draw& draw);
        MonkeyMove BackProbe(const MonkeyScreen& screen);
        std::string Fail(const std::string& what);

        uint64_t m_Seed;
        int m_Move;
        bool m_HomeSeen = false;
        int m_HomewardLeft = 0; // moves left of an attempt to go home
        int m_ModalMoves = 0; // moves the current modal dialog has been up
        int m_BackKeysLeft = 0; // back keys left of a probe
        int m_ModalTaps = 0; // moves to close it
        std::string m_ModalControls; // its controls, to tell one dialog from the next
        bool m_ProbingDialog = false; // the probe started on a dialog over home, which the keys must close
        std::set<std::string> m_DialogsProbed; // the dialogs over home a probe started on
        std::string m_Shown; // the screen the last shot was taken of
        bool m_ShotTaken = false;
        std::string m_Failure;
    };
}
