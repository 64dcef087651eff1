#pragma once
#include "Runtime/Network/NetworkViewID.h"
#include <cstdint>
#include <vector>

namespace netkit
{
    class BitStream;
}

// The engine's own messages between a server and its clients. Each begins with its identifier byte;
// numbers are big-endian, a view identifier takes its compact form. Readers start at the identifier
// byte, take untrusted data and check every count before they allocate.
enum NetworkMessageID : uint8_t
{
    ID_VIEW_STATE = 127,
    ID_VIEW_INITIAL_STATE = 128,
    ID_CLIENT_SETUP = 129,
    ID_RPC_REMOVAL = 130,
    ID_SETUP_REQUEST = 131,
    ID_PROXIED_SETUP_REQUEST = 132,
    ID_RELAY_TO_SERVER = 133,
    ID_RELAY_TO_CLIENT = 134,
    ID_RELAYED = 135,
    ID_PROXY_REGISTER = 136,
};

constexpr int32_t kNetworkProtocolVersion = 1;

// 129, server to a new client: 129, int32 1, int32 server player, int32 client player, uint32 batch
// size, uint32 n, n x uint32 batch number.
struct ClientSetup
{
    int32_t serverPlayer = 0;
    int32_t clientPlayer = -1;
    uint32_t batchSize = 0;
    std::vector<uint32_t> batches;
};
void WriteClientSetup(netkit::BitStream& stream, const ClientSetup& setup);
// False for a batch size of 0 or past the int range, a count past what the message holds, or a batch
// whose numbers have no wire form.
bool ReadClientSetup(netkit::BitStream& stream, ClientSetup& setup);

// 130, client to server: 130, int32 player, view identifier, uint32 group mask.
struct RPCRemoval
{
    int32_t player = -1;
    NetworkViewID viewID;
    uint32_t groupMask = 0;
};
void WriteRPCRemoval(netkit::BitStream& stream, const RPCRemoval& removal);
bool ReadRPCRemoval(netkit::BitStream& stream, RPCRemoval& removal);

// 131, client to server: 131, int32 protocol version (always 1).
void WriteSetupRequest(netkit::BitStream& stream);
bool ReadSetupRequest(netkit::BitStream& stream, int32_t& version);
