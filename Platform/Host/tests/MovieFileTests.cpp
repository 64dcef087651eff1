/*
 * Plays small Ogg movies back and compares the result with the formulas they were made from. The
 * playback tests write a movie into a temporary folder with oggmovie::Write, open it as a picture
 * or a sound, and then ask for a time or read samples. Coding is lossy, so decoded colours and
 * tones are compared within tolerances. The conversions from luma and chroma to RGB are also
 * checked without a file, and there the row and plane forms must match the single-pixel form byte
 * for byte.
 */
#include "Platform/Host/MovieFile.h"
#include "tools/ogg-movie/OggMovieWriter.h"
#include "Runtime/TestSupport/TemporaryFolder.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <gtest/gtest.h>
#include <numbers>
#include <ogg/ogg.h>
#include <vector>

namespace
{
    const oggmovie::Rgb kSeconds[3] = { { 200, 30, 30 }, { 30, 200, 60 }, { 40, 50, 210 } };
    const oggmovie::Rgb kGrey = { 128, 128, 128 };
    // Frame n belongs to second n / kFps, so a movie of three seconds has frames 0 to 11 and frame
    // 4 is the first in the second colour.
    const int kFps = 4;

    // Each second's colour above the middle row, grey below it, and a 440 Hz tone at half amplitude.
    oggmovie::Description ColourSeconds(bool picture, bool sound)
    {
        oggmovie::Description d;
        d.width = 64;
        d.height = 48;
        d.framesPerSecond = kFps;
        // No frames leaves the file without a picture, just as 0 seconds below leaves it without
        // sound. The tests of refused files depend on both.
        d.frames = picture ? 3 * kFps : 0;
        // The colours meet at row 24. Callers check rows 0 to 19 and 28 to 47, staying clear of
        // the edge, where lossy coding and shared chroma samples can mix the two.
        d.pixel = [](int frame, int, int y) { return y < 24 ? kSeconds[frame / kFps] : kGrey; };
        d.channels = 1;
        d.rate = 22050;
        d.soundSeconds = sound ? 2.0 : 0.0;
        d.sample = [](int, int64_t n) {
            return 0.5F * float(std::sin(2 * std::numbers::pi * 440 * double(n) / 22050));
        };
        return d;
    }

    // Checks rows from firstRow up to but not including endRow over their full width, and reports
    // the first pixel that is off. Alpha has no tolerance: it must be 255. A frame must already
    // have been decoded, because the pixels are indexed without a check of their size.
    testing::AssertionResult RowsNear(const host::MoviePicture& picture, int firstRow, int endRow,
                                      const oggmovie::Rgb& expected, int tolerance = 8)
    {
        const std::vector<uint8_t>& pixels = picture.GetPixels();
        for (int y = firstRow; y < endRow; ++y)
            for (int x = 0; x < picture.GetWidth(); ++x)
            {
                const uint8_t* p = &pixels[(size_t(y) * picture.GetWidth() + x) * 4];
                if (std::abs(p[0] - expected.r) > tolerance || std::abs(p[1] - expected.g) > tolerance ||
                    std::abs(p[2] - expected.b) > tolerance || p[3] != 255)
                    return testing::AssertionFailure()
                           << "(" << int(p[0]) << ", " << int(p[1]) << ", " << int(p[2]) << ", " << int(p[3])
                           << ") at (" << x << ", " << y << "), expected (" << int(expected.r) << ", "
                           << int(expected.g) << ", " << int(expected.b) << ")";
            }
        return testing::AssertionSuccess();
    }

    void WriteText(const std::filesystem::path& path, const std::string& text) { std::ofstream(path) << text; }

