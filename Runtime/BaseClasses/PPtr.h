#pragma once
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/InstanceIDMap.h"
#include "Runtime/Serialize/TransferFlags.h"
#include <cstdint>
#include <string>

// The object of an instance ID: null for 0, the resident object, or the object read from its file;
// null as well when the object found is not of class T.
template<class T>
T* DereferenceInstanceID(int instanceID)
{
    if (instanceID == 0)
        return nullptr;
    Object* object = FindLoadedObjectByInstanceID(instanceID);
    if (object == nullptr)
        object = ReadObjectByInstanceID(instanceID);
    return dynamic_object_cast<T>(object);
}

// Transfers a reference held as an instance ID. The binary kinds and the type tree see two SInt32
// fields, "m_FileID" then "m_PathID": with kTransferFromFile the file's (file ID, path ID), else
// (instance ID, 0). The remap kind hands the ID to its functor. True when instanceID was replaced
// (read, or remapped with write-back).
template<class TransferFunction>
bool TransferPPtrInstanceID(int& instanceID, TransferFunction& transfer)
{
    if constexpr (TransferFunction::IsRemapPPtrTransfer())
    {
        int remapped = transfer.GenerateInstanceID(instanceID);
        if (!transfer.IsWriteBack())
            return false;
        instanceID = remapped;
        return true;
    }
    else
    {
        LocalSerializedObjectIdentifier local;
        if constexpr (TransferFunction::IsWriting())
        {
            if (transfer.NeedsInstanceIDRemapping())
                local = InstanceIDToLocalIdentifier(instanceID);
            else
                local.localSerializedFileIndex = instanceID;
        }
        transfer.Transfer(local.localSerializedFileIndex, "m_FileID", kMetaHidden);
        transfer.Transfer(local.localIdentifierInFile, "m_PathID", kMetaHidden);
        if constexpr (TransferFunction::IsReading())
        {
            if (transfer.NeedsInstanceIDRemapping())
                instanceID = LocalIdentifierToInstanceID(local.localSerializedFileIndex, local.localIdentifierInFile);
            else
                instanceID = local.localSerializedFileIndex;
            return true;
        }
        return false;
    }
}

template<class T>
std::string PPtrTypeString()
{
    return std::string("PPtr<") + T::GetClassStringStatic() + ">";
}

// A reference that holds only the instance ID, resolved on every use.
template<class T>
class PPtr
{
public:
    PPtr() : m_InstanceID(0) {}
    explicit PPtr(int instanceID) : m_InstanceID(instanceID) {}
    PPtr(const T* object) : m_InstanceID(object ? object->GetInstanceID() : 0) {}

    int GetInstanceID() const { return m_InstanceID; }
    void SetInstanceID(int instanceID) { m_InstanceID = instanceID; }
    T* Dereference() const { return DereferenceInstanceID<T>(m_InstanceID); }
    operator T*() const { return Dereference(); }
    T* operator->() const { return Dereference(); }
    bool operator==(const PPtr& other) const { return m_InstanceID == other.m_InstanceID; }

    static std::string GetTypeString() { return PPtrTypeString<T>(); }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferPPtrInstanceID(m_InstanceID, transfer);
    }

private:
    int m_InstanceID;
};

// One word that holds either a pointer (low bit clear, possibly null) or an instance ID tagged with
// the low bit, which the first Get resolves and replaces by the pointer, null included. Instance IDs
// are even, so the tag never loses a bit. Main thread only: Get writes without synchronisation.
template<class T>
class LazyObjectPtr
{
public:
    LazyObjectPtr() : m_Word(0) {}
    explicit LazyObjectPtr(T* object) : m_Word(reinterpret_cast<uintptr_t>(object)) {}

    void SetPointer(T* object) { m_Word = reinterpret_cast<uintptr_t>(object); }
    void SetInstanceID(int instanceID) { m_Word = uintptr_t(intptr_t(instanceID)) | 1u; }
    bool IsResolved() const { return (m_Word & 1u) == 0; }
    uintptr_t GetWord() const { return m_Word; }

    int GetInstanceID() const
    {
        if ((m_Word & 1u) != 0 || m_Word == 0)
            return int(intptr_t(m_Word & ~uintptr_t(1)));
        return reinterpret_cast<const T*>(m_Word)->GetInstanceID();
    }

    T* Get()
    {
        if ((m_Word & 1u) != 0)
            Resolve();
        return reinterpret_cast<T*>(m_Word);
    }
    T* operator->() { return Get(); }
    // Get for a reference held in a container that loading its object may change: the object wakes
    // as it loads, and waking may add to or erase from that very container, moving the reference.
    // locate gives the reference where it stands now, or null; the pointer is stored there only
    // while it still holds the ID.
    template<class Locate>
    static T* GetMovable(Locate locate)
    {
        const uintptr_t word = locate()->m_Word;
        if ((word & 1u) == 0)
            return reinterpret_cast<T*>(word);
        T* object = DereferenceInstanceID<T>(int(intptr_t(word & ~uintptr_t(1))));
        LazyObjectPtr* reference = locate();
        if (reference != nullptr && reference->m_Word == word)
            reference->SetPointer(object);
        return object;
    }
    // Starts fetching the instance-ID map's bucket of an unresolved reference. The map outgrows the
    // caches; a caller about to resolve several references (a game object's components, a
    // transform's children) overlaps their misses, as resolving the first may read it from its file.
    void Prefetch() const
    {
        if ((m_Word & 1u) != 0)
            if (const InstanceIDMap* map = Object::GetInstanceIDMap())
                map->Prefetch(int(intptr_t(m_Word & ~uintptr_t(1))));
    }
    // The object when it is in memory; never reads it from its file, and keeps the ID as it is.
    T* GetIfLoaded() const
    {
        if ((m_Word & 1u) == 0)
            return reinterpret_cast<T*>(m_Word);
        return dynamic_object_cast<T>(FindLoadedObjectByInstanceID(GetInstanceID()));
    }

    // Transferred as PPtr<T>; an ID read or remapped stays unresolved (tagged) until the first Get,
    // so reading never forces another object to load.
    static std::string GetTypeString() { return PPtrTypeString<T>(); }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        int instanceID = GetInstanceID();
        if (TransferPPtrInstanceID(instanceID, transfer))
            SetInstanceID(instanceID);
    }

private:
    // Out of line: a reference is resolved once, and every Get inlines the test of the word alone.
    [[gnu::noinline]] void Resolve()
    {
        m_Word = reinterpret_cast<uintptr_t>(DereferenceInstanceID<T>(int(intptr_t(m_Word & ~uintptr_t(1)))));
    }

    uintptr_t m_Word;
};

// A pointer held across calls that may destroy objects: when any object has been destroyed since it
// was last checked, it is found again by instance ID (null once its object is gone).
template<class T>
class GuardedObjectPtr
{
public:
    GuardedObjectPtr() : m_Object(nullptr), m_InstanceID(0), m_CheckedAt(0) {}
    explicit GuardedObjectPtr(T* object)
        : m_Object(object), m_InstanceID(object->GetInstanceID()), m_CheckedAt(Object::GetDestructionCount())
    {
    }

    T* Get()
    {
        const uint32_t now = Object::GetDestructionCount();
        if (now != m_CheckedAt)
        {
            m_Object = dynamic_object_cast<T>(FindLoadedObjectByInstanceID(m_InstanceID));
            m_CheckedAt = now;
        }
        return m_Object;
    }

private:
    T* m_Object;
    int m_InstanceID;
    uint32_t m_CheckedAt;
};
