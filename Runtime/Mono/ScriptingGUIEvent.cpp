#include "Runtime/Mono/ScriptingGUIEvent.h"
#include "Runtime/Misc/InputEvent.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include <mono/metadata/appdomain.h>
#include <mono/metadata/object.h>

InputEvent& ManagedEventRecord(MonoObject* event)
{
    return *reinterpret_cast<InputEvent*>(reinterpret_cast<char*>(event) + sizeof(MonoObject));
}

MonoObject* NewManagedEvent(const InputEvent& event)
{
    MonoClass* klass = GetCommonClass(kCommonEvent);
    if (klass == nullptr)
        return nullptr;
    MonoObject* managed = mono_object_new(mono_domain_get(), klass);
    // A new object's fields are zero, which is a record without a command name to free.
    ManagedEventRecord(managed) = event;
    return managed;
}
