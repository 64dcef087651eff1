#pragma once
#include "Platform/PhysicsKit/PhysicsSDK.h"
#include "Platform/PhysicsKit/Scene.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kittests
{
    // The errors the kit reports, kept for the tests to read; its assertions do not stop the test.
    struct Output : physicskit::UserOutputStream
    {
        std::vector<std::string> errors;
        void reportError(int, const char* message, const char*, int) override { errors.push_back(message); }
        bool reportAssertViolation(const char*, const char*, int) override { return true; }
        void print(const char*) override {}
    };

    // A body of 1 kg with unit inertia about each axis, the kit's defaults otherwise.
    inline physicskit::BodyDesc UnitBody()
    {
        physicskit::BodyDesc body;
        body.mass = 1.0F;
        body.massSpaceInertia = Vector3f(1, 1, 1);
        return body;
    }

    // The SDK, reporting to an output the test reads, and one scene under gravity of 10 down y.
    class KitSceneTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            sdk = physicskit::CreatePhysicsSDK(nullptr, &output);
            ASSERT_NE(nullptr, sdk);
            scene = sdk->createScene(Gravity());
        }
        void TearDown() override { sdk->release(); }

        static physicskit::SceneDesc Gravity() { return physicskit::SceneDesc { Vector3f(0, -10, 0) }; }

        // A new empty scene in place of the one there was, for a case of a table.
        void Rescene()
        {
            sdk->releaseScene(*scene);
            scene = sdk->createScene(Gravity());
        }

        void Step(int steps, float dt = 0.02F)
        {
            for (int i = 0; i < steps; ++i)
            {
                scene->simulate(dt);
                scene->fetchResults();
            }
        }

        Output output;
        physicskit::PhysicsSDK* sdk = nullptr;
        physicskit::Scene* scene = nullptr;
    };
}
