/*
 * Packs an identifier into 16 or 32 bits and takes it apart again. Write lets HasWireForm refuse
 * what cannot be carried, then picks the shortest form that fits; Read follows the same leading
 * flag bits to learn which fields come next. Both use the same field helpers, so a change of width
 * or order on one side has to be made on the other.
 */
#include "Runtime/Network/NetworkViewID.h"
#include "Platform/NetKit/BitStream.h"
#include <cstdio>

namespace
{
    void WriteField(netkit::BitStream& stream, uint32_t value, size_t bits)
    {
        // Splitting by shifts gives the same wire bytes on every host. With 14 bits, 300 goes out
        // as 0x2C whole, then the low six bits of 0x01.
        uint8_t bytes[4] = { static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                             static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24) };
        stream.WriteBits(bytes, bits, true);
    }

    uint32_t ReadField(netkit::BitStream& stream, size_t bits)
    {
        // Zeroed because a short field fills only some of the bytes, and the others must add
        // nothing to the result.
        uint8_t bytes[4] = {};
        stream.ReadBits(bytes, bits, true);
        return bytes[0] | uint32_t { bytes[1] } << 8 | uint32_t { bytes[2] } << 16 | uint32_t { bytes[3] } << 24;
    }
}

bool NetworkViewID::HasWireForm() const
{
    // The allocated forms have no room for a prefix, so a nonzero one is refused rather than
    // silently lost.
    if (!IsScene())
        return m_LevelPrefix == 0 && m_ID <= kMaxAllocatedID;
    return m_ID < (1u << 14) && m_LevelPrefix < (1u << 15);
}

std::string NetworkViewID::ToString() const
{
    char text[128];
    if (m_Type == kScene)
        std::snprintf(text, sizeof(text), "SceneID: %lu Level Prefix: %lu", static_cast<unsigned long>(m_ID),
                      static_cast<unsigned long>(m_LevelPrefix));
    else
        std::snprintf(text, sizeof(text), "AllocatedID: %ld", static_cast<long>(static_cast<int32_t>(m_ID)));
    return text;
}

bool NetworkViewID::Write(netkit::BitStream& stream) const
{
    if (!HasWireForm())
        return false;
    if (!IsScene())
    {
        // 16383 still takes 16 bits, 16384 takes 32.
        if (m_ID < (1u << 14))
        {
            stream.Write0();
            stream.Write1();
            WriteField(stream, m_ID, 14);
        }
        else
        {
            stream.Write1();
            stream.Write0();
            stream.Write1();
            WriteField(stream, m_ID, 29);
        }
    }
    else if (m_ID < (1u << 10) && m_LevelPrefix < (1u << 4))
    {
        stream.Write0();
        stream.Write0();
        WriteField(stream, m_LevelPrefix, 4);
        WriteField(stream, m_ID, 10);
    }
    else
    {
        stream.Write1();
        stream.Write0();
        stream.Write0();
        WriteField(stream, m_LevelPrefix, 15);
        WriteField(stream, m_ID, 14);
    }
    return true;
}

bool NetworkViewID::Read(netkit::BitStream& stream)
{
    *this = Unassigned();
    if (stream.GetNumberOfUnreadBits() < 16)
        return false;
    size_t start = stream.GetReadOffset();
    bool large = false, huge = false, allocated = false;
    stream.ReadBit(large);
    size_t formBits = 16;
    if (large)
    {
        stream.ReadBit(huge);
        formBits = huge ? 64 : 32;
        // Both size bits are already read, so a 32-bit form needs 30 more. When they are missing,
        // the stream goes back to where the identifier began.
        if (stream.GetNumberOfUnreadBits() < formBits - 2)
        {
            stream.SetReadOffset(start);
            return false;
        }
    }
    stream.ReadBit(allocated);
    m_Type = allocated ? kAllocated : kScene;
    if (huge)
        return true;
    if (!large)
    {
        if (allocated)
            m_ID = ReadField(stream, 14);
        else
        {
            m_LevelPrefix = ReadField(stream, 4);
            m_ID = ReadField(stream, 10);
        }
    }
    else if (allocated)
        m_ID = ReadField(stream, 29);
    else
    {
        m_LevelPrefix = ReadField(stream, 15);
        m_ID = ReadField(stream, 14);
    }
    return true;
}
