/*
 * Keeps the layer table, saves it under one label per slot and passes cost changes on to the
 * running crowd. Reset fills the table when the object is built; Transfer then reads or writes it
 * slot by slot. SetLayerCost changes the table first and then tells the crowd manager, because
 * each agent filters by its own copy of the costs. CopyLayerCosts fills a query filter from the
 * same table.
 */
#include "Runtime/NavMesh/NavMeshLayers.h"
#include "Runtime/NavMesh/NavMeshManager.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Utilities/LogAssert.h"
#include <cstdio>

namespace
{
    const char* const kNavMeshLayersFile = "Runtime/NavMesh/NavMeshLayers";
    const int kBuiltinLayerCount = 3;
}

IMPLEMENT_CLASS(NavMeshLayers)
IMPLEMENT_OBJECT_SERIALIZE(NavMeshLayers)

template<class TransferFunction>
void NavMeshLayers::NavMeshLayerData::Transfer(TransferFunction& transfer)
{
    // editType is transferred last, so the flags of the name and the cost come from the value held
    // before this call. With Jump's 2, the name is locked and the cost stays editable.
    transfer.Transfer(name, "name", (editType & 1) ? kNoTransferFlags : kMetaNotEditable);
    transfer.Align();
    transfer.Transfer(cost, "cost", (editType & 2) ? kNoTransferFlags : kMetaNotEditable);
    transfer.Transfer(editType, "editType", TransferMetaFlags(kMetaHidden | kMetaNotEditable));
}

template<class TransferFunction>
void NavMeshLayers::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    char name[32];
    // The label comes from the index alone: slot 2 is "Built-in Layer 2", slot 3 "User Layer 0"
    // and slot 31 "User Layer 28". Another built-in count would relabel slots.
    for (int i = 0; i < kNavMeshLayerCount; ++i)
    {
        if (i < kBuiltinLayerCount)
            std::snprintf(name, sizeof name, "Built-in Layer %d", i);
        else
            std::snprintf(name, sizeof name, "User Layer %d", i - kBuiltinLayerCount);
        transfer.Transfer(m_Layers[i], name);
    }
}

NavMeshLayers::NavMeshLayers(MemoryLabel memoryLabel, ObjectCreationMode mode) : GlobalGameManager(memoryLabel, mode)
{
    Reset();
}

void NavMeshLayers::Reset()
{
    Super::Reset();
    for (NavMeshLayerData& layer : m_Layers)
        layer = { std::string(), 1.0F, 3 };
    m_Layers[0] = { "Default", 1.0F, 2 };
    m_Layers[1] = { "Not Walkable", 1.0F, 0 };
    m_Layers[2] = { "Jump", 2.0F, 2 };
}

int NavMeshLayers::GetNavMeshLayerFromName(const std::string& name) const
{
    for (int i = 0; i < kNavMeshLayerCount; ++i)
        if (m_Layers[i].name == name)
            return i;
    return -1;
}

float NavMeshLayers::GetLayerCost(unsigned index) const
{
    // A negative int converted to unsigned becomes huge, so this one test refuses both ends.
    if (index >= unsigned(kNavMeshLayerCount))
    {
        ErrorStringAt("Index out of bounds", kNavMeshLayersFile, __LINE__);
        return 0.0F;
    }
    return m_Layers[index].cost;
}

void NavMeshLayers::SetLayerCost(unsigned index, float cost)
{
    if (index >= unsigned(kNavMeshLayerCount))
    {
        ErrorStringAt("Index out of bounds", kNavMeshLayersFile, __LINE__);
        return;
    }
    m_Layers[index].cost = cost;
    if (NavMeshManager* manager = GetNavMeshManagerPtr())
        manager->UpdateLayerCost(int(index), cost);
}

NavMeshLayers& GetNavMeshLayers()
{
    return static_cast<NavMeshLayers&>(GetManagerFromContext(ManagerContext::kNavMeshLayers));
}

NavMeshLayers* GetNavMeshLayersPtr()
{
    return static_cast<NavMeshLayers*>(GetManagerPtrFromContext(ManagerContext::kNavMeshLayers));
}

void CopyLayerCosts(NavMeshQueryFilter& filter)
{
    const NavMeshLayers* layers = GetNavMeshLayersPtr();
    for (int i = 0; i < kNavMeshLayerCount; ++i)
        filter.costs[i] = layers != nullptr ? layers->GetLayer(i).cost : 1.0F;
}
