#include "Platform/NetKit/NatPunchthrough.h"
#include "Runtime/Network/tests/NetworkTestSupport.h"
#include "Runtime/Network/tests/servers/TestFacilitator.h"
#include "Runtime/TestSupport/LogCapture.h"

using netkit::BitStream;
using netkit::Packet;
using netkit::SystemAddress;

namespace
{
    class PunchthroughTests : public NetworkTest
    {
    protected:
        bool Run(const std::function<bool()>& done, std::initializer_list<TestPeer*> peers = {})
        {
            return RunUntil(
                [&] {
                    facilitator.Poll();
                    for (auto* plugin : punching)
                        plugin->second.Update(plugin->first->peer);
                    return done();
                },
                peers);
        }

        TestFacilitator facilitator;
        std::vector<std::pair<TestPeer*, netkit::NatPunchthroughClient>*> punching;
    };

    // Takes the punch requests a scripted facilitator answers itself.
    struct TakesPunchRequests : netkit::PlugIn
    {
        bool TakesMessage(uint8_t id) const override { return id == netkit::kNatPunchRequest; }
    };

    std::vector<uint8_t> PunchStart(SystemAddress other, uint64_t guid, uint64_t token, bool asked)
    {
        BitStream message;
        message.Write(uint8_t { netkit::kNatPunchStart });
        message.WriteAddress(other);
        message.Write(guid);
        message.Write(token);
        message.Write(uint8_t(asked));
        return Bytes(message);
    }
}

TEST_F(PunchthroughTests, AClientReachesAServerByItsGuid)
{
    NetworkManager& server = Make();
    server.SetFacilitatorAddress(Loopback(facilitator.Port()));
    ASSERT_EQ(server.InitializeServer(4, 0, true), NetworkManager::kNoError);
    ASSERT_TRUE(Run([&] { return server.GetPeer().IsConnected(Loopback(facilitator.Port())); }));

    NetworkManager& client = Make();
    client.SetFacilitatorAddress(Loopback(facilitator.Port()));
    ASSERT_EQ(client.ConnectToGuid(server.GetLocalGUID(), 0, ""), NetworkManager::kNoError);
    ASSERT_TRUE(Run([&] { return client.IsClient(); }));
    EXPECT_TRUE(Heard("OnConnectedToServer"));
    EXPECT_EQ(server.GetConnectionCount(), 1);
    EXPECT_EQ(client.GetServerAddress().port, server.GetLocalPort());

    // A GUID nobody registered with the facilitator.
    NetworkManager& lost = Make();
    lost.SetFacilitatorAddress(Loopback(facilitator.Port()));
    ASSERT_EQ(lost.ConnectToGuid("12345", 0, ""), NetworkManager::kNoError);
    ASSERT_TRUE(Run([&] { return Heard("OnFailedToConnect 69"); }));
    EXPECT_FALSE(lost.IsClient());

    LogCapture log;
    EXPECT_EQ(lost.ConnectToGuid("12x", 0, ""), NetworkManager::kEmptyConnectTarget);
    EXPECT_TRUE(log.Contains("Invalid server GUID"));
}

TEST_F(PunchthroughTests, APunchThatReachesAnotherPeerIsRefused)
{
    // A facilitator that lies: it sends the client to a peer whose GUID is not the one asked for.
    TestPeer liar(4);
    TakesPunchRequests takes;
    liar.peer.AttachPlugin(takes);
    std::pair<TestPeer*, netkit::NatPunchthroughClient> other { new TestPeer(4), {} };
    std::unique_ptr<TestPeer> owned(other.first);
    other.first->peer.AttachPlugin(other.second);
    other.second.SetFacilitator(AddressOf(liar));
    punching.push_back(&other);
    ASSERT_TRUE(other.first->peer.Connect("127.0.0.1", liar.Port(), nullptr, 0));

    NetworkManager& client = Make();
    client.SetFacilitatorAddress(AddressOf(liar));
    ASSERT_EQ(client.ConnectToGuid("12345", 0, ""), NetworkManager::kNoError);
    ASSERT_TRUE(Run([&] { return liar.Has(netkit::kNatPunchRequest); }, { &liar, other.first }));
    std::unique_ptr<Packet> request = liar.Take(netkit::kNatPunchRequest);
    const SystemAddress clientAddress = request->systemAddress;
    const SystemAddress otherAddress = AddressOf(*other.first);
    ASSERT_TRUE(liar.Send(PunchStart(otherAddress, 12345, 99, true), clientAddress));
    ASSERT_TRUE(liar.Send(PunchStart(clientAddress, client.GetPeer().GetMyGUID().g, 99, false), otherAddress));

    LogCapture log;
    ASSERT_TRUE(Run([&] { return Heard("OnFailedToConnect 73"); }, { &liar, other.first }));
    EXPECT_TRUE(log.Contains("not the server 12345"));
    EXPECT_FALSE(client.IsClient());
    EXPECT_FALSE(client.GetPeer().IsConnected(otherAddress));
}

TEST_F(PunchthroughTests, APunchNobodyAnswersFails)
{
    TestPeer liar(4);
    TakesPunchRequests takes;
    liar.peer.AttachPlugin(takes);
    NetworkManager& client = Make();
    client.SetFacilitatorAddress(AddressOf(liar));
    ASSERT_EQ(client.ConnectToGuid("777", 0, ""), NetworkManager::kNoError);
    ASSERT_TRUE(Run([&] { return liar.Has(netkit::kNatPunchRequest); }, { &liar }));
    const SystemAddress clientAddress = liar.Take(netkit::kNatPunchRequest)->systemAddress;

    // The facilitator's punch to a silent port runs out.
    ASSERT_TRUE(liar.Send(PunchStart(Loopback(9), 777, 1, true), clientAddress));
    ASSERT_TRUE(Run([&] { return Heard("OnFailedToConnect 73"); }, { &liar }));
    EXPECT_FALSE(client.IsClient());
}
