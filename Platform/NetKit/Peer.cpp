/*
 * Runs one UDP socket as a peer on top of ENet, adding a password and key handshake, optional
 * sealing, clock matching, pings and plug-in datagrams. Receive drives it: Service turns ENet
 * events into changes of the per-connection links and into packets on the ready queue, which
 * plug-ins see before the caller does. A link carries engine data only once its handshake has
 * established it, in both directions. Datagrams outside ENet's protocol are caught by an intercept
 * during servicing. Startup must succeed before anything can be sent, and Shutdown drops the
 * queues and links but keeps settings, calls and plug-ins.
 */
#include "Platform/NetKit/BitStream.h"
#include "Platform/NetKit/CallMessage.h"
#include "Platform/NetKit/Handshake.h"
#include "Platform/NetKit/NetKit.h"
#include "Platform/NetKit/SecureChannel.h"
#include <enet/enet.h>
#include <openssl/rand.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/random.h>
#include <sys/socket.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>
#include <optional>

namespace netkit
{
    namespace
    {
        constexpr unsigned kDefaultTimeout = 10000;
        // Ordering channel n travels on ENet channel n + 1, which leaves channel 0 free for
        // handshake and time messages.
        constexpr size_t kHandshakeChannel = 0;
        constexpr uint64_t kClockSyncInterval = 1000;

        // Decides what a link may take: OnReceive passes handshake messages in the first two
        // stages, and engine data and time messages in kEstablished alone. Messages that arrive in
        // kEnding are ignored.
        enum class Stage
        {
            kAwaitingChallenge, // we connect: the transport is up, the challenge not yet here
            kAwaitingProof, // they connect: our challenge is out
            kEstablished,
            kEnding, // refused, or closed by us: the transport winds down, nothing more is reported
        };

        // What the kit knows of one ENet connection, from the connection attempt or ENet's connect
        // event until it is erased. It is copied in OnDisconnect, which the shared pointers make
        // possible.
        struct Link
        {
            Link(Stage stage, bool outgoing) : stage(stage), outgoing(outgoing) {}
            Stage stage;
            bool outgoing;
            // The index stays 0xFFFF until the remote's GUID has been read; OnHandshake uses this
            // to tell whether an outgoing link has already had its challenge.
            KitGUID remote;
            Nonce nonce {};
            std::string password; // outgoing: the one to prove
            // In this peer's clock. Zero means no deadline, and ExpireHandshakes passes over such
            // a link.
            uint64_t handshakeDeadline = 0;
            bool reportClose = false; // we closed it: tell our side once the transport is gone
            // The remote's clock minus ours, from the latest time reply; none before the first.
            std::optional<int64_t> clockOffset;
            // Zero is already due, so an accepted link asks for the time at the first SyncClocks
            // after it is established.
            uint64_t nextClockSync = 0;
            // On a secure peer: this side's key pair during the handshake, then the sealed link.
            std::shared_ptr<KeyPair> keyPair;
            std::shared_ptr<SecureLink> secure;
        };

        // No byte swapping is needed: ENet too keeps the address in network order and the port in
        // host order.
        SystemAddress FromENet(const ENetAddress& address) { return SystemAddress { address.host, address.port }; }

        // An identifier, not a secret: drawn from the kernel, so that the player's peer, made at start
        // and mostly never connected, does not start the crypto library's generator.
        uint64_t RandomGUID()
        {
            uint64_t value = 0;
            // A failed or short read puts the value back to 0 and draws again. Zero itself is
            // drawn again as well, because it is the value of a KitGUID that names nobody.
            while (value == 0)
                if (getrandom(&value, sizeof value, 0) != static_cast<ssize_t>(sizeof value))
                    value = 0;
            return value;
        }

        // Unconnected pings travel as bare datagrams beside the transport's: the magic, the kind, a
        // flag (answer only while accepting connections), a token and the sender's time.
        constexpr uint8_t kPingMagic[4] = { 0xFF, 'N', 'K', 'P' };
        constexpr uint8_t kPingKind = 1;
        constexpr uint8_t kPongKind = 2;
        // Magic, kind, flag, token and time make 22 bytes, which puts the kind at offset 4, the
        // flag at 5, the token at 6 and the time at 14. Ping and OnPingDatagram both rely on these
        // offsets.
        constexpr size_t kPingLength = 4 + 1 + 1 + 8 + 8;
        // Also the limit for plug-in datagrams waiting in one service; those beyond it are
        // dropped.
        constexpr size_t kMaximumPendingPings = 64;
        constexpr uint64_t kPingLifetime = 10000;

        constexpr uint8_t kDatagramMagic[4] = { 0xFF, 'N', 'K', 'D' };

        // A copy of a plug-in datagram with its marker cut off, since ENet reuses its receive
        // buffer for the next datagram.
        struct ReceivedDatagram
        {
            SystemAddress from;
            std::vector<uint8_t> bytes;
        };

        // A ping still waiting for its answer. A pong has to match address, token and time, and
        // the entry is removed by the first that does.
        struct PendingPing
        {
            SystemAddress address;
            uint64_t token;
            uint64_t sentTime;
        };

        void InitializeENet()
        {
            static std::once_flag once;
            // ENet's start-up is process-wide, while peers may be constructed several times and on
            // different threads, so it runs once for them together.
            std::call_once(once, [] { enet_initialize(); });
        }
    }

