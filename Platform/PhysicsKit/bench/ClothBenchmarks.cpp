/*
 * Times the stepping of one cloth scene in a bare Bullet world and again through physicskit,
 * reporting milliseconds per step for each. Every iteration builds a fresh world, times only its
 * step loop, passes that time to the benchmark library by hand and tears the world down off the
 * clock. BulletCloth leaves its mean in a shared variable that KitCloth divides by, so the Bullet
 * run has to come first for the ratio to be reported.
 */
#include "Platform/PhysicsKit/PhysicsSDK.h"
#include "Platform/PhysicsKit/Scene.h"
#include "Platform/PhysicsKit/tests/PlainBulletSheet.h"
#include <BulletSoftBody/btSoftBody.h>
#include <BulletSoftBody/btSoftBodyRigidBodyCollisionConfiguration.h>
#include <BulletSoftBody/btSoftRigidDynamicsWorld.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <chrono>
#include <memory>
#include <vector>

// Both sides build the same scene: a 2 m cloth of 32 x 32 vertices held at two corners, swinging down
// onto a box beneath it, stepped 300 times. The kit's side also hands the result to receive buffers
// each step, as the engine reads it; the reference is Bullet alone.
namespace
{
    const int kSide = 32;
    const int kSteps = 300;
    const float kStep = 0.02F;
    const float kWidth = 2.0F;
    // Stays 0 until BulletCloth has run, for instance when a filter selects KitCloth alone.
    double s_BulletSecondsPerStep = 0.0;

    physicskit::ClothDesc Sheet() { return kittests::SquareSheet(kSide, kWidth, 1.0F, 0.04F); }

    void BulletCloth(benchmark::State& state)
    {
        const physicskit::ClothDesc desc = Sheet();
        double seconds = 0.0;
        for (auto _ : state)
        {
            btSoftBodyRigidBodyCollisionConfiguration configuration;
            btCollisionDispatcher dispatcher(&configuration);
            btDbvtBroadphase broadphase;
            btSequentialImpulseConstraintSolver solver;
            btSoftRigidDynamicsWorld world(&dispatcher, &broadphase, &solver, &configuration);
            world.setGravity(btVector3(0, -9.81F, 0));
            // Bullet's soft bodies take gravity from the world info, not from the world's own
            // setting, so without this line the cloth would not fall.
            world.getWorldInfo().m_gravity = btVector3(0, -9.81F, 0);
            // The kit's distance-field cells, so that both sides sample the box alike.
            world.getWorldInfo().m_sparsesdf.setDefaultVoxelsz(0.05F);
            world.getWorldInfo().m_sparsesdf.Reset();
            btBoxShape floorShape(btVector3(0.5F, 0.5F, 0.5F));
            btRigidBody floor(0.0F, nullptr, &floorShape);
            // Half extents of 0.5 about y = -0.5 put the box's top at y = 0.
            floor.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(1.0F, -0.5F, 1.2F)));
            world.addRigidBody(&floor);
            // The world does not own the body, so it is removed below before this pointer deletes
            // it.
            std::unique_ptr<btSoftBody> body(kittests::NewPlainBulletSheet(world, desc));
            // Zero mass makes a vertex immovable: 0 and 31 are the two ends of the first row.
            body->setMass(0, 0.0F);
            body->setMass(kSide - 1, 0.0F);
            world.addSoftBody(body.get());
            auto start = std::chrono::steady_clock::now();
            // With a substep limit of 0 Bullet advances once by exactly the time passed, so 300
            // calls are 300 steps, or 6 simulated seconds.
            for (int step = 0; step < kSteps; ++step)
                world.stepSimulation(kStep, 0, kStep);
            double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            state.SetIterationTime(elapsed);
            seconds += elapsed;
            benchmark::DoNotOptimize(body->m_nodes[kSide * kSide - 1].m_x);
            world.removeSoftBody(body.get());
            world.removeRigidBody(&floor);
        }
        // Five iterations totalling 3 s would give 3 / 5 / 300 = 0.002 s, shown as 2 ms.
        s_BulletSecondsPerStep = seconds / double(state.iterations()) / kSteps;
        state.counters["ms_per_step"] = s_BulletSecondsPerStep * 1000.0;
    }

    void KitCloth(benchmark::State& state)
    {
        physicskit::ClothDesc desc = Sheet();
        // Bullet's cloth never sleeps: the kit's steps all 300 too.
        desc.sleepLinearVelocity = 0.0F;
        // The description keeps raw pointers into these vectors and the two counters, so they must
        // not be resized while a cloth uses them; all iterations share them.
        std::vector<Vector3f> positions(desc.points.size()), normals(desc.points.size());
        std::vector<uint16_t> indices(desc.triangles.size());
        uint32_t numVertices = 0, numIndices = 0;
        desc.receiveBuffers.positions = positions.data();
        desc.receiveBuffers.normals = normals.data();
        desc.receiveBuffers.maxVertices = uint32_t(positions.size());
        desc.receiveBuffers.numVertices = &numVertices;
        desc.receiveBuffers.indices = indices.data();
        desc.receiveBuffers.maxIndices = uint32_t(indices.size());
        desc.receiveBuffers.numIndices = &numIndices;
        double seconds = 0.0;
        for (auto _ : state)
        {
            physicskit::PhysicsSDK* sdk = physicskit::CreatePhysicsSDK(nullptr, nullptr);
            physicskit::Scene* scene = sdk->createScene(physicskit::SceneDesc { Vector3f(0, -9.81F, 0) });
            physicskit::ActorDesc floor;
            physicskit::ShapeDesc box(physicskit::kBoxShape);
            box.dimensions = Vector3f(0.5F, 0.5F, 0.5F);
            floor.shapes.push_back(box);
            floor.globalPose.p = Vector3f(1.0F, -0.5F, 1.2F);
            scene->createActor(floor);
            physicskit::Cloth* cloth = scene->createCloth(desc);
            // Holds the same two vertices where they start, as the zero masses do on the Bullet
            // side.
            cloth->attachVertexToGlobalPosition(0, desc.points[0]);
            cloth->attachVertexToGlobalPosition(kSide - 1, desc.points[kSide - 1]);
            auto start = std::chrono::steady_clock::now();
            for (int step = 0; step < kSteps; ++step)
            {
                scene->simulate(kStep);
                // Fetching sits inside the timed span, so its cost counts towards the kit's
                // figure.
                scene->fetchResults();
            }
            double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            state.SetIterationTime(elapsed);
            seconds += elapsed;
            benchmark::DoNotOptimize(positions.back());
            sdk->release();
        }
        double perStep = seconds / double(state.iterations()) / kSteps;
        state.counters["ms_per_step"] = perStep * 1000.0;
        // Above 1 the kit is slower: 3 ms against Bullet's 2 ms gives 1.5. The guard avoids
        // dividing by zero when there is no reference.
        if (s_BulletSecondsPerStep > 0.0)
            state.counters["x_bullet"] = perStep / s_BulletSecondsPerStep;
    }
}

// Manual time makes the library report the values given to SetIterationTime, which keeps scene
// setup out of the result.
BENCHMARK(BulletCloth)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();
BENCHMARK(KitCloth)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();
