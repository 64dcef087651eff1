#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/TestSupport/ObjectModel/ObjectModelStartup.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/TestSupport/ObjectModel/TransferTestHelpers.h"
#include "Runtime/Utilities/Word.h"
#include "Runtime/TestSupport/LogCapture.h"
#include <gtest/gtest.h>

namespace
{
    // The stored layout, field by field, as the build writes it.
    struct StoredBuildSettings
    {
        std::vector<std::string> levels;
        uint8_t reserved[8] = { 1, 1, 1, 1, 1, 1, 1, 1 };
        bool enableDynamicBatching = false;
        bool isDebugBuild = false;
        std::string version = "3.5.7f6";
        std::string authToken = "token";
        std::map<int32_t, uint32_t> classHashes = { { 1, 0x1111 }, { 4, 0x4444 } };

        static const char* GetTypeString() { return "StoredBuildSettings"; }
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            transfer.Transfer(levels, "levels");
            for (uint8_t& flag : reserved)
                transfer.Transfer(flag, "reserved");
            transfer.Transfer(enableDynamicBatching, "enableDynamicBatching");
            transfer.Transfer(isDebugBuild, "isDebugBuild");
            transfer.Align();
            transfer.Transfer(version, "m_Version");
            transfer.Transfer(authToken, "m_AuthToken");
            transfer.Transfer(classHashes, "runtimeClassHashes");
        }
    };

    BuildSettings* ReadBuildSettings(StoredBuildSettings stored)
    {
        dynamic_array<uint8_t> buffer;
        WriteToBuffer(stored, buffer);
        BuildSettings* settings = ProduceTyped<BuildSettings>();
        LogCapture log;
        ReadObjectFromVector(*settings, buffer);
        EXPECT_EQ(log.Count(), 0u);
        settings->AwakeAfterLoad(kAwakeDidLoadFromDisk);
        return settings;
    }
}

TEST(BuildSettings, DefaultsBeforeLoading)
{
    BuildSettings* settings = ProduceTyped<BuildSettings>();
    EXPECT_TRUE(settings->GetEnableDynamicBatching());
    EXPECT_TRUE(settings->GetIsDebugBuild());
    EXPECT_EQ(settings->GetVersion(), "1.6.0");
    EXPECT_EQ(settings->GetVersionNumber(), ParseVersionNumber("1.6.0"));
    TypeTree tree;
    GenerateTypeTree(*settings, tree);
    EXPECT_EQ(tree.m_Version, 2);
    Object::DestroyAndUnregister(settings);
}

TEST(BuildSettings, LevelsLiveInMainDataThenTheNumberedLevelFiles)
{
    StoredBuildSettings stored;
    stored.levels = { "Assets/Scenes/Title.ziruz", "Assets/Scenes/Town.ziruz", "Assets/Dungeon" };
    BuildSettings* settings = ReadBuildSettings(stored);
    ASSERT_EQ(settings->GetLevelCount(), 3);
    const char* files[] = { "mainData", "level0", "level1" };
    const char* names[] = { "Title", "Town", "Dungeon" };
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(settings->GetLevelFileName(i), files[i]);
        EXPECT_EQ(settings->GetLevelName(i), names[i]);
    }
    for (int outside : { -1, 3 })
    {
        EXPECT_EQ(settings->GetLevelFileName(outside), "");
        EXPECT_EQ(settings->GetLevelName(outside), "");
    }
    EXPECT_EQ(settings->GetLevelIndex("town"), 1);
    EXPECT_EQ(settings->GetLevelIndex("Castle"), -1);
    EXPECT_FALSE(settings->GetEnableDynamicBatching());
    EXPECT_FALSE(settings->GetIsDebugBuild());
    EXPECT_EQ(settings->GetVersionNumber(), ParseVersionNumber("3.5.7f6"));
    EXPECT_EQ(settings->GetClassHash(4), 0x4444u);
    EXPECT_EQ(settings->GetClassHash(2), 0u);

    // Written again, the reserved switches are zeros and the rest is as stored.
    dynamic_array<uint8_t> written;
    WriteObjectToVector(*settings, written);
    StoredBuildSettings again;
    ReadFromBuffer(again, written);
    EXPECT_EQ(again.levels, stored.levels);
    EXPECT_EQ(again.reserved[0], 0);
    EXPECT_EQ(again.authToken, "token");
    EXPECT_EQ(again.classHashes, stored.classHashes);
    Object::DestroyAndUnregister(settings);
}

TEST(BuildSettings, WithoutLevelsMainDataIsTheOneLevel)
{
    BuildSettings* settings = ReadBuildSettings(StoredBuildSettings());
    EXPECT_EQ(settings->GetLevelCount(), 1);
    EXPECT_EQ(settings->GetLevelFileName(0), "mainData");
    EXPECT_EQ(settings->GetLevelName(0), "");
    Object::DestroyAndUnregister(settings);
}
