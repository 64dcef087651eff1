/*
 * Adds components to game objects, destroys objects and components, and finds or messages active
 * game objects. Adding by name resolves to a native class or a script and ends in AddComponent,
 * which first adds what the class requires by calling itself; CanRemoveComponent reads the same
 * requirement table the other way round. Questions about scripts go to the shared s_ScriptRules,
 * and without it no script component can be added. Callbacks may destroy the very objects being
 * worked on, so the code keeps instance IDs across such calls and checks them before going on.
 */
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/BaseClasses/PlainClasses.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/Word.h"
#include <algorithm>
#include <map>
#include <set>

namespace
{
    const char* const kGameObjectUtilityFile = "Runtime/Misc/GameObjectUtility";
    const int kGeneratedPrefabHideFlag = 8;
    // AddComponentByName strips this from the front of a name and GetObjectDescription puts it
    // before native class names. The dot belongs to it, so what remains after stripping is the
    // bare class name.
    const char* const kManagedNamespacePrefix = "VarurIzorov.";

    // Each row reads: the first class needs the second. A row also holds for the classes derived
    // from its first name, so the one for Joint covers the single joint types. Classes that match
    // several rows collect all of their needs.
    const char* const kRequirementRules[][2] = {
        { "Renderer", "Transform" },
        { "MeshFilter", "Transform" },
        { "ParticleAnimator", "Transform" },
        { "EllipsoidParticleEmitter", "Transform" },
        { "WorldParticleCollider", "Transform" },
        { "ParticleSystem", "Transform" },
        { "ParticleSystemRenderer", "Transform" },
        { "Camera", "Transform" },
        { "Light", "Transform" },
        { "Rigidbody", "Transform" },
        { "GUIElement", "Transform" },
        { "AudioSource", "Transform" },
        { "AudioListener", "Transform" },
        { "AudioReverbZone", "Transform" },
        { "AudioLowPassFilter", "AudioBehaviour" },
        { "AudioEchoFilter", "AudioBehaviour" },
        { "AudioDistortionFilter", "AudioBehaviour" },
        { "AudioReverbFilter", "AudioBehaviour" },
        { "AudioHighPassFilter", "AudioBehaviour" },
        { "AudioChorusFilter", "AudioBehaviour" },
        { "TextMesh", "Transform" },
        { "Collider", "Transform" },
        { "Joint", "Rigidbody" },
        { "ConstantForce", "Rigidbody" },
        { "FlareLayer", "Camera" },
        { "GUILayer", "Camera" },
        { "Halo", "Transform" },
        { "Cloth", "Transform" },
        { "ClothRenderer", "InteractiveCloth" },
        { "SkinnedCloth", "SkinnedMeshRenderer" },
    };

    // Matched by exact class, unlike the requirement rows: a class derived from one of these has
    // to be listed itself.
    const char* const kMultipleAllowed[] = {
        "HingeJoint",  "FixedJoint", "CharacterJoint", "ConfigurableJoint",
        "AudioSource", "Skybox",     "MonoBehaviour",  "NetworkView",
    };

    struct ComponentRuleTables
    {
        // Keyed by the class that has the needs. Each list is ascending and free of duplicates,
        // which the binary search in CanRemoveComponent relies on.
        std::map<int, std::vector<int>> required;
        std::set<int> multipleAllowed;
    };

