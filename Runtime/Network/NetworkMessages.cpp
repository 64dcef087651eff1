#include "Runtime/Network/NetworkMessages.h"
#include "Platform/NetKit/BitStream.h"
#include <limits>

namespace
{
    bool ReadIdentifier(netkit::BitStream& stream, NetworkMessageID expected)
    {
        uint8_t id = 0;
        return stream.Read(id) && id == expected;
    }
}

void WriteClientSetup(netkit::BitStream& stream, const ClientSetup& setup)
{
    stream.Write(uint8_t { ID_CLIENT_SETUP });
    stream.Write(kNetworkProtocolVersion);
    stream.Write(setup.serverPlayer);
    stream.Write(setup.clientPlayer);
    stream.Write(setup.batchSize);
    stream.Write(static_cast<uint32_t>(setup.batches.size()));
    for (uint32_t batch : setup.batches)
        stream.Write(batch);
}

bool ReadClientSetup(netkit::BitStream& stream, ClientSetup& setup)
{
    int32_t version = 0;
    uint32_t count = 0;
    if (!ReadIdentifier(stream, ID_CLIENT_SETUP) || !stream.Read(version) || !stream.Read(setup.serverPlayer) ||
        !stream.Read(setup.clientPlayer) || !stream.Read(setup.batchSize) || !stream.Read(count))
        return false;
    if (setup.batchSize == 0 || setup.batchSize > uint32_t(std::numeric_limits<int32_t>::max()) ||
        count > stream.GetNumberOfUnreadBits() / 32)
        return false;
    setup.batches.resize(count);
    for (uint32_t& batch : setup.batches)
    {
        stream.Read(batch);
        if (uint64_t { batch } * setup.batchSize > NetworkViewID::kMaxAllocatedID)
            return false;
    }
    return true;
}

void WriteRPCRemoval(netkit::BitStream& stream, const RPCRemoval& removal)
{
    stream.Write(uint8_t { ID_RPC_REMOVAL });
    stream.Write(removal.player);
    if (!removal.viewID.Write(stream))
        NetworkViewID::Unassigned().Write(stream);
    stream.Write(removal.groupMask);
}

bool ReadRPCRemoval(netkit::BitStream& stream, RPCRemoval& removal)
{
    return ReadIdentifier(stream, ID_RPC_REMOVAL) && stream.Read(removal.player) && removal.viewID.Read(stream) &&
           stream.Read(removal.groupMask);
}

void WriteSetupRequest(netkit::BitStream& stream)
{
    stream.Write(uint8_t { ID_SETUP_REQUEST });
    stream.Write(kNetworkProtocolVersion);
}

bool ReadSetupRequest(netkit::BitStream& stream, int32_t& version)
{
    return ReadIdentifier(stream, ID_SETUP_REQUEST) && stream.Read(version);
}
