/*
 * Packs values into a byte vector at any bit position and takes them back out. Writes append at
 * m_BitsUsed and reads move m_ReadOffset, so neither disturbs the other's position. Reads of
 * several parts compare the whole size with the unread bits first, so the smaller reads inside
 * them cannot fail halfway.
 */
#include "Platform/NetKit/BitStream.h"
#include <cstring>

namespace netkit
{
    BitStream::BitStream(const uint8_t* data, size_t length) : m_Data(data, data + length), m_BitsUsed(length * 8) {}

    void BitStream::Reset()
    {
        m_Data.clear();
        m_BitsUsed = 0;
        m_ReadOffset = 0;
    }

    bool BitStream::TakeBits(uint64_t& value, size_t count)
    {
        if (count > GetNumberOfUnreadBits())
            return false;
        value = 0;
        while (count > 0)
        {
            size_t left = 8 - m_ReadOffset % 8;
            // Each pass stays within one byte. With m_ReadOffset 5 and count 6, the first takes
            // the low 3 bits of byte 0 and the second the top 3 bits of byte 1.
            size_t take = count < left ? count : left;
            uint8_t byte = m_Data[m_ReadOffset / 8];
            value = value << take | ((byte >> (left - take)) & ((1u << take) - 1));
            m_ReadOffset += take;
            count -= take;
        }
        return true;
    }

    void BitStream::WriteBits(const uint8_t* data, size_t bitCount, bool rightAligned)
    {
        size_t whole = bitCount / 8;
        for (size_t i = 0; i < whole; ++i)
            AppendBits(data[i], 8);
        size_t rest = bitCount % 8;
        // AppendBits masks off the higher bits, so a right-aligned byte goes in as it is. A
        // left-aligned one is shifted down first: 3 bits held as 10100000 become 101.
        if (rest)
            AppendBits(rightAligned ? data[whole] : data[whole] >> (8 - rest), rest);
    }

    void BitStream::WriteBytes(const void* data, size_t length)
    {
        WriteBits(static_cast<const uint8_t*>(data), length * 8);
    }

    void BitStream::WriteAddress(SystemAddress address)
    {
        uint8_t bytes[4];
        std::memcpy(bytes, &address.binaryAddress, 4);
        // The complement of a byte is an int; without the cast, Write would append 32 bits for
        // each.
        for (uint8_t byte : bytes)
            Write(static_cast<uint8_t>(~byte));
        Write(address.port);
    }

    bool BitStream::ReadBit(bool& bit)
    {
        uint64_t value = 0;
        if (!TakeBits(value, 1))
            return false;
        bit = value != 0;
        return true;
    }

    bool BitStream::ReadBits(uint8_t* out, size_t bitCount, bool rightAligned)
    {
        if (bitCount > GetNumberOfUnreadBits())
            return false;
        uint64_t value = 0;
        size_t whole = bitCount / 8;
        for (size_t i = 0; i < whole; ++i)
        {
            TakeBits(value, 8);
            out[i] = static_cast<uint8_t>(value);
        }
        size_t rest = bitCount % 8;
        if (rest)
        {
            TakeBits(value, rest);
            out[whole] = static_cast<uint8_t>(rightAligned ? value : value << (8 - rest));
        }
        return true;
    }

    bool BitStream::ReadBytes(void* out, size_t length) { return ReadBits(static_cast<uint8_t*>(out), length * 8); }

    bool BitStream::ReadAddress(SystemAddress& address)
    {
        // The size is 4 * 8 + 16 bits. Testing it once keeps a short stream from leaving the
        // address half changed.
        if (GetNumberOfUnreadBits() < 48)
            return false;
        uint8_t bytes[4];
        for (uint8_t& byte : bytes)
        {
            Read(byte);
            byte = static_cast<uint8_t>(~byte);
        }
        std::memcpy(&address.binaryAddress, bytes, 4);
        Read(address.port);
        return true;
    }

    bool BitStream::IgnoreBits(size_t bitCount)
    {
        // Comparing with what is left, not adding to the offset, keeps a huge bitCount from
        // wrapping round.
        if (bitCount > GetNumberOfUnreadBits())
            return false;
        m_ReadOffset += bitCount;
        return true;
    }
}
