#include "Runtime/Network/tests/servers/TestFacilitator.h"
#include "Platform/NetKit/BitStream.h"
#include <random>

using netkit::BitStream;
using netkit::Packet;
using netkit::SystemAddress;

TestFacilitator::TestFacilitator()
{
    m_Peer.Startup(16, 0);
    m_Peer.SetMaximumIncomingConnections(16);
    m_Peer.AttachPlugin(m_Listener);
}

void TestFacilitator::Poll()
{
    while (std::unique_ptr<Packet> packet = m_Peer.Receive())
        switch (packet->data[0])
        {
        case netkit::kNewIncomingConnection: m_Peers[packet->guid.g] = packet->systemAddress; break;
        case netkit::kDisconnectionNotification:
        case netkit::kConnectionLost:
            std::erase_if(m_Peers, [&](const auto& p) { return p.second == packet->systemAddress; });
            break;
        case netkit::kNatPunchRequest: Punch(*packet); break;
        default: break;
        }
}

void TestFacilitator::Punch(const Packet& request)
{
    BitStream stream(request.data.data(), request.data.size());
    uint64_t target = 0;
    if (!stream.IgnoreBits(8) || !stream.Read(target))
        return;
    auto found = m_Peers.find(target);
    if (found == m_Peers.end())
    {
        BitStream refusal;
        refusal.Write(uint8_t { netkit::kNatTargetNotConnected });
        refusal.Write(target);
        m_Peer.Send(refusal.GetData(), refusal.GetNumberOfBytesUsed(), netkit::kReliableOrdered, 0,
                    request.systemAddress);
        return;
    }
    static std::random_device device;
    const uint64_t token = uint64_t(device()) << 32 | device();
    auto start = [&](SystemAddress to, SystemAddress other, uint64_t otherGuid, bool asked) {
        BitStream message;
        message.Write(uint8_t { netkit::kNatPunchStart });
        message.WriteAddress(other);
        message.Write(otherGuid);
        message.Write(token);
        message.Write(uint8_t(asked));
        m_Peer.Send(message.GetData(), message.GetNumberOfBytesUsed(), netkit::kReliableOrdered, 0, to);
    };
    start(request.systemAddress, found->second, target, true);
    start(found->second, request.systemAddress, request.guid.g, false);
}
