#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/BaseClasses/InstanceIDMap.h"
#include "Runtime/Serialize/AwakeFromLoadQueue.h"
#include "Runtime/Serialize/TransferFlags.h"
#include "Runtime/Utilities/ApplicationFolders.h"
#include "Runtime/Utilities/Console.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/Word.h"
#include <algorithm>
#include <chrono>
#include <thread>

namespace
{
    const char kPersistentManagerFile[] = "Runtime/Serialize/PersistentManager";
    const char kBuiltinResourcesPath[] = "library/ziruz default resources";
    // Entries integrated between two looks at the clock: small enough that a batch overruns a
    // frame's budget by little, large enough that a game object's components are mostly in it.
    const size_t kIntegrationBatch = 128;
    // How many IDs ahead a loop over the instance-ID map prefetches their buckets.
    const size_t kPrefetchDistance = 4;
    // The same for the objects of a taken batch, which are fetched from the loading thread's core.
    const size_t kTakenPrefetchDistance = 8;
    // Never instance IDs of stored objects, which are positive.
    const int kNoEntryKey = -1;
    const int kTakenEntryKey = -3;
    PersistentManager* g_PersistentManager = nullptr;

    // IDs whose residency is checked under one registry lock: few enough that objects made
    // elsewhere wait little, and the buckets of later IDs load meanwhile.
    const size_t kResidencyRun = 256;

    // Clears to 0 the IDs of [start, end) whose objects are resident, a run at a time.
    void ClearResidentIDs(std::vector<int>& instanceIDs, size_t start, size_t end)
    {
        InstanceIDMap* map = Object::GetInstanceIDMap();
        for (; start < end; start += kResidencyRun)
        {
            const size_t runEnd = std::min(start + kResidencyRun, end);
            Object::LockObjectCreation();
            for (size_t i = start; i < runEnd; ++i)
            {
                if (map != nullptr && i + kPrefetchDistance < end)
                    map->Prefetch(instanceIDs[i + kPrefetchDistance]);
                if (FindLoadedObjectByInstanceID(instanceIDs[i]) != nullptr)
                    instanceIDs[i] = 0;
            }
            Object::UnlockObjectCreation();
        }
    }

    uint32_t OptionsForPath(const std::string& pathName)
    {
        return StrICmp(pathName.c_str(), kBuiltinResourcesPath) == 0 ? uint32_t(kTransferBuiltinResources) : 0u;
    }
}

void LoadProgress::ItemProcessed(float count)
{
    processedItems = std::min(processedItems + count, totalItems);
    if (progressOutput != nullptr)
        *progressOutput = totalItems == 0.0f ? 1.0f : processedItems * doneValue / totalItems;
}

bool PersistentManager::CaseInsensitiveLess::operator()(const std::string& a, const std::string& b) const
{
    return StrICmp(a.c_str(), b.c_str()) < 0;
}

PersistentManager* GetPersistentManagerPtr() { return g_PersistentManager; }

PersistentManager& GetPersistentManager() { return *g_PersistentManager; }

PersistentManager::PersistentManager(int cacheBlockCount)
    : m_CacheBlockCount(cacheBlockCount), m_IntegrationMutex(Mutex::kSpinsFirst), m_AllowIntegration(false),
      m_ReadingWhileIntegrating(false), m_MutexWaiters(0), m_IntegrationHead(0), m_PendingEntryCount(0)
{
    m_IntegrationIndex.set_empty_key(kNoEntryKey);
    m_IntegrationIndex.set_deleted_key(kTakenEntryKey);
    // The main thread keeps the index nearly empty while the loading thread fills it: shrinking on
    // an insertion after an erase, the table would be rebuilt smaller and larger again all through
    // a load. It is sized when a load starts and cleared when the list empties instead.
    m_IntegrationIndex.min_load_factor(0.0f);
    g_PersistentManager = this;
    SetPersistentStore(this);
}

PersistentManager::~PersistentManager()
{
    Mutex::AutoLock lock(m_Mutex);
    m_Streams.clear();
    SetPersistentStore(nullptr);
    g_PersistentManager = nullptr;
}

void PersistentManager::SetPathRemap(const std::string& pathName, const std::string& realPath)
{
    Mutex::AutoLock lock(m_Mutex);
    if (realPath.empty())
        m_PathRemap.erase(pathName);
    else
        m_PathRemap[pathName] = realPath;
}

std::string PersistentManager::RemapToRealPath(const std::string& pathName)
{
    Mutex::AutoLock lock(m_Mutex);
    auto found = m_PathRemap.find(pathName);
    if (found != m_PathRemap.end())
        return found->second;
    if (!pathName.empty() && pathName[0] == '/')
        return pathName;
    return AppendPathName(GetDataPath(), pathName);
}

