using System;
using System.Collections.Generic;
using System.IO;
using System.Threading;
using NUnit.Framework;
using VarurIzorov;
using VarurIzorov.SocialPlatforms;
using VarurIzorov.SocialPlatforms.GameCenter;
using VarurIzorov.SocialPlatforms.Impl;

namespace Ziruz.Testing.Social
{
    // Profiles carry pictures, so the tests run inside a player: the textures' headless one.
    [SetUpFixture]
    public class SocialPlayer
    {
        [SetUp]
        public void StartThePlayer()
        {
            string application = Path.Combine(Path.GetDirectoryName(typeof(SocialPlayer).Assembly.Location),
                                              "../../managed-api/tests/Graphics/player");
            Assert.IsTrue(PlayerProbe.Start(application), "the player starts on the packed data");
        }

        [TearDown]
        public void StopThePlayer() { Assert.IsTrue(PlayerProbe.Shutdown()); }
    }

    // Game Center as scripts use it, over the local service in files of the test's own, started
    // again between steps as a new process of the player would; the player loop's pump is run by hand.
    // The folder is the home folder too, where the service looks for the desktop's face picture.
    [TestFixture]
    public class GameCenterTests
    {
        string folder;
        string store;
        string descriptions;
        string home;
        readonly List<string> answers = new List<string>();

        [SetUp]
        public void StartSignedOut()
        {
            folder = Path.Combine(Path.GetTempPath(), "ziruz-game-center-" + Guid.NewGuid().ToString("N"));
            Directory.CreateDirectory(folder);
            home = Environment.GetEnvironmentVariable("HOME");
            Environment.SetEnvironmentVariable("HOME", folder);
            store = Path.Combine(folder, "Library/GameCenter");
            descriptions = Path.Combine(folder, "GameCenter.json");
            File.WriteAllText(
                descriptions,
                "{\"achievements\": [{\"identifier\": \"a\", \"title\": \"First\", \"maximumPoints\": 10}," +
                    "{\"identifier\": \"b\", \"title\": \"Second\", \"hidden\": true}]," +
                    "\"leaderboards\": [{\"category\": \"stage1\", \"title\": \"Stage One\"}]}");
            Restart();
            answers.Clear();
        }

        [TearDown]
        public void RemoveTheFiles()
        {
            Environment.SetEnvironmentVariable("HOME", home);
            Directory.Delete(folder, true);
        }

        void Restart()
        {
            GameCenterProbe.Restart(store, descriptions);
            SocialApi.Active = new GameCenterPlatform();
        }

        Action<bool> Note(string name) { return ok => answers.Add(name + " " + ok); }

        void SignIn()
        {
            SocialApi.localPlayer.Authenticate(Note("signed in"));
            Assert.IsTrue(GameCenterProbe.PumpFrames(1));
            CollectionAssert.AreEqual(new[] { "signed in True" }, answers);
            answers.Clear();
        }

        [Test]
        public void SignedOutRequestsAnswerAtOnce()
        {
            var platform = new GameCenterPlatform();
            // The record outlives the service between tests, as it would not between processes.
            ((LocalPlayer)platform.localPlayer).SetAuthenticated(false);
            platform.ReportScore(5, "stage1", Note("score"));
            platform.LoadFriends(platform.localPlayer, Note("friends"));
            platform.LoadScores(platform.CreateLeaderboard(), Note("board"));
            CollectionAssert.AreEqual(new[] { "score False", "friends False", "board False" }, answers);
            Assert.IsFalse(platform.IsLoading(platform.CreateLeaderboard()));
        }

        [Test]
        public void SigningInTellsWhoTheLocalPlayerIs()
        {
            SignIn();
            ILocalPlayer player = SocialApi.localPlayer;
            Assert.IsTrue(player.authenticated);
            StringAssert.StartsWith("G:", player.userID);
            Assert.IsFalse(string.IsNullOrEmpty(player.userName));
            Assert.IsFalse(player.underage);
            Assert.AreEqual(76, player.image.width);
            player.Authenticate(Note("again"));
            CollectionAssert.AreEqual(new[] { "again True" }, answers, "already signed in: at once");
        }

