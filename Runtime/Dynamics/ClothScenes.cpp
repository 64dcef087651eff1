/*
 * Spreads skinned cloths over a pool of scenes and steps the scenes in parallel once a frame.
 * GetClothScene picks the scene for a new cloth, and UpdateCloth smooths the frame time, has the
 * targets skinned, steps the scenes and uploads the result. The pool, the step length and the two
 * skinning callbacks are file-wide state shared by these methods.
 */
#include "Platform/PhysicsKit/ClothScene.h"
#include "Runtime/Dynamics/Cloth.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Threads/JobScheduler.h"
#include "Runtime/Threads/ProcessorCount.h"
#include <algorithm>
#include <memory>
#include <vector>

// The pool of cloth scenes and their once-a-frame step on the workers.
namespace
{
    std::vector<std::unique_ptr<physicskit::ClothScene>> s_ClothScenes;
    float s_SmoothedFrameTime = 0.0F;
    void (*s_SkinTargets)() = nullptr;
    void (*s_UploadSkins)() = nullptr;

    // One processor gets one scene; more get four each, so that cloths of unequal size still spread.
    int PoolSize()
    {
        // Two processors give 8 scenes, four give 16, and eight or more give 32.
        const int processors = QueryProcessorCount();
        return processors <= 1 ? 1 : std::min(4 * processors, 32);
    }

    // Written before the jobs are submitted and only read by them.
    float s_StepSeconds = 0.0F;

    void* StepClothScene(void* data)
    {
        physicskit::ClothScene& scene = *static_cast<physicskit::ClothScene*>(data);
        scene.simulate(s_StepSeconds);
        for (physicskit::SkinnedClothSolver* cloth : scene.getCloths())
            if (Cloth* owner = static_cast<Cloth*>(cloth->getUserData()))
                owner->WriteBackToSkin();
        return nullptr;
    }
}

int PhysicsManager::GetClothScenePoolSize()
{
    // Slots start out null and count toward the size; CountClothScenes counts the filled ones.
    if (s_ClothScenes.empty())
        s_ClothScenes.resize(size_t(PoolSize()));
    return int(s_ClothScenes.size());
}

int PhysicsManager::CountClothScenes()
{
    return int(std::count_if(s_ClothScenes.begin(), s_ClothScenes.end(),
                             [](const std::unique_ptr<physicskit::ClothScene>& scene) { return scene != nullptr; }));
}

physicskit::ClothScene* PhysicsManager::GetClothScene()
{
    GetClothScenePoolSize();
    physicskit::ClothScene* best = nullptr;
    uint32_t bestLoad = 0;
    for (std::unique_ptr<physicskit::ClothScene>& slot : s_ClothScenes)
    {
        if (slot == nullptr)
            slot = std::make_unique<physicskit::ClothScene>();
        const uint32_t load = slot->getLoad();
        if (best == nullptr || load < bestLoad)
        {
            best = slot.get();
            bestLoad = load;
        }
        // An idle scene cannot be beaten, so later slots stay null until every earlier scene
        // carries load.
        if (load == 0)
            break;
    }
    return best;
}

void PhysicsManager::RemoveFromClothScenes(physicskit::SkinnedClothSolver& cloth)
{
    for (std::unique_ptr<physicskit::ClothScene>& scene : s_ClothScenes)
        if (scene != nullptr && scene->removeCloth(cloth))
            return;
}

void PhysicsManager::SetClothSkinning(void (*skinTargets)(), void (*upload)())
{
    s_SkinTargets = skinTargets;
    s_UploadSkins = upload;
}

void PhysicsManager::UpdateCloth()
{
    const float delta = GetTimeManager().GetDeltaTime();
    // Zero marks the first frame, which is taken whole. Later a spike weighs little: 0.12 after a
    // steady 0.02 gives 0.0012 + 0.0198 = 0.021. This precedes the early return, so the average
    // keeps up without any cloth.
    s_SmoothedFrameTime = s_SmoothedFrameTime == 0.0F ? delta : 0.01F * delta + 0.99F * s_SmoothedFrameTime;
    if (CountClothScenes() == 0)
        return;
    if (s_SkinTargets != nullptr)
        s_SkinTargets();
    StepClothScenes(s_SmoothedFrameTime);
    if (s_UploadSkins != nullptr)
        s_UploadSkins();
}

void PhysicsManager::StepClothScenes(float seconds)
{
    s_StepSeconds = seconds;
    JobScheduler& scheduler = GetJobScheduler();
    const int group = scheduler.BeginGroup(int(s_ClothScenes.size()));
    for (std::unique_ptr<physicskit::ClothScene>& scene : s_ClothScenes)
    {
        if (scene == nullptr)
            continue;
        // An empty scene is freed before a job could hold its pointer. Without a group, or when a
        // job is refused, the scene is stepped right here.
        if (scene->getNbCloths() == 0)
            scene.reset();
        else if (group < 0 || !scheduler.SubmitJob(group, &StepClothScene, scene.get()))
            StepClothScene(scene.get());
    }
    // The jobs use raw scene pointers, and the upload that follows needs finished results, so all
    // of them must end first.
    if (group >= 0)
        scheduler.WaitForGroup(group);
}

void PhysicsManager::ReleaseClothScenes() { s_ClothScenes.clear(); }
