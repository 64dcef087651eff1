// Texture uploads on the 1.1 device: decoded, converted or sent as they are, then sampled.
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/TextureDecompression.h"
#include "Runtime/TestSupport/GLES20Device/GLES11DeviceFixture.h"
#include "Runtime/TestSupport/GLES20Device/GLES20DeviceFixture.h"
#include "Runtime/TestSupport/LogCapture.h"
#include <random>
#include <vector>

namespace
{
    // Width and height of the sampled textures: 64 texels, or four 4 x 4 blocks.
    const int kSize = 8;

    // A device fixture that draws a texture over the whole screen and reads texel (x, y) of an
    // 8 x 8 texture back at pixel (x * 5 + 2, y * 3 + 1) of the 40 x 24 screen.
    template<typename DeviceFixture>
    class TextureSampler : public DeviceFixture
    {
    public:
        // The test framework leaves TestBody pure virtual. An empty one lets a sampler be created
        // as a plain object inside another test, with Start and Stop standing in for the
        // framework's calls.
        void TestBody() override {}
        void Start() { DeviceFixture::SetUp(); }
        void Stop() { DeviceFixture::TearDown(); }

        // Draws the texture over the full screen and returns 64 colours row by row, in the order
        // the texels were uploaded.
        std::vector<typename DeviceFixture::RGBA> Sample(TextureID texture)
        {
            auto& device = this->m_Device;
            device->SetTextureParams(texture, kTexDim2D, 0, 1, 1, false);
            this->UseTexture(texture);
            // Without culling the quad is drawn whatever winding the device takes as the front.
            GfxRasterState noCulling;
            noCulling.cullMode = kCullOff;
            device->SetRasterState(device->CreateRasterState(noCulling));
            device->SetViewMatrix(Matrix4x4f::identity.GetPtr());
            device->SetProjectionMatrix(Matrix4x4f::identity.GetPtr());
            this->ClearTo(0, 0, 0, 0);
            device->ImmediateBegin(kPrimitiveQuads);
            const float corners[4][2] = { { 0, 0 }, { 1, 0 }, { 1, 1 }, { 0, 1 } };
            for (const auto& c : corners)
            {
                device->ImmediateTexCoordAll(c[0], c[1], 0);
                // Maps 0..1 to -1..1, so coordinate (0, 0) lands on the corner (-1, -1) and the
                // first row of data is read first.
                device->ImmediateVertex(c[0] * 2 - 1, c[1] * 2 - 1, 0);
            }
            device->ImmediateEnd();
            std::vector<typename DeviceFixture::RGBA> texels;
            for (int y = 0; y < kSize; ++y)
                for (int x = 0; x < kSize; ++x)
                    texels.push_back(
                        this->Pixel(x * DeviceFixture::kWidth / kSize + 2, y * DeviceFixture::kHeight / kSize + 1));
            return texels;
        }

        // Uploads to a new texture each time. The size is that of the first stored level, even
        // when skip drops it.
        TextureID Upload(const std::vector<uint8_t>& data, int size, int format, int mips = 1, int skip = 0)
        {
            const TextureID texture = this->m_Device->CreateTextureID();
            GetTextureDevice()->UploadTexture2D(texture, kTexDim2D, data.data(), int(data.size()), size, size, format,
                                                mips, true, skip, 0, 0);
            return texture;
        }
    };

    class TexturesGLES11 : public TextureSampler<GLES11DeviceFixture>
    {
    protected:
        static std::vector<uint8_t> RandomBytes(size_t count)
        {
            // The fixed seed gives the same bytes on each run, so a failure can be repeated.
            std::mt19937 random(7);
            std::vector<uint8_t> bytes(count);
            for (uint8_t& b : bytes)
                b = uint8_t(random());
            return bytes;
        }

        static void ExpectNear(const std::vector<RGBA>& actual, const std::vector<RGBA>& expected, int tolerance)
        {
            // Sizes are compared first because the loop indexes both vectors by the length of one.
            ASSERT_EQ(actual.size(), expected.size());
            for (size_t i = 0; i < actual.size(); ++i)
                EXPECT_TRUE(Near(actual[i], expected[i], tolerance)) << "texel " << i;
        }
    };
}

namespace
{
    // Any 16 bytes are a DXT5 block.
    const std::vector<uint8_t> kDXT5Blocks = [] {
        std::mt19937 random(11);
        // Two by two blocks of 16 bytes make 64 bytes.
        std::vector<uint8_t> bytes(size_t(kSize / 4) * (kSize / 4) * 16);
        for (uint8_t& b : bytes)
            b = uint8_t(random());
        return bytes;
    }();

