#pragma once
#include "Runtime/Serialize/BinaryWriteTransfer.h"

// Reads an object's fields back from a byte stream. The data is untrusted: every count and length
// is checked against the bytes left in the object's window before anything is allocated; a bad
// one leaves the container empty and moves the cursor past the window, so the cursor reports the
// corruption once and every later read gives zeros.
class BinaryReadTransfer : public TransferBase
{
public:
    explicit BinaryReadTransfer(uint32_t flags = 0) : TransferBase(flags) {}

    static constexpr bool IsReading() { return true; }

    // The object's bytes are [position, position + size) of the cacher.
    void SetupRead(CacheReaderBase& cacher, size_t position, size_t size)
    {
        m_End = position + size;
        m_Cache.InitRead(cacher, position, size);
    }
    // The final position, to compare with the expected end.
    size_t EndRead() { return m_Cache.End(); }
    CacheCursorReader& GetCachedReader() { return m_Cache; }

    template<class T>
    void Transfer(T& data, const char*, uint32_t = 0)
    {
        SerializeTraits<T>::Transfer(data, *this);
    }

    template<class T>
    void TransferBasicData(T& data)
    {
        if constexpr (std::is_same_v<T, bool>)
        {
            // Any byte other than 0 is true; a bool must never hold another value.
            uint8_t byte;
            m_Cache.Read(byte);
            data = byte != 0;
        }
        else
            m_Cache.Read(data);
    }

    template<class Traits, class Container>
    void TransferSTLStyleArray(Container& data)
    {
        typedef typename Container::value_type Element;
        int32_t count;
        if (!ReadContainerCount(count, kIsContiguousScalarContainer<Container> ? sizeof(Element) : 1))
            data.clear();
        else
        {
            Traits::ResizeSTLStyleArray(data, count);
            if constexpr (kIsContiguousScalarContainer<Container>)
            {
                if (count > 0)
                    m_Cache.Read(&*data.begin(), size_t(count) * sizeof(Element));
            }
            else
                for (auto& element : data)
                    Transfer(element, "data");
        }
        if constexpr (Traits::kAlignsAfterElements)
            Align();
    }

    template<class Traits, class Container>
    void TransferSTLStyleMap(Container& data)
    {
        data.clear();
        int32_t count;
        if (!ReadContainerCount(count, 1))
            return;
        for (int32_t i = 0; i < count; ++i)
        {
            typename Traits::element_type element{};
            Transfer(element, "data");
            data.insert(data.end(), std::move(element));
        }
    }

    void Align() { m_Cache.Align(); }

    // A raw byte block: the count read is checked like a container's; with no buffer the bytes are
    // skipped. The block is followed by alignment.
    void TransferTypeless(uint32_t* byteSize, const char*, uint32_t = 0);
    void TransferTypelessData(uint32_t byteSize, void* buffer);

private:
    size_t BytesLeft() const;
    // False, with the cursor moved past the window, for a negative count or one that cannot fit
    // in the bytes left at elementSize bytes or more per element.
    bool ReadContainerCount(int32_t& count, size_t elementSize);
    void RefuseData();

    CacheCursorReader m_Cache;
    size_t m_End = 0;
};
