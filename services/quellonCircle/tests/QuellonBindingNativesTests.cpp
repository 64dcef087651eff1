#include "services/tests/ServiceTestEnvironment.h"
#include <gtest/gtest.h>
#include <iterator>
#include <string>

// The scripts' natives as the runtime finds them in the player.
extern "C" void _registerLocalPush(const char* message, unsigned delaySeconds, const char* pushId);

namespace
{
    // The scripts hand over any unsigned 32-bit delay: each one lies that far ahead, none in the past.
    TEST(QuellonBindingNatives, ALocalPushFiresAfterItsWholeDelay)
    {
        ServiceTestEnvironment environment;
        const unsigned delays[] = { 0u, 60u, 2147483647u, 2147483648u, 4000000000u, 4294967295u };
        const double now = host::LocalNotificationCenter::SystemClock();
        for (unsigned delay : delays)
            _registerLocalPush("Morvask", delay, std::to_string(delay).c_str());
        const std::vector<host::LocalNotification>& scheduled = host::GetLocalNotificationCenter().GetScheduled();
        ASSERT_EQ(scheduled.size(), std::size(delays));
        for (const host::LocalNotification& notification : scheduled)
        {
            const host::FoundationValue* key = notification.userInfo ? notification.userInfo->Find("PushKey") : nullptr;
            ASSERT_NE(key, nullptr);
            EXPECT_NEAR(*notification.fireDate, now + std::stod(key->bytes), 2.0) << key->bytes;
        }
    }
}
