/*
 * Packs small bundles in memory from a scene description, wraps them in raw or compressed
 * web-stream files and loads them by several routes: finished stream, local HTTP server, plain
 * file and memory block. The tests then check which objects are loaded, mostly by instance ID, and
 * whether the bundle's files are still registered with the fixture's persistent manager. Refusals
 * are recognised by a null result together with the logged message. Bundles are unloaded before
 * their stream is released, and a file name becomes usable again only after that unload.
 */
#include "PlatformDependent/CommonWebPlugin/WebStreamWriter.h"
#include "PlatformDependent/CommonWebPlugin/ZiruzWebStream.h"
#include "Runtime/Misc/AssetBundle.h"
#include "Runtime/Misc/AssetBundleCreateRequest.h"
#include "Runtime/Misc/AssetBundleUtility.h"
#include "Runtime/Misc/PreloadLevelOperation.h"
#include "Runtime/Misc/PreloadManager.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "PlatformDependent/iPhonePlayer/iPhoneWWW.h"
#include "Runtime/TestSupport/LocalHttpServer.h"
#include "Runtime/TestSupport/LogCapture.h"
#include "Runtime/TestSupport/TemporaryFolder.h"
#include "tools/packer/SceneDescription.h"
#include "tools/packer/SerializedFileWriter.h"
#include <fstream>
#include <gtest/gtest.h>
#include <cstring>
#include <iterator>
#include <nlohmann/json.hpp>

namespace
{
    // The bundle of data/bundle.json: two physic materials that "Assets/Hero.mat" both names (the
    // second as a further entry under the same path); the main asset is the second.
    std::vector<uint8_t> PackDescription(const std::string& text)
    {
        nlohmann::json scene;
        std::string error;
        // EXPECT rather than ASSERT, because gtest's fatal assertions return without a value and
        // so fit only void functions.
        EXPECT_TRUE(ParseSceneDescription(text, scene, error)) << error;
        PackedFile file;
        EXPECT_TRUE(PackSceneDescription(scene, file, error)) << error;
        return WriteSerializedFile(file);
    }

    std::vector<uint8_t> PackBundleFile()
    {
        std::ifstream in(BUNDLE_DESCRIPTION);
        return PackDescription(std::string((std::istreambuf_iterator<char>(in)), {}));
    }
    // A finished stream holding the given files; the caller releases it.
    ZiruzWebStream* DecodedStream(const std::vector<WebStreamFile>& files, bool compressed)
    {
        std::vector<uint8_t> bytes;
        EXPECT_TRUE(WriteWebStreamFile(files, compressed, bytes));
        // The stream starts empty and gets the whole file in one piece. Waiting before the check
        // means the caller sees a fully decoded stream, not one still being worked on by its
        // thread.
        ZiruzWebStream* stream = new ZiruzWebStream(nullptr, 0);
        stream->Retain();
        stream->FeedDownloadData(bytes.data(), bytes.size(), true);
        stream->WaitForThreadAndUpdate();
        EXPECT_EQ("", stream->GetError());
        return stream;
    }

    std::vector<uint8_t> WebStreamBytes(const std::string& name, bool compressed)
    {
        std::vector<uint8_t> bytes;
        EXPECT_TRUE(WriteWebStreamFile({ { name, PackBundleFile() } }, compressed, bytes));
        return bytes;
    }

    std::string WriteBytes(const TemporaryFolder& folder, const std::string& name, const std::vector<uint8_t>& bytes)
    {
        // Built from the iterator range, so NUL bytes inside the data are kept.
        return folder.WriteFile(name, std::string(bytes.begin(), bytes.end()));
    }

    // The directory entry's offset, which follows the entry's name and its NUL.
    void SetEntryOffset(std::vector<uint8_t>& bytes, const std::string& name, uint32_t offset)
    {
        // Takes the first place where the name occurs, so the name must not appear earlier in the
        // bytes. An offset of 0xFFFFFF00 is written as FF FF FF 00.
        const auto at = std::search(bytes.begin(), bytes.end(), name.begin(), name.end());
        ASSERT_NE(bytes.end(), at);
        uint8_t* field = &*at + name.size() + 1;
        const uint8_t bigEndian[4] = { uint8_t(offset >> 24), uint8_t(offset >> 16), uint8_t(offset >> 8),
                                       uint8_t(offset) };
        std::memcpy(field, bigEndian, 4);
    }

