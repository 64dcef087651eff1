#pragma once
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Dynamics/PhysicsReports.h"
#include "Runtime/Utilities/LinkedList.h"
#include "math/Ray.h"
#include <memory>
#include <vector>

namespace physicskit
{
    class ClothScene;
    class PhysicsSDK;
    class Scene;
    class SkinnedClothSolver;
}
class Collider;
class PhysicMaterial;
class Rigidbody;

// The project's physics settings, the kit's SDK and scenes, and the fixed step: simulate, write poses
// back parents first, interpolate between steps, and turn the kit's reports into messages. Main thread.
class PhysicsManager : public GlobalGameManager
{
    REGISTER_DERIVED_CLASS(PhysicsManager, GlobalGameManager, kPhysicsManagerClassID)
    DECLARE_OBJECT_SERIALIZE()
public:
    static const int kDepthListCount = 64;

    PhysicsManager(MemoryLabel memoryLabel, ObjectCreationMode mode);
    // Engine start-up and shut-down: the SDK, cooking is not needed, the scenes.
    static void InitializeClass();
    static void CleanupClass();

    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void Reset() override;

    // The player loop's hooks.
    void BeginFixedUpdates() override { ResetInterpolations(); }
    void FixedUpdate() override;
    void EndFixedUpdates() override { Interpolate(); }
    void PausedUpdate() override { SimulatePaused(); }
    void FrameUpdate() override;
    void LevelCleanup() override { ResetSceneIfEmpty(); }
    void PrepareRendering() override { UpdateCloth(); }
    bool Raycast(const Ray& ray, float maxDistance, int layerMask) override
    {
        return RaycastTest(ray, maxDistance, layerMask);
    }

    void ResetInterpolations();
    void Interpolate();
    void SimulatePaused();
    void ResetSceneIfEmpty();
    bool RaycastTest(const Ray& ray, float maxDistance, int layerMask);

    const Vector3f& GetGravity() const { return m_Gravity; }
    void SetGravity(const Vector3f& gravity);
    int GetSolverIterationCount() const { return m_SolverIterationCount; }
    void SetSolverIterationCount(int count);
    float GetBounceThreshold() const;
    void SetBounceThreshold(float threshold);
    float GetSleepVelocity() const;
    void SetSleepVelocity(float velocity);
    float GetSleepAngularVelocity() const;
    void SetSleepAngularVelocity(float velocity);
    float GetMaxAngularVelocity() const;
    void SetMaxAngularVelocity(float velocity);
    float GetMinPenetrationForPenalty() const;
    void SetMinPenetrationForPenalty(float penetration);
    bool GetRaycastsHitTriggers() const { return m_RaycastsHitTriggers; }
    void SetRaycastsHitTriggers(bool hit) { m_RaycastsHitTriggers = hit; }
    // The layers that a layer collides with.
    uint32_t GetLayerCollisionMask(int layer) const;
    void IgnoreLayerCollision(int layer1, int layer2, bool ignore);
    bool GetIgnoreLayerCollision(int layer1, int layer2) const;
    void IgnoreCollision(Collider& a, Collider& b, bool ignore);

    PhysicMaterial* GetDefaultMaterial() const { return m_CachedDefaultMaterial; }
    void SetDefaultMaterial(PhysicMaterial* material);
    void SetupDefaultMaterial();

    void AddRigidbodyByDepth(Rigidbody& body);
    void AddInterpolation(InterpolationRecord& record) { m_InterpolatedBodies.push_back(record.node); }
    // While false the colliders ignore their transforms' changes: the manager itself moves them.
    void SetTransformMessageEnabled(bool enabled) { m_TransformMessageEnabled = enabled; }
    bool IsTransformMessageEnabled() const { return m_TransformMessageEnabled; }
    // The sphere overlap's result list.
    std::vector<Collider*>& GetColliderResults() { return m_ColliderResults; }

    static physicskit::PhysicsSDK* GetPhysicsSDK();
    // Changes each time the SDK is made or released: what was made with an older one is gone with it.
    static unsigned GetPhysicsSDKGeneration();
    static physicskit::Scene* GetDynamicsScene();
    static physicskit::Scene* GetInactiveScene();

    // The least loaded cloth scene of the pool (the first on ties), made when its slot is empty.
    static physicskit::ClothScene* GetClothScene();
    // Takes the cloth out of whichever scene holds it.
    static void RemoveFromClothScenes(physicskit::SkinnedClothSolver& cloth);
    // Once a rendered frame while playing: skins the cloths' targets, steps every cloth scene by the
    // smoothed frame time, one job each, releases the scenes left empty, then uploads the skins.
    static void UpdateCloth();
    // Steps every cloth scene by the time, one job each, and releases the scenes left empty.
    static void StepClothScenes(float seconds);
    // The renderers' passes around the cloth jobs, installed by the skinned mesh renderer.
    static void SetClothSkinning(void (*skinTargets)(), void (*upload)());
    static int GetClothScenePoolSize();
    static int CountClothScenes();

protected:
    ~PhysicsManager() override;

private:
    static void CreateScenes();
    static void ReleaseClothScenes();
    void InstallCallbacks();
    void RemoveCallbacks();
    void ApplyLayerCollisionMatrix();
    void WriteBackPoses();
    void DeliverTriggers();
    void DeliverContacts();
    void DeliverJointBreaks();

    Vector3f m_Gravity;
    PPtr<PhysicMaterial> m_DefaultMaterial;
    int m_SolverIterationCount;
    bool m_RaycastsHitTriggers;
    std::vector<uint32_t> m_LayerCollisionMatrix;

    PhysicMaterial* m_CachedDefaultMaterial;
    bool m_TransformMessageEnabled;
    std::vector<Collider*> m_ColliderResults;
    std::vector<TriggerRecord> m_Triggers;
    std::vector<Collision> m_Contacts;
    std::vector<JointBreakRecord> m_JointBreaks;
    std::unique_ptr<TriggerMessage> m_TriggerMessage;
    std::unique_ptr<ContactMessage> m_ContactMessage;
    std::unique_ptr<BrokenJointMessage> m_BrokenJointMessage;
    List<InterpolationRecord> m_InterpolatedBodies;
    List<Rigidbody> m_DepthLists[kDepthListCount];
};

// The actor group for a game object's supported messages: 2 with a collision-stay handler, else 1
// with an enter or exit handler, else 0. The manager gives the groups their notify flags.
uint16_t NotifyGroupOf(int supportedMessages);

PhysicsManager& GetPhysicsManager();
// Null before the manager is loaded.
PhysicsManager* GetPhysicsManagerPtr();
