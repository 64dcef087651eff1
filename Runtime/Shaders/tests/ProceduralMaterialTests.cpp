/*
 * Feeds hand-built asset bytes to the procedural texture, input, material and archive classes and
 * checks what they hold, upload and write back. TextureStream and PatternChain make a texture's
 * bytes and the ProceduralStreams helpers make the rest, so reading and writing are checked
 * against a layout that does not come from the classes themselves. Most uploads go to a recording
 * device; the last test draws the image and reads the pixels back. Where a stream is uploaded, the
 * read comes first, then AwakeAfterLoad sends the baked image to the device, and ReloadToGfxDevice
 * may go back to the asset through the store.
 */
#include "Runtime/Graphics/tests/DeviceTextureTest.h"
#include "Runtime/Graphics/tests/RecordingTextureDevice.h"
#include "Runtime/Shaders/ProceduralMaterial.h"
#include "Runtime/Shaders/tests/ProceduralStreams.h"
#include "Runtime/TestSupport/LogCapture.h"
#include <gtest/gtest.h>

using namespace ProceduralStreams;

namespace
{
    using TestProceduralTexture = TestTextureOf<ProceduralTexture>;

    // The eight bytes all differ, so a read that dropped or swapped a half would not give the same
    // number back.
    constexpr uint64_t kUID = 0x1122334455667788ULL;
    const char kMismatch[] = "has baked data that does not match its size and format";

    // The stream of a texture made by material (0, 7), with nearest, clamped sampling.
    void TextureStream(dynamic_array<uint8_t>& buffer, int32_t format, const TextureParameters& generated,
                       const TextureParameters& baked, const std::vector<uint8_t>& bytes)
    {
        // The padding below is counted from the start of the buffer, so the stream has to begin at
        // offset 0.
        buffer.clear();
        AppendString(buffer, "");
        AppendReference(buffer, 0, 7);
        AppendValue(buffer, kUID);
        AppendValue<int32_t>(buffer, 3); // Type
        AppendValue<int32_t>(buffer, 2); // AlphaSource
        AppendValue(buffer, format);
        AppendParameters(buffer, generated);
        AppendValue<int32_t>(buffer, kTexFilterNearest);
        AppendValue<int32_t>(buffer, 1);
        AppendValue(buffer, 0.0F);
        AppendValue<int32_t>(buffer, kTexWrapClamp);
        // The count excludes the padding, which brings the next field to a multiple of four. The
        // 340 bytes of an 8 x 8 chain need none.
        AppendValue<int32_t>(buffer, int32_t(bytes.size()));
        AppendBytes(buffer, bytes.data(), bytes.size());
        while (buffer.size() % 4)
            buffer.push_back(0);
        AppendParameters(buffer, baked);
        AppendValue<int32_t>(buffer, 0); // m_LightmapFormat
    }

    // Every level of a width x height RGBA32 chain of mipLevels levels; texel (x, y) of level l is
    // (x * 29 + l, y * 31, (x ^ y) * 17, 255 - l).
    std::vector<uint8_t> PatternChain(int width, int height, int mipLevels)
    {
        // An 8 x 8 chain of 4 levels has 64 + 16 + 4 + 1 = 85 texels, which makes 340 bytes.
        std::vector<uint8_t> bytes;
        // A side halves from level to level but stops at 1: level 2 of an 8 x 2 chain is 2 x 1,
        // not 2 x 0.
        for (int level = 0; level < mipLevels; ++level)
            for (int y = 0; y < std::max(height >> level, 1); ++y)
                for (int x = 0; x < std::max(width >> level, 1); ++x)
                    for (int value : { x * 29 + level, y * 31, (x ^ y) * 17, 255 - level })
                        bytes.push_back(uint8_t(value));
        return bytes;
    }

    // A size of 8 x 8 has exactly 4 levels (8, 4, 2, 1), so these parameters agree with
    // PatternChain(8, 8, 4).
    const TextureParameters kBaked = { 8, 8, 4, kTexFormatRGBA32 };
    // The format differs from that of kBaked, so the change to RGBA32 on reading shows.
    const TextureParameters kGenerated = { 8, 8, 4, kTexFormatARGB32 };

