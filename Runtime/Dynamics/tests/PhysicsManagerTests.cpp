/*
 * Checks the project-wide physics settings and the main scene that PhysicsManager keeps. A setting
 * goes in through the manager and is read back from the manager, from the kit's SDK or from the
 * kit's scene, so a value that reaches only one side shows up. The fixture makes a new manager for
 * each test, so a changed layer mask or default material does not carry over to the next one.
 */
#include "Platform/PhysicsKit/PhysicsSDK.h"
#include "Platform/PhysicsKit/Scene.h"
#include "Runtime/Dynamics/tests/PhysicsTestSupport.h"
#include "Runtime/TestSupport/LogCapture.h"

namespace
{
    TEST_F(PhysicsTest, AFreshProjectCollidesEverythingUnderStandardGravity)
    {
        EXPECT_EQ(Vector3f(0, -9.81F, 0), physics->GetGravity());
        EXPECT_EQ(Vector3f(0, -9.81F, 0), PhysicsManager::GetDynamicsScene()->getGravity());
        EXPECT_EQ(6, physics->GetSolverIterationCount());
        EXPECT_TRUE(physics->GetRaycastsHitTriggers());
        // A layer's mask has one bit for each of the 32 layers, so all bits set means it collides
        // with every layer, its own included.
        for (int layer = 0; layer < 32; ++layer)
            EXPECT_EQ(0xFFFFFFFFU, physics->GetLayerCollisionMask(layer)) << layer;
    }

    // The kit holds these values in its own form: negated, or squared.
    TEST_F(PhysicsTest, KitHeldSettingsReadBackAsSet)
    {
        physics->SetSleepVelocity(0.2F);
        // 0.2 squared is 0.04. Squaring rounds in float, hence the margin of 1e-6; a change of
        // sign is exact, so the bounce threshold is compared with EXPECT_EQ.
        EXPECT_NEAR(0.04F, PhysicsManager::GetPhysicsSDK()->getParameter(physicskit::kDefaultSleepLinVelSquared),
                    1e-6F);
        EXPECT_NEAR(0.2F, physics->GetSleepVelocity(), 1e-6F);
        physics->SetBounceThreshold(2.0F);
        EXPECT_EQ(-2.0F, PhysicsManager::GetPhysicsSDK()->getParameter(physicskit::kBounceThreshold));
        EXPECT_EQ(2.0F, physics->GetBounceThreshold());
    }

    TEST_F(PhysicsTest, SolverIterationsAreClampedTo1Through100)
    {
        const struct
        {
            int set, stored;
        } cases[] = { { 0, 1 }, { -4, 1 }, { 500, 100 }, { 17, 17 } };
        for (const auto& c : cases)
        {
            physics->SetSolverIterationCount(c.set);
            EXPECT_EQ(c.stored, physics->GetSolverIterationCount()) << c.set;
        }
    }

    TEST_F(PhysicsTest, IgnoringALayerPairClearsBothMirrorBits)
    {
        physics->IgnoreLayerCollision(3, 5, true);
        // Layer 3 loses bit 5 (0xFFFFFFDF) and layer 5 loses bit 3 (0xFFFFFFF7). The pair has no
        // order: it is set as 3, 5 but asked for and cleared as 5, 3.
        EXPECT_EQ(0xFFFFFFFFU & ~(1U << 5), physics->GetLayerCollisionMask(3));
        EXPECT_EQ(0xFFFFFFFFU & ~(1U << 3), physics->GetLayerCollisionMask(5));
        EXPECT_TRUE(physics->GetIgnoreLayerCollision(5, 3));
        physics->IgnoreLayerCollision(5, 3, false);
        EXPECT_FALSE(physics->GetIgnoreLayerCollision(3, 5));
        EXPECT_EQ(0xFFFFFFFFU, physics->GetLayerCollisionMask(3));
    }

    TEST_F(PhysicsTest, LayersOutsideTheRangeAreRefused)
    {
        const int cases[][2] = { { 32, 0 }, { -1, 0 }, { 0, 32 } };
        for (const auto& c : cases)
        {
            LogCapture log;
            physics->IgnoreLayerCollision(c[0], c[1], true);
            EXPECT_FALSE(physics->GetIgnoreLayerCollision(c[0], c[1]));
            // One message comes from the setter and one from the getter, which answers false for a
            // layer it refuses.
            EXPECT_EQ(2U, log.Count());
            EXPECT_TRUE(log.Contains("layer numbers must be between 0 and 32"));
        }
        for (int layer = 0; layer < 32; ++layer)
            EXPECT_EQ(0xFFFFFFFFU, physics->GetLayerCollisionMask(layer));
    }

    TEST_F(PhysicsTest, TheDefaultMaterialWithoutOneHasFriction06AndFollowsTheChosenOne)
    {
        physicskit::MaterialDesc desc;
        PhysicsManager::GetDynamicsScene()->getMaterialFromIndex(0)->saveToDesc(desc);
        EXPECT_FLOAT_EQ(0.6F, desc.dynamicFriction);
        PhysicMaterial& ice = Material(0.05F, 0.0F, 0);
        physics->SetDefaultMaterial(&ice);
        // The bounciness changes after the material was chosen, so index 0 has to track the
        // material itself and not the values it had in SetDefaultMaterial.
        ice.SetBounciness(0.5F);
        PhysicsManager::GetDynamicsScene()->getMaterialFromIndex(0)->saveToDesc(desc);
        EXPECT_FLOAT_EQ(0.05F, desc.dynamicFriction);
        EXPECT_FLOAT_EQ(0.5F, desc.restitution);
    }

    // With everything gone the main scene is made anew; materials come back with it.
    TEST_F(PhysicsTest, AnEmptySceneIsRebuiltAfterALevelIsUnloaded)
    {
        PhysicMaterial& rubber = Material(0.9F, 0.7F, 0);
        physicskit::Scene* before = PhysicsManager::GetDynamicsScene();
        SphereCollider& ball = Body<SphereCollider>("ball", Vector3f(), false);
        // The ball's shape is still in the scene, so this call must keep the scene.
        physics->ResetSceneIfEmpty();
        EXPECT_EQ(before, PhysicsManager::GetDynamicsScene());
        ball.SetEnabled(false);
        physics->ResetSceneIfEmpty();
        // A new scene can land at the old address, so comparing it with before would prove nothing
        // here. The index is asked from the material again and not kept from before the rebuild.
        ASSERT_NE(nullptr, rubber.GetKitMaterial());
        physicskit::MaterialDesc desc;
        PhysicsManager::GetDynamicsScene()->getMaterialFromIndex(uint16_t(rubber.GetMaterialIndex()))->saveToDesc(desc);
        EXPECT_FLOAT_EQ(0.7F, desc.restitution);
        EXPECT_EQ(Vector3f(0, -9.81F, 0), PhysicsManager::GetDynamicsScene()->getGravity());
    }
}
