#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

// The kit's call message, sent on the ordering channels like any other: the byte 11, a flags byte
// (bit 0: a timestamp follows), the timestamp (64 bits big-endian), the name's length (1 to 255) and
// its bytes, the payload's length in bits (32 bits big-endian) and the payload's bytes, the last one
// holding the final bits at its top. Parsing takes untrusted bytes: every length is checked against
// what is there, and bytes past the payload make the message malformed.
namespace netkit
{
    constexpr uint8_t kCallMessage = 11;
    constexpr size_t kCallTimestampOffset = 2;

    struct CallView
    {
        std::string_view name;
        std::optional<uint64_t> timestamp;
        const uint8_t* payload;
        uint32_t payloadBits;
    };

    // False when the name is empty or longer than 255 bytes.
    bool WriteCall(std::vector<uint8_t>& out, std::string_view name, std::optional<uint64_t> timestamp,
                   const uint8_t* payload, uint32_t payloadBits);
    // A view into the bytes, or none for a malformed message.
    std::optional<CallView> ParseCall(const uint8_t* data, size_t length);
}
