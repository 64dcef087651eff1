/*
 * Runs one punch at a time, from the facilitator's start message to a single report. OpenNat sends
 * the request, OnMessage sets up m_Punch and sends the opening datagram, and Update repeats it
 * until OnDatagram sees a valid answer or the attempts run out. Both endings go through Report,
 * which clears m_Punch; while it is empty, datagrams and updates do nothing.
 */
#include "Platform/NetKit/NatPunchthrough.h"
#include "Platform/NetKit/BitStream.h"

namespace netkit
{
    namespace
    {
        constexpr uint8_t kPunchDatagram = 3;
        constexpr uint8_t kPunchAcknowledgement = 4;
        constexpr size_t kPunchDatagramLength = 9;

        void SendPunch(Peer& peer, SystemAddress to, uint8_t kind, uint64_t token, int timeToLive = 0)
        {
            BitStream datagram;
            datagram.Write(kind);
            datagram.Write(token);
            peer.SendDatagram(to, datagram.GetData(), datagram.GetNumberOfBytesUsed(), timeToLive);
        }
    }

    bool NatPunchthroughClient::OpenNat(Peer& peer, uint64_t target, SystemAddress facilitator)
    {
        // Set before sending, because OnMessage ignores a punch start from any other address. It
        // stays set even if Send fails.
        m_Facilitator = facilitator;
        BitStream request;
        request.Write(uint8_t { kNatPunchRequest });
        request.Write(target);
        return peer.Send(request.GetData(), request.GetNumberOfBytesUsed(), kReliableOrdered, 0, facilitator);
    }

    bool NatPunchthroughClient::OnMessage(Peer& peer, const Packet& packet)
    {
        // Only the facilitator this side uses may start a punch; anyone else could aim our
        // datagrams at a third party.
        if (m_Facilitator != packet.systemAddress)
            return true;
        // The one case that returns false: a message from the facilitator that is not a punch
        // start.
        if (packet.data[0] != kNatPunchStart)
            return false;
        BitStream stream(packet.data.data(), packet.data.size());
        Punch punch;
        uint8_t asked = 0;
        // Fields are read into a local, so a malformed message leaves a running punch untouched.
        // Fewer than 8 bits may remain, which rules out any extra byte.
        if (!stream.IgnoreBits(8) || !stream.ReadAddress(punch.target) || !stream.Read(punch.guid) ||
            !stream.Read(punch.token) || !stream.Read(asked) || asked > 1 || stream.GetNumberOfUnreadBits() >= 8 ||
            punch.target.IsUnassigned())
            return true;
        punch.asked = asked == 1;
        punch.nextSend = Peer::GetTime() + kPunchInterval;
        // A new start replaces a punch still running, and the old one gets no report.
        m_Punch = punch;
        SendPunch(peer, punch.target, kPunchDatagram, punch.token, kOpeningTimeToLive);
        return true;
    }

    void NatPunchthroughClient::OnDatagram(Peer& peer, SystemAddress from, const uint8_t* data, size_t length)
    {
        // m_Punch is tested first because the later tests look inside it, and the length before
        // data[0] is read.
        if (!m_Punch || length != kPunchDatagramLength || from != m_Punch->target ||
            (data[0] != kPunchDatagram && data[0] != kPunchAcknowledgement))
            return;
        BitStream stream(data + 1, 8);
        uint64_t token = 0;
        if (!stream.Read(token) || token != m_Punch->token)
            return;
        // Only a punch is answered; answering acknowledgements too would make the two sides reply
        // to each other's replies.
        if (data[0] == kPunchDatagram)
            SendPunch(peer, from, kPunchAcknowledgement, token);
        Report(peer, true);
    }

    void NatPunchthroughClient::Update(Peer& peer)
    {
        if (!m_Punch || Peer::GetTime() < m_Punch->nextSend)
            return;
        // The opening datagram is not counted in sent. The 20 repeats go out from 100 ms to 2000
        // ms at the earliest, and failure is reported one interval after the last, which leaves it
        // time to be answered.
        if (m_Punch->sent == kPunchAttempts)
        {
            Report(peer, false);
            return;
        }
        SendPunch(peer, m_Punch->target, kPunchDatagram, m_Punch->token);
        ++m_Punch->sent;
        m_Punch->nextSend = Peer::GetTime() + kPunchInterval;
    }

    void NatPunchthroughClient::Report(Peer& peer, bool succeeded)
    {
        // Needs m_Punch set, as both callers make sure.
        Packet report;
        report.systemAddress = m_Punch->target;
        report.guid = KitGUID { m_Punch->guid, 0 };
        BitStream bits;
        if (succeeded)
        {
            bits.Write(uint8_t { kNatPunchthroughSucceeded });
            bits.Write(uint8_t(m_Punch->asked));
        }
        else
        {
            bits.Write(uint8_t { kNatPunchthroughFailed });
            // A single bit here, where success writes a whole byte, so the GUID starts off a byte
            // boundary: 8 + 1 + 64 bits take 10 bytes.
            bits.WriteBit(m_Punch->asked);
            bits.Write(m_Punch->guid);
        }
        report.data.assign(bits.GetData(), bits.GetData() + bits.GetNumberOfBytesUsed());
        // Cleared only after its last use above. Later copies of the answer then find no punch, so
        // each is reported once.
        m_Punch.reset();
        peer.Deliver(std::move(report));
    }
}
