/*
 * Drives whole particle systems through simulated frames and checks the particles that result, as
 * well as the values computed for rendering and the clamping of stored settings. A test makes a
 * system with MakeSystem, sets its modules, plays it, often hands it known particles through
 * SetParticles, and then calls Frame. Frame updates the global list of active systems, so systems
 * made earlier in a test and still playing advance along with the newest one. The fixture shares a
 * time manager through the manager context and destroys by instance id the objects a test
 * recorded. Stored settings are tested by writing a system to a buffer and reading it into a
 * second one.
 */
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Graphics/ParticleSystem/ParticleSorting.h"
#include "Runtime/Graphics/ParticleSystem/ParticleSystem.h"
#include "Runtime/Graphics/ParticleSystem/ParticleSystemRenderer.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/TestSupport/ObjectModel/ObjectModelStartup.h"
#include "Runtime/TestSupport/LogCapture.h"
#include "Runtime/TestSupport/ObjectModel/TransferTestHelpers.h"
#include "Runtime/Threads/JobScheduler.h"
#include "math/MathConstants.h"
#include <chrono>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>

namespace
{
    // Systems on their own game objects, updated through the global active list with the job
    // scheduler. Emission, shape and start speed are off unless a test turns them on, so particles
    // only move as the test sets them.
    class ParticleSystemTests : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // The scheduler has to exist before the first Frame, since UpdateAll is called there
            // without one of its own.
            CreateJobScheduler();
            // A time manager already in the context is left alone. m_Time stays null in that case,
            // and TearDown uses that to tell whether there is one to destroy.
            if (GetManagerPtrFromContext(ManagerContext::kTimeManager) == nullptr)
            {
                m_Time = ProduceTyped<TimeManager>();
                m_Time->Reset();
                SetManagerInContext(ManagerContext::kTimeManager, m_Time);
            }
        }

        void TearDown() override
        {
            // The ids are looked up again because a test may have destroyed an object itself, as
            // JobsEqualOneThread does; the lookup then gives null and the object is skipped.
            for (int id : m_Objects)
                if (GameObject* gameObject = PPtr<GameObject>(id))
                    DestroyObjectImmediately(gameObject);
            if (m_Time != nullptr)
            {
                // The context is cleared before the manager is destroyed, so it never holds a
                // pointer to a dead object.
                SetManagerInContext(ManagerContext::kTimeManager, nullptr);
                Object::DestroyAndUnregister(m_Time);
            }
        }

        ParticleSystem& MakeSystem(const Vector3f& position = Vector3f(0, 0, 0))
        {
            GameObject& gameObject = CreateGameObject("particles", { "Transform", "ParticleSystem" });
            gameObject.QueryComponent<Transform>()->SetPosition(position);
            // The returned system lives on this game object, so recording the id is what gets both
            // cleaned up, even when an assertion leaves the test early.
            m_Objects.push_back(gameObject.GetInstanceID());
            ParticleSystem& system = *gameObject.QueryComponent<ParticleSystem>();
            system.m_Emission.enabled = false;
            system.m_Shape.enabled = false;
            system.m_Initial.startSpeed.SetScalar(0.0F);
            // With 100 s to live, particles outlast the frames of most tests, so a count changes
            // through emission and not through ageing unless a test shortens this.
            system.m_Initial.startLifetime.SetScalar(100.0F);
            return system;
        }

        static void Frame(float dt) { ParticleSystem::UpdateAll(ParticleSystem::GetActiveSystems(), dt, false); }

        static ParticleSystemParticle Particle(const Vector3f& position, const Vector3f& velocity,
                                               float lifetime = 100.0F)
        {
            ParticleSystemParticle p {};
            p.position = position;
            p.velocity = velocity;
            p.size = 1.0F;
            p.color = ColorRGBA32(255, 255, 255, 255);
            // lifetime counts down from startLifetime, so equal values mean a particle of age 0. A
            // test that wants a particle to die soon passes a short lifetime here.
            p.lifetime = p.startLifetime = lifetime;
            return p;
        }

        // Set only when the fixture made the time manager itself.
        TimeManager* m_Time = nullptr;
        // Instance ids and not pointers, so an entry may outlive its object.
        std::vector<int> m_Objects;
    };

    constexpr float kGravity = -9.81F;
}

// Gravity is applied to the velocity before each step's move, so after n steps of dt the particle is
// at p0 + v0 t + g dt^2 n (n + 1) / 2: the analytic p0 + v0 t + g t^2 / 2 plus half a step's drift.
TEST_F(ParticleSystemTests, GravityFollowsTheStepwiseKinematics)
{
    ParticleSystem& system = MakeSystem();
    system.m_Initial.gravityModifier = 1.0F;
    system.Play();
    const Vector3f p0(1, 2, 3), v0(0.5F, 4.0F, -1.0F);
    const ParticleSystemParticle particle = Particle(p0, v0);
    system.SetParticles(&particle, 1);
    const int n = 50;
    // At 0.02 s a frame is below the longest step, so each Frame is exactly one step and n counts
    // both.
    const float dt = 0.02F;
    for (int i = 0; i < n; ++i)
        Frame(dt);
    ASSERT_EQ(system.GetParticleCount(), 1);
    const float t = n * dt;
    const Vector3f p = system.GetParticleArrays().position[0];
    EXPECT_NEAR(p.x, p0.x + v0.x * t, 1e-4F);
    // Here t = 1 and the sum is 9.81 * 0.0004 * 50 * 51 / 2 = 5.003, so y ends near 2 + 4 - 5.003
    // = 0.997.
    EXPECT_NEAR(p.y, p0.y + v0.y * t + kGravity * dt * dt * n * (n + 1) / 2, 1e-3F);
    // The smooth parabola falls only 4.905. The gap of 0.098 is 0.5 * 9.81 * t * dt, which is why
    // that term is the tolerance here while the line above allows just rounding.
    EXPECT_NEAR(p.y, p0.y + v0.y * t + 0.5F * kGravity * t * t, 0.5F * 9.81F * t * dt + 1e-3F);
    EXPECT_NEAR(p.z, p0.z + v0.z * t, 1e-4F);
    EXPECT_NEAR(system.GetParticleArrays().velocity[0].y, v0.y + kGravity * t, 1e-3F);
}

TEST_F(ParticleSystemTests, FramesSplitIntoEqualStepsOfAtMost30Milliseconds)
{
    // 0.1 / 0.03 is 3.33, rounded up to 4 steps of 0.025 s. A frame of 0.02 s already fits in one
    // step, and with the second argument true the step is 0.02 s however long the frame is.
    EXPECT_FLOAT_EQ(ParticleSystem::StepSize(0.1F, false), 0.025F);
    EXPECT_FLOAT_EQ(ParticleSystem::StepSize(0.02F, false), 0.02F);
    EXPECT_FLOAT_EQ(ParticleSystem::StepSize(0.5F, true), 0.02F);
    // Rate 10 at 0.025 s steps: a quarter particle a step, so a 0.1 s frame (4 steps) makes one.
    ParticleSystem& system = MakeSystem();
    system.m_Emission.enabled = true;
    system.m_Emission.rate.SetScalar(10.0F);
    system.Play();
    // The quarter particles have to be carried from step to step; if each step rounded its own
    // share down, nothing would ever be emitted at this rate.
    int counts[4];
    for (int& count : counts)
    {
        Frame(0.1F);
        count = system.GetParticleCount();
    }
    EXPECT_EQ(counts[0], 1);
    // Four frames hold 16 steps, and 16 * 0.25 = 4. The long lifetime keeps the earlier particles
    // in the count.
    EXPECT_EQ(counts[3], 4);
    EXPECT_NEAR(system.GetTime(), 0.4F, 1e-5F);
}

