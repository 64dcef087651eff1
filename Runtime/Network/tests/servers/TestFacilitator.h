#pragma once
#include "Platform/NetKit/NatPunchthrough.h"
#include "Platform/NetKit/NetKit.h"
#include <map>

// A NAT facilitator: every peer that connects is known by its GUID; a punch request for a
// connected GUID sends both sides the other's address as seen here and a shared token, and one for
// a GUID nobody connected with answers 69.
class TestFacilitator
{
public:
    TestFacilitator();
    uint16_t Port() const { return m_Peer.GetInternalID().port; }
    void Poll();
    netkit::Peer& GetPeer() { return m_Peer; }

private:
    struct Listener : netkit::PlugIn
    {
        bool TakesMessage(uint8_t id) const override { return id == netkit::kNatPunchRequest; }
    };
    void Punch(const netkit::Packet& request);

    netkit::Peer m_Peer;
    Listener m_Listener;
    std::map<uint64_t, netkit::SystemAddress> m_Peers;
};
