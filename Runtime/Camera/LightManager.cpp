/*
 * Keeps the list of enabled lights, picks the main directional light from it and finds which
 * lights reach an object. A light is linked through its own list node, either into a manager's
 * list or into one shared static list where it waits to be adopted. CullLights rebuilds the active
 * list for one camera, and FindLightsForObject tests objects against that list, so the cull has to
 * come first. The main light follows along as lights are added or removed, and through
 * UpdateMainLight when one changes.
 */
#include "Runtime/Camera/LightManager.h"
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/ShadowCulling.h"
#include "Runtime/Geometry/Intersection.h"
#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
    float Luminance(const ColorRGBAf& c) { return 0.3F * c.r + 0.59F * c.g + 0.11F * c.b; }

    // Boxes that only touch do not overlap, and the negated comparison also turns down a NaN.
    bool Overlaps(const AABB& a, const AABB& b)
    {
        for (int i = 0; i < 3; ++i)
            if (!(std::fabs(a.m_Center[i] - b.m_Center[i]) < a.m_Extent[i] + b.m_Extent[i]))
                return false;
        return true;
    }

    // The offset makes the mode count before brightness: a white shadowed directional light in
    // auto mode at intensity 8 reaches 8 * 16 = 128, while an important light starts at 1000.
    float RenderModeImportance(int mode)
    {
        return mode == Light::kRenderImportant ? 1000.0F : mode == Light::kRenderNotImportant ? -1000.0F : 0.0F;
    }
}

// The remaining lights go back to the shared list, where the next manager can adopt them.
LightManager::~LightManager() { GetUnmanagedLights().append(m_Lights); }

List<Light>& LightManager::GetUnmanagedLights()
{
    static List<Light> lights;
    return lights;
}

void LightManager::AdoptUnmanagedLights()
{
    List<Light>& unmanaged = GetUnmanagedLights();
    // AddLight unlinks the node from this list before linking it to the manager's, so the front
    // changes on each pass and the loop ends.
    while (!unmanaged.empty())
        AddLight(*(*unmanaged.begin()).GetData());
}

List<Light>& LightManager::GetLights()
{
    AdoptUnmanagedLights();
    return m_Lights;
}

void LightManager::AddLight(Light& light)
{
    light.GetListNode().RemoveFromList();
    m_Lights.push_back(light.GetListNode());
    UpdateMainLight(light);
}

void LightManager::RemoveLight(Light& light)
{
    // Unlinked first, so that the rescan cannot choose the leaving light again.
    light.GetListNode().RemoveFromList();
    if (m_MainLight == &light)
        RecomputeMainLight();
}

// A value of 0 rules a light out, since UpdateMainLight asks for more than 0. Shadows weigh 16
// times: a white light of intensity 0.5 with shadows scores 8 and beats an unshadowed one of
// intensity 2.
float LightManager::MainLightValue(const Light& light)
{
    if (light.GetType() != Light::kDirectional || light.GetRenderMode() == Light::kRenderNotImportant ||
        light.GetLightmappingForRender() == Light::kLightmappingBakedOnly)
        return 0;
    const float value = Luminance(light.GetColor()) * light.GetIntensity();
    return light.GetShadows() != 0 ? value * 16 : value;
}

void LightManager::UpdateMainLight(Light& light)
{
    const float value = MainLightValue(light);
    // The main light itself has lost value, so another may now be ahead and the whole list is
    // compared again.
    if (m_MainLight == &light && m_MainLightValue > value)
    {
        RecomputeMainLight();
        return;
    }
    // A tie keeps the present main light. The main light itself gets past this when its value has
    // risen, so that the stored value follows.
    if (m_MainLight != nullptr && !(value > m_MainLightValue))
        return;
    if (value > 0)
    {
        m_MainLight = &light;
        m_MainLightValue = value;
    }
}

void LightManager::RecomputeMainLight()
{
    // Cleared before the scan, so that the first light with a value above 0 is taken whatever the
    // old main light scored.
    m_MainLight = nullptr;
    m_MainLightValue = 0;
    for (ListNode<Light>& node : m_Lights)
        UpdateMainLight(*node.GetData());
}

