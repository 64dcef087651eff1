// Arbitrary bytes as a movie file: probed, its picture opened in both frame formats and played for
// a second, its sound opened and read for a second. Opening may fail with a reason but never crash,
// hang or allocate without bound, and every frame and sample read has the size the movie declares.
#include "Platform/Host/MovieFile.h"
#include "Platform/Host/fuzz/FuzzInputFile.h"
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
    void Play(const std::string& path, host::MovieFrameFormat format)
    {
        host::MoviePicture picture;
        std::string error;
        if (!picture.Open(path, error, format))
        {
            if (error.empty())
                std::abort();
            return;
        }
        const host::MoviePlanes& planes = picture.GetPlanes();
        const size_t luma = size_t(picture.GetWidth()) * picture.GetHeight();
        const size_t expected = format == host::MovieFrameFormat::kRGBA
                                    ? luma * 4
                                    : luma + 2 * size_t(planes.chromaWidth) * planes.chromaHeight;
        for (double seconds = 0; seconds <= 1.0; seconds += 0.25)
        {
            const bool more = picture.AdvanceTo(seconds);
            if (!picture.GetPixels().empty() && picture.GetPixels().size() != expected)
                std::abort();
            if (!more)
                break;
        }
    }

    void Listen(const std::string& path)
    {
        host::MovieSound sound;
        std::string error;
        if (!sound.Open(path, error))
        {
            if (error.empty())
                std::abort();
            return;
        }
        std::vector<float> samples(size_t(1024) * sound.GetChannels());
        for (int read = 0; read < sound.GetRate(); read += 1024)
            if (sound.Read(samples.data(), 1024) < 1024)
                break;
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& path = WriteFuzzInput(data, size);
    host::MovieStreams streams;
    std::string error;
    if (!host::ProbeMovie(path, streams, error))
        return 0;
    if (streams.picture)
    {
        Play(path, host::MovieFrameFormat::kRGBA);
        Play(path, host::MovieFrameFormat::kPlanes);
    }
    if (streams.sound)
        Listen(path);
    return 0;
}
