/*
 * Keeps downloaded bundles on disk, one folder per URL and version inside a named cache, and
 * limits the space they take. Each folder holds an info file with its last use, file names and
 * digests; Cache mirrors the folders in m_Entries, sorted by last use, with m_UsedBytes as the sum
 * of their sizes, both guarded by m_Mutex. Open starts a thread that builds this index, so the
 * figures are complete only after WaitUntilReady. CachingManager owns the current cache and a list
 * of all caches; destroying a Cache waits for its thread, which must happen before its folder is
 * deleted.
 */
#include "Runtime/Misc/CachingManager.h"
#include "Platform/Host/DeviceFolders.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/GUID.h"
#include "Runtime/Utilities/HashFunctions.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/Word.h"
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <set>
#include <sys/xattr.h>

namespace
{
    const char* const kCachingManagerFile = "Runtime/Misc/CachingManager.cpp";
    const char* const kInfoFileName = "__info";
    const char* const kLockFileName = "__lock";
    const char* const kTempFolderName = "Temp";
    const char* const kSharedCacheName = "Shared";
    // Linux keeps an application's attributes in the user name space.
    const char* const kNoBackupAttribute = "user.com.apple.MobileBackup";
    const size_t kDigestLength = 64;

    CachingManager* s_CachingManager = nullptr;

    // The whole text must be one number in range: "12x" leaves end at the x, an overflow sets
    // errno, and empty text is refused beforehand, since strtoll would give 0 for it.
    bool ParseInteger(const std::string& text, long long& value)
    {
        if (text.empty())
            return false;
        char* end = nullptr;
        errno = 0;
        value = strtoll(text.c_str(), &end, 10);
        return errno == 0 && *end == '\0';
    }

    bool IsDigest(const std::string& text)
    {
        return text.size() == kDigestLength && text.find_first_not_of("0123456789abcdef") == std::string::npos;
    }

    std::vector<std::string> NonEmptyLines(const std::string& text)
    {
        std::vector<std::string> lines;
        size_t start = 0;
        while (start < text.size())
        {
            size_t end = text.find('\n', start);
            if (end == std::string::npos)
                end = text.size();
            if (end > start)
                lines.push_back(text.substr(start, end - start));
            start = end + 1;
        }
        return lines;
    }

    // The size of every file below a folder.
    int64_t FolderSize(const std::string& folder)
    {
        std::set<std::string> entries;
        GetDirectoryEntries(folder, entries);
        int64_t size = 0;
        for (const std::string& entry : entries)
            size += IsDirectoryCreated(entry) ? FolderSize(entry) : GetFileLength(entry);
        return size;
    }

    bool WriteTextFile(const std::string& path, const std::string& text)
    {
        return WriteBytesToFile(text.data(), text.size(), path);
    }

    void SetEntryNoBackupFlags(const std::string& folder, bool excluded)
    {
        CacheEntryInfo info;
        if (!ReadEntryInfo(folder, info))
            return;
        for (const std::string& file : info.files)
            SetFileNoBackupFlag(AppendPathName(folder, file), excluded);
    }
}

int32_t CacheTimeNow() { return int32_t(time(nullptr)); }

