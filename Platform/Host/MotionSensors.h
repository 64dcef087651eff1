#pragma once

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

    const MotionReading& ReadMotion();
    void SetMotionReading(const MotionReading& reading);
    const HeadingReading& ReadHeading();
    void SetHeadingReading(const HeadingReading& reading);
}
