/*
 * Times falling boxes and ray casts in the engine and in plain Bullet, and reports the engine's
 * figure relative to Bullet's. The Bullet runs leave their results in the s_Bullet variables and
 * the engine runs read them, so each Bullet benchmark has to be registered before its engine
 * counterpart. The falling runs time the stepping alone, then EndState rejects a run whose boxes
 * did not settle. The ray runs share one set of boxes and rays, and their hit shares show whether
 * both sides see the same scene.
 */
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Dynamics/PhysicsQueries.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/TestSupport/ObjectModel/ObjectModelStartup.h"
#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <btBulletDynamicsCommon.h>
#include <memory>
#include <random>
#include <string>
#include <vector>

// Both sides build the same scenes: 1,000 unit boxes dropped in a 10 x 10 x 10 lattice onto a floor
// and stepped 300 times, and 1,000 boxes scattered for 100,000 rays. The engine's side goes through
// components, the transforms and the reports; the reference is Bullet alone, set up as the engine
// sets up its bodies by default, so that both solve the same contacts and fall asleep alike.
namespace
{
    const int kBoxes = 1000;
    const int kSteps = 300;
    const int kRays = 100000;
    // Passed to Bullet's steps only: 300 of them make 6 seconds of simulated time.
    const float kStep = 0.02F;
    // The engine's defaults: sleep velocities, angular drag and the default material's friction,
    // which it averages where Bullet multiplies.
    const float kSleepLinearVelocity = 0.15F;
    const float kSleepAngularVelocity = 0.14F;
    const float kAngularDrag = 0.05F;
    const float kFriction = 0.6F;
    // Stacks of ten settle in the 300 steps with Bullet's own default, not the project's 6.
    const int kSolverIterations = 10;
    // Settled on the floor: no box below it, and none faster than this after the 300 steps (the
    // stacks of ten still quiver a little on both sides).
    const float kRestingSpeed = 0.5F;
    // The floor's top is at height 0, so a unit box resting on it has its centre at 0.5; this
    // allows 0.05 of sinking in.
    const float kLowestCentre = 0.45F;
    const float kMeanHeightTolerance = 0.05F;
    // These starting values mean that Bullet has not run. The engine's benchmarks then leave out
    // the ratio and the height comparison, so they can also be run alone.
    double s_BulletSecondsPerStep = 0.0;
    double s_BulletRaysPerSecond = 0.0;
    double s_BulletMeanHeight = -1.0;

    // Where the boxes ended: their mean height, or a reason that the run does not count.
    struct EndState
    {
        double meanHeight = 0.0;
        // Starting values that the first box replaces.
        float lowest = 1e9F;
        float fastest = 0.0F;
        void Add(float height, float speed)
        {
            lowest = std::min(lowest, height);
            fastest = std::max(fastest, speed);
            // Divided as it is summed, so the mean is right only after exactly kBoxes calls; the
            // floor must not be added.
            meanHeight += double(height) / kBoxes;
        }
        // False, and the run does not count, unless every box rests on the floor or on boxes, and
        // (given a reference) the boxes stand as high as the reference's.
        bool Check(benchmark::State& state, double reference) const
        {
            std::string error;
            // The first failure names the run, so a box that fell through is reported as that and
            // not as one still moving. Stacks of ten that stand have centres from 0.5 to 9.5 and a
            // mean of 5; toppled ones lower the mean, which the last test notices.
            if (lowest < kLowestCentre)
                error = "a box fell through the floor";
            else if (fastest > kRestingSpeed)
                error = "a box is still moving after the steps";
            else if (reference >= 0.0 && std::fabs(meanHeight - reference) > kMeanHeightTolerance)
                error = "the boxes did not end as Bullet's did";
            if (error.empty())
            {
                state.counters["mean_height"] = meanHeight;
                return true;
            }
            char figures[96];
            snprintf(figures, sizeof(figures), " (fastest %.3f m/s, mean height %.3f m, Bullet's %.3f m)",
                     double(fastest), meanHeight, reference);
            // SkipWithError does not leave the benchmark function, so a caller has to return when
            // this gives false.
            state.SkipWithError((error + figures).c_str());
            return false;
        }
    };

