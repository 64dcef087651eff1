#pragma once
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Graphics/ParticleSystem/CollisionModule.h"
#include "Runtime/Graphics/ParticleSystem/EmissionModule.h"
#include "Runtime/Graphics/ParticleSystem/ParticleArrays.h"
#include "Runtime/Graphics/ParticleSystem/ParticleSystemModules.h"
#include "Runtime/Graphics/ParticleSystem/ParticleSystemState.h"
#include "Runtime/Graphics/ParticleSystem/ShapeModule.h"
#include "Runtime/Graphics/ParticleSystem/SubModule.h"
#include "Runtime/Utilities/LinkedList.h"
#include <vector>

class JobScheduler;

// The values a renderer draws for one storage: colours and sizes after the render-time modules, and
// sheet positions while the texture-sheet module is on (empty otherwise).
struct ParticleRenderValues
{
    std::vector<ColorRGBA32> color;
    std::vector<float> size;
    std::vector<float> sheetPosition;
};

// The module-based particle system: settings, modules, runtime state and live particles, simulated
// on the CPU in fixed-size steps, one update job per system. The sibling ParticleSystemRenderer draws
// it. Every operation but the update job runs on the main thread.
class ParticleSystem : public Ziruz::Component
{
    REGISTER_DERIVED_CLASS(ParticleSystem, Ziruz::Component, kParticleSystemClassID)
    DECLARE_OBJECT_SERIALIZE()
public:
    typedef List<ParticleSystem> SystemList;

    ParticleSystem(MemoryLabel memoryLabel, ObjectCreationMode mode);
    // The system hears of its shape mesh's changes and deletion.
    static void InitializeClass();

    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void SmartReset() override;
    void Deactivate(DeactivateOperation operation) override;

    void Play(bool autoPrewarm = true);
    void Stop();
    void Pause();
    void Clear();
    // Simulates t seconds from the start of the cycle in fixed steps and ends paused. A time that is
    // not finite is refused.
    void Simulate(float t);
    bool IsAlive() const;
    bool IsStopped() const { return !m_State.playing && m_State.stopped; }
    // Particles made by the next update step; counts of 0 or less do nothing, sums saturate.
    void Emit(int count);
    int GetParticles(ParticleSystemParticle* records, int capacity);
    void SetParticles(const ParticleSystemParticle* records, int count);
    int GetParticleCount() const { return int(m_Particles.count()); }

    // Script properties; the setters store without clamping.
    float GetLengthInSec() const { return m_Settings.lengthInSec; }
    float GetStartDelay() const { return m_Settings.startDelay; }
    void SetStartDelay(float value) { m_Settings.startDelay = value; }
    float GetPlaybackSpeed() const { return m_Settings.speed; }
    void SetPlaybackSpeed(float value) { m_Settings.speed = value; }
    bool GetLoop() const { return m_Settings.looping; }
    void SetLoop(bool value) { m_Settings.looping = value; }
    bool GetPlayOnAwake() const { return m_Settings.playOnAwake; }
    void SetPlayOnAwake(bool value) { m_Settings.playOnAwake = value; }
    float GetTime() const { return m_State.time; }
    void SetTime(float value) { m_State.time = value; }
    bool IsPlaying() const { return m_State.playing; }
    bool GetEnableEmission() const { return m_Emission.enabled; }
    void SetEnableEmission(bool value) { m_Emission.enabled = value; }
    float GetGravityModifier() const { return m_Initial.gravityModifier; }
    void SetGravityModifier(float value) { m_Initial.gravityModifier = value; }
    ColorRGBAf GetStartColor() const { return m_Initial.startColor.maxColor.ToColorRGBAf(); }
    void SetStartColor(const ColorRGBAf& value) { m_Initial.startColor.maxColor = ColorRGBA32(value); }

    ParticleSystemSettings& GetSettings() { return m_Settings; }
    ParticleSystemState& GetState() { return m_State; }
    const ParticleArrays& GetParticleArrays() const { return m_Particles; }
    ParticleArrays& GetParticleArrays() { return m_Particles; }
    bool IsWorldSpace() const { return !m_Settings.moveWithTransform; }

