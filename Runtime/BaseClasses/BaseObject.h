#pragma once
#include "Runtime/BaseClasses/ClassIDs.h"
#include "Runtime/BaseClasses/ObjectMemory.h"
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

class InstanceIDMap;
class BinaryWriteTransfer;
class BinaryReadTransfer;
class PPtrRemapTransfer;
class TypeTreeTransfer;

// How an object is being created, handed to factories and to Object::Produce.
enum ObjectCreationMode
{
    kCreateObjectDefault = 0, // entered in the instance-ID map under the registry mutex
    kCreateObjectFromNonMainThread = 1, // loading thread: an object with a given ID stays out of the map
    kCreateObjectDefaultNoLock = 2, // the caller holds the registry mutex
};

// AwakeAfterLoad modes.
enum AwakeFromLoadMode
{
    kAwakeDefault = 0, // added to an inactive game object, or created from code
    kAwakeDidLoadFromDisk = 1, // read on the main thread
    kAwakeDidLoadThreaded = 3, // integrated after a threaded read
    kAwakeAfterCopy = 4, // after a serialized copy
    kAwakeActivate = 8, // game object activation
};

enum HideFlags
{
    kHideFlagsNone = 0,
    kHideFlagsHideInHierarchy = 1,
    kHideFlagsDontSave = 4,
    kHideFlagsNotEditable = 8,
    // What the engine makes for itself: materials, meshes and textures of its own drawing.
    kHideFlagsHideAndDontSave = kHideFlagsHideInHierarchy | kHideFlagsDontSave | kHideFlagsNotEditable,
    kHideFlagsMask = 0xF,
};

class Object;
typedef Object* ObjectFactory(MemoryLabel memoryLabel, ObjectCreationMode mode);
typedef void ClassCallback();

struct ClassInfo
{
    const ClassInfo* base; // null for the root and for classes whose base is not registered
    ObjectFactory* factory;
    int classID;
    std::string name;
    int size;
    bool isAbstract;
};

