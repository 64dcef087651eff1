#pragma once
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Utilities/LinkedList.h"

class Animation;

// Drives the registered Animation components: those of the frame list in the frame update, those
// that animate physics in every fixed step, each at the time manager's current time. Components
// join and leave the lists themselves. Main thread only.
class AnimationManager : public GlobalGameManager
{
    REGISTER_DERIVED_CLASS(AnimationManager, GlobalGameManager, kAnimationManagerClassID)
    DECLARE_OBJECT_SERIALIZE()
public:
    AnimationManager(MemoryLabel memoryLabel, ObjectCreationMode mode) : GlobalGameManager(memoryLabel, mode) {}

    void FrameUpdate() override { Update(); }
    void FixedUpdate() override { Update(); }
    // The list that matches the time manager's current step.
    void Update();
    // Appends the component to one list, out of whichever held it.
    void AddAnimation(Animation& animation, bool animatesPhysics);
    bool IsInFrameList(Animation& animation);
    bool IsInPhysicsList(Animation& animation);

protected:
    ~AnimationManager() override;

private:
    static bool Contains(List<Animation>& list, Animation& animation);

    List<Animation> m_FrameList;
    List<Animation> m_PhysicsList;
};
