using System;
using System.Collections.Generic;
using System.IO;
using System.Linq;
using System.Reflection;
using NUnit.Framework;
using Ziruz.Testing.Scripts;

namespace Ziruz.Testing
{
    // The player runs the packed level of script components once, frame by frame at 50 frames a
    // second (one fixed step each); the tests read what the scripts wrote and what was logged.
    [TestFixture]
    public class ScriptBehaviourTests
    {
        const float kFrame = 0.02f;
        static readonly List<string> s_Log = new List<string>();
        static int s_FramesAfterDestroy;
        static string s_Application;
        static string s_ProjectFolder;

        [TestFixtureSetUp]
        public void RunTheLevel()
        {
            string application = Path.Combine(Path.GetDirectoryName(typeof(ScriptBehaviourTests).Assembly.Location),
                                              "../../Runtime/Mono/tests/player");
            Assert.IsTrue(PlayerProbe.Start(application), "the player starts on the packed data");
            s_Application = application;
            s_ProjectFolder = (string) typeof(VarurIzorov.StackTraceUtility)
                                  .GetField("s_ProjectFolder", BindingFlags.NonPublic | BindingFlags.Static)
                                  .GetValue(null);
            PlayerProbe.RunFrames(20, kFrame);
            PlayerProbe.SetPaused(true);
            PlayerProbe.SetPaused(false);
            LifecycleScript lifecycle = Journal.Lifecycle;
            Assert.IsNotNull(lifecycle);
            lifecycle.enabled = false;
            lifecycle.enabled = true;
            VarurIzorov.Object.DestroyImmediate(lifecycle.gameObject);
            int frame = Journal.Frame;
            PlayerProbe.RunFrames(2, kFrame);
            s_FramesAfterDestroy = Journal.Frame - frame;
            // The mixer runs in real time on its own thread: a few blocks take some tens of milliseconds.
            for (int wait = 0;
                 wait < 200 && (FilterScript.Calls < 3 || PlayedFilter.Calls < 3 || AddedFilter.Calls < 3); ++wait)
                System.Threading.Thread.Sleep(10);
            s_Log.AddRange(PlayerProbe.TakeLog());
            Assert.IsTrue(PlayerProbe.Shutdown());
        }

        static List<string> Entries(Func<string, bool> kept) { return Journal.Entries.Where(kept).ToList(); }

        static bool Logged(string text) { return s_Log.Any(entry => entry.Contains(text)); }

        [Test]
        public void ABehaviourHearsItsLifeInOrder()
        {
            var lifecycle = new HashSet<string> { "Awake",  "OnEnable",   "Start",     "FixedUpdate",
                                                  "Update", "LateUpdate", "OnDisable", "OnDestroy" };
            var order = new List<string>();
            foreach (string entry in Entries(lifecycle.Contains))
                if (order.Count == 0 || order[order.Count - 1] != entry)
                    order.Add(entry);
            var frame = new[] { "FixedUpdate", "Update", "LateUpdate" };
            var expected = new List<string> { "Awake", "OnEnable", "Start" };
            // The first frame's fixed step runs before its Update, then every frame repeats the three.
            for (int i = 0; i < 20; ++i)
                expected.AddRange(frame);
            expected.AddRange(new[] { "OnDisable", "OnEnable", "OnDisable", "OnDestroy" });
            Assert.AreEqual(expected, order);
            Assert.AreEqual(0, s_FramesAfterDestroy, "a destroyed behaviour gets no more updates");
        }

        [Test]
        public void TracesCutThePlayersDataFolderFromFilePaths()
        {
            Assert.AreEqual(s_Application + "/Data/", s_ProjectFolder);
        }

        [Test]
        public void OnlyTheAssembliesPresentAreLoaded()
        {
            Assert.IsFalse(Logged("Loading script assembly"), "an assembly whose file is absent is not asked for");
        }

        [Test]
        public void SendMessageMatchesAndConvertsTheArgument()
        {
            Assert.AreEqual(new[] { "int 7", "int 2", "int -2", "text text" },
                            Entries(e => e.StartsWith("int ") || e.StartsWith("text ")));
            Assert.IsEmpty(Entries(e => e == "two"));
            Assert.IsTrue(Logged("Failed to call function ReceiveTwo of class MessageScript\n" +
                                 "Calling function ReceiveTwo with 1 parameter but the function requires 2."));
            Assert.IsFalse(Logged("Nobody"), "a message nobody receives is not reported, whatever the options");
        }

        [Test]
        public void AComponentAddedByTypeBringsTheComponentsItRequires()
        {
            Assert.AreEqual(new[] { "required awake", "added awake", "added True" },
                            Entries(e => e.StartsWith("added") || e.StartsWith("required")));
        }

