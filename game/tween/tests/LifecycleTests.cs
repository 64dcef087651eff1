using System;
using System.Collections;
using NUnit.Framework;
using VarurIzorov;
using Ziruz.Testing;

namespace Morvask.Tween.Tests
{
    [TestFixture]
    public class LifecycleTests : TweenFixture
    {
        static readonly Vector3 kEnd = new Vector3(3f, 0f, 0f);

        static Hashtable Travel(params object[] extra)
        {
            Hashtable args = TweenEngine.ArgsFromPairs("position", kEnd, "duration", 1f);
            for (int i = 0; i < extra.Length; i += 2)
                args[extra[i]] = extra[i + 1];
            return args;
        }

        // What a second launch does to a running travel of 1 s on the same object, 0.4 s in.
        public static readonly object[] Conflicts = {
            new object[] { "the same arguments: the new one is dropped",
                           (Action<GameObject>)(g => TweenEngine.TravelGoal(g, Travel())), 1, 30 },
            new object[] { "another duration replaces it",
                           (Action<GameObject>)(g => TweenEngine.TravelGoal(g, Travel("duration", 0.5f))), 1, 27 },
            new object[] { "one more key replaces it",
                           (Action<GameObject>)(g => TweenEngine.TravelGoal(g, Travel("label", "x"))), 1, 52 },
            new object[] { "another variant leaves both",
                           (Action<GameObject>)(g => TweenEngine.TravelOffset(g, Vector3.up, 1f)), 2, 30 },
            new object[] { "another kind leaves both",
                           (Action<GameObject>)(g => TweenEngine.ScaleGoal(g, Vector3.one * 2f, 1f)), 2, 30 },
        };

        [TestCaseSource(nameof(Conflicts))]
        public void TheConflictRule(string what, Action<GameObject> second, int running, int framesToTheEnd)
        {
            GameObject mover = Make("Mover");
            TweenEngine.TravelGoal(mover, Travel());
            TweenPlayer.Run(21);
            second(mover);
            TweenPlayer.Run(2);
            Assert.AreEqual(running, TweenEngine.CountTweensOfKindOn(mover, ""), what);
            Assert.AreEqual(running, TweenEngine.CountAllTweens(), what + ": the registry");
            TweenPlayer.Run(framesToTheEnd - 4);
            Assert.AreNotEqual(kEnd.x, mover.transform.position.x, what + ": not yet at the end");
            TweenPlayer.Run(4);
            Assert.AreEqual(kEnd.x, mover.transform.position.x, what + ": the end, when the winner ends");
        }

        [Test]
        public void AFreeValueFirstOnTheObjectEndsTheCheck()
        {
            GameObject mover = Make("Mover");
            TweenEngine.TweenFreeValue(mover, TweenEngine.ArgsFromPairs("origin", 0f, "goal", 1f, "onstep", "Stepped",
                                                                        "duration", 5f));
            TweenEngine.TravelGoal(mover, Travel());
            TweenPlayer.Run(3);
            TweenEngine.TravelGoal(mover, Travel("duration", 0.5f));
            TweenPlayer.Run(2);
            Assert.AreEqual(2, TweenEngine.CountTweensOfKindOn(mover, "travel"), "neither travel was compared");
        }

        [Test]
        public void CallbacksFireAtTheirMoments()
        {
            GameObject mover = Make("Mover");
            Recorder recorder = RecorderOn(mover);
            TweenEngine.TravelGoal(mover, Travel("duration", 0.1f, "onbegin", "BeganWith", "onstep", "Stepped",
                                                 "ondone", "DoneWith", "onbeginarg", "b", "ondonearg", 7f));
            TweenPlayer.Run(10);
            Assert.AreEqual(1, recorder.Count("Began"));
            // Five frames of 0.02 fall short of 0.1 in single precision: a sixth step comes at 0.99999994.
            Assert.AreEqual(6, recorder.Count("Stepped"), "one per step");
            Assert.AreEqual(1, recorder.Count("Done"));
            Assert.AreEqual("b", recorder.values[0]);
            Assert.AreEqual(7f, recorder.values[recorder.values.Count - 1]);
            Assert.AreEqual("Done", recorder.calls[recorder.calls.Count - 1]);
        }

