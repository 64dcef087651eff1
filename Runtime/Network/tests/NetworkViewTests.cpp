#include "Runtime/Network/NetworkView.h"
#include "NetworkWireOracle.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Network/BitstreamPacker.h"
#include "Runtime/Network/NetworkMessages.h"
#include "Runtime/Network/NetworkScriptBridge.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Network/tests/NetworkTestSupport.h"
#include "Runtime/TestSupport/LogCapture.h"
#include <limits>

using netkit::BitStream;
using netkit::Packet;
using netkit::SystemAddress;

namespace
{
    // A network manager in the engine's slot, where views find it, and views on game objects with a
    // transform each.
    class NetworkViewTests : public NetworkTest
    {
    protected:
        void SetUp() override
        {
            NetworkTest::SetUp();
            manager = &Make();
            manager->SetSendRate(1000.0F);
            SetManagerInContext(ManagerContext::kNetworkManager, manager);
        }
        void TearDown() override
        {
            for (GameObject* gameObject : made)
                DestroyGameObject(gameObject);
            SetManagerInContext(ManagerContext::kNetworkManager, nullptr);
            NetworkTest::TearDown();
        }

        NetworkView& View(NetworkViewID id, int synchronization = NetworkView::kReliableDeltaCompressed)
        {
            GameObject* gameObject = NewGameObject("boat");
            made.push_back(gameObject);
            Transform* transform = AddNewComponent<Transform>(*gameObject);
            NetworkView* view = AddNewComponent<NetworkView>(*gameObject);
            view->SetObserved(transform);
            view->SetStateSynchronization(synchronization);
            view->AwakeAfterLoad(kAwakeDefault);
            gameObject->Activate();
            view->SetViewID(id);
            return *view;
        }
        Transform& TransformOf(NetworkView& view) { return *view.GetGameObject().QueryComponent<Transform>(); }

        NetworkManager* manager = nullptr;
        std::vector<GameObject*> made;
    };

    struct ArrivedState
    {
        uint8_t id = 0;
        NetworkViewID viewID;
        Vector3f position, scale;
        Quaternionf rotation;
    };

    // Reads a state message of a transform, against the receiver's record in delta mode.
    ArrivedState ReadState(const Packet& packet, std::vector<uint8_t>* record)
    {
        BitStream stream(packet.data.data(), packet.data.size());
        ArrivedState state;
        uint8_t marker = 0;
        uint64_t time = 0;
        EXPECT_TRUE(stream.Read(marker) && stream.Read(time) && stream.Read(state.id) && state.viewID.Read(stream));
        EXPECT_EQ(marker, netkit::kTimestamp);
        if (state.id == ID_VIEW_INITIAL_STATE)
            record->clear();
        std::vector<uint8_t> next(record->size(), 0);
        BitstreamPacker packer(stream, &next, record->data(), int(record->size()), true);
        packer.Serialize(state.position, 0.00001F);
        packer.Serialize(state.rotation, 0.0001F);
        packer.Serialize(state.scale, 0.00001F);
        EXPECT_TRUE(packer.IsReadOk());
        *record = next;
        return state;
    }

    // A state message of a transform as a server writes it, plain or against an empty record.
    std::vector<uint8_t> StateMessage(uint8_t id, NetworkViewID viewID, Vector3f position, bool delta = true,
                                      size_t cutBytes = 0)
    {
        BitStream stream;
        stream.Write(uint8_t { netkit::kTimestamp });
        stream.Write(netkit::Peer::GetTime());
        stream.Write(id);
        viewID.Write(stream);
        std::vector<uint8_t> record;
        BitstreamPacker packer =
            delta ? BitstreamPacker(stream, &record, nullptr, 0, false) : BitstreamPacker(stream, false);
        Quaternionf rotation;
        Vector3f scale(1.0F, 1.0F, 1.0F);
        packer.Serialize(position, 0.00001F);
        packer.Serialize(rotation, 0.0001F);
        packer.Serialize(scale, 0.00001F);
        std::vector<uint8_t> bytes = Bytes(stream);
        bytes.resize(bytes.size() - cutBytes);
        return bytes;
    }
}