    // Built from the class registry the first time either table is asked.
    const ComponentRuleTables& Tables()
    {
        // Runs once and is constant from then on, so the class registry has to be filled before
        // the first question: a name unknown at that moment is left out for good.
        static const ComponentRuleTables tables = [] {
            ComponentRuleTables built;
            for (const auto& rule : kRequirementRules)
            {
                const int owner = Object::StringToClassID(rule[0]);
                const int needed = Object::StringToClassID(rule[1]);
                if (owner == -1 || needed == -1)
                    continue;
                std::vector<int> derived;
                Object::FindAllDerivedClasses(owner, derived, false);
                for (int classID : derived)
                {
                    std::vector<int>& list = built.required[classID];
                    // Keeps the list sorted and unique: putting 4 into {2, 7} gives {2, 4, 7}, and
                    // a second rule that asks for 4 changes nothing.
                    std::vector<int>::iterator at = std::lower_bound(list.begin(), list.end(), needed);
                    if (at == list.end() || *at != needed)
                        list.insert(at, needed);
                }
            }
            for (const char* name : kMultipleAllowed)
            {
                const int classID = Object::StringToClassID(name);
                if (classID != -1)
                    built.multipleAllowed.insert(classID);
            }
            return built;
        }();
        return tables;
    }

    // Null until SetScriptComponentRules is called. It is not owned here, and code that uses it
    // has to allow for null.
    ScriptComponentRules* s_ScriptRules = nullptr;

    void SetError(std::string* error, const std::string& text)
    {
        if (error != nullptr)
            *error = text;
    }

    bool IsScriptComponent(const Object& object) { return object.GetClassID() == kMonoBehaviourClassID; }

    // Takes an ID rather than a pointer, because after a callback the pointer may refer to freed
    // memory and must not be read even to ask.
    bool IsAlive(int instanceID) { return FindLoadedObjectByInstanceID(instanceID) != nullptr; }

    void LogMultipleDestruction(int instanceID)
    {
        ErrorStringAt("Destroying object multiple times. Don't use DestroyImmediate on the same object in OnDisable or "
                      "OnDestroy.",
                      kGameObjectUtilityFile, __LINE__, instanceID);
    }

    Transform* TransformOf(GameObject& gameObject)
    {
        // The exact class query is what makes the static cast valid. The result is null for a game
        // object without a Transform.
        return static_cast<Transform*>(gameObject.QueryComponentExact(Transform::kClassID));
    }

    void DestroyGameObjectAndComponents(GameObject& gameObject)
    {
        // Takes index 0 each time, as every removal shortens the list. The component leaves the
        // list before it is deleted, so the game object does not hold a pointer to a dead one. The
        // callbacks that warn of destruction have run before this, in the first walk of
        // DestroyGameObjectHierarchy.
        while (gameObject.GetComponentCount() > 0)
        {
            Component* component = gameObject.GetComponentPtrAtIndex(0);
            gameObject.RemoveComponentAtIndex(0);
            Object::DestroyAndUnregister(component);
        }
        Object::DestroyAndUnregister(&gameObject);
    }

    void DestroyComponent(Component& component, bool skipDependencyCheck)
    {
        // Reached when a script asks for its own destruction again from a callback that its
        // destruction started. Going on would delete it twice.
        if (IsScriptComponent(component) && s_ScriptRules != nullptr && s_ScriptRules->IsBeingDestroyed(component))
        {
            LogMultipleDestruction(component.GetInstanceID());
            return;
        }
        GameObject* gameObject = component.GetGameObjectPtr();
        // Without a game object there is nothing to depend on the component, nothing to deactivate
        // it from and no list to take it out of.
        if (gameObject == nullptr)
        {
            component.WillDestroyComponent();
            Object::DestroyAndUnregister(&component);
            return;
        }
        // The game object's own destruction takes its components along, so deleting one here would
        // interfere with it.
        if (gameObject->IsDestroying())
        {
            LogMultipleDestruction(component.GetInstanceID());
            return;
        }
        std::string error;
        if (!skipDependencyCheck && !CanRemoveComponent(component, &error))
        {
            ErrorStringAt(error, kGameObjectUtilityFile, __LINE__, component.GetInstanceID());
            return;
        }
        // Both callbacks may destroy the component themselves.
        const int instanceID = component.GetInstanceID();
        // The ID is read ahead of the callbacks because the component cannot be asked for it once
        // it is gone.
        if (gameObject->IsActive())
        {
            component.Deactivate(kWillDestroySingleComponentDeactivate);
            if (!IsAlive(instanceID))
                return;
        }
        component.WillDestroyComponent();
        if (!IsAlive(instanceID))
            return;
        // Looked up only now, since the callbacks may have added or removed other components and
        // moved this one to another index. The component is deleted even if it is no longer in the
        // list.
        const int index = gameObject->GetComponentIndex(&component);
        if (index == -1)
            ErrorStringAt("Component Removing internal failure", kGameObjectUtilityFile, __LINE__, instanceID);
        else
            gameObject->RemoveComponentAtIndex(index);
        Object::DestroyAndUnregister(&component);
    }