    // Mesa decodes S3TC itself only on 2.0 contexts: the 2.0 device samples the blocks uploaded
    // as they are before the 1.1 context is made (one EGL display serves both, one at a time).
    class DecodedDXT5 : public TexturesGLES11
    {
    protected:
        // Runs the 2.0 device from start to stop, keeps its colours, and then brings up the 1.1
        // device for the test body.
        void SetUp() override
        {
            {
                TextureSampler<GLES20DeviceFixture> native;
                native.Start();
                ASSERT_TRUE(gGraphicsCaps.supportsTextureFormat[kTexFormatDXT5]) << "llvmpipe's 2.0 takes S3TC";
                // Sampled while the 2.0 context is alive; the colours are plain values that
                // outlast it. The assignment compiles because both fixtures use the same RGBA
                // type.
                m_Native = native.Sample(native.Upload(kDXT5Blocks, kSize, kTexFormatDXT5));
                // The 2.0 device has to be stopped before the base SetUp starts the other one.
                native.Stop();
            }
            TexturesGLES11::SetUp();
        }

        std::vector<RGBA> m_Native;
    };
}

TEST_F(DecodedDXT5, MatchesTheDriversOwnDecoding)
{
    // If the driver took the blocks itself, the software decoder would not run and the comparison
    // would say nothing.
    ASSERT_FALSE(gGraphicsCaps.supportsTextureFormat[kTexFormatDXT5]) << "llvmpipe's 1.1 has no S3TC";
    // The warning is looked for on standard output, so capturing starts before the upload and ends
    // when the text is fetched.
    testing::internal::CaptureStdout();
    const std::vector<RGBA> decoded = Sample(Upload(kDXT5Blocks, kSize, kTexFormatDXT5));
    EXPECT_NE(testing::internal::GetCapturedStdout().find("DXT texture format is not supported"), std::string::npos);
    ExpectNear(decoded, m_Native, 1);
}

// The expected texels come from calling the decompressor directly. This checks that an upload goes
// through it and keeps its result, not that the decoder itself is right.
TEST_F(TexturesGLES11, PVRTCIsDecodedInSoftwareWithoutTheExtension)
{
    // At 4 bits a texel, 8 x 8 texels take 32 bytes.
    const std::vector<uint8_t> blocks = RandomBytes(size_t(kSize) * kSize / 2);
    std::vector<uint8_t> rgba(size_t(kSize) * kSize * 4);
    ASSERT_TRUE(
        DecompressNativeTextureFormat(kTexFormatPVRTC_RGBA4, kSize, kSize, blocks.data(), kSize, kSize, rgba.data()));
    testing::internal::CaptureStdout();
    const std::vector<RGBA> sampled = Sample(Upload(blocks, kSize, kTexFormatPVRTC_RGBA4));
    EXPECT_NE(testing::internal::GetCapturedStdout().find("PVRTC texture format is not supported"), std::string::npos);
    std::vector<RGBA> expected;
    for (size_t i = 0; i < rgba.size(); i += 4)
        expected.push_back({ rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3] });
    ExpectNear(sampled, expected, 1);
}

// Stores one set of colours in three byte orders and expects the same picture from each, apart
// from the precision RGB565 loses.
TEST_F(TexturesGLES11, ARGBIsConvertedAndBGRAAndRGB565GoAsTheyAre)
{
    std::vector<uint8_t> argb(size_t(kSize) * kSize * 4), bgra(argb.size());
    std::vector<uint8_t> rgb565(size_t(kSize) * kSize * 2);
    std::vector<RGBA> expected, expected565;
    for (int i = 0; i < kSize * kSize; ++i)
    {
        // Three different ramps, so swapped channels show up. At i = 63 red is 252 and green is
        // 66, both still in a byte.
        const RGBA c = { i * 4, 255 - i * 3, (i * 37) % 256, 255 };
        const uint8_t a[4] = { uint8_t(c[3]), uint8_t(c[0]), uint8_t(c[1]), uint8_t(c[2]) };
        const uint8_t b[4] = { uint8_t(c[2]), uint8_t(c[1]), uint8_t(c[0]), uint8_t(c[3]) };
        std::copy_n(a, 4, &argb[size_t(i) * 4]);
        std::copy_n(b, 4, &bgra[size_t(i) * 4]);
        expected.push_back(c);
        // For i = 1 the colour (4, 252, 37) becomes 0, 63 and 4, packed as 0x07E4 and stored low
        // byte first: E4, 07.
        const uint16_t packed = uint16_t((c[0] >> 3) << 11 | (c[1] >> 2) << 5 | (c[2] >> 3));
        rgb565[size_t(i) * 2] = uint8_t(packed);
        rgb565[size_t(i) * 2 + 1] = uint8_t(packed >> 8);
        // Widens the stored bits again: blue 4 gives 4 * 255 / 31 = 32, rounded down from 32.9.
        // Such rounding is why the comparison below allows 2.
        expected565.push_back({ (c[0] >> 3) * 255 / 31, (c[1] >> 2) * 255 / 63, (c[2] >> 3) * 255 / 31, 255 });
    }
    ExpectNear(Sample(Upload(argb, kSize, kTexFormatARGB32)), expected, 1);
    ExpectNear(Sample(Upload(bgra, kSize, kTexFormatBGRA32)), expected, 1);
    // With the capability gone, the same BGRA bytes must still give the same colours.
    gGraphicsCaps.supportsTextureFormat[kTexFormatBGRA32] = false;
    ExpectNear(Sample(Upload(bgra, kSize, kTexFormatBGRA32)), expected, 1);
    ExpectNear(Sample(Upload(rgb565, kSize, kTexFormatRGB565)), expected565, 2);
}

