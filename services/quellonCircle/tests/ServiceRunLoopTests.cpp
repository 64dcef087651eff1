/*
 * Checks the order and cancelling of delayed calls in ServiceRunLoop, each call leaving a mark
 * when it runs. Time moves only as far as the tests need: zero delays are due at once, and longer
 * ones are reached with AdvanceClock.
 */
#include "services/quellonCircle/ServiceRunLoop.h"
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace
{
    TEST(ServiceRunLoop, ACallCancelledByAnotherOfTheSamePassDoesNotRun)
    {
        quellon::ServiceRunLoop loop;
        std::vector<std::string> ran;
        // The slot's timer and the call that frees the slot come due together; the freeing one first.
        auto slot = std::make_unique<std::string>("slot timer");
        loop.PerformAfterDelay(0, "free", [&] {
            ran.push_back("free");
            // The cancel must take effect within the running pass: the "slot" call is already due,
            // and would read through the pointer that is reset next.
            loop.CancelPerforms("slot");
            slot.reset();
        });
        loop.PerformAfterDelay(0, "slot", [&] { ran.push_back(*slot); });
        loop.PerformAfterDelay(0, "other", [&] {
            ran.push_back("other");
            loop.PerformAfterDelay(0, "later", [&] { ran.push_back("later"); });
        });
        loop.RunOnce();
        EXPECT_EQ(ran, (std::vector<std::string> { "free", "other" })) << "one added waits for the next pass";
        loop.RunOnce();
        EXPECT_EQ(ran.back(), "later");
        EXPECT_FALSE(loop.HasPerforms("slot"));
    }

    TEST(ServiceRunLoop, CallsRunInTheOrderTheyComeDue)
    {
        quellon::ServiceRunLoop loop;
        std::string ran;
        loop.PerformAfterDelay(2, "", [&] { ran += "c"; });
        loop.PerformAfterDelay(1, "", [&] { ran += "a"; });
        loop.PerformAfterDelay(1, "", [&] { ran += "b"; });
        loop.PerformAfterDelay(5, "", [&] { ran += "late"; });
        // At 3 seconds the delays 1, 1 and 2 are due and 5 is not. "c" was added first but runs
        // last, while "a" and "b", due together, keep the order they were added in.
        loop.AdvanceClock(3);
        loop.RunOnce();
        EXPECT_EQ(ran, "abc");
    }
}
