#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/DynamicBitSet.h"
#include "Runtime/BaseClasses/InstanceIDMap.h"
#include "Runtime/BaseClasses/PersistentStore.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/Word.h"
#include <algorithm>
#include <atomic>
#include <cstring>
#include <map>

namespace
{
    const char* const kBaseObjectFile = "Runtime/BaseClasses/BaseObject";
    const int kRegistryErrorMode = kLogError | kLogFatal | kLogInternalError;
    const size_t kExpectedObjectCount = 131072;
    const int kFirstRuntimeInstanceID = -10;
    const int kReservedRuntimeInstanceIDs = -10000;
    const unsigned kInstanceIDPrefetchDistance = 8; // objects

    struct CStringLess
    {
        bool operator()(const char* a, const char* b) const { return std::strcmp(a, b) < 0; }
    };

    struct ClassCallbacks
    {
        ClassCallback* registerFn = nullptr;
        ClassCallback* initializeFn = nullptr;
        ClassCallback* cleanupFn = nullptr;
    };

    // Written at start-up on the main thread, read from any thread afterwards.
    struct ClassRegistry
    {
        std::map<int, ClassInfo> classes;
        std::vector<const ClassInfo*>
            classesByID; // the records of classes, by class ID: every object made looks one up
        std::map<const char*, int, CStringLess> names; // keys are the names held by the records
        std::vector<ClassCallbacks> callbacks;
        int maxClassID = 0;
        DynamicBitSet registeredClasses;
        DynamicBitSet derivation; // bit (base + derived * maxClassID)
    };

    ClassRegistry& Registry()
    {
        static ClassRegistry registry;
        return registry;
    }

    Mutex& RegistryMutex()
    {
        static Mutex mutex;
        return mutex;
    }

    InstanceIDMap* s_IDToPointer = nullptr;
    std::atomic<size_t> s_DeferredInstanceIDMapRoom { 0 };
    int s_RuntimeInstanceIDCounter = kFirstRuntimeInstanceID;
    int s_DisableImmediateDestruction = 0;
    PersistentStore* s_PersistentStore = nullptr;
    Object::ScriptingObjectRelease* s_ScriptingObjectRelease = nullptr;

    bool IsInTables(int classID) { return classID >= 0 && classID < Registry().maxClassID; }

    int InstanceIDOf(int instanceID) { return instanceID; }
    int InstanceIDOf(const Object* object) { return object->GetInstanceID(); }
}

PersistentStore* GetPersistentStore() { return s_PersistentStore; }

void SetPersistentStore(PersistentStore* store) { s_PersistentStore = store; }

IMPLEMENT_OBJECT_SERIALIZE(Object)

Object::Object(MemoryLabel memoryLabel, ObjectCreationMode)
    : m_InstanceID(0), m_IsPersistent(false), m_MemoryLabel(memoryLabel), m_HideFlags(0), m_CollectorMarks(0)
{
}

Object::~Object()
{
    s_DestructionCount.fetch_add(1, std::memory_order_relaxed);
    if (m_ScriptingObject != 0 && s_ScriptingObjectRelease != nullptr)
        s_ScriptingObjectRelease(*this);
    // An object whose ID was already taken never entered the map; it must not remove the owner.
    if (m_InstanceID != 0 && s_IDToPointer != nullptr && s_IDToPointer->Find(m_InstanceID) == this)
        s_IDToPointer->Erase(m_InstanceID);
    m_InstanceID = 0;
}

void Object::SetScriptingObjectRelease(ScriptingObjectRelease* release) { s_ScriptingObjectRelease = release; }

void Object::RegisterClass()
{
    RegisterClass(kClassID, -1, GetClassStringStatic(), int(sizeof(Object)), nullptr, true);
}

void RegisterMaximumClassID(int count) { Registry().maxClassID = count; }

void RegisterInitializeClassCallback(int classID, ClassCallback* registerFn, ClassCallback* initializeFn,
                                     ClassCallback* cleanupFn)
{
    if (classID < 0)
        return;
    std::vector<ClassCallbacks>& callbacks = Registry().callbacks;
    if (callbacks.size() < size_t(classID) + 1)
        callbacks.resize(size_t(classID) + 1);
    ClassCallbacks& entry = callbacks[classID];
    if (entry.registerFn || entry.initializeFn || entry.cleanupFn)
        LogStringToConsole(FormatString("ClassID: %d is already registered. ClassID's have to be unique", classID), 0,
                           kBaseObjectFile, __LINE__, kRegistryErrorMode);
    entry.registerFn = registerFn;
    entry.initializeFn = initializeFn;
    entry.cleanupFn = cleanupFn;
}

