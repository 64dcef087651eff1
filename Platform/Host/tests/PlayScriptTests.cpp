/*
 * Turns script text into steps with ParsePlayScript and plays them through PlayScript::Advance,
 * one call a frame, at times in seconds that the test picks. Advance appends input events to the
 * caller's vector and turns to a FakeWorld for the log, shots, window changes, the pause state and
 * the walk direction. A test changes the world's fields between calls, then checks the progress,
 * the events and what the world recorded. Since events pile up in the vector, a test that checks a
 * single frame clears it or makes a new one first. The parser's accepted forms and exact error
 * texts are checked too.
 */
#include "Platform/Host/PlayScript.h"
#include <gtest/gtest.h>

namespace
{
    // Parses a text that should hold one step and hands that step back for its fields to be
    // checked.
    host::PlayStep ParseOne(const std::string& line)
    {
        std::vector<host::PlayStep> steps;
        std::string error;
        EXPECT_TRUE(host::ParsePlayScript(line, steps, error)) << error;
        EXPECT_EQ(steps.size(), 1u);
        // The EXPECT lines above report a failure but do not leave the function, so an empty
        // result must not be indexed. A default step is returned instead, and the test carries on.
        return steps.empty() ? host::PlayStep() : steps[0];
    }

    // A log the test prints into, a shot the test finishes.
    class FakeWorld : public host::PlayWorld
    {
    public:
        std::string log;
        // The offset in the log just past the last text found. Searches start here, so a printed
        // text is used up by one wait, along with whatever was printed before it.
        size_t taken = 0;
        std::vector<std::string> shots;
        // RequestShot raises shotPending and nothing in this class lowers it: the test does, to
        // say that the shot is over. shotWritten is the outcome then reported.
        bool shotPending = false, shotWritten = true;
        std::vector<host::WindowChange> changes;
        // With windowTakes false, ChangeWindow refuses with the error "no queue".
        bool paused = false, windowTakes = true;
        // Where the walked-to object shows from the walking figure, while it is seen.
        std::string walkedTo;
        bool walkSeen = false;
        float walkX = 0, walkY = 0;

        bool TakeLogged(const std::string& text) override
        {
            // With the log "the menu is up\n", a first search for "menu" finds it at 4 and moves
            // taken to 8. A second search starts at 8 and fails until the test appends another
            // "menu".
            const size_t at = log.find(text, taken);
            if (at == std::string::npos)
                return false;
            // Moving past the whole text, not just its start, keeps the same characters from being
            // found twice.
            taken = at + text.size();
            return true;
        }
        void RequestShot(const std::string& name) override
        {
            shots.push_back(name);
            shotPending = true;
        }
        bool IsShotFinished(bool& written) override
        {
            // The outcome is filled in even while the shot is pending, so it means something only
            // when the function returns true.
            written = shotWritten;
            return !shotPending;
        }
        bool ChangeWindow(host::WindowChange change, std::string& error) override
        {
            // A refused change is not recorded, so the list holds just the changes that were
            // taken.
            if (!windowTakes)
            {
                error = "no queue";
                return false;
            }
            changes.push_back(change);
            return true;
        }
        bool IsApplicationPaused() const override { return paused; }
        bool FindWalkDirection(const std::string& object, float& dx, float& dy) override
        {
            // The name and the offset are written whether or not the object is seen. The return
            // value alone tells the caller if the offset counts.
            walkedTo = object;
            dx = walkX;
            dy = walkY;
            return walkSeen;
        }
    };

    // Parses a script of several lines for the player tests. A script that does not parse is
    // reported with the parser's own message, and the test goes on with whatever steps came back.
    std::vector<host::PlayStep> Steps(const std::string& text)
    {
        std::vector<host::PlayStep> steps;
        std::string error;
        EXPECT_TRUE(host::ParsePlayScript(text, steps, error)) << error;
        return steps;
    }
}

