using System;
using System.Collections.Generic;
using System.Globalization;
using System.Linq;
using System.Threading;
using NUnit.Framework;
using VarurIzorov;
using Debug = VarurIzorov.Debug;
using ThreadPriority = VarurIzorov.ThreadPriority;

namespace Ziruz.Testing.Core
{
    // What the running player answers about itself, the calls to a hosting page, and the log callback.
    [TestFixture]
    public class ApplicationTests
    {
        [Test]
        public void ThePlayerAnswersForThisPlatform()
        {
            Assert.AreEqual(RuntimePlatform.IPhonePlayer, Application.platform);
            Assert.IsTrue(Application.isPlaying);
            Assert.IsFalse(Application.isEditor);
            Assert.IsFalse(Application.isWebPlayer);
            Assert.IsTrue(Application.isPlayer);
            Assert.AreEqual("3.5.7f6", Application.ziruzVersion);
            StringAssert.EndsWith("/core-player/Data", Application.dataPath);
            Assert.AreEqual(Application.dataPath + "/Raw", Application.streamingAssetsPath);
            Assert.AreEqual("", Application.absoluteURL);
            Assert.AreEqual(Application.absoluteURL, Application.absoluteUrl);
            Assert.AreEqual("", Application.srcValue);
            Assert.IsFalse(Application.webSecurityEnabled);
            Assert.AreEqual("", Application.webSecurityHostUrl);
            Assert.AreEqual(0, Application.streamedBytes);
            Assert.AreEqual(0, Application.loadedLevel);
            Assert.AreEqual("First", Application.loadedLevelName);
            Assert.IsFalse(Application.isLoadingLevel);
            Assert.That(Enum.IsDefined(typeof(SystemLanguage), Application.systemLanguage));
            Assert.That(Enum.IsDefined(typeof(NetworkReachability), Application.internetReachability));
        }

        [Test]
        public void StreamedLevelsAreTheBuildsLevels()
        {
            Assert.AreEqual(3, Application.levelCount);
            var byIndex = new[] { new { index = -1, known = false }, new { index = 0, known = true },
                                  new { index = 2, known = true }, new { index = 3, known = false } };
            foreach (var c in byIndex)
            {
                Assert.AreEqual(c.known, Application.CanStreamedLevelBeLoaded(c.index), c.index.ToString());
                Assert.AreEqual(c.known ? 1.0f : 0.0f, Application.GetStreamProgressForLevel(c.index));
            }
            Assert.IsTrue(Application.CanStreamedLevelBeLoaded("Second"));
            Assert.IsFalse(Application.CanStreamedLevelBeLoaded("Fourth"));
            Assert.AreEqual(1.0f, Application.GetStreamProgressForLevel("Fourth"));
        }

        [Test]
        public void SettingsScriptsChangeAreReadBack()
        {
            Application.targetFrameRate = 30;
            Assert.AreEqual(30, Application.targetFrameRate);
            Application.targetFrameRate = -1;
            bool background = Application.runInBackground;
            Application.runInBackground = !background;
            Assert.AreEqual(!background, Application.runInBackground);
            Application.runInBackground = background;
            ThreadPriority priority = Application.backgroundLoadingPriority;
            Application.backgroundLoadingPriority = ThreadPriority.Low;
            Assert.AreEqual(ThreadPriority.Low, Application.backgroundLoadingPriority);
            Application.backgroundLoadingPriority = priority;
            Assert.IsTrue(Application.HasUserAuthorization(UserAuthorization.WebCam | UserAuthorization.Microphone));
            Assert.AreEqual((UserAuthorization)0, Application.GetUserAuthorizationRequestMode());
            Assert.AreEqual(Application.GetBuildZiruzVersion(), Application.GetNumericZiruzVersion("3.5.7f6"));
        }

