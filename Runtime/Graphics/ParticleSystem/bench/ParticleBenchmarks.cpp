#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Graphics/ParticleSystem/ParticleQuads.h"
#include "Runtime/Graphics/ParticleSystem/ParticleSorting.h"
#include "Runtime/Graphics/ParticleSystem/ParticleSystem.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/TestSupport/ObjectModel/ObjectModelStartup.h"
#include "Runtime/Threads/JobScheduler.h"
#include "Runtime/Threads/ProcessorCount.h"
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstring>
#include <ctime>
#include <memory>
#include <vector>

// The particle system against what a user would write by hand for the same work:
// - one system of 10,000 particles with four modules (initial with gravity, velocity, force, clamp
//   velocity) stepped at 1/60 s, against a plain loop over the same arrays (p += v dt, life -= dt);
// - 64 systems of 2,000 on the job scheduler against the same on one thread;
// - quads of 20,000 billboards against a memcpy of their 208 bytes each, and the distance sort
//   against std::sort of the keys alone.
// Each engine benchmark prints its ratio to the reference run just before it (x_reference).
namespace
{
    const int kParticles = 10000;
    const float kFrame = 1.0F / 60.0F;
    double s_Reference = 0.0;

    void Setup()
    {
        StartObjectModelOnce();
        CreateJobScheduler();
        if (GetManagerPtrFromContext(ManagerContext::kTimeManager) == nullptr)
        {
            TimeManager* time = ProduceTyped<TimeManager>();
            time->Reset();
            SetManagerInContext(ManagerContext::kTimeManager, time);
        }
    }

    ParticleSystemParticle Particle(int i)
    {
        ParticleSystemParticle p {};
        p.position = Vector3f(float(i % 100), float(i / 100), 0.0F);
        p.velocity = Vector3f(0.1F, 1.0F, 0.01F * float(i % 7));
        p.size = 0.5F;
        p.color = ColorRGBA32(255, 255, 255, 255);
        p.randomValue = float(i % 1000) / 1000.0F;
        // Long enough that none dies while the benchmark runs.
        p.lifetime = p.startLifetime = 1.0e6F;
        return p;
    }

    ParticleSystem& MakeSystem(int particles)
    {
        GameObject& gameObject = CreateGameObject("bench", { "Transform", "ParticleSystem" });
        ParticleSystem& system = *gameObject.QueryComponent<ParticleSystem>();
        system.m_Emission.enabled = false;
        system.m_Initial.maxNumParticles = particles;
        system.m_Initial.gravityModifier = 1.0F;
        system.m_Velocity.enabled = true;
        system.m_Velocity.x.SetScalar(0.2F);
        system.m_Force.enabled = true;
        system.m_Force.y.SetScalar(0.5F);
        system.m_ClampVelocity.enabled = true;
        system.m_ClampVelocity.magnitude.SetScalar(50.0F);
        system.Play();
        std::vector<ParticleSystemParticle> records;
        for (int i = 0; i < particles; ++i)
            records.push_back(Particle(i));
        system.SetParticles(records.data(), particles);
        return system;
    }

    double Seconds(bool wall)
    {
        timespec now;
        // CPU time of this thread where one thread works: waiting for a shared core is not the work's.
        clock_gettime(wall ? CLOCK_MONOTONIC : CLOCK_THREAD_CPUTIME_ID, &now);
        return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
    }

    // Runs the body once an iteration and reports ns per item, and for an engine run its ratio to the
    // reference that ran just before it.
    template<class Body>
    void Run(benchmark::State& state, int items, bool reference, bool wall, Body&& body)
    {
        const double start = Seconds(wall);
        for (auto _ : state)
            body();
        const double perItem = (Seconds(wall) - start) * 1e9 / double(state.iterations()) / double(items);
        state.counters["ns_per_item"] = perItem;
        if (reference)
            s_Reference = perItem;
        else if (s_Reference > 0.0)
            state.counters["x_reference"] = perItem / s_Reference;
        state.SetItemsProcessed(state.iterations() * items);
    }

    void PlainStep(benchmark::State& state)
    {
        std::vector<Vector3f> p(kParticles), v(kParticles, Vector3f(0.1F, 1.0F, 0.0F));
        std::vector<float> life(kParticles, 1.0e6F);
        Run(state, kParticles, true, false, [&] {
            for (int i = 0; i < kParticles; ++i)
            {
                p[size_t(i)] += v[size_t(i)] * kFrame;
                life[size_t(i)] -= kFrame;
            }
            benchmark::DoNotOptimize(p.data());
            benchmark::DoNotOptimize(life.data());
        });
    }