    void AddNamedComponents(GameObject& gameObject, std::initializer_list<const char*> componentNames)
    {
        for (const char* name : componentNames)
        {
            std::string error;
            // A name that fails is logged and the loop goes on, so one bad entry does not keep the
            // later components from being added.
            if (AddComponentByName(gameObject, name, &error) == nullptr)
                ErrorStringAt(error, kGameObjectUtilityFile, __LINE__, gameObject.GetInstanceID());
        }
    }
}

void SetScriptComponentRules(ScriptComponentRules* rules) { s_ScriptRules = rules; }

const std::vector<int>& GetRequiredComponentClasses(int classID)
{
    // Lets classes without a rule return a reference too. Both this and the table live as long as
    // the process, so callers may keep the reference.
    static const std::vector<int> none;
    const std::map<int, std::vector<int>>& required = Tables().required;
    std::map<int, std::vector<int>>::const_iterator found = required.find(classID);
    return found != required.end() ? found->second : none;
}

bool IsMultipleAllowed(int classID) { return Tables().multipleAllowed.count(classID) != 0; }

bool CanAddRequiredComponent(GameObject& gameObject, int classID, std::string& error)
{
    const ClassInfo* info = Object::FindClassInfo(classID);
    // Only an abstract class is refused, because there is no telling which of its derived classes
    // to add. Others pass and are judged by AddComponent.
    if (info == nullptr || !info->isAbstract)
        return true;
    std::vector<int> concrete;
    Object::FindAllDerivedClasses(classID, concrete, true);
    std::string choices;
    // Two candidates A and B come out as 'A' or 'B', which tells the user what to add by hand.
    for (int derived : concrete)
        choices += (choices.empty() ? "'" : " or '") + Object::ClassIDToString(derived) + "'";
    error = FormatString("Adding component failed. Add required component of type %s to the game object '%s' first.",
                         choices.c_str(), gameObject.GetName().c_str());
    return false;
}

