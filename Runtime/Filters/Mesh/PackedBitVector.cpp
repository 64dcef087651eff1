/*
 * Packs floats, unsigned integers and quaternions into a dense bit stream and restores them. The
 * packers first choose a width, then call Allocate, which sizes and zeroes the bytes, and then
 * Write at rising bit positions. The unpackers walk the same positions with Read, so both sides
 * must agree on order and widths. Floats and quaternions come back approximately, integers exactly
 * when the output type is wide enough.
 */
#include "Runtime/Filters/Mesh/PackedBitVector.h"
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

namespace
{
    // The 64-bit shift keeps width 32 valid, giving 4294967295; width 10 gives 1023.
    double MaxValueOfWidth(int width) { return double((uint64_t(1) << width) - 1); }
}

bool PackedBitVector::IsConsistent() const
{
    // The product is taken in 64 bits so a huge item count cannot wrap; 3 items of 10 bits need
    // (30 + 7) / 8 = 4 bytes.
    return m_BitSize <= 32 && (uint64_t(m_NumItems) * m_BitSize + 7) / 8 <= m_Data.size();
}

void PackedBitVector::Allocate(uint32_t numItems, int bitSize)
{
    m_NumItems = numItems;
    m_BitSize = uint8_t(bitSize);
    // Write only ORs bits in, so the bytes have to start at zero.
    m_Data.assign((size_t(numItems) * size_t(bitSize) + 7) / 8, 0);
}

void PackedBitVector::Write(size_t bitPosition, int width, uint32_t value)
{
    size_t byte = bitPosition / 8;
    int shift = int(bitPosition % 8);
    // 64 bits are needed because a 32-bit value shifted by up to 7 spans 39. Bits of value above
    // width would spill into the next item.
    uint64_t bits = uint64_t(value) << shift;
    // Starting at -shift counts the bits already used in the first byte: width 10 at bit 6 runs
    // for -6 and 2, touching two bytes.
    for (int written = -shift; written < width; written += 8, bits >>= 8)
        m_Data[byte++] |= uint8_t(bits);
}

uint32_t PackedBitVector::Read(size_t bitPosition, int width) const
{
    const size_t byte = bitPosition / 8;
    const int shift = int(bitPosition % 8);
    uint64_t bits = 0;
    // Stops at the last byte holding a wanted bit, so reading the final item stays inside m_Data.
    for (int i = 0; i * 8 < shift + width; ++i)
        bits |= uint64_t(m_Data[byte + i]) << (8 * i);
    return uint32_t((bits >> shift) & ((uint64_t(1) << width) - 1));
}

void PackedFloatVector::PackFloats(const float* data, int itemsPerChunk, size_t chunkStride, int chunkCount,
                                   int bitSize, bool adjustToRange)
{
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(data);
    float minimum = std::numeric_limits<float>::infinity(), maximum = -minimum;
    for (int c = 0; c < chunkCount; ++c)
        for (int i = 0; i < itemsPerChunk; ++i)
        {
            float x;
            std::memcpy(&x, bytes + chunkStride * c + sizeof(float) * i, sizeof(x));
            // With x as the second argument, a NaN fails the comparison and leaves both bounds
            // alone.
            minimum = std::min(minimum, x);
            maximum = std::max(maximum, x);
        }
    m_Range = maximum - minimum;
    // A range of 0, or one so small that the width would drop below a bit, still decodes to its start.
    if (adjustToRange && m_Range > 0.0F)
        bitSize += int(std::ceil(std::log2(m_Range)));
    // From a bitSize of 8, a range of 6 adds 3 and gives 11, while a range of 0.25 takes away 2
    // and gives 6.
    bitSize = std::clamp(bitSize, 1, 32);
    m_Start = chunkCount * itemsPerChunk > 0 ? minimum : 0.0F;
    Allocate(uint32_t(itemsPerChunk * chunkCount), bitSize);
    // Also catches empty input, whose range is minus infinity. The zeroed items stay as they are.
    if (!(m_Range > 0.0F))
    {
        m_Range = 0.0F;
        return;
    }
    // A double holds the 32-bit maximum exactly; a float would round it up to 2^32, beyond
    // uint32_t.
    const double scale = MaxValueOfWidth(bitSize);
    const float inverseRange = 1.0F / m_Range;
    size_t position = 0;
    for (int c = 0; c < chunkCount; ++c)
        for (int i = 0; i < itemsPerChunk; ++i, position += bitSize)
        {
            float x;
            std::memcpy(&x, bytes + chunkStride * c + sizeof(float) * i, sizeof(x));
            // Written so that a NaN lands on 0 rather than in an undefined conversion.
            const float t = (x - m_Start) * inverseRange;
            const float q = t > 0.0F ? std::min(t, 1.0F) : 0.0F;
            // Truncates: over a range of 0 to 2 at 8 bits, 1 becomes 127.5, is stored as 127 and
            // decodes to about 0.996.
            Write(position, bitSize, uint32_t(q * scale));
        }
}

