#pragma once
#include "Runtime/Serialize/PPtrRemapTransfer.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Utilities/dynamic_array.h"
#include <set>

class Object;

// Whole-object transfers against memory buffers, on the thread that owns the objects.

// Describes the object's fields; offsets are filled for fields that lie inside the object.
void GenerateTypeTree(Object& object, TypeTree& tree, uint32_t flags = 0);

// Empties the buffer and writes the object into it; logs "Error while writing serialized data."
// when the buffer could not take the bytes.
void WriteObjectToVector(Object& object, dynamic_array<uint8_t>& buffer, uint32_t flags = 0);
// Reads the object's fields from the buffer. A layout shorter than the buffer is not an error;
// reading past its end is ("Error while reading serialized data."), and the object keeps what
// was read.
void ReadObjectFromVector(Object& object, const dynamic_array<uint8_t>& buffer, uint32_t flags = 0);

// Gives the destination the source's fields and references (as instance IDs), then resets its
// hide flags (ResetAfterCopy) and awakens it as a copy.
void CopySerialized(Object& source, Object& destination);

// Adds the object and everything it reaches through strong references to the set, each once,
// loading objects as the references lead to them.
void CollectPPtrs(Object& object, std::set<int>& instanceIDs);

// The functor behind CollectPPtrs: follows a reference only when its accumulated meta flags carry
// kMetaStrongReference, and recurses into each object the first time it enters the set.
class IDCollectorFunctor : public GenerateIDFunctor
{
public:
    explicit IDCollectorFunctor(std::set<int>* instanceIDs) : m_InstanceIDs(instanceIDs) {}
    int GenerateInstanceID(int instanceID, uint32_t metaFlags) override;

private:
    std::set<int>* m_InstanceIDs;
};
