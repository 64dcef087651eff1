#pragma once
#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

// The kit's secure connections: each side of a connection makes an X25519 key pair of its own for
// it, the two public keys cross in the handshake, and HKDF-SHA-256 of the shared secret (salted
// with the challenge's nonce) gives one ChaCha20-Poly1305 key for each direction. A sealed message
// is a 64-bit big-endian counter, the ciphertext and the 16-byte tag; the counter makes the nonce
// (four zero bytes before it) and the channel is authenticated beside it, so a message that was
// changed, moved to another channel or sent again does not open.
namespace netkit
{
    using PublicKey = std::array<uint8_t, 32>;
    using SecretKey = std::array<uint8_t, 32>;

    class KeyPair
    {
    public:
        // None when the system's generator fails.
        static std::unique_ptr<KeyPair> Generate();
        ~KeyPair();
        const PublicKey& Public() const { return m_Public; }
        // The keys for this side's two directions; none for a remote key that agrees on nothing.
        struct SessionKeys
        {
            SecretKey send;
            SecretKey receive;
        };
        std::optional<SessionKeys> Agree(const PublicKey& remote, const std::array<uint8_t, 32>& salt,
                                         bool accepting) const;

    private:
        KeyPair() = default;
        void* m_Key = nullptr; // EVP_PKEY
        PublicKey m_Public {};
    };

    class SecureLink
    {
    public:
        static constexpr size_t kOverhead = 8 + 16;
        explicit SecureLink(const KeyPair::SessionKeys& keys) : m_Keys(keys) {}
        std::vector<uint8_t> Seal(const uint8_t* data, size_t length, uint8_t channel);
        // The message, or none when it does not open or was taken before.
        std::optional<std::vector<uint8_t>> Open(const uint8_t* data, size_t length, uint8_t channel);

    private:
        // Messages may overtake each other across channels; one this far behind the newest is refused.
        static constexpr size_t kWindow = 4096;
        KeyPair::SessionKeys m_Keys;
        uint64_t m_NextSend = 0;
        uint64_t m_Highest = 0;
        bool m_Received = false;
        std::bitset<kWindow> m_Seen;
    };

    // The nonce a secure connection's password proof is made over: it binds both public keys, so
    // that keys swapped on the way fail the proof.
    std::array<uint8_t, 32> BindKeys(const std::array<uint8_t, 32>& nonce, const PublicKey& challengeKey,
                                     const PublicKey& proofKey);
}
