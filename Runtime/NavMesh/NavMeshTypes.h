#pragma once
#include "math/Vector3.h"
#include <cstdint>

// The 32 navigation layers: a polygon's layer is its Detour area, and bit i of a walkable mask
// stands for layer i.
const int kNavMeshLayerCount = 32;
const int kNavMeshMaxPathPolygons = 256;

// A position or extent as Detour keeps it, three floats.
inline Vector3f FromDetour(const float* v) { return Vector3f(v[0], v[1], v[2]); }

enum NavMeshPathStatus
{
    kPathComplete = 0,
    kPathPartial = 1,
    kPathInvalid = 2,
};

// Shared field for field with the scripting side.
struct NavMeshHit
{
    Vector3f position;
    Vector3f normal;
    float distance;
    int mask;
    int hit;
};

// The off-mesh link an agent is crossing, shared field for field with the scripting side; all
// zero when it crosses none.
struct OffMeshLinkData
{
    int valid;
    int activated;
    int instanceID;
    int linkType;
    Vector3f startPosition;
    Vector3f endPosition;
};

// The scripting path's native record: polygons of a path search and the mesh change counter it saw.
struct NavMeshPath
{
    int timeStamp = 0;
    int status = kPathInvalid;
    uint32_t polygons[kNavMeshMaxPathPolygons];
    int polygonCount = 0;
    Vector3f sourcePosition;
    Vector3f targetPosition;
};

// What a query may walk and what each layer costs; Detour's own filter is built from it per call.
struct NavMeshQueryFilter
{
    float costs[kNavMeshLayerCount];
    uint32_t includeMask = 0xFFFFFFFFu;
    uint32_t excludeMask = 0;

    NavMeshQueryFilter()
    {
        for (float& cost : costs)
            cost = 1.0F;
    }
};
