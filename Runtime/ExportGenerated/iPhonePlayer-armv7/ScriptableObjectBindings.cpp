/*
 * Creates the engine behaviour behind a scriptable object, whether a script asks by class, by
 * class name or with a plain new. The three routes check that the script is of the
 * scriptable-object kind and then meet in one helper, which produces, resets, binds and awakens
 * the behaviour. The two creation calls answer a refusal with null, while the constructor has no
 * result and leaves its instance unbound.
 */
#include "Runtime/ExportGenerated/iPhonePlayer-armv7/ScriptableObjectBindings.h"
#include "Runtime/Mono/ManagedWrapper.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScriptComponentRules.h"
#include "Runtime/Utilities/LogAssert.h"
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

namespace
{
    const char* const kScriptableObjectBindingsFile =
        "Runtime/ExportGenerated/iPhonePlayer-armv7/ScriptableObjectBindings";

    void LogRefusal(const std::string& className, const char* reason)
    {
        LogStringToConsole("Instance of " + className + reason, 0, kScriptableObjectBindingsFile, __LINE__, kLogError);
    }

    // instance null: the behaviour makes its own.
    MonoObject* BindNewScriptableObject(MonoScript& script, MonoObject* instance)
    {
        // The order of these steps matters: the awake call comes last, so that it runs on a
        // behaviour that already has its script and instance.
        MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(Object::Produce(kMonoBehaviourClassID));
        behaviour->Reset();
        behaviour->SetScript(PPtr<MonoScript>(&script), instance);
        behaviour->AwakeAfterLoad(kAwakeAfterCopy);
        // Taken from the behaviour and not from the parameter, which is null on the two creation
        // routes.
        return behaviour->GetInstance();
    }

    bool IsScriptableScript(const MonoScript* script)
    {
        // Null is accepted, so a caller can pass the result of a failed lookup straight on.
        return script != nullptr && script->GetScriptType() == kScriptTypeScriptableObject;
    }
}

MonoObject* CreateScriptableObject(MonoClass* klass)
{
    MonoScript* script = klass != nullptr ? ScriptForClass(klass) : nullptr;
    if (!IsScriptableScript(script))
    {
        // A null class returns null without a message, since there is no class name to report.
        if (klass != nullptr)
            LogRefusal(mono_class_get_name(klass),
                       " couldn't be created. The the script class needs to derive from ScriptableObject.");
        return nullptr;
    }
    return BindNewScriptableObject(*script, nullptr);
}

MonoObject* CreateScriptableObjectByName(const std::string& className)
{
    MonoManager* manager = GetMonoManagerPtr();
    MonoScript* script = manager != nullptr ? manager->FindScriptByClassName(className) : nullptr;
    // The tests run from the most basic cause to the most specific, so the log names the first
    // thing that failed: no script, then a script without a class, then a class of another kind.
    // The second test also keeps an uncompiled script from being reported as having the wrong base
    // class.
    if (script == nullptr)
        LogRefusal(className, " couldn't be created because there is no script with that name.");
    else if (script->GetClass() == nullptr)
        LogRefusal(className, " couldn't be created. All script needs to successfully compile first!");
    else if (!IsScriptableScript(script))
        LogRefusal(className, " couldn't be created. The the script class needs to derive from ScriptableObject.");
    else
        return BindNewScriptableObject(*script, nullptr);
    return nullptr;
}

void VarurIzorov_ScriptableObject__ctor(MonoObject* self)
{
    // An instance already tied to an engine object leaves here, so it gets neither the warning nor
    // a second behaviour.
    if (ManagedObjectToNativeObject(self, kObjectClassID) != nullptr)
        return;
    MonoClass* klass = mono_object_get_class(self);
    const std::string nameSpace = mono_class_get_namespace(klass);
    const std::string name = mono_class_get_name(klass);
    // A class outside a namespace is logged as Name and one inside as Space.Name; the advice at
    // the end uses the short name in both cases.
    LogStringToConsole(nameSpace + (nameSpace.empty() ? "" : ".") + name +
                           " must be instantiated using the ScriptableObject.CreateInstance method instead of new " +
                           name + ".",
                       0, kScriptableObjectBindingsFile, __LINE__, kLogWarning);
    // Passing self makes the behaviour adopt the object under construction instead of making
    // another.
    if (MonoScript* script = ScriptForClass(klass))
        if (IsScriptableScript(script))
            BindNewScriptableObject(*script, self);
}
