/*
 * Turns an X25519 key agreement into one key for each direction, then encrypts and decrypts
 * messages with them through OpenSSL's EVP calls. Generate makes the pair, Agree derives the
 * SessionKeys, and a SecureLink built from those does the rest through Seal and Open. The link
 * keeps a send counter for Seal and a window of received counters for Open; neither is locked, so
 * two Seals or two Opens on one link must not overlap. BindKeys stands apart and only hashes its
 * three inputs.
 */
#include "Platform/NetKit/SecureChannel.h"
#include "Platform/NetKit/Handshake.h"
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/kdf.h>
#include <openssl/sha.h>
#include <cstring>

namespace netkit
{
    namespace
    {
        // Together with kCounterLength this must equal SecureLink::kOverhead, 16 + 8 = 24, because
        // Open sizes the plaintext from that constant.
        constexpr size_t kTagLength = 16;
        constexpr size_t kCounterLength = 8;

        struct CipherContext
        {
            // Null when allocation fails, so Seal and Open test it before use; the free call
            // accepts null.
            EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
            ~CipherContext() { EVP_CIPHER_CTX_free(ctx); }
        };

        std::array<uint8_t, 12> NonceOf(uint64_t counter)
        {
            std::array<uint8_t, 12> nonce {};
            WriteU64(nonce.data() + 4, counter);
            return nonce;
        }
    }

    std::unique_ptr<KeyPair> KeyPair::Generate()
    {
        std::unique_ptr<KeyPair> pair(new KeyPair());
        EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new_id(EVP_PKEY_X25519, nullptr);
        EVP_PKEY* key = nullptr;
        const bool made = ctx && EVP_PKEY_keygen_init(ctx) > 0 && EVP_PKEY_keygen(ctx, &key) > 0;
        EVP_PKEY_CTX_free(ctx);
        if (!made)
            return nullptr;
        // The pair owns the key from here, so the early return below frees it through the
        // destructor.
        pair->m_Key = key;
        size_t length = pair->m_Public.size();
        if (EVP_PKEY_get_raw_public_key(key, pair->m_Public.data(), &length) <= 0 || length != pair->m_Public.size())
            return nullptr;
        return pair;
    }

    KeyPair::~KeyPair() { EVP_PKEY_free(static_cast<EVP_PKEY*>(m_Key)); }

    // Both ends must pass the same salt and opposite values of accepting, or the keys do not match
    // up.
    std::optional<KeyPair::SessionKeys> KeyPair::Agree(const PublicKey& remote, const std::array<uint8_t, 32>& salt,
                                                       bool accepting) const
    {
        EVP_PKEY* peer = EVP_PKEY_new_raw_public_key(EVP_PKEY_X25519, nullptr, remote.data(), remote.size());
        EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new(static_cast<EVP_PKEY*>(m_Key), nullptr);
        uint8_t shared[32];
        size_t sharedLength = sizeof shared;
        bool agreed = peer && ctx && EVP_PKEY_derive_init(ctx) > 0 && EVP_PKEY_derive_set_peer(ctx, peer) > 0 &&
                      EVP_PKEY_derive(ctx, shared, &sharedLength) > 0 && sharedLength == sizeof shared;
        EVP_PKEY_CTX_free(ctx);
        EVP_PKEY_free(peer);
        // A low-order remote key gives all zeros, a secret anyone knows.
        uint8_t zero[32] = {};
        if (!agreed || CRYPTO_memcmp(shared, zero, sizeof shared) == 0)
            return std::nullopt;

        // The label goes into the derivation without its terminating zero, and both ends need
        // identical bytes.
        static const char kInfo[] = "netkit secure connection";
        uint8_t material[64];
        size_t materialLength = sizeof material;
        EVP_PKEY_CTX* kdf = EVP_PKEY_CTX_new_id(EVP_PKEY_HKDF, nullptr);
        agreed = kdf && EVP_PKEY_derive_init(kdf) > 0 && EVP_PKEY_CTX_set_hkdf_md(kdf, EVP_sha256()) > 0 &&
                 EVP_PKEY_CTX_set1_hkdf_salt(kdf, salt.data(), int(salt.size())) > 0 &&
                 EVP_PKEY_CTX_set1_hkdf_key(kdf, shared, int(sizeof shared)) > 0 &&
                 EVP_PKEY_CTX_add1_hkdf_info(kdf, reinterpret_cast<const uint8_t*>(kInfo), int(sizeof kInfo - 1)) > 0 &&
                 EVP_PKEY_derive(kdf, material, &materialLength) > 0 && materialLength == sizeof material;
        EVP_PKEY_CTX_free(kdf);
        // Wiped before the result is checked, so a failed derivation clears it too.
        OPENSSL_cleanse(shared, sizeof shared);
        if (!agreed)
            return std::nullopt;
        // The first half carries what the accepting side sends.
        SessionKeys keys;
        std::memcpy((accepting ? keys.send : keys.receive).data(), material, 32);
        std::memcpy((accepting ? keys.receive : keys.send).data(), material + 32, 32);
        OPENSSL_cleanse(material, sizeof material);
        return keys;
    }

