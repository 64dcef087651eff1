#pragma once
#include "Platform/NetKit/NetKit.h"
#include <bit>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace netkit
{
    // The bits of every engine message. Bits fill each byte from its most significant one; numbers
    // go big-endian, most significant bit first, from whatever bit the stream stands at; a float is
    // its IEEE-754 single bits as a 32-bit number; a system address is 48 bits: the four bytes of the
    // IPv4 address in network order, each complemented, then the port as 16 bits.
    // Reads take untrusted data: a read that wants more bits than are left fails, changes nothing
    // and leaves the read position where it was.
    class BitStream
    {
    public:
        BitStream() = default;
        // A stream holding a copy of the bytes, to be read from the start.
        BitStream(const uint8_t* data, size_t length);

        // Empties the stream and rewinds the reader.
        void Reset();

        void Write0() { WriteBit(false); }
        void Write1() { WriteBit(true); }
        void WriteBit(bool bit) { AppendBits(bit, 1); }
        // Numbers of 8 to 64 bits, bool as one bit, float and double by their IEEE bits.
        template<class T>
        void Write(T value)
        {
            if constexpr (std::is_same_v<T, bool>)
                WriteBit(value);
            else if constexpr (std::is_floating_point_v<T>)
                Write(std::bit_cast<std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>>(value));
            else
                AppendBits(static_cast<uint64_t>(static_cast<std::make_unsigned_t<T>>(value)), sizeof(T) * 8);
        }
        // bitCount bits from data, whole bytes first; with rightAligned the last byte's bits are its
        // least significant ones, otherwise its most significant ones.
        void WriteBits(const uint8_t* data, size_t bitCount, bool rightAligned = true);
        // Bytes at the current bit, unaligned.
        void WriteBytes(const void* data, size_t length);
        void WriteAddress(SystemAddress address);

        bool ReadBit(bool& bit);
        template<class T>
        bool Read(T& value)
        {
            uint64_t bits = 0;
            if constexpr (std::is_same_v<T, bool>)
                return ReadBit(value);
            else if constexpr (std::is_floating_point_v<T>)
            {
                using Bits = std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>;
                if (!TakeBits(bits, sizeof(T) * 8))
                    return false;
                value = std::bit_cast<T>(static_cast<Bits>(bits));
                return true;
            }
            else
            {
                if (!TakeBits(bits, sizeof(T) * 8))
                    return false;
                value = static_cast<T>(static_cast<std::make_unsigned_t<T>>(bits));
                return true;
            }
        }
        // The inverse of WriteBits: the last byte's bits land right- or left-aligned, its other bits
        // are 0.
        bool ReadBits(uint8_t* out, size_t bitCount, bool rightAligned = true);
        bool ReadBytes(void* out, size_t length);
        bool ReadAddress(SystemAddress& address);
        // False when fewer bits are left.
        bool IgnoreBits(size_t bitCount);

        const uint8_t* GetData() const { return m_Data.data(); }
        size_t GetNumberOfBitsUsed() const { return m_BitsUsed; }
        size_t GetNumberOfBytesUsed() const { return (m_BitsUsed + 7) / 8; }
        size_t GetReadOffset() const { return m_ReadOffset; }
        // Clamped to the bits used.
        void SetReadOffset(size_t bit) { m_ReadOffset = bit < m_BitsUsed ? bit : m_BitsUsed; }
        size_t GetNumberOfUnreadBits() const { return m_BitsUsed - m_ReadOffset; }

    private:
        // The low count bits of value, most significant first; count at most 64. Inline, as every
        // value an engine message packs goes through it.
        void AppendBits(uint64_t value, size_t count)
        {
            if (count == 0)
                return;
            if (count < 64)
                value &= (uint64_t(1) << count) - 1;
            // The last byte's unused bits are zero: the first bits go into them, the rest in new bytes.
            const size_t free = (8 - m_BitsUsed % 8) % 8;
            m_BitsUsed += count;
            if (free > 0)
            {
                if (count <= free)
                {
                    m_Data.back() |= static_cast<uint8_t>(value << (free - count));
                    return;
                }
                count -= free;
                m_Data.back() |= static_cast<uint8_t>(value >> count);
            }
            while (count >= 8)
            {
                count -= 8;
                m_Data.push_back(static_cast<uint8_t>(value >> count));
            }
            if (count > 0)
                m_Data.push_back(static_cast<uint8_t>(value << (8 - count)));
        }
        bool TakeBits(uint64_t& value, size_t count);

        std::vector<uint8_t> m_Data;
        size_t m_BitsUsed = 0;
        size_t m_ReadOffset = 0;
    };
}
