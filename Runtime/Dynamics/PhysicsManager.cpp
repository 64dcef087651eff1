#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Dynamics/CharacterController.h"
#include "Platform/PhysicsKit/Actor.h"
#include "Platform/PhysicsKit/PhysicsSDK.h"
#include "Runtime/Filters/Mesh/CollisionMeshData.h"
#include "Platform/PhysicsKit/Scene.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Dynamics/Collider.h"
#include "Runtime/Dynamics/PhysicMaterial.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Serialize/FieldNameConversion.h"
#include "Runtime/Serialize/MathTransfer.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Utilities/LogAssert.h"
#include <algorithm>
#include <cfloat>
#include <cmath>

namespace
{
    const char* const kPhysicsManagerFile = "Runtime/Dynamics/PhysicsManager";
    const Vector3f kDefaultGravity(0.0F, -9.81F, 0.0F);
    const int kDefaultSolverIterations = 6;
    const float kDefaultSkinWidth = 0.01F;
    const int kLayers = 32;
    const int kDeepestOrderedDepth = 62;
    const uint16_t kNotifyMasks[3] = { 0, physicskit::kNotifyOnStartTouch | physicskit::kNotifyOnEndTouch,
                                       physicskit::kNotifyOnStartTouch | physicskit::kNotifyOnEndTouch |
                                           physicskit::kNotifyOnTouch };

    class ErrorStream : public physicskit::UserOutputStream
    {
    public:
        void reportError(int code, const char* message, const char* file, int line) override
        {
            // The kit's debug warnings.
            if (code != 206)
                ErrorStringAt(message, file, line);
        }
        bool reportAssertViolation(const char* message, const char* file, int line) override
        {
            LogStringToConsole(message, 0, file, line, kLogAssert);
            return true;
        }
        void print(const char* message) override { LogStringAt(message, kPhysicsManagerFile, __LINE__); }
    };

    class PhysicsAllocator : public physicskit::UserAllocator
    {
    public:
        void* malloc(size_t size) override
        {
            return AllocateWithLabel(size, 16, kMemPhysics, 0, kPhysicsManagerFile, __LINE__);
        }
        void free(void* memory) override { FreeWithLabel(memory, kMemPhysics); }
    };

    ErrorStream s_ErrorStream;
    PhysicsAllocator s_Allocator;
    physicskit::PhysicsSDK* s_SDK = nullptr;
    unsigned s_SDKGeneration = 0;
    physicskit::Scene* s_DynamicsScene = nullptr;
    physicskit::Scene* s_InactiveScene = nullptr;

    bool LayerInRange(int layer) { return layer >= 0 && layer < kLayers; }

    void LayerRangeError()
    {
        ErrorStringAt("layer numbers must be between 0 and " + std::to_string(kLayers), kPhysicsManagerFile, __LINE__);
    }

    template<class Visit>
    void ForEachMaterial(Visit visit)
    {
        std::vector<Object*> materials;
        Object::FindAllDerivedObjectPointers(kPhysicMaterialClassID, &materials, false);
        for (Object* material : materials)
            visit(*static_cast<PhysicMaterial*>(material));
    }
}

uint16_t NotifyGroupOf(int supportedMessages)
{
    if (supportedMessages & kSupportsCollisionStay)
        return 2;
    return (supportedMessages & kSupportsCollisionEnterExit) ? 1 : 0;
}

IMPLEMENT_CLASS(PhysicsManager)
IMPLEMENT_OBJECT_SERIALIZE(PhysicsManager)

// The five kit-held values travel through the kit: written as it holds them, handed to it when read.
template<class TransferFunction>
void PhysicsManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Gravity, "m_Gravity", kMetaSimpleEditor);
    transfer.Transfer(m_DefaultMaterial, "m_DefaultMaterial", kMetaSimpleEditor);
    float bounce = GetBounceThreshold(), sleep = GetSleepVelocity(), sleepAngular = GetSleepAngularVelocity();
    float maxAngular = GetMaxAngularVelocity(), penetration = GetMinPenetrationForPenalty();
    transfer.Transfer(bounce, "m_BounceThreshold");
    transfer.Transfer(sleep, "m_SleepVelocity");
    transfer.Transfer(sleepAngular, "m_SleepAngularVelocity");
    transfer.Transfer(maxAngular, "m_MaxAngularVelocity");
    transfer.Transfer(penetration, "m_MinPenetrationForPenalty");
    transfer.Transfer(m_SolverIterationCount, "m_SolverIterationCount");
    transfer.Transfer(m_RaycastsHitTriggers, "m_RaycastsHitTriggers");
    transfer.Align();
    transfer.Transfer(m_LayerCollisionMatrix, "m_LayerCollisionMatrix", kMetaHidden);
    if (transfer.IsReading())
    {
        SetBounceThreshold(bounce);
        SetSleepVelocity(sleep);
        SetSleepAngularVelocity(sleepAngular);
        SetMaxAngularVelocity(maxAngular);
        SetMinPenetrationForPenalty(penetration);
        if (s_SDK != nullptr)
            m_SolverIterationCount = std::clamp(m_SolverIterationCount, 1, 100);
        m_LayerCollisionMatrix.resize(kLayers, 0xFFFFFFFFU);
    }
}

