#include "Runtime/Network/NetworkManager.h"
#include "NetworkWireOracle.h"
#include "Platform/NetKit/CallMessage.h"
#include "Runtime/Network/NetworkMessages.h"
#include "Runtime/Network/tests/NetworkTestSupport.h"
#include "Runtime/TestSupport/LogCapture.h"

using netkit::BitStream;
using netkit::Packet;
using netkit::SystemAddress;

namespace
{
    using NetworkManagerTests = NetworkTest;

    std::vector<uint8_t> ExpectedSetup(int32_t player, std::vector<uint32_t> batches)
    {
        BitStream stream;
        stream.Write(uint8_t { ID_CLIENT_SETUP });
        for (int32_t value : { 1, 0, player, 50, int32_t(batches.size()) })
            stream.Write(value);
        for (uint32_t batch : batches)
            stream.Write(batch);
        return Bytes(stream);
    }
}

TEST_F(NetworkManagerTests, ServerGivesClientsPlayersSlotsAndBatchesInOrder)
{
    NetworkManager& server = Make();
    ASSERT_EQ(server.InitializeServer(4, 0), NetworkManager::kNoError);
    EXPECT_TRUE(Heard("OnServerInitialized 0"));
    EXPECT_TRUE(server.IsServer());

    TestPeer first, second;
    JoinAsClient(first, server);
    std::unique_ptr<Packet> setup = first.Take(ID_CLIENT_SETUP);
    EXPECT_EQ(setup->data, ExpectedSetup(1, { 1, 2 }));
    EXPECT_TRUE(Heard("OnPlayerConnected 1"));
    JoinAsClient(second, server);
    EXPECT_EQ(second.Take(ID_CLIENT_SETUP)->data, ExpectedSetup(2, { 3, 4 }));
    EXPECT_EQ(server.GetViewIDOwner(NetworkViewID::Allocated(150)), 2);
    ASSERT_EQ(server.GetConnectionCount(), 2);
    EXPECT_EQ(server.GetConnections()[0].slot, 0);
    EXPECT_EQ(server.GetConnections()[1].slot, 1);

    // A second setup request on the same connection makes no second player.
    LogCapture log;
    ASSERT_TRUE(first.Send(Oracle("SetupRequest").bytes, Loopback(uint16_t(server.GetLocalPort()))));
    ASSERT_TRUE(RunUntil([&] { return log.Contains("Ignored a setup request"); }, { &first }));
    EXPECT_EQ(server.GetConnectionCount(), 2);

    first.peer.CloseConnection(Loopback(uint16_t(server.GetLocalPort())), true);
    ASSERT_TRUE(RunUntil([&] { return Heard("OnPlayerDisconnected 1"); }, { &first }));
    ASSERT_EQ(server.GetConnectionCount(), 1);

    // Player numbers go on; the freed slot is taken again.
    TestPeer third;
    JoinAsClient(third, server);
    EXPECT_EQ(third.Take(ID_CLIENT_SETUP)->data, ExpectedSetup(3, { 5, 6 }));
    ASSERT_NE(server.FindConnection(3), nullptr);
    EXPECT_EQ(server.FindConnection(3)->slot, 0);
    EXPECT_EQ(server.GetIPAddress(3), "127.0.0.1");
    EXPECT_EQ(server.GetPort(3), third.Port());
    EXPECT_EQ(server.GetGUID(3), third.peer.GetMyGUID().ToString());
    EXPECT_EQ(server.GetGUID(9), "0");
    EXPECT_EQ(server.GetLastPing(9), -1);

    // The server's own scripts hear of the disconnection while the table still holds the players.
    int connectionsHeard = -1;
    NetworkMessageRecorder::hook = [&](const std::string& entry) {
        if (entry == "OnDisconnectedFromServer 19")
            connectionsHeard = server.GetConnectionCount();
    };
    server.Disconnect(0, true);
    EXPECT_EQ(connectionsHeard, 2);
    EXPECT_EQ(server.GetConnectionCount(), 0);
    EXPECT_EQ(server.GetPeerType(), NetworkManager::kDisconnected);
}

