#include "Runtime/Allocator/AllocationRegistry.h"
#include "Runtime/Allocator/LowLevelAllocator.h"

namespace
{
    const size_t kMinimumCapacity = 64;
}

AllocationRegistry::~AllocationRegistry()
{
    LowLevelAllocator::Free(m_Slots);
}

size_t AllocationRegistry::HomeSlot(uintptr_t key) const
{
    // Blocks are at least 16-aligned: drop the always-zero bits, then Fibonacci hashing.
    uint64_t hash = (static_cast<uint64_t>(key) >> 4) * 0x9E3779B97F4A7C15ull;
    return static_cast<size_t>(hash >> 32) & (m_Capacity - 1);
}

bool AllocationRegistry::Resize(size_t capacity)
{
    uintptr_t* slots = static_cast<uintptr_t*>(LowLevelAllocator::Calloc(capacity, sizeof(uintptr_t)));
    if (slots == nullptr)
        return false;
    uintptr_t* oldSlots = m_Slots;
    size_t oldCapacity = m_Capacity;
    m_Slots = slots;
    m_Capacity = capacity;
    for (size_t i = 0; i < oldCapacity; ++i)
    {
        if (oldSlots[i] == 0)
            continue;
        size_t slot = HomeSlot(oldSlots[i]);
        while (m_Slots[slot] != 0)
            slot = (slot + 1) & (m_Capacity - 1);
        m_Slots[slot] = oldSlots[i];
    }
    LowLevelAllocator::Free(oldSlots);
    return true;
}

bool AllocationRegistry::Insert(const void* p)
{
    uintptr_t key = reinterpret_cast<uintptr_t>(p);
    // Keep the load at most one half so probes stay short.
    if ((m_Count + 1) * 2 > m_Capacity && !Resize(m_Capacity ? m_Capacity * 2 : kMinimumCapacity))
        return false;
    size_t slot = HomeSlot(key);
    while (m_Slots[slot] != 0)
    {
        if (m_Slots[slot] == key)
            return true;
        slot = (slot + 1) & (m_Capacity - 1);
    }
    m_Slots[slot] = key;
    ++m_Count;
    return true;
}

bool AllocationRegistry::Contains(const void* p) const
{
    if (m_Count == 0)
        return false;
    uintptr_t key = reinterpret_cast<uintptr_t>(p);
    for (size_t slot = HomeSlot(key); m_Slots[slot] != 0; slot = (slot + 1) & (m_Capacity - 1))
        if (m_Slots[slot] == key)
            return true;
    return false;
}

bool AllocationRegistry::Erase(const void* p)
{
    if (m_Count == 0)
        return false;
    uintptr_t key = reinterpret_cast<uintptr_t>(p);
    size_t mask = m_Capacity - 1;
    size_t hole = HomeSlot(key);
    while (m_Slots[hole] != key)
    {
        if (m_Slots[hole] == 0)
            return false;
        hole = (hole + 1) & mask;
    }
    // Pull later entries of the probe run back into the hole unless that would put
    // them before their home slot.
    for (size_t next = (hole + 1) & mask; m_Slots[next] != 0; next = (next + 1) & mask)
    {
        size_t home = HomeSlot(m_Slots[next]);
        if (((next - home) & mask) >= ((next - hole) & mask))
        {
            m_Slots[hole] = m_Slots[next];
            hole = next;
        }
    }
    m_Slots[hole] = 0;
    --m_Count;
    // Shrinking leaves a load of at most one quarter, so re-inserting an erased address never grows.
    if (m_Capacity > kMinimumCapacity && m_Count * 8 < m_Capacity)
        Resize(m_Capacity / 2);
    return true;
}
