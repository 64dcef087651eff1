#pragma once
#include "Runtime/Allocator/MemoryManager.h"
#include <algorithm>
#include <new>

// Container storage through the memory manager under the label the container carries
// (DefaultLabel unless another is given at construction). Any instance may release any
// other's storage: the manager finds the owning allocator. Failure throws std::bad_alloc,
// as containers require, after the manager's out-of-memory report.
template<class T, MemoryLabel DefaultLabel = kMemSTL>
class STLAllocator
{
public:
    typedef T value_type;
    typedef std::true_type is_always_equal;
    // What containers written before allocator_traits look up.
    typedef size_t size_type;
    typedef ptrdiff_t difference_type;
    typedef T* pointer;
    typedef const T* const_pointer;
    typedef T& reference;
    typedef const T& const_reference;
    template<class U>
    struct rebind
    {
        typedef STLAllocator<U, DefaultLabel> other;
    };

    STLAllocator() noexcept : m_Label(DefaultLabel) {}
    explicit STLAllocator(MemoryLabel label) noexcept : m_Label(label) {}
    template<class U>
    STLAllocator(const STLAllocator<U, DefaultLabel>& other) noexcept : m_Label(other.GetLabel())
    {
    }

    T* allocate(size_t count)
    {
        size_t size;
        if (__builtin_mul_overflow(count, sizeof(T), &size))
            throw std::bad_alloc();
        if (size == 0)
            return nullptr;
        void* p = AllocateWithLabel(size, static_cast<int>(std::max<size_t>(16, alignof(T))), m_Label, 0,
                                    "./Runtime/Allocator/STLAllocator", 54);
        if (p == nullptr)
            throw std::bad_alloc();
        return static_cast<T*>(p);
    }
    void deallocate(T* p, size_t) noexcept { FreeWithLabel(p, m_Label); }
    size_t max_size() const noexcept { return SIZE_MAX / sizeof(T); }

    MemoryLabel GetLabel() const { return m_Label; }

    template<class U>
    bool operator==(const STLAllocator<U, DefaultLabel>&) const noexcept
    {
        return true;
    }

private:
    MemoryLabel m_Label;
};
