// Arbitrary bytes as a mesh's stored form, read into a fresh mesh; whatever loads is then used as
// the engine uses a mesh: triangles, bounds, normals, bone views, collision data, a combine and a
// write. No input may crash, hang or read outside a buffer.
#include "Runtime/Filters/Mesh/CollisionMeshData.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Mesh/MeshCombiner.h"
#include "Runtime/Serialize/MemoryCacher.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/TestSupport/ObjectModel/ObjectModelStartup.h"
#include <cstdio>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Damaged meshes are reported on the console, which would only slow the search.
    if (!std::freopen("/dev/null", "w", stdout))
        return 1;
    StartObjectModel();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    dynamic_array<uint8_t> bytes;
    bytes.resize_uninitialized(size);
    std::copy(data, data + size, bytes.begin());
    Mesh* mesh = ProduceTyped<Mesh>();
    {
        MemoryCacheReader reader(bytes);
        BinaryReadTransfer transfer(kTransferFromFile);
        transfer.SetupRead(reader, 0, bytes.size());
        mesh->VirtualRedirectTransfer(transfer);
    }
    mesh->AwakeAfterLoad(kAwakeDidLoadFromDisk);

    Mesh::TemporaryIndexContainer triangles;
    mesh->GetTriangles(triangles);
    mesh->RecalculateBounds(true);
    mesh->RecalculateNormals();
    mesh->GetMaxBoneIndex();
    mesh->GetBoneWeights(1);
    mesh->GetBoneWeights(2);
    mesh->GetCachedBoneBounds();
    std::vector<Vector3f> points;
    std::vector<uint32_t> indices, remap;
    CollisionMeshData::ExtractCollisionData(*mesh, points, indices, remap);

    Mesh* combined = ProduceTyped<Mesh>();
    combined->Reset();
    CombineMeshes({ { mesh, 0, Matrix4x4f::identity }, { mesh, 0, Matrix4x4f::identity } }, *combined, true, true);
    dynamic_array<uint8_t> written;
    {
        MemoryCacheWriter writer(written);
        BinaryWriteTransfer transfer;
        transfer.SetupWrite(writer);
        mesh->VirtualRedirectTransfer(transfer);
        transfer.CompleteWriting();
    }
    Object::DestroyAndUnregister(combined);
    Object::DestroyAndUnregister(mesh);
    return 0;
}