void PackedFloatVector::UnpackFloats(float* out, int itemsPerChunk, size_t chunkStride, uint32_t firstItem,
                                     int chunkCount) const
{
    // Items that do not fill a chunk are left out: 10 items in chunks of 3 give 3 chunks.
    if (chunkCount == -1)
        chunkCount = int(m_NumItems / uint32_t(itemsPerChunk));
    uint8_t* bytes = reinterpret_cast<uint8_t*>(out);
    const double divisor = double(1.0F / m_Range) * MaxValueOfWidth(m_BitSize);
    size_t position = size_t(firstItem) * m_BitSize;
    for (int c = 0; c < chunkCount; ++c)
        for (int i = 0; i < itemsPerChunk; ++i, position += m_BitSize)
        {
            // A zero range yields the start without reading the stream.
            const float x = m_Range == 0.0F ? m_Start : m_Start + float(Read(position, m_BitSize) / divisor);
            std::memcpy(bytes + chunkStride * c + sizeof(float) * i, &x, sizeof(x));
        }
}

template<class T>
void PackedIntVector::Pack(const T* values, size_t count)
{
    uint32_t largest = 0;
    for (size_t i = 0; i < count; ++i)
        largest = std::max(largest, uint32_t(values[i]));
    // A largest value of 5 takes 3 bits. Empty or all-zero input takes width 0 and stores no
    // bytes, which Unpack turns back into zeros.
    const int width = std::bit_width(largest);
    Allocate(uint32_t(count), width);
    for (size_t i = 0; i < count && width > 0; ++i)
        Write(i * width, width, values[i]);
}

template<class T>
void PackedIntVector::Unpack(T* out) const
{
    // The cast keeps the low bits of T, so 70000 unpacked to uint16_t gives 4464.
    for (uint32_t i = 0; i < m_NumItems; ++i)
        out[i] = m_BitSize == 0 ? T(0) : T(Read(size_t(i) * m_BitSize, m_BitSize));
}

void PackedIntVector::PackInts(const uint32_t* values, size_t count) { Pack(values, count); }
void PackedIntVector::PackInts(const uint16_t* values, size_t count) { Pack(values, count); }
void PackedIntVector::UnpackInts(uint32_t* out) const { Unpack(out); }
void PackedIntVector::UnpackInts(uint16_t* out) const { Unpack(out); }

namespace
{
    // The component after the largest, wrapping from 3 to 0, gets 9 bits, so that 3 + 9 + 10 + 10
    // fills 32.
    int QuatComponentWidth(int largest, int component) { return component == (largest + 1) % 4 ? 9 : 10; }
}

void PackedQuatVector::PackQuats(const Quaternionf* data, size_t count)
{
    Allocate(uint32_t(count), 32);
    size_t position = 0;
    for (size_t q = 0; q < count; ++q)
    {
        const float v[4] = { data[q].x, data[q].y, data[q].z, data[q].w };
        const float ax = std::fabs(v[0]), ay = std::fabs(v[1]), az = std::fabs(v[2]), aw = std::fabs(v[3]);
        int largest;
        // Ties go to the lowest index, since w and z must be strictly larger.
        if (aw > std::max(ax, std::max(ay, az)))
            largest = 3;
        else if (az > std::max(ax, ay))
            largest = 2;
        else
            largest = ax >= ay ? 0 : 1;
        // Bits 0 and 1 hold the index and bit 2 the sign; a largest w of -0.9 writes 7.
        Write(position, 3, uint32_t(largest) | (v[largest] < 0.0F ? 4u : 0u));
        position += 3;
        for (int j = 0; j < 4; ++j)
        {
            if (j == largest)
                continue;
            const int width = QuatComponentWidth(largest, j);
            // Maps -1..1 to 0..1. At 10 bits, 0.5 becomes 767 and decodes to about 0.4995.
            const float t = (v[j] + 1.0F) * 0.5F;
            const float unit = t > 0.0F ? std::min(t, 1.0F) : 0.0F;
            Write(position, width, uint32_t(unit * float(MaxValueOfWidth(width))));
            position += width;
        }
    }
}

void PackedQuatVector::UnpackQuats(Quaternionf* out) const
{
    size_t position = 0;
    for (uint32_t q = 0; q < m_NumItems; ++q)
    {
        const uint32_t code = Read(position, 3);
        position += 3;
        const int largest = int(code & 3);
        float v[4];
        float sum = 0.0F;
        for (int j = 0; j < 4; ++j)
        {
            if (j == largest)
                continue;
            const int width = QuatComponentWidth(largest, j);
            v[j] = float(Read(position, width)) / (float(MaxValueOfWidth(width)) * 0.5F) - 1.0F;
            sum += v[j] * v[j];
            position += width;
        }
        // Rebuilt from unit length, so the input must be normalised; the clamp keeps rounding from
        // giving the root a negative argument.
        v[largest] = std::sqrt(std::max(0.0F, 1.0F - sum));
        if (code & 4)
            v[largest] = -v[largest];
        out[q] = Quaternionf(v[0], v[1], v[2], v[3]);
    }
}
