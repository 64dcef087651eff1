/*
 * Answers player, score and achievement requests from state held in memory, which is filled from
 * two JSON files before the service's thread starts. A request method only packs its arguments and
 * handler into a closure and posts it; Run takes the closures off the queue in order and calls
 * them on that one thread. Each closure holds m_StateMutex while it checks authentication and
 * reads or changes state, and lets go before it calls the handler, so a handler may call back into
 * the object. A change to the scores or achievements rewrites the store before its handler is
 * told. m_QueueMutex guards the queue and the stop flag, and the two mutexes are never held
 * together.
 */
#include "Platform/Host/GameCenter.h"
#include "Platform/Host/OwnerOnlyFile.h"
#include <nlohmann/json.hpp>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <pwd.h>
#include <sstream>
#include <unistd.h>

namespace host
{
    namespace
    {
        const char kNotAuthenticated[] = "the local player is not authenticated";
        const double kDay = 86400.0;

        // The clock used when the constructor is given none: fractional seconds since the epoch,
        // the unit the stored dates are in.
        double SystemClock()
        {
            using namespace std::chrono;
            return duration<double>(system_clock::now().time_since_epoch()).count();
        }

        // Reads a JSON file; false with the reason when it is there but unreadable or not JSON.
        bool ReadJSON(const std::string& path, nlohmann::json& json, bool& missing, std::string& error)
        {
            // errno is read straight after the open, before another call can change it. A file
            // that does not exist is no error: the function then returns true with missing set and
            // json left null, so callers must test missing before they use json.
            std::ifstream file(path, std::ios::binary);
            missing = !file && errno == ENOENT;
            if (!file)
            {
                if (!missing)
                    error = "cannot read " + path + ": " + strerror(errno);
                return missing;
            }
            std::stringstream text;
            text << file.rdbuf();
            // With exceptions turned off, a syntax error gives a discarded value instead of a
            // throw. An empty file ends up here too, and so does valid JSON whose top level is not
            // an object, such as a bare array.
            json = nlohmann::json::parse(text.str(), nullptr, false);
            if (json.is_discarded() || !json.is_object())
            {
                error = path + " is damaged";
                return false;
            }
            return true;
        }

        // The key is looked for first because operator[] on a const JSON object must not be given
        // a key it lacks. Call these two only on objects.
        bool IsText(const nlohmann::json& json, const char* key) { return json.contains(key) && json[key].is_string(); }
        bool IsNumber(const nlohmann::json& json, const char* key)
        {
            return json.contains(key) && json[key].is_number();
        }

        // Strictly greater, as a sort's comparison must be: equal scores compare as neither
        // better, and the stable sort in LoadScores leaves them in stored order.
        bool Better(const GameCenterScore& a, const GameCenterScore& b) { return a.value > b.value; }

        std::string HomeFolder()
        {
            // An empty HOME counts as unset, so the user database is asked next; if that has no
            // entry either, the folder is the empty string.
            if (const char* home = getenv("HOME"); home != nullptr && home[0] != 0)
                return home;
            const passwd* user = getpwuid(getuid());
            return user != nullptr && user->pw_dir != nullptr ? user->pw_dir : "";
        }
    }

    GameCenter::GameCenter(std::string storePath, std::string descriptionsPath, Clock clock)
        : m_StorePath(std::move(storePath)), m_DescriptionsPath(std::move(descriptionsPath)),
          m_HomeFolder(HomeFolder()), m_Clock(clock != nullptr ? clock : &SystemClock)
    {
        // Load assigns m_Error while LoadDescriptions appends to it, so this order keeps the
        // messages of both. Neither takes a lock, which holds only because the thread is started
        // after them; work posted later finds the state complete.
        Load();
        LoadDescriptions();
        m_Thread = std::thread([this] { Run(); });
    }

