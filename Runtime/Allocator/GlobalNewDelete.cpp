// The global allocation operators, replaced so that every new and delete of the process goes
// through the memory manager under "NewDelete". Kept in one file: the linker takes them together.
#include "Runtime/Allocator/BaseAllocator.h"
#include "Runtime/Allocator/MemoryManager.h"
#include <new>

namespace
{
    // The floor for every new: NewWithLabel raises smaller alignments to it, and the operators
    // without an alignment argument pass it directly.
    const int kNewAlignment = 16;

    // Returns null on failure, which the nothrow operators hand straight to their caller and
    // NewOrThrow turns into an exception.
    void* NewWithLabel(size_t size, size_t alignment, const char* file)
    {
        // The language wants a non-null pointer even for a request of zero bytes, so such a
        // request becomes a real block of 4.
        if (size == 0)
            size = 4;
        // An alignment beyond the manager's limit becomes 0, which it refuses with its report.
        int align = alignment <= static_cast<size_t>(kNewAlignment)             ? kNewAlignment
                    : alignment <= static_cast<size_t>(kMaxAllocationAlignment) ? static_cast<int>(alignment)
                                                                                : 0;
        // Alignment 8 arrives here as 16, 64 as 64 and 65,536 as 0. The range is tested before the
        // cast to int: 2^32 + 64 would otherwise be cut down to a plausible 64.
        return MemoryManager::Allocate(size, align, kMemNewDelete, kAllocateOptionNone, file, 0);
    }

    // The language assumes a throwing new never returns null.
    void* NewOrThrow(size_t size, size_t alignment, const char* file)
    {
        void* p = NewWithLabel(size, alignment, file);
        if (p == nullptr)
            throw std::bad_alloc();
        return p;
    }

    const char* const kNewFile = "Overloaded New";
    const char* const kNewArrayFile = "Overloaded New[]";
}

void* operator new(size_t size) { return NewOrThrow(size, kNewAlignment, kNewFile); }
void* operator new[](size_t size) { return NewOrThrow(size, kNewAlignment, kNewArrayFile); }
// Must not go through NewOrThrow: an exception leaving a noexcept function ends the process.
void* operator new(size_t size, const std::nothrow_t&) noexcept { return NewWithLabel(size, kNewAlignment, kNewFile); }
void* operator new[](size_t size, const std::nothrow_t&) noexcept
{
    return NewWithLabel(size, kNewAlignment, kNewArrayFile);
}
// Chosen by the compiler for types aligned beyond the default for new.
void* operator new(size_t size, std::align_val_t alignment)
{
    return NewOrThrow(size, static_cast<size_t>(alignment), kNewFile);
}
void* operator new[](size_t size, std::align_val_t alignment)
{
    return NewOrThrow(size, static_cast<size_t>(alignment), kNewArrayFile);
}
void* operator new(size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return NewWithLabel(size, static_cast<size_t>(alignment), kNewFile);
}
void* operator new[](size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return NewWithLabel(size, static_cast<size_t>(alignment), kNewArrayFile);
}

// The label has to stay the one NewWithLabel allocates under. Deleting null is legal and p is not
// tested here, so FreeWithLabel must accept null.
void operator delete(void* p) noexcept { FreeWithLabel(p, kMemNewDelete); }
void operator delete[](void* p) noexcept { FreeWithLabel(p, kMemNewDelete); }
// The size is ignored, and could mislead: a block requested with 0 bytes was allocated with 4.
void operator delete(void* p, size_t) noexcept { FreeWithLabel(p, kMemNewDelete); }
void operator delete[](void* p, size_t) noexcept { FreeWithLabel(p, kMemNewDelete); }
// The nothrow forms run when a constructor throws inside a nothrow new expression; without them
// that block would not be released here.
void operator delete(void* p, const std::nothrow_t&) noexcept { FreeWithLabel(p, kMemNewDelete); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { FreeWithLabel(p, kMemNewDelete); }
// The alignment is not needed to find the block, so aligned and plain blocks are released the same
// way.
void operator delete(void* p, std::align_val_t) noexcept { FreeWithLabel(p, kMemNewDelete); }
void operator delete[](void* p, std::align_val_t) noexcept { FreeWithLabel(p, kMemNewDelete); }
void operator delete(void* p, size_t, std::align_val_t) noexcept { FreeWithLabel(p, kMemNewDelete); }
void operator delete[](void* p, size_t, std::align_val_t) noexcept { FreeWithLabel(p, kMemNewDelete); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { FreeWithLabel(p, kMemNewDelete); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { FreeWithLabel(p, kMemNewDelete); }