// All additions end here. The cheap refusals come first, before anything on the game object
// changes; then the required components are added, then the script is checked, and only then is
// the component itself made. Null means it was refused or was destroyed by a script on the way,
// and in the latter case no error text is set. Required components that were added before a later
// refusal stay.
Component* AddComponent(GameObject& gameObject, int classID, Object* script, std::string* error)
{
    const std::string className = Object::ClassIDToString(classID);
    if (!Object::IsDerivedFromClassID(classID, kComponentClassID))
    {
        SetError(error,
                 FormatString("Can't add component because '%s' is not derived from Component.", className.c_str()));
        return nullptr;
    }
    // Components of derived classes count as well, so a base class is refused when a derived one
    // is present, unless the table allows several.
    if (gameObject.CountDerivedComponents(classID) != 0 && !IsMultipleAllowed(classID))
    {
        SetError(error, FormatString("Can't add component '%s' to %s because such a component is already added to the "
                                     "game object!",
                                     className.c_str(), gameObject.GetName().c_str()));
        return nullptr;
    }
    // Both conditions are needed: the flag alone does not bar a game object that is not
    // persistent.
    if (gameObject.IsPersistent() && (gameObject.GetHideFlags() & kGeneratedPrefabHideFlag))
    {
        SetError(error, FormatString("Can't add component '%s' to %s because the game object is a generated prefab and "
                                     "can only be modified through an AssetPostprocessor.",
                                     className.c_str(), gameObject.GetName().c_str()));
        return nullptr;
    }

    // From the first component added on, scripts run (Awake, OnEnable, Reset) and may destroy the
    // game object or the component: both are found again by instance ID after each step.
    const int gameObjectID = gameObject.GetInstanceID();
    // Recursion brings in whole chains. A ConstantForce on an empty game object needs a Rigidbody,
    // which in turn needs a Transform, so they are added as Transform, Rigidbody, ConstantForce.
    for (int required : GetRequiredComponentClasses(classID))
    {
        if (gameObject.CountDerivedComponents(required) != 0)
            continue;
        std::string requiredError;
        const bool refused = !CanAddRequiredComponent(gameObject, required, requiredError);
        if (!refused && AddComponent(gameObject, required, nullptr, &requiredError) != nullptr)
            continue;
        // The text is empty when the required component was added but a script then destroyed it;
        // there is no refusal to report in that case.
        if (!requiredError.empty())
            ErrorStringAt(requiredError, kGameObjectUtilityFile, __LINE__, gameObjectID);
        return nullptr;
    }
    if (!IsAlive(gameObjectID))
        return nullptr;

    if (classID == kMonoBehaviourClassID)
    {
        if (script == nullptr || s_ScriptRules == nullptr)
        {
            SetError(error, "Can't add script behaviour because the script couldn't be found.");
            return nullptr;
        }
        // An empty string means the script may be added. This is asked before the component is
        // produced, so a refusal leaves no half-made component to clean up.
        const std::string refusal = s_ScriptRules->CheckScriptCanBeAdded(*script);
        if (!refusal.empty())
        {
            SetError(error, refusal);
            return nullptr;
        }
        s_ScriptRules->AddRequiredComponents(gameObject, *script);
        if (!IsAlive(gameObjectID))
            return nullptr;
    }

    const ClassInfo* info = Object::FindClassInfo(classID);
    if (info->isAbstract)
    {
        SetError(error, FormatString("Cannot add component of type '%s' because it is abstract. Add component of type "
                                     "that is derived from '%s' instead.",
                                     className.c_str(), className.c_str()));
        return nullptr;
    }

    Component* component = dynamic_object_cast<Component>(Object::Produce(classID));
    if (component == nullptr)
    {
        SetError(error,
                 FormatString("Can't add component because the component '%s' can't be produced.", className.c_str()));
        return nullptr;
    }
    // Reset runs twice: here, so that the component has its defaults by the time its game object
    // and the other components learn of it, and again below once it has joined.
    component->Reset();
    // A script component joins its game object bound to its script: it wakes there, and the other
    // components hear of it then (an audio listener looks for its audio filter).
    if (classID == kMonoBehaviourClassID)
        s_ScriptRules->AssignScript(*component, *script);
    // Read before the component joins, because scripts may run from there on and the component may
    // not survive them.
    const int componentID = component->GetInstanceID();
    gameObject.AddComponentInternal(component);
    if (!IsAlive(componentID))
        return nullptr;
    component->Reset();
    component->SmartReset();
    if (!IsAlive(componentID))
        return nullptr;
    // Waking comes last, so that it sees the values left by Reset and SmartReset. It can run
    // scripts too, which is why the pointer is returned only if the ID still resolves.
    component->AwakeAfterLoad(kAwakeAfterCopy);
    return IsAlive(componentID) ? component : nullptr;
}

