/*
 * Turns script requests into calls on the Game Center service and the service's answers into calls
 * on the script receiver. Each answer handler copies what it got into plain records, and where a
 * flow hands over data directly and then queues a closing callback, the data go first, so the
 * script finds them in place when the callback comes. The queue, the achievement cache and the
 * local player's photo are shared between threads, each under its own mutex. The cache ties
 * achievement loads to progress reports, which are checked against it before anything is sent.
 * Without an installed receiver, answers are dropped.
 */
#include "PlatformDependent/iPhonePlayer/iPhoneGameCenter.h"
#include "Platform/Host/DeviceFolders.h"
#include "Runtime/Utilities/Console.h"
#include <deque>
#include <map>
#include <mutex>

namespace
{
    struct QueuedCallback
    {
        // Kept as a bare pointer until the pump runs, so it must outlive the queue entry; the
        // callers here pass string literals.
        const char* method;
        std::optional<int> argument;
        // An image call: the argument is the index, the photo null for a placeholder.
        bool image = false;
        // Shared ownership keeps the photo alive between the service's answer and the frame in
        // which the entry is delivered.
        std::shared_ptr<const host::PlayerPhoto> photo;
    };

    // Not owned. Null until the bindings install one, so each use tests it first.
    GameCenterScriptReceiver* s_Receiver = nullptr;
    // Either a service given from outside, which its giver owns, or the one held in s_OwnService.
    // Null means that the next GetGameCenterService makes one.
    host::GameCenter* s_Service = nullptr;
    std::unique_ptr<host::GameCenter> s_OwnService;

    // Guards s_Queue, which is filled from the service's thread as well as the main thread and
    // drained by the pump.
    std::mutex s_QueueMutex;
    std::deque<QueuedCallback> s_Queue;

    // What the player has of each achievement, as last loaded or reported; none until the first
    // load. The service's thread fills it, the main thread reads it.
    std::mutex s_CacheMutex;
    // No map and an empty map differ: no map means nothing has been loaded yet and a report must
    // load first, while an empty map means the player is known to have no achievements.
    std::optional<std::map<std::string, GcAchievementRecord>> s_AchievementCache;

    // The local player's photo since the last authentication, until the bindings take it.
    std::mutex s_PhotoMutex;
    // Two levels of absence: an empty optional means there is no new photo to take, while a null
    // pointer inside it means the player has none and a placeholder is wanted.
    std::optional<std::shared_ptr<const host::PlayerPhoto>> s_LocalPlayerPhoto;

    void Queue(const char* method, std::optional<int> argument = std::nullopt)
    {
        std::lock_guard<std::mutex> lock(s_QueueMutex);
        s_Queue.push_back({ method, argument });
    }

    // Always sets the argument, since the pump passes it on as the index the image belongs to.
    void QueueImage(const char* method, int index, std::shared_ptr<const host::PlayerPhoto> photo)
    {
        std::lock_guard<std::mutex> lock(s_QueueMutex);
        s_Queue.push_back({ method, index, true, std::move(photo) });
    }

    // The photo to make the image from; null, for a placeholder, when the service had none.
    std::shared_ptr<const host::PlayerPhoto> PhotoResult(const host::GameCenterPhotoAnswer& answer)
    {
        if (answer.error.empty())
            return answer.photo;
        PrintConsole("Failed to download image: %s\n", answer.error.c_str());
        if (answer.noPhoto)
            PrintConsole("The user probably does not have a profile photo set up\n");
        return nullptr;
    }

    GcScoreRecord ScoreRecord(const host::GameCenterScore& score)
    {
        return { score.category,       score.value,    GameCenterRecordDate(score.date),
                 score.formattedValue, score.playerID, score.rank };
    }

    GcAchievementRecord AchievementRecord(const host::GameCenterAchievement& achievement)
    {
        return { achievement.identifier, achievement.percentComplete, achievement.completed, achievement.hidden,
                 GameCenterRecordDate(achievement.lastReportedDate) };
    }

