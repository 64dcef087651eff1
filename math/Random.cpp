#include "math/Random.h"

int32_t RandomRange(RandomGenerator& generator, int32_t min, int32_t max)
{
    const uint32_t low = uint32_t(min);
    const uint32_t high = uint32_t(max);
    if (min < max)
        return int32_t(low + generator.Get() % (high - low));
    if (max < min)
        return int32_t(low - generator.Get() % (low - high));
    return min;
}

Vector3f RandomUnitVector(RandomGenerator& generator)
{
    const float z = generator.GetRange(-1.0F, 1.0F);
    const float angle = generator.GetRange(0.0F, kTwoPI);
    const float r = std::sqrt(1.0F - z * z);
    return Vector3f(r * std::cos(angle), r * std::sin(angle), z);
}

Vector3f RandomPointInsideUnitSphere(RandomGenerator& generator)
{
    const Vector3f direction = RandomUnitVector(generator);
    return direction * std::pow(generator.GetFloat(), 1.0F / 3.0F);
}

Vector2f RandomPointInsideUnitCircle(RandomGenerator& generator)
{
    const float angle = generator.GetRange(0.0F, kTwoPI);
    const float radius = std::sqrt(generator.GetRange(0.0F, 1.0F));
    return Vector2f(std::cos(angle) * radius, std::sin(angle) * radius);
}

Quaternionf RandomQuaternion(RandomGenerator& generator)
{
    Quaternionf q;
    q.x = generator.GetRange(-1.0F, 1.0F);
    q.y = generator.GetRange(-1.0F, 1.0F);
    q.z = generator.GetRange(-1.0F, 1.0F);
    q.w = generator.GetRange(-1.0F, 1.0F);
    q = NormalizeSafe(q);
    return q.w < 0.0F ? -q : q;
}
