/*
 * Drives an input manager one frame at a time and checks key names, key states, axis ramps,
 * joystick dead zones, mouse movement, reset and serialization. Events are put in directly through
 * setters, ProcessInput turns them into axis values, and InputEndFrame ends what lasts a single
 * frame. The simulated clock stands still for the whole file, so a ramp moves only because the
 * time manager's capture rate makes each frame 1/30 s. Both managers sit in their context slots
 * while a fixture test runs.
 */
#include "Runtime/TestSupport/ObjectModel/ObjectModelStartup.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Serialize/TransferUtility.h"
#include <cmath>
#include <gtest/gtest.h>

namespace
{
    const int kRight = 275, kLeft = 276, kLeftCtrl = 306, kMouse0 = 323;

    // Stays at 0: the time manager advances by its capture rate, so real time has no part in the
    // expected values.
    double s_Now = 0.0;
    double SimulatedClock() { return s_Now; }

    // An input manager and a time manager that advances 1/30 s a frame, both in their slots.
    class InputManagerTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            // Comes before the time manager is made, so that its first clock reading is already a
            // simulated one.
            TimeManager::SetClock(&SimulatedClock);
            time = ProduceTyped<TimeManager>();
            time->SetCaptureFramerate(30);
            SetManagerInContext(ManagerContext::kTimeManager, time);
            input = ProduceTyped<InputManager>();
            SetManagerInContext(ManagerContext::kInputManager, input);
            // The first frames after a reset do not advance by the capture rate.
            time->Update();
            // After this second update, each further one moves time by 1/30 s, which the ramp
            // tests rely on.
            time->Update();
        }
        // The clock is static and outlives the fixture, so it has to go back to the system clock
        // here or later tests would still read the simulated one.
        void TearDown() override
        {
            Object::DestroyAndUnregister(input);
            Object::DestroyAndUnregister(time);
            TimeManager::SetClock(nullptr);
        }

        // One frame: the key events that arrived before it, the axes, then the frame's end.
        float Frame(const char* axis)
        {
            // Time moves before the axes are processed, so a ramp uses the delta of this frame and
            // not of the one before.
            time->Update();
            input->ProcessInput();
            // Read before InputEndFrame, as a reader inside the frame would.
            const float value = input->GetAxis(axis);
            input->InputEndFrame();
            return value;
        }

        TimeManager* time = nullptr;
        InputManager* input = nullptr;
    };
}

// The cases sit at the ends of the numbered ranges. World keys run from 160 to 160 + 95 = 255, and
// the buttons of joystick n start at 350 + 20 * (n - 1), so button 19 of joystick 11 is 350 + 200
// + 19 = 569, the last named code.
TEST(KeyNames, CodesAndNamesConvertBothWays)
{
    const struct
    {
        int code;
        const char* name;
    } cases[] = {
        { 8, "backspace" },
        { 32, "space" },
        { 33, "!" },
        { 34, "\"" },
        { 64, "@" },
        { 92, "\\" },
        { 97, "a" },
        { 122, "z" },
        { 127, "delete" },
        { 160, "world 0" },
        { 255, "world 95" },
        { 256, "[0]" },
        { 266, "[.]" },
        { 270, "[+]" },
        { 271, "enter" },
        { 273, "up" },
        { 281, "page down" },
        { 282, "f1" },
        { 296, "f15" },
        { 300, "numlock" },
        { 306, "left ctrl" },
        { 322, "undo" },
        { 323, "mouse 0" },
        { 329, "mouse 6" },
        { 330, "joystick button 0" },
        { 349, "joystick button 19" },
        { 350, "joystick 1 button 0" },
        { 569, "joystick 11 button 19" },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.name, KeyToString(c.code)) << c.code;
        EXPECT_EQ(c.code, StringToKey(c.name)) << c.name;
    }
    // Codes in gaps between names and just past the end, such as 570, give an empty name and not a
    // neighbour's.
    for (int unnamed : { 0, 37, 65, 128, 297, 570, -1 })
        EXPECT_EQ("", KeyToString(unnamed)) << unnamed;
    // Lookup is case-sensitive, and numbers one past a range (joystick 12, mouse 7) are refused.
    // Code 0 means no key.
    for (const char* unknown : { "", "Space", "joystick 12 button 0", "mouse 7", "%" })
        EXPECT_EQ(0, StringToKey(unknown)) << unknown;
}

