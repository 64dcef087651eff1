#include "PlatformDependent/CommonWebPlugin/WebStreamWriter.h"
#include "PlatformDependent/CommonWebPlugin/ZiruzWebStream.h"
#include "Runtime/Misc/AssetBundle.h"
#include "Runtime/Misc/AssetBundleUtility.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "PlatformDependent/iPhonePlayer/iPhoneWWW.h"
#include "Runtime/TestSupport/LocalHttpServer.h"
#include "Runtime/TestSupport/LogCapture.h"
#include "tools/packer/SceneDescription.h"
#include "tools/packer/SerializedFileWriter.h"
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <nlohmann/json.hpp>

namespace
{
    // The bundle of data/bundle.json: two physic materials that "Assets/Hero.mat" both names (the
    // second as a further entry under the same path); the main asset is the second.
    std::vector<uint8_t> PackBundleFile()
    {
        std::ifstream in(BUNDLE_DESCRIPTION);
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        nlohmann::json scene;
        std::string error;
        EXPECT_TRUE(ParseSceneDescription(text, scene, error)) << error;
        PackedFile file;
        EXPECT_TRUE(PackSceneDescription(scene, file, error)) << error;
        return WriteSerializedFile(file);
    }
    // A finished stream holding the given files; the caller releases it.
    ZiruzWebStream* DecodedStream(const std::vector<WebStreamFile>& files, bool compressed)
    {
        std::vector<uint8_t> bytes;
        EXPECT_TRUE(WriteWebStreamFile(files, compressed, bytes));
        ZiruzWebStream* stream = new ZiruzWebStream(nullptr, 0);
        stream->Retain();
        stream->FeedDownloadData(bytes.data(), bytes.size(), true);
        stream->WaitForThreadAndUpdate();
        EXPECT_EQ("", stream->GetError());
        return stream;
    }

    class AssetBundleTest : public testing::Test
    {
    protected:
        PathNamePersistentManager m_Manager { 2 };
    };
}

TEST_F(AssetBundleTest, LoadsFromBothStreamKindsAndFindsAssetsByLowerCasedName)
{
    for (bool compressed : { false, true })
    {
        ZiruzWebStream* stream = DecodedStream({ { "CustomAssetBundle-one", PackBundleFile() } }, compressed);
        AssetBundle* bundle = LoadAssetBundleFromStream(stream, "one");
        ASSERT_NE(nullptr, bundle) << compressed;
        EXPECT_EQ("bundle", bundle->GetName()) << "the bundle object of the file";
        EXPECT_EQ(bundle->GetInstanceID(), stream->GetAssetBundleID());
        EXPECT_EQ(bundle, LoadAssetBundleFromStream(stream, "one")) << "a stream makes its bundle once";

        const int ice = bundle->GetMainAsset().asset.GetInstanceID();
        EXPECT_EQ(nullptr, FindLoadedObjectByInstanceID(ice));
        bundle->PreloadAssetDependencies("");
        EXPECT_NE(nullptr, FindLoadedObjectByInstanceID(ice)) << "the main asset's range was read";

        const auto range = bundle->GetPathRange("Assets/HERO.mat");
        ASSERT_EQ(2, std::distance(range.first, range.second));
        EXPECT_EQ("Hero", range.first->second.asset->GetName()) << "file order";
        EXPECT_EQ("Ice", std::next(range.first)->second.asset->GetName());
        EXPECT_EQ(0,
                  std::distance(bundle->GetPathRange("assets/none").first, bundle->GetPathRange("assets/none").second));

        UnloadAssetBundle(*bundle, true);
        EXPECT_EQ(nullptr, FindLoadedObjectByInstanceID(ice));
        EXPECT_FALSE(m_Manager.IsStreamLoaded("CustomAssetBundle-one"));
        stream->Release();
    }
}

