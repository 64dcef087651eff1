/*
 * Packs scene descriptions into serialized file images and checks them by round trip. The engine's
 * reader opens an image, its write transfer turns each loaded object back into bytes, and a second
 * image built from those bytes must equal the first, so an object the engine writes differently
 * from the packer shows as a byte difference. The last test instead runs from description file to
 * output file and checks that failed runs leave the earlier output alone.
 */
#include "Runtime/TestSupport/ObjectModel/ObjectModelStartup.h"
#include "Runtime/BaseClasses/Tags.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/TestSupport/ObjectModel/TransferTestHelpers.h"
#include "Runtime/TestSupport/LogCapture.h"
#include "Runtime/TestSupport/TemporaryFolder.h"
#include "tools/packer/FileContents.h"
#include "tools/packer/SerializedFileWriter.h"
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace
{
    PackedFile PackDescription(const std::string& path)
    {
        // A missing or malformed description makes parse throw, which gtest reports as a failure
        // of the running test. The helper returns a value, so it can use EXPECT but not ASSERT.
        std::ifstream in(path);
        PackedFile file;
        std::string error;
        EXPECT_TRUE(PackSceneDescription(nlohmann::json::parse(in), file, error)) << error;
        return file;
    }

    PackedFile PackFixture(const std::string& name)
    {
        return PackDescription(std::string(ZIRUZ_PACKER_TEST_DATA) + "/" + name);
    }

    // Opens a file image with the engine's reader, reads every object and writes it again with
    // the engine's write transfer.
    PackedFile ReadAndWriteAgain(std::vector<uint8_t>& image)
    {
        // The reader takes memory as a list of block pointers. These point into the image, so it
        // must not be resized while the file is in use; the last block may be shorter than the
        // rest.
        std::vector<uint8_t*> blocks;
        for (size_t offset = 0; offset < image.size(); offset += SerializedFile::kMemoryBlockSize)
            blocks.push_back(image.data() + offset);
        SerializedFile file;
        PackedFile again;
        // Declared before the file is opened, so messages from opening, reading and writing all
        // count against the check for zero at the end.
        LogCapture log;
        EXPECT_TRUE(file.InitializeReadFromMemory(blocks.data(), image.size(), 0, 0));
        for (const FileIdentifier& external : file.GetExternalRefs())
            again.externals.push_back(external.pathName);
        std::vector<LocalIdentifierInFileType> ids;
        file.GetAllFileIDs(ids);
        for (LocalIdentifierInFileType id : ids)
        {
            Object* object = nullptr;
            bool changed = false;
            file.ReadObject(id, 2 * id, kCreateObjectDefault, false, &changed, &object);
            EXPECT_NE(object, nullptr) << id;
            // EXPECT_NE does not stop the function, so a null object has to be skipped before it
            // is dereferenced. The result then lacks that object.
            if (object == nullptr)
                continue;
            dynamic_array<uint8_t> data;
            WriteObjectToVector(*object, data, kTransferFromFile);
            again.objects.push_back(
                { id, int16_t(file.GetClassID(id)), std::vector<uint8_t>(data.begin(), data.end()) });
            // The bytes are already copied, so the object can go. Ids may repeat between files,
            // and an object left registered would still be there when the next file is read.
            Object::DestroyAndUnregister(object);
        }
        EXPECT_EQ(log.Count(), 0u);
        return again;
    }
}

TEST(PackedFile, FixturesOpenReadAndWriteAgainByteForByte)
{
    FakeFileStore store;
    for (const char* fixture : { "mainData.json", "level0.json", "sharedassets0.json" })
    {
        const PackedFile packed = PackFixture(fixture);
        std::vector<uint8_t> image = WriteSerializedFile(packed);
        PackedFile again = ReadAndWriteAgain(image);
        EXPECT_EQ(again.externals, packed.externals) << fixture;
        ASSERT_EQ(again.objects.size(), packed.objects.size()) << fixture;
        EXPECT_EQ(WriteSerializedFile(again), image) << fixture;
    }
    TagManager::RebuildNameMaps();
}

TEST(PackedFile, AFileAcrossThreeMemoryBlocksReadsBackWhole)
{
    FakeFileStore store;
    const PackedFile packed = PackDescription(std::string(ZIRUZ_PACKER_GENERATED_DATA) + "/three-blocks.json");
    std::vector<uint8_t> image = WriteSerializedFile(packed);
    // With blocks of B bytes, a size above 2B and up to 3B yields offsets 0, B and 2B, exactly
    // three blocks.
    EXPECT_GT(image.size(), 2 * SerializedFile::kMemoryBlockSize);
    EXPECT_LE(image.size(), 3 * SerializedFile::kMemoryBlockSize);
    EXPECT_EQ(WriteSerializedFile(ReadAndWriteAgain(image)), image);
}

TEST(PackedFile, AnEmptyFileOpens)
{
    std::vector<uint8_t> image = WriteSerializedFile(PackedFile());
    EXPECT_EQ(image.size() % 16, 0u);
    PackedFile again = ReadAndWriteAgain(image);
    EXPECT_TRUE(again.objects.empty());
}

TEST(PackedFile, PackingReplacesTheOutputOnlyWhenItSucceeds)
{
    TemporaryFolder folder;
    const std::string output = folder.WriteFile("level0", "good data");
    const std::string description = std::string(ZIRUZ_PACKER_TEST_DATA) + "/level0.json";
    // The expected text is only the start of the message. /dev/zero never ends and 100,000 open
    // brackets nest very deeply, so those two must be stopped by a limit.
    struct Case
    {
        std::string description;
        std::string expected;
    } failures[] = {
        { folder.Path(), "cannot read " + folder.Path() + ": Is a directory" },
        { folder.WriteFile("bad.json", "{\"objects\": [1]}"), folder / "bad.json" + ": object 0: needs an integer" },
        { folder.WriteFile("cut.json", "{\"objects\": ["), folder / "cut.json" + ": not valid JSON" },
        { "/dev/zero", "cannot read /dev/zero: longer than" },
        { folder.WriteFile("deep.json", std::string(100000, '[')), folder / "deep.json" + ": nested deeper than" },
    };
    for (const Case& c : failures)
    {
        std::string error;
        EXPECT_FALSE(PackSceneFile(c.description, output, error));
        EXPECT_EQ(error.rfind(c.expected, 0), 0u) << error;
    }
    // Every failing case had the same output path, so a write by any one of them would show here.
    std::string contents, error;
    ASSERT_TRUE(ReadFileContents(output, 1000000, contents, error));
    EXPECT_EQ(contents, "good data");

    ASSERT_TRUE(PackSceneFile(description, output, error)) << error;
    ASSERT_TRUE(ReadFileContents(output, 1000000, contents, error));
    EXPECT_EQ(std::vector<uint8_t>(contents.begin(), contents.end()), WriteSerializedFile(PackFixture("level0.json")));
}