TEST_F(ParticleSystemTests, StartDelayWaitsWholeFrames)
{
    ParticleSystem& system = MakeSystem();
    system.GetSettings().startDelay = 0.5F;
    system.Play();
    // While the delay lasts the cycle time must stay at exactly 0, so the comparison has no
    // tolerance.
    for (int frame = 0; frame < 5; ++frame)
    {
        Frame(0.1F);
        EXPECT_EQ(system.GetTime(), 0.0F) << "frame " << frame;
    }
    // The five frames leave a rounding's worth of delay, so the sixth runs three of its four steps.
    Frame(0.1F);
    // Three steps of 0.025 s give 0.075 and all four give 0.1. The range takes either, so the
    // check does not hang on how the delay's rounding falls.
    EXPECT_GT(system.GetTime(), 0.07F);
    EXPECT_LE(system.GetTime(), 0.1F + 1e-6F);
}

// Bursts fire at their cycle time and again when the interval wraps over the cycle's end.
TEST_F(ParticleSystemTests, BurstsFireOncePerCycle)
{
    ParticleSystem& system = MakeSystem();
    system.GetSettings().lengthInSec = 2.0F;
    system.m_Emission.enabled = true;
    system.m_Emission.rate.SetScalar(0.0F);
    // The burst arrays have a fixed number of slots, and this count says how many of them are in
    // use. With the rate at 0 the bursts are the only source of particles.
    system.m_Emission.m_BurstCount = 2;
    system.m_Emission.burstTimes[0] = 0.0F;
    system.m_Emission.burstCounts[0] = 5;
    system.m_Emission.burstTimes[1] = 1.0F;
    system.m_Emission.burstCounts[1] = 3;
    system.Play();
    Frame(0.02F);
    EXPECT_EQ(system.GetParticleCount(), 5);
    // One frame and these 50 bring the cycle to 1.02 s, past the burst at 1: 5 + 3 = 8. The next
    // 50 reach 2.02 s, past the cycle's end at 2, and add the 5 of the burst at 0 again.
    for (int i = 0; i < 50; ++i)
        Frame(0.02F);
    EXPECT_EQ(system.GetParticleCount(), 8);
    for (int i = 0; i < 50; ++i)
        Frame(0.02F);
    EXPECT_EQ(system.GetParticleCount(), 13) << "the burst at 0 fires where the cycle wraps";
}

TEST_F(ParticleSystemTests, DistanceEmissionCountsTheEmittersPath)
{
    ParticleSystem& system = MakeSystem();
    // Particles are simulated in the world and not in the emitter's space, so moving the transform
    // leaves a path behind it.
    system.GetSettings().moveWithTransform = false;
    system.m_Emission.enabled = true;
    // With this type the rate counts particles per unit of distance and not per second: 3 units at
    // rate 2 give 6, whatever the length of the frame.
    system.m_Emission.m_Type = 1;
    system.m_Emission.rate.SetScalar(2.0F);
    system.Play();
    // The first frame is run at rest, so the later count of 6 can come only from the move.
    Frame(0.02F);
    EXPECT_EQ(system.GetParticleCount(), 0) << "a still emitter emits nothing";
    system.QueryComponent<Transform>()->SetPosition(Vector3f(3, 0, 0));
    Frame(0.02F);
    EXPECT_EQ(system.GetParticleCount(), 6);
}

TEST_F(ParticleSystemTests, CapacityAndOneShotEmission)
{
    ParticleSystem& system = MakeSystem();
    system.m_Initial.maxNumParticles = 151;
    // Emit is called without Play: it starts the system by itself, and the particles appear in the
    // next frame.
    system.Emit(1000);
    EXPECT_TRUE(system.IsPlaying());
    Frame(0.02F);
    EXPECT_EQ(system.GetParticleCount(), 151) << "the rest is dropped, not carried";
    // A second frame would show any of the 849 surplus particles that had been kept for later.
    Frame(0.02F);
    EXPECT_EQ(system.GetParticleCount(), 151);

    ParticleSystem& once = MakeSystem();
    once.m_Initial.startLifetime.SetScalar(0.1F);
    // Emission is on, so a system started by Emit could go on emitting by its rate; the count of
    // exactly 20 shows that it does not.
    once.m_Emission.enabled = true;
    once.Emit(20);
    Frame(0.02F);
    EXPECT_EQ(once.GetParticleCount(), 20);
    // Ten more frames bring the age to about 0.2 s, twice the lifetime. With its last particle
    // gone the system also stops playing, without a call to Stop.
    for (int i = 0; i < 10; ++i)
        Frame(0.02F);
    EXPECT_EQ(once.GetParticleCount(), 0) << "a stopped system emits only what was asked for";
    EXPECT_FALSE(once.IsPlaying());
    EXPECT_FALSE(once.IsAlive());

    once.Emit(0);
    once.Emit(-5);
    EXPECT_FALSE(once.IsPlaying()) << "counts of 0 or less do nothing";
}

TEST_F(ParticleSystemTests, ClampVelocityTakesTheDampenedShareOfTheExcess)
{
    // The particle starts at speed 10, the length of (6, 0, 8), and loses dampen * (10 - limit). A
    // dampen of 0.5 at limit 4 takes 3 of the excess of 6 and leaves 7; 1 takes all of it and 0
    // none. The last case has a limit above the speed, so there is no excess and nothing changes.
    const struct
    {
        float dampen;
        float limit;
        float speed;
    } cases[] = { { 1.0F, 4.0F, 4.0F }, { 0.5F, 4.0F, 7.0F }, { 0.0F, 4.0F, 10.0F }, { 0.5F, 12.0F, 10.0F } };
    for (const auto& c : cases)
    {
        ParticleSystem& system = MakeSystem();
        system.m_ClampVelocity.enabled = true;
        system.m_ClampVelocity.magnitude.SetScalar(c.limit);
        system.m_ClampVelocity.dampen = c.dampen;
        system.Play();
        const ParticleSystemParticle particle = Particle(Vector3f(0, 0, 0), Vector3f(6, 0, 8));
        system.SetParticles(&particle, 1);
        Frame(0.02F);
        const Vector3f v = system.GetParticleArrays().velocity[0];
        EXPECT_NEAR(Magnitude(v), c.speed, 1e-4F) << "dampen " << c.dampen;
        // Both components shrink by the same factor, so x / z stays at 6 / 8.
        EXPECT_NEAR(v.x / v.z, 0.75F, 1e-5F) << "the direction is kept";
    }
}

