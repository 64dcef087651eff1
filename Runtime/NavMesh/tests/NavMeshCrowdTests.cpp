/*
 * Tests the crowd simulation twice over: on its own, stepped by hand, and behind the manager that
 * a scene feeds. The first group loads a fixture mesh, adds agents, sends them to targets and
 * steps the crowd, then checks positions, speeds and states, once against Detour's own crowd. The
 * second group checks how settings, layers, links and meshes reach the manager's crowd, in
 * whichever order they wake. In both the crowd works on data the mesh owns, so it has to let go of
 * it no later than the mesh's destruction.
 */
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/NavMesh/NavMesh.h"
#include "Runtime/NavMesh/NavMeshCrowd.h"
#include "Runtime/NavMesh/NavMeshLayers.h"
#include "Runtime/NavMesh/NavMeshManager.h"
#include "Runtime/NavMesh/NavMeshSettings.h"
#include "Runtime/NavMesh/OffMeshLink.h"
#include "Runtime/NavMesh/tests/NavMeshSceneTest.h"
#include "Runtime/TestSupport/NavMesh/NavMeshFixtures.h"
#include "Runtime/TestSupport/ObjectModel/ObjectModelStartup.h"
#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>

namespace
{
    // Thirty steps make a simulated second. Detour's crowd is advanced by the same step, so the
    // two times can be compared.
    const float kStep = 1.0F / 30.0F;
    // Obstacle avoidance and automatic link crossing are left out, and tests that need them add
    // the flag.
    const int kCrowdFlags = kCrowdSeparation | kCrowdOptimizeVisibility | kCrowdOptimizeTopology;

    // Holds a crowd of its own without a scene or manager, so nothing moves unless the test calls
    // Update. Load has to come before Add and Send.
    class NavMeshCrowdTest : public testing::Test
    {
    protected:
        // Returns nothing because the ASSERT macros need a void function. The crowd starts with
        // room for four agents, which the growth test counts on.
        void Load(NavMeshFixture fixture)
        {
            const std::vector<uint8_t> set = MakeNavMeshFixture(fixture);
            mesh = ProduceTyped<NavMesh>();
            mesh->SetMeshData(set.data(), set.size());
            mesh->AwakeAfterLoad(kAwakeDidLoadFromDisk);
            ASSERT_NE(nullptr, mesh->GetNavMeshData());
            ASSERT_TRUE(crowd.Init(4, 5.0F, *mesh->GetNavMeshData(), 100));
        }
        void TearDown() override
        {
            // The crowd is emptied before the mesh it walks on is destroyed. A test that never
            // loaded one has a null mesh.
            crowd.Clear();
            if (mesh != nullptr)
                Object::DestroyAndUnregister(mesh);
        }
        // Returns the agent's index, or −1 when the point is too far from the mesh.
        int Add(const Vector3f& at, int flags = kCrowdFlags, float radius = 0.5F)
        {
            CrowdAgentParams params;
            params.radius = radius;
            params.updateFlags = flags;
            // The type matters only along with the avoidance flag, so it stays 0 without it.
            params.obstacleAvoidanceType = (flags & kCrowdObstacleAvoidance) ? 4 : 0;
            return crowd.AddAgent(&at.x, params, NavMeshQueryFilter());
        }
        // The target is first moved to the nearest point on the mesh, because the crowd wants a
        // polygon together with a point on it.
        bool Send(int index, const Vector3f& target)
        {
            Vector3f nearest;
            const uint32_t ref =
                mesh->FindNearestPolygon(target, mesh->GetQueryExtents(), NavMeshQueryFilter(), nearest);
            return crowd.RequestMoveTarget(index, ref, &nearest.x);
        }
        Vector3f Position(int index) const
        {
            const float* p = crowd.GetAgent(index)->position;
            return Vector3f(p[0], p[1], p[2]);
        }

        NavMesh* mesh = nullptr;
        NavMeshCrowd crowd;
    };

