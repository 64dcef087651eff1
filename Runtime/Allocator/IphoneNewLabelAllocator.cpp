#include "Runtime/Allocator/IphoneNewLabelAllocator.h"
#include <cstdlib>
#include <cstring>
#include <malloc.h>

namespace
{
    const int kSystemHeapAlignment = 16;

    void* SystemAllocate(size_t size, int alignment)
    {
        if (alignment <= kSystemHeapAlignment)
            return malloc(size);
        void* p = nullptr;
        return posix_memalign(&p, alignment, size) == 0 ? p : nullptr;
    }
}

void* IphoneNewLabelAllocator::Allocate(size_t size, int alignment)
{
    void* p = SystemAllocate(size, alignment);
    if (p != nullptr && !m_Registry.Insert(p))
    {
        free(p);
        return nullptr;
    }
    return p;
}

void* IphoneNewLabelAllocator::Reallocate(void* p, size_t size, int alignment)
{
    if (p == nullptr)
        return Allocate(size, alignment);
    // A new block rather than a system resize: the old address must stay registered until the
    // new one is, and a stricter alignment than the system heap's is kept.
    void* moved = Allocate(size, alignment);
    if (moved == nullptr)
        return nullptr;
    size_t oldSize = malloc_usable_size(p);
    memcpy(moved, p, oldSize < size ? oldSize : size);
    Deallocate(p);
    return moved;
}

bool IphoneNewLabelAllocator::TryDeallocate(void* p)
{
    if (!m_Registry.Erase(p))
        return false;
    free(p);
    return true;
}

size_t IphoneNewLabelAllocator::GetPtrSize(const void* p)
{
    return Contains(p) ? malloc_usable_size(const_cast<void*>(p)) : 0;
}
