#pragma once
#include "Runtime/BaseClasses/NamedObject.h"
#include "math/Vector3.h"

namespace physicskit
{
    class Material;
    struct MaterialDesc;
}
class Collider;

// The surface of colliders: frictions, bounciness, how two surfaces combine them, and an optional
// second friction along a direction. Each owns one kit material in the main scene. Main thread only.
class PhysicMaterial : public NamedObject
{
    REGISTER_DERIVED_CLASS(PhysicMaterial, NamedObject, kPhysicMaterialClassID)
    DECLARE_OBJECT_SERIALIZE()
public:
    PhysicMaterial(MemoryLabel memoryLabel, ObjectCreationMode mode);
    static void InitializeClass();

    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void Reset() override;

    float GetDynamicFriction() const { return m_DynamicFriction; }
    void SetDynamicFriction(float value);
    float GetStaticFriction() const { return m_StaticFriction; }
    void SetStaticFriction(float value);
    float GetBounciness() const { return m_Bounciness; }
    void SetBounciness(float value);
    int GetFrictionCombine() const { return m_FrictionCombine; }
    void SetFrictionCombine(int mode);
    int GetBounceCombine() const { return m_BounceCombine; }
    void SetBounceCombine(int mode);
    const Vector3f& GetFrictionDirection2() const { return m_FrictionDirection2; }
    void SetFrictionDirection2(const Vector3f& direction);
    float GetDynamicFriction2() const { return m_DynamicFriction2; }
    void SetDynamicFriction2(float value);
    float GetStaticFriction2() const { return m_StaticFriction2; }
    void SetStaticFriction2(float value);

    int GetMaterialIndex() const { return m_MaterialIndex; }
    physicskit::Material* GetKitMaterial() const { return m_Material; }
    void CopyToDefaultMaterial();
    void UpdateDefaultMaterial();
    void UpdateAnisotropy();
    int GetOwner() const { return m_Owner; }
    // The main scene is being rebuilt: the kit material goes, its values are kept in the fields.
    void ReleaseKitMaterial();

protected:
    ~PhysicMaterial() override;

private:
    friend PhysicMaterial* GetInstantiatedMaterial(PhysicMaterial* material, const Collider& owner);

    float m_DynamicFriction;
    float m_StaticFriction;
    float m_Bounciness;
    int m_FrictionCombine;
    int m_BounceCombine;
    Vector3f m_FrictionDirection2;
    float m_DynamicFriction2;
    float m_StaticFriction2;

    physicskit::Material* m_Material;
    int m_MaterialIndex;
    int m_Owner;
};

// The collider's own copy of its material, made on first use.
PhysicMaterial* GetInstantiatedMaterial(PhysicMaterial* material, const Collider& owner);
