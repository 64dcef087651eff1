/*
 * Uploads textures to the 2.0 device in many formats and shapes, then draws them or reads them
 * back to see which colours arrived. Most checks go through one texture ID: Upload replaces its
 * contents and DrawTexture returns the colour at the middle of the screen. Because the ID is
 * reused, a refused upload can be told from an accepted one by whether the earlier colour is still
 * there. Cube faces are read through a framebuffer instead, and the log shows which uploads were
 * converted or turned down.
 */
#include "Runtime/GfxDevice/opengles20/TexturesGLES20.h"
#include "Runtime/GfxDevice/ChannelAssigns.h"
#include "Runtime/GfxDevice/opengles20/VBOGLES20.h"
#include "Runtime/TestSupport/GLES20Device/GLES20DeviceFixture.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/TestSupport/LogCapture.h"
#include <cstring>
#include <vector>

namespace
{
    // One ID for the uploads in these tests, so each new upload also tests replacing an existing
    // texture.
    const int kTexture = 7;

    class TexturesGLES20Test : public GLES20DeviceFixture
    {
    protected:
        // Looks the device up on each call and keeps no pointer of its own.
        TextureDevice& Textures() { return *GetTextureDevice(); }

        // The texture on unit 0 over the whole surface, sampled at its nearest texels.
        RGBA DrawTexture(int textureID)
        {
            // With mip-mapping off, level 0 of the GL texture is sampled, whatever stored level
            // was uploaded there.
            Textures().SetTextureParams(textureID, kTexDim2D, kTexFilterNearest, kTexWrapClamp, 1, false, 0);
            UseTexture(textureID);
            ClearTo(0, 0, 0, 0);
            // Position x, y, z and then u, v, in strip order. The rows are copied as they are, so
            // they must match the two channels in the mask.
            const float corners[4][5] = {
                { -1, -1, 0, 0, 0 }, { 1, -1, 0, 1, 0 }, { -1, 1, 0, 0, 1 }, { 1, 1, 0, 1, 1 }
            };
            DynamicVBO& dynamic = m_Device->GetDynamicVBO();
            void* vertices = nullptr;
            const uint32_t channels = kShaderChannelMaskVertex | kShaderChannelMaskTexCoord0;
            // An expectation and not an assertion, since a fatal assertion cannot be used in a
            // function that returns a value.
            EXPECT_TRUE(dynamic.GetChunk(channels, 4, 0, kDynamicTriangleStrip, &vertices, nullptr));
            std::memcpy(vertices, corners, sizeof(corners));
            dynamic.ReleaseChunk(4, 0);
            ChannelAssigns assigns;
            assigns.Bind(kShaderChannelVertex, kVertexCompVertex);
            assigns.Bind(kShaderChannelTexCoord0, kVertexCompTexCoord0);
            dynamic.DrawChunk(assigns);
            return Pixel(kWidth / 2, kHeight / 2);
        }

        // The byte count passed is the vector's own, so a test that wants a wrong size calls the
        // device directly.
        void Upload(const std::vector<uint8_t>& data, int width, int height, int format, int mipCount = 1, int skip = 0)
        {
            Textures().UploadTexture2D(kTexture, kTexDim2D, data.data(), int(data.size()), width, height, format,
                                       mipCount, true, skip, 0, 0);
        }
    };

    // Every pixel of a width x height image of the format holds the same bytes.
    std::vector<uint8_t> Solid(int width, int height, std::vector<uint8_t> pixel)
    {
        std::vector<uint8_t> data;
        for (int i = 0; i < width * height; ++i)
            data.insert(data.end(), pixel.begin(), pixel.end());
        return data;
    }

    // One 4 x 4 DXT1 block of pure red: both end points red, every index 0.
    const std::vector<uint8_t> kRedDXT1 = { 0x00, 0xF8, 0x00, 0xF8, 0, 0, 0, 0 };
    // An 8 x 8 PVRTC 4 bpp image of four white blocks: modulation 0 everywhere, both colours
    // opaque white.
    std::vector<uint8_t> WhitePVRTC4()
    {
        std::vector<uint8_t> data;
        // Four blocks of 8 bytes are 32 bytes, which is 8 x 8 texels at 4 bits.
        for (int block = 0; block < 4; ++block)
            data.insert(data.end(), { 0, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF });
        return data;
    }