// A particle falling through the plane y = 0 within one step, against bounce, dampen, energy loss
// and the kill speed.
TEST_F(ParticleSystemTests, CollisionPlanesReflectTheStep)
{
    // The settings of one collision and what must be left after the step. When alive is false the
    // position and velocity are unused and stay empty.
    struct Case
    {
        float bounce, dampen, energyLoss, minKillSpeed;
        bool alive;
        Vector3f position, velocity;
    };
    const float dt = 0.02F;
    // From y = 0.01 at speed -1 for 0.02 s: the hit is half-way, 0.01 below it mirrors to +0.01.
    const Case cases[] = {
        { 1, 0, 0, 0, true, Vector3f(0.02F, 0.01F, 0), Vector3f(1, 1, 0) },
        { 0, 0, 0, 0, true, Vector3f(0.02F, 0.0F, 0), Vector3f(1, 0, 0) },
        { 1, 1, 0, 0, true, Vector3f(0.01F, 0.0F, 0), Vector3f(0, 0, 0) },
        { 1, 0, 1, 0, false, {}, {} },
        { 1, 0, 0.5F, 0, true, Vector3f(0.02F, 0.01F, 0), Vector3f(1, 1, 0) },
        { 1, 0, 0, 2.0F, false, {}, {} },
    };
    // Without bounce the particle slides on along the plane at y = 0, so x still reaches 0.02.
    // With full dampen it stops where it hit, half-way at x = 0.01. An energy loss of 1 takes the
    // whole second of life, and a loss of 0.5 leaves 1 - 0.02 - 0.5 = 0.48. The kill speed of 2
    // ends a particle whose speed is only about 1.41.
    for (const Case& c : cases)
    {
        ParticleSystem& system = MakeSystem();
        // The plane is given by a transform: untouched, it passes through the origin and faces +y.
        GameObject& plane = CreateGameObject("plane", { "Transform" });
        m_Objects.push_back(plane.GetInstanceID());
        // Simulating in world space puts the particle's coordinates and the plane's in the same
        // frame.
        system.GetSettings().moveWithTransform = false;
        system.m_Collision.enabled = true;
        system.m_Collision.planeTransforms[0] = plane.QueryComponent<Transform>();
        system.m_Collision.bounce = c.bounce;
        system.m_Collision.dampen = c.dampen;
        system.m_Collision.energyLossOnCollision = c.energyLoss;
        system.m_Collision.minKillSpeed = c.minKillSpeed;
        system.Play();
        const ParticleSystemParticle particle = Particle(Vector3f(0, 0.01F, 0), Vector3f(1, -1, 0), 1.0F);
        system.SetParticles(&particle, 1);
        Frame(dt);
        ASSERT_EQ(system.GetParticleCount(), c.alive ? 1 : 0) << "bounce " << c.bounce << " loss " << c.energyLoss;
        // A killed particle leaves the arrays empty, so index 0 below must not be read.
        if (!c.alive)
            continue;
        const ParticleArrays& ps = system.GetParticleArrays();
        EXPECT_NEAR(ps.position[0].x, c.position.x, 1e-5F);
        EXPECT_NEAR(ps.position[0].y, c.position.y, 1e-5F);
        EXPECT_NEAR(ps.velocity[0].x, c.velocity.x, 1e-5F);
        EXPECT_NEAR(ps.velocity[0].y, c.velocity.y, 1e-5F);
        EXPECT_NEAR(ps.lifetime[0], 1.0F - dt - c.energyLoss, 1e-5F);
    }
}

