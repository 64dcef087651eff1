/*
 * Drives the engine's PNG and JPEG decoders with files made during the test run and compares the
 * result with pixels from an independent decoder. In the comparison tests, raw pixels from Picture
 * go to disk, command-line tools encode them and also write the reference pixels, then Decode and
 * ExpectPixels do the check. The remaining tests cover gamma correction, broken or foreign data,
 * and pictures beyond the size limit. Within a test the tools must run in the order written,
 * because each one reads the file that the previous one left in the temporary folder.
 */
#include "Runtime/Graphics/ImageDecoding.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/TestSupport/LogCapture.h"
#include "Runtime/TestSupport/TemporaryFolder.h"
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>

// Fixtures are made by ImageMagick and cjpeg from raw pixels; the expected pixels are what
// ImageMagick and djpeg decode from the same files.
namespace
{
    // A file that cannot be opened reads as an empty vector, so a missing oracle shows up as a
    // size mismatch in ExpectPixels.
    std::vector<uint8_t> ReadBytes(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
    }

    void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes)
    {
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before a tool opens the file.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }

    // A failed ASSERT returns only from the function it stands in, so after a failing command the
    // calling test is marked as failed but carries on.
    void RunTool(const std::string& command) { ASSERT_EQ(std::system(command.c_str()), 0) << command; }

    // Raw RGBA pixels, top row first, with few colours so that every PNG colour type can hold them.
    std::vector<uint8_t> Picture(int width, int height, bool grey, bool transparent)
    {
        std::vector<uint8_t> rgba;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                // The dark stripes shift from row to row: row 0 is dark at x = 0, 3, 6 and row 1
                // at x = 1, 4, 7. A decoder that shifts or flips rows therefore gives different
                // pixels.
                const bool dark = (x + 2 * y) % 3 == 0;
                // Grey pictures hold only 0 and 255, which even one bit per pixel can store.
                // Colour pictures vary red and green between 0 and 255 and keep blue at 128.
                const uint8_t r = dark ? 0 : 255, g = grey ? r : uint8_t(x % 2 ? 255 : 0), b = grey ? r : 128;
                // On the diagonal x + 2 * y is 3 * x, so transparent pixels are always dark ones.
                // A transparent colour picture has six distinct RGBA values, few enough for a
                // 16-entry palette.
                const uint8_t a = transparent && (x == y) ? 0 : 255;
                rgba.insert(rgba.end(), { r, g, b, a });
            }
        return rgba;
    }

    struct DecodedImage
    {
        // The decoder's verdict is kept apart from the image, because an image may already have
        // been created when decoding fails.
        bool ok;
        std::unique_ptr<Image> image;
    };

    // Runs one decoder with a callback that creates the image once the decoder reports the size.
    // The image stays null when the decoder gives up before asking for a destination, so callers
    // must check ok before they dereference it.
    DecodedImage Decode(bool png, const std::vector<uint8_t>& bytes)
    {
        DecodedImage d { false, nullptr };
        // ExpectPixels tells only these two layouts apart, so another format here needs a change
        // there too.
        const int format = png ? kTexFormatARGB32 : kTexFormatRGB24;
        auto destination = [&](int width, int height) {
            d.image = std::make_unique<Image>(width, height, format);
            return ImageReference(*d.image);
        };
        d.ok = png ? DecodePNG(bytes.data(), bytes.size(), destination)
                   : DecodeJPEG(bytes.data(), bytes.size(), destination);
        return d;
    }

    // The decoded image against the oracle's top-first pixels of the given channel count.
    void ExpectPixels(const Image& image, const std::vector<uint8_t>& oracle, int channels, int tolerance,
                      const std::string& name)
    {
        const int width = image.GetWidth(), height = image.GetHeight();
        // Guards the indexing into the oracle below. It also catches a wrong height once the width
        // is known: 13 x 7 pixels of 4 channels must be 364 bytes.
        ASSERT_EQ(oracle.size(), size_t(width) * height * channels) << name;
        int mismatches = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                // The engine keeps the bottom row first while the oracle starts at the top, so for
                // a height of 7 the oracle's row 0 is compared with storage row 6.
                const uint8_t* p = image.GetRowPtr(height - 1 - y) + x * (image.GetFormat() == kTexFormatRGB24 ? 3 : 4);
                const uint8_t* o = &oracle[(size_t(y) * width + x) * channels];
                // ARGB32 images compare as red, green, blue, alpha.
                const uint8_t ours[4] = { image.GetFormat() == kTexFormatRGB24 ? p[0] : p[1],
                                          image.GetFormat() == kTexFormatRGB24 ? p[1] : p[2],
                                          image.GetFormat() == kTexFormatRGB24 ? p[2] : p[3],
                                          image.GetFormat() == kTexFormatRGB24 ? uint8_t(255) : p[0] };
                // The counter moves only for a channel outside the tolerance, and only the first
                // five are reported, so a wholly wrong picture does not flood the log.
                for (int c = 0; c < channels; ++c)
                    if (std::abs(ours[c] - o[c]) > tolerance && mismatches++ < 5)
                        ADD_FAILURE() << name << ": pixel " << x << "," << y << " channel " << c << " is "
                                      << int(ours[c]) << ", expected " << int(o[c]);
            }
    }

    const std::string kMagick = "/usr/bin/convert";
}

