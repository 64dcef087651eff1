using System;
using System.Collections;
using NUnit.Framework;
using VarurIzorov;

namespace Morvask.Tween.Tests
{
    [TestFixture]
    public class LauncherTests : TweenFixture
    {
        [Test]
        public void PairsBuildATableOfWholePairsOnly()
        {
            Hashtable table = TweenEngine.ArgsFromPairs("a", 1, "b", 2f);
            Assert.AreEqual(2, table.Count);
            Assert.AreEqual(1, table["a"]);
            Assert.IsNull(TweenEngine.ArgsFromPairs("a", 1, "b", 2f, "c"));
            Assert.AreEqual(1, TweenPlayer.Logged("whole pairs").Length);
            Assert.Throws<ArgumentException>(() => TweenEngine.ArgsFromPairs("a", 1, "a", 2));
        }

        [Test]
        public void CleaningLowersTheKeysAndMakesNumbersFloats()
        {
            var caller = new Hashtable { { "Duration", 2 }, { "DELAY", 0.5 }, { "Label", "x" } };
            Hashtable clean = TweenEngine.CleanArgs(caller);
            Assert.AreEqual(2f, caller["Duration"], "the caller's own table now holds a float");
            Assert.IsInstanceOf<float>(caller["Duration"]);
            Assert.IsInstanceOf<float>(caller["DELAY"]);
            Assert.AreEqual(2f, clean["duration"]);
            Assert.IsInstanceOf<float>(clean["duration"]);
            Assert.AreEqual(0.5f, clean["delay"]);
            Assert.AreEqual("x", clean["label"]);
            Assert.AreEqual(3, clean.Count);
            Assert.Throws<ArgumentException>(() => TweenEngine.CleanArgs(new Hashtable { { "x", 1 }, { "X", 2 } }));
        }

        [Test]
        public void AnIntegerDurationRunsAsItsFloat()
        {
            GameObject mover = Make("Mover");
            Recorder recorder = RecorderOn(mover);
            var caller = new Hashtable {
                { "Position", new Vector3(1f, 0f, 0f) }, { "Duration", 2 }, { "OnBegin", "Began" }, { "OnDone", "Done" }
            };
            TweenEngine.TravelGoal(mover, caller);
            Assert.AreEqual(2f, caller["Duration"]);
            TweenPlayer.Run(110);
            Assert.AreEqual(100, recorder.frames[1] - recorder.frames[0], 1);
        }

        [Test]
        public void IdsAreFifteenCharactersOfOneAlphabet()
        {
            string first = TweenEngine.MakeTweenId();
            Assert.AreEqual(15, first.Length);
            StringAssert.IsMatch("^[a-zA-Z0-8]{15}$", first);
            Assert.AreNotEqual(first, TweenEngine.MakeTweenId());
        }

        [Test]
        public void AGivenIdAndHostStay()
        {
            GameObject host = Make("Host"), other = Make("Other");
            var table =
                TweenEngine.ArgsFromPairs("tweenid", "mine", "host", other, "kind", "travel", "variant", "goal");
            TweenEngine.Launch(host, table);
            Assert.AreEqual("mine", table["tweenid"]);
            Assert.AreSame(other, table["host"]);
        }

        [Test]
        public void TwoLaunchesInOneFrameBindEachToItsOwnTable()
        {
            GameObject mover = Make("Mover");
            TweenEngine.TravelGoal(mover, new Vector3(3f, 0f, 0f), 0.2f);
            TweenEngine.ScaleGoal(mover, new Vector3(2f, 2f, 2f), 0.2f);
            Assert.AreEqual(2, TweenEngine.CountTweensOn(mover));
            Assert.AreEqual(1, TweenEngine.CountTweensOfKindOn(mover, "travel"));
            Assert.AreEqual(1, TweenEngine.CountTweensOfKindOn(mover, "scale"));
            TweenPlayer.Run(15);
            Assert.AreEqual(new Vector3(3f, 0f, 0f), mover.transform.position);
            Assert.AreEqual(new Vector3(2f, 2f, 2f), mover.transform.localScale);
        }

        [Test]
        public void ATransformGoalIsFixedAtLaunch()
        {
            GameObject mover = Make("Mover"), mark = Make("Mark", new Vector3(2f, 0f, 0f));
            var table = TweenEngine.ArgsFromPairs("position", mark.transform, "duration", 0.2f);
            TweenEngine.TravelGoal(mover, table);
            mark.transform.position = new Vector3(20f, 0f, 0f);
            TweenPlayer.Run(15);
            Assert.AreEqual(new Vector3(2f, 0f, 0f), mover.transform.position);
        }

