#pragma once
#include "Runtime/Camera/Light.h"
#include "Runtime/Utilities/LinkedList.h"
#include "math/AABB.h"
#include <vector>

struct ShadowCullData;

// A light culled against the camera being rendered.
struct ActiveLight
{
    Light* light = nullptr;
    bool visible = true;
    float viewDepth = 0;
    AABB bounds;
};

// A light that reaches one object, with the importance it is ordered by.
struct LightCandidate
{
    Light* light = nullptr;
    float importance = 0;
    bool visible = true;
};

// The level's enabled lights: the main light (the brightest important directional one), the lights
// culled for the camera being rendered, and the lights that reach each of its objects. Lives inside
// the render settings. Main thread only.
class LightManager
{
public:
    static constexpr int kMaxVertexLights = 8;

    LightManager() = default;
    ~LightManager();
    LightManager(const LightManager&) = delete;
    LightManager& operator=(const LightManager&) = delete;

    void AddLight(Light& light);
    void RemoveLight(Light& light);
    void UpdateMainLight(Light& light);
    void RecomputeMainLight();
    Light* GetMainLight() const { return m_MainLight; }
    // The lights, those still waiting unmanaged adopted first, so a script asking before the first
    // cull sees them.
    List<Light>& GetLights();

    // Lights enabled while no level's render settings hold a light manager wait here: a level's
    // objects awake as they are integrated, before the level's managers take their slots, and a light
    // kept across a load outlives the old level's manager. The next cull or look at the lights adopts
    // them.
    static List<Light>& GetUnmanagedLights();

    // The lights that may reach the camera of the record, against its planes (the far one at the
    // shadow distance) and its far clip plane. Adopts the unmanaged lights first.
    void CullLights(const ShadowCullData& data);
    void ClearActiveLights() { m_ActiveLights.clear(); }
    const std::vector<ActiveLight>& GetActiveLights() const { return m_ActiveLights; }

    // Appends the lights that reach the object, most important first; returns how many.
    int FindLightsForObject(const AABB& worldBounds, const AABB& localBounds, const Matrix4x4f& localToWorld,
                            float invScale, uint32_t layerMask, std::vector<LightCandidate>& out,
                            bool excludeAutoLights) const;

private:
    static float MainLightValue(const Light& light);
    void AdoptUnmanagedLights();

    List<Light> m_Lights;
    std::vector<ActiveLight> m_ActiveLights;
    Light* m_MainLight = nullptr;
    float m_MainLightValue = 0;
};
