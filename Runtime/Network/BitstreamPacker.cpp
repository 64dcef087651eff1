/*
 * Carries values across a bit stream in either direction through one set of Serialize calls, so
 * the writing and the reading side must make the same calls in the same order. In plain mode a
 * value goes straight to or from the stream. In delta mode two cursors move beside it: one reads
 * the previous record, the other fills the new one, and a value is entered there even when it did
 * not change, so the fields of both records stay in step. The changed and read-failed flags gather
 * over the packer's whole life.
 */
#include "Runtime/Network/BitstreamPacker.h"
#include "Platform/NetKit/BitStream.h"
#include "Platform/NetKit/StringCompressor.h"
#include "math/Quaternion.h"
#include "math/Vector3.h"
#include <cmath>
#include <cstring>

BitstreamPacker::BitstreamPacker(netkit::BitStream& stream, bool reading) : m_Stream(stream), m_Reading(reading) {}

// A null prevData forces the size to 0, so a first update is compared against zeros and empty
// strings: an int of 0 then costs one bit.
BitstreamPacker::BitstreamPacker(netkit::BitStream& stream, std::vector<uint8_t>* newState, const uint8_t* prevData,
                                 int prevSize, bool reading)
    : m_Stream(stream), m_PrevData(prevData), m_PrevSize(prevData ? prevSize : 0), m_NewState(newState),
      m_Reading(reading)
{
}

template<class T>
T BitstreamPacker::ReadPrevious()
{
    // Past the end the zero-initialized value is returned, but the position still moves. With a
    // record of 6 bytes, an int at 0 is read, the next at 4 would need 8 bytes and gives 0, and
    // the position goes on to 8.
    T value {};
    if (m_PrevReadPos >= 0 && m_PrevReadPos + int(sizeof(T)) <= m_PrevSize)
        std::memcpy(&value, m_PrevData + m_PrevReadPos, sizeof(T));
    m_PrevReadPos += int(sizeof(T));
    return value;
}

template<class T>
void BitstreamPacker::AppendNew(const T& value)
{
    // The record grows only when it is too short; bytes already in the caller's vector are
    // overwritten from position 0 on.
    size_t end = size_t(m_NewWritePos) + sizeof(T);
    if (m_NewState->size() < end)
        m_NewState->resize(end, 0);
    std::memcpy(m_NewState->data() + m_NewWritePos, &value, sizeof(T));
    m_NewWritePos += int(sizeof(T));
}

std::string BitstreamPacker::ReadPreviousString()
{
    if (m_PrevReadPos + 4 > m_PrevSize)
        return {};
    uint32_t length = ReadPrevious<uint32_t>();
    // The stored length is cut to what the record still holds: a length of 50 with 10 bytes left
    // gives a string of 10.
    uint32_t available = uint32_t(m_PrevSize - m_PrevReadPos);
    if (length > available)
        length = available;
    std::string value(reinterpret_cast<const char*>(m_PrevData + m_PrevReadPos), length);
    m_PrevReadPos += int(length);
    return value;
}

void BitstreamPacker::AppendNewString(const std::string& value)
{
    AppendNew(static_cast<uint32_t>(value.size()));
    size_t end = size_t(m_NewWritePos) + value.size();
    if (m_NewState->size() < end)
        m_NewState->resize(end, 0);
    std::memcpy(m_NewState->data() + m_NewWritePos, value.data(), value.size());
    m_NewWritePos += int(value.size());
}

void BitstreamPacker::Serialize(bool& value)
{
    if (IsDelta())
    {
        // A bool has no change flag, since the flag would cost as much as the value. The previous
        // value serves only for m_Changed and as the fallback of a failed read.
        bool previous = ReadPrevious<bool>();
        if (m_Reading)
        {
            if (!m_Stream.ReadBit(value))
            {
                m_ReadOk = false;
                value = previous;
            }
        }
        else
        {
            m_Stream.WriteBit(value);
            m_Changed |= value != previous;
        }
        AppendNew(value);
        return;
    }
    if (m_Reading)
    {
        if (!m_Stream.ReadBit(value))
            m_ReadOk = false;
    }
    else
    {
        m_Stream.WriteBit(value);
        m_Changed = true;
    }
}

template<class T>
void BitstreamPacker::SerializeNumber(T& value)
{
    if (!IsDelta())
    {
        if (!m_Reading)
        {
            m_Stream.Write(value);
            m_Changed = true;
        }
        else if (!m_Stream.Read(value))
            m_ReadOk = false;
        return;
    }
    T previous = ReadPrevious<T>();
    if (m_Reading)
    {
        bool changed = false;
        // The value's bits are read only after a set flag. An unchanged int thus takes 1 bit and a
        // changed one 33.
        if (!m_Stream.ReadBit(changed) || (changed && !m_Stream.Read(value)))
        {
            m_ReadOk = false;
            value = previous;
        }
        else if (!changed)
            value = previous;
    }
    else if (value != previous)
    {
        m_Stream.Write1();
        m_Stream.Write(value);
        m_Changed = true;
    }
    else
        m_Stream.Write0();
    // Also reached after a failed read, with the previous value, so the fields that follow keep
    // their places in the record.
    AppendNew(value);
}

