/*
 * Drives NavMeshAgent components through a small playing scene and checks what the transform, the
 * crowd's own record and the log show afterwards. Make builds an object whose agent tries to join
 * the crowd when the object is activated, the manager's Update moves the crowd on by a thirtieth
 * of a second, and CrowdOf reads the crowd's side of an agent. The world has to be playing before
 * Make is called, or the agent stays outside the crowd. Tests that need another mesh put it in
 * place before making their agents, since handing a mesh over empties the crowd.
 */
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Mesh/MeshFilter.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/NavMesh/NavMesh.h"
#include "Runtime/NavMesh/NavMeshAgent.h"
#include "Runtime/NavMesh/NavMeshCrowd.h"
#include "Runtime/NavMesh/NavMeshLayers.h"
#include "Runtime/NavMesh/NavMeshManager.h"
#include "Runtime/NavMesh/NavMeshSettings.h"
#include "Runtime/NavMesh/OffMeshLink.h"
#include "Runtime/NavMesh/tests/NavMeshSceneTest.h"
#include "Runtime/TestSupport/NavMesh/NavMeshFixtures.h"
#include "Runtime/TestSupport/LogCapture.h"
#include "Runtime/TestSupport/ObjectModel/ObjectModelStartup.h"
#include "math/Quaternion.h"
#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <gtest/gtest.h>
#include <cmath>

namespace
{
    // Thirty updates make one simulated second, so the loops of 300 below give an agent at most
    // ten.
    const float kAgentStep = 1.0F / 30.0F;

    // Starts on the square mesh with the world playing. Objects made through Make are listed in
    // objects and destroyed at the end; a test that destroys one earlier has to take it off the
    // list too.
    class NavMeshAgentTest : public NavMeshSceneTest
    {
    protected:
        void SetUp() override
        {
            StartScene(NavMeshFixture::kSquare);
            SetWorldPlaying(true);
        }
        void TearDown() override
        {
            // The agents go first, while the world still plays and the scene they belong to still
            // stands.
            for (GameObject* object : objects)
                DestroyGameObject(object);
            SetWorldPlaying(false);
            NavMeshSceneTest::TearDown();
        }
        // Position and scale are set before the object is activated, so an agent that joins the
        // crowd starts from them. The new object is the last in objects, which some tests use to
        // destroy it early.
        NavMeshAgent& Make(const Vector3f& at, const Vector3f& scale = Vector3f(1, 1, 1))
        {
            GameObject* object = NewGameObject("walker");
            objects.push_back(object);
            Transform* transform = AddNewComponent<Transform>(*object);
            transform->SetPosition(at);
            transform->SetLocalScale(scale);
            NavMeshAgent* agent = AddNewComponent<NavMeshAgent>(*object);
            object->Activate();
            return *agent;
        }
        void Run(int frames)
        {
            for (int i = 0; i < frames; ++i)
                GetNavMeshManagerPtr()->Update(kAgentStep);
        }
        // Indices follow the order of joining, so 0 is the first agent made in a test. The slot
        // must be in use, as the pointer is followed without a check.
        const CrowdAgent& CrowdOf(int index) { return *GetNavMeshManagerPtr()->GetCrowd()->GetAgent(index); }

        std::vector<GameObject*> objects;
    };

    Vector3f ToVector3(const float* v) { return Vector3f(v[0], v[1], v[2]); }

    // Vectors and distances may differ by less than 1e-4, while mask and hit must be equal. A NaN
    // fails the match, because no comparison with it holds. The message gives x and z but neither
    // y nor the normal.
    testing::AssertionResult SameHit(const NavMeshHit& expected, const NavMeshHit& actual)
    {
        if (Magnitude(expected.position - actual.position) < 1e-4F &&
            Magnitude(expected.normal - actual.normal) < 1e-4F &&
            std::fabs(expected.distance - actual.distance) < 1e-4F && expected.mask == actual.mask &&
            expected.hit == actual.hit)
            return testing::AssertionSuccess();
        return testing::AssertionFailure()
               << "expected hit " << expected.hit << " at (" << expected.position.x << ", " << expected.position.z
               << ") distance " << expected.distance << " mask " << expected.mask << ", got " << actual.hit << " at ("
               << actual.position.x << ", " << actual.position.z << ") distance " << actual.distance << " mask "
               << actual.mask;
    }
}

