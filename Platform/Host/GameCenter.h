#pragma once
#include "Platform/Host/FacePhoto.h"
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

// Stands in for the device's Game Center service with a local one: the desktop user is the local
// player (no friends, never underage, its photo the desktop's face picture), its scores and achievements are kept in an owner-only file,
// and the achievement descriptions and leaderboard titles come from a file of the application's
// data. Requests are answered on the service's own thread, as the device's service answers on a
// thread of its own: completion handlers run there, one at a time, in the order asked. Requests
// may come from any thread; the handlers must not wait for one another.
namespace host
{
    struct GameCenterPlayer
    {
        std::string playerID;
        std::string alias;
        bool isFriend = false;
    };

    struct GameCenterScore
    {
        std::string category;
        int64_t value = 0;
        // Seconds since 1970-01-01 UTC.
        double date = 0.0;
        std::string formattedValue;
        std::string playerID;
        int rank = 0;
    };

    struct GameCenterAchievement
    {
        std::string identifier;
        double percentComplete = 0.0;
        bool completed = false;
        bool hidden = false;
        // Seconds since 1970-01-01 UTC.
        double lastReportedDate = 0.0;
    };

    struct GameCenterAchievementDescription
    {
        std::string identifier;
        std::string title;
        std::string achievedDescription;
        std::string unachievedDescription;
        bool hidden = false;
        int maximumPoints = 0;
    };

    // The device's scopes: time 0 today, 1 this week, 2 all time; players 0 everyone, 1 friends.
    struct GameCenterLeaderboardQuery
    {
        std::string category;
        int timeScope = 2;
        int playerScope = 0;
        // 1-based, as the device counts.
        int rangeFrom = 1;
        int rangeCount = 10;
        // When not empty, only these players' scores.
        std::vector<std::string> playerIDs;
    };

    struct GameCenterLeaderboard
    {
        // Best first, ranked from the range's start.
        std::vector<GameCenterScore> scores;
        std::optional<GameCenterScore> localPlayerScore;
        uint32_t maxRange = 0;
        std::string title;
    };

    // A player's photo, or why there is none; noPhoto when the player has set none up.
    struct GameCenterPhotoAnswer
    {
        std::shared_ptr<const PlayerPhoto> photo;
        std::string error;
        bool noPhoto = false;
    };

    class GameCenter
    {
    public:
        // Seconds since 1970-01-01 UTC; tests give a clock of their own.
        using Clock = double (*)();

        // storePath: the player's own file; descriptionsPath: the application's (a missing one
        // describes nothing). The face picture is looked for in the home folder that $HOME names
        // now (the user database's when it names none). Damaged files are reported through TakeError; a damaged store starts
        // empty and is replaced by the next change.
        GameCenter(std::string storePath, std::string descriptionsPath, Clock clock = nullptr);
        // Answers what was asked before it goes.
        ~GameCenter();
        GameCenter(const GameCenter&) = delete;
        GameCenter& operator=(const GameCenter&) = delete;

        bool IsAuthenticated() const;
        // The desktop user: "G:" and the user's number, and the login name; empty before
        // authentication.
        GameCenterPlayer GetLocalPlayer() const;

        // Handlers take an error text, empty on success.
        void Authenticate(std::function<void(const std::string& error)> handler);
        void LoadFriends(
            std::function<void(const std::vector<std::string>& playerIDs, const std::string& error)> handler);
        void LoadPlayers(
            std::vector<std::string> playerIDs,
            std::function<void(const std::vector<GameCenterPlayer>& players, const std::string& error)> handler);
        // Only the local player has a photo: the face picture, read when asked.
        void LoadPhoto(std::string playerID, std::function<void(const GameCenterPhotoAnswer& answer)> handler);
        // Keeps the player's best score of the category.
        void ReportScore(std::string category, int64_t value, std::function<void(const std::string& error)> handler);
        void LoadScores(GameCenterLeaderboardQuery query,
                        std::function<void(const GameCenterLeaderboard& board, const std::string& error)> handler);
        void LoadAchievements(
            std::function<void(const std::vector<GameCenterAchievement>& achievements, const std::string& error)>
                handler);
        // Sets the achievement's progress as given (the caller decides whether it is news).
        void ReportAchievement(std::string identifier, double percent,
                               std::function<void(const std::string& error)> handler);
        void ResetAchievements(std::function<void(const std::string& error)> handler);
        void LoadAchievementDescriptions(
            std::function<void(const std::vector<GameCenterAchievementDescription>& descriptions,
                               const std::string& error)>
                handler);

        // Why files could not be read or written, one a line, told once; empty when all went well.
        std::string TakeError();

    private:
        void Post(std::function<void()> work);
        void Run();
        void Load();
        void LoadDescriptions();
        // Under m_StateMutex.
        std::string SaveLocked();
        // Errors are told in the order they happened, one a line.
        void AddError(const std::string& error);
        std::string RequireAuthenticated() const;

        const std::string m_StorePath;
        const std::string m_DescriptionsPath;
        const std::string m_HomeFolder;
        const Clock m_Clock;

        // The player's state, read by the service's thread and by callers.
        mutable std::mutex m_StateMutex;
        bool m_Authenticated = false;
        GameCenterPlayer m_LocalPlayer;
        std::vector<GameCenterScore> m_Scores;
        std::vector<GameCenterAchievement> m_Achievements;
        std::vector<GameCenterAchievementDescription> m_Descriptions;
        std::vector<std::pair<std::string, std::string>> m_LeaderboardTitles;
        std::string m_Error;

        std::mutex m_QueueMutex;
        std::condition_variable m_QueueChanged;
        std::deque<std::function<void()>> m_Queue;
        bool m_Stopping = false;
        std::thread m_Thread;
    };
}
