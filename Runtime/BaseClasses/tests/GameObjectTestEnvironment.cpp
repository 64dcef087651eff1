/*
 * Starts the object model with the test component classes before the first test runs, keeps the
 * messages logged meanwhile for later tests, and cleans up after the last test.
 */
#include "Runtime/BaseClasses/tests/ObjectModelStartup.h"
#include "Runtime/BaseClasses/tests/TestComponents.h"
#include "Runtime/Utilities/tests/LogCapture.h"
#include <gtest/gtest.h>

namespace
{
    class GameObjectEnvironment : public testing::Environment
    {
    public:
        void SetUp() override
        {
            LogCapture log;
            StartObjectModel(&RegisterTestComponents);
            for (const LogCapture::Entry& entry : log.Entries())
                StartupMessages().push_back(entry.message);
        }
        void TearDown() override { Object::CleanupAllClasses(); }
    };

    // Googletest owns the environment and deletes it.
    testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new GameObjectEnvironment);
}
