using NUnit.Framework;
using VarurIzorov;
using Object = VarurIzorov.Object;

namespace Morvask.Screens.Battle.Tests
{
    [TestFixture]
    public class BattleHudControllerTests : BattleScreenFixture
    {
        public static readonly object[] Times = {
            new object[] { 65.4f, "1:05" }, new object[] { 9.5f, "0:10" },  new object[] { 9.4f, "0:09" },
            new object[] { 0f, "0:00" },    new object[] { 600f, "10:00" },
        };

        [TestCaseSource("Times")]
        public void TheLabelShowsMinutesAndTwoDigitSeconds(float seconds, string shown)
        {
            hud.timeLeft = seconds;
            hud.RefreshTimerText();
            Assert.AreEqual(shown, timerLabel.Text);
        }

        [Test]
        public void TheLabelBlinksByEighthsOfASecondOnlyBelowThirtySeconds()
        {
            var untouched = new Color(0f, 1f, 0f, 1f);
            var cases = new[] {
                new { left = 29.99f, colour = Color.red }, new { left = 29.9f, colour = Color.white },
                new { left = 0f, colour = Color.red },     new { left = 30f, colour = untouched },
                new { left = 45f, colour = untouched },
            };
            foreach (var c in cases)
            {
                timerLabel.Color = untouched;
                hud.timeLeft = c.left;
                hud.RefreshTimerText();
                Assert.AreEqual(c.colour, timerLabel.Color, "at " + c.left + " s");
            }
        }

        [Test]
        public void TheStageStartsTheCountdownFromItsSecondTimeAndItRunsInGameTime()
        {
            Assert.AreEqual(root, hud.uiRoot, "the HUD finds the UI root of the first UI camera");
            IStageHud seam = hud;
            seam.StartBattleTimer(120f, 60f);
            Run(1.0f);
            Assert.AreEqual(59f, hud.TimeLeft, 0.15f);
            Assert.AreEqual("0:59", timerLabel.Text);
            Assert.AreEqual(Color.white, timerLabel.Color, "white from the start above 30 s");
            Assert.IsFalse(seam.TimeIsUp);
            hud.MonsterCount = 20;
            Assert.AreEqual(3f, hud.GetBonusPerKill(), 1e-5f, "(120 - 60) / 20");
            hud.MonsterCount = 0;
            Assert.AreEqual(0f, hud.GetBonusPerKill(), "no bonus without a monster count");

            Time.timeScale = 0f;
            float stood = hud.TimeLeft;
            Run(0.5f);
            Assert.AreEqual(stood, hud.TimeLeft, "the countdown stands while the game is paused");
        }

        [Test]
        public void StopResumeAndAddedTimeContinueFromWhatWasLeft()
        {
            hud.StartTimer(120f, 5f);
            Run(0.5f);
            hud.StopTimer();
            float stopped = hud.TimeLeft;
            Run(0.5f);
            Assert.AreEqual(stopped, hud.TimeLeft, "stopped");
            Assert.IsTrue(hud.paused);
            hud.ResumeTimer();
            Assert.IsFalse(hud.paused, "every start clears the stop");
            Run(0.3f);
            Assert.Less(hud.TimeLeft, stopped);
            float before = hud.TimeLeft;
            hud.AddTime(30f);
            Assert.AreEqual(before + 30f, hud.TimeLeft, 0.01f);
            Run(0.3f);
            Assert.Greater(hud.TimeLeft, 30f, "one countdown runs on from the raised time");

            hud.RestartTimer(0.2f);
            Run(0.5f);
            Assert.IsTrue(hud.IsTimeUp());
            Assert.AreEqual("0:00", timerLabel.Text);
        }

        [Test]
        public void ABonusThatArrivesWhileTheTimerStandsIsAddedByTheNextArrival()
        {
            hud.StartTimer(120f, 50f);
            hud.LaunchTimeBonus(3f, Vector3.zero);
            hud.LaunchTimeBonus(4f, Vector3.zero);
            hud.StopTimer();
            float stopped = hud.TimeLeft;
            hud.OnTimeBonusArrived();
            Assert.AreEqual(stopped, hud.TimeLeft, "ignored while stopped");
            hud.ResumeTimer();
            hud.OnTimeBonusArrived();
            Assert.AreEqual(stopped + 3f, hud.TimeLeft, 0.01f, "the oldest bonus first");
            hud.OnTimeBonusArrived();
            Assert.AreEqual(stopped + 7f, hud.TimeLeft, 0.01f);
            Assert.AreEqual(new Vector3(2.5f, 2.5f, 2.5f), timerLabel.transform.localScale, "the punch starts large");
            Run(0.6f);
            Assert.AreEqual(Vector3.one, timerLabel.transform.localScale);
            Assert.AreEqual(0, hud.flightCount, "the punch's end restarts the staggering");
        }

        [Test]
        public void FlightsInARowAreStaggeredByFours()
        {
            float[] expected = { 0.6f, 0.75f, 0.9f, 1.05f, 0.6f };
            for (int i = 0; i < expected.Length; i++)
                Assert.AreEqual(expected[i], BattleHudController.FlightTime(i), 1e-5f, "flight " + i);
        }

        [Test]
        public void ContinuesCostTheSquareOfTheirCountInHundreds()
        {
            var prices =
                new[] { new { count = 0, price = 0 }, new { count = 1, price = 100 }, new { count = 3, price = 900 } };
            foreach (var p in prices)
            {
                hud.ContinueCount = p.count;
                Assert.AreEqual(p.price, hud.GetContinuePrice(), p.count + " continues");
            }
        }

        [Test]
        public void TheStageAttachesTheScenesHudOrAddsOne()
        {
            GameObject stageVariant = stage.scene.Make("101");
            Assert.AreSame(hud, BattleHudController.AttachTo(stageVariant), "the scene's HUD");
            Object.Destroy(hud);
            Run(0.02f);
            IStageHud added = BattleHudController.AttachTo(stageVariant);
            Assert.AreSame(stageVariant.GetComponent(typeof(BattleHudController)), added,
                           "one added to the stage's object");
            Assert.AreEqual(1, added.ClearedGroups, "woken with its counters");
        }

        [Test]
        public void TheFloorIsOneAboveTheBestFloorOfTheSave()
        {
            GameState.UpdateTowerRecords(7, 7100);
            var fresh = stage.scene.Add<BattleHudController>("Second HUD");
            Assert.AreEqual(8, fresh.floor);
            Assert.AreSame(fresh, BattleHudController.Instance, "the last awoken is the instance");
        }
    }
}
