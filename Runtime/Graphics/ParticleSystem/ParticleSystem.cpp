/*
 * Advances particle systems through a frame and keeps their play state, bounds and sub-emitters in
 * step. UpdateAll prepares each listed system on the calling thread, runs its steps as a job,
 * waits for the jobs, delivers the particles that systems have requested from their sub-emitters,
 * and then publishes bounds. Within a job the scaled time is cut into steps, and each step moves
 * the living particles before it emits new ones. Jobs record sub-emitter particles as requests,
 * because the receiving system may be running its own job. Simulate drives the same path for a
 * single system with fixed steps.
 */
#include "Runtime/Graphics/ParticleSystem/ParticleSystem.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Mesh/VertexNormals.h"
#include "Runtime/Graphics/ParticleSystem/ParticleQuads.h"
#include "Runtime/Graphics/ParticleSystem/ParticleSorting.h"
#include "Runtime/Graphics/ParticleSystem/ParticleSystemRenderer.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Threads/JobScheduler.h"
#include "Runtime/Utilities/LogAssert.h"
#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
    const char* const kParticleSystemFile = "Runtime/Graphics/ParticleSystem/ParticleSystem";
    constexpr float kMaxStep = 0.03F;
    constexpr float kMinFrame = 0.0001F;
    constexpr int kMaxWarmSteps = 1 << 16;
    // Systems whose seed is zero draw the next number from these process-wide counters, so two of
    // them get different sequences.
    uint32_t s_InitialSeedCounter = 0;
    uint32_t s_ShapeSeedCounter = 0;

    float FixedDeltaTime()
    {
        TimeManager* time = static_cast<TimeManager*>(GetManagerPtrFromContext(ManagerContext::kTimeManager));
        return time != nullptr ? time->GetFixedDeltaTime() : 0.02F;
    }

    int SaturatedAdd(int a, int b)
    {
        // The sum is formed in 64 bits, so repeated large requests pin at the int limits and
        // cannot overflow.
        const long long sum = (long long)a + (long long)b;
        return int(std::clamp<long long>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    }
}

namespace
{
    // Not a number is the lowest; std::max would keep it.
    float AtLeast(float x, float lowest) { return x >= lowest ? x : lowest; }
}

void ParticleSystemSettings::Clamp()
{
    // The length is a divisor and the modulus of the cycle time, so it must stay above zero.
    // AtLeast runs first and turns NaN into 0.1.
    lengthInSec = std::min(AtLeast(lengthInSec, 0.1F), kMaxStoredParticleSeconds);
    startDelay = std::min(AtLeast(startDelay, 0.0F), kMaxStoredParticleSeconds);
    speed = std::min(AtLeast(speed, 0.0F), kMaxParticlePlaybackSpeed);
}

namespace
{
    void OnMeshModified(Object* receiver, int, MessageData&)
    {
        static_cast<ParticleSystem*>(receiver)->m_Shape.BuildTriangleTable();
    }
    void OnParticleSystemMeshDeleted(Object* receiver, int, MessageData&)
    {
        static_cast<ParticleSystem*>(receiver)->m_Shape.ForgetMesh();
    }
}

void ParticleSystem::InitializeClass()
{
    GameObject::RegisterMessageHandler(kClassID, kDidModifyMesh, &OnMeshModified);
    GameObject::RegisterMessageHandler(kClassID, kDidDeleteMesh, &OnParticleSystemMeshDeleted);
}

IMPLEMENT_CLASS(ParticleSystem)
IMPLEMENT_OBJECT_SERIALIZE(ParticleSystem)

ParticleSystem::ParticleSystem(MemoryLabel memoryLabel, ObjectCreationMode mode)
    : Component(memoryLabel, mode), m_Node(this)
{
}

// The list links the node held inside this object, so the node has to leave before the memory
// goes.
ParticleSystem::~ParticleSystem() { m_Node.RemoveFromList(); }

ParticleSystem::SystemList& ParticleSystem::GetActiveSystems()
{
    static SystemList systems;
    return systems;
}

template<class TransferFunction>
void ParticleSystem::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Settings.lengthInSec, "lengthInSec");
    transfer.Transfer(m_Settings.startDelay, "startDelay");
    transfer.Transfer(m_Settings.speed, "speed");
    transfer.Transfer(m_Settings.randomSeed, "randomSeed");
    transfer.Transfer(m_Settings.looping, "looping");
    transfer.Transfer(m_Settings.prewarm, "prewarm");
    transfer.Transfer(m_Settings.playOnAwake, "playOnAwake");
    transfer.Transfer(m_Settings.moveWithTransform, "moveWithTransform");
    // Clamped as soon as the settings have been transferred, so stored values outside the limits
    // do not reach the simulation.
    m_Settings.Clamp();
    transfer.Transfer(m_Initial, "InitialModule");
    transfer.Transfer(m_Shape, "ShapeModule");
    transfer.Transfer(m_Emission, "EmissionModule");
    transfer.Transfer(m_Size, "SizeModule");
    transfer.Transfer(m_Rotation, "RotationModule");
    transfer.Transfer(m_Color, "ColorModule");
    transfer.Transfer(m_UV, "UVModule");
    transfer.Transfer(m_Velocity, "VelocityModule");
    transfer.Transfer(m_Force, "ForceModule");
    transfer.Transfer(m_ClampVelocity, "ClampVelocityModule");
    transfer.Transfer(m_SizeBySpeed, "SizeBySpeedModule");
    transfer.Transfer(m_RotationBySpeed, "RotationBySpeedModule");
    transfer.Transfer(m_ColorBySpeed, "ColorBySpeedModule");
    transfer.Transfer(m_Collision, "CollisionModule");
    transfer.Transfer(m_Sub, "SubModule");
}

