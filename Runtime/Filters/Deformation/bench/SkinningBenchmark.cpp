// The skinning pass over 100 characters of 1,000 vertices and 15 bones, four bones a vertex with the
// weights shared across each joint, on the headless device: milliseconds a frame through
// UpdateAllSkinnedMeshes (bone matrices from the transforms, the jobs, the mapped vertex buffers)
// with 0 to 7 worker threads, against the skinning kernel alone and a plain loop skinning the same
// vertices with the same matrices into memory, in the same run.
#include "Platform/Host/GLSurface.h"
#include "Runtime/Filters/Deformation/SkinnedMeshRenderer.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Mesh/MeshSkinning.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/TestSupport/BenchmarkRatioReporter.h"
#include "Runtime/TestSupport/ObjectModel/ObjectModelStartup.h"
#include "Runtime/Threads/JobScheduler.h"
#include "math/SkinKernels.h"
#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace
{
    // Builds a crowd of jointed columns once and skins it in three ways that share the same mesh,
    // weights and pose. Crowd's constructor opens the surface, installs the device, makes the mesh
    // and characters, and stores each character's bone matrices for the two benchmarks that bypass
    // the renderers. SkinningPass drives the renderers themselves, while KernelAlone and PlainLoop
    // write into one shared output buffer on the calling thread. Each benchmark asks Ready first,
    // because without a surface the crowd stays empty.
    const int kCharacters = 100;
    const int kBones = 15;
    const int kRings = 50, kRingVertices = 20; // 1,000 vertices a character
    const float kHeight = 1.8F;

    // Position, normal and one set of texture coordinates: the layout the pass packs the mesh in.
    struct Vertex
    {
        // PlainSkin casts the packed bytes to this struct and KernelAlone spells out its offsets
        // (normal at 12, uv at 24, 32 bytes in all), so the struct, those numbers and the mesh's
        // channels have to change together.
        Vector3f position, normal;
        float uv[2];
    };

    // A column of rings up the bone chain. Each vertex leans on the two bones its height lies
    // between and, more lightly, on their neighbours, so every joint's weight is shared.
    Mesh* MakeBody()
    {
        std::vector<Vector3f> positions, normals;
        std::vector<float> uv;
        std::vector<BoneInfluence> skin;
        std::vector<uint16_t> indices;
        const float segment = kHeight / kBones;
        for (int r = 0; r < kRings; ++r)
        {
            const float y = kHeight * float(r) / float(kRings - 1);
            // The cap of 13.999 keeps bone at 13 or less, so bone + 1 is still a valid index. The
            // top ring has y / segment = 1.8 / 0.12 = 15, which becomes bone 13 with t = 0.999.
            const float along = std::min(y / segment, float(kBones) - 1.001F);
            const int bone = int(along);
            const float t = along - float(bone);
            for (int k = 0; k < kRingVertices; ++k)
            {
                const float angle = 6.2831853F * float(k) / kRingVertices;
                normals.push_back(Vector3f(std::cos(angle), 0, std::sin(angle)));
                positions.push_back(Vector3f(0.15F * std::cos(angle), y, 0.15F * std::sin(angle)));
                uv.insert(uv.end(), { float(k) / kRingVertices, y / kHeight });
                BoneInfluence influence;
                // At the ends of the chain the neighbour is clamped and a bone appears twice: for
                // bone 0, below is 0 again, and for bone 13, above is 14, the same as bone + 1.
                // The influences are summed, so the repeated entry just adds its weight.
                const int below = std::max(bone - 1, 0), above = std::min(bone + 2, kBones - 1);
                // The weights sum to 1 for any t: 0.8 is split between the two nearest bones and
                // 0.1 goes to each neighbour. Ring 10 lies at 3.061 segments, giving bone 3 about
                // 0.751, bone 4 about 0.049, and bones 2 and 5 0.1 each.
                const float w[4] = { 0.8F * (1 - t), 0.8F * t, 0.1F, 0.1F };
                const int b[4] = { bone, bone + 1, below, above };
                for (int i = 0; i < 4; ++i)
                    influence.weight[i] = w[i], influence.boneIndex[i] = b[i];
                skin.push_back(influence);
            }
        }
        for (int r = 0; r + 1 < kRings; ++r)
            for (int k = 0; k < kRingVertices; ++k)
            {
                const uint16_t a = uint16_t(r * kRingVertices + k);
                // The modulo closes the tube: on ring 0, vertex 19 joins vertex 0 rather than
                // vertex 20, which starts the next ring.
                const uint16_t b = uint16_t(r * kRingVertices + (k + 1) % kRingVertices);
                indices.insert(indices.end(), { a, uint16_t(a + kRingVertices), b, b, uint16_t(a + kRingVertices),
                                                uint16_t(b + kRingVertices) });
            }
        Mesh* mesh = static_cast<Mesh*>(Object::Produce(kMeshClassID));
        mesh->Reset();
        mesh->AwakeAfterLoad(kAwakeAfterCopy);
        mesh->SetVertices(positions.data(), uint32_t(positions.size()));
        mesh->SetNormals(normals.data(), uint32_t(normals.size()));
        // The count is in vertices, not floats; uv holds two floats for each.
        mesh->SetUv(0, uv.data(), uint32_t(positions.size()));
        mesh->SetIndices(indices.data(), uint32_t(indices.size()), 0, kIndicesSource16Bit);
        mesh->SetBoneWeights(skin.data(), uint32_t(skin.size()));
        std::vector<Matrix4x4f> bindPoses(kBones);
        // Takes mesh space into the space of a bone resting at height segment * b, so bone 5 moves
        // points down by 0.6. These heights must agree with the local positions Crowd gives the
        // bones, or the mesh would be displaced even in an unbent pose.
        for (int b = 0; b < kBones; ++b)
            bindPoses[size_t(b)].SetTranslate(Vector3f(0, -segment * float(b), 0));
        mesh->SetBindposes(bindPoses.data(), kBones);
        mesh->RecalculateBounds(true);
        return mesh;
    }

    struct Crowd
    {
        Crowd()
        {
            StartObjectModelOnce([] {});
            host::SurfaceRequest request;
            request.width = 64;
            request.height = 64;
            request.apis = { 2 };
            surface = host::CreateGLSurface(request, error);
            // Leaves the device null and the lists empty, with the reason in error; Ready tests
            // the surface before anything else is used.
            if (surface == nullptr)
                return;
            device.reset(CreateGfxDeviceGLES20());
            SetGfxDevice(device.get());
            Mesh* body = MakeBody();
            body->PackVertices(body->GetAvailableChannels(), source);
            // Borrowed from the mesh, so the body's weights must stay as they are while the
            // benchmarks run.
            influences = static_cast<const BoneInfluence*>(body->GetBoneWeights(4));
            const float segment = kHeight / kBones;
            for (int c = 0; c < kCharacters; ++c)
            {
                GameObject& character = CreateGameObject("character", { "Transform", "SkinnedMeshRenderer" });
                // Places the characters on a 10 by 10 grid one unit apart; character 37 stands at
                // x = 7, z = 3.
                character.QueryComponent<Transform>()->SetPosition(Vector3f(float(c % 10), 0, float(c / 10)));
                std::vector<PPtr<Transform>> bones;
                Transform* parent = character.QueryComponent<Transform>();
                for (int b = 0; b < kBones; ++b)
                {
                    // Each bone becomes the parent of the next, so the rotations add up along the
                    // chain: in character 0, bone 14 has turned by 0.02 * (0 + 1 + ... + 14) = 2.1
                    // radians in total. The c % 7 term gives seven poses, which repeat through the
                    // crowd. The parent is set first because the position and rotation that follow
                    // are local to it.
                    Transform* bone = CreateGameObject("bone", { "Transform" }).QueryComponent<Transform>();
                    bone->SetParent(parent, 0);
                    bone->SetLocalPosition(Vector3f(0, b == 0 ? 0 : segment, 0));
                    // A bent pose, different for each character.
                    bone->SetLocalRotation(AxisAngleToQuaternion(Vector3f(0, 0, 1), 0.02F * float(b + c % 7)));
                    bones.push_back(PPtr<Transform>(bone));
                    parent = bone;
                }
                SkinnedMeshRenderer& renderer = *character.QueryComponent<SkinnedMeshRenderer>();
                renderer.SetMesh(body);
                renderer.SetBones(bones);
                renderer.SetQuality(4);
                renderer.SetMaterialCount(1);
                // No camera draws in this benchmark, so the renderer is told directly that it is
                // visible.
                renderer.HandleBecameVisible();
                std::vector<Matrix4x4f> matrices(kBones);
                Matrix4x4f root;
                // The matrices are taken relative to the root bone, without its scale. They are
                // computed once and stay valid because nothing moves a bone afterwards.
                renderer.GetRootBone().GetWorldToLocalMatrixNoScale(root);
                renderer.CalculateSkinningMatrices(root, matrices.data(), kBones);
                boneMatrices.push_back(matrices);
            }
            // One block per character: character c starts at byte source.size() * c.
            output.resize(source.size() * kCharacters);
        }

        std::string error;
        // Members are destroyed in reverse order, so the device goes before the surface it was
        // created on.
        std::unique_ptr<host::GLSurface> surface;
        std::unique_ptr<GfxDevice> device;
        std::vector<uint8_t> source, output;
        const BoneInfluence* influences = nullptr;
        std::vector<std::vector<Matrix4x4f>> boneMatrices;
    };

    Crowd& GetCrowd()
    {
        // Built once, on the first call; a failed surface is not tried again, and each benchmark
        // is then skipped with the same message.
        static Crowd crowd;
        return crowd;
    }

    bool Ready(benchmark::State& state)
    {
        if (GetCrowd().surface != nullptr)
            return true;
        state.SkipWithError(GetCrowd().error.c_str());
        return false;
    }

    void SkinningPass(benchmark::State& state, int workers)
    {
        if (!Ready(state))
            return;
        DestroyJobScheduler();
        CreateJobScheduler(workers);
        // The pose is the same in each iteration, so the loop measures the cost of a full update
        // and not of moving transforms.
        for (auto _ : state)
            SkinnedMeshRenderer::UpdateAllSkinnedMeshes(true);
        state.counters["characters"] = kCharacters;
    }

    // What a user would write: blend the four matrices, transform the position and the normal.
    void PlainSkin(const Crowd& crowd, int c, Vertex* out)
    {
        const Vertex* in = reinterpret_cast<const Vertex*>(crowd.source.data());
        const Matrix4x4f* bones = crowd.boneMatrices[size_t(c)].data();
        for (int v = 0; v < kRings * kRingVertices; ++v)
        {
            const BoneInfluence& influence = crowd.influences[v];
            // Accumulates the weighted sum of four matrices, so it has to start at zero for each
            // vertex.
            float m[16] = {};
            for (int i = 0; i < 4; ++i)
            {
                const float* bone = bones[influence.boneIndex[i]].GetPtr();
                for (int e = 0; e < 16; ++e)
                    m[e] += bone[e] * influence.weight[i];
            }
            const Vector3f& p = in[v].position;
            const Vector3f& n = in[v].normal;
            // The elements are stored by columns, with the translation in m[12] to m[14]. The
            // bottom row is left out, since the blend of these bone matrices is affine.
            out[v].position =
                Vector3f(m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
                         m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]);
            // Normals take no translation. Blending bones turned by different angles leaves them
            // slightly shorter than 1, and they are not normalised again; KernelAlone's comparison
            // holds the kernel to the same result.
            out[v].normal = Vector3f(m[0] * n.x + m[4] * n.y + m[8] * n.z, m[1] * n.x + m[5] * n.y + m[9] * n.z,
                                     m[2] * n.x + m[6] * n.y + m[10] * n.z);
            out[v].uv[0] = in[v].uv[0];
            out[v].uv[1] = in[v].uv[1];
        }
    }

    void KernelAlone(benchmark::State& state)
    {
        if (!Ready(state))
            return;
        Crowd& crowd = GetCrowd();
        SkinningRequest request;
        // Clear comes first, so fields not set below do not hold leftover values.
        request.Clear();
        request.bonesPerVertex = 4;
        request.influences = crowd.influences;
        request.boneCount = kBones;
        request.inVertices = crowd.source.data();
        request.inStride = request.outStride = int32_t(sizeof(Vertex));
        request.normalOffset = 12;
        request.skinNormals = true;
        // The 8 bytes from offset 24 are the texture coordinates, which skinning leaves unchanged.
        request.copyOffset = 24;
        request.copySize = 8;
        request.vertexCount = kRings * kRingVertices;
        for (auto _ : state)
            for (int c = 0; c < kCharacters; ++c)
            {
                // The matrices and the output block change from one character to the next; the
                // rest of the request is shared by all of them.
                request.boneMatrices = crowd.boneMatrices[size_t(c)].data();
                request.outVertices = crowd.output.data() + crowd.source.size() * size_t(c);
                SkinMesh(request);
                benchmark::DoNotOptimize(request.outVertices);
            }
        state.counters["characters"] = kCharacters;
        // The kernel's vertices must be the plain loop's.
        std::vector<Vertex> plain(size_t(kRings) * kRingVertices);
        // Runs after the timed loop, so it adds nothing to the measurement, and reads what the
        // last iteration left. It has to happen here because PlainLoop writes to the same output
        // buffer.
        for (int c = 0; c < kCharacters; ++c)
        {
            PlainSkin(crowd, c, plain.data());
            const Vertex* ours = reinterpret_cast<const Vertex*>(crowd.output.data() + crowd.source.size() * size_t(c));
            for (size_t v = 0; v < plain.size(); ++v)
                for (int k = 0; k < 3; ++k)
                    if (std::fabs(ours[v].position[k] - plain[v].position[k]) > 1e-4F ||
                        std::fabs(ours[v].normal[k] - plain[v].normal[k]) > 1e-4F)
                    {
                        state.SkipWithError("the kernel's vertices differ from the plain loop's");
                        return;
                    }
        }
    }

    void PlainLoop(benchmark::State& state)
    {
        if (!Ready(state))
            return;
        Crowd& crowd = GetCrowd();
        const int vertices = kRings * kRingVertices;
        for (auto _ : state)
            for (int c = 0; c < kCharacters; ++c)
            {
                // Steps in whole vertices, 1,000 per character, which reaches the same place as
                // KernelAlone's byte offset.
                Vertex* out = reinterpret_cast<Vertex*>(crowd.output.data()) + size_t(vertices) * c;
                PlainSkin(crowd, c, out);
                benchmark::DoNotOptimize(out);
            }
        state.counters["characters"] = kCharacters;
    }
}

// These two register before main starts, so they come ahead of the SkinningPass entries that main
// adds.
BENCHMARK(KernelAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(PlainLoop)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    for (const int workers : { 0, 1, 3, 7 })
        benchmark::RegisterBenchmark(("SkinningPass/Workers" + std::to_string(workers)).c_str(), SkinningPass, workers)
            ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    BenchmarkRatioReporter reporter({ { "SkinningPass/Workers0", "KernelAlone", "frame" },
                                      { "SkinningPass/Workers0", "PlainLoop", "frame" },
                                      { "SkinningPass/Workers1", "SkinningPass/Workers0", "frame" },
                                      { "SkinningPass/Workers3", "SkinningPass/Workers0", "frame" },
                                      { "SkinningPass/Workers7", "SkinningPass/Workers0", "frame" } });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // Each SkinningPass run leaves its scheduler in place for the next one to replace, so the last
    // is removed here.
    DestroyJobScheduler();
    return 0;
}
