/*
 * Turns handshake messages into bytes and back, and computes and checks the password proof they
 * carry. WriteHandshake and ParseHandshake share one layout per kind, so a change to one needs the
 * same change in the other. The parser tells optional parts by the total length alone, as no flag
 * marks them. RandomNonce supplies fresh bytes for a challenge, HandshakeProof binds a password to
 * them, and ProofMatches compares two results.
 */
#include "Platform/NetKit/Handshake.h"
#include <cstring>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>
#include <cstdlib>

namespace netkit
{
    namespace
    {
        // The kind byte, the GUID and the nonce or digest: 41 bytes, or 73 when a public key
        // follows.
        constexpr size_t kKeyedLength = 1 + 8 + 32;

        void PutU64(std::vector<uint8_t>& out, uint64_t value)
        {
            out.resize(out.size() + 8);
            WriteU64(out.data() + out.size() - 8, value);
        }

        // The identifiers a refusal may carry. ParseHandshake drops a refusal with any other, so
        // the sender cannot pass an arbitrary identifier through that byte.
        bool IsRefusal(uint8_t id)
        {
            return id == kAlreadyConnected || id == kNoFreeIncomingConnections || id == kConnectionBanned ||
                   id == kInvalidPassword;
        }
    }

    void WriteU64(uint8_t* out, uint64_t value)
    {
        for (int i = 0; i < 8; ++i)
            out[i] = static_cast<uint8_t>(value >> (56 - 8 * i));
    }

    uint64_t ReadU64(const uint8_t* data)
    {
        uint64_t value = 0;
        for (int i = 0; i < 8; ++i)
            value = value << 8 | data[i];
        return value;
    }

    std::vector<uint8_t> WriteHandshake(const HandshakeMessage& message)
    {
        std::vector<uint8_t> out;
        out.push_back(message.kind);
        switch (message.kind)
        {
        case kHandshakeChallenge:
        case kHandshakeProof:
            PutU64(out, message.guid);
            out.insert(out.end(), message.bytes.begin(), message.bytes.end());
            // The key has to come last: its presence shows only as 32 extra bytes at the end.
            if (message.publicKey)
                out.insert(out.end(), message.publicKey->begin(), message.publicKey->end());
            break;
        case kHandshakeRefusal: out.push_back(message.refusal); break;
        case kHandshakeAccept:
            if (message.seenAs)
            {
                // The address goes out in the order it has in memory and, unlike in
                // BitStream::WriteAddress, is not complemented. The port follows high byte first,
                // which makes the acceptance 7 bytes instead of 1.
                const uint32_t host = message.seenAs->binaryAddress;
                out.insert(out.end(), reinterpret_cast<const uint8_t*>(&host),
                           reinterpret_cast<const uint8_t*>(&host) + 4);
                out.push_back(uint8_t(message.seenAs->port >> 8));
                out.push_back(uint8_t(message.seenAs->port & 0xFF));
            }
            break;
        case kTimeRequest: PutU64(out, message.askedAt); break;
        case kTimeReply:
            PutU64(out, message.askedAt);
            PutU64(out, message.answeredAt);
            break;
        }
        return out;
    }

    std::optional<HandshakeMessage> ParseHandshake(const uint8_t* data, size_t length)
    {
        if (length == 0)
            return std::nullopt;
        // The enum's underlying type is uint8_t, so it can hold any byte. An unknown kind ends in
        // the default case and is not returned.
        HandshakeMessage message { static_cast<HandshakeKind>(data[0]) };
        switch (data[0])
        {
        case kHandshakeChallenge:
        case kHandshakeProof:
            // Lengths must match exactly, here and in the other cases, so a message with trailing
            // bytes is refused just like a short one. The fixed offsets below rely on it.
            if (length != kKeyedLength && length != kKeyedLength + 32)
                return std::nullopt;
            message.guid = ReadU64(data + 1);
            std::copy(data + 9, data + kKeyedLength, message.bytes.begin());
            if (length > kKeyedLength)
            {
                message.publicKey.emplace();
                std::copy(data + kKeyedLength, data + length, message.publicKey->begin());
            }
            return message;
        case kHandshakeAccept:
            if (length != 1 && length != 7)
                return std::nullopt;
            if (length == 7)
            {
                SystemAddress seen;
                std::memcpy(&seen.binaryAddress, data + 1, 4);
                // Bytes 0x1F and 0x90 give 0x1F90, port 8080.
                seen.port = uint16_t((data[5] << 8) | data[6]);
                message.seenAs = seen;
            }
            return message;
        case kHandshakeRefusal:
            if (length != 2 || !IsRefusal(data[1]))
                return std::nullopt;
            message.refusal = data[1];
            return message;
        case kTimeRequest:
            if (length != 9)
                return std::nullopt;
            message.askedAt = ReadU64(data + 1);
            return message;
        case kTimeReply:
            if (length != 17)
                return std::nullopt;
            message.askedAt = ReadU64(data + 1);
            message.answeredAt = ReadU64(data + 9);
            return message;
        default: return std::nullopt;
        }
    }

    // Both sides must feed in the same nonce and password to get equal digests. The HMAC input is
    // 36 bytes: the 32 of the nonce, then the length, so a 5-byte password adds 0, 0, 0, 5.
    Digest HandshakeProof(const Nonce& nonce, std::string_view password)
    {
        // HMAC pads its key with zeros, so the key's length joins the nonce: "" and "\0" must not
        // prove each other.
        uint8_t message[sizeof(Nonce) + 4];
        std::copy(nonce.begin(), nonce.end(), message);
        uint32_t length = static_cast<uint32_t>(password.size());
        for (int i = 0; i < 4; ++i)
            message[sizeof(Nonce) + i] = static_cast<uint8_t>(length >> (24 - 8 * i));
        // A non-null key keeps libcrypto from taking an empty key as "reuse the previous one".
        static const char kEmpty = 0;
        const char* key = password.empty() ? &kEmpty : password.data();
        Digest digest {};
        unsigned int digestLength = 0;
        // SHA-256 gives 32 bytes, which fill the Digest exactly.
        HMAC(EVP_sha256(), key, static_cast<int>(length), message, sizeof message, digest.data(), &digestLength);
        return digest;
    }

    bool ProofMatches(const Digest& expected, const Digest& received)
    {
        // Both arrays have the same fixed size, so one length serves for the two.
        return CRYPTO_memcmp(expected.data(), received.data(), expected.size()) == 0;
    }

    Nonce RandomNonce()
    {
        Nonce nonce {};
        if (RAND_bytes(nonce.data(), static_cast<int>(nonce.size())) != 1)
            std::abort(); // without randomness every challenge could be replayed
        return nonce;
    }

    bool IsEngineMessage(const uint8_t* data, size_t length)
    {
        if (length == 0)
            return false;
        // The marker is byte 0 and the time bytes 1 to 8, so the identifier sits at 9. At least 10
        // bytes must be there before it is read, and a marker with only a time after it is
        // refused.
        if (data[0] == kTimestamp)
            return length > 9 && data[9] >= kFirstEngineMessage;
        return data[0] >= kFirstEngineMessage;
    }
}