    void SystemStep(benchmark::State& state)
    {
        Setup();
        ParticleSystem& system = MakeSystem(kParticles);
        ParticleSystem::SystemList& active = ParticleSystem::GetActiveSystems();
        JobScheduler alone(0);
        Run(state, kParticles, false, false, [&] { ParticleSystem::UpdateAll(active, kFrame, false, alone); });
        DestroyObjectImmediately(&system.GetGameObject());
    }

    void ManySystems(benchmark::State& state, int workers)
    {
        Setup();
        std::vector<ParticleSystem*> systems;
        for (int k = 0; k < 64; ++k)
            systems.push_back(&MakeSystem(2000));
        JobScheduler scheduler(workers);
        Run(state, 64 * 2000, workers == 0, true,
            [&] { ParticleSystem::UpdateAll(ParticleSystem::GetActiveSystems(), kFrame, false, scheduler); });
        state.counters["workers"] = workers;
        for (ParticleSystem* system : systems)
            DestroyObjectImmediately(&system->GetGameObject());
    }

    struct QuadData
    {
        ParticleArrays particles;
        ParticleRenderValues values;
        ParticleRenderParams params;
        std::vector<ParticleVertex> out;
        QuadData()
        {
            const int n = 20000;
            particles.resize(n);
            for (int i = 0; i < n; ++i)
            {
                particles.position[size_t(i)] =
                    Vector3f(float(i % 200) * 0.1F, float(i / 200) * 0.1F, 5.0F + float(i % 13));
                particles.rotation[size_t(i)] = float(i) * 0.01F;
            }
            values.color.assign(size_t(n), ColorRGBA32(255, 200, 100, 255));
            values.size.assign(size_t(n), 0.3F);
            params.view = Matrix4x4f::identity;
            params.world = Matrix4x4f::identity;
            params.farViewWidth = 100.0F;
            params.farClip = 100.0F;
            out.resize(size_t(n) * 4);
        }
    };

    void QuadsMemcpy(benchmark::State& state)
    {
        QuadData data;
        std::vector<ParticleVertex> source(data.out.size());
        Run(state, 20000, true, false, [&] {
            std::memcpy(data.out.data(), source.data(), source.size() * sizeof(ParticleVertex));
            benchmark::DoNotOptimize(data.out.data());
        });
    }

    void QuadsGenerate(benchmark::State& state)
    {
        QuadData data;
        ParticleQuadJob job { &data.params, &data.particles, &data.values, 0, 20000, data.out.data() };
        Run(state, 20000, false, false, [&] {
            GenerateParticleQuads(&job);
            benchmark::DoNotOptimize(data.out.data());
        });
    }

    // Both sorts face the order the other direction left, so neither sorts sorted input.
    void SortKeysOnly(benchmark::State& state)
    {
        QuadData data;
        std::vector<int32_t> keys(20000);
        float sign = 1.0F;
        Run(state, 20000, true, false, [&] {
            for (size_t i = 0; i < keys.size(); ++i)
                keys[i] = int32_t(sign * data.particles.position[i].z * 40000.0F);
            std::sort(keys.begin(), keys.end());
            sign = -sign;
            benchmark::DoNotOptimize(keys.data());
        });
    }

    void SortParticlesByDistance(benchmark::State& state)
    {
        QuadData data;
        Matrix4x4f flip = Matrix4x4f::identity;
        flip.Get(2, 2) = -1.0F;
        bool flipped = false;
        Run(state, 20000, false, false, [&] {
            SortParticles(flipped ? flip : Matrix4x4f::identity, data.particles, kSortByDistance);
            flipped = !flipped;
            benchmark::DoNotOptimize(data.particles.position.data());
        });
    }
}

BENCHMARK(PlainStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(SystemStep)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ManySystems, one_thread, 0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(ManySystems, workers, JobScheduler::WorkerCountForProcessors(QueryProcessorCount()))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(QuadsMemcpy)->Unit(benchmark::kMicrosecond);
BENCHMARK(QuadsGenerate)->Unit(benchmark::kMicrosecond);
BENCHMARK(SortKeysOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(SortParticlesByDistance)->Unit(benchmark::kMicrosecond);
