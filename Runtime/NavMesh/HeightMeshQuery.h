#pragma once
#include "Runtime/NavMesh/HeightmapData.h"
#include <cstdint>
#include <vector>

class dtNavMeshQuery;

// The exact ground height under a point of a polygon: the polygon's detail triangles, or the line
// of an off-mesh link, and the heightmaps of terrains under the mesh, whichever lies closest below
// the point lifted by a little more than the climb an agent may take. Borrows the query object
// and the heightmap list. Main thread only.
class HeightMeshQuery
{
public:
    HeightMeshQuery() : m_Query(nullptr), m_Heightmaps(nullptr), m_Lift(0.0F) {}
    void Init(const dtNavMeshQuery* query, const std::vector<HeightmapData>* heightmaps, float walkableClimb);
    // False with the height unchanged when neither source knows the point.
    bool GetHeight(uint32_t polygon, const float* position, float* height) const;

private:
    bool GetDetailHeight(uint32_t polygon, const float* lifted, float* height) const;
    bool GetTerrainHeight(const float* lifted, float* height) const;

    const dtNavMeshQuery* m_Query;
    const std::vector<HeightmapData>* m_Heightmaps;
    float m_Lift;
};