void ParticleSystem::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    const uint32_t seed = m_Settings.randomSeed;
    // A nonzero seed goes to both generators and makes a run repeatable.
    m_Initial.random.SetSeed(seed != 0 ? seed : ++s_InitialSeedCounter);
    m_Shape.random.SetSeed(seed != 0 ? seed : ++s_ShapeSeedCounter);
    m_Shape.BindMesh(*this);
    if (!IsActive())
        return;
    // The emitter velocity is measured from this position; without it the first frame would see a
    // jump from a stale place.
    m_State.previousPosition = QueryComponent<Transform>()->GetPosition();
    if (IsWorldPlaying() && m_Settings.playOnAwake)
        Play(true);
    // An active system joins the list even when it does not start playing.
    AddToActiveList();
}

// Gives the object a renderer with the default material if it has none. An existing renderer is
// left untouched, with its materials.
void ParticleSystem::SmartReset()
{
    Super::SmartReset();
    if (QueryComponent<ParticleSystemRenderer>() != nullptr || GetGameObjectPtr() == nullptr)
        return;
    std::string error;
    Component* added = AddComponent(GetGameObject(), kParticleSystemRendererClassID, nullptr, &error);
    if (!error.empty())
    {
        ErrorStringAt(error, kParticleSystemFile, __LINE__, GetInstanceID());
        return;
    }
    if (auto* renderer = static_cast<ParticleSystemRenderer*>(added))
    {
        // Slot 0 has to exist before a material is put in it; a renderer that already has more
        // slots keeps them.
        renderer->SetMaterialCount(std::max(renderer->GetMaterialCount(), 1));
        renderer->SetMaterial(GetBuiltinResource<Material>("Default-Particle.mat"), 0);
    }
}

void ParticleSystem::Deactivate(DeactivateOperation operation)
{
    Super::Deactivate(operation);
    m_Node.RemoveFromList();
}

void ParticleSystem::AddToActiveList() { GetActiveSystems().push_back(m_Node); }

// Starts, restarts or resumes the system. With the stopped flag set, delay, cycle time and
// emission begin anew; after Pause, which clears that flag, the system goes on from the time it
// had. Sub-emitters are refused, since they get their particles from their parent.
void ParticleSystem::Play(bool autoPrewarm)
{
    if (m_State.isSubEmitter)
        return;
    m_State.stopEmitting = false;
    // Set before Prewarm, because Simulate calls Play for a system that is not playing and the two
    // would call each other.
    m_State.playing = true;
    if (!m_State.stopped)
        return;
    if (!m_Settings.prewarm)
        m_State.delayRemaining = m_Settings.startDelay;
    else if (autoPrewarm)
        Prewarm();
    // Simulate leaves the system paused, so playing is set again after a prewarm. The prewarm
    // window also ends on a cycle boundary, which matches the time of 0 below.
    m_State.playing = true;
    m_State.time = 0.0F;
    m_State.accumulatedTime = 0.0F;
    m_State.emission = EmissionAccumulator();
    AddToActiveList();
}

// Ends emission but leaves playing set, so the living particles go on moving and ageing. EndUpdate
// clears playing once the last one has gone.
void ParticleSystem::Stop()
{
    m_State.stopped = true;
    m_State.stopEmitting = true;
}

void ParticleSystem::Pause()
{
    m_State.playing = false;
    m_State.stopped = false;
}

void ParticleSystem::Clear()
{
    m_Particles.resize(0);
    if (m_State.stopEmitting)
        m_State.playing = false;
    // A cleared system leaves the list whether or not it was still emitting, so the empty bounds
    // are published here and not by the next update.
    m_Node.RemoveFromList();
    RecomputeBounds();
    EndUpdate();
}

bool ParticleSystem::IsAlive() const { return !IsStopped() || m_Particles.count() > 0; }

// Queues particles for the next emission step; nothing is created here. Zero and negative counts
// are ignored.
void ParticleSystem::Emit(int count)
{
    if (count <= 0)
        return;
    if (IsStopped())
    {
        // Playing together with stopEmitting lets the queued particles start and live out their
        // time without the emission rate adding more. EndUpdate then retires the system.
        m_State.playing = true;
        m_State.stopEmitting = true;
        AddToActiveList();
    }
    m_State.pendingEmitCount = SaturatedAdd(m_State.pendingEmitCount, count);
}

// Copies up to capacity particles and returns how many were written; a negative capacity gives 0.
// Both arrays are switched on first, so that they are there for the copy.
int ParticleSystem::GetParticles(ParticleSystemParticle* records, int capacity)
{
    m_Particles.SetUsesAxisOfRotation();
    m_Particles.SetUsesEmitAccumulator();
    const int n = std::clamp(capacity, 0, GetParticleCount());
    m_Particles.CopyToRecords(records, size_t(n));
    return n;
}

// Replaces the whole storage with the given records. The count is not held to the maximum number
// of particles, and a negative count empties the system.
void ParticleSystem::SetParticles(const ParticleSystemParticle* records, int count)
{
    m_Particles.SetUsesAxisOfRotation();
    m_Particles.SetUsesEmitAccumulator();
    m_Particles.resize(size_t(std::max(count, 0)));
    m_Particles.CopyFromRecords(records, m_Particles.count());
    // Records with a negative or NaN lifetime are dropped. The index stays put after a kill,
    // because the last particle has moved into that slot.
    for (size_t i = 0; i < m_Particles.count();)
        if (!(m_Particles.lifetime[i] >= 0.0F))
            KillParticle(i);
        else
            ++i;
}