TEST_F(NavMeshAgentTest, JoinsOnlyWhilePlayingAndNearTheMesh)
{
    LogCapture log;
    // SetUp has already started play. It is switched off here so that the first agent stays out of
    // the crowd without a message.
    SetWorldPlaying(false);
    NavMeshAgent& idle = Make(Vector3f(5, 0, 5));
    EXPECT_FALSE(idle.IsInCrowd());
    EXPECT_EQ(0u, log.Count());
    SetWorldPlaying(true);

    NavMeshAgent& far = Make(Vector3f(50, 0, 50));
    EXPECT_FALSE(far.IsInCrowd());
    // Exactly one message so far: the idle agent added none, and the far one reports its failure
    // once.
    EXPECT_EQ(1u, log.Count());
    EXPECT_TRUE(log.Contains("Failed to create agent because it is not close enough to the NavMesh"));
    EXPECT_FALSE(far.SetDestination(Vector3f(1, 0, 1)));
    EXPECT_TRUE(
        log.Contains("\"SetDestination\" can only be called on an active agent that has been placed on a NavMesh."));
    // Outside the crowd there is no path to measure, and the answer is infinity rather than 0,
    // which would read as having arrived.
    EXPECT_EQ(INFINITY, far.GetRemainingDistance());

    // Made 0.3 above the surface, the agent is still near enough to join. Its destination starts
    // as its own place on the mesh, at y 0, and that does not count as a path.
    NavMeshAgent& walker = Make(Vector3f(2, 0.3F, 2));
    ASSERT_TRUE(walker.IsInCrowd());
    EXPECT_NEAR(0.0F, Magnitude(walker.GetDestination() - Vector3f(2, 0, 2)), 1e-4F);
    EXPECT_FALSE(walker.HasPath());
}

TEST_F(NavMeshAgentTest, ArrivesWithinItsStoppingDistanceAndDropsThePath)
{
    NavMeshAgent& walker = Make(Vector3f(1, 0, 1));
    walker.SetStoppingDistance(0.5F);
    ASSERT_TRUE(walker.SetDestination(Vector3f(9, 0, 9)));
    const float distance = Magnitude(Vector3f(8, 0, 8));
    float time = 0.0F;
    bool hadPath = false;
    // HasPath is still false until the request has been planned, so the loop cannot simply run
    // while it is true. It ends once a path has been seen and dropped again, or after 300 frames.
    for (int i = 0; i < 300 && (walker.HasPath() || !hadPath); ++i)
    {
        GetNavMeshManagerPtr()->Update(kAgentStep);
        hadPath = hadPath || walker.HasPath();
        time += kAgentStep;
    }
    EXPECT_TRUE(hadPath);
    EXPECT_FALSE(walker.IsPathStale());
    EXPECT_FALSE(walker.HasPath());
    const Vector3f at = walker.GetTransform().GetPosition();
    // The stopping distance of 0.5 plus 0.1 of tolerance.
    EXPECT_LT(Magnitude(at - Vector3f(9, 0, 9)), 0.6F);
    // Speed-limited after the acceleration ramp of v / a seconds.
    EXPECT_GT(time, (distance - 0.5F) / 3.5F);
    // The way is 8√2, about 11.31 units. The bounds are therefore (11.31 − 0.5) / 3.5 = 3.09 s and
    // 3.23 + 0.44 + 1 = 4.67 s, the last second being slack.
    EXPECT_LT(time, distance / 3.5F + 3.5F / 8.0F + 1.0F);
}

TEST_F(NavMeshAgentTest, TurnsAtTheCappedRate)
{
    struct Case
    {
        float angularSpeed;
        Vector3f velocity;
        float expectedDegrees;
    };
    // Heading error 90°, desired speed 1: rate = min(π/2 × 2, angular speed) over 0.1 s.
    const Case cases[] = {
        { 360.0F, Vector3f(1, 0, 0), 18.0F },
        { 120.0F, Vector3f(1, 0, 0), 12.0F },
        { 360.0F, Vector3f(0.03F, 0, 0), 0.0F },
    };
    // In the first case π/2 × 2 is π radians, or 180° a second, below the cap of 360, so 0.1 s
    // turns 18°. In the second the cap of 120 wins and gives 12°. At a speed of 0.03 the agent is
    // expected not to turn at all.
    for (const Case& c : cases)
    {
        NavMeshAgent& walker = Make(Vector3f(5, 0, 5));
        walker.SetAngularSpeed(c.angularSpeed);
        walker.SetVelocity(c.velocity);
        // Called directly, without a manager update, so the velocity just set is the one used and
        // the turn of a single step is measured.
        walker.UpdateFromCrowd(0.1F);
        // The Euler angles are in radians and the expected values in degrees. A new object faces
        // heading 0, so the heading is the whole turn.
        const float heading = QuaternionToEuler(walker.GetTransform().GetRotation()).y * 180.0F / 3.14159265F;
        EXPECT_NEAR(c.expectedDegrees, heading, 0.05F) << c.angularSpeed;
        // Each case gets a fresh agent. Taking the object off the list keeps TearDown from
        // destroying it a second time.
        DestroyGameObject(objects.back());
        objects.pop_back();
    }
}

