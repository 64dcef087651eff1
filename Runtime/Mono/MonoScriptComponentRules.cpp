#include "Runtime/Mono/MonoScriptComponentRules.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/ManagedWrapper.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/Word.h"
#include <mono/metadata/attrdefs.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>
#include <cstring>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace
{
    MonoScript* AsScript(Object& object) { return dynamic_object_cast<MonoScript>(&object); }
    MonoBehaviour& AsBehaviour(Component& component) { return static_cast<MonoBehaviour&>(component); }

    MonoScript* ScriptOf(Component& component)
    {
        return component.GetClassID() == kMonoBehaviourClassID ? AsBehaviour(component).GetScript() : nullptr;
    }

    MonoClass* ScriptClassOf(Component& component)
    {
        MonoScript* script = ScriptOf(component);
        return script != nullptr ? script->GetClass() : nullptr;
    }

    // A generic definition carries its arity in its name ("Name`1"); an instance is its own type kind.
    bool IsGeneric(MonoClass* klass)
    {
        return mono_type_get_type(mono_class_get_type(klass)) == MONO_TYPE_GENERICINST ||
               std::strchr(mono_class_get_name(klass), '`') != nullptr;
    }

    // The engine class a class of the engine assembly stands for, or -1 for script classes.
    int EngineClassOf(MonoClass* klass)
    {
        if (ToLower(std::string_view(mono_class_get_namespace(klass))) != "varurizorov")
            return -1;
        const int classID = Object::StringToClassID(mono_class_get_name(klass));
        return classID >= 0 && Object::IsDerivedFromClassID(classID, kComponentClassID) ? classID : -1;
    }

    ManagedComponentType ResolveComponentType(MonoClass* klass)
    {
        ManagedComponentType resolved;
        MonoClass* monoBehaviour = GetCommonClass(kCommonMonoBehaviour);
        const bool engineType = mono_class_get_image(klass) == GetEngineAssemblyImage() &&
                                !(monoBehaviour != nullptr && mono_class_is_subclass_of(klass, monoBehaviour, false));
        resolved.matchedClassID = engineType ? Object::StringToClassID(mono_class_get_name(klass)) : -1;
        resolved.byScript = !engineType;
        resolved.addedClassID = EngineClassOf(klass);
        return resolved;
    }

    // Script code names component types by the same few classes again and again; resolving one by
    // its name costs more than the search it serves. A class lives as long as the scripts' domain.
    // Scripts on attached threads search too: the table is locked.
    std::unordered_map<MonoClass*, ManagedComponentType> s_ComponentTypes;
    std::mutex s_ComponentTypesLock;
}

ManagedComponentType GetManagedComponentType(MonoClass* klass)
{
    std::lock_guard<std::mutex> lock(s_ComponentTypesLock);
    auto found = s_ComponentTypes.find(klass);
    if (found == s_ComponentTypes.end())
        found = s_ComponentTypes.emplace(klass, ResolveComponentType(klass)).first;
    return found->second;
}

void ClearManagedComponentTypes()
{
    std::lock_guard<std::mutex> lock(s_ComponentTypesLock);
    s_ComponentTypes.clear();
}

MonoScript* ScriptForClass(MonoClass* klass)
{
    MonoManager* manager = GetMonoManagerPtr();
    MonoScript* script = manager != nullptr ? manager->FindScriptByClass(klass) : nullptr;
    return script != nullptr ? script : MonoScript::CreateScriptForClass(klass);
}

bool IsComponentOfManagedClass(Component& component, MonoClass* klass)
{
    MonoClass* own = component.GetClassID() == kMonoBehaviourClassID ? ScriptClassOf(component)
                                                                     : GetClassForClassID(component.GetClassID());
    return own != nullptr && klass != nullptr && mono_class_is_subclass_of(own, klass, false);
}

Component* AddComponentWithType(GameObject& gameObject, MonoClass* klass)
{
    std::string error;
    const int classID = GetManagedComponentType(klass).addedClassID;
    Component* component = classID >= 0 && classID != kMonoBehaviourClassID
                               ? AddComponent(gameObject, classID, nullptr, &error)
                               : AddComponent(gameObject, kMonoBehaviourClassID, ScriptForClass(klass), &error);
    // No error text: a script of the component destroyed it, or its game object, as it woke.
    if (component == nullptr && !error.empty())
        LogStringToConsole(error, 0, "", -1, kLogError, gameObject.GetInstanceID());
    return component;
}

