#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string_view>
#include <memory>
#include <string>
#include <vector>

// Stands in for the reliable-UDP kit under the engine's peer networking: one peer is one UDP socket
// that both accepts and makes connections, hands out what arrives as messages whose first byte is an
// identifier, and sends bytes with a reliability on one of 32 ordering channels. Everything runs on
// the calling thread: a peer moves data only inside Receive, Send and Shutdown, and is used from one
// thread at a time.
//
// The wire, on one ENet host per peer: ENet channel 0 carries the kit's own handshake, channels 1 to
// 32 the ordering channels 0 to 31. Right after the transport connects, the accepting side sends a
// challenge (the byte 1, its GUID as 64 bits big-endian, a 32-byte random nonce); the connecting side
// answers a proof (the byte 2, its GUID, and HMAC-SHA-256 keyed with the password of the nonce and the
// password's length as 32 bits big-endian), so the password never crosses. The accepting side answers
// an acceptance (the byte 3, then where it sees the connecting side: the IPv4 address's four bytes in
// network order and the port as 16 bits big-endian; a bare byte 3 is taken too) or a refusal (the byte 4 and the refusal's message identifier: 16, 18, 22
// or 23), then closes. Only then does either side report the connection; a handshake not finished
// within the time-out is dropped. On a connection, each side asks the other's time every second on
// channel 0, unsequenced (the byte 5 and its own time; the answer is the byte 6, that time, and the
// answering side's time, all 64 bits big-endian), and keeps the latest difference of the clocks,
// taking half the round trip as the way back. On a secure peer (InitializeSecurity) the challenge and
// the proof end with the sender's X25519 public key, the proof is made over SHA-256 of the nonce and
// both keys, and every message on channels 1 to 32 is sealed as SecureChannel.h says; a secure peer
// and a plain one do not connect. A disconnection sent as a notice carries the ENet data word
// 0x4E4B0019; any other ending is a lost connection. Handshake.h reads and writes these messages.
// An unconnected ping is a bare datagram of 22 bytes beside ENet's: the bytes FF 4E 4B 50, the kind (1
// ping, 2 pong), a flag (answer only while accepting connections), a 64-bit token and the pinging
// side's 64-bit time, both big-endian; a pong repeats the ping with kind 2 and the flag 0.
namespace netkit
{
    class BitStream;

    // The identifiers of the messages the kit makes itself. Data from the wire never carries one:
    // a received message whose first byte is below kFirstEngineMessage (other than a timestamp
    // marker before an engine identifier, or a well-formed call message) is dropped.
    enum MessageID : uint8_t
    {
        kCall = 11, // a call by name (CallMessage.h); run it with ExecuteCallMessage
        kConnectionAccepted = 14, // our connection attempt succeeded
        kConnectionAttemptFailed = 15, // no answer within the attempts
        kAlreadyConnected = 16, // a connection to that system exists already
        kNewIncomingConnection = 17, // a system connected to us
        kNoFreeIncomingConnections = 18, // the remote accepts no more connections
        kDisconnectionNotification = 19, // the connection was closed on purpose, by either side
        kConnectionLost = 20, // the remote stopped answering
        kConnectionBanned = 22, // the remote bans us
        kInvalidPassword = 23, // the remote asks another password
        kModifiedPacket = 26, // a message on a secure connection did not open: changed or sent again
        kTimestamp = 27, // marker: a 64-bit big-endian millisecond time follows, then the identifier
        kPong = 28, // answer to our unconnected ping; the ping's send time follows (64 bits big-endian)
        kFirstEngineMessage = 127,
    };

    // Reliabilities by the numbers the engine passes. Ordered and unordered reliable messages both
    // arrive in send order within their channel.
    enum Reliability
    {
        kUnreliable = 0, // may be lost or arrive out of order
        kUnreliableSequenced = 1, // may be lost; one older than the last one delivered is dropped
        kReliable = 2,
        kReliableOrdered = 3,
    };

