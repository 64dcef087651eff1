#pragma once
#include "Runtime/Allocator/STLAllocator.h"
#include <cstdint>
#include <list>
#include <string>

// One node of a description of a class's serialized fields: type, name, size and place in the
// binary layout. A tree is a plain value owned by its user; children are kept in visiting order.
class TypeTree
{
public:
    typedef std::list<TypeTree, STLAllocator<TypeTree, kMemTypeTree>> TypeTreeList;

    TypeTree() = default;
    // Copies every field and the whole subtree.
    TypeTree(const TypeTree& other);
    // Copies the subtree, type, name, size, flags, index, array flag and version; the destination
    // keeps its byte offset and direct pointer.
    TypeTree& operator=(const TypeTree& other);

    TypeTreeList m_Children;
    TypeTree* m_Father = nullptr;
    std::string m_Type;
    std::string m_Name;
    int32_t m_ByteSize = -1; // -1: variable
    int32_t m_Index = -1; // -1: not counted
    int32_t m_IsArray = 0; // 1: children "size" and "data"
    int32_t m_Version = 1;
    int32_t m_MetaFlag = 0;
    int32_t m_ByteOffset = -1; // -1: outside the described object
    void* m_DirectPtr = nullptr;

private:
    void CopyChildren(const TypeTree& other);
};

// Follows a dotted path ("m_LocalPosition.x"): per component, the first child whose name is exactly
// that text. Null when a component is missing. An empty last component matches an unnamed child.
const TypeTree* FindTypeTreeChild(const TypeTree& tree, const char* path);
