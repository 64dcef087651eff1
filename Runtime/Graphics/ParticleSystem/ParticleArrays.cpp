/*
 * Keeps a system's particle arrays in step, so that one index names the same particle in each
 * array in use. Resizing, swapping and overwriting therefore touch the arrays together, and the
 * two optional ones only when their flags are set. Conversion to and from the script-side records
 * goes field by field and fills in defaults for optional data that is not stored. A new
 * per-particle field has to be added to these methods as well.
 */
#include "Runtime/Graphics/ParticleSystem/ParticleArrays.h"
#include <utility>

void ParticleArrays::resize(size_t n)
{
    position.resize(n);
    velocity.resize(n);
    animatedVelocity.resize(n);
    rotation.resize(n);
    angularVelocity.resize(n);
    size.resize(n);
    color.resize(n);
    randomValue.resize(n);
    lifetime.resize(n);
    startLifetime.resize(n);
    // The fill value reaches only the elements added by growth; existing axes are kept. While the
    // flag is off the array stays as it is, and SetUsesAxisOfRotation sizes it later.
    if (usesAxisOfRotation)
        axisOfRotation.resize(n, Vector3f(0, 1, 0));
    if (usesEmitAccumulator)
        emitAccumulator.resize(n, 0.0F);
}

void ParticleArrays::SetUsesAxisOfRotation()
{
    // A repeated call must not reach the assign below, which would reset the axes of live
    // particles.
    if (usesAxisOfRotation)
        return;
    usesAxisOfRotation = true;
    axisOfRotation.assign(count(), Vector3f(0, 1, 0));
}

void ParticleArrays::SetUsesEmitAccumulator()
{
    if (usesEmitAccumulator)
        return;
    usesEmitAccumulator = true;
    emitAccumulator.assign(count(), 0.0F);
}

// Requires n to be at most count() and out to have room for n records; neither is checked here.
void ParticleArrays::CopyToRecords(ParticleSystemParticle* out, size_t n) const
{
    for (size_t i = 0; i < n; ++i)
    {
        ParticleSystemParticle& p = out[i];
        p.position = position[i];
        p.velocity = velocity[i];
        p.animatedVelocity = animatedVelocity[i];
        p.axisOfRotation = usesAxisOfRotation ? axisOfRotation[i] : Vector3f(0, 1, 0);
        p.rotation = rotation[i];
        p.angularVelocity = angularVelocity[i];
        p.size = size[i];
        p.color = color[i];
        p.randomValue = randomValue[i];
        p.lifetime = lifetime[i];
        p.startLifetime = startLifetime[i];
        p.emitAccumulator = usesEmitAccumulator ? emitAccumulator[i] : 0.0F;
    }
}

// Overwrites the first n particles without changing the count, so the arrays must already hold at
// least n. A record's axis or accumulator is ignored while its array is off.
void ParticleArrays::CopyFromRecords(const ParticleSystemParticle* in, size_t n)
{
    for (size_t i = 0; i < n; ++i)
    {
        const ParticleSystemParticle& p = in[i];
        position[i] = p.position;
        velocity[i] = p.velocity;
        animatedVelocity[i] = p.animatedVelocity;
        if (usesAxisOfRotation)
            axisOfRotation[i] = p.axisOfRotation;
        rotation[i] = p.rotation;
        angularVelocity[i] = p.angularVelocity;
        size[i] = p.size;
        color[i] = p.color;
        randomValue[i] = p.randomValue;
        lifetime[i] = p.lifetime;
        startLifetime[i] = p.startLifetime;
        if (usesEmitAccumulator)
            emitAccumulator[i] = p.emitAccumulator;
    }
}

void ParticleArrays::element_swap(size_t a, size_t b)
{
    std::swap(position[a], position[b]);
    std::swap(velocity[a], velocity[b]);
    std::swap(animatedVelocity[a], animatedVelocity[b]);
    std::swap(rotation[a], rotation[b]);
    std::swap(angularVelocity[a], angularVelocity[b]);
    std::swap(size[a], size[b]);
    std::swap(color[a], color[b]);
    std::swap(randomValue[a], randomValue[b]);
    std::swap(lifetime[a], lifetime[b]);
    std::swap(startLifetime[a], startLifetime[b]);
    if (usesAxisOfRotation)
        std::swap(axisOfRotation[a], axisOfRotation[b]);
    if (usesEmitAccumulator)
        std::swap(emitAccumulator[a], emitAccumulator[b]);
}

// Particle b stays in place and the count does not change. To remove particle a, a caller can copy
// the last particle over it and then shrink by one.
void ParticleArrays::element_assign(size_t a, size_t b)
{
    position[a] = position[b];
    velocity[a] = velocity[b];
    animatedVelocity[a] = animatedVelocity[b];
    rotation[a] = rotation[b];
    angularVelocity[a] = angularVelocity[b];
    size[a] = size[b];
    color[a] = color[b];
    randomValue[a] = randomValue[b];
    lifetime[a] = lifetime[b];
    startLifetime[a] = startLifetime[b];
    if (usesAxisOfRotation)
        axisOfRotation[a] = axisOfRotation[b];
    if (usesEmitAccumulator)
        emitAccumulator[a] = emitAccumulator[b];
}

void ParticleArrays::AppendFrom(const ParticleArrays& other)
{
    // Both counts are read before the resize, so first still marks the old end: with 10 particles
    // here and 4 in other, the new ones take indices 10 to 13.
    const size_t first = count();
    const size_t n = other.count();
    resize(first + n);
    for (size_t i = 0; i < n; ++i)
    {
        position[first + i] = other.position[i];
        velocity[first + i] = other.velocity[i];
        animatedVelocity[first + i] = other.animatedVelocity[i];
        rotation[first + i] = other.rotation[i];
        angularVelocity[first + i] = other.angularVelocity[i];
        size[first + i] = other.size[i];
        color[first + i] = other.color[i];
        randomValue[first + i] = other.randomValue[i];
        lifetime[first + i] = other.lifetime[i];
        startLifetime[first + i] = other.startLifetime[i];
        // When other keeps no axes, the new particles retain the (0, 1, 0) that resize gave them.
        if (usesAxisOfRotation && other.usesAxisOfRotation)
            axisOfRotation[first + i] = other.axisOfRotation[i];
    }
}
