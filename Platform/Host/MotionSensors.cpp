#include "Platform/Host/MotionSensors.h"

namespace host
{
    namespace
    {
        MotionReading s_Motion;
        HeadingReading s_Heading;
    }

    const MotionReading& ReadMotion() { return s_Motion; }

    void SetMotionReading(const MotionReading& reading) { s_Motion = reading; }

    const HeadingReading& ReadHeading() { return s_Heading; }

    void SetHeadingReading(const HeadingReading& reading) { s_Heading = reading; }
}
