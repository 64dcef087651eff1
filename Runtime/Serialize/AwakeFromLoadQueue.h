#pragma once
#include "Runtime/BaseClasses/BaseObject.h"
#include <vector>

// Wakes freshly loaded or cloned objects in a fixed class order: assets and managers, rigid
// bodies, game objects and other components, terrain data, scripts last. Lives for one
// integration or one clone.
class AwakeFromLoadQueue
{
public:
    struct Item
    {
        int instanceID;
        int classID;
    };

    void Add(Object& object);
    void Reserve(size_t count);
    // Each queue sorted by instance ID first; objects that no longer resolve are skipped.
    void AwakeFromLoadSorted(AwakeFromLoadMode mode);
    // In the order the objects were added within each queue.
    void AwakeFromLoad(AwakeFromLoadMode mode);

    // Script components get their instances from the script runtime, which installs how. Both
    // awakenings bind every script of the queue once the assets and managers are awake, before
    // anything else wakes: components that look for scripts while they wake (an audio source
    // playing its script filter) find them bound.
    typedef void ScriptBinder(Object& script);
    static void SetScriptBinder(ScriptBinder* binder);

    // Loaded links may need mending before anything of the batch wakes: a rigid body reads its
    // pose while it wakes, and a damaged file's transforms may be their own ancestors. The class
    // that knows its links installs the repair, which both awakenings run on every queued object of
    // that class or a derived one, in queue order; null removes it.
    typedef void LinkRepair(Object& object);
    static void SetLinkRepair(int classID, LinkRepair* repair);

private:
    enum
    {
        kQueueCount = 5
    };
    void AwakeQueue(std::vector<Item>& queue, AwakeFromLoadMode mode);
    void BindScripts();
    // Mends the links between the queue's game objects and their components, with their messages.
    void CheckComponentLinks();
    void RepairLinks();

    std::vector<Item> m_Queues[kQueueCount];
};
