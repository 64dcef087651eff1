#include "Runtime/Allocator/BaseAllocator.h"

namespace
{
    // Built-in allocators get 0 to 5 in the manager's list order; each stack allocator the next number.
    std::atomic<int> g_NextAllocatorIdentifier { 0 };
}

BaseAllocator::BaseAllocator(const char* name)
    : m_Name(name), m_AllocatorIdentifier(g_NextAllocatorIdentifier.fetch_add(1, std::memory_order_relaxed))
{
}
