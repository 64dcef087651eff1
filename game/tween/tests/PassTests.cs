using System.Collections;
using NUnit.Framework;
using VarurIzorov;
using Ziruz.Testing;

namespace Morvask.Tween.Tests
{
    // The pass cycle and the clock, in the player at 50 frames a second: the first frame of a pass
    // applies its start, every frame the progress reached by the end of the one before.
    [TestFixture]
    public class PassTests : TweenFixture
    {
        static readonly Vector3 kEnd = new Vector3(10f, -4f, 2f);

        [TestCase(CurveKind.QuadIn, 1f)]
        [TestCase(CurveKind.BackOut, 0.7f)]
        [TestCase(CurveKind.ElasticInOut, 0.5f)]
        [TestCase(CurveKind.ExpoOut, 0.3f)]
        public void FramesFollowTheCurveAndThePassEndsOnTheEnd(CurveKind curve, float duration)
        {
            GameObject mover = Make("Mover");
            TweenEngine.TravelGoal(mover, TweenEngine.ArgsFromPairs("position", kEnd, "duration", duration, "curve",
                                                                    curve.ToString()));
            TweenEngine.CurveFunction fn = TweenEngine.CurveFor(curve);
            float elapsed = 0f;
            int frames = 0;
            while (TweenEngine.CountTweensOn(mover) > 0 && elapsed < duration)
            {
                TweenPlayer.Run(1);
                var expected = new Vector3(fn(0f, kEnd.x, elapsed / duration), fn(0f, kEnd.y, elapsed / duration),
                                           fn(0f, kEnd.z, elapsed / duration));
                TweenPlayer.Near(expected, mover.transform.position, 1e-5f, "frame " + ++frames);
                elapsed += TweenPlayer.kFrame;
            }
            TweenPlayer.Run(1);
            Assert.AreEqual(kEnd, mover.transform.position, "the last frame writes the end itself");
            Assert.AreEqual(kEnd.x, mover.transform.position.x);
            Assert.AreEqual(0, TweenEngine.CountTweensOn(mover));
            Assert.AreEqual(0, TweenEngine.CountAllTweens());
        }

        [Test]
        public void BackAndForthReturnsExactlyToTheStart()
        {
            var start = new Vector3(1.3f, 2.7f, -0.1f);
            GameObject mover = Make("Mover", start);
            Recorder recorder = RecorderOn(mover);
            TweenEngine.TravelGoal(mover, TweenEngine.ArgsFromPairs("position", kEnd, "duration", 0.3f, "curve",
                                                                    "SineInOut", "repeat", "backandforth", "onbegin",
                                                                    "Began", "ondone", "Done"));
            TweenPlayer.Run(40);
            int first = recorder.calls.IndexOf("Done"), second = recorder.calls.IndexOf("Done", first + 1);
            Assert.That(second, Is.GreaterThan(first), "two passes done");
            Assert.AreEqual(kEnd, recorder.positions[first], "pass 1 ends on the end");
            Assert.AreEqual(start.x, recorder.positions[second].x, "pass 2 ends on the start itself");
            Assert.AreEqual(start.y, recorder.positions[second].y);
            Assert.AreEqual(start.z, recorder.positions[second].z);
            Assert.AreEqual(recorder.Count("Done") + 1, recorder.Count("Began"), "one begin per pass");
            Assert.AreEqual(1, TweenEngine.CountTweensOn(mover), "it goes on");
        }

        [Test]
        public void RestartJumpsBackInTheFrameItCompletes()
        {
            GameObject mover = Make("Mover");
            Recorder recorder = RecorderOn(mover);
            TweenEngine.TravelGoal(mover,
                                   TweenEngine.ArgsFromPairs("position", kEnd, "duration", 0.2f, "repeat",
                                                             RepeatMode.Restart, "delay", 0.1f, "ondone", "Done"));
            TweenPlayer.RunUntil(() => recorder.Count("Done") == 1, 20, "the first pass done");
            Assert.AreEqual(Vector3.zero, mover.transform.position, "back on the start");
            TweenPlayer.Run(4);
            Assert.AreEqual(Vector3.zero, mover.transform.position, "still waiting its delay");
            TweenPlayer.Run(4);
            Assert.Greater(mover.transform.position.x, 0f, "moving again");
        }

        [Test]
        public void ADelayHoldsTheFirstPass()
        {
            GameObject mover = Make("Mover");
            Recorder recorder = RecorderOn(mover);
            int launched = Time.frameCount;
            TweenEngine.TravelGoal(mover,
                                   TweenEngine.ArgsFromPairs("position", kEnd, "delay", 0.5f, "onbegin", "Began"));
            TweenPlayer.Run(24);
            Assert.AreEqual(0, recorder.Count("Began"));
            Assert.AreEqual(Vector3.zero, mover.transform.position);
            TweenPlayer.Run(3);
            Assert.AreEqual(1, recorder.Count("Began"));
            Assert.AreEqual(25, recorder.frames[0] - launched, 1, "begun after 0.5 s");
        }

