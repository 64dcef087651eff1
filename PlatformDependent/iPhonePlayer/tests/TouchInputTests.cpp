/*
 * Drives the input layer with made-up window system events and checks what scripts, the input
 * manager and the GUI then see. Events sent between frames are gathered, and closing a frame
 * publishes them as touches, mouse buttons and a pointer position. Places arrive in points from
 * the top and leave in pixels from the bottom, except in GUI events, which count from the top.
 * Motion samples, gyroscope settings, keys and text take shorter paths that partly show without a
 * frame. The layer and the managers are shared state, so each test builds them afresh and takes
 * them down again.
 */
#include "PlatformDependent/iPhonePlayer/iPhoneInput.h"
#include "Platform/Host/InputEvents.h"
#include "Platform/Host/MotionSensors.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/GUIEventManager.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/TestSupport/LogCapture.h"
#include "Runtime/TestSupport/ObjectModel/ObjectModelStartup.h"
#include <cfloat>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace
{
    const float kScreenHeight = 480;

    NativeTouch At(uint64_t identity, int phase, float x, float y, double time, float previousX, float previousY,
                   int taps = 1)
    {
        // The fields are filled by position, and their order is not that of the parameters: the
        // time comes last, after the previous place and the taps.
        return NativeTouch { identity, phase, x, y, previousX, previousY, taps, time };
    }
    NativeTouch At(uint64_t identity, int phase, float x, float y, double time)
    {
        // The previous place equals the present one, so the touch carries no movement.
        return At(identity, phase, x, y, time, x, y);
    }

    // The input layer over an input manager and a GUI event manager, on a 480-pixel-high screen of
    // scale 1 unless a test says otherwise.
    class TouchInputTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            time = ProduceTyped<TimeManager>();
            SetManagerInContext(ManagerContext::kTimeManager, time);
            input = ProduceTyped<InputManager>();
            SetManagerInContext(ManagerContext::kInputManager, input);
            SetGUIEventManager(&gui);
            // The reading belongs to the host and outlives a test. The gyroscope tests replace it,
            // so it returns to its default both here and in TearDown.
            host::SetMotionReading(host::MotionReading());
            ZiruzInputInit();
        }
        void TearDown() override
        {
            // The input layer goes down first, while the managers it feeds still exist.
            ZiruzInputShutdown();
            SetGUIEventManager(nullptr);
            Object::DestroyAndUnregister(input);
            Object::DestroyAndUnregister(time);
            host::SetMotionReading(host::MotionReading());
        }

        // One event: the changed touches, and those still down besides them.
        void Send(std::vector<NativeTouch> touches, std::vector<uint64_t> others = {}, float scale = 1,
                  float height = kScreenHeight)
        {
            // Changed touches are listed as down too, even one that ends in this event. A touch
            // the layer tracks but does not find in the list counts as stale, so a test with
            // several fingers must name the unchanged ones in others.
            std::vector<uint64_t> all = others;
            for (const NativeTouch& touch : touches)
                all.push_back(touch.identity);
            ProcessTouchEvents({ touches.data(), touches.size(), all.data(), all.size(), height, scale });
        }

        // Closes the input frame, as the shell does before each player loop, and ends the last one.
        void Frame()
        {
            // The last frame must end before the new one is filled: tests read edges such as
            // GetMouseButtonUp right after Frame, and ending the frame afterwards would clear
            // them.
            input->InputEndFrame();
            ZiruzInputProcess();
        }

        // Reads the active touches by index and also asks for the one past the end, which GetTouch
        // must refuse, so each caller checks that bound as well.
        std::vector<Touch> Touches()
        {
            std::vector<Touch> touches(GetActiveTouchCount());
            for (unsigned i = 0; i < touches.size(); ++i)
                EXPECT_TRUE(GetTouch(i, touches[i]));
            Touch past;
            EXPECT_FALSE(GetTouch(unsigned(touches.size()), past));
            return touches;
        }

        TimeManager* time = nullptr;
        InputManager* input = nullptr;
        GUIEventManager gui;
    };
}