void Object::RegisterClass(int classID, int baseClassID, const std::string& name, int size, ObjectFactory* factory,
                           bool isAbstract)
{
    ClassRegistry& registry = Registry();
    if (registry.classes.count(classID))
        return;
    std::map<int, ClassInfo>::const_iterator base = registry.classes.find(baseClassID);
    ClassInfo& info = registry.classes[classID];
    info.base = base != registry.classes.end() ? &base->second : nullptr;
    info.factory = factory;
    info.classID = classID;
    info.name = name;
    info.size = size;
    info.isAbstract = isAbstract;
    registry.names[info.name.c_str()] = classID;
    if (classID >= 0)
    {
        if (registry.classesByID.size() <= size_t(classID))
            registry.classesByID.resize(size_t(classID) + 1, nullptr);
        registry.classesByID[size_t(classID)] = &info;
    }
}

void Object::InitializeAllClassTables()
{
    if (s_IDToPointer == nullptr)
        s_IDToPointer = new InstanceIDMap(kExpectedObjectCount, kMemBaseObject);

    ClassRegistry& registry = Registry();
    if (registry.callbacks.empty())
        return;
    for (const ClassCallbacks& entry : registry.callbacks)
        if (entry.registerFn)
            entry.registerFn();

    const int highest = registry.classes.empty() ? -1 : registry.classes.rbegin()->first;
    if (registry.maxClassID == 0)
        registry.maxClassID = highest + 1;
    else if (registry.maxClassID < highest + 1)
        LogStringToConsole("Predefined maximum classID is too low. Please change RegisterMaximumClassID in "
                           "RegisterAllClasses.cpp to the highest possible classID used in a player + 1.",
                           0, kBaseObjectFile, __LINE__, kRegistryErrorMode);

    const size_t max = size_t(registry.maxClassID);
    registry.derivation = DynamicBitSet();
    registry.derivation.resize(max * max, false);
    registry.registeredClasses = DynamicBitSet();
    registry.registeredClasses.resize(max, false);
    for (const auto& [classID, info] : registry.classes)
    {
        if (!IsInTables(classID))
            continue;
        registry.registeredClasses.set(size_t(classID));
        for (const ClassInfo* walk = &info; walk != nullptr; walk = walk->base)
            if (IsInTables(walk->classID))
                registry.derivation.set(size_t(walk->classID) + size_t(classID) * max);
    }
}

void Object::InitializeAllClasses()
{
    for (const ClassCallbacks& entry : Registry().callbacks)
        if (entry.initializeFn)
            entry.initializeFn();
}

void Object::CleanupAllClasses()
{
    ClassRegistry& registry = Registry();
    for (const ClassCallbacks& entry : registry.callbacks)
        if (entry.cleanupFn)
            entry.cleanupFn();
    registry.callbacks.clear();
    registry.callbacks.shrink_to_fit();
    delete s_IDToPointer;
    s_IDToPointer = nullptr;
}

const ClassInfo* Object::FindClassInfo(int classID)
{
    const std::vector<const ClassInfo*>& classes = Registry().classesByID;
    return classID >= 0 && size_t(classID) < classes.size() ? classes[size_t(classID)] : nullptr;
}

int Object::GetBaseClassID(int classID)
{
    const ClassInfo* info = FindClassInfo(classID);
    return info != nullptr && info->base != nullptr ? info->base->classID : 0;
}

int Object::StringToClassID(const char* name)
{
    if (name == nullptr)
        return -1;
    const auto& names = Registry().names;
    auto found = names.find(name);
    return found != names.end() ? found->second : -1;
}

std::string Object::ClassIDToString(int classID)
{
    const ClassInfo* info = FindClassInfo(classID);
    return info != nullptr ? info->name : std::string();
}

bool Object::IsDerivedFromClassID(int derivedClassID, int baseClassID)
{
    // One look at the registry's guard: every cast of a loaded object asks this.
    const ClassRegistry& registry = Registry();
    const size_t count = size_t(registry.maxClassID);
    if (size_t(derivedClassID) >= count || size_t(baseClassID) >= count)
        return false;
    return registry.derivation.test(size_t(baseClassID) + size_t(derivedClassID) * count);
}