    std::string SystemAddress::ToString(bool withPort) const
    {
        in_addr in {};
        in.s_addr = binaryAddress;
        char text[INET_ADDRSTRLEN] = {};
        inet_ntop(AF_INET, &in, text, sizeof text);
        if (!withPort)
            return text;
        return std::string(text) + ":" + std::to_string(port);
    }

    std::string KitGUID::ToString() const { return std::to_string(g); }

    // Everything behind the public class. A null host means inactive; the links' keys point into
    // the host's peer array, so they must not outlive it.
    struct Peer::State
    {
        ENetHost* host = nullptr;
        KitGUID guid { RandomGUID(), 0xFFFF };
        // Zero until set, so a new peer refuses incoming connections until
        // SetMaximumIncomingConnections raises it.
        int maxIncoming = 0;
        bool secureConnections = false;
        std::string password;
        unsigned timeout = kDefaultTimeout;
        bool holdingSends = false;
        // Map nodes do not move, so a Link reference stays valid while other links come and go,
        // but not after its own is erased.
        std::map<ENetPeer*, Link> links;
        // Messages in arrival order, none of them empty: Receive reads the first byte without
        // checking.
        std::deque<std::unique_ptr<Packet>> ready;
        // Oldest first, because Ping appends with the current time; expiry and the size limit
        // therefore work from the front.
        std::deque<PendingPing> pings;
        // The transparent comparison lets a call be looked up by its name's view without building
        // a std::string.
        std::map<std::string, CallHandler, std::less<>> calls;
        // Not owned: a plug-in must stay alive until it is detached or the peer is gone.
        std::vector<PlugIn*> plugins;
        std::deque<ReceivedDatagram> datagrams;
        SystemAddress external;
        Peer* owner = nullptr;

        bool TakenByPlugin(uint8_t id) const
        {
            return std::any_of(plugins.begin(), plugins.end(),
                               [id](PlugIn* plugin) { return plugin->TakesMessage(id); });
        }

        // The peer whose host is being serviced on this thread, for the datagram intercept.
        static thread_local State* t_Servicing;

        // ENet runs this on a received datagram before its own parsing: 1 means it is dealt with,
        // 0 leaves it to ENet. The callback carries no user pointer, so the state comes from
        // t_Servicing, which Service sets around its loop. During Shutdown's own servicing that is
        // null, and every datagram goes on to ENet.
        static int Intercept(ENetHost* host, ENetEvent*)
        {
            State* state = t_Servicing;
            const uint8_t* data = host->receivedData;
            const size_t length = host->receivedDataLength;
            if (state && state->host == host && length >= sizeof kDatagramMagic &&
                length <= sizeof kDatagramMagic + kMaxDatagramLength &&
                std::memcmp(data, kDatagramMagic, sizeof kDatagramMagic) == 0)
            {
                // Plug-ins hear of it once the transport is done with this service.
                if (state->datagrams.size() < kMaximumPendingPings)
                    state->datagrams.push_back(ReceivedDatagram { FromENet(host->receivedAddress),
                                                                  { data + sizeof kDatagramMagic, data + length } });
                return 1;
            }
            if (!state || state->host != host || host->receivedDataLength != kPingLength ||
                std::memcmp(data, kPingMagic, sizeof kPingMagic) != 0)
                return 0;
            state->OnPingDatagram(FromENet(host->receivedAddress), data);
            return 1;
        }

        // Answers a ping straight away or matches a pong to one of ours. The caller has already
        // checked length and magic, so the fixed offsets stay within the data.
        void OnPingDatagram(SystemAddress from, const uint8_t* data)
        {
            uint64_t token = ReadU64(data + 6);
            uint64_t time = ReadU64(data + 14);
            if (data[4] == kPingKind)
            {
                // A flagged ping gets no answer when a new connection would be refused. With
                // maxIncoming 2 and two incoming links the test is 2 >= 2 and the ping is ignored;
                // with maxIncoming 0 this holds from the start.
                if (data[5] && IncomingCount() >= maxIncoming)
                    return;
                uint8_t pong[kPingLength];
                // Token and time go back unchanged, since the pinging side compares both with what
                // it sent.
                std::memcpy(pong, data, kPingLength);
                pong[4] = kPongKind;
                pong[5] = 0;
                ENetAddress to { from.binaryAddress, from.port };
                ENetBuffer buffer { pong, sizeof pong };
                enet_socket_send(host->socket, &to, &buffer, 1);
                return;
            }
            if (data[4] != kPongKind)
                return;
            // Only the answer to a ping of ours, from where it went, counts.
            for (auto it = pings.begin(); it != pings.end(); ++it)
                if (it->address == from && it->token == token && it->sentTime == time)
                {
                    // Erased before reporting, so a repeated pong finds no entry and is dropped.
                    // The iterator is invalid from here on, hence the return below.
                    pings.erase(it);
                    auto packet = std::make_unique<Packet>();
                    packet->systemAddress = from;
                    // No connection is involved, so no GUID is known: the value stays 0 and the
                    // index 0xFFFF.
                    packet->guid = KitGUID {};
                    packet->data.resize(9);
                    packet->data[0] = kPong;
                    WriteU64(packet->data.data() + 1, time);
                    ready.push_back(std::move(packet));
                    return;
                }
        }

        // Queues a one-byte message of the kit's own. It reaches the caller through Receive in
        // order with the data, so a new connection is announced before its first message.
        void Report(uint8_t id, SystemAddress address, KitGUID remote)
        {
            auto packet = std::make_unique<Packet>();
            packet->systemAddress = address;
            packet->guid = remote;
            packet->data.push_back(id);
            ready.push_back(std::move(packet));
        }

