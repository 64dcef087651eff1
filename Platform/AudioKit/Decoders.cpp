/*
 * Turns a file name, a memory block or user callbacks into a stream of bytes, and those bytes into
 * PCM frames. OpenByteSource picks the byte source; OpenDecoder takes ownership of it, sniffs the
 * type when neither the mode nor the exinfo gives one, and builds a WAV, raw, MPEG or Vorbis
 * decoder on top. Opening fills in type, format and lengthFrames, which reading depends on, so a
 * decoder is read only after its open step has succeeded. A decoder moves its source's single byte
 * cursor, directly or through library callbacks. The two conversion functions at the end translate
 * between stored samples and floats and share no state with the decoders.
 */
#include "Platform/AudioKit/Decoders.h"
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <mpg123.h>
#include <vorbis/vorbisfile.h>

namespace FMOD::detail
{
    namespace
    {
        const int kMaxChannels = 8;
        // Also the basis of the clamp in OpenWav, which turns a larger header value into kMaxRate
        // + 1 so that it is still rejected.
        const int kMaxRate = 384000;

        // Holds its own copy of the bytes, so the caller's buffer may go away once the source is
        // constructed.
        class MemorySource : public ByteSource
        {
        public:
            MemorySource(const uint8_t* data, size_t size) : m_Bytes(data, data + size) {}
            size_t Read(void* buffer, size_t size) override
            {
                // Seek never lets m_Position pass the end, so the subtraction cannot wrap; at the
                // end the count is 0.
                size_t count = std::min(size, m_Bytes.size() - m_Position);
                std::memcpy(buffer, m_Bytes.data() + m_Position, count);
                m_Position += count;
                return count;
            }
            bool Seek(uint64_t position) override
            {
                // A position equal to the size is accepted; the next Read then returns 0.
                if (position > m_Bytes.size())
                    return false;
                m_Position = size_t(position);
                return true;
            }
            uint64_t Tell() const override { return m_Position; }
            uint64_t Size() const override { return m_Bytes.size(); }

        private:
            std::vector<uint8_t> m_Bytes;
            size_t m_Position = 0;
        };

        // A region of a file (the whole file when length is 0).
        class FileSource : public ByteSource
        {
        public:
            // Takes over the open file, which the destructor closes. Positions seen by callers are
            // relative to offset.
            FileSource(FILE* file, uint64_t offset, uint64_t size) : m_File(file), m_Offset(offset), m_Size(size) {}
            ~FileSource() override { std::fclose(m_File); }
            size_t Read(void* buffer, size_t size) override
            {
                // Clips the request to the region: at position 90 of a 100-byte region, a request
                // for 32 bytes reads 10, even if the file goes on behind it.
                size_t count = size_t(std::min<uint64_t>(size, m_Size - m_Position));
                // The file position is set anew before each read, because Seek only records
                // m_Position.
                if (count == 0 || std::fseek(m_File, long(m_Offset + m_Position), SEEK_SET) != 0)
                    return 0;
                count = std::fread(buffer, 1, count, m_File);
                m_Position += count;
                return count;
            }
            bool Seek(uint64_t position) override
            {
                if (position > m_Size)
                    return false;
                m_Position = position;
                return true;
            }
            uint64_t Tell() const override { return m_Position; }
            uint64_t Size() const override { return m_Size; }

        private:
            FILE* m_File;
            uint64_t m_Offset;
            uint64_t m_Size;
            uint64_t m_Position = 0;
        };

