using System;
using System.Collections.Generic;
using System.Linq;
using NUnit.Framework;
using qirn.Game;
using VarurIzorov;
using Ziruz.Testing;
using Object = VarurIzorov.Object;

namespace Morvask.Tests
{
    // The battle-status panel in the running player, drawing on a recording view; actor 3 is the
    // local player on the first team, 4 a first-team mate, 8 and 9 on the second team.
    [TestFixture]
    public class BattleStatusTests : IBattleStatusView
    {
        readonly List<string> calls = new List<string>();
        string feedLabel;
        string timer;
        SceneRecorder scene;
        BattleStatusController panel;

        [SetUp]
        public void MakePanel()
        {
            scene = SceneRecorder.Install();
            scene.Local = 3;
            foreach (uint id in new uint[] { 3, 4, 8, 9 })
                scene.Add(id, new SceneRecorder.Actor());
            panel = new GameObject("BattleStatus").AddComponent<BattleStatusController>();
            panel.View = this;
            calls.Clear();
        }

        [TearDown]
        public void RemovePanel()
        {
            Object.DestroyImmediate(panel.gameObject);
            SceneRecorder.Uninstall();
        }

        static BattleMemberScore Member(uint id, uint points = 0, uint streak = 0, uint revenge = 0)
        {
            return new BattleMemberScore { ActorId = id, Points = points, Streak = streak, RevengeId = revenge };
        }

        static BattleStatus Status(float seconds, uint first, uint second)
        {
            var status =
                new BattleStatus { TimeLeft = seconds, StatusNumber = 6, FirstTeam = new BattleTeam { Score = first },
                                   SecondTeam = new BattleTeam { Score = second } };
            status.FirstTeam.Members.AddRange(new[] { Member(3), Member(4) });
            status.SecondTeam.Members.AddRange(new[] { Member(8), Member(9) });
            return status;
        }

        [Test]
        public void TheStatusInstallsThePanelAndShowsTheScores()
        {
            Assert.AreSame(panel, NetScene.Battle);
            Assert.IsTrue(panel.IsFinished, "finished before the first status");
            panel.SetStatus(Status(60, 3, 5));
            Assert.IsFalse(panel.IsFinished);
            CollectionAssert.Contains(calls, "labels 3 5 6");
            CollectionAssert.Contains(calls, "banner 0");
            Assert.AreEqual(1, panel.GetOutcome(), "the local first team trails");
            panel.FirstTeamScore = 5;
            Assert.AreEqual(2, panel.GetOutcome());
        }

        [Test]
        public void TheCountdownFollowsTheWallClock()
        {
            panel.SetStatus(Status(90.5f, 0, 0));
            PlayerProbe.RunFrames(55, 0.02f);
            Assert.AreEqual("01:30", timer);
            NetClock.Advance(TimeSpan.FromSeconds(1));
            PlayerProbe.RunFrames(50, 0.02f);
            Assert.AreEqual("01:29", timer);
            timer = null;
            panel.SetTimeLeft(0);
            PlayerProbe.RunFrames(60, 0.02f);
            Assert.IsNull(timer, "no time is written for a finished clock");
            Assert.AreEqual("show timer", calls.Last());
        }

        [Test]
        public void TheFeedKeepsThreeLinesAndEmptiesItself()
        {
            foreach (string line in new[] { "a", "b", "c", "d" })
                panel.AddFeedLine(line);
            CollectionAssert.AreEqual(new[] { "b", "c", "d" }, panel.Feed);
            PlayerProbe.RunFrames(51, 0.1f);
            CollectionAssert.AreEqual(new[] { "c", "d" }, panel.Feed);
            PlayerProbe.RunFrames(102, 0.1f);
            CollectionAssert.IsEmpty(panel.Feed);
            Assert.AreEqual("", feedLabel);
        }

