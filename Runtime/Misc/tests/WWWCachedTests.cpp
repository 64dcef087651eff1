/*
 * Runs WWWCached against a local HTTP server and a cache in a temporary folder, to see when a
 * bundle is downloaded, read back from the cache or refused. Serve packs a bundle whose main asset
 * has a chosen name and puts it where the server finds it; Request starts a download, and
 * MainAssetName finishes it and returns the name. That name tells which content arrived, so a test
 * can change the served file or stop the server and see where the bundle came from.
 */
#include "PlatformDependent/CommonWebPlugin/WebStreamWriter.h"
#include "PlatformDependent/iPhonePlayer/iPhoneWWW.h"
#include "Runtime/Misc/AssetBundle.h"
#include "Runtime/Misc/AssetBundleUtility.h"
#include "Runtime/Misc/CachingManager.h"
#include "Runtime/Misc/PreloadManager.h"
#include "Runtime/Misc/WWWCached.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/TestSupport/LocalHttpServer.h"
#include "Runtime/TestSupport/LogCapture.h"
#include "Runtime/TestSupport/TemporaryFolder.h"
#include "Runtime/Utilities/File.h"
#include "tools/packer/SceneDescription.h"
#include "tools/packer/SerializedFileWriter.h"
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>

namespace
{
    // Name of the serialized file inside the bundle. The cached copy lies under it in the entry's
    // folder, and the persistent manager knows the loaded stream by it.
    const char* const kBundleFile = "CustomAssetBundle-cached";

    // The bundle of data/bundle.json as a web stream file, its main asset renamed.
    std::vector<uint8_t> PackBundle(const std::string& mainAssetName, bool compressed,
                                    const std::string& fileName = kBundleFile)
    {
        std::ifstream in(BUNDLE_DESCRIPTION);
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        nlohmann::json scene;
        std::string error;
        // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and so
        // do not compile in a function that returns one.
        EXPECT_TRUE(ParseSceneDescription(text, scene, error)) << error;
        // Object 2 of the description has to be the bundle's main asset, since MainAssetName reads
        // this name back through GetMainAsset.
        scene["objects"][2]["fields"]["m_Name"] = mainAssetName;
        PackedFile file;
        EXPECT_TRUE(PackSceneDescription(scene, file, error)) << error;
        std::vector<uint8_t> bytes;
        EXPECT_TRUE(WriteWebStreamFile({ { fileName, WriteSerializedFile(file) } }, compressed, bytes));
        return bytes;
    }

    struct Release
    {
        // A WWW is reference counted, so the handle gives its reference back instead of deleting
        // the object.
        void operator()(WWW* www) const { www->Release(); }
    };
    typedef std::unique_ptr<WWWCached, Release> CachedDownload;

    CachedDownload Request(const std::string& url, int version)
    {
        WWWCached* www = new WWWCached(url.c_str(), version);
        // Takes the reference that the handle's deleter releases.
        www->Retain();
        return CachedDownload(www);
    }

    // The main asset's name of the request's bundle, which is then unloaded; "" without a bundle.
    std::string MainAssetName(WWWCached& www)
    {
        // Called without waiting for IsDone: the call itself brings the request to its end, as the
        // failing download below shows.
        AssetBundle* bundle = www.GetAssetBundle();
        if (bundle == nullptr)
            return std::string();
        // Copied before the unload, which the asset may not survive. Unloading matters because
        // tests request the same bundle several times in a row.
        const std::string name = bundle->GetMainAsset().asset->GetName();
        UnloadAssetBundle(*bundle, true);
        return name;
    }