        // Reads through the user's callbacks. The exinfo is copied, so the callbacks stay
        // available after the caller's structure is gone. A size of 0xFFFFFFFF stands for an
        // unknown length.
        class UserFileSource : public ByteSource
        {
        public:
            UserFileSource(const CREATESOUNDEXINFO& info, void* handle, unsigned int size)
                : m_Info(info), m_Handle(handle), m_Size(size)
            {
            }
            ~UserFileSource() override
            {
                if (m_Info.userclose != nullptr)
                    m_Info.userclose(m_Handle, m_Info.userdata);
            }
            size_t Read(void* buffer, size_t size) override
            {
                unsigned int read = 0;
                RESULT result = m_Info.userread(m_Handle, buffer, unsigned(size), &read, m_Info.userdata);
                // An end of file reported before the announced size means the data is still
                // arriving. With a size of 1000, a position of 600 and 100 bytes read, 700 is
                // below 1000 and the source counts as stalled. The test uses m_Position before it
                // advances, and each Read sets the flag afresh.
                m_Stalled = result == FMOD_ERR_NOTREADY ||
                            (result == FMOD_ERR_FILE_EOF && m_Size != 0xFFFFFFFFU && m_Position + read < m_Size);
                // An end of file may come together with the last bytes, so those are kept; other
                // errors deliver nothing and leave the position alone.
                if (result != FMOD_OK && result != FMOD_ERR_FILE_EOF)
                    return 0;
                // Keeps a callback that reports more than was asked for from pushing the count
                // beyond the buffer.
                read = std::min<unsigned>(read, unsigned(size));
                m_Position += read;
                return read;
            }
            bool Seek(uint64_t position) override
            {
                // A nonzero result from the callback is a failure. Without a seek callback each
                // seek fails, and m_Position stays as it was.
                if (m_Info.userseek == nullptr || m_Info.userseek(m_Handle, unsigned(position), m_Info.userdata))
                    return false;
                m_Position = position;
                return true;
            }
            uint64_t Tell() const override { return m_Position; }
            // Reports an unknown length as 0, the value that OpenWav and the library seek
            // callbacks test for.
            uint64_t Size() const override { return m_Size == 0xFFFFFFFFU ? 0 : m_Size; }
            bool Stalled() const override { return m_Stalled; }

        private:
            CREATESOUNDEXINFO m_Info;
            void* m_Handle;
            unsigned int m_Size;
            uint64_t m_Position = 0;
            bool m_Stalled = false;
        };

        // Starts at the last byte, the most significant one, so the result does not depend on the
        // host's byte order or on alignment: 0x44 0xAC gives 0xAC44, which is 44100. At most 4
        // bytes fit the result.
        uint32_t ReadLE(const uint8_t* p, int bytes)
        {
            uint32_t value = 0;
            for (int i = bytes - 1; i >= 0; --i)
                value = (value << 8) | p[i];
            return value;
        }

        // Besides limiting the layout, this ensures at least one channel, so a format with known
        // bits has a nonzero frame size to divide by.
        bool ValidLayout(int channels, int rate)
        {
            return channels >= 1 && channels <= kMaxChannels && rate >= 1 && rate <= kMaxRate;
        }

        // A decoder of a byte source's data, which stalls when its source does: a stream over a
        // download still running goes on once more bytes have arrived.
        class SourceDecoder : public Decoder
        {
        public:
            explicit SourceDecoder(std::unique_ptr<ByteSource> source) : m_Source(std::move(source)) {}
            bool Stalled() const override { return m_Source->Stalled(); }

        protected:
            // Owned here in the base class, so it is destroyed after the derived destructors have
            // closed their library handles, whose callbacks read from it.
            std::unique_ptr<ByteSource> m_Source;
        };

        // Frames stored as they are: WAV data chunks and raw PCM.
        class PcmDecoder : public SourceDecoder
        {
        public:
            PcmDecoder(std::unique_ptr<ByteSource> source, uint64_t dataOffset, uint64_t dataBytes)
                : SourceDecoder(std::move(source)), m_DataOffset(dataOffset), m_DataBytes(dataBytes)
            {
            }
            // Second half of construction, to be called before the first Read or Seek. The frame
            // size must not be zero; both callers check the format first.
            void Finish(SOUND_TYPE soundType, PcmFormat pcm)
            {
                type = soundType;
                format = pcm;
                lengthFrames = m_DataBytes / uint64_t(pcm.BytesPerFrame());
                m_Source->Seek(m_DataOffset);
            }
            // Counts in whole frames and returns fewer than asked at the end or when the source
            // runs short. For 8-bit WAV data the stored 0x80 becomes 0 and 0xFF becomes 127.
            size_t Read(void* buffer, size_t frames) override
            {
                uint64_t frameBytes = format.BytesPerFrame();
                // m_Frame never exceeds lengthFrames, since Seek rejects larger values and Read is
                // limited by this difference.
                uint64_t left = lengthFrames - m_Frame;
                size_t wanted = size_t(std::min<uint64_t>(frames, left));
                size_t bytes = m_Source->Read(buffer, wanted * frameBytes);
                // With 4-byte frames, 10 bytes make 2 frames; the source is then put back to byte
                // 8 of the data so the third frame is not split.
                size_t got = bytes / frameBytes;
                m_Frame += got;
                // A frame cut short by bytes still to come is read again whole.
                if (bytes % frameBytes != 0)
                    m_Source->Seek(m_DataOffset + m_Frame * frameBytes);
                // The kit's 8-bit samples are signed; WAV stores them offset by 128.
                if (type == FMOD_SOUND_TYPE_WAV && format.format == FMOD_SOUND_FORMAT_PCM8)
                    for (size_t i = 0; i < got * frameBytes; ++i)
                        static_cast<uint8_t*>(buffer)[i] ^= 0x80;
                return got;
            }
            bool Seek(uint64_t frame) override
            {
                // The source moves first and m_Frame follows only on success, so the two stay in
                // step. A seek to exactly lengthFrames is valid and leaves nothing to read.
                if (frame > lengthFrames || !m_Source->Seek(m_DataOffset + frame * format.BytesPerFrame()))
                    return false;
                m_Frame = frame;
                return true;
            }