TEST_F(InputManagerTest, KeyStatesLastTheFrameTheyHappenIn)
{
    EXPECT_FALSE(input->GetAnyKey());
    // Down and up again before the frame: still held for that frame's readers.
    input->SetKeyState(kLeftCtrl, true);
    input->SetKeyState(kLeftCtrl, false);
    EXPECT_TRUE(input->GetKey(kLeftCtrl));
    EXPECT_TRUE(input->GetKeyDown(kLeftCtrl));
    EXPECT_TRUE(input->GetKeyUp(kLeftCtrl));
    EXPECT_TRUE(input->GetAnyKey());
    EXPECT_TRUE(input->GetAnyKeyDown());
    // Fire1 answers to left ctrl here and to the left mouse button below, so a named button
    // follows either of its keys.
    EXPECT_TRUE(input->GetButtonDown("Fire1"));
    // Ends the down and up marks, and also the held state, because the release had already
    // arrived.
    input->InputEndFrame();
    EXPECT_FALSE(input->GetKey(kLeftCtrl));
    EXPECT_FALSE(input->GetAnyKey());

    // A held key stays held but is pressed only in its first frame; a second down is no press.
    input->SetKeyState(kMouse0, true);
    input->InputEndFrame();
    input->SetKeyState(kMouse0, true);
    // Mouse buttons are key codes too: button 0 is code 323, the one set above.
    EXPECT_TRUE(input->GetMouseButton(0));
    EXPECT_FALSE(input->GetMouseButtonDown(0));
    EXPECT_TRUE(input->GetButton("Fire1"));
    EXPECT_FALSE(input->GetButtonDown("Fire1"));
    EXPECT_TRUE(input->GetAnyKey());
    EXPECT_FALSE(input->GetAnyKeyDown());

    // Codes outside the table and "no key" change nothing.
    for (int code : { 0, -1, int(kKeyCodeCount) })
    {
        // The count itself is the first code past the table, so this loop tests both ends of the
        // valid range.
        input->SetKeyState(code, true);
        EXPECT_FALSE(input->GetKey(code)) << code;
    }
    EXPECT_FALSE(input->GetButton("No such axis"));
}

TEST_F(InputManagerTest, HorizontalKeyAxisRampsSnapsAndFalls)
{
    // Set once for all the frames below: a held key needs no new event per frame.
    input->SetKeyState(kRight, true);
    for (int frame = 1; frame <= 10; ++frame)
        EXPECT_NEAR(0.1F * frame, Frame("Horizontal"), 1e-5F) << frame;
    // The eleventh frame would reach 1.1, so this checks that the ramp stops at 1.
    EXPECT_FLOAT_EQ(1.0F, Frame("Horizontal"));
    // The raw value ignores the ramp and is -1, 0 or 1 for a key axis.
    EXPECT_EQ(1.0F, input->GetAxisRaw("Horizontal"));

    input->SetKeyState(kRight, false);
    // Released, the value falls by the same 0.1 a frame, 3 units a second over 1/30 s, and stops
    // here at 0.5 so that the snap below starts from a positive value.
    for (int frame = 1; frame <= 5; ++frame)
        EXPECT_NEAR(1.0F - 0.1F * frame, Frame("Horizontal"), 1e-5F) << frame;
    EXPECT_EQ(0.0F, input->GetAxisRaw("Horizontal"));

    // Pressing the other way snaps to 0 at once, then falls at the same rate.
    input->SetKeyState(kLeft, true);
    // The snap takes up the whole frame: 0.5 becomes 0 first, and the move to -0.1 comes one frame
    // later.
    EXPECT_EQ(0.0F, Frame("Horizontal"));
    EXPECT_NEAR(-0.1F, Frame("Horizontal"), 1e-5F);
    EXPECT_EQ(-1.0F, input->GetAxisRaw("Horizontal"));

    // Both directions: raw 0, value kept.
    input->SetKeyState(kRight, true);
    // Opposite keys cancel out, but the axis neither falls back to 0 nor snaps while both are
    // held.
    EXPECT_NEAR(-0.1F, Frame("Horizontal"), 1e-5F);
    EXPECT_EQ(0.0F, input->GetAxisRaw("Horizontal"));
}