TEST_F(ParticleSystemTests, RenderColoursMultiplyByTheColourModule)
{
    ParticleSystem& system = MakeSystem();
    system.m_Color.enabled = true;
    // Channels multiply as shares of 255: 100 * 128 / 255 = 50.2 gives 50, while the module's
    // alpha of 255 leaves the particle's 200 as it is.
    system.m_Color.gradient.maxColor = ColorRGBA32(128, 128, 128, 255);
    system.m_Size.enabled = true;
    system.m_Size.curve.SetScalar(0.5F);
    ParticleSystemParticle particle = Particle(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
    particle.color = ColorRGBA32(255, 100, 0, 200);
    particle.size = 3.0F;
    system.SetParticles(&particle, 1);
    // The render values go into arrays of their own, computed straight from the stored particles
    // without a frame in between. As the stored colour is kept, the module's factor is applied
    // afresh each time and does not pile up.
    ParticleRenderValues values;
    system.ComputeRenderValues(system.GetParticleArrays(), values);
    EXPECT_EQ(values.color[0], ColorRGBA32(128, 50, 0, 200));
    EXPECT_FLOAT_EQ(values.size[0], 1.5F);
    EXPECT_TRUE(values.sheetPosition.empty());
    EXPECT_EQ(system.GetParticleArrays().color[0], particle.color) << "the stored colour is kept";
}

TEST_F(ParticleSystemTests, ParticleRecordsRoundTripAndDropTheDead)
{
    ParticleSystem& system = MakeSystem();
    // After a call that asks for no records at all, both optional arrays are in use. The round
    // trip below needs them: without them axisOfRotation and emitAccumulator would have no place
    // to be kept.
    EXPECT_EQ(system.GetParticles(nullptr, 0), 0);
    EXPECT_TRUE(system.GetParticleArrays().usesAxisOfRotation);
    EXPECT_TRUE(system.GetParticleArrays().usesEmitAccumulator);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The second record has a negative lifetime and the third one that is not a number. Both count
    // as dead, so of the four only those at x = 1 and x = 4 may stay.
    ParticleSystemParticle in[4] = { Particle(Vector3f(1, 0, 0), Vector3f(0, 1, 0)),
                                     Particle(Vector3f(2, 0, 0), Vector3f(0, 1, 0), -1.0F),
                                     Particle(Vector3f(3, 0, 0), Vector3f(0, 1, 0), nan),
                                     Particle(Vector3f(4, 0, 0), Vector3f(0, 1, 0)) };
    in[3].axisOfRotation = Vector3f(1, 0, 0);
    in[3].emitAccumulator = 0.25F;
    system.SetParticles(in, 4);
    ASSERT_EQ(system.GetParticleCount(), 2);
    // There is room for four, but GetParticles returns how many it wrote, and only those entries
    // are read below.
    ParticleSystemParticle out[4];
    ASSERT_EQ(system.GetParticles(out, 4), 2);
    EXPECT_EQ(out[0].position.x, 1.0F);
    EXPECT_EQ(out[1].position.x, 4.0F) << "the last record fills the holes";
    EXPECT_EQ(out[1].axisOfRotation.x, 1.0F);
    EXPECT_EQ(out[1].emitAccumulator, 0.25F);
}

TEST_F(ParticleSystemTests, PauseKeepsTheCycleAndStopDrains)
{
    ParticleSystem& system = MakeSystem();
    // At rate 100 a frame makes about 2 particles that live 0.05 s, so the system has some alive
    // when it is paused and when it is stopped, and loses them soon after.
    system.m_Initial.startLifetime.SetScalar(0.05F);
    system.m_Emission.enabled = true;
    system.m_Emission.rate.SetScalar(100.0F);
    system.Play();
    Frame(0.02F);
    system.Pause();
    // A paused system is still passed through the update, but its time stays at 0.02 and its
    // particles stay alive.
    Frame(0.02F);
    EXPECT_NEAR(system.GetTime(), 0.02F, 1e-6F);
    EXPECT_TRUE(system.IsAlive());
    system.Play();
    Frame(0.02F);
    EXPECT_NEAR(system.GetTime(), 0.04F, 1e-6F) << "play after pause continues";
    system.Stop();
    // Stop ends the emission and not the particles: the system counts as alive until the last one
    // has died.
    EXPECT_TRUE(system.IsAlive());
    // Five frames are 0.1 s, twice the lifetime, so even a particle born just before Stop is gone.
    for (int i = 0; i < 5; ++i)
        Frame(0.02F);
    EXPECT_EQ(system.GetParticleCount(), 0);
    EXPECT_FALSE(system.IsAlive());
    // Play continues a paused system but restarts one that has run out, so here the time is back
    // at exactly 0.
    system.Play();
    EXPECT_EQ(system.GetTime(), 0.0F) << "play after the end restarts";
}

TEST_F(ParticleSystemTests, NonLoopingCycleStopsEmittingAtItsEnd)
{
    ParticleSystem& system = MakeSystem();
    system.GetSettings().looping = false;
    system.GetSettings().lengthInSec = 1.0F;
    system.m_Initial.startLifetime.SetScalar(0.5F);
    system.m_Emission.enabled = true;
    system.m_Emission.rate.SetScalar(10.0F);
    system.Play();
    for (int i = 0; i < 50; ++i)
        Frame(0.02F);
    // Fifty frames of 0.02 s add up to 1 only within rounding, so one more makes sure the end is
    // passed. The time must then be held at exactly the length and not run on.
    Frame(0.02F);
    EXPECT_EQ(system.GetTime(), 1.0F);
    EXPECT_TRUE(system.GetState().stopEmitting);
    // Particles live 0.5 s at rate 10, so about five are still there when the emission ends.
    const int left = system.GetParticleCount();
    EXPECT_GT(left, 0);
    // These 0.6 s outlast the youngest particle; once none is left the system stops playing by
    // itself.
    for (int i = 0; i < 30; ++i)
        Frame(0.02F);
    EXPECT_EQ(system.GetParticleCount(), 0);
    EXPECT_FALSE(system.IsPlaying());
}

// Seed 0 takes the next value of each module's own counter; a fixed seed repeats its particles.
TEST_F(ParticleSystemTests, SeedsRepeat)
{
    ParticleSystem& first = MakeSystem();
    ParticleSystem& second = MakeSystem();
    // The order of the two calls matters: each takes the next value of the counters, so the system
    // woken second is exactly one ahead.
    first.AwakeAfterLoad(kAwakeDefault);
    second.AwakeAfterLoad(kAwakeDefault);
    EXPECT_EQ(second.m_Initial.random.x, first.m_Initial.random.x + 1);
    EXPECT_EQ(second.m_Shape.random.x, first.m_Shape.random.x + 1);

    std::vector<ParticleSystemParticle> runs[2];
    // The first run's system stays in the active list during the second, but its particles have
    // been copied out by then.
    for (auto& run : runs)
    {
        ParticleSystem& system = MakeSystem();
        system.GetSettings().randomSeed = 7;
        system.m_Shape.enabled = true;
        system.m_Emission.enabled = true;
        system.m_Emission.rate.SetScalar(200.0F);
        system.m_Initial.startSpeed.SetScalar(3.0F);
        // A size between two constants draws a random value for each particle, so the comparison
        // covers more than positions and velocities.
        system.m_Initial.startSize.SetMode(kMMCTwoConstants);
        // The seed is taken up in AwakeAfterLoad, so randomSeed has to be set before it and Play
        // called after it.
        system.AwakeAfterLoad(kAwakeDefault);
        system.Play();
        for (int i = 0; i < 10; ++i)
            Frame(0.02F);
        run.resize(size_t(system.GetParticleCount()));
        system.GetParticles(run.data(), int(run.size()));
    }
    // The sizes must match before memcmp, which reads the first run's length from both vectors. At
    // rate 200 for 0.2 s about 40 particles are expected, so the lower limit rules out a match of
    // two nearly empty runs.
    ASSERT_EQ(runs[0].size(), runs[1].size());
    ASSERT_GT(runs[0].size(), 30U);
    EXPECT_EQ(std::memcmp(runs[0].data(), runs[1].data(), runs[0].size() * sizeof(ParticleSystemParticle)), 0);
}

// Systems on worker threads give what one thread gives, bit for bit.
TEST_F(ParticleSystemTests, JobsEqualOneThread)
{
    // Makes eight systems, steps them with the given scheduler and returns their particles joined
    // in the order the systems were made, which does not depend on the order in which jobs finish.
    auto run = [this](JobScheduler& scheduler) {
        std::vector<ParticleSystem*> made;
        for (int k = 0; k < 8; ++k)
        {
            ParticleSystem& system = MakeSystem(Vector3f(float(k), 0, 0));
            // Counting from 1 avoids seed 0, which would take the next counter value and give the
            // two runs different particles.
            system.GetSettings().randomSeed = uint32_t(k + 1);
            system.AwakeAfterLoad(kAwakeDefault);
            system.m_Shape.enabled = true;
            system.m_Shape.type = ShapeModule::kSphere;
            system.m_Emission.enabled = true;
            system.m_Emission.rate.SetScalar(500.0F);
            system.m_Initial.startSpeed.SetScalar(2.0F);
            system.m_Initial.gravityModifier = 0.5F;
            system.m_Velocity.enabled = true;
            system.m_Velocity.x.SetScalar(0.3F);
            system.Play();
            made.push_back(&system);
        }
        // A frame of 0.05 s is two steps of 0.025 s, so each update runs more than one step for a
        // system.
        for (int i = 0; i < 20; ++i)
            ParticleSystem::UpdateAll(ParticleSystem::GetActiveSystems(), 0.05F, false, scheduler);
        std::vector<ParticleSystemParticle> all;
        for (ParticleSystem* system : made)
        {
            const size_t first = all.size();
            all.resize(first + size_t(system->GetParticleCount()));
            system->GetParticles(all.data() + first, system->GetParticleCount());
            // Destroying the systems here keeps them out of the second run's updates. Their ids
            // stay in m_Objects, where TearDown finds nothing for them.
            DestroyObjectImmediately(&system->GetGameObject());
        }
        return all;
    };
    // The argument is the number of worker threads: three against none, where the calling thread
    // does the work.
    JobScheduler threads(3);
    JobScheduler alone(0);
    const std::vector<ParticleSystemParticle> a = run(threads);
    const std::vector<ParticleSystemParticle> b = run(alone);
    ASSERT_EQ(a.size(), b.size());
    ASSERT_GT(a.size(), 100U);
    EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(ParticleSystemParticle)), 0);
}

