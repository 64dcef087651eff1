#include "Runtime/ExportGenerated/iPhonePlayer-armv7/AsyncOperationBindings.h"
#include "Runtime/Misc/AsyncOperation.h"
#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

MonoObject* WrapOperation(AsyncOperation* operation, MonoClass* handleClass)
{
    MonoClassField* field = handleClass != nullptr ? mono_class_get_field_from_name(handleClass, "m_Ptr") : nullptr;
    if (field == nullptr)
    {
        operation->Release();
        return nullptr;
    }
    MonoObject* managed = mono_object_new(mono_domain_get(), handleClass);
    mono_field_set_value(managed, field, &operation);
    return managed;
}

void ReleaseOperationForScript(void* operation)
{
    if (operation != nullptr)
        static_cast<AsyncOperation*>(operation)->Release();
}

bool IsOperationDone(void* operation)
{
    return operation == nullptr || static_cast<AsyncOperation*>(operation)->IsDone();
}

float GetOperationProgress(void* operation)
{
    return operation != nullptr ? static_cast<AsyncOperation*>(operation)->GetProgress() : 1.0f;
}

int GetOperationPriority(void* operation)
{
    return operation != nullptr ? static_cast<AsyncOperation*>(operation)->GetPriority() : 0;
}

void SetOperationPriority(void* operation, int priority)
{
    if (operation != nullptr)
        static_cast<AsyncOperation*>(operation)->SetPriority(priority);
}
