/*
 * Builds small serialized-file images, opens them from memory blocks or from disk, and checks the
 * parsed object table together with what is logged on refusal. Many tests take the same two-object
 * image, change one field or a few raw bytes, and open the result. The log tells refusals apart:
 * silence for senseless header values, a corruption message for cut or damaged contents, and a
 * message of its own for big-endian files. Later tests read objects through their transfer
 * routines, which needs the memory or resource image behind the file to stay alive while its data
 * is used.
 */
#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/TestSupport/ObjectModel/ObjectModelStartup.h"
#include "Runtime/TestSupport/ObjectModel/ObjectModelTestMain.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Serialize/TransferFlags.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/TestSupport/SerializedFileImage.h"
#include "Runtime/TestSupport/LogCapture.h"
#include "Runtime/TestSupport/TemporaryFolder.h"
#include "Runtime/Utilities/Word.h"
#include <fstream>
#include <gtest/gtest.h>

// Bulk bytes kept in the file's "res" image, as a texture keeps its pixels, then a plain value.
class ResourceImageHolder : public NamedObject
{
    REGISTER_DERIVED_CLASS(ResourceImageHolder, NamedObject, kFirstTestClassID)
    DECLARE_OBJECT_SERIALIZE()
public:
    ResourceImageHolder(MemoryLabel memoryLabel, ObjectCreationMode mode) : NamedObject(memoryLabel, mode) {}

    // After a read this may be a view into the file's resource image instead of an allocation of
    // its own, so it must not be used once that file is gone.
    dynamic_array<uint8_t> bytes;
    // Follows the container in the stream, so a wrong value here shows that the container consumed
    // too few or too many bytes.
    int32_t after = 0;

protected:
    ~ResourceImageHolder() override {}
};

IMPLEMENT_CLASS(ResourceImageHolder)
IMPLEMENT_OBJECT_SERIALIZE(ResourceImageHolder)

template<class TransferFunction>
void ResourceImageHolder::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // The image has to be chosen before the container is transferred: the stream then holds a size
    // and an offset into that image in place of the elements.
    transfer.SetActiveResourceImage(kResourceImageRes);
    transfer.Transfer(bytes, "bytes");
    transfer.Transfer(after, "after");
}

namespace
{
    // A file opened from memory has no path, and the messages put 'none' in its place.
    const char kCorrupted[] = "Failed to read file 'none' because it is corrupted.";

    // An image in memory blocks as a downloaded archive holds it.
    struct MemoryImage
    {
        // The blocks are pointers into bytes, so this object must outlive whatever reads through
        // them. A copy would still point into the buffer of its source.
        explicit MemoryImage(std::vector<uint8_t> image) : bytes(std::move(image))
        {
            // Gives one pointer for each started block. The last block may be partly filled and an
            // empty image has no blocks, so the total length is passed along with the pointers.
            for (size_t at = 0; at < bytes.size(); at += SerializedFile::kMemoryBlockSize)
                blocks.push_back(bytes.data() + at);
        }
        bool Open(SerializedFile& file, uint32_t options = 0)
        {
            return file.InitializeReadFromMemory(blocks.data(), bytes.size(), 0, options);
        }
        std::vector<uint8_t> bytes;
        std::vector<uint8_t*> blocks;
    };

    // The two ranges fill the 64 data bytes exactly, 0 to 16 and 16 to 64, and the identifiers
    // ascend with a gap between them. Tests rely on both: one byte more oversteps the end, and 3
    // and 4 are identifiers without an entry.
    SerializedFileImage TwoObjects()
    {
        SerializedFileImage image;
        image.data.resize(64);
        image.objects = { { 1, 0, 16, GameObject::kClassID }, { 5, 16, 48, Transform::kClassID } };
        image.externals = { { "library/ziruz default resources", 0, { 1, 2, 3, 4 } }, { "sharedassets0.assets" } };
        return image;
    }

    // The file and the memory behind it are gone on return, so this suits tests that need nothing
    // but the outcome and the log.
    bool Opens(const SerializedFileImage& image, uint32_t options = 0)
    {
        SerializedFile file;
        return MemoryImage(image.Build()).Open(file, options);
    }

