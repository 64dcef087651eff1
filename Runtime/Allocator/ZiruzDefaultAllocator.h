#pragma once
#include "Runtime/Allocator/ArenaAllocator.h"

// The general allocator: an arena heap over the low-level allocator's pages, with exact
// statistics. Its overhead is the rest of each block's slot: header, padding and class rounding.
template<class LLAllocator>
class ZiruzDefaultAllocator final : public ArenaAllocator
{
public:
    explicit ZiruzDefaultAllocator(const char* name) : ArenaAllocator(name, kPagesOf<LLAllocator>) {}

    void* Allocate(size_t size, int alignment) override
    {
        return size == 0 ? nullptr : m_Heap.Allocate(size, alignment);
    }
    size_t GetUsedBytes() const override { return m_Heap.GetStatistics().bytes; }
    size_t GetUsedBytesWithOverhead() const override
    {
        ArenaStatistics totals = m_Heap.GetStatistics();
        return totals.bytes + totals.overhead;
    }
    // The pages taken from the system.
    size_t GetReservedBytes() const override { return m_Heap.GetCommittedBytes(); }
    size_t GetPeakUsedBytes() const override { return m_Heap.GetStatistics().peak; }
    size_t GetNumberOfAllocations() const override { return m_Heap.GetStatistics().count; }
    const void* QueryBlock(const void* p) override { return p; }
};
