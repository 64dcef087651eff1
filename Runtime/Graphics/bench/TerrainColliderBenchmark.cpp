/*
 * Times the same set of downward rays twice, first against Bullet's height field and then through
 * the engine's physics queries. The Bullet run leaves its time per pass and the heights of its
 * first hits in two statics; the engine run reads them to verify its own hits and to report a
 * speed ratio. Registration order therefore matters: when the engine runs alone, both the check
 * and the ratio are left out.
 */
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Dynamics/PhysicsQueries.h"
#include "Runtime/Graphics/TerrainCollider.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/TestSupport/ObjectModel/ObjectModelStartup.h"
#include "math/PerlinNoise.h"
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <benchmark/benchmark.h>
#include <cmath>
#include <chrono>
#include <btBulletDynamicsCommon.h>
#include <random>
#include <vector>

// Downward rays onto a 513 × 513 terrain of rolling noise hills, 1,000 × 500 × 1,000 units: the
// engine through a terrain collider and the physics queries, the reference Bullet's own terrain
// shape over the same samples, queried by its collision world.
namespace
{
    const int kSide = 513;
    const float kSize = 1000.0F, kHeight = 500.0F;
    const int kRays = 100000;
    double s_BulletSecondsPerPass = 0.0;
    // Where Bullet's rays from the first kCheckedRays origins struck, which the engine's must match.
    const int kCheckedRays = 1000;
    // A height of -1 marks a ray that missed.
    std::vector<float> s_BulletHitHeights;

    double Seconds(std::chrono::steady_clock::time_point start)
    {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

    std::vector<float> Hills()
    {
        std::vector<float> heights(size_t(kSide) * kSide);
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x)
                heights[size_t(y) * kSide + size_t(x)] = 0.6F * PerlinNoiseNormalized(x * 0.02F, y * 0.02F) +
                                                         0.3F * PerlinNoiseNormalized(x * 0.1F, y * 0.1F);
        return heights;
    }

    const std::vector<Vector3f>& Origins()
    {
        // A fixed seed and a static list give both benchmarks the same rays in the same order.
        // They start at y = 510, above the terrain's full height of 500.
        static const std::vector<Vector3f> origins = [] {
            std::mt19937 random(5);
            std::uniform_real_distribution<float> across(0.0F, kSize);
            std::vector<Vector3f> points;
            for (int i = 0; i < kRays; ++i)
                points.emplace_back(across(random), kHeight + 10.0F, across(random));
            return points;
        }();
        return origins;
    }

    void BulletTerrainRaycasts(benchmark::State& state)
    {
        const std::vector<float> heights = Hills();
        // Bullet's order: x fastest, as the height map's sample (x, y) at x · side + y read transposed.
        std::vector<short> samples(heights.size());
        // Heights are rounded to 16-bit steps: 0.5 becomes 16383, which the scale of 500 / 32766
        // turns back into 250 units.
        for (int x = 0; x < kSide; ++x)
            for (int y = 0; y < kSide; ++y)
                samples[size_t(y) * kSide + size_t(x)] =
                    short(heights[size_t(y) * kSide + size_t(x)] * 32766.0F + 0.5F);
        btDefaultCollisionConfiguration configuration;
        btCollisionDispatcher dispatcher(&configuration);
        btDbvtBroadphase broadphase;
        btCollisionWorld world(&dispatcher, &broadphase, &configuration);
        const float scale = kHeight / 32766.0F;
        // The shape keeps a pointer to the samples, so they must outlive it. The last argument
        // picks the diagonal that splits each cell, which decides the surface height between
        // samples.
        btHeightfieldTerrainShape shape(kSide, kSide, samples.data(), scale, -32768.0F * scale, 32767.0F * scale, 1,
                                        PHY_SHORT, true);
        // 513 samples span 512 cells of 1000 / 512 = 1.953125 units.
        const float step = kSize / float(kSide - 1);
        shape.setLocalScaling(btVector3(step, 1.0F, step));
        btCollisionObject terrain;
        terrain.setCollisionShape(&shape);
        // Bullet centres the shape on the middle of its width and of its height range, here
        // (-32768 + 32767) / 2 = -0.5 steps. This offset puts a sample of 0 back at y = 0 and the
        // terrain's corner at the origin.
        terrain.setWorldTransform(
            btTransform(btQuaternion::getIdentity(), btVector3(kSize * 0.5F, -0.5F * scale, kSize * 0.5F)));
        world.addCollisionObject(&terrain);
        world.updateAabbs();
        const std::vector<Vector3f>& origins = Origins();
        int64_t hits = 0;
        const auto start = std::chrono::steady_clock::now();
        for (auto _ : state)
            for (const Vector3f& origin : origins)
            {
                // From y = 510 down to -490, so the ray crosses the whole height range.
                btVector3 from(origin.x, origin.y, origin.z), to(origin.x, origin.y - 1000.0F, origin.z);
                btCollisionWorld::ClosestRayResultCallback result(from, to);
                world.rayTest(from, to, result);
                hits += result.hasHit() ? 1 : 0;
            }
        // Read before the extra rays below, which would otherwise add to the time.
        s_BulletSecondsPerPass = Seconds(start) / double(state.iterations());
        // The library may call this function several times to settle the iteration count, so the
        // list starts empty on each call.
        s_BulletHitHeights.clear();
        for (int i = 0; i < kCheckedRays; ++i)
        {
            const Vector3f& origin = origins[size_t(i)];
            btVector3 from(origin.x, origin.y, origin.z), to(origin.x, origin.y - 1000.0F, origin.z);
            btCollisionWorld::ClosestRayResultCallback result(from, to);
            world.rayTest(from, to, result);
            s_BulletHitHeights.push_back(result.hasHit() ? result.m_hitPointWorld.y() : -1.0F);
        }
        state.counters["hit_share"] = double(hits) / double(state.iterations() * kRays);
        state.counters["casts_per_s"] =
            benchmark::Counter(double(state.iterations() * kRays), benchmark::Counter::kIsRate);
        // Declared after the world, the terrain is destroyed first; left in, it would be a
        // dangling pointer in the world's destructor.
        world.removeCollisionObject(&terrain);
    }

