#include "Runtime/BaseClasses/tests/ObjectModelStartup.h"
#include <gtest/gtest.h>

namespace
{
    class ObjectModelEnvironment : public testing::Environment
    {
    public:
        void SetUp() override { StartObjectModel(); }
        void TearDown() override { Object::CleanupAllClasses(); }
    };

    testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new ObjectModelEnvironment);
}