    GameCenter::~GameCenter()
    {
        {
            // The flag is set under the mutex so that Run cannot miss it between testing its
            // condition and going to sleep.
            std::lock_guard<std::mutex> lock(m_QueueMutex);
            m_Stopping = true;
        }
        m_QueueChanged.notify_one();
        // Run returns only once the queue is empty, so the join waits for the handlers still due.
        // The object must not be destroyed from inside a handler, where the thread would be
        // joining itself.
        m_Thread.join();
    }

    // Appends work for the service's thread and returns at once. Work is taken from the front, so
    // requests are answered in the order they were queued, and a handler may post more from that
    // same thread.
    void GameCenter::Post(std::function<void()> work)
    {
        {
            std::lock_guard<std::mutex> lock(m_QueueMutex);
            m_Queue.push_back(std::move(work));
        }
        m_QueueChanged.notify_one();
    }

    void GameCenter::Run()
    {
        for (;;)
        {
            std::function<void()> work;
            {
                std::unique_lock<std::mutex> lock(m_QueueMutex);
                // The condition is tested again after each wake-up, which covers spurious ones and
                // work queued before the wait began.
                m_QueueChanged.wait(lock, [this] { return m_Stopping || !m_Queue.empty(); });
                // An empty queue here means that m_Stopping ended the wait. Testing the queue and
                // not the flag is what lets work already queued finish during shutdown.
                if (m_Queue.empty())
                    return;
                work = std::move(m_Queue.front());
                m_Queue.pop_front();
            }
            // Runs with the queue unlocked, so that other threads, and the work itself, can post
            // meanwhile. Nothing catches exceptions here: one that leaves a handler would end the
            // process.
            work();
        }
    }

    // Fills the scores and achievements from the store, all or nothing: the first malformed entry
    // drops what was read before it. A missing store leaves both lists empty without an error.
    void GameCenter::Load()
    {
        nlohmann::json json;
        bool missing = false;
        if (!ReadJSON(m_StorePath, json, missing, m_Error) || missing)
            return;
        // A missing list counts as an empty one, but a list of another type marks the whole store
        // as damaged.
        bool good = json.value("scores", nlohmann::json::array()).is_array() &&
                    json.value("achievements", nlohmann::json::array()).is_array();
        if (good)
            for (const nlohmann::json& entry : json.value("scores", nlohmann::json::array()))
            {
                // The assignment inside the condition records the failure for the test after the
                // loop. The value must be written as an integer: 1200 is accepted, 1200.0 is not.
                // The date may be either kind of number.
                if (!(good = entry.is_object() && IsText(entry, "category") && entry.contains("value") &&
                             entry["value"].is_number_integer() && IsNumber(entry, "date")))
                    break;
                GameCenterScore score;
                score.category = entry["category"].get<std::string>();
                score.value = entry["value"].get<int64_t>();
                score.date = entry["date"].get<double>();
                // Derived from the value and not stored, as is the completed flag of an
                // achievement below; the two pairs cannot disagree after a load.
                score.formattedValue = std::to_string(score.value);
                m_Scores.push_back(std::move(score));
            }
        if (good)
            for (const nlohmann::json& entry : json.value("achievements", nlohmann::json::array()))
            {
                if (!(good = entry.is_object() && IsText(entry, "identifier") && IsNumber(entry, "percentComplete") &&
                             IsNumber(entry, "lastReportedDate")))
                    break;
                GameCenterAchievement achievement;
                achievement.identifier = entry["identifier"].get<std::string>();
                achievement.percentComplete = entry["percentComplete"].get<double>();
                achievement.completed = achievement.percentComplete >= 100.0;
                achievement.lastReportedDate = entry["lastReportedDate"].get<double>();
                m_Achievements.push_back(std::move(achievement));
            }
        if (!good)
        {
            // Entries read before the bad one are dropped too, so that no partial list is shown or
            // saved back.
            m_Scores.clear();
            m_Achievements.clear();
            m_Error = m_StorePath + " is damaged; the scores and achievements start empty";
        }
    }