// Each case forces one PNG colour type and bit depth. The oracle is decoded from the same t.png,
// so whatever the encoder changed affects both sides equally, and the tolerance can be zero.
TEST(DecodePNG, EveryColourTypeAgreesWithImageMagick)
{
    struct Case
    {
        const char* name;
        const char* options;
        bool grey, transparent, interlaced;
    };
    const Case cases[] = {
        { "grey 1-bit", "-define png:color-type=0 -define png:bit-depth=1", true, false, false },
        { "grey 8-bit", "-define png:color-type=0 -define png:bit-depth=8", true, false, false },
        { "grey with alpha 16-bit", "-define png:color-type=4 -define png:bit-depth=16", true, true, false },
        { "palette 4-bit with transparency", "-define png:color-type=3 -define png:bit-depth=4", false, true, false },
        { "RGB with a transparent colour", "-define png:color-type=2 -define png:bit-depth=8", false, true, false },
        { "RGBA 16-bit", "-define png:color-type=6 -define png:bit-depth=16", false, true, false },
        { "RGBA interlaced", "-define png:color-type=6 -interlace PNG", false, true, true },
    };
    TemporaryFolder folder;
    for (const Case& c : cases)
    {
        // The odd width leaves rows that do not fill their last byte: 13 pixels take 13 bits at
        // one bit each and 52 bits at four bits each.
        const int width = 13, height = 7;
        WriteBytes(folder / "in.rgba", Picture(width, height, c.grey, c.transparent));
        // Without a gamma chunk, which the engine would apply and ImageMagick's raw output would not.
        RunTool(kMagick + " -size 13x7 -depth 8 rgba:" + folder / "in.rgba" + " " + c.options +
                " -define png:exclude-chunk=gAMA,cHRM,sRGB " + folder / "t.png");
        RunTool(kMagick + " " + folder / "t.png" + " -depth 8 rgba:" + folder / "oracle.rgba");
        DecodedImage d = Decode(true, ReadBytes(folder / "t.png"));
        ASSERT_TRUE(d.ok) << c.name;
        ASSERT_EQ(d.image->GetWidth(), width) << c.name;
        ExpectPixels(*d.image, ReadBytes(folder / "oracle.rgba"), 4, 0, c.name);
    }
}

TEST(DecodePNG, GammaChunksAreCorrectedForScreenGammaTwo)
{
    TemporaryFolder folder;
    // ImageMagick's default gamma chunk says 0.45455.
    RunTool(kMagick + " -size 4x4 xc:'rgb(128,64,200)' PNG24:" + folder / "g.png");
    DecodedImage d = Decode(true, ReadBytes(folder / "g.png"));
    ASSERT_TRUE(d.ok);
    const uint8_t* p = d.image->GetRowPtr(0);
    const int expected[3] = { 128, 64, 200 };
    // The exponent is 1 / (0.45455 * 2), about 1.1, so 128 should come out near 119.5 and 64 near
    // 55.7. Uncorrected values would miss the tolerance of 1. Index 1 + c skips the alpha byte
    // that ARGB32 puts first.
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(p[1 + c], 255.0 * std::pow(expected[c] / 255.0, 1.0 / (0.45455 * 2.0)), 1.0) << c;
}

TEST(DecodeJPEG, ColourAndGreyAgreeWithDjpeg)
{
    struct Case
    {
        const char* name;
        const char* cjpegOptions;
    };
    const Case cases[] = { { "colour", "-quality 90" }, { "grey", "-grayscale" }, { "progressive", "-progressive" } };
    TemporaryFolder folder;
    for (const Case& c : cases)
    {
        // Neither 100 nor 50 is a multiple of 8, so the JPEG ends in partly used blocks on the
        // right and at the bottom, and the decoder has to crop them.
        WriteBytes(folder / "in.rgba", Picture(100, 50, false, false));
        RunTool(kMagick + " -size 100x50 -depth 8 rgba:" + folder / "in.rgba" + " " + folder / "in.ppm");
        RunTool("cjpeg " + std::string(c.cjpegOptions) + " -outfile " + folder / "t.jpg" + " " + folder / "in.ppm");
        RunTool("djpeg -pnm -outfile " + folder / "oracle.pnm" + " " + folder / "t.jpg");
        // The rgb: output has three bytes per pixel even for a grey picture, which matches the
        // RGB24 image that Decode creates.
        RunTool(kMagick + " " + folder / "oracle.pnm" + " -depth 8 rgb:" + folder / "oracle.rgb");
        DecodedImage d = Decode(false, ReadBytes(folder / "t.jpg"));
        ASSERT_TRUE(d.ok) << c.name;
        // Both sides decode the same lossy file, so compression loss cancels out and only a
        // rounding difference of one step is allowed.
        ExpectPixels(*d.image, ReadBytes(folder / "oracle.rgb"), 3, 1, c.name);
    }
}