void BitstreamPacker::Serialize(char& value) { SerializeNumber(value); }

void BitstreamPacker::Serialize(uint8_t& value) { SerializeNumber(value); }

void BitstreamPacker::Serialize(int16_t& value) { SerializeNumber(value); }

void BitstreamPacker::Serialize(int32_t& value) { SerializeNumber(value); }

void BitstreamPacker::Serialize(uint32_t& value) { SerializeNumber(value); }

bool BitstreamPacker::ReadFloat(float& value)
{
    size_t start = m_Stream.GetReadOffset();
    float read = 0.0F;
    if (!m_Stream.Read(read))
        return false;
    // A peer's state and arguments feed transforms and physics, where one NaN spreads through
    // everything it touches.
    if (!std::isfinite(read))
    {
        // A refused float gives its bits back: the read offset returns to where the float began,
        // and value is untouched.
        m_Stream.SetReadOffset(start);
        return false;
    }
    value = read;
    return true;
}

void BitstreamPacker::Serialize(float& value, float maxDelta)
{
    if (!IsDelta())
    {
        if (!m_Reading)
        {
            m_Stream.Write(value);
            m_Changed = true;
        }
        else if (!ReadFloat(value))
            m_ReadOk = false;
        return;
    }
    float previous = ReadPrevious<float>();
    if (m_Reading)
    {
        bool changed = false;
        if (!m_Stream.ReadBit(changed) || (changed && !ReadFloat(value)))
        {
            m_ReadOk = false;
            value = previous;
        }
        else if (!changed)
            value = previous;
        AppendNew(value);
        return;
    }
    // Written as a negated "less than" so that a NaN difference counts as a change, as does any
    // difference when maxDelta is 0.
    bool changed = !(std::fabs(value - previous) < maxDelta);
    m_Stream.WriteBit(changed);
    if (changed)
    {
        m_Stream.Write(value);
        m_Changed = true;
    }
    // The record keeps what the reader holds, not the unsent value, so small steps add up. With
    // maxDelta 0.1 and 1.0 sent, 1.06 is held back; 1.12 is then compared with 1.0, not 1.06, and
    // goes out.
    AppendNew(changed ? value : previous);
}

void BitstreamPacker::Serialize(Vector3f& value, float maxDelta)
{
    // Each component has its own flag in delta mode: a vector within maxDelta costs 3 bits, one
    // with only x beyond it 35.
    Serialize(value.x, maxDelta);
    Serialize(value.y, maxDelta);
    Serialize(value.z, maxDelta);
}

void BitstreamPacker::Serialize(Quaternionf& value, float maxDelta)
{
    Serialize(value.x, maxDelta);
    Serialize(value.y, maxDelta);
    Serialize(value.z, maxDelta);
    Serialize(value.w, maxDelta);
}

void BitstreamPacker::Serialize(NetworkViewID& value)
{
    auto write = [this](const NetworkViewID& id) {
        if (!id.Write(m_Stream))
            NetworkViewID::Unassigned().Write(m_Stream);
    };
    if (!IsDelta())
    {
        if (!m_Reading)
        {
            write(value);
            m_Changed = true;
        }
        else
        {
            // Read into a local first, so a failed read leaves the caller's identifier as it was.
            NetworkViewID read;
            if (read.Read(m_Stream))
                value = read;
            else
                m_ReadOk = false;
        }
        return;
    }
    NetworkViewID previous = ReadPrevious<NetworkViewID>();
    if (m_Reading)
    {
        bool changed = false;
        NetworkViewID read;
        if (!m_Stream.ReadBit(changed) || (changed && !read.Read(m_Stream)))
        {
            m_ReadOk = false;
            value = previous;
        }
        else
            value = changed ? read : previous;
    }
    else if (value != previous)
    {
        m_Stream.Write1();
        write(value);
        m_Changed = true;
    }
    else
        m_Stream.Write0();
    AppendNew(value);
}

void BitstreamPacker::Serialize(std::string& value)
{
    if (!IsDelta())
    {
        if (!m_Reading)
        {
            netkit::EncodeString(value, kStringLimit, m_Stream);
            m_Changed = true;
        }
        else
            netkit::DecodeString(value, kStringLimit, m_Stream);
        return;
    }
    std::string previous = ReadPreviousString();
    if (m_Reading)
    {
        bool changed = false;
        if (!m_Stream.ReadBit(changed))
        {
            m_ReadOk = false;
            value = previous;
        }
        else if (!changed || !netkit::DecodeString(value, kStringLimit, m_Stream))
            value = previous;
    }
    else if (value != previous)
    {
        m_Stream.Write1();
        netkit::EncodeString(value, kStringLimit, m_Stream);
        m_Changed = true;
    }
    else
        m_Stream.Write0();
    AppendNewString(value);
}

void BitstreamPacker::Serialize(uint8_t* bytes, size_t length)
{
    // The length is not sent, so both sides must pass the same one. Neither state record is
    // touched, whatever the mode.
    if (m_Reading)
    {
        if (!m_Stream.ReadBytes(bytes, length))
            m_ReadOk = false;
    }
    else
    {
        m_Stream.WriteBytes(bytes, length);
        m_Changed = true;
    }
}