    // Fills the achievement descriptions and leaderboard titles, again all or nothing. Only the
    // constructor calls it, and nothing changes these lists afterwards.
    void GameCenter::LoadDescriptions()
    {
        nlohmann::json json;
        bool missing = false;
        std::string error;
        if (!ReadJSON(m_DescriptionsPath, json, missing, error) || missing)
        {
            // For a missing file the error is empty, and AddError ignores an empty text, so only
            // an unreadable or damaged file is reported.
            AddError(error);
            return;
        }
        const nlohmann::json achievements = json.value("achievements", nlohmann::json::array());
        const nlohmann::json leaderboards = json.value("leaderboards", nlohmann::json::array());
        bool good = achievements.is_array() && leaderboards.is_array();
        if (good)
            for (const nlohmann::json& entry : achievements)
            {
                // Identifier and title are required; the remaining fields fall back to an empty
                // text, false or 0 when they are left out.
                if (!(good = entry.is_object() && IsText(entry, "identifier") && IsText(entry, "title")))
                    break;
                GameCenterAchievementDescription description;
                description.identifier = entry["identifier"].get<std::string>();
                description.title = entry["title"].get<std::string>();
                description.achievedDescription = entry.value("achievedDescription", std::string());
                description.unachievedDescription = entry.value("unachievedDescription", std::string());
                description.hidden = entry.value("hidden", false);
                description.maximumPoints = entry.value("maximumPoints", 0);
                m_Descriptions.push_back(std::move(description));
            }
        if (good)
            for (const nlohmann::json& entry : leaderboards)
            {
                if (!(good = entry.is_object() && IsText(entry, "category") && IsText(entry, "title")))
                    break;
                m_LeaderboardTitles.emplace_back(entry["category"].get<std::string>(),
                                                 entry["title"].get<std::string>());
            }
        if (!good)
        {
            m_Descriptions.clear();
            m_LeaderboardTitles.clear();
            // Appended and not assigned, so that an error from loading the store is still told.
            AddError(m_DescriptionsPath + " is damaged; it describes nothing");
        }
    }

    // Writes both lists as one JSON object, so a change to either rewrites the whole store. Only
    // fields that cannot be worked out again are written: formatted values, completed flags, ranks
    // and player IDs are left out. Load must accept what is written here, so change the two
    // together.
    std::string GameCenter::SaveLocked()
    {
        nlohmann::json scores = nlohmann::json::array();
        for (const GameCenterScore& score : m_Scores)
            scores.push_back({ { "category", score.category }, { "value", score.value }, { "date", score.date } });
        nlohmann::json achievements = nlohmann::json::array();
        for (const GameCenterAchievement& achievement : m_Achievements)
            achievements.push_back({ { "identifier", achievement.identifier },
                                     { "percentComplete", achievement.percentComplete },
                                     { "lastReportedDate", achievement.lastReportedDate } });
        const nlohmann::json store = { { "scores", scores }, { "achievements", achievements } };
        std::string error;
        // A failure goes two ways: to the caller, which hands it to the request's handler, and
        // into the text that TakeError gives out. The change in memory stays, and the next
        // successful save writes it.
        if (!WriteOwnerOnlyFile(m_StorePath, store.dump() + "\n", error))
            AddError(error);
        return error;
    }

    // Puts a line break between errors but none before the first: "a" and then "b" give "a\nb".
    // Apart from the constructor, callers hold m_StateMutex.
    void GameCenter::AddError(const std::string& error)
    {
        if (!error.empty())
            m_Error += (m_Error.empty() ? "" : "\n") + error;
    }

    // Gives the error text for a request made too early, or an empty one. It reads m_Authenticated
    // without locking, so the caller must hold m_StateMutex; that mutex is not recursive, which is
    // why IsAuthenticated cannot be used in its place.
    std::string GameCenter::RequireAuthenticated() const { return m_Authenticated ? "" : kNotAuthenticated; }

    bool GameCenter::IsAuthenticated() const
    {
        std::lock_guard<std::mutex> lock(m_StateMutex);
        return m_Authenticated;
    }