void ParticleSystem::Prewarm()
{
    if (m_Settings.prewarm && m_Settings.looping)
        Simulate(0.0F);
}

// Sets the cycle time and emission fraction for the start of a window that ends at t, and returns
// the window's length. Particles older than the longest lifetime chain cannot survive to t, so
// nothing earlier is simulated. With a 0.25 step, t 10.1 and a chain of 3, the remainder is 0.1,
// the start 7 and the window 3.1. A result of -1 means a one-shot system has outlived its
// particles: length 2 and lifetime 5 at t 8.
float ParticleSystem::PrepareSimulationWindow(float t)
{
    const double f = FixedDeltaTime();
    const double d = m_Settings.lengthInSec;
    const double l0 = m_Initial.startLifetime.GetScalar();
    if (!m_Settings.looping && l0 + d < t)
        return -1.0F;
    const double l = std::max(l0, SubEmitterLifetimeChain(l0));
    const double r = std::fmod(double(t), f);
    double start = t - l - r;
    double window = l + r;
    if (!m_Settings.prewarm)
    {
        // Without prewarm nothing existed before time zero: t 2 with a chain of 3 starts at 0 and
        // runs for 2, not from -1 for 3.
        start = std::max(start, 0.0);
        window = std::min(double(t), window);
    }
    // Kept before wrapping, since its size tells how far the walk below has to go. With a cycle of
    // 2, a start of -5 wraps to 1.
    const double s0 = start;
    const bool positive = start >= 0.0;
    // fmod instead of repeated additions: a huge start would stop changing under "start += d".
    if (start < 0.0)
        start = d + std::fmod(start, d);
    m_State.time = float(std::fmod(start, d));
    EmissionAccumulator accumulator;
    // Only the fraction matters, and it repeats every cycle, so one cycle of the walk is enough. The
    // steps are counted, not summed: a large start would stop moving under "s += f", and a cycle of
    // more than kMaxWarmSteps steps is walked only that far.
    const double end = std::min(std::fabs(s0) + start, start + d);
    // The small deduction keeps rounding from adding a step: a span of 1 at step 0.25 gives
    // 3.9996, which rounds up to 4.
    const double span = (end - start - 0.0001) / f;
    const int steps = span > 0.0 ? int(std::min(std::ceil(span), double(kMaxWarmSteps))) : 0;
    int discarded = 0;
    for (int i = 0; i < steps; ++i)
    {
        const double s = start + i * f;
        m_Emission.CalculateCount(accumulator, Vector3f(0, 0, 0), float(std::fmod(s, d)), float(std::fmod(s + f, d)),
                                  float(f), float(d), discarded);
    }
    // For a start before zero the walk covers the stretch up to time zero, so its complement is
    // the fraction that comes out whole there: a walk ending at 0.3 starts the system at 0.7001.
    m_State.emission.fraction = (positive ? accumulator.fraction : 1.0F - accumulator.fraction) + 0.0001F;
    return float(window);
}

// Brings the system to the state it has at time t and leaves it paused there. NaN and infinite
// times are refused before they reach the step arithmetic.
void ParticleSystem::Simulate(float t)
{
    if (!std::isfinite(t))
    {
        ErrorStringAt("ParticleSystem.Simulate needs a finite time", kParticleSystemFile, __LINE__, GetInstanceID());
        return;
    }
    // Passing false keeps Play from prewarming, which would run a second simulation inside this
    // one.
    if (!m_State.playing)
        Play(false);
    if (m_State.delayRemaining > 0.0F)
    {
        // The delay uses up the requested time first: a delay of 2 and a t of 5 leave 3 to
        // simulate, while a t of 1 leaves 0 and a delay of 1.
        const float old = m_State.delayRemaining;
        m_State.delayRemaining -= t;
        t = std::max(0.0F, t - old);
        m_State.delayRemaining = std::max(m_State.delayRemaining, 0.0F);
    }
    const float window = PrepareSimulationWindow(t);
    if (window < 0.0F)
        return;
    // A list holding just this system confines the update to it; the node goes back to the active
    // list afterwards.
    SystemList alone;
    alone.push_back(m_Node);
    UpdateAll(alone, window, true);
    m_State.playing = false;
    // With both flags clear the system counts as paused, so a later Play continues from the
    // simulated state.
    m_State.stopped = false;
    GetActiveSystems().append(alone);
}

// Picks the length of one step. A fixed update uses the fixed time step; otherwise x is split into
// equal steps of at most 0.03, so 0.1 becomes four steps of 0.025.
float ParticleSystem::StepSize(float x, bool fixed)
{
    if (fixed)
        return FixedDeltaTime();
    if (x <= kMaxStep)
        return x;
    return x / std::ceil(x / kMaxStep);
}

void ParticleSystem::UpdateFrame(float dt)
{
    if (dt < kMinFrame)
        return;
    UpdateAll(GetActiveSystems(), dt, false);
}

void ParticleSystem::UpdateAll(SystemList& systems, float dt, bool fixed)
{
    UpdateAll(systems, dt, fixed, GetJobScheduler());
}

