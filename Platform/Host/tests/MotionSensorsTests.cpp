/*
 * Feeds made-up motion readings and clock times to the accelerometer and the orientation
 * notifications, so nothing waits for real time. What the sensors see comes from one shared
 * reading that host::SetMotionReading replaces. Both tests therefore put a default reading back at
 * their end, or the last tilt would carry over into later tests.
 */
#include "Platform/Host/MotionSensors.h"
#include "Platform/Host/NotificationCenter.h"
#include <gtest/gtest.h>

TEST(Accelerometer, SamplesComeOncePerIntervalWhileItHasADelegate)
{
    host::MotionReading tilted;
    tilted.acceleration = { 0.5, 0, -0.5 };
    host::SetMotionReading(tilted);
    // Sampling starts at 10, and samples fall due at whole intervals from there: 0.25 until 10.8
    // gives 10.25, 10.5 and 10.75, with 11.0 still ahead. In the stall, 10.5 to 13.0 have fallen
    // due by 13.2, but those older than 12.2 are dropped.
    const struct
    {
        double interval, now;
        std::vector<double> times;
    } cases[] = {
        { 0.1, 10.05, {} }, // not yet one interval
        { 0.1, 10.1, { 10.1 } }, // due exactly then
        { 0.25, 10.8, { 10.25, 10.5, 10.75 } }, // several between frames, in order
        { 0.5, 13.2, { 12.5, 13.0 } }, // a stall of three seconds keeps its last second
        { 0, 11, {} }, // an interval of 0 is no delegate
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.interval << " until " << c.now);
        host::Accelerometer accelerometer;
        accelerometer.Start(c.interval, 10);
        EXPECT_EQ(accelerometer.HasDelegate(), c.interval > 0);
        std::vector<host::AccelerometerSample> samples;
        accelerometer.TakeSamples(c.now, samples);
        ASSERT_EQ(samples.size(), c.times.size());
        for (size_t i = 0; i < samples.size(); ++i)
        {
            EXPECT_NEAR(samples[i].timestamp, c.times[i], 1e-9);
            EXPECT_EQ(samples[i].acceleration.x, 0.5);
        }
        samples.clear();
        accelerometer.TakeSamples(c.now, samples);
        EXPECT_TRUE(samples.empty()) << "each sample is taken once";
        accelerometer.Stop();
        accelerometer.TakeSamples(c.now + 5, samples);
        EXPECT_TRUE(samples.empty()) << "none without a delegate";
    }
    host::SetMotionReading(host::MotionReading());
}

TEST(DeviceOrientation, GravitysStrongestAxisNamesItAndEachChangeIsPostedOnceBegun)
{
    // The component largest in size picks the axis and its sign picks the side: (0.3, 0.9, 0.1) is
    // y upward, so 2. Neighbouring rows differ in orientation, since each row must cause a post.
    const struct
    {
        host::SensorVector gravity;
        int orientation;
    } cases[] = {
        { { 0, -1, 0 }, 1 }, { { 0.3, 0.9, 0.1 }, 2 }, { { -1, 0.2, 0 }, 3 },   { { 0.8, -0.5, 0.2 }, 4 },
        { { 0, 0, -1 }, 5 }, { { 0.1, 0.1, 0.7 }, 6 }, { { 0.5, -0.5, 0 }, 1 }, // a tie keeps the upright one
    };
    host::NotificationCenter center;
    int posts = 0;
    center.AddObserver(host::kDeviceOrientationDidChange, [&] { ++posts; });
    host::DeviceOrientationNotifications notifications;
    host::MotionReading reading;
    reading.acceleration = { 1, 0, 0 };
    host::SetMotionReading(reading);
    notifications.Poll(center);
    EXPECT_EQ(posts, 0) << "nothing before they begin";
    notifications.Begin();
    EXPECT_TRUE(notifications.IsGenerating());
    for (const auto& c : cases)
    {
        EXPECT_EQ(host::DeviceOrientationFor(c.gravity), c.orientation);
        reading.acceleration = c.gravity;
        host::SetMotionReading(reading);
        const int before = posts;
        // The second poll sees the same reading and must add nothing, which is why the count grows
        // by exactly one.
        notifications.Poll(center);
        notifications.Poll(center);
        EXPECT_EQ(posts, before + 1) << "one post for the turn to " << c.orientation;
        EXPECT_EQ(host::ReadDeviceOrientation(), c.orientation);
    }
    host::SetMotionReading(host::MotionReading());
}