TEST_F(NavMeshAgentTest, ScaleAndNonFiniteSettingsReachTheCrowdSafely)
{
    NavMeshAgent& walker = Make(Vector3f(5, 0, 5), Vector3f(2, 3, 2));
    // This refers to the crowd's live record. No update runs in this test, so the checks below see
    // what the setters themselves pass on.
    const CrowdAgent& agent = CrowdOf(0);
    // The defaults of 0.5 and 2 are multiplied by the object's scale: 0.5 × 2 = 1 for the radius,
    // 2 × 3 = 6 for the height.
    EXPECT_FLOAT_EQ(1.0F, agent.params.radius);
    EXPECT_FLOAT_EQ(6.0F, agent.params.height);

    walker.SetSpeed(std::nanf(""));
    // The component hands back the NaN it was given, while the crowd receives 0, so the bad value
    // cannot spread through the simulation.
    EXPECT_TRUE(std::isnan(walker.GetSpeed()));
    EXPECT_EQ(0.0F, agent.params.maxSpeed);
    walker.SetSpeed(1e20F);
    // Finite but huge values are cut to 1e15 on their way to the crowd.
    EXPECT_EQ(1e15F, agent.params.maxSpeed);
    EXPECT_FALSE(walker.SetDestination(Vector3f(std::nanf(""), 0, 1)));
    walker.SetVelocity(Vector3f(INFINITY, 0, 0));
    // An infinite velocity leaves the desired velocity at 0, and the NaN move below leaves the
    // agent where it was, at x 5.
    EXPECT_EQ(0.0F, agent.desiredVelocity[0]);
    walker.Move(Vector3f(std::nanf(""), 0, 0));
    EXPECT_NEAR(5.0F, walker.GetNextPosition().x, 1e-4F);
}

TEST_F(NavMeshAgentTest, StopAndResumeRestoreFollowingAndTurning)
{
    NavMeshAgent& walker = Make(Vector3f(1, 0, 5));
    ASSERT_TRUE(walker.SetDestination(Vector3f(9, 0, 5)));
    // A third of a second gets the agent moving, so that standing still after Stop means
    // something.
    for (int i = 0; i < 10; ++i)
        GetNavMeshManagerPtr()->Update(kAgentStep);
    walker.Stop(true);
    // Stop(true) also switches off both transform updates, and Resume has to switch them on again.
    EXPECT_FALSE(walker.GetUpdatePosition());
    EXPECT_FALSE(walker.GetUpdateRotation());
    const Vector3f held = walker.GetTransform().GetPosition();
    for (int i = 0; i < 10; ++i)
        GetNavMeshManagerPtr()->Update(kAgentStep);
    EXPECT_NEAR(0.0F, Magnitude(walker.GetTransform().GetPosition() - held), 1e-5F);
    walker.Resume();
    EXPECT_TRUE(walker.GetUpdatePosition());
    EXPECT_TRUE(walker.GetUpdateRotation());
    // Four seconds. From x 1 to x 8 are 7 units, which take 2 s at 3.5 units a second plus the
    // time to speed up.
    for (int i = 0; i < 120; ++i)
        GetNavMeshManagerPtr()->Update(kAgentStep);
    EXPECT_GT(walker.GetTransform().GetPosition().x, 8.0F);
}