TEST_F(TouchInputTest, ATapBetweenFramesBeginsInOneFrameAndEndsInTheNext)
{
    Send({ At(7, kTouchBegan, 10, 30, 1.0) });
    // The end arrives before a frame has shown the beginning. It is held back for one frame, since
    // a script would otherwise never see the tap begin.
    Send({ At(7, kTouchEnded, 10, 30, 1.05) });
    Frame();
    std::vector<Touch> touches = Touches();
    ASSERT_EQ(1U, touches.size());
    EXPECT_EQ(kTouchBegan, touches[0].phase);
    // Scripts get the number of the slot, here 0, and not the window system's identity, 7.
    EXPECT_EQ(0, touches[0].fingerId);
    EXPECT_EQ(10.0F, touches[0].positionX);
    EXPECT_EQ(kScreenHeight - 30, touches[0].positionY);
    // A tap is Fire1's alternative button in its first frame.
    input->ProcessInput();
    EXPECT_TRUE(input->GetButtonDown("Fire1"));
    Frame();
    touches = Touches();
    ASSERT_EQ(1U, touches.size());
    EXPECT_EQ(kTouchEnded, touches[0].phase);
    EXPECT_EQ(0, touches[0].fingerId);
    // The ended touch had its one frame, so this one frees its slot.
    Frame();
    EXPECT_EQ(0U, GetActiveTouchCount());
    EXPECT_EQ(0U, CountTouchesDown());
}

TEST_F(TouchInputTest, MovesSumWithinAFrameAndStillTouchesTurnStationary)
{
    Send({ At(3, kTouchBegan, 100, 100, 2.0) });
    Frame();
    Send({ At(3, kTouchMoved, 110, 95, 2.01, 100, 100) });
    // The frame reports the sum of both moves: 10 + 20 = 30 to the right and 5 + 5 = 10 upwards,
    // as y falls from 100 to 90. The time runs from the touch's last reported event, 2.03 - 2.0 =
    // 0.03.
    Send({ At(3, kTouchMoved, 130, 90, 2.03, 110, 95) });
    Frame();
    std::vector<Touch> touches = Touches();
    ASSERT_EQ(1U, touches.size());
    EXPECT_EQ(kTouchMoved, touches[0].phase);
    EXPECT_FLOAT_EQ(30.0F, touches[0].deltaPositionX);
    EXPECT_FLOAT_EQ(10.0F, touches[0].deltaPositionY); // y up
    EXPECT_NEAR(0.03F, touches[0].deltaTime, 1e-4F);
    // No events arrive in these frames. A resting finger stays active, but its last movement must
    // not be reported again.
    for (int frame = 0; frame < 2; ++frame)
    {
        Frame();
        touches = Touches();
        ASSERT_EQ(1U, touches.size());
        EXPECT_EQ(kTouchStationary, touches[0].phase);
        EXPECT_EQ(0.0F, touches[0].deltaPositionX);
        EXPECT_EQ(0.0F, touches[0].deltaPositionY);
    }
}

TEST_F(TouchInputTest, FingersAreMouseButtonsAndTheirMidpointIsTheMouse)
{
    Send({ At(1, kTouchBegan, 100, 100, 1.0) });
    Send({ At(2, kTouchBegan, 200, 300, 1.0) }, { 1 });
    Frame();
    EXPECT_TRUE(input->GetMouseButton(0));
    EXPECT_TRUE(input->GetMouseButton(1));
    EXPECT_FALSE(input->GetMouseButton(2));
    // Halfway between the fingers is (100 + 200) / 2 = 150 across and (100 + 300) / 2 = 200 down,
    // which is 280 from the bottom.
    EXPECT_EQ(150.0F, input->GetMousePosition().x);
    EXPECT_EQ(kScreenHeight - 200, input->GetMousePosition().y);
    EXPECT_TRUE(gui.AnyTouchesOnScreen());

    // The second finger lifts: button 1 goes up, button 0 stays.
    Send({ At(2, kTouchEnded, 200, 300, 1.1) }, { 1 });
    Frame();
    EXPECT_TRUE(input->GetMouseButton(0));
    EXPECT_TRUE(input->GetMouseButtonUp(1));
    Frame();
    EXPECT_FALSE(input->GetMouseButton(1));
}