    // Patches a header field, which is big-endian. The value 0x02000000 at 16 writes the bytes 2,
    // 0, 0, 0, so the byte at 16 becomes 2. Four bytes must exist from the given position on.
    void PutBigEndian(std::vector<uint8_t>& bytes, size_t at, uint32_t value)
    {
        for (int b = 0; b < 4; ++b)
            bytes[at + b] = uint8_t(value >> (24 - 8 * b));
    }

    const TestClassRegistration s_Classes([] { RegisterClassCallbacks<ResourceImageHolder>(); });
    using SerializedFileTest = testing::Test;
}

TEST_F(SerializedFileTest, OpensTableAndExternalsOfEveryLayout)
{
    for (uint32_t version : { 9u, 8u, 7u, 6u, 5u })
    {
        SCOPED_TRACE(version);
        SerializedFileImage image = TwoObjects();
        image.version = version;
        SerializedFile file;
        LogCapture log;
        // Named, not a temporary, so that the blocks stay valid during the checks on the opened
        // file.
        MemoryImage memory(image.Build());
        // Without version text only the built-in resources file may hold objects.
        ASSERT_TRUE(memory.Open(file, version < 7 ? kTransferBuiltinResources : 0));
        EXPECT_EQ(0u, log.Count());
        ASSERT_EQ(2u, file.GetObjects().size());
        // In version 9 the data region closes the file, so it starts at the whole size less 64.
        // The older layouts start it at offset 20. The parsed byteStart counts from the start of
        // the file, which puts the second object 16 bytes after either value.
        const size_t dataStart = version >= 9 ? image.Build().size() - image.data.size() : 20;
        EXPECT_EQ(dataStart + 16, file.GetObjects()[1].byteStart);
        EXPECT_EQ(48u, file.GetObjects()[1].byteSize);
        EXPECT_EQ(Transform::kClassID, file.GetClassID(5));
        // 3 lies between the two identifiers, so the lookup has to notice a miss inside the table
        // and not just beyond its end.
        EXPECT_EQ(-1, file.GetClassID(3));
        EXPECT_EQ(5, file.GetHighestLocalIdentifier());
        ASSERT_EQ(2u, file.GetExternalRefs().size());
        const FileIdentifier& external = file.GetExternalRefs()[0];
        EXPECT_EQ("library/ziruz default resources", external.pathName);
        EXPECT_EQ(version >= 5 ? 3u : 0u, external.guid.data[2]);
        EXPECT_EQ("sharedassets0.assets", file.GetExternalRefs()[1].pathName);
        EXPECT_EQ(kTransferGameData, file.GetOptions() & kTransferGameData);
        EXPECT_TRUE(file.IsLoadedFromMemory());
    }
}

TEST_F(SerializedFileTest, HeaderFailuresRefuseSilently)
{
    struct Case
    {
        const char* what;
        size_t at;
        uint32_t value;
    };
    // The positions patched in these tests are the metadata size at 0, the file size at 4, the
    // version at 8, the data offset at 12 and the endianness at 16.
    const std::vector<uint8_t> good = TwoObjects().Build();
    // Versions 1 and 10 lie outside the accepted range, a data offset of size + 1 is one past the
    // end, and a metadata block as long as the whole file cannot fit behind the header.
    for (const Case& c :
         { Case { "metadata size", 0, 0xFFFFFFFF }, Case { "version 1", 8, 1 }, Case { "version 10", 8, 10 },
           Case { "data offset past the file", 12, uint32_t(good.size() + 1) },
           Case { "metadata past the file", 0, uint32_t(good.size()) }, Case { "endianness 2", 16, 0x02000000 } })
    {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bytes = good;
        PutBigEndian(bytes, c.at, c.value);
        LogCapture log;
        SerializedFile file;
        EXPECT_FALSE(MemoryImage(bytes).Open(file));
        EXPECT_EQ(0u, log.Count());
    }
}

TEST_F(SerializedFileTest, EmptyDataRegionAndUncheckedVersionWithoutObjects)
{
    SerializedFileImage image;
    // Differs from the version text that images with objects must carry. With an empty table it is
    // not held against the file.
    image.engineVersion = "2.6.1f3";
    std::vector<uint8_t> bytes = image.Build();
    // A data offset equal to the file size is still accepted, as the region is then empty. One
    // more is refused, as the header cases show.
    PutBigEndian(bytes, 12, uint32_t(bytes.size()));
    SerializedFile file;
    EXPECT_TRUE(MemoryImage(bytes).Open(file));
    EXPECT_TRUE(file.GetObjects().empty());
}

