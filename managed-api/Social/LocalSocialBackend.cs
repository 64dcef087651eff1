using System;
using System.Collections.Generic;
using VarurIzorov;
using VarurIzorov.SocialPlatforms.Impl;

namespace VarurIzorov.SocialPlatforms
{
    // A social backend without a service: sample players, achievement descriptions and a
    // leaderboard in memory, made when the local player signs in, and every request answered
    // inside the call.
    public class LocalSocialBackend : ISocialBackend
    {
        const string NotAuthenticated = "Not authenticated to the social platform";
        const string SampleCategory = "sample-leaderboard";

        static LocalPlayer s_LocalPlayer;
        static ScoreComparer s_Comparer;

        readonly List<UserProfile> m_Friends = new List<UserProfile>();
        readonly List<UserProfile> m_Users = new List<UserProfile>();
        readonly List<AchievementDescription> m_AchievementDescriptions = new List<AchievementDescription>();
        readonly List<Achievement> m_Achievements = new List<Achievement>();
        readonly List<Leaderboard> m_Leaderboards = new List<Leaderboard>();
        Texture2D m_DefaultTexture;

        sealed class ScoreComparer : IComparer<Score>
        {
            public int Compare(Score a, Score b) { return CompareByValueDescending(a, b); }
        }

        public ILocalPlayer localPlayer
        {
            get {
                if (s_LocalPlayer == null)
                    s_LocalPlayer = new LocalPlayer();
                return s_LocalPlayer;
            }
        }

        bool RequireLocalPlayer()
        {
            if (localPlayer.authenticated)
                return true;
            Debug.LogError(NotAuthenticated);
            return false;
        }

        public void LoadUsers(string[] playerIDs, Action<IUserProfile[]> callback)
        {
            if (!RequireLocalPlayer())
                return;
            var found = new List<UserProfile>();
            foreach (string id in playerIDs)
            {
                foreach (UserProfile user in m_Users)
                    if (user.userID == id)
                        found.Add(user);
                foreach (UserProfile friend in m_Friends)
                    if (friend.userID == id)
                        found.Add(friend);
            }
            callback(found.ToArray());
        }

        // One record per achievement: progress that is not above what is recorded is refused.
        public void ReportProgress(string identifier, double progress, Action<bool> callback)
        {
            if (!RequireLocalPlayer())
                return;
            foreach (Achievement achievement in m_Achievements)
            {
                if (achievement.identifier != identifier)
                    continue;
                bool news = achievement.percentComplete < progress;
                if (news)
                {
                    if (progress >= 100.0)
                        achievement.SetCompleted(true);
                    achievement.SetHidden(false);
                    achievement.SetLastReportedDate(DateTime.Now);
                    achievement.percentComplete = progress;
                }
                if (callback != null)
                    callback(news);
                return;
            }
            foreach (AchievementDescription description in m_AchievementDescriptions)
            {
                if (description.identifier != identifier)
                    continue;
                m_Achievements.Add(new Achievement(identifier, progress, progress >= 100.0, false, DateTime.Now));
                if (callback != null)
                    callback(true);
                return;
            }
            Debug.LogError("No achievement description found for " + identifier);
            if (callback != null)
                callback(false);
        }

        public void LoadAchievementDescriptions(Action<IAchievementDescription[]> callback)
        {
            if (RequireLocalPlayer() && callback != null)
                callback(m_AchievementDescriptions.ToArray());
        }

        public void LoadAchievements(Action<IAchievement[]> callback)
        {
            if (RequireLocalPlayer() && callback != null)
                callback(m_Achievements.ToArray());
        }

        public IAchievement CreateAchievement() { return new Achievement(); }

        public void ReportScore(long score, string category, Action<bool> callback)
        {
            if (!RequireLocalPlayer())
                return;
            foreach (Leaderboard board in m_Leaderboards)
            {
                if (board.category != category)
                    continue;
                var scores = new List<Score>((Score[])board.scores);
                scores.Add(new Score(category, score, localPlayer.userID, DateTime.Now, score + " points", 0));
                board.SetScores(scores.ToArray());
                if (callback != null)
                    callback(true);
                return;
            }
            Debug.LogError("No leaderboard found for " + category);
            if (callback != null)
                callback(false);
        }

        public void LoadScores(string category, Action<IScore[]> callback)
        {
            if (!RequireLocalPlayer())
                return;
            foreach (Leaderboard board in m_Leaderboards)
            {
                if (board.category != category)
                    continue;
                AssignRanks(board);
                if (callback != null)
                    callback(board.scores);
                return;
            }
            Debug.LogError("No leaderboard found for " + category);
            if (callback != null)
                callback(new Score[0]);
        }