TEST_F(TouchInputTest, LiftingTheLastFingerMovesTheGUIPointerOffTheScreen)
{
    Send({ At(1, kTouchBegan, 40, 60, 1.0) });
    Frame();
    EXPECT_EQ(InputEvent::kMouseDown, gui.GetCurrentEvent().type);
    EXPECT_EQ(40.0F, gui.GetCurrentEvent().mousePosition.x);
    EXPECT_EQ(60.0F, gui.GetCurrentEvent().mousePosition.y); // top-down again
    EXPECT_EQ(1.0F, gui.GetCurrentEvent().pressure);
    Send({ At(1, kTouchEnded, 40, 60, 1.2) });
    Frame();
    EXPECT_EQ(InputEvent::kMouseUp, gui.GetCurrentEvent().type);
    EXPECT_EQ(0, gui.GetCurrentEvent().button);
    // No finite rectangle contains this place, so no control stays under the pointer once the
    // finger has gone.
    EXPECT_EQ(FLT_MAX, gui.GetCurrentEvent().mousePosition.x);
    EXPECT_EQ(FLT_MAX, gui.GetCurrentEvent().mousePosition.y);
    EXPECT_FALSE(gui.AnyTouchesOnScreen());
    EXPECT_FALSE(input->GetMouseButton(0));
}

// The desktop pointer places the mouse while no finger is reported, in pixels from the bottom,
// and its wheel's notches are the scroll axis of that frame only.
TEST_F(TouchInputTest, TheDesktopPointerMovesTheMouseAndItsWheelScrolls)
{
    auto Pointer = [](host::InputEvent::Kind kind, float x, float y, float wheel = 0) {
        host::InputEvent event;
        event.kind = kind;
        event.touch.x = x;
        event.touch.y = y;
        event.wheel = wheel;
        // Positions are points on a screen of scale 2 here, so the expected pixels are twice the
        // numbers passed in.
        ZiruzHandleInputEvent(event, kScreenHeight, 2);
    };
    // The player loop reads the axes after the input frame closes.
    auto Scroll = [this] {
        input->ProcessInput();
        return input->GetAxis("Mouse ScrollWheel");
    };
    EXPECT_FALSE(IsDesktopPointerPresent());
    Pointer(host::InputEvent::kPointer, 10, 20);
    // Pointer places replace each other within a frame and do not add up: the last, (30, 40),
    // becomes 60 across and 480 - 80 = 400 up.
    Pointer(host::InputEvent::kPointer, 30, 40);
    Frame();
    EXPECT_TRUE(IsDesktopPointerPresent());
    EXPECT_EQ(60.0F, input->GetMousePosition().x);
    EXPECT_EQ(kScreenHeight - 80, input->GetMousePosition().y);
    EXPECT_FALSE(input->GetMouseButton(0)) << "hovering presses nothing";
    EXPECT_EQ(0.0F, Scroll());

    Pointer(host::InputEvent::kWheel, 0, 0, 2);
    // Notches do add up within a frame: 2 + 1 make 3, at 0.1 of the axis each. The zero position
    // in a wheel event is not taken as a place.
    Pointer(host::InputEvent::kWheel, 0, 0, 1);
    Frame();
    EXPECT_FLOAT_EQ(0.3F, Scroll());
    EXPECT_EQ(60.0F, input->GetMousePosition().x) << "the wheel leaves the pointer in place";
    Frame();
    EXPECT_EQ(0.0F, Scroll()) << "a notch scrolls one frame";

    // A finger's place wins over the pointer's in its frame.
    Send({ At(1, kTouchBegan, 100, 100, 1.0) });
    // This comes after the finger's event and would put the mouse at 10, so the finger wins by its
    // kind and not by its order.
    Pointer(host::InputEvent::kPointer, 5, 5);
    Frame();
    EXPECT_EQ(100.0F, input->GetMousePosition().x);
    Send({ At(1, kTouchEnded, 100, 100, 1.1) });
    Frame();
    // With the finger gone the pointer places the mouse again, at 70 * 2 = 140.
    Pointer(host::InputEvent::kPointer, 70, 80);
    Frame();
    EXPECT_EQ(140.0F, input->GetMousePosition().x);
    // Leaving takes effect at once, without a frame in between.
    Pointer(host::InputEvent::kPointerLeft, 0, 0);
    EXPECT_FALSE(IsDesktopPointerPresent());
}