    // The movie with its coded frame declared macroblocks x macroblocks large, its page's checksum
    // made anew so that only the header is wrong.
    void SetFrameMacroblocks(const std::filesystem::path& path, uint16_t macroblocks)
    {
        std::ifstream in(path, std::ios::binary);
        std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        in.close();
        // The first packet of a Theora stream begins with the byte 0x80 and the word theora, so
        // this sequence finds the identification header wherever its page lies.
        const unsigned char identification[] = { 0x80, 't', 'h', 'e', 'o', 'r', 'a' };
        const auto header =
            std::search(bytes.begin(), bytes.end(), std::begin(identification), std::end(identification));
        ASSERT_NE(header, bytes.end());
        const size_t at = size_t(header - bytes.begin());
        // Seven bytes of signature and three of version come first, then the frame's width and
        // height in macroblocks, each 16 bits with the high byte first. A macroblock is 16 pixels
        // wide, so 65535 declares 1048560 pixels a side.
        for (size_t i : { at + 10, at + 12 })
        {
            bytes[i] = uint8_t(macroblocks >> 8);
            bytes[i + 1] = uint8_t(macroblocks);
        }
        const unsigned char capture[] = { 'O', 'g', 'g', 'S' };
        // The last capture pattern before the header starts the page that holds it; an earlier one
        // would belong to another page.
        const auto start = std::find_end(bytes.begin(), header, std::begin(capture), std::end(capture)) - bytes.begin();
        ogg_page page;
        page.header = &bytes[size_t(start)];
        // An Ogg page header is 27 fixed bytes, the last of them the number of segments, followed
        // by one length byte for each segment. The body is as long as those lengths together: a
        // single segment of 42 bytes gives a header of 28 and a body of 42.
        page.header_len = 27 + bytes[size_t(start) + 26];
        page.body = page.header + page.header_len;
        page.body_len = 0;
        for (int segment = 0; segment < bytes[size_t(start) + 26]; ++segment)
            page.body_len += page.header[27 + segment];
        // The page points into the bytes read above, so the new checksum lands in what is written
        // back. With the old one, the Ogg layer would reject the page before the decoder saw the
        // changed size.
        ogg_page_checksum_set(&page);
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
    }
}

TEST(MovieFileTests, ThePictureShowsEachSecondsColourTopRowFirstUntilItEnds)
{
    TemporaryFolder folder;
    const std::string path = folder / "seconds.ogv";
    ASSERT_TRUE(oggmovie::Write(path, ColourSeconds(true, false)));
    host::MoviePicture picture;
    std::string error;
    ASSERT_TRUE(picture.Open(path, error)) << error;
    EXPECT_EQ(picture.GetWidth(), 64);
    EXPECT_EQ(picture.GetHeight(), 48);
    EXPECT_DOUBLE_EQ(picture.GetFramesPerSecond(), kFps);
    // The frame shown is the time multiplied by four and rounded down: 2.99 gives 11.96, so frame
    // 11, which lies in second 2. The step from 1.6 to 2.2 goes from frame 6 to 8, so a frame may
    // be skipped on the way.
    const struct
    {
        double seconds;
        int frame;
        int second;
    } cases[] = { { 0.0, 0, 0 }, { 0.9, 3, 0 }, { 1.0, 4, 1 }, { 1.6, 6, 1 }, { 2.2, 8, 2 }, { 2.99, 11, 2 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.seconds);
        EXPECT_TRUE(picture.AdvanceTo(c.seconds));
        EXPECT_EQ(picture.GetFrameIndex(), c.frame);
        EXPECT_TRUE(RowsNear(picture, 0, 20, kSeconds[c.second]));
        EXPECT_TRUE(RowsNear(picture, 28, 48, kGrey));
    }
    EXPECT_FALSE(picture.AdvanceTo(3.0)) << "the last frame ends at three seconds";
    EXPECT_EQ(picture.GetFrameIndex(), 11);
    EXPECT_TRUE(RowsNear(picture, 0, 20, kSeconds[2])) << "the last frame stays";
}

