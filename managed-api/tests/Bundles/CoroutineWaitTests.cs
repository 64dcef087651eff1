using System.Collections;
using System.Collections.Generic;
using System.Linq;
using NUnit.Framework;
using VarurIzorov;
using Object = VarurIzorov.Object;

namespace Ziruz.Testing.Bundles
{
    // Coroutines waiting for downloads: they go on once a frame after the download is done, and
    // never when they were stopped or their behaviour went meanwhile.
    [TestFixture]
    public class CoroutineWaitTests
    {
        static IEnumerator WaitAndMark(WWW www, List<string> marks)
        {
            marks.Add("waiting");
            yield return www;
            marks.Add("went on");
        }

        static IEnumerator YieldOnce(object yielded, List<string> marks)
        {
            yield return yielded;
            marks.Add("went on");
        }

        [Test]
        public void HandlesWithNothingBehindThemDoNotHoldACoroutine()
        {
            var disposed = new WWW(BundlePlayer.ServerUrl("/slow/10"));
            disposed.Dispose();
            foreach (object yielded in new object[] { disposed, new AsyncOperation() })
            {
                var marks = new List<string>();
                Assert.IsTrue(BundlePlayer.RunCoroutine(YieldOnce(yielded, marks)), yielded.GetType().Name);
                Assert.AreEqual(new[] { "went on" }, marks.ToArray());
            }
        }

        [Test]
        public void DownloadsThatFailOrAreNoBundlesGiveNoBundle()
        {
            foreach (string path in new[] { "/status/404", "/bytes/100" })
            {
                var www = new WWW(BundlePlayer.ServerUrl(path));
                var marks = new List<string>();
                Assert.IsTrue(BundlePlayer.RunCoroutine(WaitAndMark(www, marks)), path);
                Assert.AreEqual(new[] { "waiting", "went on" }, marks.ToArray());
                BundlePlayer.TakeLog();
                Assert.IsNull(www.assetBundle, path);
                Assert.IsTrue(BundlePlayer.TakeLog().Any(e => e.Contains("Failed to load asset bundle")), path);
                www.Dispose();
            }
        }

        [Test]
        public void StoppedOrDestroyedWaitersNeverGoOn()
        {
            foreach (bool destroy in new[] { false, true })
            {
                var www = new WWW(BundlePlayer.ServerUrl("/bytes/1000"));
                var marks = new List<string>();
                var holder = new GameObject("Waiter");
                Runner runner = holder.AddComponent<Runner>();
                runner.StartCoroutine(WaitAndMark(www, marks));
                if (destroy)
                    Object.DestroyImmediate(holder);
                else
                    runner.StopAllCoroutines();
                Assert.IsTrue(BundlePlayer.RunUntil(() => www.isDone));
                PlayerProbe.RunFrames(3, 0.02f);
                Assert.AreEqual(new[] { "waiting" }, marks.ToArray(), destroy ? "destroyed" : "stopped");
                Assert.AreEqual(1000, www.bytes.Length, "the download itself went on");
                Object.DestroyImmediate(holder);
                www.Dispose();
            }
        }
    }
}
