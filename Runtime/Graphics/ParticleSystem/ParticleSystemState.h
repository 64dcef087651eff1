#pragma once
#include "math/Matrix4x4.h"
#include "math/Vector3.h"
#include <cstdint>

// Stored settings beyond these load as these: a day of duration, delay or lifetime, a hundred
// times the playback speed.
constexpr float kMaxStoredParticleSeconds = 86400.0F;
constexpr float kMaxParticlePlaybackSpeed = 100.0F;

// The top-level serialized settings of a particle system.
struct ParticleSystemSettings
{
    float lengthInSec = 5.0F;
    float startDelay = 0.0F;
    float speed = 1.0F;
    uint32_t randomSeed = 0;
    bool looping = true;
    bool prewarm = false;
    bool playOnAwake = true;
    bool moveWithTransform = true;

    void Clamp();
};

// Emission carried between steps: the spacing of the last count's rate particles and its fraction.
struct EmissionAccumulator
{
    float spacing = 0.0F;
    float fraction = 0.0F;
};

// A system's runtime state; never serialized. Its update job writes it, nothing else does meanwhile.
struct ParticleSystemState
{
    float accumulatedTime = 0.0F;
    float delayRemaining = 0.0F;
    bool playing = false;
    bool stopped = true;
    bool stopEmitting = false;
    bool emitByDistance = false;
    // Another system's sub-emitter: it emits only what its parent hands it, and Play passes it by.
    bool isSubEmitter = false;
    int pendingEmitCount = 0;
    Matrix4x4f localToWorld = Matrix4x4f::identity;
    Matrix4x4f worldToLocal = Matrix4x4f::identity;
    Vector3f emitterVelocity = Vector3f(0, 0, 0);
    Vector3f emitterScale = Vector3f(1, 1, 1);
    Vector3f gravity = Vector3f(0, -9.81F, 0);
    Vector3f boundsMin = Vector3f(0, 0, 0);
    Vector3f boundsMax = Vector3f(0, 0, 0);
    float time = 0.0F;
    Vector3f previousPosition = Vector3f(0, 0, 0);
    int stepsRemaining = 0;
    float maxSize = 1.0F;
    int uvTilesX = 1;
    int uvTilesY = 1;
    int sortMode = 0;
    EmissionAccumulator emission;
};