    void CacheAchievements(const std::vector<host::GameCenterAchievement>& achievements, bool log)
    {
        std::lock_guard<std::mutex> lock(s_CacheMutex);
        // Starts from an empty map, so achievements missing from the new list are forgotten. The
        // map exists afterwards even for an empty list, which is what lets ReportProgress go on
        // without loading again.
        s_AchievementCache.emplace();
        for (const host::GameCenterAchievement& achievement : achievements)
        {
            if (log)
                PrintConsole("Adding to cache %s - %f\n", achievement.identifier.c_str(), achievement.percentComplete);
            (*s_AchievementCache)[achievement.identifier] = AchievementRecord(achievement);
        }
    }

    void TriggerUsers(bool friends)
    {
        if (friends)
            Queue("TriggerFriendsCallbackWrapper", 1);
        else
            Queue("TriggerUsersCallbackWrapper");
    }

    // Users or friends, as the service answers them: a count, then each profile, then each photo as
    // it comes, then the trigger.
    void ProcessUsers(host::GameCenter& service, const std::vector<host::GameCenterPlayer>& players, bool friends)
    {
        // Leaves before any photo is asked for, so without a receiver neither images nor a trigger
        // are queued.
        if (s_Receiver == nullptr)
            return;
        // The count and the profiles go directly, on the thread this runs on. The images are
        // queued instead, because they must be made on the main thread.
        s_Receiver->Call(friends ? "ClearFriends" : "ClearUsers", int(players.size()));
        for (size_t i = 0; i < players.size(); ++i)
            s_Receiver->CallWithProfile(friends ? "SetFriends" : "SetUser",
                                        { players[i].alias, players[i].playerID, players[i].isFriend }, int(i));
        // With no players no photo handler would ever run, so the trigger has to be queued here.
        if (players.empty())
        {
            TriggerUsers(friends);
            return;
        }
        // The photos' handlers run one at a time on the service's thread: the count needs no lock.
        auto remaining = std::make_shared<size_t>(players.size());
        for (size_t i = 0; i < players.size(); ++i)
            service.LoadPhoto(players[i].playerID, [friends, i, remaining](const host::GameCenterPhotoAnswer& answer) {
                // The image is queued before the count goes down, so the trigger always stands
                // behind the last image. With 3 players the count goes 3, 2, 1, 0, and the third
                // handler queues its image and then the trigger: four entries, which take four
                // pumps to deliver. A photo that failed still counts, as a placeholder.
                QueueImage(friends ? "SetFriendImage" : "SetUserImage", int(i), PhotoResult(answer));
                if (--*remaining == 0)
                    TriggerUsers(friends);
            });
    }

    void LoadUsers(host::GameCenter& service, const std::vector<std::string>& playerIDs, bool friends)
    {
        // The handler holds the service by reference, so the service must outlive its pending
        // answers.
        service.LoadPlayers(playerIDs, [&service, friends](const std::vector<host::GameCenterPlayer>& players,
                                                           const std::string& error) {
            if (!error.empty())
                PrintConsole("Error while loading user list\n");
            // A failed load goes on as an empty list, so the script still gets its clear with a
            // count of 0 and its trigger, and is not left waiting.
            ProcessUsers(service, error.empty() ? players : std::vector<host::GameCenterPlayer>(), friends);
        });
    }

    void SendProgress(host::GameCenter& service, const std::string& identifier, double percent)
    {
        PrintConsole("Reporting achievement %s, with %f\n", identifier.c_str(), percent);
        service.ReportAchievement(identifier, percent, [](const std::string& error) {
            Queue("ProgressCallbackWrapper", error.empty() ? 1 : 0);
        });
    }
}

uint32_t GameCenterRecordDate(double secondsSince1970)
{
    // Written as a negated comparison so that NaN, which compares false with everything, gives 0
    // together with zero and negative times.
    if (!(secondsSince1970 > 0.0))
        return 0;
    // Limits the value before the cast, because converting a double too large for 32 bits is
    // undefined. Fractions are cut off: 12.9 becomes 12.
    return secondsSince1970 >= 4294967295.0 ? 4294967295u : uint32_t(secondsSince1970);
}

void SetGameCenterScriptReceiver(GameCenterScriptReceiver* receiver) { s_Receiver = receiver; }

void SetGameCenterService(host::GameCenter* service)
{
    // Destroys the service made here, if there is one, before the pointer that may refer to it is
    // replaced.
    s_OwnService.reset();
    s_Service = service;
}

