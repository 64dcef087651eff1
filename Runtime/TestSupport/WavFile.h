/*
 * Encode() lays out a 44-byte header and the converted samples in memory, and Write() puts that
 * image in a file. Read() goes the other way, walking the file's chunks until it has a format and
 * the first data chunk. Both assemble integers byte by byte in little-endian order, so the host's
 * byte order doesn't matter.
 */
#pragma once
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// RIFF WAVE images for audio tests: written from float samples in any of the usual sample formats,
// and read back (PCM 16 or 32-bit float) into floats. Written apart from the engine's decoders, so
// tests can use them as the reference.
namespace wavfile
{
    struct Audio
    {
        int channels = 0;
        int rate = 0;
        std::vector<float> samples; // interleaved
    };

    // bits: 8, 16, 24 or 32 for integer PCM; float32 writes 32-bit floats.
    inline std::vector<uint8_t> Encode(const Audio& audio, int bits, bool float32 = false)
    {
        // With float32, bits must be 32: the sizes in the header come from bits, while each float
        // takes 4 bytes.
        std::vector<uint8_t> out;
        auto put = [&](uint32_t value, int bytes) {
            for (int i = 0; i < bytes; ++i)
                out.push_back(uint8_t(value >> (8 * i)));
        };
        int width = bits / 8;
        uint32_t dataBytes = uint32_t(audio.samples.size() * size_t(width));
        out.insert(out.end(), { 'R', 'I', 'F', 'F' });
        // The RIFF size leaves out its own 8-byte chunk header: 4 for WAVE, 24 for the format
        // chunk and 8 for the data chunk's header make 36.
        put(36 + dataBytes, 4);
        out.insert(out.end(), { 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ' });
        put(16, 4);
        put(float32 ? 3 : 1, 2);
        put(uint32_t(audio.channels), 2);
        put(uint32_t(audio.rate), 4);
        put(uint32_t(audio.rate * audio.channels * width), 4);
        put(uint32_t(audio.channels * width), 2);
        put(uint32_t(bits), 2);
        out.insert(out.end(), { 'd', 'a', 't', 'a' });
        put(dataBytes, 4);
        for (float f : audio.samples)
        {
            if (float32)
            {
                uint32_t raw;
                std::memcpy(&raw, &f, 4);
                put(raw, 4);
                continue;
            }
            double scale = std::ldexp(1.0, bits - 1);
            // Full scale is one step short on the positive side: at 16 bits 1.0 scales to 32768
            // and is clamped to 32767, while -1.0 gives -32768. Doubles hold the 32-bit limits
            // exactly, which floats could not.
            double v = std::fmax(-scale, std::fmin(scale - 1, std::round(double(f) * scale)));
            int32_t value = int32_t(v);
            // 8-bit WAV samples are unsigned with silence at 128; wider ones are two's complement,
            // of which put() keeps the low bytes.
            put(bits == 8 ? uint32_t(value + 128) : uint32_t(value), width);
        }
        return out;
    }

    inline void Write(const std::string& path, const Audio& audio, int bits, bool float32 = false)
    {
        std::vector<uint8_t> bytes = Encode(audio, bits, float32);
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }

    // Empty audio when the file is not a 16-bit or float WAV.
    inline Audio Read(const std::string& path)
    {
        // A file that can't be opened yields no bytes and ends as empty audio.
        std::ifstream in(path, std::ios::binary);
        std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Does no bounds check, so callers make sure the bytes exist first.
        auto le = [&](size_t at, int bytes) {
            uint32_t v = 0;
            for (int i = bytes - 1; i >= 0; --i)
                v = (v << 8) | b[at + size_t(i)];
            return v;
        };
        Audio audio;
        if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0)
            return audio;
        uint32_t tag = 0, bits = 0;
        for (size_t at = 12; at + 8 <= b.size();)
        {
            size_t size = le(at + 4, 4);
            size_t body = at + 8;
            if (std::memcmp(&b[at], "fmt ", 4) == 0 && body + 16 <= b.size())
            {
                tag = le(body, 2);
                audio.channels = int(le(body + 2, 2));
                audio.rate = int(le(body + 4, 4));
                bits = le(body + 14, 2);
                // The extensible format keeps the actual format tag in the first two bytes of its
                // subformat GUID, 24 bytes into the chunk.
                if (tag == 0xFFFE && body + 26 <= b.size())
                    tag = le(body + 24, 2);
            }
            else if (std::memcmp(&b[at], "data", 4) == 0)
            {
                // A truncated file may declare more data than it holds; what is there is still
                // read.
                size = std::min(size, b.size() - body);
                // A trailing partial sample is dropped: 5 bytes at 16 bits give two samples. If no
                // format chunk came before, bits is 0 and the first pass returns empty audio, so
                // the zero step can't loop forever.
                for (size_t i = body; i + bits / 8 <= body + size; i += bits / 8)
                {
                    if (tag == 3 && bits == 32)
                    {
                        uint32_t raw = le(i, 4);
                        float f;
                        std::memcpy(&f, &raw, 4);
                        audio.samples.push_back(f);
                    }
                    else if (tag == 1 && bits == 16)
                        audio.samples.push_back(float(int16_t(le(i, 2))) / 32768.0F);
                    else
                        return Audio();
                }
                return audio;
            }
            // Chunks are padded to an even length that their size field leaves out: a size of 5
            // advances 6 bytes.
            at = body + size + (size & 1);
        }
        return Audio();
    }
}