    // Reads the asset's bytes again, as the persistent manager does for a reload.
    class ReloadingStore : public FakeFileStore
    {
    public:
        // Keeps a reference, so the buffer has to outlive the store; the tests declare the stream
        // first.
        explicit ReloadingStore(dynamic_array<uint8_t>& bytes) : m_Bytes(bytes) {}
        bool ReloadFromDisk(Object& object) override
        {
            ++reloads;
            // The cast is unchecked, so only procedural textures may be reloaded while this store
            // is in use.
            ReadFromBuffer(static_cast<ProceduralTexture&>(object), m_Bytes, kTransferFromFile);
            // The read brings the baked bytes back and the awake uploads them. The other way round
            // there would be nothing to upload.
            object.AwakeAfterLoad(kAwakeDidLoadFromDisk);
            return true;
        }
        int reloads = 0;

    private:
        dynamic_array<uint8_t>& m_Bytes;
    };
}

// AwakeAfterLoad is not called here, so the checks see the state right after the read, before an
// upload.
TEST(ProceduralTexture, ReadingRepairsTheFormatAndHidesTheSizeUntilTheDeviceHoldsTheImage)
{
    struct Case
    {
        int32_t stored, read;
    };
    const std::vector<uint8_t> bytes = PatternChain(8, 8, 4);
    FakeFileStore store;
    // Formats 0 and 1 survive the read, while 7 and -3 both become 0.
    for (const Case& c : std::vector<Case> { { 0, 0 }, { 1, 1 }, { 7, 0 }, { -3, 0 } })
    {
        SCOPED_TRACE(c.stored);
        dynamic_array<uint8_t> stream;
        TextureStream(stream, c.stored, kGenerated, kBaked, bytes);
        TestProceduralTexture texture;
        // The read has to use up the stream exactly; a field that is skipped or read at the wrong
        // width would end somewhere else.
        ASSERT_EQ(ReadFromBuffer(*texture, stream, kTransferFromFile), stream.size());
        EXPECT_EQ(texture->GetFormat(), c.read);
        EXPECT_EQ(texture->GetSubstanceTextureUID(), kUID);
        // Path 7 of file 0 comes back as instance ID 14, twice the path.
        EXPECT_EQ(texture->GetSubstanceMaterial().GetInstanceID(), 14);
        EXPECT_EQ(texture->GetSettings().m_WrapMode, kTexWrapClamp);
        // Until an upload, the generated image reports width 0 in RGBA32 and keeps the rest.
        const TextureParameters hidden = { 0, 8, 4, kTexFormatRGBA32 };
        EXPECT_EQ(texture->GetDataWidth(), 0);
        EXPECT_EQ(texture->GetDataHeight(), 8);
        EXPECT_TRUE(texture->HasMipMap());
        EXPECT_EQ(texture->GetBakedParameters().mipLevels, 4);
        ASSERT_EQ(texture->GetBakedData().size(), bytes.size());
        EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), texture->GetBakedData().begin()));

        // Writing gives the file's layout back with the repairs in place.
        dynamic_array<uint8_t> written;
        WriteToBuffer(*texture, written, kTransferFromFile);
        dynamic_array<uint8_t> expected;
        // The generated image is written in its hidden form, width 0 and RGBA32, while the baked
        // parameters and bytes go out as they came in.
        TextureStream(expected, c.read, hidden, kBaked, bytes);
        ASSERT_EQ(written.size(), expected.size());
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), written.begin()));
    }
}

