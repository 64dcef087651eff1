/*
 * Sends a named message to scripts on one game object, up its parents or down its descendants.
 * Each walk first gathers instance IDs and then looks every one up again just before use, because
 * a script that is called may destroy what comes later. The upward and downward walks differ only
 * in how they gather; both then go through SendMessage for each game object.
 */
#include "Runtime/Mono/ScriptingUtility.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include <vector>

bool SendMessage(GameObject& gameObject, const std::string& methodName, MonoObject* argument)
{
    // Activity is tested once per game object, before its scripts are gathered. A receiver that
    // deactivates its own game object does not keep the message from the scripts after it.
    if (!gameObject.IsActive())
        return false;
    // Receivers may add or destroy components: the walk re-resolves each by instance ID.
    std::vector<int> receivers;
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
        if (gameObject.GetComponentClassIDAtIndex(i) == kMonoBehaviourClassID)
            if (Component* component = gameObject.GetComponentPtrAtIndex(i))
                receivers.push_back(component->GetInstanceID());
    bool found = false;
    for (int instanceID : receivers)
    {
        MonoBehaviour* behaviour = dynamic_object_cast<MonoBehaviour>(FindLoadedObjectByInstanceID(instanceID));
        // A script destroyed since the gathering is passed over in the same way as one without the
        // method.
        MonoMethod* method = behaviour != nullptr ? behaviour->FindMethodInMap(methodName) : nullptr;
        if (method == nullptr)
            continue;
        // Set before the call, so the result tells that a method exists, not how its call ended.
        found = true;
        behaviour->CallMethodWithCoroutineSupport(method, argument);
    }
    return found;
}

namespace
{
    // Receivers may destroy any game object of a walk: it goes by instance ID, gathered first.
    bool SendMessageToEach(const std::vector<int>& gameObjects, const std::string& methodName, MonoObject* argument)
    {
        bool found = false;
        for (int instanceID : gameObjects)
            if (GameObject* gameObject = dynamic_object_cast<GameObject>(FindLoadedObjectByInstanceID(instanceID)))
                found |= SendMessage(*gameObject, methodName, argument);
        return found;
    }

    // A parent is added before its children. If A has children B and D, and B has child C, the
    // order is A, B, C, D. Without a Transform only the game object itself is added.
    void GatherDepthFirst(GameObject& gameObject, std::vector<int>& gameObjects)
    {
        gameObjects.push_back(gameObject.GetInstanceID());
        Transform* transform = gameObject.QueryComponent<Transform>();
        for (int i = 0; transform != nullptr && i < transform->GetChildrenCount(); ++i)
            if (GameObject* child = transform->GetChild(i).GetGameObjectPtr())
                GatherDepthFirst(*child, gameObjects);
    }
}

bool SendMessageUpwards(GameObject& gameObject, const std::string& methodName, MonoObject* argument)
{
    std::vector<int> gameObjects { gameObject.GetInstanceID() };
    Transform* transform = gameObject.QueryComponent<Transform>();
    // The game object is already in the list, so the climb starts at its parent. At the root, or
    // without a Transform, the loop does not run.
    for (Transform* parent = transform != nullptr ? transform->GetParent() : nullptr; parent != nullptr;
         parent = parent->GetParent())
        if (GameObject* owner = parent->GetGameObjectPtr())
            gameObjects.push_back(owner->GetInstanceID());
    return SendMessageToEach(gameObjects, methodName, argument);
}

bool BroadcastMessage(GameObject& gameObject, const std::string& methodName, MonoObject* argument)
{
    std::vector<int> gameObjects;
    GatherDepthFirst(gameObject, gameObjects);
    return SendMessageToEach(gameObjects, methodName, argument);
}