        // A linear search by address. With establishedOnly false it also finds links in handshake
        // or winding down, which Connect needs to avoid a second link to the same address.
        ENetPeer* FindPeer(SystemAddress address, bool establishedOnly) const
        {
            for (const auto& [peer, link] : links)
                if (FromENet(peer->address) == address && (!establishedOnly || link.stage == Stage::kEstablished))
                    return peer;
            return nullptr;
        }

        int IncomingCount() const
        {
            int count = 0;
            // Links that still owe their proof take up a place too; refused and closing ones have
            // given theirs up.
            for (const auto& [peer, link] : links)
                count += !link.outgoing && link.stage != Stage::kEnding;
            return count;
        }

        // Time messages go unsequenced: a resent one would report a round trip that never was.
        void SendHandshake(ENetPeer* peer, const HandshakeMessage& message)
        {
            std::vector<uint8_t> bytes = WriteHandshake(message);
            bool timing = message.kind == kTimeRequest || message.kind == kTimeReply;
            ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(),
                                                    timing ? ENET_PACKET_FLAG_UNSEQUENCED : ENET_PACKET_FLAG_RELIABLE);
            // ENet takes over the packet only when the send succeeds; on failure it is still ours
            // to free.
            if (enet_peer_send(peer, kHandshakeChannel, packet) != 0)
                enet_packet_destroy(packet);
        }

        // Drops the transport at once; the remote sees a disconnection it never reports as ours.
        void Drop(ENetPeer* peer)
        {
            // enet_peer_disconnect_now raises no local event, so OnDisconnect will not remove the
            // link; it has to happen here. References to the link are dead afterwards.
            links.erase(peer);
            enet_peer_disconnect_now(peer, 0);
        }

        // A handshake that went wrong: our own attempt fails, theirs ends unreported.
        void Abandon(ENetPeer* peer, const Link& link)
        {
            // The report reads the link, so it must come before Drop erases it.
            if (link.outgoing)
                Report(kConnectionAttemptFailed, FromENet(peer->address), link.remote);
            Drop(peer);
        }

        void Refuse(ENetPeer* peer, Link& link, uint8_t refusal)
        {
            SendHandshake(peer, HandshakeMessage { kHandshakeRefusal, 0, {}, refusal });
            link.stage = Stage::kEnding;
            // The later form of disconnecting waits until queued packets are out; an immediate one
            // would throw away the refusal just queued. In stage kEnding the closing is not
            // reported on our side.
            enet_peer_disconnect_later(peer, 0);
        }

        // Called when the transport is up, on both sides. A link that exists already was made by
        // Connect and just waits for the challenge; without one the remote has connected to us,
        // and we send the challenge.
        void OnConnect(ENetPeer* peer)
        {
            // Replaces the window that Connect set for the attempt. With minimum and maximum
            // equal, ENet gives up once data has gone unacknowledged for that long; the 0 keeps
            // its default limit.
            enet_peer_timeout(peer, 0, timeout, timeout);
            auto found = links.find(peer);
            if (found != links.end())
            {
                found->second.handshakeDeadline = Peer::GetTime() + timeout;
                return;
            }
            // ENet reuses its peer slots, so the same pointer can return for another remote;
            // assigning puts a fresh link in place of whatever the key held.
            Link& link = links.insert_or_assign(peer, Link(Stage::kAwaitingProof, false)).first->second;
            link.handshakeDeadline = Peer::GetTime() + timeout;
            // The new link is already counted, hence > and not >=. With maxIncoming 2, the second
            // link gives 2 > 2 and stays, the third gives 3 > 2 and is refused.
            if (IncomingCount() > maxIncoming)
            {
                Refuse(peer, link, kNoFreeIncomingConnections);
                return;
            }
            link.nonce = RandomNonce();
            HandshakeMessage challenge { kHandshakeChallenge, guid.g, link.nonce };
            if (secureConnections)
            {
                // Kept in the link, because the proof that needs the private half arrives in a
                // later message.
                link.keyPair = KeyPair::Generate();
                if (!link.keyPair)
                {
                    Drop(peer);
                    return;
                }
                challenge.publicKey = link.keyPair->Public();
            }
            SendHandshake(peer, challenge);
        }