host::GameCenter& GetGameCenterService()
{
    if (s_Service == nullptr)
    {
        s_OwnService =
            std::make_unique<host::GameCenter>(host::GetUserDirectory(host::kLibraryDirectory) + "/GameCenter",
                                               host::GetBundlePath() + "/Data/GameCenter.json");
        s_Service = s_OwnService.get();
        // Whatever error the new service reports is only printed; the service is kept and used all
        // the same.
        const std::string error = s_Service->TakeError();
        if (!error.empty())
            PrintConsole("%s\n", error.c_str());
    }
    return *s_Service;
}

bool IsGameCenterAuthenticated() { return GetGameCenterService().IsAuthenticated(); }

bool TakeGameCenterLocalPlayerPhoto(std::shared_ptr<const host::PlayerPhoto>& photo)
{
    std::lock_guard<std::mutex> lock(s_PhotoMutex);
    if (!s_LocalPlayerPhoto)
        return false;
    photo = std::move(*s_LocalPlayerPhoto);
    s_LocalPlayerPhoto.reset();
    return true;
}

std::string GetGameCenterUserName() { return GetGameCenterService().GetLocalPlayer().alias; }

std::string GetGameCenterUserID() { return GetGameCenterService().GetLocalPlayer().playerID; }

void GameCenterAuthenticate()
{
    host::GameCenter& service = GetGameCenterService();
    // The script is answered inside this call, not through the queue, and no photo is loaded
    // again. A photo already taken therefore stays taken.
    if (service.IsAuthenticated())
    {
        if (s_Receiver != nullptr)
            s_Receiver->Call("AuthenticateCallbackWrapper", 1);
        return;
    }
    service.Authenticate([&service](const std::string& error) {
        if (!error.empty())
        {
            PrintConsole("Failed to authenticate local user %s\n", error.c_str());
            Queue("AuthenticateCallbackWrapper", 0);
            return;
        }
        // The service answers as a device system of 5.0 and later does: with the player's photo.
        PrintConsole("User authenticated (>iOS5)\n");
        // Success is announced only once the photo has been answered, with or without a picture,
        // so the script's callback can already take it.
        service.LoadPhoto(service.GetLocalPlayer().playerID, [](const host::GameCenterPhotoAnswer& answer) {
            {
                std::lock_guard<std::mutex> lock(s_PhotoMutex);
                s_LocalPlayerPhoto = PhotoResult(answer);
            }
            Queue("AuthenticateCallbackWrapper", 1);
        });
    });
}

void GameCenterLoadFriends()
{
    // Refused inside this call, with 0 and without going to the service.
    if (!IsGameCenterAuthenticated())
    {
        PrintConsole("Must authenticate first\n");
        if (s_Receiver != nullptr)
            s_Receiver->Call("TriggerFriendsCallbackWrapper", 0);
        return;
    }
    host::GameCenter& service = GetGameCenterService();
    service.LoadFriends([&service](const std::vector<std::string>& playerIDs, const std::string& error) {
        // Having no friends counts as success: an empty list without an error triggers with 1 and
        // skips the player load, while an error triggers with 0.
        if (!error.empty() || playerIDs.empty())
            Queue("TriggerFriendsCallbackWrapper", error.empty() ? 1 : 0);
        else
            LoadUsers(service, playerIDs, true);
    });
}

void GameCenterLoadUsers(const std::vector<std::string>& playerIDs)
{
    LoadUsers(GetGameCenterService(), playerIDs, false);
}

void GameCenterReportScore(int64_t score, const std::string& category)
{
    GetGameCenterService().ReportScore(category, score, [](const std::string& error) {
        Queue("ScoreCallbackWrapper", error.empty() ? 1 : 0);
    });
}

void GameCenterLoadScores(const std::string& category)
{
    host::GameCenterLeaderboardQuery query;
    query.category = category;
    // Asks for a single entry, starting at 1.
    query.rangeFrom = 1;
    query.rangeCount = 1;
    GetGameCenterService().LoadScores(query, [](const host::GameCenterLeaderboard& board, const std::string& error) {
        std::vector<GcScoreRecord> scores;
        if (!error.empty())
            PrintConsole("Failed to load scores %s\n", error.c_str());
        for (const host::GameCenterScore& score : board.scores)
            scores.push_back(ScoreRecord(score));
        // Called after a failure too, with whatever scores the board holds; only the console tells
        // the two apart.
        if (s_Receiver != nullptr)
            s_Receiver->ScoresLoaded(scores);
    });
}