void PersistentManager::EnsureIndex(int serializedFileIndex)
{
    if (size_t(serializedFileIndex) >= m_Streams.size())
    {
        m_Streams.resize(size_t(serializedFileIndex) + 1);
        m_GlobalToLocal.resize(m_Streams.size());
        m_LocalToGlobal.resize(m_Streams.size());
    }
}

SerializedFile* PersistentManager::AddStream(int serializedFileIndex, std::unique_ptr<SerializedFile> file)
{
    EnsureIndex(serializedFileIndex);
    CloseStream(serializedFileIndex);
    const std::vector<FileIdentifier>& externals = file->GetExternalRefs();
    for (size_t k = 0; k < externals.size(); ++k)
    {
        int global = FindOrAddPath(externals[k].pathName, true);
        EnsureIndex(global);
        m_GlobalToLocal[serializedFileIndex][global] = int(k + 1);
        m_LocalToGlobal[serializedFileIndex][int(k + 1)] = global;
    }
    m_GlobalToLocal[serializedFileIndex][serializedFileIndex] = 0;
    m_LocalToGlobal[serializedFileIndex][0] = serializedFileIndex;
    Stream& stream = m_Streams[serializedFileIndex];
    stream.highestLocalIdentifier = file->GetHighestLocalIdentifier();
    // Objects read on demand enter the instance-ID map one by one: room for the file's objects now,
    // so the map neither doubles over and over nor first shrinks from the last unload. The room
    // costs about what the file's object table already holds.
    Object::ReserveInstanceIDMap(file->GetObjects().size());
    stream.file = std::move(file);
    return stream.file.get();
}

void PersistentManager::CloseStream(int serializedFileIndex)
{
    if (size_t(serializedFileIndex) >= m_Streams.size())
        return;
    m_Streams[serializedFileIndex].file.reset();
    m_GlobalToLocal[serializedFileIndex].clear();
    m_LocalToGlobal[serializedFileIndex].clear();
}

SerializedFile* PersistentManager::FileOfInstanceID(int instanceID, SerializedObjectIdentifier& identifier)
{
    return m_Remapper.InstanceIDToIdentifier(instanceID, identifier) ? GetSerializedFile(identifier.serializedFileIndex)
                                                                     : nullptr;
}

SerializedFile* PersistentManager::GetSerializedFile(int serializedFileIndex)
{
    if (serializedFileIndex < 0)
        return nullptr;
    if (size_t(serializedFileIndex) < m_Streams.size())
        if (SerializedFile* open = m_Streams[serializedFileIndex].file.get())
            return open;
    EnsureIndex(serializedFileIndex);
    std::string pathName = PathForIndex(serializedFileIndex);
    if (pathName.empty())
        return nullptr;
    std::string realPath = RemapToRealPath(pathName);
    if (!IsFileCreated(realPath))
        return nullptr;
    std::unique_ptr<ResourceImage> images[kResourceImageKindCount];
    for (int kind = 0; kind < kResourceImageKindCount; ++kind)
    {
        std::string imagePath = realPath + "." + GetResourceImageSuffix(ResourceImageKind(kind));
        if (IsFileCreated(imagePath))
            images[kind] = std::make_unique<ResourceImage>(imagePath, kind == kResourceImageStreamed);
    }
    auto file = std::make_unique<SerializedFile>();
    if (!file->InitializeRead(realPath, images, kCacheBlockSize, size_t(m_CacheBlockCount), OptionsForPath(pathName),
                              0))
        return nullptr;
    return AddStream(serializedFileIndex, std::move(file));
}

bool PersistentManager::IsStreamLoaded(const std::string& pathName)
{
    Mutex::AutoLock lock(m_Mutex);
    int index = FindOrAddPath(pathName, false);
    return index >= 0 && size_t(index) < m_Streams.size() && m_Streams[index].file != nullptr;
}

SerializedFile* PersistentManager::GetSerializedFileForPath(const std::string& pathName)
{
    Mutex::AutoLock lock(m_Mutex);
    return GetSerializedFile(FindOrAddPath(pathName, true));
}

bool PersistentManager::OpenExplicitStream(const std::string& pathName, std::unique_ptr<SerializedFile> file)
{
    file->SetLoadedExplicitly(true);
    // The file that was open for the path, if any, is closed, not leaked.
    AddStream(FindOrAddPath(pathName, true), std::move(file));
    Mutex::AutoLock lock(m_ExplicitPathsMutex);
    m_ExplicitPaths.insert(pathName);
    return true;
}

bool PersistentManager::LoadStreamFromFile(const std::string& pathName, const std::string& filePath)
{
    Mutex::AutoLock lock(m_Mutex);
    if (!IsFileCreated(filePath))
        return false;
    if (IsStreamLoaded(pathName))
        ErrorStringAt("Tryng to load a stream which is already loaded.", kPersistentManagerFile, __LINE__);
    auto file = std::make_unique<SerializedFile>();
    if (!file->InitializeRead(filePath, nullptr, kCacheBlockSize, size_t(m_CacheBlockCount), kTransferGameData, 0))
        return false;
    return OpenExplicitStream(pathName, std::move(file));
}

