/*
 * Keeps the listed wind zones in one linked list and sums their wind on a box. The manager hooks
 * link and unlink a zone's own node, and the free ComputeWind walks the list, asking every zone
 * for its wind at the same moment. Results carry the wind vector in x, y, z and the turbulence in
 * w.
 */
#include "Runtime/Terrain/WindZone.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "math/MathConstants.h"
#include <algorithm>
#include <cmath>

namespace
{
    List<WindZone>& WindZones()
    {
        static List<WindZone> zones;
        return zones;
    }

    // Squared distance from the point to the box: an axis adds only what exceeds the extent, so a
    // point inside gives zero. With extents of 1, a point 4 along x and 5 along y from the centre
    // gives 9 + 16 = 25.
    float SqrDistanceToBox(const Vector3f& p, const AABB& box)
    {
        const Vector3f c = box.GetCenter(), e = box.GetExtent();
        float sum = 0.0F;
        for (int axis = 0; axis < 3; ++axis)
        {
            const float d = std::max(std::fabs(p[axis] - c[axis]) - e[axis], 0.0F);
            sum += d * d;
        }
        return sum;
    }
}

IMPLEMENT_CLASS(WindZone)
IMPLEMENT_OBJECT_SERIALIZE(WindZone)

template<class TransferFunction>
void WindZone::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Mode, "m_Mode");
    transfer.Transfer(m_Radius, "m_Radius");
    transfer.Transfer(m_WindMain, "m_WindMain");
    transfer.Transfer(m_WindTurbulence, "m_WindTurbulence");
    transfer.Transfer(m_WindPulseMagnitude, "m_WindPulseMagnitude");
    transfer.Transfer(m_WindPulseFrequency, "m_WindPulseFrequency");
}

WindZone::WindZone(MemoryLabel memoryLabel, ObjectCreationMode mode)
    : Behaviour(memoryLabel, mode), m_Mode(kWindZoneDirectional), m_Radius(20.0F), m_WindMain(1.0F),
      m_WindTurbulence(1.0F), m_WindPulseMagnitude(0.5F), m_WindPulseFrequency(0.01F), m_Node(this)
{
}

// A node left in the list would have ComputeWind call into a destroyed zone.
WindZone::~WindZone() { m_Node.RemoveFromList(); }

void WindZone::AddToManager() { WindZones().push_back(m_Node); }

void WindZone::RemoveFromManager() { m_Node.RemoveFromList(); }

Vector4f WindZone::ComputeWind(const AABB& bounds, float time) const
{
    const Vector3f c = bounds.GetCenter();
    // The centre's x and z shift the phase, so trees apart from each other do not pulse in step.
    // With theta 0 and magnitude 0.5 the pulse is 3 * 0.333 * 0.5 + 1, about 1.5.
    const float theta = c.x * 0.1F + time * kPI * m_WindPulseFrequency + c.z * 0.1F;
    float pulse =
        (std::cos(theta) + std::cos(0.375F * theta) + std::cos(0.05F * theta)) * 0.333F * m_WindPulseMagnitude + 1.0F;
    const Transform& transform = *GetGameObject().QueryComponent<Transform>();
    Vector3f direction;
    if (m_Mode == kWindZoneDirectional)
        direction = transform.TransformDirection(Vector3f(0.0F, 0.0F, 1.0F));
    else
    {
        const Vector3f p = transform.GetPosition();
        // Fades with the squared distance: 10 units away at radius 20 leaves 1 - 100 / 400 = 0.75,
        // and turbulence fades with it through the pulse.
        const float f = 1.0F - SqrDistanceToBox(p, bounds) / (m_Radius * m_Radius);
        // Negated so that NaN returns too: a zero radius with the zone inside the box divides zero
        // by zero.
        if (!(f > 0.0F))
            return Vector4f(0.0F, 0.0F, 0.0F, 0.0F);
        pulse *= f;
        // Aims at three quarters of the box's height rather than its centre.
        direction = Vector3f(c.x - p.x, c.y + bounds.GetExtent().y * 0.5F - p.y, c.z - p.z);
    }
    // A direction of no length blows nowhere.
    const float length = Magnitude(direction);
    if (!(length > 0.0F) || !std::isfinite(length))
        return Vector4f(0.0F, 0.0F, 0.0F, 0.0F);
    const Vector3f wind = direction / length * m_WindMain * pulse;
    return Vector4f(wind.x, wind.y, wind.z, m_WindTurbulence * pulse);
}

Vector4f ComputeWind(const AABB& bounds)
{
    Vector4f sum(0.0F, 0.0F, 0.0F, 0.0F);
    List<WindZone>& zones = WindZones();
    if (zones.empty())
        return sum;
    const float time = float(GetTimeManager().GetTimeSinceLevelLoad());
    for (ListNode<WindZone>& node : zones)
    {
        const Vector4f wind = node.GetData()->ComputeWind(bounds, time);
        // Opposing winds cancel in x, y and z, while turbulence adds up as a plain number.
        sum = Vector4f(sum.x + wind.x, sum.y + wind.y, sum.z + wind.z, sum.w + wind.w);
    }
    return sum;
}
