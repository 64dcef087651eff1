using System;
using System.Collections.Generic;
using System.Linq;
using NUnit.Framework;
using VarurIzorov;
using VarurIzorov.SocialPlatforms;
using VarurIzorov.SocialPlatforms.GameCenter;
using VarurIzorov.SocialPlatforms.Impl;

namespace Ziruz.Testing.Social
{
    // The in-memory backend and the facade that reaches whichever backend is active.
    [TestFixture]
    public class LocalSocialBackendTests
    {
        LocalSocialBackend backend;

        [SetUp]
        public void SignOut()
        {
            backend = new LocalSocialBackend();
            ((LocalPlayer)backend.localPlayer).SetAuthenticated(false);
            SocialApi.Active = backend;
        }

        [TearDown]
        public void BackToGameCenter() { SocialApi.Active = null; }

        static IScore[] Load(string category)
        {
            IScore[] found = null;
            SocialApi.LoadScores(category, scores => found = scores);
            return found;
        }

        [Test]
        public void SignedOutRequestsAreNotAnswered()
        {
            bool called = false;
            SocialApi.LoadAchievements(a => called = true);
            SocialApi.ReportScore(1, "sample-leaderboard", ok => called = true);
            SocialApi.localPlayer.LoadFriends(ok => called = true);
            Assert.IsFalse(called);
            Assert.IsFalse(backend.IsLoading(new Leaderboard()));
        }

        [Test]
        public void ScoresAreRankedHighestFirstInTheirStoredOrder()
        {
            SocialApi.localPlayer.Authenticate(null);
            IScore[] scores = Load("sample-leaderboard");
            CollectionAssert.AreEqual(new long[] { 300, 255, 55, 10 }, scores.Select(s => s.value).ToArray());
            CollectionAssert.AreEqual(new[] { 1, 2, 3, 4 }, scores.Select(s => s.rank).ToArray());
            bool reported = false;
            SocialApi.ReportScore(400, "sample-leaderboard", ok => reported = ok);
            Assert.IsTrue(reported);
            scores = Load("sample-leaderboard");
            CollectionAssert.AreEqual(new long[] { 300, 255, 55, 10, 400 }, scores.Select(s => s.value).ToArray());
            CollectionAssert.AreEqual(new[] { 2, 3, 4, 5, 1 }, scores.Select(s => s.rank).ToArray());

            ILeaderboard board = SocialApi.CreateLeaderboard();
            board.category = "sample-leaderboard";
            bool loaded = false;
            board.LoadScores(ok => loaded = ok);
            Assert.IsTrue(loaded);
            Assert.AreEqual("High Scores", board.title);
            Assert.AreEqual(5u, board.maxRange);
            Assert.AreEqual(400, board.localPlayerScore.value, "the local player's own score");
            Assert.IsFalse(board.loading);
            Assert.AreEqual(0, Load("no-such-board").Length);
        }

        [Test]
        public void SigningInAgainDoublesNothing()
        {
            SocialApi.localPlayer.Authenticate(null);
            SocialApi.localPlayer.Authenticate(null);
            SocialApi.localPlayer.LoadFriends(null);
            Assert.AreEqual(3, SocialApi.localPlayer.friends.Length);
            IUserProfile[] users = null;
            SocialApi.LoadUsers(new[] { "1001", "1004" }, found => users = found);
            CollectionAssert.AreEqual(new[] { "Fred", "Sam" }, users.Select(u => u.userName).ToArray());
            Assert.Throws<NullReferenceException>(() => SocialApi.LoadUsers(new[] { "1001" }, null));
            Assert.AreEqual(4, Load("sample-leaderboard").Length);
        }

        [Test]
        public void AnAchievementKeepsOneRecordAndOnlyMovesForward()
        {
            SocialApi.localPlayer.Authenticate(null);
            var answers = new List<bool>();
            SocialApi.ReportProgress("Achievement01", 100.0, answers.Add);
            SocialApi.ReportProgress("Achievement01", 50.0, answers.Add);
            SocialApi.ReportProgress("Achievement02", 40.0, answers.Add);
            SocialApi.ReportProgress("Achievement02", 60.0, answers.Add);
            SocialApi.ReportProgress("NoSuchAchievement", 10.0, answers.Add);
            CollectionAssert.AreEqual(new[] { true, false, true, true, false }, answers);
            IAchievement[] achievements = null;
            SocialApi.LoadAchievements(found => achievements = found);
            Assert.AreEqual(2, achievements.Length);
            Assert.AreEqual(100.0, achievements[0].percentComplete);
            Assert.IsTrue(achievements[0].completed);
            Assert.AreEqual(60.0, achievements[1].percentComplete);
            Assert.IsFalse(achievements[1].completed);
            IAchievementDescription[] descriptions = null;
            SocialApi.LoadAchievementDescriptions(found => descriptions = found);
            CollectionAssert.AreEqual(new[] { 10, 20, 15 }, descriptions.Select(d => d.points).ToArray());
        }

        [Test]
        public void ThePlayersPictureIsAChecker()
        {
            SocialApi.localPlayer.Authenticate(null);
            Texture2D image = SocialApi.localPlayer.image;
            Assert.AreEqual(32, image.width);
            foreach (var xy in new[] { new[] { 0, 5 }, new[] { 5, 0 }, new[] { 2, 5 }, new[] { 3, 5 },
                                       new[] { 31, 31 } })
            {
                float expected = (xy[0] & xy[1]) > 0 ? 1.0f : 0.5f;
                Assert.AreEqual(expected, image.GetPixel(xy[0], xy[1]).r, 0.01f, "pixel " + xy[0] + ", " + xy[1]);
            }
        }

        [Test]
        public void TheFacadeFollowsTheActiveBackend()
        {
            Assert.AreSame(backend, SocialApi.Active);
            SocialApi.Active = null;
            ISocialBackend made = SocialApi.Active;
            Assert.IsInstanceOf<GameCenterPlatform>(made);
            Assert.AreSame(made, SocialApi.Active, "made once");
            var range = new VarurIzorov.SocialPlatforms.Range(1, 10);
            Assert.AreEqual(1, range.from);
            Assert.AreEqual(10, range.count);
            var board = new Leaderboard();
            Assert.AreEqual(2, (int)board.timeScope);
            Assert.AreEqual(-1, board.localPlayerScore.rank);
            Assert.AreEqual(0, board.localPlayerScore.value);
        }
    }
}
