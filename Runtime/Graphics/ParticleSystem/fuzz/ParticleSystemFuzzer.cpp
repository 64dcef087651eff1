// Arbitrary bytes as a particle system's stored form, read into a fresh system on a game object;
// whatever loads is then played, simulated, stepped, drawn into quads and written back. The first
// byte also wires the sub-emitter slots to a second system or back to the fuzzed one (its top bit
// switches the module on). No input may
// crash, hang or read outside a buffer.
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Graphics/ParticleSystem/ParticleQuads.h"
#include "Runtime/Graphics/ParticleSystem/ParticleSystem.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Serialize/MemoryCacher.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/TestSupport/ObjectModel/ObjectModelStartup.h"
#include "Runtime/Threads/JobScheduler.h"
#include <algorithm>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Refused times are reported on the console, which would only slow the search.
    if (!std::freopen("/dev/null", "w", stdout))
        return 1;
    StartObjectModel();
    TimeManager* time = ProduceTyped<TimeManager>();
    time->Reset();
    SetManagerInContext(ManagerContext::kTimeManager, time);
    CreateJobScheduler();
    // Its workers end before the leak check, or their stacks would count as leaked.
    std::atexit(DestroyJobScheduler);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    dynamic_array<uint8_t> bytes;
    bytes.resize_uninitialized(size);
    std::copy(data, data + size, bytes.begin());
    GameObject& gameObject = CreateGameObject("fuzzed", { "Transform", "ParticleSystem" });
    ParticleSystem& system = *gameObject.QueryComponent<ParticleSystem>();
    {
        MemoryCacheReader reader(bytes);
        // Without the links, or the bytes would name the component's game object too and the system
        // would never update.
        BinaryReadTransfer transfer(kTransferFromFile | kTransferSkipObjectLinks);
        transfer.SetupRead(reader, 0, bytes.size());
        system.VirtualRedirectTransfer(transfer);
    }
    // A million particles stepped for a second under the sanitizers outlasts an input's time limit;
    // the load's own cap is the tests' to check.
    system.m_Initial.maxNumParticles = std::min(system.m_Initial.maxNumParticles, 20000);
    // The stored slots name objects of no file here; the first byte points them at real systems.
    GameObject& subObject = CreateGameObject("fuzzed sub", { "Transform", "ParticleSystem" });
    ParticleSystem& sub = *subObject.QueryComponent<ParticleSystem>();
    sub.m_Emission.m_BurstCount = 1;
    sub.m_Emission.burstTimes[0] = 0.0F;
    sub.m_Emission.burstCounts[0] = 4;
    const uint8_t wiring = size > 0 ? data[0] : 0;
    for (int slot = 0; slot < SubModule::kSlotCount; ++slot)
    {
        if (wiring & (1 << slot))
            system.m_Sub.subEmitters[slot] = &sub;
        else if (wiring & (8 << slot))
            system.m_Sub.subEmitters[slot] = &system;
    }
    if (wiring & 128)
        system.m_Sub.enabled = true;
    if (wiring & 64)
    {
        sub.m_Sub.enabled = true;
        sub.m_Sub.subEmitters[SubModule::kDeath] = &system;
    }
    system.AwakeAfterLoad(kAwakeDidLoadFromDisk);
    sub.AwakeAfterLoad(kAwakeDidLoadFromDisk);
    system.Play();
    system.Simulate(0.5F);
    system.Play();
    for (int frame = 0; frame < 3; ++frame)
        ParticleSystem::UpdateAll(ParticleSystem::GetActiveSystems(), 0.05F, false, GetJobScheduler());

    ParticleRenderValues values;
    system.ComputeRenderValues(system.GetParticleArrays(), values);
    ParticleRenderParams params;
    params.view = Matrix4x4f::identity;
    params.world = Matrix4x4f::identity;
    params.columns = system.GetState().uvTilesX;
    params.rows = system.GetState().uvTilesY;
    const int count = system.GetParticleCount();
    std::vector<ParticleVertex> quads(size_t(count) * 4);
    for (int mode = kRenderBillboard; mode <= kRenderVerticalBillboard; ++mode)
    {
        params.renderMode = mode;
        ParticleQuadJob job { &params, &system.GetParticleArrays(), &values, 0, count, quads.data() };
        GenerateParticleQuads(&job);
    }

    dynamic_array<uint8_t> written;
    {
        MemoryCacheWriter writer(written);
        BinaryWriteTransfer transfer(kTransferFromFile | kTransferSkipObjectLinks);
        transfer.SetupWrite(writer);
        system.VirtualRedirectTransfer(transfer);
        transfer.CompleteWriting();
    }
    DestroyObjectImmediately(&gameObject);
    DestroyObjectImmediately(&subObject);
    return 0;
}