        [Test]
        public void AKillUpdatesBothTeamsAndTellsTheStreakAndTheRevenge()
        {
            BattleStatus status = Status(60, 0, 0);
            panel.SetStatus(status);
            var score = new BattleScoreNotify {
                TimeLeft = 50,
                FirstTeamScore = 1,
                SecondTeamScore = 0,
                KillerInFirstTeam = true,
                Killer = Member(3, 30, 3, 8),
                Victim = Member(8, 0),
            };
            score.Assists.Add(Member(4, 5));
            panel.ApplyScore(score);
            Assert.AreEqual(1u, panel.FirstTeamScore);
            Assert.AreEqual(50f, panel.TimeLeft);
            CollectionAssert.Contains(calls, "gain 8 30", "the local killer sees its points over the victim");
            Assert.AreEqual(30u, panel.FindMember(3, true).Points);
            Assert.AreEqual(5u, panel.FindMember(4, true).Points);
            string kill = panel.Feed.Single();
            StringAssert.Contains("battle_revenge", kill);
            StringAssert.Contains("+20", kill, "the bonus of a streak of 3");
            CollectionAssert.AreEqual(new uint[] { 9, 8 }, status.SecondTeam.Members.Select(m => m.ActorId),
                                      "a replaced record moves to the end");
        }

        [Test]
        public void AScoreNamingAnUnknownKillerKeepsOnlyTheScores()
        {
            panel.SetStatus(Status(60, 0, 0));
            int lines = panel.Feed.Count;
            panel.ApplyScore(new BattleScoreNotify { TimeLeft = 40, FirstTeamScore = 2, SecondTeamScore = 1,
                                                     Killer = Member(77), Victim = Member(8) });
            Assert.AreEqual(2u, panel.FirstTeamScore);
            Assert.AreEqual(lines, panel.Feed.Count);
        }

        [Test]
        public void JoinsLeavesAndPickupsGoToTheFeed()
        {
            panel.AddPlayerLine(4, true);
            Assert.IsNotNull(panel.FindMember(4, true));
            panel.AddPlayerLine(4, false);
            Assert.IsNull(panel.FindMember(4, true));
            panel.AddPickupLine(4, ItemDataTable.GetItemData((TolvarItemDef.ItemType)900003));
            Assert.AreEqual(3, panel.Feed.Count);
            panel.AddPickupLine(4, new TolvarItemDef.ItemData { Type = (TolvarItemDef.ItemType)900901 });
            Assert.AreEqual(3, panel.Feed.Count, "no line for item 900901");
            StringAssert.Contains("[ #FF0000]mate", panel.Feed[0], "a colour-tag opener in a name is taken apart");
        }

        [Test]
        public void TheEndShowsTheOutcomeAndOpensTheResultScreenAfterFiveSeconds()
        {
            panel.SetStatus(Status(60, 4, 1));
            calls.Clear();
            panel.Finish(new BattleResult { EndKind = Kind134.Value1, Outcome = Kind135.Value0 });
            Assert.IsTrue(panel.IsFinished);
            CollectionAssert.IsSubsetOf(new[] { "end battle", "notice 2", "notice 0", "quest True" }, calls);
            Assert.IsFalse(calls.Contains("open True"));
            PlayerProbe.RunFrames(260, 0.02f);
            Assert.AreEqual("open True", calls.Last());
        }

        void Call(string text) { calls.Add(text); }

        public void SetLabels(string firstScore, string secondScore, string statusNumber, string feed)
        {
            feedLabel = feed;
            Call(string.Join(" ", "labels", firstScore, secondScore, statusNumber));
        }

        public void SetBannerOffset(float offset) { Call("banner " + offset); }
        public void ShowTimer() { Call("show timer"); }
        public void SetTimer(string text) { timer = text; }
        public void AddNotice(string text, int kind, float seconds) { Call("notice " + kind); }
        public void ShowGain(uint actorId, uint points) { Call("gain " + actorId + " " + points); }
        public void HideHudGroup(int group) { Call("hide " + group); }
        public void ShowResultScreen(bool show) { Call("result screen " + show); }
        public void OpenResultScreen(bool firstTeam, BattleResult result) { Call("open " + firstTeam); }
        public void EndBattleControl() { Call("end battle"); }
        public void AdvanceQuest(bool won) { Call("quest " + won); }
        public string ActorName(uint actorId) { return actorId == 4 ? "[#FF0000]mate" : "actor" + actorId; }
        public int ActorSide(uint actorId) { return actorId == 3 || actorId == 4 ? 2 : 3; }
    }
}
