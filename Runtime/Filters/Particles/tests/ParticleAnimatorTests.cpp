#include "Runtime/Filters/Particles/tests/LegacyParticleTest.h"
#include <cmath>

namespace
{
    // An emitter that emits nothing by itself, holding the particles a test gives it.
    class ParticleAnimatorTests : public LegacyParticleTest
    {
    protected:
        ParticleAnimator& MakeAnimated(std::initializer_list<Particle> particles)
        {
            EllipsoidParticleEmitter& emitter = MakeEmitter({ "ParticleAnimator" });
            emitter.SetEmit(false);
            emitter.GetParticles().assign(particles);
            m_Emitter = &emitter;
            return *emitter.QueryComponent<ParticleAnimator>();
        }
        ParticleArray& Particles() { return m_Emitter->GetParticles(); }
        ParticleEmitter* m_Emitter = nullptr;
    };
}

// Under a constant force the velocity grows by force * dt and then moves the particle: after n
// steps p = p0 + n dt v0 + force dt^2 n (n + 1) / 2.
TEST_F(ParticleAnimatorTests, ConstantForceFollowsTheSteppedPath)
{
    ParticleAnimator& animator = MakeAnimated({ At(Vector3f(1, 2, 3), Vector3f(2, 0, 0)) });
    animator.force = Vector3f(0, -9.81F, 0);
    const float dt = 0.02F;
    const int n = 50;
    for (int i = 0; i < n; ++i)
        Frame(dt);
    const Particle& p = Particles()[0];
    EXPECT_NEAR(p.position.x, 1.0F + n * dt * 2.0F, 1e-4F);
    EXPECT_NEAR(p.position.y, 2.0F - 9.81F * dt * dt * n * (n + 1) * 0.5F, 1e-3F);
    EXPECT_NEAR(p.velocity.y, -9.81F * dt * n, 1e-3F);
    EXPECT_NEAR(p.energy, 10.0F - n * dt, 1e-4F);
    EXPECT_EQ(animator.GetGameObject().QueryComponent<ParticleEmitter>()->GetInfo().aabb.m_Max, p.position);
}

// The colour runs from colorAnimation[0] at birth to [4] at death, blended in 256ths.
TEST_F(ParticleAnimatorTests, ColourBlendsThroughTheTableOverLife)
{
    // Steps and energies exact in binary, so the blend weights are exact.
    const float dt = 1.0F / 1024.0F;
    ParticleAnimator& animator = MakeAnimated(
        { At(Vector3f(0, 0, 0), Vector3f(0, 0, 0), 1.0F + dt), At(Vector3f(0, 0, 0), Vector3f(0, 0, 0), 1.0F) });
    Particles()[0].startEnergy = 1.0F;
    Particles()[1].energy = 0.03125F + dt;
    for (int i = 0; i < 5; ++i)
        animator.colorAnimation[i] = ColorRGBA32(uint8_t(i * 60), 0, uint8_t(255 - i * 60), 255);
    Frame(dt);
    // Newborn, t = 3.99999: slot 3 (colour 1) blended 255/256 of the way to colour 0.
    EXPECT_EQ(Particles()[0].color, ColorRGBA32(0, 0, 254, 255));
    // t = 0.125: colour 4 (red 240) blended 32/256 towards colour 3 (red 180), rounded down.
    EXPECT_EQ(Particles()[1].color, ColorRGBA32(232, 0, 22, 255));
}

// damping 0.5 halves the speed every second at any frame rate; sizeGrow -0.5 halves the size and
// keeps the largest size at the emitter's.
TEST_F(ParticleAnimatorTests, DampingAndGrowthArePerSecond)
{
    for (const int rate : { 30, 60 })
    {
        ParticleAnimator& animator = MakeAnimated({ At(Vector3f(0, 0, 0), Vector3f(8, 0, 0)) });
        animator.damping = 0.5F;
        animator.sizeGrow = -0.5F;
        for (int i = 0; i < rate; ++i)
            Frame(1.0F / float(rate));
        EXPECT_NEAR(Particles()[0].velocity.x, 4.0F, 1e-3F) << rate << " frames per second";
        EXPECT_NEAR(Particles()[0].size, 0.5F, 1e-4F) << rate << " frames per second";
        EXPECT_EQ(m_Emitter->GetInfo().maxParticleSize, m_Emitter->maxSize);
        DestroyObjectImmediately(PPtr<GameObject>(m_Objects.back()));
        m_Objects.pop_back();
    }
}

// The velocity turns about the axis by axis x velocity each step.
TEST_F(ParticleAnimatorTests, RotationAxisTurnsTheVelocity)
{
    ParticleAnimator& animator = MakeAnimated({ At(Vector3f(0, 0, 0), Vector3f(1, 0, 0)) });
    animator.worldRotationAxis = Vector3f(0, 2, 0);
    Frame(0.1F);
    EXPECT_NEAR(Particles()[0].velocity.x, 1.0F, 1e-6F);
    EXPECT_NEAR(Particles()[0].velocity.z, -0.2F, 1e-6F);
}

// A particle whose energy reaches exactly 0, or is not a number, dies in that step; a frozen
// animator ages nothing.
TEST_F(ParticleAnimatorTests, ParticlesDieAtZeroEnergyUnlessFrozen)
{
    ParticleAnimator& animator =
        MakeAnimated({ At(Vector3f(0, 0, 0), Vector3f(0, 0, 0), 0.25F), At(Vector3f(1, 0, 0), Vector3f(0, 0, 0), NAN),
                       At(Vector3f(2, 0, 0), Vector3f(0, 0, 0), 1.0F) });
    animator.stopSimulation = true;
    Frame(0.25F);
    EXPECT_EQ(Particles().size(), 3U);
    EXPECT_EQ(Particles()[0].energy, 0.25F);
    animator.stopSimulation = false;
    Frame(0.25F);
    ASSERT_EQ(Particles().size(), 1U);
    EXPECT_EQ(Particles()[0].position, Vector3f(2, 0, 0));
}

// Autodestruct is due once particles have existed, or once emission went off after being on.
TEST_F(ParticleAnimatorTests, AutodestructIsDueAfterParticlesOrEmission)
{
    ParticleAnimator& animator = MakeAnimated({});
    animator.SetAutodestruct(true);
    ParticleInfo info;
    SetWorldPlaying(true);
    EXPECT_FALSE(animator.IsAutodestructDue(info));
    info.hadEverEmitOn = true;
    EXPECT_TRUE(animator.IsAutodestructDue(info));
    info.isEmitOn = true;
    EXPECT_FALSE(animator.IsAutodestructDue(info));
    ParticleArray one = { At(Vector3f(0, 0, 0), Vector3f(0, 0, 0)) };
    animator.UpdateAnimator(one, info, 0.01F);
    EXPECT_TRUE(animator.IsAutodestructDue(info)) << "armed by its particles";
    SetWorldPlaying(false);
    EXPECT_FALSE(animator.IsAutodestructDue(info)) << "only while the world plays";
}
