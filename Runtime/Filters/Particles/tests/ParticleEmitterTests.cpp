#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Mesh/MeshFilter.h"
#include "Runtime/GameCode/CallDelayed.h"
#include "Runtime/Filters/Particles/tests/LegacyParticleTest.h"
#include "Runtime/TestSupport/LogCapture.h"
#include <algorithm>
#include <cmath>

namespace
{
    class ParticleEmitterTests : public LegacyParticleTest
    {
    protected:
        void TearDown() override
        {
            for (Mesh* mesh : m_Meshes)
                Object::DestroyAndUnregister(mesh);
            LegacyParticleTest::TearDown();
        }

        // A mesh of the given vertices and one sub-mesh of indices (a strip when asked), without
        // normals unless given.
        Mesh& MakeMesh(const std::vector<Vector3f>& vertices, const std::vector<uint16_t>& indices, bool strip = false,
                       const std::vector<Vector3f>& normals = {})
        {
            Mesh* mesh = ProduceTyped<Mesh>();
            mesh->Reset();
            mesh->SetVertices(vertices.data(), uint32_t(vertices.size()));
            if (!normals.empty())
                mesh->SetNormals(normals.data(), uint32_t(normals.size()));
            mesh->SetIndices(indices.data(), uint32_t(indices.size()), 0,
                             kIndicesSource16Bit | (strip ? kIndicesStrip : 0));
            m_Meshes.push_back(mesh);
            return *mesh;
        }

        // Kolmogorov-Smirnov distance of the samples from the uniform law on [0, 1].
        static float UniformDistance(std::vector<float> samples)
        {
            std::sort(samples.begin(), samples.end());
            float d = 0.0F;
            const float n = float(samples.size());
            for (size_t i = 0; i < samples.size(); ++i)
                d = std::max({ d, std::fabs(samples[i] - float(i) / n), std::fabs(samples[i] - float(i + 1) / n) });
            return d;
        }

        std::vector<Mesh*> m_Meshes;
    };
}

// 50 per second living 3 s: room for 151 (the single-precision target rounds up), 0.8 a frame at
// 0.016 s, so each frame emits 0 or 1. Without an animator nothing ages or moves, and the emitter
// stops at its capacity.
TEST_F(ParticleEmitterTests, TimedEmissionAccumulatesUpToTheTargetCapacity)
{
    EllipsoidParticleEmitter& emitter = MakeEmitter();
    emitter.minEmission = emitter.maxEmission = 50.0F;
    int previous = 0;
    for (int frame = 1; frame <= 10; ++frame)
    {
        Frame(0.016F);
        const int added = emitter.GetParticleCount() - previous;
        EXPECT_TRUE(added == 0 || added == 1) << "frame " << frame;
        previous = emitter.GetParticleCount();
    }
    EXPECT_NEAR(previous, 8, 1);
    for (int frame = 0; frame < 400; ++frame)
        Frame(0.02F);
    EXPECT_EQ(emitter.GetParticleCount(), 151);
    const Particle first = emitter.GetParticles()[0];
    Frame(0.02F);
    EXPECT_EQ(emitter.GetParticles()[0].position, first.position);
    EXPECT_EQ(emitter.GetParticles()[0].energy, first.energy);
}

// A frame shorter than 0.0001 s updates nothing.
TEST_F(ParticleEmitterTests, VeryShortFramesUpdateNothing)
{
    EllipsoidParticleEmitter& emitter = MakeEmitter({ "ParticleAnimator" });
    emitter.minEmission = emitter.maxEmission = 1e6F;
    Frame(0.00009F);
    EXPECT_EQ(emitter.GetParticleCount(), 0);
}