// Declares a class's identity; its source file holds IMPLEMENT_CLASS or IMPLEMENT_ABSTRACT_CLASS.
#define REGISTER_DERIVED_CLASS(TYPE, BASE, ID)                  \
public:                                                         \
    typedef BASE Super;                                         \
    static constexpr int kClassID = ID;                         \
    static const char* GetClassStringStatic() { return #TYPE; } \
    int GetClassID() const override { return ID; }              \
    static void RegisterClass();                                \
                                                                \
private:

// Declares a class's transfer routine, written once in its source file and run by the four transfer
// kinds, and the four redirections that reach it; the source file holds IMPLEMENT_OBJECT_SERIALIZE
// (Runtime/Serialize/TransferFunctions.h).
#define DECLARE_OBJECT_SERIALIZE()                                        \
public:                                                                   \
    template<class TransferFunction>                                      \
    void Transfer(TransferFunction& transfer);                            \
    void VirtualRedirectTransfer(BinaryWriteTransfer& transfer) override; \
    void VirtualRedirectTransfer(BinaryReadTransfer& transfer) override;  \
    void VirtualRedirectTransfer(PPtrRemapTransfer& transfer) override;   \
    void VirtualRedirectTransfer(TypeTreeTransfer& transfer) override;    \
                                                                          \
private:

// The root of every engine class. Objects are made by Object::Produce and destroyed through the
// registry (DestroyAndUnregister, DeleteObjectLocked), never with the global delete.
class Object
{
public:
    static constexpr int kClassID = kObjectClassID;
    static const char* GetClassStringStatic() { return "Object"; }
    static void RegisterClass();

    Object(MemoryLabel memoryLabel, ObjectCreationMode mode);

    int GetInstanceID() const { return m_InstanceID; }
    bool IsPersistent() const { return m_IsPersistent; }
    void SetIsPersistent(bool persistent) { m_IsPersistent = persistent; }
    int GetMemoryLabel() const { return m_MemoryLabel; }
    int GetHideFlags() const { return m_HideFlags; }
    uint8_t GetCollectorMarks() const { return m_CollectorMarks; }
    void SetCollectorMarks(uint8_t marks) { m_CollectorMarks = marks; }

    // The managed wrapper, as the script runtime's handle (0: none). The runtime installs the
    // release that unbinds the wrapper when the object goes, since only it knows the handle.
    uint32_t GetCachedScriptingObject() const { return m_ScriptingObject; }
    void SetCachedScriptingObject(uint32_t handle) { m_ScriptingObject = handle; }
    typedef void ScriptingObjectRelease(Object& object);
    static void SetScriptingObjectRelease(ScriptingObjectRelease* release);

    // Virtual operations, in slot order.
    virtual void AwakeAfterLoad(AwakeFromLoadMode mode) {}
    virtual void AwakeAfterThreadedLoad() {}
    virtual void CheckConsistency() {}
    virtual void Reset() {}
    virtual void SmartReset() {}
    virtual std::string GetName() const { return std::string(); }
    virtual void SetName(const std::string& name) {}
    virtual void ResetAfterCopy() { m_HideFlags = 0; }
    virtual bool SkipInAssetGarbageTracking() const { return false; }
    virtual int GetClassID() const { return kClassID; }
    virtual void SetHideFlags(int flags) { m_HideFlags = flags & kHideFlagsMask; }
    virtual size_t RuntimeMemorySize() const { return 0; }
    virtual bool IsScriptBehaviour() const { return false; }
    // Each runs the class's transfer routine under the root name "Base"; Object has no fields.
    virtual void VirtualRedirectTransfer(BinaryWriteTransfer& transfer);
    virtual void VirtualRedirectTransfer(BinaryReadTransfer& transfer);
    virtual void VirtualRedirectTransfer(PPtrRemapTransfer& transfer);
    virtual void VirtualRedirectTransfer(TypeTreeTransfer& transfer);

    template<class TransferFunction>
    void Transfer(TransferFunction&)
    {
    }

    // Class registry. Every class ID lookup answers null, false or "" for an ID outside the tables
    // (negative, or at or above the maximum), since IDs may come from files.
    static void RegisterClass(int classID, int baseClassID, const std::string& name, int size, ObjectFactory* factory,
                              bool isAbstract);
    static void InitializeAllClassTables();
    static void InitializeAllClasses();
    static void CleanupAllClasses();
    static const ClassInfo* FindClassInfo(int classID);
    static int GetBaseClassID(int classID);
    static int StringToClassID(const char* name);
    static int StringToClassID(const std::string& name) { return StringToClassID(name.c_str()); }
    static std::string ClassIDToString(int classID);
    static std::string ClassName(const Object& object) { return ClassIDToString(object.GetClassID()); }
    static bool IsDerivedFrom(const Object& object, int classID)
    {
        return IsDerivedFromClassID(object.GetClassID(), classID);
    }
    // The derivation-matrix bit: true when derived is base or derives from it.
    static bool IsDerivedFromClassID(int derivedClassID, int baseClassID);
    static int GetMaxClassID();
    static void FindAllDerivedClasses(int classID, std::vector<int>& out, bool onlyNonAbstract);
    static size_t FindAllDerivedObjects(int classID, std::vector<int>* outIDs, bool sorted);
    static size_t FindAllDerivedObjectPointers(int classID, std::vector<Object*>* outObjects, bool sorted);

    // Creation and destruction.
    static Object* Produce(int classID, int instanceID = 0, MemoryLabel memoryLabel = kMemBaseObject,
                           ObjectCreationMode mode = kCreateObjectDefault);
    static void AllocateAndAssignInstanceID(Object* object);
    static void AllocateAndAssignInstanceIDNoLock(Object* object);
    // Enters an object that already has its ID (the loader's late registration); false when the ID
    // is taken, in which case the map keeps the first object.
    static bool RegisterInstanceID(Object* object);
    static bool RegisterInstanceIDNoLock(Object* object);
    static void ReserveRuntimeInstanceIDs();
    // Makes room in the instance-ID map for count objects about to be entered, as a bulk load does.
    // Off the main thread the room is only noted, for ReserveDeferredInstanceIDMapRoomNoLock.
    static void ReserveInstanceIDMap(size_t count);
    // Main thread, under the object-creation lock, before entering loaded objects: makes the room
    // other threads asked for.
    static void ReserveDeferredInstanceIDMapRoomNoLock();
    static void DestroyAndUnregister(Object* object);
    static void DeleteObjectLocked(Object* object);
    static void DeleteObjectMemory(Object* object);
    static void LockObjectCreation();
    static void UnlockObjectCreation();

    // Main thread: the resident object, else the main-thread read of its file. Other threads: a
    // locked lookup, else the threaded read (the object is queued for integration).
    static Object* IDToObjectOrLoad(int instanceID);

    static void SetDisableImmediateDestruction(int flag);
    static int GetDisableImmediateDestruction();

    // Moves on whenever an object is destroyed, so a pointer checked while it read the same value
    // still points at a live object.
    static uint32_t GetDestructionCount() { return s_DestructionCount.load(std::memory_order_relaxed); }

    // The map behind FindLoadedObjectByInstanceID; null before InitializeAllClassTables.
    static InstanceIDMap* GetInstanceIDMap();

protected:
    virtual ~Object();

private:
    void SetInstanceID(int instanceID) { m_InstanceID = instanceID; }

    static inline std::atomic<uint32_t> s_DestructionCount { 0 };

    int m_InstanceID;
    uint32_t m_ScriptingObject = 0;
    bool m_IsPersistent;
    MemoryLabel m_MemoryLabel;
    uint8_t m_HideFlags;
    uint8_t m_CollectorMarks;
};

// Adds the class's register, initialize and clean-up callbacks to the class-callback table.
void RegisterMaximumClassID(int count);
void RegisterInitializeClassCallback(int classID, ClassCallback* registerFn, ClassCallback* initializeFn,
                                     ClassCallback* cleanupFn);

// Where a class's own initialize and clean-up functions are found: only those it declares itself,
// not those it inherits.
template<class T>
ClassCallback* GetOwnInitializeClass()
{
    if constexpr (requires { T::InitializeClass(); })
    {
        if constexpr (requires { T::Super::InitializeClass(); })
            if (&T::InitializeClass == &T::Super::InitializeClass)
                return nullptr;
        return &T::InitializeClass;
    }
    return nullptr;
}

template<class T>
ClassCallback* GetOwnCleanupClass()
{
    if constexpr (requires { T::CleanupClass(); })
    {
        if constexpr (requires { T::Super::CleanupClass(); })
            if (&T::CleanupClass == &T::Super::CleanupClass)
                return nullptr;
        return &T::CleanupClass;
    }
    return nullptr;
}

template<class T>
void RegisterClassCallbacks()
{
    RegisterInitializeClassCallback(T::kClassID, &T::RegisterClass, GetOwnInitializeClass<T>(),
                                    GetOwnCleanupClass<T>());
}

template<class T>
Object* ProduceObjectOfClass(MemoryLabel memoryLabel, ObjectCreationMode mode)
{
    void* memory = AllocateObjectMemory(sizeof(T), memoryLabel);
    return new (memory) T(memoryLabel, mode);
}

inline Object* ProduceNothing(int, ObjectCreationMode) { return nullptr; }

// Registers the base first when it is missing, then the class itself.
template<class T, bool IsAbstract>
void RegisterObjectClass()
{
    if (Object::FindClassInfo(T::Super::kClassID) == nullptr)
        T::Super::RegisterClass();
    ObjectFactory* factory;
    if constexpr (IsAbstract)
        factory = &ProduceNothing;
    else
        factory = &ProduceObjectOfClass<T>;
    Object::RegisterClass(T::kClassID, T::Super::kClassID, T::GetClassStringStatic(), int(sizeof(T)), factory,
                          IsAbstract);
}

#define IMPLEMENT_CLASS(TYPE) \
    void TYPE::RegisterClass() { RegisterObjectClass<TYPE, false>(); }
#define IMPLEMENT_ABSTRACT_CLASS(TYPE) \
    void TYPE::RegisterClass() { RegisterObjectClass<TYPE, true>(); }

// The object, or null when it is null or not of class T.
template<class T>
T* dynamic_object_cast(Object* object)
{
    return object != nullptr && Object::IsDerivedFrom(*object, T::kClassID) ? static_cast<T*>(object) : nullptr;
}

// Resolving instance IDs.
Object* FindLoadedObjectByInstanceID(int instanceID); // main thread: never loads, never locks
Object* FindLoadedObjectByInstanceIDLocked(int instanceID); // any thread
Object* ReadObjectByInstanceID(int instanceID); // reads from its file; null for IDs ≤ 0
// Loading thread: the resident object, or one read there awaiting integration; never reads.
Object* FindObjectReadSoFar(int instanceID);
bool IsObjectAvailable(int instanceID);

// Where a reference points in a serialized file: file ID 0 is the file itself, k its k-th
// external; path ID 0 is no object.
struct LocalSerializedObjectIdentifier
{
    int localSerializedFileIndex = 0;
    int localIdentifierInFile = 0;
};
// The persistent manager's conversions for the file being read or written; an ID or a pair the
// file does not know gives (0, 0) or 0.
int LocalIdentifierToInstanceID(int fileID, int pathID);
LocalSerializedObjectIdentifier InstanceIDToLocalIdentifier(int instanceID);
// Sets every resident ID of the array to 0; the caller holds the registry mutex.
void FilterResidentInstanceIDs(int* instanceIDs, size_t count);

template<class T>
T* dynamic_instanceID_cast(int instanceID)
{
    return dynamic_object_cast<T>(Object::IDToObjectOrLoad(instanceID));
}

// Takes the ID out of its file's remapper (the file will read the object again under a new ID)
// and deletes the resident object, if any.
void UnloadObject(int instanceID);
