/*
 * Holds the four global update managers and the code that queues behaviours for them. The getters
 * dereference plain pointers, so they may be called only between CreateBehaviourManagers and
 * DestroyBehaviourManagers.
 */
#include "Runtime/GameCode/BehaviourManager.h"

namespace
{
    BehaviourManager* s_BehaviourManager = nullptr;
    FixedBehaviourManager* s_FixedBehaviourManager = nullptr;
    LateBehaviourManager* s_LateBehaviourManager = nullptr;
    UpdateManager* s_UpdateManager = nullptr;
}

BaseBehaviourManager::~BaseBehaviourManager()
{
    // The list nodes belong to the behaviours, so the lists are emptied and no behaviour is
    // deleted.
    for (auto& entry : m_Lists)
    {
        entry.second.active.clear();
        entry.second.pending.clear();
    }
}

void BaseBehaviourManager::AddBehaviour(BehaviourListNode& node, int executionOrder)
{
    // The first use of an order creates its entry. Inserting into a std::map keeps iterators
    // valid, so this may happen during a pass; the pass may still reach the new entry, but finds
    // its active list empty.
    m_Lists[executionOrder].pending.push_back(node);
}

BehaviourManager& GetBehaviourManager() { return *s_BehaviourManager; }

FixedBehaviourManager& GetFixedBehaviourManager() { return *s_FixedBehaviourManager; }

LateBehaviourManager& GetLateBehaviourManager() { return *s_LateBehaviourManager; }

UpdateManager& GetUpdateManager() { return *s_UpdateManager; }

void CreateBehaviourManagers()
{
    s_BehaviourManager = new BehaviourManager();
    s_FixedBehaviourManager = new FixedBehaviourManager();
    s_LateBehaviourManager = new LateBehaviourManager();
    s_UpdateManager = new UpdateManager();
}

void DestroyBehaviourManagers()
{
    delete s_BehaviourManager;
    s_BehaviourManager = nullptr;
    delete s_FixedBehaviourManager;
    s_FixedBehaviourManager = nullptr;
    delete s_LateBehaviourManager;
    s_LateBehaviourManager = nullptr;
    delete s_UpdateManager;
    s_UpdateManager = nullptr;
}
