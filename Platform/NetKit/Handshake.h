#pragma once
#include "Platform/NetKit/NetKit.h"
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

// The kit's handshake messages (the wire is described in NetKit.h) and the check that keeps the
// kit's own identifiers off the wire. Parsing takes untrusted bytes and never reads past them.
namespace netkit
{
    enum HandshakeKind : uint8_t
    {
        kHandshakeChallenge = 1,
        kHandshakeProof = 2,
        kHandshakeAccept = 3,
        kHandshakeRefusal = 4,
        kTimeRequest = 5, // on a connection: the asking side's time
        kTimeReply = 6, // the asking side's time as it came, then the answering side's
    };

    constexpr uint32_t kNoticeWord = 0x4E4B0019u;
    using Nonce = std::array<uint8_t, 32>;
    using Digest = std::array<uint8_t, 32>;

    struct HandshakeMessage
    {
        HandshakeKind kind;
        uint64_t guid = 0; // challenge and proof
        Nonce bytes = {}; // the challenge's nonce or the proof's digest
        uint8_t refusal = 0; // a refusal's message identifier
        uint64_t askedAt = 0; // time request and reply
        uint64_t answeredAt = 0; // time reply
        // A secure connection's challenge and proof carry the sender's X25519 public key last.
        std::optional<std::array<uint8_t, 32>> publicKey = {};
        // An acceptance may carry the address the accepting side sees the connecting one at.
        std::optional<SystemAddress> seenAs = {};
    };

    // 64 bits big-endian at out; read from eight bytes at data.
    void WriteU64(uint8_t* out, uint64_t value);
    uint64_t ReadU64(const uint8_t* data);

    std::vector<uint8_t> WriteHandshake(const HandshakeMessage& message);
    // None for a message of the wrong length, an unknown kind or a refusal that is not one of the
    // four refusal identifiers.
    std::optional<HandshakeMessage> ParseHandshake(const uint8_t* data, size_t length);
    // HMAC-SHA-256 keyed with the password of the nonce and the password's length (32 bits big-endian).
    Digest HandshakeProof(const Nonce& nonce, std::string_view password);
    // Compares in time independent of where the digests differ.
    bool ProofMatches(const Digest& expected, const Digest& received);
    Nonce RandomNonce();

    // Whether bytes from a connected system may be handed out: they begin with an engine identifier,
    // or with a timestamp marker and a time, then an engine identifier.
    bool IsEngineMessage(const uint8_t* data, size_t length);
}