TEST_F(NavMeshAgentTest, AgentsLeaveWhenTheirMeshIsHandedOverAgainOrGoes)
{
    NavMeshAgent& walker = Make(Vector3f(5, 0, 5));
    ASSERT_TRUE(walker.IsInCrowd());
    ASSERT_TRUE(walker.SetDestination(Vector3f(9, 0, 9)));

    // The same mesh again: everyone leaves and the crowd starts afresh on it.
    settings->AwakeAfterLoad(kAwakeDidLoadFromDisk);
    // Leaving the crowd also drops the path the agent was given, although the mesh is the same
    // one.
    EXPECT_FALSE(walker.IsInCrowd());
    EXPECT_FALSE(walker.HasPath());
    // The query exists again after the handover, which lets the next agent join at once.
    EXPECT_NE(nullptr, GetNavMeshManagerPtr()->GetNavMeshQuery());
    NavMeshAgent& second = Make(Vector3f(2, 0, 2));
    EXPECT_TRUE(second.IsInCrowd());

    // A scene without a mesh empties the crowd; agents enabled later find none.
    settings->SetNavMesh(nullptr);
    settings->AwakeAfterLoad(kAwakeDidLoadFromDisk);
    EXPECT_FALSE(second.IsInCrowd());
    // Created only now, so it holds nothing from the earlier handovers.
    LogCapture log;
    NavMeshAgent& third = Make(Vector3f(2, 0, 2));
    EXPECT_FALSE(third.IsInCrowd());
    EXPECT_TRUE(log.Contains("Failed to create agent because there is no valid NavMesh"));
}

TEST_F(NavMeshAgentTest, RemainingDistanceRunsToTheEndOnceInSight)
{
    const std::vector<uint8_t> set = MakeNavMeshFixture(NavMeshFixture::kTwoRooms);
    // This mesh belongs to the test and not to the fixture, so the test destroys it itself at the
    // end.
    NavMesh* rooms = ProduceTyped<NavMesh>();
    rooms->SetMeshData(set.data(), set.size());
    rooms->AwakeAfterLoad(kAwakeDidLoadFromDisk);
    settings->SetNavMesh(rooms);
    settings->AwakeAfterLoad(kAwakeDidLoadFromDisk);
    NavMeshAgent& walker = Make(Vector3f(1, 0, 3.5F));
    ASSERT_TRUE(walker.SetDestination(Vector3f(8, 0, 0.5F)));
    for (int i = 0; i < 3; ++i)
        GetNavMeshManagerPtr()->Update(kAgentStep);
    const CrowdAgent& agent = CrowdOf(0);
    // Without a corner the index cornerCount − 1 below would be −1.
    ASSERT_GT(agent.cornerCount, 0);
    // Through the door the end is the third corner, within the four the crowd keeps.
    ASSERT_TRUE(agent.cornerFlags[agent.cornerCount - 1] & DT_STRAIGHTPATH_END);
    // The expected value is the straight line from the agent to the last corner, not the sum of
    // the legs between.
    EXPECT_NEAR(dtVdist(agent.position, &agent.cornerVerts[(agent.cornerCount - 1) * 3]), walker.GetRemainingDistance(),
                1e-4F);

    // A mask equal to the current one plans nothing again.
    const int state = agent.targetState;
    walker.SetWalkableMask(walker.GetWalkableMask());
    EXPECT_EQ(state, agent.targetState);
    walker.SetWalkableMask(1u);
    // A mask that differs sends the target back to requesting at once, before any update.
    EXPECT_EQ(kCrowdTargetRequesting, agent.targetState);
    // The manager lets go of the mesh before it is destroyed.
    GetNavMeshManagerPtr()->SetNavMesh(nullptr, nullptr);
    Object::DestroyAndUnregister(rooms);
}

