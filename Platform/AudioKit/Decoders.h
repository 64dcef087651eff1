#pragma once
#include "Platform/AudioKit/AudioKit.h"
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

// The kit's byte sources and decoders. A decoder yields interleaved frames in its native sample format
// (WAV and raw data: the file's; MPEG and Vorbis: 16-bit). Not thread-safe: one decoder, one thread.
namespace FMOD::detail
{
    class ByteSource
    {
    public:
        virtual ~ByteSource() {}
        // Up to size bytes; fewer at the end.
        virtual size_t Read(void* buffer, size_t size) = 0;
        virtual bool Seek(uint64_t position) = 0;
        virtual uint64_t Tell() const = 0;
        // 0 when unknown.
        virtual uint64_t Size() const = 0;
        // Whether the last read stopped short at bytes that have not arrived yet (a download still
        // running), rather than at the end.
        virtual bool Stalled() const { return false; }
    };

    // The data of createSound as the mode and create info describe it (memory, a file region, or the
    // user's file callbacks); null with the result when it cannot be opened.
    std::unique_ptr<ByteSource> OpenByteSource(const char* nameOrData, MODE mode, const CREATESOUNDEXINFO* exinfo,
                                               RESULT& result);

    struct PcmFormat
    {
        SOUND_FORMAT format = FMOD_SOUND_FORMAT_NONE;
        int channels = 0;
        int rate = 0;
        int BytesPerFrame() const;
    };

    int BitsOf(SOUND_FORMAT format);

    class Decoder
    {
    public:
        virtual ~Decoder() {}
        // Whole frames into buffer, up to frames; 0 at the end.
        virtual size_t Read(void* buffer, size_t frames) = 0;
        virtual bool Seek(uint64_t frame) = 0;
        // Whether the last read stopped for bytes still to come: reading again later goes on.
        virtual bool Stalled() const { return false; }

        SOUND_TYPE type = FMOD_SOUND_TYPE_UNKNOWN;
        PcmFormat format;
        uint64_t lengthFrames = 0; // 0 when unknown
    };

    // The decoder for the data: the suggested type, or the type its first bytes show. FMOD_ERR_FORMAT
    // for data no decoder of the kit reads (or a type the kit does not decode); FMOD_ERR_FILE_BAD for a
    // damaged header.
    std::unique_ptr<Decoder> OpenDecoder(std::unique_ptr<ByteSource> source, MODE mode, const CREATESOUNDEXINFO* exinfo,
                                         RESULT& result);

    // Converts frames of a native format to floats in -1..1.
    void ConvertToFloat(const void* source, SOUND_FORMAT format, size_t samples, float* destination);
    // And back, clamped to the format's range.
    void ConvertFromFloatClamped(const float* source, SOUND_FORMAT format, size_t samples, void* destination);
}
