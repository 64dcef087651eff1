// 100,000 calls (an int and a Vector3) from a client to a server over 127.0.0.1, in bursts of 100:
// through the engine (a kit peer sends the calls a client's view would, the server's network
// manager routes each to its view and reads its arguments), against plain ENet hosts sending the
// same bytes reliably, flushed once a burst and flushed per message. Prints calls per second and the
// p50 and p99 latency of each, and the ratios.
#include "Platform/NetKit/BitStream.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Network/BitstreamPacker.h"
#include "Runtime/Network/NetworkLog.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkMessages.h"
#include "Runtime/Network/NetworkScriptBridge.h"
#include "Runtime/Network/RPCArguments.h"
#include "Runtime/TestSupport/ObjectModel/ObjectModelStartup.h"
#include <algorithm>
#include <arpa/inet.h>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <enet/enet.h>
#include <vector>

namespace
{
    constexpr int kCalls = 100'000;
    // Must divide kCalls, because the send loops check the total only between bursts: 100,000 /
    // 100 gives 1,000 full bursts, and a remainder would index past s_Sent.
    constexpr int kBurst = 100;
    // An array rather than a pointer, so that sizeof gives its length with the terminator.
    const char kName[] = "Move";

    using Clock = std::chrono::steady_clock;

    struct Result
    {
        double callsPerSecond;
        double p50Microseconds;
        double p99Microseconds;
    };

    // Send times by call index. The index travels in the message, which lets the receiving side
    // find the time its call left.
    std::vector<Clock::time_point> s_Sent(kCalls);
    std::vector<double> s_Latency;
    // The send loops wait on this count, so it must be back at 0 when a run starts; Summarise sees
    // to that.
    int s_Received = 0;

    // Runs on arrival, for the engine and the plain hosts alike. An index out of range adds no
    // latency but still counts as received, so the waiting loop can end.
    void Record(int32_t index)
    {
        if (index >= 0 && index < kCalls)
            s_Latency.push_back(
                std::chrono::duration<double, std::micro>(Clock::now() - s_Sent[size_t(index)]).count());
        ++s_Received;
    }

    // Needs at least one recorded latency. The clock is read before the sort, which therefore
    // stays out of the rate. With 100,000 samples the p50 is the sorted element 50,000 and the p99
    // element 99,000; 100,000 calls in 2 seconds give 50,000 calls per second.
    Result Summarise(Clock::time_point start)
    {
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        std::sort(s_Latency.begin(), s_Latency.end());
        Result result { double(kCalls) / seconds, s_Latency[s_Latency.size() / 2],
                        s_Latency[s_Latency.size() * 99 / 100] };
        s_Latency.clear();
        s_Received = 0;
        return result;
    }

    // The server's side of a script call: the arguments read as a script's would be.
    void InvokeCall(int, const std::string&, netkit::BitStream& stream, const NetworkMessageInfo&, int)
    {
        // True puts the packer in reading mode; CallPayload passes false to write.
        BitstreamPacker packer(stream, true);
        RPCArgument index, position;
        // The arguments are read in the order CallPayload wrote them, and a call is recorded only
        // when both arrive.
        if (ReadRPCArgument(packer, RPCParameterType::kInt, index) &&
            ReadRPCArgument(packer, RPCParameterType::kVector3, position))
            Record(std::get<int32_t>(index));
    }

    // Leaves the call in payload, which the engine run sends, and also returns a copy of the
    // bytes, of which the plain run needs just the size. The stream is reset first, so one can
    // serve every call.
    std::vector<uint8_t> CallPayload(NetworkViewID view, int32_t index, netkit::BitStream& payload)
    {
        payload.Reset();
        view.Write(payload);
        const uint8_t mode = 0;
        // Three zero bits stand between the view identifier and the arguments.
        payload.WriteBits(&mode, 3, true);
        BitstreamPacker packer(payload, false);
        WriteRPCArgument(packer, index);
        WriteRPCArgument(packer, Vector3f(float(index), 2.0F, 3.0F));
        return std::vector<uint8_t>(payload.GetData(), payload.GetData() + payload.GetNumberOfBytesUsed());
    }