    // The modules, for the packer's descriptions, the bindings and tests.
    InitialModule m_Initial;
    ShapeModule m_Shape;
    EmissionModule m_Emission;
    SizeModule m_Size;
    RotationModule m_Rotation;
    ColorModule m_Color;
    UVModule m_UV;
    VelocityModule m_Velocity;
    ForceModule m_Force;
    ClampVelocityModule m_ClampVelocity;
    SizeBySpeedModule m_SizeBySpeed;
    RotationBySpeedModule m_RotationBySpeed;
    ColorBySpeedModule m_ColorBySpeed;
    CollisionModule m_Collision;
    SubModule m_Sub;

    // The systems of the sub-emitter slots, null for an empty slot, a gone system or one that
    // reaches this system again through its own sub-emitters.
    ParticleSystem* GetSubEmitter(int slot) const;
    // Requests queued in one update may not exceed this.
    static constexpr int kMaxSubEmitterRequests = 1024;

    // Render-time values of a storage of this system, after its render-time modules.
    void ComputeRenderValues(const ParticleArrays& ps, ParticleRenderValues& out) const;

    // The player loop's entry: every active system advances by the frame's delta time; a frame
    // shorter than 0.0001 s does nothing.
    static void UpdateFrame(float dt);
    static void UpdateAll(SystemList& systems, float dt, bool fixed);
    // The same on a chosen scheduler (one without workers runs every system on this thread).
    static void UpdateAll(SystemList& systems, float dt, bool fixed, JobScheduler& scheduler);
    // Fixed: the time manager's fixed step; else x split into equal steps of at most 0.03 s.
    static float StepSize(float x, bool fixed);
    static SystemList& GetActiveSystems();
    // The steps one update may take; the scaled time past them is dropped. A storage of many
    // particles takes fewer, so that one update steps at most kMaxParticleStepsPerUpdate particles
    // however far a stored speed or lifetime sends it.
    static constexpr int kMaxStepsPerUpdate = 10000;
    static constexpr int kMaxParticleStepsPerUpdate = 4000000;
    int MaxStepsPerUpdate() const;

protected:
    ~ParticleSystem() override;

private:
    bool PreUpdate(float dt);
    static void* UpdateJob(void* system);
    void Update(float dt, bool fixed);
    void EndUpdate();
    void StepLoop(float step);
    void UpdateParticles(size_t first, float dt);
    void EmissionStep(float t0, float t1, float dt, bool timeBased);
    void StartParticles(EmissionAccumulator& accumulator, const Vector3f& emitterVelocity, const Matrix4x4f& m,
                        size_t first, float dt, float t, int rateCount);
    // Removes particle i by moving the last one into its place; returns the new count.
    size_t KillParticle(size_t i);
    void Prewarm();
    // The delta time to simulate for a start at t seconds, or a negative value for nothing to do.
    float PrepareSimulationWindow(float t);
    void RecomputeBounds();
    void AddToActiveList();
    bool ReachesSystem(const ParticleSystem& target, int depth) const;
    // The longest lifetime reached from a start at `from` through the sub-emitters' lifetimes.
    double SubEmitterLifetimeChain(double from) const;
    // Main thread, before the jobs: resolves the slots, takes their emission, marks them as
    // sub-emitters and reserves the request array.
    void PrepareSubEmitters(float dt, bool fixed);
    // In the job: counts one emission of the slot at particle i and queues it when there is room.
    void EmitSubEmitter(EmissionAccumulator& accumulator, int slot, size_t i, float t, float dt, float duration);
    void UpdateBirthEmission(size_t first, float dt);
    void AgeSubEmitterRequests(float dt);
    // Main thread, after the jobs.
    void DeliverSubEmitterRequests(bool fixed);

    ParticleArrays m_Particles;
    ParticleSystemSettings m_Settings;
    ParticleSystemState m_State;
    float m_JobDeltaTime = 1.0F;
    bool m_JobFixed = false;
    ListNode<ParticleSystem> m_Node;
    ParticleSystem* m_SubSystems[SubModule::kSlotCount] = {};
    EmissionModule m_SubEmission[SubModule::kSlotCount];
    float m_BirthDelay = 0.0F;
    float m_BirthDuration = 0.0F;
    float m_BirthLifetime = 0.0F;
    std::vector<SubEmitterRequest> m_Requests;
    size_t m_RequestCapacity = 0;
};