TEST_F(AssetBundleTest, UnloadingWithoutObjectsKeepsWhatWasLoaded)
{
    ZiruzWebStream* stream = DecodedStream({ { "CustomAssetBundle-keep", PackBundleFile() } }, false);
    AssetBundle* bundle = LoadAssetBundleFromStream(stream, "keep");
    ASSERT_NE(nullptr, bundle);
    Object* hero = bundle->GetContainer().begin()->second.asset.Dereference();
    ASSERT_NE(nullptr, hero);
    const int heroID = hero->GetInstanceID();
    const int bundleID = bundle->GetInstanceID();
    UnloadAssetBundle(*bundle, false);
    EXPECT_EQ(nullptr, FindLoadedObjectByInstanceID(bundleID));
    Object* kept = FindLoadedObjectByInstanceID(heroID);
    ASSERT_NE(nullptr, kept);
    EXPECT_EQ("Hero", kept->GetName());
    Object::DestroyAndUnregister(kept);
    stream->Release();
}

TEST_F(AssetBundleTest, RefusesDuplicatesAndNamesThatAreNotBundleFiles)
{
    LogCapture log;
    ZiruzWebStream* first = DecodedStream({ { "CustomAssetBundle-dup", PackBundleFile() } }, false);
    ZiruzWebStream* second = DecodedStream({ { "CustomAssetBundle-dup", PackBundleFile() } }, false);
    AssetBundle* bundle = LoadAssetBundleFromStream(first, "first");
    ASSERT_NE(nullptr, bundle);
    EXPECT_EQ(nullptr, LoadAssetBundleFromStream(second, "second"));
    EXPECT_TRUE(log.Contains("The asset bundle 'second' can't be loaded because another asset bundle with the same "
                             "files are already loaded"));
    UnloadAssetBundle(*bundle, true);

    // A later file may not take a player file's name either.
    for (const std::vector<WebStreamFile>& files :
         { std::vector<WebStreamFile> { { "mainData", PackBundleFile() } },
           std::vector<WebStreamFile> { { "CustomAssetBundle-x", PackBundleFile() }, { "sharedassets0.assets", {} } } })
    {
        log.Clear();
        ZiruzWebStream* stream = DecodedStream(files, false);
        EXPECT_EQ(nullptr, LoadAssetBundleFromStream(stream, "x"));
        EXPECT_TRUE(log.Contains("The ziruz3d file is not a valid asset bundle."));
        EXPECT_FALSE(m_Manager.IsStreamLoaded(files.back().name));
        stream->Release();
    }
    log.Clear();
    EXPECT_EQ(nullptr, LoadAssetBundleFromStream(nullptr, "none"));
    EXPECT_TRUE(log.Contains("Failed to load asset bundle"));
    first->Release();
    second->Release();
}

TEST_F(AssetBundleTest, CorruptSerializedFilesAreRefused)
{
    LogCapture log;
    std::vector<uint8_t> corrupt = PackBundleFile();
    corrupt.resize(20);
    ZiruzWebStream* stream = DecodedStream({ { "CustomAssetBundle-bad", corrupt } }, false);
    EXPECT_EQ(nullptr, LoadAssetBundleFromStream(stream, "bad"));
    EXPECT_TRUE(log.Contains("can't be loaded because it was not built with the right version or build target."));
    EXPECT_FALSE(m_Manager.IsStreamLoaded("CustomAssetBundle-bad"));
    stream->Release();
}

TEST_F(AssetBundleTest, PackedBundlesLoadFromTheLocalServerWhileTheyDownload)
{
    LocalHttpServer server(BUNDLE_FOLDER);
    for (const char* file : { "bundle-raw", "bundle-lzma" })
    {
        WWW* www = WWW::Create(server.Url(std::string("/files/") + file).c_str(), nullptr, -1, {}, false, 0);
        www->Retain();
        WaitForWWWDownload(*www);
        www->WaitForZiruzWebStream();
        ASSERT_EQ(nullptr, www->GetError()) << file;
        ASSERT_TRUE(www->IsDone()) << file;
        AssetBundle* bundle = LoadAssetBundleFromStream(www->GetZiruzWebStream(), file);
        ASSERT_NE(nullptr, bundle) << file;
        EXPECT_EQ("Ice", bundle->GetMainAsset().asset->GetName()) << file;
        UnloadAssetBundle(*bundle, true);
        www->Release();
    }
}
