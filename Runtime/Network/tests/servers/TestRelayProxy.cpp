/*
 * Poll drains the peer's queue and picks a handler by each packet's first byte. Registering fills
 * m_Servers, and a client's setup request fills m_ServerOfClient, which both relaying directions
 * look up. So a server must register before a client can ask for it, and the client must ask
 * before its data passes.
 */
#include "Runtime/Network/tests/servers/TestRelayProxy.h"
#include "Platform/NetKit/BitStream.h"
#include <algorithm>

using netkit::BitStream;
using netkit::Packet;
using netkit::SystemAddress;

namespace
{
    constexpr uint8_t kProxiedSetupRequest = 132;
    constexpr uint8_t kRelayToServer = 133;
    constexpr uint8_t kRelayToClient = 134;
    constexpr uint8_t kRelayed = 135;
    constexpr uint8_t kProxyRegister = 136;
    constexpr uint8_t kSetupRequest = 131;
    constexpr int32_t kProxyVersion = 2;
    // ToClient cuts the address off by this count, so it has to equal what ReadAddress takes from
    // the stream.
    constexpr size_t kAddressBytes = 6;
}

TestRelayProxy::TestRelayProxy()
{
    m_Peer.Startup(16, 0);
    m_Peer.SetMaximumIncomingConnections(16);
}

void TestRelayProxy::Send(const std::vector<uint8_t>& bytes, SystemAddress to)
{
    m_Peer.Send(bytes.data(), bytes.size(), netkit::kReliableOrdered, 0, to);
}

void TestRelayProxy::Poll()
{
    while (std::unique_ptr<Packet> packet = m_Peer.Receive())
        switch (packet->data[0])
        {
        case kProxyRegister: Register(*packet); break;
        case kProxiedSetupRequest: SetUp(*packet); break;
        // Only the identifier is stripped here, since ToServer puts its own header in front: 133,
        // 9, 9 leaves as 135, the client's address, 9, 9.
        case kRelayToServer: ToServer(packet->systemAddress, packet->data.data() + 1, packet->data.size() - 1); break;
        case kRelayToClient: ToClient(*packet); break;
        case netkit::kDisconnectionNotification:
        case netkit::kConnectionLost: {
            const uint8_t gone = netkit::kDisconnectionNotification;
            // The notice goes out before the entry is erased, because ToServer finds the server
            // through that entry.
            if (m_ServerOfClient.count(packet->systemAddress))
                ToServer(packet->systemAddress, &gone, 1);
            m_ServerOfClient.erase(packet->systemAddress);
            // Register adds without looking for duplicates; this removes every entry of the peer,
            // and does nothing for one that was a client.
            std::erase(m_Servers, packet->systemAddress);
            break;
        }
        default: break;
        }
}

void TestRelayProxy::Register(const Packet& packet)
{
    m_Servers.push_back(packet.systemAddress);
    BitStream reply;
    reply.Write(kProxyRegister);
    reply.Write(kProxyVersion);
    reply.Write(Port());
    Send(std::vector<uint8_t>(reply.GetData(), reply.GetData() + reply.GetNumberOfBytesUsed()), packet.systemAddress);
}

void TestRelayProxy::SetUp(const Packet& packet)
{
    BitStream request(packet.data.data(), packet.data.size());
    int32_t one = 0;
    SystemAddress server;
    // A short request or an unregistered server is dropped without an answer, and no entry is
    // made.
    if (!request.IgnoreBits(8) || !request.Read(one) || !request.ReadAddress(server) ||
        std::find(m_Servers.begin(), m_Servers.end(), server) == m_Servers.end())
        return;
    // Stored before ToServer is called, which would otherwise find no server and send nothing. A
    // repeated request replaces the earlier server.
    m_ServerOfClient[packet.systemAddress] = server;
    BitStream inner;
    inner.Write(kSetupRequest);
    inner.Write(kProxyVersion);
    inner.Write(int32_t { 1 });
    ToServer(packet.systemAddress, inner.GetData(), inner.GetNumberOfBytesUsed());
}

void TestRelayProxy::ToServer(SystemAddress client, const uint8_t* data, size_t length)
{
    auto found = m_ServerOfClient.find(client);
    if (found == m_ServerOfClient.end())
        return;
    BitStream relayed;
    relayed.Write(kRelayed);
    relayed.WriteAddress(client);
    for (size_t i = 0; i < length; ++i)
        relayed.Write(data[i]);
    Send(std::vector<uint8_t>(relayed.GetData(), relayed.GetData() + relayed.GetNumberOfBytesUsed()), found->second);
}

void TestRelayProxy::ToClient(const Packet& packet)
{
    BitStream stream(packet.data.data(), packet.data.size());
    SystemAddress client;
    // At least one byte must follow the header: 7 bytes are refused, 8 relay a single byte.
    if (!stream.IgnoreBits(8) || !stream.ReadAddress(client) || packet.data.size() <= 1 + kAddressBytes)
        return;
    // A server reaches the clients relayed to it alone.
    auto found = m_ServerOfClient.find(client);
    if (found == m_ServerOfClient.end() || found->second != packet.systemAddress)
        return;
    Send(std::vector<uint8_t>(packet.data.begin() + 1 + kAddressBytes, packet.data.end()), client);
}
