/*
 * Registers the object-model environment during static initialization; googletest then owns it.
 */
#include "Runtime/BaseClasses/tests/ObjectModelEnvironment.h"
#include <gtest/gtest.h>

namespace
{
    testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new ObjectModelEnvironment);
}