    // Returns a copy made under the lock, since the service's thread may be filling in the player
    // at the same moment.
    GameCenterPlayer GameCenter::GetLocalPlayer() const
    {
        std::lock_guard<std::mutex> lock(m_StateMutex);
        return m_LocalPlayer;
    }

    // Fills in the local player on the service's thread, so IsAuthenticated may still be false
    // when this returns. Requests posted after it find the player authenticated, as the queue
    // keeps their order. It reports no failure, and repeating it sets the fields anew.
    void GameCenter::Authenticate(std::function<void(const std::string&)> handler)
    {
        Post([this, handler = std::move(handler)] {
            {
                std::lock_guard<std::mutex> lock(m_StateMutex);
                const passwd* user = getpwuid(getuid());
                // User number 1000 gives "G:1000". The same text serves as the alias when the user
                // database has no login name.
                m_LocalPlayer.playerID = "G:" + std::to_string(getuid());
                m_LocalPlayer.alias =
                    user != nullptr && user->pw_name != nullptr ? user->pw_name : m_LocalPlayer.playerID;
                m_Authenticated = true;
            }
            // The lock's scope has ended, so the handler can call GetLocalPlayer or
            // IsAuthenticated without a deadlock.
            handler("");
        });
    }

    void GameCenter::LoadFriends(std::function<void(const std::vector<std::string>&, const std::string&)> handler)
    {
        Post([this, handler = std::move(handler)] {
            std::string error;
            {
                std::lock_guard<std::mutex> lock(m_StateMutex);
                error = RequireAuthenticated();
            }
            // The list is empty in either case; only the error tells a player without friends from
            // one not yet authenticated.
            handler({}, error);
        });
    }

    // Unknown IDs are left out without an error, and before authentication the list is simply
    // empty. An ID asked for twice is answered twice, so the answer need not match the request in
    // length or position.
    void GameCenter::LoadPlayers(std::vector<std::string> playerIDs,
                                 std::function<void(const std::vector<GameCenterPlayer>&, const std::string&)> handler)
    {
        Post([this, playerIDs = std::move(playerIDs), handler = std::move(handler)] {
            std::vector<GameCenterPlayer> players;
            {
                std::lock_guard<std::mutex> lock(m_StateMutex);
                // The service knows one player only.
                for (const std::string& id : playerIDs)
                    if (m_Authenticated && id == m_LocalPlayer.playerID)
                        players.push_back(m_LocalPlayer);
            }
            handler(players, "");
        });
    }

    // Ends in one of four ways: not authenticated, with an error only; another player or no
    // picture file, with an error and noPhoto; a picture, with the photo set; or an unreadable
    // picture, with noPhoto left false.
    void GameCenter::LoadPhoto(std::string playerID, std::function<void(const GameCenterPhotoAnswer&)> handler)
    {
        Post([this, playerID = std::move(playerID), handler = std::move(handler)] {
            GameCenterPhotoAnswer answer;
            bool local = false;
            {
                std::lock_guard<std::mutex> lock(m_StateMutex);
                answer.error = RequireAuthenticated();
                // Worked out under the lock and kept in a local variable, so the picture can be
                // read from disk without making other callers wait for the state.
                local = m_Authenticated && playerID == m_LocalPlayer.playerID;
            }
            if (answer.error.empty() && !local)
            {
                answer.error = "the player " + playerID + " has no photo";
                answer.noPhoto = true;
            }
            else if (local)
            {
                auto photo = std::make_shared<PlayerPhoto>();
                switch (ReadFacePhoto(m_HomeFolder, *photo, answer.error))
                {
                case kFacePhotoFound: answer.photo = std::move(photo); break;
                case kFacePhotoMissing:
                    answer.error = "no face picture at " + m_HomeFolder + "/.face";
                    answer.noPhoto = true;
                    break;
                // noPhoto stays false so that the caller can tell a picture that failed to load
                // from one that was never set up.
                case kFacePhotoUnreadable: break;
                }
            }
            handler(answer);
        });
    }

