#pragma once
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Serialize/BitField.h"

class ParticleEmitter;

// The legacy emitter's optional sibling that bounces its particles off the physics colliders of
// chosen layers: each frame, after the animator, one ray along each moving particle's last step; a
// hit puts the particle back at the hit point with its velocity reflected and scaled, takes energy
// and kills it when too slow or spent, and can tell both game objects by "OnParticleCollision".
// Main thread.
class WorldParticleCollider : public Ziruz::Component
{
    REGISTER_DERIVED_CLASS(WorldParticleCollider, Ziruz::Component, kWorldParticleColliderClassID)
    DECLARE_OBJECT_SERIALIZE()
public:
    WorldParticleCollider(MemoryLabel memoryLabel, ObjectCreationMode mode);
    void Reset() override;

    // The messages may destroy anything, the emitter and this collider included: the walk stops
    // when either is gone.
    void UpdateCollider(ParticleEmitter& emitter, float dt);

    float minKillVelocity = 0.0F;
    float bounceFactor = 0.5F;
    float collisionEnergyLoss = 0.0F;
    BitField collidesWith;
    bool sendCollisionMessage = false;

protected:
    ~WorldParticleCollider() override;
};
