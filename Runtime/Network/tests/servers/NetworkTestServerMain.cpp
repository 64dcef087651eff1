#include "Runtime/Network/tests/servers/TestConnectionTester.h"
#include "Runtime/Network/tests/servers/TestFacilitator.h"
#include "Runtime/Network/tests/servers/TestMasterServer.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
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
}

// "master", "facilitator", or "tester [address second-address]": prints the port it serves on, then serves until
// its standard input closes. "nat-type address port" prints the NAT type a tester finds.
int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "nat-type") == 0)
        return PrintNatType(argv[2], std::atoi(argv[3]));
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