    // The same walk in Detour's own crowd: seconds until the agent is within 0.1 of the target.
    float DetourArrivalTime(NavMesh& mesh, const Vector3f& from, const Vector3f& to)
    {
        // Room for four and a largest radius of 5, the figures Load gives the engine's crowd.
        dtCrowd* reference = dtAllocCrowd();
        reference->init(4, 5.0F, &mesh.GetNavMeshData()->GetDetourMesh());
        dtCrowdAgentParams params;
        // Detour's parameter struct has no constructor that clears it. Fields not set below stay
        // 0, among them the filter index, which therefore picks filter 0, the one opened up
        // further down.
        std::memset(&params, 0, sizeof params);
        params.radius = 0.5F;
        params.height = 2.0F;
        params.maxAcceleration = 8.0F;
        params.maxSpeed = 3.5F;
        // For a radius of 0.5 this makes 6 units, and the optimization range below 15.
        params.collisionQueryRange = params.radius * 12.0F;
        params.pathOptimizationRange = params.radius * 30.0F;
        params.separationWeight = 2.0F;
        // The same three options as in kCrowdFlags, so both crowds steer by the same rules.
        params.updateFlags = DT_CROWD_SEPARATION | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
        // The engine's layer flags differ from the baker's: include them all.
        reference->getEditableFilter(0)->setIncludeFlags(0xFFFF);
        reference->getEditableFilter(0)->setExcludeFlags(0);
        const int index = reference->addAgent(&from.x, &params);
        dtPolyRef ref;
        float nearest[3];
        reference->getNavMeshQuery()->findNearestPoly(&to.x, reference->getQueryHalfExtents(), reference->getFilter(0),
                                                      &ref, nearest);
        reference->requestMoveTarget(index, ref, nearest);
        float time = 0.0F;
        // At most 3000 steps, or 100 s. An agent that never arrives yields that time instead of
        // hanging the test.
        for (int i = 0; i < 3000 && dtVdist(reference->getAgent(index)->npos, nearest) > 0.1F; ++i)
        {
            reference->update(kStep, nullptr);
            time += kStep;
        }
        dtFreeCrowd(reference);
        return time;
    }
}

TEST_F(NavMeshCrowdTest, WalkThroughTheDoorTakesAsLongAsInDetoursCrowd)
{
    Load(NavMeshFixture::kTwoRooms);
    const Vector3f from(1, 0, 3.5F), to(8, 0, 3.5F);
    const int agent = Add(from);
    ASSERT_GE(agent, 0);
    ASSERT_TRUE(Send(agent, to));
    float time = 0.0F;
    // The same limit of steps and the same arrival distance of 0.1 as in DetourArrivalTime.
    for (int i = 0; i < 3000 && Magnitude(Position(agent) - to) > 0.1F; ++i)
    {
        crowd.Update(kStep);
        time += kStep;
    }
    EXPECT_LT(Magnitude(Position(agent) - to), 0.1F);
    const float reference = DetourArrivalTime(*mesh, from, to);
    // The two times may differ by a fifth, since the crowds need not take identical steps.
    EXPECT_NEAR(reference, time, 0.2F * reference) << "ours " << time << " s, Detour's " << reference << " s";
    // At 3.5 units per second the path of 2√10 + 1 units takes at least 2.09 s.
    EXPECT_GT(time, (2.0F * std::sqrt(10.0F) + 1.0F) / 3.5F);
}

TEST_F(NavMeshCrowdTest, CrossingAgentsNeverOverlap)
{
    Load(NavMeshFixture::kSquare);
    const int flags = kCrowdFlags | kCrowdObstacleAvoidance;
    // The lanes are 0.1 apart, so the agents meet almost head on but not in perfect symmetry,
    // which leaves a side to pass on.
    const int a = Add(Vector3f(1, 0, 5), flags), b = Add(Vector3f(9, 0, 5.1F), flags);
    ASSERT_TRUE(Send(a, Vector3f(9, 0, 5)));
    ASSERT_TRUE(Send(b, Vector3f(1, 0, 5.1F)));
    // Larger than any distance on the mesh, so the first step replaces it.
    float closest = 100.0F;
    for (int i = 0; i < 300; ++i)
    {
        crowd.Update(kStep);
        Vector3f d = Position(a) - Position(b);
        // The distance is measured in the ground plane, where the agents' radii apply.
        d.y = 0.0F;
        closest = std::min(closest, Magnitude(d));
    }
    // Two radii of 0.5 touch at a distance of 1, so 0.95 allows an overlap of 0.05.
    EXPECT_GE(closest, 0.95F);
    EXPECT_LT(Magnitude(Position(a) - Vector3f(9, 0, 5)), 0.3F);
    EXPECT_LT(Magnitude(Position(b) - Vector3f(1, 0, 5.1F)), 0.3F);
}

