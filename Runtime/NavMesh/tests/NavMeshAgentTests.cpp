#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/NavMesh/NavMesh.h"
#include "Runtime/NavMesh/NavMeshAgent.h"
#include "Runtime/NavMesh/NavMeshCrowd.h"
#include "Runtime/NavMesh/NavMeshLayers.h"
#include "Runtime/NavMesh/NavMeshManager.h"
#include "Runtime/NavMesh/NavMeshSettings.h"
#include "Runtime/NavMesh/tests/NavMeshFixtures.h"
#include "Runtime/TestSupport/LogCapture.h"
#include "Runtime/TestSupport/ObjectModel/ObjectModelStartup.h"
#include "math/Quaternion.h"
#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <gtest/gtest.h>
#include <cmath>

namespace
{
    const float kStep = 1.0F / 30.0F;

    class NavMeshAgentTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            layers = ProduceTyped<NavMeshLayers>();
            SetManagerInContext(ManagerContext::kNavMeshLayers, layers);
            settings = ProduceTyped<NavMeshSettings>();
            SetManagerInContext(ManagerContext::kNavMeshSettings, settings);
            const std::vector<uint8_t> set = MakeNavMeshFixture(NavMeshFixture::kSquare);
            mesh = ProduceTyped<NavMesh>();
            mesh->SetMeshData(set.data(), set.size());
            mesh->AwakeAfterLoad(kAwakeDidLoadFromDisk);
            settings->SetNavMesh(mesh);
            settings->AwakeAfterLoad(kAwakeDidLoadFromDisk);
            SetWorldPlaying(true);
        }
        void TearDown() override
        {
            for (GameObject* object : objects)
                DestroyGameObject(object);
            SetWorldPlaying(false);
            GetNavMeshManagerPtr()->SetNavMesh(nullptr, nullptr);
            Object::DestroyAndUnregister(mesh);
            SetManagerInContext(ManagerContext::kNavMeshSettings, nullptr);
            SetManagerInContext(ManagerContext::kNavMeshLayers, nullptr);
            Object::DestroyAndUnregister(settings);
            Object::DestroyAndUnregister(layers);
        }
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
        const CrowdAgent& CrowdOf(int index) { return *GetNavMeshManagerPtr()->GetCrowd()->GetAgent(index); }

        NavMeshLayers* layers = nullptr;
        NavMeshSettings* settings = nullptr;
        NavMesh* mesh = nullptr;
        std::vector<GameObject*> objects;
    };
}

TEST_F(NavMeshAgentTest, JoinsOnlyWhilePlayingAndNearTheMesh)
{
    LogCapture log;
    SetWorldPlaying(false);
    NavMeshAgent& idle = Make(Vector3f(5, 0, 5));
    EXPECT_FALSE(idle.IsInCrowd());
    EXPECT_EQ(0u, log.Count());
    SetWorldPlaying(true);

    NavMeshAgent& far = Make(Vector3f(50, 0, 50));
    EXPECT_FALSE(far.IsInCrowd());
    EXPECT_EQ(1u, log.Count());
    EXPECT_TRUE(log.Contains("Failed to create agent because it is not close enough to the NavMesh"));
    EXPECT_FALSE(far.SetDestination(Vector3f(1, 0, 1)));
    EXPECT_TRUE(
        log.Contains("\"SetDestination\" can only be called on an active agent that has been placed on a NavMesh."));
    EXPECT_EQ(INFINITY, far.GetRemainingDistance());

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
    for (int i = 0; i < 300 && (walker.HasPath() || !hadPath); ++i)
    {
        GetNavMeshManagerPtr()->Update(kStep);
        hadPath = hadPath || walker.HasPath();
        time += kStep;
    }
    EXPECT_TRUE(hadPath);
    EXPECT_FALSE(walker.IsPathStale());
    EXPECT_FALSE(walker.HasPath());
    const Vector3f at = walker.GetTransform().GetPosition();
    EXPECT_LT(Magnitude(at - Vector3f(9, 0, 9)), 0.6F);
    // Speed-limited after the acceleration ramp of v / a seconds.
    EXPECT_GT(time, (distance - 0.5F) / 3.5F);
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
    for (const Case& c : cases)
    {
        NavMeshAgent& walker = Make(Vector3f(5, 0, 5));
        walker.SetAngularSpeed(c.angularSpeed);
        walker.SetVelocity(c.velocity);
        walker.UpdateFromCrowd(0.1F);
        const float heading = QuaternionToEuler(walker.GetTransform().GetRotation()).y * 180.0F / 3.14159265F;
        EXPECT_NEAR(c.expectedDegrees, heading, 0.05F) << c.angularSpeed;
        DestroyGameObject(objects.back());
        objects.pop_back();
    }
}

