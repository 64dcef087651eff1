#pragma once
#include "Runtime/NavMesh/NavMesh.h"
#include "Runtime/TestSupport/NavMesh/NavMeshFixtures.h"
#include "Runtime/TestSupport/ObjectModel/ObjectModelStartup.h"
#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <cstring>
#include <random>
#include <vector>

// 2,000 seeded points on the courtyard's surface, everywhere in the yard, so most pairs lie on both
// sides of the wall.
inline std::vector<Vector3f> CourtyardPoints(const NavMesh& mesh)
{
    std::vector<Vector3f> points;
    std::mt19937 random(7);
    std::uniform_real_distribution<float> along(0.3F, 39.7F);
    while (points.size() < 2000)
    {
        const Vector3f point(along(random), 0.0F, along(random));
        NavMeshHit hit;
        if (mesh.SamplePosition(point, 0.01F, ~0u, hit))
            points.push_back(point);
    }
    return points;
}

// The courtyard fixture twice over the same bytes, as the engine's mesh asset and as Detour's mesh
// and query alone, with 2,000 seeded points on its surface. Made once per program.
struct Courtyard
{
    Courtyard()
    {
        StartObjectModelOnce([] {});
        set = MakeNavMeshFixture(NavMeshFixture::kCourtyard);
        mesh = ProduceTyped<NavMesh>();
        mesh->SetMeshData(set.data(), set.size());
        mesh->AwakeAfterLoad(kAwakeDidLoadFromDisk);

        detour = dtAllocNavMesh();
        dtNavMeshParams params;
        std::memcpy(&params, set.data() + 12, sizeof params);
        detour->init(&params);
        uint32_t size;
        std::memcpy(&size, set.data() + kFixtureTileEntryOffset + 4, 4);
        auto* tile = static_cast<unsigned char*>(dtAlloc(size, DT_ALLOC_PERM));
        std::memcpy(tile, set.data() + kFixtureTileDataOffset, size);
        detour->addTile(tile, int(size), DT_TILE_FREE_DATA, 0, nullptr);
        query = dtAllocNavMeshQuery();
        query->init(detour, 2048);
        ends = CourtyardPoints(*mesh);
    }
    std::vector<uint8_t> set;
    NavMesh* mesh;
    dtNavMesh* detour;
    dtNavMeshQuery* query;
    std::vector<Vector3f> ends;
};

inline Courtyard& GetCourtyard()
{
    static Courtyard courtyard;
    return courtyard;
}
