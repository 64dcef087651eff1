using System;
using System.Collections.Generic;
using VarurIzorov.SocialPlatforms.Impl;

namespace VarurIzorov.SocialPlatforms.GameCenter
{
    // The social backend over Game Center. Requests go out through internal calls; the engine's
    // Game Center layer answers by calling the static members below by name. Each kind of request
    // keeps its callbacks in the order asked, and each answer goes to the oldest one waiting.
    public partial class GameCenterPlatform : ISocialBackend
    {
        static readonly object s_Lock = new object();
        static readonly Queue<Action<bool>> s_AuthenticateCallbacks = new Queue<Action<bool>>();
        static readonly Queue<Action<bool>> s_FriendsCallbacks = new Queue<Action<bool>>();
        static readonly Queue<Action<IUserProfile[]>> s_UsersCallbacks = new Queue<Action<IUserProfile[]>>();
        static readonly Queue<Action<IAchievementDescription[]>> s_AchievementDescriptionsCallbacks =
            new Queue<Action<IAchievementDescription[]>>();
        static readonly Queue<Action<IAchievement[]>> s_AchievementsCallbacks = new Queue<Action<IAchievement[]>>();
        static readonly Queue<Action<bool>> s_ProgressCallbacks = new Queue<Action<bool>>();
        static readonly Queue<Action<bool>> s_ScoreCallbacks = new Queue<Action<bool>>();
        static readonly Queue<Action<IScore[]>> s_ScoresCallbacks = new Queue<Action<IScore[]>>();
        static readonly Queue<Action<bool>> s_ResetAchievementsCallbacks = new Queue<Action<bool>>();

        static AchievementDescription[] s_AchievementDescriptions = new AchievementDescription[0];
        static UserProfile[] s_Friends = new UserProfile[0];
        static UserProfile[] s_Users = new UserProfile[0];
        static LocalPlayer s_LocalUser;
        // The leaderboard loads not yet answered, oldest first.
        static readonly List<GcLeaderboard> s_Leaderboards = new List<GcLeaderboard>();

        static void Enqueue<T>(Queue<T> callbacks, T callback) { lock (s_Lock) callbacks.Enqueue(callback); }

        static T Dequeue<T>(Queue<T> callbacks)
            where T : class { lock (s_Lock) return callbacks.Count > 0 ? callbacks.Dequeue() : null; }

        public ILocalPlayer localPlayer
        {
            get {
                if (s_LocalUser == null)
                    s_LocalUser = new LocalPlayer();
                if (Internal_Authenticated() && s_LocalUser.userID == SocialTexts.DefaultUserID)
                    RefreshLocalPlayer();
                return s_LocalUser;
            }
        }

        bool RequireAuthentication()
        {
            if (localPlayer.authenticated)
                return true;
            Debug.Log("Not authenticated to the social platform");
            return false;
        }

        static void RefreshLocalPlayer()
        {
            s_LocalUser.SetAuthenticated(Internal_Authenticated());
            s_LocalUser.SetUserName(Internal_UserName());
            s_LocalUser.SetUserID(Internal_UserID());
            s_LocalUser.SetUnderage(Internal_Underage());
            s_LocalUser.SetImage(Internal_UserImage());
        }

        public void LoadUsers(string[] userIDs, Action<IUserProfile[]> callback)
        {
            if (!RequireAuthentication())
            {
                callback(new UserProfile[0]);
                return;
            }
            Enqueue(s_UsersCallbacks, callback);
            Internal_LoadUsers(userIDs);
        }

        public void ReportProgress(string id, double progress, Action<bool> callback)
        {
            if (!RequireAuthentication())
            {
                callback(false);
                return;
            }
            Enqueue(s_ProgressCallbacks, callback);
            Internal_ReportProgress(id, progress);
        }

