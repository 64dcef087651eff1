/*
 * Routes four engine service callbacks to the runtime's per-frame updates, with one shared
 * instance that MoveProbeScene installs or removes.
 */
#include "tools/managed-test-host/SceneMotionProbe.h"
#include "Runtime/Filters/Deformation/SkinnedMeshRenderer.h"
#include "Runtime/Filters/Particles/ParticleEmitter.h"
#include "Runtime/Graphics/ParticleSystem/ParticleSystem.h"
#include "Runtime/Misc/EngineServices.h"
#include "Runtime/NavMesh/NavMeshManager.h"

namespace
{
    class SceneMotion : public EngineServices
    {
    public:
        void UpdateNavigationAgents(float deltaTime) override
        {
            // The crowd pass does nothing when the manager pointer is null.
            if (NavMeshManager* manager = GetNavMeshManagerPtr())
                manager->Update(deltaTime);
        }
        void UpdateParticleSystems(float deltaTime) override { ParticleSystem::UpdateFrame(deltaTime); }
        void UpdateParticleEmitters(float deltaTime) override { ParticleEmitter::UpdateAllLegacyParticles(deltaTime); }
        void UpdateSkinnedMeshes() override { SkinnedMeshRenderer::UpdateAllSkinnedMeshes(true); }
    };
}

void MoveProbeScene(bool moving)
{
    // Static so that the installed pointer stays valid for the frames that run after this function
    // returns.
    static SceneMotion motion;
    SetEngineServices(moving ? &motion : nullptr);
}