    constexpr int kOrderingChannels = 32;

    // An IPv4 address in network byte order and a port in host order. The unassigned address is all
    // ones in both.
    struct SystemAddress
    {
        uint32_t binaryAddress = 0xFFFFFFFFu;
        uint16_t port = 0xFFFF;

        bool IsUnassigned() const { return binaryAddress == 0xFFFFFFFFu && port == 0xFFFF; }
        // Dotted quad, with ":port" when asked.
        std::string ToString(bool withPort = true) const;
        friend bool operator==(const SystemAddress&, const SystemAddress&) = default;
        friend auto operator<=>(const SystemAddress&, const SystemAddress&) = default;
    };

    // A peer's identity: a random 64-bit value fixed at the peer's creation, and the index of the
    // remote system's connection inside the peer that reports it (0xFFFF for a peer's own GUID).
    struct KitGUID
    {
        uint64_t g = 0;
        uint16_t systemIndex = 0xFFFF;

        // The 64-bit value as decimal text.
        std::string ToString() const;
        friend bool operator==(const KitGUID& a, const KitGUID& b) { return a.g == b.g; }
    };

    // One received message, owned by the caller; data is never empty.
    struct Packet
    {
        SystemAddress systemAddress;
        KitGUID guid;
        std::vector<uint8_t> data;
    };

    // What a call's handler is given; the bytes live only while it runs. The payload's last byte
    // holds its final bits at the top.
    struct CallInfo
    {
        std::string_view name;
        const uint8_t* data;
        uint32_t bitLength;
        SystemAddress sender;
        std::optional<uint64_t> timestamp; // in this peer's clock when the sender's is known
    };
    using CallHandler = std::function<void(const CallInfo&)>;

    // A service layered on a peer (the table store's two sides, and the like) whose messages carry
    // kit identifiers: while it is attached, the messages it takes arrive through Receive as engine
    // messages do; others stay dropped.
    class Peer;
    class PlugIn
    {
    public:
        virtual ~PlugIn() = default;
        virtual bool TakesMessage(uint8_t id) const = 0;
        // A message it takes, before Receive hands it out; true keeps it from the caller.
        virtual bool OnMessage(Peer&, const Packet&) { return false; }
        // A bare datagram sent with SendDatagram, without its marker.
        virtual void OnDatagram(Peer&, SystemAddress, const uint8_t*, size_t) {}
    };

    class Peer
    {
    public:
        Peer();
        ~Peer();
        Peer(const Peer&) = delete;
        Peer& operator=(const Peer&) = delete;

        // Binds a UDP socket on every interface at the port (0 lets the system choose) for up to
        // maxConnections systems, incoming and outgoing together. False when the socket cannot be
        // bound or the peer runs already.
        bool Startup(int maxConnections, uint16_t port);
        // Closes every connection with a notice, waits up to blockMilliseconds for the remotes to
        // acknowledge, and releases the socket; unread messages are dropped.
        void Shutdown(unsigned blockMilliseconds);
        bool IsActive() const;

        // Incoming connections beyond the count are refused with kNoFreeIncomingConnections.
        void SetMaximumIncomingConnections(int count);
        int GetMaximumIncomingConnections() const;
        // Connections made from now on are secure (keys are made for each one), until switched off;
        // both sides must be. Messages that do not open arrive as kModifiedPacket and are dropped.
        void InitializeSecurity();
        void DisableSecurity();
        bool IsSecure() const;
        void SetIncomingPassword(const void* data, size_t length);
        const std::string& GetIncomingPassword() const;