        // Moves a link forward by the pair of its stage and the message's kind; a pair without a
        // branch here ends in Abandon. Both Abandon and Drop erase the link, so each must be the
        // last thing done with it.
        void OnHandshake(ENetPeer* peer, Link& link, const uint8_t* data, size_t length)
        {
            std::optional<HandshakeMessage> message = ParseHandshake(data, length);
            if (!message)
            {
                Abandon(peer, link);
                return;
            }
            SystemAddress address = FromENet(peer->address);
            // The slot number in the host's peer array, reported as the system index of the
            // remote's GUID.
            uint16_t index = static_cast<uint16_t>(peer - host->peers);
            if (link.stage == Stage::kAwaitingChallenge && message->kind == kHandshakeChallenge)
            {
                // A secure peer and a plain one do not connect.
                if (message->publicKey.has_value() != secureConnections)
                {
                    Abandon(peer, link);
                    return;
                }
                // Giving the remote an index below 0xFFFF also marks the challenge as received.
                // The stage stays kAwaitingChallenge until the acceptance or refusal comes.
                link.remote = KitGUID { message->guid, index };
                HandshakeMessage proof { kHandshakeProof, guid.g, {} };
                // On a plain link the proof covers the nonce alone; on a secure one this is
                // replaced by a value that also binds both public keys.
                Nonce proven = message->bytes;
                if (secureConnections)
                {
                    std::unique_ptr<KeyPair> keyPair = KeyPair::Generate();
                    std::optional<KeyPair::SessionKeys> keys =
                        keyPair ? keyPair->Agree(*message->publicKey, message->bytes, false) : std::nullopt;
                    if (!keys)
                    {
                        Abandon(peer, link);
                        return;
                    }
                    link.secure = std::make_shared<SecureLink>(*keys);
                    proof.publicKey = keyPair->Public();
                    // The accepting side's key goes first, then the connecting side's. The proof
                    // branch below passes them in the same order; otherwise the two proofs would
                    // differ even with equal passwords.
                    proven = BindKeys(message->bytes, *message->publicKey, keyPair->Public());
                }
                proof.bytes = HandshakeProof(proven, link.password);
                SendHandshake(peer, proof);
                // Not needed once the proof is made, so it does not stay in memory with the link.
                link.password.clear();
            }
            else if (link.stage == Stage::kAwaitingChallenge && message->kind == kHandshakeAccept &&
                     link.remote.systemIndex != 0xFFFF)
            {
                if (message->seenAs)
                    external = *message->seenAs;
                Establish(link);
                Report(kConnectionAccepted, address, link.remote);
            }
            else if (link.stage == Stage::kAwaitingChallenge && message->kind == kHandshakeRefusal)
            {
                // Reported before Drop, which erases the link that holds the GUID. The refusal's
                // own identifier becomes the message the caller sees.
                Report(message->refusal, address, link.remote);
                Drop(peer);
            }
            else if (link.stage == Stage::kAwaitingProof && message->kind == kHandshakeProof)
            {
                Nonce proven = link.nonce;
                if (message->publicKey.has_value() != secureConnections)
                {
                    Abandon(peer, link);
                    return;
                }
                if (secureConnections)
                {
                    std::optional<KeyPair::SessionKeys> keys =
                        link.keyPair ? link.keyPair->Agree(*message->publicKey, link.nonce, true) : std::nullopt;
                    if (!keys)
                    {
                        Abandon(peer, link);
                        return;
                    }
                    link.secure = std::make_shared<SecureLink>(*keys);
                    // Rebuilds what the connecting side proved, from the nonce and key we sent and
                    // the key it sent. If a key was changed on the way, the values differ and the
                    // proof does not match.
                    proven = BindKeys(link.nonce, link.keyPair->Public(), *message->publicKey);
                    link.keyPair.reset();
                }
                link.remote = KitGUID { message->guid, index };
                bool duplicate = false;
                // GUIDs compare by their 64-bit value, not the index, so the same remote is
                // recognised on a different slot. Links still in handshake do not count, so of two
                // parallel attempts the first to prove itself wins.
                for (const auto& [other, otherLink] : links)
                    duplicate |=
                        other != peer && otherLink.stage == Stage::kEstablished && otherLink.remote == link.remote;
                // The password is tested first: a remote that is both a duplicate and wrong about
                // the password is told kInvalidPassword.
                if (!ProofMatches(HandshakeProof(proven, password), message->bytes))
                    Refuse(peer, link, kInvalidPassword);
                else if (duplicate || message->guid == guid.g)
                    Refuse(peer, link, kAlreadyConnected);
                else
                {
                    link.stage = Stage::kEstablished;
                    HandshakeMessage accept { kHandshakeAccept };
                    accept.seenAs = address;
                    SendHandshake(peer, accept);
                    Report(kNewIncomingConnection, address, link.remote);
                }
            }
            else
                Abandon(peer, link);
        }

        // Sorts one ENet packet by channel and stage and, if it is acceptable engine data, queues
        // a copy. Service destroys the ENet packet right afterwards, so nothing may keep a pointer
        // into it.
        void OnReceive(ENetPeer* peer, const ENetEvent& event)
        {
            auto found = links.find(peer);
            if (found == links.end())
                return;
            Link& link = found->second;
            const uint8_t* data = event.packet->data;
            size_t length = event.packet->dataLength;
            if (event.channelID == kHandshakeChannel)
            {
                if (link.stage == Stage::kAwaitingChallenge || link.stage == Stage::kAwaitingProof)
                    OnHandshake(peer, link, data, length);
                else if (link.stage == Stage::kEstablished)
                    OnTimeMessage(peer, link, data, length);
                return;
            }
            // Until the handshake is through nothing else is taken.
            if (link.stage != Stage::kEstablished)
                return;
            // Declared outside the block because data points into it until the copy is made
            // further down.
            std::optional<std::vector<uint8_t>> opened;
            if (link.secure)
            {
                // The ENet channel is passed as Send passed it to Seal, that is the ordering
                // channel plus one; both sides must use the same number.
                opened = link.secure->Open(data, length, event.channelID);
                if (!opened)
                {
                    Report(kModifiedPacket, FromENet(peer->address), link.remote);
                    return;
                }
                data = opened->data();
                length = opened->size();
            }
            // An empty packet has no identifier to read.
            if (length == 0)
                return;
            // Calls have to parse as such, and other messages need an engine identifier or a
            // plug-in that takes them. A malformed call is dropped even if a plug-in would take
            // its identifier.
            bool isCall = data[0] == kCallMessage;
            if (!(isCall ? ParseCall(data, length).has_value()
                         : IsEngineMessage(data, length) || TakenByPlugin(data[0])))
                return;
            auto packet = std::make_unique<Packet>();
            packet->systemAddress = FromENet(peer->address);
            packet->guid = link.remote;
            packet->data.assign(data, data + length);
            // Offset of the sender's time in the message, or 0 for none; 0 is free for that
            // because the first byte is the identifier.
            size_t timeAt = isCall ? (data[1] & 1 ? kCallTimestampOffset : 0) : (data[0] == kTimestamp ? 1 : 0);
            // Remote time minus offset gives our time: with an offset of 50000 a stamp of 51500
            // becomes 1500. A negative offset works through unsigned wrap-around: with -300 a
            // stamp of 1200 becomes 1500. Without an offset the stamp stays as sent.
            if (timeAt && link.clockOffset)
                WriteU64(packet->data.data() + timeAt,
                         ReadU64(data + timeAt) - static_cast<uint64_t>(*link.clockOffset));
            ready.push_back(std::move(packet));
        }