TEST_F(NetworkManagerTests, ClientTakesOneWellFormedSetupFromItsServerAlone)
{
    TestPeer server(4);
    NetworkManager& client = Make();
    ASSERT_EQ(client.ConnectToSingleIP("127.0.0.1", server.Port(), 0, ""), NetworkManager::kNoError);
    ASSERT_TRUE(RunUntil([&] { return server.Has(ID_SETUP_REQUEST); }, { &server }));
    std::unique_ptr<Packet> request = server.Take(ID_SETUP_REQUEST);
    EXPECT_EQ(request->data, Oracle("SetupRequest").bytes);
    const SystemAddress to = request->systemAddress;

    LogCapture log;
    // More batches announced than the message holds.
    BitStream malformed;
    malformed.Write(uint8_t { ID_CLIENT_SETUP });
    for (uint32_t value : { 1u, 0u, 5u, 10u, 1000000u, 7u })
        malformed.Write(value);
    ASSERT_TRUE(server.Send(Bytes(malformed), to));
    ASSERT_TRUE(RunUntil([&] { return log.Contains("Ignored a malformed client setup"); }, { &server }));
    EXPECT_EQ(client.GetPeerType(), NetworkManager::kDisconnected);
    // A setup request to a client is refused too.
    ASSERT_TRUE(server.Send(Oracle("SetupRequest").bytes, to));
    ASSERT_TRUE(RunUntil([&] { return log.Contains("this peer is not a server"); }, { &server }));

    BitStream good;
    WriteClientSetup(good, ClientSetup { 0, 5, 10, { 7 } });
    ASSERT_TRUE(server.Send(Bytes(good), to));
    ASSERT_TRUE(RunUntil([&] { return client.IsClient(); }, { &server }));
    EXPECT_TRUE(Heard("OnConnectedToServer"));
    EXPECT_EQ(client.GetPlayerID(), 5);
    EXPECT_TRUE(client.IsViewIDMine(NetworkViewID::Allocated(75)));
    EXPECT_FALSE(client.IsViewIDMine(NetworkViewID::Allocated(80)));

    // A setup once set up is refused.
    BitStream again;
    WriteClientSetup(again, ClientSetup { 0, 6, 10, { 8 } });
    ASSERT_TRUE(server.Send(Bytes(again), to));
    ASSERT_TRUE(RunUntil([&] { return log.Contains("Ignored a client setup"); }, { &server }));
    EXPECT_EQ(client.GetPlayerID(), 5);

    // Ten in stock against a hundred wanted: the first allocation asks for nine batches and still
    // hands out the first number.
    EXPECT_EQ(client.AllocateViewID(), NetworkViewID::Allocated(70));
    ASSERT_TRUE(RunUntil([&] { return server.CallNames().size() == 9; }, { &server }));
    EXPECT_EQ(server.CallNames()[0], "__RPCRequestViewIDBatch");

    BitStream batch;
    batch.Write(uint32_t { 12 });
    BitStream outside;
    outside.Write(uint32_t { NetworkViewID::kMaxAllocatedID / 10 + 1 });
    ASSERT_TRUE(server.peer.Call("__RPCReceiveViewIDBatch", outside, netkit::kReliableOrdered, 0, to, std::nullopt));
    ASSERT_TRUE(server.peer.Call("__RPCReceiveViewIDBatch", batch, netkit::kReliableOrdered, 0, to, std::nullopt));
    ASSERT_TRUE(RunUntil([&] { return client.IsViewIDMine(NetworkViewID::Allocated(120)); }, { &server }));
    EXPECT_TRUE(log.Contains("Failed receiving RPC batch index"));
    EXPECT_EQ(client.GetViewIDAllocator().GetRequestedBatches(), 8);

    server.peer.CloseConnection(to, true);
    ASSERT_TRUE(RunUntil([&] { return Heard("OnDisconnectedFromServer 19"); }, { &server }));
    EXPECT_EQ(client.GetPeerType(), NetworkManager::kDisconnected);
}

