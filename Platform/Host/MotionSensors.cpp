/*
 * Holds one motion and one heading reading for the process and derives accelerometer samples and
 * the device's orientation from the motion reading. Nothing runs by itself: the caller brings the
 * time and polls for changes.
 */
#include "Platform/Host/MotionSensors.h"
#include "Platform/Host/NotificationCenter.h"
#include <cmath>

namespace host
{
    namespace
    {
        MotionReading s_Motion;
        HeadingReading s_Heading;
    }

    void Accelerometer::Start(double interval, double now)
    {
        // Zero stands for no delegate, so an interval of zero or less stops the sampling.
        m_Interval = interval > 0 ? interval : 0;
        m_Next = now + m_Interval;
    }

    void Accelerometer::TakeSamples(double now, std::vector<AccelerometerSample>& samples)
    {
        if (m_Interval <= 0 || now < m_Next)
            return;
        const double kLongestCatchUp = 1.0;
        // Skips whole intervals, so later samples stay on the same beat. With an interval of 0.25,
        // a next sample at 10 and now at 12, five are skipped and those at 11.25, 11.5, 11.75 and
        // 12 remain.
        if (now - m_Next > kLongestCatchUp)
            m_Next += std::floor((now - m_Next - kLongestCatchUp) / m_Interval + 1) * m_Interval;
        // Samples caught up together share the current reading and differ only in time.
        for (; m_Next <= now; m_Next += m_Interval)
            samples.push_back({ s_Motion.acceleration, m_Next });
    }

    Accelerometer& GetSharedAccelerometer()
    {
        static Accelerometer accelerometer;
        return accelerometer;
    }

    const char* const kDeviceOrientationDidChange = "UIDeviceOrientationDidChangeNotification";

    int DeviceOrientationFor(const SensorVector& a)
    {
        const double x = std::fabs(a.x), y = std::fabs(a.y), z = std::fabs(a.z);
        // Ties go to z, then y, so an all-zero reading counts as face up.
        if (z >= x && z >= y)
            return a.z <= 0 ? 5 : 6;
        if (y >= x)
            return a.y <= 0 ? 1 : 2;
        return a.x <= 0 ? 3 : 4;
    }

    int ReadDeviceOrientation() { return DeviceOrientationFor(s_Motion.acceleration); }

    void DeviceOrientationNotifications::Begin()
    {
        m_Generating = true;
        // Taken as the starting point, so the first poll posts only if the device has turned
        // since.
        m_Orientation = ReadDeviceOrientation();
    }

    void DeviceOrientationNotifications::Poll(NotificationCenter& center)
    {
        if (!m_Generating || ReadDeviceOrientation() == m_Orientation)
            return;
        // Stored before posting, so a poll made by an observer finds no change and does not post
        // again.
        m_Orientation = ReadDeviceOrientation();
        center.Post(kDeviceOrientationDidChange);
    }

    DeviceOrientationNotifications& GetDeviceOrientationNotifications()
    {
        static DeviceOrientationNotifications notifications;
        return notifications;
    }

    const MotionReading& ReadMotion() { return s_Motion; }

    void SetMotionReading(const MotionReading& reading) { s_Motion = reading; }

    const HeadingReading& ReadHeading() { return s_Heading; }

    void SetHeadingReading(const HeadingReading& reading) { s_Heading = reading; }
}
