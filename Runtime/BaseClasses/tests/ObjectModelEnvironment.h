#pragma once
#include "Runtime/BaseClasses/tests/ObjectModelStartup.h"
#include <gtest/gtest.h>

// A test program's object model: started once before its tests, with the program's own classes,
// and its classes cleaned up after them. Register exactly one per program.
class ObjectModelEnvironment : public testing::Environment
{
public:
    explicit ObjectModelEnvironment(void (*registerTestClasses)() = nullptr) : m_RegisterTestClasses(registerTestClasses) {}
    void SetUp() override { StartObjectModel(m_RegisterTestClasses); }
    void TearDown() override { Object::CleanupAllClasses(); }

private:
    void (*m_RegisterTestClasses)();
};
