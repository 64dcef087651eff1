#pragma once
#include "math/Quaternion.h"
#include <cstddef>
#include <cstdint>
#include <vector>

// Values bit-packed one after another, each from its least significant bit up, filling every byte
// from its least significant bit; value i of width w starts at bit i * w. The three forms below
// add what their values need. A stream read from a file is trusted only after IsConsistent.
class PackedBitVector
{
public:
    uint32_t GetNumItems() const { return m_NumItems; }
    int GetBitSize() const { return m_BitSize; }
    const std::vector<uint8_t>& GetData() const { return m_Data; }
    // The width is at most 32 and the bytes hold every item.
    bool IsConsistent() const;

    static const char* GetTypeString() { return "PackedBitVector"; }

protected:
    void Allocate(uint32_t numItems, int bitSize);
    void Write(size_t bitPosition, int width, uint32_t value);
    uint32_t Read(size_t bitPosition, int width) const;

    uint32_t m_NumItems = 0;
    std::vector<uint8_t> m_Data;
    uint8_t m_BitSize = 0;
};

// Floats quantised over [m_Start, m_Start + m_Range].
class PackedFloatVector : public PackedBitVector
{
public:
    // chunkCount chunks of itemsPerChunk floats, chunkStride bytes apart. With adjustToRange the
    // width grows by ceil(log2(range)); it stays between 1 and 32.
    void PackFloats(const float* data, int itemsPerChunk, size_t chunkStride, int chunkCount, int bitSize,
                    bool adjustToRange);
    // chunkCount chunks from item firstItem on (-1: all items), itemsPerChunk floats each. The
    // caller keeps firstItem + itemsPerChunk * chunkCount within the items.
    void UnpackFloats(float* out, int itemsPerChunk, size_t chunkStride, uint32_t firstItem, int chunkCount) const;
    float GetRange() const { return m_Range; }
    float GetStart() const { return m_Start; }

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

private:
    float m_Range = 0.0F;
    float m_Start = 0.0F;
};

// Unsigned integers of the width their largest value needs.
class PackedIntVector : public PackedBitVector
{
public:
    void PackInts(const uint32_t* values, size_t count);
    void PackInts(const uint16_t* values, size_t count);
    // GetNumItems() values.
    void UnpackInts(uint32_t* out) const;
    void UnpackInts(uint16_t* out) const;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

private:
    template<class T>
    void Pack(const T* values, size_t count);
    template<class T>
    void Unpack(T* out) const;
};

// Unit quaternions in 32 bits each: the largest component's index and sign, the others in 9 or 10 bits.
class PackedQuatVector : public PackedBitVector
{
public:
    void PackQuats(const Quaternionf* data, size_t count);
    void UnpackQuats(Quaternionf* out) const;
    bool IsConsistent() const { return m_Data.size() / 4 >= m_NumItems; }

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

template<class TransferFunction>
void PackedFloatVector::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_NumItems, "m_NumItems");
    transfer.Transfer(m_Range, "m_Range");
    transfer.Transfer(m_Start, "m_Start");
    transfer.Transfer(m_Data, "m_Data");
    transfer.Transfer(m_BitSize, "m_BitSize");
    transfer.Align();
}

template<class TransferFunction>
void PackedIntVector::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_NumItems, "m_NumItems");
    transfer.Transfer(m_Data, "m_Data");
    transfer.Transfer(m_BitSize, "m_BitSize");
    transfer.Align();
}

template<class TransferFunction>
void PackedQuatVector::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_NumItems, "m_NumItems");
    transfer.Transfer(m_Data, "m_Data");
    transfer.Align();
}