TEST_F(InputManagerTest, JoystickAxesUseTheDeadZoneAndTheLargerMagnitudeWins)
{
    input->SetJoystickPosition(1, 0, 0.5F);
    input->SetJoystickPosition(2, 1, 0.5F);
    // Joystick positions outlast the end of a frame, unlike mouse movement, so processing again
    // below gives the same values.
    Frame("Horizontal");
    input->ProcessInput();
    // The range beyond the dead zone is stretched back to 0..1: 0.31 / 0.81 is about 0.383.
    const float expected = (0.5F - 0.19F) / 0.81F;
    EXPECT_NEAR(expected, input->GetAxis("Horizontal"), 1e-5F);
    // Vertical's joystick entry is inverted.
    EXPECT_NEAR(-expected, input->GetAxis("Vertical"), 1e-5F);
    // Raw values only for key axes: the joystick entry's scaled value outweighs the keys' 0.
    EXPECT_NEAR(expected, input->GetAxisRaw("Horizontal"), 1e-5F);
    // Only row 1 was given a value on axis 0, yet row 0 reports it: row 0 reads across the
    // joysticks.
    EXPECT_EQ(0.5F, input->GetJoystickPosition(0, 0));
    input->SetKeyState(kRight, true);
    input->ProcessInput();
    // The key's raw 1 now outweighs the joystick's 0.383 under the same name.
    EXPECT_EQ(1.0F, input->GetAxisRaw("Horizontal"));

    for (int outside : { -1, int(InputManager::kJoystickRows) })
        EXPECT_EQ(0.0F, input->GetJoystickPosition(outside, 0));
    EXPECT_EQ(0.0F, input->GetJoystickPosition(0, InputManager::kJoystickAxes));
}

TEST_F(InputManagerTest, JoystickDeadZoneEdges)
{
    InputAxis axis;
    axis.type = InputAxis::kJoystickAxis;
    // With a sensitivity of 1 the value is just the rescaled reading, for example (0.75 - 0.5) /
    // (1 - 0.5) = 0.5. Readings beyond 1 are clamped. A dead zone of 1 leaves no range to divide
    // by, so a reading of exactly 1 has to give 0 and not 0 / 0.
    axis.sensitivity = 1;
    const struct
    {
        float dead, raw, value;
    } cases[] = {
        { 0.19F, 0.1F, 0.0F }, { 0.19F, -0.1F, 0.0F },  { 0.19F, 1.0F, 1.0F }, { 0.19F, -1.0F, -1.0F },
        { 0.19F, 1.5F, 1.0F }, { 0.19F, -2.0F, -1.0F }, { 0.5F, 0.75F, 0.5F }, { 0.5F, -0.75F, -0.5F },
        { 1.0F, 0.99F, 0.0F }, { 1.0F, 1.0F, 0.0F },    { 1.0F, 1.5F, 1.0F },  { 2.0F, 0.5F, 0.0F },
    };
    for (const auto& c : cases)
    {
        axis.dead = c.dead;
        input->SetJoystickPosition(0, 0, c.raw);
        // A delta of 0 still gives the full value, because joystick axes do not ramp over time.
        axis.Update(*input, 0.0F);
        EXPECT_NEAR(c.value, axis.value, 1e-6F) << c.dead << " " << c.raw;
        EXPECT_FALSE(std::isnan(axis.value));
    }
}

