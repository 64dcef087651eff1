// 1,000 transform views sent to 8 clients at 15 Hz: the server's time per send round (every view's
// delta to every client, reliable) against plain ENet sending the same 8,000 packets of the same
// sizes, and the bytes one round puts on the wire.
#include "Platform/NetKit/NetKit.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Network/NetworkLog.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkMessages.h"
#include "Runtime/TestSupport/ObjectModel/ObjectModelStartup.h"
#include <algorithm>
#include <arpa/inet.h>
#include <chrono>
#include <cstdio>
#include <enet/enet.h>
#include <memory>
#include <thread>
#include <vector>

namespace
{
    constexpr int kViews = 1000;
    constexpr int kClients = 8;
    constexpr int kRounds = 30;
    // Integer division makes this 66 ms, slightly faster than 15 Hz.
    constexpr auto kRoundInterval = std::chrono::milliseconds(1000 / 15);

    using Clock = std::chrono::steady_clock;

    // Takes its own copy to sort and needs at least one value. For an even count it returns the
    // upper of the two middle values: of 30, the sorted element 15.
    double Median(std::vector<double> values)
    {
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    }

    // The engine run's outcome. The sizes are also the input of the plain run, which sends packets
    // of the same lengths.
    struct Round
    {
        double milliseconds;
        // Summed over all the clients, then averaged over the counted rounds.
        size_t bytes;
        std::vector<size_t> sizes; // of the packets one client got
    };

    // Connects the clients, creates the moving views, then times one pump of the server per round.
    // Server and clients share a thread, so packets are handled only where the loops call for it.
    Round EngineRun()
    {
        StartObjectModelOnce();
        SetNetworkLogLevel(-1);
        NetworkManager& server = *ProduceTyped<NetworkManager>();
        SetManagerInContext(ManagerContext::kNetworkManager, &server);
        server.InitializeServer(kClients, 0);
        // Every call of the pump is a send round.
        server.SetSendRate(1.0e6F);
        const uint16_t port = uint16_t(server.GetLocalPort());
        std::vector<std::unique_ptr<netkit::Peer>> clients;
        // Clients join one at a time: each loop pumps the server and this client until its setup
        // message has come.
        for (int i = 0; i < kClients; ++i)
        {
            auto client = std::make_unique<netkit::Peer>();
            client->Startup(1, 0);
            client->Connect("127.0.0.1", port, "", 0);
            bool setUp = false;
            while (!setUp)
            {
                server.NetworkUpdate();
                while (std::unique_ptr<netkit::Packet> packet = client->Receive())
                {
                    if (packet->data[0] == netkit::kConnectionAccepted)
                    {
                        netkit::BitStream request;
                        WriteSetupRequest(request);
                        // The accepting packet carries the server's address, so the request goes
                        // back to where it came from.
                        client->Send(request.GetData(), request.GetNumberOfBytesUsed(), netkit::kReliableOrdered, 0,
                                     packet->systemAddress);
                    }
                    setUp = setUp || packet->data[0] == ID_CLIENT_SETUP;
                }
            }
            clients.push_back(std::move(client));
        }
        std::vector<GameObject*> boats;
        // Kept beside the objects so that the rounds can move each one without looking up its
        // component.
        std::vector<Transform*> transforms;
        for (int i = 0; i < kViews; ++i)
        {
            GameObject* boat = NewGameObject("boat");
            Transform* transform = AddNewComponent<Transform>(*boat);
            NetworkView* view = AddNewComponent<NetworkView>(*boat);
            view->SetObserved(transform);
            view->AwakeAfterLoad(kAwakeDefault);
            boat->Activate();
            // The server hands out the identifier, so the view is its own to send.
            view->SetViewID(server.AllocateViewID());
            boats.push_back(boat);
            transforms.push_back(transform);
        }

        std::vector<double> times;
        // What the clients got after the initial states, over every round.
        Round total {};
        // Runs 31 passes, 0 to 30; pass 0 is not counted, which leaves kRounds timings.
        for (int round = 0; round <= kRounds; ++round)
        {
            // Each boat moves along x: one changed value of ten per state.
            for (size_t i = 0; i < transforms.size(); ++i)
                transforms[i]->SetLocalPosition(Vector3f(float(round) + float(i), 0, 0));
            // The moves are made before the clock starts, so only the server's pump is timed.
            const Clock::time_point start = Clock::now();
            server.NetworkUpdate();
            const double milliseconds = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            // Gives the packets time to cross the loopback and keeps the rounds at their interval.
            std::this_thread::sleep_for(kRoundInterval);
            // Untimed, and nothing has moved since the timed call.
            server.NetworkUpdate();
            // Every client is drained in pass 0 too, so that the initial states do not spill into
            // the counted rounds. After it, packets that begin with kTimestamp add to the bytes,
            // and the first client's first 1,000 of them supply the sizes.
            for (size_t c = 0; c < clients.size(); ++c)
                while (std::unique_ptr<netkit::Packet> packet = clients[c]->Receive())
                    if (packet->data[0] == netkit::kTimestamp && round > 0)
                    {
                        total.bytes += packet->data.size();
                        if (c == 0 && total.sizes.size() < size_t(kViews))
                            total.sizes.push_back(packet->data.size());
                    }
            // The server takes the clients' acknowledgements before the next timed round, as the
            // plain run's does.
            server.NetworkUpdate();
            // The first round sends the initial states.
            if (round > 0)
                times.push_back(milliseconds);
        }
        total.milliseconds = Median(times);
        // An integer average over the 30 counted rounds; a remainder is dropped.
        total.bytes /= size_t(kRounds);
        for (GameObject* boat : boats)
            DestroyGameObject(boat);
        for (auto& client : clients)
            client->Shutdown(0);
        server.Disconnect(0, true);
        // Cleared before the server goes, so the context is not left pointing at a destroyed
        // object.
        SetManagerInContext(ManagerContext::kNetworkManager, nullptr);
        Object::DestroyAndUnregister(&server);
        return total;
    }

