/*
 * Checks how a Texture2D carries its pixels from creation or a file to the graphics device. Tests
 * fill the system copy and then upload it directly, through AwakeAfterLoad or through the queue
 * for threaded loads, while a RecordingTextureDevice keeps what arrives. Others write a texture to
 * a byte buffer and read it back, whole or with one field altered. Much turns on the system copy:
 * a texture that is not readable drops it after its upload, so a later upload has to fetch the
 * pixels from the file again.
 */
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Graphics/tests/RecordingTextureDevice.h"
#include "Runtime/Graphics/tests/TextureTestObjects.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/TestSupport/LogCapture.h"
#include "Runtime/TestSupport/ObjectModel/TransferTestHelpers.h"
#include <gtest/gtest.h>

namespace
{
    // Writes one value per byte of level 0. The bytes per texel come from dividing the row's bytes
    // by the width, 300 / 100 = 3 for RGB24, so this suits uncompressed formats with unpadded
    // rows. The callback is a plain function pointer, so a lambda passed in cannot capture
    // anything.
    void FillLevelZero(Texture2D& texture, uint8_t (*value)(int x, int y, int channel))
    {
        ImageReference level;
        ASSERT_TRUE(texture.GetImageReference(level, 0, 0));
        const int bpp = level.GetRowBytes() / level.GetWidth();
        for (int y = 0; y < level.GetHeight(); ++y)
            for (int x = 0; x < level.GetWidth(); ++x)
                for (int c = 0; c < bpp; ++c)
                    level.GetRowPtr(y)[x * bpp + c] = value(x, y, c);
    }
}

// Tests the size limit from both sides: 10000 is accepted, 10001 and −1 are not. A texture
// accepted without mipmaps must hold exactly the bytes of one level, and a refusal returns false
// with a message.
TEST(Texture2D, InitTextureChecksSizeAndFormat)
{
    struct Case
    {
        int width, height, format;
        const char* message; // null when it succeeds
    };
    const Case cases[] = {
        { 10001, 1, kTexFormatAlpha8, "Texture has out of range widht / height" },
        { 1, -1, kTexFormatAlpha8, "Texture has out of range widht / height" },
        { 10000, 1, kTexFormatAlpha8, nullptr },
        { 4, 4, 21, "TextureFormat is invalid!" },
        { 4, 4, kTexFormatPVRTC_RGBA4, nullptr },
    };
    for (const Case& c : cases)
    {
        LogCapture log;
        TestTexture texture;
        EXPECT_EQ(texture->InitTexture(c.width, c.height, c.format, 0, 1), c.message == nullptr) << c.width;
        if (c.message)
            EXPECT_TRUE(log.Contains(c.message)) << c.message;
        else
            EXPECT_EQ(texture->GetCompleteImageSize(), CalculateImageSize(c.width, c.height, c.format));
    }
}