TEST_F(TouchInputTest, PositionsArePixelsFromTheBottomOnScaledScreens)
{
    // The height is already in pixels while the touch is in points: x is 10 * 2 = 20 and y is 960
    // - 20 * 2 = 920.
    Send({ At(5, kTouchBegan, 10, 20, 1.0) }, {}, 2, 960);
    Frame();
    std::vector<Touch> touches = Touches();
    ASSERT_EQ(1U, touches.size());
    EXPECT_EQ(20.0F, touches[0].positionX);
    EXPECT_EQ(920.0F, touches[0].positionY);
}

TEST_F(TouchInputTest, TheShellsEventsInPointsReachScriptsInPixelsByTheContentScale)
{
    const struct
    {
        // Each case sends the same point, (10, 20). At scale 1.5 on 720 pixels it becomes 10 * 1.5
        // = 15 and 720 - 20 * 1.5 = 690.
        float contentScale, screenHeight, x, y;
    } cases[] = { { 2, 960, 20, 920 }, { 1, 480, 10, 460 }, { 1.5F, 720, 15, 690 } };
    uint64_t identity = 40;
    for (const auto& c : cases)
    {
        host::InputEvent event;
        event.kind = host::InputEvent::kTouch;
        // A new identity for each case keeps its touch apart from the one before.
        event.touch.identity = ++identity;
        event.touch.phase = host::kTouchEventBegan;
        event.touch.x = event.touch.previousX = 10;
        event.touch.y = event.touch.previousY = 20;
        event.touch.timestamp = 1.0;
        event.touchesDown = { identity };
        ZiruzHandleInputEvent(event, c.screenHeight, c.contentScale);
        Frame();
        const std::vector<Touch> touches = Touches();
        ASSERT_EQ(1U, touches.size()) << c.contentScale;
        EXPECT_EQ(c.x, touches[0].positionX) << c.contentScale;
        EXPECT_EQ(c.y, touches[0].positionY) << c.contentScale;
        event.touch.phase = host::kTouchEventEnded;
        ZiruzHandleInputEvent(event, c.screenHeight, c.contentScale);
        // The first frame shows the ended touch and the second drops it, so the next case again
        // finds exactly one.
        Frame();
        Frame();
    }
}

TEST_F(TouchInputTest, AVanishedTouchIsCancelledWithAnError)
{
    Send({ At(1, kTouchBegan, 10, 10, 1.0) });
    Send({ At(2, kTouchBegan, 20, 20, 1.0) }, { 1 });
    Frame();
    LogCapture log;
    // The window system stops reporting touch 1 without ending it.
    Send({ At(2, kTouchMoved, 25, 20, 1.1, 20, 20) });
    ASSERT_EQ(1U, log.Count());
    const LogCapture::Entry entry = log.Entries()[0];
    EXPECT_EQ("Stale touch detected!", entry.message);
    EXPECT_EQ(kLogError, entry.mode);
    // The entry's file and line are compared as literals, so a change to what the layer reports as
    // its place fails here.
    EXPECT_EQ("PlatformDependent/iPhonePlayer/iPhoneInputImpl", entry.file);
    EXPECT_EQ(238, entry.line);
    Frame();
    std::vector<Touch> touches = Touches();
    ASSERT_EQ(2U, touches.size());
    // The cancelled touch keeps its slot for one frame, so that scripts can see it end, and is
    // gone in the next.
    EXPECT_EQ(kTouchCanceled, touches[0].phase);
    EXPECT_EQ(kTouchMoved, touches[1].phase);
    Frame();
    EXPECT_EQ(1U, GetActiveTouchCount());
    EXPECT_EQ(1U, log.Count()); // reported once
}

