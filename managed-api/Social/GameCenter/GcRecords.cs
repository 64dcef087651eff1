using System;
using System.Runtime.InteropServices;
using VarurIzorov.SocialPlatforms.Impl;

namespace VarurIzorov.SocialPlatforms.GameCenter
{
    // The records the engine's Game Center layer fills, field by field at the offsets the runtime
    // gives, and their conversions into the scripts' records. Dates are whole seconds since 1970,
    // read unsigned.
    static class GcDates
    {
        static readonly DateTime s_Epoch = new DateTime(1970, 1, 1, 0, 0, 0);

        public static DateTime FromSeconds(int seconds) { return s_Epoch.AddSeconds((uint)seconds); }
    }

    [StructLayout(LayoutKind.Sequential)]
    public struct GcUserProfileData
    {
        public string userName;
        public string userID;
        public int isFriend;
        public Texture2D image;

        public UserProfile ToUserProfile()
        {
            return new UserProfile(userName, userID, isFriend == 1, UserPresence.Offline, image);
        }

        public void AddToArray(ref UserProfile[] array, int number)
        {
            if (array.Length > number && number >= 0)
                array[number] = ToUserProfile();
            else
                Debug.Log("Failed to add user profile " + number + " to an array of " + array.Length);
        }
    }

    [StructLayout(LayoutKind.Sequential)]
    public struct GcAchievementDescriptionData
    {
        public string m_Identifier;
        public string m_Title;
        public Texture2D m_Image;
        public string m_AchievedDescription;
        public string m_UnachievedDescription;
        public int m_Hidden;
        public int m_Points;

        public AchievementDescription ToAchievementDescription()
        {
            return new AchievementDescription(m_Identifier, m_Title, m_Image, m_AchievedDescription,
                                              m_UnachievedDescription, m_Hidden != 0, m_Points);
        }
    }

    [StructLayout(LayoutKind.Sequential)]
    public struct GcAchievementData
    {
        public string m_Identifier;
        public double m_PercentCompleted;
        public int m_Completed;
        public int m_Hidden;
        public int m_LastReportedDate;

        public Achievement ToAchievement()
        {
            return new Achievement(m_Identifier, m_PercentCompleted, m_Completed != 0, m_Hidden != 0,
                                   GcDates.FromSeconds(m_LastReportedDate));
        }
    }

    [StructLayout(LayoutKind.Sequential)]
    public struct GcScoreData
    {
        public string m_Category;
        public long m_Value;
        public int m_Date;
        public string m_FormattedValue;
        public string m_PlayerID;
        public int m_Rank;

        public Score ToScore()
        {
            return new Score(m_Category, m_Value, m_PlayerID, GcDates.FromSeconds(m_Date), m_FormattedValue, m_Rank);
        }
    }

    // One leaderboard load: the engine's request, the script's leaderboard it fills, and the
    // script's callback for it.
    [StructLayout(LayoutKind.Sequential)]
    public sealed partial class GcLeaderboard
    {
#pragma warning disable 649, 169 // written and read by the engine
        IntPtr m_InternalLeaderboard;
#pragma warning restore 649, 169
        Leaderboard m_GenericLeaderboard;
        internal Action<bool> m_Callback;

        internal GcLeaderboard(Leaderboard board) { m_GenericLeaderboard = board; }

        ~GcLeaderboard() { Dispose(); }

        public bool Contains(Leaderboard board) { return m_GenericLeaderboard == board; }

        public void SetScores(GcScoreData[] scoreDatas)
        {
            if (m_GenericLeaderboard == null)
                return;
            Score[] scores = new Score[scoreDatas.Length];
            for (int i = 0; i < scoreDatas.Length; ++i)
                scores[i] = scoreDatas[i].ToScore();
            m_GenericLeaderboard.SetScores(scores);
        }

        public void SetLocalScore(GcScoreData scoreData)
        {
            if (m_GenericLeaderboard != null)
                m_GenericLeaderboard.SetLocalPlayerScore(scoreData.ToScore());
        }

        public void SetMaxRange(uint maxRange)
        {
            if (m_GenericLeaderboard != null)
                m_GenericLeaderboard.SetMaxRange(maxRange);
        }

        public void SetTitle(string title)
        {
            if (m_GenericLeaderboard != null)
                m_GenericLeaderboard.SetTitle(title);
        }
    }
}