TEST_F(SerializedFileTest, DamagedMetadataIsReportedAsCorrupted)
{
    struct Case
    {
        const char* what;
        void (*damage)(SerializedFileImage&);
    };
    // The second object starts at 16, so 49 bytes end at 65, one past the 64 there are. A start of
    // 0x7FFFFFF0 plus 48 gives 0x80000020, which a signed 32-bit sum cannot hold, so the check
    // must not depend on such a sum. Identifiers have to rise strictly: after 1, both 0 and 1 are
    // refused.
    const Case cases[] = {
        { "object past the data end", [](SerializedFileImage& i) { i.objects[1].byteSize = 49; } },
        { "negative start", [](SerializedFileImage& i) { i.objects[0].byteStart = -1; } },
        { "negative size", [](SerializedFileImage& i) { i.objects[0].byteSize = -4; } },
        { "start past the end", [](SerializedFileImage& i) { i.objects[1].byteStart = 0x7FFFFFF0; } },
        { "descending table", [](SerializedFileImage& i) { i.objects[1].localIdentifier = 0; } },
        { "duplicate identifier", [](SerializedFileImage& i) { i.objects[1].localIdentifier = 1; } },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        SerializedFileImage image = TwoObjects();
        c.damage(image);
        LogCapture log;
        EXPECT_FALSE(Opens(image));
        // Ends the test when the count is off, since the next line indexes the first entry.
        ASSERT_EQ(1u, log.Count());
        EXPECT_EQ(kCorrupted, log.Entries()[0].message);
    }
}

TEST_F(SerializedFileTest, AFileCutShortOrWithAHeaderBeyondItIsReportedAsCorrupted)
{
    for (uint32_t version : { 9u, 8u })
    {
        SCOPED_TRACE(version);
        SerializedFileImage image = TwoObjects();
        image.version = version;
        const std::vector<uint8_t> whole = image.Build();
        // Tries each length from nothing to one byte short, so the cut falls into every region in
        // turn. Both layouts are run because version 8 has its data ahead of the metadata and
        // version 9 behind it.
        for (size_t length = 0; length < whole.size(); ++length)
        {
            LogCapture log;
            SerializedFile file;
            EXPECT_FALSE(MemoryImage(std::vector<uint8_t>(whole.begin(), whole.begin() + length)).Open(file)) << length;
            EXPECT_TRUE(log.Contains(kCorrupted)) << length;
            // A failed open must not leave a half-parsed table behind.
            EXPECT_TRUE(file.GetObjects().empty());
        }
    }
    // A file size beyond the bytes there are is the same file cut short.
    std::vector<uint8_t> bytes = TwoObjects().Build();
    PutBigEndian(bytes, 4, uint32_t(bytes.size() + 1));
    LogCapture log;
    SerializedFile file;
    EXPECT_FALSE(MemoryImage(bytes).Open(file));
    ASSERT_EQ(1u, log.Count());
    EXPECT_EQ(kCorrupted, log.Entries()[0].message);
}