        private:
            uint64_t m_DataOffset;
            uint64_t m_DataBytes;
            uint64_t m_Frame = 0;
        };

        // Tag 1 is integer PCM and tag 3 is floating point, taken only at 32 bits. Any other pair
        // gives FMOD_SOUND_FORMAT_NONE, which OpenWav turns into a format error.
        SOUND_FORMAT WavFormat(uint32_t tag, uint32_t bits)
        {
            if (tag == 1)
            {
                switch (bits)
                {
                case 8: return FMOD_SOUND_FORMAT_PCM8;
                case 16: return FMOD_SOUND_FORMAT_PCM16;
                case 24: return FMOD_SOUND_FORMAT_PCM24;
                case 32: return FMOD_SOUND_FORMAT_PCM32;
                default: return FMOD_SOUND_FORMAT_NONE;
                }
            }
            return tag == 3 && bits == 32 ? FMOD_SOUND_FORMAT_PCMFLOAT : FMOD_SOUND_FORMAT_NONE;
        }

        // Walks the RIFF chunks; sizes are checked against the bytes there are.
        std::unique_ptr<Decoder> OpenWav(std::unique_ptr<ByteSource> source, RESULT& result)
        {
            // Set up front so that the plain early returns below report a damaged file; only an
            // unsupported format and success replace it.
            result = FMOD_ERR_FILE_BAD;
            uint8_t header[12];
            if (source->Read(header, 12) != 12 || std::memcmp(header, "RIFF", 4) != 0 ||
                std::memcmp(header + 8, "WAVE", 4) != 0)
                return nullptr;
            uint64_t total = source->Size();
            PcmFormat pcm;
            bool haveFormat = false;
            for (;;)
            {
                uint8_t chunk[8];
                // This also ends the walk at the end of a file that has no data chunk.
                if (source->Read(chunk, 8) != 8)
                    return nullptr;
                uint64_t size = ReadLE(chunk + 4, 4);
                // Start of the chunk's body. The skip at the bottom of the loop counts from here,
                // so it does not matter how much of the body was read.
                uint64_t start = source->Tell();
                if (std::memcmp(chunk, "fmt ", 4) == 0)
                {
                    // Zero-filled because the chunk may have only its 16 mandatory bytes. Bytes
                    // beyond 40 are not read but skipped with the rest of the chunk.
                    uint8_t fmt[40] = {};
                    if (size < 16 || source->Read(fmt, size_t(std::min<uint64_t>(size, 40))) < 16)
                        return nullptr;
                    uint32_t tag = ReadLE(fmt, 2);
                    // 0xFFFE marks the extensible layout, where the real tag is the first two
                    // bytes of the sub-format at offset 24; 26 bytes are needed to hold them.
                    if (tag == 0xFFFE && size >= 26)
                        tag = ReadLE(fmt + 24, 2);
                    uint32_t bits = ReadLE(fmt + 14, 2);
                    pcm.channels = int(ReadLE(fmt + 2, 2));
                    // Clamped before the conversion to int, where a huge rate could turn negative:
                    // 4000000000 becomes 384001, which ValidLayout refuses.
                    pcm.rate = int(std::min<uint32_t>(ReadLE(fmt + 4, 4), uint32_t(kMaxRate + 1)));
                    pcm.format = WavFormat(tag, bits);
                    // The header's block size must match tightly packed samples. Stereo at 24 bits
                    // has to say 6, so samples padded to 4 bytes, with a block size of 8, are
                    // refused. The layout is tested first, which keeps the frame size small.
                    if (pcm.format == FMOD_SOUND_FORMAT_NONE || !ValidLayout(pcm.channels, pcm.rate) ||
                        ReadLE(fmt + 12, 2) != uint32_t(pcm.BytesPerFrame()))
                    {
                        result = FMOD_ERR_FORMAT;
                        return nullptr;
                    }
                    haveFormat = true;
                }
                else if (std::memcmp(chunk, "data", 4) == 0)
                {
                    // Without a preceding format chunk there is no frame size to divide the data
                    // by.
                    if (!haveFormat)
                        return nullptr;
                    // A writer that never patched the size leaves it too large: the bytes there are count.
                    if (total != 0)
                        size = std::min(size, total - start);
                    // Drops a trailing partial frame: 1003 bytes of 4-byte frames become 1000.
                    size -= size % uint64_t(pcm.BytesPerFrame());
                    auto decoder = std::make_unique<PcmDecoder>(std::move(source), start, size);
                    decoder->Finish(FMOD_SOUND_TYPE_WAV, pcm);
                    result = FMOD_OK;
                    return decoder;
                }
                // Chunks are padded to an even length, so a body of 5 bytes takes up 6. The target
                // is never before the body's start, so the walk moves forward with each chunk.
                if (!source->Seek(start + size + (size & 1)))
                    return nullptr;
            }
        }

