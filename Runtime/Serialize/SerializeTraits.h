#pragma once
#include "Runtime/Utilities/StreamingCopy.h"
#include "Runtime/Utilities/dynamic_array.h"
#include <cstdint>
#include <cstring>
#include <deque>
#include <list>
#include <map>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

// How each field type is transferred and named. A compound (struct or class) provides
//     static const char* GetTypeString();
//     template<class TransferFunction> void Transfer(TransferFunction& transfer);
// Scalars, strings and the standard containers are described here; the transfer kinds call
// TransferBasicData for scalars and TransferSTLStyleArray / TransferSTLStyleMap for containers.
template<class T, class Enable = void>
struct SerializeTraits
{
    static std::string GetTypeString() { return T::GetTypeString(); }
    static constexpr int kExtraMetaFlags = 0;
    // Whether the remap kind must visit the value at all.
    static constexpr bool kMightContainPPtr = true;
    template<class TransferFunction>
    static void Transfer(T& data, TransferFunction& transfer)
    {
        data.Transfer(transfer);
    }
};

template<class T>
struct SerializeTraitsBasic
{
    static constexpr int kExtraMetaFlags = 0;
    static constexpr bool kMightContainPPtr = false;
    template<class TransferFunction>
    static void Transfer(T& data, TransferFunction& transfer)
    {
        transfer.TransferBasicData(data);
    }
};

#define ZIRUZ_SERIALIZE_SCALAR(TYPE, NAME)                    \
    template<>                                                \
    struct SerializeTraits<TYPE> : SerializeTraitsBasic<TYPE> \
    {                                                         \
        static std::string GetTypeString() { return NAME; }   \
    };
ZIRUZ_SERIALIZE_SCALAR(bool, "bool")
ZIRUZ_SERIALIZE_SCALAR(char, "char")
ZIRUZ_SERIALIZE_SCALAR(int8_t, "SInt8")
ZIRUZ_SERIALIZE_SCALAR(uint8_t, "UInt8")
ZIRUZ_SERIALIZE_SCALAR(int16_t, "SInt16")
ZIRUZ_SERIALIZE_SCALAR(uint16_t, "UInt16")
ZIRUZ_SERIALIZE_SCALAR(int32_t, "SInt32")
ZIRUZ_SERIALIZE_SCALAR(uint32_t, "UInt32")
ZIRUZ_SERIALIZE_SCALAR(int64_t, "SInt64")
ZIRUZ_SERIALIZE_SCALAR(uint64_t, "UInt64")
ZIRUZ_SERIALIZE_SCALAR(float, "float")
ZIRUZ_SERIALIZE_SCALAR(double, "double")
#undef ZIRUZ_SERIALIZE_SCALAR

// Containers of one-byte scalars (strings included) align after their bytes.
template<class T>
constexpr bool kIsByteElement = std::is_arithmetic_v<T> && sizeof(T) == 1;

template<class Container>
struct SerializeTraitsContainer
{
    typedef typename Container::value_type value_type;
    static constexpr int kExtraMetaFlags = 0;
    static constexpr bool kMightContainPPtr = SerializeTraits<value_type>::kMightContainPPtr;
    static constexpr bool kAlignsAfterElements = kIsByteElement<value_type>;
    // The "Array" child of a string is hidden; other containers show theirs.
    static constexpr int kArrayMetaFlags = 0;
    template<class TransferFunction>
    static void Transfer(Container& data, TransferFunction& transfer)
    {
        transfer.template TransferSTLStyleArray<SerializeTraits<Container>>(data);
    }
    // False when the memory for the elements could not be had.
    static bool ResizeSTLStyleArray(Container& data, int count)
    {
        data.resize(count);
        return true;
    }
    // Scalar elements from count × their size bytes, which need not be aligned; false when the
    // memory for them could not be had.
    static bool AssignSTLStyleArray(Container& data, const uint8_t* bytes, int count)
    {
        if constexpr (sizeof(value_type) == 1)
        {
            const value_type* first = reinterpret_cast<const value_type*>(bytes);
            data.assign(first, first + count);
        }
        else
        {
            data.resize(count);
            if (count > 0)
                std::memcpy(&*data.begin(), bytes, size_t(count) * sizeof(value_type));
        }
        return true;
    }
};