// Follows one image through its life: read, uploaded, dropped from memory, read again for the
// reload and uploaded a second time.
TEST(ProceduralTexture, TheBakedImageGoesToTheDeviceOnceAndComesBackFromTheAssetOnReload)
{
    const std::vector<uint8_t> bytes = PatternChain(8, 8, 4);
    dynamic_array<uint8_t> stream;
    TextureStream(stream, 0, kGenerated, kBaked, bytes);
    ReloadingStore store(stream);
    RecordingTextureDevice device;
    // Declared outside the scope because the last check needs the ID after the texture is gone.
    int id;
    {
        TestProceduralTexture texture;
        id = texture->GetTextureID();
        ReadFromBuffer(*texture, stream, kTransferFromFile);
        texture->AwakeAfterLoad(kAwakeDidLoadFromDisk);
        ASSERT_EQ(device.uploads.size(), 1u);
        // Used before the reload alone, since the reload adds a second entry to the same list.
        const RecordingTextureDevice::Upload& upload = device.uploads[0];
        EXPECT_EQ(upload.textureID, id);
        EXPECT_EQ(upload.dimension, kTexDim2D);
        EXPECT_EQ(upload.width, 8);
        EXPECT_EQ(upload.height, 8);
        EXPECT_EQ(upload.format, kTexFormatRGBA32);
        EXPECT_EQ(upload.mipCount, 4);
        EXPECT_TRUE(upload.uploadAsNew);
        EXPECT_EQ(upload.data, bytes);
        EXPECT_TRUE(device.deleted.empty());
        EXPECT_TRUE(texture->GetBakedData().empty());
        EXPECT_EQ(texture->GetDeviceFlags(), ProceduralTexture::kDeviceHoldsImage | ProceduralTexture::kUploadedOnce);
        ASSERT_FALSE(device.params.empty());
        EXPECT_EQ(device.params.back().textureID, id);
        EXPECT_EQ(device.params.back().filterMode, kTexFilterNearest);
        EXPECT_TRUE(device.params.back().hasMipMap);

        // The bytes are gone, so a reload reads the asset again; the old device texture goes first.
        texture->ReloadToGfxDevice();
        EXPECT_EQ(store.reloads, 1);
        ASSERT_EQ(device.uploads.size(), 2u);
        EXPECT_EQ(device.uploads[1].data, bytes);
        EXPECT_EQ(device.deleted, std::vector<int>({ id }));
        // Read again while the device held the image, it keeps reporting its width.
        EXPECT_EQ(texture->GetDataWidth(), 8);
    }
    // Leaving the scope destroys the texture and deletes its device image under the same ID, so
    // the ID now appears twice.
    EXPECT_EQ(device.deleted, std::vector<int>({ id, id }));
}

// With no bytes and default parameters, both the awake and the reload come to nothing. The store
// could serve a reload here, so a count of 0 means that it was not asked.
TEST(ProceduralTexture, WithoutBakedDataNothingIsUploadedOrReloaded)
{
    dynamic_array<uint8_t> stream;
    TextureStream(stream, 0, kGenerated, TextureParameters(), {});
    ReloadingStore store(stream);
    RecordingTextureDevice device;
    TestProceduralTexture texture;
    ReadFromBuffer(*texture, stream, kTransferFromFile);
    texture->AwakeAfterLoad(kAwakeDidLoadFromDisk);
    texture->ReloadToGfxDevice();
    EXPECT_TRUE(device.uploads.empty());
    EXPECT_EQ(store.reloads, 0);
    EXPECT_EQ(texture->GetDeviceFlags(), 0);
}

TEST(ProceduralTexture, BakedBytesThatDisagreeWithTheirParametersAreRefused)
{
    struct Case
    {
        const char* what;
        TextureParameters baked;
        int byteDelta;
    };
    // The chain is 340 bytes long, so the first two cases pass 339 and 344. The others keep the
    // byte count and spoil one parameter instead.
    const std::vector<Case> cases = {
        { "one byte short", kBaked, -1 },
        { "one texel over", kBaked, 4 },
        { "no levels", { 8, 8, 0, kTexFormatRGBA32 }, 0 },
        { "more levels than the size has", { 8, 8, 5, kTexFormatRGBA32 }, 0 },
        { "unknown format", { 8, 8, 4, 999 }, 0 },
        { "negative width", { -8, 8, 4, kTexFormatRGBA32 }, 0 },
        { "too wide", { kMaxTextureDimension * 2, 8, 1, kTexFormatRGBA32 }, 0 },
    };
    // One device serves all the cases, so an upload in one of them would also fail the cases after
    // it.
    RecordingTextureDevice device;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bytes = PatternChain(8, 8, 4);
        // The sum is taken in int so that a delta of -1 subtracts; added bytes are zero.
        bytes.resize(size_t(int(bytes.size()) + c.byteDelta), 0);
        TestProceduralTexture texture;
        texture->SetBakedImage(c.baked, bytes.data(), bytes.size());
        // Opened after the image is set and anew for each case, so a message found here comes from
        // this call of UploadBakedTexture.
        LogCapture log;
        texture->UploadBakedTexture();
        EXPECT_TRUE(log.Contains(kMismatch));
        EXPECT_TRUE(device.uploads.empty());
        EXPECT_EQ(texture->GetDeviceFlags(), 0);
    }
    // The matching chain passes the same check.
    TestProceduralTexture texture;
    const std::vector<uint8_t> bytes = PatternChain(8, 8, 4);
    texture->SetBakedImage(kBaked, bytes.data(), bytes.size());
    texture->UploadBakedTexture();
    // The refused cases used the same device, so this one upload is the matching image.
    EXPECT_EQ(device.uploads.size(), 1u);
}

