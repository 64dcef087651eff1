/*
 * Opens a cached bundle's files on the loading thread and makes the bundle from them on the main
 * thread. Perform verifies the entry, marks it as used and opens its files, leaving their names in
 * m_OpenedFiles. IntegrateMainThread then reads that list; an empty one, from a miss or an error,
 * finishes the operation with bundle ID 0.
 */
#include "Runtime/Misc/AsyncCachedZiruzWebStream.h"
#include "Runtime/Misc/AssetBundle.h"
#include "Runtime/Misc/AssetBundleUtility.h"
#include "Runtime/Misc/CachingManager.h"
#include "Runtime/Misc/LevelPersistence.h"
#include "Runtime/Misc/PreloadManager.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Utilities/HashFunctions.h"
#include "Runtime/Utilities/PathNameUtility.h"

namespace
{
    // The files are those that were stored, unchanged, and may be opened as bundle files only.
    bool IsIntact(const std::string& folder, const CacheEntryInfo& info)
    {
        for (size_t i = 0; i < info.files.size(); ++i)
            if (!IsAssetBundleFileName(info.files[i]) ||
                SHA256FileToHexString(AppendPathName(folder, info.files[i])) != info.digests[i])
                return false;
        return true;
    }
}

void AsyncCachedZiruzWebStream::Perform()
{
    CachingManager& manager = GetCachingManager();
    const std::string folder = manager.GetEntryFolder(m_Url, m_Version);
    CacheEntryInfo info;
    if (!ReadEntryInfo(folder, info) || !IsIntact(folder, info))
    {
        m_Progress = 1.0f;
        return;
    }
    // The time goes to the entry's info file and to the index alike: the file survives a restart,
    // the index decides the order of eviction.
    info.lastUsed = CacheTimeNow();
    WriteEntryInfo(folder, info);
    manager.GetCurrentCache().UpdateTimestamp(folder, info.lastUsed);

    PersistentManager& persistentManager = GetPersistentManager();
    persistentManager.Lock();
    for (const std::string& file : info.files)
    {
        if (persistentManager.IsStreamLoaded(file))
        {
            m_Error = "Cannot load cached AssetBundle. A file of the same name is already loaded from another "
                      "AssetBundle.";
            m_AlreadyLoaded = true;
        }
        else if (!persistentManager.LoadStreamFromFile(file, AppendPathName(folder, file)))
            m_Error = "Cannot load cached AssetBundle.";
        // Leaves before the failed file joins the list, so the cleanup below does not unload a
        // file that another bundle has loaded.
        if (!m_Error.empty())
            break;
        m_OpenedFiles.push_back(file);
    }
    if (!m_Error.empty())
    {
        for (const std::string& file : m_OpenedFiles)
            persistentManager.UnloadStream(file);
        m_OpenedFiles.clear();
    }
    persistentManager.Unlock();
    m_Progress = 1.0f;
}

void AsyncCachedZiruzWebStream::IntegrateMainThread()
{
    if (!m_OpenedFiles.empty())
    {
        AssetBundle* bundle = AttachAssetBundle(m_OpenedFiles);
        DontDestroyOnLoad(bundle);
        m_AssetBundle = bundle->GetInstanceID();
    }
    // Comes last, so a thread that sees the operation done also sees the bundle ID.
    SetComplete();
}

AsyncCachedZiruzWebStream* CreateCachedLoad(const std::string& url, int version)
{
    AsyncCachedZiruzWebStream* operation = new AsyncCachedZiruzWebStream(url, version);
    GetPreloadManager().AddToQueue(operation);
    return operation;
}