    // A value no higher than the one kept is answered as a success, with nothing written and the
    // old date left alone. With 500 stored, reporting 500 or 300 changes nothing, while 501
    // replaces the value and its date.
    void GameCenter::ReportScore(std::string category, int64_t value, std::function<void(const std::string&)> handler)
    {
        Post([this, category = std::move(category), value, handler = std::move(handler)] {
            std::string error;
            {
                std::lock_guard<std::mutex> lock(m_StateMutex);
                error = RequireAuthenticated();
                if (error.empty())
                {
                    auto best = std::find_if(m_Scores.begin(), m_Scores.end(),
                                             [&](const GameCenterScore& s) { return s.category == category; });
                    // The end test comes first, so best is not dereferenced when the category is
                    // new. A first score is kept whatever its value, even a negative one.
                    if (best == m_Scores.end() || value > best->value)
                    {
                        // The insertion may move the vector's storage, so best must be taken from
                        // what insert returns.
                        if (best == m_Scores.end())
                            best = m_Scores.insert(m_Scores.end(), GameCenterScore());
                        best->category = category;
                        best->value = value;
                        best->date = m_Clock();
                        best->formattedValue = std::to_string(value);
                        error = SaveLocked();
                    }
                }
            }
            handler(error);
        });
    }

    // Builds the board in steps: filter by category, date and player, sort best first, number the
    // ranks, then cut out the range asked for. On an error the handler gets an empty board.
    void GameCenter::LoadScores(GameCenterLeaderboardQuery query,
                                std::function<void(const GameCenterLeaderboard&, const std::string&)> handler)
    {
        Post([this, query = std::move(query), handler = std::move(handler)] {
            GameCenterLeaderboard board;
            std::string error;
            {
                std::lock_guard<std::mutex> lock(m_StateMutex);
                error = RequireAuthenticated();
                if (error.empty() && (query.rangeFrom < 1 || query.rangeCount < 1 || query.rangeCount > 100))
                    error = "a range starts at 1 and holds 1 to 100 scores";
                if (error.empty())
                {
                    const double now = m_Clock();
                    // The scopes are rolling windows and not calendar ones: at now = 1000000,
                    // scope 0 reaches back to 913600 and scope 1 to 395200. Other values count as
                    // all time, with a bound that lies before any real date.
                    const double since = query.timeScope == 0   ? now - kDay
                                         : query.timeScope == 1 ? now - 7 * kDay
                                                                : -1e300;
                    std::vector<GameCenterScore> ranked;
                    // Taken by value, because the player ID is filled in for the answer only and
                    // the stored score must stay as it is.
                    for (GameCenterScore score : m_Scores)
                    {
                        score.playerID = m_LocalPlayer.playerID;
                        // An empty list of players means no filter.
                        const bool asked = query.playerIDs.empty() ||
                                           std::find(query.playerIDs.begin(), query.playerIDs.end(), score.playerID) !=
                                               query.playerIDs.end();
                        if (score.category == query.category && score.date >= since && asked)
                            ranked.push_back(std::move(score));
                    }
                    std::stable_sort(ranked.begin(), ranked.end(), Better);
                    for (size_t i = 0; i < ranked.size(); ++i)
                    {
                        ranked[i].rank = int(i + 1);
                        // The list is sorted, so the first match is the player's best. It is set
                        // even when its rank lies outside the range asked for.
                        if (ranked[i].playerID == m_LocalPlayer.playerID && !board.localPlayerScore)
                            board.localPlayerScore = ranked[i];
                        // From 11 with a count of 10 gives ranks 11 to 20. The sum is made in 64
                        // bits, so a start near the largest int does not overflow.
                        if (ranked[i].rank >= query.rangeFrom &&
                            ranked[i].rank < int64_t(query.rangeFrom) + query.rangeCount)
                            board.scores.push_back(ranked[i]);
                    }
                    // Counts the scores that passed the filter, not just those in the range, so a
                    // caller can tell how far it may page.
                    board.maxRange = uint32_t(ranked.size());
                    // The title is looked up even when the board holds no scores. If a category is
                    // listed twice, the last title wins.
                    for (const auto& [category, title] : m_LeaderboardTitles)
                        if (category == query.category)
                            board.title = title;
                }
            }
            handler(board, error);
        });
    }