TEST(Texture2D, SerializedLayoutAndRoundTrip)
{
    TestTexture texture;
    texture->SetName("bricks");
    ASSERT_TRUE(texture->InitTexture(4, 2, kTexFormatRGB24, Texture2D::kMipmapMask, 1));
    // Gives 33 different bytes, 0 to 96, so a shifted or shortened copy would not compare equal.
    for (int i = 0; i < texture->GetCompleteImageSize(); ++i)
        texture->GetRawImageData()[i] = uint8_t(i * 3);
    texture->SetWrapMode(1);

    TypeTree tree;
    GenerateTypeTree(*texture, tree);
    ExpectTypeTreeNodes(tree, {
                                  { "m_Width", "SInt32", 4, kMetaNotEditable },
                                  { "m_TextureFormat", "SInt32", 4, kMetaHidden },
                                  { "m_IsReadable", "bool", 1, 0 },
                                  { "m_ReadAllowed", "bool", 1, kMetaNotEditable | kMetaAlignAfter },
                                  { "m_TextureDimension", "SInt32", 4, kMetaHidden },
                                  { "m_TextureSettings", "GLTextureSettings", 16, 0 },
                                  { "m_TextureSettings.m_MipBias", "float", 4, 0 },
                                  { "image data", "TypelessData", -1, kMetaHidden | kMetaAlignAfter, 1 },
                              });

    dynamic_array<uint8_t> buffer;
    WriteToBuffer(*texture, buffer);
    // Name "bricks" (4 + 6 + 2 padding), seven fields, then the settings and the data's count.
    ASSERT_GE(buffer.size(), size_t(12 + 12 + 3 + 1 + 8 + 16 + 8 + 4));
    TestTexture copy;
    // The read has to use up the whole buffer; bytes left over would mean that reading and writing
    // disagree about the layout.
    EXPECT_EQ(ReadFromBuffer(*copy, buffer), buffer.size());
    EXPECT_EQ(copy->GetDataWidth(), 4);
    EXPECT_EQ(copy->GetGLHeight(), 2);
    EXPECT_TRUE(copy->HasMipMap());
    EXPECT_EQ(copy->GetSettings().m_WrapMode, 1);
    // Three levels of RGB24, 4 × 2, 2 × 1 and 1 × 1 texels, make 24 + 6 + 3 = 33 bytes.
    ASSERT_EQ(copy->GetCompleteImageSize(), 24 + 6 + 3);
    EXPECT_EQ(std::memcmp(copy->GetRawImageData(), texture->GetRawImageData(), 33), 0);
}

// Each case alters one field of a good buffer so that it contradicts the rest or leaves its range.
// For instance, 4 × 4 texels of RGBA32 need 64 bytes, so a complete size of 60 or a data size of
// 32 cannot be right. A refused texture ends up empty, with no data and width 0, and at least one
// message is logged.
TEST(Texture2D, InconsistentSizesFromAFileAreRefused)
{
    TestTexture texture;
    ASSERT_TRUE(texture->InitTexture(4, 4, kTexFormatRGBA32, 0, 1));
    dynamic_array<uint8_t> good;
    WriteToBuffer(*texture, good);
    // Offsets past the empty name (4 bytes): width 4, height 8, complete size 12, format 16,
    // image count 24, data size 56.
    struct Case
    {
        const char* name;
        size_t offset;
        int32_t value;
    };
    const Case cases[] = {
        { "width beyond the maximum", 4, 20000 },  { "negative height", 8, -4 },
        { "size not of the format", 12, 60 },      { "unknown format", 16, 27 },
        { "image count against the data", 24, 2 }, { "data shorter than the image", 56, 32 },
        { "huge data count", 56, 0x7FFFFFF0 },
    };
    for (const Case& c : cases)
    {
        dynamic_array<uint8_t> damaged;
        // Starts from a new copy of the good bytes, so the cases do not add up and a refusal can
        // be put down to one field.
        AppendBytes(damaged, good.data(), good.size());
        std::memcpy(damaged.data() + c.offset, &c.value, 4);
        LogCapture log;
        TestTexture copy;
        ReadFromBuffer(*copy, damaged);
        EXPECT_EQ(copy->GetRawImageData(), nullptr) << c.name;
        EXPECT_EQ(copy->GetDataWidth(), 0) << c.name;
        EXPECT_GE(log.Count(), 1u) << c.name;
    }
}

