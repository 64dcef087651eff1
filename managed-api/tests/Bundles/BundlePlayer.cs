using System;
using System.Collections;
using System.Collections.Generic;
using System.IO;
using System.Linq;
using System.Threading;
using NUnit.Framework;
using VarurIzorov;
using Object = VarurIzorov.Object;

namespace Ziruz.Testing.Bundles
{
    // Starts the player once for the namespace's fixtures on the packed data folder, beside which
    // lie the packed bundles, and the local HTTP server that serves them.
    [SetUpFixture]
    public class BundlePlayer
    {
        static LocalHttpServer s_Server;

        public static string BundleFolder
        {
            get {
                return Path.Combine(Path.GetDirectoryName(typeof(BundlePlayer).Assembly.Location),
                                    "../../managed-api/tests/bundle-player/bundles");
            }
        }

        [SetUp]
        public void Start()
        {
            string application = Path.Combine(BundleFolder, "..");
            Assert.IsTrue(PlayerProbe.Start(application), "the player starts on the packed data");
            PlayerProbe.RunFrames(1, 0.02f);
            s_Server = new LocalHttpServer(BundleFolder);
        }

        [TearDown]
        public void Stop()
        {
            s_Server.Dispose();
            Assert.IsTrue(PlayerProbe.Shutdown());
        }

        public static string ServerUrl(string path) { return s_Server.Url(path); }

        // A packed bundle's download.
        public static string Url(string file) { return ServerUrl("/files/" + file); }

        public static string PathOf(string file) { return Path.Combine(BundleFolder, file); }

        // Runs the body as a coroutine of a new runner kept across level loads, frame by frame in
        // real time (downloads need it), until it ends; false when it did not end within 20 s.
        public static bool RunCoroutine(IEnumerator body)
        {
            var holder = new GameObject("Runner");
            Object.DontDestroyOnLoad(holder);
            Runner runner = holder.AddComponent<Runner>();
            runner.StartCoroutine(runner.Run(body));
            bool finished = RunUntil(() => runner.finished);
            Object.DestroyImmediate(holder);
            return finished;
        }

        // Frames in real time until the condition holds; false when it did not within 20 s.
        public static bool RunUntil(Func<bool> condition)
        {
            DateTime end = DateTime.Now.AddSeconds(20);
            while (!condition() && DateTime.Now < end)
            {
                PlayerProbe.RunFrames(1, 0.02f);
                Thread.Sleep(2);
            }
            return condition();
        }

        // The entries logged since the last call.
        public static List<string> TakeLog() { return PlayerProbe.TakeLog().ToList(); }
    }

    // Runs one coroutine body and tells when it has ended.
    public class Runner : MonoBehaviour
    {
        public bool finished;

        public IEnumerator Run(IEnumerator body)
        {
            yield return StartCoroutine(body);
            finished = true;
        }
    }
}
