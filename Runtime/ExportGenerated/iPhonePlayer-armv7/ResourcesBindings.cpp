/*
 * Answers scripts' asset requests by walking the resource manager's path table and handing back
 * the managed wrappers of the entries that fit a requested class. Paths are lowered before they
 * are compared, and one matching rule serves the single and the multiple lookup, so both agree on
 * what counts as an asset of a type. Built-in resources, unloading and text bytes take their own
 * routes and don't touch the table.
 */
#include "Runtime/ExportGenerated/iPhonePlayer-armv7/ResourcesBindings.h"
#include "Runtime/ExportGenerated/iPhonePlayer-armv7/GameObjectBindings.h"
#include "Runtime/BaseClasses/TextAsset.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/ManagedWrapper.h"
#include "Runtime/Utilities/Word.h"
#include <mono/metadata/appdomain.h>
#include <mono/metadata/object.h>
#include <cstring>
#include <vector>

namespace
{
    // A folder path matches itself and what lies below it; the empty path matches everything.
    bool InFolder(const std::string& entry, const std::string& folder)
    {
        // For the folder "ui" the entry "ui/icon" matches, since the character at index 2 is a
        // slash, while "uikit" shares the prefix and is refused. The size test comes first so that
        // the index stays inside the entry.
        return folder.empty() || entry == folder ||
               (entry.size() > folder.size() && entry.compare(0, folder.size(), folder) == 0 &&
                entry[folder.size()] == '/');
    }
}

MonoObject* MatchAssetOfManagedType(Object* object, MonoClass* type)
{
    if (object == nullptr)
        return nullptr;
    MonoObject* wrapper = NativeObjectToManaged(object);
    // The object's own wrapper is tried before the components, so asking for GameObject or a base
    // class of it yields the game object itself.
    if (wrapper != nullptr && mono_object_isinst(wrapper, type) != nullptr)
        return wrapper;
    if (GameObject* gameObject = dynamic_object_cast<GameObject>(object))
        return NativeObjectToManaged(FindComponentOfManagedType(gameObject, type));
    return nullptr;
}

MonoObject* ToManagedObjectArray(const std::vector<MonoObject*>& objects)
{
    MonoArray* array = mono_array_new(mono_domain_get(), GetCommonClass(kCommonObject), objects.size());
    // mono_array_setref stores through the collector's write barrier, which a plain assignment
    // into the array would bypass.
    for (size_t i = 0; i < objects.size(); ++i)
        mono_array_setref(array, i, objects[i]);
    return reinterpret_cast<MonoObject*>(array);
}

MonoObject* LoadResourceForScript(const std::string& path, MonoClass* type)
{
    ResourceManager* manager = GetResourceManager();
    if (manager == nullptr)
        return nullptr;
    const ResourceManager::Range range = manager->GetPathRange(ToLower(path));
    // Entries of one path can differ in type, so the walk passes over those that don't match
    // instead of stopping at the first.
    for (auto entry = range.first; entry != range.second; ++entry)
        if (MonoObject* match = MatchAssetOfManagedType(entry->second.Dereference(), type))
            return match;
    return nullptr;
}

MonoObject* LoadAllResourcesForScript(const std::string& path, MonoClass* type)
{
    // Without a resource manager the list stays empty, and the script receives an array of length
    // 0 and not null.
    std::vector<MonoObject*> found;
    if (ResourceManager* manager = GetResourceManager())
    {
        const std::string folder = ToLower(path);
        // The folder test runs on the whole table, so the cost grows with the number of entries
        // and not with the size of the folder.
        const ResourceManager::Range all = manager->GetAll();
        for (auto entry = all.first; entry != all.second; ++entry)
            if (InFolder(entry->first, folder))
                if (MonoObject* match = MatchAssetOfManagedType(entry->second.Dereference(), type))
                    found.push_back(match);
    }
    return ToManagedObjectArray(found);
}

MonoObject* GetBuiltinResourceForScript(MonoClass* type, const std::string& name)
{
    const int classID = ClassIDForManagedClass(type);
    // A managed class with no native class ID gives a negative number, and the built-in manager is
    // not asked.
    if (classID < 0)
        return nullptr;
    MonoObject* wrapper = NativeObjectToManaged(GetBuiltinResourceManager().GetResource(classID, name));
    return wrapper != nullptr && mono_object_isinst(wrapper, type) != nullptr ? wrapper : nullptr;
}

void UnloadAssetForScript(MonoObject* asset)
{
    Object* object = ManagedObjectToNativeObject(asset, kObjectClassID);
    // Its identifier stays with its file, so the next reference reads it again.
    if (object != nullptr && object->IsPersistent())
        Object::DeleteObjectLocked(object);
}

MonoObject* TextAssetBytesForScript(const TextAsset& asset)
{
    const std::string& content = asset.GetScript();
    MonoArray* bytes = mono_array_new(mono_domain_get(), mono_get_byte_class(), content.size());
    // An empty text gives an array of length 0, which has no first element to copy to.
    if (!content.empty())
        std::memcpy(mono_array_addr_with_size(bytes, 1, 0), content.data(), content.size());
    return reinterpret_cast<MonoObject*>(bytes);
}
