#include "Platform/Host/Monkey.h"
#include <algorithm>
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

    // A move's input: a shot is none, and a run started at a move takes one of its first screen.
    std::vector<std::string> Lines(const host::MonkeyMove& move)
    {
        std::vector<std::string> lines = { move.what };
        for (const host::PlayStep& step : move.steps)
            if (step.kind != host::PlayStep::kShot)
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

// A shot comes with each new screen or dialog, before the move's input, and none while it stays.
TEST(Monkey, ShootsEachNewScreenOrDialogOnce)
{
    host::MonkeyScreen menu = Menu(), shop = Menu(), question = Menu();
    menu.shown = "screen: Back Button, Shop Button, Stage Button";
    shop.shown = "screen: Back Button, Buy Button";
    question.modal = true;
    question.shown = "dialog Quit Question: Yes, No";
    // The screens the monkey meets, move by move, and whether it shoots at each.
    const struct
    {
        const host::MonkeyScreen* screen;
        bool shot;
    } road[] = { { &menu, true },  { &menu, false },    { &menu, false }, { &shop, true },
                 { &shop, false }, { &question, true }, { &shop, true },  { &shop, false } };
    host::Monkey monkey(11, 1);
    for (const auto& step : road)
    {
        const host::MonkeyMove move = monkey.Next(*step.screen);
        const bool shot = !move.steps.empty() && move.steps.front().kind == host::PlayStep::kShot;
        EXPECT_EQ(shot, step.shot) << "move " << monkey.GetMove() << " on " << step.screen->shown;
        if (shot)
        {
            EXPECT_EQ(move.steps.front().text, "monkey-" + std::to_string(monkey.GetMove()));
        }
        for (size_t i = 1; i < move.steps.size(); ++i)
            EXPECT_NE(move.steps[i].kind, host::PlayStep::kShot) << "one shot a move, at its start";
    }
}

// Now and then on a menu screen the back key comes several times in a row: home or its question
// under a dialog ends the probe, a screen the keys never lead from fails it.
TEST(Monkey, TheBackKeyInARowMustBringHomeOrItsQuestion)
{
    host::MonkeyScreen home = Menu(), menu = Menu(), question = Menu(), battle = Menu();
    home.home = home.homePanel = home.menu = true;
    menu.menu = true;
    question.homePanel = question.menu = question.modal = true;
    const auto probe = [](const host::MonkeyMove& move) { return move.what == "back-key probe: the back key"; };
    // Up to the probe's move on the menu screen, then what the keys bring.
    const auto reach = [&](const host::MonkeyScreen& from, const host::MonkeyScreen& brought, host::Monkey& monkey) {
        monkey.Next(home);
        for (int move = 2; move < host::Monkey::kBackProbePeriod; ++move)
            monkey.Next(from);
        int keys = 0;
        for (host::MonkeyMove move = monkey.Next(from); probe(move); move = monkey.Next(brought))
        {
            EXPECT_EQ(host::FormatPlayStep(move.steps.front()), "key escape") << "the back key alone";
            ++keys;
        }
        return keys;
    };
    host::Monkey asks(13, 1), stays(13, 1), fights(13, 1);
    EXPECT_EQ(reach(menu, question, asks), 1) << "the question under a dialog ends the probe";
    EXPECT_EQ(asks.GetFailure(), "");
    EXPECT_EQ(reach(menu, menu, stays), host::Monkey::kBackProbeKeys);
    EXPECT_EQ(stays.GetFailure(), "the back key 5 times in a row from a menu screen brought neither home nor its "
                                  "question (the screen's controls: Stage Button, Shop Button, Back Button)");
    EXPECT_EQ(reach(battle, battle, fights), 0) << "no probe off the menu";
    EXPECT_EQ(fights.GetFailure(), "");
}

// A dialog over home hides the home a back key may reach through it: each, as it first shows, has
// the back key until home stands bare again, whatever the move; the same dialog again is not probed.
TEST(Monkey, TheBackKeyMustCloseEachDialogOverHomeAsItFirstShows)
{
    host::MonkeyScreen home = Menu(), window = Menu(), question = Menu();
    home.home = home.homePanel = home.menu = true;
    window.homePanel = window.menu = window.modal = true;
    window.shown = "dialog Device Info(Clone): Device Info(Clone)";
    question.homePanel = question.menu = question.modal = true;
    question.shown = "dialog Overlay(Clone): First Second";
    const auto probe = [](const host::MonkeyMove& move) { return move.what == "back-key probe: the back key"; };
    // The keys on a dialog until the screen they bring is home, counted.
    const auto keys = [&](host::Monkey& monkey, const std::vector<const host::MonkeyScreen*>& brought) {
        int count = 0;
        for (host::MonkeyMove move = monkey.Next(window); probe(move);
             move = monkey.Next(*brought[std::min(size_t(count), brought.size()) - 1]))
            ++count;
        return count;
    };
    host::Monkey closes(13, 7), asks(13, 7), stays(13, 7);
    closes.Next(home);
    EXPECT_EQ(keys(closes, { &home }), 1) << "a key that closes the window ends the probe";
    EXPECT_FALSE(probe(closes.Next(window))) << "the same window again goes unprobed";
    EXPECT_EQ(closes.GetFailure(), "");
    // The question to quit drawn into the window is no home: the keys go on until it stands bare.
    asks.Next(home);
    EXPECT_EQ(keys(asks, { &question, &home }), 2);
    EXPECT_EQ(asks.GetFailure(), "");
    stays.Next(home);
    EXPECT_EQ(keys(stays, { &question, &window }), host::Monkey::kBackProbeKeys);
    EXPECT_EQ(stays.GetFailure(), "the back key 5 times in a row on a dialog over home did not close it (the "
                                  "screen's controls: Stage Button, Shop Button, Back Button)");
}
