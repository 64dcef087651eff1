#pragma once
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Graphics/ParticleSystem/ParticleSystemModules.h"

class ParticleSystem;

// Lets a system's particles spawn particles in up to three other systems: while they live (birth),
// when they die (death) and when they hit a collision plane (collision). Those systems then emit
// only what their parent hands them.
struct SubModule : ParticleSystemModuleOf<SubModule, "SubModule">
{
    enum Slot
    {
        kBirth = 0,
        kDeath = 1,
        kCollision = 2,
        kSlotCount = 3,
    };

    PPtr<ParticleSystem> subEmitters[kSlotCount];

    template<class TransferFunction>
    void TransferFields(TransferFunction& transfer)
    {
        transfer.Transfer(subEmitters[kBirth], "subEmitterBirth");
        transfer.Transfer(subEmitters[kDeath], "subEmitterDeath");
        transfer.Transfer(subEmitters[kCollision], "subEmitterCollision");
    }
};

// One emission a parent's update job queues for a sub-emitter; the main thread delivers it after
// every job has ended.
struct SubEmitterRequest
{
    float spacing;
    float fraction;
    Vector3f position; // world space
    Vector3f velocity; // world space, the animated velocity included
    int slot;
    int count;
    int rateCount;
    float dt;
    float t; // start of the emitting interval in the sub-emitter's cycle
    float age; // time since it was queued, grown by the parent's later steps of the frame
};
