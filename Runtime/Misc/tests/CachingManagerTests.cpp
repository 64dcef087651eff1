#include "Runtime/Misc/CachingManager.h"
#include "Runtime/TestSupport/LogCapture.h"
#include "Runtime/TestSupport/TemporaryFolder.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/HashFunctions.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include <cerrno>
#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/xattr.h>

namespace
{
    const int32_t kDay = 86400;

    // Every test gets a user folder of its own and a fresh manager over it.
    class CachingManagerTest : public testing::Test
    {
    protected:
        void SetUp() override { setenv("XDG_DATA_HOME", m_Home.Path().c_str(), 1); }
        void TearDown() override { ReleaseCachingManager(); }

        std::string Root() const { return m_Home / "Morvask/Library/ZiruzCache"; }

        // An entry folder of the shared cache holding one file of the size, last used at the time.
        std::string MakeEntry(const std::string& name, size_t size, int32_t lastUsed) const
        {
            const std::string folder = Root() + "/Shared/" + name;
            const std::string bytes(size, 'x');
            m_Home.WriteFile("Morvask/Library/ZiruzCache/Shared/" + name + "/CustomAssetBundle-a", bytes);
            CacheEntryInfo info;
            info.lastUsed = lastUsed;
            info.files = { "CustomAssetBundle-a" };
            info.digests = { SHA256ToHexString(bytes.data(), bytes.size()) };
            EXPECT_NE(0, WriteEntryInfo(folder, info));
            return folder;
        }
        void WriteInfoText(const std::string& folder, const std::string& text) const
        {
            CreateDirectoryRecursive(folder);
            WriteBytesToFile(text.data(), text.size(), folder + "/__info");
        }

        TemporaryFolder m_Home;
    };

    const std::string kDigest(64, 'a');
}

