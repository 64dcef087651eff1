/*
 * Sends named calls with a bit-stream payload to other peers and, on a server, stores buffered
 * ones for later players. A client's own calls go to the server through PerformRPC; a server
 * broadcasts its own and relays received ones through RelayAndBufferRPC. These paths end in Call,
 * which turns name, timestamp and payload into one message. AddRPC fills m_BufferedRPCs,
 * SendBufferedRPCs replays it in the order added, and RemoveRPCs filters it. Broadcasts consult
 * the sending mask of the receiving connection, so a change by SetSendingEnabled counts from the
 * next call on.
 */
#include "Runtime/Network/NetworkManagerParts.h"
#include "Platform/NetKit/CallMessage.h"
#include "Runtime/Network/NetworkMessages.h"
#include <algorithm>

// The network manager's RPC table: calls sent to one player, to all or to the server, the buffered
// calls a server replays to players who join later and removes on request, and the group masks that
// decide what each player sends and receives.

using netkit::BitStream;
using netkit::Packet;
using netkit::SystemAddress;
using namespace networkmanager;

namespace
{
    // Groups outside 0 to 31 are ignored, because shifting a 32-bit value by a negative count or
    // by 32 and more is undefined. Group 3 has the bit 8: enabling it turns mask 1 into 9,
    // disabling it turns 9 back into 1.
    void SetGroupBit(uint32_t& mask, int group, bool enabled)
    {
        if (group < 0 || group >= 32)
            return;
        if (enabled)
            mask |= 1u << group;
        else
            mask &= ~(1u << group);
    }
}

// Server side of the request that RemoveRPCs writes on a client. The request may name the sender
// or -1; in both cases the sender's own ID is passed on, so a client's -1 does not become the
// wildcard for all players that it is in RemoveRPCs.
void NetworkManager::ProcessRemoveRPCs(const Packet& packet)
{
    const int sender = FindPlayerID(packet.systemAddress);
    BitStream stream(packet.data.data(), packet.data.size());
    RPCRemoval removal;
    // ReadRPCRemoval has to stand before the test of removal.player, which it fills in; the
    // short-circuit keeps that order.
    if (!IsServer() || sender < 0 || !ReadRPCRemoval(stream, removal) ||
        (removal.player != -1 && removal.player != sender))
    {
        NetworkError(0, "Ignored an RPC removal request from %s: only a connected client may remove its own calls",
                     Text(packet.systemAddress).c_str());
        return;
    }
    RemoveRPCs(sender, removal.viewID, removal.groupMask);
}

// False when the payload is too long for a 32-bit bit count, when WriteCall refuses the call or
// when the send fails. Reporting is left to the callers, who know what the call was for.
bool NetworkManager::Call(const std::string& name, const BitStream& payload, SystemAddress address,
                          std::optional<uint64_t> timestamp)
{
    std::vector<uint8_t> message;
    // The length is compared before the cast to uint32_t, which would keep just the low 32 bits: a
    // payload of 2^32 + 8 bits would go out as 8 bits.
    if (payload.GetNumberOfBitsUsed() > UINT32_MAX ||
        !netkit::WriteCall(message, name, timestamp, payload.GetData(), uint32_t(payload.GetNumberOfBitsUsed())))
        return false;
    return SendToPlayerAddress(message.data(), message.size(), address);
}

// Sends a call made on this machine; SendRPCToMode has already run it locally if the mode asks for
// that. Without a client or server role nothing happens.
void NetworkManager::PerformRPC(const std::string& name, int mode, const BitStream& payload, NetworkViewID viewID,
                                uint32_t group)
{
    const uint64_t timestamp = netkit::Peer::GetTime();
    if (IsClient())
    {
        // Every mode goes to the server, which passes the call on.
        if (!Call(name, payload, m_ServerAddress, timestamp))
            NetworkError(0, "Couldn't send RPC function '%s' to server\n", name.c_str());
    }
    else if (IsServer())
    {
        // The call began here, so a default address is passed in place of a sender to leave out.
        BroadcastRPC(name, payload, SystemAddress(), timestamp, group);
        NetworkInfo(0, "Sent RPC call '%s' to all connected clients\n", name.c_str());
        // The value 4 in the mode asks for buffering: mode 6 is 4 + 2. The call is stored under
        // the server's own player ID; for a client's call the server does this in
        // RelayAndBufferRPC.
        if (mode & 4)
            AddRPC(name, m_PlayerID, viewID, group, payload);
    }
}

