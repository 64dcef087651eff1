#pragma once
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Threads/Thread.h"
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The cache of downloaded asset bundles: under the caching root, one folder per cache ("Shared" is
// the one in use), in it one folder per URL and version whose name is the SHA-1 of the URL without
// its query and the version, holding the bundle's files and an "__info" file that lists them with
// their SHA-256 digests and the entry's last use. Downloads are written into "Temp" folders first.
// Folder names never come from downloaded text: only names that pass IsSafeCacheName are used.

// Seconds since 1970.
int32_t CacheTimeNow();

// A single folder or file name: not empty, not "." or "..", without '/', '\\' or NUL.
bool IsSafeCacheName(std::string_view name);

// The user's library folder joined with "ZiruzCache"; empty when the platform gives none.
std::string GetCachingRoot();
// root / relative; with create it is made with its missing parents, and empty text when that fails.
std::string GetCacheFolder(const std::string& relative, bool create);
// The entry folder name of a URL and version: the SHA-1 of the URL without its user information, up
// to its query or fragment, with "@version" when the version is not 0, as 40 hexadecimal characters.
std::string GetCacheKeyFolderName(const std::string& url, int version);

// What an entry's "__info" file says. Its lines: "-1", the last use, the number of files N, N file
// names, then their N SHA-256 digests.
struct CacheEntryInfo
{
    int32_t lastUsed = 0;
    std::vector<std::string> files;
    std::vector<std::string> digests;
};
// False when the file is missing or not valid (too few lines, no file, a name that is not safe,
// a digest that is not 64 hexadecimal characters). The time is set as soon as its line is read.
bool ReadEntryInfo(const std::string& folder, CacheEntryInfo& info);
// Bytes written, 0 on failure.
int64_t WriteEntryInfo(const std::string& folder, const CacheEntryInfo& info);

// One cache folder and its index of entries, built by a thread of its own when the cache opens.
// The index and the used bytes change only under the cache's mutex; any thread may call.
class Cache
{
public:
    static constexpr int32_t kMaximumExpirationDelay = 12960000; // 150 days

    struct Entry
    {
        std::string path;
        int64_t size;
    };

    Cache() = default;
    ~Cache();
    Cache(const Cache&) = delete;
    Cache& operator=(const Cache&) = delete;

    // Starts building the index; false when the name is not safe.
    bool Open(const std::string& name, int64_t maximumBytes);
    // The cache's folder / relative, as GetCacheFolder.
    std::string GetFolder(const std::string& relative, bool create) const;

    // Indexes an entry folder, replacing an entry of the same path; an entry found expired is
    // deleted instead.
    void AddEntry(const std::string& folder, int64_t size);
    // Evicts the least recently used entries that are not in use until the bytes fit.
    bool ReserveSpace(int64_t bytes);
    void UpdateTimestamp(const std::string& folder, int32_t time);
    void WriteCacheInfo(bool updateExpiration);
    bool CleanCache();
    void SetExpirationDelay(int32_t seconds);
    void SetMaximumDiskSpace(int64_t bytes);

    const std::string& GetName() const { return m_FolderName; }
    int32_t GetExpirationTime() const { return m_ExpirationTime; }
    int32_t GetExpirationDelay() const { return m_ExpirationDelay; }
    int64_t GetUsedBytes();
    int64_t GetMaximumBytes() const { return m_MaximumBytes; }
    // The maximum less the used bytes; negative after the maximum was lowered below them.
    int64_t GetFreeBytes() { return m_MaximumBytes - GetUsedBytes(); }
    bool IsReady() const { return m_Ready.load(std::memory_order_acquire); }
    // Waits until the index is built. Main thread.
    void WaitUntilReady();
    // The indexed entries, least recently used first.
    std::vector<Entry> GetEntries();

private:
    static void* IndexThreadEntry(void* self);
    void BuildIndex();
    void StopIndexThread();
    void EraseEntryNoLock(std::multimap<int32_t, Entry>::iterator entry);

    std::string m_FolderName;
    // The settings are read by the index and download threads while the main thread may set them.
    std::atomic<int32_t> m_ExpirationTime { INT32_MAX };
    int64_t m_UsedBytes = 0;
    std::atomic<int64_t> m_MaximumBytes { 0 };
    std::atomic<int32_t> m_ExpirationDelay { kMaximumExpirationDelay };
    std::atomic<bool> m_Ready { false };
    // By last use, oldest first; equal times keep their insertion order.
    std::multimap<int32_t, Entry> m_Entries;
    Thread m_IndexThread;
    Mutex m_Mutex;
};

// The process's caches: the current one, the listing of all of them, the temporary folders, and
// the questions scripts ask about an URL and version. Main thread, except where Cache says.
class CachingManager
{
public:
    CachingManager();
    CachingManager(const CachingManager&) = delete;
    CachingManager& operator=(const CachingManager&) = delete;

    Cache& GetCurrentCache() { return *m_CurrentCache; }
    void OpenCache(const std::string& name, int64_t maximumBytes);
    // False when the name is not safe or something in the folder is in use.
    bool CleanNamedCache(const std::string& name);
    // Every cache folder under the root but "Temp"; expired ones are deleted instead.
    const std::vector<std::unique_ptr<Cache>>& EnumerateCaches();
    // root / "Temp" / a new GUID, created; empty on failure.
    std::string GetTempFolder();
    // The entry folder of an URL and version in the current cache (not created).
    std::string GetEntryFolder(const std::string& url, int version) const;

    bool IsVersionCached(const std::string& url, int version);
    bool MarkAsUsed(const std::string& url, int version);
    // Marks the entry's files to be left out of (or taken into) backups.
    void SetNoBackupFlag(const std::string& url, int version);
    void ResetNoBackupFlag(const std::string& url, int version);

    // False when the platform has no folder for the cache.
    bool GetCachingEnabled() const { return m_CachingEnabled; }
    void SetCachingEnabled(bool enabled) { m_CachingEnabled = enabled && !GetCachingRoot().empty(); }

private:
    void CleanTemporaryFolders();

    std::unique_ptr<Cache> m_CurrentCache;
    bool m_CachingEnabled = false;
    std::vector<std::unique_ptr<Cache>> m_AllCaches;
    bool m_AllCachesListed = false;
};

// Made on first use, on the main thread (a download into the cache starts there): opens "Shared"
// without a space limit and removes stale temporary folders.
CachingManager& GetCachingManager();
// Drops the manager at shut-down, once nothing reads the cache; the next use makes a new one.
void ReleaseCachingManager();

// Sets or removes the backup-exclusion attribute of a file; false when the file system refuses.
bool SetFileNoBackupFlag(const std::string& path, bool excluded);
