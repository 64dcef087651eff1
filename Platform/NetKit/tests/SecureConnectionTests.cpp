/*
 * Drives real peers over loopback UDP and checks what a secured connection shows on the wire, then
 * tests the sealing code by itself. A Node owns a peer and gathers what it receives; a Tap sits
 * between client and server, so clients connect to the tap's port instead of the server's. Nothing
 * moves unless RunUntil is running: it polls the tap and pumps the nodes on the test's own thread
 * until a condition holds or time runs out. The last test uses no sockets and works on key pairs,
 * sessions and links directly.
 */
#include "Platform/NetKit/NetKit.h"
#include "Platform/NetKit/SecureChannel.h"
#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <algorithm>
#include <chrono>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <functional>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace netkit;

namespace
{
    struct Node
    {
        // Packets move into the inbox and are not taken out again, so a condition built on Has
        // stays true once it has been met.
        Peer peer;
        std::deque<std::unique_ptr<Packet>> inbox;

        explicit Node(bool secure)
        {
            if (secure)
                peer.InitializeSecurity();
            EXPECT_TRUE(peer.Startup(4, 0));
            peer.SetMaximumIncomingConnections(4);
        }
        // The port is in host order, as Tap expects: its Loopback helper applies htons.
        uint16_t Port() const { return peer.GetInternalID().port; }
        void Pump()
        {
            while (std::unique_ptr<Packet> packet = peer.Receive())
                inbox.push_back(std::move(packet));
        }
        bool Has(uint8_t id) const
        {
            // The first byte of a packet is its message id, so each packet must hold at least one
            // byte.
            return std::any_of(inbox.begin(), inbox.end(), [id](const auto& p) { return p->data[0] == id; });
        }
        // Gives the earliest match, or null when there is none. Callers wait on Has first because
        // they dereference the result. The inbox keeps ownership, and the pointer stays good while
        // the Node lives.
        const Packet* Find(uint8_t id) const
        {
            for (const auto& packet : inbox)
                if (packet->data[0] == id)
                    return packet.get();
            return nullptr;
        }
    };

    // A UDP hop between a client and a server on 127.0.0.1 that keeps every datagram it passes and
    // may change the client's before they go on.
    class Tap
    {
    public:
        explicit Tap(uint16_t serverPort) : m_Server(Loopback(serverPort))
        {
            m_Socket = ::socket(AF_INET, SOCK_DGRAM, 0);
            sockaddr_in local = Loopback(0);
            ::bind(m_Socket, reinterpret_cast<sockaddr*>(&local), sizeof local);
            // Binding to port 0 lets the kernel choose a free port, so the real one has to be read
            // back before a client can be pointed at it.
            socklen_t length = sizeof local;
            ::getsockname(m_Socket, reinterpret_cast<sockaddr*>(&local), &length);
            m_Port = ntohs(local.sin_port);
            ::fcntl(m_Socket, F_SETFL, O_NONBLOCK);
        }
        ~Tap() { ::close(m_Socket); }
        uint16_t Port() const { return m_Port; }
        // Drains the socket and forwards each datagram at once. The socket does not block, so
        // recvfrom returns -1 when the queue is empty and the loop ends.
        void Poll()
        {
            uint8_t buffer[2048];
            sockaddr_in from {};
            socklen_t length = sizeof from;
            ssize_t received;
            while ((received = ::recvfrom(m_Socket, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from),
                                          &length)) > 0)
            {
                std::vector<uint8_t> datagram(buffer, buffer + received);
                // The copy is stored before tamper runs, so seen holds what the sender sent, not
                // what was passed on.
                seen.push_back(datagram);
                // Both ports are in network order and can be compared as they are. All traffic is
                // on loopback, so the port alone tells the server from the client.
                const bool fromServer = from.sin_port == m_Server.sin_port;
                if (!fromServer)
                {
                    // The client's address is learned from its own datagrams, so it must speak
                    // first before a server's datagram can be passed back.
                    m_Client = from;
                    if (tamper)
                        tamper(datagram);
                }
                const sockaddr_in& to = fromServer ? m_Client : m_Server;
                ::sendto(m_Socket, datagram.data(), datagram.size(), 0, reinterpret_cast<const sockaddr*>(&to),
                         sizeof to);
                // recvfrom overwrites the length with the size of the address it stored, so it is
                // reset before the next call.
                length = sizeof from;
            }
        }
        // Searches both directions. The text must lie unbroken inside one datagram to be found.
        bool Saw(const std::string& text) const
        {
            return std::any_of(seen.begin(), seen.end(), [&](const std::vector<uint8_t>& datagram) {
                return std::search(datagram.begin(), datagram.end(), text.begin(), text.end()) != datagram.end();
            });
        }

        std::vector<std::vector<uint8_t>> seen;
        std::function<void(std::vector<uint8_t>&)> tamper;