// An agent without a target that the walker brushes past is stepped round, comes to rest again and
// stays where it was left.
TEST_F(NavMeshCrowdTest, AnIdleAgentInTheWayIsSteppedRoundAndComesToRest)
{
    Load(NavMeshFixture::kSquare);
    const int flags = kCrowdFlags | kCrowdObstacleAvoidance;
    // The idle agent also has avoidance switched on but is never sent anywhere, so what moves it
    // is the other one passing.
    const int walker = Add(Vector3f(1, 0, 5), flags), idle = Add(Vector3f(5, 0, 5.1F), flags);
    ASSERT_TRUE(Send(walker, Vector3f(9, 0, 5)));
    float closest = 100.0F;
    for (int i = 0; i < 300; ++i)
    {
        crowd.Update(kStep);
        Vector3f d = Position(walker) - Position(idle);
        d.y = 0.0F;
        closest = std::min(closest, Magnitude(d));
    }
    EXPECT_GE(closest, 0.95F);
    EXPECT_LT(Magnitude(Position(walker) - Vector3f(9, 0, 5)), 0.3F);
    // Being left near its place is not enough: a small remaining velocity would carry the agent
    // off slowly, which the position check after two more seconds also catches.
    EXPECT_LT(dtVlen(crowd.GetAgent(idle)->velocity), 0.01F) << "the idle agent keeps drifting";
    const Vector3f left = Position(idle);
    for (int i = 0; i < 60; ++i)
        crowd.Update(kStep);
    EXPECT_LT(Magnitude(Position(idle) - left), 0.01F);
    EXPECT_LT(Magnitude(left - Vector3f(5, 0, 5.1F)), 1.0F) << "pushed aside, not away";
}

TEST_F(NavMeshCrowdTest, RoomDoublesWhenFullAndStoppedAgentsBrake)
{
    Load(NavMeshFixture::kSquare);
    EXPECT_EQ(4, crowd.GetCapacity());
    std::vector<int> indices;
    // One unit apart, so that agents of radius 0.5 touch without overlapping.
    for (int i = 0; i < 9; ++i)
        indices.push_back(Add(Vector3f(1.0F + float(i), 0, 1)));
    // Nine agents make the room grow from 4 to 8 and then to 16.
    EXPECT_EQ(16, crowd.GetCapacity());
    // Indices are handed out in order, and growing does not renumber the agents already there.
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(i, indices[size_t(i)]);
    // A refused agent gets −1.
    EXPECT_EQ(-1, Add(Vector3f(50, 0, 50)));

    // Agent 0 was added before the room grew, so its walk also shows that it is still usable
    // afterwards.
    ASSERT_TRUE(Send(0, Vector3f(1, 0, 9)));
    for (int i = 0; i < 30; ++i)
        crowd.Update(kStep);
    EXPECT_GT(dtVlen(crowd.GetAgent(0)->velocity), 1.0F);
    // The target is left in place; the flag alone has to bring the agent to rest.
    crowd.GetAgent(0)->stopped = true;
    // Braking from 3.5 units per second at 8 per second squared takes 0.44 s, well within these 30
    // steps.
    for (int i = 0; i < 30; ++i)
        crowd.Update(kStep);
    EXPECT_LT(dtVlen(crowd.GetAgent(0)->velocity), 0.01F);
    const Vector3f held = Position(0);
    crowd.Update(kStep);
    EXPECT_NEAR(0.0F, Magnitude(Position(0) - held), 1e-4F);
}

