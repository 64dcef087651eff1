#include "Runtime/Dynamics/PhysicMaterial.h"
#include "Platform/PhysicsKit/Scene.h"
#include "Runtime/Dynamics/Collider.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Serialize/FieldNameConversion.h"
#include "Runtime/Serialize/MathTransfer.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include <algorithm>

namespace
{
    const float kMinimumAnisotropy = 0.1F;

    physicskit::CombineMode CombineModeOf(int mode)
    {
        return physicskit::CombineMode(
            std::clamp(mode, int(physicskit::kCombineAverage), int(physicskit::kCombineMax)));
    }
}

IMPLEMENT_CLASS(PhysicMaterial)
IMPLEMENT_OBJECT_SERIALIZE(PhysicMaterial)

template<class TransferFunction>
void PhysicMaterial::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_DynamicFriction, "dynamicFriction", kMetaSimpleEditor);
    transfer.Transfer(m_StaticFriction, "staticFriction", kMetaSimpleEditor);
    transfer.Transfer(m_Bounciness, "bounciness", kMetaSimpleEditor);
    transfer.Transfer(m_FrictionCombine, "frictionCombine");
    transfer.Transfer(m_BounceCombine, "bounceCombine");
    transfer.Transfer(m_FrictionDirection2, "frictionDirection2");
    transfer.Transfer(m_DynamicFriction2, "dynamicFriction2");
    transfer.Transfer(m_StaticFriction2, "staticFriction2");
}

void PhysicMaterial::InitializeClass() { RegisterFieldNameConversion("PhysicMaterial", "bouncyness", "bounciness"); }

PhysicMaterial::PhysicMaterial(MemoryLabel memoryLabel, ObjectCreationMode mode)
    : NamedObject(memoryLabel, mode), m_Material(nullptr), m_MaterialIndex(-1), m_Owner(0)
{
    Reset();
}

PhysicMaterial::~PhysicMaterial() { ReleaseKitMaterial(); }

void PhysicMaterial::Reset()
{
    Super::Reset();
    m_DynamicFriction = m_StaticFriction = 0.4F;
    m_Bounciness = 0.0F;
    m_FrictionCombine = m_BounceCombine = 0;
    m_FrictionDirection2 = Vector3f();
    m_DynamicFriction2 = m_StaticFriction2 = 0.0F;
}

void PhysicMaterial::ReleaseKitMaterial()
{
    if (m_Material == nullptr)
        return;
    if (physicskit::Scene* scene = PhysicsManager::GetDynamicsScene())
        scene->releaseMaterial(*m_Material);
    m_Material = nullptr;
    m_MaterialIndex = -1;
}

void PhysicMaterial::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    physicskit::Scene* scene = PhysicsManager::GetDynamicsScene();
    if (scene == nullptr)
        return;
    physicskit::MaterialDesc desc;
    desc.dynamicFriction = std::max(m_DynamicFriction, 0.0F);
    desc.staticFriction = std::max(m_StaticFriction, 0.0F);
    desc.restitution = std::clamp(m_Bounciness, 0.0F, 1.0F);
    desc.frictionCombineMode = CombineModeOf(m_FrictionCombine);
    desc.restitutionCombineMode = CombineModeOf(m_BounceCombine);
    desc.dynamicFrictionV = std::max(m_DynamicFriction2, 0.0F);
    desc.staticFrictionV = std::max(m_StaticFriction2, 0.0F);
    if (m_Material != nullptr)
        m_Material->loadFromDesc(desc);
    else if ((m_Material = scene->createMaterial(desc)) != nullptr)
        m_MaterialIndex = m_Material->getMaterialIndex();
    UpdateAnisotropy();
    UpdateDefaultMaterial();
}

void PhysicMaterial::SetDynamicFriction(float value)
{
    m_DynamicFriction = value;
    if (m_Material != nullptr)
        m_Material->setDynamicFriction(value);
}

