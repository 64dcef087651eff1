#pragma once
#include "External/zudizider/Library/FastPropertyName.h"
#include <atomic>
#include <cstdint>
#include <vector>

// Property values for one draw on top of its material: entries of rows × columns × count floats in
// one value array. Held by reference count (atomic), so a queued draw may keep a block alive.
class MaterialPropertyBlock
{
public:
    struct Property
    {
        ZudiziDer::FastPropertyName name;
        uint8_t rows;
        uint8_t columns;
        int32_t count;
        int32_t offset; // of the first value, in floats
    };

    MaterialPropertyBlock() = default;
    // Copies take the records and values; the reference count is each block's own.
    MaterialPropertyBlock(const MaterialPropertyBlock& other)
        : m_Properties(other.m_Properties), m_Values(other.m_Values)
    {
    }
    MaterialPropertyBlock& operator=(const MaterialPropertyBlock& other)
    {
        m_Properties = other.m_Properties;
        m_Values = other.m_Values;
        return *this;
    }

    void Retain() { m_RefCount.fetch_add(1, std::memory_order_acq_rel); }
    // Frees the block at the last reference.
    void Release();

    void AddProperty(ZudiziDer::FastPropertyName name, const float* values, int rows, int columns, int count);
    void AddFloat(ZudiziDer::FastPropertyName name, float value) { AddProperty(name, &value, 1, 1, 1); }
    void AddVector(ZudiziDer::FastPropertyName name, const float* vector) { AddProperty(name, vector, 1, 4, 1); }
    void AddMatrix(ZudiziDer::FastPropertyName name, const float* matrix) { AddProperty(name, matrix, 4, 4, 1); }
    void Clear();
    bool IsEmpty() const { return m_Properties.empty(); }

    const std::vector<Property>& GetProperties() const { return m_Properties; }
    const std::vector<float>& GetValues() const { return m_Values; }
    const float* GetValues(const Property& property) const { return m_Values.data() + property.offset; }

private:
    std::vector<Property> m_Properties;
    std::vector<float> m_Values;
    std::atomic<int> m_RefCount { 1 };
};
