#pragma once
#include <cstddef>
#include <string>
#include <string_view>

// The kit's text encoding inside bit streams: the byte count as 16 bits big-endian, then the bytes,
// 8 bits each, from whatever bit the stream stands at. A limit counts the bytes a reader's buffer
// holds with its terminator, so at most limit - 1 bytes travel: a longer text is cut there.
namespace netkit
{
    class BitStream;

    // limit is 1 to 65536.
    void EncodeString(std::string_view text, size_t limit, BitStream& stream);
    // False, leaving out empty and the stream where it was, when the count is not below the limit or
    // the bytes it announces are not all there.
    bool DecodeString(std::string& out, size_t limit, BitStream& stream);
}