// The values set here repeat the defaults of InputFields, so a change to one has to be made in
// both places.
TEST(SubstanceInput, TheStreamKeepsItsOwnOrderAndALoadedInputIsClean)
{
    FakeFileStore store;
    SubstanceInput input;
    input.name = "tint";
    input.group = "colour";
    input.type = 2;
    const float scalars[4] = { 0.25F, 0.5F, 0.75F, 1.0F };
    std::copy(scalars, scalars + 4, input.value.scalar);
    input.internalType = 5;
    input.internalIndex = 6;
    input.internalIdentifier = 7;
    input.minimum = -1.0F;
    input.maximum = 2.0F;
    input.step = 0.125F;
    input.flags = 0x4 | 0x1;
    // Inserted out of order; the set sorts them, so they are written as 1, 3, 5, the order in
    // which InputFields lists them.
    for (uint32_t uid : { 5u, 1u, 3u })
        input.alteredTexturesUID.insert(uid);
    input.enumValues.push_back({ 9, "x" });

    dynamic_array<uint8_t> written, expected;
    // Writing leaves the flags alone, so 0x5 goes out as 0x5. The change to 0x9 comes with the
    // read.
    WriteToBuffer(input, written, kTransferFromFile);
    AppendInput(expected, InputFields());
    ASSERT_EQ(written.size(), expected.size());
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), written.begin()));

    SubstanceInput read;
    ASSERT_EQ(ReadFromBuffer(read, expected, kTransferFromFile), expected.size());
    EXPECT_EQ(read.flags, 0x8u | 0x1u); // the rebuild bit cleared, the clean bit set
    EXPECT_EQ(read.alteredTexturesUID, std::set<uint32_t>({ 1, 3, 5 }));
    ASSERT_EQ(read.enumValues.size(), 1u);
    EXPECT_EQ(read.enumValues[0].text, "x");
    EXPECT_EQ(read.maximum, 2.0F);
    // An input made from code starts clean, with the widest range.
    SubstanceInput fresh;
    EXPECT_EQ(fresh.flags, 8u);
    EXPECT_EQ(fresh.type, 1);
    EXPECT_EQ(fresh.minimum, -3.4028235e38F);
}

TEST(ProceduralMaterial, LoadsAndWritesItsPackageTexturesAndInputsIntact)
{
    FakeFileStore store;
    // This input is clean already and alters no textures, so it covers an empty list and flags
    // that the read has no reason to change.
    InputFields second;
    second.name = "grain";
    second.alteredAscending = {};
    second.flags = 0x8;
    const std::vector<InputFields> inputs = { InputFields(), second };
    dynamic_array<uint8_t> stream;
    MaterialStream(stream, 3, { 4, 5 }, inputs, 0x25);

    // Produced by class ID and owned by the test, which destroys it at the end.
    ProceduralMaterial* material = static_cast<ProceduralMaterial*>(Object::Produce(kProceduralMaterialClassID));
    material->Reset();
    ASSERT_EQ(ReadFromBuffer(*material, stream, kTransferFromFile), stream.size());
    // Path 3 becomes instance ID 6, and path 5 of the second texture becomes 10, by the same
    // doubling as in the texture test.
    EXPECT_EQ(material->GetSubstancePackage().GetInstanceID(), 6);
    EXPECT_EQ(material->GetWidth(), 64);
    EXPECT_EQ(material->GetHeight(), 32);
    EXPECT_EQ(material->GetFlags(), 0x25u);
    EXPECT_EQ(material->GetAnimationUpdateRate(), 42);
    ASSERT_EQ(material->GetTextures().size(), 2u);
    EXPECT_EQ(material->GetTextures()[1].GetInstanceID(), 10);
    ASSERT_EQ(material->GetInputs().size(), 2u);
    EXPECT_EQ(material->GetInputs()[1].name, "grain");

    // Written back, only the first input's rebuild bit has changed.
    InputFields repaired;
    // The 0x5 in the stream comes back as 0x9: bit 0x4 goes, bit 0x8 is added and 0x1 stays.
    repaired.flags = 0x8 | 0x1;
    dynamic_array<uint8_t> written;
    WriteToBuffer(*material, written, kTransferFromFile);
    dynamic_array<uint8_t> expected;
    MaterialStream(expected, 3, { 4, 5 }, { repaired, second }, 0x25);
    ASSERT_EQ(written.size(), expected.size());
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), written.begin()));
    Object::DestroyAndUnregister(material);
}

