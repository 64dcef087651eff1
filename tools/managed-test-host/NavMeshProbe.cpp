/*
 * Swaps a navigation mesh read from a file into the scene's settings and takes it out again, with
 * one static pointer recalling which mesh to destroy. Installing begins with a removal, so a
 * second install replaces the first mesh.
 */
#include "tools/managed-test-host/NavMeshProbe.h"
#include "tools/managed-test-host/SceneMotionProbe.h"
#include "Runtime/NavMesh/NavMesh.h"
#include "Runtime/NavMesh/NavMeshSettings.h"
#include <fstream>
#include <iterator>
#include <vector>

namespace
{
    PPtr<NavMesh> s_Mesh;
}

bool InstallProbeNavMesh(const std::string& path)
{
    RemoveProbeNavMesh();
    NavMeshSettings* settings = GetNavMeshSettingsPtr();
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> set((std::istreambuf_iterator<char>(in)), {});
    // A missing, unreadable or empty file all end as an empty vector.
    if (settings == nullptr || set.empty())
        return false;
    auto* mesh = static_cast<NavMesh*>(Object::Produce(kNavMeshClassID));
    mesh->Reset();
    mesh->SetMeshData(set.data(), set.size());
    mesh->AwakeAfterLoad(kAwakeDidLoadFromDisk);
    s_Mesh = mesh;
    settings->SetNavMesh(mesh);
    settings->AwakeAfterLoad(kAwakeDidLoadFromDisk);
    MoveProbeScene(true);
    return mesh->GetNavMeshData() != nullptr;
}

void RemoveProbeNavMesh()
{
    MoveProbeScene(false);
    if (NavMeshSettings* settings = GetNavMeshSettingsPtr())
    {
        // The settings let go of the mesh before it is destroyed, so they are not left pointing at
        // a destroyed object.
        settings->SetNavMesh(nullptr);
        settings->AwakeAfterLoad(kAwakeDidLoadFromDisk);
    }
    if (NavMesh* mesh = s_Mesh)
        Object::DestroyAndUnregister(mesh);
    s_Mesh = nullptr;
}