bool PersistentManager::LoadExternalStream(const std::string& pathName, const std::string& filePath, uint32_t options,
                                           size_t readOffset)
{
    Mutex::AutoLock lock(m_Mutex);
    if (IsStreamLoaded(pathName) || !IsFileCreated(filePath))
        return false;
    auto file = std::make_unique<SerializedFile>();
    if (!file->InitializeRead(filePath, nullptr, kCacheBlockSize, size_t(m_CacheBlockCount), options, readOffset))
        return false;
    return OpenExplicitStream(pathName, std::move(file));
}

bool PersistentManager::LoadMemoryBlockStream(const std::string& pathName, uint8_t** blocks, size_t length,
                                              size_t readOffset)
{
    Mutex::AutoLock lock(m_Mutex);
    auto file = std::make_unique<SerializedFile>();
    if (!file->InitializeReadFromMemory(blocks, length, readOffset, kTransferGameData | OptionsForPath(pathName)))
        return false;
    return OpenExplicitStream(pathName, std::move(file));
}

bool PersistentManager::UnloadStream(const std::string& pathName)
{
    Mutex::AutoLock lock(m_Mutex);
    int index = FindOrAddPath(pathName, false);
    if (index < 0)
        return false;
    CloseStream(index);
    Mutex::AutoLock explicitLock(m_ExplicitPathsMutex);
    m_ExplicitPaths.erase(pathName);
    return true;
}

void PersistentManager::UnloadUnusedStreams()
{
    Mutex::AutoLock lock(m_Mutex);
    int closed = 0, open = 0;
    for (size_t index = 0; index < m_Streams.size(); ++index)
    {
        SerializedFile* file = m_Streams[index].file.get();
        if (file == nullptr)
            continue;
        if (file->IsLoadedFromMemory() || file->IsLoadedExplicitly())
            ++open;
        else
        {
            CloseStream(int(index));
            ++closed;
        }
    }
    PrintConsole(
        "Unloading %d Unused Serialized files (Serialized files now loaded: %d / Dirty serialized files: %d)\n", closed,
        open, 0);
}

bool PersistentManager::IsExplicitlyLoadedPath(const std::string& pathName)
{
    Mutex::AutoLock lock(m_ExplicitPathsMutex);
    return m_ExplicitPaths.count(pathName) != 0;
}

int PersistentManager::InstanceIDFromPathAndFileID(const std::string& pathName,
                                                   LocalIdentifierInFileType localIdentifier)
{
    Mutex::AutoLock lock(m_Mutex);
    return m_Remapper.GetOrCreateInstanceID({ FindOrAddPath(pathName, true), localIdentifier });
}

void PersistentManager::ReserveInstanceIDRange()
{
    Mutex::AutoLock lock(m_Mutex);
    m_Remapper.ReserveInstanceIDRange();
    Object::ReserveRuntimeInstanceIDs();
}

namespace
{
    thread_local const PersistentManager::FileReferenceContext* t_FileReferenceContext = nullptr;
}

PersistentManager::FileReferenceScope::FileReferenceScope(const FileReferenceContext& context)
    : m_Outer(t_FileReferenceContext)
{
    t_FileReferenceContext = &context;
}

PersistentManager::FileReferenceScope::~FileReferenceScope() { t_FileReferenceContext = m_Outer; }

PersistentManager::ActiveFileScope::ActiveFileScope(PersistentManager& manager, int fileIndex)
    : m_Manager(manager), m_Outer(t_FileReferenceContext)
{
    m_Manager.m_ActiveFiles.push_back(fileIndex);
    t_FileReferenceContext = nullptr;
}

PersistentManager::ActiveFileScope::~ActiveFileScope()
{
    t_FileReferenceContext = m_Outer;
    m_Manager.m_ActiveFiles.pop_back();
}

PersistentManager::FileReferenceContext PersistentManager::CaptureActiveFileContext()
{
    Mutex::AutoLock lock(m_Mutex);
    FileReferenceContext context;
    if (m_ActiveFiles.empty())
        return context;
    context.fileIndex = m_ActiveFiles.back();
    context.localToGlobal = m_LocalToGlobal[context.fileIndex];
    if (m_Remapper.GetPreallocatedFileIndex() == context.fileIndex)
    {
        context.rangeStart = m_Remapper.GetPreallocatedRangeStart();
        context.rangeEnd = m_Remapper.GetPreallocatedRangeEnd();
    }
    return context;
}

