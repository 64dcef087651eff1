// Arbitrary bytes as a navigation mesh's tile set, loaded as the asset loads it; whatever loads is
// then queried over a grid of points as scripts query it (samples, edges, rays, paths and their
// corners) and has its links switched. No input may crash, hang or read outside a tile.
#include "Runtime/NavMesh/NavMesh.h"
#include "Runtime/TestSupport/ObjectModel/ObjectModelStartup.h"
#include <DetourNavMesh.h>
#include <cstdio>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Refused sets are reported on the console, which would only slow the search.
    if (!std::freopen("/dev/null", "w", stdout))
        return 1;
    StartObjectModel();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    NavMesh* mesh = ProduceTyped<NavMesh>();
    mesh->SetMeshData(data, size);
    mesh->AwakeAfterLoad(kAwakeDidLoadFromDisk);
    if (NavMeshData* navData = mesh->GetNavMeshData())
    {
        const float coordinates[] = { -1.0F, 0.0F, 1.0F, 2.5F, 5.0F, 9.0F };
        NavMeshHit hit;
        NavMeshPath path;
        Vector3f corners[16];
        for (float x : coordinates)
            for (float z : coordinates)
            {
                const Vector3f p(x, 0.0F, z), q(10.0F - z, 0.0F, x);
                mesh->SamplePosition(p, 2.0F, ~0u, hit);
                mesh->FindClosestEdge(p, ~0u, hit);
                mesh->Raycast(p, q, ~0u, hit);
                if (mesh->CalculatePath(p, q, NavMeshQueryFilter(), path) > 0)
                {
                    mesh->CalculateCorners(path, corners, 16);
                    for (int i = 0; i < path.polygonCount; ++i)
                        if (navData->IsOffMeshConnection(path.polygons[i]))
                        {
                            navData->SetOffMeshCostOverride(path.polygons[i], 3.0F);
                            navData->SetOffMeshActivated(path.polygons[i], false);
                        }
                }
            }
        navData->ResetOffMeshConnections();
    }
    Object::DestroyAndUnregister(mesh);
    return 0;
}
