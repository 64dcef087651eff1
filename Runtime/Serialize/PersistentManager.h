#pragma once
#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/BaseClasses/PersistentStore.h"
#include "Runtime/Serialize/Remapper.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Threads/Mutex.h"
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <google/dense_hash_map>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

// Progress of a level load: processed of total items, shown as processed × doneValue ÷ total.
struct LoadProgress
{
    float* progressOutput = nullptr;
    float doneValue = 1.0f;
    float totalItems = 0.0f;
    float processedItems = 0.0f;

    void ItemProcessed(float count = 1.0f);
};

// The single owner of every opened serialized file and the authority on which stored object has
// which instance ID. Files get an index from their path name (never reused) and are opened on
// first use; objects are read on demand on the main thread, or on the loading thread and then
// integrated on the main thread within a time budget, a batch at a time; a whole file that is not a
// scene integrates while it is read. m_Mutex guards the streams, the remapper and every file read; m_IntegrationMutex
// the integration list and the loading set, taken inside m_Mutex when both are needed (an entry's
// completion the reading thread publishes alone, so a read object costs one lock); the main thread
// only tries it when integrating.
class AwakeFromLoadQueue;

class PersistentManager : public PersistentStore
{
public:
    static constexpr size_t kCacheBlockSize = 262144;

    explicit PersistentManager(int cacheBlockCount);
    ~PersistentManager() override;

    void Lock() { m_Mutex.Lock(); }
    void Unlock() { m_Mutex.Unlock(); }

    // An empty real path removes the remapping. Path names compare ignoring ASCII case.
    void SetPathRemap(const std::string& pathName, const std::string& realPath);
    std::string RemapToRealPath(const std::string& pathName);

    bool IsStreamLoaded(const std::string& pathName);
    SerializedFile* GetSerializedFileForPath(const std::string& pathName);
    bool LoadStreamFromFile(const std::string& pathName, const std::string& filePath);
    bool LoadExternalStream(const std::string& pathName, const std::string& filePath, uint32_t options,
                            size_t readOffset);
    // The blocks stay alive and unchanged while the stream is open.
    bool LoadMemoryBlockStream(const std::string& pathName, uint8_t** blocks, size_t length, size_t readOffset);
    bool UnloadStream(const std::string& pathName);
    void UnloadUnusedStreams();
    bool IsExplicitlyLoadedPath(const std::string& pathName);

    int InstanceIDFromPathAndFileID(const std::string& pathName, LocalIdentifierInFileType localIdentifier);
    void ReserveInstanceIDRange();
    int LocalIdentifierToInstanceID(int fileID, int pathID) override;
    LocalSerializedObjectIdentifier InstanceIDToLocalIdentifier(int instanceID) override;

    // How references of the file being read resolve, kept for bytes of it decoded later (script fields
    // the loading thread cannot read): the file's table of file IDs and the range of instance IDs its
    // scene objects took, which is given up once the file is read.
    struct FileReferenceContext
    {
        int fileIndex = -1;
        int rangeStart = 0;
        int rangeEnd = 0;
        std::map<int, int> localToGlobal;
    };
    FileReferenceContext CaptureActiveFileContext();
    // While one lives, references read on its thread resolve in the context it was given.
    class FileReferenceScope
    {
    public:
        explicit FileReferenceScope(const FileReferenceContext& context);
        ~FileReferenceScope();
        FileReferenceScope(const FileReferenceScope&) = delete;
        FileReferenceScope& operator=(const FileReferenceScope&) = delete;

    private:
        const FileReferenceContext* m_Outer;
    };
    std::string GetPathNameOfInstanceID(int instanceID);
    int GetClassIDOfLocalID(const std::string& pathName, LocalIdentifierInFileType localIdentifier);
    bool IsObjectAvailable(int instanceID) override;
    void MakeObjectUnpersistent(int instanceID, int mode) override;
    void CollectLoadedInstanceIDs(const std::string& pathName, std::set<int>& instanceIDs);
    bool ForgetInstanceIDsOfPath(const std::string& pathName);

    // Main thread.
    Object* LoadObject(int instanceID) override;
    bool ReloadFromDisk(Object& object) override;
    void IntegrateThreadedObjects(float seconds);
    void IntegrateAllThreadedObjects();
    // Loading thread. 0 on success, 1 when the file cannot be opened. With count -1 every object
    // of the file is read; otherwise the given local identifiers, whose instance IDs are stored
    // into instanceIDs when it is not null.
    int LoadFileCompletelyThreaded(const std::string& pathName, const LocalIdentifierInFileType* localIdentifiers,
                                   int* instanceIDs, int count, bool scene, LoadProgress* progress);
    void LoadObjectsThreaded(const int* instanceIDs, int count, LoadProgress* progress);
    Object* ReadObject(int instanceID) override;
    Object* FindReadObject(int instanceID) override;
    // Allows integration and sleeps until the main thread has integrated every entry.
    void WaitForIntegration();
    bool HasPendingIntegration();

protected:
    // The file index of a path name, made when create is set; -1 when there is none.
    virtual int FindOrAddPath(const std::string& pathName, bool create) = 0;
    virtual std::string PathForIndex(int serializedFileIndex) const = 0;
    virtual FileIdentifier FileIdentifierForIndex(int serializedFileIndex) const = 0;

private:
    struct Stream
    {
        std::unique_ptr<SerializedFile> file;
        LocalIdentifierInFileType highestLocalIdentifier = 0;
    };
    struct IntegrationEntry
    {
        int instanceID; // 0 once taken
        Object* object;
        // Set, after the object, by the reading thread without m_IntegrationMutex.
        bool completed;
    };
    static bool IsCompleted(IntegrationEntry& entry)
    {
        return std::atomic_ref<bool>(entry.completed).load(std::memory_order_acquire);
    }
    struct CaseInsensitiveLess
    {
        bool operator()(const std::string& a, const std::string& b) const;
    };