int PersistentManager::LocalIdentifierToInstanceID(int fileID, int pathID)
{
    Mutex::AutoLock lock(m_Mutex);
    if (const FileReferenceContext* context = t_FileReferenceContext)
    {
        auto global = context->localToGlobal.find(fileID);
        if (pathID == 0 || global == context->localToGlobal.end())
            return 0;
        if (global->second == context->fileIndex && context->rangeEnd > context->rangeStart && pathID > 0 &&
            pathID <= (context->rangeEnd - context->rangeStart) / 2)
            return context->rangeStart + 2 * pathID;
        return m_Remapper.GetOrCreateInstanceID({ global->second, pathID });
    }
    if (pathID == 0 || m_ActiveFiles.empty())
        return 0;
    // File ID 0 is the file being read, as most references are.
    if (fileID == 0)
        return m_Remapper.GetOrCreateInstanceID({ m_ActiveFiles.back(), pathID });
    const std::map<int, int>& localToGlobal = m_LocalToGlobal[m_ActiveFiles.back()];
    auto global = localToGlobal.find(fileID);
    if (global == localToGlobal.end())
        return 0;
    return m_Remapper.GetOrCreateInstanceID({ global->second, pathID });
}

LocalSerializedObjectIdentifier PersistentManager::InstanceIDToLocalIdentifier(int instanceID)
{
    Mutex::AutoLock lock(m_Mutex);
    SerializedObjectIdentifier identifier;
    if (instanceID == 0 || m_ActiveFiles.empty() || !m_Remapper.InstanceIDToIdentifier(instanceID, identifier))
        return {};
    const int active = m_ActiveFiles.back();
    auto local = m_GlobalToLocal[active].find(identifier.serializedFileIndex);
    if (local != m_GlobalToLocal[active].end())
        return { local->second, identifier.localIdentifierInFile };
    SerializedFile* file = m_Streams[active].file.get();
    if (file == nullptr)
        return {};
    file->AddExternalReference(FileIdentifierForIndex(identifier.serializedFileIndex));
    const int fileID = int(file->GetExternalRefs().size());
    m_GlobalToLocal[active][identifier.serializedFileIndex] = fileID;
    m_LocalToGlobal[active][fileID] = identifier.serializedFileIndex;
    return { fileID, identifier.localIdentifierInFile };
}

std::string PersistentManager::GetPathNameOfInstanceID(int instanceID)
{
    Mutex::AutoLock lock(m_Mutex);
    SerializedObjectIdentifier identifier;
    return m_Remapper.InstanceIDToIdentifier(instanceID, identifier) ? PathForIndex(identifier.serializedFileIndex)
                                                                     : std::string();
}

int PersistentManager::GetClassIDOfLocalID(const std::string& pathName, LocalIdentifierInFileType localIdentifier)
{
    Mutex::AutoLock lock(m_Mutex);
    SerializedFile* file = GetSerializedFile(FindOrAddPath(pathName, true));
    return file != nullptr && file->IsAvailable(localIdentifier) ? file->GetClassID(localIdentifier) : -1;
}

bool PersistentManager::IsObjectAvailable(int instanceID)
{
    Mutex::AutoLock lock(m_Mutex);
    {
        Mutex::AutoLock integrationLock(m_IntegrationMutex);
        if (IsLoadingNoLock(instanceID))
            return true;
    }
    SerializedObjectIdentifier identifier;
    SerializedFile* file = FileOfInstanceID(instanceID, identifier);
    if (file == nullptr || !file->IsAvailable(identifier.localIdentifierInFile))
        return false;
    const ClassInfo* info = Object::FindClassInfo(file->GetClassID(identifier.localIdentifierInFile));
    return info != nullptr && !info->isAbstract;
}

void PersistentManager::MakeObjectUnpersistent(int instanceID, int mode)
{
    Mutex::AutoLock lock(m_Mutex);
    Object* resident = FindLoadedObjectByInstanceIDLocked(instanceID);
    if (resident != nullptr && !resident->IsPersistent())
        return;
    SerializedObjectIdentifier identifier;
    if ((mode == 1 || mode == 2) && m_Remapper.InstanceIDToIdentifier(instanceID, identifier) &&
        size_t(identifier.serializedFileIndex) < m_Streams.size())
        if (SerializedFile* file = m_Streams[identifier.serializedFileIndex].file.get())
            file->MarkDestroyed(identifier.localIdentifierInFile);
    m_Remapper.RemoveInstanceID(instanceID);
    if (resident != nullptr)
        resident->SetIsPersistent(false);
}

void PersistentManager::CollectLoadedInstanceIDs(const std::string& pathName, std::set<int>& instanceIDs)
{
    Mutex::AutoLock lock(m_Mutex);
    int index = FindOrAddPath(pathName, false);
    if (index >= 0)
        m_Remapper.CollectLoadedObjects(index, instanceIDs);
}

bool PersistentManager::ForgetInstanceIDsOfPath(const std::string& pathName)
{
    Mutex::AutoLock lock(m_Mutex);
    int index = FindOrAddPath(pathName, false);
    if (index < 0)
        return false;
    std::vector<int> removed;
    m_Remapper.RemoveFile(index, removed);
    return true;
}

