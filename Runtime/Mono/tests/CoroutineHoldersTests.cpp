#include "Runtime/Mono/Coroutine.h"
#include <gtest/gtest.h>
#include <atomic>
#include <thread>
#include <vector>

TEST(CoroutineHolders, TheSecondToLetGoFreesTheRecordInEitherOrder)
{
    Coroutine engineOnly;
    EXPECT_TRUE(engineOnly.holders.ReleaseEngine()) << "no managed Coroutine was made";

    Coroutine managedFirst;
    managedFirst.holders.AddManaged();
    EXPECT_FALSE(managedFirst.holders.ReleaseManaged()) << "collected while the coroutine still runs";
    EXPECT_TRUE(managedFirst.holders.ReleaseEngine());

    Coroutine engineFirst;
    engineFirst.holders.AddManaged();
    EXPECT_FALSE(engineFirst.holders.ReleaseEngine()) << "ended while its managed Coroutine lives";
    EXPECT_TRUE(engineFirst.holders.ReleaseManaged());
}

// The main thread ends tens of thousands of coroutines, writing each record to its last moment as
// the engine does, while the collector's thread finalises their managed Coroutines: each record is
// freed once, and the thread that frees it sees every write of the other.
TEST(CoroutineHolders, TheEngineAndTheCollectorRaceForTensOfThousandsOfRecords)
{
    const int kRecords = 40000;
    std::vector<Coroutine*> records(kRecords);
    for (Coroutine*& record : records)
    {
        record = new Coroutine();
        record->referenceCount = 1;
        record->holders.AddManaged();
    }
    std::atomic<int> freed { 0 };
    auto free = [&](Coroutine* record) {
        EXPECT_TRUE(record->done);
        EXPECT_EQ(0, record->referenceCount);
        delete record;
        ++freed;
    };
    std::atomic<bool> go { false };
    std::thread collector([&] {
        while (!go.load())
            std::this_thread::yield();
        for (int i = kRecords - 1; i >= 0; --i)
        {
            Coroutine* record = records[size_t(i)];
            if (record->holders.ReleaseManaged())
                free(record);
        }
    });
    go.store(true);
    for (Coroutine* record : records)
    {
        --record->referenceCount;
        record->done = true;
        record->waiter = nullptr;
        record->enumeratorHandle = 0;
        if (record->holders.ReleaseEngine())
            free(record);
    }
    collector.join();
    EXPECT_EQ(kRecords, freed.load());
}
