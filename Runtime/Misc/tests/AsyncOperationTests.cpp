#include "Runtime/Misc/AsyncOperation.h"
#include "Runtime/TestSupport/ObjectModel/ObjectModelStartup.h"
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

    void RecordCleanup(void* userData) { static_cast<Trace*>(userData)->events.push_back("cleanup"); }

    using AsyncOperationTest = testing::Test;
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

// Each case: an operation waited on by a live game object, the calls made, then what the callbacks saw.
TEST_F(AsyncOperationTest, CallbackRunsOnlyForLiveOwnerAndCleanupRunsOnce)
{
    enum Step
    {
        kInvoke,
        kCleanup,
        kDestroyOwner
    };
    struct Case
    {
        const char* name;
        std::vector<Step> steps;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        { "finished", { kInvoke, kInvoke, kCleanup }, { "callback", "cleanup" } },
        { "owner gone", { kDestroyOwner, kInvoke }, { "cleanup" } },
        { "dropped unfinished", { kCleanup, kInvoke }, { "cleanup" } },
    };
    for (const Case& c : cases)
    {
        bool destroyed = false;
        TracedOperation* operation = new TracedOperation(destroyed);
        GameObject* owner = NewGameObject("Waiter");
        Trace trace;
        operation->SetCoroutineCallback(&RecordCallback, owner, &trace, &RecordCleanup);
        for (Step step : c.steps)
        {
            if (step == kInvoke)
                operation->InvokeCoroutine();
            else if (step == kCleanup)
                operation->CleanupCoroutine();
            else
            {
                DestroyGameObject(owner);
                owner = nullptr;
            }
        }
        EXPECT_EQ(c.events, trace.events) << c.name;
        if (!trace.events.empty() && trace.events[0] == "callback")
        {
            EXPECT_EQ(owner, trace.owner) << c.name;
        }
        if (owner)
            DestroyGameObject(owner);
        operation->Release();
        EXPECT_TRUE(destroyed) << c.name;
    }
}