        [Test]
        public void ScoresAndAchievementsSurviveARestart()
        {
            SignIn();
            SocialApi.ReportScore(80, "stage1", Note("first score"));
            SocialApi.ReportScore(300, "stage1", Note("second score"));
            SocialApi.ReportProgress("a", 80, Note("progress 80"));
            Assert.IsTrue(GameCenterProbe.PumpFrames(3));
            CollectionAssert.AreEqual(new[] { "first score True", "second score True", "progress 80 True" }, answers,
                                      "each request answered once, in order");
            answers.Clear();
            SocialApi.ReportProgress("a", 50, Note("progress 50"));
            Assert.IsTrue(GameCenterProbe.PumpFrames(1));
            CollectionAssert.AreEqual(new[] { "progress 50 False" }, answers, "50 after 80: nothing sent");
            answers.Clear();

            Restart();
            SignIn();
            IAchievement[] achievements = null;
            IScore[] scores = null;
            var loaded = new CountdownEvent(2);
            SocialApi.LoadAchievements(found =>
                                       {
                                           achievements = found;
                                           loaded.Signal();
                                       });
            SocialApi.LoadScores("stage1", found =>
                                           {
                                               scores = found;
                                               loaded.Signal();
                                           });
            Assert.IsTrue(loaded.Wait(10000), "the service answers these on its own thread");
            Assert.AreEqual(1, achievements.Length);
            Assert.AreEqual("a", achievements[0].identifier);
            Assert.AreEqual(80.0, achievements[0].percentComplete, "the 50 never reached the store");
            Assert.IsFalse(achievements[0].completed);
            Assert.Greater(achievements[0].lastReportedDate, new DateTime(2020, 1, 1));
            Assert.AreEqual(1, scores.Length);
            Assert.AreEqual(300, scores[0].value);
            Assert.AreEqual("300", scores[0].formattedValue);
            Assert.AreEqual(1, scores[0].rank);
            Assert.AreEqual(SocialApi.localPlayer.userID, scores[0].playerID);
        }

        [Test]
        public void LeaderboardsFillAndLeaveWhenAnswered()
        {
            SignIn();
            SocialApi.ReportScore(120, "stage1", Note("score"));
            Assert.IsTrue(GameCenterProbe.PumpFrames(1));
            var platform = (GameCenterPlatform)SocialApi.Active;
            ILeaderboard board = SocialApi.CreateLeaderboard();
            board.category = "stage1";
            ILeaderboard other = SocialApi.CreateLeaderboard();
            other.category = "stage2";
            board.LoadScores(Note("board"));
            other.LoadScores(Note("other"));
            Assert.IsTrue(GameCenterProbe.PumpFrames(2));
            CollectionAssert.AreEqual(new[] { "score True", "board True", "other True" }, answers);
            Assert.AreEqual(1, board.scores.Length);
            Assert.AreEqual(120, board.scores[0].value);
            Assert.AreEqual(120, board.localPlayerScore.value);
            Assert.AreEqual(1u, board.maxRange);
            Assert.AreEqual("Stage One", board.title);
            Assert.AreEqual(0, other.scores.Length);
            Assert.AreEqual(0u, other.maxRange);
            Assert.IsFalse(board.loading);
            Assert.IsFalse(platform.IsLoading(board));

            ((Leaderboard)board).SetPlayerFilter(new[] { "G:someone-else" });
            board.LoadScores(Note("filtered"));
            Assert.IsTrue(GameCenterProbe.PumpFrames(1));
            Assert.AreEqual(0, board.scores.Length, "only the players asked for");
        }

        [Test]
        public void DescriptionsAndUsersArriveWhole()
        {
            SignIn();
            IAchievementDescription[] found = null;
            SocialApi.LoadAchievementDescriptions(d => found = d);
            IUserProfile[] users = null;
            SocialApi.LoadUsers(new[] { SocialApi.localPlayer.userID, "G:nobody" }, u => users = u);
            Assert.IsTrue(GameCenterProbe.PumpFrames(3), "the descriptions, the user's image, the users");
            Assert.AreEqual(2, found.Length);
            Assert.AreEqual("First", found[0].title);
            Assert.AreEqual(10, found[0].points);
            Assert.IsTrue(found[1].hidden);
            Assert.AreEqual(1, users.Length);
            Assert.AreEqual(SocialApi.localPlayer.userName, users[0].userName);
            SocialApi.localPlayer.LoadFriends(Note("friends"));
            Assert.IsTrue(GameCenterProbe.PumpFrames(1));
            CollectionAssert.AreEqual(new[] { "friends True" }, answers);
            Assert.AreEqual(0, SocialApi.localPlayer.friends.Length);
        }

        // A 3 x 2 picture of six colours, as a PNG file.
        static readonly Color32[] kFace = { new Color32(255, 0, 0, 255),    new Color32(0, 255, 0, 255),
                                            new Color32(0, 0, 255, 255),    new Color32(10, 20, 30, 255),
                                            new Color32(200, 100, 50, 128), new Color32(255, 255, 255, 0) };

