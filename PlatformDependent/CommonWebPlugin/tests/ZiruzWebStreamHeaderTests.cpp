/*
 * Checks the parser of the web stream header against files made by the writer. It tells three
 * outcomes apart: a complete header, one that needs more bytes, and one that can never become
 * valid. Most tests take a good two-file stream, overwrite a single field at a known offset or cut
 * the bytes short, and parse the result into a fresh header object. The offsets rest on the
 * lengths of the signature and the version texts, so a change to either in the writer moves them.
 */
#include "PlatformDependent/CommonWebPlugin/WebStreamWriter.h"
#include "PlatformDependent/CommonWebPlugin/ZiruzWebStreamHeader.h"
#include <gtest/gtest.h>

namespace
{
    std::vector<uint8_t> TwoFileStream(bool compressed)
    {
        std::vector<uint8_t> out;
        EXPECT_TRUE(WriteWebStreamFile({ { "CustomAssetBundle-1", std::vector<uint8_t>(300, 7) },
                                         { "CustomAssetBundle-2", std::vector<uint8_t>(50, 9) } },
                                       compressed, out));
        return out;
    }

    // The parser gets the end of the bytes as a second pointer and has to stop there; an empty
    // vector gives it two equal pointers.
    ParseWebStreamResult Parse(const std::vector<uint8_t>& bytes, ZiruzWebStreamHeader& header)
    {
        return ParseZiruzWebStreamHeader(header, bytes.data(), bytes.data() + bytes.size());
    }

    // Header fields are big-endian u32 after the signature "ZiruzRaw\0" (9 bytes), the version (4)
    // and the texts "1.6.0\0" twice (12), then the reserved word: the header size sits at 29.
    const size_t kHeaderSizeAt = 29;
    const size_t kFirstLevelCountAt = 33;
    const size_t kLevelCountAt = 37;

    // The highest byte goes first: 3 is written as 00 00 00 03. Four bytes must exist from the
    // given position on.
    void SetU32(std::vector<uint8_t>& bytes, size_t at, uint32_t value)
    {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = uint8_t(value >> (24 - 8 * i));
    }
}

TEST(ZiruzWebStreamHeader, ReadsWhatTheWriterWrites)
{
    for (bool compressed : { false, true })
    {
        const std::vector<uint8_t> bytes = TwoFileStream(compressed);
        ZiruzWebStreamHeader header;
        ASSERT_EQ(kWebStreamHeaderComplete, Parse(bytes, header));
        EXPECT_TRUE(header.complete);
        EXPECT_EQ(compressed, header.compressed);
        EXPECT_EQ(kWebStreamVersion, header.streamVersion);
        EXPECT_EQ("1.6.0", header.firstVersion);
        EXPECT_EQ(bytes.size(), header.completeFileSize);
        EXPECT_EQ(1u, header.firstLevelCount);
        ASSERT_EQ(2u, header.levels.size());
        // The second file is the smaller one, 50 bytes against 300, so this holds only if the
        // value is a running end and not the size of each file.
        EXPECT_LT(header.levels[0].second, header.levels[1].second);
        // count, then per file its name with NUL and two words
        EXPECT_EQ(4u + 2 * (20 + 8), header.directorySize);
    }
}

TEST(ZiruzWebStreamHeader, EveryShorterPrefixAsksForMoreBytes)
{
    const std::vector<uint8_t> bytes = TwoFileStream(false);
    ZiruzWebStreamHeader header;
    ASSERT_EQ(kWebStreamHeaderComplete, Parse(bytes, header));
    // Below 33 bytes even the header size at 29 is not fully there, and above that it is known but
    // not yet reached. Both have to ask for more data.
    for (size_t length = 0; length < header.headerSize; ++length)
    {
        const std::vector<uint8_t> prefix(bytes.begin(), bytes.begin() + length);
        ZiruzWebStreamHeader partial;
        EXPECT_EQ(kWebStreamHeaderNeedsMoreData, Parse(prefix, partial)) << "length " << length;
        EXPECT_FALSE(partial.complete);
    }
}

TEST(ZiruzWebStreamHeader, RefusesBadSignaturesAndHostileFields)
{
    const std::vector<uint8_t> good = TwoFileStream(false);
    struct Case
    {
        const char* what;
        size_t at;
        uint32_t value;
    };
    // The value 12 is below the 33 bytes needed to reach the end of the header size field itself.
    // The stream has two levels, so 3 first levels are one too many. At eight bytes a level,
    // 0x20000000 levels multiply to 0 in 32 bits, so a check done after a 32-bit multiplication
    // would let them through.
    const Case cases[] = {
        { "header size beyond the largest header", kHeaderSizeAt, kMaximumWebStreamHeaderSize + 1 },
        { "header size inside the fields already read", kHeaderSizeAt, 12 },
        { "more first levels than levels", kFirstLevelCountAt, 3 },
        { "a level count the header cannot hold", kLevelCountAt, 0x20000000 },
        { "a level count that wraps when multiplied", kLevelCountAt, 0xFFFFFFFF },
    };
    for (const Case& c : cases)
    {
        std::vector<uint8_t> bytes = good;
        SetU32(bytes, c.at, c.value);
        ZiruzWebStreamHeader header;
        EXPECT_EQ(kWebStreamHeaderInvalid, Parse(bytes, header)) << c.what;
    }

    for (const char* signature : { "ZiruzXyz", "ziruzraw", "ZiruzRaw2", "" })
    {
        // The added one keeps the closing NUL, so each signature is complete and can be refused at
        // once; even the empty one is a lone NUL. The good bytes from 9 on follow it.
        std::vector<uint8_t> bytes(signature, signature + strlen(signature) + 1);
        bytes.insert(bytes.end(), good.begin() + 9, good.end());
        ZiruzWebStreamHeader header;
        EXPECT_EQ(kWebStreamHeaderInvalid, Parse(bytes, header)) << signature;
    }
    // Eight right letters without their NUL may still become a good signature, so this is a
    // request for more bytes, not a refusal.
    const std::vector<uint8_t> noNul = { 'Z', 'i', 'r', 'u', 'z', 'R', 'a', 'w' };
    ZiruzWebStreamHeader header;
    EXPECT_EQ(kWebStreamHeaderNeedsMoreData, Parse(noNul, header));
}

TEST(ZiruzWebStreamHeader, OlderVersionsLackTheTrailingFields)
{
    std::vector<uint8_t> bytes = TwoFileStream(false);
    for (uint32_t version : { 1u, 2u })
    {
        SetU32(bytes, 9, version);
        ZiruzWebStreamHeader header;
        ASSERT_EQ(kWebStreamHeaderComplete, Parse(bytes, header)) << version;
        // The complete file size is read from version 2 on and stays 0 in version 1. The directory
        // size stays 0 in both, although its bytes are still present in the data.
        EXPECT_EQ(version >= 2 ? bytes.size() : 0u, header.completeFileSize) << version;
        EXPECT_EQ(0u, header.directorySize) << version;
    }
}
