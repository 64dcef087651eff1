/*
 * Ages the particles of the emitter that calls it and changes their colour, velocity, position,
 * size and spin in place. UpdateAnimator is the per-frame entry: it deals with an empty group,
 * arms autodestruct, then lets UpdateParticles walk the array and rebuild the bounds in the
 * ParticleInfo the emitter filled beforehand. The emitter also asks IsAutodestructDue before it
 * starts a new one-shot burst. The random force draws from one static generator, so the order in
 * which animators run decides which numbers they get.
 */
#include "Runtime/Filters/Particles/ParticleAnimator.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Filters/Misc/StripBuilder.h"
#include "Runtime/GameCode/CallDelayed.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Serialize/MathTransfer.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include <algorithm>
#include <cmath>

IMPLEMENT_CLASS(ParticleAnimator)
IMPLEMENT_OBJECT_SERIALIZE(ParticleAnimator)

ParticleAnimator::ParticleAnimator(MemoryLabel memoryLabel, ObjectCreationMode mode) : Component(memoryLabel, mode)
{
    const uint8_t alpha[kColorCount] = { 10, 180, 255, 180, 10 };
    for (int i = 0; i < kColorCount; ++i)
        colorAnimation[i] = ColorRGBA32(255, 255, 255, alpha[i]);
}

ParticleAnimator::~ParticleAnimator() = default;

RandomGenerator& ParticleAnimator::GetRandom()
{
    static RandomGenerator generator(2);
    return generator;
}

template<class TransferFunction>
void ParticleAnimator::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(doesAnimateColor, "Does Animate Color?");
    transfer.Align();
    static const char* const kColorNames[kColorCount] = { "colorAnimation[0]", "colorAnimation[1]", "colorAnimation[2]",
                                                          "colorAnimation[3]", "colorAnimation[4]" };
    for (int i = 0; i < kColorCount; ++i)
        transfer.Transfer(colorAnimation[i], kColorNames[i], kMetaSimpleEditor);
    transfer.Transfer(worldRotationAxis, "worldRotationAxis");
    transfer.Transfer(localRotationAxis, "localRotationAxis");
    transfer.Transfer(sizeGrow, "sizeGrow", kMetaSimpleEditor);
    transfer.Transfer(rndForce, "rndForce", kMetaSimpleEditor);
    transfer.Transfer(force, "force", kMetaSimpleEditor);
    transfer.Transfer(damping, "damping", kMetaSimpleEditor);
    transfer.Transfer(stopSimulation, "stopSimulation", kMetaHidden);
    bool autodestruct = m_Autodestruct != kAutodestructOff;
    transfer.Transfer(autodestruct, "autodestruct");
    // The three states are stored as one bool. Reading true turns 0 into 1 but leaves an armed 2
    // as it is, so particles that existed before the read still count.
    if (transfer.IsReading())
        m_Autodestruct = !autodestruct ? kAutodestructOff : std::max<int>(m_Autodestruct, kAutodestructOn);
}

void ParticleAnimator::GetColorAnimation(ColorRGBAf out[kColorCount]) const
{
    for (int i = 0; i < kColorCount; ++i)
        out[i] = colorAnimation[i].ToColorRGBAf();
}

void ParticleAnimator::SetColorAnimation(const ColorRGBAf colors[kColorCount])
{
    for (int i = 0; i < kColorCount; ++i)
        colorAnimation[i] = ColorRGBA32(colors[i]);
}

bool ParticleAnimator::IsAutodestructDue(const ParticleInfo& info) const
{
    if (m_Autodestruct == kAutodestructOff || !IsWorldPlaying())
        return false;
    // An unarmed animator is due once its emitter has emitted and been switched off again, so an
    // emitter still waiting for its first particle is left alone.
    return m_Autodestruct == kAutodestructArmed || (info.hadEverEmitOn && !info.isEmitOn);
}

void ParticleAnimator::UpdateAnimator(ParticleArray& particles, ParticleInfo& info, float dt)
{
    if (particles.empty())
    {
        if (IsAutodestructDue(info))
            DestroyObjectDelayed(GetGameObjectPtr(), -100.0F);
        return;
    }
    // Arming comes before the stopSimulation return, so frozen particles count as having existed
    // too.
    if (m_Autodestruct == kAutodestructOn)
        m_Autodestruct = kAutodestructArmed;
    if (stopSimulation)
        return;
    // UpdateParticles can only widen the box, so without this reset it would keep covering places
    // the particles have left.
    info.aabb = EmptyParticleBounds();
    UpdateParticles(particles, info, dt);
    // Growth compounds over the longest life: size 0.1, sizeGrow 1 and energy 3 give 0.1 * 2^3 =
    // 0.8. With a negative sizeGrow the particles shrink, so the start size is the bound.
    info.maxParticleSize = sizeGrow >= 0.0F ? info.maxEmitterParticleSize * std::pow(sizeGrow + 1.0F, info.maxEnergy)
                                            : info.maxEmitterParticleSize;
}

void ParticleAnimator::UpdateParticles(ParticleArray& particles, ParticleInfo& info, float dt)
{
    const Transform& transform = *QueryComponent<Transform>();
    // Both axes are brought into the space the velocities are kept in, then scaled to this frame's
    // angle.
    const Vector3f axis = info.useWorldSpace
                              ? (worldRotationAxis + transform.TransformDirection(localRotationAxis)) * dt
                              : (localRotationAxis + transform.InverseTransformDirection(worldRotationAxis)) * dt;
    // Powers of dt make the result independent of the frame rate: damping 0.5 over two half-second
    // frames leaves 0.5 of the velocity, as one whole second does.
    const float dampingFactor = std::pow(damping, dt);
    const float growFactor = std::pow(sizeGrow + 1.0F, dt);
    const Vector3f constantStep = force * dt;
    const Vector3f randomAmplitude = rndForce * dt;
    ColorRGBA32 table[kColorCount];
    // The blend below runs on remaining energy, which falls, so the table is reversed: table[4] is
    // the birth colour and table[0] the last one.
    std::reverse_copy(colorAnimation, colorAnimation + kColorCount, table);
    RandomGenerator& random = GetRandom();

    for (size_t i = 0; i < particles.size();)
    {
        Particle& p = particles[i];
        p.energy -= dt;
        // Not a number is dead too: it must never index the colour table.
        if (!(p.energy > 0.0F))
        {
            RemoveParticle(particles, i);
            continue;
        }
        if (doesAnimateColor)
        {
            // A start energy of 0 or not a number must not push the blend outside the table.
            float t = p.energy * 4.0F / p.startEnergy;
            // Energy 1.5 of 3 gives t = 2, the middle colour. A newborn's energy can slightly
            // exceed its start energy; the cap keeps k at 3 or below, so table[k + 1] exists.
            t = t > 0.0F ? std::min(t, 4.0F - 0.00001F) : 0.0F;
            const int k = int(t);
            const int w = int((t - float(k)) * 255.0F + 0.5F);
            p.color = LerpColor32(table[k], table[k + 1], w);
        }
        // The position step further down uses the velocity after damping, forces and turn, so
        // reordering these lines changes the paths.
        p.velocity = p.velocity * dampingFactor + constantStep;
        p.velocity += RandomVector(random, randomAmplitude);
        p.velocity += Cross(axis, p.velocity);
        p.position += p.velocity * dt;
        p.size *= growFactor;
        info.aabb.Encapsulate(p.position);
        p.rotation += p.angularVelocity * dt;
        ++i;
    }
}
