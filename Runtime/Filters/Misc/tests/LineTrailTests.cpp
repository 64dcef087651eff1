/*
 * Checks when line and trail renderers join the scene, how they keep their points, bounds and
 * autodestruct state, and what survives serialization. The fixture registers a time manager and a
 * scene, and Make puts each renderer on its own game object. Scene membership and trail points
 * change during Renderer::UpdateAllRenderers, so tests change the state first, then run an update,
 * then look. Frame moves the clock on before that update, which makes the age of trail points
 * exact.
 */
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/ZiruzScene.h"
#include "Runtime/Filters/Misc/LineRenderer.h"
#include "Runtime/Filters/Misc/TrailRenderer.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/TestSupport/LogCapture.h"
#include "Runtime/Serialize/FieldNameConversion.h"
#include "Runtime/TestSupport/ObjectModel/ObjectModelStartup.h"
#include "Runtime/TestSupport/ObjectModel/TransferTestHelpers.h"
#include <gtest/gtest.h>

namespace
{
    // Lines and trails on their own game objects in a scene, with a time manager the tests step.
    class LineTrailTests : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // Both managers are registered before a test makes its first object, since renderer
            // updates rely on the clock and the scene.
            m_Time = ProduceTyped<TimeManager>();
            m_Time->Reset();
            SetManagerInContext(ManagerContext::kTimeManager, m_Time);
            m_Scene = ProduceTyped<Scene>();
            SetManagerInContext(ManagerContext::kScene, m_Scene);
        }

        void TearDown() override
        {
            // Objects are kept by instance ID, so one that has already gone resolves to null and
            // is skipped.
            for (int id : m_Objects)
                if (GameObject* gameObject = PPtr<GameObject>(id))
                    DestroyObjectImmediately(gameObject);
            // Runs while the scene and the clock are still registered, so that the renderers'
            // pending changes are dealt with before both go.
            Renderer::UpdateAllRenderers();
            // The context lets go of the managers before they are destroyed, so it does not hold a
            // dangling pointer.
            SetManagerInContext(ManagerContext::kScene, nullptr);
            SetManagerInContext(ManagerContext::kTimeManager, nullptr);
            Object::DestroyAndUnregister(m_Scene);
            Object::DestroyAndUnregister(m_Time);
        }

        // T must be the class that component names, because the result of the query is
        // dereferenced without a check. The name also serves as the game object's name. The
        // reference stays valid until the object is destroyed, in TearDown at the latest.
        template<class T>
        T& Make(const char* component, const Vector3f& position = Vector3f(0, 0, 0))
        {
            GameObject& gameObject = CreateGameObject(component, { "Transform", component });
            gameObject.QueryComponent<Transform>()->SetPosition(position);
            m_Objects.push_back(gameObject.GetInstanceID());
            return *gameObject.QueryComponent<T>();
        }

        // One frame of renderer updates at time t.
        void Frame(double t) const
        {
            // Time moves first, so a point recorded by this update carries the time t.
            m_Time->AdvanceTo(t);
            Renderer::UpdateAllRenderers();
        }

        TimeManager* m_Time = nullptr;
        Scene* m_Scene = nullptr;
        std::vector<int> m_Objects;
    };
}

TEST_F(LineTrailTests, LineJoinsTheSceneWithTwoPointsOrMore)
{
    LineRenderer& line = Make<LineRenderer>("LineRenderer");
    ASSERT_EQ(line.GetVertexCount(), 2);
    EXPECT_EQ(line.GetPosition(1), Vector3f(0, 0, 1));
    Renderer::UpdateAllRenderers();
    EXPECT_TRUE(line.IsInScene());
    // A single point makes no segment, so the next update takes the line out of the scene.
    line.SetVertexCount(1);
    Renderer::UpdateAllRenderers();
    EXPECT_FALSE(line.IsInScene());
    line.SetVertexCount(3);
    Renderer::UpdateAllRenderers();
    EXPECT_TRUE(line.IsInScene());
    // Point 0 outlived the cut to one point; point 2 is new and starts at the origin.
    EXPECT_EQ(line.GetPosition(0), Vector3f(0, 0, 0));
    EXPECT_EQ(line.GetPosition(2), Vector3f(0, 0, 0));
}

