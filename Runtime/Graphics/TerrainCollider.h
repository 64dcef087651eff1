#pragma once
#include "Runtime/Dynamics/Collider.h"
#include "Runtime/Utilities/LinkedList.h"
#include <vector>

class TerrainData;

// Puts a terrain's height field into the physics scene at its game object's position, axis-aligned
// and unscaled whatever the transform says, and while the world plays one static capsule per tree
// whose prefab has a capsule collider. The height map recreates it when its heights change.
class TerrainCollider : public Collider
{
    REGISTER_DERIVED_CLASS(TerrainCollider, Collider, kTerrainColliderClassID)
    DECLARE_OBJECT_SERIALIZE()
public:
    TerrainCollider(MemoryLabel memoryLabel, ObjectCreationMode mode);
    static void InitializeClass();

    void Reset() override;
    void CreateShape(Rigidbody* ignoreRigidbody) override;
    // The height field takes no scale.
    void ScaleChanged() override {}
    // The hit's place over the terrain, across its size: x and z from 0 to 1.
    Vector2f HitTextureCoord(uint32_t face, const Vector2f& uv, const Vector3f& point, int channel) const override;
    void ReleaseShape() override;
    physicskit::Pose GetShapeWorldPose() const override;

    TerrainData* GetTerrainData() const;
    void SetTerrainData(TerrainData* terrainData);
    bool GetCreateTreeColliders() const { return m_CreateTreeColliders; }
    void SetCreateTreeColliders(bool create) { m_CreateTreeColliders = create; }
    const std::vector<physicskit::Shape*>& GetTreeShapes() const { return m_TreeShapes; }

protected:
    ~TerrainCollider() override;

private:
    void CreateTreeColliders();
    void ReleaseTreeColliders();

    PPtr<TerrainData> m_TerrainData;
    bool m_CreateTreeColliders;
    ListNode<Collider> m_HeightmapNode;
    std::vector<physicskit::Shape*> m_TreeShapes;
    Vector3f m_InverseTerrainSize;
};