// One-shot 20: the burst comes on the first update, none while any lives, the next once all have
// died; with autodestruct the game object goes at the next delayed calls instead of a second burst.
TEST_F(ParticleEmitterTests, OneShotBurstsOnlyWhenAllHaveDied)
{
    DelayedCallManager* calls = ProduceTyped<DelayedCallManager>();
    SetManagerInContext(ManagerContext::kDelayedCallManager, calls);
    SetWorldPlaying(true);
    for (const bool autodestruct : { false, true })
    {
        EllipsoidParticleEmitter& emitter = MakeEmitter({ "ParticleAnimator" }, 1.0F);
        emitter.oneShot = true;
        emitter.minEmission = emitter.maxEmission = 20.0F;
        emitter.QueryComponent<ParticleAnimator>()->SetAutodestruct(autodestruct);
        const int id = emitter.GetGameObjectInstanceID();
        Frame(0.1F);
        EXPECT_EQ(emitter.GetParticleCount(), 20);
        int frames = 1;
        while (emitter.GetParticleCount() > 0 && frames < 100)
        {
            EXPECT_EQ(emitter.GetParticleCount(), 20) << "frame " << frames;
            Frame(0.1F);
            ++frames;
        }
        EXPECT_EQ(frames, 12) << "a life of 1 s and the first frame's 0.1 s and 0.001 s";
        Frame(0.1F);
        EXPECT_EQ(emitter.GetParticleCount(), autodestruct ? 0 : 20) << "autodestruct " << autodestruct;
        calls->Update(kDelayedCallAfterUpdate);
        EXPECT_EQ(FindLoadedObjectByInstanceID(id) == nullptr, autodestruct) << "autodestruct " << autodestruct;
        if (GameObject* gameObject = PPtr<GameObject>(id))
            DestroyObjectImmediately(gameObject);
        m_Objects.pop_back();
    }
    SetWorldPlaying(false);
    SetManagerInContext(ManagerContext::kDelayedCallManager, nullptr);
    Object::DestroyAndUnregister(calls);
}

// Scripts' bursts, single particles and records stop at 16,250 particles; counts of 0 or less do
// nothing; written records without energy are dropped and the rest close the gap.
TEST_F(ParticleEmitterTests, ScriptsEmitReadAndWriteWithinTheLimit)
{
    EllipsoidParticleEmitter& emitter = MakeEmitter();
    emitter.EmitForScript(-5);
    EXPECT_EQ(emitter.GetParticleCount(), 0);
    emitter.EmitForScript(20000);
    EXPECT_EQ(emitter.GetParticleCount(), kMaxLegacyParticles);
    EmitParticleArguments one {};
    one.energy = 1.0F;
    emitter.EmitOne(one);
    EXPECT_EQ(emitter.GetParticleCount(), kMaxLegacyParticles);

    std::vector<ScriptParticle> records(20000);
    for (size_t i = 0; i < records.size(); ++i)
    {
        records[i] = ScriptParticle {};
        records[i].position = Vector3f(float(i), 0, 0);
        records[i].energy = i == 1 ? 0.0F : 3.0F;
        records[i].startEnergy = 1.0F;
        records[i].rotation = 90.0F;
        records[i].color = ColorRGBAf(0.5F, 0, 1, 1);
    }
    {
        LogCapture log;
        emitter.WriteParticles(records.data(), int(records.size()));
        EXPECT_TRUE(log.Contains("You are assigning more than 16250 particles"));
    }
    EXPECT_EQ(emitter.GetParticleCount(), kMaxLegacyParticles - 1);
    ScriptParticle out[3];
    ASSERT_TRUE(emitter.ReadParticles(out, 5, 3));
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(out[i].position.x, float(5 + i + 1)) << "the third record takes the second place";
        EXPECT_EQ(out[i].startEnergy, 3.0F);
        EXPECT_NEAR(out[i].rotation, 90.0F, 1e-4F);
        EXPECT_EQ(out[i].color.r, 128.0F / 255.0F);
    }
    LogCapture log;
    EXPECT_FALSE(emitter.ReadParticles(out, kMaxLegacyParticles - 2, 3));
    EXPECT_TRUE(log.Contains("Reading out of bounds particles"));
    EXPECT_FALSE(emitter.ReadParticles(out, -1, 1));
}

// New particles of a moving world-space emitter get emitterVelocityScale of its velocity and are
// spread along its path over the frame; a local-space emitter gives them none.
TEST_F(ParticleEmitterTests, WorldSpaceParticlesInheritTheEmitterVelocity)
{
    for (const bool world : { true, false })
    {
        EllipsoidParticleEmitter& emitter = MakeEmitter();
        emitter.useWorldSpace = world;
        emitter.emitterVelocityScale = 1.0F;
        emitter.minEmission = emitter.maxEmission = 100.0F;
        Frame(0.1F);
        const int before = emitter.GetParticleCount();
        EXPECT_EQ(before, 10);
        emitter.QueryComponent<Transform>()->SetPosition(Vector3f(1, 0, 0));
        Frame(0.1F);
        ASSERT_EQ(emitter.GetParticleCount(), 20);
        for (int i = before; i < 20; ++i)
        {
            const Particle& p = emitter.GetParticles()[size_t(i)];
            EXPECT_NEAR(p.velocity.x, world ? 10.0F : 0.0F, 1e-4F) << "world " << world;
            if (world)
            {
                EXPECT_GE(p.position.x, 0.0F);
                EXPECT_LE(p.position.x, 2.0F);
            }
            else
                EXPECT_EQ(p.position, Vector3f(0, 0, 0));
        }
        DestroyObjectImmediately(PPtr<GameObject>(m_Objects.back()));
        m_Objects.pop_back();
    }
}

