#include "Runtime/Graphics/tests/DeviceTextureTest.h"
#include <random>

namespace
{
    constexpr int kTexels = 8;
    // Each texel covers this many pixels of the surface in each direction.
    constexpr int kScale = DeviceTextureTest::kSurfaceSize / kTexels;

    // Which channels the device is expected to show as the system copy decodes them.
    enum Channels
    {
        kAllChannels,
        kAlphaOnly, // sampled as black with the texture's alpha
        kColourOnly, // sampled opaque
    };

    class TextureUploadTest : public DeviceTextureTest
    {
    protected:
        // Draws the texture over the back buffer and compares the centre of every texel with what
        // the texture's own system copy decodes to.
        void ExpectDeviceShows(Texture2D& texture, Channels channels, int tolerance)
        {
            // Compressed levels decode at no less than their block size.
            const int decoded = std::max(kTexels, GetTextureFormatBlockSize(texture.GetTextureFormat()));
            std::vector<ColorRGBA32> expected(size_t(decoded) * decoded);
            ASSERT_TRUE(texture.GetPixels32(0, expected.data()));
            ClearTo(0.5f, 0.5f, 0.5f, 0.5f);
            DrawTexture(texture.GetTextureID());
            const std::vector<ColorRGBA32> shown = ReadBack(kSurfaceSize, kSurfaceSize);
            for (int y = 0; y < kTexels; ++y)
                for (int x = 0; x < kTexels; ++x)
                {
                    const ColorRGBA32& want = expected[y * decoded + x];
                    const ColorRGBA32& got = shown[(y * kScale + kScale / 2) * kSurfaceSize + x * kScale + kScale / 2];
                    RGBA wanted = { want.r, want.g, want.b, want.a };
                    if (channels == kAlphaOnly)
                        wanted = { 0, 0, 0, want.a };
                    else if (channels == kColourOnly)
                        wanted[3] = 255;
                    EXPECT_TRUE(Near({ got.r, got.g, got.b, got.a }, wanted, tolerance)) << "texel " << x << ", " << y;
                }
        }
    };

    const char* FormatName(int format)
    {
        switch (format)
        {
        case kTexFormatAlpha8: return "Alpha8";
        case kTexFormatARGB4444: return "ARGB4444";
        case kTexFormatRGB24: return "RGB24";
        case kTexFormatRGBA32: return "RGBA32";
        case kTexFormatARGB32: return "ARGB32";
        case kTexFormatRGB565: return "RGB565";
        case kTexFormatRGB24Alt: return "RGB24Alt";
        case kTexFormatAlpha16: return "Alpha16";
        case kTexFormatBGRA32: return "BGRA32";
        case kTexFormatARGBFloat: return "ARGBFloat";
        case kTexFormatDXT1: return "DXT1";
        case kTexFormatDXT3: return "DXT3";
        case kTexFormatDXT5: return "DXT5";
        case kTexFormatPVRTC_RGB2: return "PVRTC_RGB2";
        case kTexFormatPVRTC_RGBA2: return "PVRTC_RGBA2";
        case kTexFormatPVRTC_RGB4: return "PVRTC_RGB4";
        case kTexFormatPVRTC_RGBA4: return "PVRTC_RGBA4";
        case kTexFormatETC_RGB4: return "ETC_RGB4";
        default: return "?";
        }
    }
}

TEST_F(TextureUploadTest, UncompressedFormatsShowTheirPixels)
{
    struct Case
    {
        int format;
        Channels channels;
        int tolerance; // a step of the format's coarsest channel
    };
    const Case cases[] = {
        { kTexFormatAlpha8, kAlphaOnly, 2 },      { kTexFormatAlpha16, kAlphaOnly, 2 },
        { kTexFormatARGB4444, kAllChannels, 18 }, { kTexFormatRGB24, kAllChannels, 2 },
        { kTexFormatRGB24Alt, kAllChannels, 2 },  { kTexFormatRGBA32, kAllChannels, 2 },
        { kTexFormatARGB32, kAllChannels, 2 },    { kTexFormatBGRA32, kAllChannels, 2 },
        { kTexFormatRGB565, kAllChannels, 9 },    { kTexFormatARGBFloat, kAllChannels, 2 },
    };
    std::mt19937 random(26);
    std::vector<ColorRGBA32> pixels(kTexels * kTexels);
    for (ColorRGBA32& p : pixels)
        p = ColorRGBA32(uint8_t(random()), uint8_t(random()), uint8_t(random()), uint8_t(random()));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(FormatName(c.format));
        TestTexture texture;
        ASSERT_TRUE(texture->InitTexture(kTexels, kTexels, c.format, 0, 1));
        texture->SetIsReadable(true);
        ASSERT_TRUE(texture->SetPixels32(0, pixels.data(), int(pixels.size())));
        texture->UpdateImageData();
        ExpectDeviceShows(*texture, c.channels, c.tolerance);
    }
}

// ATC has neither a GL path on Mesa nor a software decoder, so it is not among them.
TEST_F(TextureUploadTest, CompressedFormatsShowWhatTheirBlocksDecodeTo)
{
    // Hardware decoders round the interpolated colours their own way.
    const int kTolerance = 8;
    std::mt19937 random(126);
    for (int format : { kTexFormatDXT1, kTexFormatDXT3, kTexFormatDXT5, kTexFormatPVRTC_RGB2, kTexFormatPVRTC_RGBA2,
                        kTexFormatPVRTC_RGB4, kTexFormatPVRTC_RGBA4, kTexFormatETC_RGB4 })
    {
        SCOPED_TRACE(FormatName(format));
        TestTexture texture;
        ASSERT_TRUE(texture->InitTexture(kTexels, kTexels, format, 0, 1));
        texture->SetIsReadable(true);
        uint8_t* blocks = texture->GetRawImageData();
        for (int i = 0; i < texture->GetCompleteImageSize(); ++i)
            blocks[i] = uint8_t(random());
        texture->UpdateImageDataDontTouchMipmap();
        // The device takes DXT1 as an opaque format, without its one-bit alpha.
        ExpectDeviceShows(*texture, format == kTexFormatDXT1 ? kColourOnly : kAllChannels, kTolerance);
    }
}