TEST_F(SerializedFileTest, CountsAreBoundedByTheMetadataLeft)
{
    const std::vector<uint8_t> metadata = TwoObjects().Metadata();
    // Offsets of the object count and of the external count in the metadata block.
    const size_t objectCount = 8 + 4 + 4 + 4;
    // 20 bytes lead up to the object count, which takes 4 itself, and two object records of 20
    // bytes follow, so the external count is at 64.
    const size_t externalCount = objectCount + 4 + 2 * 20;
    struct Case
    {
        const char* what;
        size_t at;
        int32_t value;
    };
    // Two records are stored, so a count of 3 runs into the bytes behind them. 0x7FFFFFFF records
    // of 20 bytes come to more than 32 bits can hold, so a count has to be compared with the bytes
    // left before anything is sized by it.
    for (const Case& c :
         { Case { "negative objects", objectCount, -1 }, Case { "too many objects", objectCount, 3 },
           Case { "huge object count", objectCount, 0x7FFFFFFF }, Case { "negative externals", externalCount, -2 },
           Case { "huge external count", externalCount, 0x7FFFFFFF } })
    {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> damaged = metadata;
        // Metadata values are little-endian, unlike the header fields, so a plain copy from a
        // little-endian host is right here.
        std::memcpy(damaged.data() + c.at, &c.value, 4);
        LogCapture log;
        SerializedFile file;
        // Build takes the damaged block in place of the image's own metadata, so the failure comes
        // from parsing that block and is logged, not refused silently as a bad header is.
        EXPECT_FALSE(MemoryImage(TwoObjects().Build(damaged)).Open(file));
        EXPECT_TRUE(log.Contains(kCorrupted));
    }
    // Every shorter metadata block fails to parse; none reads past its end.
    // (Cuts inside the last path name are accepted: a string may end at the end of the block.)
    for (size_t length = 0; length + 22 < metadata.size(); ++length)
    {
        LogCapture log;
        SerializedFile file;
        // The last path name has 20 characters and a terminator, 21 bytes in all. The loop ends
        // ahead of them: the longest block tried is 23 bytes short of the whole.
        std::vector<uint8_t> cut(metadata.begin(), metadata.begin() + length);
        EXPECT_FALSE(MemoryImage(TwoObjects().Build(cut)).Open(file)) << length;
        EXPECT_TRUE(log.Contains(kCorrupted)) << length;
    }
}

TEST_F(SerializedFileTest, OldLayoutWithOneByteMetadataFailsToParse)
{
    SerializedFileImage image;
    image.version = 8;
    LogCapture log;
    SerializedFile file;
    // The metadata passed in is empty, so parsing runs out of bytes at once, and this counts as
    // corruption.
    EXPECT_FALSE(MemoryImage(image.Build({})).Open(file));
    EXPECT_TRUE(log.Contains(kCorrupted));
}

TEST_F(SerializedFileTest, WideIdentifiersKeepTheLowWord)
{
    SerializedFileImage image = TwoObjects();
    image.wideIdentifiers = 1;
    // The cast widens 1 before the shift, since shifting an int by 32 is undefined. The stored
    // value is 0x100000002 and the table keeps 2. The low words 2 and 3 still ascend, as the table
    // requires.
    image.objects[0].localIdentifier = (int64_t(1) << 32) | 2;
    image.objects[1].localIdentifier = (int64_t(7) << 32) | 3;
    SerializedFile file;
    ASSERT_TRUE(MemoryImage(image.Build()).Open(file));
    EXPECT_EQ(2, file.GetObjects()[0].localIdentifier);
    EXPECT_EQ(3, file.GetObjects()[1].localIdentifier);
}

TEST_F(SerializedFileTest, EngineVersionText)
{
    struct Case
    {
        const char* text;
        bool opens;
    };
    // With a line break, the part behind it decides: 1 lets even "anything" through, while 2 is
    // refused although the text before it is right. Without one the text must match in full, so a
    // trailing space or f5 for f6 fails.
    for (const Case& c : { Case { "3.5.7f6", true }, Case { "anything\n1", true }, Case { "3.5.7f6\n2", false },
                           Case { "3.5.7f6 ", false }, Case { "3.5.7f5", false }, Case { "", false } })
    {
        SCOPED_TRACE(c.text);
        SerializedFileImage image = TwoObjects();
        image.engineVersion = c.text;
        LogCapture log;
        EXPECT_EQ(c.opens, Opens(image));
        if (!c.opens)
        {
            EXPECT_TRUE(log.Contains(std::string("Invalid serialized file version. File: \"none\". Expected version: "
                                                 "3.5.7f6. Actual version: ") +
                                     c.text + "."));
            EXPECT_TRUE(log.Contains(kCorrupted));
        }
        // The built-in resources flag turns the version check off, so the texts refused above open
        // too.
        EXPECT_TRUE(Opens(image, kTransferBuiltinResources));
    }
    SerializedFileImage old = TwoObjects();
    // Version 6 stores no version text to compare, so without the flag a table with objects is
    // refused.
    old.version = 6;
    EXPECT_FALSE(Opens(old));
}