// Checks the fields that the parser fills in for the forms below, including what is left at zero
// or empty when a part is not given.
TEST(PlayScript, ParsesEachStep)
{
    // The spaces before the step and the comment after it must both be dropped. A tap has no
    // duration, so its seconds stay 0.
    host::PlayStep tap = ParseOne("  tap 160 240.5   # the title");
    EXPECT_EQ(tap.kind, host::PlayStep::kTap);
    EXPECT_EQ(tap.x, 160);
    // Plain equality is enough here: 240.5, like the fractions 0.5, 12.5 and 1.5 further down, is
    // exact in binary. A number such as 0.1 would differ between float and double.
    EXPECT_EQ(tap.y, 240.5);
    EXPECT_EQ(tap.seconds, 0);

    host::PlayStep drag = ParseOne("drag 10 20 30 40 0.5");
    EXPECT_EQ(drag.kind, host::PlayStep::kDrag);
    EXPECT_EQ(drag.toX, 30);
    EXPECT_EQ(drag.toY, 40);
    EXPECT_EQ(drag.seconds, 0.5);

    // With "until", the number before it turns from a duration into a limit, and the text holds
    // what ends the step. An empty text is what marks the plain timed form, for a drag as for a
    // hold.
    host::PlayStep dragUntil = ParseOne("drag 10 20 30 40 15 until \"Shrine opens\"");
    EXPECT_EQ(dragUntil.kind, host::PlayStep::kDrag);
    EXPECT_EQ(dragUntil.toX, 30);
    EXPECT_EQ(dragUntil.seconds, 15) << "its limit";
    EXPECT_EQ(dragUntil.text, "Shrine opens");
    EXPECT_EQ(drag.text, "") << "a drag for its time";

    host::PlayStep hold = ParseOne("hold 1 2 3");
    EXPECT_EQ(hold.kind, host::PlayStep::kHold);
    EXPECT_EQ(hold.seconds, 3);
    EXPECT_EQ(hold.text, "") << "a hold for its time";

    host::PlayStep holdUntil = ParseOne("hold 1 2 90 until \"group 1 cleared\"");
    EXPECT_EQ(holdUntil.kind, host::PlayStep::kHold);
    EXPECT_EQ(holdUntil.x, 1);
    EXPECT_EQ(holdUntil.seconds, 90) << "its limit";
    EXPECT_EQ(holdUntil.text, "group 1 cleared");

    // A # inside quotes belongs to the text, so comments cannot be cut off before the quotes are
    // read. The seconds come after the text here and may be left out, which gives 60.
    host::PlayStep until = ParseOne("until \"Loaded level 4: # not a comment\"");
    EXPECT_EQ(until.kind, host::PlayStep::kUntil);
    EXPECT_EQ(until.text, "Loaded level 4: # not a comment");
    EXPECT_EQ(until.seconds, 60) << "the default limit";
    EXPECT_EQ(ParseOne("until \"x\" 12.5").seconds, 12.5);

    // The two spaces inside the quotes must survive: a quoted text is taken whole and not split or
    // squeezed at blanks.
    EXPECT_EQ(ParseOne("type \"Aldra  Vey\"").text, "Aldra  Vey");
    EXPECT_EQ(ParseOne("shot home-2_b").text, "home-2_b");
    EXPECT_EQ(ParseOne("wait 1.5").seconds, 1.5);

    std::vector<host::PlayStep> steps = Steps("# the road\n\nwait 1\r\n  \n tap 1 2\n");
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[0].line, 3);
    EXPECT_EQ(steps[1].line, 5);
}

