#pragma once
#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/Dynamics/CapsuleCollider.h"
#include "Runtime/Dynamics/PhysicMaterial.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Dynamics/SphereCollider.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/TestSupport/ObjectModel/ObjectModelStartup.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

// Hears the collision and trigger messages and logs "<game object>:<message>" for each, in order.
class MessageRecorder : public Component
{
    REGISTER_DERIVED_CLASS(MessageRecorder, Component, kFirstTestClassID)
public:
    MessageRecorder(MemoryLabel memoryLabel, ObjectCreationMode mode) : Component(memoryLabel, mode) {}
    static void InitializeClass();
    int GetSupportedMessages() override { return kSupportsCollisionStay | kSupportsCollisionEnterExit; }
    static std::vector<std::string>& Log();
    // The flipped byte and the points of every collision heard.
    static std::vector<Collision>& Collisions();

protected:
    ~MessageRecorder() override {}
};

// Counts the "OnTransformChanged" messages its game object hears.
class TransformChangeCounter : public Component
{
    REGISTER_DERIVED_CLASS(TransformChangeCounter, Component, kFirstTestClassID + 1)
public:
    TransformChangeCounter(MemoryLabel memoryLabel, ObjectCreationMode mode) : Component(memoryLabel, mode) {}
    static void InitializeClass();
    int heard = 0;

protected:
    ~TransformChangeCounter() override {}
};

// A physics manager and a time manager for the test, and game objects destroyed when it ends.
class PhysicsTest : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    GameObject& Make(const std::string& name, const Vector3f& position, Transform* parent = nullptr);
    // An active game object with a rigid body (or none) and one collider of type T.
    template<class T>
    T& Body(const std::string& name, const Vector3f& position, bool dynamic)
    {
        GameObject& gameObject = Make(name, position);
        if (dynamic)
            AddNewComponent<Rigidbody>(gameObject);
        T& collider = *AddNewComponent<T>(gameObject);
        gameObject.Activate();
        return collider;
    }
    // A static floor whose top is at y = 0.
    BoxCollider& Floor();
    PhysicMaterial& Material(float friction, float bounciness, int combine);
    void Step(int steps);

    PhysicsManager* physics = nullptr;
    TimeManager* time = nullptr;
    std::vector<GameObject*> made;
    std::vector<PhysicMaterial*> materials;
};