    std::vector<uint8_t> SecureLink::Seal(const uint8_t* data, size_t length, uint8_t channel)
    {
        // The number is used up even if encryption fails, since a nonce must not repeat under one
        // key; Open tolerates the gap.
        const uint64_t counter = m_NextSend++;
        std::vector<uint8_t> out(kCounterLength + length + kTagLength);
        WriteU64(out.data(), counter);
        const std::array<uint8_t, 12> nonce = NonceOf(counter);
        CipherContext cipher;
        int written = 0;
        // The channel goes in with a null output, which authenticates it without encrypting it.
        // The tag can be read only after the final call.
        if (!cipher.ctx || EVP_EncryptInit_ex(cipher.ctx, EVP_chacha20_poly1305(), nullptr, nullptr, nullptr) <= 0 ||
            EVP_EncryptInit_ex(cipher.ctx, nullptr, nullptr, m_Keys.send.data(), nonce.data()) <= 0 ||
            EVP_EncryptUpdate(cipher.ctx, nullptr, &written, &channel, 1) <= 0 ||
            EVP_EncryptUpdate(cipher.ctx, out.data() + kCounterLength, &written, data, int(length)) <= 0 ||
            EVP_EncryptFinal_ex(cipher.ctx, out.data() + kCounterLength + written, &written) <= 0 ||
            EVP_CIPHER_CTX_ctrl(cipher.ctx, EVP_CTRL_AEAD_GET_TAG, int(kTagLength),
                                out.data() + kCounterLength + length) <= 0)
            return {};
        return out;
    }

    std::optional<std::vector<uint8_t>> SecureLink::Open(const uint8_t* data, size_t length, uint8_t channel)
    {
        // Exactly 24 bytes would be a counter and tag around no ciphertext, so an empty message is
        // refused as well.
        if (length <= kOverhead)
            return std::nullopt;
        const uint64_t counter = ReadU64(data);
        // The order of the tests keeps the subtraction from wrapping and the index inside the
        // bitset. With 5000 as the highest, 904 is 4096 behind and refused, while 905 is looked up
        // at bit 4095.
        if (m_Received && counter <= m_Highest && (m_Highest - counter >= kWindow || m_Seen[m_Highest - counter]))
            return std::nullopt;
        const size_t plainLength = length - kOverhead;
        std::vector<uint8_t> plain(plainLength);
        const std::array<uint8_t, 12> nonce = NonceOf(counter);
        std::array<uint8_t, kTagLength> tag;
        std::memcpy(tag.data(), data + length - kTagLength, kTagLength);
        CipherContext cipher;
        int written = 0;
        // The tag is checked in the final call, so the bytes in plain are unverified until it
        // succeeds.
        if (!cipher.ctx || EVP_DecryptInit_ex(cipher.ctx, EVP_chacha20_poly1305(), nullptr, nullptr, nullptr) <= 0 ||
            EVP_DecryptInit_ex(cipher.ctx, nullptr, nullptr, m_Keys.receive.data(), nonce.data()) <= 0 ||
            EVP_DecryptUpdate(cipher.ctx, nullptr, &written, &channel, 1) <= 0 ||
            EVP_DecryptUpdate(cipher.ctx, plain.data(), &written, data + kCounterLength, int(plainLength)) <= 0 ||
            EVP_CIPHER_CTX_ctrl(cipher.ctx, EVP_CTRL_AEAD_SET_TAG, int(kTagLength), tag.data()) <= 0 ||
            EVP_DecryptFinal_ex(cipher.ctx, plain.data() + written, &written) <= 0)
            return std::nullopt;
        // The window moves only after the tag has verified; otherwise a forged high counter could
        // push genuine messages out of it.
        if (!m_Received || counter > m_Highest)
        {
            const uint64_t shift = m_Received ? counter - m_Highest : 0;
            // Bit n stands for the counter n below the highest. Going from 10 to 13 shifts by 3,
            // so the mark for 10 moves from bit 0 to bit 3.
            m_Seen = shift >= kWindow ? std::bitset<kWindow>() : m_Seen << shift;
            m_Highest = counter;
            m_Received = true;
        }
        m_Seen[m_Highest - counter] = true;
        return plain;
    }

    // The order of the keys matters: both sides must name the same key as challengeKey, or the
    // hashes differ.
    std::array<uint8_t, 32> BindKeys(const std::array<uint8_t, 32>& nonce, const PublicKey& challengeKey,
                                     const PublicKey& proofKey)
    {
        uint8_t input[96];
        std::memcpy(input, nonce.data(), 32);
        std::memcpy(input + 32, challengeKey.data(), 32);
        std::memcpy(input + 64, proofKey.data(), 32);
        std::array<uint8_t, 32> bound;
        SHA256(input, sizeof input, bound.data());
        return bound;
    }
}
