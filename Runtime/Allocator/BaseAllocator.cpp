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

void BaseAllocator::RegisterAllocationData(size_t requestedSize, size_t overhead)
{
    size_t total = Load(m_TotalRequestedBytes) + requestedSize;
    Store(m_TotalRequestedBytes, total);
    Store(m_BookKeepingBytes, Load(m_BookKeepingBytes) + overhead);
    if (total > Load(m_PeakRequestedBytes))
        Store(m_PeakRequestedBytes, total);
    Store(m_NumAllocations, Load(m_NumAllocations) + 1);
}

void BaseAllocator::RegisterDeallocationData(size_t requestedSize, size_t overhead)
{
    Store(m_TotalRequestedBytes, Load(m_TotalRequestedBytes) - requestedSize);
    Store(m_BookKeepingBytes, Load(m_BookKeepingBytes) - overhead);
    Store(m_NumAllocations, Load(m_NumAllocations) - 1);
}
