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
    // The filter's own copy of its mesh, named after the shared one with " Instance", made on the
    // first call and stored as the mesh; without a mesh, a new empty one named after the game object.
    Mesh* GetInstantiatedMesh();
    void AssignMeshToRenderers();

protected:
    ~MeshFilter() override {}

private:
    PPtr<Mesh> m_Mesh;
    // The copy GetInstantiatedMesh made; the filter owns it while it is still its mesh.
    PPtr<Mesh> m_OwnMesh;
};
