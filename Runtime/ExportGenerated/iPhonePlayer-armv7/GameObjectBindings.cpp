/*
 * Answers script calls on game objects and components: searching and adding components, tags by
 * text, lookup by path, activation, messages and creation. Component searches resolve the managed
 * type once into a matcher, then run it over a game object's component list, and over its children
 * when asked. Results cross back as managed wrappers gathered into a Mono array. Problems reach
 * the script in two ways: a raise call followed by a normal return with null, -1, false or empty
 * text, or a console line for a component that could not be added by name. Code after a raise
 * still runs, so callers test the returned value before going on.
 */
#include "Runtime/ExportGenerated/iPhonePlayer-armv7/GameObjectBindings.h"
#include "Runtime/BaseClasses/Tags.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/ManagedWrapper.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScriptComponentRules.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingUtility.h"
#include "Runtime/Utilities/LogAssert.h"
#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>
#include <cstring>
#include <vector>

namespace
{
    // What a managed type matches: an engine class, or script instances of a managed class.
    struct ComponentMatch
    {
        // Resolving the type happens once per search here, so the loops over components and
        // children only compare.
        explicit ComponentMatch(MonoClass* type) : type(type), resolved(GetManagedComponentType(type)) {}

        bool Matches(Component& component) const
        {
            // Engine types compare class IDs along the native hierarchy. A negative matchedClassID
            // matches no component at all, and so keeps an unresolved type from reaching
            // IsDerivedFrom.
            if (!resolved.byScript)
                return resolved.matchedClassID >= 0 && Object::IsDerivedFrom(component, resolved.matchedClassID);
            // This check is what makes the static_cast below valid, so it has to stay ahead of it.
            if (component.GetClassID() != kMonoBehaviourClassID)
                return false;
            // A script component can have no managed instance; it then matches nothing. The last
            // argument makes Mono test interfaces too, so a search by an interface finds the
            // scripts implementing it.
            MonoObject* instance = static_cast<MonoBehaviour&>(component).GetInstance();
            return instance != nullptr && mono_class_is_subclass_of(mono_object_get_class(instance), type, true);
        }

        MonoClass* type;
        ManagedComponentType resolved;
    };

    // Appends to found and never clears it, so one vector collects the whole recursion: an
    // object's own matches come first, then each child's subtree in child order.
    void CollectMatches(GameObject& gameObject, const ComponentMatch& match, bool recursive, bool includeInactive,
                        std::vector<MonoObject*>& found)
    {
        // The flag covers only this object's own components. The walk below still enters the
        // children, so an inactive parent with an active child adds nothing itself while the
        // child's matches are added.
        if (includeInactive || gameObject.IsActiveFlagSet())
            for (int i = 0; i < gameObject.GetComponentCount(); ++i)
            {
                Component* component = gameObject.GetComponentPtrAtIndex(i);
                if (component == nullptr || !match.Matches(*component))
                    continue;
                // A component for which no wrapper comes back is left out, so the resulting array
                // holds no null entries.
                if (MonoObject* wrapper = NativeObjectToManaged(component))
                    found.push_back(wrapper);
            }
        // Without recursion the transform stays null and the loop ends at once; a game object
        // without a transform ends the same way.
        Transform* transform = recursive ? gameObject.QueryComponent<Transform>() : nullptr;
        for (int i = 0; transform != nullptr && i < transform->GetChildrenCount(); ++i)
            if (GameObject* child = transform->GetChild(i).GetGameObjectPtr())
                CollectMatches(*child, match, recursive, includeInactive, found);
    }

    // An empty list gives an array of length 0, not null. Elements go in through
    // mono_array_setref, which tells the garbage collector about each stored reference; a plain
    // memory copy would not.
    MonoObject* ToManagedArray(MonoClass* elementClass, const std::vector<MonoObject*>& elements)
    {
        MonoArray* array = mono_array_new(mono_domain_get(), elementClass, elements.size());
        for (size_t i = 0; i < elements.size(); ++i)
            mono_array_setref(array, i, elements[i]);
        return reinterpret_cast<MonoObject*>(array);
    }

    // -1, with ZiruzException pending, for a text that names no tag.
    int TagIndexOrRaise(const std::string& tag)
    {
        // Any negative index counts as undefined. The raise returns to this point, so the index
        // still travels back and the caller must test it before converting it to unsigned.
        const int index = TagManager::StringToTag(tag);
        if (index < 0)
            RaiseZiruzException("Tag: %s is not defined!", tag.c_str());
        return index;
    }

    void LogAddComponentFailure(GameObject& gameObject, const std::string& error)
    {
        // Passing the instance ID ties the console entry to the game object that refused the
        // component.
        LogStringToConsole(error, 0, "", -1, kLogError, gameObject.GetInstanceID());
    }
}

GameObject* GetAttachedGameObject(Component& component)
{
    // The null is returned after the raise as well, so a caller has to check the pointer even
    // though an exception was reported.
    GameObject* gameObject = component.GetGameObjectPtr();
    if (gameObject == nullptr)
        RaiseZiruzException("The component is not attached to any game object!");
    return gameObject;
}

// Returns the first match in component order and ignores whether the game object is active. A null
// object or type gives null without raising, unlike the array search below, which raises for a
// null type.
Component* FindComponentOfManagedType(GameObject* gameObject, MonoClass* type)
{
    if (gameObject == nullptr || type == nullptr)
        return nullptr;
    const ComponentMatch match(type);
    for (int i = 0; i < gameObject->GetComponentCount(); ++i)
    {
        Component* component = gameObject->GetComponentPtrAtIndex(i);
        if (component != nullptr && match.Matches(*component))
            return component;
    }
    return nullptr;
}

