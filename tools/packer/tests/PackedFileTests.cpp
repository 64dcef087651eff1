/*
 * Takes scene fixtures through the whole file format: the description is packed, written as a
 * serialized file image, opened by the engine's own reader, and each object is read and written
 * again. The second image must equal the first byte for byte. An empty file goes the same way.
 */
#include "Runtime/TestSupport/ObjectModel/ObjectModelStartup.h"
#include "Runtime/BaseClasses/Tags.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/TestSupport/ObjectModel/TransferTestHelpers.h"
#include "Runtime/TestSupport/LogCapture.h"
#include "tools/packer/SerializedFileWriter.h"
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace
{
    PackedFile PackFixture(const std::string& name)
    {
        std::ifstream in(std::string(ZIRUZ_PACKER_TEST_DATA) + "/" + name);
        PackedFile file;
        std::string error;
        EXPECT_TRUE(PackSceneDescription(nlohmann::json::parse(in), file, error)) << error;
        return file;
    }

    // Opens a file image with the engine's reader, reads every object and writes it again with
    // the engine's write transfer.
    PackedFile ReadAndWriteAgain(std::vector<uint8_t>& image)
    {
        // The reader takes the image as a list of blocks. The pointers lead into the image itself,
        // which therefore has to outlive the reader; the last block may be shorter than the rest.
        std::vector<uint8_t*> blocks;
        for (size_t offset = 0; offset < image.size(); offset += SerializedFile::kMemoryBlockSize)
            blocks.push_back(image.data() + offset);
        SerializedFile file;
        PackedFile again;
        // Starts before the file is opened, so messages from opening, reading and writing all
        // count.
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
            // The missing object is already reported; skipping it avoids a null dereference and
            // lets the others be checked.
            if (object == nullptr)
                continue;
            dynamic_array<uint8_t> data;
            WriteObjectToVector(*object, data, kTransferFromFile);
            // The bytes are copied out before the object is destroyed.
            again.objects.push_back({id, int16_t(file.GetClassID(id)), std::vector<uint8_t>(data.begin(), data.end())});
            Object::DestroyAndUnregister(object);
        }
        EXPECT_EQ(log.Count(), 0u);
        return again;
    }
}

TEST(PackedFile, FixturesOpenReadAndWriteAgainByteForByte)
{
    FakeFileStore store;
    for (const char* fixture : {"mainData.json", "level0.json", "sharedassets0.json"})
    {
        const PackedFile packed = PackFixture(fixture);
        std::vector<uint8_t> image = WriteSerializedFile(packed);
        PackedFile again = ReadAndWriteAgain(image);
        EXPECT_EQ(again.externals, packed.externals) << fixture;
        ASSERT_EQ(again.objects.size(), packed.objects.size()) << fixture;
        // Comparing whole images also covers what lies outside the objects' own data.
        EXPECT_EQ(WriteSerializedFile(again), image) << fixture;
    }
    // TagManager's lookups are static, so their maps are rebuilt once the objects read here are
    // gone.
    TagManager::RebuildNameMaps();
}

TEST(PackedFile, AnEmptyFileOpens)
{
    std::vector<uint8_t> image = WriteSerializedFile(PackedFile());
    EXPECT_EQ(image.size() % 16, 0u);
    PackedFile again = ReadAndWriteAgain(image);
    EXPECT_TRUE(again.objects.empty());
}
