#pragma once
#include <cstddef>
#include <cstdint>
#include <lzma.h>
#include <string>

// Raw LZMA1 over liblzma, behind the 13-byte header we parse ourselves: five property bytes (the
// packed lc/lp/pb byte, the little-endian dictionary size), then the uncompressed size in eight
// little-endian bytes of which the low 32 bits count. No end marker is needed: decoding stops at the
// uncompressed size. Dictionary and output are capped, so a few hostile bytes cannot demand
// gigabytes. One thread at a time per decoder.
class LzmaDecoder
{
public:
    static constexpr size_t kHeaderSize = 13;
    static constexpr uint32_t kMaximumDictionarySize = 64 * 1024 * 1024;
    static constexpr uint32_t kMaximumUncompressedSize = 1024u * 1024 * 1024;
    // The dictionary size every stream of our packer uses; one block of it is kept for reuse.
    static constexpr size_t kSharedDictionarySize = 8 * 1024 * 1024;

    LzmaDecoder();
    ~LzmaDecoder();
    LzmaDecoder(const LzmaDecoder&) = delete;
    LzmaDecoder& operator=(const LzmaDecoder&) = delete;

    // Reads the header from the first bytes of the stream; false with the error text set.
    bool Begin(const uint8_t* data, size_t length, std::string& error);
    uint32_t GetUncompressedSize() const { return m_UncompressedSize; }

    // Decodes from [input, input + inputLength) into at most outputCapacity bytes. Reports what was
    // consumed and produced; false on corrupt data.
    bool Decode(const uint8_t* input, size_t inputLength, uint8_t* output, size_t outputCapacity, size_t& consumed,
                size_t& produced);
    void End();

private:
    lzma_stream m_Stream;
    lzma_allocator m_Allocator;
    bool m_Active;
    uint32_t m_UncompressedSize;
};

// Whether the shared dictionary block is lent out now (for tests of its reuse).
bool IsSharedLzmaDictionaryInUse();
