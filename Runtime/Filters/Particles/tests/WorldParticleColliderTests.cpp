/*
 * Drives a world particle collider against a box floor in a small physics scene and checks speeds,
 * positions, deaths and messages after a single frame. Each test switches emission off and puts
 * hand-made particles straight into the emitter's array, so the counts and coordinates can be
 * worked out by hand. The physics manager is in its context before the floor is made, and leaves
 * it only after the base class has torn down. A recorder component on both game objects appends
 * what it hears to one shared log, which SetUp clears.
 */
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Filters/Particles/WorldParticleCollider.h"
#include "Runtime/Filters/Particles/tests/LegacyParticleTest.h"
#include "Runtime/TestSupport/ObjectModel/ObjectModelTestMain.h"
#include <string>

namespace
{
    // Logs "<receiver>:<other>" for every "OnParticleCollision" its game object hears.
    class ParticleCollisionRecorder : public Component
    {
        REGISTER_DERIVED_CLASS(ParticleCollisionRecorder, Component, kFirstTestClassID)
    public:
        ParticleCollisionRecorder(MemoryLabel memoryLabel, ObjectCreationMode mode) : Component(memoryLabel, mode) {}
        static void InitializeClass()
        {
            GameObject::RegisterMessageHandler(kClassID, kParticleCollisionEvent, &Record, kMessageGameObject);
        }
        static std::vector<std::string>& Log()
        {
            // One list shared by all recorders, so entries from both game objects stay in the
            // order in which the messages arrived. It outlives a test, hence the clearing in
            // SetUp.
            static std::vector<std::string> log;
            return log;
        }

    protected:
        ~ParticleCollisionRecorder() override {}

    private:
        static void Record(Object* receiver, int, MessageData& data)
        {
            // Both casts are unchecked: the handler is registered for this component class only,
            // and the event's pointer is taken to be the other game object.
            Log().push_back(static_cast<Component*>(receiver)->GetGameObject().GetName() + ":" +
                            static_cast<GameObject*>(data.pointerValue)->GetName());
        }
    };

    IMPLEMENT_CLASS(ParticleCollisionRecorder)

    void RegisterTestClasses() { RegisterClassCallbacks<ParticleCollisionRecorder>(); }
    // A namespace-scope object, so the registration function is handed over during static
    // initialization, ahead of the tests that create the recorder by name.
    const TestClassRegistration s_Classes(&RegisterTestClasses);

    // A floor whose top is y = 0 under an emitter with a collider (and no animator, so particles
    // move only by the collider's bounces).
    class WorldParticleColliderTests : public LegacyParticleTest
    {
    protected:
        void SetUp() override
        {
            LegacyParticleTest::SetUp();
            m_Physics = ProduceTyped<PhysicsManager>();
            SetManagerInContext(ManagerContext::kPhysicsManager, m_Physics);
            m_Physics->AwakeAfterLoad(kAwakeDefault);
            // Centred at -0.5 with a height of 1, the box spans y from -1 to 0.
            GameObject& floor = Make({ "BoxCollider", "ParticleCollisionRecorder" }, Vector3f(0, -0.5F, 0));
            floor.SetName("floor");
            floor.QueryComponent<BoxCollider>()->SetSize(Vector3f(100, 1, 100));
            ParticleCollisionRecorder::Log().clear();
        }

        void TearDown() override
        {
            LegacyParticleTest::TearDown();
            // The context lets go of the manager before it is destroyed, so it never points at a
            // freed object.
            SetManagerInContext(ManagerContext::kPhysicsManager, nullptr);
            Object::DestroyAndUnregister(m_Physics);
        }

        WorldParticleCollider& MakeCollider(std::initializer_list<Particle> particles)
        {
            EllipsoidParticleEmitter& emitter = MakeEmitter({ "WorldParticleCollider", "ParticleCollisionRecorder" });
            emitter.GetGameObject().SetName("sparks");
            emitter.SetEmit(false);
            // Replaces the whole array directly, bypassing the emitter's own limits and random
            // values.
            emitter.GetParticles().assign(particles);
            m_Emitter = &emitter;
            return *emitter.QueryComponent<WorldParticleCollider>();
        }

        PhysicsManager* m_Physics = nullptr;
        // Not owned; refers to the emitter of the latest MakeCollider call.
        ParticleEmitter* m_Emitter = nullptr;
    };
}