TEST(SubstanceArchive, KeepsItsPackageBytes)
{
    dynamic_array<uint8_t> stream;
    AppendString(stream, "pier");
    // Package data is laid out like a string: a length of 5, five bytes and three zeros, 12 bytes
    // in all. With the 8 bytes of the name the stream is 20 long. A zero among the bytes would end
    // the literal early.
    AppendString(stream, "\x01\x02\x03\x04\x05");
    SubstanceArchive* archive = static_cast<SubstanceArchive*>(Object::Produce(kSubstanceArchiveClassID));
    archive->Reset();
    ASSERT_EQ(ReadFromBuffer(*archive, stream, kTransferFromFile), stream.size());
    EXPECT_EQ(archive->GetName(), "pier");
    // The three padding zeros do not count as package data.
    ASSERT_EQ(archive->GetPackageData().size(), 5u);
    EXPECT_EQ(archive->GetPackageData()[4], 5);
    dynamic_array<uint8_t> written;
    WriteToBuffer(*archive, written, kTransferFromFile);
    ASSERT_EQ(written.size(), stream.size());
    EXPECT_TRUE(std::equal(stream.begin(), stream.end(), written.begin()));
    Object::DestroyAndUnregister(archive);
}

// The device shows level 0 of the baked chain, texel for texel, on llvmpipe.
TEST_F(DeviceTextureTest, AProceduralTexturesBakedImageShowsOnTheDevice)
{
    FakeFileStore store;
    const std::vector<uint8_t> bytes = PatternChain(8, 8, 4);
    dynamic_array<uint8_t> stream;
    TextureStream(stream, 0, kGenerated, kBaked, bytes);
    TestProceduralTexture texture;
    ReadFromBuffer(*texture, stream, kTransferFromFile);
    texture->AwakeAfterLoad(kAwakeDidLoadFromDisk);
    // Stops the test if the device has no image, as the pixels compared below would then mean
    // nothing.
    ASSERT_EQ(texture->GetDeviceFlags() & ProceduralTexture::kDeviceHoldsImage, ProceduralTexture::kDeviceHoldsImage);

    // The clear leaves alpha near 128 where 255 is wanted, so a texel that the draw missed fails
    // the comparison.
    ClearTo(0.5f, 0.5f, 0.5f, 0.5f);
    DrawTexture(texture->GetTextureID());
    const std::vector<ColorRGBA32> shown = ReadBack(kSurfaceSize, kSurfaceSize);
    // The image fills the surface, so one texel covers a square of kScale x kScale pixels.
    constexpr int kScale = kSurfaceSize / 8;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
        {
            // Takes the pixel in the middle of the texel's square, away from the edges where
            // rounding could pick a neighbour.
            const ColorRGBA32& got = shown[(y * kScale + kScale / 2) * kSurfaceSize + x * kScale + kScale / 2];
            // Level 0 adds nothing to red and takes nothing from alpha: texel (3, 5) is 87, 155,
            // 102, 255.
            const RGBA want = { uint8_t(x * 29), uint8_t(y * 31), uint8_t((x ^ y) * 17), 255 };
            EXPECT_TRUE(Near({ got.r, got.g, got.b, got.a }, want, 1)) << "texel " << x << ", " << y;
        }
}