bool IsSafeCacheName(std::string_view name)
{
    // The length 3 is given because the NUL would end a plain string literal early. Without
    // separators and dot names, the name stays one folder below its parent.
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

std::string GetCachingRoot()
{
    const std::string library = host::GetUserDirectory(host::kLibraryDirectory);
    return library.empty() ? std::string() : AppendPathName(library, "ZiruzCache");
}

std::string GetCacheFolder(const std::string& relative, bool create)
{
    const std::string root = GetCachingRoot();
    if (root.empty())
        return std::string();
    const std::string folder = AppendPathName(root, relative);
    if (create && !CreateDirectoryRecursive(folder))
        return std::string();
    return folder;
}

std::string GetCacheKeyFolderName(const std::string& url, int version)
{
    // A download is stored under its URL as the transport keeps it, without user information.
    const std::string plain = RemoveURLUserInfo(url);
    // "a/b?x=1" at version 3 hashes "a/b@3", at version 0 just "a/b". URLs that differ only after
    // the ? or # therefore share an entry.
    std::string key = plain.substr(0, plain.find_first_of("?#"));
    if (version != 0)
        key += FormatString("@%d", version);
    return SHA1ToHexString(key.data(), key.size());
}

bool ReadEntryInfo(const std::string& folder, CacheEntryInfo& info)
{
    std::string text;
    if (!ReadStringFromFile(text, AppendPathName(folder, kInfoFileName)))
        return false;
    const std::vector<std::string> lines = NonEmptyLines(text);
    long long layout = 0;
    long long lastUsed = 0;
    long long count = 0;
    // Set even when the rest is refused: AddEntry ignores the result and still sorts a folder
    // without usable files by this time.
    if (lines.size() >= 2 && ParseInteger(lines[1], lastUsed))
        info.lastUsed = int32_t(lastUsed);
    // Three leading lines, then count names and count digests. Seven lines hold (7 - 3) / 2 = 2
    // files, so a count of 3 is refused before the ranges below could run past the end.
    if (lines.size() < 3 || !ParseInteger(lines[0], layout) || layout >= 0 || !ParseInteger(lines[1], lastUsed) ||
        !ParseInteger(lines[2], count) || count < 1 || size_t(count) > (lines.size() - 3) / 2)
        return false;
    info.files.assign(lines.begin() + 3, lines.begin() + 3 + count);
    info.digests.assign(lines.begin() + 3 + count, lines.begin() + 3 + 2 * count);
    for (size_t i = 0; i < info.files.size(); ++i)
        if (!IsSafeCacheName(info.files[i]) || !IsDigest(info.digests[i]))
            return false;
    return true;
}

int64_t WriteEntryInfo(const std::string& folder, const CacheEntryInfo& info)
{
    // The layout is written as -1 because ReadEntryInfo accepts only negative values; names and
    // digests must stay in the same order, as they are paired by index.
    std::string text = FormatString("-1\n%d\n%d\n", info.lastUsed, int(info.files.size()));
    for (const std::string& file : info.files)
        text += file + "\n";
    for (const std::string& digest : info.digests)
        text += digest + "\n";
    return WriteTextFile(AppendPathName(folder, kInfoFileName), text) ? int64_t(text.size()) : 0;
}

bool SetFileNoBackupFlag(const std::string& path, bool excluded)
{
    const std::string absolute = PathToAbsolutePath(path);
    if (excluded)
        return setxattr(absolute.c_str(), kNoBackupAttribute, "1", 1, 0) == 0;
    return removexattr(absolute.c_str(), kNoBackupAttribute) == 0;
}

Cache::~Cache() { StopIndexThread(); }

bool Cache::Open(const std::string& name, int64_t maximumBytes)
{
    if (!IsSafeCacheName(name))
        return false;
    m_FolderName = name;
    m_MaximumBytes = maximumBytes;
    m_ExpirationTime = CacheTimeNow() + m_ExpirationDelay;
    std::string text;
    long long expiration = 0;
    const std::vector<std::string> lines =
        ReadStringFromFile(text, GetFolder(kInfoFileName, false)) ? NonEmptyLines(text) : std::vector<std::string>();
    // A recorded expiration wins over the default of now plus the delay.
    if (!lines.empty() && ParseInteger(lines[0], expiration))
        m_ExpirationTime = int32_t(expiration);
    {
        Mutex::AutoLock lock(m_Mutex);
        m_Ready = false;
        m_Entries.clear();
        m_UsedBytes = 0;
    }
    m_IndexThread.SetName("ZiruzCacheIndex");
    // The folder name the thread reads is set and the index emptied by now. If the thread cannot
    // start, the index is built here and Open takes that long.
    if (!m_IndexThread.Run(&IndexThreadEntry, this))
        BuildIndex();
    return true;
}

std::string Cache::GetFolder(const std::string& relative, bool create) const
{
    return GetCacheFolder(AppendPathName(m_FolderName, relative), create);
}

void* Cache::IndexThreadEntry(void* self)
{
    static_cast<Cache*>(self)->BuildIndex();
    return nullptr;
}

// AddEntry locks for itself, so the lock is free while folder sizes are measured. A quit signal
// ends the walk early, yet the info is still written and the cache marked ready.
void Cache::BuildIndex()
{
    std::set<std::string> entries;
    GetDirectoryEntries(GetFolder("", false), entries);
    for (const std::string& entry : entries)
    {
        if (IsReady() || m_IndexThread.IsQuitSignaled())
            break;
        if (IsDirectoryCreated(entry))
            AddEntry(entry, FolderSize(entry));
    }
    Mutex::AutoLock lock(m_Mutex);
    WriteCacheInfo(false);
    m_Ready.store(true, std::memory_order_release);
}

void Cache::StopIndexThread() { m_IndexThread.WaitForExit(true); }

void Cache::WaitUntilReady() { m_IndexThread.WaitForExit(false); }

void Cache::EraseEntryNoLock(std::multimap<int32_t, Entry>::iterator entry)
{
    // The size must be read before erase invalidates the iterator. The caller holds m_Mutex.
    m_UsedBytes -= entry->second.size;
    m_Entries.erase(entry);
}

void Cache::AddEntry(const std::string& folder, int64_t size)
{
    CacheEntryInfo info;
    ReadEntryInfo(folder, info);
    // A last use of 0 counts as unknown and does not expire here. With a delay of 100 at time
    // 1000, 899 is deleted and 900 is kept.
    if (info.lastUsed > 0 && info.lastUsed < CacheTimeNow() - m_ExpirationDelay)
    {
        DeletePath(folder);
        return;
    }
    Mutex::AutoLock lock(m_Mutex);
    // An entry stored again replaces its old record, so its size counts once: 5 bytes replaced by
    // 8 raise the sum by 3.
    for (auto entry = m_Entries.begin(); entry != m_Entries.end(); ++entry)
        if (entry->second.path == folder)
        {
            EraseEntryNoLock(entry);
            break;
        }
    m_UsedBytes += size;
    m_Entries.insert({ info.lastUsed, Entry { folder, size } });
}

bool Cache::ReserveSpace(int64_t bytes)
{
    Mutex::AutoLock lock(m_Mutex);
    auto entry = m_Entries.begin();
    // Evicts the longest unused first. With a maximum of 100, 90 used and 30 wanted, removing
    // entries of 15 and 10 leaves 35 free and ends the loop; entries in use or not deletable are
    // passed over.
    while (m_MaximumBytes - m_UsedBytes < bytes && entry != m_Entries.end())
    {
        const std::string& path = entry->second.path;
        if (!IsDirectoryCreated(path) || (!IsFileOrDirectoryInUse(path) && DeletePath(path)))
        {
            auto evicted = entry++;
            EraseEntryNoLock(evicted);
        }
        else
            ++entry;
    }
    // Nothing is booked for the caller; the bytes count once AddEntry runs.
    return m_MaximumBytes - m_UsedBytes >= bytes;
}

void Cache::UpdateTimestamp(const std::string& folder, int32_t time)
{
    Mutex::AutoLock lock(m_Mutex);
    for (auto entry = m_Entries.begin(); entry != m_Entries.end(); ++entry)
        if (entry->second.path == folder)
        {
            // The time is the map's key and cannot be changed in place, so the entry is copied,
            // erased and inserted anew.
            Entry moved = entry->second;
            m_Entries.erase(entry);
            m_Entries.insert({ time, moved });
            return;
        }
}

void Cache::WriteCacheInfo(bool updateExpiration)
{
    // Both callers hold m_Mutex, as m_Entries is read here. A cache whose folder does not exist
    // yet gets no info file, and the folder is not created for it.
    const std::string folder = GetFolder("", false);
    if (!IsDirectoryCreated(folder))
        return;
    if (updateExpiration)
        m_ExpirationTime = CacheTimeNow() + m_ExpirationDelay;
    const long long oldest = m_Entries.empty() ? 0 : m_Entries.begin()->first;
    WriteTextFile(AppendPathName(folder, kInfoFileName),
                  FormatString("%lld\n%d\n%lld\n", (long long)m_ExpirationTime.load(), 1, oldest));
}

bool Cache::CleanCache()
{
    // Before the lock: BuildIndex takes m_Mutex at its end, so waiting for the thread while
    // holding it would never return.
    StopIndexThread();
    Mutex::AutoLock lock(m_Mutex);
    if (!GetCachingManager().CleanNamedCache(m_FolderName))
        return false;
    m_Entries.clear();
    m_UsedBytes = 0;
    return true;
}

void Cache::SetExpirationDelay(int32_t seconds)
{
    if (seconds > kMaximumExpirationDelay)
    {
        ErrorStringAt(FormatString("Cache expiration may not be higher then %d", kMaximumExpirationDelay),
                      kCachingManagerFile, __LINE__);
        seconds = kMaximumExpirationDelay;
    }
    m_ExpirationDelay = seconds;
    Mutex::AutoLock lock(m_Mutex);
    // Expiration moves to now plus the new delay and is stored if the folder exists, so the next
    // Open finds it.
    WriteCacheInfo(true);
}

// A lower maximum deletes nothing by itself; the next ReserveSpace does the evicting.
void Cache::SetMaximumDiskSpace(int64_t bytes) { m_MaximumBytes = bytes; }

int64_t Cache::GetUsedBytes()
{
    Mutex::AutoLock lock(m_Mutex);
    return m_UsedBytes;
}

std::vector<Cache::Entry> Cache::GetEntries()
{
    Mutex::AutoLock lock(m_Mutex);
    std::vector<Entry> entries;
    for (const auto& entry : m_Entries)
        entries.push_back(entry.second);
    return entries;
}

CachingManager::CachingManager()
{
    OpenCache(kSharedCacheName, INT64_MAX);
    CleanTemporaryFolders();
    SetCachingEnabled(true);
}

void CachingManager::OpenCache(const std::string& name, int64_t maximumBytes)
{
    m_AllCaches.clear();
    m_AllCachesListed = false;
    // The old cache goes first, so its thread has ended before a new one may work on the same
    // folder.
    m_CurrentCache.reset();
    m_CurrentCache = std::make_unique<Cache>();
    m_CurrentCache->Open(name, maximumBytes);
}

bool CachingManager::CleanNamedCache(const std::string& name)
{
    const std::string folder = IsSafeCacheName(name) ? GetCacheFolder(name, false) : std::string();
    if (folder.empty() || IsFileOrDirectoryInUse(folder))
        return false;
    // Dropping the list ends the index threads of its caches, which could otherwise write into the
    // folder being deleted.
    m_AllCaches.clear();
    m_AllCachesListed = false;
    return DeletePath(folder);
}

const std::vector<std::unique_ptr<Cache>>& CachingManager::EnumerateCaches()
{
    if (m_AllCachesListed)
        return m_AllCaches;
    m_AllCachesListed = true;
    std::set<std::string> folders;
    GetDirectoryEntries(GetCachingRoot(), folders);
    for (const std::string& folder : folders)
    {
        const std::string name = GetLastPathNameComponent(folder);
        if (name == kTempFolderName || !IsDirectoryCreated(folder))
            continue;
        auto cache = std::make_unique<Cache>();
        // Open reads the expiration before it starts the thread, so it can be compared at once. An
        // expiration of 999 at time 1000 deletes the cache.
        if (cache->Open(name, INT64_MAX) && cache->GetExpirationTime() >= CacheTimeNow())
        {
            m_AllCaches.push_back(std::move(cache));
            continue;
        }
        // Its index thread writes the cache's info when it ends: it must end before the folder goes.
        cache.reset();
        DeletePath(folder);
    }
    return m_AllCaches;
}

std::string CachingManager::GetTempFolder()
{
    GUID guid;
    CreateGUID(guid);
    return GetCacheFolder(AppendPathName(kTempFolderName, GUIDToString(guid)), true);
}

std::string CachingManager::GetEntryFolder(const std::string& url, int version) const
{
    return m_CurrentCache->GetFolder(GetCacheKeyFolderName(url, version), false);
}

void CachingManager::CleanTemporaryFolders()
{
    std::set<std::string> folders;
    GetDirectoryEntries(GetCacheFolder(kTempFolderName, false), folders);
    for (const std::string& folder : folders)
    {
        const std::string lock = AppendPathName(folder, kLockFileName);
        if (!(IsFileCreated(lock) && IsFileOrDirectoryInUse(lock)))
            DeletePath(folder);
    }
}

bool CachingManager::IsVersionCached(const std::string& url, int version)
{
    CacheEntryInfo info;
    // Looks at the info only; the digests are checked when the entry is loaded, which can still
    // end as a miss.
    return ReadEntryInfo(GetEntryFolder(url, version), info);
}

bool CachingManager::MarkAsUsed(const std::string& url, int version)
{
    const std::string folder = GetEntryFolder(url, version);
    CacheEntryInfo info;
    if (!ReadEntryInfo(folder, info))
        return false;
    info.lastUsed = CacheTimeNow();
    WriteEntryInfo(folder, info);
    m_CurrentCache->UpdateTimestamp(folder, info.lastUsed);
    return true;
}

void CachingManager::SetNoBackupFlag(const std::string& url, int version)
{
    SetEntryNoBackupFlags(GetEntryFolder(url, version), true);
}

void CachingManager::ResetNoBackupFlag(const std::string& url, int version)
{
    SetEntryNoBackupFlags(GetEntryFolder(url, version), false);
}

CachingManager& GetCachingManager()
{
    if (s_CachingManager == nullptr)
        s_CachingManager = new CachingManager();
    return *s_CachingManager;
}

void ReleaseCachingManager()
{
    // Deleting null does nothing, so this may run without a manager; a later GetCachingManager
    // makes a new one.
    delete s_CachingManager;
    s_CachingManager = nullptr;
}