// Reseeded generators repeat every particle bit for bit.
TEST_F(ParticleEmitterTests, SeededRunsRepeat)
{
    std::vector<Particle> runs[2];
    for (std::vector<Particle>& run : runs)
    {
        ReseedGenerators();
        EllipsoidParticleEmitter& emitter = MakeEmitter({ "ParticleAnimator" });
        emitter.ellipsoid = Vector3f(1, 2, 3);
        emitter.rndVelocity = Vector3f(1, 1, 1);
        emitter.minEnergy = 1.0F;
        emitter.rndRotation = true;
        emitter.QueryComponent<ParticleAnimator>()->rndForce = Vector3f(3, 3, 3);
        for (int frame = 0; frame < 30; ++frame)
            Frame(0.03F);
        run = emitter.GetParticles();
        DestroyObjectImmediately(PPtr<GameObject>(m_Objects.back()));
        m_Objects.pop_back();
    }
    ASSERT_EQ(runs[0].size(), runs[1].size());
    ASSERT_GT(runs[0].size(), 0U);
    for (size_t i = 0; i < runs[0].size(); ++i)
    {
        EXPECT_EQ(runs[0][i].position, runs[1][i].position);
        EXPECT_EQ(runs[0][i].velocity, runs[1][i].velocity);
        EXPECT_EQ(runs[0][i].rotation, runs[1][i].rotation);
    }
}

// The shell of range 1 is the sphere itself; range 0 fills the ball evenly (r cubed uniform, and on
// the sphere z uniform), within the Kolmogorov-Smirnov bound at 1 %.
TEST_F(ParticleEmitterTests, EllipsoidShapesFollowTheirLaws)
{
    EllipsoidParticleEmitter& emitter = MakeEmitter();
    emitter.ellipsoid = Vector3f(1, 1, 1);
    emitter.minEmitterRange = 1.0F;
    emitter.EmitForScript(kMaxLegacyParticles);
    std::vector<float> z;
    for (const Particle& p : emitter.GetParticles())
    {
        ASSERT_NEAR(Magnitude(p.position), 1.0F, 1e-5F);
        z.push_back((p.position.z + 1.0F) * 0.5F);
    }
    const float bound = 1.63F / std::sqrt(float(kMaxLegacyParticles));
    EXPECT_LT(UniformDistance(z), bound);
    emitter.ClearParticles();
    emitter.minEmitterRange = 0.0F;
    emitter.EmitForScript(kMaxLegacyParticles);
    std::vector<float> cubes;
    for (const Particle& p : emitter.GetParticles())
        cubes.push_back(std::pow(Magnitude(p.position), 3.0F));
    EXPECT_LT(UniformDistance(cubes), bound);
}

// Tangent velocity (0, 0, s) pushes straight away from the centre; (s, 0, 0) circles the Y axis.
TEST_F(ParticleEmitterTests, TangentVelocityRunsAlongOrAcrossTheShell)
{
    EllipsoidParticleEmitter& emitter = MakeEmitter();
    emitter.ellipsoid = Vector3f(1, 1, 1);
    emitter.minEmitterRange = 1.0F;
    emitter.tangentVelocity = Vector3f(0, 0, 2);
    emitter.EmitForScript(50);
    for (const Particle& p : emitter.GetParticles())
        EXPECT_LT(Magnitude(p.velocity - p.position * 2.0F), 1e-4F);
    emitter.ClearParticles();
    emitter.tangentVelocity = Vector3f(2, 0, 0);
    emitter.EmitForScript(50);
    for (const Particle& p : emitter.GetParticles())
    {
        EXPECT_NEAR(p.velocity.y, 0.0F, 1e-6F);
        EXPECT_NEAR(p.velocity.x * p.position.x + p.velocity.z * p.position.z, 0.0F, 1e-4F);
    }
}

// The systematic walk visits the vertices in order and carries on at the next emission.
TEST_F(ParticleEmitterTests, SystematicMeshEmissionWalksTheVertices)
{
    const std::vector<Vector3f> vertices = { Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0),
                                             Vector3f(0, 0, 1) };
    MeshParticleEmitter& emitter = MakeEmitter<MeshParticleEmitter>();
    emitter.mesh = &MakeMesh(vertices, { 0, 1, 2, 0, 2, 3 });
    emitter.systematic = true;
    emitter.minNormalVelocity = emitter.maxNormalVelocity = 5.0F;
    emitter.EmitForScript(6);
    emitter.EmitForScript(1);
    const int expected[] = { 0, 1, 2, 3, 0, 1, 2 };
    ASSERT_EQ(emitter.GetParticleCount(), 7);
    for (int i = 0; i < 7; ++i)
    {
        EXPECT_EQ(emitter.GetParticles()[size_t(i)].position, vertices[size_t(expected[i])]) << i;
        EXPECT_EQ(emitter.GetParticles()[size_t(i)].velocity, Vector3f(0, 0, 0)) << "no normals, no normal speed";
    }
}

