using System;
using VarurIzorov.SocialPlatforms.GameCenter;

namespace VarurIzorov.SocialPlatforms
{
    // Holds the active social backend: Game Center unless a script chose another.
    public static class SocialBackendHolder
    {
        static ISocialBackend s_Instance;

        public static ISocialBackend Instance
        {
            get {
                if (s_Instance == null)
                    s_Instance = SelectSocialBackend();
                return s_Instance;
            }
            set {
                s_Instance = value;
            }
        }

        public static ISocialBackend SelectSocialBackend() { return new GameCenterPlatform(); }
    }

    // The scripts' entry to the active social backend, read at every call.
    public static class SocialApi
    {
        public static ISocialBackend Active
        {
            get {
                return SocialBackendHolder.Instance;
            }
            set {
                SocialBackendHolder.Instance = value;
            }
        }

        public static ILocalPlayer localPlayer
        {
            get {
                return Active.localPlayer;
            }
        }

        public static void LoadUsers(string[] playerIDs, Action<IUserProfile[]> callback)
        {
            Active.LoadUsers(playerIDs, callback);
        }

        public static void ReportProgress(string identifier, double progress, Action<bool> callback)
        {
            Active.ReportProgress(identifier, progress, callback);
        }

        public static void LoadAchievementDescriptions(Action<IAchievementDescription[]> callback)
        {
            Active.LoadAchievementDescriptions(callback);
        }

        public static void LoadAchievements(Action<IAchievement[]> callback) { Active.LoadAchievements(callback); }

        public static void ReportScore(long score, string category, Action<bool> callback)
        {
            Active.ReportScore(score, category, callback);
        }

        public static void LoadScores(string category, Action<IScore[]> callback)
        {
            Active.LoadScores(category, callback);
        }

        public static ILeaderboard CreateLeaderboard() { return Active.CreateLeaderboard(); }

        public static IAchievement CreateAchievement() { return Active.CreateAchievement(); }

        public static void ShowAchievementsUI() { Active.ShowAchievementsUI(); }

        public static void ShowLeaderboardUI() { Active.ShowLeaderboardUI(); }
    }
}
