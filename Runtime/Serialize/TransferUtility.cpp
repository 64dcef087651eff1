/*
 * Describes, writes, reads, copies and traverses objects by handing different transfers to the
 * same VirtualRedirectTransfer call. A copy is a write followed by a read through one temporary
 * buffer. Reference collection is recursive: the collector passes itself to a remap transfer and
 * starts a new one for each object it enters.
 */
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Serialize/MemoryCacher.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
    const char* const kTransferUtilityFile = "Runtime/Serialize/TransferUtility";
}

void GenerateTypeTree(Object& object, TypeTree& tree, uint32_t flags)
{
    // BeginTransfer appends to the root's children without clearing them, so an old tree has to be
    // emptied first.
    tree = TypeTree();
    const ClassInfo* info = Object::FindClassInfo(object.GetClassID());
    // With size 0, for a class without registered info, no field passes the offset test and every
    // offset stays -1.
    TypeTreeTransfer transfer(tree, flags, &object, info != nullptr ? info->size : 0);
    object.VirtualRedirectTransfer(transfer);
}

void WriteObjectToVector(Object& object, dynamic_array<uint8_t>& buffer, uint32_t flags)
{
    buffer.clear();
    MemoryCacheWriter writer(buffer);
    BinaryWriteTransfer transfer(flags);
    transfer.SetupWrite(writer);
    object.VirtualRedirectTransfer(transfer);
    size_t written = transfer.GetCachedWriter().GetPosition();
    if (!transfer.CompleteWriting() || written != buffer.size())
        ErrorStringAt("Error while writing serialized data.", kTransferUtilityFile, __LINE__, object.GetInstanceID());
}

void ReadObjectFromVector(Object& object, const dynamic_array<uint8_t>& buffer, uint32_t flags)
{
    MemoryCacheReader reader(const_cast<dynamic_array<uint8_t>&>(buffer));
    BinaryReadTransfer transfer(flags);
    transfer.SetupRead(reader, 0, buffer.size());
    object.VirtualRedirectTransfer(transfer);
    size_t end = transfer.EndRead();
    if (end > buffer.size() || transfer.GetCachedReader().IsOutOfBounds())
        ErrorStringAt("Error while reading serialized data.", kTransferUtilityFile, __LINE__, object.GetInstanceID());
}

void CopySerialized(Object& source, Object& destination)
{
    dynamic_array<uint8_t> buffer(kMemSerializationTemp);
    WriteObjectToVector(source, buffer);
    ReadObjectFromVector(destination, buffer);
    destination.ResetAfterCopy();
    destination.AwakeAfterLoad(kAwakeAfterCopy);
}

void CollectPPtrs(Object& object, std::set<int>& instanceIDs)
{
    IDCollectorFunctor collector(&instanceIDs);
    // The object itself is passed as a strong reference; with 0 the collector would return before
    // entering it.
    collector.GenerateInstanceID(object.GetInstanceID(), kMetaStrongReference);
}

int IDCollectorFunctor::GenerateInstanceID(int instanceID, uint32_t metaFlags)
{
    if ((metaFlags & kMetaStrongReference) == 0)
        return instanceID;
    Object* object = DereferenceInstanceID<Object>(instanceID);
    // Inserting before recursing ends cycles: with strong references from 1 to 2 and back to 1,
    // the second visit to 1 finds it present and returns. IDs already in the caller's set are
    // likewise not followed.
    if (object == nullptr || !m_InstanceIDs->insert(instanceID).second)
        return instanceID;
    PPtrRemapTransfer transfer(*this, false, 0);
    object->VirtualRedirectTransfer(transfer);
    return instanceID;
}
