/*
 * Runs three peers and a NatPunchthroughClient over loopback and watches, on a bare UDP socket,
 * which punches really leave. The client is connected to both a facilitator and a stranger, and
 * each sends it the same punch start. The stranger's must cause no datagram, while the
 * facilitator's must cause the full series and then a failure report, as the target never answers.
 * Pump drives everything on one thread, so nothing moves outside it.
 */
#include "Platform/NetKit/BitStream.h"
#include "Platform/NetKit/NatPunchthrough.h"
#include <arpa/inet.h>
#include <chrono>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace netkit;

namespace
{
    // The address is in network order and the port in host order, as SystemAddress holds them.
    SystemAddress Loopback(uint16_t port) { return SystemAddress { htonl(INADDR_LOOPBACK), port }; }

    // A bare UDP socket standing for the address a punch is aimed at.
    struct Target
    {
        // Non-blocking, so that Received ends when the queue is empty instead of waiting for
        // another datagram.
        int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0);
        uint16_t port = 0;
        Target()
        {
            // The zeroed port lets the system choose a free one; getsockname then tells which.
            sockaddr_in local {};
            local.sin_family = AF_INET;
            local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            ::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local);
            socklen_t length = sizeof local;
            ::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &length);
            port = ntohs(local.sin_port);
        }
        ~Target() { ::close(fd); }
        // Takes the queued datagrams off the socket, so a second call reports only what came since
        // the first. Datagrams over 64 bytes would be cut to the buffer.
        std::vector<std::vector<uint8_t>> Received()
        {
            std::vector<std::vector<uint8_t>> all;
            uint8_t bytes[64];
            ssize_t got;
            while ((got = ::recv(fd, bytes, sizeof bytes, 0)) > 0)
                all.emplace_back(bytes, bytes + got);
            return all;
        }
    };

    // Builds the bytes a facilitator sends: identifier, target address, a 64-bit 5 that comes back
    // in the failure report, the token the punches carry, and a final 1.
    std::vector<uint8_t> PunchStart(SystemAddress other, uint64_t token)
    {
        BitStream message;
        message.Write(uint8_t { kNatPunchStart });
        message.WriteAddress(other);
        message.Write(uint64_t { 5 });
        message.Write(token);
        message.Write(uint8_t { 1 });
        return std::vector<uint8_t>(message.GetData(), message.GetData() + message.GetNumberOfBytesUsed());
    }

    // Always runs for the full time. Packets are taken from each peer to keep it serviced, but
    // only the owner's are kept, and only if out is given; the rest are dropped.
    void Pump(std::initializer_list<Peer*> peers, NatPunchthroughClient& plugin, Peer& owner, int milliseconds,
              std::vector<std::unique_ptr<Packet>>* out = nullptr)
    {
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        while (std::chrono::steady_clock::now() < end)
        {
            for (Peer* peer : peers)
                while (std::unique_ptr<Packet> packet = peer->Receive())
                    if (out && peer == &owner)
                        out->push_back(std::move(packet));
            plugin.Update(owner);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
}

// Only the facilitator can aim the punches, which go out as the kit's header describes them.
TEST(NatPunchthroughTests, PunchesFollowTheFacilitatorAlone)
{
    Peer client, facilitator, stranger;
    ASSERT_TRUE(client.Startup(4, 0));
    ASSERT_TRUE(facilitator.Startup(4, 0));
    ASSERT_TRUE(stranger.Startup(4, 0));
    facilitator.SetMaximumIncomingConnections(4);
    stranger.SetMaximumIncomingConnections(4);
    NatPunchthroughClient plugin;
    client.AttachPlugin(plugin);
    const SystemAddress facilitatorAddress = Loopback(facilitator.GetInternalID().port);
    const SystemAddress strangerAddress = Loopback(stranger.GetInternalID().port);
    ASSERT_TRUE(client.Connect("127.0.0.1", facilitatorAddress.port, nullptr, 0));
    // The stranger is a connected system too, so when its message is ignored, the cause is not a
    // missing connection.
    ASSERT_TRUE(client.Connect("127.0.0.1", strangerAddress.port, nullptr, 0));
    Pump({ &client, &facilitator, &stranger }, plugin, client, 300);
    ASSERT_TRUE(client.IsConnected(facilitatorAddress));
    ASSERT_TRUE(client.IsConnected(strangerAddress));
    ASSERT_TRUE(plugin.OpenNat(client, 5, facilitatorAddress));
    const SystemAddress clientAddress = Loopback(client.GetInternalID().port);

    Target target;
    const std::vector<uint8_t> start = PunchStart(Loopback(target.port), 0x0102030405060708ull);
    ASSERT_TRUE(stranger.Send(start.data(), start.size(), kReliableOrdered, 0, clientAddress));
    Pump({ &client, &facilitator, &stranger }, plugin, client, 300);
    // This also empties the socket, so the count below covers the facilitator's punches alone.
    EXPECT_TRUE(target.Received().empty());

    ASSERT_TRUE(facilitator.Send(start.data(), start.size(), kReliableOrdered, 0, clientAddress));
    std::vector<std::unique_ptr<Packet>> reports;
    // Long enough for every attempt at its interval, with 300 ms to spare for the failure report.
    Pump({ &client, &facilitator, &stranger }, plugin, client,
         int(NatPunchthroughClient::kPunchInterval * NatPunchthroughClient::kPunchAttempts) + 300, &reports);
    const std::vector<std::vector<uint8_t>> punches = target.Received();
    // The short-lived opening punch, then the attempts.
    ASSERT_EQ(punches.size(), size_t(NatPunchthroughClient::kPunchAttempts) + 1);
    EXPECT_EQ(punches[0], (std::vector<uint8_t> { 0xFF, 'N', 'K', 'D', 3, 1, 2, 3, 4, 5, 6, 7, 8 }));
    // Nobody answered: a failure, with the asking bit set and the target's GUID after it.
    ASSERT_FALSE(reports.empty());
    // The 1 bit pushes the 64-bit 5 along by one place: its last byte, 00000101, is split into
    // 0x02 and 0x80.
    EXPECT_EQ(reports.back()->data,
              (std::vector<uint8_t> { kNatPunchthroughFailed, 0x80, 0, 0, 0, 0, 0, 0, 0x02, 0x80 }));
}
