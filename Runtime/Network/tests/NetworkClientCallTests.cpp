#include "Platform/NetKit/CallMessage.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Network/BitstreamPacker.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkMessages.h"
#include "Runtime/Network/tests/NetworkTestSupport.h"
#include "Runtime/TestSupport/LogCapture.h"

using netkit::BitStream;

namespace
{
    // What a server does with the calls a client sends it: a server manager in the engine's slot
    // and a plain kit peer set up as its client (player 1), which writes the calls by hand.
    class NetworkClientCallTests : public NetworkTest
    {
    protected:
        void SetUp() override
        {
            NetworkTest::SetUp();
            server = &Make();
            SetManagerInContext(ManagerContext::kNetworkManager, server);
            ASSERT_EQ(server->InitializeServer(4, 0), NetworkManager::kNoError);
            JoinAsClient(client, *server);
            std::unique_ptr<netkit::Packet> setup = client.Take(ID_CLIENT_SETUP);
            BitStream stream(setup->data.data(), setup->data.size());
            ASSERT_TRUE(ReadClientSetup(stream, clientSetup));
            ASSERT_FALSE(clientSetup.batches.empty());
            serverAddress = Loopback(uint16_t(server->GetLocalPort()));
        }
        void TearDown() override
        {
            for (int id : made)
                if (GameObject* gameObject = dynamic_object_cast<GameObject>(FindLoadedObjectByInstanceID(id)))
                    DestroyGameObject(gameObject);
            SetManagerInContext(ManagerContext::kNetworkManager, nullptr);
            NetworkTest::TearDown();
        }

        // The first identifier of the client's first batch.
        NetworkViewID ClientID(uint32_t offset = 0) const
        {
            return NetworkViewID::Allocated(clientSetup.batches[0] * clientSetup.batchSize + offset);
        }

        static BitStream InstantiatePayload(const std::vector<NetworkViewID>& ids, uint32_t count)
        {
            BitStream payload;
            BitstreamPacker packer(payload, false);
            uint32_t word = 0;
            uint8_t index = 255;
            float value = 0.0F;
            for (int i = 0; i < 5; ++i)
                packer.Serialize(word);
            packer.Serialize(index);
            for (int i = 0; i < 7; ++i)
                packer.Serialize(value);
            packer.Serialize(count);
            for (NetworkViewID id : ids)
                packer.Serialize(id);
            return payload;
        }

        NetworkView& View(NetworkViewID id)
        {
            GameObject* gameObject = NewGameObject("boat");
            made.push_back(gameObject->GetInstanceID());
            Transform* transform = AddNewComponent<Transform>(*gameObject);
            NetworkView* view = AddNewComponent<NetworkView>(*gameObject);
            view->SetObserved(transform);
            view->AwakeAfterLoad(kAwakeDefault);
            gameObject->Activate();
            view->SetViewID(id);
            return *view;
        }

        bool CallServer(const char* name, const BitStream& payload)
        {
            return client.peer.Call(name, payload, netkit::kReliableOrdered, 0, serverAddress, netkit::Peer::GetTime());
        }

        NetworkManager* server = nullptr;
        TestPeer client;
        ClientSetup clientSetup;
        netkit::SystemAddress serverAddress;
        std::vector<int> made;
    };
}

TEST_F(NetworkClientCallTests, AClientsInstantiationMustCarryFreeIdentifiersItOwns)
{
    NetworkView& taken = View(ClientID(1));
    LogCapture log;
    const struct
    {
        const char* name;
        BitStream payload;
        const char* error;
    } refused[] = {
        { "an identifier of the server", InstantiatePayload({ server->AllocateViewID() }, 1),
          "Refused a Network.Instantiate" },
        { "a scene identifier", InstantiatePayload({ NetworkViewID::Scene(4) }, 1), "Refused a Network.Instantiate" },
        { "an identifier a view holds", InstantiatePayload({ taken.GetViewID() }, 1), "Refused a Network.Instantiate" },
        { "more identifiers than the payload holds", InstantiatePayload({ ClientID(2) }, 1000000),
          "Refused a Network.Instantiate" },
    };
    for (const auto& c : refused)
    {
        SCOPED_TRACE(c.name);
        log.Clear();
        ASSERT_TRUE(CallServer("__RPCNetworkInstantiate", c.payload));
        ASSERT_TRUE(RunUntil([&] { return log.Contains(c.error); }, { &client }));
        EXPECT_TRUE(server->GetBufferedRPCs().empty());
    }
    // A free identifier of its own passes the check; the prefab is unknown here, so nothing is
    // made, relayed or buffered.
    log.Clear();
    ASSERT_TRUE(CallServer("__RPCNetworkInstantiate", InstantiatePayload({ ClientID(2) }, 1)));
    ASSERT_TRUE(RunUntil([&] { return log.Contains("couldn't be found in the project"); }, { &client }));
    EXPECT_FALSE(log.Contains("Refused a Network.Instantiate"));
    EXPECT_TRUE(server->GetBufferedRPCs().empty());
}

