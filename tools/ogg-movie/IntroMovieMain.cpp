#include "tools/ogg-movie/OggMovieWriter.h"
#include <cmath>
#include <cstdio>

// Writes the demo's intro movie: three seconds of day breaking over the harbour, a second each of
// night, dawn and morning (a sky over a sea, the horizon across the middle), with a sun rising on
// the right and a soft chord under it. The demo's tests read these colours back from the screen.
namespace
{
    const int kWidth = 160, kHeight = 96, kFramesPerSecond = 10, kSeconds = 3;
    const oggmovie::Rgb kSky[kSeconds] = { { 24, 32, 72 }, { 232, 140, 72 }, { 250, 220, 150 } };
    const oggmovie::Rgb kSea[kSeconds] = { { 12, 28, 52 }, { 40, 72, 112 }, { 32, 104, 160 } };
    const oggmovie::Rgb kSun = { 255, 240, 200 };

    oggmovie::Rgb Pixel(int frame, int x, int y)
    {
        const int second = frame / kFramesPerSecond;
        const int horizon = kHeight / 2;
        if (y >= horizon)
            return kSea[second];
        // From just under the horizon to a quarter of the way down, over the whole movie.
        const double rise = double(frame) / (kSeconds * kFramesPerSecond - 1);
        const double sunX = kWidth * 0.8, sunY = horizon + 6 - rise * (horizon - kHeight / 4 + 6);
        if (std::hypot(x - sunX, y - sunY) < 10)
            return kSun;
        return kSky[second];
    }

    float Sample(int channel, int64_t sample)
    {
        const double t = double(sample) / 22050;
        // A fifth, faded in and out so the movie starts and ends quiet.
        const double envelope = std::sin(M_PI * t / kSeconds);
        const double note = std::sin(2 * M_PI * 220 * t) + std::sin(2 * M_PI * 330 * t + channel);
        return float(0.1 * envelope * envelope * note);
    }
}

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: intro-movie OUTPUT.ogv\n");
        return 2;
    }
    oggmovie::Description movie;
    movie.width = kWidth;
    movie.height = kHeight;
    movie.framesPerSecond = kFramesPerSecond;
    movie.frames = kSeconds * kFramesPerSecond;
    movie.pixel = &Pixel;
    movie.channels = 2;
    movie.rate = 22050;
    movie.soundSeconds = kSeconds;
    movie.sample = &Sample;
    if (!oggmovie::Write(argv[1], movie))
    {
        std::fprintf(stderr, "intro-movie: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