// Pairs scripts that must be refused with the full message expected for them. Because whole
// messages are compared, adding a step name or rewording a form means changing these rows as well.
TEST(PlayScript, RefusesWhatItCannotPlay)
{
    const struct
    {
        const char* script;
        const char* error;
    } cases[] = {
        { "jump 1 2", "line 1: no step \"jump\" (wait, tap, hold, drag, walk, point, wheel, leave, type, key, until, "
                      "shot, unfocus, focus, minimise, restore or pause)" },
        { "wait 1\ntap 1", "line 2: takes the form tap X Y" },
        { "tap 1 2 3", "line 1: takes the form tap X Y" },
        { "tap 1 two", "line 1: takes the form tap X Y" },
        { "tap 1 2x", "line 1: takes the form tap X Y" },
        { "tap 1 nan", "line 1: takes the form tap X Y" },
        { "wait \"1\"", "line 1: takes the form wait SECONDS" },
        { "wait -1", "line 1: seconds cannot be negative" },
        { "hold 1 2", "line 1: takes the form hold X Y SECONDS [until \"TEXT\"]" },
        { "hold 1 2 3 until title", "line 1: takes the form hold X Y SECONDS [until \"TEXT\"]" },
        { "hold 1 2 3 \"title\"", "line 1: takes the form hold X Y SECONDS [until \"TEXT\"]" },
        { "hold 1 2 3 till \"title\"", "line 1: takes the form hold X Y SECONDS [until \"TEXT\"]" },
        { "hold 1 2 -3 until \"title\"", "line 1: seconds cannot be negative" },
        { "drag 1 2 3 4 5 until", "line 1: takes the form drag X1 Y1 X2 Y2 SECONDS [until \"TEXT\"]" },
        { "drag 1 2 3 4 until \"zone\"", "line 1: takes the form drag X1 Y1 X2 Y2 SECONDS [until \"TEXT\"]" },
        { "walk 1 2 \"Drop\" 5", "line 1: takes the form walk X Y \"OBJECT\" SECONDS until \"TEXT\"" },
        { "walk 1 2 Drop 5 until \"taken\"", "line 1: takes the form walk X Y \"OBJECT\" SECONDS until \"TEXT\"" },
        { "walk 1 2 \"\" 5 until \"taken\"", "line 1: takes the form walk X Y \"OBJECT\" SECONDS until \"TEXT\"" },
        { "walk 1 2 5 \"Drop\" until \"taken\"", "line 1: takes the form walk X Y \"OBJECT\" SECONDS until \"TEXT\"" },
        { "walk 1 2 \"Drop\" 5 till \"taken\"", "line 1: takes the form walk X Y \"OBJECT\" SECONDS until \"TEXT\"" },
        { "walk 1 2 \"Drop\" 5 until taken", "line 1: takes the form walk X Y \"OBJECT\" SECONDS until \"TEXT\"" },
        { "walk 1 2 \"Drop\" -5 until \"taken\"", "line 1: seconds cannot be negative" },
        { "until title", "line 1: takes the form until \"TEXT\" [SECONDS]" },
        { "until \"title\" 1 2", "line 1: takes the form until \"TEXT\" [SECONDS]" },
        { "until \"title", "line 1: a quoted text is not closed" },
        { "point 1", "line 1: takes the form point X Y" },
        { "wheel", "line 1: takes the form wheel NOTCHES" },
        { "wheel up", "line 1: takes the form wheel NOTCHES" },
        { "leave now", "line 1: takes the form leave" },
        { "shot ../../etc/passwd", "line 1: takes the form shot NAME" },
        { "shot \"title\"", "line 1: takes the form shot NAME" },
        { "shot", "line 1: takes the form shot NAME" },
        { "key", "line 1: takes the form key return|escape|backspace" },
        { "key enter", "line 1: takes the form key return|escape|backspace" },
        { "key \"escape\"", "line 1: takes the form key return|escape|backspace" },
        { "key escape 2", "line 1: takes the form key return|escape|backspace" },
        { "unfocus 2", "line 1: takes the form unfocus" },
        { "restore \"now\"", "line 1: takes the form restore" },
        { "pause", "line 1: takes the form pause SECONDS" },
        { "pause -2", "line 1: seconds cannot be negative" },
        { "minimize",
          "line 1: no step \"minimize\" (wait, tap, hold, drag, walk, point, wheel, leave, type, key, until, "
          "shot, unfocus, focus, minimise, restore or pause)" },
        { "\"tap\" 1 2", "line 1: no step \"tap\" (wait, tap, hold, drag, walk, point, wheel, leave, type, key, "
                         "until, shot, unfocus, focus, minimise, restore or pause)" },
        { "# nothing but this\n", "no steps" },
        { "", "no steps" },
    };
    for (const auto& c : cases)
    {
        // Names the script in the output when a check below fails, as the rows share the same two
        // checks.
        SCOPED_TRACE(c.script);
        std::vector<host::PlayStep> steps;
        std::string error;
        EXPECT_FALSE(host::ParsePlayScript(c.script, steps, error));
        EXPECT_EQ(error, c.error);
    }
}

// A tap is a finger down on one frame and up on the next, one identity, reported as down both times;
// the next tap is a finger of its own.
TEST(PlayScript, TapsAndDragsArriveAsTheWindowSystemsTouches)
{
    FakeWorld world;
    // Three steps make eight frames: two for each tap and four for the drag, which begins, moves
    // twice and ends.
    host::PlayScript script(Steps("tap 10 20\ntap 30 40\ndrag 0 0 100 50 1\n"));
    std::vector<host::InputEvent> input;
    struct Expected
    {
        int phase;
        float x, y;
    };
    const Expected expected[] = {
        { host::kTouchEventBegan, 10, 20 },  { host::kTouchEventEnded, 10, 20 },  { host::kTouchEventBegan, 30, 40 },
        { host::kTouchEventEnded, 30, 40 },  { host::kTouchEventBegan, 0, 0 },    { host::kTouchEventMoved, 50, 25 },
        { host::kTouchEventMoved, 100, 50 }, { host::kTouchEventEnded, 100, 50 },
    };
    // The drag starts at 1.0 and lasts 1 s. At 1.5 it is halfway, so the finger is at (50, 25). At
    // 2.5 it is past its time, so the finger stops at the end (100, 50) instead of running on to
    // (150, 75). The lift then comes on the next frame, at 2.6.
    const double times[] = { 0, 0.1, 0.2, 0.3, 1.0, 1.5, 2.5, 2.6 };
    uint64_t identities[8] = {};
    for (int frame = 0; frame < 8; ++frame)
    {
        SCOPED_TRACE(frame);
        input.clear();
        // The script is finished on the frame that gives its last lift, not one frame later.
        EXPECT_EQ(script.Advance(times[frame], world, input),
                  frame == 7 ? host::PlayScript::kFinished : host::PlayScript::kPlaying);
        // An ASSERT, because the first event is read right after it.
        ASSERT_EQ(input.size(), 1u) << "one touch a frame";
        const host::InputEvent& event = input[0];
        EXPECT_EQ(event.kind, host::InputEvent::kTouch);
        EXPECT_EQ(event.touch.phase, expected[frame].phase);
        EXPECT_FLOAT_EQ(event.touch.x, expected[frame].x);
        EXPECT_FLOAT_EQ(event.touch.y, expected[frame].y);
        EXPECT_EQ(event.touchesDown, std::vector<uint64_t> { event.touch.identity });
        identities[frame] = event.touch.identity;
    }
    // Frames 0 and 1 are the first tap, frame 2 begins the second, and frames 4 to 7 are the drag,
    // which must keep one identity from its beginning to its lift.
    EXPECT_EQ(identities[0], identities[1]);
    EXPECT_NE(identities[1], identities[2]);
    EXPECT_EQ(identities[4], identities[7]);
    input.clear();
    // Advancing a finished script is allowed: it stays finished and gives no input.
    EXPECT_EQ(script.Advance(3, world, input), host::PlayScript::kFinished);
    EXPECT_TRUE(input.empty());
}