void PersistentManager::NotifyIntegrationWaiter()
{
    // The waiter allows integration before it looks at the list, so when integration is not
    // allowed nobody waits. Taking its mutex orders this after its last look.
    if (!m_AllowIntegration)
        return;
    {
        std::lock_guard<std::mutex> guard(m_WaitMutex);
    }
    m_IntegrationDone.notify_all();
}

size_t PersistentManager::AppendIntegrationEntry(int instanceID)
{
    const size_t slot = m_IntegrationList.size();
    m_IntegrationList.push_back(IntegrationEntry { instanceID, nullptr, false });
    m_IntegrationIndex[instanceID] = slot;
    m_PendingEntryCount.store(m_IntegrationIndex.size(), std::memory_order_relaxed);
    return slot;
}

void PersistentManager::RemoveIntegrationEntry(size_t slot)
{
    m_IntegrationIndex.erase(m_IntegrationList[slot].instanceID);
    m_PendingEntryCount.store(m_IntegrationIndex.size(), std::memory_order_relaxed);
    m_IntegrationList[slot].instanceID = 0;
    while (!IsIntegrationListEmpty() && m_IntegrationList[m_IntegrationHead].instanceID == 0)
        ++m_IntegrationHead;
    if (IsIntegrationListEmpty())
    {
        m_IntegrationList.clear();
        m_IntegrationHead = 0;
        // The index never shrinks on its own (see the constructor): an empty list starts it afresh,
        // so it stays the size of what is pending, not of everything that ever was; but not while
        // a whole file is read, whose load sized it, and whose integration may catch up often.
        if (!m_ReadingWhileIntegrating)
            m_IntegrationIndex.clear();
    }
}

Object* PersistentManager::TakeCompletedEntry(int instanceID, bool& pending, bool& integrated)
{
    integrated = false;
    pending = false;
    // Entries are added only under m_Mutex: a caller holding it sees the count exactly, and one
    // that does not takes m_Mutex and asks again before it reads the object itself.
    if (m_PendingEntryCount.load(std::memory_order_relaxed) == 0)
        return nullptr;
    Mutex::AutoLock integrationLock(m_IntegrationMutex);
    auto entry = instanceID > 0 ? m_IntegrationIndex.find(instanceID) : m_IntegrationIndex.end();
    pending = entry != m_IntegrationIndex.end();
    if (!pending || !IsCompleted(m_IntegrationList[entry->second]))
        return nullptr;
    Object* object = m_IntegrationList[entry->second].object;
    RemoveIntegrationEntry(entry->second);
    integrated = IsIntegrationListEmpty();
    return object;
}

size_t PersistentManager::TakeCompletedBatch(size_t limit, AwakeFromLoadQueue& queue)
{
    // The objects leave the list under both locks but are looked at, and entered in the
    // instance-ID map, under the object-creation lock alone: each costs a cache miss or two, and
    // the loading thread, which takes the integration mutex for every object it reads, is not
    // kept waiting. Nobody finds an object by ID before the whole batch is entered.
    Object::LockObjectCreation();
    Object::ReserveDeferredInstanceIDMapRoomNoLock();
    m_TakenEntries.clear();
    for (; m_TakenEntries.size() < limit && !IsIntegrationListEmpty() &&
           IsCompleted(m_IntegrationList[m_IntegrationHead]);)
    {
        m_TakenEntries.push_back(m_IntegrationList[m_IntegrationHead]);
        RemoveIntegrationEntry(m_IntegrationHead);
    }
    m_IntegrationMutex.Unlock();
    InstanceIDMap* instanceIDs = Object::GetInstanceIDMap();
    for (size_t i = 0; i < m_TakenEntries.size(); ++i)
    {
        // The objects were just written by the loading thread's core: a later one and its bucket
        // load while this one is entered.
        if (i + kTakenPrefetchDistance < m_TakenEntries.size())
        {
            const IntegrationEntry& ahead = m_TakenEntries[i + kTakenPrefetchDistance];
            __builtin_prefetch(ahead.object);
            if (instanceIDs != nullptr)
                instanceIDs->Prefetch(ahead.instanceID);
        }
        Object::RegisterInstanceIDNoLock(m_TakenEntries[i].object);
        queue.Add(*m_TakenEntries[i].object);
    }
    Object::UnlockObjectCreation();
    return m_TakenEntries.size();
}

Object* PersistentManager::IntegrateTakenObject(Object* object, bool integrated)
{
    Object::LockObjectCreation();
    Object::ReserveDeferredInstanceIDMapRoomNoLock();
    Object::RegisterInstanceIDNoLock(object);
    Object::UnlockObjectCreation();
    object->AwakeAfterLoad(kAwakeDidLoadThreaded);
    if (integrated)
        NotifyIntegrationWaiter();
    return object;
}

