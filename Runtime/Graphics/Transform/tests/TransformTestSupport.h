#pragma once
#include "Runtime/TestSupport/ObjectModel/ObjectModelStartup.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

// Listens to "OnTransformChanged" and keeps the masks it heard.
class ChangeListener : public Component
{
    REGISTER_DERIVED_CLASS(ChangeListener, Component, kFirstTestClassID)
public:
    ChangeListener(MemoryLabel memoryLabel, ObjectCreationMode mode) : Component(memoryLabel, mode) {}
    static void InitializeClass();
    // Every listener that heard a message, in order.
    static std::vector<const ChangeListener*>& Heard();
    std::vector<int> masks;

protected:
    ~ChangeListener() override {}
};

// Logs "<game object>:<event>" for every activation step it hears, in order.
class ActivationRecorder : public Component
{
    REGISTER_DERIVED_CLASS(ActivationRecorder, Component, kFirstTestClassID + 1)
public:
    ActivationRecorder(MemoryLabel memoryLabel, ObjectCreationMode mode) : Component(memoryLabel, mode) {}
    void AwakeAfterLoad(AwakeFromLoadMode mode) override { Log().push_back(Event("awake", mode)); }
    void Deactivate(DeactivateOperation operation) override { Log().push_back(Event("deactivate", operation)); }
    static std::vector<std::string>& Log()
    {
        static std::vector<std::string> log;
        return log;
    }

protected:
    ~ActivationRecorder() override {}

private:
    std::string Event(const char* what, int code) const
    {
        return GetGameObject().GetName() + ":" + what + std::to_string(code) +
               (GetGameObject().IsActive() ? "" : " (inactive)");
    }
};

// Whenever its game object is activated or deactivated, tries to move its transform under
// Target() and Target() under its transform, and keeps whether each was allowed.
class ReparentOnActivation : public Component
{
    REGISTER_DERIVED_CLASS(ReparentOnActivation, Component, kFirstTestClassID + 2)
public:
    ReparentOnActivation(MemoryLabel memoryLabel, ObjectCreationMode mode) : Component(memoryLabel, mode) {}
    void AwakeAfterLoad(AwakeFromLoadMode) override { TryReparenting(); }
    void Deactivate(DeactivateOperation) override { TryReparenting(); }
    static Transform*& Target()
    {
        static Transform* target = nullptr;
        return target;
    }
    std::vector<bool> allowed;

protected:
    ~ReparentOnActivation() override {}

private:
    void TryReparenting()
    {
        Transform* own = QueryComponent<Transform>();
        if (own == nullptr || Target() == nullptr)
            return;
        allowed.push_back(own->SetParent(Target()));
        allowed.push_back(Target()->SetParent(own));
    }
};

// Reads its transform's world position while it wakes, as a rigid body does.
class PoseReader : public Component
{
    REGISTER_DERIVED_CLASS(PoseReader, Component, kFirstTestClassID + 3)
public:
    PoseReader(MemoryLabel memoryLabel, ObjectCreationMode mode) : Component(memoryLabel, mode) {}
    void AwakeAfterLoad(AwakeFromLoadMode) override
    {
        if (Transform* transform = QueryComponent<Transform>())
            position = transform->GetPosition();
    }
    Vector3f position;

protected:
    ~PoseReader() override {}
};

// Sets what a damaged file could hold.
struct TransformTestAccess
{
    static void SetFather(Transform& transform, Transform* father) { transform.m_Father.SetPointer(father); }
    static void SetLocalValues(Transform& transform, const Quaternionf& rotation, const Vector3f& position,
                               const Vector3f& scale)
    {
        transform.m_LocalRotation = rotation;
        transform.m_LocalPosition = position;
        transform.m_LocalScale = scale;
    }
};

// Game objects with a transform, destroyed when the test ends.
class TransformTest : public testing::Test
{
protected:
    void TearDown() override
    {
        for (GameObject* gameObject : m_Made)
            DestroyGameObject(gameObject);
    }

    Transform& Make(const std::string& name, Transform* parent = nullptr)
    {
        GameObject* gameObject = NewGameObject(name);
        m_Made.push_back(gameObject);
        Transform* transform = AddNewComponent<Transform>(*gameObject);
        if (parent != nullptr)
            transform->SetParent(parent, 0);
        return *transform;
    }

    ChangeListener& Listen(Transform& transform)
    {
        ChangeListener& listener = *AddNewComponent<ChangeListener>(transform.GetGameObject());
        listener.masks.clear();
        return listener;
    }

    std::vector<GameObject*> m_Made;
};

inline void ExpectNear(const Vector3f& expected, const Vector3f& actual, float tolerance = 1e-4F)
{
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.z, actual.z, tolerance);
}

// Equal up to sign, as q and -q are the same rotation.
inline void ExpectSameRotation(const Quaternionf& expected, const Quaternionf& actual, float tolerance = 1e-4F)
{
    EXPECT_NEAR(1.0F, std::fabs(Dot(expected, actual)), tolerance);
}

inline void ExpectNear(const Matrix4x4f& expected, const Matrix4x4f& actual, float tolerance = 1e-4F)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(expected[i], actual[i], tolerance) << "element " << i;
}