TEST_F(TouchInputTest, SixteenSlotsHoldTouchesAndTheRestWait)
{
    std::vector<uint64_t> down;
    // Seventeen fingers, 100 to 116, go down one by one. The last finds the sixteen slots taken.
    // Each finger's x equals its identity, which shows below who holds which slot.
    for (uint64_t identity = 100; identity < 117; ++identity)
    {
        Send({ At(identity, kTouchBegan, float(identity), 10, 1.0) }, down);
        // Added after the event, since Send itself lists the touch that changes.
        down.push_back(identity);
    }
    Frame();
    const std::vector<Touch> touches = Touches();
    ASSERT_EQ(16U, touches.size());
    for (int i = 0; i < 16; ++i)
    {
        EXPECT_EQ(i, touches[i].fingerId);
        EXPECT_EQ(float(100 + i), touches[i].positionX);
    }
    // Once a finger lifts and its frame has passed, the waiting touch gets its slot.
    down.erase(down.begin());
    Send({ At(100, kTouchEnded, 100, 10, 1.1) }, down);
    Frame();
    // Finger 116 is the changed touch of the next event, so it leaves the list of the others.
    down.pop_back();
    // Its beginning went by while no slot was free, so a move has to be enough for the waiting
    // touch to be taken in.
    Send({ At(116, kTouchMoved, 116, 10, 1.2) }, down);
    Frame();
    Touch first;
    ASSERT_TRUE(GetTouch(0, first));
    EXPECT_EQ(0, first.fingerId);
    EXPECT_EQ(116.0F, first.positionX);
}

TEST_F(TouchInputTest, AccelerationSamplesBelongToTheirFrame)
{
    ZiruzDidAccelerate(0, 0, -1, 10.0);
    ZiruzDidAccelerate(0.5F, 0, -1, 10.1);
    ASSERT_EQ(2U, GetAccelerationEventCount());
    // The first sample has none before it to measure from, so its time is zero; the second gets
    // 10.1 - 10.0.
    EXPECT_EQ(0.0F, GetAccelerationEvent(0).deltaTime);
    EXPECT_NEAR(0.1F, GetAccelerationEvent(1).deltaTime, 1e-5F);
    EXPECT_EQ(0.5F, GetAcceleration().x);
    // A frame without samples still reports the last ones; the next sample starts a new list.
    Frame();
    EXPECT_EQ(2U, GetAccelerationEventCount());
    ZiruzDidAccelerate(0, 1, 0, 10.3);
    ASSERT_EQ(1U, GetAccelerationEventCount());
    // The time is measured across the frame from the last sample of the old list: 10.3 - 10.1 =
    // 0.2.
    EXPECT_NEAR(0.2F, GetAccelerationEvent(0).deltaTime, 1e-5F);
    EXPECT_EQ(1.0F, GetAcceleration().y);
}