        std::unique_ptr<Decoder> OpenRaw(std::unique_ptr<ByteSource> source, const CREATESOUNDEXINFO* exinfo,
                                         RESULT& result)
        {
            PcmFormat pcm;
            if (exinfo != nullptr)
                pcm = { exinfo->format, exinfo->numchannels, exinfo->defaultfrequency };
            // Rejecting formats without a bit size also keeps the remainder below from dividing by
            // zero.
            if (BitsOf(pcm.format) == 0 || !ValidLayout(pcm.channels, pcm.rate))
            {
                result = FMOD_ERR_FORMAT;
                return nullptr;
            }
            uint64_t size = source->Size();
            size -= size % uint64_t(pcm.BytesPerFrame());
            auto decoder = std::make_unique<PcmDecoder>(std::move(source), 0, size);
            decoder->Finish(FMOD_SOUND_TYPE_RAW, pcm);
            result = FMOD_OK;
            return decoder;
        }

        // Decodes through libmpg123, which pulls bytes through the static callbacks. The handle
        // keeps a pointer to this object, so the object must stay at its address after Open.
        class Mp3Decoder : public SourceDecoder
        {
        public:
            explicit Mp3Decoder(std::unique_ptr<ByteSource> source) : SourceDecoder(std::move(source))
            {
                m_Handle = mpg123_new(nullptr, nullptr);
            }
            ~Mp3Decoder() override
            {
                if (m_Handle != nullptr)
                {
                    mpg123_close(m_Handle);
                    mpg123_delete(m_Handle);
                }
            }
            bool Open(bool search)
            {
                if (m_Handle == nullptr)
                    return false;
                mpg123_param(m_Handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
                // Clears the library's default formats, then allows 16-bit output at each rate it
                // supports. The format found next thus has the stream's own rate and channels,
                // with the sample type already settled.
                mpg123_format_none(m_Handle);
                for (const long* rate = RatesBegin(); rate != RatesEnd(); ++rate)
                    mpg123_format(m_Handle, *rate, MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
                if (mpg123_replace_reader_handle(m_Handle, &ReadCallback, &SeekCallback, nullptr) != MPG123_OK ||
                    mpg123_open_handle(m_Handle, this) != MPG123_OK)
                    return false;
                long rate = 0;
                int channels = 0;
                int encoding = 0;
                if (mpg123_getformat(m_Handle, &rate, &channels, &encoding) != MPG123_OK ||
                    !ValidLayout(channels, int(rate)))
                    return false;
                // Narrows the output to the layout just found, because Read works out its byte
                // counts from a format that does not change after Open.
                mpg123_format_none(m_Handle);
                mpg123_format(m_Handle, rate, channels, MPG123_ENC_SIGNED_16);
                // The scan runs through the whole stream to make the length exact, so it has to
                // precede mpg123_length. Without it the length may be an estimate.
                if (search)
                    mpg123_scan(m_Handle);
                off_t length = mpg123_length(m_Handle);
                type = FMOD_SOUND_TYPE_MPEG;
                format = { FMOD_SOUND_FORMAT_PCM16, channels, int(rate) };
                // A negative result means the length is unknown, which is stored as 0.
                lengthFrames = length > 0 ? uint64_t(length) : 0;
                return true;
            }
            size_t Read(void* buffer, size_t frames) override
            {
                size_t frameBytes = format.BytesPerFrame();
                size_t total = 0;
                auto* out = static_cast<unsigned char*>(buffer);
                while (total < frames * frameBytes)
                {
                    size_t done = 0;
                    int error = mpg123_read(m_Handle, out + total, frames * frameBytes - total, &done);
                    // Counted before the error is looked at, since a call that ends the stream can
                    // still have delivered bytes.
                    total += done;
                    // A new format is a notice, not an end, and may come with no bytes at all, so
                    // the loop goes on.
                    if (error == MPG123_NEW_FORMAT)
                        continue;
                    if (error != MPG123_OK || done == 0)
                        break;
                }
                return total / frameBytes;
            }
            bool Seek(uint64_t frame) override { return mpg123_seek(m_Handle, off_t(frame), SEEK_SET) >= 0; }

        private:
            // Both helpers return pointers into the same table owned by the library, so they can
            // be compared and need no freeing.
            static const long* RatesBegin()
            {
                const long* rates = nullptr;
                size_t count = 0;
                mpg123_rates(&rates, &count);
                return rates;
            }
            static const long* RatesEnd()
            {
                const long* rates = nullptr;
                size_t count = 0;
                mpg123_rates(&rates, &count);
                return rates + count;
            }
            static mpg123_ssize_t ReadCallback(void* self, void* buffer, size_t size)
            {
                return mpg123_ssize_t(static_cast<Mp3Decoder*>(self)->m_Source->Read(buffer, size));
            }
            // Follows the lseek convention: the new absolute position, or -1 on failure. With a
            // size of 1000, an offset of -128 from the end gives 872. Seeking from the end is
            // refused when the size is unknown.
            static off_t SeekCallback(void* self, off_t offset, int whence)
            {
                ByteSource& source = *static_cast<Mp3Decoder*>(self)->m_Source;
                int64_t base = whence == SEEK_SET   ? 0
                               : whence == SEEK_CUR ? int64_t(source.Tell())
                                                    : int64_t(source.Size());
                if (whence == SEEK_END && source.Size() == 0)
                    return -1;
                int64_t target = base + offset;
                if (target < 0 || !source.Seek(uint64_t(target)))
                    return -1;
                return off_t(target);
            }

            mpg123_handle* m_Handle;
        };

        class OggDecoder : public SourceDecoder
        {
        public:
            explicit OggDecoder(std::unique_ptr<ByteSource> source) : SourceDecoder(std::move(source)) {}
            ~OggDecoder() override
            {
                // Only a successful ov_open_callbacks leaves something to clear; after a failure
                // the library has already cleaned up.
                if (m_Open)
                    ov_clear(&m_File);
            }
            bool Open()
            {
                // The close callback is null because the source belongs to the base class and not
                // to the library.
                ov_callbacks callbacks = { &ReadCallback, &SeekCallback, nullptr, &TellCallback };
                if (ov_open_callbacks(this, &m_File, nullptr, 0, callbacks) != 0)
                    return false;
                // Set before the layout check, so a stream refused there is still cleared by the
                // destructor.
                m_Open = true;
                vorbis_info* info = ov_info(&m_File, -1);
                if (info == nullptr || !ValidLayout(info->channels, int(info->rate)))
                    return false;
                ogg_int64_t total = ov_pcm_total(&m_File, -1);
                type = FMOD_SOUND_TYPE_OGGVORBIS;
                format = { FMOD_SOUND_FORMAT_PCM16, info->channels, int(info->rate) };
                // An unseekable stream gives a negative total, which becomes 0.
                lengthFrames = total > 0 ? uint64_t(total) : 0;
                return true;
            }
            size_t Read(void* buffer, size_t frames) override
            {
                size_t frameBytes = format.BytesPerFrame();
                size_t total = 0;
                auto* out = static_cast<char*>(buffer);
                while (total < frames * frameBytes)
                {
                    int section = 0;
                    // Asks for little-endian, 2-byte, signed samples, matching the PCM16 format
                    // set in Open. The cap of 65536 bytes keeps the request within int; the loop
                    // collects the rest.
                    long got = ov_read(&m_File, out + total,
                                       int(std::min<size_t>(frames * frameBytes - total, 1 << 16)), 0, 2, 1, &section);
                    // A hole is a gap in the data; decoding picks up after it, so it does not end
                    // the read.
                    if (got == OV_HOLE)
                        continue;
                    // Zero is the end of the stream and a negative value an error; either way the
                    // samples decoded so far are returned.
                    if (got <= 0)
                        break;
                    total += size_t(got);
                }
                return total / frameBytes;
            }
            bool Seek(uint64_t frame) override { return ov_pcm_seek(&m_File, ogg_int64_t(frame)) == 0; }

        private:
            static size_t ReadCallback(void* buffer, size_t size, size_t count, void* self)
            {
                // Follows fread in returning items rather than bytes; the maximum avoids dividing
                // by a zero item size.
                return static_cast<OggDecoder*>(self)->m_Source->Read(buffer, size * count) / std::max<size_t>(size, 1);
            }
            // Follows fseek: 0 on success and -1 on failure, unlike the MPEG callback, which
            // returns the position. The library probes with a zero offset from the current
            // position, and a failure there makes it treat the stream as unseekable.
            static int SeekCallback(void* self, ogg_int64_t offset, int whence)
            {
                ByteSource& source = *static_cast<OggDecoder*>(self)->m_Source;
                if (whence == SEEK_END && source.Size() == 0)
                    return -1;
                int64_t base = whence == SEEK_SET   ? 0
                               : whence == SEEK_CUR ? int64_t(source.Tell())
                                                    : int64_t(source.Size());
                int64_t target = base + offset;
                return target >= 0 && source.Seek(uint64_t(target)) ? 0 : -1;
            }
            static long TellCallback(void* self) { return long(static_cast<OggDecoder*>(self)->m_Source->Tell()); }

            OggVorbis_File m_File;
            bool m_Open = false;
        };

        // Looks at up to 12 bytes and rewinds, because the decoders parse from the first byte.
        // Each test checks how many bytes arrived, so a very short source ends up as unknown.
        SOUND_TYPE SniffType(ByteSource& source)
        {
            uint8_t head[12] = {};
            size_t got = source.Read(head, sizeof(head));
            source.Seek(0);
            if (got >= 12 && std::memcmp(head, "RIFF", 4) == 0 && std::memcmp(head + 8, "WAVE", 4) == 0)
                return FMOD_SOUND_TYPE_WAV;
            if (got >= 4 && std::memcmp(head, "OggS", 4) == 0)
                return FMOD_SOUND_TYPE_OGGVORBIS;
            // MPEG data starts with an ID3 tag or directly with a frame, whose first 11 bits are
            // set: for 0xFF 0xFB, 0xFB & 0xE0 is 0xE0.
            if (got >= 3 && (std::memcmp(head, "ID3", 3) == 0 || (head[0] == 0xFF && (head[1] & 0xE0) == 0xE0)))
                return FMOD_SOUND_TYPE_MPEG;
            return FMOD_SOUND_TYPE_UNKNOWN;
        }
    }

