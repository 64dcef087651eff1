// Skinning, batching and matrix kernels on every path, against a memcpy of the same bytes, the
// scalar forms of the mesh code and Eigen.
#include "Runtime/Filters/Mesh/MeshSkinning.h"
#include "Runtime/Filters/Mesh/TransformVertices.h"
#include "math/KernelPaths.h"
#include "math/Matrix4x4.h"
#include "math/Quaternion.h"
#include <Eigen/Dense>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace
{
    // Names looked up with FindKernelPath when the benchmarks are registered; a name that yields
    // null gets no benchmarks.
    const char* const kPathNames[] = { "avx2", "sse2", "portable" };

    // The generator is seeded by the caller, so equal counts and seeds give equal data; the checks
    // against the scalar form depend on that.
    std::vector<float> RandomFloats(size_t count, uint32_t seed)
    {
        std::mt19937 random(seed);
        std::uniform_real_distribution<float> value(-1.0F, 1.0F);
        std::vector<float> v(count);
        for (float& f : v)
            f = value(random);
        return v;
    }

    // The quaternion's w is 1 before normalising, so its length is at least 1 and it cannot
    // degenerate. The slightly uneven scale keeps the upper 3x3 from being a pure rotation.
    Matrix4x4f RandomAffine(std::mt19937& random)
    {
        std::uniform_real_distribution<float> value(-1.0F, 1.0F);
        Matrix4x4f m;
        m.SetTRS(Vector3f(value(random), value(random), value(random)),
                 NormalizeSafe(Quaternionf(value(random), value(random), value(random), 1.0F)),
                 Vector3f(1.0F, 1.1F, 0.9F));
        return m;
    }

    // One mesh to skin: packed vertices with an 8-byte uv block, 64 bones, influences of one form.
    struct SkinMeshData
    {
        // stride is in bytes, while source and output are sized in floats.
        int bones, count, stride;
        bool normals, tangents;
        std::vector<float> source, output;
        // Raw bytes, because the size and layout of a record depend on the number of bones.
        std::vector<uint8_t> influences;
        std::vector<Matrix4x4f> matrices;

        // The seeds are fixed, so two objects built with the same arguments hold the same
        // vertices, matrices and influences.
        SkinMeshData(int inBones, bool inNormals, bool inTangents, int inCount)
            : bones(inBones), count(inCount), stride(GetSkinVertexStride(inNormals, inTangents, 8)), normals(inNormals),
              tangents(inTangents)
        {
            // Bytes divided by the 4 of a float: with normals and no tangents the stride is 12 +
            // 12 + 8 = 32 bytes, or 8 floats per vertex.
            source = RandomFloats(static_cast<size_t>(count) * stride / 4, 1);
            output.assign(source.size(), 0.0F);
            std::mt19937 random(2);
            for (int b = 0; b < 64; ++b)
                matrices.push_back(RandomAffine(random));
            // A lone int32 index takes 4 bytes; otherwise each bone adds a 4-byte weight and a
            // 4-byte index, giving 16 bytes for 2 bones and 32 for 4.
            const int recordSize = bones == 1 ? 4 : bones * 8;
            influences.resize(static_cast<size_t>(count) * recordSize);
            // The bounds are inclusive, so the indices 0 to 63 match the 64 matrices; the kernels
            // require each index to name a bone.
            std::uniform_int_distribution<int32_t> bone(0, 63);
            for (int v = 0; v < count; ++v)
            {
                uint8_t* record = influences.data() + static_cast<size_t>(v) * recordSize;
                int32_t indices[4] = { bone(random), bone(random), bone(random), bone(random) };
                // These sum to 1 for 4 bones, but 2 bones store just 0.4 and 0.3, a sum of 0.7.
                // The kernels use weights as they are, so positions shrink accordingly.
                const float weights[4] = { 0.4F, 0.3F, 0.2F, 0.1F };
                // A one-bone record has no weight, so the index alone is stored.
                if (bones == 1)
                {
                    std::memcpy(record, indices, 4);
                    continue;
                }
                // All weights come before all indices, as in BoneInfluencePair and BoneInfluence:
                // for 2 bones the indices start at byte 8, for 4 at byte 16.
                std::memcpy(record, weights, 4 * bones);
                std::memcpy(record + 4 * bones, indices, 4 * bones);
            }
        }
        // Describes this mesh to SkinMeshGeneric. The request holds pointers into the vectors
        // here, so the mesh must outlive it and the vectors must not be resized meanwhile.
        SkinningRequest Request()
        {
            SkinningRequest r;
            r.Clear();
            r.bonesPerVertex = bones;
            r.influences = influences.data();
            r.boneCount = static_cast<int>(matrices.size());
            r.inVertices = source.data();
            r.outVertices = output.data();
            r.inStride = r.outStride = stride;
            r.normalOffset = 12;
            // The uv block follows the normal if there is one, otherwise the position. With all
            // channels the uv is at 24, the tangent at 32 and the vertex ends at 48, which matches
            // GetSkinVertexStride.
            r.copyOffset = normals ? 24 : 12;
            r.copySize = 8;
            r.tangentOffset = r.copyOffset + 8;
            r.skinNormals = normals;
            r.skinTangents = tangents;
            r.vertexCount = count;
            r.boneMatrices = matrices.data();
            return r;
        }
        // The size of one vertex buffer; MovedBytes counts it twice, for the read and the write.
        size_t VertexBytes() const { return static_cast<size_t>(count) * stride; }
        // What a skinning pass moves: the vertices read and written, the influence records read.
        size_t MovedBytes() const { return 2 * VertexBytes() + influences.size(); }
    };

    // A kernel's floats against the scalar form's or Eigen's for the same input: the two sides must
    // compute the same, or they do different work.
    void CheckNear(benchmark::State& state, const float* ours, const float* reference, size_t count)
    {
        // The tolerance is absolute up to a magnitude of 1 and relative above it: a reference of
        // 50 allows a difference of 0.005. The first value outside it marks the benchmark as
        // failed and ends the check.
        for (size_t i = 0; i < count; ++i)
            if (std::fabs(ours[i] - reference[i]) > 1e-4F * std::max(1.0F, std::fabs(reference[i])))
            {
                state.SkipWithError("the kernel's result differs from the reference's");
                return;
            }
    }

    // Shared by the kernel, scalar and memcpy runs, so their items (vertices) and bytes per second
    // are directly comparable.
    void SetSkinCounters(benchmark::State& state, const SkinMeshData& mesh)
    {
        state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * mesh.count);
        state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * mesh.MovedBytes()));
    }

    // Times one kernel on one mesh, then skins an identical mesh with the scalar form and compares
    // the outputs. The vertex count comes from the benchmark's argument.
    void SkinOnPath(benchmark::State& state, const MathKernelSet* kernels, int bones, bool normals, bool tangents)
    {
        SkinMeshData mesh(bones, normals, tangents, static_cast<int>(state.range(0)));
        // The 8 is the size of the copy block and must agree with the layout SkinMeshData builds.
        const SkinKernel kernel = SelectSkinKernel(kernels->skin, bones, normals, tangents, 8);
        const uint8_t* src = reinterpret_cast<const uint8_t*>(mesh.source.data());
        for (auto _ : state)
        {
            kernel(mesh.matrices.data(), src, src + mesh.VertexBytes(), mesh.influences.data(), mesh.output.data());
            // Makes the compiler treat the output as observed, so the stores of each iteration
            // have to be carried out.
            benchmark::ClobberMemory();
        }
        SetSkinCounters(state, mesh);
        // Built and skinned after the timed loop, so the reference adds nothing to the measured
        // time.
        SkinMeshData scalar(bones, normals, tangents, mesh.count);
        SkinMeshGeneric(scalar.Request());
        CheckNear(state, mesh.output.data(), scalar.output.data(), mesh.output.size());
    }

    void SkinScalar(benchmark::State& state, int bones, bool normals, bool tangents)
    {
        SkinMeshData mesh(bones, normals, tangents, static_cast<int>(state.range(0)));
        // Built once outside the loop; its pointers stay valid because the mesh's vectors do not
        // change size.
        const SkinningRequest request = mesh.Request();
        for (auto _ : state)
        {
            SkinMeshGeneric(request);
            benchmark::ClobberMemory();
        }
        SetSkinCounters(state, mesh);
    }

    // The memory floor of a skinning pass: the vertices copied to the output, and the influence records
    // streamed through a scratch block that stays in the first-level cache, so they are read but add no
    // writes to memory the kernel does not make.
    void MemcpySameBytes(benchmark::State& state, int bones, bool normals, bool tangents)
    {
        SkinMeshData mesh(bones, normals, tangents, static_cast<int>(state.range(0)));
        const size_t kScratchBytes = 4096;
        std::vector<uint8_t> scratch(kScratchBytes);
        benchmark::DoNotOptimize(scratch.data()); // escapes, so the clobber keeps the copies into it
        for (auto _ : state)
        {
            std::memcpy(mesh.output.data(), mesh.source.data(), mesh.VertexBytes());
            // The last block may be short: 10000 one-bone records are 40000 bytes, which is nine
            // blocks of 4096 and one of 3136.
            for (size_t at = 0; at < mesh.influences.size(); at += kScratchBytes)
                std::memcpy(scratch.data(), mesh.influences.data() + at,
                            std::min(kScratchBytes, mesh.influences.size() - at));
            benchmark::ClobberMemory();
        }
        SetSkinCounters(state, mesh);
    }

    // 1,000 small meshes of 100 to 300 vertices (position, normal, uv) batched into one buffer.
    struct BatchScene
    {
        std::vector<int> counts;
        std::vector<Matrix4x4f> matrices;
        std::vector<std::vector<float>> meshes;
        std::vector<float> output;
        int64_t vertices = 0;
        // Bytes per vertex: 12 of position, 12 of normal and 8 of uv.
        static constexpr int kStride = 32;

        // Fixed seeds make every scene identical, so a second one can serve as the reference
        // input. Each mesh gets a seed of its own, 10 + i, so the vertex data differs between
        // meshes.
        BatchScene()
        {
            std::mt19937 random(3);
            std::uniform_int_distribution<int> size(100, 300);
            for (int i = 0; i < 1000; ++i)
            {
                counts.push_back(size(random));
                matrices.push_back(RandomAffine(random));
                meshes.push_back(RandomFloats(static_cast<size_t>(counts.back()) * kStride / 4, 10 + i));
                vertices += counts.back();
            }
            output.resize(static_cast<size_t>(vertices) * kStride / 4);
        }
        // Calls transform once per mesh with its source, vertex count, matrix and output position.
        // The meshes land back to back, so transform must write exactly count * kStride bytes for
        // the buffer to be filled without gaps.
        template<class Transform>
        void Run(Transform transform)
        {
            uint8_t* out = reinterpret_cast<uint8_t*>(output.data());
            for (size_t i = 0; i < meshes.size(); ++i)
            {
                transform(reinterpret_cast<const uint8_t*>(meshes[i].data()), counts[i], matrices[i], out);
                out += static_cast<size_t>(counts[i]) * kStride;
            }
        }
    };

    void SetBatchCounters(benchmark::State& state, const BatchScene& scene)
    {
        // The total of vertices is turned into a rate and then inverted, which gives time per
        // vertex instead of vertices per second.
        state.counters["time_per_vertex"] =
            benchmark::Counter(static_cast<double>(scene.vertices) * state.iterations(),
                               benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    }

    void BatchOnPath(benchmark::State& state, const MathKernelSet* kernels)
    {
        BatchScene scene;
        const BatchVertexKernel kernel = kernels->batchVertex.kernels[kBatchGroupPositionNormal][2];
        for (auto _ : state)
        {
            scene.Run([&](const uint8_t* src, int count, const Matrix4x4f& m, uint8_t* out) {
                // The source is interleaved; the third argument points at the uv of the first
                // vertex, 24 bytes in.
                kernel(src, src + count * BatchScene::kStride, src + 24, m, out, BatchScene::kStride, nullptr);
            });
            benchmark::ClobberMemory();
        }
        SetBatchCounters(state, scene);
        BatchScene scalar;
        scalar.Run([&](const uint8_t* src, int count, const Matrix4x4f& m, uint8_t* out) {
            // The same layout given as separate channel pointers: position at 0, normal at 12, uv
            // at 24. The null arguments stand for channels these vertices do not have.
            TransformVerticesGeneric(src, src + 12, nullptr, src + 24, nullptr, nullptr, out, m, count,
                                     BatchScene::kStride);
        });
        CheckNear(state, scene.output.data(), scalar.output.data(), scene.output.size());
    }

    void BatchScalar(benchmark::State& state)
    {
        BatchScene scene;
        for (auto _ : state)
        {
            scene.Run([&](const uint8_t* src, int count, const Matrix4x4f& m, uint8_t* out) {
                TransformVerticesGeneric(src, src + 12, nullptr, src + 24, nullptr, nullptr, out, m, count,
                                         BatchScene::kStride);
            });
            benchmark::ClobberMemory();
        }
        SetBatchCounters(state, scene);
    }

    // The same matrices in the engine's type and in Eigen's, so that both sides multiply equal
    // inputs.
    struct BoneArrays
    {
        Matrix4x4f base;
        std::vector<Matrix4x4f> a, b, out;
        std::vector<Eigen::Matrix4f> ea, eb, eout;
        Eigen::Matrix4f ebase;

        BoneArrays() : a(64), b(64), out(64), ea(64), eb(64), eout(64)
        {
            std::mt19937 random(4);
            base = RandomAffine(random);
            // Copies the 16 floats unchanged. Eigen's fixed matrices are column-major by default,
            // so the products agree only as long as m_Data has that order too.
            ebase = Eigen::Map<const Eigen::Matrix4f>(base.m_Data);
            for (int i = 0; i < 64; ++i)
            {
                a[i] = RandomAffine(random);
                b[i] = RandomAffine(random);
                ea[i] = Eigen::Map<const Eigen::Matrix4f>(a[i].m_Data);
                eb[i] = Eigen::Map<const Eigen::Matrix4f>(b[i].m_Data);
            }
        }
    };

    // Times 64 separate products, one call through the kernel pointer for each, then checks them
    // against Eigen.
    void MulMatrixOnPath(benchmark::State& state, const MathKernelSet* kernels)
    {
        BoneArrays m;
        for (auto _ : state)
        {
            for (int i = 0; i < 64; ++i)
                kernels->mulMatrix4x4(&m.a[i], &m.b[i], &m.out[i]);
            benchmark::ClobberMemory();
        }
        state.SetItemsProcessed(state.iterations() * 64);
        for (int i = 0; i < 64; ++i)
        {
            // Assigning to a concrete matrix evaluates the product, so data() has 16 stored floats
            // to point at.
            const Eigen::Matrix4f product = m.ea[i] * m.eb[i];
            CheckNear(state, m.out[i].m_Data, product.data(), 16);
        }
    }

    void ComposeOnPath(benchmark::State& state, const MathKernelSet* kernels)
    {
        BoneArrays m;
        for (auto _ : state)
        {
            // One call handles all 64 elements, so the call overhead is spread over the array,
            // unlike in MulMatrixOnPath.
            kernels->composeMatrix4x4Array(&m.base, m.a.data(), m.b.data(), m.out.data(), 64);
            benchmark::ClobberMemory();
        }
        state.SetItemsProcessed(state.iterations() * 64);
        for (int i = 0; i < 64; ++i)
        {
            // Element i is base * (a[i] * b[i]), which sets the operand order the kernel has to
            // follow.
            const Eigen::Matrix4f composed = m.ebase * (m.ea[i] * m.eb[i]);
            CheckNear(state, m.out[i].m_Data, composed.data(), 16);
        }
    }

    void MulMatrixEigen(benchmark::State& state)
    {
        BoneArrays m;
        for (auto _ : state)
        {
            // noalias lets Eigen write straight into the destination without a temporary; this is
            // valid because eout overlaps neither operand.
            for (int i = 0; i < 64; ++i)
                m.eout[i].noalias() = m.ea[i] * m.eb[i];
            benchmark::ClobberMemory();
        }
        state.SetItemsProcessed(state.iterations() * 64);
    }

    void ComposeEigen(benchmark::State& state)
    {
        BoneArrays m;
        for (auto _ : state)
        {
            for (int i = 0; i < 64; ++i)
                m.eout[i].noalias() = m.ebase * (m.ea[i] * m.eb[i]);
            benchmark::ClobberMemory();
        }
        state.SetItemsProcessed(state.iterations() * 64);
    }

    const char* ChannelName(bool normals, bool tangents)
    {
        // Tangents are tested first because the sets that have them also have normals.
        return tangents ? "pos_normal_tangent" : normals ? "pos_normal" : "pos";
    }

    int RegisterAll()
    {
        // Tangents without normals are left out, since GetSkinKernel has no kernel for that
        // combination.
        const bool channelSets[3][2] = { { false, false }, { true, false }, { true, true } };
        for (const auto& set : channelSets)
        {
            const bool normals = set[0], tangents = set[1];
            const std::string channels = ChannelName(normals, tangents);
            for (int bones : { 1, 2, 4 })
            {
                const std::string suffix = std::to_string(bones) + "bones/" + channels;
                // Each argument is a vertex count, read back through state.range(0); the same two
                // sizes are used for memcpy, the kernels and the scalar form.
                benchmark::RegisterBenchmark(("Skin/memcpy/" + suffix).c_str(), MemcpySameBytes, bones, normals,
                                             tangents)
                    ->Arg(10000)
                    ->Arg(100000);
                for (const char* path : kPathNames)
                    if (const MathKernelSet* kernels = FindKernelPath(path))
                        benchmark::RegisterBenchmark(("Skin/" + std::string(path) + "/" + suffix).c_str(), SkinOnPath,
                                                     kernels, bones, normals, tangents)
                            ->Arg(10000)
                            ->Arg(100000);
                benchmark::RegisterBenchmark(("Skin/scalar/" + suffix).c_str(), SkinScalar, bones, normals, tangents)
                    ->Arg(10000)
                    ->Arg(100000);
            }
        }
        // The kernel set pointer is stored with each registration and used when the benchmark
        // runs, so it must remain valid until then.
        for (const char* path : kPathNames)
            if (const MathKernelSet* kernels = FindKernelPath(path))
            {
                benchmark::RegisterBenchmark(("Batch1000Objects/" + std::string(path)).c_str(), BatchOnPath, kernels);
                benchmark::RegisterBenchmark(("MulMatrix4x4x64/" + std::string(path)).c_str(), MulMatrixOnPath,
                                             kernels);
                benchmark::RegisterBenchmark(("ComposeMatrix4x4Array64/" + std::string(path)).c_str(), ComposeOnPath,
                                             kernels);
            }
        benchmark::RegisterBenchmark("Batch1000Objects/scalar", BatchScalar);
        benchmark::RegisterBenchmark("MulMatrix4x4x64/eigen", MulMatrixEigen);
        benchmark::RegisterBenchmark("ComposeMatrix4x4Array64/eigen", ComposeEigen);
        return 0;
    }

    // The initialiser runs RegisterAll during static initialisation, before main, so
    // FindKernelPath has to work that early; the returned 0 exists to initialise this constant.
    const int g_Registered = RegisterAll();
}
