/*
 * Opens the serialized files of an asset bundle and makes one AssetBundle object own them, whether
 * they lie in a web stream's memory blocks or in a plain file on disk. Both loaders collect named
 * entries and pass LoadBundleFiles a callback that opens one entry; it checks the names, opens the
 * files under the persistent manager's lock and lets FinishLoading attach the bundle and test it
 * against the player. A failure after files were opened closes them again. Unloading takes the
 * preload lock first and the persistent manager's lock inside it.
 */
#include "Runtime/Misc/AssetBundleUtility.h"
#include "PlatformDependent/CommonWebPlugin/WWW.h"
#include "PlatformDependent/CommonWebPlugin/ZiruzWebStream.h"
#include "Runtime/Misc/AssetBundle.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/PreloadManager.h"
#include "Runtime/Misc/SaveAndLoadHelper.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/TransferFlags.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/Word.h"
#include <algorithm>
#include <set>

namespace
{
    const char* const kAssetBundleUtilityFile = "Runtime/Misc/AssetBundleUtility.cpp";
    // The signature, the stream version, the two version texts of a player and the fields up to the
    // chunk count.
    const size_t kFixedHeaderBytes = 43;

    void Error(const std::string& message) { ErrorStringAt(message, kAssetBundleUtilityFile, __LINE__); }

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

    // Compares the hash recorded in the bundle for each class with the one this player was built
    // with. A class the player has no hash for counts as compatible, and so does every class while
    // the build settings do not exist, since both give 0.
    bool CheckClassCompatibility(const AssetBundle& bundle)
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
                            kAssetBundleUtilityFile, __LINE__);
            compatible = false;
        }
        return compatible;
    }

    // Runs with the persistent manager locked by its callers. Objects go before the stream of
    // their file, because they are looked up by that file's name.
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

    // A bundle being made is unloaded from inside a main-thread step of the background loader, which
    // must not wait for the loader.
    void UnloadBundleNow(AssetBundle& bundle, bool unloadAllLoadedObjects)
    {
        // Both are copied out first: with unloadAllLoadedObjects the bundle object can be among
        // the objects destroyed, and the reference must not be used after that.
        const std::vector<std::string> files = bundle.GetLoadedFiles();
        const int bundleID = bundle.GetInstanceID();
        PersistentManager& manager = GetPersistentManager();
        manager.Lock();
        UnloadFiles(files, unloadAllLoadedObjects);
        manager.Unlock();
        // A bundle object read from one of its own files may be gone already; one that
        // AttachAssetBundle produced belongs to no file and is still there. Looking it up by ID
        // handles both.
        if (Object* object = FindLoadedObjectByInstanceID(bundleID))
            Object::DestroyAndUnregister(object);
    }

    bool AllBundleFileNames(const std::vector<std::string>& names)
    {
        // An empty list is refused too, which keeps the files.front() in AttachAssetBundle valid.
        if (names.empty())
            return false;
        for (const std::string& name : names)
            if (!IsAssetBundleFileName(name))
                return false;
        return true;
    }

    // Opens every file under the persistent manager's lock, none when one of them is loaded already
    // or fails to open; logged. The lock is released before anything is logged.
    template<class OpenFile>
    bool OpenBundleFiles(const std::vector<std::string>& names, const std::string& bundleName, OpenFile openFile)
    {
        PersistentManager& manager = GetPersistentManager();
        std::vector<std::string> opened;
        manager.Lock();
        // All names are tested before the first file is opened, so this refusal has nothing to
        // undo.
        for (const std::string& file : names)
            if (manager.IsStreamLoaded(file))
            {
                manager.Unlock();
                Error(FormatString("The asset bundle '%s' can't be loaded because another asset bundle with the same "
                                   "files are already loaded",
                                   bundleName.c_str()));
                return false;
            }
        for (size_t i = 0; i < names.size(); ++i)
        {
            if (!openFile(i))
            {
                // Closes just what this call opened: when the third of three files fails, the
                // first two are in the list and the failed one is not.
                UnloadFiles(opened, false);
                manager.Unlock();
                Error(FormatString("The asset bundle '%s' can't be loaded because it was not built with the right "
                                   "version or build target.",
                                   bundleName.c_str()));
                return false;
            }
            opened.push_back(names[i]);
        }
        manager.Unlock();
        return true;
    }

    // The bundle of opened files; null (logged, files unloaded) when they do not match the player.
    AssetBundle* FinishLoading(const std::vector<std::string>& files, ZiruzWebStream* stream, const std::string& name)
    {
        AssetBundle* bundle = AttachAssetBundle(files);
        if (stream != nullptr)
        {
            // The link goes both ways: the stream's bundle ID is what lets
            // LoadAssetBundleFromStream return the same bundle on the next call.
            bundle->SetWebStream(stream);
            stream->SetAssetBundleID(bundle->GetInstanceID());
        }
        // The check needs the attached bundle, because the class hashes and script references are
        // read from it; that is why the files are open by now and must be unloaded on a mismatch.
        const std::string error = AssetBundleCompatibilityError(*bundle, name);
        if (!error.empty())
        {
            Error(error);
            UnloadBundleNow(*bundle, true);
            return nullptr;
        }
        DontDestroyOnLoad(bundle);
        return bundle;
    }

    // Opens the entries (each with a name) as the bundle's files and makes the bundle of them.
    template<class Entry, class OpenFile>
    AssetBundle* LoadBundleFiles(const std::vector<Entry>& entries, const std::string& name, ZiruzWebStream* stream,
                                 OpenFile openFile)
    {
        std::vector<std::string> names;
        for (const Entry& entry : entries)
            names.push_back(entry.name);
        if (!AllBundleFileNames(names))
        {
            Error("The ziruz3d file is not a valid asset bundle.");
            return nullptr;
        }
        if (!OpenBundleFiles(names, name, [&](size_t i) { return openFile(entries[i]); }))
            return nullptr;
        return FinishLoading(names, stream, name);
    }
}