TEST_F(LineTrailTests, LineRefusesIndicesAndCountsOutsideItsPoints)
{
    LineRenderer& line = Make<LineRenderer>("LineRenderer");
    // The two nearest indices outside the valid range of 0 to 1.
    for (int index : { -1, 2 })
    {
        LogCapture log;
        line.SetPosition(index, Vector3f(5, 5, 5));
        EXPECT_TRUE(log.Contains("LineRenderer.SetPosition index out of bounds!")) << index;
        EXPECT_EQ(line.GetPosition(0), Vector3f(0, 0, 0));
        EXPECT_EQ(line.GetPosition(1), Vector3f(0, 0, 1));
    }
    LogCapture log;
    // A negative count is refused with one message, and the two points stay.
    line.SetVertexCount(-1);
    EXPECT_EQ(log.Count(), 1u);
    EXPECT_EQ(line.GetVertexCount(), 2);
}

// World bounds enclose the points alone: as given in world space, carried through the Transform,
// scale included, in local space.
TEST_F(LineTrailTests, LineBoundsEncloseItsPoints)
{
    LineRenderer& line = Make<LineRenderer>("LineRenderer", Vector3f(10, 0, 0));
    line.QueryComponent<Transform>()->SetLocalScale(Vector3f(2, 2, 2));
    // The width is large on purpose: if it counted, the bounds below would reach well beyond the
    // points.
    line.SetWidth(4.0F, 4.0F);
    line.SetPosition(1, Vector3f(0, 1, 0));
    AABB world = line.GetTransformInfo().worldAABB;
    EXPECT_EQ(world.GetMin(), Vector3f(0, 0, 0));
    EXPECT_EQ(world.GetMax(), Vector3f(0, 1, 0));
    // The same points now go through the Transform: (0, 1, 0) is doubled to (0, 2, 0) and moved to
    // (10, 2, 0). The bounds are a copy, so they have to be fetched again.
    line.SetUseWorldSpace(false);
    world = line.GetTransformInfo().worldAABB;
    EXPECT_EQ(world.GetMin(), Vector3f(10, 0, 0));
    EXPECT_EQ(world.GetMax(), Vector3f(10, 2, 0));
}

// Points are recorded only beyond minVertexDistance from the newest one and live time seconds.
TEST_F(LineTrailTests, TrailPointsAgeOutOverSteppedTime)
{
    TrailRenderer& trail = Make<TrailRenderer>("TrailRenderer");
    trail.SetTime(1.0F);
    trail.SetMinVertexDistance(0.5F);
    Transform& transform = *trail.QueryComponent<Transform>();
    // The points recorded at 0, 0.5 and 0.75 s drop out once they are older than 1 s. At 1.5 s the
    // second is exactly 1 s old and still counts; at 1.6 s it is gone; at 1.8 s the third is 1.05
    // s old and the trail is empty. The steps that test equality are multiples of a quarter, which
    // floats hold exactly.
    const struct
    {
        double time;
        float x;
        bool move;
        size_t points;
    } steps[] = {
        { 0.0, 0, false, 1 }, // recorded after Reset
        { 0.25, 0.5F, true, 1 }, // exactly minVertexDistance away
        { 0.5, 0.51F, true, 2 }, { 0.75, 2, true, 3 }, { 1.0, 2, false, 3 }, // the first point lives up to its time
        { 1.25, 2, false, 2 },   { 1.5, 2, false, 2 }, { 1.6, 2, false, 1 }, { 1.8, 2, false, 0 },
    };
    for (const auto& s : steps)
    {
        // x is used just in the steps that move; the others leave the object where it is and let
        // time pass.
        if (s.move)
            transform.SetPosition(Vector3f(s.x, 0, 0));
        Frame(s.time);
        EXPECT_EQ(trail.GetPoints().size(), s.points) << s.time;
    }
}

