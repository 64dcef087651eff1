/*
 * Copies type trees as values and looks nodes up by dotted path. Both copy operations share
 * CopyChildren, which recurses through the copy constructor and links each copied child to its new
 * father.
 */
#include "Runtime/Serialize/TypeTree.h"
#include <cstring>

TypeTree::TypeTree(const TypeTree& other)
    : m_Type(other.m_Type), m_Name(other.m_Name), m_ByteSize(other.m_ByteSize), m_Index(other.m_Index),
      m_IsArray(other.m_IsArray), m_Version(other.m_Version), m_MetaFlag(other.m_MetaFlag),
      m_ByteOffset(other.m_ByteOffset), m_DirectPtr(other.m_DirectPtr)
{
    CopyChildren(other);
}

TypeTree& TypeTree::operator=(const TypeTree& other)
{
    // On self-assignment, clearing the children would destroy the source's as well. m_Father is
    // not assigned below, so the node keeps its place in its own tree.
    if (this == &other)
        return *this;
    m_Children.clear();
    CopyChildren(other);
    m_Type = other.m_Type;
    m_Name = other.m_Name;
    m_ByteSize = other.m_ByteSize;
    m_MetaFlag = other.m_MetaFlag;
    m_Index = other.m_Index;
    m_IsArray = other.m_IsArray;
    m_Version = other.m_Version;
    return *this;
}

void TypeTree::CopyChildren(const TypeTree& other)
{
    for (const TypeTree& child : other.m_Children)
    {
        m_Children.push_back(child);
        m_Children.back().m_Father = this;
    }
}

const TypeTree* FindTypeTreeChild(const TypeTree& tree, const char* path)
{
    const TypeTree* node = &tree;
    for (;;)
    {
        const char* dot = std::strchr(path, '.');
        size_t length = dot != nullptr ? size_t(dot - path) : std::strlen(path);
        const TypeTree* found = nullptr;
        // For "m_LocalPosition.x" the first pass compares 15 characters and the second 1; testing
        // the length too keeps "m_Local" from matching a longer name.
        for (const TypeTree& child : node->m_Children)
            if (child.m_Name.size() == length && std::memcmp(child.m_Name.data(), path, length) == 0)
            {
                found = &child;
                break;
            }
        if (found == nullptr)
            return nullptr;
        node = found;
        if (dot == nullptr)
            return node;
        path = dot + 1;
    }
}