        public ILeaderboard CreateLeaderboard() { return new Leaderboard(); }

        public void ShowAchievementsUI() { Debug.Log("The local social backend has no achievements screen"); }

        public void ShowLeaderboardUI() { Debug.Log("The local social backend has no leaderboard screen"); }

        // The sample data is made on the first sign-in only, so signing in again doubles nothing.
        public void Authenticate(ILocalPlayer player, Action<bool> callback)
        {
            LocalPlayer local = (LocalPlayer)player;
            if (m_DefaultTexture == null)
            {
                m_DefaultTexture = MakeCheckerTexture(32, 32);
                FillSampleData();
            }
            local.SetAuthenticated(true);
            local.SetUnderage(false);
            local.SetUserID("1000");
            local.SetUserName("Lerpz");
            local.SetImage(m_DefaultTexture);
            if (callback != null)
                callback(true);
        }

        public void LoadFriends(ILocalPlayer player, Action<bool> callback)
        {
            if (!RequireLocalPlayer())
                return;
            ((LocalPlayer)player).SetFriends(m_Friends.ToArray());
            if (callback != null)
                callback(true);
        }

        public void LoadScores(ILeaderboard board, Action<bool> callback)
        {
            if (!RequireLocalPlayer())
                return;
            Leaderboard target = (Leaderboard)board;
            foreach (Leaderboard sample in m_Leaderboards)
                if (sample.category == target.category)
                {
                    target.SetTitle(sample.title);
                    target.SetScores(sample.scores);
                    target.SetMaxRange((uint)sample.scores.Length);
                }
            AssignRanks(target);
            FindLocalPlayerScore(target);
            if (callback != null)
                callback(true);
        }

        public bool IsLoading(ILeaderboard board)
        {
            if (!RequireLocalPlayer())
                return false;
            return ((Leaderboard)board).loadingFlag;
        }

        void FillSampleData()
        {
            m_Friends.Add(new UserProfile("Fred", "1001", true, UserPresence.Online, m_DefaultTexture));
            m_Friends.Add(new UserProfile("Julia", "1002", true, UserPresence.Online, m_DefaultTexture));
            m_Friends.Add(new UserProfile("Jeff", "1003", true, UserPresence.Online, m_DefaultTexture));
            m_Users.Add(new UserProfile("Sam", "1004", false, UserPresence.Offline, m_DefaultTexture));
            m_Users.Add(new UserProfile("Max", "1005", false, UserPresence.Offline, m_DefaultTexture));
            m_AchievementDescriptions.Add(new AchievementDescription("Achievement01", "First achievement",
                                                                     m_DefaultTexture, "Get first achievement",
                                                                     "Received first achievement", false, 10));
            m_AchievementDescriptions.Add(new AchievementDescription("Achievement02", "Second achievement",
                                                                     m_DefaultTexture, "Get second achievement",
                                                                     "Received second achievement", false, 20));
            m_AchievementDescriptions.Add(new AchievementDescription("Achievement03", "Third achievement",
                                                                     m_DefaultTexture, "Get third achievement",
                                                                     "Received third achievement", false, 15));
            var board = new Leaderboard();
            board.SetTitle("High Scores");
            board.category = SampleCategory;
            DateTime yesterday = DateTime.Now.AddDays(-1);
            board.SetScores(new Score[] {
                new Score(SampleCategory, 300, "1001", yesterday, "300 points", 1),
                new Score(SampleCategory, 255, "1002", yesterday, "255 points", 2),
                new Score(SampleCategory, 55, "1003", yesterday, "55 points", 3),
                new Score(SampleCategory, 10, "1004", yesterday, "10 points", 4),
            });
            m_Leaderboards.Add(board);
        }

        static Texture2D MakeCheckerTexture(int width, int height)
        {
            var texture = new Texture2D(width, height);
            var white = new Color(1, 1, 1, 1);
            var grey = new Color(0.5f, 0.5f, 0.5f, 1);
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    texture.SetPixel(x, y, (x & y) > 0 ? white : grey);
            texture.Apply();
            return texture;
        }

        static void AssignRanks(Leaderboard board)
        {
            var scores = new List<Score>((Score[])board.scores);
            if (s_Comparer == null)
                s_Comparer = new ScoreComparer();
            scores.Sort(s_Comparer);
            for (int i = 0; i < scores.Count; ++i)
                scores[i].SetRank(i + 1);
        }

        void FindLocalPlayerScore(Leaderboard board)
        {
            foreach (Score score in (Score[])board.scores)
                if (score.playerID == localPlayer.userID)
                {
                    board.SetLocalPlayerScore(score);
                    return;
                }
        }

        static int CompareByValueDescending(Score a, Score b) { return b.value.CompareTo(a.value); }
    }
}