// A failed send is reported and the loop goes on, so one bad connection does not cost the others
// the call.
void NetworkManager::BroadcastRPC(const std::string& name, const BitStream& payload, SystemAddress excluded,
                                  std::optional<uint64_t> timestamp, uint32_t group)
{
    for (size_t i = 0; i < m_Connections.size(); ++i)
    {
        // An index and a copy, rather than an iterator and a reference, stay valid even if
        // m_Connections is altered during a send.
        const Connection connection = m_Connections[i];
        if (connection.address == excluded || connection.disconnected ||
            !GetSendingEnabled(connection.address, int(group)))
            continue;
        if (!Call(name, payload, connection.address, timestamp))
            NetworkError(0, "Couldn't send RPC function '%s'\n", name.c_str());
    }
}

// Direct send for SendRPCToPlayer. A call in a disabled group is dropped without an error, as in a
// broadcast.
void NetworkManager::SendRPCToConnection(const std::string& name, const Connection& connection,
                                         const BitStream& payload, uint32_t group)
{
    if (!GetSendingEnabled(connection.address, int(group)))
        return;
    if (!Call(name, payload, connection.address, netkit::Peer::GetTime()))
        NetworkError(0, "Couldn't send RPC function '%s'\n", name.c_str());
}

// Server half of a received call, run by ReceiveRPC before the script. The low two bits of the
// mode choose the relay: 1 and 2 go on to other clients, 0 stays on the server and 3 has a single
// target. Mode 5 is 4 + 1: relayed past the sender, then buffered under the sender's player ID.
void NetworkManager::RelayAndBufferRPC(const std::string& name, int mode, NetworkViewID viewID, uint32_t group,
                                       std::optional<uint64_t> timestamp, SystemAddress sender,
                                       const BitStream& payload)
{
    NetworkLogFull(0, "Relay RPC - name: %s - mode %d - sender %s", name.c_str(), mode & 3, Text(sender).c_str());
    if (!IsServer())
        return;
    // The sender is excluded because in mode 2 it has run the call itself and in mode 1 it asked
    // for the others. The timestamp is handed through, so receivers see the time of the first
    // send.
    if ((mode & 3) == 1 || (mode & 3) == 2)
        BroadcastRPC(name, payload, sender, timestamp, group);
    if (mode & 4)
        AddRPC(name, FindPlayerID(sender), viewID, group, payload);
}

// ReceiveRPC has rebuilt the payload so that the target takes it as a direct call. The timestamp
// is the time of the relay, not of the first send.
void NetworkManager::RelayRPCToPlayer(const std::string& name, const BitStream& payload, int player)
{
    const Connection* connection = FindConnection(player);
    if (!connection)
    {
        NetworkError(0, "Couldn't relay RPC call '%s' because the player %d is not connected", name.c_str(), player);
        return;
    }
    if (!Call(name, payload, connection->address, netkit::Peer::GetTime()))
        NetworkError(0, "Couldn't relay RPC call '%s'", name.c_str());
}

// The cap holds for remote players; calls of this machine's own player are not counted. When the
// cap is reached the new call is dropped and the older ones stay.
void NetworkManager::AddRPC(const std::string& name, int player, NetworkViewID viewID, uint32_t group,
                            const BitStream& payload)
{
    if (player != m_PlayerID)
    {
        // Counted afresh from the buffer, so there is no counter to keep in step with RemoveRPCs.
        int held = int(std::count_if(m_BufferedRPCs.begin(), m_BufferedRPCs.end(),
                                     [&](const BufferedRPC& call) { return call.player == player; }));
        if (held >= kMaxBufferedRPCsPerPlayer)
        {
            NetworkError(0, "RPC '%s' of player %d was not buffered: the buffer holds %d calls of that player already",
                         name.c_str(), player, held);
            return;
        }
    }
    // The payload is taken by whole bytes: 77 used bits become 10 bytes, so a replayed call can
    // carry up to seven padding bits after its arguments.
    m_BufferedRPCs.push_back(
        BufferedRPC { name, viewID, player, group, BitStream(payload.GetData(), payload.GetNumberOfBytesUsed()) });
    NetworkInfo(0, "Added RPC '%s' to buffer.", name.c_str());
}