// Times that are not finite are refused, huge ones end in bounded time, and a huge playback speed
// drops the steps past the cap instead of spinning.
TEST_F(ParticleSystemTests, HugeOrNonFiniteTimesEnd)
{
    ParticleSystem& system = MakeSystem();
    system.m_Emission.enabled = true;
    system.m_Emission.rate.SetScalar(10.0F);
    system.m_Initial.startLifetime.SetScalar(1.0F);
    // The clock covers the whole test. Its 20 s limit is a guard against a loop that does not end,
    // not a measure of speed.
    const auto start = std::chrono::steady_clock::now();
    system.Simulate(std::numeric_limits<float>::quiet_NaN());
    system.Simulate(std::numeric_limits<float>::infinity());
    EXPECT_EQ(system.GetParticleCount(), 0);
    // This time is huge but finite, so it is simulated and must leave particles behind, unlike the
    // two refused above.
    system.Simulate(1.0e30F);
    EXPECT_GT(system.GetParticleCount(), 0);
    // Taken literally, 0.02 s at this speed would be 2e28 s, far more steps than could ever be
    // run.
    system.SetPlaybackSpeed(1.0e30F);
    system.Play();
    Frame(0.02F);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
    // If the dropped time were kept, each later frame would have to work it off and would hit the
    // cap again.
    EXPECT_EQ(system.GetState().accumulatedTime, 0.0F) << "the steps past the cap are dropped";
}

// Stored times, speeds and lifetimes that are huge or no numbers load within bounds.
TEST_F(ParticleSystemTests, LoadingBoundsHugeOrNonFiniteTimes)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    const float day = kMaxStoredParticleSeconds;
    struct Case
    {
        // stored is written to all four settings alike; the other fields are what each must read
        // back as. A value that is not a number ends at the lower bound, just like minus infinity.
        const char* what;
        float stored, length, delay, speed, lifetime;
    };
    const Case cases[] = {
        { "huge", 1.0e30F, day, day, kMaxParticlePlaybackSpeed, day },
        { "infinite", infinity, day, day, kMaxParticlePlaybackSpeed, day },
        { "below their least", -infinity, 0.1F, 0.0F, 0.0F, 0.05F },
        { "no numbers", nan, 0.1F, 0.0F, 0.0F, 0.05F },
    };
    for (const Case& c : cases)
    {
        ParticleSystem& system = MakeSystem();
        system.GetSettings().lengthInSec = c.stored;
        system.GetSettings().startDelay = c.stored;
        system.GetSettings().speed = c.stored;
        system.m_Initial.startLifetime.SetScalar(c.stored);
        // The bounds apply on reading: the extreme values go into the buffer and are checked on
        // the second system, which until then holds ordinary ones.
        dynamic_array<uint8_t> buffer;
        WriteToBuffer(system, buffer);
        ParticleSystem& loaded = MakeSystem();
        ReadFromBuffer(loaded, buffer);
        EXPECT_EQ(loaded.GetLengthInSec(), c.length) << c.what;
        EXPECT_EQ(loaded.GetSettings().startDelay, c.delay) << c.what;
        EXPECT_EQ(loaded.GetPlaybackSpeed(), c.speed) << c.what;
        EXPECT_EQ(loaded.m_Initial.startLifetime.GetScalar(), c.lifetime) << c.what;
    }
}

// A full storage of a stored system at its greatest speed and lifetime, in a frame of a third of a
// second: the update takes only the steps that keep it within its budget of particle steps, and
// drops the rest of the frame's time.
TEST_F(ParticleSystemTests, OneUpdateStepsAtMostItsBudgetOfParticles)
{
    constexpr int kCapacity = 20000;
    ParticleSystem& stored = MakeSystem();
    stored.GetSettings().lengthInSec = 1.0e30F;
    stored.GetSettings().speed = 1.0e30F;
    stored.m_Initial.startLifetime.SetScalar(1.0e30F);
    stored.m_Initial.maxNumParticles = kCapacity;
    stored.m_Emission.enabled = true;
    // Even one short step at this rate asks for far more than 20000 particles, so the storage is
    // full from the first step on, the costliest state for the update.
    stored.m_Emission.rate.SetScalar(1.0e9F);
    dynamic_array<uint8_t> buffer;
    WriteToBuffer(stored, buffer);
    ParticleSystem& system = MakeSystem();
    ReadFromBuffer(system, buffer);
    system.Play(false);
    const float frame = 1.0F / 3.0F;
    Frame(frame);
    const int cap = system.MaxStepsPerUpdate();
    // The product is formed in long long, since an int would overflow from about 107000 steps on
    // at this capacity.
    EXPECT_LE((long long)cap * kCapacity, ParticleSystem::kMaxParticleStepsPerUpdate);
    EXPECT_EQ(system.GetParticleCount(), kCapacity) << "the first step filled the storage";
    // The cycle of a day has not wrapped: its time is the steps taken.
    const float step = ParticleSystem::StepSize(frame * kMaxParticlePlaybackSpeed, false);
    // Half a step of tolerance tells the cap from one step more or less while leaving room for the
    // rounding of the sum.
    EXPECT_NEAR(system.GetState().time, float(cap) * step, step / 2) << "the budget's steps were taken, no more";
    EXPECT_EQ(system.GetState().accumulatedTime, 0.0F) << "the frame's time past them is dropped";
}

TEST_F(ParticleSystemTests, SimulateRunsTheLastLifetimeOfTheCycle)
{
    ParticleSystem& system = MakeSystem();
    system.GetSettings().looping = false;
    system.GetSettings().lengthInSec = 2.0F;
    system.m_Initial.startLifetime.SetScalar(5.0F);
    system.m_Emission.enabled = true;
    // The last particle can be born at 2 s and lives 5, so nothing outlasts 7 s and at 10 s the
    // storage must be empty.
    system.Simulate(10.0F);
    EXPECT_EQ(system.GetParticleCount(), 0) << "past its duration and lifetime nothing is left";
    EXPECT_TRUE(system.IsPlaying());

    ParticleSystem& looping = MakeSystem();
    looping.m_Initial.startLifetime.SetScalar(1.0F);
    looping.m_Emission.enabled = true;
    looping.m_Emission.rate.SetScalar(10.0F);
    looping.Simulate(3.0F);
    // Neither playing nor stopped means paused; the non-looping system above still reports that it
    // plays.
    EXPECT_FALSE(looping.IsPlaying());
    EXPECT_FALSE(looping.IsStopped()) << "Simulate ends paused";
    EXPECT_NEAR(looping.GetParticleCount(), 10, 1) << "one lifetime's worth at rate 10";
}

