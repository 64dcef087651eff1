#pragma once
#include "Runtime/BaseClasses/GameObject.h"
#include <string>

typedef struct _MonoObject MonoObject;
typedef struct _MonoClass MonoClass;

// The natives behind the managed Component's and GameObject's internal calls that are more than
// one engine call. Each takes the game object as a pointer, null when a component's game object was
// not found: the exception is then pending already and the call does nothing. Main thread only.

// A component's game object; a component attached to none raises ZiruzException.
GameObject* GetAttachedGameObject(Component& component);
// The first component of class T (or derived from it) of a component's game object: the scripts'
// shortcuts, such as transform and rigidbody.
template<class T>
T* AttachedComponent(Component& component)
{
    GameObject* gameObject = GetAttachedGameObject(component);
    return gameObject != nullptr ? gameObject->QueryComponent<T>() : nullptr;
}

// A type of the engine assembly (other than MonoBehaviour and its subclasses) matches the
// components of its engine class and the classes derived from it; any other type matches the
// script components whose instance is of the type, a subclass or an implementation of it.
Component* FindComponentOfManagedType(GameObject* gameObject, MonoClass* type);
// Every match in component order, then the children's, depth first when recursive; inactive game
// objects add theirs only when they count. A Component array, or one of the type when typed.
MonoObject* FindComponentsOfManagedType(GameObject* gameObject, MonoClass* type, bool typedArray, bool recursive,
                                        bool includeInactive);
// An engine component class by name first, then a script class of that name.
Component* FindComponentByName(GameObject& gameObject, const std::string& name);
// The refusal is logged naming the game object; null then, and for a null type.
Component* AddComponentForScript(GameObject& gameObject, MonoClass* type);
Component* AddComponentForScript(GameObject& gameObject, const std::string& className);

// Tags by their text. An undefined tag text raises ZiruzException, as does a game object whose tag
// has no text.
std::string GetTagText(GameObject* gameObject);
void SetTagText(GameObject* gameObject, const std::string& tag);
bool CompareTagText(GameObject* gameObject, const std::string& tag);
GameObject* FindGameObjectWithTagText(const std::string& tag);
// A GameObject array, empty when nothing carries the tag.
MonoObject* FindGameObjectsWithTagText(const std::string& tag);
GameObject* FindGameObjectByPath(const std::string& path);

// This game object only; its children keep their own state.
void SetGameObjectActive(GameObject* gameObject, bool active);

enum MessageReach
{
    kMessageThisObject,
    kMessageUpwards,
    kMessageBroadcast,
};
// Script methods of the name, called with the value; whether anybody received it does not matter.
void SendScriptMessage(GameObject* gameObject, const std::string& methodName, MonoObject* value, MessageReach reach);

// Makes the engine game object, with its transform, of a managed GameObject just constructed; a
// null name gives "New Game Object".
void CreateGameObjectForScript(MonoObject* managed, MonoObject* name);
