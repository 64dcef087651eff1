#pragma once
#include "Runtime/Misc/GameObjectUtility.h"

typedef struct _MonoClass MonoClass;
class MonoScript;

// What the component rules ask of script components, answered from their scripts' classes and
// the classes' required-component attributes. The script behaviour class installs it.
class MonoScriptComponentRules : public ScriptComponentRules
{
public:
    std::string CheckScriptCanBeAdded(Object& script) override;
    void AddRequiredComponents(GameObject& gameObject, Object& script) override;
    void AssignScript(Component& scriptComponent, Object& script) override;
    Object* FindScriptByClassName(const std::string& name) override;
    bool Requires(Component& scriptComponent, Component& component) override;
    bool HasSameScriptClass(Component& a, Component& b) override;
    bool IsInstanceOfScript(Component& scriptComponent, Object& script) override;
    bool IsBeingDestroyed(Component& scriptComponent) override;
    std::string GetScriptClassName(Component& scriptComponent) override;
    std::string GetScriptName(Component& scriptComponent) override;
};

// What a managed type names among components: the engine class a type of the engine assembly
// stands for (-1 for none), else script instances of the type; and what adding the type adds.
struct ManagedComponentType
{
    int matchedClassID = -1;
    bool byScript = false;
    // The engine class added for the type, or -1 for a script component.
    int addedClassID = -1;
};
// Resolved once per class, until the scripts' tables are cleared.
ManagedComponentType GetManagedComponentType(MonoClass* klass);
void ClearManagedComponentTypes();

// Whether the component is of the managed class or derives from it: a script component by its
// script's class, an engine component by the managed class that stands for its class.
bool IsComponentOfManagedClass(Component& component, MonoClass* klass);
// Adds the component a managed type names: an engine class of the engine assembly, else a script
// component of the type's script (made for it when it has none). Null, with the refusal logged.
Component* AddComponentWithType(GameObject& gameObject, MonoClass* klass);
// The script asset of a managed class: the script manager's, or one made for the class.
MonoScript* ScriptForClass(MonoClass* klass);