TEST_F(NavMeshAgentTest, QueriesFromTheAgentAnswerAsTheMeshDoesFromItsPosition)
{
    NavMesh& rooms = Use(NavMeshFixture::kTwoRooms);
    NavMeshAgent& walker = Make(Vector3f(1, 0, 3.5F));
    ASSERT_TRUE(walker.IsInCrowd());
    // The very point the agent was made at, so the mesh and the agent are asked from the same
    // place.
    const Vector3f at(1, 0, 3.5F);

    NavMeshHit expected {}, actual {};
    EXPECT_EQ(rooms.Raycast(at, Vector3f(8, 0, 3.5F), 0xFFFFFFFFu, expected),
              walker.Raycast(Vector3f(8, 0, 3.5F), actual));
    EXPECT_TRUE(expected.hit);
    // The ray runs along z 3.5 and is stopped at x 4, three units from its start, because the door
    // lies off that line.
    EXPECT_NEAR(4.0F, actual.position.x, 1e-3F);
    EXPECT_TRUE(SameHit(expected, actual));

    EXPECT_EQ(rooms.FindClosestEdge(at, 0xFFFFFFFFu, expected), walker.FindClosestEdge(actual));
    EXPECT_TRUE(SameHit(expected, actual));
    EXPECT_NEAR(0.5F, actual.distance, 1e-3F);

    NavMeshPath fromMesh, fromAgent;
    const int count = rooms.CalculatePath(at, Vector3f(8, 0, 0.5F), NavMeshQueryFilter(), fromMesh);
    // More than one polygon makes the comparison worth something. The counts must match before
    // std::equal reads that many entries from both arrays.
    ASSERT_GT(count, 1);
    ASSERT_EQ(count, walker.CalculatePath(Vector3f(8, 0, 0.5F), fromAgent));
    EXPECT_EQ(kPathComplete, fromAgent.status);
    EXPECT_TRUE(std::equal(fromMesh.polygons, fromMesh.polygons + count, fromAgent.polygons));

    // The agent's own layer costs and mask are its filter's.
    walker.SetWalkableMask(0u);
    // With mask 0 no layer is allowed. The ray then returns false, as an unblocked one would,
    // while the path shows the refusal by having no polygons.
    EXPECT_FALSE(walker.Raycast(Vector3f(8, 0, 3.5F), actual));
    EXPECT_EQ(0, walker.CalculatePath(Vector3f(8, 0, 0.5F), fromAgent));
}

TEST_F(NavMeshAgentTest, QueriesOutsideTheCrowdNameTheirOperation)
{
    SetWorldPlaying(false);
    NavMeshAgent& idle = Make(Vector3f(5, 0, 5));
    // Created after Make, so that the counts below cover the queries alone.
    LogCapture log;
    NavMeshHit hit {};
    NavMeshPath path;
    EXPECT_FALSE(idle.Raycast(Vector3f(9, 0, 9), hit));
    EXPECT_FALSE(idle.FindClosestEdge(hit));
    EXPECT_EQ(0, idle.CalculatePath(Vector3f(9, 0, 9), path));
    EXPECT_FALSE(idle.SamplePathPosition(0xFFFFFFFFu, 1.0F, hit));
    // The messages do not always use the method's name: FindClosestEdge reports as DistanceToEdge
    // and CalculatePath as CalculatePolygonPath.
    for (const char* name : { "Raycast", "DistanceToEdge", "CalculatePolygonPath", "SamplePathPosition" })
        EXPECT_TRUE(log.Contains(std::string("\"") + name +
                                 "\" can only be called on an active agent that has been placed on a NavMesh."))
            << name;
    EXPECT_EQ(4u, log.Count());
    const OffMeshLinkData none = idle.GetCurrentOffMeshLinkData();
    EXPECT_EQ(0, none.valid);
    idle.ActivateCurrentOffMeshLink(false);
    // Still four: asking for the link data and switching the link outside the crowd do nothing and
    // log nothing.
    EXPECT_EQ(4u, log.Count());
}

