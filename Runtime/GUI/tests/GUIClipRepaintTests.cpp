/*
 * Draws red quads through the clip stack during a repaint pass and reads pixels back to see where
 * they land. The fixture sets up the device, the render manager and the root clip, in that order;
 * a test then pushes a clip or sets a GUI matrix, draws in local coordinates and probes pixels on
 * both sides of the expected edges. The last test reads the matrix handed to the shaders instead
 * of pixels. The device, the manager and the clip stack are global state, so they are taken down
 * after each test.
 */
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GUI/GUIClip.h"
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/TestSupport/GLES20Device/GLES20DeviceFixture.h"
#include "Runtime/Misc/InputEvent.h"
#include "Runtime/TestSupport/ObjectModel/ObjectModelStartup.h"

namespace
{
    const std::array<float, 4> kRed = { 1, 0, 0, 1 };
    const std::array<float, 4> kBlack = { 0, 0, 0, 1 };

    // A repaint pass on the 40 x 24 headless screen: what is drawn in a clip's local coordinates
    // through the projection the clip stack loads lands at the clip's place on the screen.
    class GUIClipRepaintTest : public GLES20DeviceFixture
    {
    protected:
        void SetUp() override
        {
            GLES20DeviceFixture::SetUp();
            // The device comes from the base fixture, so the base SetUp has to run before this
            // line.
            SetGfxDevice(m_Device.get());
            m_RenderManager = ProduceTyped<RenderManager>();
            SetManagerInContext(ManagerContext::kRenderManager, m_RenderManager);
            m_RenderManager->SetWindowRect(Rectf(0, 0, kWidth, kHeight));
            m_Event.type = InputEvent::kRepaint;
            // The absolute scroll outlives a pass and moves the root clip, so it is cleared before
            // Begin reads it.
            GUIClip::SetAbsoluteGUIScroll(Vector2f());
            GUIClip::Begin(m_Event, InputEvent::kRepaint);
            ClearTo(0, 0, 0);
        }

        void TearDown() override
        {
            // Drops whatever entries the test left pushed, while the device and the render manager
            // are still in place.
            GUIClip::EndThroughException();
            SetManagerInContext(ManagerContext::kRenderManager, nullptr);
            Object::DestroyAndUnregister(m_RenderManager);
            SetGfxDevice(nullptr);
            GLES20DeviceFixture::TearDown();
        }

        // A quad in the top clip's local GUI coordinates, with the device's matrices as they are.
        void DrawLocal(float x0, float y0, float x1, float y1)
        {
            m_Device->SetColor(kRed.data());
            m_Device->ImmediateBegin(kPrimitiveQuads);
            m_Device->ImmediateVertex(x0, y0, 0);
            m_Device->ImmediateVertex(x0, y1, 0);
            m_Device->ImmediateVertex(x1, y1, 0);
            m_Device->ImmediateVertex(x1, y0, 0);
            m_Device->ImmediateEnd();
        }

        // Whether the pixel whose centre lies at GUI (x + 0.5, y + 0.5) was drawn.
        bool Drawn(int x, int y) { return PixelIs(x, kHeight - 1 - y, kRed); }

        RenderManager* m_RenderManager = nullptr;
        InputEvent m_Event;
    };
}

TEST_F(GUIClipRepaintTest, LocalDrawingLandsAtThePushedRectangle)
{
    GUIClip::Push(m_Event, InputEvent::kRepaint, Rectf(10, 6, 12, 8), Vector2f(), Vector2f(), false);
    DrawLocal(0, 0, 12, 8);
    // The quad covers x 10 to 22 and y 6 to 14, so (10, 6) and (21, 13) are its first and last
    // pixels. The four black probes sit one pixel beyond the left, right, top and bottom edges.
    EXPECT_TRUE(Drawn(10, 6));
    EXPECT_TRUE(Drawn(21, 13));
    EXPECT_TRUE(PixelIs(9, kHeight - 1 - 6, kBlack));
    EXPECT_TRUE(PixelIs(22, kHeight - 1 - 13, kBlack));
    EXPECT_TRUE(PixelIs(15, kHeight - 1 - 5, kBlack));
    EXPECT_TRUE(PixelIs(15, kHeight - 1 - 14, kBlack));
}

TEST_F(GUIClipRepaintTest, AScrolledClipMovesItsContent)
{
    GUIClip::Push(m_Event, InputEvent::kRepaint, Rectf(4, 4, 20, 10), Vector2f(-6, 0), Vector2f(), false);
    DrawLocal(6, 0, 8, 2); // local 6 scrolled by -6 sits at the clip's left edge
    // Local x 6 to 8 becomes 0 to 2 after the scroll and 4 to 6 after the clip's origin, so pixels
    // 4 and 5 are red and 6 stays black.
    EXPECT_TRUE(Drawn(4, 4));
    EXPECT_TRUE(Drawn(5, 5));
    EXPECT_TRUE(PixelIs(6, kHeight - 1 - 4, kBlack));
}

TEST_F(GUIClipRepaintTest, TheGUIMatrixScalesWhatIsDrawn)
{
    Matrix4x4f scale;
    scale.SetScale(Vector3f(2, 2, 1));
    GUIClip::SetMatrix(m_Event, InputEvent::kRepaint, scale);
    DrawLocal(2, 2, 6, 4);
    // Doubling turns x 2 to 6 into 4 to 12 and y 2 to 4 into 4 to 8, so the last red pixel is (11,
    // 7).
    EXPECT_TRUE(Drawn(4, 4));
    EXPECT_TRUE(Drawn(11, 7));
    EXPECT_TRUE(PixelIs(12, kHeight - 1 - 7, kBlack));
    EXPECT_TRUE(PixelIs(4, kHeight - 1 - 8, kBlack));
}

TEST_F(GUIClipRepaintTest, TheRepaintGivesTheShadersTheVisibleRectanglesClipMatrix)
{
    // The clip sits at (10, 6) on the screen, yet the expected rectangle starts at (0, 0): the
    // shaders get the visible part in the clip's local coordinates.
    GUIClip::Push(m_Event, InputEvent::kRepaint, Rectf(10, 6, 12, 8), Vector2f(), Vector2f(), false);
    const int index = FindBuiltinShaderParam(kBuiltinMatrixParam, "_GUIClipTextureMatrix");
    const Matrix4x4f expected = CalculateGUIClipTextureMatrix(Rectf(0, 0, 12, 8));
    const Matrix4x4f actual(m_Device->GetBuiltinParamValues().GetExtraMatrix(index));
    EXPECT_TRUE(CompareApproximately(expected, actual, 1e-6F));
    EXPECT_EQ(Rectf(0, 0, 12, 8), GetGUIClipRect());
}