TEST(ImageDecoding, DamagedShortAndForeignDataFail)
{
    TemporaryFolder folder;
    WriteBytes(folder / "in.rgba", Picture(32, 32, false, true));
    RunTool(kMagick + " -size 32x32 -depth 8 rgba:" + folder / "in.rgba" + " " + folder / "t.png");
    RunTool(kMagick + " -size 32x32 -depth 8 rgba:" + folder / "in.rgba" + " -alpha off " + folder / "t.jpg");
    // An intact JPEG with four colour channels, so its refusal comes from the colour space and not
    // from damage.
    RunTool(kMagick + " " + folder / "t.jpg" + " -colorspace CMYK " + folder / "cmyk.jpg");
    const std::vector<uint8_t> png = ReadBytes(folder / "t.png"), jpeg = ReadBytes(folder / "t.jpg");
    struct Case
    {
        const char* name;
        bool png;
        std::vector<uint8_t> bytes;
    };
    std::vector<uint8_t> damagedPng = png, damagedJpeg = jpeg;
    // The 8-byte signature and the 25-byte header chunk end at byte 33, so they survive and the
    // failure has to be found in later data. XOR with a nonzero value changes every byte it
    // touches.
    for (size_t i = 40; i < damagedPng.size(); i += 7)
        damagedPng[i] ^= 0x5A;
    // The first half stays intact, so the headers still parse. In JPEG data 0xFF introduces a
    // marker, so the scattered values break up the compressed stream.
    for (size_t i = damagedJpeg.size() / 2; i < damagedJpeg.size(); i += 3)
        damagedJpeg[i] = 0xFF;
    // Without its 12-byte end chunk, and with a text chunk before it whose length runs past the data.
    const std::vector<uint8_t> endless(png.begin(), png.end() - 12);
    std::vector<uint8_t> overlong = endless;
    // The big-endian length 0x7FFFFFF0 is within what PNG permits but far beyond this buffer, so
    // only a check against the remaining bytes can catch it.
    const uint8_t overlongText[] = { 0x7F, 0xFF, 0xFF, 0xF0, 't', 'E', 'X', 't', 'a', 0, 'b' };
    overlong.insert(overlong.end(), std::begin(overlongText), std::end(overlongText));
    overlong.insert(overlong.end(), png.end() - 12, png.end());
    // Seven bytes is one short of the PNG signature. The intact PNG and JPEG also appear here,
    // each handed to the other decoder.
    const Case cases[] = {
        { "seven bytes", true, std::vector<uint8_t>(png.begin(), png.begin() + 7) },
        { "PNG without its end", true, endless },
        { "PNG chunk longer than the data", true, overlong },
        { "PNG cut short", true, std::vector<uint8_t>(png.begin(), png.begin() + png.size() / 2) },
        { "PNG damaged", true, damagedPng },
        { "JPEG as PNG", true, jpeg },
        { "JPEG cut short", false, std::vector<uint8_t>(jpeg.begin(), jpeg.begin() + 100) },
        { "JPEG damaged", false, damagedJpeg },
        { "PNG as JPEG", false, png },
        { "CMYK JPEG", false, ReadBytes(folder / "cmyk.jpg") },
    };
    for (const Case& c : cases)
        EXPECT_FALSE(Decode(c.png, c.bytes).ok) << c.name;
}

TEST(ImageDecoding, OversizedPicturesAreRefusedBeforeAllocating)
{
    TemporaryFolder folder;
    // 10001 is one above the limit. The PNG breaks it by width and the JPEG by height, so both
    // dimensions are tested.
    RunTool(kMagick + " -size 10001x2 xc:red " + folder / "wide.png");
    RunTool(kMagick + " -size 2x10001 xc:red " + folder / "tall.jpg");
    for (const char* name : { "wide.png", "tall.jpg" })
    {
        LogCapture log;
        bool asked = false;
        const std::vector<uint8_t> bytes = ReadBytes(folder / name);
        // Being called at all is the failure here: the decoder must reject the size from the
        // header before it asks for memory.
        auto destination = [&](int, int) {
            asked = true;
            return ImageReference();
        };
        const bool png = std::string(name).ends_with(".png");
        EXPECT_FALSE(png ? DecodePNG(bytes.data(), bytes.size(), destination)
                         : DecodeJPEG(bytes.data(), bytes.size(), destination))
            << name;
        EXPECT_FALSE(asked) << name;
        EXPECT_TRUE(log.Contains("is larger than the maximum texture size of 10000")) << name;
    }
}
