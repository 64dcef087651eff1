// Arbitrary bytes on any channel from a system at each step of its link with a peer: connected by
// the transport only, through the handshake, refused and winding down, or answering our own attempt
// before its challenge. The peer takes each packet and its link goes away again, over the loopback.
#include "Platform/NetKit/Handshake.h"
#include "Platform/NetKit/NetKit.h"
#include <enet/enet.h>
#include <arpa/inet.h>
#include <cstdint>
#include <cstdlib>
#include <vector>

using namespace netkit;

namespace
{
    enum LinkStep
    {
        kTransportOnly,
        kThroughHandshake,
        kRefused,
        kBeforeChallenge,
        kLinkSteps
    };

    struct Wire
    {
        Peer server, full, client;
        ENetHost* remote = nullptr; // connects to the peers
        ENetHost* listener = nullptr; // the client peer connects to it
        uint16_t listenerPort = 0;

        Wire()
        {
            enet_initialize();
            if (!server.Startup(4, 0) || !full.Startup(4, 0) || !client.Startup(4, 0))
                std::abort();
            server.SetMaximumIncomingConnections(4);
            full.SetMaximumIncomingConnections(0);
            ENetAddress any { htonl(INADDR_LOOPBACK), 0 };
            remote = enet_host_create(nullptr, 1, kOrderingChannels + 1, 0, 0);
            listener = enet_host_create(&any, 1, kOrderingChannels + 1, 0, 0);
            ENetAddress bound {};
            if (!remote || !listener || enet_socket_get_address(listener->socket, &bound) != 0)
                std::abort();
            listenerPort = bound.port;
        }

        void PumpPeers()
        {
            for (Peer* peer : { &server, &full, &client })
                while (std::unique_ptr<Packet> packet = peer->Receive())
                {
                }
        }

        // Services a plain host once; the event's payload, if any, is handed back.
        static ENetEventType Service(ENetHost* host, ENetPeer** from, std::vector<uint8_t>* bytes)
        {
            ENetEvent event;
            if (enet_host_service(host, &event, 0) <= 0)
                return ENET_EVENT_TYPE_NONE;
            if (from)
                *from = event.peer;
            if (event.type == ENET_EVENT_TYPE_RECEIVE)
            {
                if (bytes)
                    bytes->assign(event.packet->data, event.packet->data + event.packet->dataLength);
                enet_packet_destroy(event.packet);
            }
            return event.type;
        }

        static void Send(ENetPeer* peer, int channel, const uint8_t* data, size_t size)
        {
            ENetPacket* packet = enet_packet_create(data, size, ENET_PACKET_FLAG_RELIABLE);
            if (enet_peer_send(peer, static_cast<enet_uint8>(channel), packet) != 0)
                enet_packet_destroy(packet);
        }

        // A plain connection from `remote` to the peer at the port, up once the transport is.
        ENetPeer* ConnectRemote(Peer& to)
        {
            ENetAddress address { htonl(INADDR_LOOPBACK), to.GetInternalID().port };
            ENetPeer* peer = enet_host_connect(remote, &address, kOrderingChannels + 1, 0);
            for (int i = 0; peer && i < 100000 && peer->state != ENET_PEER_STATE_CONNECTED; ++i)
            {
                PumpPeers();
                Service(remote, nullptr, nullptr);
            }
            return peer && peer->state == ENET_PEER_STATE_CONNECTED ? peer : nullptr;
        }

        // Runs the connecting side of the handshake without a password.
        bool Prove(ENetPeer* peer)
        {
            for (int i = 0; i < 100000; ++i)
            {
                PumpPeers();
                std::vector<uint8_t> bytes;
                if (Service(remote, nullptr, &bytes) != ENET_EVENT_TYPE_RECEIVE)
                    continue;
                std::optional<HandshakeMessage> message = ParseHandshake(bytes.data(), bytes.size());
                if (message && message->kind == kHandshakeChallenge)
                {
                    std::vector<uint8_t> proof =
                        WriteHandshake(HandshakeMessage { kHandshakeProof, 42, HandshakeProof(message->bytes, "") });
                    Send(peer, 0, proof.data(), proof.size());
                }
                if (message && message->kind == kHandshakeAccept)
                    return true;
            }
            return false;
        }

        // Services both ends until the peer has acknowledged everything sent to it.
        void Deliver(ENetHost* host, ENetPeer* peer)
        {
            enet_host_flush(host);
            for (int i = 0; i < 100000 && peer->state == ENET_PEER_STATE_CONNECTED &&
                            !(enet_list_empty(&peer->sentReliableCommands) && enet_list_empty(&peer->outgoingCommands));
                 ++i)
            {
                PumpPeers();
                Service(host, nullptr, nullptr);
            }
            PumpPeers();
        }

        // Closes the plain side and services both ends until the link is gone.
        void Close(ENetHost* host, ENetPeer* peer)
        {
            if (peer->state != ENET_PEER_STATE_DISCONNECTED)
                enet_peer_disconnect(peer, 0);
            for (int i = 0; i < 100000 && peer->state != ENET_PEER_STATE_DISCONNECTED; ++i)
            {
                PumpPeers();
                Service(host, nullptr, nullptr);
            }
            if (peer->state != ENET_PEER_STATE_DISCONNECTED)
                enet_peer_reset(peer);
            PumpPeers();
        }

        void SendFrom(ENetHost* host, ENetPeer* peer, int channel, const uint8_t* data, size_t size)
        {
            Send(peer, channel, data, size);
            Deliver(host, peer);
            Close(host, peer);
        }

        void Run(LinkStep step, int channel, const uint8_t* data, size_t size)
        {
            if (step == kBeforeChallenge)
            {
                if (!client.Connect("127.0.0.1", listenerPort, nullptr, 0))
                    std::abort();
                for (int i = 0; i < 100000; ++i)
                {
                    PumpPeers();
                    ENetPeer* from = nullptr;
                    if (Service(listener, &from, nullptr) == ENET_EVENT_TYPE_CONNECT)
                    {
                        SendFrom(listener, from, channel, data, size);
                        return;
                    }
                }
                return;
            }
            ENetPeer* peer = ConnectRemote(step == kRefused ? full : server);
            if (!peer)
                return;
            if (step == kThroughHandshake && !Prove(peer))
            {
                Close(remote, peer);
                return;
            }
            SendFrom(remote, peer, channel, data, size);
        }
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Wire wire;
    if (size < 2)
        return 0;
    wire.Run(static_cast<LinkStep>(data[0] % kLinkSteps), data[1] % (kOrderingChannels + 1), data + 2, size - 2);
    return 0;
}