        public void LoadAchievementDescriptions(Action<IAchievementDescription[]> callback)
        {
            if (!RequireAuthentication())
            {
                callback(new AchievementDescription[0]);
                return;
            }
            Enqueue(s_AchievementDescriptionsCallbacks, callback);
            Internal_LoadAchievementDescriptions();
        }

        public void LoadAchievements(Action<IAchievement[]> callback)
        {
            if (!RequireAuthentication())
            {
                callback(new Achievement[0]);
                return;
            }
            Enqueue(s_AchievementsCallbacks, callback);
            Internal_LoadAchievements();
        }

        public IAchievement CreateAchievement() { return new Achievement(); }

        public void ReportScore(long score, string board, Action<bool> callback)
        {
            if (!RequireAuthentication())
            {
                callback(false);
                return;
            }
            Enqueue(s_ScoreCallbacks, callback);
            Internal_ReportScore(score, board);
        }

        public void LoadScores(string category, Action<IScore[]> callback)
        {
            if (!RequireAuthentication())
            {
                callback(new Score[0]);
                return;
            }
            Enqueue(s_ScoresCallbacks, callback);
            Internal_LoadScores(category);
        }

        public ILeaderboard CreateLeaderboard() { return new Leaderboard(); }

        public void ShowAchievementsUI() { Internal_ShowAchievementsUI(); }

        public void ShowLeaderboardUI() { Internal_ShowLeaderboardUI(); }

        public void Authenticate(ILocalPlayer user, Action<bool> callback)
        {
            Enqueue(s_AuthenticateCallbacks, callback);
            Internal_Authenticate();
        }

        public void LoadFriends(ILocalPlayer user, Action<bool> callback)
        {
            Enqueue(s_FriendsCallbacks, callback);
            Internal_LoadFriends();
        }

        public void LoadScores(ILeaderboard board, Action<bool> callback)
        {
            if (!RequireAuthentication())
            {
                callback(false);
                return;
            }
            Leaderboard leaderboard = (Leaderboard)board;
            GcLeaderboard load = new GcLeaderboard(leaderboard);
            load.m_Callback = callback;
            lock (s_Lock) s_Leaderboards.Add(load);
            string[] filter = leaderboard.GetPlayerFilter();
            if (filter.Length > 0)
                load.Internal_LoadScoresWithUsers(leaderboard.category, (int)leaderboard.timeScope, filter);
            else
                load.Internal_LoadScores(leaderboard.category, leaderboard.range.from, leaderboard.range.count,
                                         (int)leaderboard.playerScope, (int)leaderboard.timeScope);
        }

        public bool IsLoading(ILeaderboard board)
        {
            if (!RequireAuthentication())
                return false;
            Leaderboard leaderboard = (Leaderboard)board;
            lock (s_Lock) foreach (GcLeaderboard load in s_Leaderboards) if (load.Contains(
                                                                                 leaderboard)) return load.Loading();
            return false;
        }

        public static void ResetAllAchievements(Action<bool> callback)
        {
            Enqueue(s_ResetAchievementsCallbacks, callback);
            Internal_ResetAllAchievements();
        }

        public static void ShowDefaultAchievementCompletionBanner(bool value)
        {
            Internal_ShowDefaultAchievementBanner(value);
        }

        static void ResizeProfileBuffer(ref UserProfile[] buffer, int size)
        {
            if (buffer == null || buffer.Length != size)
                buffer = new UserProfile[size];
        }

        static void SetProfileImageAt(UserProfile[] buffer, Texture2D texture, int number)
        {
            if (number >= 0 && number < buffer.Length)
                buffer[number].SetImage(texture);
            else
                Debug.Log("Image number " + number + " is outside the " + buffer.Length + " profiles loaded");
        }

        static void Answer(Queue<Action<bool>> callbacks, bool result)
        {
            Action<bool> callback = Dequeue(callbacks);
            if (callback != null)
                callback(result);
        }

