// Arbitrary bytes as the stored forms of a legacy particle group: the first byte picks the emitter
// kind, and the rest is read as the emitter, its animator, its world collider and its renderer in
// turn. Whatever loads is emitted, stepped over a floor, bounded and written back. No input may
// crash, hang or read outside a buffer.
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Filters/Particles/ParticleAnimator.h"
#include "Runtime/Filters/Particles/ParticleEmitter.h"
#include "Runtime/Filters/Particles/ParticleRenderer.h"
#include "Runtime/Filters/Particles/WorldParticleCollider.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Serialize/MemoryCacher.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/TestSupport/ObjectModel/ObjectModelStartup.h"
#include <cstdio>

namespace
{
    // The components stay on their game object: the forms carry no links.
    constexpr uint32_t kFlags = kTransferFromFile | kTransferSkipObjectLinks;

    // Reads the object from the bytes at offset on and returns where its form ended.
    size_t Read(Object& object, dynamic_array<uint8_t>& bytes, size_t offset)
    {
        MemoryCacheReader reader(bytes);
        BinaryReadTransfer transfer(kFlags);
        transfer.SetupRead(reader, offset, bytes.size() - offset);
        object.VirtualRedirectTransfer(transfer);
        return std::min(bytes.size(), transfer.EndRead());
    }

    void Write(Object& object)
    {
        dynamic_array<uint8_t> written;
        MemoryCacheWriter writer(written);
        BinaryWriteTransfer transfer(kFlags);
        transfer.SetupWrite(writer);
        object.VirtualRedirectTransfer(transfer);
        transfer.CompleteWriting();
    }
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    if (!std::freopen("/dev/null", "w", stdout))
        return 1;
    StartObjectModel();
    TimeManager* time = ProduceTyped<TimeManager>();
    time->Reset();
    SetManagerInContext(ManagerContext::kTimeManager, time);
    time->AdvanceTo(0.02);
    PhysicsManager* physics = ProduceTyped<PhysicsManager>();
    SetManagerInContext(ManagerContext::kPhysicsManager, physics);
    physics->AwakeAfterLoad(kAwakeDefault);
    GameObject& floor = CreateGameObject("floor", { "Transform", "BoxCollider" });
    floor.QueryComponent<BoxCollider>()->SetSize(Vector3f(100, 1, 100));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    dynamic_array<uint8_t> bytes;
    bytes.resize_uninitialized(size - 1);
    std::copy(data + 1, data + size, bytes.begin());
    const char* kind = (data[0] & 1) != 0 ? "MeshParticleEmitter" : "EllipsoidParticleEmitter";
    GameObject& gameObject = CreateGameObject("fuzzed", { "Transform", kind, "ParticleAnimator",
                                                          "WorldParticleCollider", "ParticleRenderer" });
    ParticleEmitter& emitter = *gameObject.QueryComponent<ParticleEmitter>();
    ParticleAnimator& animator = *gameObject.QueryComponent<ParticleAnimator>();
    WorldParticleCollider& collider = *gameObject.QueryComponent<WorldParticleCollider>();
    ParticleRenderer& renderer = *gameObject.QueryComponent<ParticleRenderer>();
    size_t offset = 0;
    for (Object* object : { static_cast<Object*>(&emitter), static_cast<Object*>(&animator),
                            static_cast<Object*>(&collider), static_cast<Object*>(&renderer) })
        offset = Read(*object, bytes, offset);
    renderer.CheckConsistency();
    emitter.AwakeAfterLoad(kAwakeDidLoadFromDisk);
    renderer.AwakeAfterLoad(kAwakeDidLoadFromDisk);
    // Ten frames, a burst from a script and a few more, each with the renderer's bounds.
    for (int frame = 0; frame < 14; ++frame)
    {
        if (frame == 10)
            emitter.EmitForScript(int(data[0]) * 8);
        emitter.UpdateParticleEmitter(0.02F);
        renderer.UpdateTransformInfo();
    }
    for (Object* object : { static_cast<Object*>(&emitter), static_cast<Object*>(&animator),
                            static_cast<Object*>(&collider), static_cast<Object*>(&renderer) })
        Write(*object);
    DestroyObjectImmediately(&gameObject);
    return 0;
}
