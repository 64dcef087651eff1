#include "Runtime/Network/NetworkMessages.h"
#include "Runtime/Network/tests/NetworkTestSupport.h"
#include "Runtime/Network/tests/servers/TestRelayProxy.h"
#include "Runtime/TestSupport/LogCapture.h"
#include "NetworkWireOracle.h"
#include <arpa/inet.h>

using netkit::BitStream;
using netkit::Packet;
using netkit::SystemAddress;

namespace
{
    SystemAddress Address(const char* ip, uint16_t port)
    {
        SystemAddress address;
        address.port = port;
        inet_pton(AF_INET, ip, &address.binaryAddress);
        return address;
    }

    // A server that uses a relay proxy, played by a plain kit peer that the test speaks for.
    class RelayProxyTests : public NetworkTest
    {
    protected:
        void SetUp() override
        {
            NetworkTest::SetUp();
            server = &Make();
            server->SetUseProxy(true);
            server->SetProxyIP("127.0.0.1");
            server->SetProxyPort(proxy.Port());
        }
        // Starts the server and answers its registration with the relay port.
        void Register(uint16_t relayPort)
        {
            ASSERT_EQ(server->InitializeServer(4, 0), NetworkManager::kNoError);
            ASSERT_TRUE(RunUntil([&] { return proxy.Has(ID_PROXY_REGISTER); }, { &proxy }));
            std::unique_ptr<Packet> request = proxy.Take(ID_PROXY_REGISTER);
            EXPECT_EQ(request->data, Oracle("ProxyRegisterRequest").bytes);
            EXPECT_FALSE(Heard("OnServerInitialized 0"));
            toServer = request->systemAddress;
            BitStream reply;
            reply.Write(uint8_t { ID_PROXY_REGISTER });
            reply.Write(int32_t { 2 });
            reply.Write(relayPort);
            ASSERT_TRUE(proxy.Send(Bytes(reply), toServer));
            ASSERT_TRUE(
                RunUntil([&] { return server->GetRelayPort() == relayPort && !NetworkMessageRecorder::log.empty(); },
                         { &proxy }));
        }
        // A relayed message for the client at the address.
        static std::vector<uint8_t> Relayed(SystemAddress client, std::initializer_list<uint8_t> inner)
        {
            BitStream stream;
            stream.Write(uint8_t { ID_RELAYED });
            stream.WriteAddress(client);
            for (uint8_t byte : inner)
                stream.Write(byte);
            return Bytes(stream);
        }

        TestPeer proxy { 4 };
        NetworkManager* server = nullptr;
        SystemAddress toServer;
        // The relayed client of the oracle's messages.
        const SystemAddress relayedClient = Address("203.0.113.7", 5000);
    };
}

TEST_F(RelayProxyTests, TheProxysReplyTellsScriptsWhetherTheRelayRuns)
{
    const std::pair<uint16_t, const char*> cases[] = { { 40000, "OnServerInitialized -2" },
                                                       { 0, "OnServerInitialized -1" } };
    for (const auto& [port, heard] : cases)
    {
        SCOPED_TRACE(heard);
        NetworkMessageRecorder::log.clear();
        Register(port);
        EXPECT_EQ(NetworkMessageRecorder::log, std::vector<std::string> { heard });
        // The proxy hears the server go before it registers again.
        server->Disconnect(100, false);
        ASSERT_TRUE(RunUntil([&] { return proxy.Has(netkit::kDisconnectionNotification); }, { &proxy }));
        proxy.inbox.clear();
    }
}

