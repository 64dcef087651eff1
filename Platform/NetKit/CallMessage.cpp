/*
 * Builds a call message as one run of bytes and reads it back in the same order. WriteCall
 * replaces the contents of the caller's vector, while ParseCall copies nothing but the numbers:
 * the name and payload it returns point into the bytes it was given, which must outlive the view.
 */
#include "Platform/NetKit/CallMessage.h"
#include "Platform/NetKit/Handshake.h"

namespace netkit
{
    bool WriteCall(std::vector<uint8_t>& out, std::string_view name, std::optional<uint64_t> timestamp,
                   const uint8_t* payload, uint32_t payloadBits)
    {
        // The length has to fit one byte. Refusing before the clear leaves out as it was.
        if (name.empty() || name.size() > 255)
            return false;
        out.clear();
        out.push_back(kCallMessage);
        out.push_back(timestamp ? 1 : 0);
        if (timestamp)
        {
            out.resize(out.size() + 8);
            WriteU64(out.data() + kCallTimestampOffset, *timestamp);
        }
        out.push_back(static_cast<uint8_t>(name.size()));
        out.insert(out.end(), name.begin(), name.end());
        for (int shift = 24; shift >= 0; shift -= 8)
            out.push_back(static_cast<uint8_t>(payloadBits >> shift));
        out.insert(out.end(), payload, payload + (payloadBits + 7) / 8);
        return true;
    }

    std::optional<CallView> ParseCall(const uint8_t* data, size_t length)
    {
        if (length < 2 || data[0] != kCallMessage || data[1] > 1)
            return std::nullopt;
        CallView call {};
        size_t at = 2;
        if (data[1] & 1)
        {
            if (length < at + 8)
                return std::nullopt;
            call.timestamp = ReadU64(data + at);
            at += 8;
        }
        if (length < at + 1)
            return std::nullopt;
        size_t nameLength = data[at++];
        // Counting the payload length's four bytes here lets the loop below read them unchecked.
        if (nameLength == 0 || length < at + nameLength + 4)
            return std::nullopt;
        call.name = std::string_view(reinterpret_cast<const char*>(data + at), nameLength);
        at += nameLength;
        uint32_t bits = 0;
        for (int i = 0; i < 4; ++i)
            bits = bits << 8 | data[at++];
        // The sum is done in 64 bits because a bit count near the 32-bit limit would wrap when 7
        // is added. For 12 bits exactly 2 bytes must remain.
        if ((static_cast<uint64_t>(bits) + 7) / 8 != length - at)
            return std::nullopt;
        call.payload = data + at;
        call.payloadBits = bits;
        return call;
    }
}