TEST_F(NavMeshCrowdTest, LinksAreCrossedByThemselvesOrWhenTold)
{
    Load(NavMeshFixture::kGap);
    NavMeshData& data = *mesh->GetNavMeshData();
    const Vector3f target(9, 0, 2);
    // The two agents differ in the flag that lets them cross a link unaided, and they start on
    // separate lanes.
    const int automatic = Add(Vector3f(1, 0, 1), kCrowdFlags | kCrowdAutoTraverseOffMesh);
    const int manual = Add(Vector3f(1, 0, 3), kCrowdFlags);
    ASSERT_TRUE(Send(automatic, target));
    ASSERT_TRUE(Send(manual, Vector3f(9, 0, 3)));
    bool sawOccupied = false;
    int waited = 0;
    for (int i = 0; i < 300; ++i)
    {
        crowd.Update(kStep);
        // Looked at during the walk, because the link is occupied only while the agent is on it.
        // The crossing's polygon is read only in that state.
        if (crowd.GetAgent(automatic)->state == kCrowdAgentOffMesh)
            sawOccupied = sawOccupied || (data.GetOffMeshFlags(crowd.GetAgent(automatic)->crossing.polygon) &
                                          NavMeshData::kOffMeshOccupied);
        if (crowd.GetAgent(manual)->state == kCrowdAgentOffMesh)
            ++waited;
    }
    EXPECT_TRUE(sawOccupied);
    EXPECT_EQ(kCrowdAgentWalking, crowd.GetAgent(automatic)->state);
    EXPECT_LT(Magnitude(Position(automatic) - target), 0.3F);

    // The manual agent waits at the link until it is carried over and told.
    CrowdAgent& waiting = *crowd.GetAgent(manual);
    ASSERT_EQ(kCrowdAgentOffMesh, waiting.state);
    // Of 300 steps the manual agent spends more than 200 at the link, so it did not slip across
    // and come back.
    EXPECT_GT(waited, 200);
    // Still on the near side of the link, which runs from x 3.5 to x 6.5.
    EXPECT_LT(Position(manual).x, 4.5F);
    // The agent that has arrived is taken out, so the manual one finishes its walk alone.
    crowd.RemoveAgent(automatic);
    // The test does the carrying itself: it writes the link's end into the position first and then
    // reports the crossing as done, so walking goes on from the far side.
    dtVcopy(waiting.position, waiting.crossing.endPosition);
    crowd.CompleteOffMeshLink(manual);
    EXPECT_EQ(kCrowdAgentWalking, waiting.state);
    // Completing the crossing also frees the link for others.
    EXPECT_FALSE(data.GetOffMeshFlags(waiting.crossing.polygon) & NavMeshData::kOffMeshOccupied);
    for (int i = 0; i < 150; ++i)
        crowd.Update(kStep);
    EXPECT_LT(Magnitude(Position(manual) - Vector3f(9, 0, 3)), 0.3F);
}

TEST_F(NavMeshCrowdTest, GivenPathBecomesTheCorridor)
{
    Load(NavMeshFixture::kTwoRooms);
    const int agent = Add(Vector3f(1, 0, 3.5F));
    NavMeshPath path;
    // Three polygons: a room, the door and the other room.
    ASSERT_EQ(3, mesh->CalculatePath(Vector3f(1, 0, 3.5F), Vector3f(8, 0, 1), NavMeshQueryFilter(), path));
    ASSERT_TRUE(crowd.SetPath(agent, path.polygons, path.polygonCount, &path.targetPosition.x, false));
    // Checked before the first update, because walking shortens the corridor as polygons are left
    // behind.
    EXPECT_EQ(3, crowd.GetAgent(agent)->corridor.getPathCount());
    for (int i = 0; i < 200; ++i)
        crowd.Update(kStep);
    EXPECT_LT(Magnitude(Position(agent) - Vector3f(8, 0, 1)), 0.2F);
}

// Runs in a scene on the gap mesh, where the crowd belongs to the manager and is reached through
// the settings. The scene's mesh, settings and layers come from the base class.
class NavMeshManagerTest : public NavMeshSceneTest
{
protected:
    void SetUp() override { StartScene(NavMeshFixture::kGap); }
};

