#include "Runtime/ExportGenerated/iPhonePlayer-armv7/AdvertisingBindings.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/ManagedWrapper.h"
#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

void InitBannerForScript(MonoObject* banner)
{
    if (GetManagedRecordPointer(banner) == nullptr)
        SetManagedRecordPointer(banner, new BannerWrapper());
}

void DestroyBannerForScript(MonoObject* banner)
{
    delete static_cast<BannerWrapper*>(GetManagedRecordPointer(banner));
    SetManagedRecordPointer(banner, nullptr);
}

MonoObject* EmptySizeIdentifiersForScript()
{
    MonoClass* klass = mono_class_from_name(GetEngineAssemblyImage(), "VarurIzorov", "ADSizeIdentifier");
    return reinterpret_cast<MonoObject*>(mono_array_new(mono_domain_get(), klass, 0));
}