void ParticleSystem::UpdateAll(SystemList& systems, float dt, bool fixed, JobScheduler& scheduler)
{
    // Too short a time to step or to divide by, so the systems just refresh their transform state
    // and bounds.
    if (dt < kMinFrame)
    {
        VisitListSafely(systems, [dt](ParticleSystem& system) {
            if (system.PreUpdate(dt))
                system.EndUpdate();
        });
        return;
    }
    const int group = scheduler.BeginGroup(int(systems.size()));
    VisitListSafely(systems, [&](ParticleSystem& system) {
        if (!system.PreUpdate(dt))
            return;
        system.PrepareSubEmitters(dt, fixed);
        // The job function receives a single pointer, so the time and the step mode travel inside
        // the system.
        system.m_JobDeltaTime = dt;
        system.m_JobFixed = fixed;
        // Without a group, or when the scheduler does not take the job, the update runs right
        // here.
        if (group < 0 || !scheduler.SubmitJob(group, &ParticleSystem::UpdateJob, &system))
            UpdateJob(&system);
    });
    if (group >= 0)
        scheduler.WaitForGroup(group);
    // Deliveries may start sub-emitters, which join the list; each is bounded in its own EndUpdate.
    VisitListSafely(systems, [fixed](ParticleSystem& system) { system.DeliverSubEmitterRequests(fixed); });
    // A separate pass, because a delivery can add particles to a system that the previous pass has
    // already visited.
    VisitListSafely(systems, [](ParticleSystem& system) { system.EndUpdate(); });
}

// Gathers what the job needs from other components into the state. Returns false for a system
// without an active game object or a transform, which then sits out the update.
bool ParticleSystem::PreUpdate(float dt)
{
    GameObject* gameObject = GetGameObjectPtr();
    Transform* transform = QueryComponent<Transform>();
    if (gameObject == nullptr || !gameObject->IsActive() || transform == nullptr)
        return false;
    m_State.emitByDistance = m_Emission.m_Type == 1;
    transform->GetLocalToWorldMatrix(m_State.localToWorld);
    transform->GetWorldToLocalMatrix(m_State.worldToLocal);
    m_State.emitterScale = Vector3f(1, 1, 1);
    if (PhysicsManager* physics = GetPhysicsManagerPtr())
        m_State.gravity = physics->GetGravity();
    if (m_State.playing && dt > kMinFrame)
    {
        // Velocity is distance over time: 0.5 units in 0.25 seconds give 2. It is zero when the
        // particles move with the transform, as the emitter stands still in their space.
        const Vector3f p = transform->GetPosition();
        m_State.emitterVelocity =
            m_Settings.moveWithTransform ? Vector3f(0, 0, 0) : (p - m_State.previousPosition) / dt;
        m_State.previousPosition = p;
    }
    if (m_Collision.enabled)
        m_Collision.PreparePlanes(m_Settings, m_State);
    if (ParticleSystemRenderer* renderer = QueryComponent<ParticleSystemRenderer>())
    {
        m_State.sortMode = renderer->GetSortMode();
        // The axes are switched on here, ahead of the steps that start and move particles.
        if (renderer->GetRenderMode() == kRenderMesh)
            m_Particles.SetUsesAxisOfRotation();
    }
    return true;
}

void* ParticleSystem::UpdateJob(void* data)
{
    ParticleSystem& system = *static_cast<ParticleSystem*>(data);
    system.Update(system.m_JobDeltaTime, system.m_JobFixed);
    return nullptr;
}

void ParticleSystem::Update(float dt, bool fixed)
{
    ParticleSystemState& s = m_State;
    const float scaled = dt * std::max(m_Settings.speed, 0.0F);
    const float step = StepSize(scaled, fixed);
    // Written as a negation so that a NaN step is refused too.
    if (!(step >= 0.00001F) || !std::isfinite(scaled))
        return;
    if (s.playing)
    {
        s.accumulatedTime += scaled;
        // Distance emission runs once for the whole update, ahead of the steps; StepLoop passes
        // false for it so that it is not counted again in each step.
        if (s.emitByDistance)
        {
            float t1 = s.time + s.accumulatedTime;
            t1 = m_Settings.looping ? std::fmod(t1, m_Settings.lengthInSec) : std::min(t1, m_Settings.lengthInSec);
            EmissionStep(s.time, t1, scaled, true);
        }
        StepLoop(step);
        // RecomputeBounds widens the box by this size, so every enabled size factor has to be in
        // it: a start size of 2 and a curve scalar of 1.5 give 3.
        s.maxSize = m_Initial.startSize.GetScalar() * (m_Size.enabled ? m_Size.curve.GetScalar() : 1.0F) *
                    (m_SizeBySpeed.enabled ? m_SizeBySpeed.curve.GetScalar() : 1.0F);
        s.uvTilesX = m_UV.enabled ? m_UV.tilesX : 1;
        s.uvTilesY = m_UV.enabled ? m_UV.tilesY : 1;
    }
    RecomputeBounds();
    // Depth order, mode 1, needs a view matrix that is not at hand here. The two lifetime orders
    // do not read the matrix, so the identity will do.
    if (uint32_t(s.sortMode) > 1)
        SortParticles(Matrix4x4f::identity, m_Particles, s.sortMode);
}

