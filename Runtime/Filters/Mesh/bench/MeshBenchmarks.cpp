// Meshes at the sizes a level holds: loading 100,000 vertices from a packed file, plain and
// compressed, against reading the file with read(); CPU skinning of 100,000 vertices with four
// bones through the request, against the vector kernel alone on the same bytes; combining 1,000
// meshes of 300 vertices, against copying the vertex bytes the combine writes.
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Mesh/MeshCombiner.h"
#include "Runtime/Filters/Mesh/MeshSkinning.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/TestSupport/ObjectModel/ObjectModelStartup.h"
#include "math/Quaternion.h"
#include "math/SkinKernels.h"
#include "tools/packer/SerializedFileWriter.h"
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace
{
    const uint32_t kModelChannels =
        kShaderChannelMaskVertex | kShaderChannelMaskNormal | kShaderChannelMaskTexCoord0 | kShaderChannelMaskTangent;

    // Meshes are released through the object system, not with delete, here as in BM_LoadMeshes.
    struct Deleter
    {
        void operator()(Mesh* mesh) const { Object::DestroyAndUnregister(mesh); }
    };
    typedef std::unique_ptr<Mesh, Deleter> MeshPtr;

    // A rolling terrain-like grid of columns × rows vertices with normals, uvs, tangents, a skin
    // over four bones and two triangles per cell.
    MeshPtr GridMesh(int columns, int rows)
    {
        // Runs before the first mesh is produced. Callers that produce or read further meshes
        // build a grid first and so rely on this call.
        StartObjectModelOnce();
        MeshPtr mesh(ProduceTyped<Mesh>());
        mesh->Reset();
        const int count = columns * rows;
        std::vector<Vector3f> positions, normals;
        std::vector<float> uv, tangents;
        std::vector<BoneInfluence> skin;
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c)
            {
                const float x = float(c) * 0.25F, z = float(r) * 0.25F, y = std::sin(x) * std::cos(z);
                positions.push_back(Vector3f(x, y, z));
                // For y = sin(x) * cos(z) the upward normal is (-dy/dx, 1, -dy/dz), which gives
                // these terms before normalising.
                normals.push_back(Normalize(Vector3f(-std::cos(x) * std::cos(z), 1.0F, std::sin(x) * std::sin(z))));
                // Divides by the number of columns, not by one less, so the coordinates stay below
                // 1: the last of 20 columns gets 0.95.
                uv.insert(uv.end(), { float(c) / float(columns), float(r) / float(rows) });
                tangents.insert(tangents.end(), { 1.0F, 0.0F, 0.0F, 1.0F });
                // The offsets 0, 1, 5 and 7 differ modulo 13, so each vertex has four distinct
                // bones: vertex 12 uses 12, 0, 4 and 6. The weights sum to 1.
                const int b = (r * columns + c) % 13;
                skin.push_back({ { 0.4F, 0.3F, 0.2F, 0.1F }, { b, (b + 1) % 13, (b + 5) % 13, (b + 7) % 13 } });
            }
        std::vector<uint32_t> triangles;
        for (int r = 0; r + 1 < rows; ++r)
            for (int c = 0; c + 1 < columns; ++c)
            {
                // With 20 columns the first cell gives 0, 20, 1 and 1, 20, 21. The first edge runs
                // along z and the second along x, so their cross product points up like the
                // normals. The loops stop one row and one column early to keep i + columns + 1
                // inside the grid.
                const uint32_t i = uint32_t(r * columns + c);
                triangles.insert(triangles.end(), { i, i + uint32_t(columns), i + 1, i + 1, i + uint32_t(columns),
                                                    i + uint32_t(columns) + 1 });
            }
        mesh->SetVertices(positions.data(), uint32_t(count));
        mesh->SetNormals(normals.data(), uint32_t(count));
        mesh->SetUv(0, uv.data(), uint32_t(count));
        mesh->SetTangents(tangents.data(), uint32_t(count));
        mesh->SetBoneWeights(skin.data(), uint32_t(count));
        // One bind pose for each of the 13 bone indices used above.
        std::vector<Matrix4x4f> poses(13, Matrix4x4f::identity);
        mesh->SetBindposes(poses.data(), 13);
        mesh->SetIndices(triangles.data(), uint32_t(triangles.size()), 0, 0);
        return mesh;
    }

    // Two meshes of 50,000 vertices, as the 16-bit indices allow no single one of 100,000.
    struct PackedMeshes
    {
        explicit PackedMeshes(uint8_t compression)
        {
            MeshPtr mesh = GridMesh(250, 200);
            mesh->SetMeshCompression(compression);
            dynamic_array<uint8_t> buffer;
            // The mesh is serialised once and the same bytes are stored under the ids 1 and 2, so
            // both loads do equal work.
            WriteObjectToVector(*mesh, buffer, kTransferFromFile);
            PackedFile file;
            for (int id = 1; id <= 2; ++id)
                file.objects.push_back(
                    { id, int16_t(Mesh::kClassID), std::vector<uint8_t>(buffer.begin(), buffer.end()) });
            const std::vector<uint8_t> bytes = WriteSerializedFile(file);
            size = bytes.size();
            char pattern[] = "/tmp/ziruz-mesh-bench-XXXXXX";
            const int fd = mkstemp(pattern);
            // Taken after mkstemp, which replaces the X characters in the array with the name it
            // chose.
            path = pattern;
            // A short file would make the benchmarks time something else, so the run ends here.
            if (fd < 0 || write(fd, bytes.data(), bytes.size()) != ssize_t(bytes.size()))
                std::abort();
            close(fd);
        }
        ~PackedMeshes() { unlink(path.c_str()); }

        std::string path;
        size_t size;
    };

    const PackedMeshes& GetPackedMeshes(uint8_t compression)
    {
        // The first call builds both files, whichever is asked for, and both benchmarks call this
        // before their timed loop. As statics they live until the program exits normally, when
        // their destructors delete the files.
        static const PackedMeshes plain(0), compressed(1);
        return compression == 0 ? plain : compressed;
    }
}