    private:
        // Takes a host order port; 0 leaves the choice to bind.
        static sockaddr_in Loopback(uint16_t port)
        {
            sockaddr_in address {};
            address.sin_family = AF_INET;
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            address.sin_port = htons(port);
            return address;
        }
        int m_Socket = -1;
        uint16_t m_Port = 0;
        sockaddr_in m_Server;
        sockaddr_in m_Client {};
    };

    // Each round forwards datagrams, then collects packets, then tests the condition, so done sees
    // the newest state. Returns false after five seconds without success. The steady clock keeps
    // that limit independent of changes to the system time.
    bool RunUntil(const std::function<bool()>& done, Tap& tap, std::initializer_list<Node*> nodes)
    {
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < end)
        {
            tap.Poll();
            for (Node* node : nodes)
                node->Pump();
            if (done())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }

    // An engine message of 200 bytes that carries the text.
    std::vector<uint8_t> Message(const std::string& text)
    {
        // The text starts after the id byte and may have at most 199 characters. "first" fills
        // bytes 1 to 5 and leaves 194 bytes of 'x'.
        std::vector<uint8_t> bytes(200, 'x');
        bytes[0] = kFirstEngineMessage;
        std::copy(text.begin(), text.end(), bytes.begin() + 1);
        return bytes;
    }

    // The address is in network order but the port stays in host order, unlike in a sockaddr_in.
    SystemAddress LoopbackAddress(uint16_t port) { return SystemAddress { htonl(INADDR_LOOPBACK), port }; }
}

// The plain run is the control: it shows that the tap does find the text when it travels in clear,
// which gives meaning to its absence in the secure run.
TEST(SecureConnectionTests, SecurePeersSendWhatOnlyTheyCanRead)
{
    for (bool secure : { false, true })
    {
        SCOPED_TRACE(secure ? "secure" : "plain");
        Node server(secure);
        Node client(secure);
        server.peer.SetIncomingPassword("quay", 4);
        Tap tap(server.Port());
        ASSERT_TRUE(client.peer.Connect("127.0.0.1", tap.Port(), "quay", 4));
        ASSERT_TRUE(RunUntil([&] { return client.Has(kConnectionAccepted) && server.Has(kNewIncomingConnection); }, tap,
                             { &client, &server }));
        // The tap forwards everything from one socket, so the address the server has for the
        // client is the tap's.
        const SystemAddress toClient = server.Find(kNewIncomingConnection)->systemAddress;
        // The two texts differ, and neither contains the other, because the tap keeps its
        // datagrams from the first round and would otherwise answer for the second.
        const std::pair<Reliability, std::string> sends[] = { { kReliableOrdered, "harbour chart, reliable" },
                                                              { kUnreliable, "harbour chart, unreliable" } };
        for (const auto& [reliability, text] : sends)
        {
            const std::vector<uint8_t> bytes = Message(text);
            ASSERT_TRUE(client.peer.Send(bytes.data(), bytes.size(), reliability, 3, LoopbackAddress(tap.Port())));
            ASSERT_TRUE(server.peer.Send(bytes.data(), bytes.size(), reliability, 5, toClient));
            ASSERT_TRUE(RunUntil(
                [&] {
                    // Comparing whole packets also shows that the receiver gets the original
                    // length back, with nothing added by sealing left on.
                    auto arrived = [&](const Node& node) {
                        return std::any_of(node.inbox.begin(), node.inbox.end(),
                                           [&](const auto& p) { return p->data == bytes; });
                    };
                    return arrived(server) && arrived(client);
                },
                tap, { &client, &server }));
            // Both directions carried the same text, so in the secure run a leak on either one
            // fails the check.
            EXPECT_EQ(tap.Saw(text), !secure);
        }
    }
}

TEST(SecureConnectionTests, AChangedMessageIsReportedAndDropped)
{
    Node server(true);
    Node client(true);
    Tap tap(server.Port());
    ASSERT_TRUE(client.peer.Connect("127.0.0.1", tap.Port(), nullptr, 0));
    ASSERT_TRUE(RunUntil([&] { return client.Has(kConnectionAccepted) && server.Has(kNewIncomingConnection); }, tap,
                         { &client, &server }));
    // The message's tag is the datagram's last byte: the transport passes the change on.
    tap.tamper = [&](std::vector<uint8_t>& datagram) {
        // Size picks out the message: its 200 bytes and what is added around them exceed 200,
        // while smaller datagrams pass unchanged.
        if (datagram.size() > 200)
        {
            datagram.back() ^= 1;
            // Clearing the hook makes the change happen once, so the second message arrives whole.
            tap.tamper = nullptr;
        }
    };
    const std::vector<uint8_t> changed = Message("first");
    ASSERT_TRUE(client.peer.Send(changed.data(), changed.size(), kUnreliable, 0, LoopbackAddress(tap.Port())));
    ASSERT_TRUE(RunUntil([&] { return server.Has(kModifiedPacket); }, tap, { &client, &server }));
    const std::vector<uint8_t> intact = Message("second");
    ASSERT_TRUE(client.peer.Send(intact.data(), intact.size(), kReliableOrdered, 0, LoopbackAddress(tap.Port())));
    ASSERT_TRUE(RunUntil([&] { return server.Has(kFirstEngineMessage); }, tap, { &client, &server }));
    EXPECT_EQ(server.Find(kFirstEngineMessage)->data, intact);
    // Both messages share one id, so a count of one proves that the changed message was not
    // delivered beside its report.
    EXPECT_EQ(std::count_if(server.inbox.begin(), server.inbox.end(),
                            [](const auto& p) { return p->data[0] == kFirstEngineMessage; }),
              1);
}

