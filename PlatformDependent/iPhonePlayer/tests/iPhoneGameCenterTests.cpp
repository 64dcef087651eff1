#include "PlatformDependent/iPhonePlayer/iPhoneGameCenter.h"
#include "Runtime/TestSupport/ScopedEnvironment.h"
#include "Runtime/TestSupport/TemporaryFolder.h"
#include <chrono>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>

namespace
{
    double s_LeaderboardNow = 2.0e9; // past 2038: the records' dates read unsigned
    double LeaderboardClock() { return s_LeaderboardNow; }

    // The scripts' side as the engine calls it: every call as a line, in order.
    class RecordingReceiver : public GameCenterScriptReceiver
    {
    public:
        void Call(const char* method, std::optional<int> argument) override
        {
            Record(std::string(method) + (argument ? " " + std::to_string(*argument) : ""));
            if (onCall)
                onCall(method);
        }
        void CallWithProfile(const char* method, const GcUserProfileRecord& profile, int index) override
        {
            Record(std::string(method) + " " + profile.userID + " " + std::to_string(index));
        }
        void CallWithImage(const char* method, const host::PlayerPhoto* photo, int index) override
        {
            Record(std::string(method) + " " + std::to_string(index) + " " +
                   (photo != nullptr ? std::to_string(photo->width) + "x" + std::to_string(photo->height)
                                     : "placeholder"));
        }
        void SetAchievementDescription(const GcAchievementDescriptionRecord& description, int index) override
        {
            Record("SetAchievementDescription " + description.identifier + " " + std::to_string(index));
        }
        void AchievementsLoaded(const std::vector<GcAchievementRecord>& loaded) override
        {
            std::lock_guard<std::mutex> lock(mutex);
            achievements = loaded;
            calls.push_back("AchievementCallbackWrapper " + std::to_string(loaded.size()));
        }
        void ScoresLoaded(const std::vector<GcScoreRecord>& loaded) override
        {
            std::lock_guard<std::mutex> lock(mutex);
            scores = loaded;
            calls.push_back("ScoreLoaderCallbackWrapper " + std::to_string(loaded.size()));
        }
        void LeaderboardLoaded(void* leaderboard, const std::vector<GcScoreRecord>& loaded,
                               const std::optional<GcScoreRecord>& local, uint32_t maxRange,
                               const std::string& title) override
        {
            std::lock_guard<std::mutex> lock(mutex);
            scores = loaded;
            calls.push_back("SetScores " + std::to_string(loaded.size()) +
                            (leaderboard == this ? " to the board" : ""));
            calls.push_back(local ? "SetLocalScore " + std::to_string(local->value) : "no local score");
            calls.push_back("SetMaxRange " + std::to_string(maxRange));
            calls.push_back("SetTitle " + title);
        }

        void Record(const std::string& line)
        {
            std::lock_guard<std::mutex> lock(mutex);
            calls.push_back(line);
        }
        size_t Count()
        {
            std::lock_guard<std::mutex> lock(mutex);
            return calls.size();
        }
        std::vector<std::string> Take()
        {
            std::lock_guard<std::mutex> lock(mutex);
            return std::exchange(calls, {});
        }

        std::mutex mutex;
        std::vector<std::string> calls;
        std::vector<GcAchievementRecord> achievements;
        std::vector<GcScoreRecord> scores;
        std::function<void(const std::string&)> onCall;
    };

    // Waits until the service's answers have queued this many callbacks, then delivers them a frame
    // each.
    std::vector<std::string> PumpFrames(RecordingReceiver& receiver, size_t count)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (GetGameCenterQueuedCallbackCount() < count && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_EQ(GetGameCenterQueuedCallbackCount(), count);
        for (size_t i = 0; i < count; ++i)
            GameCenterPumpCallbacks();
        return receiver.Take();
    }

    using Lines = std::vector<std::string>;

