/*
 * Creates a legacy emitter's particles, holds them, and runs the frame for its sibling components.
 * UpdateAllLegacyParticles visits the listed emitters; each fills m_Info, emits through TimedEmit,
 * then calls the animator, the collider and the renderer in that order. Timed and scripted bursts
 * meet in EmitParticles, which grows the array, computes the shared offsets and hands the new
 * range to the derived kind's SetupParticles. The previous and current emitter positions tie these
 * steps together: they give the path new particles are spread along, so whatever restarts emission
 * must reset them first. EmitOne and WriteParticles bypass the shape and store script values.
 */
#include "Runtime/Filters/Particles/ParticleEmitter.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Filters/Particles/ParticleAnimator.h"
#include "Runtime/Filters/Particles/ParticleRenderer.h"
#include "Runtime/Filters/Particles/WorldParticleCollider.h"
#include "Runtime/Graphics/ParticleSystem/ParticleRandom.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Serialize/MathTransfer.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/Word.h"
#include "math/Quaternion.h"
#include <algorithm>
#include <cmath>

namespace
{
    const char* const kParticleEmitterFile = "Runtime/Filters/Particles/ParticleEmitter";
    constexpr float kMinFrame = 0.0001F;
    constexpr float kMaxEnergy = 1e20F;

    // A uniform number in [0, 1) from 23 random bits.
    float RandomUnit(RandomGenerator& r) { return float(r.Get() & 0x7FFFFFU) * (1.0F / 8388608.0F); }

    // Energies and counts that are not numbers count as none.
    float ClampEnergy(float e) { return e > 0.0F ? std::min(e, kMaxEnergy) : 0.0F; }
}

IMPLEMENT_ABSTRACT_CLASS(ParticleEmitter)
IMPLEMENT_OBJECT_SERIALIZE(ParticleEmitter)

ParticleEmitter::ParticleEmitter(MemoryLabel memoryLabel, ObjectCreationMode mode)
    : Component(memoryLabel, mode), m_Node(this)
{
}

// The node is embedded in the component, so it must leave the global list before its memory goes.
ParticleEmitter::~ParticleEmitter() { m_Node.RemoveFromList(); }

ParticleEmitter::EmitterList& ParticleEmitter::GetEmitters()
{
    static EmitterList emitters;
    return emitters;
}

RandomGenerator& ParticleEmitter::GetEmissionRandom()
{
    static RandomGenerator generator(5);
    return generator;
}

template<class TransferFunction>
void ParticleEmitter::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_Enabled, "m_Enabled", kMetaHidden);
    transfer.Transfer(m_Emit, "m_Emit", kMetaSimpleEditor);
    transfer.Align();
    transfer.Transfer(minSize, "minSize", kMetaSimpleEditor);
    transfer.Transfer(maxSize, "maxSize", kMetaSimpleEditor);
    transfer.Transfer(minEnergy, "minEnergy", kMetaSimpleEditor);
    transfer.Transfer(maxEnergy, "maxEnergy", kMetaSimpleEditor);
    transfer.Transfer(minEmission, "minEmission", kMetaSimpleEditor);
    transfer.Transfer(maxEmission, "maxEmission", kMetaSimpleEditor);
    transfer.Transfer(worldVelocity, "worldVelocity", kMetaSimpleEditor);
    transfer.Transfer(localVelocity, "localVelocity", kMetaSimpleEditor);
    transfer.Transfer(rndVelocity, "rndVelocity", kMetaSimpleEditor);
    transfer.Transfer(emitterVelocityScale, "emitterVelocityScale");
    transfer.Transfer(tangentVelocity, "tangentVelocity");
    transfer.Transfer(angularVelocity, "angularVelocity", kMetaSimpleEditor);
    transfer.Transfer(rndAngularVelocity, "rndAngularVelocity", kMetaSimpleEditor);
    transfer.Transfer(rndRotation, "rndRotation", kMetaSimpleEditor);
    transfer.Transfer(useWorldSpace, "Simulate in Worldspace?");
    transfer.Transfer(oneShot, "m_OneShot");
}

void ParticleEmitter::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    // Previous and current position are made equal, so the first emission is not spread along a
    // path from a stale point.
    if (IsActive())
        ResetEmitterPos();
    // A one-shot emitter bursts only while it has no particles, so clearing them lets it fire
    // again after loading.
    if (oneShot)
        m_Particles.clear();
    UpdateManagerState(IsActive());
}