// What files give is clamped when it is read: settings, curves and the counts that size arrays.
TEST_F(ParticleSystemTests, LoadingClampsTheSettings)
{
    // Each value lies outside what loading accepts and comes back as the nearest it allows: a
    // length of 0.02 becomes 0.1, a capacity of -5 becomes 0, a burst count of 9 becomes the 4
    // slots there are.
    ParticleSystem& system = MakeSystem();
    system.GetSettings().lengthInSec = 0.02F;
    system.GetSettings().speed = -1.0F;
    system.m_Initial.startLifetime.SetScalar(0.0F);
    system.m_Initial.maxNumParticles = -5;
    system.m_Emission.m_BurstCount = 9;
    system.m_Shape.type = 9;
    system.m_UV.tilesX = 70000;
    system.m_UV.tilesY = 70000;
    system.m_UV.cycles = 2.7F;
    system.m_Collision.dampen = 3.0F;
    dynamic_array<uint8_t> buffer;
    WriteToBuffer(system, buffer);
    ParticleSystem& loaded = MakeSystem();
    ReadFromBuffer(loaded, buffer);
    EXPECT_EQ(loaded.GetLengthInSec(), 0.1F);
    EXPECT_EQ(loaded.GetPlaybackSpeed(), 0.0F);
    EXPECT_EQ(loaded.m_Initial.startLifetime.GetScalar(), 0.05F);
    EXPECT_EQ(loaded.m_Initial.maxNumParticles, 0);
    EXPECT_EQ(loaded.m_Emission.m_BurstCount, 4);
    EXPECT_EQ(loaded.m_Shape.type, ShapeModule::kMesh);
    // The tile counts are bounded together: 65535 columns leave room for one row, so the sheet has
    // 65535 tiles and not 70000 * 70000, which would overflow an int.
    EXPECT_EQ(loaded.m_UV.tilesX, 65535);
    EXPECT_EQ(loaded.m_UV.tilesY, 1);
    // Cycles are whole, so 2.7 loses its fraction.
    EXPECT_EQ(loaded.m_UV.cycles, 2.0F);
    EXPECT_EQ(loaded.m_Collision.dampen, 2.0F);
}

TEST_F(ParticleSystemTests, RendererSettingsRoundTrip)
{
    ParticleSystem& system = MakeSystem();
    // MakeSystem asks only for a Transform and a ParticleSystem, so the renderer found here came
    // with the system.
    ParticleSystemRenderer* renderer = system.QueryComponent<ParticleSystemRenderer>();
    ASSERT_NE(renderer, nullptr) << "a new system adds its renderer";
    renderer->SetSortMode(kSortByDistance);
    renderer->SetLengthScale(3.0F);
    dynamic_array<uint8_t> buffer;
    WriteToBuffer(*renderer, buffer);
    ParticleSystemRenderer* loaded = ProduceTyped<ParticleSystemRenderer>();
    // Reset fills in the defaults before the buffer is read over them.
    loaded->Reset();
    ReadFromBuffer(*loaded, buffer);
    // The particle size and camera scale were not set on the first renderer, so their defaults
    // must survive the trip beside the two changed values.
    EXPECT_EQ(loaded->GetMaxParticleSize(), 0.5F);
    EXPECT_EQ(loaded->GetLengthScale(), 3.0F);
    EXPECT_EQ(loaded->GetSortMode(), int(kSortByDistance));
    EXPECT_EQ(loaded->GetCameraVelocityScale(), 0.0F);
    // This renderer was made without a game object, so TearDown would not reach it.
    Object::DestroyAndUnregister(loaded);
}

namespace
{
    // A sub-emitter that makes 10 particles at each emission (a burst at time 0, no rate), each
    // living 5 s and leaving at speed 2 along the emitter's forward axis.
    void MakeBurstSubEmitter(ParticleSystem& sub)
    {
        sub.m_Emission.enabled = true;
        sub.m_Emission.rate.SetScalar(0.0F);
        sub.m_Emission.m_BurstCount = 1;
        sub.m_Emission.burstTimes[0] = 0.0F;
        sub.m_Emission.burstCounts[0] = 10;
        sub.m_Initial.startSpeed.SetScalar(2.0F);
        sub.m_Initial.startLifetime.SetScalar(5.0F);
        // World space lets the tests compare the positions of these particles with the parent's
        // coordinates directly.
        sub.GetSettings().moveWithTransform = false;
    }
}

// A dying parent particle makes the death sub-emitter's burst where it died, heading along its
// velocity; the sub-emitter ignores Play and emits nothing of its own.
TEST_F(ParticleSystemTests, DeathSubEmittersBurstWhereParticlesDie)
{
    ParticleSystem& parent = MakeSystem();
    // The sub-emitter's own place is far from the parent's particle, so births near (1, 2, 3) can
    // come only from the death and not from this transform.
    ParticleSystem& sub = MakeSystem(Vector3f(50, 50, 50));
    MakeBurstSubEmitter(sub);
    parent.GetSettings().moveWithTransform = false;
    parent.m_Sub.enabled = true;
    parent.m_Sub.subEmitters[SubModule::kDeath] = &sub;
    parent.Play();
    // The frame of 0.1 s is four steps of 0.025 s. A lifetime of 0.04 s runs out in the second, at
    // 0.05 s, when x has reached 1 + 3 * 0.05 = 1.15.
    const ParticleSystemParticle dying = Particle(Vector3f(1, 2, 3), Vector3f(3, 0, 0), 0.04F);
    parent.SetParticles(&dying, 1);
    Frame(0.1F);
    EXPECT_EQ(parent.GetParticleCount(), 0);
    ASSERT_EQ(sub.GetParticleCount(), 10);
    EXPECT_TRUE(sub.IsPlaying());
    const ParticleArrays& ps = sub.GetParticleArrays();
    for (size_t i = 0; i < ps.count(); ++i)
    {
        // The parent moves along +x at speed 3, but only its direction is handed on: the new
        // particles go at their own start speed of 2.
        EXPECT_NEAR(ps.velocity[i].x, 2.0F, 1e-4F);
        EXPECT_NEAR(ps.velocity[i].y, 0.0F, 1e-4F);
        EXPECT_NEAR(ps.position[i].y, 2.0F, 1e-4F);
        // The burst may fly for the rest of the frame, at most 0.1 s at speed 2 or 0.2 units, so
        // the tolerance of 0.25 covers it.
        EXPECT_NEAR(ps.position[i].x, 1.0F + 3.0F * 0.05F, 0.25F) << "born where the parent died";
    }
    // The 10 particles live 5 s and Stop leaves them in place, so an emission started by Play
    // would raise the count above 10.
    sub.Stop();
    sub.Play();
    Frame(0.1F);
    EXPECT_EQ(sub.GetParticleCount(), 10) << "no emission of its own";
}

// A collision sub-emitter bursts at each hit of a plane.
TEST_F(ParticleSystemTests, CollisionSubEmittersBurstAtEachHit)
{
    ParticleSystem& parent = MakeSystem();
    ParticleSystem& sub = MakeSystem();
    MakeBurstSubEmitter(sub);
    GameObject& plane = CreateGameObject("plane", { "Transform" });
    m_Objects.push_back(plane.GetInstanceID());
    parent.GetSettings().moveWithTransform = false;
    parent.m_Collision.enabled = true;
    parent.m_Collision.planeTransforms[0] = plane.QueryComponent<Transform>();
    parent.m_Sub.enabled = true;
    parent.m_Sub.subEmitters[SubModule::kCollision] = &sub;
    parent.Play();
    // Both fall 0.05 at speed 2 and so reach the plane after 0.025 s, inside the single frame
    // below.
    const ParticleSystemParticle particles[2] = { Particle(Vector3f(0, 0.05F, 0), Vector3f(0, -2, 0)),
                                                  Particle(Vector3f(3, 0.05F, 0), Vector3f(0, -2, 0)) };
    parent.SetParticles(particles, 2);
    Frame(0.05F);
    EXPECT_EQ(parent.GetParticleCount(), 2);
    // Two hits of 10 particles each: a particle that has bounced must not set off a second burst
    // in the same frame.
    EXPECT_EQ(sub.GetParticleCount(), 20);
}

