/*
 * Bounces particles that ran into a collider, doing the maths in world space whichever space the
 * emitter keeps them in. UpdateCollider walks the emitter's own array: a particle whose ray misses
 * is left untouched, and one that hits is written back, then removed or added to the emitter's
 * bounds. With messages on, scripts run in the middle of that walk, so objects are tracked by
 * instance ID and the array is fetched again for each particle.
 */
#include "Runtime/Filters/Particles/WorldParticleCollider.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Dynamics/Collider.h"
#include "Runtime/Dynamics/PhysicsQueries.h"
#include "Runtime/Filters/Particles/ParticleEmitter.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include <cmath>

namespace
{
    // A reference cannot tell that its object was destroyed, so the ID is looked up afresh.
    bool IsAlive(int instanceID) { return FindLoadedObjectByInstanceID(instanceID) != nullptr; }

    void Send(GameObject* receiver, GameObject* other)
    {
        if (receiver == nullptr || other == nullptr)
            return;
        MessageData data = MessageData::Pointer(kMessageGameObject, other);
        receiver->SendMessageAny(kParticleCollisionEvent, data);
    }
}

IMPLEMENT_CLASS(WorldParticleCollider)
IMPLEMENT_OBJECT_SERIALIZE(WorldParticleCollider)

WorldParticleCollider::WorldParticleCollider(MemoryLabel memoryLabel, ObjectCreationMode mode)
    : Component(memoryLabel, mode)
{
    collidesWith.m_Bits = 0xFFFFFFFFU;
}

WorldParticleCollider::~WorldParticleCollider() = default;

template<class TransferFunction>
void WorldParticleCollider::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(bounceFactor, "m_BounceFactor");
    transfer.Transfer(collisionEnergyLoss, "m_CollisionEnergyLoss");
    transfer.Transfer(collidesWith, "m_CollidesWith");
    transfer.Transfer(sendCollisionMessage, "m_SendCollisionMessage");
    transfer.Align();
    transfer.Transfer(minKillVelocity, "m_MinKillVelocity");
}

void WorldParticleCollider::Reset()
{
    Super::Reset();
    minKillVelocity = 0.0F;
    bounceFactor = 0.5F;
    collisionEnergyLoss = 0.0F;
    collidesWith.m_Bits = 0xFFFFFFFFU;
    sendCollisionMessage = false;
}

void WorldParticleCollider::UpdateCollider(ParticleEmitter& emitter, float dt)
{
    const int emitterID = emitter.GetInstanceID();
    const int selfID = GetInstanceID();
    const bool worldSpace = emitter.GetInfo().useWorldSpace;
    Matrix4x4f toWorld, toLocal;
    const Transform& transform = *QueryComponent<Transform>();
    // Without scale, steps and speeds keep their length in world space, so the ray length and kill
    // speed need no correction.
    transform.GetLocalToWorldMatrixNoScale(toWorld);
    transform.GetWorldToLocalMatrixNoScale(toLocal);
    const float killSpeedSquared = minKillVelocity * minKillVelocity;

    for (size_t i = 0; i < emitter.GetParticles().size();)
    {
        ParticleArray& particles = emitter.GetParticles();
        Particle& p = particles[i];
        Vector3f step = p.velocity * dt;
        Vector3f position = p.position;
        Vector3f velocity = p.velocity;
        if (!worldSpace)
        {
            position = toWorld.MultiplyPoint3(position);
            step = toWorld.MultiplyVector3(step);
            velocity = toWorld.MultiplyVector3(velocity);
        }
        const float length = Magnitude(step);
        RaycastHit hit;
        // The position already includes this step, so the ray starts one step back and reaches
        // half a size beyond: at speed 5, dt 0.02 and size 1 it is 0.1 + 0.5 = 0.6 long. The
        // negated comparison also skips a NaN length, and tiny steps never reach the division.
        if (!(length >= 0.00001F) || !PhysicsQueries::Raycast(Ray(position - step, step / length),
                                                              length + 0.5F * p.size, int(collidesWith.m_Bits), hit))
        {
            ++i;
            continue;
        }
        // Velocity (2, -4, 0), factor 0.5 and normal (0, 1, 0) give b = (1, -2, 0), then (1, 2,
        // 0).
        const Vector3f b = velocity * bounceFactor;
        velocity = b - hit.normal * (2.0F * Dot(b, hit.normal));
        position = hit.point + hit.normal * (0.51F * p.size);
        p.position = worldSpace ? position : toLocal.MultiplyPoint3(position);
        p.velocity = worldSpace ? velocity : toLocal.MultiplyVector3(velocity);
        p.energy -= collisionEnergyLoss;
        // Negated so that NaN energy dies too; a minKillVelocity of 0 kills nothing by speed.
        const bool dies = !(p.energy > 0.0F) || killSpeedSquared > SqrMagnitude(velocity);
        // Copied now, as p may dangle once a script changes the array.
        const Vector3f kept = p.position;

        if (sendCollisionMessage && hit.collider != nullptr)
        {
            // Taken before the first message, which may destroy the other object; the lookup then
            // yields null and Send does nothing.
            const int otherID = hit.collider->GetGameObjectInstanceID();
            Send(GetGameObjectPtr(), hit.collider->GetGameObjectPtr());
            // Each message may destroy either game object, this collider or the emitter.
            if (!IsAlive(selfID) || !IsAlive(emitterID))
                return;
            Send(dynamic_object_cast<GameObject>(FindLoadedObjectByInstanceID(otherID)), GetGameObjectPtr());
            if (!IsAlive(selfID) || !IsAlive(emitterID))
                return;
            // A script may have changed the particles: slot i is taken as it now is.
            if (i >= emitter.GetParticles().size())
                continue;
        }
        if (dies)
            RemoveParticle(emitter.GetParticles(), i);
        else
        {
            emitter.GetInfo().aabb.Encapsulate(kept);
            ++i;
        }
    }
}
