#include "Runtime/Misc/AsyncOperation.h"
#include "Runtime/BaseClasses/tests/ObjectModelStartup.h"
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace
{
    struct Trace
    {
        std::vector<std::string> events;
        Object* owner = nullptr;
    };

    class TracedOperation : public AsyncOperation
    {
    public:
        explicit TracedOperation(bool& destroyed) : m_Destroyed(destroyed) {}
        bool IsDone() override { return true; }
        float GetProgress() override { return 1.0f; }

    private:
        ~TracedOperation() override { m_Destroyed = true; }
        bool& m_Destroyed;
    };

    void RecordCallback(Object* owner, void* userData)
    {
        Trace* trace = static_cast<Trace*>(userData);
        trace->events.push_back("callback");
        trace->owner = owner;
    }

    void RecordCleanup(void* userData)
    {
        static_cast<Trace*>(userData)->events.push_back("cleanup");
    }

    class AsyncOperationTest : public testing::Test
    {
    protected:
        static void SetUpTestSuite() { StartObjectModelOnce(); }
    };
}

TEST_F(AsyncOperationTest, LastReleaseDeletesAcrossThreads)
{
    bool destroyed = false;
    TracedOperation* operation = new TracedOperation(destroyed);
    EXPECT_EQ(1, operation->GetReferenceCount());
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i)
        threads.emplace_back([operation] {
            for (int n = 0; n < 1000; ++n)
            {
                operation->Retain();
                operation->Release();
            }
        });
    for (std::thread& t : threads)
        t.join();
    operation->Retain();
    operation->Release();
    EXPECT_FALSE(destroyed);
    operation->Release();
    EXPECT_TRUE(destroyed);
}

TEST_F(AsyncOperationTest, CallbackReachesLiveOwnerThenCleanupRunsOnce)
{
    bool destroyed = false;
    TracedOperation* operation = new TracedOperation(destroyed);
    GameObject* owner = NewGameObject("Waiter");
    Trace trace;
    operation->SetCoroutineCallback(&RecordCallback, owner, &trace, &RecordCleanup);
    operation->InvokeCoroutine();
    operation->InvokeCoroutine();
    operation->CleanupCoroutine();
    EXPECT_EQ((std::vector<std::string> { "callback", "cleanup" }), trace.events);
    EXPECT_EQ(owner, trace.owner);
    DestroyGameObject(owner);
    operation->Release();
}

TEST_F(AsyncOperationTest, CallbackSkippedWhenOwnerIsGone)
{
    bool destroyed = false;
    TracedOperation* operation = new TracedOperation(destroyed);
    GameObject* owner = NewGameObject("Gone");
    Trace trace;
    operation->SetCoroutineCallback(&RecordCallback, owner, &trace, &RecordCleanup);
    DestroyGameObject(owner);
    operation->InvokeCoroutine();
    EXPECT_EQ(std::vector<std::string> { "cleanup" }, trace.events);
    operation->Release();
}

TEST_F(AsyncOperationTest, DroppedOperationOnlyCleansUp)
{
    bool destroyed = false;
    TracedOperation* operation = new TracedOperation(destroyed);
    GameObject* owner = NewGameObject("Waiter");
    Trace trace;
    operation->SetCoroutineCallback(&RecordCallback, owner, &trace, &RecordCleanup);
    operation->CleanupCoroutine();
    operation->InvokeCoroutine();
    EXPECT_EQ(std::vector<std::string> { "cleanup" }, trace.events);
    DestroyGameObject(owner);
    operation->Release();
}
