#pragma once
#include "Platform/NetKit/NatTypeDetection.h"
#include "Platform/NetKit/NetKit.h"
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

// A connection tester: a kit peer on every interface at its port, datagram sockets at its own
// address and at a second address, both on a second port, and one for echoes at the second address. It classifies a client's NAT by RFC
// 3489's tests (NatTypeDetection.h) and answers a public-address test (253 and the port) by
// connecting back to the client's address at that port: the client sees the tester connect, or
// hears 254 when it cannot.
class TestConnectionTester
{
public:
    TestConnectionTester(const std::string& address = "127.0.0.1", const std::string& secondAddress = "127.0.0.2");
    ~TestConnectionTester();
    TestConnectionTester(const TestConnectionTester&) = delete;
    TestConnectionTester& operator=(const TestConnectionTester&) = delete;
    // False when a socket could not be bound.
    bool IsRunning() const { return m_Peer.IsActive() && m_SecondPort != 0; }
    uint16_t Port() const { return m_Peer.GetInternalID().port; }
    void Poll();
    netkit::Peer& GetPeer() { return m_Peer; }
    // The type of the last test that finished.
    std::optional<netkit::NatType> lastType;

private:
    struct Test
    {
        std::vector<netkit::SystemAddress> own;
        uint64_t fullConeToken = 0;
        uint64_t restrictedToken = 0;
        uint64_t echoToken = 0;
        bool fullConeProbed = false;
        bool restrictedProbed = false;
        std::optional<netkit::SystemAddress> echoFrom;
        int stage = 1;
        uint64_t deadline = 0;
    };
    struct Listener : netkit::PlugIn
    {
        bool TakesMessage(uint8_t id) const override
        {
            return id == netkit::kNatTypeRequest || id == netkit::kNatProbeReceived;
        }
    };

    void StartTest(const netkit::Packet& packet);
    void Probe(int socket, netkit::SystemAddress to, uint64_t token);
    void ReadEchoes(int socket);
    void Advance(netkit::SystemAddress client, Test& test, uint64_t now);

    netkit::Peer m_Peer;
    Listener m_Listener;
    uint32_t m_Address = 0;
    uint32_t m_SecondAddress = 0;
    uint16_t m_SecondPort = 0;
    int m_SecondPortSocket = -1; // own address, second port
    int m_SecondAddressSocket = -1; // second address, second port
    // Second address, a third port: an echo sent where a probe came from would meet the state the
    // probe left in the client's NAT and leave by another mapping.
    int m_EchoSocket = -1;
    std::map<netkit::SystemAddress, Test> m_Tests;
    // Connect-back targets and who asked for each.
    std::map<netkit::SystemAddress, netkit::SystemAddress> m_ConnectBacks;
};