// Spends the accumulated time in whole steps and carries the rest over: 0.05 at step 0.02 runs two
// steps and keeps about 0.01.
void ParticleSystem::StepLoop(float step)
{
    ParticleSystemState& s = m_State;
    if (s.delayRemaining > 0.0F)
    {
        // The delay is paid from the accumulated time: a delay of 0.5 against 0.2 leaves 0.3 and
        // no time to step.
        const float old = s.delayRemaining;
        s.delayRemaining -= s.accumulatedTime;
        s.accumulatedTime = std::max(0.0F, s.accumulatedTime - old);
        s.delayRemaining = std::max(s.delayRemaining, 0.0F);
    }
    // Counted once and capped: under a huge scaled time "accumulatedTime -= step" stops changing.
    const double wanted = std::floor(double(s.accumulatedTime) / double(step));
    const int cap = MaxStepsPerUpdate();
    const int steps = int(std::min<double>(wanted, cap));
    s.stepsRemaining = steps - 1;
    for (int k = 0; k < steps && s.accumulatedTime >= step; ++k)
    {
        const float t0 = s.time;
        s.time += step;
        if (m_Settings.looping && s.time > m_Settings.lengthInSec)
            s.time -= m_Settings.lengthInSec;
        if (!m_Settings.looping)
            s.time = std::min(s.time, m_Settings.lengthInSec);
        // The end of a one-shot cycle stops the emission rate but not the steps, so living
        // particles finish their lives.
        if (!m_Settings.looping && s.time >= m_Settings.lengthInSec)
        {
            s.stopped = true;
            s.stopEmitting = true;
        }
        // Ageing comes before the step that adds requests. A request made in the first of three
        // 0.02 steps therefore ends with age 0.04, and one made in the last with 0.
        AgeSubEmitterRequests(step);
        UpdateParticles(0, step);
        EmissionStep(t0, s.time, step, !s.emitByDistance && !s.stopEmitting && !s.isSubEmitter);
        s.accumulatedTime -= step;
    }
    // Time beyond the cap is dropped; carried over, it would keep the following updates at the cap
    // as well.
    if (wanted > cap)
        s.accumulatedTime = 0.0F;
    s.stepsRemaining = 0;
}

// Shares a fixed budget of particle steps, so a larger capacity allows fewer steps per update. The
// lower bound of 1 keeps even a huge system moving.
int ParticleSystem::MaxStepsPerUpdate() const
{
    const int capacity = std::max(m_Initial.maxNumParticles, 1);
    return std::clamp(kMaxParticleStepsPerUpdate / capacity, 1, kMaxStepsPerUpdate);
}

// Moves the particles from first to the end by one step; a delivery passes a later first to catch
// up just the new ones. The modules set velocities before the loop applies them to the positions.
void ParticleSystem::UpdateParticles(size_t first, float dt)
{
    ParticleArrays& ps = m_Particles;
    size_t end = ps.count();
    m_Initial.Update(m_Settings, m_State, ps, first, end, dt);
    if (m_Rotation.enabled)
        m_Rotation.Update(ps, first, end);
    if (m_Velocity.enabled)
        m_Velocity.Update(m_Settings, m_State, ps, first, end);
    if (m_Force.enabled)
        m_Force.Update(m_Settings, m_State, ps, first, end, dt);
    if (m_ClampVelocity.enabled)
        m_ClampVelocity.Update(ps, first, end);
    if (m_RotationBySpeed.enabled)
        m_RotationBySpeed.Update(ps, first, end);
    for (size_t i = first; i < ps.count();)
    {
        ps.lifetime[i] -= dt;
        // NaN lifetimes die too.
        if (!(ps.lifetime[i] >= 0.0F))
        {
            // The request copies position and velocity from slot i, so it has to be made before
            // the kill overwrites that slot.
            if (m_SubSystems[SubModule::kDeath] != nullptr)
            {
                EmissionAccumulator accumulator;
                EmitSubEmitter(accumulator, SubModule::kDeath, i, 0.0F, 0.0001F, 1.0F);
            }
            KillParticle(i);
            continue;
        }
        ps.position[i] += (ps.velocity[i] + ps.animatedVelocity[i]) * dt;
        ps.rotation[i] += ps.angularVelocity[i] * dt;
        ++i;
    }
    // The count is read again, because deaths in the loop above may have left end past the last
    // particle.
    if (m_Collision.enabled)
        m_Collision.Update(
            ps, first, ps.count(), dt,
            [this](size_t i) {
                if (m_SubSystems[SubModule::kCollision] != nullptr)
                {
                    EmissionAccumulator accumulator;
                    EmitSubEmitter(accumulator, SubModule::kCollision, i, 0.0F, 0.0001F, 1.0F);
                }
            },
            [this](size_t i) { return KillParticle(i); });
    // Comes last, so particles that died or were killed in this step send out no more births.
    if (m_SubSystems[SubModule::kBirth] != nullptr)
        UpdateBirthEmission(first, dt);
}

// Removes particle i by moving the last one into its slot, and returns the new count. With five
// particles, killing 1 moves 4 there and returns 4. The storage must not be empty, and a caller
// walking forward has to look at slot i again.
size_t ParticleSystem::KillParticle(size_t i)
{
    const size_t last = m_Particles.count() - 1;
    if (i != last)
        m_Particles.element_assign(i, last);
    m_Particles.resize(last);
    return last;
}

// Adds the emission due between t0 and t1 to the queued count and starts as many particles as fit.
void ParticleSystem::EmissionStep(float t0, float t1, float dt, bool timeBased)
{
    ParticleSystemState& s = m_State;
    int rateCount = 0;
    if (timeBased && m_Emission.enabled)
        s.pendingEmitCount =
            SaturatedAdd(s.pendingEmitCount, m_Emission.CalculateCount(s.emission, s.emitterVelocity, t0, t1, dt,
                                                                       m_Settings.lengthInSec, rateCount));
    if (s.pendingEmitCount > 0)
    {
        const size_t first = m_Particles.count();
        const size_t capacity = size_t(std::max(m_Initial.maxNumParticles, 0));
        // With 95 alive, a capacity of 100 and 10 pending, five start. The other five are lost,
        // since the pending count is cleared below.
        const size_t wanted = std::min(capacity, first + size_t(s.pendingEmitCount));
        if (wanted > first)
        {
            m_Particles.resize(wanted);
            // Particles that move with the transform stay in its local space and need no matrix.
            const Matrix4x4f& m = m_Settings.moveWithTransform ? Matrix4x4f::identity : s.localToWorld;
            StartParticles(s.emission, s.emitterVelocity, m, first, dt, t1, timeBased ? rateCount : 0);
        }
    }
    s.pendingEmitCount = 0;
}