template<>
struct SerializeTraits<std::string> : SerializeTraitsContainer<std::string>
{
    static std::string GetTypeString() { return "string"; }
    static constexpr int kArrayMetaFlags = 1; // kMetaHidden
    static constexpr bool kAlignsAfterElements = true;
};

template<class T, class A>
struct SerializeTraits<std::vector<T, A>> : SerializeTraitsContainer<std::vector<T, A>>
{
    static std::string GetTypeString() { return "vector"; }
};

// Stored as a vector; its bytes may also point into a resource image without owning them.
template<class T>
struct SerializeTraits<dynamic_array<T>> : SerializeTraitsContainer<dynamic_array<T>>
{
    static std::string GetTypeString() { return "vector"; }
    static bool ResizeSTLStyleArray(dynamic_array<T>& data, int count)
    {
        LetGoOfImage(data);
        return data.resize_initialized(count);
    }
    static bool AssignSTLStyleArray(dynamic_array<T>& data, const uint8_t* bytes, int count)
    {
        LetGoOfImage(data);
        if (!data.resize_uninitialized(size_t(count)))
            return false;
        // Large arrays (vertices, pixels, samples) are kept for later; copying them through the
        // caches would only evict what the reader works with.
        StreamingCopy(data.data(), bytes, size_t(count) * sizeof(T));
        return true;
    }

private:
    // Bytes read from the stream must never land in the resource image the array pointed into.
    static void LetGoOfImage(dynamic_array<T>& data)
    {
        if (!data.owns_data())
            data.assign_external(nullptr, nullptr);
    }
};

template<class T, class A>
struct SerializeTraits<std::list<T, A>> : SerializeTraitsContainer<std::list<T, A>>
{
    static std::string GetTypeString() { return "list"; }
};

template<class T, class A>
struct SerializeTraits<std::deque<T, A>> : SerializeTraitsContainer<std::deque<T, A>>
{
    static std::string GetTypeString() { return "deque"; }
};

// Sets and maps are read element by element into a fresh value, then inserted.
template<class Container>
struct SerializeTraitsAssociative : SerializeTraitsContainer<Container>
{
    template<class TransferFunction>
    static void Transfer(Container& data, TransferFunction& transfer)
    {
        transfer.template TransferSTLStyleMap<SerializeTraits<Container>>(data);
    }
};

template<class T, class C, class A>
struct SerializeTraits<std::set<T, C, A>> : SerializeTraitsAssociative<std::set<T, C, A>>
{
    typedef T element_type;
    static std::string GetTypeString() { return "set"; }
};

template<class K, class V, class C, class A>
struct SerializeTraits<std::map<K, V, C, A>> : SerializeTraitsAssociative<std::map<K, V, C, A>>
{
    typedef std::pair<K, V> element_type;
    static constexpr bool kMightContainPPtr =
        SerializeTraits<K>::kMightContainPPtr || SerializeTraits<V>::kMightContainPPtr;
    static std::string GetTypeString() { return "map"; }
};

// Equal keys are read back in stored order: each element is inserted behind its equals.
template<class K, class V, class C, class A>
struct SerializeTraits<std::multimap<K, V, C, A>> : SerializeTraitsAssociative<std::multimap<K, V, C, A>>
{
    typedef std::pair<K, V> element_type;
    static constexpr bool kMightContainPPtr =
        SerializeTraits<K>::kMightContainPPtr || SerializeTraits<V>::kMightContainPPtr;
    static std::string GetTypeString() { return "map"; }
};

template<class First, class Second>
struct SerializeTraits<std::pair<First, Second>>
{
    static constexpr int kExtraMetaFlags = 0;
    static constexpr bool kMightContainPPtr =
        SerializeTraits<std::remove_const_t<First>>::kMightContainPPtr || SerializeTraits<Second>::kMightContainPPtr;
    static std::string GetTypeString() { return "pair"; }
    template<class TransferFunction>
    static void Transfer(std::pair<First, Second>& data, TransferFunction& transfer)
    {
        transfer.Transfer(const_cast<std::remove_const_t<First>&>(data.first), "first");
        transfer.Transfer(data.second, "second");
    }
};
