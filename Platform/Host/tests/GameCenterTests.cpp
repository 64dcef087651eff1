/*
 * Runs host::GameCenter against a store in a temporary folder and checks what it answers, what it
 * keeps and what it reports as errors. The service answers through handlers on its own thread, so
 * small helpers wrap each call in a promise and block until the answer is there, which lets the
 * tests read as straight-line code. A test makes the service, authenticates the local player, then
 * reports and loads. To see what reached the disk, it makes a second service on the same path. The
 * fake time is shared by the whole program, so tests that depend on dates set it first.
 */
#include "Platform/Host/GameCenter.h"
#include "Runtime/TestSupport/ScopedEnvironment.h"
#include "Runtime/TestSupport/TemporaryFolder.h"
#include <atomic>
#include <future>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>

namespace
{
    // Atomic because a test changes the time on its own thread while the service, which answers on
    // another, may be reading it.
    std::atomic<double> s_GameCenterNow { 1.0e9 };
    // The service takes the address of a plain function, which can carry no state of its own, so
    // the time it returns lives at file scope.
    double GameCenterClock() { return s_GameCenterNow; }

    // The entries leave out different fields on purpose: "first-blood" does not say whether it is
    // hidden, and "secret" has neither descriptions nor points. Only "stage1" is described; the
    // tests also report to categories that are not.
    const char kDescriptions[] = R"({
        "achievements": [
            {"identifier": "first-blood", "title": "First Blood", "achievedDescription": "Won a fight",
             "unachievedDescription": "Win a fight", "maximumPoints": 10},
            {"identifier": "secret", "title": "Secret", "hidden": true}
        ],
        "leaderboards": [{"category": "stage1", "title": "Stage One"}]
    })";

    // Waits for a handler's answer, which comes on the service's thread.
    std::string Wait(host::GameCenter& center, void (host::GameCenter::*call)(std::function<void(const std::string&)>))
    {
        // The handler refers to this local promise, so the function may not return before the
        // answer, and get() sees to that. It relies on the handler running exactly once: without
        // an answer the test blocks here for good.
        std::promise<std::string> answer;
        (center.*call)([&](const std::string& error) { answer.set_value(error); });
        return answer.get_future().get();
    }

    std::string ReportScore(host::GameCenter& center, const std::string& category, int64_t value)
    {
        std::promise<std::string> answer;
        center.ReportScore(category, value, [&](const std::string& error) { answer.set_value(error); });
        return answer.get_future().get();
    }

    std::string ReportAchievement(host::GameCenter& center, const std::string& id, double percent)
    {
        std::promise<std::string> answer;
        center.ReportAchievement(id, percent, [&](const std::string& error) { answer.set_value(error); });
        return answer.get_future().get();
    }

    std::pair<host::GameCenterLeaderboard, std::string> LoadScores(host::GameCenter& center,
                                                                   host::GameCenterLeaderboardQuery query)
    {
        // The handler's arguments are references, so both are copied into one pair before the
        // handler returns. The caller can then check the board and the error together.
        std::promise<std::pair<host::GameCenterLeaderboard, std::string>> answer;
        center.LoadScores(query, [&](const host::GameCenterLeaderboard& board, const std::string& error) {
            answer.set_value({ board, error });
        });
        return answer.get_future().get();
    }

    std::vector<host::GameCenterAchievement> LoadAchievements(host::GameCenter& center)
    {
        std::promise<std::vector<host::GameCenterAchievement>> answer;
        center.LoadAchievements(
            [&](const std::vector<host::GameCenterAchievement>& achievements, const std::string& error) {
                // Runs on the service's thread. EXPECT lets the handler go on to set_value after a
                // failure; an ASSERT would return first and leave the test blocked in get().
                EXPECT_EQ(error, "");
                answer.set_value(achievements);
            });
        return answer.get_future().get();
    }

    host::GameCenterPhotoAnswer LoadPhoto(host::GameCenter& center, const std::string& playerID)
    {
        std::promise<host::GameCenterPhotoAnswer> answer;
        center.LoadPhoto(playerID, [&](const host::GameCenterPhotoAnswer& photo) { answer.set_value(photo); });
        return answer.get_future().get();
    }
}

