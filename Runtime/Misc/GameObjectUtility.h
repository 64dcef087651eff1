#pragma once
#include "Runtime/BaseClasses/GameObject.h"
#include <initializer_list>
#include <string>
#include <vector>

class Camera;

// What only the script runtime can answer about script components (MonoBehaviour) and their
// scripts. The runtime installs one with SetScriptComponentRules; until then no script
// component can be added and none is found.
class ScriptComponentRules
{
public:
    virtual ~ScriptComponentRules() {}
    // The refusal text for a script that cannot be attached (wrong class, editor script, still
    // compiling, abstract, generic…), or empty.
    virtual std::string CheckScriptCanBeAdded(Object& script) = 0;
    // Adds the components the script's required-component attributes name and the game object
    // lacks, logging each failed addition.
    virtual void AddRequiredComponents(GameObject& gameObject, Object& script) = 0;
    virtual void AssignScript(Component& scriptComponent, Object& script) = 0;
    // The script whose class has the name, or null.
    virtual Object* FindScriptByClassName(const std::string& name) = 0;
    // Whether the script component's required-component attributes name a type of the component.
    virtual bool Requires(Component& scriptComponent, Component& component) = 0;
    virtual bool HasSameScriptClass(Component& a, Component& b) = 0;
    virtual bool IsInstanceOfScript(Component& scriptComponent, Object& script) = 0;
    virtual bool IsBeingDestroyed(Component& scriptComponent) = 0;
    // Empty for a script component without a script.
    virtual std::string GetScriptClassName(Component& scriptComponent) = 0;
    virtual std::string GetScriptName(Component& scriptComponent) = 0;
};
void SetScriptComponentRules(ScriptComponentRules* rules);

// The classes a component of the class needs on its game object, ascending and without repeats.
const std::vector<int>& GetRequiredComponentClasses(int classID);
bool IsMultipleAllowed(int classID);
// Whether the engine can add a required class by itself: not when it is abstract, since it
// cannot choose the subclass (the error text then lists them).
bool CanAddRequiredComponent(GameObject& gameObject, int classID, std::string& error);

// Adds a component with its required components first; null and the reason in error (when
// given) on a refusal. Required components added before a refusal stay.
Component* AddComponent(GameObject& gameObject, int classID, Object* script = nullptr, std::string* error = nullptr);
// By engine class name (an optional "VarurIzorov." prefix is dropped) or script class name.
Component* AddComponentByName(GameObject& gameObject, const std::string& name, std::string* error = nullptr);
// An active game object with the named components.
GameObject& CreateGameObject(const std::string& name, std::initializer_list<const char*> componentNames);
GameObject& CreateGameObjectWithHideFlags(const std::string& name, bool active, int hideFlags,
                                          std::initializer_list<const char*> componentNames);
bool CanRemoveComponent(Component& component, std::string* error);

void DestroyObjectImmediately(Object* object, bool skipDependencyCheck = false);
// The game object, its transform's descendants and all their components; walked without the
// call stack, so any depth is safe.
void DestroyGameObjectHierarchy(GameObject& gameObject);

// Frees the game object and its components that are in memory, without a callback and without
// unlinking anything: for whole hierarchies that nothing refers to any more.
void DeleteGameObjectMemory(GameObject& gameObject);

void SendMessageToEveryone(const MessageIdentifier& message, MessageData& data);
GameObject* FindGameObjectWithTag(uint32_t tag);
void FindGameObjectsWithTag(uint32_t tag, std::vector<GameObject*>& out);
// The first enabled camera on a game object tagged "MainCamera"; defined with the cameras.
Camera* FindMainCamera();
Component* GetComponentByClassOrScript(GameObject& gameObject, int classID, Object* script);

std::string GetObjectDescription(Object* object);
std::string GetComponentDisplayName(Component& component);
// Reset, smart reset and awake-after-load 0, for objects made from code.
void ResetAndAwakeObject(Object& object);