// Autodestruct arms only once the trail holds more than two points.
TEST_F(LineTrailTests, TrailAutodestructArmsPastTwoPoints)
{
    TrailRenderer& trail = Make<TrailRenderer>("TrailRenderer");
    trail.SetAutodestruct(true);
    Transform& transform = *trail.QueryComponent<Transform>();
    // Each step of one unit records a point, so two frames give two points, one short of arming.
    for (int i = 0; i < 2; ++i)
    {
        transform.SetPosition(Vector3f(float(i), 0, 0));
        Frame(i * 0.1);
    }
    EXPECT_EQ(trail.GetAutodestructState(), TrailRenderer::kAutodestructOn);
    // The third point brings the trail past two and arms it.
    transform.SetPosition(Vector3f(2, 0, 0));
    Frame(0.2);
    EXPECT_EQ(trail.GetAutodestructState(), TrailRenderer::kAutodestructArmed);
    trail.SetAutodestruct(false);
    EXPECT_EQ(trail.GetAutodestructState(), TrailRenderer::kAutodestructOff);
    // The updates alone have carried the bounds to the newest point at x = 2, with no width added.
    EXPECT_EQ(trail.GetBounds().GetMax().x, 2.0F);
}

// Points, widths, colours and the space survive a round trip; older files name the space flag
// "m_WorldSpace".
TEST_F(LineTrailTests, LineRoundTripsItsFields)
{
    LineRenderer& line = Make<LineRenderer>("LineRenderer");
    line.SetVertexCount(3);
    line.SetPosition(2, Vector3f(1, 2, 3));
    line.SetWidth(0.25F, 4.0F);
    line.SetColors(ColorRGBAf(1, 0, 0, 1), ColorRGBAf(0, 1, 0, 0.5F));
    line.SetUseWorldSpace(false);
    dynamic_array<uint8_t> buffer;
    WriteToBuffer(line, buffer);
    // A new line has two points and other defaults, so the values checked below must come from the
    // buffer.
    LineRenderer& copy = Make<LineRenderer>("LineRenderer");
    // Equal sizes show that reading used up exactly the bytes that writing produced.
    EXPECT_EQ(ReadFromBuffer(copy, buffer), buffer.size());
    ASSERT_EQ(copy.GetVertexCount(), 3);
    EXPECT_EQ(copy.GetPosition(2), Vector3f(1, 2, 3));
    EXPECT_EQ(copy.GetParameters().startWidth, 0.25F);
    EXPECT_EQ(copy.GetParameters().endWidth, 4.0F);
    // The alpha of 0.5 becomes 127.5 in 255ths and is rounded up to 128.
    EXPECT_EQ(copy.GetParameters().endColor, ColorRGBA32(0, 255, 0, 128));
    EXPECT_FALSE(copy.GetUseWorldSpace());
    const std::set<std::string>* old = GetFieldNameConversions("LineRenderer", "m_UseWorldSpace");
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(old->count("m_WorldSpace"), 1u);
}

// Reading autodestruct true keeps an armed trail armed; false turns it off.
TEST_F(LineTrailTests, TrailAutodestructReadKeepsTheArmedState)
{
    TrailRenderer& trail = Make<TrailRenderer>("TrailRenderer");
    trail.SetAutodestruct(true);
    Transform& transform = *trail.QueryComponent<Transform>();
    // Three points one unit apart take the trail past two, which arms it.
    for (int i = 0; i < 3; ++i)
    {
        transform.SetPosition(Vector3f(float(i), 0, 0));
        Frame(i * 0.1);
    }
    ASSERT_EQ(trail.GetAutodestructState(), TrailRenderer::kAutodestructArmed);
    dynamic_array<uint8_t> buffer;
    WriteToBuffer(trail, buffer);
    // The trail reads its own data back while armed. The stored flag is true, and a read that
    // simply set the state to on would lose the arming.
    EXPECT_EQ(ReadFromBuffer(trail, buffer), buffer.size());
    EXPECT_EQ(trail.GetAutodestructState(), TrailRenderer::kAutodestructArmed);
    trail.SetAutodestruct(false);
    WriteToBuffer(trail, buffer);
    // Turned on again before the read, so that the off state at the end can come only from the
    // stored false.
    trail.SetAutodestruct(true);
    ReadFromBuffer(trail, buffer);
    EXPECT_EQ(trail.GetAutodestructState(), TrailRenderer::kAutodestructOff);
}