        [Test]
        public void ACallbackHostReceivesInsteadOfTheObject()
        {
            GameObject mover = Make("Mover"), listener = Make("Listener");
            Recorder own = RecorderOn(mover), other = RecorderOn(listener);
            TweenEngine.TravelGoal(mover, Travel("duration", 0.1f, "ondone", "DoneWith", "ondonehost", listener,
                                                 "ondonearg", "over"));
            TweenPlayer.Run(10);
            Assert.AreEqual(0, own.calls.Count);
            Assert.AreEqual(new[] { "Done" }, other.calls);
            Assert.AreEqual("over", other.values[0]);
        }

        [Test]
        public void AChildCopyIsSilent()
        {
            GameObject mover = Make("Mover");
            Recorder recorder = RecorderOn(mover);
            TweenEngine.TravelGoal(mover, Travel("duration", 0.1f, "onbegin", "Began", "onstep", "Stepped", "ondone",
                                                 "Done", "childcopy", true));
            TweenPlayer.Run(10);
            Assert.AreEqual(0, recorder.calls.Count);
            Assert.AreEqual(kEnd, mover.transform.position);
        }

        [Test]
        public void AFreeValueHandsEveryFramesValueAndFinallyTheEnd()
        {
            GameObject host = Make("Host");
            Recorder recorder = RecorderOn(host);
            TweenEngine.TweenFreeValue(host,
                                       TweenEngine.ArgsFromPairs("origin", 2f, "goal", 12f, "onstep", "SteppedWith",
                                                                 "duration", 0.1f, "curve", "ExpoOut"));
            TweenPlayer.Run(10);
            float elapsed = 0f;
            for (int i = 0; i < recorder.values.Count - 1; ++i, elapsed += TweenPlayer.kFrame)
                Assert.AreEqual(TweenEngine.ExpoOut(2f, 12f, elapsed / 0.1f), (float)recorder.values[i], 1e-5f,
                                "step " + i);
            Assert.AreEqual(12f, recorder.values[recorder.values.Count - 1], "the end itself at completion");
            Assert.AreEqual(7, recorder.values.Count, "six steps and the completion");
        }

        public static readonly object[] FreeValues = {
            new object[] { 0f, 10f, 5f, 100 },
            new object[] { 10f, 0f, 5f, 100 },
            new object[] { new Vector2(0f, 0f), new Vector2(3f, 4f), 1f, 250 },
            new object[] { new Vector3(0f, 0f, 0f), new Vector3(2f, 3f, 6f), 7f, 50 },
            new object[] { new Rect(0f, 0f, 1f, 1f), new Rect(9f, 9f, 9f, 9f), 100f, 50 },
            new object[] { new Color(0f, 0f, 0f, 0f), new Color(1f, 1f, 1f, 1f), 100f, 50 },
        };

        // A speed gives the duration from the distance; rectangles and colours keep theirs (1 s).
        [TestCaseSource(nameof(FreeValues))]
        public void AFreeValueTakesItsDurationFromASpeed(object origin, object goal, float speed, int frames)
        {
            GameObject host = Make("Host");
            Recorder recorder = RecorderOn(host);
            TweenEngine.TweenFreeValue(host, TweenEngine.ArgsFromPairs("origin", origin, "goal", goal, "speed", speed,
                                                                       "onstep", "SteppedWith", "onbegin", "Began",
                                                                       "ondone", "Done"));
            TweenPlayer.Run(frames + 10);
            int begun = recorder.frames[recorder.calls.IndexOf("Began")];
            int done = recorder.frames[recorder.calls.IndexOf("Done")];
            Assert.AreEqual(frames, done - begun, 1);
            Assert.AreEqual(goal, recorder.values[recorder.calls.LastIndexOf("Stepped")]);
        }

        [TestCase(false, false)]
        [TestCase(true, false)]
        [TestCase(false, true)]
        [TestCase(true, true)]
        public void ACallbackMayDestroyTheHostOrTheTween(bool immediately, bool tweenOnly)
        {
            GameObject mover = Make("Mover");
            var destroyer = (Destroyer)mover.AddComponent(typeof(Destroyer));
            destroyer.immediately = immediately;
            destroyer.tweenOnly = tweenOnly;
            TweenEngine.TravelGoal(mover, Travel("onstep", "Strike", "ondone", "Strike"));
            TweenPlayer.Run(5);
            Assert.AreEqual(1, destroyer ? destroyer.calls : 1, "struck once");
            Assert.AreEqual(0, TweenEngine.CountAllTweens(), "its record went with it");
            Assert.AreEqual(0, TweenPlayer.Logged("Exception").Length);
        }

