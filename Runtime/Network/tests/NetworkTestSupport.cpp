/*
 * Drives real network managers and plain peers over loopback inside one thread, and records the
 * messages that reach a game object. Nothing moves by itself: RunUntil pumps the managers, then
 * moves received packets into each listed peer's inbox, and then tests the caller's condition.
 * Messages raised during the pump land in the recorder's static log and hook, which all tests
 * share, so the fixture resets them around each test.
 */
#include "Runtime/Network/tests/NetworkTestSupport.h"
#include "NetworkWireOracle.h"
#include "Platform/NetKit/CallMessage.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/BaseClasses/MessageIdentifierList.h"
#include "Runtime/Network/NetworkMessages.h"
#include "Runtime/TestSupport/ObjectModel/ObjectModelTestMain.h"
#include <arpa/inet.h>
#include <chrono>
#include <thread>

using netkit::BitStream;
using netkit::Packet;
using netkit::SystemAddress;

IMPLEMENT_CLASS(NetworkMessageRecorder)

namespace
{
    // The handler gets only an index, so the name is found by scanning the identifier list. An int
    // argument is appended after a space, so a message named M with the value 3 is logged as "M
    // 3"; other data leaves the bare name.
    void Record(Object*, int messageIndex, MessageData& data)
    {
        for (const MessageIdentifier* message : GetMessageIdentifierList())
            if (message->messageID == messageIndex)
            {
                std::string entry = message->messageName;
                if (data.type == kMessageInt)
                    entry += " " + std::to_string(data.intValue);
                // The entry is logged before the hook runs, so a hook that looks at the log finds
                // its own message there, and messages it triggers are logged after it.
                NetworkMessageRecorder::log.push_back(entry);
                if (NetworkMessageRecorder::hook)
                    NetworkMessageRecorder::hook(entry);
            }
    }

    void RegisterTestClasses() { RegisterClassCallbacks<NetworkMessageRecorder>(); }

    const TestClassRegistration s_Classes(&RegisterTestClasses);
}

void NetworkMessageRecorder::InitializeClass()
{
    // These messages are registered with an int argument, while kConnectedToServer below carries
    // no data and so is logged by name alone.
    for (const MessageIdentifier* message :
         { &kServerInitialized, &kPlayerConnected, &kPlayerDisconnected, &kDisconnectedFromServer, &kFailedToConnect,
           &kMasterServerEvent, &kFailedToConnectToMasterServer, &kDisconnectedFromMasterServer })
        GameObject::RegisterMessageHandler(kClassID, *message, &Record, kMessageInt);
    GameObject::RegisterMessageHandler(kClassID, kConnectedToServer, &Record, kMessageNoData);
}

std::vector<uint8_t> Bytes(const BitStream& stream)
{
    return std::vector<uint8_t>(stream.GetData(), stream.GetData() + stream.GetNumberOfBytesUsed());
}

// The address is put in network byte order, but the port is stored just as it is passed.
SystemAddress Loopback(uint16_t port) { return SystemAddress { htonl(INADDR_LOOPBACK), port }; }

TestPeer::TestPeer(int maxIncoming)
{
    // EXPECT is used because a fatal ASSERT returns from the function, which a constructor does
    // not allow; a failed startup is recorded and construction goes on.
    EXPECT_TRUE(peer.Startup(4, 0));
    peer.SetMaximumIncomingConnections(maxIncoming);
}

void TestPeer::Poll()
{
    while (std::unique_ptr<Packet> packet = peer.Receive())
        inbox.push_back(std::move(packet));
}

std::unique_ptr<Packet> TestPeer::Take(uint8_t id)
{
    // With A, B, C queued, taking B discards A and leaves C. If the identifier is absent the whole
    // inbox is emptied and null is returned, so test with Has first when the other packets still
    // matter.
    while (!inbox.empty())
    {
        std::unique_ptr<Packet> packet = std::move(inbox.front());
        inbox.pop_front();
        if (packet->data[0] == id)
            return packet;
    }
    return nullptr;
}

bool TestPeer::Has(uint8_t id) const
{
    for (const auto& packet : inbox)
        if (packet->data[0] == id)
            return true;
    return false;
}

bool TestPeer::Send(const std::vector<uint8_t>& bytes, SystemAddress to)
{
    return peer.Send(bytes.data(), bytes.size(), netkit::kReliableOrdered, 0, to);
}

std::vector<std::string> TestPeer::CallNames() const
{
    std::vector<std::string> names;
    // Packets stay in the inbox, and calls that do not parse are skipped. Each name is copied into
    // its own string, so the result stays usable after the packets are gone.
    for (const auto& packet : inbox)
        if (packet->data[0] == netkit::kCall)
            if (std::optional<netkit::CallView> call = netkit::ParseCall(packet->data.data(), packet->data.size()))
                names.emplace_back(call->name);
    return names;
}

void NetworkTest::SetUp()
{
    NetworkMessageRecorder::log.clear();
    NetworkMessageRecorder::hook = nullptr;
    listener = NewGameObject("listener");
    AddNewComponent<NetworkMessageRecorder>(*listener);
    listener->Activate();
}

void NetworkTest::TearDown()
{
    // The hook goes first because it may capture locals of a test that has already ended, and
    // destroying a manager could still raise a message. The listener outlives the managers for the
    // same reason.
    NetworkMessageRecorder::hook = nullptr;
    for (NetworkManager* manager : managers)
        Object::DestroyAndUnregister(manager);
    DestroyGameObject(listener);
}

NetworkManager& NetworkTest::Make()
{
    NetworkManager* manager = ProduceTyped<NetworkManager>();
    // The fixture keeps the pointer and TearDown destroys the manager, so a test must not destroy
    // it itself.
    managers.push_back(manager);
    return *manager;
}

bool NetworkTest::RunUntil(const std::function<bool()>& done, std::initializer_list<TestPeer*> peers)
{
    // The deadline is checked only between rounds, so a slow condition can overrun it. The
    // condition is first tested after one full pump, not on entry.
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < end)
    {
        for (NetworkManager* manager : managers)
            manager->NetworkUpdate();
        for (TestPeer* peer : peers)
            peer->Poll();
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

bool NetworkTest::Heard(const std::string& entry) const
{
    return std::find(NetworkMessageRecorder::log.begin(), NetworkMessageRecorder::log.end(), entry) !=
           NetworkMessageRecorder::log.end();
}

// A failed ASSERT here returns only from this helper, and the calling test continues unless it
// checks for fatal failures.
void NetworkTest::JoinAsClient(TestPeer& client, NetworkManager& server)
{
    ASSERT_TRUE(client.peer.Connect("127.0.0.1", uint16_t(server.GetLocalPort()), "", 0));
    ASSERT_TRUE(RunUntil([&] { return client.Has(netkit::kConnectionAccepted); }, { &client }));
    // Removes the acceptance and anything queued before it, so that the inbox starts with what
    // follows the connection.
    client.Take(netkit::kConnectionAccepted);
    ASSERT_TRUE(client.Send(Oracle("SetupRequest").bytes, Loopback(uint16_t(server.GetLocalPort()))));
    ASSERT_TRUE(RunUntil([&] { return client.Has(ID_CLIENT_SETUP); }, { &client }));
}
