/*
 * Decodes raw LZMA1 through liblzma and lends one process-wide dictionary block to one decoder at
 * a time. Begin checks the header and opens the liblzma stream, Decode runs it piece by piece, and
 * End, which the destructor also calls, closes it. liblzma allocates through DecoderAlloc and
 * DecoderFree, which share the block and its flag under a mutex because decoders may run on
 * different threads.
 */
#include "PlatformDependent/CommonWebPlugin/LzmaDecoder.h"
#include "Runtime/Threads/Mutex.h"
#include <cstdio>
#include <cstdlib>

namespace
{
    Mutex s_DictionaryMutex;
    void* s_SharedDictionary = nullptr;
    bool s_SharedDictionaryInUse = false;

    // Size 0 becomes 16, since posix_memalign may answer a zero size with null, which would look
    // like a failure.
    void* AllocateAligned(size_t size)
    {
        void* block = nullptr;
        return posix_memalign(&block, 16, size == 0 ? 16 : size) == 0 ? block : nullptr;
    }

    // The shared block stays allocated for the life of the process.
    void* DecoderAlloc(void*, size_t count, size_t size)
    {
        if (size != 0 && count > SIZE_MAX / size)
            return nullptr;
        const size_t bytes = count * size;
        // The exact byte count selects the shared block, whatever it is wanted for. While it is
        // lent out, a second request of that size gets its own block below.
        if (bytes == LzmaDecoder::kSharedDictionarySize)
        {
            Mutex::AutoLock lock(s_DictionaryMutex);
            if (!s_SharedDictionaryInUse)
            {
                if (s_SharedDictionary == nullptr)
                    s_SharedDictionary = AllocateAligned(bytes);
                if (s_SharedDictionary != nullptr)
                {
                    s_SharedDictionaryInUse = true;
                    return s_SharedDictionary;
                }
            }
        }
        return AllocateAligned(bytes);
    }

    void DecoderFree(void*, void* block)
    {
        {
            Mutex::AutoLock lock(s_DictionaryMutex);
            // The address tells the shared block apart; returning here keeps it from reaching
            // free.
            if (block != nullptr && block == s_SharedDictionary)
            {
                s_SharedDictionaryInUse = false;
                return;
            }
        }
        free(block);
    }

    uint32_t ReadLittleEndian32(const uint8_t* bytes)
    {
        // For example, bytes 00 00 80 00 give 0x00800000, which is 8388608.
        return uint32_t(bytes[0]) | (uint32_t(bytes[1]) << 8) | (uint32_t(bytes[2]) << 16) | (uint32_t(bytes[3]) << 24);
    }

    std::string HeaderError(int code, const uint8_t* props)
    {
        char text[160];
        snprintf(text, sizeof(text),
                 "Invalid Ziruz Web File (Couldn't Decode LZMA Header, Error %d, props: %02x%02x%02x%02x%02x)", code,
                 props[0], props[1], props[2], props[3], props[4]);
        return text;
    }
}

bool IsSharedLzmaDictionaryInUse()
{
    Mutex::AutoLock lock(s_DictionaryMutex);
    return s_SharedDictionaryInUse;
}

LzmaDecoder::LzmaDecoder() : m_Stream(LZMA_STREAM_INIT), m_Active(false), m_UncompressedSize(0)
{
    m_Allocator.alloc = &DecoderAlloc;
    m_Allocator.free = &DecoderFree;
    m_Allocator.opaque = nullptr;
}

LzmaDecoder::~LzmaDecoder() { End(); }

bool LzmaDecoder::Begin(const uint8_t* data, size_t length, std::string& error)
{
    if (length < kHeaderSize)
    {
        char text[128];
        snprintf(text, sizeof(text), "Invalid Ziruz Web File (LZMA header to short, got %d, needed %d).", int(length),
                 int(kHeaderSize));
        error = text;
        return false;
    }
    // The packed byte is (pb * 5 + lp) * 9 + lc; liblzma takes lc + lp of at most 4.
    unsigned packed = data[0];
    lzma_options_lzma options = {};
    // For example, 0x5D is 93: lc is 93 % 9 = 3, which leaves 10, so lp is 10 % 5 = 0 and pb is 10
    // / 5 = 2.
    options.lc = packed % 9;
    packed /= 9;
    options.lp = packed % 5;
    options.pb = packed / 5;
    options.dict_size = ReadLittleEndian32(data + 1);
    if (data[0] >= 9 * 5 * 5 || options.lc + options.lp > LZMA_LCLP_MAX || options.pb > LZMA_PB_MAX ||
        options.dict_size > kMaximumDictionarySize)
    {
        error = HeaderError(LZMA_OPTIONS_ERROR, data);
        return false;
    }
    if (options.dict_size < LZMA_DICT_SIZE_MIN)
        options.dict_size = LZMA_DICT_SIZE_MIN;
    m_UncompressedSize = ReadLittleEndian32(data + 5);
    // A size field of all ones, the .lzma format's mark for an unknown size, is over the cap and
    // fails here too.
    if (m_UncompressedSize > kMaximumUncompressedSize)
    {
        error = HeaderError(LZMA_MEMLIMIT_ERROR, data);
        return false;
    }

    lzma_filter filters[2] = { { LZMA_FILTER_LZMA1, &options }, { LZMA_VLI_UNKNOWN, nullptr } };
    // The stream keeps this pointer into the decoder, so an active decoder must stay at its
    // address.
    m_Stream.allocator = &m_Allocator;
    const lzma_ret result = lzma_raw_decoder(&m_Stream, filters);
    if (result != LZMA_OK)
    {
        error = HeaderError(result, data);
        return false;
    }
    m_Active = true;
    return true;
}

// The raw decoder isn't told the uncompressed size, so the caller has to bound the output through
// outputCapacity. Repeated calls that can neither consume nor produce end in LZMA_BUF_ERROR and
// return false.
bool LzmaDecoder::Decode(const uint8_t* input, size_t inputLength, uint8_t* output, size_t outputCapacity,
                         size_t& consumed, size_t& produced)
{
    m_Stream.next_in = input;
    m_Stream.avail_in = inputLength;
    m_Stream.next_out = output;
    m_Stream.avail_out = outputCapacity;
    const lzma_ret result = lzma_code(&m_Stream, LZMA_RUN);
    consumed = inputLength - m_Stream.avail_in;
    produced = outputCapacity - m_Stream.avail_out;
    return result == LZMA_OK || result == LZMA_STREAM_END;
}

void LzmaDecoder::End()
{
    // lzma_end gives the dictionary back through DecoderFree; the flag makes a second End do
    // nothing.
    if (m_Active)
        lzma_end(&m_Stream);
    m_Active = false;
}