TEST_F(NavMeshAgentTest, SamplesItsPathAheadUpToTheDistanceOrTheFirstBlockedLeg)
{
    // From the centre block (layer 3) north into the top strip (layer 0): one straight leg.
    NavMesh& strips = Use(NavMeshFixture::kStrips);
    NavMeshAgent& walker = Make(Vector3f(5, 0, 5));
    NavMeshHit hit {};
    // No corners yet: the agent's own place, nothing found.
    EXPECT_FALSE(walker.SamplePathPosition(0xFFFFFFFFu, 2.0F, hit));
    // The mask holds the layer's bit, not its number: layer 3 is 1 << 3 = 8.
    EXPECT_TRUE(SameHit(NavMeshHit { Vector3f(5, 0, 5), Vector3f(), 0.0F, 1 << 3, 0 }, hit));
    ASSERT_TRUE(walker.SetDestination(Vector3f(5, 0, 9)));
    walker.SetUpdatePosition(false);
    Run(1);
    // One corner means a single straight leg, which the expected values below assume.
    ASSERT_EQ(1, CrowdOf(0).cornerCount);
    // Read from the corridor after the update rather than taken as (5, 0, 5), since the agent may
    // have moved in that step.
    const Vector3f from = ToVector3(CrowdOf(0).corridor.getPos());
    const Vector3f end(5, 0, 9);

    NavMeshQueryFilter withoutTop;
    // Clears bit 0, the top strip's layer, and keeps the others.
    withoutTop.includeMask = ~1u;
    NavMeshHit blocked {};
    // The mesh's own raycast supplies the expected hit for the blocked case. It stops at z 8,
    // where the strip begins.
    ASSERT_TRUE(strips.Raycast(from, end, withoutTop, blocked));
    EXPECT_NEAR(8.0F, blocked.position.z, 1e-3F);

    struct Case
    {
        uint32_t mask;
        float distance;
        bool result;
        NavMeshHit expected;
    };
    // In the second case the point lies near z 7, still short of the strip that starts at z 8, yet
    // the mask is 1, the layer of the corner ahead, and not 8, that of the ground below.
    const Case cases[] = {
        // Not a positive distance: where the agent stands.
        { 0xFFFFFFFFu, 0.0F, false, { from, Vector3f(), 0.0F, 1 << 3, 0 } },
        // The distance runs out on the way: that point, with the corner's layer.
        { 0xFFFFFFFFu, 2.0F, false, { from + Vector3f(0, 0, 2), Vector3f(), 2.0F, 1, 0 } },
        // The top strip left out: the leg is blocked where it starts.
        { ~1u, 20.0F, true, blocked },
        // The agent's own layer left out: found at once where it stands.
        { ~(1u << 3), 20.0F, true, { from, Vector3f(), 0.0F, 1 << 3, 1 } },
        // The corners end first: nothing, the hit as the last leg's cast left it.
        { 0xFFFFFFFFu, 100.0F, false, { end, Vector3f(), Magnitude(end - from), 0, 0 } },
    };
    // The same hit is passed on from case to case, so a field left unwritten would show up as the
    // previous case's value.
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.result, walker.SamplePathPosition(c.mask, c.distance, hit)) << c.mask << " " << c.distance;
        EXPECT_TRUE(SameHit(c.expected, hit)) << c.mask << " " << c.distance;
    }
}

TEST_F(NavMeshAgentTest, TellsOfAndSwitchesTheLinkItWaitsOn)
{
    NavMesh& gap = Use(NavMeshFixture::kGap);
    NavMeshData& data = *gap.GetNavMeshData();
    NavMeshAgent& jumper = Make(Vector3f(1, 0, 2));
    // Keeps the agent waiting at the link's start; otherwise it would cross and the link data
    // could only be read in passing.
    jumper.SetAutoTraverseOffMeshLink(false);
    EXPECT_EQ(0, jumper.GetCurrentOffMeshLinkData().valid);
    ASSERT_TRUE(jumper.SetDestination(Vector3f(9, 0, 2)));
    for (int i = 0; i < 300 && !jumper.IsOnOffMeshLink(); ++i)
        Run(1);
    ASSERT_TRUE(jumper.IsOnOffMeshLink());

    const OffMeshLinkData link = jumper.GetCurrentOffMeshLinkData();
    EXPECT_EQ(1, link.valid);
    EXPECT_EQ(1, link.activated);
    // No component owns the connection yet, and 0 stands for that.
    EXPECT_EQ(0, link.instanceID);
    EXPECT_EQ(2, link.linkType);
    EXPECT_NEAR(0.0F, Magnitude(link.startPosition - Vector3f(3.5F, 0, 2)), 1e-3F);
    EXPECT_NEAR(0.0F, Magnitude(link.endPosition - Vector3f(6.5F, 0, 2)), 1e-3F);

    // Without an owner the connection itself is switched.
    const uint32_t polygon = CrowdOf(0).crossing.polygon;
    jumper.ActivateCurrentOffMeshLink(false);
    EXPECT_FALSE(data.GetOffMeshFlags(polygon) & NavMeshData::kOffMeshActivated);
    EXPECT_EQ(0, jumper.GetCurrentOffMeshLinkData().activated);

    // With one, through the owning component, which keeps its own state in step.
    GameObject* owner = NewGameObject("link");
    // Listed so that TearDown destroys the link's object along with the agent's.
    objects.push_back(owner);
    OffMeshLink* component = AddNewComponent<OffMeshLink>(*owner);
    component->SetPolygon(polygon);
    // Set before the component wakes, so it takes over the connection in the state it already has,
    // switched off. The later switch to true must then change both sides.
    component->SetActivated(false);
    component->AwakeAfterLoad(kAwakeDidLoadFromDisk);
    // Waking made the component the connection's owner, and the agent's link data now names it.
    EXPECT_EQ(component->GetInstanceID(), jumper.GetCurrentOffMeshLinkData().instanceID);
    jumper.ActivateCurrentOffMeshLink(true);
    EXPECT_TRUE(component->GetActivated());
    EXPECT_TRUE(data.GetOffMeshFlags(polygon) & NavMeshData::kOffMeshActivated);

    jumper.CompleteOffMeshLink();
    const OffMeshLinkData after = jumper.GetCurrentOffMeshLinkData();
    // Once the link is completed the data is empty again, with no owner and zeroed points.
    EXPECT_EQ(0, after.valid);
    EXPECT_EQ(0, after.instanceID);
    EXPECT_EQ(0.0F, Magnitude(after.endPosition));
}

