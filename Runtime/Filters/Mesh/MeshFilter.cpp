/*
 * Holds one mesh reference and pushes it to whatever draws it: the mesh renderer on the same game
 * object, and an emitter reached through a function registered from outside. The push happens
 * after loading, when a component is added and when the mesh is set, so a renderer added later
 * still receives the mesh. GetInstantiatedMesh swaps the shared mesh for a private copy and sends
 * that copy down the same path.
 */
#include "Runtime/Filters/Mesh/MeshFilter.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Mesh/MeshRenderer.h"
#include "Runtime/GameCode/CloneObject.h"
#include "Runtime/Serialize/FieldNameConversion.h"
#include "Runtime/Serialize/TransferFunctions.h"

namespace
{
    MeshFilter::MeshEmitterHandOff* s_EmitterHandOff = nullptr;

    void OnMeshFilterDidAddComponent(Object* receiver, int, MessageData&)
    {
        static_cast<MeshFilter*>(receiver)->AssignMeshToRenderers();
    }
}

IMPLEMENT_CLASS(MeshFilter)
IMPLEMENT_OBJECT_SERIALIZE(MeshFilter)

void MeshFilter::InitializeClass()
{
    RegisterFieldNameConversion("MeshFilter", "m_LodMesh", "m_Mesh");
    GameObject::RegisterMessageHandler(kClassID, kDidAddComponent, &OnMeshFilterDidAddComponent, kMessageComponent);
}

template<class TransferFunction>
void MeshFilter::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // m_OwnMesh is not transferred, so a newly loaded filter counts no mesh as its own and its
    // first GetInstantiatedMesh makes a copy.
    transfer.Transfer(m_Mesh, "m_Mesh", kMetaSimpleEditor);
}

void MeshFilter::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    AssignMeshToRenderers();
}

void MeshFilter::SetMeshEmitterHandOff(MeshEmitterHandOff* handOff) { s_EmitterHandOff = handOff; }

void MeshFilter::HandMeshToEmitter()
{
    if (s_EmitterHandOff != nullptr && GetGameObjectPtr() != nullptr)
        s_EmitterHandOff(GetGameObject(), m_Mesh);
}

Mesh* MeshFilter::GetSharedMesh() const { return m_Mesh; }

void MeshFilter::SetSharedMesh(Mesh* mesh)
{
    m_Mesh = mesh;
    if (MeshRenderer* renderer = QueryComponent<MeshRenderer>())
        renderer->SetSharedMesh(mesh);
    HandMeshToEmitter();
}

Mesh* MeshFilter::GetInstantiatedMesh()
{
    Mesh* shared = m_Mesh;
    // Without the null test, a filter with neither mesh nor copy would match here, both references
    // being null, and return null instead of making an empty mesh.
    if (shared != nullptr && m_Mesh == m_OwnMesh)
        return shared;
    Mesh* copy;
    if (shared != nullptr)
    {
        copy = static_cast<Mesh*>(CloneObject(*shared));
        copy->SetName(shared->GetName() + " Instance");
    }
    else
    {
        copy = static_cast<Mesh*>(Object::Produce(kMeshClassID));
        copy->Reset();
        copy->SetName(GetGameObjectPtr() != nullptr ? GetGameObject().GetName() : std::string());
        copy->AwakeAfterLoad(kAwakeDefault);
    }
    m_OwnMesh = copy;
    SetSharedMesh(copy);
    return copy;
}

void MeshFilter::AssignMeshToRenderers()
{
    if (GetGameObjectPtr() == nullptr)
        return;
    if (MeshRenderer* renderer = QueryComponent<MeshRenderer>();
        renderer != nullptr && renderer->GetSharedMesh() != static_cast<Mesh*>(m_Mesh))
        renderer->SetSharedMesh(m_Mesh);
    HandMeshToEmitter();
}
