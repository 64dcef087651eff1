#include "Platform/NetKit/NatPunchthrough.h"
#include "Runtime/Network/tests/servers/TestConnectionTester.h"
#include "Runtime/Network/tests/servers/TestFacilitator.h"
#include "Runtime/Network/tests/servers/TestMasterServer.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <poll.h>
#include <unistd.h>

namespace
{
    // Asks the tester at the address and port for this device's NAT type and prints it.
    int PrintNatType(const char* host, int port)
    {
        netkit::Peer peer;
        netkit::NatTypeDetectionClient detection;
        if (!peer.Startup(2, 0))
            return 1;
        peer.AttachPlugin(detection);
        if (!peer.Connect(host, uint16_t(port), nullptr, 0))
            return 1;
        const uint64_t end = netkit::Peer::GetTime() + 10000;
        while (netkit::Peer::GetTime() < end)
        {
            while (std::unique_ptr<netkit::Packet> packet = peer.Receive())
                if (packet->data[0] == netkit::kConnectionAccepted)
                    detection.DetectNatType(peer, packet->systemAddress);
                else if (packet->data[0] == netkit::kNatTypeResult && packet->data.size() == 2)
                {
                    std::printf("%d\n", packet->data[1]);
                    return 0;
                }
                else
                    return 2;
            ::usleep(1000);
        }
        return 3;
    }

    // Stays connected to the facilitator and takes punches and connections: prints its GUID once
    // connected, then serves until its standard input closes.
    int PunchHost(const char* host, int port)
    {
        netkit::Peer peer;
        netkit::NatPunchthroughClient punchthrough;
        if (!peer.Startup(4, 0) || !peer.Connect(host, uint16_t(port), nullptr, 0))
            return 1;
        peer.SetMaximumIncomingConnections(4);
        peer.AttachPlugin(punchthrough);
        for (;;)
        {
            while (std::unique_ptr<netkit::Packet> packet = peer.Receive())
                if (packet->data[0] == netkit::kConnectionAccepted)
                {
                    punchthrough.SetFacilitator(packet->systemAddress);
                    std::printf("%s\n", peer.GetMyGUID().ToString().c_str());
                    std::fflush(stdout);
                }
            punchthrough.Update(peer);
            pollfd input { STDIN_FILENO, POLLIN, 0 };
            char byte;
            if (::poll(&input, 1, 1) > 0 && ::read(STDIN_FILENO, &byte, 1) <= 0)
                return 0;
        }
    }

    // Punches through to the host with the GUID and connects: prints "connected", or the failure's
    // identifier.
    int Punch(const char* guid, const char* host, int port)
    {
        netkit::Peer peer;
        netkit::NatPunchthroughClient punchthrough;
        if (!peer.Startup(4, 0) || !peer.Connect(host, uint16_t(port), nullptr, 0))
            return 1;
        peer.AttachPlugin(punchthrough);
        const uint64_t target = std::strtoull(guid, nullptr, 10);
        std::optional<netkit::SystemAddress> facilitator;
        const uint64_t end = netkit::Peer::GetTime() + 10000;
        while (netkit::Peer::GetTime() < end)
        {
            while (std::unique_ptr<netkit::Packet> packet = peer.Receive())
            {
                const uint8_t id = packet->data[0];
                if (id == netkit::kConnectionAccepted && !facilitator)
                {
                    facilitator = packet->systemAddress;
                    punchthrough.OpenNat(peer, target, *facilitator);
                }
                else if (id == netkit::kNatPunchthroughSucceeded)
                    peer.Connect(packet->systemAddress.ToString(false), packet->systemAddress.port, nullptr, 0);
                else if (id == netkit::kConnectionAccepted && packet->guid.g == target)
                {
                    std::printf("connected\n");
                    return 0;
                }
                else if (id != netkit::kConnectionAccepted)
                {
                    std::printf("%d\n", id);
                    return 0;
                }
            }
            punchthrough.Update(peer);
            ::usleep(1000);
        }
        return 3;
    }
}

// "master", "facilitator", or "tester [address second-address]": prints the port it serves on, then serves until
// its standard input closes. "nat-type address port" prints the NAT type a tester finds;
// "punch-host address port" and "punch guid address port" are the two sides of a punch through the
// facilitator there.
int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "nat-type") == 0)
        return PrintNatType(argv[2], std::atoi(argv[3]));
    if (argc == 4 && std::strcmp(argv[1], "punch-host") == 0)
        return PunchHost(argv[2], std::atoi(argv[3]));
    if (argc == 5 && std::strcmp(argv[1], "punch") == 0)
        return Punch(argv[2], argv[3], std::atoi(argv[4]));
    std::function<void()> poll;
    uint16_t port = 0;
    std::unique_ptr<TestMasterServer> master;
    std::unique_ptr<TestConnectionTester> tester;
    std::unique_ptr<TestFacilitator> facilitator;
    if (argc == 2 && std::strcmp(argv[1], "facilitator") == 0)
    {
        facilitator = std::make_unique<TestFacilitator>();
        port = facilitator->Port();
        poll = [&] { facilitator->Poll(); };
    }
    else if (argc == 2 && std::strcmp(argv[1], "master") == 0)
    {
        master = std::make_unique<TestMasterServer>();
        port = master->Port();
        poll = [&] { master->Poll(); };
    }
    else if ((argc == 2 || argc == 4) && std::strcmp(argv[1], "tester") == 0)
    {
        tester = argc == 4 ? std::make_unique<TestConnectionTester>(argv[2], argv[3])
                           : std::make_unique<TestConnectionTester>();
        port = tester->IsRunning() ? tester->Port() : 0;
        poll = [&] { tester->Poll(); };
    }
    if (port == 0)
    {
        std::fprintf(stderr,
                     "usage: %s master | facilitator | tester [address second-address] | nat-type address port\n",
                     argv[0]);
        return 1;
    }
    std::printf("%u\n", unsigned(port));
    std::fflush(stdout);
    for (;;)
    {
        pollfd input { STDIN_FILENO, POLLIN, 0 };
        if (::poll(&input, 1, 1) > 0)
        {
            char byte;
            if (::read(STDIN_FILENO, &byte, 1) <= 0)
                break;
        }
        poll();
    }
    return 0;
}