physicskit::PhysicsSDK* PhysicsManager::GetPhysicsSDK() { return s_SDK; }
unsigned PhysicsManager::GetPhysicsSDKGeneration() { return s_SDKGeneration; }
physicskit::Scene* PhysicsManager::GetDynamicsScene() { return s_DynamicsScene; }
physicskit::Scene* PhysicsManager::GetInactiveScene() { return s_InactiveScene; }

PhysicsManager& GetPhysicsManager()
{
    return static_cast<PhysicsManager&>(GetManagerFromContext(ManagerContext::kPhysicsManager));
}

PhysicsManager* GetPhysicsManagerPtr()
{
    return static_cast<PhysicsManager*>(GetManagerPtrFromContext(ManagerContext::kPhysicsManager));
}

void PhysicsManager::InitializeClass()
{
    RegisterFieldNameConversion("PhysicsManager", "m_BounceTreshold", "m_BounceThreshold");
    s_SDK = physicskit::CreatePhysicsSDK(&s_Allocator, &s_ErrorStream);
    ++s_SDKGeneration;
    if (s_SDK == nullptr)
    {
        ErrorStringAt("Couldn't load physics", kPhysicsManagerFile, __LINE__);
        return;
    }
    s_SDK->setParameter(physicskit::kImprovedSpringSolver, 0.0F);
    CollisionMeshData::SetPhysicsSDK(s_SDK);
    CreateScenes();
    CharacterController::CreateControllerManager();
}

void PhysicsManager::CleanupClass()
{
    if (s_SDK == nullptr)
        return;
    ForEachMaterial([](PhysicMaterial& material) { material.ReleaseKitMaterial(); });
    CharacterController::DestroyControllerManager();
    CollisionMeshData::SetPhysicsSDK(nullptr);
    ReleaseClothScenes();
    s_SDK->release();
    s_SDK = nullptr;
    ++s_SDKGeneration;
    s_DynamicsScene = s_InactiveScene = nullptr;
}

void PhysicsManager::CreateScenes()
{
    // The bodies of inactive game objects are never stepped, so they make no contacts.
    physicskit::SceneDesc inactive;
    inactive.pooledContacts = 32;
    if (s_InactiveScene == nullptr)
        s_InactiveScene = s_SDK->createScene(inactive);
    physicskit::SceneDesc desc;
    desc.gravity = kDefaultGravity;
    s_DynamicsScene = s_SDK->createScene(desc);
    s_DynamicsScene->setTiming(1.0F, 8);
    for (uint16_t a = 0; a < 3; ++a)
        for (uint16_t b = 0; b < 3; ++b)
            s_DynamicsScene->setActorGroupPairFlags(a, b, kNotifyMasks[a] | kNotifyMasks[b]);
    s_DynamicsScene->setGroupCollisionFlag(3, 3, false);
    physicskit::MaterialDesc standard;
    s_DynamicsScene->createMaterial(standard);
    standard.flags = physicskit::kDisableFriction;
    s_DynamicsScene->createMaterial(standard);
}

PhysicsManager::PhysicsManager(MemoryLabel memoryLabel, ObjectCreationMode mode)
    : GlobalGameManager(memoryLabel, mode), m_Gravity(kDefaultGravity),
      m_SolverIterationCount(kDefaultSolverIterations), m_RaycastsHitTriggers(true),
      m_LayerCollisionMatrix(kLayers, 0xFFFFFFFFU), m_CachedDefaultMaterial(nullptr), m_TransformMessageEnabled(true)
{
    if (s_SDK == nullptr)
        return;
    s_SDK->setParameter(physicskit::kSkinWidth, kDefaultSkinWidth);
    s_SDK->setParameter(physicskit::kContinuousCD, 1.0F);
    s_SDK->setParameter(physicskit::kCCDEpsilon, 0.01F);
    SetupDefaultMaterial();
    InstallCallbacks();
}

PhysicsManager::~PhysicsManager()
{
    RemoveCallbacks();
    while (!m_InterpolatedBodies.empty())
        m_InterpolatedBodies.begin()->RemoveFromList();
}