TEST(GameCenter, ScoresAndAchievementsNeedTheLocalPlayer)
{
    TemporaryFolder folder;
    // Nothing writes missing.json, so the service starts without descriptions. The last check
    // shows that this is no error.
    host::GameCenter center(folder / "store", folder / "missing.json", &GameCenterClock);
    EXPECT_FALSE(center.IsAuthenticated());
    EXPECT_EQ(center.GetLocalPlayer().alias, "");
    // Calls made too early are still answered, with an error, so a handler waiting for its answer
    // is not left hanging.
    EXPECT_EQ(ReportScore(center, "stage1", 5), "the local player is not authenticated");
    EXPECT_EQ(ReportAchievement(center, "first-blood", 50), "the local player is not authenticated");
    EXPECT_EQ(LoadScores(center, {}).second, "the local player is not authenticated");
    EXPECT_EQ(Wait(center, &host::GameCenter::Authenticate), "");
    EXPECT_TRUE(center.IsAuthenticated());
    const host::GameCenterPlayer player = center.GetLocalPlayer();
    // The ID comes from the numeric user ID of the process: user 1000 plays as "G:1000".
    EXPECT_EQ(player.playerID, "G:" + std::to_string(getuid()));
    EXPECT_FALSE(player.alias.empty());
    EXPECT_EQ(center.TakeError(), "") << "a missing descriptions file describes nothing";
}

TEST(GameCenter, ScoresAndAchievementsSurviveARestartInAnOwnerOnlyFile)
{
    TemporaryFolder folder;
    s_GameCenterNow = 1.0e9;
    // No line of this test makes the Library folder, so the service has to make it before it can
    // write its store.
    const std::string store = folder / "Library/GameCenter";
    const std::string descriptions = folder.WriteFile("Data/GameCenter.json", kDescriptions);
    {
        // The inner scope destroys this service before the file is looked at and read again, so
        // whatever the next one knows can only have come from the disk.
        host::GameCenter center(store, descriptions, &GameCenterClock);
        Wait(center, &host::GameCenter::Authenticate);
        EXPECT_EQ(ReportScore(center, "stage1", 300), "");
        // Ten seconds on, so the date tells the two scores apart: the kept 300 must still carry
        // 1.0e9, not the 1.0e9 + 10 of the 120 that follows.
        s_GameCenterNow = s_GameCenterNow + 10;
        EXPECT_EQ(ReportScore(center, "stage1", 120), "") << "a lower score is taken and not kept";
        // A category the descriptions do not mention, with a value below zero: both are accepted.
        EXPECT_EQ(ReportScore(center, "stage2", -4), "");
        EXPECT_EQ(ReportAchievement(center, "first-blood", 100), "");
        EXPECT_EQ(ReportAchievement(center, "secret", 30), "");
    }
    struct stat status = {};
    ASSERT_EQ(stat(store.c_str(), &status), 0);
    // The mask leaves only the permission bits. 0600 is reading and writing for the owner and
    // nothing for anyone else.
    EXPECT_EQ(status.st_mode & 0777, 0600u);

    host::GameCenter center(store, descriptions, &GameCenterClock);
    Wait(center, &host::GameCenter::Authenticate);
    // Asks for "stage1" in time scope 2, from place 1, up to 10 scores, with no player filter.
    auto [board, error] = LoadScores(center, { "stage1", 2, 0, 1, 10, {} });
    EXPECT_EQ(error, "");
    // Two scores were reported but one comes back: a category holds the player's best, so 300
    // stays and 120 leaves no entry.
    ASSERT_EQ(board.scores.size(), 1u);
    EXPECT_EQ(board.scores[0].value, 300);
    EXPECT_EQ(board.scores[0].formattedValue, "300");
    EXPECT_EQ(board.scores[0].rank, 1);
    EXPECT_EQ(board.scores[0].date, 1.0e9);
    EXPECT_EQ(board.scores[0].playerID, center.GetLocalPlayer().playerID);
    ASSERT_TRUE(board.localPlayerScore.has_value());
    EXPECT_EQ(board.localPlayerScore->value, 300);
    EXPECT_EQ(board.maxRange, 1u);
    EXPECT_EQ(board.title, "Stage One");

    const std::vector<host::GameCenterAchievement> achievements = LoadAchievements(center);
    // The indexes below rely on the order of the answer, which here is both the order of reporting
    // and that of the identifiers.
    ASSERT_EQ(achievements.size(), 2u);
    EXPECT_EQ(achievements[0].identifier, "first-blood");
    EXPECT_TRUE(achievements[0].completed);
    EXPECT_EQ(achievements[1].percentComplete, 30.0);
    EXPECT_FALSE(achievements[1].completed);
    EXPECT_TRUE(achievements[1].hidden) << "from the descriptions";

    EXPECT_EQ(Wait(center, &host::GameCenter::ResetAchievements), "");
    EXPECT_EQ(center.TakeError(), "");
    // Made while the first service is still alive, so the reset must have been written when it was
    // answered and not only when that service is destroyed.
    host::GameCenter again(store, descriptions, &GameCenterClock);
    Wait(again, &host::GameCenter::Authenticate);
    EXPECT_TRUE(LoadAchievements(again).empty()) << "the reset reached the file";
    // The reset clears achievements and leaves scores alone. That -4 is there at all shows that a
    // first score is kept as it is, not measured against zero.
    EXPECT_EQ(LoadScores(again, { "stage2", 2, 0, 1, 10, {} }).first.scores.at(0).value, -4);
}