// 100 × 60 grows to the next powers of two, 128 × 64, which gives 8 levels from 128 down to 1. The
// device gets two chains: first the stretched one under the texture's own ID, then the padded one
// under the unscaled ID. The indices below rely on that order.
TEST(Texture2D, NonPowerOfTwoUploadsScaledAndPaddedChains)
{
    RecordingTextureDevice device;
    TestTexture texture;
    ASSERT_TRUE(texture->InitTexture(100, 60, kTexFormatRGB24, Texture2D::kMipmapMask, 1));
    // Red runs across, green down, blue marks the last column and row.
    FillLevelZero(*texture, [](int x, int y, int c) {
        // The largest values are 99 · 2 = 198 and 59 · 4 = 236, so neither ramp overflows a byte.
        return uint8_t(c == 0 ? x * 2 : c == 1 ? y * 4 : (x == 99 || y == 59) ? 255 : 0);
    });
    texture->UpdateImageData();
    ASSERT_EQ(device.uploads.size(), 2u);
    const auto& scaled = device.uploads[0];
    const auto& padded = device.uploads[1];
    EXPECT_EQ(scaled.textureID, texture->GetTextureID());
    EXPECT_EQ(padded.textureID, texture->GetUnscaledTextureID());
    for (const auto* upload : { &scaled, &padded })
    {
        EXPECT_EQ(upload->width, 128);
        EXPECT_EQ(upload->height, 64);
        EXPECT_EQ(upload->mipCount, 8);
        EXPECT_TRUE(upload->uploadAsNew);
        EXPECT_EQ(upload->data.size(), size_t(CalculateImageMipMapSize(128, 64, kTexFormatRGB24)));
    }
    // Finds a texel of level 0, which comes first in the chain, by its row length of 128 texels.
    auto pixel = [](const std::vector<uint8_t>& data, int x, int y) { return &data[(size_t(y) * 128 + x) * 3]; };
    // The padded copy holds the image at its origin with its last column and row repeated.
    EXPECT_EQ(pixel(padded.data, 10, 20)[0], 20);
    EXPECT_EQ(pixel(padded.data, 10, 20)[1], 80);
    // Column 120 is past the image's 100, so it repeats column 99, with red 99 · 2 = 198 and blue
    // 255. Row 63 likewise repeats row 59, with green 59 · 4 = 236.
    EXPECT_EQ(pixel(padded.data, 120, 20)[2], 255);
    EXPECT_EQ(pixel(padded.data, 120, 20)[0], 198);
    EXPECT_EQ(pixel(padded.data, 10, 63)[1], 236);
    // The scaled copy stretches it: the right edge holds the last column.
    EXPECT_NEAR(pixel(scaled.data, 127, 10)[0], 198, 1);
    // Column 64 of 128 corresponds to column 50 of 100, whose red is 100; the tolerance leaves
    // room for filtering between columns.
    EXPECT_NEAR(pixel(scaled.data, 64, 10)[0], 100, 2);
    EXPECT_EQ(pixel(scaled.data, 127, 10)[2], 255);
}

// PVRTC at 4 bits per pixel stores at least 8 × 8 texels, so this 8 × 4 image takes 32 bytes and
// not 16. They reach the device unchanged and still compressed. The first upload is marked as new,
// the second as an update of the same texture.
TEST(Texture2D, PowerOfTwoUploadsItsOwnData)
{
    RecordingTextureDevice device;
    TestTexture texture;
    ASSERT_TRUE(texture->InitTexture(8, 4, kTexFormatPVRTC_RGB4, 0, 1));
    std::memset(texture->GetRawImageData(), 0x11, size_t(texture->GetCompleteImageSize()));
    texture->UpdateImageData();
    texture->UpdateImageData();
    ASSERT_EQ(device.uploads.size(), 2u);
    EXPECT_EQ(device.uploads[0].format, kTexFormatPVRTC_RGB4);
    EXPECT_EQ(device.uploads[0].data, std::vector<uint8_t>(32, 0x11));
    EXPECT_TRUE(device.uploads[0].uploadAsNew);
    EXPECT_FALSE(device.uploads[1].uploadAsNew);
}