TEST_F(RelayProxyTests, RelayedClientsAreServedThroughTheProxyAlone)
{
    Register(40000);
    ASSERT_TRUE(proxy.Send(Oracle("RelayedSetupRequest").bytes, toServer));
    ASSERT_TRUE(RunUntil([&] { return proxy.Has(ID_RELAY_TO_CLIENT); }, { &proxy }));
    std::unique_ptr<Packet> setup = proxy.Take(ID_RELAY_TO_CLIENT);
    const std::vector<uint8_t> head = Oracle("RelayToClientHead").bytes;
    ASSERT_GT(setup->data.size(), head.size());
    EXPECT_EQ(std::vector<uint8_t>(setup->data.begin(), setup->data.begin() + head.size()), head);
    EXPECT_EQ(setup->data[head.size()], ID_CLIENT_SETUP);
    EXPECT_TRUE(Heard("OnPlayerConnected 1"));
    ASSERT_NE(server->FindConnection(1), nullptr);
    EXPECT_TRUE(server->FindConnection(1)->relayed);
    EXPECT_EQ(server->GetIPAddress(1), "203.0.113.7");

    // Calls to a relayed client go back through the proxy, wrapped.
    BitStream arguments;
    arguments.Write(int32_t { 7 });
    server->SendRPCToConnection("Hail", *server->FindConnection(1), arguments, 0);
    ASSERT_TRUE(RunUntil([&] { return proxy.Has(ID_RELAY_TO_CLIENT); }, { &proxy }));
    std::unique_ptr<Packet> call = proxy.Take(ID_RELAY_TO_CLIENT);
    EXPECT_EQ(std::vector<uint8_t>(call->data.begin(), call->data.begin() + head.size()), head);
    EXPECT_EQ(call->data[head.size()], netkit::kCall);

    TestPeer direct;
    JoinAsClient(direct, *server);
    const SystemAddress directAddress = AddressOf(direct);
    ASSERT_EQ(server->FindPlayerID(directAddress), 2);

    // What only the proxy may say, said by another peer or about a client it does not relay, and
    // cut messages: refused, harmless.
    struct Case
    {
        const char* what;
        TestPeer* from;
        std::vector<uint8_t> bytes;
        const char* logged;
    };
    const Case cases[] = {
        { "a client posing as the proxy", &direct,
          Relayed(Address("198.51.100.9", 9), { ID_SETUP_REQUEST, 0, 0, 0, 2, 0, 0, 0, 1 }),
          "which is not this server's proxy" },
        { "a client disconnecting another", &direct, Relayed(relayedClient, { netkit::kDisconnectionNotification }),
          "which is not this server's proxy" },
        { "the proxy ending a direct client", &proxy, Relayed(directAddress, { netkit::kDisconnectionNotification }),
          "is not a client the proxy relays" },
        { "the proxy setting up a client twice", &proxy, Oracle("RelayedSetupRequest").bytes, "is set up already" },
        { "a client unknown to the server", &proxy, Relayed(Address("198.51.100.9", 9), { ID_VIEW_STATE }),
          "is not connected" },
        { "an address cut short", &proxy, { ID_RELAYED, 1, 2, 3 }, "Ignored a malformed relayed message" },
        { "a timestamp cut short", &proxy, Relayed(relayedClient, { netkit::kTimestamp, 0, 0, 0 }),
          "Ignored a malformed relayed message" },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        LogCapture log;
        NetworkMessageRecorder::log.clear();
        ASSERT_TRUE(c.from->Send(c.bytes, Loopback(uint16_t(server->GetLocalPort()))));
        ASSERT_TRUE(RunUntil([&] { return log.Contains(c.logged); }, { &proxy, &direct }));
        EXPECT_EQ(server->GetConnectionCount(), 2);
        EXPECT_TRUE(NetworkMessageRecorder::log.empty());
    }

    // The proxy tells of its client's going.
    ASSERT_TRUE(proxy.Send(Relayed(relayedClient, { netkit::kDisconnectionNotification }), toServer));
    ASSERT_TRUE(RunUntil([&] { return Heard("OnPlayerDisconnected 1"); }, { &proxy, &direct }));
    EXPECT_EQ(server->FindPlayerID(directAddress), 2);
}

