using System;
using System.Collections;
using NUnit.Framework;
using VarurIzorov;

namespace Morvask.Tween.Tests
{
    // Each transform kind from its launchers: where the object ends and how it gets there.
    [TestFixture]
    public class KindTests : TweenFixture
    {
        const int kPass = 60;

        public static readonly object[] ScaleCases = {
            new object[] { "goal", new Vector3(2f, 3f, 4f), new Vector3(2f, 3f, 4f) },
            new object[] { "offset", new Vector3(2f, 3f, 4f), new Vector3(4f, 4f, 4.5f) },
            new object[] { "factor", new Vector3(2f, 3f, 4f), new Vector3(4f, 3f, 2f) },
        };

        [TestCaseSource(nameof(ScaleCases))]
        public void ScaleEndsOnItsEnd(string variant, Vector3 value, Vector3 end)
        {
            GameObject box = Make("Box");
            box.transform.localScale = new Vector3(2f, 1f, 0.5f);
            var args = TweenEngine.ArgsFromPairs(variant == "goal" ? "scale" : "amount", value, "duration", 1f, "curve",
                                                 "ExpoOut");
            if (variant == "goal")
                TweenEngine.ScaleGoal(box, args);
            else if (variant == "offset")
                TweenEngine.ScaleOffset(box, args);
            else
                TweenEngine.ScaleFactor(box, args);
            TweenPlayer.Run(kPass);
            Assert.AreEqual(end, box.transform.localScale, "exactly, though ExpoOut stops short at 1");
        }

        [Test]
        public void AnAmountWinsOverTheAxes()
        {
            GameObject box = Make("Box");
            TweenEngine.ScaleOffset(box, TweenEngine.ArgsFromPairs("amount", new Vector3(1f, 1f, 1f), "x", 5f,
                                                                   "duration", 0.2f));
            TweenPlayer.Run(15);
            Assert.AreEqual(new Vector3(2f, 2f, 2f), box.transform.localScale);
        }

        [Test]
        public void AGoalAxisMovesThatAxisAlone()
        {
            GameObject mover = Make("Mover", new Vector3(1f, 2f, 3f));
            TweenEngine.TravelGoal(mover, TweenEngine.ArgsFromPairs("y", 7f, "duration", 0.2f));
            TweenPlayer.Run(15);
            Assert.AreEqual(new Vector3(1f, 7f, 3f), mover.transform.position);
        }

        [Test]
        public void ATurnGoesTheShortWayAndEndsExactly()
        {
            GameObject turner = Make("Turner");
            turner.transform.eulerAngles = new Vector3(0f, 350f, 0f);
            TweenEngine.TurnGoal(turner,
                                 TweenEngine.ArgsFromPairs("rotation", new Vector3(0f, 10f, 0f), "duration", 1f));
            TweenPlayer.Run(26);
            TweenPlayer.NearAngles(new Vector3(0f, 0f, 0f), turner.transform.eulerAngles, 0.5f, "across 0 halfway");
            TweenPlayer.Run(kPass);
            TweenPlayer.NearAngles(new Vector3(0f, 10f, 0f), turner.transform.eulerAngles, 1e-3f, "the end");
        }

        [Test]
        public void TurnOffsetsAndFactorsAddUp()
        {
            GameObject a = Make("A"), b = Make("B");
            TweenEngine.TurnOffset(a, new Vector3(0f, 90f, 0f), 0.5f);
            TweenEngine.TurnFactor(b, TweenEngine.ArgsFromPairs("y", 0.25f, "duration", 0.5f));
            TweenPlayer.Run(40);
            TweenPlayer.NearAngles(new Vector3(0f, 90f, 0f), a.transform.eulerAngles, 1e-3f, "offset of 90");
            TweenPlayer.NearAngles(new Vector3(0f, 90f, 0f), b.transform.eulerAngles, 1e-3f, "a quarter turn");
        }