    // Returns 0 for formats that are not plain PCM, which OpenRaw uses to reject them.
    int BitsOf(SOUND_FORMAT format)
    {
        switch (format)
        {
        case FMOD_SOUND_FORMAT_PCM8: return 8;
        case FMOD_SOUND_FORMAT_PCM16: return 16;
        case FMOD_SOUND_FORMAT_PCM24: return 24;
        case FMOD_SOUND_FORMAT_PCM32:
        case FMOD_SOUND_FORMAT_PCMFLOAT: return 32;
        default: return 0;
        }
    }

    // Six channels at 24 bits make 18 bytes; an unsupported format makes 0, so check before
    // dividing by it.
    int PcmFormat::BytesPerFrame() const { return channels * BitsOf(format) / 8; }

    std::unique_ptr<ByteSource> OpenByteSource(const char* nameOrData, MODE mode, const CREATESOUNDEXINFO* exinfo,
                                               RESULT& result)
    {
        result = FMOD_ERR_INVALID_PARAM;
        if (nameOrData == nullptr)
            return nullptr;
        if ((mode & FMOD_OPENMEMORY) != 0)
        {
            // In memory mode the pointer is the data itself, and only the exinfo can tell how long
            // it is.
            if (exinfo == nullptr || exinfo->length == 0)
                return nullptr;
            result = FMOD_OK;
            return std::make_unique<MemorySource>(reinterpret_cast<const uint8_t*>(nameOrData), exinfo->length);
        }
        // Both callbacks are needed; with only one of them set, the name is opened as an ordinary
        // file. Closing and seeking callbacks are optional.
        if (exinfo != nullptr && exinfo->useropen != nullptr && exinfo->userread != nullptr)
        {
            void* handle = nullptr;
            unsigned int size = 0;
            // The open callback may replace this pointer. It works on a local, leaving the
            // caller's exinfo unchanged, and the result goes into the copy that later callbacks
            // receive.
            void* userdata = exinfo->userdata;
            result = exinfo->useropen(nameOrData, 0, &size, &handle, &userdata);
            if (result != FMOD_OK)
                return nullptr;
            CREATESOUNDEXINFO info = *exinfo;
            info.userdata = userdata;
            return std::make_unique<UserFileSource>(info, handle, size);
        }
        FILE* file = std::fopen(nameOrData, "rb");
        if (file == nullptr)
        {
            result = FMOD_ERR_FILE_NOTFOUND;
            return nullptr;
        }
        std::fseek(file, 0, SEEK_END);
        // ftell returns -1 on failure, which is treated as an empty file.
        uint64_t fileSize = uint64_t(std::max(0L, std::ftell(file)));
        uint64_t offset = exinfo != nullptr ? exinfo->fileoffset : 0;
        // With no length given, the region runs to the end: offset 200 in a 1000-byte file leaves
        // 800. The minimum stops the subtraction from wrapping when the offset lies beyond the
        // end, a case refused just below.
        uint64_t length =
            exinfo != nullptr && exinfo->length != 0 ? exinfo->length : fileSize - std::min(offset, fileSize);
        // The subtraction is evaluated only once offset is known to fit, and this form avoids the
        // overflow that adding offset and length could cause.
        if (offset > fileSize || length > fileSize - offset)
        {
            std::fclose(file);
            result = FMOD_ERR_FILE_BAD;
            return nullptr;
        }
        result = FMOD_OK;
        return std::make_unique<FileSource>(file, offset, length);
    }