TEST_F(InputManagerTest, MouseAndWindowAxesScaleTheFramesMovement)
{
    // The default mouse and window axes scale by 0.1, so 10 becomes 1, -20 becomes -2 and a wheel
    // step of 3 becomes 0.3.
    input->SetMouseDelta({ 10, -20, 3 });
    input->SetWindowMovement({ 4, 5 });
    input->ProcessInput();
    EXPECT_FLOAT_EQ(1.0F, input->GetAxis("Mouse X"));
    EXPECT_FLOAT_EQ(-2.0F, input->GetAxis("Mouse Y"));
    EXPECT_FLOAT_EQ(0.3F, input->GetAxis("Mouse ScrollWheel"));
    EXPECT_FLOAT_EQ(0.5F, input->GetAxis("Window Shake Y"));
    // Not a key axis: the raw reading is its value.
    EXPECT_FLOAT_EQ(1.0F, input->GetAxisRaw("Mouse X"));
    // Movement belongs to one frame: without new deltas the axes read 0 in the next.
    input->InputEndFrame();
    input->ProcessInput();
    EXPECT_EQ(0.0F, input->GetAxis("Mouse X"));
    EXPECT_EQ(0.0F, input->GetAxis("Window Shake X"));
}

TEST_F(InputManagerTest, GetAxisTakesTheLargestMagnitudeOfItsName)
{
    std::vector<InputAxis>& axes = input->GetAxes();
    axes.clear();
    for (float value : { 0.5F, -0.8F, 0.8F })
    {
        InputAxis axis;
        axis.name = "Lean";
        // Set by hand and never processed, so GetAxis is tested alone. On equal magnitude the
        // earlier entry wins, hence -0.8 and not 0.8.
        axis.value = value;
        axes.push_back(axis);
    }
    EXPECT_EQ(-0.8F, input->GetAxis("Lean"));
    EXPECT_EQ(0.0F, input->GetAxis("lean"));
}

TEST_F(InputManagerTest, ResetInputClearsAxesKeysAndJoysticks)
{
    input->SetKeyState(kRight, true);
    input->SetJoystickPosition(3, 1, 0.9F);
    input->SetMouseDelta({ 1, 2, 3 });
    Frame("Horizontal");
    input->ResetInput();
    EXPECT_FALSE(input->GetKey(kRight));
    EXPECT_EQ(0.0F, input->GetJoystickPosition(3, 1));
    EXPECT_EQ(0.0F, input->GetMouseDelta().x);
    for (const InputAxis& axis : input->GetAxes())
    {
        EXPECT_EQ(0.0F, axis.value) << axis.name;
        EXPECT_EQ(0.0F, axis.rawValue) << axis.name;
    }
    // The key was never released by an event, so a value of 0 shows that the reset forgot it was
    // held.
    EXPECT_EQ(0.0F, Frame("Horizontal"));
}

TEST_F(InputManagerTest, DefaultAxesComeBackOnResetAndSurviveATransfer)
{
    // A copy, since the manager's own list is cut down below and the original is needed for the
    // comparison at the end.
    const std::vector<InputAxis> defaults = input->GetAxes();
    ASSERT_EQ(17U, defaults.size());
    EXPECT_EQ(kRight, defaults[0].positiveButton);
    EXPECT_EQ(StringToKey("a"), defaults[0].altNegativeButton);
    EXPECT_EQ(kMouse0, defaults[2].altPositiveButton);
    EXPECT_EQ(StringToKey("joystick button 3"), defaults[16].positiveButton);
    EXPECT_TRUE(defaults[12].invert);

    input->GetAxes().resize(1);
    input->GetAxes()[0].name = "Only";
    // Changes one button and leaves the others, so the copy must carry both changed and untouched
    // fields.
    input->GetAxes()[0].negativeButton = StringToKey("page up");
    InputManager* read = ProduceTyped<InputManager>();
    CopySerialized(*input, *read);
    ASSERT_EQ(1U, read->GetAxes().size());
    EXPECT_EQ("Only", read->GetAxes()[0].name);
    EXPECT_EQ(StringToKey("page up"), read->GetAxes()[0].negativeButton);
    EXPECT_EQ(kRight, read->GetAxes()[0].positiveButton);

    read->Reset();
    ASSERT_EQ(defaults.size(), read->GetAxes().size());
    for (size_t i = 0; i < defaults.size(); ++i)
    {
        EXPECT_EQ(defaults[i].name, read->GetAxes()[i].name);
        EXPECT_EQ(defaults[i].type, read->GetAxes()[i].type);
        EXPECT_EQ(defaults[i].axis, read->GetAxes()[i].axis);
    }
    // Made by this test and unknown to the fixture's TearDown, so it is destroyed here.
    Object::DestroyAndUnregister(read);
}
