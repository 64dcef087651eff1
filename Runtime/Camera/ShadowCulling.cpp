#include "Runtime/Camera/ShadowCulling.h"
#include "Runtime/Camera/Light.h"

void CalculateSpotLightPoints(const Light& light, const Matrix4x4f& lightToWorld, Vector3f points[5])
{
    const float r = light.GetRange();
    const float b = r / light.GetCotanHalfSpotAngle();
    points[0] = lightToWorld.GetPosition();
    const Vector3f corners[4] = { Vector3f(-b, -b, r), Vector3f(b, -b, r), Vector3f(b, b, r), Vector3f(-b, b, r) };
    for (int i = 0; i < 4; ++i)
        points[i + 1] = lightToWorld.MultiplyPoint3(corners[i]);
}