// The baseline for BM_LoadMeshes: it opens, reads and closes the file in each iteration and
// reports bytes from the same file size, so the two rates compare directly.
static void BM_ReadPackedFile(benchmark::State& state)
{
    const PackedMeshes& packed = GetPackedMeshes(uint8_t(state.range(0)));
    std::vector<uint8_t> buffer(packed.size);
    for (auto _ : state)
    {
        const int fd = open(packed.path.c_str(), O_RDONLY);
        // The buffer holds the whole file, and the loop runs on until read reports the end.
        // ClobberMemory keeps the compiler from treating the buffer as unused.
        while (read(fd, buffer.data(), buffer.size()) > 0)
            benchmark::ClobberMemory();
        close(fd);
    }
    state.SetBytesProcessed(int64_t(state.iterations() * packed.size));
}
BENCHMARK(BM_ReadPackedFile)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

static void BM_LoadMeshes(benchmark::State& state)
{
    const PackedMeshes& packed = GetPackedMeshes(uint8_t(state.range(0)));
    for (auto _ : state)
    {
        // Constructed in each iteration so that opening the file is part of the load. Its
        // destructor runs after ResumeTiming and is timed as well.
        SerializedFile file;
        file.InitializeRead(packed.path, nullptr, PersistentManager::kCacheBlockSize, 2, 0, 0);
        Object* meshes[2] = {};
        for (int id = 1; id <= 2; ++id)
            file.ReadObject(id, 0, kCreateObjectDefault, false, nullptr, &meshes[id - 1]);
        // Checking and destroying the meshes is not loading. The check stops a failed read from
        // passing as a fast one, and destroying them here keeps meshes from piling up over the
        // iterations.
        state.PauseTiming();
        for (Object* mesh : meshes)
        {
            if (mesh == nullptr || static_cast<Mesh*>(mesh)->GetVertexCount() != 50000)
                std::abort();
            Object::DestroyAndUnregister(mesh);
        }
        state.ResumeTiming();
    }
    state.SetBytesProcessed(int64_t(state.iterations() * packed.size));
    // Two meshes of 50,000 vertices are loaded per iteration.
    state.counters["vertices/s"] =
        benchmark::Counter(100000.0 * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LoadMeshes)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

namespace
{
    const int kSkinnedVertices = 100000;

    // The vertex block of a model (position, normal, uv, tangent) of 100,000 vertices, its skin
    // over 13 bones and a request that skins it into a second block.
    struct SkinnedModel
    {
        // Each vertex takes 12 + 12 + 8 + 16 = 48 bytes, so each block has 4,800,000.
        SkinnedModel() : in(size_t(kSkinnedVertices) * 48), out(in.size()), bones(13), influences(kSkinnedVertices)
        {
            // Fills every float with a repeating pattern from -0.5 to about 0.46. It depends only
            // on the index, so two models start with equal bytes, which the comparison in
            // BM_SkinKernelAlone needs.
            for (size_t i = 0; i < in.size() / 4; ++i)
            {
                const float v = float(i % 97) * 0.01F - 0.5F;
                std::memcpy(&in[i * 4], &v, 4);
            }
            for (size_t b = 0; b < bones.size(); ++b)
                bones[b].SetTRS(Vector3f(float(b), 0, 0), AxisAngleToQuaternion(Vector3f(0, 1, 0), float(b) * 0.1F),
                                Vector3f(1, 1, 1));
            for (int v = 0; v < kSkinnedVertices; ++v)
                influences[v] = { { 0.4F, 0.3F, 0.2F, 0.1F }, { v % 13, (v + 1) % 13, (v + 5) % 13, (v + 7) % 13 } };
            request.Clear();
            request.bonesPerVertex = 4;
            request.influences = influences.data();
            request.boneCount = int32_t(bones.size());
            request.inVertices = in.data();
            request.outVertices = out.data();
            // Position at 0, normal at 12, the 8 bytes of uv at 24 and the tangent at 32 fill the
            // stride of 48. The uv is copied, the others are skinned.
            request.inStride = request.outStride = 48;
            request.normalOffset = 12;
            request.copyOffset = 24;
            request.copySize = 8;
            request.tangentOffset = 32;
            request.skinNormals = request.skinTangents = true;
            request.vertexCount = kSkinnedVertices;
            request.boneMatrices = bones.data();
        }

        // The constructor sizes out from in, so in must stay declared first. The request points
        // into these vectors, so they must not be resized, and a copied model would still refer to
        // the original's memory.
        std::vector<uint8_t> in, out;
        std::vector<Matrix4x4f> bones;
        std::vector<BoneInfluence> influences;
        SkinningRequest request;
    };

    // Inverting the vertex rate gives the time per vertex: 2 ms for an iteration of 100,000
    // vertices is 20 ns each.
    void PerVertex(benchmark::State& state)
    {
        state.counters["ns/vertex"] = benchmark::Counter(double(kSkinnedVertices) * double(state.iterations()),
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    }
}

static void BM_SkinMesh(benchmark::State& state)
{
    SkinnedModel model;
    for (auto _ : state)
    {
        // Reads one block and writes the other, so the input stays the same and each iteration
        // repeats the same work.
        SkinMesh(model.request);
        benchmark::ClobberMemory();
    }
    PerVertex(state);
}
BENCHMARK(BM_SkinMesh)->Unit(benchmark::kMillisecond);

static void BM_SkinKernelAlone(benchmark::State& state)
{
    SkinnedModel model;
    // The arguments match the request: four bones, normals and tangents skinned, 8 bytes copied.
    // The kernel is fetched before the loop, so the lookup is not timed.
    const SkinKernel kernel = GetSkinKernel(4, true, true, 8);
    for (auto _ : state)
    {
        // The input is bounded by an end pointer instead of a vertex count.
        kernel(model.bones.data(), model.in.data(), model.in.data() + model.in.size(), model.influences.data(),
               model.out.data());
        benchmark::ClobberMemory();
    }
    PerVertex(state);
    // The request must write what the kernel alone does, or the two do different work.
    SkinnedModel throughRequest;
    // Runs after the timed loop on a fresh model with equal input. The outputs are compared byte
    // for byte, so even a rounding difference is reported.
    SkinMesh(throughRequest.request);
    if (throughRequest.out != model.out)
        state.SkipWithError("the request's vertices differ from the kernel's");
}
BENCHMARK(BM_SkinKernelAlone)->Unit(benchmark::kMillisecond);

namespace
{
    struct CombineInputs
    {
        // A grid of 20 by 15 gives the 300 vertices of each mesh. All 1,000 instances share it
        // through a raw pointer, so mesh must outlive the list.
        CombineInputs() : mesh(GridMesh(20, 15))
        {
            for (int i = 0; i < 1000; ++i)
            {
                Matrix4x4f placement;
                // Places the instances 40 to a row, 6 units apart; the integer division picks the
                // row, so instance 41 stands at x = 6, z = 6. Each turns by its own angle, so the
                // matrices differ.
                placement.SetTRS(Vector3f(float(i % 40) * 6.0F, 0, float(i / 40) * 6.0F),
                                 AxisAngleToQuaternion(Vector3f(0, 1, 0), float(i) * 0.37F), Vector3f(1, 1, 1));
                instances.push_back({ mesh.get(), 0, placement });
            }
        }
        MeshPtr mesh;
        std::vector<CombineInstance> instances;
    };
}

static void BM_CombineMeshes(benchmark::State& state)
{
    // Must come before the output mesh, since building the grid inside it starts the object model.
    CombineInputs inputs;
    MeshPtr output(ProduceTyped<Mesh>());
    output->Reset();
    // The output mesh is reused, so later iterations combine into one that already holds a result.
    for (auto _ : state)
        CombineMeshes(inputs.instances, *output, true, true);
    state.counters["vertices"] = double(output->GetVertexCount());
}
BENCHMARK(BM_CombineMeshes)->Unit(benchmark::kMillisecond);

static void BM_CopyCombinedVertexBytes(benchmark::State& state)
{
    CombineInputs inputs;
    const VertexData& source = inputs.mesh->GetVertexData();
    const size_t bytes = source.GetDataSize();
    // Allocated before the loop, so only the copying is timed. GetDataSize leaves out the block's
    // spare bytes, and the copies lie end to end.
    std::vector<uint8_t> output(bytes * inputs.instances.size());
    for (auto _ : state)
    {
        // Copies the same source block once per instance without transforming anything, as a lower
        // bound to hold the combine against.
        for (size_t i = 0; i < inputs.instances.size(); ++i)
            std::memcpy(output.data() + i * bytes, source.GetDataPtr(), bytes);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CopyCombinedVertexBytes)->Unit(benchmark::kMillisecond);