TEST_F(NetworkManagerTests, RefusedConnectionsReachScriptsAsFailedToConnect)
{
    NetworkManager& server = Make();
    server.SetIncomingPassword("harbour");
    ASSERT_EQ(server.InitializeServer(1, 0), NetworkManager::kNoError);
    EXPECT_TRUE(server.HasIncomingPassword());
    const int port = server.GetLocalPort();

    NetworkManager& wrong = Make();
    ASSERT_EQ(wrong.ConnectToSingleIP("127.0.0.1", port, 0, "lighthouse"), NetworkManager::kNoError);
    ASSERT_TRUE(RunUntil([&] { return Heard("OnFailedToConnect 23"); }));

    NetworkManager& right = Make();
    ASSERT_EQ(right.ConnectToSingleIP("127.0.0.1", port, 0, "harbour"), NetworkManager::kNoError);
    ASSERT_TRUE(RunUntil([&] { return right.IsClient(); }));
    EXPECT_TRUE(Heard("OnPlayerConnected 1"));

    NetworkManager& late = Make();
    ASSERT_EQ(late.ConnectToSingleIP("127.0.0.1", port, 0, "harbour"), NetworkManager::kNoError);
    ASSERT_TRUE(RunUntil([&] { return Heard("OnFailedToConnect 18"); }));
    EXPECT_EQ(server.GetConnectionCount(), 1);

    EXPECT_EQ(late.ConnectToIPs({}, port, 0, ""), NetworkManager::kEmptyConnectTarget);
}

TEST_F(NetworkManagerTests, BufferedCallsReachALateJoinerInOrderBeforeOnPlayerConnected)
{
    NetworkManager& server = Make();
    ASSERT_EQ(server.InitializeServer(4, 0), NetworkManager::kNoError);
    BitStream payload;
    payload.Write(int32_t { 42 });
    server.PerformRPC("First", 4 | 1, payload, NetworkViewID::Allocated(1), 0);
    server.PerformRPC("Unbuffered", 1, payload, NetworkViewID::Allocated(1), 0);
    server.PerformRPC("Second", 4 | 2, payload, NetworkViewID::Allocated(2), 0);
    ASSERT_EQ(server.GetBufferedRPCs().size(), 2u);

    // What the server's scripts send on hearing of the player comes after the buffered calls.
    NetworkMessageRecorder::hook = [&](const std::string& entry) {
        if (entry == "OnPlayerConnected 1")
            server.PerformRPC("Welcome", 1, payload, NetworkViewID::Allocated(1), 0);
    };
    TestPeer client;
    JoinAsClient(client, server);
    ASSERT_TRUE(RunUntil([&] { return client.CallNames().size() == 3; }, { &client }));
    EXPECT_EQ(client.CallNames(), (std::vector<std::string> { "First", "Second", "Welcome" }));

    std::unique_ptr<Packet> first = client.Take(netkit::kCall);
    std::optional<netkit::CallView> call = netkit::ParseCall(first->data.data(), first->data.size());
    ASSERT_TRUE(call);
    EXPECT_EQ(call->payloadBits, 32u);
    EXPECT_EQ(std::vector<uint8_t>(call->payload, call->payload + 4), Bytes(payload));
    EXPECT_TRUE(call->timestamp);
}