int Object::GetMaxClassID() { return Registry().maxClassID; }

void Object::FindAllDerivedClasses(int classID, std::vector<int>& out, bool onlyNonAbstract)
{
    for (const auto& [id, info] : Registry().classes)
        if (IsDerivedFromClassID(id, classID) && !(onlyNonAbstract && info.isAbstract))
            out.push_back(id);
}

namespace
{
    // Appends what pick gives for each live object of the class, in bucket order, and sorts the
    // appended part by instance ID when asked; returns the count.
    template<class T, class Pick>
    size_t CollectDerivedObjects(int classID, std::vector<T>* out, bool sorted, Pick pick)
    {
        if (s_IDToPointer == nullptr)
            return 0;
        const size_t first = out ? out->size() : 0;
        size_t count = 0;
        for (const InstanceIDMap::Entry& entry : *s_IDToPointer)
        {
            if (!Object::IsDerivedFrom(*entry.second, classID))
                continue;
            ++count;
            if (out)
                out->push_back(pick(entry));
        }
        if (out && sorted)
            std::sort(out->begin() + first, out->end(),
                      [&](const T& a, const T& b) { return InstanceIDOf(a) < InstanceIDOf(b); });
        return count;
    }
}

size_t Object::FindAllDerivedObjects(int classID, std::vector<int>* outIDs, bool sorted)
{
    return CollectDerivedObjects(classID, outIDs, sorted, [](const InstanceIDMap::Entry& e) { return e.first; });
}

size_t Object::FindAllDerivedObjectPointers(int classID, std::vector<Object*>* outObjects, bool sorted)
{
    return CollectDerivedObjects(classID, outObjects, sorted, [](const InstanceIDMap::Entry& e) { return e.second; });
}

Object* Object::Produce(int classID, int instanceID, MemoryLabel memoryLabel, ObjectCreationMode mode)
{
    const ClassInfo* info = FindClassInfo(classID);
    if (info == nullptr || info->factory == nullptr)
        return nullptr;
    Object* object = info->factory(memoryLabel, mode);
    if (object == nullptr)
        return nullptr;
    if (instanceID != 0)
    {
        object->SetInstanceID(instanceID);
        if (mode == kCreateObjectDefault)
            RegisterInstanceID(object);
        else if (mode == kCreateObjectDefaultNoLock)
            RegisterInstanceIDNoLock(object);
    }
    else if (mode == kCreateObjectDefaultNoLock)
        AllocateAndAssignInstanceIDNoLock(object);
    else
        AllocateAndAssignInstanceID(object);
    return object;
}

void Object::AllocateAndAssignInstanceID(Object* object)
{
    Mutex::AutoLock lock(RegistryMutex());
    AllocateAndAssignInstanceIDNoLock(object);
}

void Object::AllocateAndAssignInstanceIDNoLock(Object* object)
{
    s_RuntimeInstanceIDCounter -= 2;
    object->SetInstanceID(s_RuntimeInstanceIDCounter);
    // The objects made next take the next identifiers. Fetching the bucket of one a few objects
    // ahead gives the fetch time to finish, page-table walk included, before its insertion.
    if (s_IDToPointer != nullptr)
        s_IDToPointer->Prefetch(int(unsigned(s_RuntimeInstanceIDCounter) - 2u * kInstanceIDPrefetchDistance));
    RegisterInstanceIDNoLock(object);
}

bool Object::RegisterInstanceID(Object* object)
{
    Mutex::AutoLock lock(RegistryMutex());
    return RegisterInstanceIDNoLock(object);
}

bool Object::RegisterInstanceIDNoLock(Object* object)
{
    return s_IDToPointer != nullptr && object->GetInstanceID() != 0 &&
           s_IDToPointer->Insert(object->GetInstanceID(), object);
}

void Object::ReserveRuntimeInstanceIDs()
{
    Mutex::AutoLock lock(RegistryMutex());
    if (s_RuntimeInstanceIDCounter > kReservedRuntimeInstanceIDs)
        s_RuntimeInstanceIDCounter = kReservedRuntimeInstanceIDs;
}