TEST_F(SerializedFileTest, FilesThisPlayerWouldMisreadAreRefused)
{
    {
        SerializedFileImage image = TwoObjects();
        image.platform = 5;
        LogCapture log;
        EXPECT_FALSE(Opens(image));
        EXPECT_TRUE(
            log.Contains("The file can not be loaded because it was created for another build target that is "
                         "not compatible with this platform.\nPlease make sure to build asset bundles using the "
                         "build target platform that it is used by.\nFile's Build target is: 5\n"));
        // The specific reason is logged in addition to the general corruption message, not instead
        // of it.
        EXPECT_TRUE(log.Contains(kCorrupted));
    }
    {
        SerializedFileImage image = TwoObjects();
        image.typeCount = 2;
        LogCapture log;
        EXPECT_FALSE(Opens(image));
        EXPECT_TRUE(log.Contains("Serialized file contains typetree's but the target can't use them."));
        EXPECT_TRUE(log.Contains(kCorrupted));
    }
    for (uint32_t version : { 9u, 8u })
    {
        SerializedFileImage image = TwoObjects();
        image.version = version;
        image.endianness = 1;
        LogCapture log;
        EXPECT_FALSE(Opens(image));
        // Exactly one entry means that the corruption message must not follow: the file is intact
        // but in the wrong byte order. An endianness of 2 is refused without any message instead.
        ASSERT_EQ(1u, log.Count());
        EXPECT_EQ("Failed to read file 'none' because it is big-endian; only little-endian files can be read.",
                  log.Entries()[0].message);
    }
}

TEST_F(SerializedFileTest, DestroyedMarksAndFileIDs)
{
    SerializedFileImage image = TwoObjects();
    image.objects.push_back({ 9, 0, 0, 30000 }); // a class ID no registry knows
    image.objects.push_back({ 12, 0, 0, 8 }); // Behaviour: abstract
    // The fifth value marks the entry as destroyed in the file, so 14 is neither listed nor
    // available although its class is known.
    image.objects.push_back({ 14, 0, 0, GameObject::kClassID, 1 });
    SerializedFile file;
    ASSERT_TRUE(MemoryImage(image.Build()).Open(file));
    std::vector<LocalIdentifierInFileType> ids;
    file.GetAllFileIDs(ids);
    // 9 and 12 are left out because their classes cannot be produced, 14 because of its mark.
    EXPECT_EQ((std::vector<LocalIdentifierInFileType> { 1, 5 }), ids);
    EXPECT_TRUE(file.IsAvailable(5));
    EXPECT_FALSE(file.IsAvailable(14));
    EXPECT_FALSE(file.IsAvailable(4));

    EXPECT_FALSE(file.IsDirty());
    EXPECT_TRUE(file.MarkDestroyed(5));
    EXPECT_TRUE(file.IsDirty());
    EXPECT_FALSE(file.IsAvailable(5));
    EXPECT_FALSE(file.MarkDestroyed(3));
    ids.clear();
    file.GetAllFileIDs(ids);
    EXPECT_EQ((std::vector<LocalIdentifierInFileType> { 1 }), ids);
    // Insertions keep the table ordered for bisection.
    EXPECT_FALSE(file.MarkDestroyed(100));
    // The call returned false because 100 had no entry, yet it added one, which is now the
    // highest. A false result therefore does not mean that the table is unchanged.
    EXPECT_EQ(100, file.GetHighestLocalIdentifier());
}

TEST_F(SerializedFileTest, OpensFromDiskAtAReadOffsetAndOwnsItsResourceImages)
{
    // Declared first and so destroyed last, after the file and the images that were opened inside
    // it.
    TemporaryFolder folder;
    std::vector<uint8_t> image = TwoObjects().Build();
    std::string bytes(37, 'p');
    // The image begins 37 bytes into the disk file, and the same 37 is passed as the read offset.
    // Offsets stored in the image count from there, not from the start of the disk file.
    bytes.append(image.begin(), image.end());
    std::string path = folder.WriteFile("bundle", bytes);
    folder.WriteFile("bundle.res", "resource bytes");

    // One slot for each kind of image. A slot left null is allowed, and GetResourceImage gives
    // null for that kind.
    std::unique_ptr<ResourceImage> images[kResourceImageKindCount];
    images[kResourceImageRes] = std::make_unique<ResourceImage>(path + ".res", false);
    SerializedFile file;
    ASSERT_TRUE(file.InitializeRead(path, images, 7168, 2, 0, 37));
    EXPECT_EQ(path, file.GetPathName());
    EXPECT_FALSE(file.IsLoadedFromMemory());
    EXPECT_EQ(2u, file.GetObjects().size());
    ASSERT_NE(nullptr, file.GetResourceImage(kResourceImageRes));
    EXPECT_EQ(14u, file.GetResourceImage(kResourceImageRes)->GetSize());
    EXPECT_EQ(nullptr, file.GetResourceImage(kResourceImageStreamed));

    LogCapture log;
    SerializedFile missing;
    EXPECT_FALSE(missing.InitializeRead(folder / "none", nullptr, 7168, 2, 0, 0));
    EXPECT_TRUE(log.Contains("Could not open file " + (folder / "none") + " for read"));
}