TEST(Texture2D, NonReadableTexturesDropTheirCopyOnUpload)
{
    RecordingTextureDevice device;
    TestTexture texture;
    ASSERT_TRUE(texture->InitTexture(16, 16, kTexFormatRGBA32, 0, 1));
    texture->SetIsReadable(false);
    // Awakening uploads the pixels and then frees the system copy. The order matters: once the
    // copy is gone there is nothing left to send.
    texture->AwakeAfterLoad(kAwakeDidLoadFromDisk);
    EXPECT_EQ(texture->GetRawImageData(), nullptr);
    EXPECT_EQ(texture->GetCompleteImageSize(), 0);
    EXPECT_EQ(device.uploads.size(), 1u);
    LogCapture log;
    // With the copy gone a direct upload has no source, so it reports that instead.
    texture->UploadTexture(false);
    EXPECT_TRUE(log.Contains("No Texture memory available to upload"));
}

namespace
{
    // Holds one object's file bytes and reads them back into it on a reload, as the persistent
    // manager does with the asset file.
    class OneObjectFile : public FakeFileStore
    {
    public:
        // Has to be filled while the texture still has its pixels, before a reload is asked for.
        dynamic_array<uint8_t> bytes;
        int reloads = 0;
        bool ReloadFromDisk(Object& object) override
        {
            ++reloads;
            ReadObjectFromVector(object, bytes);
            // Awakening after the read is what sends the new pixels to the device and drops the
            // system copy again.
            object.AwakeAfterLoad(kAwakeDidLoadFromDisk);
            return true;
        }
    };
}

// A texture that dropped its system copy goes back to its file for the pixels: the device gets
// them again, the copy is dropped again, and the settings changed since the load stay.
TEST(Texture2D, ANonReadableTextureReloadsFromItsFile)
{
    RecordingTextureDevice device;
    OneObjectFile file;
    TestTexture texture;
    ASSERT_TRUE(texture->InitTexture(16, 16, kTexFormatRGBA32, 0, 1));
    // The sum reaches 15 · 16 + 15 + 3 = 258 and wraps to fit a byte, which does not matter here,
    // as the values serve just for comparison.
    FillLevelZero(*texture, [](int x, int y, int c) { return uint8_t(x * 16 + y + c); });
    const std::vector<uint8_t> pixels(texture->GetRawImageData(),
                                      texture->GetRawImageData() + texture->GetCompleteImageSize());
    texture->SetIsReadable(false);
    // Written with the readable flag already cleared, so the reloaded texture drops its copy too,
    // and before the awake below, after which there would be no pixels left to write. The
    // comparison copy is taken early for the same reason.
    WriteObjectToVector(*texture, file.bytes);
    texture->AwakeAfterLoad(kAwakeDidLoadFromDisk);
    ASSERT_EQ(texture->GetRawImageData(), nullptr);
    ASSERT_EQ(device.uploads.size(), 1u);
    // Changed after the file was written, so the values checked after the reload have to come from
    // the texture and not from the file.
    texture->SetFilterMode(0);
    texture->SetWrapMode(1);

    texture->ReloadToGfxDevice();
    EXPECT_EQ(file.reloads, 1);
    ASSERT_EQ(device.uploads.size(), 2u) << "uploaded again";
    EXPECT_EQ(device.uploads[1].data, pixels);
    EXPECT_EQ(texture->GetRawImageData(), nullptr) << "still keeps no copy";
    EXPECT_EQ(texture->GetSettings().m_FilterMode, 0);
    EXPECT_EQ(texture->GetSettings().m_WrapMode, 1);
    ASSERT_FALSE(device.params.empty());
    EXPECT_EQ(device.params.back().filterMode, 0) << "the kept settings reach the device";
    EXPECT_EQ(device.params.back().wrapMode, 1);

    // Pixels a script dropped cannot come back: nothing is read.
    texture->SetIsUnreloadable(true);
    texture->ReloadToGfxDevice();
    EXPECT_EQ(file.reloads, 1);
    EXPECT_EQ(device.uploads.size(), 2u);
}

