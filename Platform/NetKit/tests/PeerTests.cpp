/*
 * Exercises Peer over real loopback sockets: connecting, sending, refusals, closing, pings, clocks
 * and named calls. A Node wraps a Peer with an inbox, and Await pumps the nodes it is given on the
 * test's own thread until the target has a packet, so a node left out of the list stands still.
 * PlainENet speaks the wire by hand, to send what a Peer would not send itself. Handshake messages
 * go on transport channel 0 and data on the channels from 1 up. Silence is tested by waiting a
 * short time and expecting Id to give 0.
 */
#include "Platform/NetKit/BitStream.h"
#include "Platform/NetKit/Handshake.h"
#include "Platform/NetKit/NetKit.h"
#include <enet/enet.h>
#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <chrono>
#include <deque>
#include <functional>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace netkit;

namespace
{
    // A peer on 127.0.0.1 and what it handed out so far.
    struct Node
    {
        Peer peer;
        std::deque<std::unique_ptr<Packet>> inbox;

        // Port 0 lets the system choose, so tests can run side by side. EXPECT is used because
        // gtest's ASSERT macros return and cannot stand in a constructor. A maxIncoming of 0 makes
        // a node that refuses connections.
        explicit Node(int maxIncoming = 4, int maxConnections = 4)
        {
            EXPECT_TRUE(peer.Startup(maxConnections, 0));
            peer.SetMaximumIncomingConnections(maxIncoming);
        }
        uint16_t Port() const { return peer.GetInternalID().port; }
        // Asked afresh on each call, because the port is only known while the peer is started;
        // after Shutdown the internal ID is unassigned.
        SystemAddress Address() const { return SystemAddress { htonl(INADDR_LOOPBACK), Port() }; }
    };

    // Receive is called until it returns null, which both services the peer and empties it.
    // Packets go to the inbox of the node that got them, so one side's report is kept while a test
    // waits for the other's.
    void PumpAll(std::initializer_list<Node*> nodes)
    {
        for (Node* node : nodes)
            while (std::unique_ptr<Packet> packet = node->peer.Receive())
                node->inbox.push_back(std::move(packet));
    }