    void GameCenter::LoadAchievements(
        std::function<void(const std::vector<GameCenterAchievement>&, const std::string&)> handler)
    {
        Post([this, handler = std::move(handler)] {
            std::vector<GameCenterAchievement> achievements;
            std::string error;
            {
                std::lock_guard<std::mutex> lock(m_StateMutex);
                error = RequireAuthenticated();
                // The hidden flag is not part of the store: it is copied from the matching
                // description into the answer, and stays false for an achievement without one.
                if (error.empty())
                    for (GameCenterAchievement achievement : m_Achievements)
                    {
                        for (const GameCenterAchievementDescription& description : m_Descriptions)
                            if (description.identifier == achievement.identifier)
                                achievement.hidden = description.hidden;
                        achievements.push_back(std::move(achievement));
                    }
            }
            handler(achievements, error);
        });
    }

    // Creates the achievement on its first report and overwrites it afterwards, even with a lower
    // percentage. The date moves with each report, changed or not.
    void GameCenter::ReportAchievement(std::string identifier, double percent,
                                       std::function<void(const std::string&)> handler)
    {
        Post([this, identifier = std::move(identifier), percent, handler = std::move(handler)] {
            std::string error;
            {
                std::lock_guard<std::mutex> lock(m_StateMutex);
                error = RequireAuthenticated();
                if (error.empty())
                {
                    auto it = std::find_if(m_Achievements.begin(), m_Achievements.end(),
                                           [&](const GameCenterAchievement& a) { return a.identifier == identifier; });
                    if (it == m_Achievements.end())
                        it = m_Achievements.insert(m_Achievements.end(), GameCenterAchievement());
                    it->identifier = identifier;
                    // Keeps progress within 0 to 100: 150 becomes 100 and counts as completed, -5
                    // becomes 0.
                    it->percentComplete = std::clamp(percent, 0.0, 100.0);
                    it->completed = it->percentComplete >= 100.0;
                    it->lastReportedDate = m_Clock();
                    error = SaveLocked();
                }
            }
            handler(error);
        });
    }

    // Forgets the progress in memory and in the store; the scores are written back unchanged. If
    // the write fails, the list in memory stays empty and the handler gets the error.
    void GameCenter::ResetAchievements(std::function<void(const std::string&)> handler)
    {
        Post([this, handler = std::move(handler)] {
            std::string error;
            {
                std::lock_guard<std::mutex> lock(m_StateMutex);
                error = RequireAuthenticated();
                if (error.empty())
                {
                    m_Achievements.clear();
                    error = SaveLocked();
                }
            }
            handler(error);
        });
    }

    void GameCenter::LoadAchievementDescriptions(
        std::function<void(const std::vector<GameCenterAchievementDescription>&, const std::string&)> handler)
    {
        Post([this, handler = std::move(handler)] {
            std::vector<GameCenterAchievementDescription> descriptions;
            std::string error;
            {
                std::lock_guard<std::mutex> lock(m_StateMutex);
                error = RequireAuthenticated();
                // Copied under the lock, so the handler works on its own list after the lock is
                // gone.
                if (error.empty())
                    descriptions = m_Descriptions;
            }
            handler(descriptions, error);
        });
    }

    std::string GameCenter::TakeError()
    {
        std::lock_guard<std::mutex> lock(m_StateMutex);
        // Reads and clears in one step under the lock, so an error added at the same time is told
        // either now or by the next call, and not lost between the two.
        return std::exchange(m_Error, std::string());
    }
}