    // The thread's own time: on a loaded machine the wall clock also counts other programs' turns.
    double ThreadSeconds()
    {
        timespec now {};
        // Counts the calling thread alone; work done on other threads would not show up in the
        // result.
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
    }

    Vector3f LatticePoint(int i)
    {
        // The digits of the index are the cell: 234 is x cell 4, z cell 3 and layer 2, at (6, 4,
        // 4.5). The spacing of 1.5 leaves gaps of 0.5 between unit boxes, and the lowest layer
        // starts 0.5 above the floor.
        return Vector3f(float(i % 10) * 1.5F, 1.0F + float(i / 100) * 1.5F, float(i / 10 % 10) * 1.5F);
    }

    struct Scatter
    {
        std::vector<Vector3f> boxes;
        std::vector<Vector3f> origins;
        std::vector<Vector3f> directions;
        Scatter()
        {
            // A fixed seed gives the same scene on each run. All values come from one sequence, so
            // an extra draw changes everything after it.
            std::mt19937 random(7);
            std::uniform_real_distribution<float> across(-50.0F, 50.0F), unit(-1.0F, 1.0F);
            // The boxes fill a volume of 100 x 20 x 100, and the rays start inside the same
            // volume.
            for (int i = 0; i < kBoxes; ++i)
                boxes.emplace_back(across(random), across(random) * 0.2F, across(random));
            for (int i = 0; i < kRays; ++i)
            {
                origins.emplace_back(across(random), across(random) * 0.2F, across(random));
                Vector3f d(unit(random), unit(random) * 0.2F, unit(random));
                // A direction shorter than 0.001 is replaced by the X axis, since normalizing a
                // vector near zero gives no dependable direction.
                directions.push_back(SqrMagnitude(d) > 1e-6F ? Normalize(d) : Vector3f(1, 0, 0));
            }
        }
    };
    const Scatter& GetScatter()
    {
        // Built on the first call. Both ray benchmarks fetch it before they start their clocks, so
        // building it is not timed.
        static const Scatter scatter;
        return scatter;
    }

    struct BulletWorld
    {
        // Members are built in this order, and the world keeps pointers to the four above it, so
        // it has to stay below them.
        btDefaultCollisionConfiguration configuration;
        btCollisionDispatcher dispatcher { &configuration };
        btDbvtBroadphase broadphase;
        btSequentialImpulseConstraintSolver solver;
        btDiscreteDynamicsWorld world { &dispatcher, &broadphase, &solver, &configuration };
        btBoxShape box { btVector3(0.5F, 0.5F, 0.5F) };
        btBoxShape floor { btVector3(100, 0.5F, 100) };
        std::vector<std::unique_ptr<btRigidBody>> bodies;