// The desktop pointer's steps are one event a frame each: where it hovers, the wheel's notches,
// and its leaving the window.
TEST(PlayScript, ThePointerHoversScrollsAndLeaves)
{
    FakeWorld world;
    host::PlayScript script(Steps("point 12 34.5\nwheel -3\nleave\n"));
    // The pointer's place travels in the event's touch fields, though its kind is not a touch. The
    // wheel and leave events must keep those at 0, and the wheel field is 0 in the other two.
    const struct
    {
        host::InputEvent::Kind kind;
        float x, y, wheel;
    } expected[] = {
        { host::InputEvent::kPointer, 12, 34.5F, 0 },
        { host::InputEvent::kWheel, 0, 0, -3 },
        { host::InputEvent::kPointerLeft, 0, 0, 0 },
    };
    for (int frame = 0; frame < 3; ++frame)
    {
        SCOPED_TRACE(frame);
        // A new vector each frame, so that the size check counts this frame's events alone.
        std::vector<host::InputEvent> input;
        EXPECT_EQ(script.Advance(frame * 0.1, world, input),
                  frame == 2 ? host::PlayScript::kFinished : host::PlayScript::kPlaying);
        ASSERT_EQ(input.size(), 1u);
        EXPECT_EQ(input[0].kind, expected[frame].kind);
        EXPECT_FLOAT_EQ(input[0].touch.x, expected[frame].x);
        EXPECT_FLOAT_EQ(input[0].touch.y, expected[frame].y);
        EXPECT_FLOAT_EQ(input[0].wheel, expected[frame].wheel);
    }
}

// A key goes down on one frame and up on the next, as a finger on it.
TEST(PlayScript, AKeyIsPressedAndLetGo)
{
    FakeWorld world;
    host::PlayScript script(Steps("key escape\nkey return\n"));
    // Two keys take four frames. The second key must not go down on the frame that lets the first
    // one go, and the script is finished with the last release.
    const struct
    {
        int code;
        bool down;
    } expected[] = {
        { host::kKeyEscape, true }, { host::kKeyEscape, false }, { host::kKeyReturn, true }, { host::kKeyReturn, false }
    };
    for (int frame = 0; frame < 4; ++frame)
    {
        SCOPED_TRACE(frame);
        std::vector<host::InputEvent> input;
        EXPECT_EQ(script.Advance(frame * 0.1, world, input),
                  frame == 3 ? host::PlayScript::kFinished : host::PlayScript::kPlaying);
        ASSERT_EQ(input.size(), 1u);
        EXPECT_EQ(input[0].kind, host::InputEvent::kKey);
        EXPECT_EQ(input[0].keyCode, expected[frame].code);
        EXPECT_EQ(input[0].down, expected[frame].down);
    }
}

// Each step written as a line reads back as the same step: the monkey's moves are kept so.
TEST(PlayScript, AStepWrittenAsALineReadsBackTheSame)
{
    // These lines must be spelt just as FormatPlayStep writes them. "tap 12.50 300" would parse to
    // the same step as "tap 12.5 300" but come back in the shorter form and fail. A typed text may
    // be empty, unlike a walk's object name, which the parser refuses when empty.
    const char* const lines[] = {
        "wait 0.25",
        "tap 12.5 300",
        "hold 1 2 3.5",
        "hold 1 2 90 until \"group 1 cleared\"",
        "drag 10 20 30 40 0.5",
        "drag 10 20 30 40 15 until \"Shrine opens\"",
        "walk 80 250 \"Scroll Drop 900906(Clone)\" 10 until \"Item 900906 collected\"",
        "point 12 34.5",
        "wheel -3",
        "leave",
        "type \"\"",
        "type \"\xF0\x9F\x98\x80 Aldra\"",
        "key escape",
        "key return",
        "key backspace",
        "until \"x\" 12.5",
        "shot monkey-25",
        "unfocus",
        "focus",
        "minimise",
        "restore",
        "pause 42.5",
    };
    for (const char* line : lines)
    {
        SCOPED_TRACE(line);
        // The check goes from line to step and back to a line, so a field that either side drops,
        // rounds or quotes differently shows up as a changed text.
        const host::PlayStep step = ParseOne(line);
        EXPECT_EQ(host::FormatPlayStep(step), line);
    }
}