// The red value of the sampled texture tells which stored level became level 0.
TEST_F(TexturesGLES11, SkippedAndTooLargeLevelsLeaveTheFirstFittingLevelAtZero)
{
    // Each stored level one colour: level l has red 20 * l.
    const int size = 2048, mips = 12;
    std::vector<uint8_t> data;
    for (int level = 0; level < mips; ++level)
    {
        // Sides run from 2048 down to 1 at level 11, where red is 220 and still fits a byte.
        const int side = std::max(size >> level, 1);
        for (int i = 0; i < side * side; ++i)
            data.insert(data.end(), { uint8_t(20 * level), 100, 0, 255 });
    }
    // Skipping one level starts at 1024 x 1024, whose red is 20.
    ExpectNear(Sample(Upload(data, size, kTexFormatRGBA32, mips, 1)), std::vector<RGBA>(64, { 20, 100, 0, 255 }), 1);
    // Levels of 2048 and 1024 no longer fit, so the 512 one is used: level 2, red 40, although no
    // skip is asked for.
    gGraphicsCaps.maxTextureSize = 512;
    ExpectNear(Sample(Upload(data, size, kTexFormatRGBA32, mips, 0)), std::vector<RGBA>(64, { 40, 100, 0, 255 }), 1);

    // Capturing begins here, so the entry numbers below count from the ATC upload.
    LogCapture log;
    const std::vector<uint8_t> atc(size_t(kSize) * kSize / 2, 0x5a);
    testing::internal::CaptureStdout();
    m_Device->DeleteTexture(Upload(atc, kSize, 35));
    EXPECT_NE(testing::internal::GetCapturedStdout().find("ATC texture format is not supported"), std::string::npos);
    ASSERT_EQ(log.Count(), 2u) << "the warning, then no software decoder for ATC: nothing is uploaded";
    EXPECT_EQ(log.Entries()[1].message, "Texture format 35 cannot be decompressed");

    // Removes the 4 bytes of the last level and 4 of the 16 bytes of the 2 x 2 level before it.
    data.resize(data.size() - 8);
    const TextureID shortData = Upload(data, size, kTexFormatRGBA32, mips, 0);
    ASSERT_EQ(log.Count(), 3u);
    EXPECT_EQ(log.Entries()[2].message, "Texture data ends before its mip level")
        << "data that ends before the last level is refused";
    m_Device->DeleteTexture(shortData);
}

// Reads the screen into three images prefilled with 7, so that a byte written outside the
// rectangle shows.
TEST_F(TexturesGLES11, ReadBackIntoImagesOfEachFormatAndOnlyInsideThem)
{
    ClearTo(0.2f, 0.4f, 0.6f, 0.8f);
    // The expected colour is read from the screen, which keeps the rounding of the clear colour
    // out of the comparison.
    const RGBA clear = Pixel(0, 0);
    Image rgb(4, 4, kTexFormatRGB24), argb(4, 4, kTexFormatARGB32), alpha(4, 4, kTexFormatAlpha8);
    for (Image* image : { &rgb, &argb, &alpha })
        std::fill_n(image->GetImageData(), image->GetRowBytes() * 4, uint8_t(7));
    // Fills columns 1 and 2 of rows 1 and 2. The first pixel written is therefore one row plus 3
    // bytes into the image.
    GetTextureDevice()->ReadbackImage(rgb, 0, 0, 2, 2, 1, 1);
    GetTextureDevice()->ReadbackImage(argb, 0, 0, 4, 4, 0, 0);
    GetTextureDevice()->ReadbackImage(alpha, 0, 0, 8, 8, 2, 2);
    const uint8_t* p = rgb.GetImageData() + rgb.GetRowBytes() + 3;
    EXPECT_EQ((RGBA { p[0], p[1], p[2], 255 }), (RGBA { clear[0], clear[1], clear[2], 255 }));
    EXPECT_EQ(rgb.GetImageData()[0], 7) << "outside the rectangle nothing is written";
    // Byte 9 of row 3 is the pixel (3, 3), just past the rectangle.
    EXPECT_EQ(rgb.GetImageData()[rgb.GetRowBytes() * 3 + 9], 7);
    const uint8_t* q = argb.GetImageData();
    // ARGB32 keeps alpha in byte 0, so the bytes are picked in the order 1, 2, 3, 0.
    EXPECT_EQ((RGBA { q[1], q[2], q[3], q[0] }), clear);
    // The 8 x 8 request at (2, 2) has room for 2 x 2 pixels, and (3, 3) is the last of them.
    EXPECT_EQ(alpha.GetImageData()[alpha.GetRowBytes() * 3 + 3], uint8_t(clear[3])) << "clipped to the image";
    EXPECT_EQ(alpha.GetImageData()[alpha.GetRowBytes() * 1 + 1], 7);
}