TEST_F(RelayProxyTests, AClientReachesTheServerThroughTheProxyAndBack)
{
    TestRelayProxy relay;
    server->SetProxyPort(relay.Port());
    NetworkManager& client = Make();
    client.SetUseProxy(true);
    client.SetProxyIP("127.0.0.1");
    client.SetProxyPort(relay.Port());
    auto run = [&](const std::function<bool()>& done) {
        return RunUntil([&] {
            relay.Poll();
            return done();
        });
    };
    ASSERT_EQ(server->InitializeServer(4, 0), NetworkManager::kNoError);
    ASSERT_TRUE(run([&] { return Heard("OnServerInitialized -2"); }));
    // Player -2 is the server as the proxy shows it to clients.
    EXPECT_EQ(server->GetPort(NetworkManager::kRelayedServerPlayer), relay.Port());
    EXPECT_EQ(server->GetIPAddress(NetworkManager::kRelayedServerPlayer), "127.0.0.1");
    EXPECT_EQ(server->GetGUID(NetworkManager::kRelayedServerPlayer), relay.GetGUID());

    ASSERT_EQ(client.ConnectToSingleIP("127.0.0.1", server->GetLocalPort(), 0, ""), NetworkManager::kNoError);
    ASSERT_TRUE(run([&] { return Heard("OnConnectedToServer") && Heard("OnPlayerConnected 1"); }));
    EXPECT_EQ(client.GetServerAddress(), Loopback(relay.Port()));
    ASSERT_NE(server->FindConnection(1), nullptr);
    EXPECT_TRUE(server->FindConnection(1)->relayed);
    EXPECT_FALSE(server->GetPeer().IsConnected(server->FindConnection(1)->address));

    // Below its stock the client asks for a batch, and the server's answer comes back: one call
    // each way through the proxy.
    EXPECT_FALSE(client.IsViewIDMine(NetworkViewID::Allocated(150)));
    client.AllocateViewID();
    client.AllocateViewID();
    ASSERT_TRUE(run([&] { return client.IsViewIDMine(NetworkViewID::Allocated(150)); }));
    EXPECT_EQ(server->GetViewIDOwner(NetworkViewID::Allocated(150)), 1);

    client.Disconnect(100, true);
    ASSERT_TRUE(run([&] { return Heard("OnPlayerDisconnected 1"); }));
}

TEST_F(RelayProxyTests, AServerTakesNoRelayedClientItCannotCheckOrHold)
{
    // No password crosses the proxy, so the proxy cannot stand in for one; and relayed players
    // count against the server's limit.
    struct Case
    {
        const char* password;
        int maxConnections;
        const char* logged;
    };
    const Case cases[] = { { "quay", 4, "this server asks a password" }, { "", 0, "the server is full" } };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.logged);
        server->SetIncomingPassword(c.password);
        Register(40000);
        server->SetMaxConnections(c.maxConnections);
        LogCapture log;
        ASSERT_TRUE(proxy.Send(Oracle("RelayedSetupRequest").bytes, toServer));
        ASSERT_TRUE(RunUntil([&] { return log.Contains(c.logged); }, { &proxy }));
        EXPECT_EQ(server->GetConnectionCount(), 0);
        EXPECT_FALSE(proxy.Has(ID_RELAY_TO_CLIENT));
        server->Disconnect(100, true);
        ASSERT_TRUE(RunUntil([&] { return proxy.Has(netkit::kDisconnectionNotification); }, { &proxy }));
        proxy.inbox.clear();
    }
}

TEST_F(RelayProxyTests, ADirectClientPastTheLimitOfRelayedOnesIsRefusedAndLetGo)
{
    // Relayed players take no slot of the kit's peer, which alone limits the direct connections.
    Register(40000);
    server->SetMaxConnections(1);
    ASSERT_TRUE(proxy.Send(Oracle("RelayedSetupRequest").bytes, toServer));
    ASSERT_TRUE(RunUntil([&] { return Heard("OnPlayerConnected 1"); }, { &proxy }));

    TestPeer direct;
    LogCapture log;
    ASSERT_TRUE(direct.peer.Connect("127.0.0.1", uint16_t(server->GetLocalPort()), "", 0));
    ASSERT_TRUE(RunUntil([&] { return direct.Has(netkit::kConnectionAccepted); }, { &direct, &proxy }));
    ASSERT_TRUE(direct.Send(Oracle("SetupRequest").bytes, Loopback(uint16_t(server->GetLocalPort()))));
    ASSERT_TRUE(RunUntil([&] { return direct.Has(netkit::kDisconnectionNotification); }, { &direct, &proxy }));
    EXPECT_TRUE(log.Contains("the server is full"));
    EXPECT_FALSE(direct.Has(ID_CLIENT_SETUP));
    EXPECT_EQ(server->GetConnectionCount(), 1);
    EXPECT_FALSE(Heard("OnPlayerConnected 2"));
}