        byte[] FacePng()
        {
            var face = new Texture2D(3, 2, TextureFormat.ARGB32, false);
            face.SetPixels32(kFace);
            face.Apply();
            byte[] png = face.EncodeToPNG();
            VarurIzorov.Object.DestroyImmediate(face);
            return png;
        }

        static void AssertIsTheFace(Texture2D image, string what)
        {
            Assert.AreEqual(3, image.width, what);
            Assert.AreEqual(2, image.height, what);
            Assert.AreEqual(TextureFormat.ARGB32, image.format, what);
            Assert.AreEqual(1, image.mipmapCount, what + ": no mip maps");
            Color32[] texels = image.GetPixels32(0);
            for (int i = 0; i < kFace.Length; ++i)
                Assert.AreEqual(kFace[i], texels[i], what + ": texel " + i);
        }

        [Test]
        public void TheLocalPlayersPhotoIsTheDesktopsFacePicture()
        {
            File.WriteAllBytes(Path.Combine(folder, ".face"), FacePng());
            Restart();
            SignIn();
            AssertIsTheFace(SocialApi.localPlayer.image, "the signed-in player");
            Assert.AreSame(SocialApi.localPlayer.image, ((LocalPlayer)SocialApi.localPlayer).image);

            IUserProfile[] users = null;
            SocialApi.LoadUsers(new[] { SocialApi.localPlayer.userID }, u => users = u);
            Assert.IsTrue(GameCenterProbe.PumpFrames(2), "the user's image, then the users");
            Assert.AreEqual(1, users.Length);
            AssertIsTheFace(users[0].image, "the player as a loaded user");
        }

        // No picture, or a damaged one: the image is the 76 x 76 placeholder, and the player signs in.
        [TestCase(null, TestName = "NoFacePictureGivesThePlaceholder")]
        [TestCase("damaged", TestName = "ADamagedFacePictureGivesThePlaceholder")]
        [TestCase("cut", TestName = "ACutFacePictureGivesThePlaceholder")]
        public void WithoutAGoodFacePictureThePhotoIsAPlaceholder(string damage)
        {
            if (damage != null)
            {
                byte[] png = FacePng();
                // Past the signature and header: the header still reads, the pixels do not.
                if (damage == "damaged")
                    for (int i = 33; i < png.Length; ++i)
                        png[i] ^= 0x5a;
                else
                    Array.Resize(ref png, 40);
                File.WriteAllBytes(Path.Combine(folder, ".face"), png);
            }
            Restart();
            SignIn();
            Texture2D image = SocialApi.localPlayer.image;
            Assert.IsNotNull(image);
            Assert.AreEqual(76, image.width);
            Assert.AreEqual(76, image.height);
            Assert.AreEqual(TextureFormat.ARGB32, image.format);
            Assert.AreEqual(1, image.mipmapCount);
            IUserProfile[] users = null;
            SocialApi.LoadUsers(new[] { SocialApi.localPlayer.userID }, u => users = u);
            Assert.IsTrue(GameCenterProbe.PumpFrames(2));
            Assert.AreEqual(76, users[0].image.width, "the loaded user's image too");
        }

        [Test]
        public void ACallbackThatThrowsIsLoggedAndTheNextOneStillAnswered()
        {
            SignIn();
            SocialApi.ReportScore(1, "stage1",
                                  ok =>
                                  { throw new InvalidOperationException("a script's fault"); });
            SocialApi.ReportScore(2, "stage1", Note("after"));
            Assert.IsTrue(GameCenterProbe.PumpFrames(2));
            CollectionAssert.AreEqual(new[] { "after True" }, answers);
        }

        [Test]
        public void RecordsConvertTheirDatesUnsigned()
        {
            var achievement = new GcAchievementData { m_Identifier = "x", m_Completed = 2, m_LastReportedDate = 86400 };
            Assert.AreEqual(new DateTime(1970, 1, 2), achievement.ToAchievement().lastReportedDate);
            Assert.IsTrue(achievement.ToAchievement().completed);
            var late = new GcScoreData { m_Date = unchecked((int)3000000000u), m_Value = long.MaxValue };
            Assert.AreEqual(new DateTime(1970, 1, 1).AddSeconds(3000000000.0), late.ToScore().date, "past 2038");
            Assert.AreEqual(long.MaxValue, late.ToScore().value);
            Assert.IsFalse(new GcUserProfileData { isFriend = 2 }.ToUserProfile().isFriend, "only 1 is a friend");
        }
    }
}
