#pragma once
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Filters/Particles/Particle.h"
#include "math/Random.h"

// The legacy emitter's optional sibling that makes its particles live: each frame, called by the
// emitter, it ages them and removes the dead, blends their colour through five colours over their
// life, applies force, random force, damping and a turn of the velocity about an axis, moves, grows
// and spins them, and rebuilds the bounds. With autodestruct it destroys its game object once its
// particles are gone. Main thread.
class ParticleAnimator : public Ziruz::Component
{
    REGISTER_DERIVED_CLASS(ParticleAnimator, Ziruz::Component, kParticleAnimatorClassID)
    DECLARE_OBJECT_SERIALIZE()
public:
    enum Autodestruct
    {
        kAutodestructOff = 0,
        kAutodestructOn = 1,
        // On, and particles have existed.
        kAutodestructArmed = 2,
    };
    static constexpr int kColorCount = 5;

    ParticleAnimator(MemoryLabel memoryLabel, ObjectCreationMode mode);

    // The random force's generator (seed 2), shared by all animators.
    static RandomGenerator& GetRandom();

    void UpdateAnimator(ParticleArray& particles, ParticleInfo& info, float dt);
    bool IsAutodestructDue(const ParticleInfo& info) const;

    void GetColorAnimation(ColorRGBAf out[kColorCount]) const;
    void SetColorAnimation(const ColorRGBAf colors[kColorCount]);
    bool GetAutodestruct() const { return m_Autodestruct != kAutodestructOff; }
    void SetAutodestruct(bool on) { m_Autodestruct = on ? kAutodestructOn : kAutodestructOff; }

    // Settings, stored as given.
    Vector3f worldRotationAxis = Vector3f(0, 0, 0); // radians per second
    Vector3f localRotationAxis = Vector3f(0, 0, 0);
    Vector3f rndForce = Vector3f(0, 0, 0);
    Vector3f force = Vector3f(0, 0, 0);
    float damping = 1.0F;
    float sizeGrow = 0.0F;
    ColorRGBA32 colorAnimation[kColorCount];
    bool doesAnimateColor = true;
    bool stopSimulation = false;

protected:
    ~ParticleAnimator() override;

private:
    void UpdateParticles(ParticleArray& particles, ParticleInfo& info, float dt);

    int m_Autodestruct = kAutodestructOff;
};
