#pragma once
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/Utilities/LinkedList.h"
#include "math/AABB.h"
#include "math/Vector4.h"

enum WindZoneMode
{
    kWindZoneDirectional = 0,
    kWindZoneSpherical = 1,
};

// Wind on trees: everywhere along the zone's forward axis (directional) or outward from its position
// within a radius (spherical), pulsing slowly. Enabled zones on active game objects sit in one
// process-wide list. Main thread only.
class WindZone : public Behaviour
{
    REGISTER_DERIVED_CLASS(WindZone, Behaviour, kWindZoneClassID)
    DECLARE_OBJECT_SERIALIZE()
public:
    WindZone(MemoryLabel memoryLabel, ObjectCreationMode mode);

    void AddToManager() override;
    void RemoveFromManager() override;

    // This zone's wind on a box at time t: (direction × main strength × pulse, turbulence × pulse).
    Vector4f ComputeWind(const AABB& bounds, float time) const;

    int GetMode() const { return m_Mode; }
    void SetMode(int mode) { m_Mode = mode; }
    float GetRadius() const { return m_Radius; }
    void SetRadius(float radius) { m_Radius = radius; }
    float GetWindMain() const { return m_WindMain; }
    void SetWindMain(float value) { m_WindMain = value; }
    float GetWindTurbulence() const { return m_WindTurbulence; }
    void SetWindTurbulence(float value) { m_WindTurbulence = value; }
    float GetWindPulseMagnitude() const { return m_WindPulseMagnitude; }
    void SetWindPulseMagnitude(float value) { m_WindPulseMagnitude = value; }
    float GetWindPulseFrequency() const { return m_WindPulseFrequency; }
    void SetWindPulseFrequency(float value) { m_WindPulseFrequency = value; }

protected:
    ~WindZone() override;

private:
    int m_Mode;
    float m_Radius;
    float m_WindMain;
    float m_WindTurbulence;
    float m_WindPulseMagnitude;
    float m_WindPulseFrequency;
    ListNode<WindZone> m_Node;
};

// The summed wind of every listed zone on the box, at the time since the level was loaded; zero
// without zones.
Vector4f ComputeWind(const AABB& bounds);