// Initialises the particles from first on and moves each by the part of the step it has already
// lived. The first rateCount of them are spread over the step; the others, such as queued ones,
// get no such offset.
void ParticleSystem::StartParticles(EmissionAccumulator& accumulator, const Vector3f& emitterVelocity,
                                    const Matrix4x4f& m, size_t first, float dt, float t, int rateCount)
{
    ParticleArrays& ps = m_Particles;
    m_Initial.Start(m_Settings, ps, m, first, t);
    if (m_Shape.enabled)
        m_Shape.Start(m_State, ps, m, first);
    const float x = t / m_Settings.lengthInSec;
    for (size_t i = first; i < ps.count();)
    {
        const size_t k = i - first;
        // A fraction of 0.25 and a spacing of 0.5 give 0.125 and 0.625 for the first two, so in a
        // step of 0.02 they advance by 0.0025 and 0.0125 seconds.
        const float late = k < size_t(rateCount) ? (float(k) + accumulator.fraction) * accumulator.spacing : 0.0F;
        ps.velocity[i] *= m_Initial.startSpeed.Evaluate(x, ps.randomValue[i]);
        const float tau = dt * late;
        const size_t before = ps.count();
        m_Initial.Update(m_Settings, m_State, ps, i, i + 1, tau);
        if (m_Rotation.enabled)
            m_Rotation.Update(ps, i, i + 1);
        if (m_Velocity.enabled)
            m_Velocity.Update(m_Settings, m_State, ps, i, i + 1);
        if (m_Force.enabled)
            m_Force.Update(m_Settings, m_State, ps, i, i + 1, tau);
        if (m_ClampVelocity.enabled)
            m_ClampVelocity.Update(ps, i, i + 1);
        if (m_RotationBySpeed.enabled)
            m_RotationBySpeed.Update(ps, i, i + 1);
        // Added after the modules have run, so the speed clamp above does not cut the inherited
        // part.
        ps.velocity[i] += emitterVelocity * m_Initial.inheritVelocity;
        ps.position[i] -= emitterVelocity * (dt * (float(m_State.stepsRemaining) + late));
        ps.lifetime[i] -= tau;
        if (!(ps.lifetime[i] >= 0.0F))
        {
            // A particle whose lifetime is shorter than its offset goes without a death request.
            KillParticle(i);
            continue;
        }
        ps.position[i] += (ps.velocity[i] + ps.animatedVelocity[i]) * tau;
        ps.rotation[i] += ps.angularVelocity[i] * tau;
        if (m_Collision.enabled)
            m_Collision.Update(
                ps, i, i + 1, tau, [](size_t) {}, [this](size_t j) { return KillParticle(j); });
        // A collision may have killed particle i and put another in its slot, which then needs its
        // own start.
        if (ps.count() == before)
            ++i;
    }
}

void ParticleSystem::RecomputeBounds()
{
    ParticleSystemState& s = m_State;
    const size_t n = m_Particles.count();
    if (n == 0)
    {
        s.boundsMin = s.boundsMax = Vector3f(0, 0, 0);
        return;
    }
    // Plain comparisons rather than fmin/fmax, which are library calls here; a NaN position is passed by.
    Vector3f low = m_Particles.position[0], high = low;
    for (size_t i = 1; i < n; ++i)
    {
        const Vector3f& p = m_Particles.position[i];
        for (int k = 0; k < 3; ++k)
        {
            low[k] = p[k] < low[k] ? p[k] : low[k];
            high[k] = p[k] > high[k] ? p[k] : high[k];
        }
    }
    // Positions are centres, so the box grows on each side by a share of the largest size: 1.42
    // for a size of 2.
    const float grow = s.maxSize * 1.42F * 0.5F;
    s.boundsMin = low - Vector3f(grow, grow, grow);
    s.boundsMax = high + Vector3f(grow, grow, grow);
}

// Retires a system that has stopped emitting and run empty, then hands world bounds to the
// renderer. Without a renderer or a transform just the first part happens.
void ParticleSystem::EndUpdate()
{
    if (m_Particles.count() == 0 && m_State.playing && m_State.stopEmitting)
    {
        m_State.playing = false;
        m_Node.RemoveFromList();
    }
    ParticleSystemRenderer* renderer = QueryComponent<ParticleSystemRenderer>();
    Transform* transform = QueryComponent<Transform>();
    if (renderer == nullptr || transform == nullptr)
        return;
    Vector3f center = (m_State.boundsMin + m_State.boundsMax) * 0.5F;
    Vector3f extent = (m_State.boundsMax - m_State.boundsMin) * 0.5F;
    if (m_Settings.moveWithTransform)
    {
        Vector3f position;
        Quaternionf rotation;
        transform->GetPositionAndRotation(position, rotation);
        Matrix3x3f m;
        QuaternionToMatrix(rotation, m);
        Vector3f rotated;
        // Absolute matrix entries give the axis-aligned box around the turned one: extents 2, 1, 0
        // turned by 90 degrees about z become 1, 2, 0.
        for (int row = 0; row < 3; ++row)
            rotated[row] = std::fabs(m.Get(row, 0)) * extent.x + std::fabs(m.Get(row, 1)) * extent.y +
                           std::fabs(m.Get(row, 2)) * extent.z;
        center = position + RotateVectorByQuat(rotation, center);
        extent = rotated;
    }
    renderer->SetWorldBounds(AABB(center, extent));
}