void PhysicsManager::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    if (s_SDK == nullptr)
        return;
    s_DynamicsScene->setGravity(m_Gravity);
    ApplyLayerCollisionMatrix();
    if (GetPhysicsManagerPtr() != nullptr)
        SetupDefaultMaterial();
}

void PhysicsManager::Reset()
{
    Super::Reset();
    if (s_SDK == nullptr)
        return;
    SetGravity(kDefaultGravity);
    m_LayerCollisionMatrix.assign(kLayers, 0xFFFFFFFFU);
    ApplyLayerCollisionMatrix();
    m_SolverIterationCount = kDefaultSolverIterations;
    s_SDK->setParameter(physicskit::kSkinWidth, kDefaultSkinWidth);
}

void PhysicsManager::InstallCallbacks()
{
    RemoveCallbacks();
    m_TriggerMessage = std::make_unique<TriggerMessage>(m_Triggers);
    m_ContactMessage = std::make_unique<ContactMessage>(m_Contacts);
    m_BrokenJointMessage = std::make_unique<BrokenJointMessage>(m_JointBreaks);
    s_DynamicsScene->setUserTriggerReport(m_TriggerMessage.get());
    s_DynamicsScene->setUserContactReport(m_ContactMessage.get());
    s_DynamicsScene->setUserNotify(m_BrokenJointMessage.get());
}

void PhysicsManager::RemoveCallbacks()
{
    if (s_DynamicsScene != nullptr && s_DynamicsScene->getUserTriggerReport() == m_TriggerMessage.get())
        s_DynamicsScene->setUserTriggerReport(nullptr);
    if (s_DynamicsScene != nullptr && s_DynamicsScene->getUserContactReport() == m_ContactMessage.get())
        s_DynamicsScene->setUserContactReport(nullptr);
    if (s_DynamicsScene != nullptr && s_DynamicsScene->getUserNotify() == m_BrokenJointMessage.get())
        s_DynamicsScene->setUserNotify(nullptr);
    m_TriggerMessage.reset();
    m_ContactMessage.reset();
    m_BrokenJointMessage.reset();
}

void PhysicsManager::SetGravity(const Vector3f& gravity)
{
    m_Gravity = gravity;
    if (s_DynamicsScene != nullptr)
        s_DynamicsScene->setGravity(gravity);
}

void PhysicsManager::SetSolverIterationCount(int count)
{
    if (s_SDK != nullptr)
        m_SolverIterationCount = std::clamp(count, 1, 100);
}

float PhysicsManager::GetBounceThreshold() const
{
    return s_SDK != nullptr ? -s_SDK->getParameter(physicskit::kBounceThreshold) : 0.0F;
}

void PhysicsManager::SetBounceThreshold(float threshold)
{
    if (s_SDK != nullptr)
        s_SDK->setParameter(physicskit::kBounceThreshold, -threshold);
}

float PhysicsManager::GetSleepVelocity() const
{
    return s_SDK != nullptr ? std::sqrt(s_SDK->getParameter(physicskit::kDefaultSleepLinVelSquared)) : 0.0F;
}

void PhysicsManager::SetSleepVelocity(float velocity)
{
    if (s_SDK != nullptr)
        s_SDK->setParameter(physicskit::kDefaultSleepLinVelSquared, velocity * velocity);
}

float PhysicsManager::GetSleepAngularVelocity() const
{
    return s_SDK != nullptr ? std::sqrt(s_SDK->getParameter(physicskit::kDefaultSleepAngVelSquared)) : 0.0F;
}

void PhysicsManager::SetSleepAngularVelocity(float velocity)
{
    if (s_SDK != nullptr)
        s_SDK->setParameter(physicskit::kDefaultSleepAngVelSquared, velocity * velocity);
}

float PhysicsManager::GetMaxAngularVelocity() const
{
    return s_SDK != nullptr ? s_SDK->getParameter(physicskit::kMaxAngularVelocity) : 0.0F;
}

void PhysicsManager::SetMaxAngularVelocity(float velocity)
{
    if (s_SDK != nullptr)
        s_SDK->setParameter(physicskit::kMaxAngularVelocity, velocity);
}

float PhysicsManager::GetMinPenetrationForPenalty() const
{
    return s_SDK != nullptr ? s_SDK->getParameter(physicskit::kSkinWidth) : 1.0F;
}

void PhysicsManager::SetMinPenetrationForPenalty(float penetration)
{
    if (s_SDK != nullptr)
        s_SDK->setParameter(physicskit::kSkinWidth, penetration);
}

uint32_t PhysicsManager::GetLayerCollisionMask(int layer) const
{
    return LayerInRange(layer) ? m_LayerCollisionMatrix[size_t(layer)] : 0;
}