    std::unique_ptr<Decoder> OpenDecoder(std::unique_ptr<ByteSource> source, MODE mode, const CREATESOUNDEXINFO* exinfo,
                                         RESULT& result)
    {
        SOUND_TYPE type = exinfo != nullptr ? exinfo->suggestedsoundtype : FMOD_SOUND_TYPE_UNKNOWN;
        // The raw mode flag wins over a suggested type and also prevents sniffing.
        if ((mode & FMOD_OPENRAW) != 0)
            type = FMOD_SOUND_TYPE_RAW;
        if (type == FMOD_SOUND_TYPE_UNKNOWN)
            type = SniffType(*source);
        switch (type)
        {
        case FMOD_SOUND_TYPE_WAV: return OpenWav(std::move(source), result);
        case FMOD_SOUND_TYPE_RAW: return OpenRaw(std::move(source), exinfo, result);
        case FMOD_SOUND_TYPE_MPEG:
        case FMOD_SOUND_TYPE_AUDIOQUEUE: {
            auto decoder = std::make_unique<Mp3Decoder>(std::move(source));
            result = decoder->Open((mode & FMOD_MPEGSEARCH) != 0) ? FMOD_OK : FMOD_ERR_FORMAT;
            // On failure the decoder is destroyed here together with the source it owns, so the
            // caller cannot retry with the same source.
            return result == FMOD_OK ? std::move(decoder) : nullptr;
        }
        case FMOD_SOUND_TYPE_OGGVORBIS: {
            auto decoder = std::make_unique<OggDecoder>(std::move(source));
            result = decoder->Open() ? FMOD_OK : FMOD_ERR_FORMAT;
            return result == FMOD_OK ? std::move(decoder) : nullptr;
        }
        default: result = FMOD_ERR_FORMAT; return nullptr;
        }
    }