// Steps appended while a script plays, or after it finished, are played on.
TEST(PlayScript, StepsAppendedArePlayedOn)
{
    FakeWorld world;
    host::PlayScript script(Steps("wait 1\n"));
    std::vector<host::InputEvent> input;
    EXPECT_EQ(script.Advance(0, world, input), host::PlayScript::kPlaying);
    // The wait began at 0 and is over at exactly 1, so the limit itself counts as reached. With
    // nothing after it, the script finishes on this frame.
    EXPECT_EQ(script.Advance(1, world, input), host::PlayScript::kFinished);
    // The script has already finished here. The appended tap must bring the next Advance back to
    // kPlaying, and the tap begins at once on that frame.
    script.Append(Steps("tap 5 6\n"));
    EXPECT_EQ(script.Advance(1.1, world, input), host::PlayScript::kPlaying);
    EXPECT_EQ(script.Advance(1.2, world, input), host::PlayScript::kFinished);
    // The vector has not been cleared since the start, so a size of 2 also shows that the wait
    // gave no input.
    ASSERT_EQ(input.size(), 2u);
    EXPECT_EQ(input[0].touch.phase, host::kTouchEventBegan);
    EXPECT_EQ(input[1].touch.phase, host::kTouchEventEnded);
}

// Waits take the frames they need and let the steps after them run in the same frame.
TEST(PlayScript, WaitsForTimeAndForTheLog)
{
    FakeWorld world;
    // The same text is waited for twice on purpose: the second wait may not be met by what met the
    // first.
    host::PlayScript script(Steps("wait 1\nuntil \"menu\"\nuntil \"menu\"\ntype \"Vey\""));
    std::vector<host::InputEvent> input;
    EXPECT_EQ(script.Advance(0, world, input), host::PlayScript::kPlaying);
    // The wait counts from the frame on which it began, at 0, so 0.9 is still too early.
    EXPECT_EQ(script.Advance(0.9, world, input), host::PlayScript::kPlaying);
    world.log = "the menu is up\n";
    // On this frame the wait ends and the first until finds its text, both in one call. The second
    // until searches from behind that text, finds nothing and keeps the script playing.
    EXPECT_EQ(script.Advance(1.0, world, input), host::PlayScript::kPlaying);
    EXPECT_TRUE(input.empty()) << "a text printed once ends one wait only";
    world.log += "the menu again\n";
    // The second until ends and the type step after it runs in the same call, so the script goes
    // from waiting to finished within one frame.
    EXPECT_EQ(script.Advance(1.1, world, input), host::PlayScript::kFinished) << "with the last step's input";
    ASSERT_EQ(input.size(), 1u);
    EXPECT_EQ(input[0].kind, host::InputEvent::kText);
    EXPECT_EQ(input[0].text, "Vey");
}

TEST(PlayScript, FailsAWaitPastItsLimitAndAShotNotWritten)
{
    // A limit runs from the start of its step, not of the script: in the first row the until
    // begins at 1 s, so its 5 s are over at 6 s. The message names the step's line, its text and
    // its limit. The walk's object is not seen here, and its limit runs all the same.
    const struct
    {
        const char* script;
        bool shotWritten;
        const char* failure;
    } cases[] = {
        { "wait 1\nuntil \"the home screen\" 5", true, "line 2: the log did not print \"the home screen\" within 5 s" },
        { "shot title", false, "line 1: the shot title was not written" },
        { "hold 1 2 5 until \"the stage cleared\"", true,
          "line 1: the log did not print \"the stage cleared\" within 5 s" },
        { "drag 1 2 3 4 5 until \"the gate\"", true, "line 1: the log did not print \"the gate\" within 5 s" },
        { "walk 1 2 \"Drop\" 5 until \"collected\"", true, "line 1: the log did not print \"collected\" within 5 s" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.script);
        FakeWorld world;
        world.shotWritten = c.shotWritten;
        host::PlayScript script(Steps(c.script));
        std::vector<host::InputEvent> input;
        host::PlayScript::Progress progress = host::PlayScript::kPlaying;
        // Frames half a second apart up to 9.5 s leave room for the longest row, a 1 s wait and
        // then 5 s. The loop stops at the first result other than kPlaying. A script that did not
        // fail would drop out and be caught by the check below.
        for (double now = 0; now < 10 && progress == host::PlayScript::kPlaying; now += 0.5)
        {
            progress = script.Advance(now, world, input);
            // Stands for the shot being over one frame after it was asked for. The next Advance
            // then learns that it was not written. In the rows without a shot this changes
            // nothing.
            world.shotPending = false;
        }
        EXPECT_EQ(progress, host::PlayScript::kFailed);
        EXPECT_EQ(script.GetFailure(), c.failure);
        // A later time does not revive the script or move it on to another step.
        EXPECT_EQ(script.Advance(20, world, input), host::PlayScript::kFailed) << "a failure stays";
    }
}