void LightManager::CullLights(const ShadowCullData& data)
{
    const Vector3f& cameraPosition = data.cameraPosition;
    const Vector3f& viewDirection = data.viewDir;
    const float farClip = data.camera != nullptr ? data.camera->GetFar() : data.cameraFar;
    AdoptUnmanagedLights();
    m_ActiveLights.clear();
    const float infinity = std::numeric_limits<float>::infinity();
    for (ListNode<Light>& node : m_Lights)
    {
        Light& light = *node.GetData();
        if (light.GetLightmappingForRender() == Light::kLightmappingBakedOnly || light.GetCullingMask() == 0)
            continue;
        ActiveLight active;
        active.light = &light;
        if (light.GetType() == Light::kDirectional)
        {
            // A directional light has no place, so its box covers all space and visible keeps its
            // default of true.
            active.viewDepth = -infinity;
            active.bounds = AABB(Vector3f(0, 0, 0), Vector3f(infinity, infinity, infinity));
        }
        else
        {
            const Vector3f position = light.GetWorldPosition();
            float radius = light.GetRange();
            // The range runs along the axis, but the rim of the cone lies farther from the tip: a
            // range of 10 and a factor of 1.25 give a sphere of radius 12.5.
            if (light.GetType() == Light::kSpot)
                radius *= light.GetInvCosHalfSpotAngle();
            active.viewDepth = Dot(position - cameraPosition, viewDirection);
            // A light out of view stays in the list with visible off, and the flag is passed on to
            // the candidates.
            active.visible = IntersectSpherePlaneBounds(position, radius, data.cullingPlanes, 6);
            active.bounds = AABB(position, Vector3f(radius, radius, radius));
            if (light.GetType() == Light::kSpot)
            {
                // The cone's own box, and its nearest point against the far plane.
                Matrix4x4f lightToWorld;
                light.GetWorldToLocalMatrix().InvertAffine3D(&lightToWorld);
                Vector3f points[5];
                CalculateSpotLightPoints(light, lightToWorld, points);
                Vector3f low = points[0], high = points[0];
                float nearest = Dot(points[0] - cameraPosition, viewDirection);
                for (const Vector3f& point : points)
                {
                    low = Min(low, point);
                    high = Max(high, point);
                    nearest = std::min(nearest, Dot(point - cameraPosition, viewDirection));
                }
                // Both values are lower limits for the depth where the cone starts, and the larger
                // is the tighter. With a nearest point at 40, a centre at 50 and a radius of 12,
                // the limits are 40 and 38, so a far clip below 40 hides the light.
                if (farClip < std::max(nearest, active.viewDepth - radius))
                    active.visible = false;
                active.bounds = AABB((low + high) * 0.5F, (high - low) * 0.5F);
            }
        }
        m_ActiveLights.push_back(active);
    }
}

int LightManager::FindLightsForObject(const AABB& worldBounds, const AABB& localBounds, const Matrix4x4f& localToWorld,
                                      float invScale, uint32_t layerMask, std::vector<LightCandidate>& out,
                                      bool excludeAutoLights) const
{
    // Entries already in the vector are left alone; only those from here on are sorted and
    // counted.
    const size_t first = out.size();
    for (const ActiveLight& active : m_ActiveLights)
    {
        const Light& light = *active.light;
        if (excludeAutoLights && light.GetLightmappingForRender() == Light::kLightmappingAuto)
            continue;
        if ((light.GetCullingMask() & layerMask) == 0 || !light.IsValidToRender())
            continue;
        const int type = light.GetType();
        if (type == Light::kSpot)
        {
            if (!Overlaps(worldBounds, active.bounds))
                continue;
            // The cone as a clip volume in the object's space: looking down the light's +z.
            const float range = light.GetRange();
            Matrix4x4f cone;
            cone.SetPerspectiveCotan(light.GetCotanHalfSpotAngle(), std::max(range * 0.00001F, 0.0001F), range);
            Matrix4x4f flip;
            flip.SetScale(Vector3f(1, 1, -1));
            // The rightmost factor acts first: object to world, world to light, z flip,
            // projection. The planes taken from the product are therefore in object space, where
            // localBounds can be tested directly.
            cone *= flip;
            cone *= light.GetWorldToLocalMatrix();
            cone *= localToWorld;
            Plane planes[6];
            ExtractProjectionPlanes(cone, planes);
            if (!IntersectAABBFrustum(localBounds, planes))
                continue;
        }
        else if (type == Light::kPoint)
        {
            if (!Overlaps(worldBounds, active.bounds))
                continue;
            const Vector3f p = light.GetWorldPosition() - localToWorld.GetPosition();
            // Into the object's space: the transpose undoes a rotation, s² a uniform scale.
            const Vector3f local(Dot(localToWorld.GetAxisX(), p), Dot(localToWorld.GetAxisY(), p),
                                 Dot(localToWorld.GetAxisZ(), p));
            // With an object scale of 2, invScale is 0.5: a light 6 units away along the object's
            // x axis gives a dot product of 12, times 0.25 is 3 local units, and a range of 10
            // becomes 5.
            const float range = light.GetRange() * invScale;
            if (!(CalculateSqrDistance(local * (invScale * invScale), localBounds) < range * range))
                continue;
        }
        float importance = Luminance(light.GetColor()) * light.GetIntensity();
        if (type == Light::kDirectional)
        {
            if (light.GetShadows() != 0)
                importance *= 16;
        }
        else
            importance *= light.AttenuateApprox(SqrMagnitude(worldBounds.m_Center - light.GetWorldPosition()));
        importance += RenderModeImportance(light.GetRenderMode());
        out.push_back({ active.light, importance, active.visible });
    }
    // Lights of equal importance come out in no fixed order, as std::sort is not stable.
    std::sort(out.begin() + first, out.end(),
              [](const LightCandidate& a, const LightCandidate& b) { return a.importance > b.importance; });
    return int(out.size() - first);
}