        // Answers the remote's time request or takes the reply to ours. Unlike a bad handshake
        // message, one that does not parse is ignored and the connection lives on.
        void OnTimeMessage(ENetPeer* peer, Link& link, const uint8_t* data, size_t length)
        {
            std::optional<HandshakeMessage> message = ParseHandshake(data, length);
            uint64_t now = Peer::GetTime();
            if (message && message->kind == kTimeRequest)
                SendHandshake(peer, HandshakeMessage { kTimeReply, 0, {}, 0, message->askedAt, now });
            // A reply from the future answers no request of ours.
            else if (message && message->kind == kTimeReply && message->askedAt <= now)
            {
                // Asked at 1000, answered at 51020 and back at 1040 gives a half trip of 20, so
                // the remote read 51020 when our clock stood at 1020: the offset is 50000. It is
                // off by as much as the two ways differ from their mean.
                uint64_t halfTrip = (now - message->askedAt) / 2;
                link.clockOffset = static_cast<int64_t>(message->answeredAt - (message->askedAt + halfTrip));
            }
        }

        void Establish(Link& link)
        {
            link.stage = Stage::kEstablished;
            // Due at once, so that timestamps can be converted as early as possible.
            link.nextClockSync = Peer::GetTime();
        }

        void SyncClocks()
        {
            uint64_t now = Peer::GetTime();
            for (auto& [peer, link] : links)
                if (link.stage == Stage::kEstablished && now >= link.nextClockSync)
                {
                    SendHandshake(peer, HandshakeMessage { kTimeRequest, 0, {}, 0, now });
                    // Counted from now and not from the missed due time, so a long gap between
                    // Receive calls leads to one request, not a burst.
                    link.nextClockSync = now + kClockSyncInterval;
                }
        }

        // Reports the end of a link by who ended it and how far it had come. A refused link, or an
        // incoming one that never proved itself, ends without a message.
        void OnDisconnect(ENetPeer* peer, const ENetEvent& event)
        {
            auto found = links.find(peer);
            if (found == links.end())
                return;
            // Copied, because the reports below still need it after the erase.
            Link link = found->second;
            links.erase(found);
            SystemAddress address = FromENet(peer->address);
            // Tested first, since our own close moved the stage to kEnding and would otherwise go
            // unreported.
            if (link.reportClose)
                Report(kDisconnectionNotification, address, link.remote);
            else if (link.stage == Stage::kEstablished)
                Report(event.data == kNoticeWord ? kDisconnectionNotification : kConnectionLost, address, link.remote);
            else if (link.outgoing && link.stage == Stage::kAwaitingChallenge)
                Report(kConnectionAttemptFailed, address, link.remote);
        }

        void ExpireHandshakes()
        {
            uint64_t now = Peer::GetTime();
            for (auto it = links.begin(); it != links.end();)
            {
                // Taken before Drop erases the current entry and invalidates its iterator; the
                // other iterators of a map stay valid.
                auto next = std::next(it);
                Link& link = it->second;
                bool pending = link.stage == Stage::kAwaitingChallenge || link.stage == Stage::kAwaitingProof;
                if (pending && link.handshakeDeadline != 0 && now > link.handshakeDeadline)
                {
                    if (link.outgoing)
                        Report(kConnectionAttemptFailed, FromENet(it->first->address), link.remote);
                    Drop(it->first);
                }
                it = next;
            }
        }

