#include "Platform/PhysicsKit/ClothScene.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Threads/JobScheduler.h"
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace
{
    // A strip of triangles with the given number of points (its load), falling freely.
    struct Strip
    {
        std::vector<Vector3f> result;
        uint32_t written = 0;
        std::unique_ptr<physicskit::SkinnedClothSolver> solver;

        explicit Strip(int points) : result(size_t(points))
        {
            physicskit::ClothDesc desc;
            for (int i = 0; i < points; ++i)
                desc.points.push_back(Vector3f(float(i / 2), 0, float(i % 2)));
            for (int i = 0; i + 2 < points; ++i)
                desc.triangles.insert(desc.triangles.end(), { uint16_t(i), uint16_t(i + 1), uint16_t(i + 2) });
            desc.flags = physicskit::kClothGravity;
            desc.receiveBuffers.positions = result.data();
            desc.receiveBuffers.maxVertices = uint32_t(points);
            desc.receiveBuffers.numVertices = &written;
            solver.reset(physicskit::SkinnedClothSolver::Create(desc));
            const std::vector<physicskit::ClothConstrainCoefficients> free(size_t(points), { 10, 0, 0, 0 });
            solver->setConstrainCoefficients(free.data(), sizeof(physicskit::ClothConstrainCoefficients));
        }
    };

    class ClothScenes : public ::testing::Test
    {
    protected:
        void SetUp() override { CreateJobScheduler(3); }
        void TearDown() override
        {
            for (std::unique_ptr<Strip>& strip : m_Strips)
                PhysicsManager::RemoveFromClothScenes(*strip->solver);
            PhysicsManager::StepClothScenes(0.0F);
            DestroyJobScheduler();
        }

        // Puts a cloth of that load into the scene the pool picks, and answers that scene.
        physicskit::ClothScene* Add(int points)
        {
            m_Strips.push_back(std::make_unique<Strip>(points));
            physicskit::ClothScene* scene = PhysicsManager::GetClothScene();
            scene->addCloth(*m_Strips.back()->solver);
            return scene;
        }

        std::vector<std::unique_ptr<Strip>> m_Strips;
    };
}

// Each slot is filled before any scene takes a second cloth; then the least loaded scene wins, the
// first of equals; a scene emptied is released by the next step, and its slot, made anew, wins.
TEST_F(ClothScenes, TheLeastLoadedSceneTakesTheNextClothAndEmptyScenesGo)
{
    ASSERT_EQ(PhysicsManager::CountClothScenes(), 0);
    const int slots = PhysicsManager::GetClothScenePoolSize();
    struct Case
    {
        const char* name;
        int lighter; // the slots given the smallest load; -1 for none
        int alsoLighter;
    };
    const Case cases[] = { { "all equal: the first", -1, -1 },
                           { "one lighter: that one", slots - 1, -1 },
                           { "two lighter: the first of them", slots / 2, slots - 1 } };
    for (const Case& c : cases)
    {
        std::vector<physicskit::ClothScene*> scenes;
        for (int i = 0; i < slots; ++i)
            scenes.push_back(Add(i == c.lighter || i == c.alsoLighter ? 3 : 5));
        for (int i = 1; i < slots; ++i)
            EXPECT_NE(scenes[size_t(i)], scenes[size_t(i - 1)]) << c.name;
        const int expected = c.lighter < 0 ? 0 : c.lighter;
        EXPECT_EQ(PhysicsManager::GetClothScene(), scenes[size_t(expected)]) << c.name;
        EXPECT_EQ(PhysicsManager::CountClothScenes(), slots) << c.name;
        for (std::unique_ptr<Strip>& strip : m_Strips)
            PhysicsManager::RemoveFromClothScenes(*strip->solver);
        m_Strips.clear();
        PhysicsManager::StepClothScenes(0.02F);
        EXPECT_EQ(PhysicsManager::CountClothScenes(), 0) << c.name;
    }

    for (int i = 0; i < slots; ++i)
        Add(4);
    PhysicsManager::RemoveFromClothScenes(*m_Strips[1]->solver);
    PhysicsManager::StepClothScenes(0.02F);
    EXPECT_EQ(PhysicsManager::CountClothScenes(), slots - 1);
    physicskit::ClothScene* fresh = PhysicsManager::GetClothScene();
    EXPECT_EQ(fresh->getNbCloths(), 0U);
    EXPECT_EQ(PhysicsManager::CountClothScenes(), slots);
}

// One job per scene steps every cloth of it: each falls by the same amount, wherever it was put.
TEST_F(ClothScenes, EveryClothOfEveryScenesIsSteppedOnce)
{
    const int slots = PhysicsManager::GetClothScenePoolSize();
    for (int i = 0; i < 2 * slots + 1; ++i)
        Add(3 + i % 4);
    PhysicsManager::StepClothScenes(0.02F);
    PhysicsManager::StepClothScenes(0.02F);
    // Two steps from rest of Verlet under gravity: 3 g t^2.
    const float expected = -3.0F * 9.81F * 0.02F * 0.02F;
    for (size_t k = 0; k < m_Strips.size(); ++k)
    {
        const Strip& strip = *m_Strips[k];
        ASSERT_EQ(strip.written, strip.result.size()) << k;
        for (const Vector3f& p : strip.result)
            EXPECT_NEAR(p.y, expected, 1e-5F) << k;
    }
}