Object* PersistentManager::LoadObject(int instanceID)
{
    // An object the loading thread has finished needs no file access: taking it without m_Mutex
    // keeps the main thread from waiting while the loading thread reads.
    bool pending, integrated;
    if (Object* object = TakeCompletedEntry(instanceID, pending, integrated))
        return IntegrateTakenObject(object, integrated);
    // The loading thread lets a waiting main thread in between two objects. A thread that holds
    // m_Mutex already, as every object loaded while another awakes does, or finds it free, need not
    // say it waits: the trial lock costs it no atomic operation or one, where the count costs two.
    if (!m_Mutex.TryLock())
    {
        ++m_MutexWaiters;
        m_Mutex.Lock();
        --m_MutexWaiters;
    }
    Mutex::AutoLock lock(m_Mutex, Mutex::AutoLock::Adopt());
    // Under m_Mutex no object is half read, unless this thread is reading it.
    if (Object* object = TakeCompletedEntry(instanceID, pending, integrated))
        return IntegrateTakenObject(object, integrated);
    if (pending)
    {
        ErrorStringAt("Internal thread activation error. Activating object that has not been fully thread loaded.",
                      kPersistentManagerFile, __LINE__);
        return nullptr;
    }

    SerializedObjectIdentifier identifier;
    SerializedFile* file = FileOfInstanceID(instanceID, identifier);
    if (file == nullptr)
        return nullptr;
    Object* object = nullptr;
    {
        ActiveFileScope active(*this, identifier.serializedFileIndex);
        file->ReadObject(identifier.localIdentifierInFile, instanceID, kCreateObjectDefault, true, nullptr, &object);
    }
    if (object != nullptr)
        object->AwakeAfterLoad(kAwakeDidLoadFromDisk);
    return object;
}

bool PersistentManager::ReloadFromDisk(Object& object)
{
    Mutex::AutoLock lock(m_Mutex);
    SerializedObjectIdentifier identifier;
    if (!m_Remapper.InstanceIDToIdentifier(object.GetInstanceID(), identifier))
    {
        ErrorStringAt("Trying to reload asset from disk that is not stored on disk", kPersistentManagerFile, __LINE__);
        return false;
    }
    SerializedFile* file = GetSerializedFile(identifier.serializedFileIndex);
    if (file == nullptr)
    {
        ErrorStringAt("Trying to reload asset but can't find object on disk", kPersistentManagerFile, __LINE__);
        return false;
    }
    Object* target = &object;
    {
        ActiveFileScope active(*this, identifier.serializedFileIndex);
        file->ReadObject(identifier.localIdentifierInFile, object.GetInstanceID(), kCreateObjectDefault, true, nullptr,
                         &target);
    }
    object.AwakeAfterLoad(kAwakeDidLoadFromDisk);
    return true;
}

bool PersistentManager::IsLoadingNoLock(int instanceID) const
{
    return instanceID > 0 && (m_IntegrationIndex.count(instanceID) != 0 || m_LoadingSet.count(instanceID) != 0);
}

void PersistentManager::ReadObjectThreaded(SerializedFile& file, LocalIdentifierInFileType localIdentifier,
                                           int instanceID, bool persistent, bool unlessLoading)
{
    size_t slot;
    {
        Mutex::AutoLock integrationLock(m_IntegrationMutex);
        if (unlessLoading && m_LoadingSet.count(instanceID) != 0)
            return;
        slot = AppendIntegrationEntry(instanceID);
    }
    Object* object = nullptr;
    file.ReadObject(localIdentifier, instanceID, kCreateObjectFromNonMainThread, persistent, nullptr, &object);
    if (object != nullptr)
        object->AwakeAfterThreadedLoad();
    // An uncompleted entry is never taken, and the list is never emptied while it holds one, so
    // the slot is still this entry's and no other thread touches its object.
    if (object == nullptr)
    {
        Mutex::AutoLock integrationLock(m_IntegrationMutex);
        RemoveIntegrationEntry(slot);
        return;
    }
    IntegrationEntry& entry = m_IntegrationList[slot];
    entry.object = object;
    std::atomic_ref<bool>(entry.completed).store(true, std::memory_order_release);
}

Object* PersistentManager::ReadObject(int instanceID)
{
    Mutex::AutoLock lock(m_Mutex);
    {
        Mutex::AutoLock integrationLock(m_IntegrationMutex);
        auto entry = instanceID > 0 ? m_IntegrationIndex.find(instanceID) : m_IntegrationIndex.end();
        if (entry != m_IntegrationIndex.end())
            return m_IntegrationList[entry->second].object;
    }
    SerializedObjectIdentifier identifier;
    SerializedFile* file = FileOfInstanceID(instanceID, identifier);
    if (file == nullptr)
        return nullptr;
    {
        Mutex::AutoLock integrationLock(m_IntegrationMutex);
        m_LoadingSet.insert(instanceID);
    }
    const bool persistent = !m_Remapper.IsPreallocatedInstanceID(instanceID);
    {
        ActiveFileScope active(*this, identifier.serializedFileIndex);
        ReadObjectThreaded(*file, identifier.localIdentifierInFile, instanceID, persistent, false);
    }
    Mutex::AutoLock integrationLock(m_IntegrationMutex);
    auto entry = m_IntegrationIndex.find(instanceID);
    return entry != m_IntegrationIndex.end() ? m_IntegrationList[entry->second].object : nullptr;
}

