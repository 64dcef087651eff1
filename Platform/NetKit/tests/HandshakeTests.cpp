/*
 * Pins the handshake's byte format, the password proof and the filter on identifiers that come
 * from the wire. Messages are built as HandshakeMessage aggregates, written with WriteHandshake
 * and read back with ParseHandshake, and the expected bytes are spelled out so that a change of
 * layout fails even if writer and parser change together. The malformed cases sit next to valid
 * lengths, since the parser has to match a message's size exactly.
 */
#include "Platform/NetKit/Handshake.h"
#include <gtest/gtest.h>

using namespace netkit;

namespace
{
    Nonce Filled(uint8_t value)
    {
        Nonce nonce;
        nonce.fill(value);
        return nonce;
    }
}

TEST(HandshakeTests, MessagesRoundTripWithTheirWireLayout)
{
    HandshakeMessage challenge { kHandshakeChallenge, 0x0102030405060708ull, Filled(0xAB) };
    std::vector<uint8_t> bytes = WriteHandshake(challenge);
    // One byte of kind, eight of GUID and 32 of nonce make 41.
    ASSERT_EQ(bytes.size(), 41u);
    EXPECT_EQ(bytes[0], 1);
    EXPECT_EQ(bytes[1], 0x01); // the GUID big-endian
    EXPECT_EQ(bytes[8], 0x08);
    EXPECT_EQ(bytes[9], 0xAB);
    std::optional<HandshakeMessage> parsed = ParseHandshake(bytes.data(), bytes.size());
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->kind, kHandshakeChallenge);
    EXPECT_EQ(parsed->guid, challenge.guid);
    EXPECT_EQ(parsed->bytes, challenge.bytes);

    EXPECT_EQ(WriteHandshake(HandshakeMessage { kHandshakeAccept }), std::vector<uint8_t> { 3 });
    HandshakeMessage accept { kHandshakeAccept };
    // The address is held in network order, so 0x0100007F lies in memory as 127, 0, 0, 1 on a
    // little-endian machine; the port is held in host order and swapped when written.
    accept.seenAs = SystemAddress { 0x0100007Fu, 0x1234 };
    bytes = WriteHandshake(accept);
    EXPECT_EQ(bytes, (std::vector<uint8_t> { 3, 127, 0, 0, 1, 0x12, 0x34 })); // network order, port big-endian
    parsed = ParseHandshake(bytes.data(), bytes.size());
    ASSERT_TRUE(parsed && parsed->seenAs);
    EXPECT_EQ(*parsed->seenAs, *accept.seenAs);
    // Cut to its first byte, the message is a plain acceptance, which is valid and carries no
    // address.
    EXPECT_FALSE(ParseHandshake(bytes.data(), 1)->seenAs);
    // The aggregate's fields are positional: kind, GUID, nonce or proof, refusal reason, asking
    // time, answering time. Reordering the struct would break these initializers.
    std::vector<uint8_t> refusal = WriteHandshake(HandshakeMessage { kHandshakeRefusal, 0, {}, kInvalidPassword });
    EXPECT_EQ(refusal, (std::vector<uint8_t> { 4, 23 }));
    parsed = ParseHandshake(refusal.data(), refusal.size());
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->refusal, kInvalidPassword);

    std::vector<uint8_t> reply = WriteHandshake(HandshakeMessage { kTimeReply, 0, {}, 0, 0x0102, 0x0304 });
    EXPECT_EQ(reply, (std::vector<uint8_t> { 6, 0, 0, 0, 0, 0, 0, 1, 2, 0, 0, 0, 0, 0, 0, 3, 4 }));
    parsed = ParseHandshake(reply.data(), reply.size());
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->askedAt, 0x0102u);
    EXPECT_EQ(parsed->answeredAt, 0x0304u);
    std::vector<uint8_t> request = WriteHandshake(HandshakeMessage { kTimeRequest, 0, {}, 0, 9 });
    EXPECT_EQ(request.size(), 9u);
    EXPECT_EQ(ParseHandshake(request.data(), request.size())->askedAt, 9u);
}

TEST(HandshakeTests, MalformedMessagesAreRejected)
{
    // A whole proof message serves as the base for two cases, one byte too short and one too long.
    std::vector<uint8_t> proof = WriteHandshake(HandshakeMessage { kHandshakeProof, 7, Filled(1) });
    const std::vector<std::vector<uint8_t>> cases = {
        {},
        { 0 },
        { 5 },
        { 3, 0 }, // accept with a tail that is no address
        { 3, 127, 0, 0, 1, 0 },
        { 3, 127, 0, 0, 1, 0, 1, 0 },
        { 4 }, // refusal without a reason
        { 4, 19 }, // not a refusal identifier
        { 4, 23, 0 },
        { 5, 0, 0, 0, 0, 0, 0, 0 }, // a time request one byte short
        { 6, 0, 0, 0, 0, 0, 0, 0, 0 }, // a reply without the answer
        std::vector<uint8_t>(proof.begin(), proof.end() - 1),
        [&] {
            std::vector<uint8_t> longer = proof;
            longer.push_back(0);
            return longer;
        }(),
    };
    // The first case is empty, so its length is 0 and its data pointer may be null.
    for (const std::vector<uint8_t>& bytes : cases)
        EXPECT_FALSE(ParseHandshake(bytes.data(), bytes.size())) << "length " << bytes.size();
}

TEST(HandshakeTests, ProofDependsOnPasswordAndNonceAndHidesThePassword)
{
    Nonce nonce = Filled(9);
    Digest proof = HandshakeProof(nonce, "sesame");
    EXPECT_TRUE(ProofMatches(proof, HandshakeProof(nonce, "sesame")));
    EXPECT_FALSE(ProofMatches(proof, HandshakeProof(nonce, "sesamf")));
    EXPECT_FALSE(ProofMatches(proof, HandshakeProof(Filled(10), "sesame")));
    // The explicit length keeps the zero byte in the view. A scheme that merely pads the password
    // with zeros, as HMAC does with a short key, would give both the same proof.
    EXPECT_FALSE(ProofMatches(HandshakeProof(nonce, ""), HandshakeProof(nonce, std::string_view("\0", 1))));
    std::string_view password = "sesame";
    std::string_view digest(reinterpret_cast<const char*>(proof.data()), proof.size());
    EXPECT_EQ(digest.find(password), std::string_view::npos);
    // Two equal draws of 32 random bytes are too unlikely to make this check flaky.
    EXPECT_NE(RandomNonce(), RandomNonce());
}

TEST(HandshakeTests, OnlyEngineIdentifiersPassFromTheWire)
{
    struct Case
    {
        std::vector<uint8_t> bytes;
        bool passes;
    };
    // A message starting with 27 is judged by the identifier behind its eight time bytes, at index
    // 9: 127 there passes and 14 does not, just as they would in first place.
    const Case cases[] = {
        { {}, false },
        { { 127 }, true },
        { { 255, 1, 2 }, true },
        { { 14 }, false }, // the kit's own "connection accepted"
        { { 19 }, false },
        { { 126 }, false },
        { { 27, 0, 0, 0, 0, 0, 0, 0, 1, 127 }, true },
        { { 27, 0, 0, 0, 0, 0, 0, 0, 1 }, false }, // a marker without an identifier
        { { 27, 0, 0, 0, 0, 0, 0, 0, 1, 14 }, false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsEngineMessage(c.bytes.data(), c.bytes.size()), c.passes)
            << "first byte " << (c.bytes.empty() ? -1 : c.bytes[0]) << ", length " << c.bytes.size();
}
