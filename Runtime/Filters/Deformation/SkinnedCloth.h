#pragma once
#include "Platform/PhysicsKit/SkinnedClothSolver.h"
#include "Runtime/Dynamics/Cloth.h"
#include <vector>

class SkinnedMeshRenderer;

// One vertex's freedom from the skin: how far it may leave its skinned position and the sphere it
// keeps out of.
struct ClothConstrainCoefficients : physicskit::ClothConstrainCoefficients
{
    static const char* GetTypeString() { return "ClothConstrainCoefficients"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(maxDistance, "maxDistance");
        transfer.Transfer(maxDistanceBias, "maxDistanceBias");
        transfer.Transfer(collisionSphereRadius, "collisionSphereRadius");
        transfer.Transfer(collisionSphereDistance, "collisionSphereDistance");
    }
};

// Makes the skinned mesh of its game object's SkinnedMeshRenderer behave as cloth that follows the
// skin: each frame the skinned vertices become the cloth's targets, every vertex may leave its
// target only as far as its coefficients allow, the root bone's motion pushes back on the cloth,
// and the result is what the renderer draws. The cloth is simulated in the root bone's space by the
// kit's own solver (no scene collisions), with gravity and the motion turned into that space, and
// is stepped with its cloth scene once a frame, on that scene's job. Main thread, but for the step.
class SkinnedCloth : public Cloth
{
    REGISTER_DERIVED_CLASS(SkinnedCloth, Cloth, kSkinnedClothClassID)
    DECLARE_OBJECT_SERIALIZE()
public:
    SkinnedCloth(MemoryLabel memoryLabel, ObjectCreationMode mode);

    void Reset() override;
    void LateUpdate() override;
    void SetEnabled(bool enabled) override;
    void AddToManager() override;
    void RemoveFromManager() override { m_LateUpdateNode.RemoveFromList(); }
    void Create() override;
    void Cleanup() override;

    float GetWorldVelocityScale() const { return m_WorldVelocityScale; }
    void SetWorldVelocityScale(float value) { m_WorldVelocityScale = value; }
    float GetWorldAccelerationScale() const { return m_WorldAccelerationScale; }
    void SetWorldAccelerationScale(float value) { m_WorldAccelerationScale = value; }
    const std::vector<ClothConstrainCoefficients>& GetCoefficients() const { return m_Coefficients; }
    // Copies as many records as are stored (one per simulation vertex).
    void SetCoefficients(const ClothConstrainCoefficients* coefficients);
    // Fades the maximum distances in (enabling first) or out (disabling when done) over the time.
    void SetEnabledFading(bool enabled, float interpolationTime);
    void ApplyCoefficients();

    // The renderer's skinning output of this frame (positions, and normals or null, stride bytes
    // apart), which the cloth takes as its targets and later overwrites; tangents stay the skin's.
    void SetSkinnedVertices(void* vertices, void* normals, int stride);
    // Writes the cloth over the skinning output last handed in, which it then lets go: that output
    // is good for its frame only.
    void WriteBackToSkin() override;

protected:
    ~SkinnedCloth() override;

private:
    SkinnedMeshRenderer* GetRenderer() const;
    Vector3f GetRootPosition() const;
    void ReleaseSolver();

    float m_Fade;
    float m_TargetFade;
    float m_FadeTime;
    bool m_NeedsInitialPositions;
    uint8_t* m_SkinnedVertices = nullptr;
    uint8_t* m_SkinnedNormals = nullptr;
    int m_SkinnedStride = 0;
    Vector3f m_LastFramePosition;
    Vector3f m_LastFrameVelocity;
    float m_WorldVelocityScale;
    float m_WorldAccelerationScale;
    BehaviourListNode m_LateUpdateNode;
    std::vector<ClothConstrainCoefficients> m_Coefficients;
    physicskit::SkinnedClothSolver* m_Solver = nullptr;
};