        // Starts a connection attempt that sends attempts requests intervalMilliseconds apart. False
        // when the peer is not active, the host is not a dotted or resolvable IPv4 name, or every
        // connection is in use. The outcome arrives as a message: kConnectionAccepted,
        // kConnectionAttemptFailed, kAlreadyConnected or a refusal.
        bool Connect(const std::string& host, uint16_t port, const void* password, size_t passwordLength,
                     int attempts = 12, unsigned intervalMilliseconds = 500);
        // Sends an unconnected ping; an answer from that address to that ping (a random token checks it)
        // arrives as a kPong message within 10 seconds, other answers are dropped. The remote answers
        // even unconnected, unless asked to answer only while it accepts connections. False when the
        // peer is not active or the host does not resolve.
        bool Ping(const std::string& host, uint16_t port, bool onlyReplyOnAcceptingConnections);
        // With a notice the remote gets kDisconnectionNotification; without one it finds the
        // connection lost when its time-out passes. This side gets kDisconnectionNotification either way.
        void CloseConnection(SystemAddress address, bool sendNotice);
        // Connections whose handshake is done and that are not closing.
        bool IsConnected(SystemAddress address) const;
        // Silence longer than this ends a connection as lost, and ends a handshake not finished in
        // it; 10 seconds unless set. Applies to connections made afterwards.
        void SetTimeoutTime(unsigned milliseconds);

        // Queues bytes for a connected system on one of kOrderingChannels channels. False when the
        // system is not connected, the channel is out of range or the data is empty.
        bool Send(const void* data, size_t length, Reliability reliability, int channel, SystemAddress address);
        // Sends go out at once; between these two they wait and leave together, in as few datagrams
        // as the transport packs them into.
        void HoldSends();
        void ReleaseSends();
        // The next message, or none. A message that begins with a timestamp marker has its time
        // turned from the sender's clock into this peer's once the sender has told its time; before
        // that it comes as sent.
        std::unique_ptr<Packet> Receive();

        // Sends bare bytes, at most kMaxDatagramLength, from this peer's socket beside the transport's,
        // behind the marker FF 4E 4B 44; the receiving peer hands them to its plug-ins. False when
        // the peer is not active or the bytes do not fit. A time-to-live above 0 sends this one
        // datagram with that many hops.
        bool SendDatagram(SystemAddress to, const void* data, size_t length, int timeToLive = 0);
        static constexpr size_t kMaxDatagramLength = 256;

        // A plug-in's own report, handed out by Receive after what arrived before it.
        void Deliver(Packet packet);

        // A plug-in stays attached until detached or until this peer goes; attaching twice attaches once.
        void AttachPlugin(PlugIn& plugin);
        void DetachPlugin(PlugIn& plugin);
        bool IsAttached(const PlugIn& plugin) const;

        // A handler for calls of that name; a second registration replaces the first.
        void RegisterCall(const std::string& name, CallHandler handler);
        // Sends a call of a name of 1 to 255 bytes with the stream's bits, stamped when given a time
        // of this peer's clock (GetTime, or a received call's time, to pass a call on). False as for
        // Send, or for a bad name.
        bool Call(std::string_view name, const BitStream& arguments, Reliability reliability, int channel,
                  SystemAddress address, std::optional<uint64_t> timestamp);
        // Runs the handler of a received call message; the error text when the name has none.
        std::optional<std::string> ExecuteCallMessage(const uint8_t* data, size_t length, SystemAddress sender) const;

        // The last round-trip time in milliseconds, -1 when not connected.
        int GetLastPing(SystemAddress address) const;
        // The address the socket is bound to (the unassigned address while inactive).
        SystemAddress GetInternalID() const;
        // This peer's address as the last system that accepted its connection saw it; the unassigned
        // address until one did.
        SystemAddress GetExternalID() const;
        KitGUID GetMyGUID() const;
        // The GUID of a connected system; the unassigned address gives this peer's own.
        KitGUID GetGuidFromSystemAddress(SystemAddress address) const;

        // Milliseconds of a monotonic clock.
        static uint64_t GetTime();

    private:
        struct State;
        std::unique_ptr<State> m_State;
    };
}