TEST_F(SerializedFileTest, ContainersStoredInAResourceImagePointIntoTheFilesImage)
{
    TemporaryFolder folder;
    SerializedFileImage image;
    // The name length, the size 5, the offset 9 and the value 77 take 4 bytes each, 16 in all.
    // Five characters from offset 9 of "resource bytes" are "bytes".
    const int32_t fields[] = { 0, 5, 9, 77 }; // empty name, "ri_size", "ri_offset", after
    image.data.resize(sizeof(fields));
    std::memcpy(image.data.data(), fields, sizeof(fields));
    image.objects = { { 2, 0, int32_t(sizeof(fields)), ResourceImageHolder::kClassID } };
    const std::vector<uint8_t> bytes = image.Build();
    const std::string path = folder.WriteFile("level0", std::string(bytes.begin(), bytes.end()));
    folder.WriteFile("level0.res", "resource bytes");

    for (bool withImage : { true, false })
    {
        std::unique_ptr<ResourceImage> images[kResourceImageKindCount];
        if (withImage)
            images[kResourceImageRes] = std::make_unique<ResourceImage>(path + ".res", false);
        SerializedFile file;
        ASSERT_TRUE(file.InitializeRead(path, images, 7168, 2, 0, 0));
        LogCapture log;
        Object* object = nullptr;
        file.ReadObject(2, 0, kCreateObjectDefault, true, nullptr, &object);
        ResourceImageHolder* holder = dynamic_object_cast<ResourceImageHolder>(object);
        ASSERT_NE(nullptr, holder);
        // Holds in both rounds: size and offset are consumed from the stream even when there is no
        // image to look into, so the next field is still found in its place.
        EXPECT_EQ(77, holder->after);
        if (withImage)
        {
            EXPECT_EQ(0u, log.Count());
            // The container points straight at offset 9 of the image, without a copy. As it does
            // not own that memory, the holder is destroyed while the file is still open.
            EXPECT_EQ(file.GetResourceImage(kResourceImageRes)->GetData() + 9, holder->bytes.data());
            EXPECT_EQ("bytes", std::string(holder->bytes.begin(), holder->bytes.end()));
            EXPECT_FALSE(holder->bytes.owns_data());
        }
        else
        {
            ASSERT_EQ(1u, log.Count());
            EXPECT_EQ("Resource image for '" + path + "' couldn't be loaded!", log.Entries()[0].message);
            EXPECT_TRUE(holder->bytes.empty());
        }
        Object::DestroyAndUnregister(holder);
    }
}

namespace
{
    // The bytes a game object of this name is stored as.
    std::vector<uint8_t> GameObjectBytes(const std::string& name)
    {
        GameObject* source = NewGameObject(name);
        dynamic_array<uint8_t> buffer;
        // The size of this output is later compared with the number of bytes ReadObject consumes,
        // so writing and reading must agree on the layout.
        WriteObjectToVector(*source, buffer, kTransferFromFile);
        Object::DestroyAndUnregister(source);
        return std::vector<uint8_t>(buffer.begin(), buffer.end());
    }

    SerializedFileImage GameObjectImage(const std::vector<uint8_t>& bytes)
    {
        SerializedFileImage image;
        image.data = bytes;
        image.objects = { { 3, 0, int32_t(bytes.size()), GameObject::kClassID } };
        return image;
    }