bool IsAssetBundleFileName(const std::string& name)
{
    // compare clips to the length of the name, so a shorter name is unequal instead of an error:
    // "Build" is compared as 5 characters against 12 and fails. A bare "BuildPlayer-" passes.
    return name.compare(0, 12, "BuildPlayer-") == 0 || name.compare(0, 17, "CustomAssetBundle") == 0;
}

std::string AssetBundleCompatibilityError(const AssetBundle& bundle, const std::string& name)
{
    if (!CheckClassCompatibility(bundle))
        return FormatString("The asset bundle '%s' couldn't be loaded because it contains run-time classes of "
                            "incompatible version. Rebuild the AssetBundle to fix this error.",
                            name.c_str());
    if (!bundle.CheckScriptCompatibility())
        return FormatString("The asset bundle '%s' couldn't be loaded because it references scripts that are not "
                            "compatible with the currently loaded ones. Rebuild the AssetBundle to fix this error.",
                            name.c_str());
    return std::string();
}

AssetBundle* AttachAssetBundle(const std::vector<std::string>& files)
{
    AssetBundle* bundle = FindAssetBundleObject(files.front());
    if (bundle == nullptr)
    {
        // Produce gives it its instance ID already.
        bundle = static_cast<AssetBundle*>(Object::Produce(kAssetBundleClassID));
        bundle->Reset();
        bundle->AwakeAfterLoad(kAwakeAfterCopy);
    }
    // Replaces whatever list the object had; UnloadBundleNow later reads this list to know which
    // files to close.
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
    // A stream whose bundle still exists gives that bundle again. This must come before the files
    // are tested as loaded, or the second call would be refused. After the bundle was unloaded its
    // ID resolves to nothing and the files are opened afresh.
    if (!entries.empty())
        if (AssetBundle* existing = dynamic_instanceID_cast<AssetBundle>(stream->GetAssetBundleID()))
            return existing;
    PersistentManager& manager = GetPersistentManager();
    return LoadBundleFiles(entries, name, stream, [&](const FileStreamEntry& entry) {
        return manager.LoadMemoryBlockStream(entry.name, entry.blocks, entry.end, entry.offset);
    });
}

AssetBundle* LoadUncompressedAssetBundle(const std::string& path)
{
    File file;
    if (!file.Open(path, kFileRead))
        return nullptr;
    const int64_t fileSize = GetFileLength(path);
    // Takes no more than the largest header allowed and no more than the file holds; a negative
    // length becomes 0. A 20-byte file gives a 20-byte buffer, which the 43-byte minimum below
    // then refuses.
    std::vector<uint8_t> header(size_t(std::clamp<int64_t>(fileSize, 0, kMaximumWebStreamHeaderSize)));
    if (header.size() < kFixedHeaderBytes || file.Read(0, header.data(), header.size()) != header.size())
    {
        Error("Error while reading asset bundle header!");
        return nullptr;
    }
    std::string signature;
    BigEndianReader(header.data(), header.data() + header.size()).ReadText(signature);
    if (signature != "ZiruzRaw")
    {
        Error(FormatString("This asset bundle was not created with UncompressedAssetBundle flag, expected id "
                           "'ZiruzRaw', got '%s'",
                           signature.c_str()));
        return nullptr;
    }
    ZiruzWebStreamHeader parsed;
    std::vector<uint8_t> directory;
    std::vector<BundleFileEntry> entries;
    const uint64_t dataSize = uint64_t(fileSize);
    // directorySize is looked at only once the header parsed completely. Testing it against the
    // rest of the file bounds the allocation below: with a 60-byte header in a 400-byte file, a
    // directory of 500 bytes is refused because 340 are left.
    bool readable =
        ParseZiruzWebStreamHeader(parsed, header.data(), header.data() + header.size()) == kWebStreamHeaderComplete &&
        parsed.directorySize <= dataSize - parsed.headerSize;
    if (readable)
    {
        directory.resize(parsed.directorySize);
        readable = file.Read(parsed.headerSize, directory.data(), directory.size()) == directory.size() &&
                   ReadBundleFileDirectory(directory.data(), directory.data() + directory.size(), parsed.headerSize,
                                           dataSize, entries);
    }
    file.Close();
    if (!readable)
    {
        Error("Failed to parsed asset bundle header");
        return nullptr;
    }
    PersistentManager& manager = GetPersistentManager();
    // Entry offsets count from the end of the header, so with a 60-byte header an entry at offset
    // 200 is read from byte 260 of the file.
    return LoadBundleFiles(entries, path, nullptr, [&](const BundleFileEntry& entry) {
        return manager.LoadExternalStream(entry.name, path, kTransferGameData,
                                          size_t(parsed.headerSize) + entry.offset);
    });
}

AssetBundle* LoadAssetBundleFromWWW(WWW& download)
{
    if (!download.IsDownloadingDone())
        return nullptr;
    download.WaitForZiruzWebStream();
    return LoadAssetBundleFromStream(download.GetZiruzWebStream(), download.GetUrl());
}

void UnloadAssetBundle(AssetBundle& bundle, bool unloadAllLoadedObjects)
{
    // No background read may be inside the files meanwhile.
    PreloadManager& preloading = GetPreloadManager();
    // The preload lock is taken outside the persistent manager's lock that UnloadBundleNow takes,
    // and is held until the bundle object is gone.
    preloading.LockPreloading();
    UnloadBundleNow(bundle, unloadAllLoadedObjects);
    preloading.UnlockPreloading();
}