TEST(MovieFileTests, TheSoundIsTheToneItWasMadeFrom)
{
    TemporaryFolder folder;
    const std::string path = folder / "tone.ogv";
    // This movie has a picture as well, so the sound has to be picked out from between the
    // picture's pages.
    ASSERT_TRUE(oggmovie::Write(path, ColourSeconds(true, true)));
    host::MovieSound sound;
    std::string error;
    ASSERT_TRUE(sound.Open(path, error)) << error;
    ASSERT_EQ(sound.GetChannels(), 1);
    ASSERT_EQ(sound.GetRate(), 22050);
    std::vector<float> samples;
    float chunk[1000];
    // A read of 0 ends the loop. Reads may be shorter than the chunk, so only the part that was
    // filled is appended.
    while (size_t read = sound.Read(chunk, 1000))
        samples.insert(samples.end(), chunk, chunk + read);
    // Two seconds at 22050 are 44100 samples. None may be missing, but the decoded end may run
    // over by up to 2048.
    ASSERT_GE(samples.size(), 44100U);
    ASSERT_LE(samples.size(), 44100U + 2048U);
    // The tone's phase and amplitude fitted away from the ends, and what is left beside it.
    double s = 0, c = 0;
    const size_t from = 2000, to = 42000;
    for (size_t n = from; n < to; ++n)
    {
        const double angle = 2 * std::numbers::pi * 440 * double(n) / 22050;
        s += samples[n] * std::sin(angle);
        c += samples[n] * std::cos(angle);
    }
    // The square of a sine averages one half, so a tone of amplitude 0.5 gives a mean product of
    // 0.25, and doubling it restores 0.5. A shift in time would move part of the tone from s into
    // c.
    s *= 2.0 / double(to - from);
    c *= 2.0 / double(to - from);
    EXPECT_NEAR(s, 0.5, 0.02);
    EXPECT_NEAR(c, 0.0, 0.02);
    // The fit alone would not notice noise or overtones. Their root mean square, once the fitted
    // tone is taken away, must stay below 0.01, a fiftieth of the tone's amplitude.
    double residual = 0;
    for (size_t n = from; n < to; ++n)
    {
        const double angle = 2 * std::numbers::pi * 440 * double(n) / 22050;
        const double left = samples[n] - (s * std::sin(angle) + c * std::cos(angle));
        residual += left * left;
    }
    EXPECT_LT(std::sqrt(residual / double(to - from)), 0.01);
}

TEST(MovieFileTests, FilesThatCannotBePlayedGiveTheReason)
{
    TemporaryFolder folder;
    const std::string movie = folder / "movie.ogv", soundOnly = folder / "sound.ogg", text = folder / "notes.txt",
                      cut = folder / "cut.ogv", hugeFrame = folder / "huge-frame.ogv";
    ASSERT_TRUE(oggmovie::Write(movie, ColourSeconds(true, false)));
    ASSERT_TRUE(oggmovie::Write(soundOnly, ColourSeconds(false, true)));
    WriteText(text, std::string(300000, 'x'));
    std::filesystem::copy_file(movie, cut);
    // The first 120 bytes are recognisable as Ogg with a picture, but they stop before the three
    // headers a Theora decoder needs are complete.
    std::filesystem::resize_file(cut, 120);
    // A picture of 64 x 48 in a frame of a million pixels square, which the decoder would allocate.
    std::filesystem::copy_file(movie, hugeFrame);
    SetFrameMacroblocks(hugeFrame, 65535);
    // The flag picks which class opens the file. The same movie that plays as a picture is refused
    // as a sound, because it was written without one.
    const struct
    {
        std::string path;
        bool picture;
        std::string reason;
    } cases[] = {
        { folder / "missing.ogv", true, "there is no such file" },
        { folder.Path(), true, "it is not a file" },
        { text, true, "it is not an Ogg file" },
        { soundOnly, true, "it holds no picture" },
        { movie, false, "it holds no sound" },
        { cut, true, "its picture ends inside its headers" },
        { hugeFrame, true, "its picture size or rate is not supported" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.path);
        std::string error;
        if (c.picture)
        {
            host::MoviePicture picture;
            EXPECT_FALSE(picture.Open(c.path, error));
            // A failed Open must leave an object that can still be called: it has no frame to
            // advance to, and the sound below reads nothing.
            EXPECT_FALSE(picture.AdvanceTo(0.0));
        }
        else
        {
            host::MovieSound sound;
            EXPECT_FALSE(sound.Open(c.path, error));
            float sample;
            EXPECT_EQ(sound.Read(&sample, 1), 0U);
        }
        EXPECT_EQ(error, c.reason);
    }
}

TEST(MovieFileTests, AMovieCutShortEndsWhereItsDataEnds)
{
    TemporaryFolder folder;
    const std::string path = folder / "cut.ogv";
    ASSERT_TRUE(oggmovie::Write(path, ColourSeconds(true, false)));
    // The frames of the last second are a few small pages at the end.
    std::filesystem::resize_file(path, std::filesystem::file_size(path) - 60);
    host::MoviePicture picture;
    std::string error;
    ASSERT_TRUE(picture.Open(path, error)) << error;
    EXPECT_TRUE(picture.AdvanceTo(0.0));
    EXPECT_TRUE(RowsNear(picture, 0, 20, kSeconds[0]));
    // An intact movie would answer false here too, so the frame index is what shows the cut: some
    // frame was reached, but not frame 11.
    EXPECT_FALSE(picture.AdvanceTo(3.0));
    EXPECT_GE(picture.GetFrameIndex(), 0);
    EXPECT_LT(picture.GetFrameIndex(), 11);
}