TEST(GameCenter, LeaderboardQueriesKeepToTheirScopeAndRange)
{
    TemporaryFolder folder;
    s_GameCenterNow = 1.0e9;
    host::GameCenter center(folder / "store", folder / "none.json", &GameCenterClock);
    Wait(center, &host::GameCenter::Authenticate);
    ReportScore(center, "daily", 7);
    // Moves the clock two days, 172800 seconds, past the report, so the score of 7 is now old
    // enough for the time scopes to differ.
    s_GameCenterNow = 1.0e9 + 2 * 86400.0;
    struct Case
    {
        host::GameCenterLeaderboardQuery query;
        size_t scores;
        // Counted after the time scope and the players have been applied but before the range cuts
        // the list. Starting at place 2 therefore gives no scores and a maxRange of 1, while
        // asking for another player gives 0 for both.
        uint32_t maxRange;
        const char* error;
    };
    const std::string me = center.GetLocalPlayer().playerID;
    const Case cases[] = {
        { { "daily", 2, 0, 1, 10, {} }, 1, 1, "" },
        { { "daily", 1, 0, 1, 10, {} }, 1, 1, "" },
        { { "daily", 0, 0, 1, 10, {} }, 0, 0, "" }, // two days old: not today's
        { { "daily", 2, 0, 2, 10, {} }, 0, 1, "" }, // past the one score
        { { "daily", 2, 0, 1, 10, { "G:someone-else" } }, 0, 0, "" },
        { { "daily", 2, 0, 1, 10, { me } }, 1, 1, "" },
        { { "other", 2, 0, 1, 10, {} }, 0, 0, "" },
        { { "daily", 2, 0, 0, 10, {} }, 0, 0, "a range starts at 1 and holds 1 to 100 scores" },
        { { "daily", 2, 0, 1, 101, {} }, 0, 0, "a range starts at 1 and holds 1 to 100 scores" },
    };
    for (const Case& c : cases)
    {
        auto [board, error] = LoadScores(center, c.query);
        EXPECT_EQ(board.scores.size(), c.scores) << c.query.category << " scope " << c.query.timeScope;
        EXPECT_EQ(board.maxRange, c.maxRange) << c.query.category << " scope " << c.query.timeScope;
        EXPECT_EQ(error, c.error);
    }
}

