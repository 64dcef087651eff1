#include "Runtime/ExportGenerated/iPhonePlayer-armv7/AssetBundleBindings.h"
#include "Runtime/ExportGenerated/iPhonePlayer-armv7/AsyncOperationBindings.h"
#include "Runtime/ExportGenerated/iPhonePlayer-armv7/ResourcesBindings.h"
#include "Runtime/Misc/AssetBundle.h"
#include "Runtime/Misc/AssetBundleCreateRequest.h"
#include "Runtime/Misc/PreloadLevelOperation.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/ManagedWrapper.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>
#include <vector>

namespace
{
    // Every match of the range in order, each with its dependencies read; only the first when asked.
    template<class Iterator>
    std::vector<MonoObject*> CollectAssets(const AssetBundle& bundle, Iterator first, Iterator last, MonoClass* type,
                                           bool firstOnly)
    {
        std::vector<MonoObject*> found;
        for (Iterator entry = first; entry != last; ++entry)
            if (MonoObject* match = MatchAssetOfManagedType(entry->second.asset.Dereference(), type))
            {
                bundle.ResolvePreloadRange(entry->second);
                found.push_back(match);
                if (firstOnly)
                    break;
            }
        return found;
    }

    void SetField(MonoObject* managed, const char* name, void* value)
    {
        if (MonoClassField* field = mono_class_get_field_from_name(mono_object_get_class(managed), name))
            mono_field_set_value(managed, field, value);
    }
}

MonoObject* CreateAssetBundleFromMemoryForScript(MonoObject* bytes)
{
    if (bytes == nullptr)
        return nullptr;
    MonoArray* array = reinterpret_cast<MonoArray*>(bytes);
    const int length = ManagedArrayLength(array);
    const uint8_t* data = length > 0 ? mono_array_addr(array, uint8_t, 0) : nullptr;
    return WrapOperation(AssetBundleCreateRequest::Create(data, size_t(length)),
                         GetCommonClass(kCommonAssetBundleCreateRequest));
}

Object* GetMainAssetForScript(AssetBundle& bundle)
{
    bundle.PreloadAssetDependencies("");
    return bundle.GetMainAsset().asset.Dereference();
}

MonoObject* LoadAssetForScript(AssetBundle& bundle, const std::string& name, MonoClass* type)
{
    const auto range = bundle.GetPathRange(name);
    const std::vector<MonoObject*> found = CollectAssets(bundle, range.first, range.second, type, true);
    return found.empty() ? nullptr : found.front();
}

MonoObject* LoadAllAssetsForScript(AssetBundle& bundle, MonoClass* type)
{
    const AssetBundle::Container& all = bundle.GetContainer();
    return ToManagedObjectArray(CollectAssets(bundle, all.begin(), all.end(), type, false));
}

MonoObject* LoadAssetAsyncForScript(AssetBundle& bundle, const std::string& name, MonoObject* type)
{
    MonoObject* request = WrapOperation(PreloadLevelOperation::LoadAssetBundleAsset(bundle, name),
                                        GetCommonClass(kCommonAssetBundleRequest));
    if (request == nullptr)
        return nullptr;
    SetField(request, "m_AssetBundle", NativeObjectToManaged(&bundle));
    SetField(request, "m_Path", MonoStringNew(name));
    SetField(request, "m_Type", type);
    return request;
}

MonoObject* GetCreatedAssetBundleForScript(void* request)
{
    return request != nullptr ? NativeObjectToManaged(static_cast<AssetBundleCreateRequest*>(request)->GetAssetBundle())
                              : nullptr;
}