void ParticleSystem::ComputeRenderValues(const ParticleArrays& ps, ParticleRenderValues& out) const
{
    // The modules work on copies, so their effect does not build up in the stored colours and
    // sizes from one frame to the next. The speed modules follow the plain ones and work on their
    // results.
    out.color.assign(ps.color.begin(), ps.color.end());
    out.size.assign(ps.size.begin(), ps.size.end());
    out.sheetPosition.clear();
    if (m_Color.enabled)
        m_Color.Apply(ps, out.color.data());
    if (m_ColorBySpeed.enabled)
        m_ColorBySpeed.Apply(ps, out.color.data());
    if (m_Size.enabled)
        m_Size.Apply(ps, out.size.data());
    if (m_SizeBySpeed.enabled)
        m_SizeBySpeed.Apply(ps, out.size.data());
    if (m_UV.enabled)
    {
        out.sheetPosition.resize(ps.count());
        m_UV.Apply(ps, out.sheetPosition.data());
    }
}

// Returns the latest time at which a descendant's particle can still live, following the
// sub-emitters down: lifetimes of 2, 3 and 1 in a chain give 6. The recursion ends because
// GetSubEmitter turns down cyclic slots.
double ParticleSystem::SubEmitterLifetimeChain(double from) const
{
    double longest = from;
    for (int slot = 0; slot < SubModule::kSlotCount; ++slot)
        if (const ParticleSystem* s = GetSubEmitter(slot))
        {
            const double end = from + s->m_Initial.startLifetime.GetScalar();
            longest = std::max({ longest, end, s->SubEmitterLifetimeChain(end) });
        }
    return longest;
}

bool ParticleSystem::ReachesSystem(const ParticleSystem& target, int depth) const
{
    // Past the depth limit the answer is true, so a loop further down that does not include the
    // target still ends the search and gets the slot refused.
    if (!m_Sub.enabled || depth > SubModule::kSlotCount * 8)
        return depth > SubModule::kSlotCount * 8;
    for (const PPtr<ParticleSystem>& reference : m_Sub.subEmitters)
    {
        const ParticleSystem* s = reference;
        if (s != nullptr && (s == &target || s->ReachesSystem(target, depth + 1)))
            return true;
    }
    return false;
}

ParticleSystem* ParticleSystem::GetSubEmitter(int slot) const
{
    if (!m_Sub.enabled)
        return nullptr;
    ParticleSystem* s = m_Sub.subEmitters[slot];
    if (s == nullptr)
        return nullptr;
    // A system that hands particles to itself again would never stop walking its chain.
    if (s == this || s->ReachesSystem(*this, 0))
    {
        WarningStringAt("A particle system cannot be its own sub-emitter; the slot is left empty", kParticleSystemFile,
                        __LINE__, GetInstanceID());
        return nullptr;
    }
    return s;
}

// Resolves the slots before the job runs and sizes the request buffer for the coming steps. Each
// sub-emitter is marked so that it does not emit at its own rate.
void ParticleSystem::PrepareSubEmitters(float dt, bool fixed)
{
    m_Requests.clear();
    m_RequestCapacity = 0;
    int slots = 0;
    for (int slot = 0; slot < SubModule::kSlotCount; ++slot)
    {
        ParticleSystem* s = GetSubEmitter(slot);
        m_SubSystems[slot] = s;
        if (s == nullptr)
            continue;
        ++slots;
        // The job counts with this copy and leaves the sub-emitter's own module alone.
        m_SubEmission[slot] = s->m_Emission;
        s->m_State.stopEmitting = true;
        s->m_State.isSubEmitter = true;
    }
    if (ParticleSystem* birth = m_SubSystems[SubModule::kBirth])
    {
        m_BirthDelay = birth->m_Settings.startDelay;
        m_BirthDuration = birth->m_Settings.looping ? std::numeric_limits<float>::max() : birth->m_Settings.lengthInSec;
        m_BirthLifetime = birth->m_Initial.startLifetime.GetScalar();
        // Each parent particle keeps its own emission fraction between steps.
        m_Particles.SetUsesEmitAccumulator();
    }
    if (slots == 0)
        return;
    // The growth of the frame, counted on a copy of the accumulator.
    const float scaled = dt * std::max(m_Settings.speed, 0.0F);
    const float step = StepSize(scaled, fixed);
    double n = double(m_Particles.count()), sum = 0.0;
    if (step >= 0.00001F && std::isfinite(scaled) && m_Emission.enabled)
    {
        EmissionAccumulator accumulator = m_State.emission;
        float time = m_State.time, remaining = scaled;
        for (int k = 0, cap = MaxStepsPerUpdate(); k < cap && remaining >= step && sum < kMaxSubEmitterRequests; ++k)
        {
            remaining -= step;
            float t1 = time + (scaled - remaining);
            float length = step;
            if (m_Settings.looping)
                t1 = std::fmod(t1, m_Settings.lengthInSec);
            else
            {
                t1 = std::min(t1, m_Settings.lengthInSec);
                length = t1 - time;
            }
            int rateCount = 0;
            n += m_Emission.CalculateCount(accumulator, m_State.emitterVelocity, time, t1, length,
                                           m_Settings.lengthInSec, rateCount);
            // A living particle can make a birth request in each step, so the counts are summed:
            // starting from 10 with 2 more per step, two steps add 12 and 14.
            sum += n;
            time = t1;
        }
    }
    m_RequestCapacity = size_t(std::min<double>(double(slots) * (5.0 + n + sum), kMaxSubEmitterRequests));
    // Reserved up front; EmitSubEmitter stops at this capacity, so adding a request does not have
    // to reallocate.
    m_Requests.reserve(m_RequestCapacity);
}