TEST(CacheNames, KeysHashTheWholeUrlWithoutItsQueryOrUserInformationAndTheVersion)
{
    struct Case
    {
        const char* url;
        int version;
        std::string hashed;
    };
    const Case cases[] = {
        { "http://host/bundles/level2.ziruz3d?id=5", 3, "http://host/bundles/level2.ziruz3d@3" },
        { "http://host/bundles/level2.ziruz3d?id=5", 0, "http://host/bundles/level2.ziruz3d" },
        { "http://host/bundles/level2.ziruz3d#top", -2, "http://host/bundles/level2.ziruz3d@-2" },
        { "http://other/level2.ziruz3d", 3, "http://other/level2.ziruz3d@3" },
        // Downloads are stored under the URL the transport keeps, which has no user information.
        { "http://user:secret@host/level2.ziruz3d?id=5", 1, "http://host/level2.ziruz3d@1" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(SHA1ToHexString(c.hashed.data(), c.hashed.size()), GetCacheKeyFolderName(c.url, c.version)) << c.url;
    EXPECT_NE(GetCacheKeyFolderName("http://a/x/level2.ziruz3d", 1),
              GetCacheKeyFolderName("http://a/y/level2.ziruz3d", 1))
        << "two bundles of one file name";
}

TEST(CacheNames, OnlySingleNamesAreSafe)
{
    const std::pair<std::string, bool> cases[] = {
        { "Shared", true },
        { "CustomAssetBundle-a", true },
        { "a..b", true },
        { "", false },
        { ".", false },
        { "..", false },
        { "../Shared", false },
        { "a/b", false },
        { "/etc", false },
        { "a\\b", false },
        { std::string("a\0b", 3), false },
    };
    for (const auto& [name, safe] : cases)
        EXPECT_EQ(safe, IsSafeCacheName(name)) << name;
}

TEST_F(CachingManagerTest, EntryInfoNeedsItsCountOfSafeNamesAndDigests)
{
    const std::string folder = m_Home / "entry";
    const std::pair<std::string, bool> cases[] = {
        { "-1\n100\n1\nCustomAssetBundle-a\n" + kDigest + "\n", true },
        { "-1\n\n100\n\n1\nCustomAssetBundle-a\n" + kDigest + "\nextra\n", true }, // empty lines dropped
        { "-1\n100\n2\na\nb\n" + kDigest + "\n", false }, // one digest short
        { "-1\n100\n2\na\n" + kDigest + "\n", false }, // one name short
        { "-1\n100\n0\n", false },
        { "1\n100\n1\na\n" + kDigest + "\n", false }, // not the layout
        { "-1\n100\n", false },
        { "-1\n100\n1\n../a\n" + kDigest + "\n", false },
        { "-1\n100\n1\n/etc/passwd\n" + kDigest + "\n", false },
        { "-1\n100\n1\na\n" + std::string(64, 'G') + "\n", false },
        { "-1\n100\n99999999999\na\n" + kDigest + "\n", false },
    };
    for (const auto& [text, valid] : cases)
    {
        WriteInfoText(folder, text);
        CacheEntryInfo info;
        EXPECT_EQ(valid, ReadEntryInfo(folder, info)) << text;
        EXPECT_EQ(100, info.lastUsed) << "the time is read before the rest is judged: " << text.substr(0, 8);
    }

    CacheEntryInfo written;
    written.lastUsed = 1234;
    written.files = { "CustomAssetBundle-a", "CustomAssetBundle-b" };
    written.digests = { kDigest, std::string(64, '0') };
    const int64_t bytes = WriteEntryInfo(folder, written);
    EXPECT_GT(bytes, 0);
    EXPECT_EQ(GetFileLength(folder + "/__info"), bytes);
    CacheEntryInfo read;
    ASSERT_TRUE(ReadEntryInfo(folder, read));
    EXPECT_EQ(1234, read.lastUsed);
    EXPECT_EQ(written.files, read.files);
    EXPECT_EQ(written.digests, read.digests);
    EXPECT_FALSE(ReadEntryInfo(m_Home / "missing", read));
}

TEST_F(CachingManagerTest, ReservingSpaceEvictsTheOldestEntriesNotInUse)
{
    const int32_t now = CacheTimeNow();
    for (bool olderInUse : { false, true })
    {
        ReleaseCachingManager();
        DeletePath(Root());
        const std::string older = MakeEntry("older", 60, now - 20);
        const std::string newer = MakeEntry("newer", 30, now - 10);
        Cache& cache = GetCachingManager().GetCurrentCache();
        cache.WaitUntilReady();
        const std::vector<Cache::Entry> entries = cache.GetEntries();
        ASSERT_EQ(2u, entries.size());
        ASSERT_EQ(older, entries[0].path) << "least recently used first";
        // The info files count too: 10 bytes are free, and freeing the newer entry alone is not enough.
        cache.SetMaximumDiskSpace(cache.GetUsedBytes() + 10);
        const int64_t wanted = 10 + entries[1].size + 1;
        ASSERT_LT(wanted, 10 + entries[0].size);

        File lock;
        if (olderInUse)
        {
            ASSERT_TRUE(lock.Open(older + "/__lock", kFileWrite));
            ASSERT_TRUE(lock.Lock(kFileLockExclusive, false));
        }
        EXPECT_EQ(!olderInUse, cache.ReserveSpace(wanted)) << olderInUse;
        EXPECT_EQ(!olderInUse, IsDirectoryCreated(newer)) << olderInUse;
        EXPECT_EQ(olderInUse, IsDirectoryCreated(older)) << olderInUse;
        ASSERT_EQ(1u, cache.GetEntries().size());
        EXPECT_EQ(olderInUse ? older : newer, cache.GetEntries()[0].path);
    }
}

TEST_F(CachingManagerTest, IndexingDeletesEntriesUnusedForLongerThanTheDelay)
{
    const int32_t now = CacheTimeNow();
    const std::string stale = MakeEntry("stale", 10, now - 151 * kDay);
    const std::string fresh = MakeEntry("fresh", 10, now - 149 * kDay);
    const std::string unreadable = Root() + "/Shared/unreadable";
    WriteInfoText(unreadable, "garbage");
    Cache& cache = GetCachingManager().GetCurrentCache();
    cache.WaitUntilReady();
    EXPECT_TRUE(cache.IsReady());
    EXPECT_FALSE(IsDirectoryCreated(stale));
    ASSERT_EQ(2u, cache.GetEntries().size());
    EXPECT_EQ(unreadable, cache.GetEntries()[0].path) << "an entry without a time sorts first";
    EXPECT_EQ(fresh, cache.GetEntries()[1].path);
}

TEST_F(CachingManagerTest, ExpirationDelayIsCappedAtOneHundredFiftyDays)
{
    Cache& cache = GetCachingManager().GetCurrentCache();
    cache.WaitUntilReady();
    const std::pair<int32_t, int32_t> cases[] = {
        { 20000000, 12960000 }, { 12960000, 12960000 }, { -5, -5 }, { 60, 60 }
    };
    for (const auto& [given, stored] : cases)
    {
        LogCapture log;
        cache.SetExpirationDelay(given);
        EXPECT_EQ(stored, cache.GetExpirationDelay()) << given;
        EXPECT_EQ(given != stored, log.Contains("Cache expiration may not be higher then 12960000")) << given;
    }
}

TEST_F(CachingManagerTest, StartUpRemovesTemporaryFoldersNobodyHolds)
{
    const std::string held = Root() + "/Temp/held";
    const std::string released = Root() + "/Temp/released";
    const std::string bare = Root() + "/Temp/bare";
    for (const std::string& folder : { held, released, bare })
        m_Home.WriteFile(folder.substr(m_Home.Path().size() + 1) + "/data", "x");
    WriteBytesToFile("", 0, released + "/__lock");
    File lock;
    ASSERT_TRUE(lock.Open(held + "/__lock", kFileWrite));
    ASSERT_TRUE(lock.Lock(kFileLockExclusive, false));
    GetCachingManager();
    EXPECT_TRUE(IsDirectoryCreated(held));
    EXPECT_FALSE(IsDirectoryCreated(released));
    EXPECT_FALSE(IsDirectoryCreated(bare));

    const std::string temp = GetCachingManager().GetTempFolder();
    EXPECT_TRUE(IsDirectoryCreated(temp));
    EXPECT_EQ(Root() + "/Temp", DeleteLastPathNameComponent(temp));
    EXPECT_EQ(32u, GetLastPathNameComponent(temp).size());
}

TEST_F(CachingManagerTest, CleaningRefusesUnsafeNamesAndFoldersInUse)
{
    m_Home.WriteFile("Morvask/Library/outside/keep", "x");
    CachingManager& manager = GetCachingManager();
    for (const char* name : { "../outside", "..", "", "Shared/../../outside", "/tmp" })
        EXPECT_FALSE(manager.CleanNamedCache(name)) << name;
    EXPECT_TRUE(IsFileCreated(m_Home / "Morvask/Library/outside/keep"));

    const std::string entry = MakeEntry("entry", 10, CacheTimeNow());
    File lock;
    ASSERT_TRUE(lock.Open(entry + "/__lock", kFileWrite));
    ASSERT_TRUE(lock.Lock(kFileLockExclusive, false));
    EXPECT_FALSE(manager.GetCurrentCache().CleanCache()) << "a locked file is in use";
    EXPECT_TRUE(IsDirectoryCreated(entry));
    lock.Close();

    manager.GetCurrentCache().AddEntry(entry, 10);
    EXPECT_TRUE(manager.GetCurrentCache().CleanCache());
    EXPECT_FALSE(IsDirectoryCreated(Root() + "/Shared"));
    EXPECT_EQ(0, manager.GetCurrentCache().GetUsedBytes());
    EXPECT_TRUE(manager.GetCurrentCache().GetEntries().empty());

    MakeEntry("other", 10, CacheTimeNow());
    m_Home.WriteFile("Morvask/Library/ZiruzCache/Named/x", "x");
    EXPECT_TRUE(manager.CleanNamedCache("Named"));
    EXPECT_FALSE(IsDirectoryCreated(Root() + "/Named"));
    EXPECT_TRUE(IsDirectoryCreated(Root() + "/Shared/other")) << "only the named cache goes";
}

TEST_F(CachingManagerTest, ListingCachesDropsExpiredOnes)
{
    MakeEntry("entry", 10, CacheTimeNow());
    m_Home.WriteFile("Morvask/Library/ZiruzCache/Old/__info", "1000\n1\n0\n");
    m_Home.WriteFile("Morvask/Library/ZiruzCache/Temp/x/data", "x");
    const auto& caches = GetCachingManager().EnumerateCaches();
    ASSERT_EQ(1u, caches.size());
    EXPECT_EQ("Shared", caches[0]->GetName());
    caches[0]->WaitUntilReady();
    EXPECT_EQ(10 + GetFileLength(Root() + "/Shared/entry/__info"), caches[0]->GetUsedBytes());
    EXPECT_FALSE(IsDirectoryCreated(Root() + "/Old"));
}

TEST_F(CachingManagerTest, VersionsAreCachedWhileTheirInfoIsValidAndUseRefreshesThem)
{
    CachingManager& manager = GetCachingManager();
    manager.GetCurrentCache().WaitUntilReady();
    const std::string url = "http://127.0.0.1/bundle?x=1";
    EXPECT_FALSE(manager.IsVersionCached(url, 2));
    EXPECT_FALSE(manager.MarkAsUsed(url, 2));
    const std::string folder = MakeEntry(GetCacheKeyFolderName(url, 2), 10, CacheTimeNow() - 100);
    manager.GetCurrentCache().AddEntry(folder, 10);
    EXPECT_TRUE(manager.IsVersionCached("http://127.0.0.1/bundle", 2)) << "the query is not part of the key";
    EXPECT_FALSE(manager.IsVersionCached(url, 3));
    EXPECT_TRUE(manager.MarkAsUsed(url, 2));
    CacheEntryInfo info;
    ASSERT_TRUE(ReadEntryInfo(folder, info));
    EXPECT_GE(info.lastUsed, CacheTimeNow() - 5);
    EXPECT_EQ(std::vector<std::string> { "CustomAssetBundle-a" }, info.files);
}

TEST_F(CachingManagerTest, BackupExclusionIsSetAndRemovedOnEveryFileOfAnEntry)
{
    const std::string probe = m_Home.WriteFile("probe", "x");
    if (setxattr(probe.c_str(), "user.probe", "1", 1, 0) != 0 && errno == ENOTSUP)
        GTEST_SKIP() << "the temporary folder's file system keeps no attributes";
    CachingManager& manager = GetCachingManager();
    const std::string url = "http://127.0.0.1/bundle";
    const std::string file = MakeEntry(GetCacheKeyFolderName(url, 1), 10, CacheTimeNow()) + "/CustomAssetBundle-a";
    char value[4] = {};
    for (bool excluded : { true, false })
    {
        if (excluded)
            manager.SetNoBackupFlag(url, 1);
        else
            manager.ResetNoBackupFlag(url, 1);
        const ssize_t length = getxattr(file.c_str(), "user.com.apple.MobileBackup", value, sizeof(value));
        EXPECT_EQ(excluded ? 1 : -1, length) << excluded;
        if (excluded)
        {
            EXPECT_EQ('1', value[0]);
        }
    }
    manager.SetNoBackupFlag("http://127.0.0.1/other", 1);
    EXPECT_EQ(-1, getxattr(file.c_str(), "user.com.apple.MobileBackup", value, sizeof(value))) << "another pair";
}
