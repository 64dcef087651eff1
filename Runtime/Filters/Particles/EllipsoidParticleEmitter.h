#pragma once
#include "Runtime/Filters/Particles/ParticleEmitter.h"

// A legacy emitter that starts particles inside an ellipsoid shell around itself, optionally with
// a velocity tangential to the shell. All ellipsoid emitters share one generator (seed 3).
class EllipsoidParticleEmitter : public ParticleEmitter
{
    REGISTER_DERIVED_CLASS(EllipsoidParticleEmitter, ParticleEmitter, kEllipsoidParticleEmitterClassID)
    DECLARE_OBJECT_SERIALIZE()
public:
    EllipsoidParticleEmitter(MemoryLabel memoryLabel, ObjectCreationMode mode);
    static RandomGenerator& GetRandom();

    // Radii along the emitter's axes.
    Vector3f ellipsoid = Vector3f(1, 1, 1);
    // The inner radius as a fraction: 0 fills the ellipsoid, 1 keeps to its surface.
    float minEmitterRange = 0.0F;

protected:
    ~EllipsoidParticleEmitter() override;
    void SetupParticles(ParticleArray& particles, const Offsets& offsets, size_t first) override;
};