TEST_F(NetworkManagerTests, RemoveRPCsMatchesPlayerViewAndGroup)
{
    struct Case
    {
        const char* name;
        int player;
        NetworkViewID viewID;
        uint32_t mask;
        std::vector<std::string> left;
    };
    const Case cases[] = {
        { "everything", -1, NetworkViewID(), 0xFFFFFFFFu, {} },
        { "one player", 1, NetworkViewID(), 0xFFFFFFFFu, { "a0", "c2", "d2" } },
        { "one view, not the unassigned ones", -1, NetworkViewID::Allocated(7), 0xFFFFFFFFu, { "a0", "c2", "e1" } },
        { "one group", -1, NetworkViewID(), 1u << 3, { "a0", "b1", "c2", "d2" } },
        { "no group", -1, NetworkViewID(), 0, { "a0", "b1", "c2", "d2", "e1" } },
    };
    NetworkManager& server = Make();
    ASSERT_EQ(server.InitializeServer(4, 0), NetworkManager::kNoError);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        server.RemoveRPCs(-1, NetworkViewID(), 0xFFFFFFFFu);
        BitStream payload;
        server.AddRPC("a0", 0, NetworkViewID::Allocated(1), 0, payload);
        server.AddRPC("b1", 1, NetworkViewID::Allocated(7), 0, payload);
        server.AddRPC("c2", 2, NetworkViewID(), 0, payload);
        server.AddRPC("d2", 2, NetworkViewID::Allocated(7), 1, payload);
        server.AddRPC("e1", 1, NetworkViewID::Allocated(9), 3, payload);
        server.RemoveRPCs(c.player, c.viewID, c.mask);
        std::vector<std::string> left;
        for (const NetworkManager::BufferedRPC& call : server.GetBufferedRPCs())
            left.push_back(call.name);
        EXPECT_EQ(left, c.left);
    }
}

TEST_F(NetworkManagerTests, ClientsRemoveOnlyTheirOwnBufferedCalls)
{
    NetworkManager& server = Make();
    ASSERT_EQ(server.InitializeServer(4, 0), NetworkManager::kNoError);
    TestPeer one, two;
    JoinAsClient(one, server);
    JoinAsClient(two, server);
    BitStream payload;
    server.AddRPC("ofOne", 1, NetworkViewID::Allocated(60), 0, payload);
    server.AddRPC("ofTwo", 2, NetworkViewID::Allocated(160), 0, payload);
    server.AddRPC("ofServer", 0, NetworkViewID::Allocated(3), 0, payload);
    const SystemAddress to = Loopback(uint16_t(server.GetLocalPort()));

    LogCapture log;
    BitStream spoofed;
    WriteRPCRemoval(spoofed, RPCRemoval { 2, NetworkViewID(), 0xFFFFFFFFu });
    ASSERT_TRUE(one.Send(Bytes(spoofed), to));
    ASSERT_TRUE(RunUntil([&] { return log.Contains("Ignored an RPC removal request"); }, { &one }));
    EXPECT_EQ(server.GetBufferedRPCs().size(), 3u);

    BitStream anyone;
    WriteRPCRemoval(anyone, RPCRemoval { -1, NetworkViewID(), 0xFFFFFFFFu });
    ASSERT_TRUE(one.Send(Bytes(anyone), to));
    ASSERT_TRUE(RunUntil([&] { return server.GetBufferedRPCs().size() == 2; }, { &one }));
    EXPECT_EQ(server.GetBufferedRPCs()[0].name, "ofTwo");
    EXPECT_EQ(server.GetBufferedRPCs()[1].name, "ofServer");
}