TEST_F(NetworkClientCallTests, AClientDestroysOnlyItsOwnViews)
{
    NetworkView& theirs = View(server->AllocateViewID());
    NetworkView& own = View(ClientID(3));
    const int theirObject = theirs.GetGameObject().GetInstanceID();
    const int ownObject = own.GetGameObject().GetInstanceID();
    LogCapture log;

    BitStream payload;
    theirs.GetViewID().Write(payload);
    ASSERT_TRUE(CallServer("__RPCNetworkDestroy", payload));
    ASSERT_TRUE(RunUntil([&] { return log.Contains("Refused a Network.Destroy"); }, { &client }));
    EXPECT_NE(FindLoadedObjectByInstanceID(theirObject), nullptr);

    payload.Reset();
    own.GetViewID().Write(payload);
    ASSERT_TRUE(CallServer("__RPCNetworkDestroy", payload));
    ASSERT_TRUE(RunUntil([&] { return FindLoadedObjectByInstanceID(ownObject) == nullptr; }, { &client }));
}

TEST_F(NetworkClientCallTests, ATargetedCallForAPlayerWhoIsNotConnectedGoesNowhere)
{
    NetworkView::RegisterRPCName("Wave");
    NetworkView& boat = View(server->AllocateViewID());
    LogCapture log;
    // A call for player 7, who is not connected: the server reports it and sends nothing back.
    BitStream call;
    boat.GetViewID().Write(call);
    const uint8_t targeted = 3;
    call.WriteBits(&targeted, 3, true);
    call.Write1();
    call.Write(int32_t(7));
    ASSERT_TRUE(CallServer("Wave", call));
    ASSERT_TRUE(RunUntil([&] { return log.Contains("because the player 7 is not connected"); }, { &client }));
    EXPECT_TRUE(client.CallNames().empty());
}

TEST_F(NetworkClientCallTests, AClientsCallForAnotherPlayerIsRelayedWithItsArgumentsUnchanged)
{
    NetworkView::RegisterRPCName("Wave");
    TestPeer other;
    JoinAsClient(other, *server);
    other.Take(ID_CLIENT_SETUP);
    NetworkView& boat = View(server->AllocateViewID());
    BitStream call;
    boat.GetViewID().Write(call);
    const uint8_t targeted = 3;
    call.WriteBits(&targeted, 3, true);
    call.Write1();
    call.Write(int32_t(2));
    call.Write(uint32_t(0xC0FFEE));
    call.Write1();
    ASSERT_TRUE(CallServer("Wave", call));
    ASSERT_TRUE(RunUntil([&] { return other.Has(netkit::kCall); }, { &client, &other }));

    std::unique_ptr<netkit::Packet> relayed = other.Take(netkit::kCall);
    std::optional<netkit::CallView> view = netkit::ParseCall(relayed->data.data(), relayed->data.size());
    ASSERT_TRUE(view.has_value());
    EXPECT_EQ(view->name, "Wave");
    BitStream expected;
    boat.GetViewID().Write(expected);
    expected.WriteBits(&targeted, 3, true);
    expected.Write0();
    expected.Write(uint32_t(0xC0FFEE));
    expected.Write1();
    ASSERT_EQ(view->payloadBits, expected.GetNumberOfBitsUsed());
    EXPECT_EQ(std::vector<uint8_t>(view->payload, view->payload + expected.GetNumberOfBytesUsed()), Bytes(expected));
    EXPECT_TRUE(client.CallNames().empty()) << "the sender gets nothing back";
}
