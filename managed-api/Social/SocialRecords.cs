using System;
using VarurIzorov;

namespace VarurIzorov.SocialPlatforms.Impl
{
    // The fixed texts of the records.
    static class SocialTexts
    {
        public const string DefaultUserName = "Uninitialized";
        public const string DefaultUserID = "0";
        public const string DefaultAchievementID = "unknown";
        public const string DefaultCategory = "unknown";
        public const string Placeholder = "unknown";
        public const string Separator = " - ";
    }

    public class UserProfile : IUserProfile
    {
        protected string m_UserName;
        protected string m_ID;
        protected bool m_IsFriend;
        protected UserPresence m_State;
        protected Texture2D m_Image;

        public UserProfile()
        {
            m_UserName = SocialTexts.DefaultUserName;
            m_ID = SocialTexts.DefaultUserID;
            m_IsFriend = false;
            m_State = UserPresence.Offline;
            m_Image = new Texture2D(32, 32);
        }

        public UserProfile(string name, string id, bool friend)
            : this(name, id, friend, UserPresence.Offline, new Texture2D(0, 0))
        {
        }

        public UserProfile(string name, string id, bool friend, UserPresence state, Texture2D image)
        {
            m_UserName = name;
            m_ID = id;
            m_IsFriend = friend;
            m_State = state;
            m_Image = image;
        }

        public string userName
        {
            get {
                return m_UserName;
            }
        }
        public string userID
        {
            get {
                return m_ID;
            }
        }
        public bool isFriend
        {
            get {
                return m_IsFriend;
            }
        }
        public UserPresence state
        {
            get {
                return m_State;
            }
        }
        public Texture2D image
        {
            get {
                return m_Image;
            }
        }

        public void SetUserName(string name) { m_UserName = name; }
        public void SetUserID(string id) { m_ID = id; }
        public void SetImage(Texture2D image) { m_Image = image; }
        public void SetIsFriend(bool value) { m_IsFriend = value; }
        public void SetState(UserPresence state) { m_State = state; }

        public override string ToString()
        {
            return userID + SocialTexts.Separator + userName + SocialTexts.Separator + isFriend +
                   SocialTexts.Separator + state;
        }
    }

    public class LocalPlayer : UserProfile, ILocalPlayer
    {
        IUserProfile[] m_Friends;
        bool m_Authenticated;
        bool m_Underage;

        public LocalPlayer()
        {
            m_Friends = new UserProfile[0];
            m_Authenticated = false;
            m_Underage = false;
        }

        public void Authenticate(Action<bool> callback) { SocialBackendHolder.Instance.Authenticate(this, callback); }

        public void LoadFriends(Action<bool> callback) { SocialBackendHolder.Instance.LoadFriends(this, callback); }

        public IUserProfile[] friends
        {
            get {
                return m_Friends;
            }
        }
        public bool authenticated
        {
            get {
                return m_Authenticated;
            }
        }
        public bool underage
        {
            get {
                return m_Underage;
            }
        }

        public void SetFriends(IUserProfile[] friends) { m_Friends = friends; }
        public void SetAuthenticated(bool value) { m_Authenticated = value; }
        public void SetUnderage(bool value) { m_Underage = value; }
    }

    public class Achievement : IAchievement
    {
        bool m_Completed;
        bool m_Hidden;
        DateTime m_LastReportedDate;

        public Achievement(string id, double percentCompleted, bool completed, bool hidden, DateTime lastReportedDate)
        {
            identifier = id;
            percentComplete = percentCompleted;
            m_Completed = completed;
            m_Hidden = hidden;
            m_LastReportedDate = lastReportedDate;
        }

        public Achievement(string id, double percent) : this(id, percent, false, false, DateTime.MinValue) {}

        public Achievement() : this(SocialTexts.DefaultAchievementID, 0.0) {}

        public void ReportProgress(Action<bool> callback)
        {
            SocialBackendHolder.Instance.ReportProgress(identifier, percentComplete, callback);
        }

        public string identifier { get; set; }
        public double percentComplete { get; set; }
        public bool completed
        {
            get {
                return m_Completed;
            }
        }
        public bool hidden
        {
            get {
                return m_Hidden;
            }
        }
        public DateTime lastReportedDate
        {
            get {
                return m_LastReportedDate;
            }
        }

        public void SetCompleted(bool value) { m_Completed = value; }
        public void SetHidden(bool value) { m_Hidden = value; }
        public void SetLastReportedDate(DateTime date) { m_LastReportedDate = date; }

        public override string ToString()
        {
            return identifier + SocialTexts.Separator + percentComplete + SocialTexts.Separator + completed +
                   SocialTexts.Separator + hidden + SocialTexts.Separator + lastReportedDate;
        }
    }

    public class AchievementDescription : IAchievementDescription
    {
        string m_Title;
        Texture2D m_Image;
        string m_AchievedDescription;
        string m_UnachievedDescription;
        bool m_Hidden;
        int m_Points;

        public AchievementDescription(string id, string title, Texture2D image, string achievedDescription,
                                      string unachievedDescription, bool hidden, int points)
        {
            identifier = id;
            m_Title = title;
            m_Image = image;
            m_AchievedDescription = achievedDescription;
            m_UnachievedDescription = unachievedDescription;
            m_Hidden = hidden;
            m_Points = points;
        }