    // Sends a packet of each given size to every client, round by round, and returns the median
    // time in milliseconds. The list must not be empty, since its largest element is read; main
    // checks that first.
    double PlainENetRun(const std::vector<size_t>& sizes)
    {
        enet_initialize();
        ENetAddress any { ENET_HOST_ANY, 0 };
        ENetHost* serverHost = enet_host_create(&any, kClients, 2, 0, 0);
        ENetAddress address {};
        enet_address_set_host(&address, "127.0.0.1");
        address.port = serverHost->address.port;
        std::vector<ENetHost*> clients;
        std::vector<ENetPeer*> peers;
        ENetEvent event;
        for (int i = 0; i < kClients; ++i)
        {
            ENetHost* client = enet_host_create(nullptr, 1, 2, 0, 0);
            enet_host_connect(client, &address, 2, 0);
            bool connected = false;
            while (!connected)
            {
                enet_host_service(client, &event, 0);
                // The connection is awaited on the server's side, because its event carries the
                // peer that the rounds send to.
                if (enet_host_service(serverHost, &event, 1) > 0 && event.type == ENET_EVENT_TYPE_CONNECT)
                {
                    peers.push_back(event.peer);
                    connected = true;
                }
            }
            clients.push_back(client);
        }
        // One buffer as long as the largest packet serves all sizes, each packet copying a prefix.
        // The content has no meaning; only the lengths matter.
        std::vector<uint8_t> bytes(*std::max_element(sizes.begin(), sizes.end()), 0x5A);
        std::vector<double> times;
        for (int round = 0; round < kRounds; ++round)
        {
            // The timed part covers creating and queueing the packets, 1,000 sizes by 8 peers when
            // every state arrived, and the flush that puts them on the wire.
            const Clock::time_point start = Clock::now();
            for (size_t size : sizes)
                for (ENetPeer* peer : peers)
                    enet_peer_send(peer, 1, enet_packet_create(bytes.data(), size, ENET_PACKET_FLAG_RELIABLE));
            enet_host_flush(serverHost);
            times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
            std::this_thread::sleep_for(kRoundInterval);
            // Servicing the clients receives the packets and sends their acknowledgements back.
            for (ENetHost* client : clients)
                while (enet_host_service(client, &event, 0) > 0)
                    if (event.type == ENET_EVENT_TYPE_RECEIVE)
                        enet_packet_destroy(event.packet);
            // Takes in those acknowledgements, so that handling them does not fall into the next
            // timed round.
            while (enet_host_service(serverHost, &event, 0) > 0)
                ;
        }
        for (ENetHost* client : clients)
            enet_host_destroy(client);
        enet_host_destroy(serverHost);
        enet_deinitialize();
        return Median(times);
    }
}

int main()
{
    // The engine goes first because the plain run repeats its packet sizes.
    const Round engine = EngineRun();
    if (engine.sizes.empty())
    {
        std::printf("no state arrived\n");
        return 1;
    }
    const double plain = PlainENetRun(engine.sizes);
    std::printf("%d transform views to %d clients, median send round of %d\n", kViews, kClients, kRounds);
    // The packet count is the first client's times 8, so 1,000 sizes print as 8,000 packets. The
    // bytes per state are those of the first packet, not an average.
    std::printf("engine:     %.2f ms per round, %zu packets and %zu bytes per round on average (%zu bytes per state)\n",
                engine.milliseconds, engine.sizes.size() * kClients, engine.bytes, engine.sizes.front());
    std::printf("plain ENet: %.2f ms per round for the same packets\n", plain);
    // Above 1 means the engine needs more time per round than plain ENet.
    std::printf("engine over plain ENet: %.2fx\n", engine.milliseconds / plain);
    return 0;
}