        [Test]
        public void AnOffsetAndAFactorTravelBothTakeEffect()
        {
            GameObject mover = Make("Mover");
            TweenEngine.TravelOffset(mover, TweenEngine.ArgsFromPairs("amount", new Vector3(3f, 0f, 0f), "duration",
                                                                      0.5f, "space", "world"));
            TweenEngine.TravelFactor(mover, TweenEngine.ArgsFromPairs("amount", new Vector3(0f, 0f, 2f), "duration",
                                                                      0.5f, "space", "world"));
            TweenPlayer.Run(40);
            TweenPlayer.Near(new Vector3(3f, 0f, 2f), mover.transform.position, 1e-4f, "both moves");
        }

        [Test]
        public void AnOffsetInSelfSpaceFollowsTheObjectsAxes()
        {
            GameObject mover = Make("Mover");
            mover.transform.eulerAngles = new Vector3(0f, 90f, 0f);
            TweenEngine.TravelFactor(mover, new Vector3(0f, 0f, 4f), 0.5f);
            TweenPlayer.Run(40);
            TweenPlayer.Near(new Vector3(4f, 0f, 0f), mover.transform.position, 1e-4f, "forward is +x");
        }

        [Test]
        public void AFaceTurnsTowardTheTarget()
        {
            GameObject watcher = Make("Watcher");
            TweenEngine.FaceGoal(watcher, new Vector3(5f, 0f, 0f), 0.5f);
            TweenPlayer.Run(40);
            TweenPlayer.Near(new Vector3(1f, 0f, 0f), watcher.transform.forward, 1e-4f, "facing +x");
        }

        [Test]
        public void AFaceOnOneAxisTurnsAboutThatAxisAlone()
        {
            GameObject watcher = Make("Watcher");
            TweenEngine.FaceGoal(watcher, TweenEngine.ArgsFromPairs("facetarget", new Vector3(5f, 5f, 0f), "axis", "y",
                                                                    "duration", 0.5f));
            TweenPlayer.Run(40);
            TweenPlayer.NearAngles(new Vector3(0f, 90f, 0f), watcher.transform.eulerAngles, 1e-3f, "only y turned");
        }

        [Test]
        public void AFaceWithoutATargetLogsAndFinishes()
        {
            GameObject watcher = Make("Watcher");
            TweenEngine.FaceGoal(watcher, TweenEngine.ArgsFromPairs("duration", 0.5f));
            TweenPlayer.Run(2);
            Assert.AreEqual(1, TweenPlayer.Logged("face kind needs a facetarget").Length);
            Assert.AreEqual(0, TweenEngine.CountTweensOn(watcher));
        }

        [TestCase("position")]
        [TestCase("scale")]
        [TestCase("rotation")]
        public void AJitterShakesAndComesToRest(string variant)
        {
            GameObject shaker = Make("Shaker", new Vector3(1f, 2f, 3f));
            shaker.transform.eulerAngles = new Vector3(0f, 30f, 0f);
            Vector3 position = shaker.transform.position, scale = shaker.transform.localScale;
            Quaternion rotation = shaker.transform.rotation;
            var args = TweenEngine.ArgsFromPairs("amount", new Vector3(0.5f, 0.5f, 0.5f), "duration", 0.5f);
            if (variant == "position")
                TweenEngine.JitterPosition(shaker, args);
            else if (variant == "scale")
                TweenEngine.JitterScale(shaker, args);
            else
                TweenEngine.JitterRotation(shaker, args);
            bool moved = false;
            for (int i = 0; i < 10; ++i)
            {
                TweenPlayer.Run(1);
                moved |= shaker.transform.position != position || shaker.transform.localScale != scale ||
                         Quaternion.Angle(shaker.transform.rotation, rotation) > 1e-3f;
            }
            Assert.IsTrue(moved, "it shook");
            TweenPlayer.Run(40);
            TweenPlayer.Near(position, shaker.transform.position, 1e-4f, "position at rest");
            TweenPlayer.Near(scale, shaker.transform.localScale, 1e-4f, "scale at rest");
            Assert.Less(Quaternion.Angle(rotation, shaker.transform.rotation), 1e-2f, "rotation at rest");
        }