// Replays in buffer order, so a joining player gets the calls in the order they were stored. They
// share the time of the replay as their timestamp.
void NetworkManager::SendBufferedRPCs(const Connection& connection)
{
    const uint64_t timestamp = netkit::Peer::GetTime();
    for (const BufferedRPC& call : m_BufferedRPCs)
        if (!Call(call.name, call.payload, connection.address, timestamp))
            EngineError("Couldn't send buffered RPCs to client");
}

// A client just sends the request, which ProcessRemoveRPCs answers; otherwise the local buffer is
// filtered. A call is removed when its group is in groupMask, its view matches or viewID is
// unassigned, and its player matches or player is -1. Player 2, an unassigned view and mask 1
// remove player 2's calls in group 0.
void NetworkManager::RemoveRPCs(int player, NetworkViewID viewID, uint32_t groupMask)
{
    if (IsClient())
    {
        m_Scratch.Reset();
        WriteRPCRemoval(m_Scratch, RPCRemoval { player, viewID, groupMask });
        if (m_Peer->Send(m_Scratch.GetData(), m_Scratch.GetNumberOfBytesUsed(), netkit::kReliableOrdered, 0,
                         m_ServerAddress))
            NetworkInfo(0, "Sent remove RPCs player command to server");
        else
            NetworkError(0, "Failed to send remove RPCs command to network");
        return;
    }
    int removed = 0;
    auto matches = [&](const BufferedRPC& call) {
        if (!GroupBit(groupMask, int(call.group)))
            return false;
        if (call.viewID != viewID && !viewID.IsUnassigned())
            return false;
        if (call.player != player && player != -1)
            return false;
        NetworkInfo(0, "RPC %s with %s, player ID %d and group %d, removed from RPC buffer.", call.name.c_str(),
                    call.viewID.ToString().c_str(), call.player, int(call.group));
        ++removed;
        return true;
    };
    // remove_if may copy its predicate, but removed is captured by reference, so the count
    // survives. The calls that remain keep their order, on which the replay depends.
    m_BufferedRPCs.erase(std::remove_if(m_BufferedRPCs.begin(), m_BufferedRPCs.end(), matches), m_BufferedRPCs.end());
    NetworkInfo(0, "%d RPC function were removed with RemoveRPC", removed);
}

// This mask holds for the whole machine: SendStates and RPCSender test it before the mask of any
// single connection comes into play.
void NetworkManager::SetSendingGlobal(int group, bool enabled) { SetGroupBit(m_SendingGroups, group, enabled); }

bool NetworkManager::GetSendingGlobal(int group) const { return GroupBit(m_SendingGroups, group); }

// Changes the mask of one connection. A group out of range is logged like the others but leaves
// the mask as it was.
void NetworkManager::SetSendingEnabled(int player, int group, bool enabled)
{
    for (Connection& connection : m_Connections)
        if (connection.playerID == player)
        {
            NetworkInfo(0,
                        enabled ? "Enabling sending group %d for player %d"
                                : "Disabling sending group %d for player %d",
                        group, player);
            SetGroupBit(connection.sendingGroups, group, enabled);
            return;
        }
    EngineError("SetSendingEnabled failed because the player is not connected.");
}

// An unknown address counts as disabled, so callers need no lookup of their own before they send.
bool NetworkManager::GetSendingEnabled(SystemAddress address, int group) const
{
    const Connection* connection = FindConnectionByAddress(address);
    if (!connection)
    {
        NetworkInfo(0, "NetworkPlayer instance not found for address %s, probably not connected",
                    Text(address).c_str());
        return false;
    }
    return GroupBit(connection->sendingGroups, group);
}

// The mask is consulted on arrival, by ProcessStateUpdate for states and by ReceiveRPC for calls.
// The other side is not told and may go on sending.
void NetworkManager::SetReceivingEnabled(int player, int group, bool enabled)
{
    for (Connection& connection : m_Connections)
        if (connection.playerID == player)
        {
            SetGroupBit(connection.receivingGroups, group, enabled);
            return;
        }
    EngineError("SetReceivingEnabled failed because the player is not connected.");
}

bool NetworkManager::GetReceivingEnabled(SystemAddress address, int group) const
{
    const Connection* connection = FindConnectionByAddress(address);
    return connection && GroupBit(connection->receivingGroups, group);
}
