#include "Platform/Host/Monkey.h"
#include <gtest/gtest.h>
#include <map>

namespace
{
    host::ShownControl Control(const char* name, float x, float y, float width, float height, bool onDialog = false)
    {
        host::ShownControl control;
        control.name = name;
        control.x = x;
        control.y = y;
        control.width = width;
        control.height = height;
        control.onDialog = onDialog;
        return control;
    }

    // A screen of a few buttons that is not home.
    host::MonkeyScreen Menu()
    {
        host::MonkeyScreen screen;
        screen.controls = { Control("Stage Button", 10, 10, 100, 30), Control("Shop Button", 10, 50, 100, 30),
                            Control("Back Button", 400, 280, 60, 30) };
        return screen;
    }

    std::vector<std::string> Lines(const host::MonkeyMove& move)
    {
        std::vector<std::string> lines = { move.what };
        for (const host::PlayStep& step : move.steps)
            lines.push_back(host::FormatPlayStep(step));
        return lines;
    }

    bool Within(const host::ShownControl& c, float x, float y)
    {
        return x >= c.x && x <= c.x + c.width && y >= c.y && y <= c.y + c.height;
    }
}

// A seed's moves are the same on every run, and a run started again at a move goes on as the first.
TEST(Monkey, ASeedsMovesAreTheSameAndGoOnFromAnyMove)
{
    host::Monkey first(7, 1), again(7, 1), other(8, 1);
    std::vector<std::vector<std::string>> moves;
    bool differs = false;
    for (int i = 0; i < 50; ++i)
    {
        moves.push_back(Lines(first.Next(Menu())));
        EXPECT_EQ(Lines(again.Next(Menu())), moves.back()) << "move " << i + 1;
        differs = differs || Lines(other.Next(Menu())) != moves.back();
    }
    EXPECT_TRUE(differs) << "another seed plays otherwise";
    host::Monkey resumed(7, 31);
    EXPECT_EQ(Lines(resumed.Next(Menu())), moves[30]);
    EXPECT_EQ(resumed.GetMove(), 31);
}

// Most moves aim at the controls, some just beside them; every kind of input comes in a long run.
TEST(Monkey, PlaysOnAndBesideTheControlsWithEveryKindOfInput)
{
    host::Monkey monkey(3, 1);
    const host::MonkeyScreen screen = Menu();
    std::map<host::PlayStep::Kind, int> kinds;
    std::map<host::MonkeyMove::Request, int> requests;
    int taps = 0, onControls = 0, beside = 0;
    for (int i = 0; i < 4000; ++i)
    {
        const host::MonkeyMove move = monkey.Next(screen);
        ASSERT_FALSE(move.steps.empty()) << monkey.GetFailure();
        ++requests[move.request];
        for (const host::PlayStep& step : move.steps)
        {
            ++kinds[step.kind];
            if (step.kind != host::PlayStep::kTap)
                continue;
            ++taps;
            bool on = false;
            for (const host::ShownControl& control : screen.controls)
                on = on || Within(control, step.x, step.y);
            onControls += on ? 1 : 0;
            beside += move.what.rfind("beside ", 0) == 0 ? 1 : 0;
        }
    }
    EXPECT_GT(onControls, taps / 2) << "weighted toward the controls";
    EXPECT_GT(beside, taps / 20);
    for (host::PlayStep::Kind kind :
         { host::PlayStep::kWait, host::PlayStep::kTap, host::PlayStep::kHold, host::PlayStep::kDrag,
           host::PlayStep::kPoint, host::PlayStep::kWheel, host::PlayStep::kLeave, host::PlayStep::kType,
           host::PlayStep::kKey, host::PlayStep::kShot, host::PlayStep::kUnfocus, host::PlayStep::kFocus,
           host::PlayStep::kMinimise, host::PlayStep::kRestore, host::PlayStep::kPause })
        EXPECT_GT(kinds[kind], 0) << "step kind " << kind;
    for (host::MonkeyMove::Request request :
         { host::MonkeyMove::kRestartServer, host::MonkeyMove::kGuestJoins, host::MonkeyMove::kGuestLeaves })
        EXPECT_GT(requests[request], 0) << "request " << request;
}

// Once home has been seen, every 60 moves it goes home, and fails when no way leads there.
TEST(Monkey, GoesHomeAndFailsWhereNoWayLeadsHome)
{
    host::MonkeyScreen home = Menu();
    home.home = true;
    host::Monkey monkey(5, 1);
    monkey.Next(home);
    for (int move = 2; move < host::Monkey::kHomewardPeriod; ++move)
        monkey.Next(Menu());
    const host::MonkeyMove toward = monkey.Next(Menu());
    EXPECT_EQ(toward.what.rfind("homeward: ", 0), 0u) << toward.what;
    EXPECT_EQ(monkey.Next(home).what, "home again");
    EXPECT_EQ(monkey.Next(Menu()).what.rfind("homeward", 0), std::string::npos) << "the attempt is over";

    host::Monkey stuck(5, 1);
    stuck.Next(home);
    int moves = 1;
    while (stuck.GetFailure().empty() && moves < 200)
    {
        stuck.Next(Menu());
        ++moves;
    }
    EXPECT_EQ(moves, host::Monkey::kHomewardPeriod + host::Monkey::kHomewardMoves - 1);
    EXPECT_EQ(stuck.GetFailure(), "no way back home within 30 moves (the screen's controls: Stage Button, Shop "
                                  "Button, Back Button)");
    EXPECT_TRUE(stuck.Next(Menu()).steps.empty()) << "no moves after a failure";
}

// A modal dialog left up is closed through its own controls; one that stays up fails.
TEST(Monkey, ClosesAModalDialogAndFailsOneThatStaysUp)
{
    host::MonkeyScreen dialog = Menu();
    dialog.modal = true;
    dialog.controls.push_back(Control("First", 200, 186, 80, 28, true));
    host::Monkey monkey(9, 1);
    int move = 0;
    std::vector<std::string> aims;
    while (monkey.GetFailure().empty() && move < 100)
    {
        const host::MonkeyMove next = monkey.Next(dialog);
        ++move;
        if (next.what.rfind("closing the dialog: ", 0) != 0)
            continue;
        aims.push_back(next.what);
        for (const host::PlayStep& step : next.steps)
            if (step.kind == host::PlayStep::kTap)
            {
                EXPECT_TRUE(Within(dialog.controls.back(), step.x, step.y)) << "only the dialog's own controls";
            }
    }
    EXPECT_EQ(move, host::Monkey::kModalPatience + host::Monkey::kModalTaps + 1);
    EXPECT_EQ(aims.size(), size_t(host::Monkey::kModalTaps));
    EXPECT_EQ(monkey.GetFailure(),
              "a modal dialog stayed up through 8 moves to close it (taps on its controls: First)");

    host::Monkey closes(9, 1);
    for (move = 0; move < 12; ++move)
        closes.Next(dialog);
    for (move = 0; move < 100; ++move)
        closes.Next(Menu());
    EXPECT_EQ(closes.GetFailure(), "") << "a dialog that closes is no failure";
}