TEST_F(NavMeshManagerTest, SettingsHandTheMeshToTheCrowdAndItsDestructionEmptiesIt)
{
    NavMeshManager& manager = *GetNavMeshManagerPtr();
    // The manager already uses this mesh's data once the scene has started; the test hands over
    // nothing itself.
    ASSERT_EQ(mesh->GetNavMeshData(), manager.GetNavMesh());
    const NavMeshCrowd& crowd = *manager.GetCrowd();
    EXPECT_EQ(NavMeshManager::kInitialCapacity, crowd.GetCapacity());
    EXPECT_FLOAT_EQ(10.0F, crowd.GetPlacementExtents()[0]);
    EXPECT_EQ(7, manager.GetCrowd()->GetObstacleAvoidanceParams(3).adaptiveDivs);
    EXPECT_EQ(3, manager.GetCrowd()->GetObstacleAvoidanceParams(4).adaptiveRings);
    EXPECT_EQ(5, manager.GetCrowd()->GetObstacleAvoidanceParams(0).adaptiveDepth);

    // Awakened again while playing from code: the crowd keeps running.
    SetWorldPlaying(true);
    const Vector3f at(1, 0, 1);
    ASSERT_EQ(0, manager.GetCrowd()->AddAgent(&at.x, CrowdAgentParams(), NavMeshQueryFilter()));
    // The default awake differs from kAwakeDidLoadFromDisk, which hands the mesh over again and
    // empties the crowd. Here agent 0 has to survive.
    settings->AwakeAfterLoad(kAwakeDefault);
    EXPECT_NE(nullptr, manager.GetCrowd()->GetAgent(0));
    SetWorldPlaying(false);

    // A cost change marks agents whose cost differed for planning again.
    const Vector3f target(9, 0, 2);
    Vector3f nearest;
    const uint32_t ref = mesh->FindNearestPolygon(target, mesh->GetQueryExtents(), NavMeshQueryFilter(), nearest);
    manager.GetCrowd()->RequestMoveTarget(0, ref, &nearest.x);
    manager.Update(kStep);
    manager.Update(kStep);
    // The target has to be valid first, or finding it in the requesting state after the cost
    // change would prove nothing.
    ASSERT_EQ(kCrowdTargetValid, manager.GetCrowd()->GetAgent(0)->targetState);
    layers->SetLayerCost(2, 5.0F);
    // The new cost reaches the agent's own filter during the call, without an update in between.
    EXPECT_EQ(5.0F, manager.GetCrowd()->GetAgent(0)->filter.costs[2]);
    EXPECT_EQ(kCrowdTargetRequesting, manager.GetCrowd()->GetAgent(0)->targetState);

    Object::DestroyAndUnregister(mesh);
    // The mesh is gone, so the fixture must not destroy it again.
    mesh = nullptr;
    EXPECT_EQ(nullptr, manager.GetNavMesh());
    EXPECT_EQ(nullptr, manager.GetNavMeshQuery());
}

TEST_F(NavMeshManagerTest, LinksApplyTheirStateAndSkipWhatDoesNotChange)
{
    NavMeshData& data = *mesh->GetNavMeshData();
    NavMeshPath path;
    // The middle one of the three polygons is the link itself, and path.polygons[1] is used as its
    // reference below.
    ASSERT_EQ(3, mesh->CalculatePath(Vector3f(1, 0, 2), Vector3f(9, 0, 2), NavMeshQueryFilter(), path));
    GameObject* owner = NewGameObject("link");
    OffMeshLink* link = AddNewComponent<OffMeshLink>(*owner);
    link->SetPolygon(path.polygons[1]);
    link->SetCostOverride(4.0F);
    link->SetActivated(false);
    link->AwakeAfterLoad(kAwakeDidLoadFromDisk);
    // An exact match, so it also shows that the link is neither activated nor occupied.
    EXPECT_EQ(NavMeshData::kOffMeshHasOwner | NavMeshData::kOffMeshHasCostOverride,
              data.GetOffMeshFlags(link->GetPolygon()));
    EXPECT_EQ(link->GetInstanceID(), data.GetOffMeshOwner(link->GetPolygon()));
    EXPECT_FALSE(link->GetOccupied());

    // Setting a value the link already has must leave the counter alone, while a real change has
    // to move it.
    const int stamp = data.GetChangeCounter();
    link->SetActivated(false);
    link->SetCostOverride(4.0F);
    EXPECT_EQ(stamp, data.GetChangeCounter());
    link->SetActivated(true);
    EXPECT_NE(stamp, data.GetChangeCounter());
    EXPECT_TRUE(data.GetOffMeshFlags(link->GetPolygon()) & NavMeshData::kOffMeshActivated);
    // This object is on no list, so the test destroys it, and does so while the mesh its link
    // refers to still exists.
    DestroyGameObject(owner);
}