MonoObject* FindComponentsOfManagedType(GameObject* gameObject, MonoClass* type, bool typedArray, bool recursive,
                                        bool includeInactive)
{
    // A null game object is tested before the type, so no second exception is raised for a call
    // that already failed.
    if (gameObject == nullptr)
        return nullptr;
    if (type == nullptr)
    {
        RaiseArgumentException("Type can not be null.");
        return nullptr;
    }
    std::vector<MonoObject*> found;
    CollectMatches(*gameObject, ComponentMatch(type), recursive, includeInactive, found);
    // The element class alone differs between the two forms; the same matches go into either
    // array.
    return ToManagedArray(typedArray ? type : GetCommonClass(kCommonComponent), found);
}

Component* FindComponentByName(GameObject& gameObject, const std::string& name)
{
    // An engine component name settles the search: if the object has no such component the answer
    // is null, and a script class of the same name is not tried. An engine class that is no
    // component falls through to the scripts.
    const int classID = Object::StringToClassID(name);
    if (classID >= 0 && Object::IsDerivedFromClassID(classID, kComponentClassID))
        return gameObject.QueryComponentByClassID(classID);
    // Each step may yield null: no manager, no script of that name, or a script whose class is not
    // available. All of them end as "not found", without an exception.
    MonoManager* manager = GetMonoManagerPtr();
    MonoScript* script = manager != nullptr ? manager->FindScriptByClassName(name) : nullptr;
    MonoClass* klass = script != nullptr ? script->GetClass() : nullptr;
    return klass != nullptr ? FindComponentOfManagedType(&gameObject, klass) : nullptr;
}

Component* AddComponentForScript(GameObject& gameObject, MonoClass* type)
{
    return type != nullptr ? AddComponentWithType(gameObject, type) : nullptr;
}

Component* AddComponentForScript(GameObject& gameObject, const std::string& className)
{
    // The error text separates a refusal from a component that was added and is already gone; null
    // alone cannot tell them apart.
    std::string error;
    Component* component = AddComponentByName(gameObject, className, &error);
    // No error text: a script of the component destroyed it, or the game object, as it woke.
    if (component == nullptr && !error.empty())
        LogAddComponentFailure(gameObject, error);
    return component;
}

std::string GetTagText(GameObject* gameObject)
{
    if (gameObject == nullptr)
        return std::string();
    // Empty text stands for a tag number without a name. The exception is raised and the empty
    // string is returned with it.
    std::string text = TagManager::TagToString(int(gameObject->GetTag()));
    if (text.empty())
        RaiseZiruzException("GameObject has undefined tag!");
    return text;
}

void SetTagText(GameObject* gameObject, const std::string& tag)
{
    if (gameObject == nullptr)
        return;
    // An undefined tag leaves the object's present tag unchanged, because a negative index never
    // reaches SetTag.
    const int index = TagIndexOrRaise(tag);
    if (index >= 0)
        gameObject->SetTag(uint32_t(index));
}

bool CompareTagText(GameObject* gameObject, const std::string& tag)
{
    if (gameObject == nullptr)
        return false;
    const int index = TagIndexOrRaise(tag);
    // The sign test comes first: -1 converted to unsigned would become 4294967295 and be compared
    // as if it were a tag.
    return index >= 0 && uint32_t(index) == gameObject->GetTag();
}

GameObject* FindGameObjectWithTagText(const std::string& tag)
{
    const int index = TagIndexOrRaise(tag);
    return index >= 0 ? FindGameObjectWithTag(uint32_t(index)) : nullptr;
}

MonoObject* FindGameObjectsWithTagText(const std::string& tag)
{
    const int index = TagIndexOrRaise(tag);
    // An undefined tag returns null with the exception raised; a defined tag that nobody carries
    // returns an empty array.
    if (index < 0)
        return nullptr;
    std::vector<GameObject*> gameObjects;
    FindGameObjectsWithTag(uint32_t(index), gameObjects);
    std::vector<MonoObject*> wrappers;
    for (GameObject* gameObject : gameObjects)
        if (MonoObject* wrapper = NativeObjectToManaged(gameObject))
            wrappers.push_back(wrapper);
    return ToManagedArray(GetClassForClassID(kGameObjectClassID), wrappers);
}

GameObject* FindGameObjectByPath(const std::string& path)
{
    // A path that leads to no transform gives null quietly, with no exception or log line.
    Transform* transform = FindTransformByPath(path.c_str());
    return transform != nullptr ? transform->GetGameObjectPtr() : nullptr;
}

void SetGameObjectActive(GameObject* gameObject, bool active)
{
    if (gameObject == nullptr)
        return;
    if (active)
        gameObject->Activate();
    else
        gameObject->Deactivate(kPlainDeactivate);
}

void SendScriptMessage(GameObject* gameObject, const std::string& methodName, MonoObject* value, MessageReach reach)
{
    if (gameObject == nullptr)
        return;
    // There is no default case, so a value outside the enumeration sends nothing.
    switch (reach)
    {
    case kMessageThisObject: SendMessage(*gameObject, methodName, value); break;
    case kMessageUpwards: SendMessageUpwards(*gameObject, methodName, value); break;
    case kMessageBroadcast: BroadcastMessage(*gameObject, methodName, value); break;
    }
}

void CreateGameObjectForScript(MonoObject* managed, MonoObject* name)
{
    // Only a null name takes the default; an empty managed string is converted and passed on as it
    // is.
    const std::string text =
        name != nullptr ? MonoStringToCpp(reinterpret_cast<MonoString*>(name)) : std::string("New Game Object");
    // The engine object is created first and then tied to the managed object the script's
    // constructor is already running on, so no second wrapper is made for it.
    BindManagedWrapper(managed, CreateGameObject(text, { "Transform" }));
}
