#pragma once
#include "Platform/NetKit/NetKit.h"
#include <cstdint>
#include <optional>

// NAT punch-through through a facilitator that both sides stay connected to. Messages (numbers
// big-endian, addresses as the bit stream writes them):
//   111 punch request, client → facilitator: the target's GUID (uint64).
//   112 punch start, facilitator → both sides: the other side's address as the facilitator sees
//       it, its GUID (uint64), a token (uint64), and a byte: 1 for the side that asked.
//   69 target not connected, facilitator → client: the GUID asked for (uint64).
// Then each side sends punch datagrams (the byte 3 and the token) to the other's address: the
// first with a time-to-live of two hops, which opens this side's NAT without reaching the other's
// (a punch that reached a NAT not yet opened would leave state there that makes it map the other
// side's punches to another port), then every 100 ms for two seconds, and answers each with an acknowledgement (the byte 4 and the token). A
// punch or acknowledgement with the token from the other's address opens the path: the plug-in
// reports 74 (a byte: 1 for the asking side) from that address and GUID. When two seconds pass
// without one it reports 73: a bit, set on the asking side, then the other's GUID (uint64).
namespace netkit
{
    enum PunchMessage : uint8_t
    {
        kNatTargetNotConnected = 69,
        kNatConnectionToTargetLost = 71,
        kNatPunchthroughFailed = 73,
        kNatPunchthroughSucceeded = 74,
        kNatPunchRequest = 111,
        kNatPunchStart = 112,
    };

    class NatPunchthroughClient : public PlugIn
    {
    public:
        static constexpr unsigned kPunchInterval = 100;
        static constexpr unsigned kPunchAttempts = 20;
        static constexpr int kOpeningTimeToLive = 2;

        bool TakesMessage(uint8_t id) const override
        {
            return id == kNatPunchStart || id == kNatTargetNotConnected || id == kNatConnectionToTargetLost;
        }
        bool OnMessage(Peer& peer, const Packet& packet) override;
        void OnDatagram(Peer& peer, SystemAddress from, const uint8_t* data, size_t length) override;
        // The facilitator whose punch starts this side follows; others are ignored.
        void SetFacilitator(SystemAddress facilitator) { m_Facilitator = facilitator; }
        // Asks the facilitator, connected, for a path to the peer with the GUID.
        bool OpenNat(Peer& peer, uint64_t target, SystemAddress facilitator);
        // Sends the punches due and reports a punch that ran out; call once a frame.
        void Update(Peer& peer);

    private:
        struct Punch
        {
            SystemAddress target;
            uint64_t guid = 0;
            uint64_t token = 0;
            bool asked = false;
            unsigned sent = 0;
            uint64_t nextSend = 0;
        };
        void Report(Peer& peer, bool succeeded);

        std::optional<SystemAddress> m_Facilitator;
        std::optional<Punch> m_Punch;
    };
}
