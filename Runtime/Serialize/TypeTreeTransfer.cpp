/*
 * Grows a type tree while a transfer routine visits fields, with m_ActiveFather as the cursor.
 * BeginTransfer opens a node and moves the cursor into it; EndTransfer adds the node's size to its
 * father and moves back, so the calls must pair up. Closing the root leaves the cursor on it.
 */
#include "Runtime/Serialize/TypeTreeTransfer.h"

TypeTreeTransfer::TypeTreeTransfer(TypeTree& tree, uint32_t flags, const void* object, int objectSize)
    : TransferBase(flags), m_TypeTree(tree), m_ObjectPtr(static_cast<const char*>(object)), m_ObjectSize(objectSize)
{
}

void TypeTreeTransfer::BeginTransfer(const char* name, const std::string& type, const void* address, uint32_t metaFlags)
{
    TypeTree* node;
    if (m_ActiveFather == nullptr)
    {
        node = &m_TypeTree;
        node->m_Father = nullptr;
    }
    else
    {
        m_ActiveFather->m_Children.emplace_back();
        node = &m_ActiveFather->m_Children.back();
        node->m_Father = m_ActiveFather;
        metaFlags = (metaFlags | uint32_t(m_ActiveFather->m_MetaFlag)) & ~uint32_t(kMetaChildAligns);
    }
    node->m_Type = type;
    node->m_Name = name;
    node->m_ByteSize = 0;
    node->m_MetaFlag = int32_t(metaFlags);

    // metaFlags already holds the inherited flags, so fields below a debug-only one get -1 as
    // well, and the numbering of the others runs on without a gap.
    if ((metaFlags & kMetaDebugOnly) != 0 && (m_Flags & kTransferIgnoreDebugIndex) != 0)
        node->m_Index = -1;
    else
        node->m_Index = m_Index++;

    const char* field = static_cast<const char*>(address);
    node->m_DirectPtr = const_cast<void*>(address);
    node->m_ByteOffset = -1;
    if (m_ObjectPtr != nullptr && field != nullptr && field >= m_ObjectPtr && field - m_ObjectPtr < m_ObjectSize)
        node->m_ByteOffset = int32_t(field - m_ObjectPtr);

    m_ActiveFather = node;
}

void TypeTreeTransfer::EndTransfer()
{
    TypeTree* child = m_ActiveFather;
    TypeTree* father = child->m_Father;
    if (father == nullptr)
        return;
    // Three 4-byte children make 12; a single variable child makes the father -1, which passes on
    // to its ancestors as they are closed.
    if (father->m_ByteSize == -1 || child->m_ByteSize == -1)
        father->m_ByteSize = -1;
    else
        father->m_ByteSize += child->m_ByteSize;
    father->m_MetaFlag |= child->m_MetaFlag & kMetaChildAligns;
    m_ActiveFather = father;
}

void TypeTreeTransfer::BeginArrayTransfer(const char* name, const char* type, uint32_t metaFlags)
{
    BeginTransfer(name, type, nullptr, metaFlags);
    m_ActiveFather->m_IsArray = 1;
    int32_t size = 0;
    Transfer(size, "size");
}

void TypeTreeTransfer::EndArrayTransfer()
{
    // The sum so far counts one element only; -1 is set before closing so that it reaches the
    // father.
    m_ActiveFather->m_ByteSize = -1;
    EndTransfer();
}

void TypeTreeTransfer::Align()
{
    if (!m_ActiveFather->m_Children.empty())
        m_ActiveFather->m_Children.back().m_MetaFlag |= kMetaAlignAfter;
    m_ActiveFather->m_MetaFlag |= kMetaChildAligns;
}

void TypeTreeTransfer::TransferTypeless(uint32_t*, const char* name, uint32_t metaFlags)
{
    BeginTransfer(name, "TypelessData", nullptr, metaFlags);
    m_ActiveFather->m_IsArray = 1;
    int32_t size = 0;
    Transfer(size, "size");
    uint8_t data = 0;
    Transfer(data, "data");
    m_RawData = true;
}

void TypeTreeTransfer::TransferTypelessData(uint32_t, void*)
{
    // Closing the block first returns the cursor to its father, so Align marks the whole block and
    // not its "data" child.
    EndTypelessData();
    Align();
}

void TypeTreeTransfer::EndTypelessData()
{
    // Without this test a second call would close whatever node is open.
    if (!m_RawData)
        return;
    m_RawData = false;
    EndArrayTransfer();
}