TEST(MovieFileTests, ColoursComeBackFromTheEncodersLumaAndChroma)
{
    // Black, white and the pure colours lie at the ends of the range, where rounding can carry a
    // result past 0 or 255. Without clamping it would wrap round in its byte and miss by far more
    // than the 2 allowed for rounding.
    const oggmovie::Rgb colours[] = { { 0, 0, 0 },   { 255, 255, 255 }, { 255, 0, 0 },   { 0, 255, 0 },
                                      { 0, 0, 255 }, { 128, 128, 128 }, { 200, 30, 30 }, { 17, 99, 240 } };
    for (const oggmovie::Rgb& colour : colours)
    {
        uint8_t y, cb, cr, rgb[3];
        oggmovie::RgbToYCbCr(colour, y, cb, cr);
        host::YCbCrToRGB(y, cb, cr, rgb);
        EXPECT_NEAR(rgb[0], colour.r, 2) << int(colour.r) << " " << int(colour.g) << " " << int(colour.b);
        EXPECT_NEAR(rgb[1], colour.g, 2) << int(colour.r) << " " << int(colour.g) << " " << int(colour.b);
        EXPECT_NEAR(rgb[2], colour.b, 2) << int(colour.r) << " " << int(colour.g) << " " << int(colour.b);
    }
}

TEST(MovieFileTests, RowsConvertAsEachPixelDoes)
{
    // Every luma and chroma value, in rows long enough for the wide path and with a tail past it.
    const int kWidth = 8 * 40 + 5;
    std::vector<uint8_t> luma(kWidth), cb(kWidth), cr(kWidth);
    // The steps 7, 13 and 3 are odd, so 256 pixels in a row run through every byte value of their
    // plane. Each round moves the three planes by different amounts, 1, 5 and 11, which changes
    // the luma and chroma values that meet.
    for (int round = 0; round < 256; ++round)
    {
        for (int x = 0; x < kWidth; ++x)
        {
            luma[x] = uint8_t(x * 7 + round);
            cb[x] = uint8_t(x * 13 + round * 5);
            cr[x] = uint8_t(255 - x * 3 + round * 11);
        }
        // With a shift of 1 two pixels share a chroma sample, so pixels 6 and 7 both take sample
        // 3, and only the first 163 chroma values are used. With 0 each pixel has its own.
        for (int shift : { 1, 0 })
        {
            std::vector<uint8_t> row(size_t(kWidth) * 4);
            host::YCbCrRowToRGBA(luma.data(), cb.data(), cr.data(), shift, kWidth, row.data());
            for (int x = 0; x < kWidth; ++x)
            {
                uint8_t rgb[3];
                host::YCbCrToRGB(luma[x], cb[x >> shift], cr[x >> shift], rgb);
                const uint8_t expected[4] = { rgb[0], rgb[1], rgb[2], 255 };
                ASSERT_EQ(0, std::memcmp(expected, &row[size_t(x) * 4], 4))
                    << "pixel " << x << " of round " << round << " with shift " << shift << ": y " << int(luma[x])
                    << " cb " << int(cb[x >> shift]) << " cr " << int(cr[x >> shift]);
            }
        }
    }
}

TEST(MovieFileTests, APictureDecodingAheadCanBeOpenedAgainOrDroppedAtAnyFrame)
{
    TemporaryFolder folder;
    const std::string path = folder / "seconds.ogv";
    ASSERT_TRUE(oggmovie::Write(path, ColourSeconds(true, false)));
    std::string error;
    // -1 opens the picture again before any frame was asked for, and 5.0 does so after running
    // past the end at three seconds.
    for (double stopAt : { -1.0, 0.0, 1.2, 2.9, 5.0 })
    {
        SCOPED_TRACE(stopAt);
        host::MoviePicture picture;
        ASSERT_TRUE(picture.Open(path, error)) << error;
        if (stopAt >= 0)
            picture.AdvanceTo(stopAt);
        // Opened again: its first frame, not one its decoder had made ahead.
        ASSERT_TRUE(picture.Open(path, error)) << error;
        // Opening clears the old pixels, and none appear until the first advance. Time 1.0 must
        // then give frame 4 in the second colour, wherever the earlier playback had stopped.
        EXPECT_TRUE(picture.GetPixels().empty());
        EXPECT_TRUE(picture.AdvanceTo(1.0));
        EXPECT_EQ(picture.GetFrameIndex(), 4);
        EXPECT_TRUE(RowsNear(picture, 0, 20, kSeconds[1]));
        // The picture is destroyed at the end of each round, so this varies the position at which
        // its decoding is dropped.
        if (stopAt >= 0)
            picture.AdvanceTo(stopAt);
    }
}