TEST_F(NetworkViewTests, ServerSendsAnInitialStateThenDeltasAndNothingWhenUnchanged)
{
    ASSERT_EQ(manager->InitializeServer(4, 0), NetworkManager::kNoError);
    NetworkView& view = View(manager->AllocateViewID());
    EXPECT_EQ(view.GetViewID(), NetworkViewID::Allocated(1));
    TransformOf(view).SetLocalPosition(Vector3f(1.0F, 2.0F, 3.0F));

    TestPeer client;
    JoinAsClient(client, *manager);
    std::vector<uint8_t> record;
    ASSERT_TRUE(RunUntil([&] { return client.Has(netkit::kTimestamp); }, { &client }));
    std::unique_ptr<Packet> initial = client.Take(netkit::kTimestamp);
    ASSERT_EQ(initial->data[9], ID_VIEW_INITIAL_STATE);
    ArrivedState first = ReadState(*initial, &record);
    EXPECT_EQ(first.viewID, view.GetViewID());
    EXPECT_EQ(first.position, Vector3f(1.0F, 2.0F, 3.0F));
    EXPECT_EQ(first.scale, Vector3f(1.0F, 1.0F, 1.0F));

    // Unchanged: a few send rounds pass without a message.
    for (int i = 0; i < 20; ++i)
    {
        manager->NetworkUpdate();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    client.Poll();
    EXPECT_TRUE(client.inbox.empty());

    TransformOf(view).SetLocalPosition(Vector3f(1.0F, 5.0F, 3.0F));
    ASSERT_TRUE(RunUntil([&] { return client.Has(ID_VIEW_STATE) || client.Has(netkit::kTimestamp); }, { &client }));
    std::unique_ptr<Packet> update = std::move(client.inbox.front());
    ASSERT_EQ(update->data[9], ID_VIEW_STATE);
    // Only y changed: one flag per value and one float.
    EXPECT_EQ(update->data.size(), 9u + 1u + 2u + (10u + 32u + 7u) / 8u);
    EXPECT_EQ(ReadState(*update, &record).position, Vector3f(1.0F, 5.0F, 3.0F));
}

TEST_F(NetworkViewTests, ConnectionThatMissesADeltaGetsAWholeStateNext)
{
    ASSERT_EQ(manager->InitializeServer(4, 0), NetworkManager::kNoError);
    NetworkView& view = View(manager->AllocateViewID());
    TestPeer away, watching;
    JoinAsClient(away, *manager);
    JoinAsClient(watching, *manager);
    ASSERT_TRUE(RunUntil([&] { return away.Has(netkit::kTimestamp) && watching.Has(netkit::kTimestamp); },
                         { &away, &watching }));
    away.inbox.clear();
    watching.inbox.clear();

    // Out of scope while the boat moves: a delta goes to the other player alone.
    ASSERT_TRUE(view.SetScope(1, false));
    TransformOf(view).SetLocalPosition(Vector3f(4.0F, 0.0F, 0.0F));
    ASSERT_TRUE(RunUntil([&] { return watching.Has(netkit::kTimestamp); }, { &away, &watching }));
    EXPECT_EQ(watching.Take(netkit::kTimestamp)->data[9], ID_VIEW_STATE);
    EXPECT_TRUE(away.inbox.empty());

    // Back in scope, a delta on a state it never had would be wrong: it gets the whole state.
    ASSERT_TRUE(view.SetScope(1, true));
    TransformOf(view).SetLocalPosition(Vector3f(5.0F, 0.0F, 0.0F));
    ASSERT_TRUE(RunUntil([&] { return away.Has(netkit::kTimestamp); }, { &away, &watching }));
    std::unique_ptr<Packet> state = away.Take(netkit::kTimestamp);
    EXPECT_EQ(state->data[9], ID_VIEW_INITIAL_STATE);
    std::vector<uint8_t> record;
    EXPECT_EQ(ReadState(*state, &record).position, Vector3f(5.0F, 0.0F, 0.0F));
    EXPECT_FALSE(view.SetScope(7, true));
}

TEST_F(NetworkViewTests, ClientAppliesOnlyWholeStatesOfItsServersViews)
{
    TestPeer server(4);
    ASSERT_EQ(manager->ConnectToSingleIP("127.0.0.1", server.Port(), 0, ""), NetworkManager::kNoError);
    ASSERT_TRUE(RunUntil([&] { return server.Has(ID_SETUP_REQUEST); }, { &server }));
    const SystemAddress to = server.Take(ID_SETUP_REQUEST)->systemAddress;
    BitStream setup;
    WriteClientSetup(setup, ClientSetup { 0, 5, 10, { 7 } });
    ASSERT_TRUE(server.Send(Bytes(setup), to));
    ASSERT_TRUE(RunUntil([&] { return manager->IsClient(); }, { &server }));

    NetworkView& boat = View(NetworkViewID::Scene(3));
    NetworkView& own = View(NetworkViewID::Allocated(75));
    Transform& transform = TransformOf(boat);
    const Vector3f start = transform.GetLocalPosition();

    LogCapture log;
    const struct
    {
        const char* name;
        std::vector<uint8_t> message;
        const char* error;
    } refused[] = {
        { "a delta before any initial state", StateMessage(ID_VIEW_STATE, boat.GetViewID(), Vector3f(1, 1, 1)),
          "no initial state has ever been sent" },
        { "a cut initial state", StateMessage(ID_VIEW_INITIAL_STATE, boat.GetViewID(), Vector3f(1, 1, 1), true, 3),
          "Ignored a malformed state update" },
        { "a position that is not a number",
          StateMessage(ID_VIEW_INITIAL_STATE, boat.GetViewID(),
                       Vector3f(std::numeric_limits<float>::quiet_NaN(), 0, 0)),
          "Ignored a malformed state update" },
        { "a state of the client's own view", StateMessage(ID_VIEW_INITIAL_STATE, own.GetViewID(), Vector3f(1, 1, 1)),
          "this players owns" },
        { "a view that does not exist",
          StateMessage(ID_VIEW_INITIAL_STATE, NetworkViewID::Scene(99), Vector3f(1, 1, 1)), "doesn't exist" },
    };
    for (const auto& c : refused)
    {
        SCOPED_TRACE(c.name);
        log.Clear();
        ASSERT_TRUE(server.Send(c.message, to));
        ASSERT_TRUE(RunUntil([&] { return log.Contains(c.error); }, { &server }));
        EXPECT_EQ(transform.GetLocalPosition(), start);
    }

    ASSERT_TRUE(server.Send(StateMessage(ID_VIEW_INITIAL_STATE, boat.GetViewID(), Vector3f(2, 3, 4)), to));
    ASSERT_TRUE(RunUntil([&] { return transform.GetLocalPosition() == Vector3f(2, 3, 4); }, { &server }));
    // A view that sends unreliably takes updates without an initial state.
    NetworkView& buoy = View(NetworkViewID::Scene(4), NetworkView::kUnreliable);
    ASSERT_TRUE(server.Send(StateMessage(ID_VIEW_STATE, buoy.GetViewID(), Vector3f(6, 0, 0), false), to));
    ASSERT_TRUE(RunUntil([&] { return TransformOf(buoy).GetLocalPosition() == Vector3f(6, 0, 0); }, { &server }));
}

TEST_F(NetworkViewTests, ServerTakesStateOnlyFromTheViewsOwner)
{
    ASSERT_EQ(manager->InitializeServer(4, 0), NetworkManager::kNoError);
    TestPeer one, two;
    JoinAsClient(one, *manager);
    JoinAsClient(two, *manager);
    // Batch 3 is the second player's.
    NetworkView& view = View(NetworkViewID::Allocated(150));
    EXPECT_EQ(view.GetOwnerAddress(), AddressOf(two));
    const SystemAddress to = Loopback(uint16_t(manager->GetLocalPort()));

    LogCapture log;
    ASSERT_TRUE(one.Send(StateMessage(ID_VIEW_INITIAL_STATE, view.GetViewID(), Vector3f(9, 9, 9)), to));
    ASSERT_TRUE(RunUntil([&] { return log.Contains("who does not own it"); }, { &one, &two }));
    EXPECT_NE(TransformOf(view).GetLocalPosition(), Vector3f(9, 9, 9));

    ASSERT_TRUE(two.Send(StateMessage(ID_VIEW_INITIAL_STATE, view.GetViewID(), Vector3f(7, 8, 9)), to));
    ASSERT_TRUE(RunUntil([&] { return TransformOf(view).GetLocalPosition() == Vector3f(7, 8, 9); }, { &one, &two }));
    // The server passes the owner's state on to everyone but the owner.
    std::vector<uint8_t> record;
    Vector3f seen;
    ASSERT_TRUE(RunUntil(
        [&] {
            while (std::unique_ptr<Packet> state = one.Take(netkit::kTimestamp))
                seen = ReadState(*state, &record).position;
            return seen == Vector3f(7, 8, 9);
        },
        { &one, &two }));
    EXPECT_FALSE(two.Has(netkit::kTimestamp));
}

TEST_F(NetworkViewTests, GroupsScopeAndSceneIdentifiers)
{
    LogCapture log;
    NetworkView& view = View(NetworkViewID::Scene(1));
    view.SetGroup(32);
    EXPECT_TRUE(log.Contains("Groups must be between 0 and 31."));
    EXPECT_EQ(view.GetGroup(), 0u);
    view.SetGroup(31);
    EXPECT_EQ(view.GetGroup(), 31u);

    // Scene views loaded outside play get numbers past the largest, and duplicates are renumbered.
    NetworkView& second = View(NetworkViewID::Scene(1));
    EXPECT_EQ(manager->GetNewSceneViewID(), NetworkViewID::Scene(2));
    EXPECT_EQ(manager->ValidateSceneViewID(second, NetworkViewID::Scene(1)), NetworkViewID::Scene(2));
    EXPECT_TRUE(log.Contains("Fixing invalid scene view ID SceneID: 1 Level Prefix: 0"));
    EXPECT_EQ(manager->ValidateSceneViewID(second, NetworkViewID::Scene(5)), NetworkViewID::Scene(5));

    EXPECT_TRUE(view.GetScope(3));
    view.SetScopeByIndex(3, false);
    EXPECT_FALSE(view.GetScope(3));
    EXPECT_FALSE(view.GetInitialStateSent(6));
    view.SetInitialStateSent(6, true);
    EXPECT_TRUE(view.GetInitialStateSent(6));
    view.ResetOnDisconnect();
    EXPECT_FALSE(view.GetInitialStateSent(6));
}

// Before a connection starts, an RPC to a mode and one to a player are refused alike.
TEST_F(NetworkViewTests, AnRPCBeforeAConnectionIsRefused)
{
    NetworkView& view = View(NetworkViewID::Scene(1));
    for (bool toPlayer : { false, true })
    {
        LogCapture log;
        if (toPlayer)
            view.SendRPCToPlayer("Fire", 1, nullptr);
        else
            view.SendRPCToMode("Fire", 0, nullptr);
        EXPECT_TRUE(log.Contains("Can't send RPC function since no connection was started.")) << toPlayer;
    }
}

namespace
{
    int s_DestroyWhilePacking = 0;

    // A script that destroys its own game object from inside its state callback.
    bool DestroyingScriptState(Ziruz::Component& component, BitstreamPacker&, const NetworkMessageInfo&)
    {
        if (component.GetInstanceID() != s_DestroyWhilePacking)
            return false;
        DestroyObjectImmediately(&component.GetGameObject());
        return true;
    }
}

TEST_F(NetworkViewTests, AScriptThatDestroysItsViewWhilePackingLeavesTheRoundWhole)
{
    SetNetworkScriptBridge(
        NetworkScriptBridge { [](int, const std::string&, BitStream&, void*, int) { return false; },
                              [](int, const std::string&, BitStream&, const NetworkMessageInfo&, int) {},
                              &DestroyingScriptState, [](int, const NetworkMessageInfo&) {}, [](int) {} });
    ASSERT_EQ(manager->InitializeServer(4, 0), NetworkManager::kNoError);
    // The doomed view comes first in the round and observes itself, standing for its script.
    GameObject* doomed = NewGameObject("doomed");
    AddNewComponent<Transform>(*doomed);
    NetworkView* doomedView = AddNewComponent<NetworkView>(*doomed);
    doomedView->SetObserved(doomedView);
    doomedView->AwakeAfterLoad(kAwakeDefault);
    doomed->Activate();
    doomedView->SetViewID(manager->AllocateViewID());
    s_DestroyWhilePacking = doomedView->GetInstanceID();
    const int doomedID = doomed->GetInstanceID();
    NetworkView& boat = View(manager->AllocateViewID());

    TestPeer client;
    JoinAsClient(client, *manager);
    ASSERT_TRUE(RunUntil([&] { return client.Has(netkit::kTimestamp); }, { &client }));
    EXPECT_EQ(FindLoadedObjectByInstanceID(doomedID), nullptr);
    std::vector<uint8_t> record;
    EXPECT_EQ(ReadState(*client.Take(netkit::kTimestamp), &record).viewID, boat.GetViewID());
    s_DestroyWhilePacking = 0;
}
