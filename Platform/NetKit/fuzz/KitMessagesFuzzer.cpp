// Arbitrary bytes as a message from a connected system: the handshake and call parsers and the
// check for engine identifiers read them without reading past them, and a message that parses
// writes back to the same bytes.
#include "Platform/NetKit/CallMessage.h"
#include "Platform/NetKit/Handshake.h"
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace
{
    void CheckSame(const std::vector<uint8_t>& written, const uint8_t* data, size_t size)
    {
        if (written.size() != size || std::memcmp(written.data(), data, size) != 0)
            std::abort();
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    netkit::IsEngineMessage(data, size);
    if (std::optional<netkit::HandshakeMessage> message = netkit::ParseHandshake(data, size))
        CheckSame(netkit::WriteHandshake(*message), data, size);
    if (std::optional<netkit::CallView> call = netkit::ParseCall(data, size))
    {
        std::vector<uint8_t> written;
        if (!netkit::WriteCall(written, call->name, call->timestamp, call->payload, call->payloadBits))
            std::abort();
        // The payload's unused low bits go as they came.
        CheckSame(written, data, size);
    }
    return 0;
}
