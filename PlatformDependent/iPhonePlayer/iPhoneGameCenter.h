#pragma once
#include "Platform/Host/GameCenter.h"
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

// The device layer of the scripts' Game Center platform, over the system's Game Center service:
// the requests scripts make and the flows that turn the service's answers into calls of the
// scripts' GameCenterPlatform by member name. Answers arrive two ways: queued ones, delivered on
// the main thread by the player loop's pump one a frame, and direct ones, made at once on the
// service's thread (the receiver attaches that thread to the script runtime for the call).

// The records handed to scripts. Dates are whole seconds since 1970-01-01, kept to 32 bits and read
// unsigned, so they run to 2106.
struct GcUserProfileRecord
{
    std::string userName;
    std::string userID;
    bool isFriend = false;
};

struct GcAchievementRecord
{
    std::string identifier;
    double percentComplete = 0.0;
    bool completed = false;
    bool hidden = false;
    uint32_t lastReportedDate = 0;
};

struct GcAchievementDescriptionRecord
{
    std::string identifier;
    std::string title;
    std::string achievedDescription;
    std::string unachievedDescription;
    bool hidden = false;
    int points = 0;
};

struct GcScoreRecord
{
    std::string category;
    int64_t value = 0;
    uint32_t date = 0;
    std::string formattedValue;
    std::string playerID;
    int rank = 0;
};

uint32_t GameCenterRecordDate(double secondsSince1970);

// A script's leaderboard load: which scores, and who receives them (the receiver's handle of the
// managed leaderboard). Loading from the request until its answer is delivered; an answer that
// comes after the request is gone is dropped.
struct LeaderboardRequest
{
    host::GameCenterLeaderboardQuery query;
    // Read and cleared under deliveryMutex, which the answer holds while it is delivered.
    void* leaderboard = nullptr;
    std::mutex deliveryMutex;
    std::atomic<bool> loading { false };
};

// The scripts' GameCenterPlatform, installed by the script bindings. Queued calls come on the main
// thread from the pump; direct ones on the service's thread.
class GameCenterScriptReceiver
{
public:
    virtual ~GameCenterScriptReceiver() = default;
    // A static member by name with an integer argument, or none.
    virtual void Call(const char* method, std::optional<int> argument) = 0;
    // "SetFriends" or "SetUser" with the profile at index, without its image, which follows.
    virtual void CallWithProfile(const char* method, const GcUserProfileRecord& profile, int index) = 0;
    // "SetFriendImage" or "SetUserImage" with the image made from the photo, or a placeholder where
    // there is none. Main thread: textures are made where the graphics context is.
    virtual void CallWithImage(const char* method, const host::PlayerPhoto* photo, int index) = 0;
    virtual void SetAchievementDescription(const GcAchievementDescriptionRecord& description, int index) = 0;
    virtual void AchievementsLoaded(const std::vector<GcAchievementRecord>& achievements) = 0;
    virtual void ScoresLoaded(const std::vector<GcScoreRecord>& scores) = 0;
    // A leaderboard's answer: its scores, its local player's score (none when there is none), its
    // size and title, then its "LeaderboardCallbackWrapper" is queued.
    virtual void LeaderboardLoaded(void* leaderboard, const std::vector<GcScoreRecord>& scores,
                                   const std::optional<GcScoreRecord>& localPlayerScore, uint32_t maxRange,
                                   const std::string& title) = 0;
};

void SetGameCenterScriptReceiver(GameCenterScriptReceiver* receiver);

// The service the operations below reach: the application's, over the user's library folder and the
// bundle's "Data/GameCenter.json", made on first use; tests give one of their own. Null drops the
// one made here.
void SetGameCenterService(host::GameCenter* service);
host::GameCenter& GetGameCenterService();

bool IsGameCenterAuthenticated();
// The local player's photo as the last authentication brought it, once: true and the photo (null
// when there is none, for a placeholder) the first time it is asked after that authentication.
bool TakeGameCenterLocalPlayerPhoto(std::shared_ptr<const host::PlayerPhoto>& photo);
// "" before authentication.
std::string GetGameCenterUserName();
std::string GetGameCenterUserID();

void GameCenterAuthenticate();
void GameCenterLoadFriends();
void GameCenterLoadUsers(const std::vector<std::string>& playerIDs);
void GameCenterReportScore(int64_t score, const std::string& category);
void GameCenterLoadScores(const std::string& category);
void GameCenterLoadLeaderboard(const std::shared_ptr<LeaderboardRequest>& request);
// Progress that is not above what the player already has is not sent: it is answered with failure.
void GameCenterReportProgress(const std::string& identifier, double percent);
void GameCenterLoadAchievements();
void GameCenterResetAllAchievements();
void GameCenterLoadAchievementDescriptions();

// Delivers the front of the queue, at most one entry; the queue's lock is released before the call,
// so a script may ask again from inside its callback. Main thread, once a frame.
void GameCenterPumpCallbacks();
// Queued entries not yet delivered.
size_t GetGameCenterQueuedCallbackCount();
// Forgets the queue, the achievement cache, the local player's photo and the service (between players
// in one process).
void ResetGameCenter();
