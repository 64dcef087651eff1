using System;
using System.IO;
using NUnit.Framework;
using VarurIzorov;

namespace Ziruz.Testing
{
    // The scripts' face of the bundle cache, over a user folder of its own (XDG_DATA_HOME), and cached
    // downloads from the local test server (the script that ZIRUZ_HTTP_TEST_SERVER names).
    [TestFixture]
    public class CachingTests
    {
        static string CacheRoot
        {
            get {
                return Path.Combine(Environment.GetEnvironmentVariable("XDG_DATA_HOME"), "Morvask/Library/ZiruzCache");
            }
        }

        // What an earlier run left; the caching manager starts at the first call below.
        [TestFixtureSetUp]
        public void StartWithoutCaches()
        {
            if (Directory.Exists(CacheRoot))
                Directory.Delete(CacheRoot, true);
        }

        static void WaitUntilReady()
        {
            DateTime end = DateTime.Now.AddSeconds(20);
            while (!Caching.ready && DateTime.Now < end)
                System.Threading.Thread.Sleep(5);
            Assert.IsTrue(Caching.ready, "the index is built");
        }

        [Test]
        public void SettingsReadBackAndTheDelayIsCapped()
        {
            WaitUntilReady();
            Assert.IsTrue(Caching.enabled);
            Caching.enabled = false;
            Assert.IsFalse(Caching.enabled);
            Caching.enabled = true;

            int[,] delays = { { 20000000, 12960000 }, { -5, -5 }, { 3600, 3600 } };
            for (int i = 0; i < delays.GetLength(0); i++)
            {
                Caching.expirationDelay = delays[i, 0];
                Assert.AreEqual(delays[i, 1], Caching.expirationDelay, delays[i, 0].ToString());
            }

            long maximum = Caching.maximumAvailableDiskSpace;
            Assert.AreEqual(long.MaxValue, maximum, "no limit at first");
            Caching.maximumAvailableDiskSpace = 5000000000L;
            Assert.AreEqual(5000000000L, Caching.maximumAvailableDiskSpace, "64-bit");
            Assert.AreEqual(Caching.maximumAvailableDiskSpace - Caching.spaceOccupied, Caching.spaceFree);
#pragma warning disable 618
            Assert.AreEqual(Caching.spaceFree, Caching.spaceAvailable);
            Assert.AreEqual(Caching.spaceOccupied, Caching.spaceUsed);
#pragma warning restore 618
            Caching.maximumAvailableDiskSpace = maximum;
        }

        [Test]
        public void NamesThatLeaveTheCacheAreRefused()
        {
            string outside = Path.Combine(CacheRoot, "../outside");
            Directory.CreateDirectory(outside);
            foreach (string name in new string[] { "../outside", "..", "", "Shared/../../outside" })
                Assert.IsFalse(Caching.CleanNamedCache(name), name);
            Assert.IsTrue(Directory.Exists(outside));

            Directory.CreateDirectory(Path.Combine(CacheRoot, "Named/entry"));
            Assert.IsTrue(Caching.CleanNamedCache("Named"));
            Assert.IsFalse(Directory.Exists(Path.Combine(CacheRoot, "Named")));
        }

        [Test]
        public void TheIndexListsTheCachesAndUnknownPairsAreNotCached()
        {
            WaitUntilReady();
            // Writing the delay writes the cache's info file, which creates nothing but needs its folder.
            Directory.CreateDirectory(Path.Combine(CacheRoot, "Shared"));
            Caching.expirationDelay = 3600;
            CacheIndex[] index = Caching.index;
            Assert.AreEqual(1, index.Length);
            Assert.AreEqual("Shared", index[0].name);
            Assert.AreEqual(0, index[0].bytesUsed);
            long now = (long)(DateTime.UtcNow - new DateTime(1970, 1, 1)).TotalSeconds;
            Assert.That(index[0].expires, Is.InRange(now + 3500, now + 3700));

            Assert.IsFalse(Caching.IsVersionCached("http://127.0.0.1/none", 1));
            Assert.IsFalse(Caching.MarkAsUsed("http://127.0.0.1/none", 1));
            Caching.SetNoBackupFlag("http://127.0.0.1/none", 1);
            Caching.ResetNoBackupFlag("http://127.0.0.1/none", 1);
            Assert.IsFalse(Caching.DeleteFromCache("http://127.0.0.1/none"));
            Assert.AreEqual(-1, Caching.GetVersionFromCache("http://127.0.0.1/none"));
            Assert.IsTrue(Caching.CleanCache());
            Assert.AreEqual(0, Caching.spaceOccupied);
        }

        [Test]
        public void ACachedDownloadThatFailsEndsWithTheTransportsErrorAndNeverGivesBytes()
        {
            using (LocalHttpServer server = new LocalHttpServer())
            {
                string url = server.Url("/files/missing");
                using (WWW www = WWW.LoadFromCacheOrDownload(url, 3))
                {
                    Assert.AreEqual(url, www.url);
                    DateTime end = DateTime.Now.AddSeconds(20);
                    while (!www.isDone && DateTime.Now < end)
                    {
                        DownloadProbe.Update();
                        System.Threading.Thread.Sleep(5);
                    }
                    Assert.IsTrue(www.isDone);
                    Assert.AreEqual("404 not found", www.error);
                    Assert.IsNull(www.bytes, "only the bundle may be read");
                    Assert.IsFalse(Caching.IsVersionCached(url, 3));
                }
            }
        }
    }
}