std::string MonoScriptComponentRules::CheckScriptCanBeAdded(Object& object)
{
    MonoScript* script = AsScript(object);
    if (script == nullptr)
        return "Can't add script behaviour because the script couldn't be found.";
    const std::string name = script->GetName();
    const ScriptType type = script->GetScriptType();
    if (type == kScriptTypeClassNotFound)
        return FormatString("Can't add script behaviour %s. The scripts file name does not match the name of the "
                            "class defined in the script!",
                            name.c_str());
    if (type != kScriptTypeMonoBehaviour)
    {
        if (script->IsEditorScript())
            return FormatString("Can't add script behaviour %s because it is an editor script. To attach a script it "
                                "needs to be outside the 'Editor' folder.",
                                name.c_str());
        if (type == kScriptTypeNotInitialized)
            return FormatString("Script %s has not finished compilation yet. Please wait until compilation of the "
                                "script has finished and try again.",
                                name.c_str());
        if (type == kScriptTypeClassIsAbstract)
            return (mono_class_get_flags(script->GetClass()) & MONO_TYPE_ATTR_INTERFACE) != 0
                       ? FormatString("Can't add script behaviour %s. The script can't be an interface!", name.c_str())
                       : FormatString("Can't add script behaviour %s. The script class can't be abstract!",
                                      name.c_str());
        return FormatString("Can't add script behaviour %s. The script needs to derive from MonoBehaviour!",
                            name.c_str());
    }
    if (script->GetClass() == nullptr)
        return FormatString("Can't add script behaviour '%s'. The script needs to derive from MonoBehaviour!",
                            name.c_str());
    if (IsGeneric(script->GetClass()))
        return FormatString("Can't add script behaviour '%s'. Generic MonoBehaviours are not supported.", name.c_str());
    return std::string();
}

void MonoScriptComponentRules::AddRequiredComponents(GameObject& gameObject, Object& object)
{
    MonoScript* script = AsScript(object);
    if (script == nullptr)
        return;
    // A required script's Awake may destroy the game object, or anything else: the list is a copy.
    const int gameObjectID = gameObject.GetInstanceID();
    const std::vector<MonoClass*> requiredClasses = script->GetRequiredClasses();
    for (MonoClass* required : requiredClasses)
    {
        if (FindLoadedObjectByInstanceID(gameObjectID) == nullptr)
            return;
        bool present = false;
        for (int i = 0; i < gameObject.GetComponentCount() && !present; ++i)
            if (Component* component = gameObject.GetComponentPtrAtIndex(i))
                present = IsComponentOfManagedClass(*component, required);
        if (present)
            continue;
        const int classID = EngineClassOf(required);
        MonoManager* manager = GetMonoManagerPtr();
        MonoScript* requiredScript = classID < 0 && manager != nullptr ? manager->FindScriptByClass(required) : nullptr;
        if (classID < 0 && requiredScript == nullptr)
            continue;
        std::string error;
        if (AddComponent(gameObject, classID >= 0 ? classID : kMonoBehaviourClassID, requiredScript, &error) ==
                nullptr &&
            !error.empty())
            LogStringToConsole(error, 0, "", -1, kLogError, gameObjectID);
    }
}

void MonoScriptComponentRules::AssignScript(Component& scriptComponent, Object& script)
{
    AsBehaviour(scriptComponent).SetScript(PPtr<MonoScript>(AsScript(script)));
}

Object* MonoScriptComponentRules::FindScriptByClassName(const std::string& name)
{
    MonoManager* manager = GetMonoManagerPtr();
    return manager != nullptr ? manager->FindScriptByClassName(name) : nullptr;
}

bool MonoScriptComponentRules::Requires(Component& scriptComponent, Component& component)
{
    MonoScript* script = ScriptOf(scriptComponent);
    if (script == nullptr)
        return false;
    for (MonoClass* required : script->GetRequiredClasses())
        if (IsComponentOfManagedClass(component, required))
            return true;
    return false;
}

bool MonoScriptComponentRules::HasSameScriptClass(Component& a, Component& b)
{
    return ScriptClassOf(a) != nullptr && ScriptClassOf(a) == ScriptClassOf(b);
}

bool MonoScriptComponentRules::IsInstanceOfScript(Component& scriptComponent, Object& script)
{
    MonoScript* asScript = AsScript(script);
    MonoClass* own = ScriptClassOf(scriptComponent);
    return asScript != nullptr && own != nullptr && asScript->GetClass() != nullptr &&
           mono_class_is_subclass_of(own, asScript->GetClass(), false);
}

bool MonoScriptComponentRules::IsBeingDestroyed(Component& scriptComponent)
{
    return AsBehaviour(scriptComponent).IsDestroying();
}

std::string MonoScriptComponentRules::GetScriptClassName(Component& scriptComponent)
{
    return AsBehaviour(scriptComponent).GetScriptClassName();
}

std::string MonoScriptComponentRules::GetScriptName(Component& scriptComponent)
{
    MonoScript* script = AsBehaviour(scriptComponent).GetScript();
    return script != nullptr ? script->GetName() : std::string();
}