        BulletWorld()
        {
            world.setGravity(btVector3(0, -9.81F, 0));
            world.getSolverInfo().m_numIterations = kSolverIterations;
        }
        ~BulletWorld()
        {
            // The bodies are declared last and so destroyed first, while the world still exists;
            // it has to let go of them before that.
            for (auto& body : bodies)
                world.removeRigidBody(body.get());
        }
        void Add(const Vector3f& p, float mass, btCollisionShape& shape)
        {
            btVector3 inertia(0, 0, 0);
            // Bullet treats a body of mass 0 as static, and its inertia stays zero.
            if (mass > 0.0F)
                shape.calculateLocalInertia(mass, inertia);
            btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, &shape, inertia);
            info.m_startWorldTransform.setOrigin(btVector3(p.x, p.y, p.z));
            // Bullet multiplies the friction of the two bodies, so each gets the root: about 0.775
            // * 0.775 = 0.6, the same as the engine's average of 0.6 and 0.6.
            info.m_friction = std::sqrt(kFriction);
            info.m_linearSleepingThreshold = kSleepLinearVelocity;
            info.m_angularSleepingThreshold = kSleepAngularVelocity;
            info.m_angularDamping = kAngularDrag;
            bodies.push_back(std::make_unique<btRigidBody>(info));
            world.addRigidBody(bodies.back().get());
        }
    };

    // The engine with its time and physics managers, and the game objects made for one run.
    struct EngineScene
    {
        std::vector<GameObject*> made;
        EngineScene()
        {
            StartObjectModelOnce();
            SetManagerInContext(ManagerContext::kTimeManager, ProduceTyped<TimeManager>());
            SetManagerInContext(ManagerContext::kPhysicsManager, ProduceTyped<PhysicsManager>());
            GetPhysicsManager().AwakeAfterLoad(kAwakeDefault);
            GetPhysicsManager().SetSolverIterationCount(kSolverIterations);
        }
        ~EngineScene()
        {
            // The reverse of the constructor: the game objects go while both managers still exist,
            // then the physics manager, then the time manager.
            for (GameObject* gameObject : made)
                DestroyGameObject(gameObject);
            Object::DestroyAndUnregister(&GetPhysicsManager());
            Object::DestroyAndUnregister(&GetTimeManager());
        }
        // The size is the full edge length, where Bullet's box shapes take half of it. Without a
        // Rigidbody the box is a collider that stays in place.
        void Add(const Vector3f& p, const Vector3f& size, bool dynamic)
        {
            GameObject* gameObject = NewGameObject("box");
            made.push_back(gameObject);
            AddNewComponent<Transform>(*gameObject)->SetPosition(p);
            if (dynamic)
                AddNewComponent<Rigidbody>(*gameObject);
            AddNewComponent<BoxCollider>(*gameObject)->SetSize(size);
            // Activated last, once the position, the body and the collider's size are all set.
            gameObject->Activate();
        }
    };

    void BulletFallingBoxes(benchmark::State& state)
    {
        double seconds = 0.0;
        for (auto _ : state)
        {
            BulletWorld bullet;
            // Added first, so the floor is body 0 and the boxes are 1 to 1000, which the reading
            // loop below relies on. Its centre at -0.5 and half height of 0.5 put its top at 0.
            bullet.Add(Vector3f(0, -0.5F, 0), 0.0F, bullet.floor);
            for (int i = 0; i < kBoxes; ++i)
                bullet.Add(LatticePoint(i), 1.0F, bullet.box);
            // Read after the scene is built, and read again before the results are gathered and
            // the world is torn down, so only the steps count.
            double start = ThreadSeconds();
            // With 0 as the maximum of substeps, Bullet takes one step of exactly the given length
            // on each call and does not interpolate.
            for (int step = 0; step < kSteps; ++step)
                bullet.world.stepSimulation(kStep, 0, kStep);
            double elapsed = ThreadSeconds() - start;
            state.SetIterationTime(elapsed);
            seconds += elapsed;
            EndState end;
            for (int i = 1; i <= kBoxes; ++i)
            {
                const btRigidBody& body = *bullet.bodies[size_t(i)];
                end.Add(float(body.getWorldTransform().getOrigin().y()), float(body.getLinearVelocity().length()));
            }
            // A negative reference turns the height comparison off, as this run provides the
            // reference.
            if (!end.Check(state, -1.0))
                return;
            s_BulletMeanHeight = end.meanHeight;
        }
        // With 3 iterations of 300 steps this divides by 900.
        s_BulletSecondsPerStep = seconds / double(state.iterations()) / kSteps;
        state.counters["ms_per_step"] = s_BulletSecondsPerStep * 1000.0;
    }

    void EngineFallingBoxes(benchmark::State& state)
    {
        double seconds = 0.0;
        for (auto _ : state)
        {
            EngineScene engine;
            engine.Add(Vector3f(0, -0.5F, 0), Vector3f(200, 1, 200), false);
            for (int i = 0; i < kBoxes; ++i)
                engine.Add(LatticePoint(i), Vector3f(1, 1, 1), true);
            double start = ThreadSeconds();
            for (int step = 0; step < kSteps; ++step)
                GetPhysicsManager().FixedUpdate();
            double elapsed = ThreadSeconds() - start;
            state.SetIterationTime(elapsed);
            seconds += elapsed;
            EndState end;
            // Starts at 1 because object 0 is the floor, which has no Rigidbody to read.
            for (size_t i = 1; i < engine.made.size(); ++i)
            {
                const Rigidbody& body = *engine.made[i]->QueryComponent<Rigidbody>();
                end.Add(body.GetPosition().y, Magnitude(body.GetVelocity()));
            }
            if (!end.Check(state, s_BulletMeanHeight))
                return;
        }
        double perStep = seconds / double(state.iterations()) / kSteps;
        state.counters["ms_per_step"] = perStep * 1000.0;
        // A ratio of costs: 2 means that an engine step takes twice as long as Bullet's.
        if (s_BulletSecondsPerStep > 0.0)
            state.counters["x_bullet"] = perStep / s_BulletSecondsPerStep;
    }

    void BulletRaycasts(benchmark::State& state)
    {
        const Scatter& scatter = GetScatter();
        BulletWorld bullet;
        for (const Vector3f& p : scatter.boxes)
            bullet.Add(p, 0.0F, bullet.box);
        // This benchmark never steps the world, so the bounds are brought up to date once here,
        // outside the timed part.
        bullet.world.updateAabbs();
        int hits = 0;
        auto start = std::chrono::steady_clock::now();
        for (auto _ : state)
            for (int i = 0; i < kRays; ++i)
            {
                const Vector3f& o = scatter.origins[size_t(i)];
                // Bullet takes an end point where the engine takes a direction and a distance;
                // both reach 200. The volume's diagonal is about 143, so a ray is not cut short
                // inside the scene.
                Vector3f to = o + scatter.directions[size_t(i)] * 200.0F;
                btCollisionWorld::ClosestRayResultCallback result(btVector3(o.x, o.y, o.z),
                                                                  btVector3(to.x, to.y, to.z));
                bullet.world.rayTest(result.m_rayFromWorld, result.m_rayToWorld, result);
                hits += result.hasHit();
            }
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        s_BulletRaysPerSecond = double(state.iterations()) * kRays / seconds;
        // The share of rays that hit a box, which should come out close to the same on both sides
        // if the scenes agree.
        state.counters["hit_share"] = double(hits) / double(state.iterations() * kRays);
        state.counters["casts_per_s"] = s_BulletRaysPerSecond;
    }

    void EngineRaycasts(benchmark::State& state)
    {
        const Scatter& scatter = GetScatter();
        EngineScene engine;
        for (const Vector3f& p : scatter.boxes)
            engine.Add(p, Vector3f(1, 1, 1), false);
        int hits = 0;
        auto start = std::chrono::steady_clock::now();
        for (auto _ : state)
            for (int i = 0; i < kRays; ++i)
            {
                RaycastHit hit;
                hits += PhysicsQueries::Raycast(Ray(scatter.origins[size_t(i)], scatter.directions[size_t(i)]), 200.0F,
                                                -1, hit);
            }
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        double rate = double(state.iterations()) * kRays / seconds;
        state.counters["hit_share"] = double(hits) / double(state.iterations() * kRays);
        state.counters["casts_per_s"] = rate;
        // A ratio of rates, so it reads the other way round from the falling boxes: 2 means that
        // the engine casts twice as many rays per second.
        if (s_BulletRaysPerSecond > 0.0)
            state.counters["x_bullet"] = rate / s_BulletRaysPerSecond;
    }
}

// Manual time makes the library use the value given to SetIterationTime. The count is fixed at 3
// because each iteration builds and steps a whole scene.
BENCHMARK(BulletFallingBoxes)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();
BENCHMARK(EngineFallingBoxes)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();
// The library picks the iteration count here, since casting rays leaves the scene unchanged and it
// can be reused.
BENCHMARK(BulletRaycasts)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(EngineRaycasts)->Unit(benchmark::kMillisecond)->UseRealTime();