void ParticleEmitter::Deactivate(DeactivateOperation operation)
{
    Super::Deactivate(operation);
    // After a reactivation an unarmed autodestruct must see emission again before it can become
    // due.
    m_Info.hadEverEmitOn = false;
    UpdateManagerState(false);
}

void ParticleEmitter::UpdateManagerState(bool active)
{
    if (active)
    {
        // Several callers report an active state repeatedly; the check keeps a listed node from
        // being pushed again.
        if (!m_Node.IsInList())
            GetEmitters().push_back(m_Node);
    }
    else
        m_Node.RemoveFromList();
}

void ParticleEmitter::UpdateAllLegacyParticles(float dt)
{
    // Written as a negation so that a delta time that is not a number is refused too.
    if (!(dt >= kMinFrame))
        return;
    // A call-out (a collision message) may destroy any emitter: each is reached through the list.
    VisitListSafely(GetEmitters(), [dt](ParticleEmitter& emitter) { emitter.UpdateParticleEmitter(dt); });
}

void ParticleEmitter::UpdateParticleEmitter(float dt)
{
    if (!IsActive() || !m_Enabled)
        return;
    // The animator overwrites maxParticleSize after simulating; without one, or while it is
    // stopped, the start size stands.
    m_Info.maxEmitterParticleSize = m_Info.maxParticleSize = maxSize;
    m_Info.maxEnergy = ClampEnergy(maxEnergy);
    m_Info.useWorldSpace = useWorldSpace;
    m_Info.isEmitOn = m_Emit;
    if (m_Emit)
        m_Info.hadEverEmitOn = true;

    ParticleAnimator* animator = QueryComponent<ParticleAnimator>();
    // When the last particle of a one-shot burst dies, the next frame finds the group empty and
    // autodestruct due. Emitting then would refill the group, and the animator below would never
    // see it empty and destroy the object.
    if (m_Emit && !(animator != nullptr && oneShot && m_Particles.empty() && animator->IsAutodestructDue(m_Info)))
        TimedEmit(dt);
    if (animator != nullptr)
        animator->UpdateAnimator(m_Particles, m_Info, dt);
    // The collider may send script messages, which may destroy this emitter: it is looked up by ID.
    const int self = GetInstanceID();
    if (WorldParticleCollider* collider = QueryComponent<WorldParticleCollider>())
        collider->UpdateCollider(*this, dt);
    ParticleEmitter* emitter = dynamic_object_cast<ParticleEmitter>(FindLoadedObjectByInstanceID(self));
    if (emitter == nullptr || emitter->GetGameObjectPtr() == nullptr)
        return;
    // The renderer is reached through the emitter found again, since this may be gone by now.
    if (ParticleRenderer* renderer = emitter->QueryComponent<ParticleRenderer>())
        renderer->SetNeedsUpdate();
}

void ParticleEmitter::TimedEmit(float dt)
{
    // One-shot capacity is the burst rounded to nearest. Continuous capacity is rate times
    // lifetime, rounded up: 10 per second living 0.25 s is 2.5, which gives 3. The cap is applied
    // before the conversion to int, so huge settings cannot overflow it.
    const float capacityTarget = oneShot ? std::min(maxEmission, float(kMaxLegacyParticles)) + 0.5F
                                         : std::min(maxEmission * maxEnergy, float(kMaxLegacyParticles)) + 0.99999994F;
    const int capacity = capacityTarget > 0.0F ? int(capacityTarget) : 0;
    m_Particles.reserve(size_t(capacity));

    // The draw happens even in frames that emit nothing, so it advances the generator shared by
    // all emitters.
    float rate = std::min(GetEmissionRandom().GetRange(minEmission, maxEmission), float(capacity));
    if (!(rate > 0.0F))
        rate = 0.0F;
    int count;
    if (oneShot)
        count = m_Particles.empty() ? int(rate + 0.5F) : 0;
    else
    {
        // The fraction is carried to the next frame: at rate 50 and dt 0.05, x is 2.5, so 2 are
        // emitted and 0.5 kept; the next frame reaches 3.0 and emits 3. A value that is not finite
        // clears the carry, or it would spoil all later frames.
        const float x = rate * dt + m_EmissionAccumulator;
        count = std::isfinite(x) ? int(std::min(x, float(kMaxLegacyParticles))) : 0;
        m_EmissionAccumulator = std::isfinite(x) ? x - float(count) : 0.0F;
    }
    // Emission stops at the reserved space. Particles cut here have already left the accumulator,
    // so they are dropped and not owed to a later frame.
    count = std::min(count, int(m_Particles.capacity()) - int(m_Particles.size()));

    if (useWorldSpace)
    {
        m_PreviousEmitterPosition = m_EmitterPosition;
        m_EmitterPosition = QueryComponent<Transform>()->GetPosition();
    }
    else
        m_PreviousEmitterPosition = m_EmitterPosition = Vector3f(0, 0, 0);
    // The factor 1 / dt turns the distance moved in this frame into a speed for CalcOffsets.
    if (count > 0)
        EmitParticles(count, dt > 0.00001F ? 1.0F / dt : 1.0F);
}

