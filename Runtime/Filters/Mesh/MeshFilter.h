#pragma once
#include "Runtime/BaseClasses/GameObject.h"

class Mesh;

// The shared mesh of a game object, which it hands to the object's mesh renderer.
class MeshFilter : public Ziruz::Component
{
    REGISTER_DERIVED_CLASS(MeshFilter, Ziruz::Component, kMeshFilterClassID)
    DECLARE_OBJECT_SERIALIZE()
public:
    MeshFilter(MemoryLabel memoryLabel, ObjectCreationMode mode) : Component(memoryLabel, mode) {}
    static void InitializeClass();

    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    Mesh* GetSharedMesh() const;
    void SetSharedMesh(Mesh* mesh);
    void AssignMeshToRenderers();

protected:
    ~MeshFilter() override {}

private:
    PPtr<Mesh> m_Mesh;
};
