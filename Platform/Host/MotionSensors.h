#pragma once
#include <vector>

// Stands in for Core Motion, the accelerometer and the compass. A desktop has none of them, so it
// reads as a device lying still on its back, its top pointing north; tests set other readings.
namespace host
{
    struct SensorVector
    {
        double x, y, z;
    };

    struct MotionReading
    {
        SensorVector acceleration = { 0, 0, -1 }; // g, gravity included
        SensorVector rotationRate = { 0, 0, 0 }; // radians per second
        SensorVector unbiasedRotationRate = { 0, 0, 0 };
        SensorVector gravity = { 0, 0, -1 };
        SensorVector userAcceleration = { 0, 0, 0 };
        double attitude[4] = { 0, 0, 0, 1 }; // quaternion x, y, z, w
        bool gyroAvailable = true;
    };

    struct HeadingReading
    {
        double magneticHeading = 0; // degrees
        double trueHeading = 0;
        SensorVector raw = { 0, 20, -40 }; // microtesla: the field points north and down
        bool headingAvailable = true;
    };

    struct AccelerometerSample
    {
        SensorVector acceleration;
        double timestamp; // seconds on the caller's clock
    };

    // The shared accelerometer: while it has a delegate it samples the motion reading once per
    // update interval; the main thread takes the samples due between frames.
    class Accelerometer
    {
    public:
        // Gives it a delegate with an interval above 0; the first sample is due one interval after now.
        void Start(double interval, double now);
        // Clears the delegate; nothing is sampled until the next start.
        void Stop() { m_Interval = 0; }
        bool HasDelegate() const { return m_Interval > 0; }
        // The samples due by now in time order, at most a second of them: a longer stall skips ahead
        // rather than flooding the next frame.
        void TakeSamples(double now, std::vector<AccelerometerSample>& samples);

    private:
        double m_Interval = 0;
        double m_Next = 0;
    };

    Accelerometer& GetSharedAccelerometer();

    class NotificationCenter;

    // The device's orientation as gravity in the accelerometer's reading gives it, by its strongest
    // axis: 1 portrait (down along -y), 2 upside down, 3 landscape left (the home button on the
    // right, down along -x), 4 landscape right, 5 face up (down along -z), 6 face down.
    int DeviceOrientationFor(const SensorVector& acceleration);
    int ReadDeviceOrientation();

    // Stands in for the device's orientation notifications: once begun, each poll that finds the
    // orientation changed posts "UIDeviceOrientationDidChangeNotification". Main thread only.
    class DeviceOrientationNotifications
    {
    public:
        bool IsGenerating() const { return m_Generating; }
        void Begin();
        void Poll(NotificationCenter& center);

    private:
        bool m_Generating = false;
        int m_Orientation = 0;
    };

    DeviceOrientationNotifications& GetDeviceOrientationNotifications();
    extern const char* const kDeviceOrientationDidChange;

    const MotionReading& ReadMotion();
    void SetMotionReading(const MotionReading& reading);
    const HeadingReading& ReadHeading();
    void SetHeadingReading(const HeadingReading& reading);
}