void ParticleEmitter::EmitForScript(int count)
{
    // With equal positions and a factor of 0, a scripted burst inherits no emitter motion.
    ResetEmitterPos();
    EmitParticles(count, 0.0F);
}

void ParticleEmitter::EmitParticles(int count, float velocityFactor)
{
    if (count <= 0)
        return;
    if (m_FirstFrame)
    {
        ResetEmitterPos();
        m_FirstFrame = false;
    }
    const size_t oldSize = m_Particles.size();
    // A burst at the limit is cut short: 50 more on top of 16240 adds 10.
    const size_t newSize = std::min(oldSize + size_t(count), size_t(kMaxLegacyParticles));
    if (newSize == oldSize)
        return;
    // Growing by at least the old size keeps many small bursts from reallocating each time.
    if (newSize > m_Particles.capacity())
        m_Particles.reserve(oldSize + std::max(oldSize, newSize - oldSize));
    // The slots must exist before SetupParticles, which fills from oldSize to the end.
    m_Particles.resize(newSize, Particle {});
    SetupParticles(m_Particles, CalcOffsets(velocityFactor), oldSize);
}

ParticleEmitter::Offsets ParticleEmitter::CalcOffsets(float velocityFactor)
{
    Offsets o;
    const Transform& transform = *QueryComponent<Transform>();
    if (useWorldSpace)
    {
        m_EmitterPosition = transform.GetPosition();
        QuaternionToMatrix(transform.GetRotation(), o.rotation);
        // The inherited part is the emitter's speed times its scale: 0.2 units in 0.02 s is 10 per
        // second, and a scale of 0.05 passes on 0.5.
        o.velocityOffset = o.rotation.MultiplyPoint3(localVelocity) + worldVelocity +
                           (m_EmitterPosition - m_PreviousEmitterPosition) * (emitterVelocityScale * velocityFactor);
    }
    else
    {
        // In local space the particles already follow the transform, so nothing is rotated and
        // emitter motion is not added; the world velocity is brought into local axes instead.
        o.rotation.SetIdentity();
        o.velocityOffset = localVelocity + transform.InverseTransformDirection(worldVelocity);
    }
    return o;
}

float ParticleEmitter::FrameDeltaTime()
{
    TimeManager* time = static_cast<TimeManager*>(GetManagerPtrFromContext(ManagerContext::kTimeManager));
    return time != nullptr ? time->GetDeltaTime() : 0.0F;
}

void ParticleEmitter::SetupParticleEnergy(RandomGenerator& r, Particle& p, float frameDeltaTime) const
{
    p.startEnergy = ClampEnergy(r.GetRange(minEnergy, maxEnergy));
    // The animator subtracts dt in the same frame the particle is born. The extra time offsets
    // that, so even a particle with start energy 0 is left with 0.001 and is drawn once.
    p.energy = p.startEnergy + frameDeltaTime + 0.001F;
}

Vector3f ParticleEmitter::SpreadAlongPath(RandomGenerator& r, const Offsets& offsets, float frameDeltaTime) const
{
    // Separate statements fix the order of the two draws; inside one expression the compiler could
    // choose it.
    const float t = r.GetRange(0.0F, frameDeltaTime);
    const float u = RandomUnit(r);
    return m_PreviousEmitterPosition + offsets.velocityOffset * t + (m_EmitterPosition - m_PreviousEmitterPosition) * u;
}

Vector3f ParticleEmitter::RandomVelocity(RandomGenerator& r, const Offsets& offsets) const
{
    return offsets.rotation.MultiplyPoint3(Scale(rndVelocity, RandomInsideUnitSphere(r)));
}

void ParticleEmitter::SetupSpin(RandomGenerator& r, Particle& p) const
{
    // No number is drawn without rndRotation, so toggling it shifts all later draws from this
    // generator.
    p.rotation = rndRotation ? r.GetRange(0.0F, 2.0F * 3.1415927F) : 0.0F;
    p.angularVelocity = LegacyDegreesToRadians(angularVelocity + r.GetRange(-rndAngularVelocity, rndAngularVelocity));
}