// A hold on a text keeps its finger down past its time until the log prints the text, and lifts it
// on that frame; the next step waits for what is printed after it.
TEST(PlayScript, AHoldUntilATextLiftsItsFingerWhenTheLogPrintsIt)
{
    FakeWorld world;
    // The second step waits for the same text with a short limit. It is there to show, by failing,
    // that the hold has used the text up.
    host::PlayScript script(Steps("hold 5 6 30 until \"group cleared\"\nuntil \"group cleared\" 1\n"));
    std::vector<host::InputEvent> input;
    EXPECT_EQ(script.Advance(0, world, input), host::PlayScript::kPlaying);
    ASSERT_EQ(input.size(), 1u);
    EXPECT_EQ(input[0].touch.phase, host::kTouchEventBegan);
    input.clear();
    // The vector is not cleared inside the loop, so the one emptiness check after it covers all
    // the frames from 0.5 to 19.5.
    for (double now = 0.5; now < 20; now += 0.5)
        EXPECT_EQ(script.Advance(now, world, input), host::PlayScript::kPlaying);
    EXPECT_TRUE(input.empty()) << "held without a lift or a move";
    world.log = "group cleared\n";
    EXPECT_EQ(script.Advance(20.5, world, input), host::PlayScript::kPlaying);
    ASSERT_EQ(input.size(), 1u);
    EXPECT_EQ(input[0].touch.phase, host::kTouchEventEnded);
    // The lift is reported where the finger was put down.
    EXPECT_FLOAT_EQ(input[0].touch.x, 5);
    input.clear();
    // The text is not printed again, so the second step runs out of its 1 s. Frames up to 22.5 are
    // enough for that.
    for (double now = 21; now < 23; now += 0.5)
        script.Advance(now, world, input);
    EXPECT_EQ(script.GetFailure(), "line 2: the log did not print \"group cleared\" within 1 s")
        << "the hold took the text";
}

// A drag on a text crosses its line in a quarter second whatever its limit, keeps the finger at the
// line's end without a move until the log prints the text, and lifts it there on that frame.
TEST(PlayScript, ADragUntilATextWalksOnUntilTheLogPrintsIt)
{
    FakeWorld world;
    host::PlayScript script(Steps("drag 0 0 100 40 30 until \"Gate Notice entered\"\n"));
    std::vector<host::InputEvent> input;
    // The crossing takes 0.25 s, so at 0.125 the finger is halfway, at (50, 20). If the limit of
    // 30 s set the pace, it would have gone less than half a unit along x by then.
    const struct
    {
        double now;
        int phase;
        float x, y;
    } strokes[] = {
        { 0, host::kTouchEventBegan, 0, 0 },
        { 0.125, host::kTouchEventMoved, 50, 20 },
        { 0.25, host::kTouchEventMoved, 100, 40 },
    };
    for (const auto& stroke : strokes)
    {
        SCOPED_TRACE(stroke.now);
        input.clear();
        EXPECT_EQ(script.Advance(stroke.now, world, input), host::PlayScript::kPlaying);
        ASSERT_EQ(input.size(), 1u);
        EXPECT_EQ(input[0].touch.phase, stroke.phase);
        EXPECT_FLOAT_EQ(input[0].touch.x, stroke.x);
        EXPECT_FLOAT_EQ(input[0].touch.y, stroke.y);
    }
    input.clear();
    // This shares its beginning with the awaited text but does not hold all of it, so the finger
    // has to stay down.
    world.log = "Gate Notice seen\n";
    for (double now = 0.5; now < 20; now += 0.5)
        EXPECT_EQ(script.Advance(now, world, input), host::PlayScript::kPlaying);
    EXPECT_TRUE(input.empty()) << "kept at the end without a lift or a move";
    world.log += "Gate Notice entered: Warrior\n";
    // The last step ends with its lift, so the script is finished on the same frame.
    EXPECT_EQ(script.Advance(20.5, world, input), host::PlayScript::kFinished);
    ASSERT_EQ(input.size(), 1u);
    EXPECT_EQ(input[0].touch.phase, host::kTouchEventEnded);
    EXPECT_FLOAT_EQ(input[0].touch.x, 100);
    EXPECT_FLOAT_EQ(input[0].touch.y, 40);
}

