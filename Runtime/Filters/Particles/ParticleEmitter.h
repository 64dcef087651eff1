#pragma once
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Filters/Particles/Particle.h"
#include "Runtime/Utilities/LinkedList.h"
#include "math/Matrix3x3.h"
#include "math/Random.h"

// The owner of a legacy particle group: it emits particles from its kind's shape, by time or in
// one-shot bursts, and each frame drives its siblings on the game object in a fixed order (the
// ParticleAnimator ages and moves them, the WorldParticleCollider bounces them, the ParticleRenderer
// refreshes its bounds). Active emitters are in one global list that the player loop updates once a
// frame. Main thread only.
class ParticleEmitter : public Ziruz::Component
{
    REGISTER_DERIVED_CLASS(ParticleEmitter, Ziruz::Component, kParticleEmitterClassID)
    DECLARE_OBJECT_SERIALIZE()
public:
    typedef List<ParticleEmitter> EmitterList;

    ParticleEmitter(MemoryLabel memoryLabel, ObjectCreationMode mode);

    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void Deactivate(DeactivateOperation operation) override;

    // The player loop's entry: every listed emitter advances by the frame's delta time; a frame
    // shorter than 0.0001 s does nothing.
    static void UpdateAllLegacyParticles(float dt);
    static EmitterList& GetEmitters();
    // The emission counts' generator (seed 5); the kinds and the animator keep their own.
    static RandomGenerator& GetEmissionRandom();

    // One frame of emission, animation and collision; only while active and enabled.
    void UpdateParticleEmitter(float dt);
    // A script's burst: from the current position, count particles at once (counts of 0 or less do nothing).
    void EmitForScript(int count);
    void EmitOne(const EmitParticleArguments& arguments);
    // Copies particles [first, first + count) out; a range outside the particles is an error.
    bool ReadParticles(ScriptParticle* out, int first, int count) const;
    // Replaces the particles by the living ones of the records; more than the limit is an error and
    // cut.
    void WriteParticles(const ScriptParticle* records, int count);
    void ClearParticles();
    void ResetEmitterPos();

    bool GetEmit() const { return m_Emit; }
    void SetEmit(bool emit);
    bool GetEnabled() const { return m_Enabled; }
    void SetEnabled(bool enabled) { m_Enabled = enabled; }
    int GetParticleCount() const { return int(m_Particles.size()); }
    ParticleArray& GetParticles() { return m_Particles; }
    const ParticleInfo& GetInfo() const { return m_Info; }
    ParticleInfo& GetInfo() { return m_Info; }

    // Settings, stored as given (the script side raises negative sizes, energies and emissions to 0).
    float minSize = 0.1F, maxSize = 0.1F;
    float minEnergy = 3.0F, maxEnergy = 3.0F;
    float minEmission = 50.0F, maxEmission = 50.0F;
    float emitterVelocityScale = 0.05F;
    Vector3f worldVelocity = Vector3f(0, 0, 0);
    Vector3f localVelocity = Vector3f(0, 0, 0);
    Vector3f tangentVelocity = Vector3f(0, 0, 0);
    Vector3f rndVelocity = Vector3f(0, 0, 0);
    bool useWorldSpace = true;
    bool rndRotation = false;
    bool oneShot = false;
    float rndAngularVelocity = 0.0F; // degrees per second
    float angularVelocity = 0.0F; // degrees per second

protected:
    ~ParticleEmitter() override;

    // The position offset and the rotation that new particles of one emission share.
    struct Offsets
    {
        Vector3f velocityOffset;
        Matrix3x3f rotation;
    };
    // Initialises particles [first, end) and grows the bounds by each position.
    virtual void SetupParticles(ParticleArray& particles, const Offsets& offsets, size_t first) = 0;

    // The steps every kind's particle shares, each drawing from the kind's generator in the order
    // the kind calls them.
    void SetupParticleEnergy(RandomGenerator& r, Particle& p, float frameDeltaTime) const;
    // The start position spread along the emitter's path over the frame, before the shape point.
    Vector3f SpreadAlongPath(RandomGenerator& r, const Offsets& offsets, float frameDeltaTime) const;
    // rndVelocity times a point inside the unit sphere, in the emitter's axes.
    Vector3f RandomVelocity(RandomGenerator& r, const Offsets& offsets) const;
    void SetupSpin(RandomGenerator& r, Particle& p) const;
    void SetupColorAndSize(RandomGenerator& r, Particle& p) const;
    static float FrameDeltaTime();

private:
    void TimedEmit(float dt);
    void EmitParticles(int count, float velocityFactor);
    Offsets CalcOffsets(float velocityFactor);
    void UpdateManagerState(bool active);

    Vector3f m_EmitterPosition = Vector3f(0, 0, 0);
    Vector3f m_PreviousEmitterPosition = Vector3f(0, 0, 0);
    ParticleArray m_Particles;
    ParticleInfo m_Info;
    float m_EmissionAccumulator = 0.0F;
    bool m_Enabled = true;
    bool m_Emit = true;
    bool m_FirstFrame = true;
    ListNode<ParticleEmitter> m_Node;
};
