#include "Runtime/BaseClasses/DynamicBitSet.h"

void DynamicBitSet::resize(size_t count, bool value)
{
    size_t oldCount = m_Count;
    m_Words.resize((count + 31) / 32, value ? ~0u : 0u);
    m_Count = count;
    if (value)
        for (size_t i = oldCount; i < count && (i & 31) != 0; ++i)
            set(i, true);
    if (count & 31)
        m_Words.back() &= (1u << (count & 31)) - 1u;
}
