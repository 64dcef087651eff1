/*
 * Hands a script's particle array to the particle system as a pointer to its first record and a
 * count, with no copy made in between.
 */
#include "Runtime/ExportGenerated/iPhonePlayer-armv7/ParticleSystemBindings.h"
#include "Runtime/Graphics/ParticleSystem/ParticleSystem.h"
#include "Runtime/Mono/ScriptingStrings.h"

namespace
{
    ParticleSystemParticle* Records(MonoObject* particles)
    {
        return particles != nullptr
                   ? mono_array_addr(reinterpret_cast<MonoArray*>(particles), ParticleSystemParticle, 0)
                   : nullptr;
    }
}

int GetParticlesForScript(ParticleSystem& system, MonoObject* particles)
{
    const int length = ManagedArrayLengthOrZero(reinterpret_cast<MonoArray*>(particles));
    return system.GetParticles(Records(particles), length);
}

void SetParticlesForScript(ParticleSystem& system, MonoObject* particles, int size)
{
    // For an array of 10, a size of 4 sets 4 particles, while -1 or 12 sets all 10.
    const int length = ManagedArrayLengthOrZero(reinterpret_cast<MonoArray*>(particles));
    system.SetParticles(Records(particles), size >= 0 && size <= length ? size : length);
}