    // The index's file, opened when it is not open yet. The caller holds m_Mutex, as every
    // object load does: the loads that follow references would otherwise take it once more each.
    SerializedFile* GetSerializedFile(int serializedFileIndex);
    // The open-able file holding the stored object of the ID; null when there is none.
    SerializedFile* FileOfInstanceID(int instanceID, SerializedObjectIdentifier& identifier);
    SerializedFile* AddStream(int serializedFileIndex, std::unique_ptr<SerializedFile> file);
    void CloseStream(int serializedFileIndex);
    void EnsureIndex(int serializedFileIndex);
    bool OpenExplicitStream(const std::string& pathName, std::unique_ptr<SerializedFile> file);
    // Reads one object on the loading thread into a new integration entry; with unlessLoading, not
    // when it is in the loading set. One lock of m_IntegrationMutex, unless the read fails.
    void ReadObjectThreaded(SerializedFile& file, LocalIdentifierInFileType localIdentifier, int instanceID,
                            bool persistent, bool unlessLoading);
    // The integration list's bookkeeping, under m_IntegrationMutex.
    bool IsLoadingNoLock(int instanceID) const;
    bool IsIntegrationListEmpty() const { return m_IntegrationHead == m_IntegrationList.size(); }
    size_t AppendIntegrationEntry(int instanceID);
    void RemoveIntegrationEntry(size_t slot);
    // Removes and gives the ID's entry when it is completed; pending tells whether it has one,
    // integrated whether the list is empty now.
    Object* TakeCompletedEntry(int instanceID, bool& pending, bool& integrated);
    // Moves up to limit completed entries off the front of the list into the queue, entering their
    // objects in the instance-ID map, so that none is awakened before the others of its batch are
    // found by ID; gives how many. Called with m_IntegrationMutex locked, which it unlocks.
    size_t TakeCompletedBatch(size_t limit, AwakeFromLoadQueue& queue);
    Object* IntegrateTakenObject(Object* object, bool integrated);
    bool TryLockIntegrationUntil(std::chrono::steady_clock::time_point deadline);
    // Wakes WaitForIntegration to look at the integration list again.
    void NotifyIntegrationWaiter();

    std::vector<Stream> m_Streams;
    std::vector<std::map<int, int>> m_GlobalToLocal;
    std::vector<std::map<int, int>> m_LocalToGlobal;
    Remapper m_Remapper;
    std::map<std::string, std::string, CaseInsensitiveLess> m_PathRemap;
    // While one lives, this thread reads an object of the file: its references resolve in that file,
    // not in the context of the read that reached it (a script field naming an object of another
    // file loads that object in the middle of its own file's context).
    class ActiveFileScope
    {
    public:
        ActiveFileScope(PersistentManager& manager, int fileIndex);
        ~ActiveFileScope();
        ActiveFileScope(const ActiveFileScope&) = delete;
        ActiveFileScope& operator=(const ActiveFileScope&) = delete;

    private:
        PersistentManager& m_Manager;
        const FileReferenceContext* m_Outer;
    };
    std::vector<int> m_ActiveFiles;
    int m_CacheBlockCount;
    std::set<std::string, CaseInsensitiveLess> m_ExplicitPaths;
    Mutex m_Mutex;
    Mutex m_IntegrationMutex;
    Mutex m_ExplicitPathsMutex;
    std::atomic<bool> m_AllowIntegration;
    // Set while a file is read with integration allowed: catching up with it is no stall.
    std::atomic<bool> m_ReadingWhileIntegrating;
    // Main-thread loads waiting for m_Mutex.
    std::atomic<int> m_MutexWaiters;
    std::mutex m_WaitMutex;
    std::condition_variable m_IntegrationDone;
    // In load order from m_IntegrationHead on; emptied whole once every entry is taken, so a load
    // allocates nothing per object.
    std::vector<IntegrationEntry> m_IntegrationList;
    // The entries of the batch being integrated, main thread only.
    std::vector<IntegrationEntry> m_TakenEntries;
    size_t m_IntegrationHead;
    // Instance ID to its entry's place in m_IntegrationList.
    // In the engine's heap, whose freed large blocks keep their pages: sized afresh for every
    // load, a table from the system's allocator came as new pages to fault in each time.
    google::dense_hash_map<int, size_t, std::hash<int>, std::equal_to<int>,
                           STLAllocator<std::pair<const int, size_t>, kMemSerialization>>
        m_IntegrationIndex;
    // The size of m_IntegrationIndex, stored under m_IntegrationMutex whenever it changes: a main-thread
    // load that finds it 0 needs no lock to learn that no entry is its object's.
    std::atomic<size_t> m_PendingEntryCount;
    std::set<int> m_LoadingSet;
};

// Files are known by path name; path names differing only in case share one index.
class PathNamePersistentManager final : public PersistentManager
{
public:
    explicit PathNamePersistentManager(int cacheBlockCount) : PersistentManager(cacheBlockCount) {}

protected:
    int FindOrAddPath(const std::string& pathName, bool create) override;
    std::string PathForIndex(int serializedFileIndex) const override;
    FileIdentifier FileIdentifierForIndex(int serializedFileIndex) const override;

private:
    std::map<std::string, int> m_LowerCasePathToIndex;
    std::vector<std::string> m_IndexToPath;
};

// The process's manager; null before one is made and after it is destroyed.
PersistentManager* GetPersistentManagerPtr();
PersistentManager& GetPersistentManager();