        // The engine's answers, by name.
        static void AuthenticateCallbackWrapper(int result)
        {
            if (s_LocalUser == null)
                s_LocalUser = new LocalPlayer();
            RefreshLocalPlayer();
            Answer(s_AuthenticateCallbacks, result == 1);
        }

        static void ClearFriends(int size) { ResizeProfileBuffer(ref s_Friends, size); }

        static void SetFriends(GcUserProfileData data, int number) { data.AddToArray(ref s_Friends, number); }

        static void SetFriendImage(Texture2D texture, int number) { SetProfileImageAt(s_Friends, texture, number); }

        static void TriggerFriendsCallbackWrapper(int result)
        {
            if (s_Friends != null && s_LocalUser != null)
                s_LocalUser.SetFriends(s_Friends);
            Answer(s_FriendsCallbacks, result == 1);
        }

        static void ClearUsers(int size) { ResizeProfileBuffer(ref s_Users, size); }

        static void SetUser(GcUserProfileData data, int number) { data.AddToArray(ref s_Users, number); }

        static void SetUserImage(Texture2D texture, int number) { SetProfileImageAt(s_Users, texture, number); }

        static void TriggerUsersCallbackWrapper()
        {
            Action<IUserProfile[]> callback = Dequeue(s_UsersCallbacks);
            if (callback != null)
                callback(s_Users);
        }

        static void ClearAchievementDescriptions(int size)
        {
            if (s_AchievementDescriptions == null || s_AchievementDescriptions.Length != size)
                s_AchievementDescriptions = new AchievementDescription[size];
        }

        static void SetAchievementDescription(GcAchievementDescriptionData data, int number)
        {
            s_AchievementDescriptions[number] = data.ToAchievementDescription();
        }

        static void SetAchievementDescriptionImage(Texture2D texture, int number)
        {
            if (number < 0 || number >= s_AchievementDescriptions.Length)
                Debug.Log("Achievement description image number " + number + " is out of range");
            else
                s_AchievementDescriptions[number].SetImage(texture);
        }

        static void TriggerAchievementDescriptionCallback()
        {
            Action<IAchievementDescription[]> callback = Dequeue(s_AchievementDescriptionsCallbacks);
            if (callback == null || s_AchievementDescriptions == null)
                return;
            if (s_AchievementDescriptions.Length == 0)
                Debug.Log("No achievement descriptions returned");
            callback(s_AchievementDescriptions);
        }

        static void AchievementCallbackWrapper(GcAchievementData[] result)
        {
            Action<IAchievement[]> callback = Dequeue(s_AchievementsCallbacks);
            if (callback == null)
                return;
            if (result.Length == 0)
                Debug.Log("No achievements returned");
            Achievement[] achievements = new Achievement[result.Length];
            for (int i = 0; i < result.Length; ++i)
                achievements[i] = result[i].ToAchievement();
            callback(achievements);
        }

        static void ProgressCallbackWrapper(bool success) { Answer(s_ProgressCallbacks, success); }

        static void ScoreCallbackWrapper(bool success) { Answer(s_ScoreCallbacks, success); }

        static void ScoreLoaderCallbackWrapper(GcScoreData[] result)
        {
            Action<IScore[]> callback = Dequeue(s_ScoresCallbacks);
            if (callback == null)
                return;
            Score[] scores = new Score[result.Length];
            for (int i = 0; i < result.Length; ++i)
                scores[i] = result[i].ToScore();
            callback(scores);
        }

        // The oldest load is the one answered: it leaves the list, and its request is released.
        static void LeaderboardCallbackWrapper(bool success)
        {
            GcLeaderboard load;
            lock (s_Lock)
            {
                if (s_Leaderboards.Count == 0)
                    return;
                load = s_Leaderboards[0];
                s_Leaderboards.RemoveAt(0);
            }
            load.Dispose();
            if (load.m_Callback != null)
                load.m_Callback(success);
        }

        static void TriggerResetAchievementCallback(bool result) { Answer(s_ResetAchievementsCallbacks, result); }
    }
}
