#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// Growable bit set: bit i lives in word i / 32 at position i % 32. The bits past the count in
// the last word are kept clear. Callers test indices against size() themselves.
class DynamicBitSet
{
public:
    DynamicBitSet() : m_Count(0) {}

    size_t size() const { return m_Count; }

    bool test(size_t index) const { return (m_Words[index >> 5] >> (index & 31)) & 1u; }

    void set(size_t index, bool value = true)
    {
        uint32_t mask = 1u << (index & 31);
        if (value)
            m_Words[index >> 5] |= mask;
        else
            m_Words[index >> 5] &= ~mask;
    }

    // Keeps the existing bits and gives the new ones the value.
    void resize(size_t count, bool value = false);
    // Whether any bit is set.
    bool any() const;
    // Clears every bit, keeping the count.
    void reset();

private:
    size_t m_Count;
    std::vector<uint32_t> m_Words;
};