    // A user folder of its own, a fresh caching manager, and a folder the local server serves.
    class WWWCachedTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            // Has to be set before the caching manager is first asked for, so that its cache lands
            // in this test's folder.
            setenv("XDG_DATA_HOME", m_Home.Path().c_str(), 1);
            GetCachingManager().GetCurrentCache().WaitUntilReady();
        }
        void TearDown() override
        {
            // Outstanding operations finish first, so none is still running when the caching
            // manager goes. Releasing it lets the next SetUp start a new one on another folder.
            GetPreloadManager().WaitForAllAsyncOperationsToComplete();
            ReleaseCachingManager();
        }

        void Serve(const std::string& mainAssetName, bool compressed, const std::string& fileName = kBundleFile)
        {
            // Overwrites the one served file, so a second call changes what the same URL delivers
            // while the server runs.
            const std::vector<uint8_t> bytes = PackBundle(mainAssetName, compressed, fileName);
            ASSERT_TRUE(WriteBytesToFile(bytes.data(), bytes.size(), m_Served / "bundle"));
        }
        std::string CachedFile(const std::string& url, int version) const
        {
            return GetCachingManager().GetEntryFolder(url, version) + "/" + kBundleFile;
        }

        PathNamePersistentManager m_Manager { 2 };
        TemporaryFolder m_Home;
        TemporaryFolder m_Served;
    };
}

TEST_F(WWWCachedTest, AMissDownloadsIntoTheCacheAndTheNextRequestNeedsNoServer)
{
    for (bool compressed : { false, true })
    {
        // Both passes ask for version 1 of the same path; an entry left by the first could answer
        // the second without a download.
        GetCachingManager().GetCurrentCache().CleanCache();
        // Declared outside the block because it is needed after the server, which stops at the
        // block's end.
        std::string url;
        {
            Serve("Ice", compressed);
            LocalHttpServer server(m_Served.Path());
            url = server.Url("/files/bundle?ticket=1");
            CachedDownload www = Request(url, 1);
            EXPECT_EQ("Ice", MainAssetName(*www)) << compressed;
            EXPECT_EQ(nullptr, www->GetError());
            EXPECT_TRUE(www->IsDone());
            EXPECT_EQ(1.0f, www->GetProgress()) << "read back from the cache";
            EXPECT_TRUE(GetCachingManager().IsVersionCached(url, 1));
        }
        // The server is gone; a query of its own does not change the entry.
        CachedDownload again = Request(url.substr(0, url.find('?')) + "?ticket=2", 1);
        // The URL was cut at '?' and given another query: "ticket=1" became "ticket=2". With no
        // server left, the name can come from the cache alone.
        EXPECT_EQ("Ice", MainAssetName(*again)) << compressed;
        EXPECT_EQ(nullptr, again->GetError());
    }
}

TEST_F(WWWCachedTest, AUrlWithCredentialsFindsTheEntryItsDownloadStored)
{
    std::string url;
    {
        Serve("Ice", false);
        LocalHttpServer server(m_Served.Path());
        url = server.Url("/files/bundle");
        // Adding 3 skips the "://" itself, so the credentials land right before the host.
        url.insert(url.find("://") + 3, "user:secret@");
        CachedDownload www = Request(url, 1);
        EXPECT_EQ("Ice", MainAssetName(*www));
        EXPECT_EQ(1.0f, www->GetProgress()) << "read back from the cache";
        EXPECT_TRUE(GetCachingManager().IsVersionCached(url, 1));
    }
    CachedDownload again = Request(url, 1);
    EXPECT_EQ("Ice", MainAssetName(*again)) << "served with the server gone";
    EXPECT_EQ(nullptr, again->GetError());
}

TEST_F(WWWCachedTest, TheCacheHoldsAVersionUntilItIsBumpedOrItsFileChanges)
{
    Serve("Ice", false);
    LocalHttpServer server(m_Served.Path());
    const std::string url = server.Url("/files/bundle");
    // The temporary handle dies at the end of the statement, so this request is released before
    // the next one starts.
    EXPECT_EQ("Ice", MainAssetName(*Request(url, 1)));

    Serve("Fire", false);
    EXPECT_EQ("Ice", MainAssetName(*Request(url, 1))) << "the cached version is served, not the changed file";
    EXPECT_EQ("Fire", MainAssetName(*Request(url, 2))) << "a new version downloads again";
    // Storing version 2 leaves the entry of version 1 in place.
    EXPECT_TRUE(GetCachingManager().IsVersionCached(url, 1));

    // A cached file changed on disk is a miss: the bundle downloads again and replaces the entry.
    const std::string cached = CachedFile(url, 1);
    std::string bytes;
    ASSERT_TRUE(ReadStringFromFile(bytes, cached));
    // Flips one bit in the middle and keeps the length, so comparing file sizes would not reveal
    // the change.
    bytes[bytes.size() / 2] ^= 0x40;
    ASSERT_TRUE(WriteBytesToFile(bytes.data(), bytes.size(), cached));
    // The server has held "Fire" since the second Serve, so this name proves a new download; "Ice"
    // would mean the old entry was used.
    EXPECT_EQ("Fire", MainAssetName(*Request(url, 1)));
    EXPECT_EQ("Fire", MainAssetName(*Request(url, 1))) << "from the replaced entry";
}

