#pragma once
#include "Runtime/BaseClasses/PPtr.h"
#include "math/Vector3.h"

class Object;

// A terrain whose heightmap refines agents' heights: its world position and its TerrainData.
struct HeightmapData
{
    Vector3f position;
    PPtr<Object> terrainData;

    static const char* GetTypeString() { return "HeightmapData"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(position, "position");
        transfer.Transfer(terrainData, "terrainData");
    }
};
