/*
 * Answers a height request by raising the point by m_Lift once and giving that raised copy to two
 * lookups, one in the Detour tile data and one in the terrain heightmaps. GetHeight then picks
 * between their answers by distance to the raised point. Until Init has run both source pointers
 * are null, and every request ends in false.
 */
#include "Runtime/NavMesh/HeightMeshQuery.h"
#include "Runtime/Terrain/TerrainData.h"
#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <cfloat>
#include <cmath>

void HeightMeshQuery::Init(const dtNavMeshQuery* query, const std::vector<HeightmapData>* heightmaps,
                           float walkableClimb)
{
    m_Query = query;
    m_Heightmaps = heightmaps;
    // A climb of 0.4 gives a lift of 0.42, so ground a full step above the point still lies under
    // the raised point.
    m_Lift = 1.05F * walkableClimb;
}

bool HeightMeshQuery::GetDetailHeight(uint32_t polygon, const float* lifted, float* height) const
{
    const dtNavMesh* mesh = m_Query != nullptr ? m_Query->getAttachedNavMesh() : nullptr;
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    if (mesh == nullptr || dtStatusFailed(mesh->getTileAndPolyByRef(polygon, &tile, &poly)))
        return false;
    if (poly->getType() == DT_POLYTYPE_OFFMESH_CONNECTION)
    {
        // A link has no detail triangles, so the height is blended by the distances to its two
        // ends. With ends at heights 2 and 6 and distances 1 and 3, it is 2 + 4 * 1 / 4 = 3. Ends
        // that both coincide with the point would divide by zero, hence the fallback to v0.
        const float* v0 = &tile->verts[poly->verts[0] * 3];
        const float* v1 = &tile->verts[poly->verts[1] * 3];
        const float d0 = dtVdist(lifted, v0), d1 = dtVdist(lifted, v1);
        *height = d0 + d1 > 0.0F ? v0[1] + (v1[1] - v0[1]) * d0 / (d0 + d1) : v0[1];
        return true;
    }
    const unsigned index = unsigned(poly - tile->polys);
    const dtPolyDetail& detail = tile->detailMeshes[index];
    bool found = false;
    float best = FLT_MAX;
    for (int t = 0; t < detail.triCount; ++t)
    {
        // Each detail triangle takes four bytes, the first three being vertex indices. Indices
        // below vertCount name the polygon's own corners, later ones the extra detail vertices:
        // with 5 corners, index 6 is detail vertex vertBase + 1.
        const unsigned char* tri = &tile->detailTris[(detail.triBase + unsigned(t)) * 4];
        const float* v[3];
        for (int k = 0; k < 3; ++k)
            v[k] = tri[k] < poly->vertCount ? &tile->verts[poly->verts[tri[k]] * 3]
                                            : &tile->detailVerts[(detail.vertBase + (tri[k] - poly->vertCount)) * 3];
        float h;
        if (dtClosestHeightPointTriangle(lifted, v[0], v[1], v[2], h) && std::fabs(h - lifted[1]) < best)
        {
            best = std::fabs(h - lifted[1]);
            *height = h;
            found = true;
        }
    }
    return found;
}

bool HeightMeshQuery::GetTerrainHeight(const float* lifted, float* height) const
{
    if (m_Heightmaps == nullptr)
        return false;
    bool found = false;
    for (const HeightmapData& entry : *m_Heightmaps)
    {
        const TerrainData* terrain = dynamic_instanceID_cast<TerrainData>(entry.terrainData.GetInstanceID());
        if (terrain == nullptr)
            continue;
        const Heightmap& map = terrain->GetHeightmap();
        const Vector3f& scale = map.GetScale();
        // Samples are fence posts: 513 of them at scale 2 span 1024 units, not 1026.
        const float spanX = float(map.GetWidth() - 1) * scale.x, spanZ = float(map.GetHeight() - 1) * scale.z;
        // A map of one sample or no extent covers no ground.
        if (map.GetWidth() < 2 || map.GetHeight() < 2 || !(spanX != 0.0F) || !(spanZ != 0.0F))
            continue;
        const float u = (lifted[0] - entry.position.x) / spanX, v = (lifted[2] - entry.position.z) / spanZ;
        // Written as a negated range test so that a NaN coordinate is skipped too.
        if (!(u >= 0.0F && u <= 1.0F && v >= 0.0F && v <= 1.0F))
            continue;
        const float h = entry.position.y + map.GetInterpolatedHeight(u, v);
        // Only ground below the raised point counts, and the highest such ground wins where
        // terrains overlap.
        if (h < lifted[1] && (!found || h > *height))
        {
            *height = h;
            found = true;
        }
    }
    return found;
}

bool HeightMeshQuery::GetHeight(uint32_t polygon, const float* position, float* height) const
{
    const float lifted[3] = { position[0], position[1] + m_Lift, position[2] };
    float detail = 0.0F, terrain = 0.0F;
    const bool hasDetail = GetDetailHeight(polygon, lifted, &detail);
    const bool hasTerrain = GetTerrainHeight(lifted, &terrain);
    if (!hasDetail && !hasTerrain)
        return false;
    // A tie goes to the detail mesh. Raised to 10.42, a detail height of 10.1 loses to a terrain
    // height of 10.3.
    if (hasDetail && hasTerrain)
        *height = std::fabs(detail - lifted[1]) <= std::fabs(terrain - lifted[1]) ? detail : terrain;
    else
        *height = hasDetail ? detail : terrain;
    return true;
}