void GameCenterLoadLeaderboard(const std::shared_ptr<LeaderboardRequest>& request)
{
    // Set before the request is made, since the answer may come on another thread before
    // LoadScores returns. Set afterwards, it could overwrite the handler's false and leave the
    // request loading forever.
    request->loading = true;
    // A weak pointer lets the script drop its request while the answer is pending; a strong one in
    // the handler would keep it alive until then.
    std::weak_ptr<LeaderboardRequest> weak = request;
    GetGameCenterService().LoadScores(request->query, [weak](const host::GameCenterLeaderboard& board,
                                                             const std::string& error) {
        const std::shared_ptr<LeaderboardRequest> request = weak.lock();
        if (!request)
            return;
        if (!error.empty())
        {
            PrintConsole("Failed to load scores %s\n", error.c_str());
            request->loading = false;
            Queue("LeaderboardCallbackWrapper", 0);
            return;
        }
        std::vector<GcScoreRecord> scores;
        for (const host::GameCenterScore& score : board.scores)
            scores.push_back(ScoreRecord(score));
        std::optional<GcScoreRecord> local;
        if (board.localPlayerScore)
            local = ScoreRecord(*board.localPlayerScore);
        else
            PrintConsole("No local player score found\n");
        {
            // Held through the whole delivery, so an owner that clears the leaderboard under the
            // same mutex waits for a running call to end, and a later answer finds null and skips
            // it.
            std::lock_guard<std::mutex> lock(request->deliveryMutex);
            if (s_Receiver != nullptr && request->leaderboard != nullptr)
                s_Receiver->LeaderboardLoaded(request->leaderboard, scores, local, board.maxRange, board.title);
        }
        // Cleared after the delivery and before the callback is queued: whoever sees loading end
        // finds the scores already handed over, and the script's callback no longer sees its
        // request as loading.
        request->loading = false;
        Queue("LeaderboardCallbackWrapper", 1);
    });
}

namespace
{
    // Progress is checked against the player's achievements, loading them first when none are known.
    void ReportProgress(host::GameCenter& service, const std::string& identifier, double percent)
    {
        {
            std::lock_guard<std::mutex> lock(s_CacheMutex);
            if (s_AchievementCache)
            {
                PrintConsole("Looking for %s, cache count is %d\n", identifier.c_str(),
                             int(s_AchievementCache->size()));
                auto cached = s_AchievementCache->find(identifier);
                // Turns away what would not raise the progress. With 40 cached, a report of 40 or
                // 25 is answered with 0 and 55 goes on; with 100 cached even 120 is refused.
                if (cached != s_AchievementCache->end() &&
                    (cached->second.percentComplete >= 100.0 || percent <= cached->second.percentComplete))
                {
                    PrintConsole("Already reported %s\n", identifier.c_str());
                    // Takes the queue's mutex while the cache's is held. Nothing here takes them
                    // in the opposite order, and that must stay so to avoid a deadlock.
                    Queue("ProgressCallbackWrapper", 0);
                    return;
                }
                // Adds a record when the player has none for this identifier. The new percentage
                // is stored before the service answers, so a repeat of the same report is already
                // turned away.
                GcAchievementRecord& record = (*s_AchievementCache)[identifier];
                record.identifier = identifier;
                record.percentComplete = percent;
            }
            else
            {
                // The cache is filled first, then the report made again against it.
                service.LoadAchievements(
                    [&service, identifier, percent](const std::vector<host::GameCenterAchievement>& achievements,
                                                    const std::string& error) {
                        if (!error.empty())
                        {
                            PrintConsole("Failed to populate achievement cache\n");
                            return;
                        }
                        CacheAchievements(achievements, true);
                        // The cache now exists, so this pass compares instead of loading. A first
                        // report of 30 for an achievement the service has at 50 ends here with 0,
                        // and one of 60 is sent.
                        ReportProgress(service, identifier, percent);
                    });
                return;
            }
        }
        // Reached only when the report raises the progress, and after the cache's lock is
        // released.
        SendProgress(service, identifier, percent);
    }
}