        [Test]
        public void EngineMessagesReachScriptsWithTheirValue()
        {
            Assert.AreEqual(new[] { "pause True", "pause False" }, Entries(e => e.StartsWith("pause ")));
            Assert.AreEqual(new[] { "paused as an object True", "paused as an object False" },
                            Entries(e => e.StartsWith("paused as an object ")));
        }

        [Test]
        public void CallbacksWithTheWrongSignatureAreDroppedAndReported()
        {
            Assert.IsEmpty(Entries(e => e.Contains("ran")));
            Assert.IsTrue(Logged("Script error: Update() can not be a coroutine."));
            Assert.IsTrue(Logged("Script error: LateUpdate() can not take parameters."));
            Assert.IsTrue(Logged("Script error: OnApplicationPause\nThis message parameter has to be of type: \n" +
                                 "The message will be ignored."));
        }

        [Test]
        public void CoroutinesWaitForFramesSecondsTheEndOfFrameAndOtherCoroutines()
        {
            List<string> steps =
                Entries(e => e.Contains(" in frame ") || e.Contains("end of frame") || e.StartsWith("stopped"));
            Assert.AreEqual(
                new[] {
                    "coroutine began in frame 0", // Start runs before the first frame's Update
                    "after null in frame 2", // never in the frame that yielded
                    "after seconds in frame 7", // 0.09 s later, after that frame's Update
                    "after end of frame 7", // the same frame, once it is drawn
                    "inner began in frame 7",
                    "inner ended in frame 9", // two frames on
                    "after inner in frame 9", // at once when the awaited coroutine ends
                    "stopped began",
                },
                steps);
        }

        [Test]
        public void InvokeRepeatsAndCancels()
        {
            Assert.AreEqual(
                new[] {
                    "invoking Cancelled False, Tick True",
                    "rate 1E-05 refused: Invoke repeat rate has to be larger than 0.00001F)",
                    "rate -1 refused: Invoke repeat rate has to be larger than 0.00001F)",
                    "rate NaN refused: Invoke repeat rate has to be larger than 0.00001F)",
                    "tick 1",
                    "once",
                    "tick 2",
                    "tick 3",
                    "invoking after cancel True, Tick False",
                },
                Entries(e => e.StartsWith("invoking") || e.StartsWith("rate") || e.StartsWith("tick") || e == "once" ||
                             e.Contains("ran")));
        }

        [Test]
        public void AScriptExceptionIsLoggedWithItsTraceAndTheFrameGoesOn()
        {
            string entry = s_Log.FirstOrDefault(e => e.Contains("thrown by a script"));
            Assert.IsNotNull(entry, "the exception is logged");
            StringAssert.Contains("InvalidOperationException: thrown by a script", entry);
            StringAssert.Contains("Ziruz.Testing.Scripts.ThrowingScript.Update () (at ", entry);
            StringAssert.Contains("Scripts.cs:", entry);
            Assert.AreEqual(1, Entries(e => e == "update after the exception").Count);
            Assert.That(Journal.Frame, Is.GreaterThanOrEqualTo(20), "every frame ran");
        }

        [Test]
        public void AnimationEventsReachScriptsWithTheirValuesAndAReadOnlyEventDetachedAfterTheCall()
        {
            Assert.AreEqual(
                new[] {
                    "Step 3",
                    "Land 0.05 Land left left 1.5 2 DontRequireReceiver",
                    "refused: AnimationEvents sent by an Animation Event callback may not modify the AnimationEvent data 0.05",
                },
                Entries(e => e.StartsWith("Step") || e.StartsWith("Land") || e.StartsWith("refused: Animation")));
            Assert.IsNotNull(EventScript.Given);
            var detached = Assert.Throws<NullReferenceException>(() =>
                                                                 { float time = EventScript.Given.time; });
            Assert.AreEqual("Animation Event is out of scope", detached.Message);
        }

        [Test]
        public void ScriptFiltersAreFoundByTheAudioComponentsOfTheirGameObject()
        {
            Assert.That(PlayedFilter.Calls, Is.GreaterThanOrEqualTo(3), "the level's source played its script filter");
            Assert.That(AddedFilter.Calls, Is.GreaterThanOrEqualTo(3), "the listener took the filter a script added");
        }

        [Test]
        public void OnAudioFilterReadFillsTheMixersBlocksOnItsThread()
        {
            Assert.That(FilterScript.Calls, Is.GreaterThanOrEqualTo(3), "the mixer called the script filter");
            Assert.IsFalse(FilterScript.OnMainThread, "called from the mixer's thread");
            Assert.That(FilterScript.Channels, Is.GreaterThanOrEqualTo(1));
            Assert.AreEqual(0, FilterScript.Length % FilterScript.Channels, "whole frames of interleaved samples");
            Assert.That(FilterScript.Length, Is.GreaterThan(FilterScript.Channels));
            Assert.IsTrue(FilterScript.SameArray, "one array for every block of the same size");
            Assert.IsFalse(Logged("OnAudioFilterRead"), "nothing was logged about the filter");
        }
    }
}
