#include "Runtime/Graphics/TerrainCollider.h"
#include "Platform/PhysicsKit/Actor.h"
#include "Platform/PhysicsKit/Cooking.h"
#include "Platform/PhysicsKit/Scene.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Dynamics/CapsuleCollider.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Utilities/LogAssert.h"
#include <algorithm>
#include <cmath>

namespace
{
    const char* const kTerrainColliderFile = "Runtime/Graphics/Heightmap";

    void OnTerrainChanged(Object* receiver, int, MessageData& data)
    {
        if (data.intValue == kTerrainDataDestroyed)
            static_cast<TerrainCollider*>(receiver)->ReleaseShape();
    }
}

IMPLEMENT_CLASS(TerrainCollider)
IMPLEMENT_OBJECT_SERIALIZE(TerrainCollider)

template<class TransferFunction>
void TerrainCollider::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Align();
    transfer.Transfer(m_TerrainData, "m_TerrainData");
    transfer.Transfer(m_CreateTreeColliders, "m_CreateTreeColliders");
}

TerrainCollider::TerrainCollider(MemoryLabel memoryLabel, ObjectCreationMode mode)
    : Collider(memoryLabel, mode), m_CreateTreeColliders(true), m_HeightmapNode(this),
      m_InverseTerrainSize(1.0F, 1.0F, 1.0F)
{
}

TerrainCollider::~TerrainCollider() { ReleaseShape(); }

void TerrainCollider::InitializeClass()
{
    GameObject::RegisterMessageHandler(kTerrainColliderClassID, kTerrainChanged, &OnTerrainChanged, kMessageInt);
}

void TerrainCollider::Reset()
{
    Super::Reset();
    m_CreateTreeColliders = true;
}

TerrainData* TerrainCollider::GetTerrainData() const { return m_TerrainData; }

void TerrainCollider::SetTerrainData(TerrainData* terrainData)
{
    if (PPtr<TerrainData>(terrainData).GetInstanceID() == m_TerrainData.GetInstanceID())
        return;
    m_TerrainData = terrainData;
    // A disabled collider or one on an inactive game object gets its shape when it comes alive.
    CreateShapeIfActive(nullptr);
}

physicskit::Pose TerrainCollider::GetShapeWorldPose() const
{
    physicskit::Pose pose;
    pose.p = GetTransform().GetPosition();
    return pose;
}

Vector2f TerrainCollider::HitTextureCoord(uint32_t, const Vector2f&, const Vector3f& point, int) const
{
    const Transform* transform = QueryComponent<Transform>();
    if (transform == nullptr)
        return Vector2f();
    const Vector3f local = point - transform->GetPosition();
    return Vector2f(local.x * m_InverseTerrainSize.x, local.z * m_InverseTerrainSize.z);
}

void TerrainCollider::CreateShape(Rigidbody* ignoreRigidbody)
{
    ReleaseShape();
    TerrainData* terrainData = m_TerrainData;
    if (terrainData == nullptr)
        return;
    Heightmap& heightmap = terrainData->GetHeightmap();
    physicskit::HeightField* field = heightmap.GetNxHeightField();
    if (field == nullptr)
        return;
    const Vector3f size = heightmap.GetSize();
    m_InverseTerrainSize = Vector3f(1.0F / size.x, 1.0F / size.y, 1.0F / size.z);
    const Vector3f& scale = heightmap.GetScale();
    physicskit::ShapeDesc desc(physicskit::kHeightFieldShape);
    desc.heightField = field;
    desc.heightScale = scale.y / float(Heightmap::kMaxHeight);
    desc.rowScale = scale.x;
    desc.columnScale = scale.z;
    desc.materialIndexHighBits = uint16_t(heightmap.GetMaterialIndex() & ~127);
    desc.holeMaterial = 1;
    desc.meshFlags = physicskit::kMeshSmoothSphereCollisions;
    CreateShapeFromDescription(desc, true, ignoreRigidbody);
    if (m_Shape == nullptr)
        return;
    heightmap.AddCollider(m_HeightmapNode);
    if (m_CreateTreeColliders && IsWorldPlaying())
        CreateTreeColliders();
}

void TerrainCollider::CreateTreeColliders()
{
    physicskit::Scene* scene = PhysicsManager::GetDynamicsScene();
    TerrainData* terrainData = m_TerrainData;
    if (scene == nullptr || terrainData == nullptr)
        return;
    const std::vector<TreePrototype>& prototypes = terrainData->GetTreeDatabase().GetTreePrototypes();
    const std::vector<TreeInstance>& trees = terrainData->GetTreeDatabase().GetInstances();
    const Vector3f origin = GetTransform().GetPosition();
    const Vector3f size = terrainData->GetHeightmap().GetSize();

    physicskit::ActorDesc actorDesc;
    actorDesc.group = NotifyGroupOf(GetGameObject().GetSupportedMessages());
    physicskit::ShapeDesc capsule(physicskit::kCapsuleShape);
    capsule.userData = this;
    capsule.materialIndex = uint16_t(GetMaterialIndex());
    capsule.group = uint16_t(GetGameObject().GetLayer());
    actorDesc.shapes.push_back(capsule);
    for (const TreeInstance& tree : trees)
    {
        if (tree.index < 0 || size_t(tree.index) >= prototypes.size())
        {
            ErrorStringAt("Prototype for tree missing.", kTerrainColliderFile, __LINE__, GetInstanceID());
            continue;
        }
        GameObject* prefab = prototypes[size_t(tree.index)].prefab;
        CapsuleCollider* prefabCapsule = prefab != nullptr ? prefab->QueryComponent<CapsuleCollider>() : nullptr;
        if (prefabCapsule == nullptr)
            continue;
        const float radius = std::fabs(tree.widthScale) * prefabCapsule->GetRadius();
        const float height = std::max(1e-5F, std::fabs(prefabCapsule->GetHeight() * tree.heightScale));
        physicskit::ShapeDesc& shape = actorDesc.shapes[0];
        shape.radius = std::max(1e-5F, radius);
        shape.height = std::max(1e-5F, height - 2.0F * radius);
        shape.group = uint16_t(prefab->GetLayer());
        const Vector3f& centre = prefabCapsule->GetCenter();
        actorDesc.globalPose.p = origin + Vector3f(size.x * tree.position.x + tree.widthScale * centre.x,
                                                   size.y * tree.position.y + tree.heightScale * centre.y,
                                                   size.z * tree.position.z + tree.widthScale * centre.z);
        physicskit::Actor* actor = scene->createActor(actorDesc);
        if (actor == nullptr)
        {
            ErrorStringAt("Could not create tree colliders. Maybe there are more Trees then PhysX can handle?",
                          kTerrainColliderFile, __LINE__, GetInstanceID());
            ReleaseTreeColliders();
            return;
        }
        m_TreeShapes.push_back(actor->getShapes()[0]);
    }
}

void TerrainCollider::ReleaseTreeColliders()
{
    physicskit::Scene* scene = PhysicsManager::GetDynamicsScene();
    for (physicskit::Shape* shape : m_TreeShapes)
        if (scene != nullptr)
            scene->releaseActor(shape->getActor());
    m_TreeShapes.clear();
}

void TerrainCollider::ReleaseShape()
{
    Super::ReleaseShape();
    ReleaseTreeColliders();
    m_HeightmapNode.RemoveFromList();
}