// A birth sub-emitter that lasts 1 s without looping emits by its rate only in the first second of
// each parent particle's life.
TEST_F(ParticleSystemTests, BirthSubEmittersEmitWhileTheirDurationLasts)
{
    ParticleSystem& parent = MakeSystem();
    ParticleSystem& sub = MakeSystem();
    sub.m_Emission.enabled = true;
    sub.m_Emission.rate.SetScalar(10.0F);
    sub.GetSettings().looping = false;
    sub.GetSettings().lengthInSec = 1.0F;
    // The long lifetime means nothing emitted is lost, so the count is the sum of all that was
    // ever emitted.
    sub.m_Initial.startLifetime.SetScalar(100.0F);
    parent.m_Sub.enabled = true;
    parent.m_Sub.subEmitters[SubModule::kBirth] = &sub;
    parent.Play();
    const ParticleSystemParticle born = Particle(Vector3f(0, 0, 0), Vector3f(0, 0, 0), 100.0F);
    parent.SetParticles(&born, 1);
    // These frames cover 2.5 s of the parent particle's life, of which only the first second may
    // emit: 10 * 1 = 10. The 40 after them add another second and must add nothing.
    for (int i = 0; i < 100; ++i)
        Frame(0.025F);
    EXPECT_NEAR(sub.GetParticleCount(), 10, 1) << "10 per second for the first second";
    for (int i = 0; i < 40; ++i)
        Frame(0.025F);
    EXPECT_NEAR(sub.GetParticleCount(), 10, 1);
}

// A system that reaches itself through its sub-emitters gets an empty slot and a warning: its
// simulation and its updates end.
TEST_F(ParticleSystemTests, ASystemCannotBeItsOwnSubEmitter)
{
    ParticleSystem& a = MakeSystem();
    ParticleSystem& b = MakeSystem();
    a.m_Sub.enabled = b.m_Sub.enabled = true;
    a.m_Sub.subEmitters[SubModule::kDeath] = &b;
    b.m_Sub.subEmitters[SubModule::kDeath] = &a;
    // The capture has to be in place before GetSubEmitter, which follows the slots, finds the loop
    // and logs the warning.
    LogCapture log;
    EXPECT_EQ(a.GetSubEmitter(SubModule::kDeath), nullptr);
    EXPECT_TRUE(log.Contains("cannot be its own sub-emitter"));
    // Simulate and the frame below both walk the sub-emitters; with the loop still in place they
    // would go from one system to the other without end.
    a.Simulate(1.0F);
    a.Play();
    const ParticleSystemParticle dying = Particle(Vector3f(0, 0, 0), Vector3f(0, 0, 0), 0.01F);
    a.SetParticles(&dying, 1);
    Frame(0.1F);
    EXPECT_EQ(b.GetParticleCount(), 0);
}

namespace
{
    // A curve rising straight from 0 at 0 to the scalar at 1.
    MinMaxCurve Rising(float scalar)
    {
        MinMaxCurve curve;
        AnimationCurveFloat::Key keys[2] = { AnimationCurveFloat::Key(0, 0), AnimationCurveFloat::Key(1, 1) };
        // Slopes of 1 match the line between the two keys, so the curve does not ease in or out.
        // Read at x it gives scalar * x: Rising(2) at 0.5 is 1.
        keys[0].outSlope = keys[1].inSlope = 1;
        curve.GetMaxCurve().Assign(keys, keys + 2);
        curve.SetScalar(scalar);
        curve.SetMode(kMMCCurve);
        return curve;
    }

    // The slowest, a middling and a fast particle for the range 0 to 10 used below; the last lies
    // beyond its end and must read as the full share.
    const float kSpeeds[3] = { 0.0F, 5.0F, 20.0F };
}