        [Test]
        public void ACallbackThatIsNoTextEndsTheTweenAndItsRecord()
        {
            GameObject mover = Make("Mover");
            TweenEngine.TravelGoal(mover, Travel("onbegin", 4f));
            TweenPlayer.Run(5);
            Assert.AreEqual(1, TweenPlayer.Logged("onbegin must name a method").Length);
            Assert.AreEqual(0, TweenEngine.CountTweensOn(mover));
            Assert.AreEqual(0, TweenEngine.CountAllTweens());
        }

        [Test]
        public void AGoneReceiverIsSkippedWithOneWarning()
        {
            GameObject mover = Make("Mover"), listener = Make("Listener");
            TweenEngine.TravelGoal(mover, Travel("duration", 0.2f, "onstep", "Stepped", "onstephost", listener));
            VarurIzorov.Object.Destroy(listener);
            TweenPlayer.Run(20);
            Assert.AreEqual(1, TweenPlayer.Logged("the receiver under onstephost is gone").Length);
            Assert.AreEqual(kEnd, mover.transform.position, "the tween went on to its end");
        }

        [Test]
        public void AComponentNoLauncherAddedLogsAndGoes()
        {
            GameObject stray = Make("Stray");
            stray.AddComponent(typeof(TweenEngine));
            TweenPlayer.Run(1);
            Assert.AreEqual(1, TweenPlayer.Logged("was not launched").Length);
            Assert.AreEqual(0, TweenEngine.CountTweensOn(stray));
        }

        [Test]
        public void AHostDestroyedMidwayTakesItsRecords()
        {
            GameObject mover = Make("Mover");
            TweenEngine.TravelGoal(mover, Travel());
            TweenEngine.ScaleGoal(mover, Vector3.one * 3f, 1f);
            TweenPlayer.Run(5);
            Assert.AreEqual(2, TweenEngine.CountAllTweens());
            VarurIzorov.Object.Destroy(mover);
            TweenPlayer.Run(1);
            Assert.AreEqual(0, TweenEngine.CountAllTweens());
        }

        // Settings that would never end or have no curve are mended, each with a warning.
        public static readonly object[] Mends = {
            new object[] { Travel("duration", -1f), "a negative duration counts as 0", 2 },
            new object[] { Travel("speed", 0f), "is not positive; keeping the duration", 52 },
            new object[] { Travel("speed", -3f), "is not positive; keeping the duration", 52 },
            new object[] { Travel("curve", (CurveKind)40), "has no curve function; easing linearly", 52 },
            new object[] { Travel("curve", CurveKind.Impulse), "has no curve function; easing linearly", 52 },
            new object[] { Travel("curve", 3f), "curve names no curve", 52 },
            new object[] { Travel("repeat", "sometimes"), "repeat names no repeat mode", 52 },
            new object[] { Travel("space", "inner"), "space names no space", 52 },
        };

        [TestCaseSource(nameof(Mends))]
        public void MendedSettingsStillRun(Hashtable args, string warning, int frames)
        {
            GameObject mover = Make("Mover");
            TweenEngine.TravelGoal(mover, args);
            TweenPlayer.Run(frames - 1);
            Assert.AreNotEqual(kEnd, mover.transform.position, "not yet");
            TweenPlayer.Run(1);
            Assert.AreEqual(kEnd, mover.transform.position, "arrived");
            Assert.AreEqual(1, TweenPlayer.Logged(warning).Length);
        }

        [Test]
        public void MemberNamesAreReadInAnyCase()
        {
            GameObject mover = Make("Mover");
            TweenEngine.TravelGoal(mover, Travel("duration", 0.2f, "repeat", "BACKandFORTH", "curve", "quadin"));
            TweenPlayer.Run(6);
            Assert.AreEqual(TweenEngine.QuadIn(0f, 3f, 0.5f), mover.transform.position.x, 1e-5f);
            TweenPlayer.Run(40);
            Assert.AreEqual(1, TweenEngine.CountTweensOn(mover), "still going back and forth");
            Assert.AreEqual(0, TweenPlayer.Logged("names no").Length);
        }
    }
}
