#pragma once
#include "math/Color.h"
#include "math/Vector3.h"
#include <cstddef>
#include <vector>

// The script-side particle record, 80 bytes, exchanged by ParticleSystem.GetParticles and
// SetParticles.
struct ParticleSystemParticle
{
    Vector3f position;
    Vector3f velocity;
    Vector3f animatedVelocity;
    Vector3f axisOfRotation;
    float rotation;
    float angularVelocity;
    float size;
    ColorRGBA32 color;
    float randomValue;
    float lifetime;
    float startLifetime;
    float emitAccumulator;
};
static_assert(sizeof(ParticleSystemParticle) == 80);

// A system's live particles as parallel arrays of one length, the length of position. The two
// optional arrays, once enabled, stay and follow every resize. Owned by one system; its update job
// is the only writer while jobs run.
struct ParticleArrays
{
    std::vector<Vector3f> position;
    std::vector<Vector3f> velocity;
    std::vector<Vector3f> animatedVelocity;
    std::vector<Vector3f> axisOfRotation;
    std::vector<float> rotation;
    std::vector<float> angularVelocity;
    std::vector<float> size;
    std::vector<ColorRGBA32> color;
    std::vector<float> randomValue;
    std::vector<float> lifetime;
    std::vector<float> startLifetime;
    std::vector<float> emitAccumulator;
    bool usesAxisOfRotation = false;
    bool usesEmitAccumulator = false;

    size_t count() const { return position.size(); }
    void resize(size_t n);
    // Fills the new array with (0, 1, 0) and emitAccumulator with 0.
    void SetUsesAxisOfRotation();
    void SetUsesEmitAccumulator();

    void CopyToRecords(ParticleSystemParticle* out, size_t n) const;
    void CopyFromRecords(const ParticleSystemParticle* in, size_t n);
    void element_swap(size_t a, size_t b);
    // Particle b over particle a.
    void element_assign(size_t a, size_t b);
    // Appends every particle of other; optional arrays this storage lacks are dropped.
    void AppendFrom(const ParticleArrays& other);
};