    // Pumps every node until the target holds a message, at most the given time.
    std::unique_ptr<Packet> Await(Node& target, std::initializer_list<Node*> nodes, unsigned milliseconds = 3000,
                                  const std::function<void()>& between = {})
    {
        // A packet already in the inbox is returned at once, without pumping or running between.
        // Otherwise between runs once a round, which is how a PlainENet is kept serviced alongside
        // the nodes. On timeout the result is null.
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        while (target.inbox.empty() && std::chrono::steady_clock::now() < end)
        {
            PumpAll(nodes);
            if (between)
                between();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (target.inbox.empty())
            return nullptr;
        // Only the oldest packet is taken; others that arrived in the same round stay for the next
        // Await.
        std::unique_ptr<Packet> packet = std::move(target.inbox.front());
        target.inbox.pop_front();
        return packet;
    }

    // No packet counts as 0, so comparing with 0 checks for silence and a timeout fails an
    // identifier check without dereferencing null.
    uint8_t Id(const std::unique_ptr<Packet>& packet) { return packet ? packet->data[0] : 0; }

    // Connects the client to the server and takes both sides' reports.
    void Connect(Node& client, Node& server, const char* password = "")
    {
        // The password must not be null, as strlen reads it. A failed ASSERT leaves only this
        // helper, and the calling test goes on.
        ASSERT_TRUE(client.peer.Connect("127.0.0.1", server.Port(), password, strlen(password)));
        ASSERT_EQ(Id(Await(client, { &client, &server })), kConnectionAccepted);
        ASSERT_EQ(Id(Await(server, { &client, &server })), kNewIncomingConnection);
    }

    // Fills a message that can be rebuilt from its sequence number alone, so the receiver can
    // compare whole payloads. Byte 5 of message 2, for example, is 2 * 31 + 5 = 67. The length
    // must be at least 5, for the identifier and the four sequence bytes.
    std::vector<uint8_t> Message(uint8_t id, uint32_t sequence, size_t length)
    {
        std::vector<uint8_t> bytes(length);
        bytes[0] = id;
        for (size_t i = 1; i < length; ++i)
            bytes[i] = static_cast<uint8_t>(sequence * 31 + i);
        // This comes after the loop, which has written its pattern over bytes 1 to 4 as well.
        memcpy(bytes.data() + 1, &sequence, sizeof sequence);
        return bytes;
    }

    // Reads the number in the machine's own byte order, as Message wrote it; both ends are the
    // same process. The packet must hold at least 5 bytes.
    uint32_t Sequence(const Packet& packet)
    {
        uint32_t sequence = 0;
        memcpy(&sequence, packet.data.data() + 1, sizeof sequence);
        return sequence;
    }

    // A plain ENet host on 127.0.0.1 that speaks the kit's wire by hand.
    struct PlainENet
    {
        // Without an address the host only connects out. It has room for one peer, and one channel
        // more than the ordering channels, because channel 0 is taken by the handshake.
        ENetHost* host = enet_host_create(nullptr, 1, kOrderingChannels + 1, 0, 0);
        ENetPeer* peer = nullptr;

        PlainENet() = default;
        // Listening on 127.0.0.1 at a port the system chooses.
        explicit PlainENet(ENetAddress* listen) : host(enet_host_create(listen, 1, kOrderingChannels + 1, 0, 0)) {}

        ~PlainENet()
        {
            // Destroying the host frees its peers too, so peer is not released separately.
            if (host)
                enet_host_destroy(host);
        }
        void ConnectTo(uint16_t port)
        {
            // ENet takes the host in network order and the port in host order. The call only
            // starts the connection; it completes while Service runs.
            ENetAddress address { htonl(INADDR_LOOPBACK), port };
            peer = enet_host_connect(host, &address, kOrderingChannels + 1, 0);
        }
        // Services the transport until it is connected, the server's peer pumped alongside.
        void ConnectTo(Node& server)
        {
            ConnectTo(server.Port());
            // Both ends live on this thread, so each round must service the server as well as this
            // host. The round limit turns a connection that never completes into a failure instead
            // of a hang.
            for (int i = 0; i < 2000 && peer->state != ENET_PEER_STATE_CONNECTED; ++i)
            {
                PumpAll({ &server });
                Service();
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            ASSERT_EQ(peer->state, ENET_PEER_STATE_CONNECTED);
        }
        void Send(int channel, std::vector<uint8_t> bytes)
        {
            // ENet copies the bytes into the packet, so the vector may go when this returns. The
            // flush sends them now, without waiting for the next Service.
            enet_peer_send(peer, static_cast<enet_uint8>(channel),
                           enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE));
            enet_host_flush(host);
        }
        // Services the host once; a received payload is returned.
        std::optional<std::vector<uint8_t>> Service(ENetEventType* type = nullptr)
        {
            ENetEvent event;
            // Nothing to report and an error both give nullopt. An event that is not a received
            // packet gives an empty vector, and so does an empty packet; a caller that must tell
            // them apart passes type.
            if (enet_host_service(host, &event, 0) <= 0)
                return std::nullopt;
            if (type)
                *type = event.type;
            if (event.type != ENET_EVENT_TYPE_RECEIVE)
                return std::vector<uint8_t> {};
            // A received packet belongs to the caller, so its bytes are copied before it is
            // destroyed.
            std::vector<uint8_t> bytes(event.packet->data, event.packet->data + event.packet->dataLength);
            enet_packet_destroy(event.packet);
            return bytes;
        }
        // Services the host for a while, answering time requests with a clock off by the offset.
        void ServeClock(Node& server, int64_t offset, unsigned milliseconds)
        {
            auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
            while (std::chrono::steady_clock::now() < end)
            {
                PumpAll({ &server });
                std::optional<std::vector<uint8_t>> bytes = Service();
                std::optional<HandshakeMessage> message =
                    bytes ? ParseHandshake(bytes->data(), bytes->size()) : std::nullopt;
                // The asking time is sent back unchanged and only the answering time is shifted. A
                // negative offset also works, because the unsigned sum wraps around to the smaller
                // value.
                if (message && message->kind == kTimeRequest)
                    Send(
                        0,
                        WriteHandshake(HandshakeMessage {
                            kTimeReply, 0, {}, 0, message->askedAt, Peer::GetTime() + static_cast<uint64_t>(offset) }));
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
        // Runs the connecting side of the handshake against the server with the password.
        void Handshake(Node& server, const char* password)
        {
            // Answers the server's challenge with a proof over the nonce it carried, under the
            // GUID 42, and returns once the acceptance is read. The server's own report is left in
            // its inbox for the test to take.
            ConnectTo(server.Port());
            auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
            while (std::chrono::steady_clock::now() < end)
            {
                PumpAll({ &server });
                std::optional<std::vector<uint8_t>> bytes = Service();
                // Connect events come as empty vectors, which ParseHandshake rejects, so they fall
                // through both checks below.
                std::optional<HandshakeMessage> message =
                    bytes ? ParseHandshake(bytes->data(), bytes->size()) : std::nullopt;
                if (message && message->kind == kHandshakeChallenge)
                    Send(0, WriteHandshake(
                                HandshakeMessage { kHandshakeProof, 42, HandshakeProof(message->bytes, password) }));
                if (message && message->kind == kHandshakeAccept)
                    return;
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            // Reached only when the 3 seconds run out. It marks the test failed but does not stop
            // it.
            ADD_FAILURE() << "the plain peer's handshake did not finish";
        }
    };
}

TEST(PeerTests, ConnectingReportsBothSidesWithTheirGUIDs)
{
    Node server, client;
    EXPECT_FALSE(client.peer.IsConnected(server.Address()));
    // A null password of length 0 stands for no password.
    ASSERT_TRUE(client.peer.Connect("127.0.0.1", server.Port(), nullptr, 0));
    std::unique_ptr<Packet> accepted = Await(client, { &client, &server });
    ASSERT_EQ(Id(accepted), kConnectionAccepted);
    EXPECT_EQ(accepted->systemAddress, server.Address());
    EXPECT_EQ(accepted->guid, server.peer.GetMyGUID());
    std::unique_ptr<Packet> incoming = Await(server, { &client, &server });
    ASSERT_EQ(Id(incoming), kNewIncomingConnection);
    EXPECT_EQ(incoming->systemAddress.port, client.Port());
    EXPECT_EQ(incoming->guid, client.peer.GetMyGUID());
    EXPECT_NE(server.peer.GetMyGUID(), client.peer.GetMyGUID());

    EXPECT_TRUE(client.peer.IsConnected(server.Address()));
    EXPECT_TRUE(server.peer.IsConnected(incoming->systemAddress));
    EXPECT_EQ(server.peer.GetGuidFromSystemAddress(incoming->systemAddress), client.peer.GetMyGUID());
    // An unassigned address stands for the peer itself, so its own GUID comes back.
    EXPECT_EQ(server.peer.GetGuidFromSystemAddress(SystemAddress {}), server.peer.GetMyGUID());
    EXPECT_GE(client.peer.GetLastPing(server.Address()), 0);
    // Nothing is connected at port 1; -1 keeps an unknown system apart from a ping of 0 ms.
    EXPECT_EQ(client.peer.GetLastPing(SystemAddress { htonl(INADDR_LOOPBACK), 1 }), -1);
}

TEST(PeerTests, ReliableMessagesArriveWholeAndInOrderPerChannel)
{
    Node server, client;
    Connect(client, server);
    // Sizes past the datagram size make the transport cut and join them.
    const size_t sizes[] = { 1 + 4, 200, 1400, 5000 };
    const int channels[] = { 0, 7, 31 };
    const int count = 300;
    for (int i = 0; i < count; ++i)
    {
        // Size, reliability and channel all follow from i. Message 7 has 5000 bytes (7 % 4 = 3),
        // is kReliableOrdered (odd) and goes on channel 7 (7 % 3 = 1).
        std::vector<uint8_t> bytes = Message(130, static_cast<uint32_t>(i), sizes[i % 4]);
        ASSERT_TRUE(client.peer.Send(bytes.data(), bytes.size(), i % 2 ? kReliableOrdered : kReliable, channels[i % 3],
                                     server.Address()));
    }
    std::vector<int> seen;
    // Messages on different channels may overtake each other, so the loop counts arrivals and
    // takes each number from the packet instead of expecting the next i.
    while (seen.size() < count)
    {
        std::unique_ptr<Packet> packet = Await(server, { &client, &server });
        ASSERT_TRUE(packet) << "after " << seen.size() << " messages";
        uint32_t sequence = Sequence(*packet);
        EXPECT_EQ(packet->data, Message(130, sequence, sizes[sequence % 4]));
        EXPECT_EQ(packet->guid, client.peer.GetMyGUID());
        seen.push_back(static_cast<int>(sequence));
    }
    // Each channel carried every third message: the second one must show 1, 4, 7 and so on. The
    // step of exactly 3 catches losses and duplicates as well as reordering, and holds for
    // kReliable and kReliableOrdered mixed on one channel.
    for (int channel = 0; channel < 3; ++channel)
    {
        int last = -1;
        for (int sequence : seen)
            if (sequence % 3 == channel)
            {
                EXPECT_EQ(sequence, last == -1 ? channel : last + 3) << "channel " << channels[channel];
                last = sequence;
            }
    }
}

TEST(PeerTests, HeldSendsWaitAndThenLeaveTogetherInOrder)
{
    Node server, client;
    Connect(client, server);
    client.peer.HoldSends();
    for (uint32_t i = 0; i < 50; ++i)
    {
        std::vector<uint8_t> bytes = Message(130, i, 40);
        // A held send still returns true: the message was taken, not yet transmitted.
        ASSERT_TRUE(client.peer.Send(bytes.data(), bytes.size(), kReliableOrdered, 0, server.Address()));
    }
    // Only the server is serviced: the client's held sends have not left.
    EXPECT_FALSE(Await(server, { &server }, 100));
    client.peer.ReleaseSends();
    // The client is still not pumped, so ReleaseSends itself has to put the messages on the wire.
    for (uint32_t i = 0; i < 50; ++i)
    {
        std::unique_ptr<Packet> packet = Await(server, { &server });
        ASSERT_TRUE(packet) << "message " << i;
        EXPECT_EQ(Sequence(*packet), i);
    }
    // Sends go out at once again.
    std::vector<uint8_t> bytes = Message(130, 50, 40);
    ASSERT_TRUE(client.peer.Send(bytes.data(), bytes.size(), kReliableOrdered, 0, server.Address()));
    std::unique_ptr<Packet> packet = Await(server, { &server });
    ASSERT_TRUE(packet);
    EXPECT_EQ(Sequence(*packet), 50u);
}

TEST(PeerTests, UnreliableSequencedMessagesNeverGoBackwards)
{
    Node server, client;
    Connect(client, server);
    // Unreliable messages may be lost, so no exact count is expected, only at least one and at
    // most 200.
    for (uint32_t i = 0; i < 200; ++i)
    {
        std::vector<uint8_t> bytes = Message(127, i, 64);
        ASSERT_TRUE(client.peer.Send(bytes.data(), bytes.size(), kUnreliableSequenced, 0, server.Address()));
    }
    // A reliable message on the same channel marks the end of the stream.
    std::vector<uint8_t> end = Message(128, 0, 8);
    ASSERT_TRUE(client.peer.Send(end.data(), end.size(), kReliableOrdered, 0, server.Address()));
    int received = 0;
    // A signed 64-bit value lets -1 lie below sequence 0; as uint32_t it would be the largest
    // number and the first check would fail.
    int64_t last = -1;
    for (;;)
    {
        std::unique_ptr<Packet> packet = Await(server, { &client, &server });
        ASSERT_TRUE(packet);
        if (packet->data[0] == 128)
            break;
        // Strictly greater, so a repeated message fails as well as a late one. Gaps are allowed.
        EXPECT_GT(static_cast<int64_t>(Sequence(*packet)), last);
        last = Sequence(*packet);
        ++received;
    }
    EXPECT_GT(received, 0);
    EXPECT_LE(received, 200);
}

TEST(PeerTests, SendsThatCannotGoAreRefused)
{
    Node server, client;
    uint8_t byte = 130;
    EXPECT_FALSE(client.peer.Send(&byte, 1, kReliable, 0, server.Address())); // not connected
    Connect(client, server);
    // Valid channels run from 0 to kOrderingChannels - 1, so this is the first one past the end.
    EXPECT_FALSE(client.peer.Send(&byte, 1, kReliable, kOrderingChannels, server.Address()));
    EXPECT_FALSE(client.peer.Send(&byte, 1, kReliable, -1, server.Address()));
    // An empty message has no identifier byte and is refused even on a good connection.
    EXPECT_FALSE(client.peer.Send(&byte, 0, kReliable, 0, server.Address()));
    EXPECT_TRUE(client.peer.Send(&byte, 1, kReliable, 0, server.Address()));
}

TEST(PeerTests, RefusedConnectionsReportTheReasonToTheConnectingSideOnly)
{
    struct Case
    {
        const char* name;
        const char* serverPassword;
        const char* clientPassword;
        int maxIncoming;
        uint8_t expected;
    };
    // The passwords must be equal: giving one to a server that has none is refused just like a
    // wrong one. The full server has matching empty passwords, so only its limit of 0 can be the
    // reason.
    const Case cases[] = {
        { "wrong password", "sesame", "sesamf", 4, kInvalidPassword },
        { "no password given", "sesame", "", 4, kInvalidPassword },
        { "password not asked", "", "sesame", 4, kInvalidPassword },
        { "server full", "", "", 0, kNoFreeIncomingConnections },
        { "right password", "sesame", "sesame", 4, kConnectionAccepted },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case gets fresh peers, so no connection or late packet carries over from the one
        // before.
        Node server(c.maxIncoming), client;
        server.peer.SetIncomingPassword(c.serverPassword, strlen(c.serverPassword));
        EXPECT_EQ(server.peer.GetIncomingPassword(), c.serverPassword);
        ASSERT_TRUE(client.peer.Connect("127.0.0.1", server.Port(), c.clientPassword, strlen(c.clientPassword)));
        EXPECT_EQ(Id(Await(client, { &client, &server })), c.expected);
        bool accepted = c.expected == kConnectionAccepted;
        EXPECT_EQ(client.peer.IsConnected(server.Address()), accepted);
        // On a refusal this waits out the 300 ms to show that the server reports nothing; the
        // accepted case returns as soon as the report is there.
        std::unique_ptr<Packet> reported = Await(server, { &client, &server }, 300);
        EXPECT_EQ(Id(reported), accepted ? kNewIncomingConnection : 0);
    }
}

TEST(PeerTests, SecondConnectToTheSameSystemReportsAlreadyConnected)
{
    Node server, client;
    Connect(client, server);
    // The call itself succeeds, and the answer comes as a packet. The first connection must
    // survive the second attempt, which the last check confirms.
    ASSERT_TRUE(client.peer.Connect("127.0.0.1", server.Port(), nullptr, 0));
    EXPECT_EQ(Id(Await(client, { &client, &server })), kAlreadyConnected);
    EXPECT_TRUE(client.peer.IsConnected(server.Address()));
}

TEST(PeerTests, ConnectingToASilentPortFailsAfterTheAttempts)
{
    // The socket is bound but never read. With no socket on the port, the system could answer with
    // an ICMP error; here there is only silence, and the attempt has to run out.
    int silent = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(silent, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    socklen_t length = sizeof address;
    getsockname(silent, reinterpret_cast<sockaddr*>(&address), &length);
    Node client;
    ASSERT_TRUE(client.peer.Connect("127.0.0.1", ntohs(address.sin_port), nullptr, 0, 3, 100));
    std::unique_ptr<Packet> failed = Await(client, { &client }, 3000);
    EXPECT_EQ(Id(failed), kConnectionAttemptFailed);
    // An address that cannot be used fails in the call itself, with no packet to follow.
    EXPECT_FALSE(client.peer.Connect("not an address", 1, nullptr, 0));
    // Closed only at the end, so that the port stays taken during the attempt.
    close(silent);
}

TEST(PeerTests, ClosingWithANoticeIsReportedOnBothSides)
{
    Node server, client;
    Connect(client, server);
    client.peer.CloseConnection(server.Address(), true);
    // The connection is gone for the closing side at once, before its peer is pumped again; its
    // own report still comes through Receive below.
    EXPECT_FALSE(client.peer.IsConnected(server.Address()));
    std::unique_ptr<Packet> remote = Await(server, { &client, &server });
    EXPECT_EQ(Id(remote), kDisconnectionNotification);
    EXPECT_EQ(remote->guid, client.peer.GetMyGUID());
    EXPECT_EQ(Id(Await(client, { &client, &server })), kDisconnectionNotification);
}

TEST(PeerTests, ClosingWithoutANoticeIsALostConnectionForTheRemote)
{
    Node server, client;
    // Set on the client, as it is the client that has to find out by itself that the server went
    // quiet.
    client.peer.SetTimeoutTime(300);
    Connect(client, server);
    SystemAddress clientAddress = SystemAddress { htonl(INADDR_LOOPBACK), client.Port() };
    server.peer.CloseConnection(clientAddress, false);
    // The closing side gets the same report as when it sends a notice; only the remote's differs.
    EXPECT_EQ(Id(Await(server, { &server })), kDisconnectionNotification);
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Id(Await(client, { &client, &server }, 5000)), kConnectionLost);
    // The wait shows that the client ran into its timeout and was not told. The bound is 250 ms,
    // not 300, to leave room for the clock starting after the close.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(250));
}

TEST(PeerTests, ShutdownTellsConnectedSystems)
{
    Node server, client;
    Connect(client, server);
    server.peer.Shutdown(200);
    EXPECT_FALSE(server.peer.IsActive());
    EXPECT_EQ(server.peer.GetInternalID(), SystemAddress {});
    // Only the client is pumped, and the server has already stopped, so the notice must have left
    // during Shutdown.
    EXPECT_EQ(Id(Await(client, { &client })), kDisconnectionNotification);
    EXPECT_TRUE(server.peer.Startup(4, 0)) << "a shut-down peer starts again";
}

TEST(PeerTests, GarbageAndForgedMessagesAreHarmless)
{
    Node server;
    server.peer.SetTimeoutTime(500);
    // Datagrams that are no transport packet at all.
    int udp = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in to {};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    to.sin_port = htons(server.Port());
    std::vector<uint8_t> junk(1200);
    // The lengths run from an empty datagram, which UDP allows, to one of nearly full size.
    for (size_t length : { 0, 1, 2, 4, 12, 100, 1200 })
    {
        // The pattern depends on the length as well, so the datagrams do not share a prefix: byte
        // 1 is 97 + 4 = 101 in the one of 4 bytes and 97 + 12 = 109 in the one of 12.
        for (size_t i = 0; i < length; ++i)
            junk[i] = static_cast<uint8_t>(i * 97 + length);
        sendto(udp, junk.data(), length, 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
    }
    close(udp);

    // A transport connection that sends a malformed handshake is dropped unreported.
    PlainENet malformed;
    malformed.ConnectTo(server);
    // A proof message is 41 bytes long; this one has 4.
    malformed.Send(0, { kHandshakeProof, 1, 2, 3 });
    malformed.Send(1, { 130, 1 }); // data before any handshake
    // The plain host is no Node, so the callback has to service it while the server is pumped.
    EXPECT_EQ(Id(Await(server, { &server }, 300, [&] { malformed.Service(); })), 0);

    // A peer through the handshake cannot make the kit's own messages appear.
    PlainENet forger;
    forger.Handshake(server, "");
    ASSERT_EQ(Id(Await(server, { &server })), kNewIncomingConnection);
    // The forgeries are reports that only the kit itself makes, a timestamp marker in front of
    // identifier 17, a marker with nothing behind it, and a handshake kind sent on a data channel.
    for (std::vector<uint8_t> forged : std::vector<std::vector<uint8_t>> { { kConnectionAccepted },
                                                                           { kDisconnectionNotification },
                                                                           { kTimestamp, 0, 0, 0, 0, 0, 0, 0, 0, 17 },
                                                                           { kTimestamp },
                                                                           { 1 } })
        forger.Send(1, forged);
    forger.Send(0, WriteHandshake(HandshakeMessage { kHandshakeAccept })); // a handshake out of turn
    // Reliable packets on one ENet channel arrive in order, so this valid message comes after the
    // forgeries on channel 1. If it is the first packet handed out, they were dropped, and the
    // connection outlived them.
    forger.Send(1, { 130, 9 });
    std::unique_ptr<Packet> first = Await(server, { &server }, 3000, [&] { forger.Service(); });
    ASSERT_TRUE(first);
    EXPECT_EQ(first->data, (std::vector<uint8_t> { 130, 9 }));

    // The server still takes a real client.
    Node client;
    // A full connection shows that the server is still working after all of the above.
    Connect(client, server);
}

TEST(PeerTests, AnUnfinishedHandshakeFreesItsSlotAfterTheTimeout)
{
    // With a single incoming slot, one unfinished handshake is enough to fill the server.
    Node server(1);
    server.peer.SetTimeoutTime(300);
    PlainENet silent;
    silent.ConnectTo(server);
    // The plain peer keeps its transport answering but never proves anything.
    Node early;
    ASSERT_TRUE(early.peer.Connect("127.0.0.1", server.Port(), nullptr, 0));
    // The refusal shows that a connection takes its slot before it has proven anything.
    EXPECT_EQ(Id(Await(early, { &early, &server }, 3000, [&] { silent.Service(); })), kNoFreeIncomingConnections);
    Node client;
    // 400 ms is past the server's timeout of 300 ms.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    // Lets the server notice the expiry and free the slot before the next attempt reaches it.
    PumpAll({ &server });
    ASSERT_TRUE(client.peer.Connect("127.0.0.1", server.Port(), nullptr, 0));
    EXPECT_EQ(Id(Await(client, { &client, &server }, 3000, [&] { silent.Service(); })), kConnectionAccepted);
}

TEST(PeerTests, UnconnectedPingsAreAnsweredWithAPong)
{
    // The closed node is started and serviced but accepts no connections, which is the state the
    // last argument of Ping asks about.
    Node server(4), closed(0), pinger;
    uint64_t before = Peer::GetTime();
    ASSERT_TRUE(pinger.peer.Ping("127.0.0.1", server.Port(), false));
    std::unique_ptr<Packet> pong = Await(pinger, { &pinger, &server });
    ASSERT_EQ(Id(pong), kPong);
    EXPECT_EQ(pong->systemAddress, server.Address());
    // The identifier and the eight bytes of the ping's sending time.
    ASSERT_EQ(pong->data.size(), 9u);
    BitStream time(pong->data.data() + 1, 8);
    uint64_t sent = 0;
    ASSERT_TRUE(time.Read(sent));
    // The time in the pong is the pinger's own, sent back, so it must lie between the moment
    // before the ping and now.
    EXPECT_GE(sent, before);
    EXPECT_LE(sent, Peer::GetTime());
    EXPECT_FALSE(pinger.peer.IsConnected(server.Address())) << "a ping makes no connection";

    // Asked to answer only while accepting, a closed server stays silent; unasked, it answers.
    ASSERT_TRUE(pinger.peer.Ping("127.0.0.1", closed.Port(), true));
    EXPECT_EQ(Id(Await(pinger, { &pinger, &closed }, 300)), 0);
    ASSERT_TRUE(pinger.peer.Ping("127.0.0.1", closed.Port(), false));
    EXPECT_EQ(Id(Await(pinger, { &pinger, &closed })), kPong);

    // Never started, so it has no socket to ping from.
    Peer inactive;
    EXPECT_FALSE(inactive.Ping("127.0.0.1", server.Port(), false));
}

TEST(PeerTests, APongThatAnswersNoPingOfOursIsDropped)
{
    Node pinger, server;
    // The server is not pumped until Await, so it cannot answer before the forged pongs are sent.
    ASSERT_TRUE(pinger.peer.Ping("127.0.0.1", server.Port(), false));
    // A third socket answers first, in the pong's form, with guesses for the token and time.
    int udp = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in to {};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    to.sin_port = htons(pinger.Port());
    // The bytes not listed are zero. They stand where a real pong carries the token and time that
    // have to match the ping.
    uint8_t forged[22] = { 0xFF, 'N', 'K', 'P', 2, 0 };
    sendto(udp, forged, sizeof forged, 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
    // The same datagram again, changed only in its kind byte.
    forged[4] = 9; // not a kind at all
    sendto(udp, forged, sizeof forged, 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
    close(udp);
    std::unique_ptr<Packet> pong = Await(pinger, { &pinger, &server });
    ASSERT_EQ(Id(pong), kPong);
    EXPECT_EQ(pong->systemAddress, server.Address());
    // Neither a forged pong nor a second copy of the real one may turn up late.
    EXPECT_EQ(Id(Await(pinger, { &pinger, &server }, 200)), 0) << "one pong per ping";
}

TEST(PeerTests, TimestampsArriveInTheReceiversClock)
{
    Node server;
    PlainENet remote;
    remote.Handshake(server, "");
    ASSERT_EQ(Id(Await(server, { &server })), kNewIncomingConnection);
    // The remote's clock runs 1000 s ahead; once the server has asked it the time, a timestamp it
    // sends arrives converted.
    const int64_t offset = 1000000;
    // This must come before the timestamped message: until its time requests are answered, the
    // server cannot know the offset.
    remote.ServeClock(server, offset, 200);
    // One marker byte, eight of time and one identifier; the time and identifier are filled in
    // below.
    uint8_t message[10] = { kTimestamp };
    WriteU64(message + 1, Peer::GetTime() + offset);
    message[9] = 127;
    // Taken in the local clock. An unconverted time would be 1000000 ms away from it, far outside
    // the tolerance of 100 ms.
    uint64_t sentAt = Peer::GetTime();
    remote.Send(1, std::vector<uint8_t>(message, message + sizeof message));
    std::unique_ptr<Packet> packet = Await(server, { &server }, 3000, [&] { remote.Service(); });
    ASSERT_TRUE(packet);
    ASSERT_EQ(packet->data.size(), sizeof message);
    BitStream stream(packet->data.data(), packet->data.size());
    uint8_t marker = 0, id = 0;
    uint64_t time = 0;
    ASSERT_TRUE(stream.Read(marker) && stream.Read(time) && stream.Read(id));
    EXPECT_EQ(id, 127);
    // Within the round trip of the time the message was sent.
    EXPECT_NEAR(static_cast<double>(time), static_cast<double>(sentAt), 100.0);
}

TEST(PeerTests, CallsByNameRunTheirHandlerWithTheArgumentBits)
{
    Node server, client;
    Connect(client, server);
    std::vector<CallInfo> seen;
    std::vector<uint8_t> bits;
    // The handler copies the argument bytes while it runs, so the checks below do not depend on
    // how long call.data stays valid. 35 bits give (35 + 7) / 8 = 5 bytes.
    server.peer.RegisterCall("__RPCNetworkInstantiate", [&](const CallInfo& call) {
        seen.push_back(call);
        bits.assign(call.data, call.data + (call.bitLength + 7) / 8);
    });
    BitStream arguments;
    arguments.Write(int32_t { -5 });
    arguments.Write1();
    arguments.Write0();
    arguments.Write1(); // 35 bits: the last byte is partly used
    uint64_t before = Peer::GetTime();
    ASSERT_TRUE(
        client.peer.Call("__RPCNetworkInstantiate", arguments, kReliableOrdered, 0, server.Address(), Peer::GetTime()));
    // The sender cannot know which names the remote has registered, so this goes out; the error
    // appears when the receiver executes it.
    ASSERT_TRUE(client.peer.Call("Missing", arguments, kReliableOrdered, 0, server.Address(), std::nullopt));
    // The name's length travels in one byte and may not be 0, so an empty name and one of 256
    // bytes are refused before sending.
    EXPECT_FALSE(client.peer.Call("", arguments, kReliableOrdered, 0, server.Address(), std::nullopt));
    EXPECT_FALSE(
        client.peer.Call(std::string(256, 'x'), arguments, kReliableOrdered, 0, server.Address(), std::nullopt));

    std::unique_ptr<Packet> call = Await(server, { &client, &server });
    ASSERT_EQ(Id(call), kCall);
    // Receiving a call does not run it: the packet is handed out, and the handler runs here. The
    // result is an error text, so an empty optional means success.
    EXPECT_FALSE(server.peer.ExecuteCallMessage(call->data.data(), call->data.size(), call->systemAddress));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].name, "__RPCNetworkInstantiate");
    EXPECT_EQ(seen[0].bitLength, 35u);
    EXPECT_EQ(seen[0].sender, call->systemAddress);
    ASSERT_TRUE(seen[0].timestamp);
    // The clocks' difference is known to within a round trip.
    EXPECT_NEAR(static_cast<double>(*seen[0].timestamp), static_cast<double>(before), 100.0);
    EXPECT_EQ(bits, std::vector<uint8_t>(arguments.GetData(), arguments.GetData() + 5));

    std::unique_ptr<Packet> missing = Await(server, { &client, &server });
    ASSERT_EQ(Id(missing), kCall);
    std::optional<std::string> error =
        server.peer.ExecuteCallMessage(missing->data.data(), missing->data.size(), missing->systemAddress);
    ASSERT_TRUE(error);
    EXPECT_NE(error->find("Missing"), std::string::npos);
    // The unknown name must not have reached the other handler.
    EXPECT_EQ(seen.size(), 1u);
    // Announces a name of 3 bytes but holds 1. Passed in directly, without the checks made on
    // receipt, it has to give an error too.
    const uint8_t truncated[] = { kCall, 0, 3, 'a' };
    EXPECT_TRUE(server.peer.ExecuteCallMessage(truncated, sizeof truncated, missing->systemAddress));
}

TEST(PeerTests, MalformedCallMessagesFromTheWireAreDropped)
{
    Node server;
    PlainENet remote;
    remote.Handshake(server, "");
    ASSERT_EQ(Id(Await(server, { &server })), kNewIncomingConnection);
    // Each entry breaks one rule of the call layout. In the fifth, 9 bits would need 2 bytes but
    // only 1 follows; in the seventh, the announced size must be checked against the bytes present
    // before it is used.
    const std::vector<std::vector<uint8_t>> malformed = {
        { kCall },
        { kCall, 2, 1, 'a', 0, 0, 0, 0 }, // unknown flag
        { kCall, 0, 0, 0, 0, 0, 0 }, // no name
        { kCall, 0, 5, 'a', 'b' }, // name past the end
        { kCall, 0, 1, 'a', 0, 0, 0, 9, 1 }, // 9 bits in one byte
        { kCall, 0, 1, 'a', 0, 0, 0, 8, 1, 2 }, // a byte past the payload
        { kCall, 0, 1, 'a', 0xFF, 0xFF, 0xFF, 0xFF }, // 4 Gbit announced
        { kCall, 1, 0, 0, 0 }, // a timestamp cut short
    };
    for (const std::vector<uint8_t>& bytes : malformed)
        remote.Send(1, bytes);
    // Well formed, with 8 bits in one byte. It follows the malformed ones on the same reliable
    // channel, so receiving it first shows that they were dropped and the connection kept.
    remote.Send(1, { kCall, 0, 1, 'a', 0, 0, 0, 8, 0x5A });
    std::unique_ptr<Packet> first = Await(server, { &server }, 3000, [&] { remote.Service(); });
    ASSERT_TRUE(first);
    EXPECT_EQ(first->data, (std::vector<uint8_t> { kCall, 0, 1, 'a', 0, 0, 0, 8, 0x5A }));
}

TEST(PeerTests, AServerThatAnswersTheHandshakeWithGarbageFailsTheAttempt)
{
    ENetAddress listen { htonl(INADDR_LOOPBACK), 0 };
    PlainENet server(&listen);
    ASSERT_TRUE(server.host);
    ENetAddress bound {};
    // The host was created on port 0, so the port the system chose has to be read from the socket.
    enet_socket_get_address(server.host->socket, &bound);
    Node client;
    ASSERT_TRUE(client.peer.Connect("127.0.0.1", bound.port, nullptr, 0));
    bool answered = false;
    std::unique_ptr<Packet> outcome = Await(client, { &client }, 3000, [&] {
        ENetEventType type = ENET_EVENT_TYPE_NONE;
        std::optional<std::vector<uint8_t>> event = server.Service(&type);
        // The event type is needed because an empty vector alone could also be an empty packet.
        // The flag makes sure the answer is sent once, even if the client connects again.
        if (event && type == ENET_EVENT_TYPE_CONNECT && !answered)
        {
            // The host was created with room for one peer, so the connected one is the first in
            // the array.
            server.peer = &server.host->peers[0];
            server.Send(0, { kHandshakeAccept, 1 }); // an acceptance with a tail, before any challenge
            answered = true;
        }
    });
    EXPECT_TRUE(answered);
    // The link never got through the handshake, so its end is a failed attempt and not a lost
    // connection.
    EXPECT_EQ(Id(outcome), kConnectionAttemptFailed);
    EXPECT_FALSE(client.peer.IsConnected(SystemAddress { htonl(INADDR_LOOPBACK), bound.port }));
}

// The accepting side tells the connecting one where it sees it; before any acceptance, and on the
// side that only accepts, the external address is unassigned.
TEST(PeerTests, AConnectionAcceptedTellsTheClientItsExternalAddress)
{
    Node server, client;
    EXPECT_TRUE(client.peer.GetExternalID().IsUnassigned());
    Connect(client, server);
    // Nothing translates addresses on loopback, so the server sees the client at its own port on
    // 127.0.0.1.
    EXPECT_EQ(client.peer.GetExternalID(), client.Address());
    EXPECT_TRUE(server.peer.GetExternalID().IsUnassigned());
}

// A transport connection may carry empty packets at any point of the handshake and after it.
TEST(PeerTests, EmptyPacketsAreDroppedInEveryLinkState)
{
    Node server;
    server.peer.SetTimeoutTime(500);
    PlainENet unproven;
    unproven.ConnectTo(server);
    // The transport is up but no proof was sent, so the server is still waiting for the handshake.
    unproven.Send(1, {});
    EXPECT_EQ(Id(Await(server, { &server }, 200, [&] { unproven.Service(); })), 0);

    PlainENet established;
    established.Handshake(server, "");
    ASSERT_EQ(Id(Await(server, { &server })), kNewIncomingConnection);
    // Sent on the data channel and then on the handshake channel, since an empty packet has no
    // first byte to tell what it is on either.
    established.Send(1, {});
    established.Send(0, {});
    established.Send(1, { 130, 9 });
    std::unique_ptr<Packet> first = Await(server, { &server }, 3000, [&] { established.Service(); });
    ASSERT_TRUE(first);
    EXPECT_EQ(first->data, (std::vector<uint8_t> { 130, 9 }));

    // Refused for want of a free slot: the link winds down while the remote still sends.
    Node full(0);
    PlainENet refused;
    // Only starts connecting. The overload that takes a Node would pump the server until the
    // transport is up, and could miss the short time before the refusal closes it.
    refused.ConnectTo(full.Port());
    bool sent = false;
    // The result is ignored: the wait is there to give the callback its rounds, and the check is
    // that the packet was sent while the link was closing.
    Await(full, { &full }, 300, [&] {
        refused.Service();
        // Sends in the first round that finds the transport connected, and only once.
        if (!sent && refused.peer->state == ENET_PEER_STATE_CONNECTED)
        {
            refused.Send(1, {});
            sent = true;
        }
    });
    EXPECT_TRUE(sent);

    // Our own attempt, before the challenge.
    ENetAddress listen { htonl(INADDR_LOOPBACK), 0 };
    PlainENet silent(&listen);
    ASSERT_TRUE(silent.host);
    ENetAddress bound {};
    enet_socket_get_address(silent.host->socket, &bound);
    Node client;
    ASSERT_TRUE(client.peer.Connect("127.0.0.1", bound.port, nullptr, 0));
    bool answered = false;
    std::unique_ptr<Packet> outcome = Await(client, { &client }, 3000, [&] {
        ENetEventType type = ENET_EVENT_TYPE_NONE;
        std::optional<std::vector<uint8_t>> event = silent.Service(&type);
        if (event && type == ENET_EVENT_TYPE_CONNECT && !answered)
        {
            silent.peer = &silent.host->peers[0];
            // Sent where the client expects a challenge. As none ever follows, the attempt has to
            // end as failed, without the empty packets being taken for an answer.
            silent.Send(1, {});
            silent.Send(0, {});
            answered = true;
        }
    });
    EXPECT_TRUE(answered);
    EXPECT_EQ(Id(outcome), kConnectionAttemptFailed);
}