Component* AddComponentByName(GameObject& gameObject, const std::string& name, std::string* error)
{
    const std::string prefix = kManagedNamespacePrefix;
    // A name shorter than the prefix is fine: compare stops at the end of the name and reports a
    // difference, so the name is used as it is.
    const std::string className = name.compare(0, prefix.size(), prefix) == 0 ? name.substr(prefix.size()) : name;
    const int classID = Object::StringToClassID(className);
    // A native component class wins over a script of the same name. A native class that is not a
    // component falls through, so a script may still carry that name.
    if (classID != -1 && Object::IsDerivedFromClassID(classID, kComponentClassID))
        return AddComponent(gameObject, classID, nullptr, error);
    if (s_ScriptRules != nullptr)
        if (Object* script = s_ScriptRules->FindScriptByClassName(className))
            return AddComponent(gameObject, kMonoBehaviourClassID, script, error);
    // Neither a native component nor a script matched. The two texts tell an unknown name from a
    // class that exists but cannot be a component.
    if (classID == -1)
        SetError(error, FormatString("Can't add component because class '%s' doesn't exist!", className.c_str()));
    else
        SetError(error,
                 FormatString("Can't add component because '%s' is not derived from Component.", className.c_str()));
    return nullptr;
}

GameObject& CreateGameObjectWithHideFlags(const std::string& name, bool active, int hideFlags,
                                          std::initializer_list<const char*> componentNames)
{
    GameObject& gameObject = *static_cast<GameObject*>(Object::Produce(GameObject::kClassID));
    gameObject.Reset();
    gameObject.SetName(name);
    gameObject.SetHideFlags(hideFlags);
    gameObject.AwakeAfterLoad(kAwakeAfterCopy);
    // Activation comes before the components, so those of an active game object are added to one
    // that is already active.
    if (active)
        gameObject.Activate();
    AddNamedComponents(gameObject, componentNames);
    return gameObject;
}

GameObject& CreateGameObject(const std::string& name, std::initializer_list<const char*> componentNames)
{
    return CreateGameObjectWithHideFlags(name, true, kHideFlagsNone, componentNames);
}

// Refuses when another component on the same game object needs this one and no second component of
// its kind would be left to serve it. On success any error text is cleared, so a caller can reuse
// its string.
bool CanRemoveComponent(Component& component, std::string* error)
{
    GameObject* gameObject = component.GetGameObjectPtr();
    if (gameObject == nullptr || gameObject->GetComponentIndex(&component) == -1)
        return false;
    // Refused whatever else is on the game object; a Transform goes only together with its game
    // object.
    if (component.GetClassID() == Transform::kClassID)
    {
        SetError(error, "Can't destroy Transform component. If you want to destroy the game object please call "
                        "'Destroy' on the game object instead. Destroying the transform component is not allowed.");
        return false;
    }

    const bool isScript = IsScriptComponent(component);
    std::string dependents;
    int sameKind = 0;
    // The walk includes the component itself, so sameKind counts it too and only a value above 1
    // means that another remains.
    for (int i = 0; i < gameObject->GetComponentCount(); ++i)
    {
        Component* other = gameObject->GetComponentPtrAtIndex(i);
        if (other == nullptr)
            continue;
        std::string dependent;
        if (!IsScriptComponent(*other))
        {
            const std::vector<int>& required = GetRequiredComponentClasses(other->GetClassID());
            // Valid only because the table keeps its lists ascending.
            if (std::binary_search(required.begin(), required.end(), component.GetClassID()))
                dependent = Object::ClassName(*other);
        }
        else if (s_ScriptRules != nullptr && s_ScriptRules->Requires(*other, component))
            dependent = s_ScriptRules->GetScriptClassName(*other) + " (Script)";
        // Removing a Camera from a game object that has a GUILayer and then a FlareLayer collects
        // "GUILayer, FlareLayer".
        if (!dependent.empty())
            dependents += (dependents.empty() ? "" : ", ") + dependent;

        // Script components share one class ID, so they are compared by their script class
        // instead; by ID alone two unrelated scripts would pass for the same kind.
        if (isScript ? IsScriptComponent(*other) && s_ScriptRules != nullptr &&
                           s_ScriptRules->HasSameScriptClass(*other, component)
                     : other->GetClassID() == component.GetClassID())
            ++sameKind;
    }
    // One Camera with a GUILayer beside it gives one dependent and sameKind 1, so removal is
    // refused. With two copies of a script that another script requires, sameKind is 2 and either
    // copy may go.
    if (dependents.empty() || sameKind > 1)
    {
        SetError(error, std::string());
        return true;
    }
    SetError(error, FormatString("Can't remove %s because %s depends on it", GetComponentDisplayName(component).c_str(),
                                 dependents.c_str()));
    return false;
}

