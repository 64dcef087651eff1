/*
 * Appends each property's record and floats to two arrays, empties both together, and deletes the
 * block with its last reference.
 */
#include "Runtime/Shaders/MaterialPropertyBlock.h"

void MaterialPropertyBlock::Release()
{
    if (m_RefCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete this;
}

void MaterialPropertyBlock::AddProperty(ZudiziDer::FastPropertyName name, const float* values, int rows, int columns,
                                        int count)
{
    const size_t floats = size_t(rows) * size_t(columns) * size_t(count);
    // The offset is taken before the floats go in: a matrix added after one float starts at 1.
    m_Properties.push_back({ name, uint8_t(rows), uint8_t(columns), count, int32_t(m_Values.size()) });
    m_Values.insert(m_Values.end(), values, values + floats);
}

void MaterialPropertyBlock::Clear()
{
    m_Properties.clear();
    m_Values.clear();
}