// A particle falling at 10 onto the floor leaves at bounce factor times 10 upwards, 0.51 of its size
// above the hit; too slow after the bounce, or out of energy, it dies; mask 0 hits nothing; a
// particle at rest is never tested.
TEST_F(WorldParticleColliderTests, ParticlesBounceOffTheFloor)
{
    // The falling particle rebounds at 10 * 0.5 = 5, which passes a kill speed of 2, or at 10 *
    // 0.1 = 1, which does not. A loss of 20 exceeds its energy of 10, so that case dies as well.
    const struct
    {
        float bounce, killSpeed, energyLoss;
        int mask;
        bool hits, survives;
    } cases[] = {
        { 0.5F, 0.0F, 0.0F, -1, true, true },  { 0.5F, 2.0F, 0.0F, -1, true, true },
        { 0.1F, 2.0F, 0.0F, -1, true, false }, { 0.5F, 0.0F, 20.0F, -1, true, false },
        { 0.5F, 0.0F, 0.0F, 0, false, true },
    };
    for (const auto& c : cases)
    {
        WorldParticleCollider& collider = MakeCollider(
            { At(Vector3f(0, 0.05F, 0), Vector3f(0, -10, 0)), At(Vector3f(3, 0.05F, 0), Vector3f(0, 0, 0)) });
        collider.bounceFactor = c.bounce;
        collider.minKillVelocity = c.killSpeed;
        collider.collisionEnergyLoss = c.energyLoss;
        collider.collidesWith.m_Bits = uint32_t(c.mask);
        // At speed 10 the particle covers 0.2 in 0.02 s, well past the 0.05 that separates it from
        // the floor.
        Frame(0.02F);
        const ParticleArray& particles = m_Emitter->GetParticles();
        ASSERT_EQ(particles.size(), c.survives ? 2U : 1U) << "bounce " << c.bounce;
        // The resting particle is last whether or not the first one was removed, so this holds for
        // both sizes.
        EXPECT_EQ(particles.back().position, Vector3f(3, 0.05F, 0)) << "at rest";
        if (!c.survives)
            continue;
        const Particle& p = particles[0];
        EXPECT_NEAR(p.velocity.y, c.hits ? 10.0F * c.bounce : -10.0F, 1e-4F);
        EXPECT_NEAR(p.position.y, c.hits ? 0.51F : 0.05F, 1e-4F);
        EXPECT_EQ(p.energy, 10.0F);
        DestroyObjectImmediately(PPtr<GameObject>(m_Objects.back()));
        m_Objects.pop_back();
    }
}

// Both game objects hear "OnParticleCollision", each with the other, once per hitting particle.
TEST_F(WorldParticleColliderTests, CollisionMessagesReachBothGameObjects)
{
    WorldParticleCollider& collider = MakeCollider(
        { At(Vector3f(0, 0.05F, 0), Vector3f(0, -10, 0)), At(Vector3f(1, 0.05F, 0), Vector3f(0, -10, 0)) });
    collider.sendCollisionMessage = true;
    Frame(0.02F);
    // The order matters too: particles are handled one after another, and for each the emitter's
    // object hears before the floor.
    const std::vector<std::string> expected = { "sparks:floor", "floor:sparks", "sparks:floor", "floor:sparks" };
    EXPECT_EQ(ParticleCollisionRecorder::Log(), expected);
}

// A local-space emitter's particles collide where they are in the world.
TEST_F(WorldParticleColliderTests, LocalSpaceParticlesCollideInTheWorld)
{
    WorldParticleCollider& collider = MakeCollider({ At(Vector3f(0, -1.95F, 0), Vector3f(0, -10, 0)) });
    m_Emitter->useWorldSpace = false;
    // The stored local height of -1.95 becomes 0.05 in the world, the same start as in the bounce
    // test.
    collider.GetGameObject().QueryComponent<Transform>()->SetPosition(Vector3f(0, 2, 0));
    Frame(0.02F);
    ASSERT_EQ(m_Emitter->GetParticles().size(), 1U);
    EXPECT_NEAR(m_Emitter->GetParticles()[0].position.y, 0.51F - 2.0F, 1e-4F);
    // The bounce factor is not set here, so 5 out of 10 relies on a default of 0.5.
    EXPECT_NEAR(m_Emitter->GetParticles()[0].velocity.y, 5.0F, 1e-4F);
}
