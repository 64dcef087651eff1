#pragma once
#include "Platform/NetKit/NetKit.h"
#include <cstdint>
#include <optional>
#include <vector>

// NAT type detection, the classification of RFC 3489 run by a tester over a connection and bare
// datagrams. Messages (numbers big-endian, addresses as the bit stream writes them):
//   107 request, client → tester: a count (uint8) of the client's own addresses, each with the
//       client's port; the tester compares them with the address it sees.
//   108 result, tester → client: the type (uint8, NatType).
//   109 echo request, tester → client: an address and a token (uint64): the client sends an echo
//       datagram with the token there.
//   110 probe received, client → tester: the token (uint64) of a probe datagram that reached it.
// Datagrams (SendDatagram): a probe is the byte 1 and a token, an echo the byte 2 and a token.
// The tester probes the address it sees from a second address and port, and from its own address
// on a second port; then asks for an echo to its second address. A probe that arrives from the
// second address means a full cone; an echo from another mapping than the connection's a
// symmetric NAT; a probe from the second port alone an address-restricted cone; none a
// port-restricted cone.
namespace netkit
{
    enum NatMessage : uint8_t
    {
        kNatTypeRequest = 107,
        kNatTypeResult = 108,
        kNatEchoRequest = 109,
        kNatProbeReceived = 110,
    };

    enum NatDatagram : uint8_t
    {
        kNatProbe = 1,
        kNatEcho = 2,
    };

    enum NatType : uint8_t
    {
        kNoNat = 0,
        kFullCone = 1,
        kAddressRestrictedCone = 2,
        kPortRestrictedCone = 3,
        kSymmetric = 4,
    };

    // The client side: attached to the peer that connected to the tester. It answers the tester it
    // asked alone, and one echo per request, so that nobody else can make it send.
    class NatTypeDetectionClient : public PlugIn
    {
    public:
        bool TakesMessage(uint8_t id) const override { return id == kNatTypeResult || id == kNatEchoRequest; }
        bool OnMessage(Peer& peer, const Packet& packet) override;
        void OnDatagram(Peer& peer, SystemAddress from, const uint8_t* data, size_t length) override;
        // Asks a connected tester; the answer arrives as a kNatTypeResult message.
        bool DetectNatType(Peer& peer, SystemAddress tester);

    private:
        std::optional<SystemAddress> m_Tester;
        bool m_EchoAllowed = false;
    };

    // The IPv4 addresses of this device's interfaces that are up, loopback too, in network order.
    std::vector<uint32_t> GetInterfaceAddresses();
}