void DestroyObjectImmediately(Object* object, bool skipDependencyCheck)
{
    // Tested ahead of the null check, so even a call with null is reported during these callbacks,
    // with 0 as its ID.
    if (Object::GetDisableImmediateDestruction())
    {
        ErrorStringAt("Destroying object immediately is not permitted during physics trigger and contact callbacks. "
                      "You must use Destroy instead.",
                      kGameObjectUtilityFile, __LINE__, object != nullptr ? object->GetInstanceID() : 0);
        return;
    }
    if (object == nullptr)
        return;
    // A component is taken off its game object with the dependency check, while a game object
    // takes its whole hierarchy along. Other objects have no such ties and are deleted directly.
    if (Component* component = dynamic_object_cast<Component>(object))
        DestroyComponent(*component, skipDependencyCheck);
    else if (GameObject* gameObject = dynamic_object_cast<GameObject>(object))
    {
        if (gameObject->IsDestroying())
            LogMultipleDestruction(gameObject->GetInstanceID());
        else
            DestroyGameObjectHierarchy(*gameObject);
    }
    else if (object->GetClassID() == kAssetBundleClassID)
        ErrorStringAt("Destroying AssetBundle directly is not permitted.\nUse AssetBundle.UnloadBundle to destroy an "
                      "asset bundle.",
                      kGameObjectUtilityFile, __LINE__, object->GetInstanceID());
    else
        Object::DestroyAndUnregister(object);
}

void DestroyGameObjectHierarchy(GameObject& root)
{
    // Parents are warned before their children. A warned component may destroy game objects of the
    // hierarchy that are not yet warned; the walks then pass over them.
    const int rootID = root.GetInstanceID();
    // For a root R with child A and grandchild B the warnings go R, A, B and the deletions below
    // go B, A, R. The walks are separate so that every warning is given before this function
    // deletes anything.
    WalkGameObjectHierarchy(root, kParentsFirst, [](GameObject& gameObject) { gameObject.WillDestroyGameObject(); });
    // A warned component may have destroyed the root itself, and then there is nothing left to
    // detach or walk.
    if (!IsAlive(rootID))
        return;

    // Detached first, so that a parent which stays alive does not keep a child that is about to be
    // deleted.
    if (Transform* transform = TransformOf(root))
        transform->RemoveFromParent();
    // Children's hierarchies first, in child order, then the game object with its components.
    WalkGameObjectHierarchy(root, kChildrenFirst, &DestroyGameObjectAndComponents);
}

void DeleteGameObjectMemory(GameObject& gameObject)
{
    // The loading thread must not register objects while these leave the map.
    Object::LockObjectCreation();
    // Frees memory only, without the deactivation and warning callbacks of the destroy functions.
    // The components are not taken off the list, so the index can count up, and the game object
    // goes last because it holds that list.
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
        if (Component* component = gameObject.GetLoadedComponentAtIndex(i))
            Object::DeleteObjectMemory(component);
    Object::DeleteObjectMemory(&gameObject);
    // A return added between the lock and this line would leave object creation locked.
    Object::UnlockObjectCreation();
}

