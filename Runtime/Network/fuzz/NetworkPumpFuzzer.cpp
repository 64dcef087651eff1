// Arbitrary messages through the network manager's pump, on a server that has one client set up
// and uses a relay proxy, and on a client that is setting up with its server: each input is a run of messages, each one
// byte that picks the manager and the sender, one byte of length and that many bytes.
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkLog.h"
#include "Runtime/Network/NetworkMessages.h"
#include "Runtime/TestSupport/ObjectModel/ObjectModelStartup.h"
#include <arpa/inet.h>
#include <cstdint>
#include <cstdlib>

namespace
{
    const netkit::SystemAddress kPlayer { htonl(0x7F000002), 4000 };
    const netkit::SystemAddress kServer { htonl(0x7F000003), 5000 };
    const netkit::SystemAddress kStranger { htonl(0x7F000004), 6000 };
    const netkit::SystemAddress kProxy { htonl(0x7F000005), 7000 };

    netkit::Packet Message(netkit::SystemAddress sender, std::vector<uint8_t> data)
    {
        return netkit::Packet { sender, {}, std::move(data) };
    }

    struct Managers
    {
        NetworkManager* server;
        NetworkManager* client;
    };

    Managers& Started()
    {
        static Managers managers = [] {
            StartObjectModelOnce();
            SetNetworkLogLevel(-1);
            return Managers { ProduceTyped<NetworkManager>(), ProduceTyped<NetworkManager>() };
        }();
        return managers;
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Managers& managers = Started();
    NetworkManager& server = *managers.server;
    NetworkManager& client = *managers.client;
    server.SetUseProxy(true);
    server.SetProxyIP("127.0.0.5");
    server.SetProxyPort(kProxy.port);
    if (server.InitializeServer(4, 0) != NetworkManager::kNoError)
        std::abort();
    netkit::BitStream request;
    WriteSetupRequest(request);
    std::vector<uint8_t> requestBytes(request.GetData(), request.GetData() + request.GetNumberOfBytesUsed());
    server.HandleMessage(Message(kPlayer, requestBytes));
    client.Disconnect(0, true);
    client.HandleMessage(Message(kServer, { netkit::kConnectionAccepted }));

    const netkit::SystemAddress senders[] = { kPlayer, kServer, kStranger, kProxy };
    size_t at = 0;
    while (at + 2 <= size)
    {
        const uint8_t selector = data[at];
        const size_t length = data[at + 1];
        at += 2;
        if (length == 0 || at + length > size)
            break;
        netkit::Packet packet =
            Message(senders[(selector >> 1) & 3], std::vector<uint8_t>(data + at, data + at + length));
        at += length;
        (selector & 1 ? client : server).HandleMessage(packet);
    }

    // No more players than the server takes, and a client has its server alone.
    if (server.GetConnectionCount() > 4 || client.GetConnectionCount() > 1)
        std::abort();
    // The peers' sockets close with every input, so none is left open at exit.
    server.Disconnect(0, true);
    client.Disconnect(0, true);
    return 0;
}
