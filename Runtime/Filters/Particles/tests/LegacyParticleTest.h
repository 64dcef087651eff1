#pragma once
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Filters/Particles/EllipsoidParticleEmitter.h"
#include "Runtime/Filters/Particles/MeshParticleEmitter.h"
#include "Runtime/Filters/Particles/ParticleAnimator.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/TestSupport/ObjectModel/ObjectModelStartup.h"
#include <gtest/gtest.h>
#include <initializer_list>
#include <vector>

// Legacy particle groups on their own game objects, driven through the global emitter list on a
// stepped clock. Every generator starts from its seed in every test, so runs repeat.
class LegacyParticleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Time = ProduceTyped<TimeManager>();
        m_Time->Reset();
        SetManagerInContext(ManagerContext::kTimeManager, m_Time);
        m_Time->AdvanceTo(1.0);
        ReseedGenerators();
    }

    void TearDown() override
    {
        for (int id : m_Objects)
            if (GameObject* gameObject = PPtr<GameObject>(id))
                DestroyObjectImmediately(gameObject);
        SetManagerInContext(ManagerContext::kTimeManager, nullptr);
        Object::DestroyAndUnregister(m_Time);
    }

    static void ReseedGenerators()
    {
        ParticleAnimator::GetRandom().SetSeed(2);
        EllipsoidParticleEmitter::GetRandom().SetSeed(3);
        MeshParticleEmitter::GetRandom().SetSeed(4);
        ParticleEmitter::GetEmissionRandom().SetSeed(5);
    }

    GameObject& Make(std::initializer_list<const char*> components, const Vector3f& position = Vector3f(0, 0, 0))
    {
        GameObject& gameObject = CreateGameObject("particles", { "Transform" });
        gameObject.QueryComponent<Transform>()->SetPosition(position);
        for (const char* component : components)
            AddComponentByName(gameObject, component);
        m_Objects.push_back(gameObject.GetInstanceID());
        return gameObject;
    }

    // An ellipsoid emitter of the given siblings, all of whose particles start at its position at
    // rest, with lives of exactly `energy` seconds and size 1.
    template<class T = EllipsoidParticleEmitter>
    T& MakeEmitter(std::initializer_list<const char*> siblings = {}, float energy = 3.0F)
    {
        std::vector<const char*> components = { T::GetClassStringStatic() };
        components.insert(components.end(), siblings.begin(), siblings.end());
        GameObject& gameObject = CreateGameObject("particles", { "Transform" });
        for (const char* component : components)
            AddComponentByName(gameObject, component);
        m_Objects.push_back(gameObject.GetInstanceID());
        T& emitter = *gameObject.QueryComponent<T>();
        if constexpr (std::is_same_v<T, EllipsoidParticleEmitter>)
            emitter.ellipsoid = Vector3f(0, 0, 0);
        emitter.minEnergy = emitter.maxEnergy = energy;
        emitter.minSize = emitter.maxSize = 1.0F;
        return emitter;
    }

    // One frame of dt seconds on the clock and the emitters.
    void Frame(float dt)
    {
        m_Time->AdvanceTo(m_Time->GetCurTime() + double(dt));
        ParticleEmitter::UpdateAllLegacyParticles(dt);
    }

    static Particle At(const Vector3f& position, const Vector3f& velocity, float energy = 10.0F)
    {
        Particle p {};
        p.position = position;
        p.velocity = velocity;
        p.size = 1.0F;
        p.energy = p.startEnergy = energy;
        p.color = ColorRGBA32(255, 255, 255, 255);
        return p;
    }

    TimeManager* m_Time = nullptr;
    std::vector<int> m_Objects;
};
