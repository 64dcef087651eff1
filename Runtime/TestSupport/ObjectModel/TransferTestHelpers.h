#pragma once
#include "Runtime/BaseClasses/PersistentStore.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/MemoryCacher.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Utilities/dynamic_array.h"
#include <gtest/gtest.h>

// Runs a compound's routine through the binary kinds against a memory buffer.
template<class T>
void WriteToBuffer(T& value, dynamic_array<uint8_t>& buffer, uint32_t flags = 0)
{
    buffer.clear();
    MemoryCacheWriter writer(buffer);
    BinaryWriteTransfer transfer(flags);
    transfer.SetupWrite(writer);
    transfer.Transfer(value, "Base");
    ASSERT_TRUE(transfer.CompleteWriting());
}

// Gives the position the read ended at.
template<class T>
size_t ReadFromBuffer(T& value, dynamic_array<uint8_t>& buffer, uint32_t flags = 0)
{
    MemoryCacheReader reader(buffer);
    BinaryReadTransfer transfer(flags);
    transfer.SetupRead(reader, 0, buffer.size());
    transfer.Transfer(value, "Base");
    return transfer.EndRead();
}

inline void AppendBytes(dynamic_array<uint8_t>& buffer, const void* data, size_t size)
{
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < size; ++i)
        buffer.push_back(bytes[i]);
}

template<class T>
void AppendValue(dynamic_array<uint8_t>& buffer, T value)
{
    AppendBytes(buffer, &value, sizeof(value));
}

// Stands in for the persistent manager while it lives: the file being read or written maps
// (file k, path n) to instance ID 1000000 × k + 2n and back.
class FakeFileStore : public PersistentStore
{
public:
    FakeFileStore() { SetPersistentStore(this); }
    ~FakeFileStore() override { SetPersistentStore(nullptr); }
    Object* LoadObject(int) override { return nullptr; }
    Object* ReadObject(int) override { return nullptr; }
    bool IsObjectAvailable(int) override { return false; }
    void MakeObjectUnpersistent(int, int) override {}
    int LocalIdentifierToInstanceID(int fileID, int pathID) override { return 1000000 * fileID + 2 * pathID; }
    LocalSerializedObjectIdentifier InstanceIDToLocalIdentifier(int instanceID) override
    {
        LocalSerializedObjectIdentifier local;
        local.localSerializedFileIndex = instanceID / 1000000;
        local.localIdentifierInFile = instanceID % 1000000 / 2;
        return local;
    }
};

// One expected type-tree node, by dotted path; isArray -1 leaves the array flag unchecked.
struct TypeTreeNodeCase
{
    const char* path;
    const char* type;
    int byteSize;
    uint32_t flags;
    int isArray = -1;
};

inline void ExpectTypeTreeNodes(const TypeTree& tree, const std::vector<TypeTreeNodeCase>& cases)
{
    for (const TypeTreeNodeCase& c : cases)
    {
        const TypeTree* node = FindTypeTreeChild(tree, c.path);
        ASSERT_NE(node, nullptr) << c.path;
        EXPECT_EQ(node->m_Type, c.type) << c.path;
        EXPECT_EQ(node->m_ByteSize, c.byteSize) << c.path;
        EXPECT_EQ(uint32_t(node->m_MetaFlag), c.flags) << c.path;
        if (c.isArray != -1)
        {
            EXPECT_EQ(node->m_IsArray, c.isArray) << c.path;
        }
    }
}
