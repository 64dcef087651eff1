/*
 * Objects are sorted by class into five queues, then awakened in passes: component links are
 * mended, the installed repair runs, and the queues wake in kAwakeOrder with scripts bound after
 * the first. The queues hold IDs, and each pass resolves them afresh, so an object destroyed by an
 * earlier step is skipped. The binder and the repair are shared by all instances.
 */
#include "Runtime/Serialize/AwakeFromLoadQueue.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/PPtr.h"
#include <algorithm>

namespace
{
    // These values index m_Queues and must stay below kQueueCount; they do not set the waking
    // order.
    enum
    {
        kManagersQueue = 0,
        kGameObjectAndComponentQueue = 1,
        kTerrainDataQueue = 2,
        kMonoBehaviourQueue = 3,
        kRigidbodyQueue = 4,
    };
    // A queue left out of this list would never wake, and one listed twice would wake twice.
    const int kAwakeOrder[] = { kManagersQueue, kRigidbodyQueue, kGameObjectAndComponentQueue, kTerrainDataQueue,
                                kMonoBehaviourQueue };

    int QueueOfClass(int classID)
    {
        // Only exact class IDs match here; a class derived from one of these three goes on to the
        // tests below.
        switch (classID)
        {
        case kRigidbodyClassID: return kRigidbodyQueue;
        case kTerrainDataClassID: return kTerrainDataQueue;
        case kMonoBehaviourClassID: return kMonoBehaviourQueue;
        default: break;
        }
        if (classID == kGameObjectClassID || Object::IsDerivedFromClassID(classID, kComponentClassID))
            return kGameObjectAndComponentQueue;
        return kManagersQueue;
    }

    AwakeFromLoadQueue::ScriptBinder* s_ScriptBinder = nullptr;
    AwakeFromLoadQueue::LinkRepair* s_LinkRepair = nullptr;
    int s_LinkRepairClassID = -1;
}

void AwakeFromLoadQueue::SetScriptBinder(ScriptBinder* binder) { s_ScriptBinder = binder; }

void AwakeFromLoadQueue::SetLinkRepair(int classID, LinkRepair* repair)
{
    s_LinkRepair = repair;
    s_LinkRepairClassID = repair != nullptr ? classID : -1;
}

void AwakeFromLoadQueue::Add(Object& object)
{
    int classID = object.GetClassID();
    // The class ID is kept beside the instance ID so that later passes can filter items without
    // resolving them.
    m_Queues[QueueOfClass(classID)].push_back(Item { object.GetInstanceID(), classID });
}

void AwakeFromLoadQueue::Reserve(size_t count)
{
    // How the classes will divide is not known yet, so each queue gets room for the whole count:
    // 100 objects reserve 500 items.
    for (std::vector<Item>& queue : m_Queues)
        queue.reserve(count);
}

void AwakeFromLoadQueue::AwakeFromLoadSorted(AwakeFromLoadMode mode)
{
    // IDs compare as signed numbers, so negative ones come first. Duplicates stay, and an object
    // added twice wakes twice.
    for (std::vector<Item>& queue : m_Queues)
        std::sort(queue.begin(), queue.end(), [](const Item& a, const Item& b) { return a.instanceID < b.instanceID; });
    AwakeFromLoad(mode);
}

void AwakeFromLoadQueue::AwakeFromLoad(AwakeFromLoadMode mode)
{
    // Both mending passes cover the whole batch before the first object wakes, so no waking object
    // meets a link still to be mended.
    CheckComponentLinks();
    RepairLinks();
    for (int index : kAwakeOrder)
    {
        AwakeQueue(m_Queues[index], mode);
        if (index == kManagersQueue)
            BindScripts();
    }
}

void AwakeFromLoadQueue::BindScripts()
{
    if (s_ScriptBinder == nullptr)
        return;
    for (const Item& item : m_Queues[kMonoBehaviourQueue])
        if (Object* object = DereferenceInstanceID<Object>(item.instanceID))
            s_ScriptBinder(*object);
}

void AwakeFromLoadQueue::CheckComponentLinks()
{
    // Components join the game objects they name, so that a game object whose own entry for one was
    // damaged finds it before it is given a new one; a component its game object then drops joins
    // the game object it names. A component's checks of its other fields stay its own business.
    const auto checkComponents = [this] {
        // Rigid bodies and scripts have queues of their own but are components too. The qualified
        // call below runs the base class check even where a derived class overrides it.
        for (int index : { kGameObjectAndComponentQueue, kRigidbodyQueue, kMonoBehaviourQueue })
            for (const Item& item : m_Queues[index])
                if (item.classID != kGameObjectClassID)
                    if (Component* component = DereferenceInstanceID<Component>(item.instanceID))
                        component->Component::CheckConsistency();
    };
    checkComponents();
    for (const Item& item : m_Queues[kGameObjectAndComponentQueue])
        if (item.classID == kGameObjectClassID)
            if (GameObject* gameObject = DereferenceInstanceID<GameObject>(item.instanceID))
                gameObject->CheckConsistency();
    checkComponents();
}

void AwakeFromLoadQueue::RepairLinks()
{
    if (s_LinkRepair == nullptr)
        return;
    for (std::vector<Item>& queue : m_Queues)
        for (const Item& item : queue)
            if (Object::IsDerivedFromClassID(item.classID, s_LinkRepairClassID))
                if (Object* object = DereferenceInstanceID<Object>(item.instanceID))
                    s_LinkRepair(*object);
}

void AwakeFromLoadQueue::AwakeQueue(std::vector<Item>& queue, AwakeFromLoadMode mode)
{
    // The loop walks the vector itself, so nothing may be added to this queue while its objects
    // wake.
    for (const Item& item : queue)
        if (Object* object = DereferenceInstanceID<Object>(item.instanceID))
            object->AwakeAfterLoad(mode);
}
