/*
 * Finds out, together with a remote tester, what kind of NAT this device sits behind, as a plug-in
 * on a peer. DetectNatType must run first, since it records the tester and allows one echo; before
 * that, OnMessage sends no echo and OnDatagram ignores probes. Afterwards the tester's echo
 * request is answered with a bare datagram, and a probe datagram is reported back over the
 * reliable connection.
 */
#include "Platform/NetKit/NatTypeDetection.h"
#include "Platform/NetKit/BitStream.h"
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

namespace netkit
{
    namespace
    {
        constexpr size_t kTokenDatagramLength = 9;
    }

    std::vector<uint32_t> GetInterfaceAddresses()
    {
        std::vector<uint32_t> addresses;
        ifaddrs* list = nullptr;
        if (getifaddrs(&list) != 0)
            return addresses;
        for (ifaddrs* entry = list; entry; entry = entry->ifa_next)
            if (entry->ifa_addr && entry->ifa_addr->sa_family == AF_INET && (entry->ifa_flags & IFF_UP))
                addresses.push_back(reinterpret_cast<const sockaddr_in*>(entry->ifa_addr)->sin_addr.s_addr);
        freeifaddrs(list);
        return addresses;
    }

    bool NatTypeDetectionClient::DetectNatType(Peer& peer, SystemAddress tester)
    {
        std::vector<uint32_t> addresses = GetInterfaceAddresses();
        // The count goes out as one byte, so 256 addresses would wrap to a count of 0; the surplus
        // is cut off instead.
        if (addresses.size() > 255)
            addresses.resize(255);
        BitStream request;
        request.Write(uint8_t { kNatTypeRequest });
        request.Write(uint8_t(addresses.size()));
        for (uint32_t address : addresses)
            request.WriteAddress(SystemAddress { address, peer.GetInternalID().port });
        if (!peer.Send(request.GetData(), request.GetNumberOfBytesUsed(), kReliableOrdered, 0, tester))
            return false;
        // Set after the send succeeded, so a failed request leaves an earlier tester and its echo
        // allowance as they were.
        m_Tester = tester;
        m_EchoAllowed = true;
        return true;
    }

    bool NatTypeDetectionClient::OnMessage(Peer& peer, const Packet& packet)
    {
        if (packet.data[0] != kNatEchoRequest)
            return false;
        BitStream stream(packet.data.data(), packet.data.size());
        SystemAddress target;
        uint64_t token = 0;
        // The reads run left to right, after the sender check. Fewer than 8 unread bits lets
        // padding pass but not a further byte. A malformed request leaves the allowance unspent.
        if (m_Tester == packet.systemAddress && m_EchoAllowed && stream.IgnoreBits(8) && stream.ReadAddress(target) &&
            stream.Read(token) && stream.GetNumberOfUnreadBits() < 8)
        {
            m_EchoAllowed = false;
            BitStream echo;
            echo.Write(uint8_t { kNatEcho });
            echo.Write(token);
            peer.SendDatagram(target, echo.GetData(), echo.GetNumberOfBytesUsed());
        }
        return true;
    }

    void NatTypeDetectionClient::OnDatagram(Peer& peer, SystemAddress, const uint8_t* data, size_t length)
    {
        // Probes come from addresses the tester chose; the answer goes to the tester alone.
        if (!m_Tester || length != kTokenDatagramLength || data[0] != kNatProbe)
            return;
        BitStream report;
        report.Write(uint8_t { kNatProbeReceived });
        report.WriteBytes(data + 1, 8);
        peer.Send(report.GetData(), report.GetNumberOfBytesUsed(), kReliableOrdered, 0, *m_Tester);
    }
}
