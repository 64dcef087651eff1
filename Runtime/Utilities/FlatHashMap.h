#pragma once
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <type_traits>
#include <utility>

// Open-addressing hash map from an integer key to a value, in one flat array of slots with linear
// probing. A key's group of eight consecutive keys is hashed and its low three bits pick the slot in
// the group, so dense keys fill neighbouring slots and walking them walks memory in order. Groups are
// spread by Fibonacci hashing, which scatters strided keys too, and at most half the slots are used,
// so probes stay short for any keys. An empty slot holds the smallest key, whose own entry is kept
// beside the array, so a look-up touches one slot array only. Erasing shifts the entries after it
// back: no tombstones build up. Not thread-safe; an insertion moves the values.
template<class Key, class Value>
class FlatHashMap
{
    static_assert(std::is_integral_v<Key>, "keys are integers");

public:
    size_t Size() const { return m_Size; }
    size_t Capacity() const { return m_Capacity; }

    Value* Find(Key key) { return const_cast<Value*>(std::as_const(*this).Find(key)); }
    const Value* Find(Key key) const
    {
        if (key == kEmptyKey)
            return m_HasEmptyKey ? &m_EmptyKeyValue : nullptr;
        const size_t slot = FindSlot(key);
        return slot == kNone ? nullptr : &m_Slots[slot].value;
    }

    // The key's value, set to value first when the key is new; the flag tells whether it was added.
    std::pair<Value*, bool> TryEmplace(Key key, const Value& value)
    {
        if (Value* found = Find(key))
            return { found, false };
        if (key == kEmptyKey)
        {
            m_HasEmptyKey = true;
            m_EmptyKeyValue = value;
            ++m_Size;
            return { &m_EmptyKeyValue, true };
        }
        if ((m_SlotsUsed + 1) * 2 > m_Capacity)
            Rehash(m_Capacity == 0 ? kMinCapacity : m_Capacity * 2);
        const size_t slot = EmptySlotFor(key);
        m_Slots[slot] = Slot { key, value };
        ++m_SlotsUsed;
        ++m_Size;
        return { &m_Slots[slot].value, true };
    }

    bool Erase(Key key)
    {
        if (key == kEmptyKey)
        {
            if (!m_HasEmptyKey)
                return false;
            m_HasEmptyKey = false;
            m_EmptyKeyValue = Value {};
            --m_Size;
            return true;
        }
        size_t hole = FindSlot(key);
        if (hole == kNone)
            return false;
        const size_t mask = m_Capacity - 1;
        for (size_t next = (hole + 1) & mask; m_Slots[next].key != kEmptyKey; next = (next + 1) & mask)
        {
            // An entry may fill the hole only when its home is not between the hole and itself.
            const size_t home = Home(m_Slots[next].key);
            if (((next - home) & mask) >= ((next - hole) & mask))
            {
                m_Slots[hole] = std::move(m_Slots[next]);
                hole = next;
            }
        }
        m_Slots[hole] = Slot { kEmptyKey, Value {} };
        --m_SlotsUsed;
        --m_Size;
        return true;
    }

    // Empties the map and gives its memory back.
    void Clear()
    {
        m_Slots.reset();
        m_Size = 0;
        m_SlotsUsed = 0;
        m_Capacity = 0;
        m_HasEmptyKey = false;
        m_EmptyKeyValue = Value {};
    }

    // Calls f(key, value) for every entry, in slot order.
    template<class F>
    void ForEach(F&& f) const
    {
        if (m_HasEmptyKey)
            f(kEmptyKey, m_EmptyKeyValue);
        for (size_t slot = 0; slot < m_Capacity; ++slot)
            if (m_Slots[slot].key != kEmptyKey)
                f(m_Slots[slot].key, m_Slots[slot].value);
    }

    // The most slots a look-up of a present key visits: what the hash keeps small.
    size_t LongestProbe() const
    {
        size_t longest = m_HasEmptyKey ? 1 : 0;
        for (size_t slot = 0; slot < m_Capacity; ++slot)
            if (m_Slots[slot].key != kEmptyKey)
                longest = std::max(longest, ((slot - Home(m_Slots[slot].key)) & (m_Capacity - 1)) + 1);
        return longest;
    }

private:
    struct Slot
    {
        Key key;
        Value value;
    };

    static constexpr Key kEmptyKey = std::numeric_limits<Key>::min();
    static constexpr size_t kNone = SIZE_MAX;
    static constexpr unsigned kGroupBits = 3;
    static constexpr size_t kMinCapacity = size_t(1) << (kGroupBits + 1);

    size_t Home(Key key) const
    {
        using Bits = std::make_unsigned_t<Key>;
        const uint64_t group = uint64_t(Bits(key) >> kGroupBits) * 0x9E3779B97F4A7C15ull;
        return size_t(((group >> m_GroupShift) << kGroupBits) | (Bits(key) & ((1u << kGroupBits) - 1)));
    }

    size_t FindSlot(Key key) const
    {
        if (m_SlotsUsed == 0)
            return kNone;
        // Half the slots at most are used, so the probe meets an empty one.
        for (size_t slot = Home(key);; slot = (slot + 1) & (m_Capacity - 1))
        {
            if (m_Slots[slot].key == key)
                return slot;
            if (m_Slots[slot].key == kEmptyKey)
                return kNone;
        }
    }

    size_t EmptySlotFor(Key key) const
    {
        size_t slot = Home(key);
        while (m_Slots[slot].key != kEmptyKey)
            slot = (slot + 1) & (m_Capacity - 1);
        return slot;
    }

    void Rehash(size_t capacity)
    {
        std::unique_ptr<Slot[]> slots = std::move(m_Slots);
        const size_t oldCapacity = m_Capacity;
        m_Slots = std::make_unique<Slot[]>(capacity);
        std::fill(m_Slots.get(), m_Slots.get() + capacity, Slot { kEmptyKey, Value {} });
        m_Capacity = capacity;
        m_GroupShift = 64 - (unsigned(std::countr_zero(capacity)) - kGroupBits);
        for (size_t slot = 0; slot < oldCapacity; ++slot)
        {
            if (slots[slot].key == kEmptyKey)
                continue;
            m_Slots[EmptySlotFor(slots[slot].key)] = std::move(slots[slot]);
        }
    }

    std::unique_ptr<Slot[]> m_Slots;
    size_t m_Size = 0;
    size_t m_SlotsUsed = 0;
    size_t m_Capacity = 0;
    unsigned m_GroupShift = 63;
    bool m_HasEmptyKey = false;
    Value m_EmptyKeyValue {};
};
