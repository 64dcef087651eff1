#pragma once
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/NavMesh/NavMeshTypes.h"
#include <string>

// The project's 32 navigation layers: their names and the cost of walking each. Main thread only.
class NavMeshLayers : public GlobalGameManager
{
    REGISTER_DERIVED_CLASS(NavMeshLayers, GlobalGameManager, kNavMeshLayersClassID)
    DECLARE_OBJECT_SERIALIZE()
public:
    struct NavMeshLayerData
    {
        std::string name;
        float cost;
        // Bit 0: the name may be edited; bit 1: the cost may be edited.
        int editType;

        static const char* GetTypeString() { return "NavMeshLayerData"; }
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer);
    };

    NavMeshLayers(MemoryLabel memoryLabel, ObjectCreationMode mode);
    void Reset() override;

    // The first layer so named, else −1; an empty name finds the first unnamed layer.
    int GetNavMeshLayerFromName(const std::string& name) const;
    float GetLayerCost(unsigned index) const;
    void SetLayerCost(unsigned index, float cost);
    const NavMeshLayerData& GetLayer(int index) const { return m_Layers[index]; }

protected:
    ~NavMeshLayers() override {}

private:
    NavMeshLayerData m_Layers[kNavMeshLayerCount];
};

NavMeshLayers& GetNavMeshLayers();
NavMeshLayers* GetNavMeshLayersPtr();
// The layers' costs into a filter; 1 each without the manager.
void CopyLayerCosts(NavMeshQueryFilter& filter);