// While a level wakes, its managers have no slots yet: a link that wakes before the level's mesh has
// data reaches it when the mesh wakes, and one that wakes after finds it through the level's settings.
TEST_F(NavMeshManagerTest, ALevelsLinksReachItsMeshWhicheverWakesFirst)
{
    NavMeshPath path;
    ASSERT_EQ(3, mesh->CalculatePath(Vector3f(1, 0, 2), Vector3f(9, 0, 2), NavMeshQueryFilter(), path));
    // Both meshes are built from the same fixture, so a polygon reference found in the scene's
    // mesh is valid in the level's too.
    const uint32_t polygon = path.polygons[1];
    // Empties the settings slot, as it is while a level wakes. The settings object itself stays
    // and names the new mesh below.
    SetManagerInContext(ManagerContext::kNavMeshSettings, nullptr);
    const std::vector<uint8_t> set = MakeNavMeshFixture(NavMeshFixture::kGap);
    NavMesh* level = ProduceTyped<NavMesh>();
    level->SetMeshData(set.data(), set.size());
    settings->SetNavMesh(level);
    GameObject* first = NewGameObject("early link");
    OffMeshLink* early = AddNewComponent<OffMeshLink>(*first);
    early->SetPolygon(polygon);
    early->SetActivated(false);
    // The level's mesh has no data at this point, so the link cannot apply its state yet. That
    // happens when the mesh wakes on the next line.
    early->AwakeAfterLoad(kAwakeDidLoadFromDisk);
    level->AwakeAfterLoad(kAwakeDidLoadFromDisk);
    const NavMeshData& data = *level->GetNavMeshData();
    EXPECT_EQ(early->GetInstanceID(), data.GetOffMeshOwner(polygon));
    EXPECT_FALSE(data.GetOffMeshFlags(polygon) & NavMeshData::kOffMeshActivated);

    GameObject* second = NewGameObject("late link");
    OffMeshLink* late = AddNewComponent<OffMeshLink>(*second);
    late->SetPolygon(polygon);
    late->AwakeAfterLoad(kAwakeDidLoadFromDisk);
    // The later link takes the polygon over from the earlier one. It was never switched off, so
    // the connection is active again.
    EXPECT_EQ(late->GetInstanceID(), data.GetOffMeshOwner(polygon));
    EXPECT_TRUE(data.GetOffMeshFlags(polygon) & NavMeshData::kOffMeshActivated);

    // The slot is filled again before the fixture's teardown, and the links are destroyed before
    // the mesh they refer to.
    SetManagerInContext(ManagerContext::kNavMeshSettings, settings);
    DestroyGameObject(first);
    DestroyGameObject(second);
    Object::DestroyAndUnregister(level);
}

TEST_F(NavMeshManagerTest, AMeshThatWakesAfterItsSettingsStillReachesTheCrowd)
{
    NavMeshManager& manager = *GetNavMeshManagerPtr();
    const std::vector<uint8_t> set = MakeNavMeshFixture(NavMeshFixture::kSquare);
    NavMesh* late = ProduceTyped<NavMesh>();
    late->SetMeshData(set.data(), set.size());
    settings->SetNavMesh(late);
    settings->AwakeAfterLoad(kAwakeDidLoadFromDisk);
    // The settings name a mesh that has not woken and has no data, so the manager holds nothing,
    // not even the mesh it had before.
    EXPECT_EQ(nullptr, manager.GetNavMesh());
    late->AwakeAfterLoad(kAwakeDidLoadFromDisk);
    ASSERT_NE(nullptr, late->GetNavMeshData());
    // Waking is enough: the mesh is the one the settings name, and it reaches the manager without
    // the settings being woken again.
    EXPECT_EQ(late->GetNavMeshData(), manager.GetNavMesh());
    // A mesh the scene does not name leaves the crowd where it is.
    mesh->AwakeAfterLoad(kAwakeDidLoadFromDisk);
    EXPECT_EQ(late->GetNavMeshData(), manager.GetNavMesh());
    // The manager lets go of the data before the mesh that owns it is destroyed.
    manager.SetNavMesh(nullptr, nullptr);
    Object::DestroyAndUnregister(late);
}