        // The crash-testing call: mode 1 only logs a fatal error entry, modes other than 0 to 2 do nothing
        // (0 and 2 end the process).
        [Test]
        public void CommitSuicideLogsItsFatalErrorAndIgnoresUnknownModes()
        {
            var commit = typeof(Application)
                             .GetMethod("CommitSuicide", System.Reflection.BindingFlags.Static |
                                                             System.Reflection.BindingFlags.NonPublic);
            Assert.IsNotNull(commit);
            CorePlayer.TakeLog();
            commit.Invoke(null, new object[] { 1 });
            List<string> log = CorePlayer.TakeLog();
            Assert.IsTrue(log.Any(entry => entry.StartsWith("0|Intentionally caused fatal error")),
                          string.Join("; ", log));
            foreach (int mode in new[] { 3, -1 })
            {
                commit.Invoke(null, new object[] { mode });
                CollectionAssert.IsEmpty(CorePlayer.TakeLog(), "mode " + mode);
            }
        }

        [Test]
        public void ExternalCallsBuildScriptLiterals()
        {
            CultureInfo culture = Thread.CurrentThread.CurrentCulture;
            Thread.CurrentThread.CurrentCulture = new CultureInfo("de-DE");
            var cases = new[] {
                new { call = (Action)(() => Application.ExternalCall("f", 1, "a\"b", null, 'x',
                                                                     new object[] { 1.5f, "c" })),
                      text = "f(1, \"a\\\"b\", null, \"x\", new Array(1.5, \"c\"));" },
                new { call = (Action)(() => Application.ExternalCall("f", "a\\b", '"', 2.25, (byte)7, 5L, "l\nr\r")),
                      text = "f(\"a\\b\", \"\\\"\", 2.25, 7, \"5\", \"l\\nr\\r\");" },
                new { call = (Action)(() => Application.ExternalCall("f")), text = "f();" },
                new { call = (Action)(() => Application.ExternalEval("x()")), text = "x();" },
                new { call = (Action)(() => Application.ExternalEval("x();")), text = "x();" },
            };
            try
            {
                foreach (var c in cases)
                {
                    CorePlayer.TakeLog();
                    c.call();
                    Assert.IsTrue(CorePlayer.Logged(CorePlayer.TakeLog(), "External Call: " + c.text), c.text);
                }
                CorePlayer.TakeLog();
                Application.ExternalEval("");
                Assert.IsTrue(
                    CorePlayer.TakeLog().Any(e => e.StartsWith("3|External Call: |") || e == "3|External Call: "));
                Assert.Throws<NullReferenceException>(() => Application.ExternalCall("f", null));
            }
            finally
            {
                Thread.CurrentThread.CurrentCulture = culture;
            }
        }

        [Test]
        public void TheLogCallbackHearsEveryEntryOnTheMainThread()
        {
            var heard = new List<string>();
            var threads = new List<int>();
            int mainThread = Thread.CurrentThread.ManagedThreadId;
            Application.LogCallback handler = (condition, stackTrace, type) =>
            {
                heard.Add(type + " " + condition);
                threads.Add(Thread.CurrentThread.ManagedThreadId);
            };
            try
            {
                Application.RegisterLogCallback(handler);
                Debug.Log("main");
                Debug.LogWarning("warned");
                var worker = new Thread(() => Debug.LogError("from a worker"));
                worker.Start();
                worker.Join();
                Assert.AreEqual(new[] { "Log main", "Warning warned" }, heard, "the worker's entry waits");
                CorePlayer.RunFrames(1);
                Assert.AreEqual("Error from a worker", heard.Last(), "and is heard at the next frame");
                Assert.That(threads, Is.All.EqualTo(mainThread));

                Application.RegisterLogCallback(null);
                Debug.Log("unheard");
                Application.RegisterLogCallbackThreaded(handler);
                Debug.Log("heard again");
                Assert.AreEqual("Log heard again", heard.Last());
                Assert.IsFalse(heard.Contains("Log unheard"));
            }
            finally
            {
                Application.RegisterLogCallback(null);
                PlayerProbe.RecordLog();
            }
        }
    }
}