TEST_F(NetworkManagerTests, ServerRelaysCallsByModeGroupAndTarget)
{
    NetworkManager& server = Make();
    ASSERT_EQ(server.InitializeServer(4, 0), NetworkManager::kNoError);
    TestPeer one, two;
    JoinAsClient(one, server);
    JoinAsClient(two, server);
    one.inbox.clear();
    two.inbox.clear();
    BitStream payload;
    payload.Write(uint8_t { 9 });

    // From player 1 to everybody else, buffered: player 2 gets it with its first timestamp.
    const uint64_t sentAt = netkit::Peer::GetTime() - 500;
    server.RelayAndBufferRPC("Relayed", 4 | 1, NetworkViewID::Allocated(60), 0, sentAt, AddressOf(one), payload);
    ASSERT_EQ(server.GetBufferedRPCs().size(), 1u);
    EXPECT_EQ(server.GetBufferedRPCs()[0].player, 1);

    // Group 3 is off towards player 2; group 4 is not.
    server.SetSendingEnabled(2, 3, false);
    server.BroadcastRPC("GroupThree", payload, SystemAddress(), std::nullopt, 3);
    server.BroadcastRPC("GroupFour", payload, SystemAddress(), std::nullopt, 4);
    server.RelayRPCToPlayer("Targeted", payload, 2);
    ASSERT_TRUE(RunUntil([&] { return two.CallNames().size() == 3 && one.CallNames().size() == 2; }, { &one, &two }));
    EXPECT_EQ(two.CallNames(), (std::vector<std::string> { "Relayed", "GroupFour", "Targeted" }));
    EXPECT_EQ(one.CallNames(), (std::vector<std::string> { "GroupThree", "GroupFour" }));
    std::unique_ptr<Packet> relayed = two.Take(netkit::kCall);
    std::optional<netkit::CallView> call = netkit::ParseCall(relayed->data.data(), relayed->data.size());
    ASSERT_TRUE(call && call->timestamp);
    EXPECT_NEAR(double(*call->timestamp), double(sentAt), 100.0);

    LogCapture log;
    server.RelayRPCToPlayer("Nowhere", payload, 9);
    EXPECT_TRUE(log.Contains("Couldn't relay RPC call 'Nowhere' because the player 9 is not connected"));
    server.SetSendingEnabled(9, 1, true);
    EXPECT_TRUE(log.Contains("SetSendingEnabled failed because the player is not connected."));
}

TEST_F(NetworkManagerTests, BatchRequestsAreAnsweredForPlayersAloneAndBounded)
{
    NetworkManager& server = Make();
    ASSERT_EQ(server.InitializeServer(4, 0), NetworkManager::kNoError);
    const SystemAddress to = Loopback(uint16_t(server.GetLocalPort()));
    BitStream empty;

    // Connected to the kit but never set up: no player, no batch.
    LogCapture log;
    TestPeer stranger;
    ASSERT_TRUE(stranger.peer.Connect("127.0.0.1", to.port, "", 0));
    ASSERT_TRUE(RunUntil([&] { return stranger.Has(netkit::kConnectionAccepted); }, { &stranger }));
    ASSERT_TRUE(stranger.peer.Call("__RPCRequestViewIDBatch", empty, netkit::kReliableOrdered, 0, to, std::nullopt));
    ASSERT_TRUE(RunUntil([&] { return log.Contains("not in the player list"); }, { &stranger }));

    TestPeer client;
    JoinAsClient(client, server);
    client.inbox.clear();
    const int requests = NetworkManager::kMaxBatchesPerPlayer; // two batches came with the setup
    for (int i = 0; i < requests; ++i)
        ASSERT_TRUE(client.peer.Call("__RPCRequestViewIDBatch", empty, netkit::kReliableOrdered, 0, to, std::nullopt));
    ASSERT_TRUE(RunUntil([&] { return log.Contains("Refused a view ID batch to player 1"); }, { &client }));
    ASSERT_TRUE(RunUntil([&] { return client.CallNames().size() == size_t(requests - 2); }, { &client }));
    std::unique_ptr<Packet> reply = client.Take(netkit::kCall);
    std::optional<netkit::CallView> call = netkit::ParseCall(reply->data.data(), reply->data.size());
    ASSERT_TRUE(call);
    EXPECT_EQ(call->name, "__RPCReceiveViewIDBatch");
    BitStream number(call->payload, 4);
    uint32_t batch = 0;
    ASSERT_TRUE(number.Read(batch));
    EXPECT_EQ(batch, 3u);
    EXPECT_EQ(server.GetViewIDAllocator().CountBatchesOf(1), NetworkManager::kMaxBatchesPerPlayer);
}