// Counts what particle i emits into the slot during dt and records it as a request. The
// accumulator advances even if the request is then dropped for lack of room.
void ParticleSystem::EmitSubEmitter(EmissionAccumulator& accumulator, int slot, size_t i, float t, float dt,
                                    float duration)
{
    const ParticleArrays& ps = m_Particles;
    Vector3f p = ps.position[i];
    Vector3f v = ps.velocity[i] + ps.animatedVelocity[i];
    // Requests are kept in world space, because parent and sub-emitter may simulate in different
    // ones.
    if (m_Settings.moveWithTransform)
    {
        p = m_State.localToWorld.MultiplyPoint3(p);
        v = m_State.localToWorld.MultiplyVector3(v);
    }
    int rateCount = 0;
    const int count = m_SubEmission[slot].CalculateCount(accumulator, v, t, t + dt, dt, duration, rateCount);
    if (count <= 0 || m_Requests.size() >= m_RequestCapacity)
        return;
    m_Requests.push_back({ accumulator.spacing, accumulator.fraction, p, v, slot, count, rateCount, dt, t, 0.0F });
}

void ParticleSystem::UpdateBirthEmission(size_t first, float dt)
{
    // Particles that live shorter than the time still to be stepped would be dead before the
    // update ends, so none are requested.
    if (m_BirthLifetime < m_State.accumulatedTime)
        return;
    ParticleArrays& ps = m_Particles;
    for (size_t i = first; i < ps.count() && m_Requests.size() < m_RequestCapacity; ++i)
    {
        // The age at the start of the step, less the delay: a start lifetime of 5, 4 remaining, a
        // step of 0.5 and a delay of 0.25 give 0.25.
        const float age = std::max(ps.startLifetime[i] - ps.lifetime[i] - dt, 0.0F) - m_BirthDelay;
        if (!(age >= 0.0F && age < m_BirthDuration))
            continue;
        EmissionAccumulator accumulator;
        accumulator.fraction = ps.emitAccumulator[i];
        EmitSubEmitter(accumulator, SubModule::kBirth, i, age, dt, m_BirthDuration);
        // Stored back so that a rate below one particle per step still adds up over several steps.
        ps.emitAccumulator[i] = accumulator.fraction;
    }
}

void ParticleSystem::AgeSubEmitterRequests(float dt)
{
    for (SubEmitterRequest& request : m_Requests)
        request.age += dt;
}

// Turns the recorded requests into particles of the sub-emitters and brings them up to the
// present. It must run after the jobs have ended.
void ParticleSystem::DeliverSubEmitterRequests(bool fixed)
{
    for (const SubEmitterRequest& request : m_Requests)
    {
        // The slot is looked up again: an earlier delivery cannot remove a system, but a slot may
        // have emptied since the jobs began.
        ParticleSystem* s = GetSubEmitter(request.slot);
        if (s == nullptr || request.count <= 0)
            continue;
        const Vector3f f = NormalizeOrZero(request.velocity);
        const float c = std::fabs(f.z);
        // The up vector leans away from the direction of flight: along z it is y, and along y it
        // is z, so the two are not parallel.
        const Vector3f up = Vector3f(0, 1, 0) * c + Vector3f(0, 0, 1) * (1.0F - c);
        Quaternionf q;
        if (!LookRotationToQuaternion(f, up, &q))
            q = Quaternionf::identity;
        Matrix4x4f m;
        m.SetTR(request.position, q);
        Vector3f velocity = request.velocity;
        if (s->m_Settings.moveWithTransform)
        {
            // Takes the world-space request into the sub-emitter's local space, the velocity
            // included.
            Matrix4x4f local = s->m_State.worldToLocal;
            local *= m;
            m = local;
            velocity = s->m_State.worldToLocal.MultiplyVector3(velocity);
        }
        float t = request.t;
        if (s->m_Settings.looping)
            t = std::fmod(t, s->m_Settings.lengthInSec);
        const size_t first = s->m_Particles.count();
        const size_t capacity = size_t(std::max(s->m_Initial.maxNumParticles, 0));
        const size_t wanted = std::min(capacity, first + size_t(request.count));
        if (wanted <= first)
            continue;
        s->m_Particles.resize(wanted);
        EmissionAccumulator accumulator { request.spacing, request.fraction };
        s->StartParticles(accumulator, velocity, m, first, request.dt, t, request.rateCount);
        // An idle sub-emitter has to join the active list, or its new particles would not be
        // updated in later frames.
        if (first == 0 && s->IsStopped())
        {
            s->m_State.playing = true;
            s->m_State.stopEmitting = true;
            s->AddToActiveList();
        }
        const float step = StepSize(request.age, fixed);
        // An age of 0 gives a step of 0, with which the loop would not end. An age of 0.05 at a
        // fixed step of 0.02 runs two steps and leaves the rest; the loop also ends when all the
        // new particles have died.
        if (step > 0.0001F)
            for (float age = request.age; age >= step && first < s->m_Particles.count(); age -= step)
                s->UpdateParticles(first, step);
        // The sub-emitter's own update has already run, so its bounds do not yet cover these
        // particles.
        s->RecomputeBounds();
    }
    m_Requests.clear();
}