        [Test]
        public void APauseDuringTheDelayKeepsWhatIsLeftOfIt()
        {
            GameObject mover = Make("Mover");
            Recorder recorder = RecorderOn(mover);
            TweenEngine.TravelGoal(mover, TweenEngine.ArgsFromPairs("position", kEnd, "delay", 2f, "onbegin", "Began"));
            TweenPlayer.Run(25);
            TweenEngine.PauseTweensOn(mover);
            TweenPlayer.Run(100);
            Assert.AreEqual(0, recorder.Count("Began"), "nothing begins while paused");
            int resumed = Time.frameCount;
            TweenEngine.ResumeTweensOn(mover);
            TweenPlayer.Run(80);
            Assert.AreEqual(1, recorder.Count("Began"));
            Assert.AreEqual(75, recorder.frames[0] - resumed, 2, "1.5 s more");
        }

        [Test]
        public void PausingTwiceTakesTheWaitedTimeOffOnce()
        {
            GameObject mover = Make("Mover");
            Recorder recorder = RecorderOn(mover);
            TweenEngine.TravelGoal(mover, TweenEngine.ArgsFromPairs("position", kEnd, "delay", 2f, "onbegin", "Began"));
            TweenPlayer.Run(25);
            TweenEngine.PauseTweensOn(mover);
            TweenEngine.PauseAllTweens();
            int resumed = Time.frameCount;
            TweenEngine.ResumeAllTweens();
            TweenPlayer.Run(80);
            Assert.AreEqual(75, recorder.frames[0] - resumed, 2);
        }

        [Test]
        public void APausedRunResumesWhereItStood()
        {
            GameObject mover = Make("Mover");
            TweenEngine.TravelGoal(mover, kEnd, 1f);
            TweenPlayer.Run(20);
            TweenEngine.PauseTweensOn(mover);
            Vector3 held = mover.transform.position;
            TweenPlayer.Run(30);
            Assert.AreEqual(held, mover.transform.position);
            TweenEngine.ResumeTweensOn(mover);
            TweenPlayer.Run(1);
            TweenPlayer.Near(held, mover.transform.position, kEnd.magnitude * 0.021f, "one frame on");
        }

        [Test]
        public void RealTimeCountsThePause()
        {
            GameObject mover = Make("Mover");
            TweenEngine.TravelGoal(mover, TweenEngine.ArgsFromPairs("position", new Vector3(10f, 0f, 0f), "duration",
                                                                    4f, "realtime", true));
            TweenPlayer.Run(26);
            TweenEngine.PauseTweensOn(mover);
            TweenPlayer.Run(50);
            TweenEngine.ResumeTweensOn(mover);
            TweenPlayer.Run(2);
            // The step after the pause adds the 51 frames since the step before it.
            Assert.AreEqual(10f * (26 + 51) * TweenPlayer.kFrame / 4f, mover.transform.position.x, 0.01f);
        }

        [Test]
        public void ATimeScaleOfZeroHolds()
        {
            GameObject mover = Make("Mover");
            TweenEngine.TravelGoal(mover, kEnd, 1f);
            TweenPlayer.Run(10);
            Time.timeScale = 0f;
            TweenPlayer.Run(1);
            Vector3 held = mover.transform.position;
            TweenPlayer.Run(30);
            Assert.AreEqual(held, mover.transform.position);
            Time.timeScale = 1f;
            TweenPlayer.Run(60);
            Assert.AreEqual(kEnd, mover.transform.position);
        }

        [Test]
        public void AZeroDurationEndsOnTheFrameAfterItsFirstStep()
        {
            GameObject mover = Make("Mover");
            TweenEngine.TravelGoal(mover, kEnd, 0f);
            TweenPlayer.Run(1);
            Assert.AreEqual(Vector3.zero, mover.transform.position, "the first step applies the start");
            TweenPlayer.Run(1);
            Assert.AreEqual(kEnd, mover.transform.position);
        }

        [Test]
        public void TheCompletionCallbackComesAfterTheRecordLeft()
        {
            GameObject mover = Make("Mover");
            Recorder recorder = RecorderOn(mover);
            TweenEngine.TravelGoal(mover, TweenEngine.ArgsFromPairs("position", kEnd, "duration", 0.1f, "onbegin",
                                                                    "Began", "ondone", "Done"));
            TweenPlayer.Run(10);
            Assert.AreEqual(new[] { "Began", "Done" }, recorder.calls);
            Assert.AreEqual(1, recorder.registered[0]);
            Assert.AreEqual(0, recorder.registered[1]);
        }

        [Test]
        public void LaterPassesKeepTheFirstPassValues()
        {
            GameObject mover = Make("Mover");
            Recorder recorder = RecorderOn(mover);
            TweenEngine.TravelGoal(mover, TweenEngine.ArgsFromPairs("position", kEnd, "duration", 0.1f, "repeat",
                                                                    "backandforth", "ondone", "Done"));
            TweenPlayer.RunUntil(() => recorder.Count("Done") == 1, 10, "the first pass done");
            mover.transform.position = new Vector3(50f, 50f, 50f);
            TweenPlayer.RunUntil(() => recorder.Count("Done") == 2, 10, "the second pass done");
            Assert.AreEqual(Vector3.zero, recorder.positions[1], "back to the first pass's start");
        }
    }
}