    // Unloads a bundle from its main-thread step, as a script's Awake inside a level load may.
    class UnloadingStep : public PreloadManagerOperation
    {
    public:
        // Holds the instance ID and not a pointer, so a bundle that is gone by the time the step
        // runs is looked up as null and skipped.
        explicit UnloadingStep(int bundle) : m_Bundle(bundle) {}
        void Perform() override {}
        bool HasIntegrateMainThread() override { return true; }
        void IntegrateMainThread() override
        {
            if (AssetBundle* bundle = dynamic_instanceID_cast<AssetBundle>(m_Bundle))
                UnloadAssetBundle(*bundle, true);
            m_Progress = 1.0f;
            SetComplete();
        }

    private:
        int m_Bundle;
    };

    class AssetBundleTest : public testing::Test
    {
    protected:
        // gtest builds a new fixture for each test, so no test sees the files another one
        // registered.
        PathNamePersistentManager m_Manager { 2 };
    };
}

TEST_F(AssetBundleTest, LoadsFromBothStreamKindsAndFindsAssetsByLowerCasedName)
{
    for (bool compressed : { false, true })
    {
        // Both rounds use the same file name. The second can load only because the first ends by
        // unloading its bundle, as a name that is still loaded is refused.
        ZiruzWebStream* stream = DecodedStream({ { "CustomAssetBundle-one", PackBundleFile() } }, compressed);
        AssetBundle* bundle = LoadAssetBundleFromStream(stream, "one");
        ASSERT_NE(nullptr, bundle) << compressed;
        EXPECT_EQ("bundle", bundle->GetName()) << "the bundle object of the file";
        EXPECT_EQ(bundle->GetInstanceID(), stream->GetAssetBundleID());
        EXPECT_EQ(bundle, LoadAssetBundleFromStream(stream, "one")) << "a stream makes its bundle once";

        // Asking the reference for its instance ID does not load the asset; dereferencing it
        // would. That is why the checks around the preload go through the ID.
        const int ice = bundle->GetMainAsset().asset.GetInstanceID();
        EXPECT_EQ(nullptr, FindLoadedObjectByInstanceID(ice));
        bundle->PreloadAssetDependencies("");
        EXPECT_NE(nullptr, FindLoadedObjectByInstanceID(ice)) << "the main asset's range was read";

        // The path is stored as "Assets/Hero.mat" and found in another case. Both entries share
        // it, so the range has two elements, Hero first and Ice second.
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
    // The IDs are read while both objects exist; after the unload the pointers may no longer be
    // used, so the lookups go by ID.
    const int heroID = hero->GetInstanceID();
    const int bundleID = bundle->GetInstanceID();
    UnloadAssetBundle(*bundle, false);
    EXPECT_EQ(nullptr, FindLoadedObjectByInstanceID(bundleID));
    Object* kept = FindLoadedObjectByInstanceID(heroID);
    ASSERT_NE(nullptr, kept);
    EXPECT_EQ("Hero", kept->GetName());
    // The bundle that loaded it is gone, so the test has to destroy the material itself.
    Object::DestroyAndUnregister(kept);
    stream->Release();
}

TEST_F(AssetBundleTest, RefusesDuplicatesAndNamesThatAreNotBundleFiles)
{
    LogCapture log;
    // Two separate streams carry the same inner file name; the clash lies in that name, not in the
    // names passed to the loader, 'first' and 'second'.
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
        // Cleared in each round, so the message found is from this load and not from an earlier
        // one.
        log.Clear();
        ZiruzWebStream* stream = DecodedStream(files, false);
        EXPECT_EQ(nullptr, LoadAssetBundleFromStream(stream, "x"));
        EXPECT_TRUE(log.Contains("The ziruz3d file is not a valid asset bundle."));
        // The last file is the offending one in both cases. In the second case the valid bundle
        // file comes before it, so the refusal has to cover the whole set of files.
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
    // Only the serialized file is cut, to 20 bytes. The web stream around it stays well formed, so
    // decoding succeeds and the refusal comes from the bundle loader.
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
        // The bytes have to arrive before decoding can end, so the download is waited for first
        // and the stream second; only then is the error worth checking.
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

TEST_F(AssetBundleTest, PlainBundleFilesLoadWhereTheyLie)
{
    TemporaryFolder folder;
    const std::string path = WriteBytes(folder, "plain", WebStreamBytes("CustomAssetBundle-file", false));
    // No stream exists here: objects are read from the file on demand, so the temporary folder has
    // to outlive the bundle. It does, since the unload comes before the end of the test.
    AssetBundle* bundle = LoadUncompressedAssetBundle(path);
    ASSERT_NE(nullptr, bundle);
    EXPECT_EQ("bundle", bundle->GetName());
    EXPECT_EQ(nullptr, bundle->GetWebStream());
    EXPECT_TRUE(bundle->Contains("ASSETS/hero.mat"));
    EXPECT_EQ("Ice", bundle->GetMainAsset().asset->GetName()) << "read from the file at its entry's offset";
    UnloadAssetBundle(*bundle, true);
    EXPECT_FALSE(m_Manager.IsStreamLoaded("CustomAssetBundle-file"));
}

TEST_F(AssetBundleTest, BadPlainBundleFilesAreRefusedWithTheirReason)
{
    TemporaryFolder folder;
    std::vector<uint8_t> beyondTheFile = WebStreamBytes("CustomAssetBundle-far", false);
    // Far past the end of the file, and so close to 2^32 that adding a size of 256 or more in 32
    // bits wraps round to a small number. A bounds check built on such a sum would accept it.
    SetEntryOffset(beyondTheFile, "CustomAssetBundle-far", 0xFFFFFF00u);
    std::vector<uint8_t> truncatedDirectory = WebStreamBytes("CustomAssetBundle-cut", false);
    // Takes off the packed bundle and 40 bytes more, so the cut falls ahead of the bundle's data,
    // in the header part.
    truncatedDirectory.resize(truncatedDirectory.size() - PackBundleFile().size() - 40);
    const struct
    {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* message;
    } cases[] = {
        { "compressed", WebStreamBytes("CustomAssetBundle-lzma", true),
          "This asset bundle was not created with UncompressedAssetBundle flag, expected id 'ZiruzRaw', got "
          "'ZiruzWeb'" },
        { "short", std::vector<uint8_t>(20, 'Z'), "Error while reading asset bundle header!" },
        { "beyond the file", beyondTheFile, "Failed to parsed asset bundle header" },
        { "truncated", truncatedDirectory, "Failed to parsed asset bundle header" },
        { "player file", WebStreamBytes("sharedassets0.assets", false),
          "The ziruz3d file is not a valid asset bundle." },
    };
    for (const auto& test : cases)
    {
        LogCapture log;
        EXPECT_EQ(nullptr, LoadUncompressedAssetBundle(WriteBytes(folder, test.name, test.bytes))) << test.name;
        EXPECT_TRUE(log.Contains(test.message)) << test.name;
    }
    // The player file's header is fine; it is refused by its name, and must not stay registered.
    EXPECT_FALSE(m_Manager.IsStreamLoaded("sharedassets0.assets"));
}

TEST_F(AssetBundleTest, BundlesFromMemoryAreBuiltInTheBackground)
{
    for (bool compressed : { false, true })
    {
        const std::vector<uint8_t> bytes = WebStreamBytes("CustomAssetBundle-memory", compressed);
        AssetBundleCreateRequest* request = AssetBundleCreateRequest::Create(bytes.data(), bytes.size());
        // The build is queued, so the request is complete only after this wait. The bytes stay in
        // scope until the request is released.
        GetPreloadManager().WaitForAllAsyncOperationsToComplete();
        ASSERT_TRUE(request->IsDone()) << compressed;
        EXPECT_EQ(1.0f, request->GetProgress());
        AssetBundle* bundle = request->GetAssetBundle();
        ASSERT_NE(nullptr, bundle) << compressed;
        EXPECT_EQ("Ice", bundle->GetMainAsset().asset->GetName());
        UnloadAssetBundle(*bundle, true);
        EXPECT_EQ(nullptr, request->GetAssetBundle()) << "an unloaded bundle is gone from its request";
        request->Release();
    }
}

TEST_F(AssetBundleTest, RefusedMemoryIsDoneAtOnceWithoutABundle)
{
    const std::vector<uint8_t> whole = WebStreamBytes("CustomAssetBundle-short", false);
    // The length is given because the text holds NULs: 8 letters, 4 NULs and the byte 3 make 13.
    // Without it the string would end after the letters.
    const std::string otherSignature("ZiruzZip\0\0\0\0\3", 13);
    const struct
    {
        std::vector<uint8_t> bytes;
        const char* message;
    } cases[] = {
        { std::vector<uint8_t>(whole.begin(), whole.begin() + 30), "Asset bundle is incomplete" },
        { std::vector<uint8_t>(otherSignature.begin(), otherSignature.end()), "Error parsing asset bundle" },
    };
    for (const auto& test : cases)
    {
        LogCapture log;
        AssetBundleCreateRequest* request = AssetBundleCreateRequest::Create(test.bytes.data(), test.bytes.size());
        // Checked without any wait: bad bytes are found in Create itself, before anything reaches
        // the queue.
        EXPECT_TRUE(request->IsDone()) << test.message;
        EXPECT_EQ(1.0f, request->GetProgress());
        EXPECT_EQ(nullptr, request->GetAssetBundle());
        EXPECT_FALSE(GetPreloadManager().IsLoadingOrQueued()) << "never queued";
        EXPECT_TRUE(log.Contains(test.message)) << test.message;
        request->Release();
    }
}

TEST_F(AssetBundleTest, ABundleWhoseScriptsDoNotMatchIsUnloadedAgain)
{
    LogCapture log;
    AssetBundle::SetScriptCompatibilityCheck([](const std::vector<AssetBundleScriptInfo>&) { return false; });
    ZiruzWebStream* stream = DecodedStream({ { "CustomAssetBundle-scripts", PackBundleFile() } }, false);
    // EXPECT and not ASSERT: a fatal failure would leave the test before the next line, and the
    // static check would go on refusing bundles in later tests.
    EXPECT_EQ(nullptr, LoadAssetBundleFromStream(stream, "scripts"));
    AssetBundle::SetScriptCompatibilityCheck(nullptr);
    EXPECT_TRUE(log.Contains("The asset bundle 'scripts' couldn't be loaded because it references scripts that are not "
                             "compatible with the currently loaded ones. Rebuild the AssetBundle to fix this error."));
    EXPECT_FALSE(m_Manager.IsStreamLoaded("CustomAssetBundle-scripts"));
    stream->Release();
}

TEST_F(AssetBundleTest, AssetDependenciesAreReadInTheBackgroundWhenThereAreAny)
{
    ZiruzWebStream* stream = DecodedStream({ { "CustomAssetBundle-async", PackBundleFile() } }, false);
    AssetBundle* bundle = LoadAssetBundleFromStream(stream, "async");
    ASSERT_NE(nullptr, bundle);
    const AssetBundle::Container& container = bundle->GetContainer();
    const int hero = container.begin()->second.asset.GetInstanceID();
    const int ice = std::next(container.begin())->second.asset.GetInstanceID();

    // No entry has this path, so there is nothing to read and the operation is complete on return.
    PreloadLevelOperation* absent = PreloadLevelOperation::LoadAssetBundleAsset(*bundle, "assets/none");
    EXPECT_TRUE(absent->IsDone());
    EXPECT_EQ(1.0f, absent->GetProgress());
    EXPECT_FALSE(GetPreloadManager().IsLoadingOrQueued());
    absent->Release();

    // The first entry of the path names both materials.
    PreloadLevelOperation* first = PreloadLevelOperation::LoadAssetBundleAsset(*bundle, "Assets/Hero.MAT");
    EXPECT_FALSE(first->IsDone());
    GetPreloadManager().WaitForAllAsyncOperationsToComplete();
    EXPECT_TRUE(first->IsDone());
    EXPECT_NE(nullptr, FindLoadedObjectByInstanceID(hero));
    EXPECT_NE(nullptr, FindLoadedObjectByInstanceID(ice));
    first->Release();

    // This check depends on the read above, which loaded Ice, the main asset.
    PreloadLevelOperation* loaded = PreloadLevelOperation::LoadAssetBundleAsset(*bundle, "");
    EXPECT_TRUE(loaded->IsDone()) << "the main asset is loaded already";
    loaded->Release();
    UnloadAssetBundle(*bundle, true);
    stream->Release();
}

TEST_F(AssetBundleTest, UnloadingInsideTheLoadersMainThreadStepDoesNotWaitForTheLoader)
{
    ZiruzWebStream* stream = DecodedStream({ { "CustomAssetBundle-step", PackBundleFile() } }, false);
    AssetBundle* bundle = LoadAssetBundleFromStream(stream, "step");
    ASSERT_NE(nullptr, bundle);
    const int bundleID = bundle->GetInstanceID();
    UnloadingStep* step = new UnloadingStep(bundleID);
    GetPreloadManager().AddToQueue(step);
    // The step unloads the bundle while the loader is busy with the step itself. Were the unload
    // to wait for an idle loader, it would wait for its own caller and this line would never
    // return.
    GetPreloadManager().WaitForAllAsyncOperationsToComplete();
    EXPECT_TRUE(step->IsDone());
    EXPECT_EQ(nullptr, FindLoadedObjectByInstanceID(bundleID));
    EXPECT_FALSE(m_Manager.IsStreamLoaded("CustomAssetBundle-step"));
    step->Release();

    // The loader is free again afterwards: a later bundle's background read finishes.
    ZiruzWebStream* later = DecodedStream({ { "CustomAssetBundle-later", PackBundleFile() } }, false);
    AssetBundle* laterBundle = LoadAssetBundleFromStream(later, "later");
    ASSERT_NE(nullptr, laterBundle);
    PreloadLevelOperation* read = PreloadLevelOperation::LoadAssetBundleAsset(*laterBundle, "");
    GetPreloadManager().WaitForAllAsyncOperationsToComplete();
    EXPECT_TRUE(read->IsDone());
    read->Release();
    UnloadAssetBundle(*laterBundle, true);
    later->Release();
    stream->Release();
}

TEST_F(AssetBundleTest, FilesWithoutABundleObjectMakeAnEmptyBundle)
{
    // The file holds one material and no bundle object, so the loader has to make the bundle
    // itself. Its container is empty, as nothing lists the material under a path.
    const std::vector<uint8_t> loose = PackDescription(
        R"({ "objects": [ { "id": 1, "class": "PhysicMaterial", "fields": { "m_Name": "Loose" } } ] })");
    ZiruzWebStream* stream = DecodedStream({ { "CustomAssetBundle-loose", loose } }, false);
    AssetBundle* bundle = LoadAssetBundleFromStream(stream, "loose");
    ASSERT_NE(nullptr, bundle);
    EXPECT_TRUE(bundle->GetContainer().empty());
    EXPECT_FALSE(bundle->IsPersistent()) << "made for the files, not read from them";
    // The stream remembers a made bundle just as it does one read from a file.
    EXPECT_EQ(bundle, LoadAssetBundleFromStream(stream, "loose"));
    UnloadAssetBundle(*bundle, true);
    EXPECT_FALSE(m_Manager.IsStreamLoaded("CustomAssetBundle-loose"));
    stream->Release();
}