void SendMessageToEveryone(const MessageIdentifier& message, MessageData& data)
{
    // Collected before the first message goes out, because handlers may change the active lists
    // during a walk. Game objects activated by a handler are therefore not reached in this round.
    // The set also makes the order ascending by instance ID.
    std::set<int> instanceIDs;
    ActiveGameObjectLists& lists = GetActiveGameObjectLists();
    for (List<GameObject>* list : { &lists.tagged, &lists.untagged })
        for (List<GameObject>::iterator i = list->begin(); i != list->end(); ++i)
            instanceIDs.insert(i->GetData()->GetInstanceID());
    // A handler may destroy other game objects, so each is looked up again; under the lock, as this
    // may run while the loading thread makes objects (the intro movie pauses the player mid-load).
    for (int instanceID : instanceIDs)
    {
        GameObject* gameObject = dynamic_object_cast<GameObject>(FindLoadedObjectByInstanceIDLocked(instanceID));
        // Asked again at its turn, since an earlier handler may have deactivated the game object.
        if (gameObject != nullptr && gameObject->IsActive())
            gameObject->SendMessageAny(message, data);
    }
}

void FindGameObjectsWithTag(uint32_t tag, std::vector<GameObject*>& out)
{
    // Only the active tagged list is searched, so inactive game objects are not found. Matches are
    // appended in list order and what out already holds is kept.
    List<GameObject>& tagged = GetActiveGameObjectLists().tagged;
    for (List<GameObject>::iterator i = tagged.begin(); i != tagged.end(); ++i)
        if (i->GetData()->GetTag() == tag)
            out.push_back(i->GetData());
}

GameObject* FindGameObjectWithTag(uint32_t tag)
{
    List<GameObject>& tagged = GetActiveGameObjectLists().tagged;
    // Stops at the first match in list order, so with several matches the result depends on that
    // order.
    for (List<GameObject>::iterator i = tagged.begin(); i != tagged.end(); ++i)
        if (i->GetData()->GetTag() == tag)
            return i->GetData();
    return nullptr;
}

Component* GetComponentByClassOrScript(GameObject& gameObject, int classID, Object* script)
{
    // A class ID is enough for native components. Scripts all share one ID and need the script
    // object to tell them apart.
    if (classID != kMonoBehaviourClassID)
        return gameObject.QueryComponentByClassID(classID);
    if (script == nullptr || s_ScriptRules == nullptr)
        return nullptr;
    // The first match in component order is returned when several components are instances of the
    // script.
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        Component* component = gameObject.GetComponentPtrAtIndex(i);
        if (component != nullptr && IsScriptComponent(*component) &&
            s_ScriptRules->IsInstanceOfScript(*component, *script))
            return component;
    }
    return nullptr;
}

std::string GetObjectDescription(Object* object)
{
    if (object == nullptr)
        return "null";
    std::string type;
    // A script is described by its bare class name; other objects get the prefix before theirs.
    // The cast holds because the class ID has just shown the object to be a script component.
    if (IsScriptComponent(*object) && s_ScriptRules != nullptr)
        type = s_ScriptRules->GetScriptClassName(*static_cast<Component*>(object));
    else
        type = kManagedNamespacePrefix + Object::ClassName(*object);
    return FormatString("%s (%s)", object->GetName().c_str(), type.c_str());
}

std::string GetComponentDisplayName(Component& component)
{
    if (IsScriptComponent(component) && s_ScriptRules != nullptr)
    {
        // A script named Mover gives "Mover (Script)". If the rules return no name, the native
        // class name serves instead, so the text is not left blank.
        const std::string scriptName = s_ScriptRules->GetScriptName(component);
        if (!scriptName.empty())
            return scriptName + " (Script)";
    }
    return Object::ClassName(component);
}

void ResetAndAwakeObject(Object& object)
{
    // Waking has to come after both resets so that it works on the reset values, the same order
    // AddComponent uses.
    object.Reset();
    object.SmartReset();
    object.AwakeAfterLoad(kAwakeDefault);
}
