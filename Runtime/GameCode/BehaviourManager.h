#pragma once
#include "Runtime/GameCode/Behaviour.h"
#include <map>

// Runs one behaviour operation over the behaviours registered with it, by ascending execution
// order, and within one order in the order they were added. Behaviours added during a pass wait in
// a pending list until the next pass; removing any behaviour during a pass is safe.
// Main thread only.
class BaseBehaviourManager
{
public:
    BaseBehaviourManager() {}
    virtual ~BaseBehaviourManager();
    BaseBehaviourManager(const BaseBehaviourManager&) = delete;
    BaseBehaviourManager& operator=(const BaseBehaviourManager&) = delete;

    virtual void Update() = 0;

    void AddBehaviour(BehaviourListNode& node, int executionOrder);
    void RemoveBehaviour(BehaviourListNode& node) { node.RemoveFromList(); }

protected:
    typedef List<Behaviour> BehaviourList;
    struct Lists
    {
        BehaviourList active;
        BehaviourList pending;
    };

    template<void (Behaviour::*Operation)()>
    void UpdateBehaviours()
    {
        for (auto& entry : m_Lists)
            entry.second.active.append(entry.second.pending);
        for (auto& entry : m_Lists)
        {
            BehaviourList& active = entry.second.active;
            BehaviourList visiting;
            visiting.swap(active);
            while (!visiting.empty())
            {
                BehaviourListNode& node = *visiting.begin();
                active.push_back(node);
                (node.GetData()->*Operation)();
            }
        }
    }

private:
    std::map<int, Lists> m_Lists; // entries are never removed
};

class BehaviourManager : public BaseBehaviourManager
{
public:
    void Update() override { UpdateBehaviours<&Behaviour::Update>(); }
};

class FixedBehaviourManager : public BaseBehaviourManager
{
public:
    void Update() override { UpdateBehaviours<&Behaviour::FixedUpdate>(); }
};

class LateBehaviourManager : public BaseBehaviourManager
{
public:
    void Update() override { UpdateBehaviours<&Behaviour::LateUpdate>(); }
};

// A second Update list, run later in the frame.
class UpdateManager : public BaseBehaviourManager
{
public:
    void Update() override { UpdateBehaviours<&Behaviour::Update>(); }
};

BehaviourManager& GetBehaviourManager();
FixedBehaviourManager& GetFixedBehaviourManager();
LateBehaviourManager& GetLateBehaviourManager();
UpdateManager& GetUpdateManager();

// Behaviour's class initialisation and clean-up.
void CreateBehaviourManagers();
void DestroyBehaviourManagers();