    class GameCenterFlows : public ::testing::Test
    {
    protected:
        void SetUp() override { Start(); }
        void TearDown() override
        {
            ResetGameCenter();
            SetGameCenterScriptReceiver(nullptr);
        }
        // A process of the player: the service over the same files, nothing else remembered.
        void Start()
        {
            ResetGameCenter();
            m_Service = std::make_unique<host::GameCenter>(m_Folder / "store",
                                                           m_Folder.WriteFile("GameCenter.json", R"({"achievements": [
                                                               {"identifier": "a", "title": "A"},
                                                               {"identifier": "b", "title": "B"}]})"),
                                                           &LeaderboardClock);
            SetGameCenterService(m_Service.get());
            SetGameCenterScriptReceiver(&m_Receiver);
        }
        void Authenticate()
        {
            GameCenterAuthenticate();
            EXPECT_EQ(PumpFrames(m_Receiver, 1), Lines { "AuthenticateCallbackWrapper 1" });
        }

        TemporaryFolder m_Folder;
        // The face picture, when a test writes one, is the service's own.
        ScopedEnvironment m_Home { "HOME", m_Folder.Path() };
        std::unique_ptr<host::GameCenter> m_Service;
        RecordingReceiver m_Receiver;
    };
}

TEST_F(GameCenterFlows, SignedOutRequestsAreAnsweredAtOnce)
{
    EXPECT_FALSE(IsGameCenterAuthenticated());
    EXPECT_EQ(GetGameCenterUserName(), "");
    GameCenterLoadFriends();
    EXPECT_EQ(m_Receiver.Take(), Lines { "TriggerFriendsCallbackWrapper 0" });
    Authenticate();
    GameCenterAuthenticate();
    EXPECT_EQ(m_Receiver.Take(), Lines { "AuthenticateCallbackWrapper 1" }) << "signed in: at once";
    EXPECT_EQ(GetGameCenterQueuedCallbackCount(), 0u);
    EXPECT_FALSE(GetGameCenterUserName().empty());
}