void Object::ReserveInstanceIDMap(size_t count)
{
    // The main thread looks objects up without the lock, so only it may rebuild the map: room asked
    // for on another thread waits for the main thread's next entry of loaded objects.
    if (!Thread::IsMainThread())
    {
        s_DeferredInstanceIDMapRoom.fetch_add(count, std::memory_order_relaxed);
        return;
    }
    Mutex::AutoLock lock(RegistryMutex());
    if (s_IDToPointer != nullptr)
        s_IDToPointer->Reserve(count);
}

void Object::ReserveDeferredInstanceIDMapRoomNoLock()
{
    const size_t count = s_DeferredInstanceIDMapRoom.exchange(0, std::memory_order_relaxed);
    if (count != 0 && s_IDToPointer != nullptr)
        s_IDToPointer->Reserve(count);
}

void Object::DestroyAndUnregister(Object* object)
{
    if (object == nullptr)
        return;
    if (object->IsPersistent() && s_PersistentStore != nullptr)
        s_PersistentStore->MakeObjectUnpersistent(object->GetInstanceID(), 1);
    Mutex::AutoLock lock(RegistryMutex());
    DeleteObjectMemory(object);
}

void Object::DeleteObjectLocked(Object* object)
{
    if (object == nullptr)
        return;
    Mutex::AutoLock lock(RegistryMutex());
    DeleteObjectMemory(object);
}

void Object::DeleteObjectMemory(Object* object)
{
    const MemoryLabel label = object->GetMemoryLabel();
    object->~Object();
    FreeObjectMemory(object, label);
}

void Object::LockObjectCreation() { RegistryMutex().Lock(); }

void Object::UnlockObjectCreation() { RegistryMutex().Unlock(); }

void Object::SetDisableImmediateDestruction(int flag) { s_DisableImmediateDestruction = flag; }

int Object::GetDisableImmediateDestruction() { return s_DisableImmediateDestruction; }

InstanceIDMap* Object::GetInstanceIDMap() { return s_IDToPointer; }

Object* FindLoadedObjectByInstanceID(int instanceID)
{
    return s_IDToPointer != nullptr ? s_IDToPointer->Find(instanceID) : nullptr;
}

Object* FindLoadedObjectByInstanceIDLocked(int instanceID)
{
    Mutex::AutoLock lock(RegistryMutex());
    return FindLoadedObjectByInstanceID(instanceID);
}

Object* FindObjectReadSoFar(int instanceID)
{
    if (Object* object = FindLoadedObjectByInstanceIDLocked(instanceID))
        return object;
    return s_PersistentStore != nullptr ? s_PersistentStore->FindReadObject(instanceID) : nullptr;
}

Object* ReadObjectByInstanceID(int instanceID)
{
    if (instanceID <= 0 || s_PersistentStore == nullptr)
        return nullptr;
    return s_PersistentStore->LoadObject(instanceID);
}

Object* Object::IDToObjectOrLoad(int instanceID)
{
    if (Thread::IsMainThread())
    {
        if (Object* object = FindLoadedObjectByInstanceID(instanceID))
            return object;
        return ReadObjectByInstanceID(instanceID);
    }
    if (Object* object = FindLoadedObjectByInstanceIDLocked(instanceID))
        return object;
    if (instanceID <= 0 || s_PersistentStore == nullptr)
        return nullptr;
    return s_PersistentStore->ReadObject(instanceID);
}

bool IsObjectAvailable(int instanceID)
{
    if (FindLoadedObjectByInstanceID(instanceID) != nullptr)
        return true;
    return instanceID > 0 && s_PersistentStore != nullptr && s_PersistentStore->IsObjectAvailable(instanceID);
}

int LocalIdentifierToInstanceID(int fileID, int pathID)
{
    if (pathID == 0 || s_PersistentStore == nullptr)
        return 0;
    return s_PersistentStore->LocalIdentifierToInstanceID(fileID, pathID);
}

LocalSerializedObjectIdentifier InstanceIDToLocalIdentifier(int instanceID)
{
    if (instanceID == 0 || s_PersistentStore == nullptr)
        return {};
    return s_PersistentStore->InstanceIDToLocalIdentifier(instanceID);
}

void FilterResidentInstanceIDs(int* instanceIDs, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        if (FindLoadedObjectByInstanceID(instanceIDs[i]) != nullptr)
            instanceIDs[i] = 0;
}

void UnloadObject(int instanceID)
{
    if (s_PersistentStore != nullptr)
        s_PersistentStore->MakeObjectUnpersistent(instanceID, 0);
    Object::DeleteObjectLocked(FindLoadedObjectByInstanceID(instanceID));
}