        // Whatever curve the caller gives, the impulse follows its own.
        [Test]
        public void AnImpulseKicksAlongItsCurveAndReturns()
        {
            var start = new Vector3(1f, 0f, 0f);
            GameObject kicked = Make("Kicked", start);
            TweenEngine.ImpulsePosition(kicked,
                                        TweenEngine.ArgsFromPairs("amount", new Vector3(2f, 0f, -1f), "duration", 1f,
                                                                  "curve", "Linear", "space", Space.World));
            float elapsed = 0f;
            for (int i = 0; i < 30; ++i)
            {
                TweenPlayer.Run(1);
                var expected = start + new Vector3(TweenEngine.ImpulseCurve(2f, elapsed), 0f,
                                                   -TweenEngine.ImpulseCurve(1f, elapsed));
                TweenPlayer.Near(expected, kicked.transform.position, 1e-4f, "frame " + i);
                elapsed += TweenPlayer.kFrame;
            }
            TweenPlayer.Run(40);
            TweenPlayer.Near(start, kicked.transform.position, 1e-4f, "back where it was");
        }

        [Test]
        public void AnImpulsedScaleRestsOnItsStart()
        {
            GameObject kicked = Make("Kicked");
            TweenEngine.ImpulseScale(kicked, new Vector3(1f, 0f, 0f), 0.4f);
            TweenPlayer.Run(3);
            Assert.AreNotEqual(1f, kicked.transform.localScale.x);
            Assert.AreEqual(1f, kicked.transform.localScale.y, "an axis of no amount never moves");
            TweenPlayer.Run(30);
            Assert.AreEqual(Vector3.one, kicked.transform.localScale);
        }

        [Test]
        public void ALocalTravelToATransformEndsOnItsWorldPosition()
        {
            GameObject parent = Make("Parent", new Vector3(10f, 0f, 0f));
            GameObject mover = Make("Mover");
            mover.transform.parent = parent.transform;
            mover.transform.localPosition = new Vector3(1f, 0f, 0f);
            GameObject mark = Make("Mark", new Vector3(0f, 3f, 0f));
            TweenEngine.TravelGoal(mover, TweenEngine.ArgsFromPairs("position", mark.transform, "uselocal", true,
                                                                    "duration", 0.2f));
            mark.transform.position = new Vector3(9f, 9f, 9f);
            TweenPlayer.Run(15);
            TweenPlayer.Near(new Vector3(0f, 3f, 0f), mover.transform.localPosition, 1e-5f,
                             "the mark's world position at launch, written as the local position");
        }

        [Test]
        public void ASpeedGivesTheDuration()
        {
            GameObject mover = Make("Mover");
            Recorder recorder = RecorderOn(mover);
            TweenEngine.TravelGoal(mover, TweenEngine.ArgsFromPairs("position", new Vector3(10f, 0f, 0f), "speed", 5f,
                                                                    "onbegin", "Began", "ondone", "Done"));
            TweenPlayer.Run(110);
            Assert.AreEqual(100, recorder.frames[1] - recorder.frames[0], 1, "2 s");
        }

        [Test]
        public void ARigidBodyCarriesTheMotion()
        {
            GameObject body = MakeBody("Body", Vector3.zero);
            TweenEngine.TravelGoal(body, new Vector3(0f, 0f, 4f), 0.5f);
            TweenPlayer.Run(10);
            float z = body.rigidbody.position.z;
            Assert.That(z, Is.GreaterThan(0.5f).And.LessThan(3.5f), "on its way");
            TweenPlayer.Run(30);
            TweenPlayer.Near(new Vector3(0f, 0f, 4f), body.rigidbody.position, 0.02f, "arrived");
        }

        [Test]
        public void ARigidBodyRemovedMidwayLeavesTheTransformToTheTween()
        {
            GameObject body = MakeBody("Body", Vector3.zero);
            TweenEngine.TravelGoal(body, new Vector3(0f, 0f, 4f), 0.5f);
            TweenPlayer.Run(10);
            VarurIzorov.Object.Destroy(body.rigidbody);
            TweenPlayer.Run(30);
            Assert.AreEqual(new Vector3(0f, 0f, 4f), body.transform.position);
        }