TEST(GameCenter, AnswersComeOnItsOwnThreadInTheOrderAsked)
{
    TemporaryFolder folder;
    host::GameCenter center(folder / "store", folder / "none.json", &GameCenterClock);
    Wait(center, &host::GameCenter::Authenticate);
    // Needs no lock: the handlers, which share one thread, do the writing, and the test reads it
    // only after the promise has been fulfilled.
    std::vector<int> order;
    std::promise<void> done;
    const std::thread::id caller = std::this_thread::get_id();
    // The number is captured by value because the loop moves on before the answers come. The rest
    // is captured by reference and has to live until the wait below ends.
    for (int i = 0; i < 20; ++i)
        center.ReportScore("order", i, [&, i](const std::string&) {
            EXPECT_NE(std::this_thread::get_id(), caller);
            order.push_back(i);
            if (i == 19)
                done.set_value();
        });
    done.get_future().wait();
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(order[i], i);
}

TEST(GameCenter, DamagedFilesAreReportedAndStartEmpty)
{
    TemporaryFolder folder;
    // Well-formed JSON whose category is a number instead of a string, so it is the content that
    // counts as damaged, not the syntax.
    const std::string store = folder.WriteFile("store", "{\"scores\": [{\"category\": 1}]}");
    const std::string descriptions =
        folder.WriteFile("descriptions.json", "{\"achievements\": [{\"title\": \"no id\"}]}");
    host::GameCenter center(store, descriptions, &GameCenterClock);
    // Both complaints are ready as soon as the service is made, before anyone authenticates. They
    // come as one text, the store's first, with a line break between them.
    const std::string error = center.TakeError();
    EXPECT_EQ(error, store + " is damaged; the scores and achievements start empty\n" + descriptions +
                         " is damaged; it describes nothing");
    Wait(center, &host::GameCenter::Authenticate);
    std::promise<size_t> count;
    center.LoadAchievementDescriptions([&](const std::vector<host::GameCenterAchievementDescription>& found,
                                           const std::string&) { count.set_value(found.size()); });
    EXPECT_EQ(count.get_future().get(), 0u);
    EXPECT_EQ(ReportScore(center, "stage1", 1), "");
    // Reporting the score rewrote the store, so its complaint is gone. The descriptions file is
    // still the damaged one, so that complaint returns.
    host::GameCenter again(store, descriptions, &GameCenterClock);
    EXPECT_EQ(again.TakeError(), descriptions + " is damaged; it describes nothing")
        << "the next change replaced the damaged store";
    Wait(again, &host::GameCenter::Authenticate);
    EXPECT_EQ(LoadScores(again, { "stage1", 2, 0, 1, 10, {} }).first.scores.size(), 1u);
}

// The local player's photo is the face picture; no other player has one.
TEST(GameCenter, OnlyTheLocalPlayerHasAPhoto)
{
    TemporaryFolder folder;
    // The service reads which home folder it has when it is made.
    ScopedEnvironment home("HOME", folder.Path());
    host::GameCenter center(folder / "store", folder / "missing.json", &GameCenterClock);
    // Without authentication the question is not answered at all, so noPhoto stays false: it is
    // true only where it is known that there is no picture.
    host::GameCenterPhotoAnswer answer = LoadPhoto(center, "G:0");
    EXPECT_EQ(answer.error, "the local player is not authenticated");
    EXPECT_FALSE(answer.noPhoto);
    Wait(center, &host::GameCenter::Authenticate);
    const std::string me = center.GetLocalPlayer().playerID;

    answer = LoadPhoto(center, me);
    EXPECT_EQ(answer.photo, nullptr);
    EXPECT_EQ(answer.error, "no face picture at " + folder.Path() + "/.face");
    EXPECT_TRUE(answer.noPhoto) << "the user set none up";

    answer = LoadPhoto(center, "G:someone-else");
    EXPECT_EQ(answer.photo, nullptr);
    EXPECT_EQ(answer.error, "the player G:someone-else has no photo");
    EXPECT_TRUE(answer.noPhoto);

    // Written after the service was made and had already found no picture, so the file must be
    // looked up again for each request. The text is longer than the eight bytes of a PNG
    // signature, so it is refused for its content and not its length.
    folder.WriteFile(".face", "not a picture at all, but long enough");
    answer = LoadPhoto(center, me);
    EXPECT_EQ(answer.photo, nullptr);
    EXPECT_EQ(answer.error, folder.Path() + "/.face is not a PNG picture");
    EXPECT_FALSE(answer.noPhoto) << "there is one, and it is damaged";
}
