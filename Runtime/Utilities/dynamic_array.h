#pragma once
#include "Runtime/Allocator/MemoryManager.h"
#include <cstddef>
#include <cstring>
#include <type_traits>

// The engine's growable array of plain elements: data pointer, memory label, size and capacity.
// The top bit of the capacity marks memory the array refers to without owning it (assigned with
// assign_external); such memory is never freed, and growing first moves the elements into memory
// of the array's own.
template<class T>
class dynamic_array
{
    static_assert(std::is_trivially_copyable_v<T>, "dynamic_array holds plain elements only");

public:
    typedef T value_type;
    typedef T* iterator;
    typedef const T* const_iterator;

    explicit dynamic_array(MemoryLabel label = kMemDynamicArray)
        : m_Data(nullptr), m_Label(label), m_Size(0), m_Capacity(0)
    {
    }
    ~dynamic_array() { Release(); }
    dynamic_array(const dynamic_array&) = delete;
    dynamic_array& operator=(const dynamic_array&) = delete;

    T* data() { return m_Data; }
    const T* data() const { return m_Data; }
    T* begin() { return m_Data; }
    T* end() { return m_Data + m_Size; }
    const T* begin() const { return m_Data; }
    const T* end() const { return m_Data + m_Size; }
    T& operator[](size_t i) { return m_Data[i]; }
    const T& operator[](size_t i) const { return m_Data[i]; }
    size_t size() const { return m_Size; }
    bool empty() const { return m_Size == 0; }
    size_t capacity() const { return m_Capacity & ~kNotOwnedBit; }
    bool owns_data() const { return (m_Capacity & kNotOwnedBit) == 0; }
    MemoryLabel label() const { return m_Label; }

    // New elements keep whatever the memory held. Growing and reserving return false, leaving the
    // array as it was, when the memory manager cannot supply the memory (it reports that itself).
    bool resize_uninitialized(size_t size)
    {
        if (size > capacity() && !Reallocate(capacity() * 2 > size ? capacity() * 2 : size))
            return false;
        m_Size = size;
        return true;
    }
    bool resize_initialized(size_t size, const T& value = T())
    {
        size_t old = m_Size;
        if (!resize_uninitialized(size))
            return false;
        for (size_t i = old; i < size; ++i)
            m_Data[i] = value;
        return true;
    }
    bool reserve(size_t capacity) { return capacity <= this->capacity() || Reallocate(capacity); }
    bool push_back(const T& value)
    {
        if (!resize_uninitialized(m_Size + 1))
            return false;
        m_Data[m_Size - 1] = value;
        return true;
    }
    void clear() { m_Size = 0; }
    // Gives owned memory beyond the size back; memory that is not owned stays as it is.
    void shrink_to_fit()
    {
        if (!owns_data() || capacity() == m_Size)
            return;
        if (m_Size == 0)
            Release();
        else
            Reallocate(m_Size);
    }
    // Refers to [begin, end) without owning it; the owner keeps it alive while the array uses it.
    void assign_external(T* begin, T* end)
    {
        Release();
        m_Data = begin;
        m_Size = size_t(end - begin);
        m_Capacity = m_Size | kNotOwnedBit;
    }

private:
    static constexpr size_t kNotOwnedBit = size_t(1) << (sizeof(size_t) * 8 - 1);

    void Release()
    {
        if (owns_data())
            FreeWithLabel(m_Data, m_Label);
        m_Data = nullptr;
        m_Size = 0;
        m_Capacity = 0;
    }
    // capacity is never 0 here.
    bool Reallocate(size_t capacity)
    {
        const int alignment = alignof(T) > 16 ? int(alignof(T)) : 16;
        size_t bytes;
        if (capacity >= kNotOwnedBit || __builtin_mul_overflow(capacity, sizeof(T), &bytes))
            bytes = SIZE_MAX; // refused by the memory manager with its out-of-memory report
        T* data;
        if (owns_data())
            data = static_cast<T*>(
                ReallocateWithLabel(m_Data, bytes, alignment, m_Label, 0, "Runtime/Utilities/dynamic_array", __LINE__));
        else
            data = static_cast<T*>(
                AllocateWithLabel(bytes, alignment, m_Label, 0, "Runtime/Utilities/dynamic_array", __LINE__));
        if (data == nullptr)
            return false;
        if (!owns_data() && m_Size != 0)
            std::memcpy(data, m_Data, (m_Size < capacity ? m_Size : capacity) * sizeof(T));
        m_Data = data;
        m_Capacity = capacity;
        if (m_Size > capacity)
            m_Size = capacity;
        return true;
    }

    T* m_Data;
    MemoryLabel m_Label;
    size_t m_Size;
    size_t m_Capacity;
};
