// Arbitrary bytes as a datagram's payload from a connected system: the handshake parser and the
// check for engine identifiers read them without reading past them, and a handshake message that
// parses writes back to the same bytes.
#include "Platform/NetKit/Handshake.h"
#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    netkit::IsEngineMessage(data, size);
    std::optional<netkit::HandshakeMessage> message = netkit::ParseHandshake(data, size);
    if (!message)
        return 0;
    std::vector<uint8_t> written = netkit::WriteHandshake(*message);
    if (written.size() != size || std::memcmp(written.data(), data, size) != 0)
        std::abort();
    return 0;
}
