/*
 * Declares the cloth component that simulates a mesh among the scene's colliders, and the
 * attachment record it serializes. The fields hold the settings and outlive the kit cloth, which
 * Create can discard and rebuild from them at any time. Getters therefore answer from the fields,
 * with or without a live cloth.
 */
#pragma once
#include "Runtime/Dynamics/Cloth.h"
#include <vector>

class Collider;

// A collider the cloth holds on to from each creation.
struct ClothAttachment
{
    PPtr<Collider> m_Collider;
    bool m_TwoWayInteraction = false;
    bool m_Tearable = false;

    static const char* GetTypeString() { return "ClothAttachment"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Collider, "m_Collider");
        transfer.Transfer(m_TwoWayInteraction, "m_TwoWayInteraction");
        transfer.Transfer(m_Tearable, "m_Tearable");
    }
};

// A mesh simulated in world space in the main physics scene, colliding with the scene's colliders and
// hanging from those it is attached to; scripts push it with forces.
class InteractiveCloth : public Cloth
{
    REGISTER_DERIVED_CLASS(InteractiveCloth, Cloth, kInteractiveClothClassID)
    DECLARE_OBJECT_SERIALIZE()
public:
    InteractiveCloth(MemoryLabel memoryLabel, ObjectCreationMode mode);

    void Reset() override;
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void FixedUpdate() override;
    void AddToManager() override;
    // Unlinking the node undoes AddToManager and ends the fixed updates.
    void RemoveFromManager() override { m_FixedUpdateNode.RemoveFromList(); }
    void ProcessMeshForRenderer() override;
    void SuspendSimulation() override;
    void ResumeSimulation() override;
    void Create() override;

    float GetFriction() const { return m_Friction; }
    void SetFriction(float value);
    float GetDensity() const { return m_Density; }
    void SetDensity(float value);
    float GetPressure() const { return m_Pressure; }
    void SetPressure(float value);
    float GetCollisionResponse() const { return m_CollisionResponse; }
    void SetCollisionResponse(float value);
    float GetTearFactor() const { return m_TearFactor; }
    void SetTearFactor(float value);
    float GetAttachmentTearFactor() const { return m_AttachmentTearFactor; }
    void SetAttachmentTearFactor(float value);
    float GetAttachmentResponse() const { return m_AttachmentResponse; }
    void SetAttachmentResponse(float value);
    // Stays true from the first tear found until the next Create.
    bool IsTeared() const { return m_IsTeared; }
    Mesh* GetMesh() const;
    void SetMesh(Mesh* mesh);
    // Editing this list does not touch the live cloth; the entries are read at the next Create.
    std::vector<ClothAttachment>& GetAttachedColliders() { return m_AttachedColliders; }

    // Acts on the live cloth only and adds nothing to m_AttachedColliders, so a rebuild drops the
    // attachment. The two switches come in the opposite order to the fields of ClothAttachment,
    // and as both are bool a mix-up would compile.
    void AttachToCollider(Collider* collider, bool tearable, bool twoWayInteraction);
    void DetachFromCollider(Collider* collider);
    void AddForceAtPosition(const Vector3f& force, const Vector3f& position, float radius, int mode);

protected:
    ~InteractiveCloth() override {}

private:
    void CheckTearing();

    float m_Friction;
    float m_Density;
    float m_Pressure;
    float m_CollisionResponse;
    // Zero means the cloth cannot tear; a positive value is sent with 1 added.
    float m_TearFactor;
    float m_AttachmentTearFactor;
    float m_AttachmentResponse;
    std::vector<ClothAttachment> m_AttachedColliders;
    bool m_IsTeared;
    // The mesh Create last worked from, which may differ from m_Mesh after a load.
    PPtr<Mesh> m_CachedMesh;
    BehaviourListNode m_FixedUpdateNode;
};