Object* PersistentManager::FindReadObject(int instanceID)
{
    Mutex::AutoLock integrationLock(m_IntegrationMutex);
    auto entry = instanceID > 0 ? m_IntegrationIndex.find(instanceID) : m_IntegrationIndex.end();
    // An entry still being read has no object to give yet.
    if (entry == m_IntegrationIndex.end() || !IsCompleted(m_IntegrationList[entry->second]))
        return nullptr;
    return m_IntegrationList[entry->second].object;
}

int PersistentManager::LoadFileCompletelyThreaded(const std::string& pathName,
                                                  const LocalIdentifierInFileType* localIdentifiers, int* instanceIDs,
                                                  int count, bool scene, LoadProgress* progress)
{
    Mutex::AutoLock lock(m_Mutex);
    const int index = FindOrAddPath(pathName, true);
    SerializedFile* file = GetSerializedFile(index);
    if (file == nullptr)
        return 1;
    std::vector<LocalIdentifierInFileType> ids;
    if (count == -1)
    {
        file->GetAllFileIDs(ids);
        if (progress != nullptr)
            progress->totalItems += float(ids.size());
    }
    else
        ids.assign(localIdentifiers, localIdentifiers + std::max(count, 0));

    // A scene's objects take one range of IDs; a range the file's identifiers would overflow is
    // refused, and the file is then loaded as any other.
    const bool ranged =
        scene && !ids.empty() && m_Remapper.SetPreallocatedRange(index, *std::max_element(ids.begin(), ids.end()));
    std::vector<int> objectIDs(ids.size());
    for (size_t i = 0; i < ids.size(); ++i)
        objectIDs[i] = m_Remapper.GetOrCreateInstanceID({ index, ids[i] });
    if (instanceIDs != nullptr)
        std::copy(objectIDs.begin(), objectIDs.end(), instanceIDs);
    if (!ranged)
    {
        Mutex::AutoLock integrationLock(m_IntegrationMutex);
        for (int& id : objectIDs)
            if (id > 0 && m_IntegrationIndex.count(id) != 0)
                id = 0;
        ClearResidentIDs(objectIDs, 0, objectIDs.size());
    }
    // Integration enters every object into the instance-ID map, and each passes the integration
    // list and its index on its way: one rebuild of each now instead of a doubling every so often,
    // or a shrink first when the last level has just been unloaded.
    const size_t toRead = objectIDs.size() - size_t(std::count(objectIDs.begin(), objectIDs.end(), 0));
    Object::ReserveInstanceIDMap(toRead);
    {
        Mutex::AutoLock integrationLock(m_IntegrationMutex);
        m_IntegrationList.reserve(m_IntegrationList.size() + toRead);
        m_IntegrationIndex.resize(m_IntegrationIndex.size() + toRead);
    }

    // A file loaded whole, not as a scene, integrates while it is read: the main thread may take
    // m_Mutex between two objects, and may itself read one it needs before the loop reaches it.
    const bool integrateWhileReading = !scene;
    const bool allowedBefore = m_AllowIntegration;
    if (integrateWhileReading)
    {
        m_ReadingWhileIntegrating = true;
        m_AllowIntegration = true;
    }
    // Only a main thread let in may have read objects of the file since they were cleared above:
    // after a let-in the IDs left are checked again, a run ahead of the reading at a time.
    size_t checkedUpTo = ids.size();
    for (size_t i = 0; i < ids.size(); ++i)
    {
        if (integrateWhileReading && m_MutexWaiters > 0)
        {
            m_Mutex.Unlock();
            // The mutex is not fair: without stepping aside, a waiting main thread could stay
            // locked out until the whole file is read.
            while (m_MutexWaiters > 0)
                std::this_thread::yield();
            m_Mutex.Lock();
            checkedUpTo = i;
            file = GetSerializedFile(index);
            if (file == nullptr)
                break;
        }
        if (i == checkedUpTo)
        {
            checkedUpTo = std::min(i + kResidencyRun, ids.size());
            ClearResidentIDs(objectIDs, i, checkedUpTo);
        }
        if (objectIDs[i] != 0)
        {
            ActiveFileScope active(*this, index);
            ReadObjectThreaded(*file, ids[i], objectIDs[i], !ranged, true);
        }
        if (progress != nullptr)
            progress->ItemProcessed();
    }
    if (integrateWhileReading)
    {
        m_AllowIntegration = allowedBefore;
        m_ReadingWhileIntegrating = false;
    }
    {
        Mutex::AutoLock integrationLock(m_IntegrationMutex);
        m_LoadingSet.clear();
    }
    if (ranged)
        m_Remapper.ClearPreallocatedRange();
    return 0;
}

