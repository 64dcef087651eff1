#pragma once
#include "Runtime/BaseClasses/GameObject.h"

class Mesh;

// The shared mesh of a game object, which it hands to the object's mesh renderer and legacy mesh
// particle emitter.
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

    // Gives the mesh to the game object's legacy mesh particle emitter, if it has one and holds
    // another mesh. The emitter, above the filter, installs it.
    typedef void MeshEmitterHandOff(GameObject& gameObject, Mesh* mesh);
    static void SetMeshEmitterHandOff(MeshEmitterHandOff* handOff);

protected:
    ~MeshFilter() override {}

private:
    void HandMeshToEmitter();

    PPtr<Mesh> m_Mesh;
    // The copy GetInstantiatedMesh made; the filter owns it while it is still its mesh.
    PPtr<Mesh> m_OwnMesh;
};