TEST_F(WWWCachedTest, FailedDownloadsEndWithTheTransportsError)
{
    // Serve was not called, so the folder is empty and the server has nothing to deliver.
    LocalHttpServer server(m_Served.Path());
    CachedDownload www = Request(server.Url("/files/missing"), 1);
    LogCapture log;
    EXPECT_EQ(nullptr, www->GetAssetBundle());
    EXPECT_TRUE(www->IsDone());
    ASSERT_NE(nullptr, www->GetError());
    EXPECT_STREQ("404 not found", www->GetError());
    // IsDone says that the request has ended, in failure too, while this one stays false because
    // the download did not succeed.
    EXPECT_FALSE(www->IsDownloadingDone());
    EXPECT_TRUE(log.Contains("You are trying to load data from a www stream which had the following error when "
                             "downloading.\n404 not found"));
    EXPECT_FALSE(GetCachingManager().IsVersionCached(server.Url("/files/missing"), 1));
}

TEST_F(WWWCachedTest, WithCachingOffItIsAPlainDownloadWhoseBytesStillRefuse)
{
    Serve("Ice", true);
    LocalHttpServer server(m_Served.Path());
    GetCachingManager().SetCachingEnabled(false);
    CachedDownload www = Request(server.Url("/files/bundle"), 1);
    EXPECT_EQ("Ice", MainAssetName(*www));
    EXPECT_FALSE(GetCachingManager().IsVersionCached(server.Url("/files/bundle"), 1));
    LogCapture log;
    // The bundle was taken without trouble, yet the raw bytes are refused. The two calls, GetData
    // and GetSize, leave two log entries between them.
    EXPECT_EQ(nullptr, www->GetData());
    EXPECT_EQ(0u, www->GetSize());
    EXPECT_EQ(2u, log.Count());
    EXPECT_TRUE(log.Contains("WWWCached data can only be accessed using the assetBundle property!"));
    EXPECT_EQ(2, www->GetType());
}

TEST_F(WWWCachedTest, CancellingARequestWhoseBundleWasNeverTakenUnloadsIt)
{
    Serve("Ice", false);
    std::string url;
    {
        // This first request fills the cache, so the one below can load after the server is gone.
        LocalHttpServer server(m_Served.Path());
        url = server.Url("/files/bundle");
        EXPECT_EQ("Ice", MainAssetName(*Request(url, 1)));
    }
    CachedDownload www = Request(url, 1);
    // Polls instead of calling GetAssetBundle, which would take the bundle. The loop drives the
    // preload manager itself, since no engine frame runs here.
    while (!www->IsDone())
    {
        GetPreloadManager().UpdatePreloading();
        Thread::Sleep(0.01);
    }
    EXPECT_TRUE(m_Manager.IsStreamLoaded(kBundleFile));
    // The bundle was not handed out, so the request still answers for it: cancelling has to unload
    // its stream, and the request stays done.
    www->Cancel();
    EXPECT_FALSE(m_Manager.IsStreamLoaded(kBundleFile));
    EXPECT_TRUE(www->IsDone());
}

TEST_F(WWWCachedTest, AFileNamedLikeThePlayersOwnIsNeverOpenedFromTheCache)
{
    // The download itself works; what gets the bundle refused is the name of the file inside it,
    // and its stream is not left loaded.
    Serve("Ice", false, "mainData");
    LocalHttpServer server(m_Served.Path());
    const std::string url = server.Url("/files/bundle");
    LogCapture log;
    EXPECT_EQ("", MainAssetName(*Request(url, 1)));
    EXPECT_TRUE(log.Contains("The ziruz3d file is not a valid asset bundle."));
    EXPECT_FALSE(m_Manager.IsStreamLoaded("mainData"));
}