void PersistentManager::LoadObjectsThreaded(const int* instanceIDs, int count, LoadProgress* progress)
{
    Mutex::AutoLock lock(m_Mutex);
    for (int i = 0; i < count; ++i)
    {
        const int instanceID = instanceIDs[i];
        bool skip = instanceID == 0 || FindLoadedObjectByInstanceIDLocked(instanceID) != nullptr;
        if (!skip)
        {
            Mutex::AutoLock integrationLock(m_IntegrationMutex);
            skip = IsLoadingNoLock(instanceID);
        }
        SerializedObjectIdentifier identifier;
        SerializedFile* file = skip ? nullptr : FileOfInstanceID(instanceID, identifier);
        if (file != nullptr)
        {
            ActiveFileScope active(*this, identifier.serializedFileIndex);
            ReadObjectThreaded(*file, identifier.localIdentifierInFile, instanceID, true, false);
        }
        if (progress != nullptr)
            progress->ItemProcessed();
    }
}

bool PersistentManager::HasPendingIntegration()
{
    Mutex::AutoLock integrationLock(m_IntegrationMutex);
    return !IsIntegrationListEmpty();
}

void PersistentManager::WaitForIntegration()
{
    m_AllowIntegration = true;
    {
        std::unique_lock<std::mutex> lock(m_WaitMutex);
        m_IntegrationDone.wait(lock, [this] { return !HasPendingIntegration(); });
    }
    m_AllowIntegration = false;
}

bool PersistentManager::TryLockIntegrationUntil(std::chrono::steady_clock::time_point deadline)
{
    // The loading thread holds the mutex only for moments: try again, never past the budget.
    while (!m_IntegrationMutex.TryLock())
    {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::yield();
    }
    return true;
}

void PersistentManager::IntegrateThreadedObjects(float seconds)
{
    if (!m_AllowIntegration)
        return;
    const auto deadline =
        std::chrono::steady_clock::now() +
        std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<float>(seconds));
    if (!TryLockIntegrationUntil(deadline))
        return;
    while (!IsIntegrationListEmpty() && m_AllowIntegration)
    {
        AwakeFromLoadQueue queue;
        // Read before the list: the loading thread completes its last entry before it stops
        // reading, so an unfinished entry seen after that is a stall, and one seen during the
        // reading is integration catching up with it.
        const bool reading = m_ReadingWhileIntegrating;
        if (TakeCompletedBatch(kIntegrationBatch, queue) == 0)
        {
            if (!reading)
                ErrorStringAt("Stalling Integration because ThreadAwake for object is not completed",
                              kPersistentManagerFile, __LINE__);
            m_IntegrationMutex.Lock();
            break;
        }
        queue.AwakeFromLoadSorted(kAwakeDidLoadThreaded);
        if (!TryLockIntegrationUntil(deadline))
            return;
        if (std::chrono::steady_clock::now() > deadline)
            break;
    }
    const bool integrated = IsIntegrationListEmpty();
    m_IntegrationMutex.Unlock();
    if (integrated)
        NotifyIntegrationWaiter();
}

void PersistentManager::IntegrateAllThreadedObjects()
{
    m_IntegrationMutex.Lock();
    AwakeFromLoadQueue queue;
    queue.Reserve(m_IntegrationList.size() - m_IntegrationHead);
    // An entry still being read stays, with everything after it, for a later pass.
    TakeCompletedBatch(SIZE_MAX, queue);
    queue.AwakeFromLoadSorted(kAwakeDidLoadThreaded);
    m_IntegrationMutex.Lock();
    const bool integrated = IsIntegrationListEmpty();
    m_IntegrationMutex.Unlock();
    if (integrated)
        NotifyIntegrationWaiter();
}

int PathNamePersistentManager::FindOrAddPath(const std::string& pathName, bool create)
{
    std::string lower = ToLower(pathName);
    auto found = m_LowerCasePathToIndex.find(lower);
    if (found != m_LowerCasePathToIndex.end())
        return found->second;
    if (!create)
        return -1;
    int index = int(m_IndexToPath.size());
    m_IndexToPath.push_back(pathName);
    m_LowerCasePathToIndex.emplace(lower, index);
    return index;
}

std::string PathNamePersistentManager::PathForIndex(int serializedFileIndex) const
{
    return serializedFileIndex >= 0 && size_t(serializedFileIndex) < m_IndexToPath.size()
               ? m_IndexToPath[serializedFileIndex]
               : std::string();
}

FileIdentifier PathNamePersistentManager::FileIdentifierForIndex(int serializedFileIndex) const
{
    FileIdentifier identifier;
    identifier.pathName = PathForIndex(serializedFileIndex);
    return identifier;
}