// Inside triangles the normals weigh in; a scaled transform scales the spawn points of a mesh emitter.
TEST_F(ParticleEmitterTests, MeshTrianglesSpawnInsideWithTheirNormals)
{
    MeshParticleEmitter& emitter = MakeEmitter<MeshParticleEmitter>();
    const Vector3f up(0, 0, 1);
    emitter.mesh =
        &MakeMesh({ Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0) }, { 0, 1, 2 }, false, { up, up, up });
    emitter.interpolateTriangles = true;
    emitter.minNormalVelocity = emitter.maxNormalVelocity = 3.0F;
    emitter.QueryComponent<Transform>()->SetLocalScale(Vector3f(2, 2, 2));
    emitter.EmitForScript(200);
    ASSERT_EQ(emitter.GetParticleCount(), 200);
    for (const Particle& p : emitter.GetParticles())
    {
        EXPECT_GE(p.position.x, 0.0F);
        EXPECT_GE(p.position.y, 0.0F);
        EXPECT_LE(p.position.x + p.position.y, 2.0F + 1e-5F);
        EXPECT_EQ(p.position.z, 0.0F);
        EXPECT_NEAR(p.velocity.z, 3.0F, 1e-5F);
    }
}

// Strips of only degenerate triangles, strips shorter than a triangle and indices past the vertices
// are not searched or trusted: the particles start at vertices instead.
TEST_F(ParticleEmitterTests, BrokenMeshesFallBackToVertices)
{
    const std::vector<Vector3f> vertices = { Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0) };
    const struct
    {
        std::vector<uint16_t> indices;
        bool strip;
    } cases[] = { { { 0, 0, 1, 1, 2, 2 }, true }, { { 0, 1 }, true }, { { 0, 1, 2 }, false } };
    for (const auto& c : cases)
    {
        MeshParticleEmitter& emitter = MakeEmitter<MeshParticleEmitter>();
        Mesh& mesh = MakeMesh(vertices, c.indices, c.strip);
        emitter.mesh = &mesh;
        emitter.interpolateTriangles = true;
        if (!c.strip)
            mesh.ResizeVertices(2, mesh.GetAvailableChannels());
        emitter.EmitForScript(50);
        for (const Particle& p : emitter.GetParticles())
            EXPECT_TRUE(p.position == vertices[0] || p.position == vertices[1] || p.position == vertices[2])
                << c.indices.size() << " indices";
        DestroyObjectImmediately(PPtr<GameObject>(m_Objects.back()));
        m_Objects.pop_back();
    }
}

// A mesh filter hands its mesh to the mesh emitter beside it, whichever came first, and again each
// time it changes; the emitter then spawns on that mesh.
TEST_F(ParticleEmitterTests, MeshFilterHandsItsMeshToTheEmitter)
{
    Mesh& first = MakeMesh({ Vector3f(1, 0, 0) }, { 0, 0, 0 });
    Mesh& second = MakeMesh({ Vector3f(0, 2, 0) }, { 0, 0, 0 });
    MeshParticleEmitter& emitter = MakeEmitter<MeshParticleEmitter>({ "MeshFilter" });
    MeshFilter& filter = *emitter.QueryComponent<MeshFilter>();
    filter.SetSharedMesh(&first);
    EXPECT_EQ(static_cast<Mesh*>(emitter.mesh), &first);
    emitter.EmitForScript(1);
    ASSERT_EQ(emitter.GetParticleCount(), 1);
    EXPECT_EQ(emitter.GetParticles()[0].position, Vector3f(1, 0, 0));
    filter.SetSharedMesh(&second);
    emitter.EmitForScript(1);
    ASSERT_EQ(emitter.GetParticleCount(), 2);
    EXPECT_EQ(emitter.GetParticles()[1].position, Vector3f(0, 2, 0)) << "follows the filter";

    GameObject& later = CreateGameObject("filter first", { "Transform", "MeshFilter" });
    m_Objects.push_back(later.GetInstanceID());
    later.QueryComponent<MeshFilter>()->SetSharedMesh(&second);
    AddComponentByName(later, "MeshParticleEmitter");
    EXPECT_EQ(static_cast<Mesh*>(later.QueryComponent<MeshParticleEmitter>()->mesh), &second)
        << "an emitter added after the filter";
}