        // One round of work without waiting: transport events, then plug-in datagrams, then
        // handshake, clock and ping deadlines. With a null host the event loop is skipped, so
        // Receive may be called on an inactive peer.
        void Service()
        {
            ENetEvent event;
            t_Servicing = this;
            while (host && enet_host_service(host, &event, 0) > 0)
            {
                switch (event.type)
                {
                case ENET_EVENT_TYPE_CONNECT: OnConnect(event.peer); break;
                case ENET_EVENT_TYPE_RECEIVE:
                    OnReceive(event.peer, event);
                    // Received packets belong to us once ENet hands them out; OnReceive has copied
                    // what it keeps.
                    enet_packet_destroy(event.packet);
                    break;
                case ENET_EVENT_TYPE_DISCONNECT: OnDisconnect(event.peer, event); break;
                case ENET_EVENT_TYPE_NONE: break;
                }
            }
            t_Servicing = nullptr;
            // A plug-in may send, or detach itself, from inside its handler.
            while (!datagrams.empty())
            {
                // Moved out of the queue first, so that a handler which shuts the peer down, and
                // so clears the queue, does not destroy the bytes it is reading.
                ReceivedDatagram datagram = std::move(datagrams.front());
                datagrams.pop_front();
                // Runs over a copy, since attaching or detaching inside a handler would invalidate
                // iterators of the real list.
                for (PlugIn* plugin : std::vector<PlugIn*>(plugins))
                    plugin->OnDatagram(*owner, datagram.from, datagram.bytes.data(), datagram.bytes.size());
            }
            ExpireHandshakes();
            SyncClocks();
            uint64_t now = Peer::GetTime();
            // A ping sent at 5000 is still valid at 15000 and goes at 15001. The first one young
            // enough ends the loop, as those behind it are younger.
            while (!pings.empty() && now - pings.front().sentTime > kPingLifetime)
                pings.pop_front();
        }
    };

    thread_local Peer::State* Peer::State::t_Servicing = nullptr;

    Peer::Peer() : m_State(std::make_unique<State>())
    {
        // The pointer stays right because a Peer can be neither copied nor moved.
        m_State->owner = this;
        InitializeENet();
    }

    Peer::~Peer() { Shutdown(0); }

    // maxConnections counts both directions together; how many of them may be incoming is limited
    // separately by maxIncoming.
    bool Peer::Startup(int maxConnections, uint16_t port)
    {
        if (m_State->host || maxConnections <= 0 || maxConnections > ENET_PROTOCOL_MAXIMUM_PEER_ID)
            return false;
        ENetAddress address { ENET_HOST_ANY, port };
        // One channel more than the ordering channels, for the handshake. The two zeros leave the
        // bandwidth unlimited in both directions.
        m_State->host = enet_host_create(&address, static_cast<size_t>(maxConnections), kOrderingChannels + 1, 0, 0);
        if (!m_State->host)
            return false;
        // Must be set before the first service, or early pings and plug-in datagrams would go to
        // ENet's parser.
        m_State->host->intercept = &State::Intercept;
        return true;
    }

    // Does nothing on an inactive peer, so calling it again, or destroying the peer after it, is
    // harmless. With 0 milliseconds the waiting loop does not run.
    void Peer::Shutdown(unsigned blockMilliseconds)
    {
        State& state = *m_State;
        if (!state.host)
            return;
        for (auto& [peer, link] : state.links)
            enet_peer_disconnect(peer, kNoticeWord);
        uint64_t end = GetTime() + blockMilliseconds;
        ENetEvent event;
        while (!state.links.empty() && GetTime() < end)
        {
            // Waits at most 1 ms at a time, so the time limit is checked often. Data that still
            // arrives is freed unread.
            int served = enet_host_service(state.host, &event, 1);
            if (served > 0 && event.type == ENET_EVENT_TYPE_DISCONNECT)
                state.links.erase(event.peer);
            else if (served > 0 && event.type == ENET_EVENT_TYPE_RECEIVE)
                enet_packet_destroy(event.packet);
        }
        for (auto& [peer, link] : state.links)
            enet_peer_disconnect_now(peer, kNoticeWord);
        enet_host_flush(state.host);
        enet_host_destroy(state.host);
        state.host = nullptr;
        // The keys pointed into the host just destroyed. The GUID, limits, password, plug-ins and
        // calls stay for another Startup.
        state.links.clear();
        state.ready.clear();
        state.pings.clear();
        state.datagrams.clear();
    }

    bool Peer::IsActive() const { return m_State->host != nullptr; }

    void Peer::SetMaximumIncomingConnections(int count) { m_State->maxIncoming = count; }

    void Peer::InitializeSecurity() { m_State->secureConnections = true; }
    void Peer::DisableSecurity() { m_State->secureConnections = false; }
    bool Peer::IsSecure() const { return m_State->secureConnections; }

    int Peer::GetMaximumIncomingConnections() const { return m_State->maxIncoming; }

    void Peer::SetIncomingPassword(const void* data, size_t length)
    {
        // A null pointer counts as the empty password, whatever length comes with it.
        m_State->password.assign(static_cast<const char*>(data), data ? length : 0);
    }

    const std::string& Peer::GetIncomingPassword() const { return m_State->password; }

    // Starts the transport's attempt and returns; the handshake goes on from OnConnect as Receive
    // is called. A true result means that an outcome will arrive as a message, not that the
    // connection exists.
    bool Peer::Connect(const std::string& host, uint16_t port, const void* password, size_t passwordLength,
                       int attempts, unsigned intervalMilliseconds)
    {
        State& state = *m_State;
        ENetAddress address { 0, port };
        bool resolved =
            enet_address_set_host_ip(&address, host.c_str()) == 0 || enet_address_set_host(&address, host.c_str()) == 0;
        if (!state.host || attempts <= 0 || !resolved)
            return false;
        // A link still in handshake or winding down counts as well. The result is reported as a
        // message, hence true.
        if (state.FindPeer(FromENet(address), false))
        {
            state.Report(kAlreadyConnected, FromENet(address), KitGUID {});
            return true;
        }
        ENetPeer* peer = enet_host_connect(state.host, &address, kOrderingChannels + 1, 0);
        if (!peer)
            return false;
        // The defaults, 12 attempts 500 ms apart, give 6000 ms. ENet paces its own resends, so the
        // two arguments matter through their product alone.
        unsigned window = static_cast<unsigned>(attempts) * intervalMilliseconds;
        enet_peer_timeout(peer, 0, window, window);
        Link& link = state.links.insert_or_assign(peer, Link(Stage::kAwaitingChallenge, true)).first->second;
        link.password.assign(static_cast<const char*>(password), password ? passwordLength : 0);
        // Covers the transport's attempt and the handshake: 6000 + 10000 ms by default. OnConnect
        // sets a nearer deadline once the transport is up.
        link.handshakeDeadline = GetTime() + window + state.timeout;
        // Sends the request now; otherwise it would wait for the next Receive.
        enet_host_flush(state.host);
        return true;
    }

    // Needs no connection. The token is random for each ping, so a pong cannot be matched by
    // address and time alone.
    bool Peer::Ping(const std::string& host, uint16_t port, bool onlyReplyOnAcceptingConnections)
    {
        State& state = *m_State;
        ENetAddress address { 0, port };
        bool resolved =
            enet_address_set_host_ip(&address, host.c_str()) == 0 || enet_address_set_host(&address, host.c_str()) == 0;
        if (!state.host || !resolved)
            return false;
        PendingPing ping { FromENet(address), 0, GetTime() };
        RAND_bytes(reinterpret_cast<uint8_t*>(&ping.token), sizeof ping.token);
        uint8_t datagram[kPingLength];
        std::memcpy(datagram, kPingMagic, sizeof kPingMagic);
        datagram[4] = kPingKind;
        datagram[5] = onlyReplyOnAcceptingConnections;
        WriteU64(datagram + 6, ping.token);
        WriteU64(datagram + 14, ping.sentTime);
        ENetBuffer buffer { datagram, sizeof datagram };
        if (enet_socket_send(state.host->socket, &address, &buffer, 1) < 0)
            return false;
        // Done after the send, so a failed ping pushes nobody out. The 65th open ping displaces
        // the oldest, whose answer would then be dropped.
        if (state.pings.size() == kMaximumPendingPings)
            state.pings.pop_front();
        state.pings.push_back(ping);
        return true;
    }

    void Peer::CloseConnection(SystemAddress address, bool sendNotice)
    {
        State& state = *m_State;
        ENetPeer* peer = state.FindPeer(address, true);
        if (!peer)
            return;
        Link& link = state.links.at(peer);
        if (sendNotice)
        {
            // From here on the address counts as not connected and Send refuses it, though the
            // link stays until ENet's disconnect event lets OnDisconnect report the closing.
            link.stage = Stage::kEnding;
            link.reportClose = true;
            enet_peer_disconnect(peer, kNoticeWord);
            enet_host_flush(state.host);
            return;
        }
        // Copied before the link goes. A reset tells the remote nothing and raises no event here,
        // so the report is made at once.
        KitGUID remote = link.remote;
        state.links.erase(peer);
        enet_peer_reset(peer);
        state.Report(kDisconnectionNotification, address, remote);
    }

    bool Peer::IsConnected(SystemAddress address) const { return m_State->FindPeer(address, true) != nullptr; }

    void Peer::SetTimeoutTime(unsigned milliseconds) { m_State->timeout = milliseconds; }

    // The data is copied into an ENet packet, so the caller's buffer is free again on return. True
    // means queued, not delivered.
    bool Peer::Send(const void* data, size_t length, Reliability reliability, int channel, SystemAddress address)
    {
        State& state = *m_State;
        ENetPeer* peer = state.FindPeer(address, true);
        if (!peer || length == 0 || channel < 0 || channel >= kOrderingChannels)
            return false;
        // Flag 0 is ENet's unreliable but sequenced delivery, which fits kUnreliableSequenced.
        // Both reliable kinds share one flag, since ENet keeps reliable packets of a channel in
        // order anyway.
        enet_uint32 flags = reliability == kReliable || reliability == kReliableOrdered ? ENET_PACKET_FLAG_RELIABLE
                            : reliability == kUnreliable                                ? ENET_PACKET_FLAG_UNSEQUENCED
                                                                                        : 0;
        // Outlives the block below because data then points into it until ENet has made its copy.
        std::vector<uint8_t> sealed;
        if (const std::shared_ptr<SecureLink>& secure = state.links.at(peer).secure)
        {
            sealed = secure->Seal(static_cast<const uint8_t*>(data), length, static_cast<uint8_t>(channel + 1));
            if (sealed.empty())
                return false;
            data = sealed.data();
            length = sealed.size();
        }
        ENetPacket* packet = enet_packet_create(data, length, flags);
        if (!packet)
            return false;
        if (enet_peer_send(peer, static_cast<enet_uint8>(channel + 1), packet) != 0)
        {
            enet_packet_destroy(packet);
            return false;
        }
        if (!state.holdingSends)
            enet_host_flush(state.host);
        return true;
    }

    // Holds back just the flush in Send; a Receive in between still lets ENet send what is queued.
    void Peer::HoldSends() { m_State->holdingSends = true; }

    void Peer::ReleaseSends()
    {
        m_State->holdingSends = false;
        if (m_State->host)
            enet_host_flush(m_State->host);
    }

    // Services the transport once, then hands out the first queued message that no plug-in keeps.
    // A message is offered to the plug-ins that take it even after one has kept it.
    std::unique_ptr<Packet> Peer::Receive()
    {
        State& state = *m_State;
        state.Service();
        while (!state.ready.empty())
        {
            std::unique_ptr<Packet> packet = std::move(state.ready.front());
            state.ready.pop_front();
            bool kept = false;
            for (PlugIn* plugin : std::vector<PlugIn*>(state.plugins))
                if (plugin->TakesMessage(packet->data[0]) && plugin->OnMessage(*this, *packet))
                    kept = true;
            if (!kept)
                return packet;
        }
        return nullptr;
    }

    // The packet goes through the plug-ins in Receive like any other. An empty one is dropped, as
    // Receive reads its first byte.
    void Peer::Deliver(Packet packet)
    {
        if (!packet.data.empty())
            m_State->ready.push_back(std::make_unique<Packet>(std::move(packet)));
    }

    bool Peer::SendDatagram(SystemAddress to, const void* data, size_t length, int timeToLive)
    {
        if (!m_State->host || length > kMaxDatagramLength)
            return false;
        std::vector<uint8_t> bytes(std::begin(kDatagramMagic), std::end(kDatagramMagic));
        bytes.insert(bytes.end(), static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + length);
        ENetAddress address { to.binaryAddress, to.port };
        ENetBuffer buffer { bytes.data(), bytes.size() };
        const int socket = m_State->host->socket;
        int usual = 0;
        socklen_t size = sizeof usual;
        // The hop count belongs to the whole socket, so the usual value is read first and put back
        // after the send; otherwise ENet's own traffic would go out with it. If it cannot be read
        // or set, the datagram leaves with the usual one.
        const bool shortLived = timeToLive > 0 && getsockopt(socket, IPPROTO_IP, IP_TTL, &usual, &size) == 0 &&
                                setsockopt(socket, IPPROTO_IP, IP_TTL, &timeToLive, sizeof timeToLive) == 0;
        const bool sent = enet_socket_send(socket, &address, &buffer, 1) == int(bytes.size());
        if (shortLived)
            setsockopt(socket, IPPROTO_IP, IP_TTL, &usual, sizeof usual);
        return sent;
    }

    void Peer::AttachPlugin(PlugIn& plugin)
    {
        if (!IsAttached(plugin))
            m_State->plugins.push_back(&plugin);
    }

    void Peer::DetachPlugin(PlugIn& plugin) { std::erase(m_State->plugins, &plugin); }

    bool Peer::IsAttached(const PlugIn& plugin) const
    {
        return std::find(m_State->plugins.begin(), m_State->plugins.end(), &plugin) != m_State->plugins.end();
    }

    void Peer::RegisterCall(const std::string& name, CallHandler handler) { m_State->calls[name] = std::move(handler); }

    bool Peer::Call(std::string_view name, const BitStream& arguments, Reliability reliability, int channel,
                    SystemAddress address, std::optional<uint64_t> timestamp)
    {
        std::vector<uint8_t> message;
        // The call format takes a 32-bit bit count; checking first keeps the cast below from
        // cutting a larger one short.
        if (arguments.GetNumberOfBitsUsed() > UINT32_MAX ||
            !WriteCall(message, name, timestamp, arguments.GetData(),
                       static_cast<uint32_t>(arguments.GetNumberOfBitsUsed())))
            return false;
        return Send(message.data(), message.size(), reliability, channel, address);
    }

    // An empty result means the handler ran; otherwise the text says why not. Receive does not run
    // calls itself, so the caller has to pass the message on to here.
    std::optional<std::string> Peer::ExecuteCallMessage(const uint8_t* data, size_t length, SystemAddress sender) const
    {
        std::optional<CallView> call = ParseCall(data, length);
        if (!call)
            return std::string("Malformed call message");
        auto found = m_State->calls.find(call->name);
        if (found == m_State->calls.end())
            return "Call to the unregistered function " + std::string(call->name);
        // A handler may register calls anew, its own name among them: it runs from a copy.
        CallHandler handler = found->second;
        handler(CallInfo { call->name, call->payload, call->payloadBits, sender, call->timestamp });
        return std::nullopt;
    }

    int Peer::GetLastPing(SystemAddress address) const
    {
        ENetPeer* peer = m_State->FindPeer(address, true);
        // The latest single measurement by ENet, not its smoothed average, so it can jump from one
        // call to the next.
        return peer ? static_cast<int>(peer->lastRoundTripTime) : -1;
    }

    SystemAddress Peer::GetExternalID() const { return m_State->external; }

    // The socket is bound to every interface, so the address part is 0.0.0.0. The port is the real
    // one, also when Startup was given 0 and the system chose.
    SystemAddress Peer::GetInternalID() const
    {
        if (!m_State->host)
            return SystemAddress {};
        ENetAddress address {};
        if (enet_socket_get_address(m_State->host->socket, &address) != 0)
            return SystemAddress {};
        return FromENet(address);
    }

    KitGUID Peer::GetMyGUID() const { return m_State->guid; }

    KitGUID Peer::GetGuidFromSystemAddress(SystemAddress address) const
    {
        if (address.IsUnassigned())
            return m_State->guid;
        ENetPeer* peer = m_State->FindPeer(address, true);
        // An unknown or not yet established address gives the empty GUID, with value 0 and index
        // 0xFFFF.
        return peer ? m_State->links.at(peer).remote : KitGUID {};
    }

    // Does not jump when the wall clock is set, which the deadlines rely on. Its starting point
    // differs between devices, so a remote's times mean nothing here without the link's clock
    // offset.
    uint64_t Peer::GetTime()
    {
        using namespace std::chrono;
        return static_cast<uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
    }
}