        // Each return launcher puts the object on the given value at once and tweens it back.
        [TestCase("travel")]
        [TestCase("scale")]
        [TestCase("turn")]
        public void AReturnJumpsAndComesBack(string what)
        {
            GameObject host = Make("Host", new Vector3(1f, 1f, 1f));
            host.transform.eulerAngles = new Vector3(0f, 30f, 0f);
            host.transform.localScale = new Vector3(2f, 2f, 2f);
            var given = new Vector3(5f, 6f, 7f);
            Func<Vector3> read;
            if (what == "travel")
            {
                TweenEngine.TravelReturn(host, given, 0.3f);
                read = () => host.transform.position;
            }
            else if (what == "scale")
            {
                TweenEngine.ScaleReturn(host, given, 0.3f);
                read = () => host.transform.localScale;
            }
            else
            {
                TweenEngine.TurnReturn(host, TweenEngine.ArgsFromPairs("rotation", new Vector3(0f, 80f, 0f), "duration",
                                                                       0.3f));
                given = new Vector3(0f, 80f, 0f);
                read = () => host.transform.eulerAngles;
            }
            Vector3 former = what == "travel"  ? new Vector3(1f, 1f, 1f)
                             : what == "scale" ? new Vector3(2f, 2f, 2f)
                                               : new Vector3(0f, 30f, 0f);
            TweenPlayer.Near(given, read(), 1e-4f, "at once");
            TweenPlayer.Run(25);
            TweenPlayer.Near(former, read(), 1e-4f, "back");
        }

        [Test]
        public void AReturnOnAPathAddsTheWayBack()
        {
            var home = new Vector3(0f, 0f, -3f);
            GameObject host = Make("Host", home);
            var points = new[] { new Vector3(0f, 0f, 0f), new Vector3(3f, 0f, 0f) };
            TweenEngine.TravelReturn(host, TweenEngine.ArgsFromPairs("path", points, "duration", 0.5f));
            Assert.AreEqual(points[0], host.transform.position, "jumps to the first point");
            TweenPlayer.Run(16);
            Assert.Greater(host.transform.position.x, 1f, "passes the second");
            TweenPlayer.Run(30);
            TweenPlayer.Near(home, host.transform.position, 1e-5f, "ends where it was");
        }

        [Test]
        public void AFaceReturnOnOneAxisSnapsAboutItAndTurnsBack()
        {
            GameObject host = Make("Host");
            TweenEngine.FaceReturn(host, TweenEngine.ArgsFromPairs("facetarget", new Vector3(5f, 5f, 0f), "axis", "y",
                                                                   "duration", 0.4f));
            TweenPlayer.NearAngles(new Vector3(0f, 90f, 0f), host.transform.eulerAngles, 1e-3f, "snapped about y");
            TweenPlayer.Run(30);
            TweenPlayer.NearAngles(Vector3.zero, host.transform.eulerAngles, 1e-3f, "turned back");
        }

        [Test]
        public void AFreeValueNeedsItsCallbackAndAKnownType()
        {
            GameObject host = Make("Host");
            TweenEngine.TweenFreeValue(host, TweenEngine.ArgsFromPairs("origin", 0f, "goal", 1f));
            TweenEngine.TweenFreeValue(host,
                                       TweenEngine.ArgsFromPairs("origin", "a", "goal", "b", "onstep", "Stepped"));
            Assert.AreEqual(0, TweenEngine.CountTweensOn(host));
            Assert.AreEqual(1, TweenPlayer.Logged("needs onstep, origin and goal").Length);
            Assert.AreEqual(1, TweenPlayer.Logged("cannot tween an origin of type String").Length);
        }

        [Test]
        public void ALaunchWithoutAHostLaunchesNothing()
        {
            TweenEngine.TravelGoal(null, Vector3.one, 1f);
            Assert.AreEqual(0, TweenEngine.CountAllTweens());
            Assert.AreEqual(1, TweenPlayer.Logged("needs a live host").Length);
        }

        [Test]
        public void PrewarmRunsATweenOfNothing()
        {
            GameObject host = Make("Host", new Vector3(1f, 2f, 3f));
            TweenEngine.Prewarm(host);
            Assert.AreEqual(1, TweenEngine.CountTweensOfKindOn(host, "travelfactor"));
            TweenPlayer.Run(3);
            Assert.AreEqual(0, TweenEngine.CountTweensOn(host));
            Assert.AreEqual(new Vector3(1f, 2f, 3f), host.transform.position);
        }
    }
}