// A force adds dt times itself to the velocity each step: as set in the system's space, or brought
// into it from the world under the system's turned transform.
TEST_F(ParticleSystemTests, ForcesAccelerateInTheirSpace)
{
    for (const bool inWorldSpace : { false, true })
    {
        ParticleSystem& system = MakeSystem();
        system.GetGameObject().QueryComponent<Transform>()->SetRotation(
            AxisAngleToQuaternion(Vector3f(0, 1, 0), kPI / 2));
        system.m_Force.enabled = true;
        system.m_Force.z.SetScalar(2.0F);
        system.m_Force.x.SetScalar(0.0F);
        system.m_Force.y.SetScalar(0.0F);
        system.m_Force.inWorldSpace = inWorldSpace;
        system.Play();
        const ParticleSystemParticle particle = Particle(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
        system.SetParticles(&particle, 1);
        // Ten steps of 0.02 s at force 2 add up to a speed of 0.4.
        for (int i = 0; i < 10; ++i)
            Frame(0.02F);
        const Vector3f v = system.GetParticleArrays().velocity[0];
        // The local system's +x lies along the world's -z under a quarter turn about y, so world +z is local -x.
        const Vector3f expected = inWorldSpace ? Vector3f(-0.4F, 0, 0) : Vector3f(0, 0, 0.4F);
        EXPECT_NEAR(v.x, expected.x, 1e-4F) << (inWorldSpace ? "world" : "local");
        EXPECT_NEAR(v.y, expected.y, 1e-4F);
        EXPECT_NEAR(v.z, expected.z, 1e-4F) << (inWorldSpace ? "world" : "local");
    }
}

// Between two constants a particle keeps its own force in every step, unless drawn afresh each step.
TEST_F(ParticleSystemTests, ARandomForceIsDrawnAgainEachStepOnlyWhenAsked)
{
    for (const bool perFrame : { false, true })
    {
        ParticleSystem& system = MakeSystem();
        system.m_Force.enabled = true;
        system.m_Force.x.SetMode(kMMCTwoConstants);
        system.m_Force.x.SetScalar(10.0F);
        system.m_Force.randomizePerFrame = perFrame;
        system.Play();
        ParticleSystemParticle particle = Particle(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
        // A chosen value, so the place of the particle's force between the two constants is the
        // same in each run.
        particle.randomValue = 0.37F;
        system.SetParticles(&particle, 1);
        // Velocity adds up, so the force of a single step shows only as the difference from the
        // step before.
        float previous = 0, steps[3];
        for (float& step : steps)
        {
            Frame(0.02F);
            const float now = system.GetParticleArrays().velocity[0].x;
            step = now - previous;
            previous = now;
        }
        // A fresh draw could repeat by chance, so this fails only when all three steps are alike.
        if (perFrame)
            EXPECT_FALSE(steps[0] == steps[1] && steps[1] == steps[2]) << "drawn afresh";
        else
        {
            EXPECT_NEAR(steps[1], steps[0], 1e-6F);
            EXPECT_NEAR(steps[2], steps[0], 1e-6F);
        }
        for (float step : steps)
        {
            EXPECT_GE(step, 0.0F);
            EXPECT_LE(step, 10.0F * 0.02F + 1e-6F) << "within the two constants";
        }
    }
}

// The rotation curve is the angular velocity of each step, over the particle's age; the rotation
// adds it up. The scalar mode reads as the flat curve.
TEST_F(ParticleSystemTests, RotationOverLifetimeSpinsByTheAgesCurve)
{
    ParticleSystem& flat = MakeSystem();
    flat.m_Rotation.enabled = true;
    flat.m_Rotation.curve.SetScalar(3.0F);
    ParticleSystem& rising = MakeSystem();
    rising.m_Rotation.enabled = true;
    // The curve is read over the share of life that has passed. The particles live 1 s, so the age
    // in seconds is that share.
    rising.m_Rotation.curve = Rising(3.0F);
    for (ParticleSystem* system : { &flat, &rising })
    {
        system->Play();
        const ParticleSystemParticle particle = Particle(Vector3f(0, 0, 0), Vector3f(0, 0, 0), 1.0F);
        system->SetParticles(&particle, 1);
    }
    for (int i = 0; i < 25; ++i)
        Frame(0.02F);
    EXPECT_NEAR(flat.GetParticleArrays().angularVelocity[0], 3.0F, 1e-5F);
    EXPECT_NEAR(flat.GetParticleArrays().rotation[0], 3.0F * 0.5F, 1e-4F);
    const ParticleArrays& ps = rising.GetParticleArrays();
    const float age = 1.0F - ps.lifetime[0];
    // The curve may be read at either end of a step, so the spin may differ by what it gains in
    // one step, 3 * 0.02.
    EXPECT_NEAR(ps.angularVelocity[0], 3.0F * age, 3.0F * 0.02F + 1e-4F) << "at age " << age;
    // The sum of 3 a dt over the steps: about 3 t² / 2.
    EXPECT_NEAR(ps.rotation[0], 3.0F * 0.5F * 0.5F / 2, 3.0F * 0.5F * 0.02F);
}

// The by-speed modules read the speed as a share of their range: 0, 5 and 20 in (0, 10) are 0, one
// half and all of it.
TEST_F(ParticleSystemTests, RotationBySpeedSpinsByTheSpeedsShare)
{
    ParticleSystem& system = MakeSystem();
    system.m_RotationBySpeed.enabled = true;
    system.m_RotationBySpeed.curve = Rising(2.0F);
    system.m_RotationBySpeed.range = Vector2f(0, 10);
    system.Play();
    ParticleSystemParticle particles[3];
    for (int i = 0; i < 3; ++i)
        particles[i] = Particle(Vector3f(float(i) * 5, 0, 0), Vector3f(0, kSpeeds[i], 0));
    system.SetParticles(particles, 3);
    Frame(0.02F);
    const ParticleArrays& ps = system.GetParticleArrays();
    // The shares 0, one half and 1 times the curve's scalar of 2. Speed 20 would be a share of 2
    // and an angular velocity of 4 if it were not held at the end of the range.
    const float expected[3] = { 0.0F, 1.0F, 2.0F };
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(ps.angularVelocity[i], expected[i], 1e-4F) << "speed " << kSpeeds[i];
}

// An empty or turned range keeps a width: the size and colour modules lower its start, the rotation
// module raises its end.
TEST(ParticleModules, BySpeedRangesKeepTheirWidth)
{
    SizeBySpeedModule size;
    ColorBySpeedModule color;
    RotationBySpeedModule rotation;
    // Equal ends would leave a width of 0, and finding a speed's share of the range divides by
    // that width. CheckConsistency keeps them 0.001 apart.
    size.range = color.range = rotation.range = Vector2f(5, 5);
    size.CheckConsistency();
    color.CheckConsistency();
    rotation.CheckConsistency();
    EXPECT_FLOAT_EQ(size.range.x, 4.999F);
    EXPECT_FLOAT_EQ(size.range.y, 5.0F);
    EXPECT_FLOAT_EQ(color.range.x, 4.999F);
    EXPECT_FLOAT_EQ(color.range.y, 5.0F);
    EXPECT_FLOAT_EQ(rotation.range.x, 5.0F);
    EXPECT_FLOAT_EQ(rotation.range.y, 5.001F);
    // A range wide enough stays as it is.
    size.range = rotation.range = Vector2f(0, 10);
    size.CheckConsistency();
    rotation.CheckConsistency();
    EXPECT_EQ(size.range.x, 0.0F);
    EXPECT_EQ(size.range.y, 10.0F);
    EXPECT_EQ(rotation.range.x, 0.0F);
    EXPECT_EQ(rotation.range.y, 10.0F);
}

TEST_F(ParticleSystemTests, SizeAndColourBySpeedScaleTheRenderValues)
{
    ParticleSystem& system = MakeSystem();
    system.m_SizeBySpeed.enabled = true;
    system.m_SizeBySpeed.curve = Rising(2.0F);
    system.m_SizeBySpeed.range = Vector2f(0, 10);
    system.m_ColorBySpeed.enabled = true;
    system.m_ColorBySpeed.range = Vector2f(0, 10);
    // Taken by reference, so the keys below are written into the module itself.
    MinMaxGradient& gradient = system.m_ColorBySpeed.gradient;
    gradient.minMaxState = kMMGGradient;
    gradient.maxGradient.m_Keys[0] = ColorRGBA32(0, 0, 0, 255);
    gradient.maxGradient.m_Keys[1] = ColorRGBA32(255, 255, 255, 255);
    ParticleSystemParticle particles[3];
    for (int i = 0; i < 3; ++i)
    {
        particles[i] = Particle(Vector3f(0, 0, 0), Vector3f(kSpeeds[i], 0, 0));
        particles[i].size = 1.5F;
        particles[i].color = ColorRGBA32(200, 100, 50, 255);
    }
    system.SetParticles(particles, 3);
    ParticleRenderValues values;
    system.ComputeRenderValues(system.GetParticleArrays(), values);
    // The curve gives 0, 1 and 2 at the three speeds, each times the particle's own size of 1.5.
    const float sizes[3] = { 0.0F, 1.5F, 3.0F };
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(values.size[i], sizes[i], 1e-4F) << "speed " << kSpeeds[i];
    EXPECT_EQ(values.color[0], ColorRGBA32(0, 0, 0, 255)) << "still: the gradient's black";
    EXPECT_EQ(values.color[2], ColorRGBA32(200, 100, 50, 255)) << "at full speed: its white";
    const ColorRGBA32 half = values.color[1];
    // At half the range the gradient is a middle grey, which halves 200, 100 and 50; the tolerance
    // of 1 allows for rounding to bytes.
    EXPECT_NEAR(half.r, 100, 1);
    EXPECT_NEAR(half.g, 50, 1);
    EXPECT_NEAR(half.b, 25, 1);

    // At full speed the curve now gives -1, and times 1.5 the size would be -1.5; it must be held
    // at 0.
    system.m_SizeBySpeed.curve.SetScalar(-1.0F);
    system.ComputeRenderValues(system.GetParticleArrays(), values);
    EXPECT_EQ(values.size[2], 0.0F) << "a negative curve gives no size, not a negative one";
}