    // One row of the format test: what to upload, which capability to hide, and the colour and log
    // message to expect.
    struct FormatCase
    {
        const char* name;
        int format;
        std::vector<uint8_t> data;
        // Width and height alike, in texels and not in bytes.
        int size;
        GLES20DeviceFixture::RGBA expected;
        // The capability taken away first, to reach the converting path; -1 keeps them all.
        int withoutFormat;
        // Compared with the whole log entry, line break included. Null means that nothing may be
        // logged.
        const char* warning;
    };
}

// Formats the driver takes and formats that need converting must both end in the right colour, and
// only software decompression may log a warning.
TEST_F(TexturesGLES20Test, EveryFormatArrivesWithItsColours)
{
    // The 16-bit rows show how narrow channels widen: the RGB 565 bytes form 0xFC08, whose fields
    // 31, 32 and 8 become 255, 32 * 255 / 63 = 130 and 8 * 255 / 31 = 66 after rounding.
    const FormatCase cases[] = {
        { "RGBA 32", kTexFormatRGBA32, Solid(4, 4, { 200, 100, 50, 255 }), 4, { 200, 100, 50, 255 }, -1, nullptr },
        { "RGB 24", kTexFormatRGB24, Solid(4, 4, { 200, 100, 50 }), 4, { 200, 100, 50, 255 }, -1, nullptr },
        { "alpha 8", kTexFormatAlpha8, Solid(4, 4, { 100 }), 4, { 0, 0, 0, 100 }, -1, nullptr },
        // 16-bit words, little-endian: A R G B nibbles from the top.
        { "ARGB 4444", kTexFormatARGB4444, Solid(4, 4, { 0x4F, 0xF8 }), 4, { 136, 68, 255, 255 }, -1, nullptr },
        { "RGB 565", kTexFormatRGB565, Solid(4, 4, { 0x08, 0xFC }), 4, { 255, 130, 66, 255 }, -1, nullptr },
        { "ARGB 32, converted",
          kTexFormatARGB32,
          Solid(4, 4, { 255, 200, 100, 50 }),
          4,
          { 200, 100, 50, 255 },
          -1,
          nullptr },
        { "BGRA 32", kTexFormatBGRA32, Solid(4, 4, { 50, 100, 200, 255 }), 4, { 200, 100, 50, 255 }, -1, nullptr },
        { "BGRA 32, swizzled without the extension",
          kTexFormatBGRA32,
          Solid(4, 4, { 50, 100, 200, 255 }),
          4,
          { 200, 100, 50, 255 },
          kTexFormatBGRA32,
          nullptr },
        { "DXT1 on the GPU", kTexFormatDXT1, kRedDXT1, 4, { 255, 0, 0, 255 }, -1, nullptr },
        { "DXT1 decoded",
          kTexFormatDXT1,
          kRedDXT1,
          4,
          { 255, 0, 0, 255 },
          kTexFormatDXT1,
          "WARNING: DXT texture format is not supported, decompressing texture\n" },
        { "PVRTC decoded",
          kTexFormatPVRTC_RGBA4,
          WhitePVRTC4(),
          8,
          { 255, 255, 255, 255 },
          -1,
          "WARNING: PVRTC texture format is not supported, decompressing texture\n" },
    };
    // The PVRTC row hides no capability and relies on the driver lacking the format.
    ASSERT_FALSE(gGraphicsCaps.supportsTextureFormat[kTexFormatPVRTC_RGBA4]) << "Mesa has no PVRTC";
    for (const FormatCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Restores the full set first, so a format hidden for one row is available again in the
        // next.
        gGraphicsCaps = m_DeviceCaps;
        if (c.withoutFormat >= 0)
            gGraphicsCaps.supportsTextureFormat[c.withoutFormat] = false;
        LogCapture log;
        Upload(c.data, c.size, c.size, c.format);
        // The tolerance of 3 leaves room for rounding in the narrow formats.
        EXPECT_TRUE(Near(DrawTexture(kTexture), c.expected, 3));
        int warnings = 0;
        for (const LogCapture::Entry& entry : log.Entries())
            warnings += c.warning != nullptr && entry.message == c.warning;
        EXPECT_EQ(warnings, c.warning != nullptr ? 1 : 0) << "once per upload";
        // Together with the count above, this rules out messages other than the expected one.
        EXPECT_EQ(log.Count(), size_t(warnings));
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    }
}