TEST(SecureConnectionTests, SecureConnectionsNeedBothSidesAndThePassword)
{
    struct Case
    {
        const char* what;
        bool serverSecure;
        bool clientSecure;
        const char* password;
        uint8_t outcome;
    };
    // The first two cases differ in security alone and use the right password. In the third both
    // sides are secure, and "quai" has the length of "quay", so only a comparison of the
    // characters can tell them apart.
    const Case cases[] = {
        { "a secure client", false, true, "quay", kConnectionAttemptFailed },
        { "a secure server", true, false, "quay", kConnectionAttemptFailed },
        { "a wrong password", true, true, "quai", kInvalidPassword },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Node server(c.serverSecure);
        server.peer.SetIncomingPassword("quay", 4);
        Node client(c.clientSecure);
        Tap tap(server.Port());
        ASSERT_TRUE(client.peer.Connect("127.0.0.1", tap.Port(), c.password, std::strlen(c.password), 2, 200));
        ASSERT_TRUE(RunUntil([&] { return client.Has(c.outcome); }, tap, { &client, &server }));
        EXPECT_FALSE(server.Has(kNewIncomingConnection));
        EXPECT_FALSE(client.Has(kConnectionAccepted));
    }
}

TEST(SecureConnectionTests, ASealedMessageOpensOnceOnItsChannelAlone)
{
    std::unique_ptr<KeyPair> accepting = KeyPair::Generate();
    std::unique_ptr<KeyPair> connecting = KeyPair::Generate();
    ASSERT_TRUE(accepting && connecting);
    const std::array<uint8_t, 32> salt { 7 };
    // Each side combines its own pair with the other's public key. The salt must be the same on
    // both, while the flag is opposite and tells the accepting side from the connecting one.
    auto server = accepting->Agree(connecting->Public(), salt, true);
    auto client = connecting->Agree(accepting->Public(), salt, false);
    ASSERT_TRUE(server && client);
    SecureLink sender(*client);
    SecureLink receiver(*server);
    // sizeof counts the terminator, so five bytes are sealed and five must come back.
    const uint8_t text[] = "quay";
    std::vector<std::vector<uint8_t>> sealed;
    for (int i = 0; i < 3; ++i)
        sealed.push_back(sender.Seal(text, sizeof text, 2));

    struct Case
    {
        const char* what;
        std::vector<uint8_t> bytes;
        uint8_t channel;
        bool opens;
    };
    // The change is made on a copy because later cases need the first message intact.
    std::vector<uint8_t> flipped = sealed[0];
    flipped[10] ^= 0x80;
    // The order matters, since one receiver serves all cases and remembers what it has opened. The
    // two refusals of the first message must not use it up, for it has to open right after them.
    // The third then opens before the second, and the second opens just once.
    const Case cases[] = {
        { "a changed byte", flipped, 2, false },
        { "another channel", sealed[0], 3, false },
        { "the first", sealed[0], 2, true },
        { "one that overtook", sealed[2], 2, true },
        { "one overtaken", sealed[1], 2, true },
        { "one again", sealed[1], 2, false },
        { "cut short", std::vector<uint8_t>(sealed[0].begin(), sealed[0].begin() + 20), 2, false },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::optional<std::vector<uint8_t>> opened = receiver.Open(c.bytes.data(), c.bytes.size(), c.channel);
        ASSERT_EQ(opened.has_value(), c.opens);
        if (opened)
        {
            EXPECT_EQ(*opened, std::vector<uint8_t>(text, text + sizeof text));
        }
    }
    // A side's own messages do not open with its own receiving key.
    SecureLink mirror(*client);
    EXPECT_FALSE(mirror.Open(sealed[0].data(), sealed[0].size(), 2).has_value());
    // A key that agrees on nothing gives no session.
    EXPECT_FALSE(accepting->Agree(PublicKey {}, salt, true).has_value());
}