        public string identifier { get; set; }
        public string title
        {
            get {
                return m_Title;
            }
        }
        public Texture2D image
        {
            get {
                return m_Image;
            }
        }
        public string achievedDescription
        {
            get {
                return m_AchievedDescription;
            }
        }
        public string unachievedDescription
        {
            get {
                return m_UnachievedDescription;
            }
        }
        public bool hidden
        {
            get {
                return m_Hidden;
            }
        }
        public int points
        {
            get {
                return m_Points;
            }
        }

        public void SetImage(Texture2D image) { m_Image = image; }

        public override string ToString()
        {
            return identifier + SocialTexts.Separator + title + SocialTexts.Separator + achievedDescription +
                   SocialTexts.Separator + unachievedDescription + SocialTexts.Separator + points +
                   SocialTexts.Separator + hidden;
        }
    }

    public class Score : IScore
    {
        DateTime m_Date;
        string m_FormattedValue;
        string m_UserID;
        int m_Rank;

        public Score() : this(SocialTexts.DefaultCategory, -1) {}

        public Score(string leaderboardID, long value)
            : this(leaderboardID, value, SocialTexts.DefaultUserID, DateTime.Now, "", -1)
        {
        }

        public Score(string leaderboardID, long value, string userID, DateTime date, string formattedValue, int rank)
        {
            category = leaderboardID;
            this.value = value;
            m_UserID = userID;
            m_Date = date;
            m_FormattedValue = formattedValue;
            m_Rank = rank;
        }

        public void ReportScore(Action<bool> callback)
        {
            SocialBackendHolder.Instance.ReportScore(value, category, callback);
        }

        public string category { get; set; }
        public long value { get; set; }
        public DateTime date
        {
            get {
                return m_Date;
            }
        }
        public string formattedValue
        {
            get {
                return m_FormattedValue;
            }
        }
        public string playerID
        {
            get {
                return m_UserID;
            }
        }
        public int rank
        {
            get {
                return m_Rank;
            }
        }

        public void SetDate(DateTime date) { m_Date = date; }
        public void SetFormattedValue(string value) { m_FormattedValue = value; }
        public void SetPlayerID(string userID) { m_UserID = userID; }
        public void SetRank(int rank) { m_Rank = rank; }

        public override string ToString()
        {
            return "Rank: '" + m_Rank + "' Value: '" + value + "' Category: '" + category + "' PlayerID: '" + m_UserID +
                   "' Date: '" + m_Date + "'";
        }
    }

    public class Leaderboard : ILeaderboard
    {
        bool m_Loading;
        IScore m_LocalUserScore;
        uint m_MaxRange;
        IScore[] m_Scores;
        string m_Title;
        string[] m_UserIDs;

        public Leaderboard()
        {
            category = SocialTexts.Placeholder;
            m_Title = SocialTexts.Placeholder;
            playerScope = LeaderboardPlayerScope.Global;
            timeScope = LeaderboardTimeScope.AllTime;
            range = new Range(1, 10);
            m_UserIDs = new string[0];
            m_Scores = new Score[0];
            m_LocalUserScore = new Score(SocialTexts.Placeholder, 0);
            m_MaxRange = 0;
            m_Loading = false;
        }

        public void SetPlayerFilter(string[] playerIDs) { m_UserIDs = playerIDs; }

        public void LoadScores(Action<bool> callback) { SocialBackendHolder.Instance.LoadScores(this, callback); }

        public bool loading
        {
            get {
                return SocialBackendHolder.Instance.IsLoading(this);
            }
        }

        // The flag a backend may keep itself.
        internal bool loadingFlag
        {
            get {
                return m_Loading;
            }
        }

        public string category { get; set; }
        public LeaderboardPlayerScope playerScope { get; set; }
        public Range range { get; set; }
        public LeaderboardTimeScope timeScope { get; set; }
        public IScore localPlayerScore
        {
            get {
                return m_LocalUserScore;
            }
        }
        public uint maxRange
        {
            get {
                return m_MaxRange;
            }
        }
        public IScore[] scores
        {
            get {
                return m_Scores;
            }
        }
        public string title
        {
            get {
                return m_Title;
            }
        }

        public void SetLocalPlayerScore(IScore score) { m_LocalUserScore = score; }
        public void SetMaxRange(uint maxRange) { m_MaxRange = maxRange; }
        public void SetScores(IScore[] scores) { m_Scores = scores; }
        public void SetTitle(string title) { m_Title = title; }
        public string[] GetPlayerFilter() { return m_UserIDs; }

        public override string ToString()
        {
            return "ID: '" + category + "' Title: '" + m_Title + "' Loading: '" + m_Loading + "' Range: [" +
                   range.from + "," + range.count + "] MaxRange: '" + m_MaxRange + "' Scores: '" + m_Scores.Length +
                   "' PlayerScope: '" + playerScope + "' TimeScope: '" + timeScope + "' Filter: '" + m_UserIDs.Length +
                   "'";
        }
    }
}