TEST(Texture2D, AwakeModesDecideTheUpload)
{
    RecordingTextureDevice device;
    TestTexture texture;
    texture->AwakeAfterLoad(kAwakeDefault); // no data: nothing
    ASSERT_TRUE(texture->InitTexture(4, 4, kTexFormatAlpha8, 0, 1));
    // This awake makes the one upload counted below: by now there is data, and the device has not
    // had it yet.
    texture->AwakeAfterLoad(kAwakeDidLoadThreaded);
    texture->AwakeAfterLoad(kAwakeDidLoadThreaded); // bit 1 and already uploaded: nothing
    EXPECT_EQ(device.uploads.size(), 1u);
}

TEST(Texture2D, StoredDimensionOneUploadsAsTwoDimensional)
{
    TestTexture texture;
    ASSERT_TRUE(texture->InitTexture(2, 2, kTexFormatRGBA32, 0, 1));
    dynamic_array<uint8_t> buffer;
    WriteToBuffer(*texture, buffer);
    const int32_t one = 1;
    std::memcpy(buffer.data() + 28, &one, 4); // m_TextureDimension after the empty name
    TestTexture loaded;
    ReadFromBuffer(*loaded, buffer);
    // The stored value survives loading and is replaced by kTexDim2D during the upload, both in
    // what the device gets and in the texture itself.
    ASSERT_EQ(loaded->GetDimension(), 1);
    RecordingTextureDevice device;
    loaded->UploadTexture(false);
    ASSERT_EQ(device.uploads.size(), 1u);
    EXPECT_EQ(device.uploads[0].dimension, kTexDim2D);
    EXPECT_EQ(loaded->GetDimension(), kTexDim2D);
}

// AwakeAfterThreadedLoad just queues the texture, and the device sees nothing until
// UploadPendingTextures runs. That call also empties the queue, so a second one uploads nothing
// more.
TEST(Texture2D, QueuedTexturesUploadOnTheMainThread)
{
    RecordingTextureDevice device;
    TestTexture first, second;
    ASSERT_TRUE(first->InitTexture(4, 4, kTexFormatRGBA32, 0, 1));
    ASSERT_TRUE(second->InitTexture(4, 4, kTexFormatRGBA32, 0, 1));
    first->AwakeAfterThreadedLoad();
    second->AwakeAfterThreadedLoad();
    EXPECT_TRUE(device.uploads.empty());
    Texture2D::UploadPendingTextures();
    EXPECT_EQ(device.uploads.size(), 2u);
    Texture2D::UploadPendingTextures();
    EXPECT_EQ(device.uploads.size(), 2u);
}

// A texel is the average of the 2 × 2 texels under it in the level before. The columns hold 0, 0,
// 200 and 200, so a row of level 1 holds 0 and 200, and level 2 is (0 + 200 + 0 + 200) / 4 = 100.
TEST(Texture2D, MipMapsRebuildFromLevelZero)
{
    TestTexture texture;
    ASSERT_TRUE(texture->InitTexture(4, 4, kTexFormatAlpha8, Texture2D::kMipmapMask, 1));
    FillLevelZero(*texture, [](int x, int y, int) { return uint8_t(x < 2 ? 0 : 200); });
    texture->RebuildMipMap();
    ImageReference level1, level2;
    ASSERT_TRUE(texture->GetImageReference(level1, 0, 1));
    ASSERT_TRUE(texture->GetImageReference(level2, 0, 2));
    EXPECT_EQ(level1.GetRowPtr(1)[0], 0);
    EXPECT_EQ(level1.GetRowPtr(1)[1], 200);
    EXPECT_EQ(level2.GetRowPtr(0)[0], 100);

    TestTexture compressed;
    ASSERT_TRUE(compressed->InitTexture(8, 8, kTexFormatDXT1, Texture2D::kMipmapMask, 1));
    LogCapture log;
    // DXT1 packs texels into blocks, so the levels cannot be averaged in place; the call logs a
    // message instead.
    compressed->RebuildMipMap();
    EXPECT_TRUE(log.Contains("Rebuilding mipmaps of compressed textures is not supported"));
}