void PhysicsManager::ApplyLayerCollisionMatrix()
{
    for (int i = 0; i < kLayers; ++i)
        for (int j = i; j < kLayers; ++j)
            s_DynamicsScene->setGroupCollisionFlag(uint16_t(i), uint16_t(j),
                                                   (m_LayerCollisionMatrix[size_t(i)] >> j) & 1U);
}

void PhysicsManager::IgnoreLayerCollision(int layer1, int layer2, bool ignore)
{
    if (!LayerInRange(layer1) || !LayerInRange(layer2))
    {
        LayerRangeError();
        return;
    }
    if (s_DynamicsScene != nullptr)
        s_DynamicsScene->setGroupCollisionFlag(uint16_t(layer1), uint16_t(layer2), !ignore);
    uint32_t& row1 = m_LayerCollisionMatrix[size_t(layer1)];
    uint32_t& row2 = m_LayerCollisionMatrix[size_t(layer2)];
    row1 = ignore ? (row1 & ~(1U << layer2)) : (row1 | (1U << layer2));
    row2 = ignore ? (row2 & ~(1U << layer1)) : (row2 | (1U << layer1));
}

bool PhysicsManager::GetIgnoreLayerCollision(int layer1, int layer2) const
{
    if (!LayerInRange(layer1) || !LayerInRange(layer2))
    {
        LayerRangeError();
        return false;
    }
    return s_DynamicsScene != nullptr && !s_DynamicsScene->getGroupCollisionFlag(uint16_t(layer1), uint16_t(layer2));
}

void PhysicsManager::IgnoreCollision(Collider& a, Collider& b, bool ignore)
{
    if (a.GetShape() == nullptr || b.GetShape() == nullptr)
    {
        ErrorStringAt("Ignore collision failed. Both colliders need to be activated when calling this IgnoreCollision",
                      kPhysicsManagerFile, __LINE__);
        return;
    }
    s_DynamicsScene->setShapePairFlags(*a.GetShape(), *b.GetShape(), ignore ? 1U : 0U);
}

void PhysicsManager::SetDefaultMaterial(PhysicMaterial* material)
{
    m_DefaultMaterial = material;
    SetupDefaultMaterial();
}

void PhysicsManager::SetupDefaultMaterial()
{
    m_CachedDefaultMaterial = m_DefaultMaterial;
    if (s_DynamicsScene == nullptr)
        return;
    if (m_CachedDefaultMaterial != nullptr)
    {
        m_CachedDefaultMaterial->CopyToDefaultMaterial();
        return;
    }
    physicskit::MaterialDesc standard;
    standard.dynamicFriction = standard.staticFriction = 0.6F;
    s_DynamicsScene->getMaterialFromIndex(0)->loadFromDesc(standard);
}

void PhysicsManager::AddRigidbodyByDepth(Rigidbody& body)
{
    int depth = body.GetTransform().CountAncestors();
    if (depth > kDeepestOrderedDepth)
    {
        ErrorStringAt("Too deep hierarchy to perform rigidbody ordering. Nested rigidbodies might look strange",
                      kPhysicsManagerFile, __LINE__);
        depth = kDepthListCount - 1;
    }
    m_DepthLists[depth].push_back(body.GetDepthNode());
}

bool PhysicsManager::RaycastTest(const Ray& ray, float maxDistance, int layerMask)
{
    if (s_DynamicsScene == nullptr)
        return false;
    physicskit::Ray kitRay { ray.GetOrigin(), ray.GetDirection() };
    float distance = std::isinf(maxDistance) ? FLT_MAX : maxDistance;
    return s_DynamicsScene->raycastAnyShape(kitRay, uint32_t(layerMask), distance);
}

void PhysicsManager::ResetSceneIfEmpty()
{
    if (s_SDK == nullptr || s_DynamicsScene->getNbActors() != 0 || s_DynamicsScene->getNbStaticShapes() != 0 ||
        s_DynamicsScene->getNbJoints() != 0)
        return;
    std::vector<PhysicMaterial*> materials;
    ForEachMaterial([&materials](PhysicMaterial& material) {
        if (material.GetKitMaterial() != nullptr)
        {
            material.ReleaseKitMaterial();
            materials.push_back(&material);
        }
    });
    RemoveCallbacks();
    s_SDK->releaseScene(*s_DynamicsScene);
    s_DynamicsScene = nullptr;
    CreateScenes();
    InstallCallbacks();
    for (PhysicMaterial* material : materials)
        material->AwakeAfterLoad(kAwakeDefault);
    AwakeAfterLoad(kAwakeDefault);
}