// A skip drops levels from the front of the chain, and the next one becomes level 0 of the GL
// texture.
TEST_F(TexturesGLES20Test, SkippedLevelsMoveTheChainDown)
{
    // Four levels of 8, 4, 2 and 1 pixels, each a colour of its own.
    const std::vector<std::vector<uint8_t>> colours = {
        { 255, 0, 0, 255 }, { 0, 255, 0, 255 }, { 0, 0, 255, 255 }, { 255, 255, 0, 255 }
    };
    std::vector<uint8_t> data;
    for (int level = 0; level < 4; ++level)
    {
        // Levels follow one another without gaps: 256, 64, 16 and 4 bytes.
        const std::vector<uint8_t> pixels = Solid(8 >> level, 8 >> level, colours[level]);
        data.insert(data.end(), pixels.begin(), pixels.end());
    }
    // The size given is still that of the first stored level, 8 x 8. With one level skipped, the 4
    // x 4 green one is sampled.
    Upload(data, 8, 8, kTexFormatRGBA32, 4, 1);
    EXPECT_TRUE(Near(DrawTexture(kTexture), { 0, 255, 0, 255 }));
    // Nine is more than the chain holds, so the skip is held at 3 and the 1 x 1 yellow level is
    // used.
    Upload(data, 8, 8, kTexFormatRGBA32, 4, 9);
    EXPECT_TRUE(Near(DrawTexture(kTexture), { 255, 255, 0, 255 })) << "skips stop at the last level";
}

// Writes parts of an existing white texture, each covering the texel that DrawTexture reads.
TEST_F(TexturesGLES20Test, RectanglesReplaceTheirPartOfTheTexture)
{
    Upload(Solid(4, 4, { 255, 255, 255, 255 }), 4, 4, kTexFormatRGBA32);
    // The surface's centre samples texel (2, 2).
    const std::vector<uint8_t> blueARGB = Solid(2, 2, { 255, 0, 0, 255 });
    // Covers texels 2 and 3 both ways. The bytes are A, R, G, B, so 255, 0, 0, 255 is opaque blue.
    Textures().UploadTextureSubImage2D(kTexture, blueARGB.data(), 2, 2, 2, 2, kTexFormatARGB32);
    EXPECT_TRUE(Near(DrawTexture(kTexture), { 0, 0, 255, 255 })) << "converted to the format GL takes";
    const std::vector<uint8_t> redBGRA = Solid(1, 1, { 0, 0, 255, 255 });
    Textures().UploadTextureSubImage2D(kTexture, redBGRA.data(), 2, 2, 1, 1, kTexFormatBGRA32);
    EXPECT_TRUE(Near(DrawTexture(kTexture), { 255, 0, 0, 255 }));
    // An empty rectangle is accepted and changes nothing.
    Textures().UploadTextureSubImage2D(kTexture, redBGRA.data(), 0, 0, 0, 0, kTexFormatBGRA32);
    // Created after the uploads that are meant to work, so it holds just the refused one.
    LogCapture log;
    Textures().UploadTextureSubImage2D(kTexture, kRedDXT1.data(), 0, 0, 4, 4, kTexFormatDXT1);
    EXPECT_TRUE(log.Contains("cannot be uploaded"));
    EXPECT_TRUE(Near(DrawTexture(kTexture), { 255, 0, 0, 255 })) << "a refused rectangle leaves the texture";
}

