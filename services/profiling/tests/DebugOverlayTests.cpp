#include "services/profiling/DebugView.h"
#include "services/profiling/QnDebugTool.h"
#include "services/tests/ServiceTestEnvironment.h"
#include <gtest/gtest.h>

namespace
{
    TEST(DebugOverlay, PositionsComeBackAndOneOutsideTheOverlayGoesToItsEdge)
    {
        ServiceTestEnvironment environment;
        quellon::SaveInt("QN_DEBUG_POS", 1234567);
        DebugView view(320, 480);
        view.makeDebugView();
        EXPECT_EQ(view.GetButtonPos().x, 123);
        EXPECT_EQ(view.GetButtonPos().y, 0) << "4567 lies below a 480-point overlay";
        EXPECT_EQ(view.GetTextPos().x, 10);
        EXPECT_EQ(view.GetTextPos().y, 10);
        // Dragged and let go: the new place is kept.
        view.touchDownMove(40, 25);
        EXPECT_EQ(view.GetSquareTag(), 3);
        view.touchButton();
        EXPECT_EQ(view.GetSquareTag(), 1);
        EXPECT_EQ(quellon::LoadInt("QN_DEBUG_POS"), 163 * 10000 + 25);
        // Unfolded, the panels' buttons take touches and the rest reaches the game.
        view.touchButton();
        EXPECT_TRUE(view.ArePanelsShown());
        EXPECT_TRUE(view.hitTest(20, 260));
        EXPECT_FALSE(view.hitTest(300, 470));
        view.touchTextExitButton();
        EXPECT_FALSE(view.ArePanelsShown());
        EXPECT_FALSE(view.hitTest(20, 260));
    }

    TEST(DebugOverlay, ColoursStepThroughElevenThenStayThenStartAgain)
    {
        ServiceTestEnvironment environment;
        DebugView view(320, 480);
        std::vector<int> colours;
        for (int tap = 0; tap < 13; ++tap)
        {
            view.touchColorButton();
            colours.push_back(view.GetColour());
        }
        EXPECT_EQ(colours, (std::vector<int> { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 10, 0 }));
        EXPECT_STREQ(DebugView::kColourNames[10], "red");
    }

    TEST(DebugOverlay, ACrashDuringTheMemoryTestIsOfferedAtTheNextStart)
    {
        ServiceTestEnvironment environment;
        quellon::SaveInt("QN_Crash_Memory", 350);
        DebugView view(320, 480);
        view.makeDebugView();
        ASSERT_EQ(quellon::GetShownAlerts().size(), 1u);
        EXPECT_EQ(quellon::GetShownAlerts()[0].message, "Crash Memory Size : [350 MB]");
        EXPECT_EQ(quellon::LoadInt("QN_Crash_Memory"), 0);
        // The test holds a megabyte a step; after a warning each step records how far it got.
        view.startButtonPressed();
        quellon::ServiceRunLoop& loop = quellon::GetServiceRunLoop();
        ASSERT_TRUE(loop.RunUntil([&] { return view.GetAllocatedMB() >= 3; }, 5));
        view.MemoryWarning();
        ASSERT_TRUE(loop.RunUntil([&] { return quellon::LoadInt("QN_Crash_Memory") >= 4; }, 5));
        EXPECT_EQ(quellon::GetShownAlerts().size(), 1u) << "no warning alert while the test runs";
    }

    TEST(DebugOverlay, FiguresAndTheLogSwitch)
    {
        ServiceTestEnvironment environment;
        EXPECT_GT(QnDebugTool::GetTotalMemory(), 0);
        EXPECT_GE(QnDebugTool::GetTotalMemory(), QnDebugTool::GetAvailableMemory());
        EXPECT_GT(QnDebugTool::GetAppUsedMemory(), 0);
        EXPECT_GT(QnDebugTool::GetPhysicalSpace(), QnDebugTool::GetFreePhysicalSpace());
        quellonCircle::DBT_SetLog(true, 0);
        quellonCircle::DBT_SetLog(true, 0);
        EXPECT_TRUE(QnDebugTool::shared().IsLogging());
        EXPECT_TRUE(quellon::GetServiceRunLoop().HasPerforms("QnDebugTool"));
        quellonCircle::DBT_SetLog(false, 0);
        quellon::GetServiceRunLoop().RunOnce();
        EXPECT_FALSE(quellon::GetServiceRunLoop().HasPerforms("QnDebugTool"));
    }
}
