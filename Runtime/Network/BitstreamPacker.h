#pragma once
#include "Runtime/Network/NetworkViewID.h"
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace netkit
{
    class BitStream;
}
struct Vector3f;
struct Quaternionf;

// The one encoder of state updates, call arguments and instantiation payloads: it writes values to a
// bit stream or reads them back, plain or against a previous state.
//
// On the wire: bool 1 bit; char and uint8_t 8 bits; short 16, int and uint32_t 32, float 32 (its IEEE
// bits), all big-endian; a view identifier in its compact form; a string through the kit's string
// compressor with the limit 4096 (4095 bytes travel at most); raw bytes 8 bits each, unaligned.
// In delta mode every value but a bool is preceded by a change flag and sent only when it changed;
// the values go, in the machine's little-endian memory form, into a new state record that becomes the
// next previous state (a bool 1 byte, a view identifier 12 bytes, a string a 32-bit length and its
// bytes). A previous record read past its end gives zeros; a string past its end gives empty.
//
// Reads take untrusted data: a read that fails (the stream ran out, a float that is not finite)
// clears IsReadOk and gives the previous value in delta mode, leaving the value as it was in plain
// mode; callers apply what was read only when IsReadOk holds.
class BitstreamPacker
{
public:
    static constexpr size_t kStringLimit = 4096;

    // Plain mode.
    BitstreamPacker(netkit::BitStream& stream, bool reading);
    // Delta mode: newState receives the values, prevData (which may be null) holds prevSize bytes of
    // the previous state.
    BitstreamPacker(netkit::BitStream& stream, std::vector<uint8_t>* newState, const uint8_t* prevData, int prevSize,
                    bool reading);

    void Serialize(bool& value);
    void Serialize(char& value);
    void Serialize(uint8_t& value);
    void Serialize(int16_t& value);
    void Serialize(int32_t& value);
    void Serialize(uint32_t& value);
    // A change in delta mode is a difference not less than maxDelta (so 0 always counts as one).
    void Serialize(float& value, float maxDelta = 0.0F);
    void Serialize(Vector3f& value, float maxDelta = 0.0F);
    void Serialize(Quaternionf& value, float maxDelta = 0.0F);
    // An identifier without a wire form is written as the unassigned one.
    void Serialize(NetworkViewID& value);
    // A string that fails to decode reads as empty (plain) or the previous value (delta), and leaves
    // IsReadOk alone.
    void Serialize(std::string& value);
    // Plain mode only.
    void Serialize(uint8_t* bytes, size_t length);

    bool IsReading() const { return m_Reading; }
    bool IsWriting() const { return !m_Reading; }
    bool IsDelta() const { return m_NewState != nullptr; }
    // Something was written (plain) or differed from the previous state (delta).
    bool HasChanged() const { return m_Changed; }
    bool IsReadOk() const { return m_ReadOk; }
    netkit::BitStream& GetStream() { return m_Stream; }

private:
    template<class T>
    void SerializeNumber(T& value);
    template<class T>
    T ReadPrevious();
    template<class T>
    void AppendNew(const T& value);
    std::string ReadPreviousString();
    void AppendNewString(const std::string& value);
    bool ReadFloat(float& value);

    netkit::BitStream& m_Stream;
    int m_PrevReadPos = 0;
    const uint8_t* m_PrevData = nullptr;
    int m_PrevSize = 0;
    std::vector<uint8_t>* m_NewState = nullptr;
    int m_NewWritePos = 0;
    bool m_Changed = false;
    bool m_Reading;
    bool m_ReadOk = true;
};