    // Runs server and client on one thread, so nothing moves unless the loops pump both. It sets
    // up a server with one view, connects a bare peer, sends the bursts and tears everything down
    // again.
    Result EngineRun()
    {
        StartObjectModelOnce();
        SetNetworkLogLevel(-1);
        // Of the callbacks, InvokeCall alone does any work; the others are stubs that report
        // nothing handled.
        SetNetworkScriptBridge(NetworkScriptBridge {
            [](int, const std::string&, netkit::BitStream&, void*, int) { return false; }, &InvokeCall,
            [](Ziruz::Component&, BitstreamPacker&, const NetworkMessageInfo&) { return false; },
            [](int, const NetworkMessageInfo&) {}, [](int) {} });
        NetworkView::RegisterRPCName(kName);
        NetworkManager& server = *ProduceTyped<NetworkManager>();
        SetManagerInContext(ManagerContext::kNetworkManager, &server);
        // Port 0 lets the system choose a free port, which is read back with GetLocalPort below.
        server.InitializeServer(4, 0);
        GameObject* boat = NewGameObject("boat");
        Transform* transform = AddNewComponent<Transform>(*boat);
        NetworkView* view = AddNewComponent<NetworkView>(*boat);
        view->SetObserved(transform);
        view->SetStateSynchronization(NetworkView::kNoStateSynch);
        view->AwakeAfterLoad(kAwakeDefault);
        boat->Activate();
        // The identifier comes from the server, and every call payload names this view by it.
        view->SetViewID(server.AllocateViewID());

        netkit::Peer client;
        client.Startup(1, 0);
        const netkit::SystemAddress serverAddress { htonl(0x7F000001), uint16_t(server.GetLocalPort()) };
        client.Connect("127.0.0.1", serverAddress.port, "", 0);
        bool setUp = false, requested = false;
        // The handshake takes several passes: the client hears that it is connected, asks for
        // setup once, and is ready when ID_CLIENT_SETUP arrives. Calls are sent only after that.
        while (!setUp)
        {
            server.NetworkUpdate();
            while (std::unique_ptr<netkit::Packet> packet = client.Receive())
            {
                if (packet->data[0] == netkit::kConnectionAccepted && !requested)
                {
                    netkit::BitStream request;
                    WriteSetupRequest(request);
                    client.Send(request.GetData(), request.GetNumberOfBytesUsed(), netkit::kReliableOrdered, 0,
                                serverAddress);
                    requested = true;
                }
                setUp = setUp || packet->data[0] == ID_CLIENT_SETUP;
            }
        }

        netkit::BitStream payload;
        // Starts after the handshake, so connecting does not count towards the rate.
        const Clock::time_point start = Clock::now();
        for (int sent = 0; sent < kCalls;)
        {
            for (int i = 0; i < kBurst; ++i, ++sent)
            {
                // Packed before the time is taken: packing costs rate but is not part of a call's
                // latency.
                CallPayload(view->GetViewID(), sent, payload);
                s_Sent[size_t(sent)] = Clock::now();
                client.Call(kName, payload, netkit::kReliableOrdered, 0, serverAddress, netkit::Peer::GetTime());
            }
            // The next burst waits until this one has fully arrived, so at most 100 calls are
            // under way and a latency includes the wait behind earlier calls of the same burst.
            while (s_Received < sent)
            {
                server.NetworkUpdate();
                while (client.Receive())
                    ;
            }
        }
        // Taken before the teardown, which would otherwise lengthen the run.
        const Result result = Summarise(start);
        client.Shutdown(0);
        server.Disconnect(0, true);
        DestroyGameObject(boat);
        // The context holds a plain pointer to the server, so it is cleared before the server is
        // destroyed.
        SetManagerInContext(ManagerContext::kNetworkManager, nullptr);
        Object::DestroyAndUnregister(&server);
        return result;
    }