void ParticleEmitter::SetupColorAndSize(RandomGenerator& r, Particle& p) const
{
    p.color = ColorRGBA32(255, 255, 255, 255);
    p.size = r.GetRange(minSize, maxSize);
}

void ParticleEmitter::EmitOne(const EmitParticleArguments& a)
{
    if (m_Particles.size() >= size_t(kMaxLegacyParticles))
        return;
    Particle p;
    p.position = a.position;
    p.velocity = a.velocity;
    p.size = a.size;
    // Energy is taken as given, without the extra frame that emitted particles get; a value of 0
    // or less is removed at the next animator update.
    p.energy = p.startEnergy = a.energy;
    p.color = ColorRGBA32(a.color);
    p.rotation = LegacyDegreesToRadians(a.rotation);
    p.angularVelocity = LegacyDegreesToRadians(a.angularVelocity);
    m_Particles.push_back(p);
    m_Info.aabb.Encapsulate(p.position);
    UpdateManagerState(IsActive());
}

bool ParticleEmitter::ReadParticles(ScriptParticle* out, int first, int count) const
{
    // The sum is made in 64 bits so that a large first plus count cannot wrap past the test. With
    // 4 particles, first 2 and count 3 reach 5 and fail; an empty range at the end passes.
    if (first < 0 || count < 0 || (long long)first + count > (long long)m_Particles.size())
    {
        ErrorStringAt("Reading out of bounds particles", kParticleEmitterFile, __LINE__, GetInstanceID());
        return false;
    }
    for (int i = 0; i < count; ++i)
    {
        const Particle& p = m_Particles[size_t(first + i)];
        ScriptParticle& r = out[i];
        r.position = p.position;
        r.velocity = p.velocity;
        r.size = p.size;
        r.rotation = LegacyRadiansToDegrees(p.rotation);
        r.angularVelocity = LegacyRadiansToDegrees(p.angularVelocity);
        r.energy = p.energy;
        r.startEnergy = p.startEnergy;
        r.color = p.color.ToColorRGBAf();
    }
    return true;
}

void ParticleEmitter::WriteParticles(const ScriptParticle* records, int count)
{
    if (count > kMaxLegacyParticles)
    {
        ErrorStringAt(FormatString("You are assigning more than %d particles", kMaxLegacyParticles),
                      kParticleEmitterFile, __LINE__, GetInstanceID());
        count = kMaxLegacyParticles;
    }
    count = std::max(count, 0);
    m_Info.aabb = EmptyParticleBounds();
    m_Particles.resize(size_t(count));
    // Living records are packed to the front while dead ones are skipped, and the final resize
    // drops the unused tail. The bounds take in the positions of dead records too.
    size_t taken = 0;
    for (int i = 0; i < count; ++i)
    {
        const ScriptParticle& r = records[i];
        m_Info.aabb.Encapsulate(r.position);
        // Not a number is dead too.
        if (!(r.energy > 0.0F))
            continue;
        Particle& p = m_Particles[taken++];
        p.position = r.position;
        p.velocity = r.velocity;
        p.size = r.size;
        p.rotation = LegacyDegreesToRadians(r.rotation);
        p.angularVelocity = LegacyDegreesToRadians(r.angularVelocity);
        p.energy = r.energy;
        // Start energy is raised to at least the energy, so the remaining-life ratio used for
        // colours and frames does not exceed 1.
        p.startEnergy = std::max(r.startEnergy, r.energy);
        p.color = ColorRGBA32(r.color);
    }
    m_Particles.resize(taken);
}

void ParticleEmitter::ClearParticles()
{
    m_Particles.clear();
    UpdateManagerState(IsActive());
}

void ParticleEmitter::ResetEmitterPos()
{
    m_EmitterPosition = useWorldSpace ? QueryComponent<Transform>()->GetPosition() : Vector3f(0, 0, 0);
    m_PreviousEmitterPosition = m_EmitterPosition;
}

void ParticleEmitter::SetEmit(bool emit)
{
    if (emit == m_Emit)
        return;
    m_Emit = emit;
    UpdateManagerState(IsActive());
    // The tracked position does not follow the emitter while emission is off; without the reset,
    // new particles would be spread from where it was switched off.
    if (emit)
        ResetEmitterPos();
}