TEST_F(TouchInputTest, TheGyroscopeReadsTheStillDeviceOnceStarted)
{
    EXPECT_FALSE(IsGyroEnabled());
    EXPECT_EQ(0.0F, GetGyroUpdateInterval());
    Frame();
    // Before the gyroscope starts, the attitude is the identity rotation, while gravity and the
    // update interval read zero.
    EXPECT_EQ(1.0F, GetGyroAttitude().w);
    EXPECT_EQ(0.0F, GetGyroGravity().z);

    host::MotionReading turning;
    turning.rotationRate = { 0.5, 0, 0 };
    host::SetMotionReading(turning);
    ZiruzSetGyroEnabled(true);
    EXPECT_TRUE(IsGyroEnabled());
    EXPECT_TRUE(IsGyroAvailable());
    // The interval on starting is a thirtieth of a second, longer than the shortest that can be
    // requested below.
    EXPECT_NEAR(1.0F / 30, GetGyroUpdateInterval(), 1e-6F);
    Frame();
    EXPECT_EQ(0.5F, GetGyroRotationRate().x);
    EXPECT_EQ(-1.0F, GetGyroGravity().z);

    const struct
    {
        // Requests are held between a sixtieth of a second and one second: 5 becomes 1, and 0 and
        // -1 become the minimum. NAN compares false with either bound, so the clamp must be
        // written so that it ends at the minimum too.
        float requested, active;
    } intervals[] = { { 0, 0.016666668F }, { 5, 1 }, { 0.5F, 0.5F }, { -1, 0.016666668F }, { NAN, 0.016666668F } };
    for (const auto& c : intervals)
    {
        SetGyroUpdateInterval(c.requested);
        EXPECT_EQ(c.active, GetGyroUpdateInterval()) << c.requested;
    }

    // Stopping keeps the manager but its readings end.
    ZiruzSetGyroEnabled(false);
    // IsGyroEnabled stays true after a stop, so it does not tell whether readings still arrive.
    // They turn to zero with the next frame.
    EXPECT_TRUE(IsGyroEnabled());
    Frame();
    EXPECT_EQ(0.0F, GetGyroRotationRate().x);
}

TEST_F(TouchInputTest, WithoutAGyroscopeTheLookupIsNotRepeated)
{
    host::MotionReading none;
    none.gyroAvailable = false;
    host::SetMotionReading(none);
    ZiruzSetGyroEnabled(true);
    EXPECT_FALSE(IsGyroEnabled());
    EXPECT_FALSE(IsGyroAvailable());
    // A gyroscope that turns up later changes nothing, because the failed lookup is remembered.
    host::SetMotionReading(host::MotionReading());
    ZiruzSetGyroEnabled(true);
    EXPECT_FALSE(IsGyroEnabled());
    SetGyroUpdateInterval(0.5F);
    // Without a gyroscope there is nothing to hold the interval, so the request is dropped and
    // zero is read back.
    EXPECT_EQ(0.0F, GetGyroUpdateInterval());
}

TEST_F(TouchInputTest, APausedPlayerKeepsItsInputFrame)
{
    // The pause needs the build settings of a loaded player.
    BuildSettings* settings = ProduceTyped<BuildSettings>();
    SetManagerInContext(ManagerContext::kBuildSettings, settings);
    Send({ At(1, kTouchBegan, 10, 10, 1.0) });
    SetPlayerPause(kPlayerPaused);
    // While paused, processing leaves the touch waiting: none is active now, and after the pause
    // the same event still begins its touch.
    ZiruzInputProcess();
    EXPECT_EQ(0U, GetActiveTouchCount());
    SetPlayerPause(kPlayerRunning);
    ZiruzInputProcess();
    EXPECT_EQ(1U, GetActiveTouchCount());
    // The settings go only once the player is running again, since changing the pause uses them.
    Object::DestroyAndUnregister(settings);
}

TEST_F(TouchInputTest, KeysAndTextReachTheInputManager)
{
    ZiruzKeyChanged(StringToKey("space"), true);
    ZiruzTextTyped("hé");
    // Null text must neither crash nor disturb what was typed before it.
    ZiruzTextTyped(nullptr);
    // Buttons such as Jump are worked out from the keys here, while GetKeyUp below answers without
    // this step.
    input->ProcessInput();
    EXPECT_TRUE(input->GetButtonDown("Jump"));
    EXPECT_EQ("hé", input->GetInputString());
    ZiruzKeyChanged(StringToKey("space"), false);
    EXPECT_TRUE(input->GetKeyUp(StringToKey("space")));
}
