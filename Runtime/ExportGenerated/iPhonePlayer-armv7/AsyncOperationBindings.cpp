#include "Runtime/ExportGenerated/iPhonePlayer-armv7/AsyncOperationBindings.h"
#include "Runtime/Misc/AsyncOperation.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

namespace
{
    AsyncOperation* RequireOperation(void* operation)
    {
        if (operation == nullptr)
            RaiseNullReferenceException();
        return static_cast<AsyncOperation*>(operation);
    }
}

MonoObject* CreateManagedAsyncOperation(AsyncOperation* operation)
{
    MonoClass* klass = GetCommonClass(kCommonAsyncOperation);
    MonoClassField* field = klass != nullptr ? mono_class_get_field_from_name(klass, "m_Ptr") : nullptr;
    if (field == nullptr)
    {
        operation->Release();
        return nullptr;
    }
    MonoObject* managed = mono_object_new(mono_domain_get(), klass);
    mono_field_set_value(managed, field, &operation);
    return managed;
}

void ReleaseAsyncOperationForScript(void* operation)
{
    if (operation != nullptr)
        static_cast<AsyncOperation*>(operation)->Release();
}

bool IsAsyncOperationDone(void* operation)
{
    AsyncOperation* required = RequireOperation(operation);
    return required != nullptr && required->IsDone();
}

float GetAsyncOperationProgress(void* operation)
{
    AsyncOperation* required = RequireOperation(operation);
    return required != nullptr ? required->GetProgress() : 0.0f;
}

int GetAsyncOperationPriority(void* operation)
{
    AsyncOperation* required = RequireOperation(operation);
    return required != nullptr ? required->GetPriority() : 0;
}

void SetAsyncOperationPriority(void* operation, int priority)
{
    if (AsyncOperation* required = RequireOperation(operation))
        required->SetPriority(priority);
}
