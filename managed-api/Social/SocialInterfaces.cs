using System;
using VarurIzorov;

namespace VarurIzorov.SocialPlatforms
{
    // The contract of a social service; SocialApi forwards to the active one.
    public interface ISocialBackend
    {
        ILocalPlayer localPlayer { get; }
        void LoadUsers(string[] playerIDs, Action<IUserProfile[]> callback);
        void ReportProgress(string identifier, double progress, Action<bool> callback);
        void LoadAchievementDescriptions(Action<IAchievementDescription[]> callback);
        void LoadAchievements(Action<IAchievement[]> callback);
        IAchievement CreateAchievement();
        void ReportScore(long score, string category, Action<bool> callback);
        void LoadScores(string category, Action<IScore[]> callback);
        ILeaderboard CreateLeaderboard();
        void ShowAchievementsUI();
        void ShowLeaderboardUI();
        void Authenticate(ILocalPlayer player, Action<bool> callback);
        void LoadFriends(ILocalPlayer player, Action<bool> callback);
        void LoadScores(ILeaderboard board, Action<bool> callback);
        bool IsLoading(ILeaderboard board);
    }

    public interface IUserProfile
    {
        string userName { get; }
        string userID { get; }
        bool isFriend { get; }
        UserPresence state { get; }
        Texture2D image { get; }
    }

    public interface ILocalPlayer : IUserProfile
    {
        void Authenticate(Action<bool> callback);
        void LoadFriends(Action<bool> callback);
        IUserProfile[] friends { get; }
        bool authenticated { get; }
        bool underage { get; }
    }

    public interface IAchievement
    {
        void ReportProgress(Action<bool> callback);
        string identifier { get; set; }
        double percentComplete { get; set; }
        bool completed { get; }
        bool hidden { get; }
        DateTime lastReportedDate { get; }
    }

    public interface IAchievementDescription
    {
        string identifier { get; set; }
        string title { get; }
        Texture2D image { get; }
        string achievedDescription { get; }
        string unachievedDescription { get; }
        bool hidden { get; }
        int points { get; }
    }

    public interface IScore
    {
        void ReportScore(Action<bool> callback);
        string category { get; set; }
        long value { get; set; }
        DateTime date { get; }
        string formattedValue { get; }
        string playerID { get; }
        int rank { get; }
    }

    public interface ILeaderboard
    {
        void SetPlayerFilter(string[] playerIDs);
        void LoadScores(Action<bool> callback);
        bool loading { get; }
        string category { get; set; }
        LeaderboardPlayerScope playerScope { get; set; }
        Range range { get; set; }
        LeaderboardTimeScope timeScope { get; set; }
        IScore localPlayerScore { get; }
        uint maxRange { get; }
        IScore[] scores { get; }
        string title { get; }
    }

    // Which ranks a leaderboard load wants: from the first (counting from 1), so many.
    public struct Range
    {
        public int from;
        public int count;

        public Range(int fromValue, int valueCount)
        {
            from = fromValue;
            count = valueCount;
        }
    }

    public enum UserPresence
    {
        Online = 0,
        OnlineAndAway = 1,
        OnlineAndBusy = 2,
        Offline = 3,
        Playing = 4,
    }

    // As Game Center numbers them.
    public enum LeaderboardPlayerScope
    {
        Global = 0,
        FriendsOnly = 1,
    }

    public enum LeaderboardTimeScope
    {
        Today = 0,
        Week = 1,
        AllTime = 2,
    }
}
