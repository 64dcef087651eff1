#include "Runtime/ExportGenerated/iPhonePlayer-armv7/AdvertisingBindings.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/ManagedWrapper.h"
#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

namespace
{
    MonoClass* AdvertisingClass(const char* name)
    {
        return mono_class_from_name(GetEngineAssemblyImage(), "VarurIzorov", name);
    }

    void SetField(MonoObject* object, const char* name, void* value)
    {
        mono_field_set_value(object, mono_class_get_field_from_name(mono_object_get_class(object), name), value);
    }
}

void InitBannerForScript(MonoObject* banner)
{
    if (GetManagedRecordPointer(banner) == nullptr)
        SetManagedRecordPointer(banner, new BannerWrapper());
}

void DestroyBannerForScript(MonoObject* banner)
{
    auto* wrapper = static_cast<BannerWrapper*>(GetManagedRecordPointer(banner));
    SetManagedRecordPointer(banner, nullptr);
    ReleaseOnMainThread(wrapper);
}

void InitInterstitialForScript(MonoObject* ad)
{
    if (GetManagedRecordPointer(ad) == nullptr)
        SetManagedRecordPointer(ad, new InterstitialWrapper());
}

void DestroyInterstitialForScript(MonoObject* ad)
{
    auto* wrapper = static_cast<InterstitialWrapper*>(GetManagedRecordPointer(ad));
    SetManagedRecordPointer(ad, nullptr);
    ReleaseOnMainThread(wrapper);
}

MonoObject* ADErrorForScript(const AdError* error)
{
    if (error == nullptr)
        return nullptr;
    MonoObject* managed = mono_object_new(mono_domain_get(), AdvertisingClass("ADError"));
    mono_runtime_object_init(managed);
    int code = error->code;
    SetField(managed, "m_Code", &code);
    SetField(managed, "m_Description", mono_string_new(mono_domain_get(), error->description.c_str()));
    SetField(managed, "m_Reason", mono_string_new(mono_domain_get(), error->reason.c_str()));
    return managed;
}

MonoObject* RequiredSizeIdentifiersForScript(const BannerWrapper& banner)
{
    const std::vector<int> identifiers = banner.GetRequiredSizeIdentifiers();
    MonoArray* array = mono_array_new(mono_domain_get(), AdvertisingClass("ADSizeIdentifier"), identifiers.size());
    for (size_t i = 0; i < identifiers.size(); ++i)
        mono_array_set(array, int, i, identifiers[i]);
    return reinterpret_cast<MonoObject*>(array);
}

void SetRequiredSizeIdentifiersForScript(BannerWrapper& banner, MonoObject* identifiers)
{
    std::vector<int> values;
    if (auto* array = reinterpret_cast<MonoArray*>(identifiers))
        for (uintptr_t i = 0; i < mono_array_length(array); ++i)
            values.push_back(mono_array_get(array, int, i));
    banner.SetRequiredSizeIdentifiers(values);
}
