#pragma once
#include "Runtime/Serialize/TransferBase.h"
#include "Runtime/Serialize/TypeTree.h"
#include <string>

// Builds the type tree of an object: one node per visited field, named, typed and sized, with the
// field's offset inside the described object when it lies there.
class TypeTreeTransfer : public TransferBase
{
public:
    // object and objectSize bound the offsets recorded; with no object every offset stays -1.
    TypeTreeTransfer(TypeTree& tree, uint32_t flags, const void* object = nullptr, int objectSize = 0);

    static constexpr bool IsTypeTreeTransfer() { return true; }

    template<class T>
    void Transfer(T& data, const char* name, uint32_t metaFlags = 0)
    {
        BeginTransfer(name, SerializeTraits<T>::GetTypeString(), &data,
                      metaFlags | SerializeTraits<T>::kExtraMetaFlags);
        SerializeTraits<T>::Transfer(data, *this);
        EndTransfer();
    }

    template<class T>
    void TransferBasicData(T&)
    {
        m_ActiveFather->m_ByteSize = int32_t(sizeof(T));
    }

    // The container's node holds one "Array" child with "size" and one "data" element.
    template<class Traits, class Container>
    void TransferSTLStyleArray(Container&)
    {
        BeginArrayTransfer("Array", "Array", Traits::kArrayMetaFlags);
        typename Container::value_type element {};
        Transfer(element, "data");
        EndArrayTransfer();
        if constexpr (Traits::kAlignsAfterElements)
            Align();
    }

    template<class Traits, class Container>
    void TransferSTLStyleMap(Container&)
    {
        BeginArrayTransfer("Array", "Array", Traits::kArrayMetaFlags);
        typename Traits::element_type element {};
        Transfer(element, "data");
        EndArrayTransfer();
    }

    void SetVersion(int version) { m_ActiveFather->m_Version = version; }
    void Align();

    // A raw byte block: the "TypelessData" array stays open until TransferTypelessData ends it.
    void TransferTypeless(uint32_t* byteSize, const char* name, uint32_t metaFlags = 0);
    void TransferTypelessData(uint32_t byteSize, void* buffer);
    void EndTypelessData();

    // Opening and closing a node; a compound's routine runs between them.
    void BeginTransfer(const char* name, const std::string& type, const void* address, uint32_t metaFlags);
    void EndTransfer();
    void BeginArrayTransfer(const char* name, const char* type, uint32_t metaFlags);
    void EndArrayTransfer();

private:
    TypeTree& m_TypeTree;
    TypeTree* m_ActiveFather = nullptr;
    const char* m_ObjectPtr;
    int m_ObjectSize;
    int m_Index = 0;
    bool m_RawData = false;
};
