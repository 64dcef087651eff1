#include "Runtime/Misc/AssetBundleUtility.h"
#include "PlatformDependent/CommonWebPlugin/ZiruzWebStream.h"
#include "Runtime/Misc/AssetBundle.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/SaveAndLoadHelper.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/Word.h"
#include <set>

namespace
{
    const char* const kSourceFile = "Runtime/Misc/AssetBundleUtility.cpp";

    void Error(const std::string& message) { ErrorStringAt(message, kSourceFile, __LINE__); }

    // The bundle object is the first object of the first file, or its second.
    AssetBundle* FindAssetBundleObject(const std::string& pathName)
    {
        PersistentManager& manager = GetPersistentManager();
        for (int localIdentifier : { 1, 2 })
            if (manager.GetClassIDOfLocalID(pathName, localIdentifier) == kAssetBundleClassID)
                return dynamic_instanceID_cast<AssetBundle>(
                    manager.InstanceIDFromPathAndFileID(pathName, localIdentifier));
        return nullptr;
    }

    void UnloadFiles(const std::vector<std::string>& files, bool unloadAllLoadedObjects)
    {
        PersistentManager& manager = GetPersistentManager();
        for (const std::string& file : files)
        {
            if (unloadAllLoadedObjects)
            {
                std::set<int> loaded;
                manager.CollectLoadedInstanceIDs(file, loaded);
                for (int instanceID : loaded)
                    UnloadObject(instanceID);
            }
            manager.UnloadStream(file);
        }
    }
}

bool IsAssetBundleFileName(const std::string& name)
{
    return name.compare(0, 12, "BuildPlayer-") == 0 || name.compare(0, 17, "CustomAssetBundle") == 0;
}

bool CheckAssetBundleClassCompatibility(const AssetBundle& bundle)
{
    bool compatible = true;
    BuildSettings* settings = GetBuildSettingsPtr();
    for (const auto& entry : bundle.GetClassCompatibility())
    {
        const uint32_t supported = settings != nullptr ? settings->GetClassHash(entry.first) : 0;
        if (supported == 0 || supported == entry.second)
            continue;
        WarningStringAt(FormatString("AssetBundle loading failed because the %s class serialization hash does not "
                                     "match. Supported: %08x, loading: %08x\n",
                                     Object::ClassIDToString(entry.first).c_str(), supported, entry.second),
                        kSourceFile, __LINE__);
        compatible = false;
    }
    return compatible;
}

AssetBundle* AttachAssetBundle(const std::vector<std::string>& files)
{
    AssetBundle* bundle = FindAssetBundleObject(files.front());
    if (bundle == nullptr)
    {
        bundle = static_cast<AssetBundle*>(Object::Produce(kAssetBundleClassID));
        Object::AllocateAndAssignInstanceID(bundle);
        bundle->Reset();
        bundle->AwakeAfterLoad(kAwakeAfterCopy);
    }
    bundle->GetLoadedFiles() = files;
    return bundle;
}

AssetBundle* LoadAssetBundleFromStream(ZiruzWebStream* stream, const std::string& name)
{
    FileStream* fileStream = stream != nullptr ? stream->GetFileStream() : nullptr;
    if (fileStream == nullptr || fileStream->GetBlocks() == nullptr)
    {
        Error("Failed to load asset bundle");
        return nullptr;
    }
    const std::vector<FileStreamEntry>& entries = fileStream->GetEntries();
    if (!entries.empty())
        if (AssetBundle* existing = dynamic_instanceID_cast<AssetBundle>(stream->GetAssetBundleID()))
            return existing;
    for (const FileStreamEntry& entry : entries)
        if (!IsAssetBundleFileName(entry.name))
        {
            Error("The ziruz3d file is not a valid asset bundle.");
            return nullptr;
        }
    if (entries.empty())
    {
        Error("The ziruz3d file is not a valid asset bundle.");
        return nullptr;
    }

    PersistentManager& manager = GetPersistentManager();
    std::vector<std::string> opened;
    manager.Lock();
    for (const FileStreamEntry& entry : entries)
        if (manager.IsStreamLoaded(entry.name))
        {
            manager.Unlock();
            Error(FormatString("The asset bundle '%s' can't be loaded because another asset bundle with the same files "
                               "are already loaded",
                               name.c_str()));
            return nullptr;
        }
    for (const FileStreamEntry& entry : entries)
    {
        if (!manager.LoadMemoryBlockStream(entry.name, entry.blocks, entry.end, entry.offset))
        {
            UnloadFiles(opened, false);
            manager.Unlock();
            Error(FormatString("The asset bundle '%s' can't be loaded because it was not built with the right version "
                               "or build target.",
                               name.c_str()));
            return nullptr;
        }
        opened.push_back(entry.name);
    }
    manager.Unlock();

    AssetBundle* bundle = AttachAssetBundle(opened);
    bundle->SetWebStream(stream);
    stream->SetAssetBundleID(bundle->GetInstanceID());
    if (!CheckAssetBundleClassCompatibility(*bundle))
    {
        Error(FormatString("The asset bundle '%s' couldn't be loaded because it contains run-time classes of "
                           "incompatible version. Rebuild the AssetBundle to fix this error.",
                           name.c_str()));
        UnloadAssetBundle(*bundle, true);
        return nullptr;
    }
    DontDestroyOnLoad(bundle);
    return bundle;
}

void UnloadAssetBundle(AssetBundle& bundle, bool unloadAllLoadedObjects)
{
    const std::vector<std::string> files = bundle.GetLoadedFiles();
    const int bundleID = bundle.GetInstanceID();
    PersistentManager& manager = GetPersistentManager();
    manager.Lock();
    UnloadFiles(files, unloadAllLoadedObjects);
    manager.Unlock();
    if (Object* object = FindLoadedObjectByInstanceID(bundleID))
        Object::DestroyAndUnregister(object);
}