void PhysicMaterial::SetStaticFriction(float value)
{
    m_StaticFriction = value;
    if (m_Material != nullptr)
        m_Material->setStaticFriction(value);
}

void PhysicMaterial::SetBounciness(float value)
{
    m_Bounciness = value;
    if (m_Material != nullptr)
        m_Material->setRestitution(value);
    UpdateDefaultMaterial();
}

void PhysicMaterial::SetFrictionCombine(int mode)
{
    m_FrictionCombine = mode;
    if (m_Material != nullptr)
        m_Material->setFrictionCombineMode(CombineModeOf(mode));
    UpdateDefaultMaterial();
}

void PhysicMaterial::SetBounceCombine(int mode)
{
    m_BounceCombine = mode;
    if (m_Material != nullptr)
        m_Material->setRestitutionCombineMode(CombineModeOf(mode));
    UpdateDefaultMaterial();
}

void PhysicMaterial::SetFrictionDirection2(const Vector3f& direction)
{
    m_FrictionDirection2 = direction;
    UpdateAnisotropy();
    UpdateDefaultMaterial();
}

void PhysicMaterial::SetDynamicFriction2(float value)
{
    m_DynamicFriction2 = value;
    if (m_Material != nullptr)
        m_Material->setDynamicFrictionV(value);
    UpdateDefaultMaterial();
}

void PhysicMaterial::SetStaticFriction2(float value)
{
    m_StaticFriction2 = value;
    if (m_Material != nullptr)
        m_Material->setStaticFrictionV(value);
    UpdateDefaultMaterial();
}

void PhysicMaterial::UpdateAnisotropy()
{
    if (m_Material == nullptr)
        return;
    float length = Magnitude(m_FrictionDirection2);
    if (length < kMinimumAnisotropy)
    {
        m_Material->setDirOfAnisotropy(Vector3f());
        m_Material->setFlags(m_Material->getFlags() & ~uint32_t(physicskit::kAnisotropic));
        return;
    }
    m_Material->setDirOfAnisotropy(m_FrictionDirection2 / length);
    m_Material->setFlags(m_Material->getFlags() | physicskit::kAnisotropic);
}

void PhysicMaterial::CopyToDefaultMaterial()
{
    physicskit::Scene* scene = PhysicsManager::GetDynamicsScene();
    if (scene == nullptr || m_Material == nullptr)
        return;
    physicskit::MaterialDesc desc;
    m_Material->saveToDesc(desc);
    scene->getMaterialFromIndex(0)->loadFromDesc(desc);
}

void PhysicMaterial::UpdateDefaultMaterial()
{
    PhysicsManager* manager = GetPhysicsManagerPtr();
    if (manager != nullptr && manager->GetDefaultMaterial() == this)
        CopyToDefaultMaterial();
}

PhysicMaterial* GetInstantiatedMaterial(PhysicMaterial* material, const Collider& owner)
{
    if (material != nullptr && material->m_Owner == owner.GetInstanceID())
        return material;
    PhysicMaterial* instance = static_cast<PhysicMaterial*>(Object::Produce(kPhysicMaterialClassID));
    instance->Reset();
    if (material != nullptr)
    {
        instance->SetName(material->GetName() + " (Instance)");
        instance->m_FrictionDirection2 = material->m_FrictionDirection2;
        instance->m_FrictionCombine = material->m_FrictionCombine;
        instance->m_BounceCombine = material->m_BounceCombine;
        instance->m_DynamicFriction = material->m_DynamicFriction;
        instance->m_StaticFriction = material->m_StaticFriction;
        instance->m_Bounciness = material->m_Bounciness;
        instance->m_DynamicFriction2 = material->m_DynamicFriction2;
        instance->m_StaticFriction2 = material->m_StaticFriction2;
    }
    else
        instance->SetName("Default (Instance)");
    instance->m_Owner = owner.GetInstanceID();
    instance->AwakeAfterLoad(kAwakeDefault);
    return instance;
}