    // The same bytes as the engine's call messages, sent reliably on one channel of plain ENet hosts,
    // flushed once a burst as a frame would, or after every message as the kit does.
    Result PlainENetRun(bool flushEach)
    {
        enet_initialize();
        ENetAddress any { ENET_HOST_ANY, 0 };
        // Room for 4 peers and 2 channels; the two zeros leave the bandwidth unlimited.
        ENetHost* serverHost = enet_host_create(&any, 4, 2, 0, 0);
        ENetHost* clientHost = enet_host_create(nullptr, 1, 2, 0, 0);
        ENetAddress serverAddress {};
        enet_address_set_host(&serverAddress, "127.0.0.1");
        serverAddress.port = serverHost->address.port;
        ENetPeer* toServer = enet_host_connect(clientHost, &serverAddress, 2, 0);
        ENetEvent event;
        bool connected = false;
        while (!connected)
        {
            enet_host_service(serverHost, &event, 0);
            // The client waits up to 1 ms per pass, which keeps the loop from spinning. The event
            // is looked at only when the service call returned one.
            connected = enet_host_service(clientHost, &event, 1) > 0 && event.type == ENET_EVENT_TYPE_CONNECT;
        }
        // The bytes of one engine call message: identifier, flags, timestamp, name, bit count and payload.
        netkit::BitStream payload;
        const std::vector<uint8_t> sample = CallPayload(NetworkViewID::Allocated(1), 0, payload);
        // The fixed part comes to 2 + 8 + 1 + 4 + 4 = 19 bytes, the name counted without its
        // terminator; the packed payload is added to that.
        const size_t messageBytes = 2 + 8 + 1 + sizeof(kName) - 1 + 4 + sample.size();

        const Clock::time_point start = Clock::now();
        for (int sent = 0; sent < kCalls;)
        {
            for (int i = 0; i < kBurst; ++i, ++sent)
            {
                std::vector<uint8_t> bytes(messageBytes, 0);
                // Only the index at the front means anything; the remaining zeros bring the
                // message to the engine's size. Both ends share a process, so byte order does not
                // matter.
                std::memcpy(bytes.data(), &sent, sizeof(sent));
                s_Sent[size_t(sent)] = Clock::now();
                // ENet copies the bytes into the packet, so the local vector may go at the end of
                // the pass.
                enet_peer_send(toServer, 1, enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE));
                // A flush per message gives up ENet's packing of several queued messages into one
                // datagram.
                if (flushEach)
                    enet_host_flush(clientHost);
            }
            enet_host_flush(clientHost);
            while (s_Received < sent)
            {
                while (enet_host_service(serverHost, &event, 0) > 0)
                    if (event.type == ENET_EVENT_TYPE_RECEIVE)
                    {
                        int32_t index = 0;
                        std::memcpy(&index, event.packet->data, sizeof(index));
                        Record(index);
                        // A received packet belongs to the receiver, which must free it.
                        enet_packet_destroy(event.packet);
                    }
                // Servicing the client takes in the server's acknowledgements, without which it
                // would keep and resend its reliable packets.
                enet_host_service(clientHost, &event, 0);
            }
        }
        const Result result = Summarise(start);
        enet_peer_reset(toServer);
        enet_host_destroy(clientHost);
        enet_host_destroy(serverHost);
        enet_deinitialize();
        return result;
    }
}

int main()
{
    // The runs share the static send times and latencies, so they must follow one another.
    const Result plain = PlainENetRun(false);
    const Result plainEach = PlainENetRun(true);
    const Result engine = EngineRun();
    std::printf("%d calls of an int and a Vector3, client to server over 127.0.0.1, bursts of %d\n", kCalls, kBurst);
    std::printf("plain ENet: %.0f calls/s, p50 %.1f us, p99 %.1f us\n", plain.callsPerSecond, plain.p50Microseconds,
                plain.p99Microseconds);
    std::printf("plain ENet flushed per message: %.0f calls/s, p50 %.1f us, p99 %.1f us\n", plainEach.callsPerSecond,
                plainEach.p50Microseconds, plainEach.p99Microseconds);
    std::printf("engine:     %.0f calls/s, p50 %.1f us, p99 %.1f us\n", engine.callsPerSecond, engine.p50Microseconds,
                engine.p99Microseconds);
    // A ratio of rates but a difference of latencies: 50,000 against 100,000 calls per second
    // prints 0.50x, and a positive p50 means the engine is slower.
    std::printf("engine over plain ENet: %.2fx the rate, p50 %+.1f us\n", engine.callsPerSecond / plain.callsPerSecond,
                engine.p50Microseconds - plain.p50Microseconds);
    std::printf("engine over plain ENet flushed per message: %.2fx the rate, p50 %+.1f us\n",
                engine.callsPerSecond / plainEach.callsPerSecond, engine.p50Microseconds - plainEach.p50Microseconds);
    return 0;
}
