/*
 * Carries a text through a bit stream as a count and its bytes, read back whole or refused.
 */
#include "Platform/NetKit/StringCompressor.h"
#include "Platform/NetKit/BitStream.h"

namespace netkit
{
    void EncodeString(std::string_view text, size_t limit, BitStream& stream)
    {
        // With a limit of 4, a 4-byte text is cut to 3 bytes.
        size_t length = text.size() < limit ? text.size() : limit - 1;
        stream.Write(static_cast<uint16_t>(length));
        stream.WriteBytes(text.data(), length);
    }

    bool DecodeString(std::string& out, size_t limit, BitStream& stream)
    {
        out.clear();
        size_t start = stream.GetReadOffset();
        uint16_t length = 0;
        if (!stream.Read(length))
            return false;
        // The count must pass before it sizes out; it is in bytes, the unread rest in bits.
        if (length >= limit || stream.GetNumberOfUnreadBits() < size_t { length } * 8)
        {
            stream.SetReadOffset(start);
            return false;
        }
        out.resize(length);
        stream.ReadBytes(out.data(), length);
        return true;
    }
}