TEST_F(GameCenterFlows, ScoresAndProgressSurviveARestart)
{
    Authenticate();
    GameCenterReportScore(300, "stage1");
    GameCenterReportProgress("a", 80.0); // no cache yet: it is loaded first
    EXPECT_EQ(PumpFrames(m_Receiver, 2), (Lines { "ScoreCallbackWrapper 1", "ProgressCallbackWrapper 1" }))
        << "two answers, two frames, in order";
    GameCenterReportProgress("a", 50.0);
    EXPECT_EQ(PumpFrames(m_Receiver, 1), Lines { "ProgressCallbackWrapper 0" }) << "50 after 80 is no news";

    Start();
    Authenticate();
    GameCenterLoadAchievements();
    GameCenterLoadScores("stage1");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (m_Receiver.Count() < 2 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(m_Receiver.Take(), (Lines { "AchievementCallbackWrapper 1", "ScoreLoaderCallbackWrapper 1" }));
    ASSERT_EQ(m_Receiver.achievements.size(), 1u);
    EXPECT_EQ(m_Receiver.achievements[0].identifier, "a");
    EXPECT_EQ(m_Receiver.achievements[0].percentComplete, 80.0) << "the 50 was never sent";
    EXPECT_EQ(m_Receiver.achievements[0].lastReportedDate, 2000000000u);
    ASSERT_EQ(m_Receiver.scores.size(), 1u);
    EXPECT_EQ(m_Receiver.scores[0].value, 300);
    EXPECT_EQ(m_Receiver.scores[0].rank, 1);

    GameCenterResetAllAchievements();
    EXPECT_EQ(PumpFrames(m_Receiver, 1), Lines { "TriggerResetAchievementCallback 1" });
}

TEST_F(GameCenterFlows, ALeaderboardIsFilledThroughItsRequest)
{
    Authenticate();
    GameCenterReportScore(42, "board");
    PumpFrames(m_Receiver, 1);
    auto request = std::make_shared<LeaderboardRequest>();
    request->query.category = "board";
    request->leaderboard = &m_Receiver;
    GameCenterLoadLeaderboard(request);
    EXPECT_EQ(PumpFrames(m_Receiver, 1), (Lines { "SetScores 1 to the board", "SetLocalScore 42", "SetMaxRange 1",
                                                  "SetTitle ", "LeaderboardCallbackWrapper 1" }));
    EXPECT_FALSE(request->loading) << "answered";
}

TEST_F(GameCenterFlows, UsersAndDescriptionsArriveAsCountsEntriesAndATrigger)
{
    Authenticate();
    const std::string me = GetGameCenterUserID();
    GameCenterLoadUsers({ me, "G:nobody" });
    EXPECT_EQ(PumpFrames(m_Receiver, 2), (Lines { "ClearUsers 1", "SetUser " + me + " 0", "SetUserImage 0 placeholder",
                                                  "TriggerUsersCallbackWrapper" }))
        << "the image a frame of its own before the trigger";
    GameCenterLoadUsers({});
    EXPECT_EQ(PumpFrames(m_Receiver, 1), (Lines { "ClearUsers 0", "TriggerUsersCallbackWrapper" }));
    GameCenterLoadFriends();
    EXPECT_EQ(PumpFrames(m_Receiver, 1), Lines { "TriggerFriendsCallbackWrapper 1" })
        << "a desktop user has no friends";
    GameCenterLoadAchievementDescriptions();
    EXPECT_EQ(PumpFrames(m_Receiver, 1),
              (Lines { "ClearAchievementDescriptions 2", "SetAchievementDescription a 0",
                       "SetAchievementDescription b 1", "TriggerAchievementDescriptionCallback" }));
}

TEST_F(GameCenterFlows, APumpedCallbackMayAskAgain)
{
    Authenticate();
    GameCenterReportProgress("b", 100.0);
    m_Receiver.onCall = [](const std::string& method) {
        if (method == "ProgressCallbackWrapper")
            GameCenterReportProgress("b", 100.0); // queues its answer while the pump is delivering
    };
    EXPECT_EQ(PumpFrames(m_Receiver, 1), Lines { "ProgressCallbackWrapper 1" });
    m_Receiver.onCall = nullptr;
    EXPECT_EQ(PumpFrames(m_Receiver, 1), Lines { "ProgressCallbackWrapper 0" });
}

TEST(GameCenterRecords, DatesAreWholeSecondsReadUnsigned)
{
    EXPECT_EQ(GameCenterRecordDate(0.0), 0u);
    EXPECT_EQ(GameCenterRecordDate(-5.0), 0u);
    EXPECT_EQ(GameCenterRecordDate(2147483648.9), 2147483648u) << "2038-01-19 and later";
    EXPECT_EQ(GameCenterRecordDate(4294967295.0), 4294967295u) << "2106-02-07";
    EXPECT_EQ(GameCenterRecordDate(1.0e12), 4294967295u);
}

// The local player's photo comes with the authentication, once; without a face picture the service
// says why and the image is a placeholder.
TEST_F(GameCenterFlows, TheLocalPlayersPhotoIsTheFacePicture)
{
    std::shared_ptr<const host::PlayerPhoto> photo;
    EXPECT_FALSE(TakeGameCenterLocalPlayerPhoto(photo)) << "nothing before authentication";
    testing::internal::CaptureStdout();
    Authenticate();
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "User authenticated (>iOS5)\nFailed to download image: no face picture at " + m_Folder.Path() +
                  "/.face\nThe user probably does not have a profile photo set up\n");
    ASSERT_TRUE(TakeGameCenterLocalPlayerPhoto(photo));
    EXPECT_EQ(photo, nullptr);
    EXPECT_FALSE(TakeGameCenterLocalPlayerPhoto(photo)) << "taken once";

    // The signature and header of a 3 x 2 picture: the service checks no more.
    const std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x03\0\0\0\x02\x08\x06\0\0\0", 29);
    m_Folder.WriteFile(".face", png);
    Start();
    testing::internal::CaptureStdout();
    Authenticate();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "User authenticated (>iOS5)\n");
    ASSERT_TRUE(TakeGameCenterLocalPlayerPhoto(photo));
    ASSERT_NE(photo, nullptr);
    EXPECT_EQ(photo->width, 3);
    EXPECT_EQ(photo->height, 2);
    EXPECT_EQ(photo->png, std::vector<uint8_t>(png.begin(), png.end()));

    GameCenterLoadUsers({ GetGameCenterUserID() });
    EXPECT_EQ(PumpFrames(m_Receiver, 2), (Lines { "ClearUsers 1", "SetUser " + GetGameCenterUserID() + " 0",
                                                  "SetUserImage 0 3x2", "TriggerUsersCallbackWrapper" }));

    m_Folder.WriteFile(".face", "GIF89a, not a PNG");
    testing::internal::CaptureStdout();
    GameCenterLoadUsers({ GetGameCenterUserID() });
    EXPECT_EQ(PumpFrames(m_Receiver, 2), (Lines { "ClearUsers 1", "SetUser " + GetGameCenterUserID() + " 0",
                                                  "SetUserImage 0 placeholder", "TriggerUsersCallbackWrapper" }));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Failed to download image: " + m_Folder.Path() + "/.face is not a PNG picture\n")
        << "a damaged picture is not a missing one";
}