    // Divides by half the integer range, so -32768 becomes exactly -1 and 32767 just under 1. The
    // samples argument counts single values, not frames.
    void ConvertToFloat(const void* source, SOUND_FORMAT format, size_t samples, float* destination)
    {
        const auto* bytes = static_cast<const uint8_t*>(source);
        switch (format)
        {
        case FMOD_SOUND_FORMAT_PCM8:
            for (size_t i = 0; i < samples; ++i)
                destination[i] = int8_t(bytes[i]) * (1.0F / 128.0F);
            break;
        case FMOD_SOUND_FORMAT_PCM16:
            for (size_t i = 0; i < samples; ++i)
                destination[i] = int16_t(ReadLE(bytes + 2 * i, 2)) * (1.0F / 32768.0F);
            break;
        case FMOD_SOUND_FORMAT_PCM24:
            // The left shift puts the 24-bit sign into bit 31, and the shift back spreads it:
            // 0xFFFFFF becomes -1.
            for (size_t i = 0; i < samples; ++i)
                destination[i] = (int32_t(ReadLE(bytes + 3 * i, 3) << 8) >> 8) * (1.0F / 8388608.0F);
            break;
        case FMOD_SOUND_FORMAT_PCM32:
            // Scaled in double because a float cannot hold all 32 bits; the value is rounded to
            // float once, at the end.
            for (size_t i = 0; i < samples; ++i)
                destination[i] = float(double(int32_t(ReadLE(bytes + 4 * i, 4))) * (1.0 / 2147483648.0));
            break;
        case FMOD_SOUND_FORMAT_PCMFLOAT: std::memcpy(destination, source, samples * sizeof(float)); break;
        // An unsupported format yields silence rather than leaving the destination unset.
        default: std::fill(destination, destination + samples, 0.0F); break;
        }
    }