// A walk puts its finger down where it says and, frame by frame, keeps it a reach from there towards
// where its object shows from the walking figure, whichever way that turns, standing at its first
// point while the object is not seen; it lifts the finger where it is on the frame the log prints
// its text.
TEST(PlayScript, AWalkSteersTowardsItsObjectUntilTheLogPrintsIt)
{
    FakeWorld world;
    host::PlayScript script(Steps("walk 80 250 \"Drop\" 30 until \"Drop collected\"\nuntil \"Drop collected\" 1\n"));
    // Taken from the class, so the expected places follow if the reach is changed.
    const float reach = host::PlayScript::kWalkReach;
    // A marker of this test for a row without a touch. It has to differ from the real touch
    // phases, or such a row would be skipped as empty.
    const int kNone = -1;
    // The offset's direction counts, not its length. (3, -4) has length 5, which gives (0.6, -0.8)
    // times the reach, added to the first point. (30, -40) gives the same place, so no event is
    // sent. (-0.5, 0) becomes a full reach to the left. An offset of (0, 0) has no direction and
    // brings the finger back to the first point. The first frame puts the finger down there
    // without steering, even though the object is already seen.
    const struct
    {
        double now;
        bool seen;
        float dx, dy;
        int phase; // kNone: no touch this frame
        float x, y;
    } frames[] = {
        { 0, true, 1, 0, host::kTouchEventBegan, 80, 250 },
        { 0.1, false, 0, 0, kNone, 0, 0 }, // not seen: the finger stays where it went down
        { 0.2, true, 3, -4, host::kTouchEventMoved, 80 + reach * 0.6F, 250 - reach * 0.8F },
        { 0.3, true, 30, -40, kNone, 0, 0 }, // the same way, nearer or farther: no move
        { 0.4, true, -0.5F, 0, host::kTouchEventMoved, 80 - reach, 250 }, // it turned: so does the finger
        { 0.5, true, 0, 0, host::kTouchEventMoved, 80, 250 }, // reached: stands
        { 0.6, false, 0, 0, kNone, 0, 0 },
        { 0.7, true, 0, 2, host::kTouchEventMoved, 80, 250 + reach },
    };
    for (const auto& frame : frames)
    {
        SCOPED_TRACE(frame.now);
        // The world is set before Advance, which asks it for the direction during the call.
        world.walkSeen = frame.seen;
        world.walkX = frame.dx;
        world.walkY = frame.dy;
        std::vector<host::InputEvent> input;
        EXPECT_EQ(script.Advance(frame.now, world, input), host::PlayScript::kPlaying);
        ASSERT_EQ(input.size(), frame.phase == kNone ? 0u : 1u);
        if (frame.phase == kNone)
            continue;
        EXPECT_EQ(input[0].touch.phase, frame.phase);
        // A tolerance is used because the expected place is worked out in float from the reach and
        // a rounded direction such as 0.6.
        EXPECT_NEAR(input[0].touch.x, frame.x, 1e-4);
        EXPECT_NEAR(input[0].touch.y, frame.y, 1e-4);
    }
    // The world is asked for the object by the name given in quotes, without the quotes.
    EXPECT_EQ(world.walkedTo, "Drop");
    // The first line holds the object's name but not the awaited text, so the search must pass
    // over it to the second line. At 25 s the walk is still within its limit of 30.
    world.log = "Drop laid\nDrop collected\n";
    std::vector<host::InputEvent> input;
    EXPECT_EQ(script.Advance(25, world, input), host::PlayScript::kPlaying) << "lifted on the frame the text comes";
    ASSERT_EQ(input.size(), 1u);
    EXPECT_EQ(input[0].touch.phase, host::kTouchEventEnded);
    // The finger is lifted at the place of its last move, a reach below the first point, not back
    // where it went down.
    EXPECT_FLOAT_EQ(input[0].touch.x, 80);
    EXPECT_FLOAT_EQ(input[0].touch.y, 250 + reach);
    for (double now = 25.5; now < 28; now += 0.5)
        script.Advance(now, world, input);
    EXPECT_EQ(script.GetFailure(), "line 2: the log did not print \"Drop collected\" within 1 s")
        << "the walk took the text";
}

// A shot is asked for once and the script goes on when it is written.
TEST(PlayScript, ShotWaitsForItsFile)
{
    FakeWorld world;
    host::PlayScript script(Steps("shot intro\nshot title\n"));
    std::vector<host::InputEvent> input;
    // The shot is asked for on this frame, and the world then reports it as pending, so the second
    // shot has to wait.
    EXPECT_EQ(script.Advance(0, world, input), host::PlayScript::kPlaying);
    EXPECT_EQ(world.shots, std::vector<std::string> { "intro" });
    EXPECT_EQ(script.Advance(0.1, world, input), host::PlayScript::kPlaying);
    EXPECT_EQ(world.shots.size(), 1u) << "not asked again while pending";
    // The test lowers the flag itself, in place of a file being written.
    world.shotPending = false;
    // One frame sees the first shot finished and asks for the second. That raises the flag again,
    // so the test lowers it once more below.
    EXPECT_EQ(script.Advance(0.2, world, input), host::PlayScript::kPlaying);
    EXPECT_EQ(world.shots, (std::vector<std::string> { "intro", "title" }));
    world.shotPending = false;
    EXPECT_EQ(script.Advance(0.3, world, input), host::PlayScript::kFinished);
    EXPECT_TRUE(input.empty());
}