        [Test]
        public void APathTravelRunsThroughItsPoints()
        {
            var points = new[] { new Vector3(0f, 0f, 0f), new Vector3(4f, 0f, 0f), new Vector3(4f, 0f, 4f) };
            GameObject mover = Make("Mover");
            TweenEngine.TravelGoal(mover, TweenEngine.ArgsFromPairs("path", points, "duration", 1f));
            Vector3[] c = TweenEngine.MakeControlPoints(points);
            float elapsed = 0f;
            for (int i = 0; i < 50; ++i)
            {
                TweenPlayer.Run(1);
                TweenPlayer.Near(TweenEngine.CurvePoint(c, elapsed), mover.transform.position, 1e-5f, "frame " + i);
                elapsed += TweenPlayer.kFrame;
            }
            TweenPlayer.Run(2);
            TweenPlayer.Near(points[2], mover.transform.position, 1e-5f, "the last point");
        }

        [TestCase(null, 0f)]
        [TestCase(true, 0f)]
        [TestCase(false, 4f)]
        public void AnObjectOffThePathStartsWhereStartAtCurrentSays(object startAtCurrent, float firstX)
        {
            var points = new[] { new Vector3(4f, 0f, 0f), new Vector3(8f, 0f, 0f) };
            GameObject mover = Make("Mover");
            Hashtable args = TweenEngine.ArgsFromPairs("path", points, "duration", 1f);
            if (startAtCurrent != null)
                args["startatcurrent"] = startAtCurrent;
            TweenEngine.TravelGoal(mover, args);
            TweenPlayer.Run(1);
            Assert.AreEqual(firstX, mover.transform.position.x, 1e-5f, "the first frame");
            TweenPlayer.Run(60);
            Assert.AreEqual(8f, mover.transform.position.x, 1e-5f, "the end");
        }

        [Test]
        public void AFacingPathTravelLooksAhead()
        {
            var points = new[] { new Vector3(0f, 0f, 0f), new Vector3(0f, 0f, 10f) };
            GameObject mover = Make("Mover");
            TweenEngine.TravelGoal(mover, TweenEngine.ArgsFromPairs("path", points, "duration", 1f, "facetravel", true,
                                                                    "facetime", 0f));
            mover.transform.eulerAngles = new Vector3(0f, 90f, 0f);
            TweenPlayer.Run(20);
            TweenPlayer.Near(new Vector3(0f, 0f, 1f), mover.transform.forward, 1e-3f, "facing along the path");
        }

        [Test]
        public void APathOfTransformsTakesTheirPositionsAtSetUp()
        {
            GameObject a = Make("A", new Vector3(0f, 0f, 0f)), b = Make("B", new Vector3(0f, 6f, 0f));
            GameObject mover = Make("Mover");
            TweenEngine.TravelGoal(mover, TweenEngine.ArgsFromPairs("path", new[] { a.transform, b.transform },
                                                                    "duration", 0.3f));
            TweenPlayer.Run(2);
            b.transform.position = new Vector3(50f, 0f, 0f);
            TweenPlayer.Run(20);
            TweenPlayer.Near(new Vector3(0f, 6f, 0f), mover.transform.position, 1e-5f, "the snapshot's end");
        }

        public static readonly object[] ShortPaths = { new Vector3[0], new[] { new Vector3(1f, 1f, 1f) }, null };

        [TestCaseSource(nameof(ShortPaths))]
        public void APathOfFewerThanTwoPointsLogsAndFinishes(Vector3[] points)
        {
            GameObject mover = Make("Mover");
            TweenEngine.TravelGoal(mover, TweenEngine.ArgsFromPairs("path", points, "duration", 1f));
            TweenPlayer.Run(2);
            Assert.AreEqual(1, TweenPlayer.Logged("a path needs at least two points").Length);
            Assert.AreEqual(Vector3.zero, mover.transform.position);
            Assert.AreEqual(0, TweenEngine.CountTweensOn(mover));
            Assert.AreEqual(0, TweenEngine.CountAllTweens());
        }
    }
}