void GameCenterReportProgress(const std::string& identifier, double percent)
{
    ReportProgress(GetGameCenterService(), identifier, percent);
}

void GameCenterLoadAchievements()
{
    GetGameCenterService().LoadAchievements(
        [](const std::vector<host::GameCenterAchievement>& achievements, const std::string& error) {
            std::vector<GcAchievementRecord> records;
            if (!error.empty())
                PrintConsole("Failed to load achievements %s\n", error.c_str());
            else
            {
                PrintConsole("Achievements loaded %d\n", int(achievements.size()));
                // Refreshes the cache that progress reports are checked against. A failed load
                // leaves the cache as it was.
                CacheAchievements(achievements, false);
                for (size_t i = 0; i < achievements.size(); ++i)
                {
                    records.push_back(AchievementRecord(achievements[i]));
                    PrintConsole("Nr %d: %s - %d - %u\n", int(i), records[i].identifier.c_str(),
                                 int(records[i].completed), records[i].lastReportedDate);
                }
            }
            // Also called after a failure, with an empty list, so the script's request is still
            // answered.
            if (s_Receiver != nullptr)
                s_Receiver->AchievementsLoaded(records);
        });
}

void GameCenterResetAllAchievements()
{
    GetGameCenterService().ResetAchievements(
        [](const std::string& error) { Queue("TriggerResetAchievementCallback", error.empty() ? 1 : 0); });
}

void GameCenterLoadAchievementDescriptions()
{
    GetGameCenterService().LoadAchievementDescriptions(
        [](const std::vector<host::GameCenterAchievementDescription>& descriptions, const std::string& error) {
            if (!error.empty())
            {
                PrintConsole("Failed to load achievement descriptions %s\n", error.c_str());
                // Both calls are queued here, so they reach the script in this order on two
                // separate pumps.
                Queue("ClearAchievementDescriptions", 0);
                Queue("TriggerAchievementDescriptionCallback");
                return;
            }
            if (s_Receiver != nullptr)
            {
                // The count goes first, then each description with its index from 0, all before
                // the trigger below is queued.
                s_Receiver->Call("ClearAchievementDescriptions", int(descriptions.size()));
                for (size_t i = 0; i < descriptions.size(); ++i)
                {
                    const host::GameCenterAchievementDescription& d = descriptions[i];
                    s_Receiver->SetAchievementDescription({ d.identifier, d.title, d.achievedDescription,
                                                            d.unachievedDescription, d.hidden, d.maximumPoints },
                                                          int(i));
                }
            }
            if (descriptions.empty())
                PrintConsole("Achievement description loading was successful but none were returned\n");
            // The descriptions have no images to wait for.
            Queue("TriggerAchievementDescriptionCallback");
        });
}

void GameCenterPumpCallbacks()
{
    QueuedCallback entry;
    {
        std::lock_guard<std::mutex> lock(s_QueueMutex);
        if (s_Queue.empty())
            return;
        entry = s_Queue.front();
        s_Queue.pop_front();
    }
    // The entry has already left the queue, so without a receiver it is lost and not kept for a
    // later one.
    if (s_Receiver == nullptr)
        return;
    // The photo is passed as a bare pointer that the local entry keeps alive only during the call;
    // a receiver that needs it longer must copy it.
    if (entry.image)
        s_Receiver->CallWithImage(entry.method, entry.photo.get(), entry.argument.value_or(0));
    else
        s_Receiver->Call(entry.method, entry.argument);
}

size_t GetGameCenterQueuedCallbackCount()
{
    std::lock_guard<std::mutex> lock(s_QueueMutex);
    return s_Queue.size();
}

void ResetGameCenter()
{
    // The service goes first, then the state its answers fill. The receiver stays installed, and
    // the next use of the service makes a new one.
    SetGameCenterService(nullptr);
    {
        std::lock_guard<std::mutex> lock(s_QueueMutex);
        s_Queue.clear();
    }
    {
        std::lock_guard<std::mutex> lock(s_PhotoMutex);
        s_LocalPlayerPhoto.reset();
    }
    std::lock_guard<std::mutex> lock(s_CacheMutex);
    s_AchievementCache.reset();
}