// The planes of a picture at an odd place in its coded frame, each luma sample with the chroma
// sample the layout pairs it with, convert to the RGBA frames exactly.
TEST(MovieFileTests, PlanesHoldWhatTheRGBAFramesAreConvertedFrom)
{
    TemporaryFolder folder;
    const std::string path = folder / "offset.ogv";
    oggmovie::Description d = ColourSeconds(true, false);
    d.width = 21;
    d.height = 11;
    d.pictureX = 5;
    d.pictureY = 3;
    // The colour changes with every step in x and y, so a plane read one row or column off gives
    // different values. Red may pass 255 and wrap, which does no harm, as the two decodings are
    // compared with each other and not with this formula.
    d.pixel = [](int frame, int x, int y) {
        return oggmovie::Rgb { uint8_t(x * 11 + frame * 7), uint8_t(y * 19), uint8_t(240 - (x + y) * 6) };
    };
    ASSERT_TRUE(oggmovie::Write(path, d));
    host::MoviePicture rgba, planes;
    std::string error;
    ASSERT_TRUE(rgba.Open(path, error)) << error;
    ASSERT_TRUE(planes.Open(path, error, host::MovieFrameFormat::kPlanes)) << error;
    const host::MoviePlanes& layout = planes.GetPlanes();
    EXPECT_EQ(layout.shiftX, 1);
    EXPECT_EQ(layout.shiftY, 1);
    // The picture starts at column 5 and row 3, both odd, so its first column and row take the
    // second half of a chroma sample. Columns 5 to 25 touch chroma samples 2 to 12, which are 11,
    // and rows 3 to 13 touch 1 to 6, which are 6.
    EXPECT_EQ(layout.leadX, 1);
    EXPECT_EQ(layout.leadY, 1);
    EXPECT_EQ(layout.chromaWidth, 11);
    EXPECT_EQ(layout.chromaHeight, 6);
    for (double seconds : { 0.0, 1.5, 2.9 })
    {
        SCOPED_TRACE(seconds);
        ASSERT_TRUE(rgba.AdvanceTo(seconds));
        ASSERT_TRUE(planes.AdvanceTo(seconds));
        const std::vector<uint8_t>& bytes = planes.GetPixels();
        // The planes follow one another without padding, luma, Cb, then Cr: 231 + 66 + 66 = 363
        // bytes.
        const size_t lumaBytes = size_t(d.width) * d.height, chromaBytes = size_t(11) * 6;
        ASSERT_EQ(bytes.size(), lumaBytes + 2 * chromaBytes);
        for (int y = 0; y < d.height; ++y)
            for (int x = 0; x < d.width; ++x)
            {
                // Adding the lead of 1 before halving pairs column 0 with chroma 0, columns 1 and
                // 2 with chroma 1, and column 20 with chroma 10. Without it, columns 0 and 1 would
                // wrongly share a sample.
                const size_t chroma = size_t((y + 1) >> 1) * 11 + size_t((x + 1) >> 1);
                uint8_t rgb[3];
                host::YCbCrToRGB(bytes[size_t(y) * d.width + x], bytes[lumaBytes + chroma],
                                 bytes[lumaBytes + chromaBytes + chroma], rgb);
                const uint8_t* expected = &rgba.GetPixels()[(size_t(y) * d.width + x) * 4];
                // Three bytes are compared because the planes carry no alpha. Both pictures decode
                // the same file, so no tolerance is needed.
                ASSERT_EQ(0, std::memcmp(rgb, expected, 3)) << "at (" << x << ", " << y << ")";
            }
    }
}
