#pragma once
#include <cstdint>
#include <functional>
#include <string>

// A movie file written from functions of time: each frame's pixels and each sample of the sound.
namespace oggmovie
{
    struct Rgb
    {
        uint8_t r, g, b;
    };

    struct Description
    {
        // No picture when frames is 0, no sound when seconds of sound is 0.
        int width = 64, height = 48;
        // Where the picture lies in the coded frame, which repeats its edges around it.
        int pictureX = 0, pictureY = 0;
        int framesPerSecond = 10;
        int frames = 0;
        std::function<Rgb(int frame, int x, int y)> pixel;
        int channels = 1, rate = 22050;
        double soundSeconds = 0;
        std::function<float(int channel, int64_t sample)> sample;
    };

    // False when the file cannot be written.
    bool Write(const std::string& path, const Description& description);

    // The BT.601 limited-range colour the encoder stores for an RGB colour.
    void RgbToYCbCr(const Rgb& rgb, uint8_t& y, uint8_t& cb, uint8_t& cr);
}
