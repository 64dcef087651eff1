#pragma once
#include "Runtime/Serialize/SerializationCaching.h"
#include "Runtime/Serialize/TransferBase.h"
#include <iterator>
#include <type_traits>

// Containers whose elements are plain scalars in one block of memory move as one copy.
template<class Container>
constexpr bool kIsContiguousScalarContainer =
    std::is_arithmetic_v<typename Container::value_type> && !std::is_same_v<typename Container::value_type, bool> &&
    std::contiguous_iterator<typename Container::iterator>;

// Writes an object's fields into a byte stream in the machine's byte order, in visiting order,
// with no header, tags or padding except what Align inserts.
class BinaryWriteTransfer : public TransferBase
{
public:
    explicit BinaryWriteTransfer(uint32_t flags = 0, int targetPlatform = -2)
        : TransferBase(flags), m_TargetPlatform(targetPlatform)
    {
    }

    static constexpr bool IsWriting() { return true; }
    int GetTargetPlatform() const { return m_TargetPlatform; }

    void SetupWrite(CacheWriterBase& writer) { m_Cache.InitWrite(writer); }
    bool CompleteWriting() { return m_Cache.CompleteWriting(); }
    CacheCursorWriter& GetCachedWriter() { return m_Cache; }

    template<class T>
    void Transfer(T& data, const char*, uint32_t = 0)
    {
        SerializeTraits<T>::Transfer(data, *this);
    }

    template<class T>
    void TransferBasicData(T& data)
    {
        m_Cache.Write(data);
    }

    template<class Traits, class Container>
    void TransferSTLStyleArray(Container& data)
    {
        int32_t count = int32_t(data.size());
        m_Cache.Write(count);
        if constexpr (kIsContiguousScalarContainer<Container>)
        {
            if (count > 0)
                m_Cache.Write(&*data.begin(), size_t(count) * sizeof(typename Container::value_type));
        }
        else
            for (auto& element : data)
                Transfer(element, "data");
        if constexpr (Traits::kAlignsAfterElements)
            Align();
    }

    template<class Traits, class Container>
    void TransferSTLStyleMap(Container& data)
    {
        int32_t count = int32_t(data.size());
        m_Cache.Write(count);
        for (auto& element : data)
        {
            typename Traits::element_type copy(element);
            Transfer(copy, "data");
        }
    }

    void Align() { m_Cache.Align(); }

    // A raw byte block: its count, then (through TransferTypelessData) its bytes and alignment.
    void TransferTypeless(uint32_t* byteSize, const char*, uint32_t = 0) { m_Cache.Write(int32_t(*byteSize)); }
    void TransferTypelessData(uint32_t byteSize, void* buffer)
    {
        m_Cache.Write(buffer, byteSize);
        Align();
    }

private:
    CacheCursorWriter m_Cache;
    int m_TargetPlatform; // -2: none, the only value used
};