// The desktop's steps hand the window system its events, one step a frame, as a window manager
// orders them: a minimised window loses its focus, a restored one gets it back.
TEST(PlayScript, TheDesktopTakesTheFocusAndMinimisesTheWindow)
{
    FakeWorld world;
    host::PlayScript script(Steps("unfocus\nfocus\nminimise\nrestore\n"));
    std::vector<host::InputEvent> input;
    // One inner list for each frame, in the order in which the changes must arrive. Minimise and
    // restore each give two changes on one frame, with the window's own state before the focus.
    const std::vector<std::vector<host::WindowChange>> expected = {
        { host::kWindowFocusLost },
        { host::kWindowFocusGained },
        { host::kWindowMinimised, host::kWindowFocusLost },
        { host::kWindowRestored, host::kWindowFocusGained },
    };
    for (size_t frame = 0; frame < expected.size(); ++frame)
    {
        SCOPED_TRACE(frame);
        // The world keeps adding to its list, so it is emptied to compare this frame's changes
        // alone.
        world.changes.clear();
        EXPECT_EQ(script.Advance(frame * 0.1, world, input),
                  frame + 1 == expected.size() ? host::PlayScript::kFinished : host::PlayScript::kPlaying);
        EXPECT_EQ(world.changes, expected[frame]);
    }
    EXPECT_TRUE(input.empty()) << "no touch";
}

// A pause takes the focus away and gives it back once the application has been paused for its
// seconds, counted from the frame on which it is seen paused; the steps after it wait.
TEST(PlayScript, APauseCountsFromTheApplicationsPause)
{
    FakeWorld world;
    host::PlayScript script(Steps("pause 30\ntap 1 2\n"));
    std::vector<host::InputEvent> input;
    EXPECT_EQ(script.Advance(0, world, input), host::PlayScript::kPlaying);
    // The focus is taken away at once, on the first frame. The seconds do not start yet, as the
    // world does not report a pause.
    EXPECT_EQ(world.changes, std::vector<host::WindowChange> { host::kWindowFocusLost });
    EXPECT_EQ(script.Advance(1, world, input), host::PlayScript::kPlaying) << "not paused yet";
    world.paused = true;
    // The pause is first seen at 2, so its 30 s end at 32 and not at 30 or 31. The last frame of
    // this loop, 31.5, must still be playing. Steps of 0.5 are exact in binary, so the loop's
    // times do not drift.
    for (double now = 2; now < 32; now += 0.5)
        EXPECT_EQ(script.Advance(now, world, input), host::PlayScript::kPlaying) << now;
    EXPECT_EQ(world.changes.size(), 1u) << "the focus stays away for 30 s of the pause";
    EXPECT_TRUE(input.empty());
    // The focus comes back on this frame, but the pause takes the whole frame, so the tap after it
    // begins on the next one.
    EXPECT_EQ(script.Advance(32, world, input), host::PlayScript::kPlaying);
    EXPECT_EQ(world.changes, (std::vector<host::WindowChange> { host::kWindowFocusLost, host::kWindowFocusGained }));
    EXPECT_TRUE(input.empty()) << "the tap comes on the next frame";
    EXPECT_EQ(script.Advance(32.1, world, input), host::PlayScript::kPlaying);
    ASSERT_EQ(input.size(), 1u);
    EXPECT_EQ(input[0].touch.phase, host::kTouchEventBegan);
}

// Two ways for a desktop step to fail: the application stays unpaused after losing the focus, or
// the window system refuses the change.
TEST(PlayScript, FailsAPauseTheApplicationDoesNotTakeAndAWindowWithoutAQueue)
{
    FakeWorld unpaused;
    host::PlayScript pause(Steps("wait 1\npause 2\n"));
    std::vector<host::InputEvent> input;
    host::PlayScript::Progress progress = host::PlayScript::kPlaying;
    // The world's pause flag stays false. The test does not fix how long the script waits for it,
    // just that it gives up before the loop runs out.
    for (double now = 0; now < 10 && progress == host::PlayScript::kPlaying; now += 0.5)
        progress = pause.Advance(now, unpaused, input);
    EXPECT_EQ(progress, host::PlayScript::kFailed);
    EXPECT_EQ(pause.GetFailure(), "line 2: the application did not pause");

    FakeWorld noQueue;
    // ChangeWindow now returns false with "no queue", and the script must carry that reason at the
    // end of its own message.
    noQueue.windowTakes = false;
    host::PlayScript unfocus(Steps("unfocus\n"));
    // A refused change fails the script on that very frame, without a second try.
    EXPECT_EQ(unfocus.Advance(0, noQueue, input), host::PlayScript::kFailed);
    EXPECT_EQ(unfocus.GetFailure(), "line 1: the window system took no event: no queue");
}
