/*
 * Supplies the fixture and the two listening components that the dynamics tests share. Class
 * registration ties messages to Record and CountTransformChange, which write to static lists or to
 * a counter for the tests to read afterwards. SetUp puts a new time manager and physics manager
 * into the manager context and clears the lists; Make and Material note what they create so that
 * TearDown can destroy it.
 */
#include "Runtime/Dynamics/tests/PhysicsTestSupport.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/MessageIdentifierList.h"
#include "Runtime/TestSupport/ObjectModel/ObjectModelTestMain.h"

IMPLEMENT_CLASS(MessageRecorder)
IMPLEMENT_CLASS(TransformChangeCounter)

namespace
{
    void Record(Object* receiver, int messageIndex, MessageData& data)
    {
        // The handler is given only the message's index, so the name for the log is looked up in
        // the full list of identifiers.
        const std::vector<MessageIdentifier*>& all = GetMessageIdentifierList();
        for (const MessageIdentifier* message : all)
            if (message->messageID == messageIndex)
                MessageRecorder::Log().push_back(static_cast<MessageRecorder*>(receiver)->GetGameObject().GetName() +
                                                 ":" + message->messageName);
        // Record serves several payload types. Only a collision message carries a pointer to a
        // Collision, so the type is checked before the cast. The collision is copied, which lets a
        // test read it after the step.
        if (data.type == kMessageCollision)
            MessageRecorder::Collisions().push_back(*static_cast<Collision*>(data.pointerValue));
    }

    void CountTransformChange(Object* receiver, int, MessageData&)
    {
        ++static_cast<TransformChangeCounter*>(receiver)->heard;
    }

    void RegisterTestClasses()
    {
        RegisterClassCallbacks<MessageRecorder>();
        RegisterClassCallbacks<TransformChangeCounter>();
    }

    // Being a namespace-scope object, this hands the function over during static initialisation,
    // ahead of the tests.
    const TestClassRegistration s_Classes(&RegisterTestClasses);
}

void MessageRecorder::InitializeClass()
{
    for (const MessageIdentifier* message : { &kCollisionEnter, &kCollisionStay, &kCollisionExit })
        GameObject::RegisterMessageHandler(kClassID, *message, &Record, kMessageCollision);
    // The payload type named here has to match what the sender passes. These are not
    // kMessageCollision, so Record logs their names but adds nothing to Collisions().
    for (const MessageIdentifier* message : { &kTriggerEnter, &kTriggerStay, &kTriggerExit })
        GameObject::RegisterMessageHandler(kClassID, *message, &Record, kMessageCollider);
    GameObject::RegisterMessageHandler(kClassID, kJointBreak, &Record, kMessageFloat);
    GameObject::RegisterMessageHandler(kClassID, kControllerColliderHit, &Record, kMessageManagedObject);
}

void TransformChangeCounter::InitializeClass()
{
    GameObject::RegisterMessageHandler(kClassID, kTransformChanged, &CountTransformChange, kMessageInt);
}

// One list serves all recorders, which is what keeps messages to different objects in a single
// order. It outlives a test, so SetUp has to clear it.
std::vector<std::string>& MessageRecorder::Log()
{
    static std::vector<std::string> log;
    return log;
}

std::vector<Collision>& MessageRecorder::Collisions()
{
    static std::vector<Collision> collisions;
    return collisions;
}

void PhysicsTest::SetUp()
{
    // Both managers are made anew for each test, so settings changed by one test do not reach the
    // next.
    time = ProduceTyped<TimeManager>();
    SetManagerInContext(ManagerContext::kTimeManager, time);
    physics = ProduceTyped<PhysicsManager>();
    SetManagerInContext(ManagerContext::kPhysicsManager, physics);
    physics->AwakeAfterLoad(kAwakeDefault);
    MessageRecorder::Log().clear();
    MessageRecorder::Collisions().clear();
}

// Users go before what they use: first the game objects with their colliders and bodies, then the
// materials, then the managers. The fixture owns all of these, so a test that destroyed one itself
// would leave a dangling pointer in the list.
void PhysicsTest::TearDown()
{
    for (GameObject* gameObject : made)
        DestroyGameObject(gameObject);
    for (PhysicMaterial* material : materials)
        Object::DestroyAndUnregister(material);
    Object::DestroyAndUnregister(physics);
    Object::DestroyAndUnregister(time);
}

// Returns an object that is not active yet, so the caller can add and set up its components and
// then call Activate.
GameObject& PhysicsTest::Make(const std::string& name, const Vector3f& position, Transform* parent)
{
    GameObject* gameObject = NewGameObject(name);
    made.push_back(gameObject);
    Transform* transform = AddNewComponent<Transform>(*gameObject);
    if (parent != nullptr)
        transform->SetParent(parent, 0);
    // Set after the parent, so position is the final world position: a child made at (1, 5, 0)
    // under a parent at (0, 5, 0) sits at (1, 0, 0) locally.
    transform->SetPosition(position);
    return *gameObject;
}

BoxCollider& PhysicsTest::Floor()
{
    BoxCollider& floor = *AddNewComponent<BoxCollider>(Make("floor", Vector3f(0, -0.5F, 0)));
    floor.SetSize(Vector3f(100, 1, 100));
    floor.GetGameObject().Activate();
    return floor;
}

PhysicMaterial& PhysicsTest::Material(float friction, float bounciness, int combine)
{
    PhysicMaterial* material = ProduceTyped<PhysicMaterial>();
    materials.push_back(material);
    // Reset comes ahead of the setters so that the values passed in have the last word.
    material->Reset();
    material->SetDynamicFriction(friction);
    material->SetStaticFriction(friction);
    material->SetBounciness(bounciness);
    material->SetFrictionCombine(combine);
    material->SetBounceCombine(combine);
    material->AwakeAfterLoad(kAwakeDefault);
    return *material;
}

// Runs the physics alone. A test whose fixed behaviours must act, such as one with a
// ConstantForce, has to update their manager itself before each step.
void PhysicsTest::Step(int steps)
{
    for (int i = 0; i < steps; ++i)
        physics->FixedUpdate();
}