    void ConvertFromFloatClamped(const float* source, SOUND_FORMAT format, size_t samples, void* destination)
    {
        auto* bytes = static_cast<uint8_t*>(destination);
        // Rounds and clamps to the signed range before converting, since an out-of-range double
        // has no defined integer value. At a scale of 32768, 1.0 gives 32767 and -1.0 gives
        // -32768; NaN becomes 0.
        auto scaled = [&](size_t i, double scale) {
            double v = std::nearbyint(double(std::isnan(source[i]) ? 0.0F : source[i]) * scale);
            return int64_t(std::clamp(v, -scale, scale - 1.0));
        };
        for (size_t i = 0; i < samples; ++i)
        {
            switch (format)
            {
            case FMOD_SOUND_FORMAT_PCM8: bytes[i] = uint8_t(int8_t(scaled(i, 128.0))); break;
            case FMOD_SOUND_FORMAT_PCM16:
            case FMOD_SOUND_FORMAT_PCM24:
            case FMOD_SOUND_FORMAT_PCM32: {
                int width = BitsOf(format) / 8;
                // The scale is 2 to the power of bits minus one, 32768 for a width of 2. Negative
                // values wrap to two's complement, so the low bytes are right at each width: -2 is
                // 0xFFFFFFFE and is written as FE FF.
                uint32_t v = uint32_t(scaled(i, std::ldexp(1.0, 8 * width - 1)));
                for (int b = 0; b < width; ++b)
                    bytes[width * i + size_t(b)] = uint8_t(v >> (8 * b));
                break;
            }
            // Floats are copied bit for bit, so neither the clamp nor the NaN replacement applies
            // to them.
            case FMOD_SOUND_FORMAT_PCMFLOAT: std::memcpy(bytes + 4 * i, source + i, 4); break;
            // Unlike ConvertToFloat, an unsupported format leaves the destination untouched.
            default: break;
            }
        }
    }
}
