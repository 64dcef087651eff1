#pragma once
#include "Platform/NetKit/BitStream.h"
#include "Platform/NetKit/NetKit.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/TestSupport/ObjectModel/ObjectModelStartup.h"
#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

// Hears the network messages scripts get and logs "<message> <argument>" for each, in order; a test
// may act inside a message through the hook.
class NetworkMessageRecorder : public Component
{
    REGISTER_DERIVED_CLASS(NetworkMessageRecorder, Component, kFirstTestClassID)
public:
    NetworkMessageRecorder(MemoryLabel memoryLabel, ObjectCreationMode mode) : Component(memoryLabel, mode) {}
    static void InitializeClass();
    static inline std::vector<std::string> log;
    static inline std::function<void(const std::string&)> hook;

protected:
    ~NetworkMessageRecorder() override {}
};

std::vector<uint8_t> Bytes(const netkit::BitStream& stream);
netkit::SystemAddress Loopback(uint16_t port);

// A plain kit peer on 127.0.0.1 standing for the other side, and what it received so far.
struct TestPeer
{
    netkit::Peer peer;
    std::deque<std::unique_ptr<netkit::Packet>> inbox;

    explicit TestPeer(int maxIncoming = 0);
    uint16_t Port() const { return peer.GetInternalID().port; }
    void Poll();
    // Takes the first message with the identifier, dropping what came before it.
    std::unique_ptr<netkit::Packet> Take(uint8_t id);
    bool Has(uint8_t id) const;
    bool Send(const std::vector<uint8_t>& bytes, netkit::SystemAddress to);
    // The names of the calls in the inbox, in order of arrival.
    std::vector<std::string> CallNames() const;
};

// Network managers and test peers on 127.0.0.1, and a game object that hears the network messages.
class NetworkTest : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    NetworkManager& Make();
    // Runs every manager's pump and polls the test peers until done, at most five seconds.
    bool RunUntil(const std::function<bool()>& done, std::initializer_list<TestPeer*> peers = {});
    bool Heard(const std::string& entry) const;
    // A test peer that connects to the server and sets itself up as a client; its setup message
    // stays in its inbox.
    void JoinAsClient(TestPeer& client, NetworkManager& server);
    netkit::SystemAddress AddressOf(const TestPeer& peer) const { return Loopback(peer.Port()); }

    GameObject* listener = nullptr;
    std::vector<NetworkManager*> managers;
};