TEST_F(NavMeshAgentTest, SmartResetFitsTheAgentToWhatItsObjectShows)
{
    NavMeshAgent& bare = Make(Vector3f(5, 0, 5));
    bare.SetRadius(3.0F);
    bare.SmartReset();
    // With nothing to measure, the reset goes back to the defaults and overwrites the radius of 3
    // set above.
    EXPECT_EQ(0.5F, bare.GetRadius());
    EXPECT_EQ(2.0F, bare.GetHeight());
    EXPECT_EQ(0.0F, bare.GetBaseOffset());

    Mesh* box = ProduceTyped<Mesh>();
    box->Reset();
    box->AwakeAfterLoad(kAwakeAfterCopy);
    // Two opposite corners are enough to span the bounds. They are off centre on purpose to tell
    // the far corner from half the size: x runs from −0.25 to 0.75, whose half would be 0.5.
    const Vector3f corners[2] = { Vector3f(-0.25F, 0, -0.75F), Vector3f(0.75F, 1.5F, 0.25F) };
    box->SetVertices(corners, 2);
    box->RecalculateBounds(true);
    GameObject& shown = bare.GetGameObject();
    AddNewComponent<MeshFilter>(shown)->SetSharedMesh(box);
    bare.SmartReset();
    // The bounds' far corner: x 0.75, z 0.25, y 1.5.
    EXPECT_FLOAT_EQ(0.75F, bare.GetRadius());
    // Twice the far corner's y of 1.5, although the box itself is only 1.5 high.
    EXPECT_FLOAT_EQ(3.0F, bare.GetHeight());
    EXPECT_FLOAT_EQ(1.5F, bare.GetBaseOffset());
    // The object goes before the mesh that its filter refers to.
    DestroyGameObject(objects.back());
    objects.pop_back();
    Object::DestroyAndUnregister(box);
}

TEST_F(NavMeshAgentTest, APathHandedInIsTheOneCopiedOut)
{
    NavMesh& rooms = Use(NavMeshFixture::kTwoRooms);
    NavMeshAgent& walker = Make(Vector3f(1, 0, 3.5F));
    NavMeshPath planned, copied;
    const int count = walker.CalculatePath(Vector3f(8, 0, 3.5F), planned);
    // A path over several polygons is needed, or the comparison of the copied polygons would show
    // little.
    ASSERT_GT(count, 1);
    ASSERT_TRUE(walker.SetPath(planned));
    walker.CopyPathTo(copied);
    EXPECT_EQ(kPathComplete, copied.status);
    ASSERT_EQ(count, copied.polygonCount);
    EXPECT_TRUE(std::equal(planned.polygons, planned.polygons + count, copied.polygons));
    Vector3f planCorners[kNavMeshMaxPathPolygons + 2], copyCorners[kNavMeshMaxPathPolygons + 2];
    const int corners = rooms.CalculateCorners(planned, planCorners, count + 2);
    ASSERT_GT(corners, 2);
    ASSERT_EQ(corners, rooms.CalculateCorners(copied, copyCorners, count + 2));
    // The copy ends at the point the path was planned to, so the target travels along with the
    // polygons.
    EXPECT_NEAR(0.0F, Magnitude(copyCorners[corners - 1] - Vector3f(8, 0, 3.5F)), 1e-4F);
    // Handed in, not asked for: no destination of its own.
    EXPECT_FALSE(walker.HasPath());
}