// A description that does not fit its data must be turned down before the existing texture is
// touched.
TEST_F(TexturesGLES20Test, RefusesDescriptionsTheDataCannotHold)
{
    const std::vector<uint8_t> pixels = Solid(4, 4, { 10, 20, 30, 255 });
    Upload(pixels, 4, 4, kTexFormatRGBA32);
    // The valid values are 64 bytes for 4 x 4 RGBA with one level, and a row departs from them in
    // one respect. Three levels would need 64 + 16 + 4 = 84 bytes, and 4 x 4 has no fourth level.
    // A width of 1 << 30 makes 2^34 bytes, which a 32-bit product would wrap to 0 and so seem to
    // fit.
    const struct
    {
        const char* name;
        int dimension, dataSize, width, height, format, mipCount;
        const char* message;
    } cases[] = {
        { "3D", kTexDim3D, 64, 4, 4, kTexFormatRGBA32, 1, "Incorrect texture dimension! (dimension = 3)" },
        { "short data", kTexDim2D, 63, 4, 4, kTexFormatRGBA32, 1, "Texture data ends before its mip level" },
        { "short chain", kTexDim2D, 64, 4, 4, kTexFormatRGBA32, 3, "Texture data ends before its mip level" },
        { "too many levels", kTexDim2D, 64, 4, 4, kTexFormatRGBA32, 4, "cannot be uploaded" },
        { "no width", kTexDim2D, 64, 0, 4, kTexFormatRGBA32, 1, "cannot be uploaded" },
        { "too wide", kTexDim2D, 64, 1 << 30, 4, kTexFormatRGBA32, 1, "cannot be uploaded" },
        { "unknown format", kTexDim2D, 64, 4, 4, 99, 1, "cannot be uploaded" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        LogCapture log;
        // The buffer really holds 256 bytes, more than dataSize states, and has a colour of its
        // own: a wrongly accepted upload would show as 250 and not as the old colour.
        std::vector<uint8_t> other = Solid(8, 8, { 250, 250, 250, 255 });
        Textures().UploadTexture2D(kTexture, c.dimension, other.data(), c.dataSize, c.width, c.height, c.format,
                                   c.mipCount, true, 0, 0, 0);
        EXPECT_TRUE(log.Contains(c.message));
        EXPECT_TRUE(Near(DrawTexture(kTexture), { 10, 20, 30, 255 })) << "the texture kept what it had";
    }
    LogCapture log;
    // The volume of 2 x 2 x 4 RGBA pixels is exactly 64 bytes, so the size cannot be the reason
    // for the refusal.
    Textures().UploadTexture3D(kTexture, pixels.data(), 64, 2, 2, 4, kTexFormatRGBA32, 1, true);
    EXPECT_TRUE(log.Contains("3D textures are not supported by OpenGLES!"));
}

// Checks both the byte order written for a format and the limits of the written rectangle.
TEST_F(TexturesGLES20Test, ReadsTheTargetBackIntoEveryReadableFormat)
{
    // Chosen to give whole bytes: 0.8, 0.4, 0.2 and 0.6 times 255 are 204, 102, 51 and 153.
    ClearTo(0.8f, 0.4f, 0.2f, 0.6f);
    const struct
    {
        int format;
        std::vector<int> expected;
    } cases[] = {
        { kTexFormatRGBA32, { 204, 102, 51, 153 } },
        { kTexFormatRGB24, { 204, 102, 51 } },
        { kTexFormatAlpha8, { 153 } },
        { kTexFormatARGB32, { 153, 204, 102, 51 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.format);
        // A 6 x 5 image filled with a marker; the read covers 3 x 2 pixels at (2, 1) and reaches
        // past the image's right edge, which it must leave alone.
        Image image(6, 5, c.format);
        // Row bytes times 5 rows covers any row padding too.
        std::memset(image.GetImageData(), 7, size_t(image.GetRowBytes()) * 5);
        // Reads from (4, 4) on the screen. Six columns placed at 2 would end at 8, but the image
        // is 6 wide, so columns 2 to 5 of rows 1 and 2 are written.
        Textures().ReadbackImage(image, 4, 4, 6, 2, 2, 1);
        const int bytes = GetBytesFromTextureFormat(c.format);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 6; ++x)
            {
                const uint8_t* pixel = image.GetRowPtr(y) + x * bytes;
                const bool inside = x >= 2 && y >= 1 && y < 3;
                // Inside, a difference of 2 is allowed for rounding; outside, the marker must be
                // intact to the byte.
                for (int b = 0; b < bytes; ++b)
                    EXPECT_NEAR(pixel[b], inside ? c.expected[size_t(b)] : 7, inside ? 2 : 0)
                        << "pixel " << x << ", " << y << " byte " << b;
            }
    }
}

TEST_F(TexturesGLES20Test, DeletedTexturesAreForgotten)
{
    Upload(Solid(4, 4, { 10, 20, 30, 255 }), 4, 4, kTexFormatRGBA32);
    // The GL name is taken before the delete, because the ID no longer leads to it afterwards.
    const uint32_t name = static_cast<TexturesGLES20&>(Textures()).GetGLName(kTexture);
    EXPECT_TRUE(glIsTexture(name));
    Textures().DeleteTexture(kTexture);
    EXPECT_FALSE(glIsTexture(name));
    // A second delete of the same ID has nothing left to free and must simply return.
    Textures().DeleteTexture(kTexture);
}

// The data holds a face with its full chain, then the next face. An upload that read level by
// level would put wrong colours on the faces.
TEST_F(TexturesGLES20Test, CubeFacesArriveInTheirOrder)
{
    // Six 4 x 4 faces with two levels each, face f of level 0 in colour (40 f, 255 - 40 f, 7, 255).
    const int faceSize = 4;
    std::vector<uint8_t> data;
    for (int face = 0; face < 6; ++face)
        for (int level = 0; level < 2; ++level)
        {
            // Face 5 has red 200 and green 55, so the values stay within a byte and no two faces
            // look alike.
            const std::vector<uint8_t> pixels =
                Solid(faceSize >> level, faceSize >> level, { uint8_t(40 * face), uint8_t(255 - 40 * face), 7, 255 });
            data.insert(data.end(), pixels.begin(), pixels.end());
        }
    // A face takes 64 + 16 = 80 bytes, and the six together 480.
    const int faceBytes = int(data.size() / 6);
    Textures().UploadTextureCube(kTexture, data.data(), int(data.size()), faceBytes, faceSize, kTexFormatRGBA32, 2,
                                 true, 0);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));

    // Each face read back through a framebuffer of its own.
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    // The device's ID is not a GL name, and the direct GL calls here need the latter.
    const GLuint name = static_cast<TexturesGLES20&>(Textures()).GetGLName(kTexture);
    for (int face = 0; face < 6; ++face)
    {
        // The six face targets are consecutive values in GL, starting at positive X, so the index
        // can be added.
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, name, 0);
        ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));
        // Pixel reads the bound framebuffer, here 4 x 4, so (3, 3) is its last pixel. Nothing is
        // converted on the way, hence a tolerance of 0.
        EXPECT_TRUE(Near(Pixel(3, 3), { 40 * face, 255 - 40 * face, 7, 255 }, 0)) << "face " << face;
    }
    // Detaches the texture and unbinds the framebuffer before deleting it, so later device calls
    // do not meet it.
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_CUBE_MAP_POSITIVE_X, 0, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);

    LogCapture log;
    // First 479 bytes for faces that need 480, then a face size of 79 for a chain of 80. Either
    // one must be refused with one message.
    Textures().UploadTextureCube(kTexture, data.data(), int(data.size()) - 1, faceBytes, faceSize, kTexFormatRGBA32, 2,
                                 true, 0);
    Textures().UploadTextureCube(kTexture, data.data(), int(data.size()), faceBytes - 1, faceSize, kTexFormatRGBA32, 2,
                                 true, 0);
    EXPECT_EQ(log.Count(), 2u) << "six faces must fit the data, and each face its chain";
}
