#include "Runtime/Animation/AnimationManager.h"
#include "Runtime/Animation/Animation.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Serialize/TransferFunctions.h"

IMPLEMENT_CLASS(AnimationManager)
IMPLEMENT_OBJECT_SERIALIZE(AnimationManager)

template<class TransferFunction>
void AnimationManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

AnimationManager::~AnimationManager()
{
    m_FrameList.clear();
    m_PhysicsList.clear();
}

void AnimationManager::Update()
{
    TimeManager& time = GetTimeManager();
    const double now = time.GetCurTime();
    List<Animation>& list = time.IsUsingFixedTimeStep() ? m_PhysicsList : m_FrameList;
    // A component's node is back in a real list before it runs, so it may leave, re-join or move
    // during its own update; one removed while still waiting here is simply not reached.
    List<Animation> pending;
    pending.append(list);
    while (!pending.empty())
    {
        ListNode<Animation>& node = *pending.begin();
        list.push_back(node);
        node.GetData()->UpdateAnimation(now);
    }
}

void AnimationManager::AddAnimation(Animation& animation, bool animatesPhysics)
{
    (animatesPhysics ? m_PhysicsList : m_FrameList).push_back(animation.GetManagerNode());
}

bool AnimationManager::Contains(List<Animation>& list, Animation& animation)
{
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->GetData() == &animation)
            return true;
    return false;
}

bool AnimationManager::IsInFrameList(Animation& animation) { return Contains(m_FrameList, animation); }

bool AnimationManager::IsInPhysicsList(Animation& animation) { return Contains(m_PhysicsList, animation); }
