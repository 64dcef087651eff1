#pragma once
#include <cstddef>
#include <cstdint>

// The set of addresses an allocator has handed out: an open-addressing table (linear probing,
// backward-shift erase) kept apart from the blocks, so asking about a foreign pointer reads
// only the table. The table lives in low-level blocks and never shrinks below its first size.
// Not locked: the owning allocator serialises access.
class AllocationRegistry
{
public:
    AllocationRegistry() = default;
    ~AllocationRegistry();
    AllocationRegistry(const AllocationRegistry&) = delete;
    AllocationRegistry& operator=(const AllocationRegistry&) = delete;

    // False when the table had to grow and could not; the set is then unchanged.
    bool Insert(const void* p);
    // False when the address was not in the set.
    bool Erase(const void* p);
    bool Contains(const void* p) const;

    size_t GetCount() const { return m_Count; }
    // Bytes of the table, the bookkeeping its owner reports.
    size_t GetTableBytes() const { return m_Capacity * sizeof(uintptr_t); }

private:
    size_t HomeSlot(uintptr_t key) const;
    bool Resize(size_t capacity);

    uintptr_t* m_Slots = nullptr; // 0 marks an empty slot
    size_t m_Capacity = 0;        // zero or a power of two
    size_t m_Count = 0;
};