TEST_F(NetworkManagerTests, PumpDispatchesByIdentifierAndStopsWhenScriptsAskIt)
{
    NetworkManager& server = Make();
    ASSERT_EQ(server.InitializeServer(4, 0), NetworkManager::kNoError);
    LogCapture log;
    // A timestamp marker with nothing after its time is a message of its own.
    Packet shortStamp { Loopback(1), {}, std::vector<uint8_t>(9, 0) };
    shortStamp.data[0] = netkit::kTimestamp;
    server.HandleMessage(shortStamp);
    EXPECT_TRUE(log.Contains("Unhandled message 27 from 127.0.0.1:1"));
    Packet stamped { Loopback(1), {}, std::vector<uint8_t>(10, 0) };
    stamped.data[0] = netkit::kTimestamp;
    stamped.data[9] = 200;
    server.HandleMessage(stamped);
    EXPECT_TRUE(log.Contains("Unhandled message 27 from 127.0.0.1:1"));
    EXPECT_EQ(log.Count(), 2u);

    // A script that stops the queue while a player joins keeps the next message waiting in the kit.
    NetworkMessageRecorder::hook = [&](const std::string& entry) {
        if (entry == "OnPlayerConnected 1")
            server.SetMessageQueueRunning(false);
    };
    TestPeer client;
    ASSERT_TRUE(client.peer.Connect("127.0.0.1", uint16_t(server.GetLocalPort()), "", 0));
    ASSERT_TRUE(RunUntil([&] { return client.Has(netkit::kConnectionAccepted); }, { &client }));
    const SystemAddress to = Loopback(uint16_t(server.GetLocalPort()));
    ASSERT_TRUE(client.Send(Oracle("SetupRequest").bytes, to));
    ASSERT_TRUE(client.Send({ 250 }, to));
    ASSERT_TRUE(RunUntil([&] { return Heard("OnPlayerConnected 1"); }, { &client }));
    for (int i = 0; i < 50; ++i)
        server.NetworkUpdate();
    EXPECT_FALSE(log.Contains("Unhandled message 250"));
    server.SetMessageQueueRunning(true);
    ASSERT_TRUE(RunUntil([&] { return log.Contains("Unhandled message 250"); }, { &client }));
}

TEST_F(NetworkManagerTests, RPCBufferHoldsABoundedNumberOfCallsPerRemotePlayer)
{
    NetworkManager& server = Make();
    ASSERT_EQ(server.InitializeServer(4, 0), NetworkManager::kNoError);
    BitStream payload;
    LogCapture log;
    for (int i = 0; i <= NetworkManager::kMaxBufferedRPCsPerPlayer; ++i)
        server.AddRPC("Flood", 1, NetworkViewID(), 0, payload);
    server.AddRPC("Other", 2, NetworkViewID(), 0, payload);
    EXPECT_EQ(server.GetBufferedRPCs().size(), size_t(NetworkManager::kMaxBufferedRPCsPerPlayer) + 1);
    EXPECT_TRUE(log.Contains("RPC 'Flood' of player 1 was not buffered"));
    EXPECT_EQ(server.GetBufferedRPCs().back().name, "Other");
}

TEST_F(NetworkManagerTests, SecurityIsForTheNextConnectionsOfBothSides)
{
    NetworkManager& server = Make();
    NetworkManager& client = Make();
    ASSERT_EQ(server.InitializeServer(4, 0), NetworkManager::kNoError);
    {
        LogCapture log;
        server.InitializeSecurity();
        EXPECT_TRUE(log.Contains("You may not be connected when initializing security layer."));
        EXPECT_FALSE(server.IsSecure());
    }
    server.Disconnect(100, true);
    server.InitializeSecurity();
    ASSERT_EQ(server.InitializeServer(4, 0), NetworkManager::kNoError);
    EXPECT_TRUE(server.IsSecure());

    // The client's connect starts afresh, yet keeps the security it asked for.
    client.InitializeSecurity();
    ASSERT_EQ(client.ConnectToSingleIP("127.0.0.1", server.GetLocalPort(), 0, ""), NetworkManager::kNoError);
    EXPECT_TRUE(client.IsSecure());
    ASSERT_TRUE(RunUntil([&] { return Heard("OnConnectedToServer") && Heard("OnPlayerConnected 1"); }));

    // Disconnecting with reset settings switches it off.
    client.Disconnect(100, true);
    EXPECT_FALSE(client.IsSecure());
    server.Disconnect(100, true);
    EXPECT_FALSE(server.IsSecure());
}
