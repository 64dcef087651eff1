#pragma once
#include "math/AABB.h"
#include "math/Color.h"
#include "math/Vector3.h"
#include <vector>

// The legacy particle components' shared records: the particle the emitter owns and its animator,
// collider and renderer change or draw, and the per-emitter bounds and limits it hands them.

// An emitter holds at most this many particles.
constexpr int kMaxLegacyParticles = 16250;

// Positions and velocities are world values for a world-space emitter, else in its local space;
// rotations are radians. The particle dies when its energy drops to 0 or below.
struct Particle
{
    Vector3f position;
    Vector3f velocity;
    float size;
    float rotation;
    float angularVelocity;
    float energy;
    float startEnergy;
    ColorRGBA32 color;
};

typedef std::vector<Particle> ParticleArray;

// The last particle moves into slot i, so order is not stable; a loop re-examines slot i.
inline void RemoveParticle(ParticleArray& particles, size_t i)
{
    particles[i] = particles.back();
    particles.pop_back();
}

inline MinMaxAABB EmptyParticleBounds() { return MinMaxAABB(Vector3f::infinityVec, -Vector3f::infinityVec); }

struct ParticleInfo
{
    MinMaxAABB aabb = EmptyParticleBounds();
    float maxEmitterParticleSize = 0.0F;
    // The largest size a particle may reach this frame, after the animator's growth.
    float maxParticleSize = 0.0F;
    float maxEnergy = 0.0F;
    bool useWorldSpace = false;
    bool hadEverEmitOn = false;
    bool isEmitOn = false;
};

// One particle as scripts read and write it, 60 bytes: rotations in degrees, the colour in floats.
struct ScriptParticle
{
    Vector3f position;
    Vector3f velocity;
    float size;
    float rotation;
    float angularVelocity;
    float energy;
    float startEnergy;
    ColorRGBAf color;
};
static_assert(sizeof(ScriptParticle) == 60);

// One explicit emission from a script, 56 bytes: rotations in degrees.
struct EmitParticleArguments
{
    Vector3f position;
    Vector3f velocity;
    float size;
    float energy;
    ColorRGBAf color;
    float rotation;
    float angularVelocity;
};
static_assert(sizeof(EmitParticleArguments) == 56);

// Degrees to the radians the particles keep (value / 360 times 2 pi), and back (times 0.5 / pi times 360).
inline float LegacyDegreesToRadians(float degrees) { return degrees / 360.0F * (2.0F * 3.1415927F); }
inline float LegacyRadiansToDegrees(float radians) { return radians * (0.5F / 3.1415927F) * 360.0F; }
