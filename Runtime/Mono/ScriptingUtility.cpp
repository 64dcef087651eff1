#include "Runtime/Mono/ScriptingUtility.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include <vector>

bool SendMessage(GameObject& gameObject, const std::string& methodName, MonoObject* argument)
{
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
        MonoMethod* method = behaviour != nullptr ? behaviour->FindMethodInMap(methodName) : nullptr;
        if (method == nullptr)
            continue;
        found = true;
        behaviour->CallMethodWithCoroutineSupport(method, argument);
    }
    return found;
}

bool SendMessageUpwards(GameObject& gameObject, const std::string& methodName, MonoObject* argument)
{
    bool found = SendMessage(gameObject, methodName, argument);
    Transform* transform = gameObject.QueryComponent<Transform>();
    for (Transform* parent = transform != nullptr ? transform->GetParent() : nullptr; parent != nullptr;
         parent = parent->GetParent())
        if (GameObject* owner = parent->GetGameObjectPtr())
            found |= SendMessage(*owner, methodName, argument);
    return found;
}

bool BroadcastMessage(GameObject& gameObject, const std::string& methodName, MonoObject* argument)
{
    bool found = SendMessage(gameObject, methodName, argument);
    Transform* transform = gameObject.QueryComponent<Transform>();
    if (transform == nullptr)
        return found;
    std::vector<int> children;
    for (int i = 0; i < transform->GetChildrenCount(); ++i)
        if (GameObject* child = transform->GetChild(i).GetGameObjectPtr())
            children.push_back(child->GetInstanceID());
    for (int instanceID : children)
        if (GameObject* child = dynamic_object_cast<GameObject>(FindLoadedObjectByInstanceID(instanceID)))
            found |= BroadcastMessage(*child, methodName, argument);
    return found;
}
