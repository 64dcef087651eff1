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

private:
    enum
    {
        kQueueCount = 5
    };
    void AwakeQueue(std::vector<Item>& queue, AwakeFromLoadMode mode);
    void BindScripts();

    std::vector<Item> m_Queues[kQueueCount];
};
