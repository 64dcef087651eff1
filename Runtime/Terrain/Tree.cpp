/*
 * Registers a will-render handler for the class; the handler passes the message on to
 * HandOverWind, which refills the renderer's property block with the wind sampled at its world
 * bounds.
 */
#include "Runtime/Terrain/Tree.h"
#include "External/zudizider/Library/FastPropertyName.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Filters/Mesh/MeshRenderer.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Shaders/MaterialPropertyBlock.h"
#include "Runtime/Terrain/WindZone.h"

namespace
{
    void OnWillRenderObject(Object* receiver, int, MessageData&) { static_cast<Tree*>(receiver)->HandOverWind(); }
}

IMPLEMENT_CLASS(Tree)
IMPLEMENT_OBJECT_SERIALIZE(Tree)

template<class TransferFunction>
void Tree::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

Tree::Tree(MemoryLabel memoryLabel, ObjectCreationMode mode) : Component(memoryLabel, mode) {}

void Tree::InitializeClass()
{
    GameObject::RegisterMessageHandler(kTreeClassID, kOnWillRenderObject, &OnWillRenderObject);
}

void Tree::HandOverWind()
{
    MeshRenderer* renderer = GetGameObject().QueryComponent<MeshRenderer>();
    // A tree object without a MeshRenderer is left alone.
    if (renderer == nullptr)
        return;
    const Vector4f wind = ComputeWind(renderer->GetWorldAABB());
    MaterialPropertyBlock& block = renderer->GetOrCreatePropertyBlock();
    // Clear also drops whatever other code put in this block, so _Wind is the only property in it
    // afterwards.
    block.Clear();
    ZudiziDer::FastPropertyName name;
    name.Init("_Wind");
    const float values[4] = { wind.x, wind.y, wind.z, wind.w };
    block.AddVector(name, values);
}