    void EngineTerrainRaycasts(benchmark::State& state)
    {
        StartObjectModelOnce();
        TimeManager* time = ProduceTyped<TimeManager>();
        SetManagerInContext(ManagerContext::kTimeManager, time);
        PhysicsManager* physics = ProduceTyped<PhysicsManager>();
        SetManagerInContext(ManagerContext::kPhysicsManager, physics);
        physics->AwakeAfterLoad(kAwakeDefault);
        TerrainData* data = ProduceTyped<TerrainData>();
        data->Reset();
        data->GetHeightmap().SetResolution(kSide);
        data->GetHeightmap().SetSize(Vector3f(kSize, kHeight, kSize));
        std::vector<float> heights = Hills();
        data->GetHeightmap().SetHeights(0, 0, kSide, kSide, heights.data(), false);
        GameObject* gameObject = NewGameObject("terrain");
        AddNewComponent<Transform>(*gameObject);
        AddNewComponent<TerrainCollider>(*gameObject)->SetTerrainData(data);
        gameObject->Activate();

        const std::vector<Vector3f>& origins = Origins();
        int64_t hits = 0;
        const auto start = std::chrono::steady_clock::now();
        for (auto _ : state)
            for (const Vector3f& origin : origins)
            {
                RaycastHit hit;
                hits += PhysicsQueries::Raycast(Ray(origin, Vector3f(0, -1, 0)), 1000.0F, -1, hit) ? 1 : 0;
            }
        // Taken before the check so that its rays do not count. Bullet at 0.02 s and the engine at
        // 0.01 s give x_bullet = 2.
        const double perPass = Seconds(start) / double(state.iterations());
        // After Bullet's run, the same rays must strike the same heights, within a tenth of a unit.
        for (size_t i = 0; i < s_BulletHitHeights.size(); ++i)
        {
            RaycastHit hit;
            const bool struck = PhysicsQueries::Raycast(Ray(origins[i], Vector3f(0, -1, 0)), 1000.0F, -1, hit);
            // Equal sides mean that one of the two hit where the other missed. If both hit,
            // Bullet's 120.0 accepts 120.05 and rejects 120.2.
            if ((s_BulletHitHeights[i] < 0.0F) == struck ||
                (struck && std::fabs(hit.point.y - s_BulletHitHeights[i]) > 0.1F))
            {
                state.SkipWithError("the engine's rays strike elsewhere than Bullet's");
                break;
            }
        }
        // Casts per second against Bullet's own: higher is better.
        if (s_BulletSecondsPerPass > 0.0)
            state.counters["x_bullet"] = s_BulletSecondsPerPass / perPass;
        state.counters["hit_share"] = double(hits) / double(state.iterations() * kRays);
        state.counters["casts_per_s"] =
            benchmark::Counter(double(state.iterations() * kRays), benchmark::Counter::kIsRate);
        // Reverse order of creation: the collider goes before the terrain data it was given, and
        // the physics manager before the time manager.
        DestroyGameObject(gameObject);
        Object::DestroyAndUnregister(data);
        Object::DestroyAndUnregister(physics);
        Object::DestroyAndUnregister(time);
    }
}

// Benchmarks run in the order they are registered, so Bullet's results are ready for the engine's
// run.
BENCHMARK(BulletTerrainRaycasts)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(EngineTerrainRaycasts)->Unit(benchmark::kMillisecond)->UseRealTime();
