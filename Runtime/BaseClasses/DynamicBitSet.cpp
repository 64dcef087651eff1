/*
 * Implements the bit set operations that work on whole 32-bit words.
 */
#include "Runtime/BaseClasses/DynamicBitSet.h"
#include <algorithm>

void DynamicBitSet::resize(size_t count, bool value)
{
    size_t oldCount = m_Count;
    m_Words.resize((count + 31) / 32, value ? ~0u : 0u);
    m_Count = count;
    // Growing from 5 to 40 bits, the new word arrives filled; this sets bits 5 to 31 of the old
    // one.
    if (value)
        for (size_t i = oldCount; i < count && (i & 31) != 0; ++i)
            set(i, true);
    if (count & 31)
        m_Words.back() &= (1u << (count & 31)) - 1u;
}

bool DynamicBitSet::any() const
{
    return std::any_of(m_Words.begin(), m_Words.end(), [](uint32_t word) { return word != 0; });
}

void DynamicBitSet::reset() { std::fill(m_Words.begin(), m_Words.end(), 0u); }
