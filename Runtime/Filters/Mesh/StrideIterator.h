#pragma once
#include <cstddef>
#include <cstdint>

// A typed view of one channel of interleaved vertex data: the current element and the bytes from
// one element to the next. A default one points at nothing, as the view of a missing channel.
template<class T>
class StrideIterator
{
public:
    StrideIterator() : m_Pointer(nullptr), m_Stride(0) {}
    StrideIterator(void* pointer, int stride) : m_Pointer(static_cast<uint8_t*>(pointer)), m_Stride(stride) {}

    T& operator*() const { return *reinterpret_cast<T*>(m_Pointer); }
    T* operator->() const { return reinterpret_cast<T*>(m_Pointer); }
    T& operator[](size_t index) const { return *reinterpret_cast<T*>(m_Pointer + index * size_t(m_Stride)); }
    StrideIterator& operator++()
    {
        m_Pointer += m_Stride;
        return *this;
    }
    StrideIterator operator++(int)
    {
        StrideIterator before = *this;
        m_Pointer += m_Stride;
        return before;
    }
    bool operator==(const StrideIterator& other) const { return m_Pointer == other.m_Pointer; }
    bool operator!=(const StrideIterator& other) const { return m_Pointer != other.m_Pointer; }

    T* GetPointer() const { return reinterpret_cast<T*>(m_Pointer); }
    int GetStride() const { return m_Stride; }

private:
    uint8_t* m_Pointer;
    int m_Stride;
};

// Copies count elements of elementSize bytes, stride bytes apart, into packed storage.
void CopyStrided(const void* from, size_t stride, size_t elementSize, size_t count, void* to);

template<class T>
void CopyStrided(StrideIterator<T> from, size_t count, T* to)
{
    CopyStrided(from.GetPointer(), size_t(from.GetStride()), sizeof(T), count, to);
}