    GameObject* Read(SerializedFile& file, LocalIdentifierInFileType id)
    {
        Object* object = nullptr;
        // Starts as true so that a successful read has to set it to false; left untouched, it
        // would fail the check below. When no object comes back the flag is ignored.
        bool typeTreeChanged = true;
        file.ReadObject(id, 0, kCreateObjectDefault, true, &typeTreeChanged, &object);
        EXPECT_FALSE(object != nullptr && typeTreeChanged);
        // The cast is unchecked, so pass identifiers stored with the GameObject class or ones that
        // yield null.
        return static_cast<GameObject*>(object);
    }
}

TEST_F(SerializedFileTest, ReadsObjectsThroughTheirTransfer)
{
    const std::vector<uint8_t> bytes = GameObjectBytes("Hero");
    for (uint32_t options : { 0u, uint32_t(kTransferBuiltinResources) })
    {
        MemoryImage memory(GameObjectImage(bytes).Build());
        SerializedFile file;
        ASSERT_TRUE(memory.Open(file, options));
        LogCapture log;
        // An identifier without an entry gives null and logs nothing; the log count further down
        // covers this read as well.
        EXPECT_EQ(nullptr, Read(file, 4));
        GameObject* gameObject = Read(file, 3);
        ASSERT_NE(nullptr, gameObject);
        EXPECT_EQ("Hero", gameObject->GetName());
        EXPECT_TRUE(gameObject->IsPersistent());
        // Objects from the built-in resources come back with the full hide-flag mask, others with
        // no flags.
        EXPECT_EQ(options ? int(kHideFlagsMask) : 0, gameObject->GetHideFlags());
        EXPECT_EQ(0u, log.Count());
        Object::DestroyAndUnregister(gameObject);

        // A mark set after opening takes effect at once: the identifier just read now yields null.
        file.MarkDestroyed(3);
        EXPECT_EQ(nullptr, Read(file, 3));
    }
}

TEST_F(SerializedFileTest, ObjectsWhoseBytesDoNotMatchTheirLayoutAreReported)
{
    std::vector<uint8_t> bytes = GameObjectBytes("Hero");
    const size_t size = bytes.size();
    {
        // Longer than the routine reads: the object keeps what it read.
        std::vector<uint8_t> padded = bytes;
        // Adds 8 bytes to the data and, through GameObjectImage, to the recorded size of the
        // object.
        padded.resize(size + 8);
        MemoryImage memory(GameObjectImage(padded).Build());
        SerializedFile file;
        ASSERT_TRUE(memory.Open(file));
        LogCapture log;
        GameObject* gameObject = Read(file, 3);
        ASSERT_NE(nullptr, gameObject);
        EXPECT_EQ("Hero", gameObject->GetName());
        ASSERT_EQ(1u, log.Count());
        EXPECT_EQ(
            FormatString("Mismatched serialization in the builtin class 'GameObject'. (Read %zu bytes but expected "
                         "%zu bytes)",
                         size, size + 8),
            log.Entries()[0].message);
        Object::DestroyAndUnregister(gameObject);
    }
    {
        // Shorter: the read past the object's bytes is refused and gives zeros.
        SerializedFileImage image = GameObjectImage(bytes);
        // Just the recorded size shrinks, while the data keeps its last 4 bytes. The bound that
        // stops the read is therefore the object's end and not the file's. The object is still
        // handed out, so callers cannot take a non-null result as proof of intact data.
        image.objects[0].byteSize = int32_t(size - 4);
        MemoryImage memory(image.Build());
        SerializedFile file;
        ASSERT_TRUE(memory.Open(file));
        LogCapture log;
        GameObject* gameObject = Read(file, 3);
        ASSERT_NE(nullptr, gameObject);
        EXPECT_TRUE(
            log.Contains("The file 'none' is corrupted! Remove it and launch ziruz again!\n[Position out of bounds!]"));
        Object::DestroyAndUnregister(gameObject);
    }
    {
        SerializedFileImage image = GameObjectImage(bytes);
        // An unknown class does not keep the file from opening. It shows when the object is read,
        // as null and a single message.
        image.objects[0].classID = 30000;
        MemoryImage memory(image.Build());
        SerializedFile file;
        ASSERT_TRUE(memory.Open(file));
        LogCapture log;
        EXPECT_EQ(nullptr, Read(file, 3));
        ASSERT_EQ(1u, log.Count());
        EXPECT_EQ("Could not produce class with ID 30000", log.Entries()[0].message);
    }
}
