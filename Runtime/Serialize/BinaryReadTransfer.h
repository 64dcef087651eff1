#pragma once
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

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
        // Saturated as the cursor's window is.
        if (__builtin_add_overflow(position, size, &m_End))
            m_End = SIZE_MAX;
        m_Cache.InitRead(cacher, position, size);
    }
    // The final position, to compare with the expected end.
    size_t EndRead() { return m_Cache.End(); }
    // The file's resource images by kind, any of them null; they outlive what is read from them.
    void SetResourceImage(ResourceImageKind kind, ResourceImage* image) { m_ResourceImages[kind] = image; }
    ResourceImage* GetResourceImage(ResourceImageKind kind) const { return m_ResourceImages[kind]; }
    // The next container is stored as "ri_size" and "ri_offset" in place of its count and
    // elements. A dynamic byte array then points at those bytes of the file's image of this kind
    // without owning them (empty, with a message, when the image, its memory or the range is
    // missing); other containers skip the two values and keep what they held.
    void SetActiveResourceImage(ResourceImageKind kind) { m_ActiveResourceImage = kind; }
    CacheCursorReader& GetCachedReader() { return m_Cache; }
    // False, with the cursor moved past the window, for a negative count or one that cannot fit
    // in the bytes left at elementSize bytes or more per element.
    bool ReadContainerCount(int32_t& count, size_t elementSize)
    {
        m_Cache.Read(count);
        // The locked block ends at the window's end at the latest: a count whose elements fit in it
        // needs no position.
        if (count >= 0 && uint64_t(count) * elementSize <= m_Cache.BytesLeftInBlock())
            return true;
        return CheckContainerCount(count, elementSize);
    }
    // Takes what is left of the object's window, for data decoded later.
    void ReadRest(std::vector<uint8_t>& bytes);
    // The next string, as a std::string's Transfer reads it: its bytes in place where they lie inside
    // the locked block, else read into storage, so that a caller that only compares copies nothing.
    std::string_view ReadStringInPlace(std::string& storage);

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
        if (m_ActiveResourceImage != kNoResourceImage)
            TransferFromResourceImage(data);
        else
            TransferElements<Traits>(data);
        if constexpr (Traits::kAlignsAfterElements)
            Align();
    }

    template<class Traits, class Container>
    void TransferSTLStyleMap(Container& data)
    {
        if (m_ActiveResourceImage != kNoResourceImage)
        {
            SkipResourceImageRange();
            return;
        }
        data.clear();
        int32_t count;
        if (!ReadContainerCount(count, 1))
            return;
        for (int32_t i = 0; i < count; ++i)
        {
            typename Traits::element_type element {};
            Transfer(element, "data");
            data.insert(data.end(), std::move(element));
        }
    }

    void Align() { m_Cache.Align(); }

    // A container of scalars read straight into storage(count), which gives room for count of them
    // or, having kept nothing, null to refuse more than none; the same bytes as a vector of them.
    // Gives the count read; a refused or bad one reads as 0 and storage(0) gives the empty container.
    template<class Element, class Storage>
    int32_t TransferScalarArray(Storage&& storage)
    {
        static_assert(std::is_arithmetic_v<Element>, "only scalars are copied as bytes");
        int32_t count = 0;
        bool stored = false;
        if (m_ActiveResourceImage != kNoResourceImage)
            SkipResourceImageRange();
        else if (ReadContainerCount(count, sizeof(Element)))
        {
            void* elements = storage(count);
            stored = elements != nullptr || count == 0;
            if (!stored)
            {
                RefuseData();
                count = 0;
            }
            else if (count > 0)
                m_Cache.Read(elements, size_t(count) * sizeof(Element));
        }
        if (!stored)
            storage(0);
        if constexpr (kIsByteElement<Element>)
            Align();
        return count;
    }

    // A raw byte block: the count read is checked like a container's; with no buffer the bytes are
    // skipped. The block is followed by alignment.
    void TransferTypeless(uint32_t* byteSize, const char*, uint32_t = 0);
    void TransferTypelessData(uint32_t byteSize, void* buffer);

private:
    static constexpr ResourceImageKind kNoResourceImage = kResourceImageKindCount;

    template<class Traits, class Container>
    void TransferElements(Container& data)
    {
        typedef typename Container::value_type Element;
        int32_t count;
        if (!ReadContainerCount(count, kIsContiguousScalarContainer<Container> ? sizeof(Element) : 1))
        {
            data.clear();
            return;
        }
        if constexpr (kIsContiguousScalarContainer<Container>)
        {
            // Bytes inside the block are copied straight in, with no zeroing of the elements first.
            if (const uint8_t* bytes = m_Cache.ReadInPlace(size_t(count) * sizeof(Element)))
            {
                if (!Traits::AssignSTLStyleArray(data, bytes, count))
                    RefuseElements(data);
                return;
            }
        }
        if (!Traits::ResizeSTLStyleArray(data, count))
        {
            RefuseElements(data);
            return;
        }
        if constexpr (kIsContiguousScalarContainer<Container>)
        {
            if (count > 0)
                m_Cache.Read(&*data.begin(), size_t(count) * sizeof(Element));
        }
        else
            for (auto& element : data)
                Transfer(element, "data");
    }

    template<class Container>
    void RefuseElements(Container& data)
    {
        // The elements cannot be skipped one by one without somewhere to read them.
        data.clear();
        RefuseData();
    }

    template<class Container>
    void TransferFromResourceImage(Container& data)
    {
        if constexpr (std::is_same_v<Container, dynamic_array<uint8_t>>)
        {
            size_t size;
            if (uint8_t* bytes = ReadResourceImageRange(size))
                data.assign_external(bytes, bytes + size);
            else
                data.clear();
        }
        else
            SkipResourceImageRange();
    }

    // Both read "ri_size" and "ri_offset" and clear the active image. The reading one gives the
    // image bytes they name, or null with the cursor's message.
    uint8_t* ReadResourceImageRange(size_t& size);
    void SkipResourceImageRange();
    size_t BytesLeft() const;
    bool CheckContainerCount(int32_t& count, size_t elementSize);
    void RefuseData();

    CacheCursorReader m_Cache;
    size_t m_End = 0;
    ResourceImage* m_ResourceImages[kResourceImageKindCount] = {};
    ResourceImageKind m_ActiveResourceImage = kNoResourceImage;
};
