#include "Runtime/ExportGenerated/iPhonePlayer-armv7/CachingBindings.h"
#include "Runtime/Misc/CachingManager.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include <cstring>
#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/metadata.h>

namespace
{
    // A field's place inside an unboxed value: its offset counts the object header of a boxed one.
    char* FieldAddress(char* element, MonoClass* klass, const char* name)
    {
        return element + mono_field_get_offset(mono_class_get_field_from_name(klass, name)) - sizeof(MonoObject);
    }
}

MonoArray* VarurIzorov_Caching_get_index()
{
    MonoClass* klass = mono_class_from_name(GetEngineAssemblyImage(), "VarurIzorov", "CacheIndex");
    const std::vector<std::unique_ptr<Cache>>& caches = GetCachingManager().EnumerateCaches();
    MonoArray* array = mono_array_new(mono_domain_get(), klass, caches.size());
    const int elementSize = mono_array_element_size(mono_object_get_class(reinterpret_cast<MonoObject*>(array)));
    for (size_t i = 0; i < caches.size(); ++i)
    {
        Cache& cache = *caches[i];
        char* element = mono_array_addr_with_size(array, elementSize, i);
        mono_gc_wbarrier_generic_store(FieldAddress(element, klass, "name"),
                                       reinterpret_cast<MonoObject*>(MonoStringNew(cache.GetName())));
        const int32_t bytesUsed = int32_t(uint32_t(uint64_t(cache.GetUsedBytes())));
        const int32_t expires = cache.GetExpirationTime();
        memcpy(FieldAddress(element, klass, "bytesUsed"), &bytesUsed, sizeof(bytesUsed));
        memcpy(FieldAddress(element, klass, "expires"), &expires, sizeof(expires));
    }
    return array;
}