TEST_F(NavMeshAgentTest, ScaleAndNonFiniteSettingsReachTheCrowdSafely)
{
    NavMeshAgent& walker = Make(Vector3f(5, 0, 5), Vector3f(2, 3, 2));
    const CrowdAgent& agent = CrowdOf(0);
    EXPECT_FLOAT_EQ(1.0F, agent.params.radius);
    EXPECT_FLOAT_EQ(6.0F, agent.params.height);

    walker.SetSpeed(std::nanf(""));
    EXPECT_TRUE(std::isnan(walker.GetSpeed()));
    EXPECT_EQ(0.0F, agent.params.maxSpeed);
    walker.SetSpeed(1e20F);
    EXPECT_EQ(1e15F, agent.params.maxSpeed);
    EXPECT_FALSE(walker.SetDestination(Vector3f(std::nanf(""), 0, 1)));
    walker.SetVelocity(Vector3f(INFINITY, 0, 0));
    EXPECT_EQ(0.0F, agent.desiredVelocity[0]);
    walker.Move(Vector3f(std::nanf(""), 0, 0));
    EXPECT_NEAR(5.0F, walker.GetNextPosition().x, 1e-4F);
}

TEST_F(NavMeshAgentTest, StopAndResumeRestoreFollowingAndTurning)
{
    NavMeshAgent& walker = Make(Vector3f(1, 0, 5));
    ASSERT_TRUE(walker.SetDestination(Vector3f(9, 0, 5)));
    for (int i = 0; i < 10; ++i)
        GetNavMeshManagerPtr()->Update(kStep);
    walker.Stop(true);
    EXPECT_FALSE(walker.GetUpdatePosition());
    EXPECT_FALSE(walker.GetUpdateRotation());
    const Vector3f held = walker.GetTransform().GetPosition();
    for (int i = 0; i < 10; ++i)
        GetNavMeshManagerPtr()->Update(kStep);
    EXPECT_NEAR(0.0F, Magnitude(walker.GetTransform().GetPosition() - held), 1e-5F);
    walker.Resume();
    EXPECT_TRUE(walker.GetUpdatePosition());
    EXPECT_TRUE(walker.GetUpdateRotation());
    for (int i = 0; i < 120; ++i)
        GetNavMeshManagerPtr()->Update(kStep);
    EXPECT_GT(walker.GetTransform().GetPosition().x, 8.0F);
}

TEST_F(NavMeshAgentTest, AgentsLeaveWhenTheirMeshIsHandedOverAgainOrGoes)
{
    NavMeshAgent& walker = Make(Vector3f(5, 0, 5));
    ASSERT_TRUE(walker.IsInCrowd());
    ASSERT_TRUE(walker.SetDestination(Vector3f(9, 0, 9)));

    // The same mesh again: everyone leaves and the crowd starts afresh on it.
    settings->AwakeAfterLoad(kAwakeDidLoadFromDisk);
    EXPECT_FALSE(walker.IsInCrowd());
    EXPECT_FALSE(walker.HasPath());
    EXPECT_NE(nullptr, GetNavMeshManagerPtr()->GetNavMeshQuery());
    NavMeshAgent& second = Make(Vector3f(2, 0, 2));
    EXPECT_TRUE(second.IsInCrowd());

    // A scene without a mesh empties the crowd; agents enabled later find none.
    settings->SetNavMesh(nullptr);
    settings->AwakeAfterLoad(kAwakeDidLoadFromDisk);
    EXPECT_FALSE(second.IsInCrowd());
    LogCapture log;
    NavMeshAgent& third = Make(Vector3f(2, 0, 2));
    EXPECT_FALSE(third.IsInCrowd());
    EXPECT_TRUE(log.Contains("Failed to create agent because there is no valid NavMesh"));
}

TEST_F(NavMeshAgentTest, RemainingDistanceRunsToTheEndOnceInSight)
{
    const std::vector<uint8_t> set = MakeNavMeshFixture(NavMeshFixture::kTwoRooms);
    NavMesh* rooms = ProduceTyped<NavMesh>();
    rooms->SetMeshData(set.data(), set.size());
    rooms->AwakeAfterLoad(kAwakeDidLoadFromDisk);
    settings->SetNavMesh(rooms);
    settings->AwakeAfterLoad(kAwakeDidLoadFromDisk);
    NavMeshAgent& walker = Make(Vector3f(1, 0, 3.5F));
    ASSERT_TRUE(walker.SetDestination(Vector3f(8, 0, 0.5F)));
    for (int i = 0; i < 3; ++i)
        GetNavMeshManagerPtr()->Update(kStep);
    const CrowdAgent& agent = CrowdOf(0);
    ASSERT_GT(agent.cornerCount, 0);
    // Through the door the end is the third corner, within the four the crowd keeps.
    ASSERT_TRUE(agent.cornerFlags[agent.cornerCount - 1] & DT_STRAIGHTPATH_END);
    EXPECT_NEAR(dtVdist(agent.position, &agent.cornerVerts[(agent.cornerCount - 1) * 3]), walker.GetRemainingDistance(),
                1e-4F);

    // A mask equal to the current one plans nothing again.
    const int state = agent.targetState;
    walker.SetWalkableMask(walker.GetWalkableMask());
    EXPECT_EQ(state, agent.targetState);
    walker.SetWalkableMask(1u);
    EXPECT_EQ(kCrowdTargetRequesting, agent.targetState);
    GetNavMeshManagerPtr()->SetNavMesh(nullptr, nullptr);
    Object::DestroyAndUnregister(rooms);
}
