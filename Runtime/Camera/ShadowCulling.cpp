/*
 * Gathers what shadow culling needs from a camera: distances, matrices, planes and an optional
 * culling sphere. SetupShadowCullData fills the whole record, taking the distance and sphere from
 * the helpers before it. It uses the camera's own matrix when that is a plain perspective and
 * otherwise builds a standard one from the camera's settings. Separate functions give a spot
 * light's corner points and switch the shadow keywords off.
 */
#include "Runtime/Camera/ShadowCulling.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include <algorithm>

namespace
{
    // Whether the frustum's edges meet at the camera as a plain perspective's do: each far corner
    // lies where its near corner's ray from the camera reaches at far / near.
    bool IsPlainPerspective(const Matrix4x4f& clipToWorld, const Vector3f& cameraPosition, float cameraNear,
                            float cameraFar)
    {
        const float corners[4][2] = { { -1, -1 }, { 1, -1 }, { 1, 1 }, { -1, 1 } };
        for (const auto& corner : corners)
        {
            Vector3f nearCorner, farCorner;
            PerspectiveMultiplyPoint3(clipToWorld, Vector3f(corner[0], corner[1], -1), nearCorner);
            PerspectiveMultiplyPoint3(clipToWorld, Vector3f(corner[0], corner[1], 1), farCorner);
            // With near 1 and far 100, a near corner's offset from the camera is multiplied by
            // 100. An orthographic corner at (5, 5, 1) is predicted at (500, 500, 100) but lies at
            // (5, 5, 100), so it fails.
            const Vector3f predicted = cameraPosition + (nearCorner - cameraPosition) * (cameraFar / cameraNear);
            // Both sides are squared lengths, so 0.01 allows an error of a tenth of the edge from
            // near to far corner: 10 units on an edge of 100.
            if (SqrMagnitude(predicted - farCorner) > 0.01F * SqrMagnitude(farCorner - nearCorner))
                return false;
        }
        return true;
    }

    Matrix4x4f StandardWorldToClip(const Camera& camera)
    {
        Matrix4x4f projection;
        const float aspect = camera.GetAspect();
        if (camera.GetOrthographic())
        {
            // The size is half the view height; the half width follows from the aspect.
            const float size = camera.GetOrthographicSize();
            projection.SetOrtho(-size * aspect, size * aspect, -size, size, camera.GetNear(), camera.GetFar());
        }
        else
            projection.SetPerspective(camera.GetFieldOfView(), aspect, camera.GetNear(), camera.GetFar());
        return projection *= camera.GetWorldToCameraMatrix();
    }
}

float GetShadowDistance(const Camera& camera)
{
    const QualitySettings* quality = GetQualitySettingsPtr();
    // Shadows never reach past the far plane: a quality distance of 150 with a far plane at 100
    // gives 100.
    return quality != nullptr ? std::min(quality->GetShadowDistance(), camera.GetFar()) : camera.GetFar();
}

float GetShadowFade(const Camera& camera)
{
    // Wider views give a smaller value, within 0 to 0.4. A field of view of 90 gives 0.5 * 0.4 =
    // 0.2.
    return std::clamp(1.0F - camera.GetFieldOfView() / 180.0F, 0.0F, 1.0F) * 0.4F;
}

bool CalculateShadowCullingSphere(const Camera& camera, Vector3f& center, float& radius)
{
    const QualitySettings* quality = GetQualitySettingsPtr();
    // On this exit the outputs are left untouched, so the caller's initial values stay in force.
    if (quality == nullptr || quality->GetCurrent().shadowProjection == 0)
        return false;
    const float distance = GetShadowDistance(camera), fade = GetShadowFade(camera);
    const Matrix4x4f cameraToWorld = camera.GetCameraToWorldMatrix();
    // The centre moves forward along the camera's negative z axis and the radius shrinks by the
    // same amount, so the sphere still ends exactly at the shadow distance. For distance 100 and
    // fade 0.2, the centre is 20 ahead, the radius 80 and the reach 100.
    center = cameraToWorld.GetPosition() + cameraToWorld.MultiplyVector3(Vector3f(0, 0, -fade * distance));
    radius = distance * (1.0F - fade);
    return true;
}

void SetupShadowCullData(Camera& camera, const Vector3f& cameraPosition, ShadowCullData& data)
{
    const Matrix4x4f cameraToWorld = camera.GetCameraToWorldMatrix();
    const Rectf viewport = camera.GetPixelViewportRect();
    data.camera = &camera;
    data.cameraPosition = cameraPosition;
    data.viewDir = -cameraToWorld.GetAxisZ();
    data.viewWidth = viewport.width;
    data.viewHeight = viewport.height;
    data.shadowDistance = GetShadowDistance(camera);
    data.cameraNear = camera.GetProjectionNear();
    data.cameraFar = camera.GetProjectionFar();
    data.shadowFarRatio = data.shadowDistance / data.cameraFar;
    data.worldToClip = camera.GetWorldToClipMatrix();
    data.worldToClip.Invert_Full(&data.clipToWorld);
    // Both matrices are replaced together, because the second must remain the inverse of the
    // first.
    if (!IsPlainPerspective(data.clipToWorld, cameraPosition, data.cameraNear, data.cameraFar))
    {
        data.worldToClip = StandardWorldToClip(camera);
        data.worldToClip.Invert_Full(&data.clipToWorld);
    }

    ExtractProjectionPlanes(data.worldToClip, data.cullingPlanes);
    const float cameraDepth = Dot(data.viewDir, cameraPosition);
    // Overwrites the extracted near and far planes, so the far limit becomes the shadow distance.
    // Points inside give a positive value for both: with camera depth 10, near 0.3 and shadow
    // distance 50, that is depths 10.3 to 60.
    data.cullingPlanes[4] = Plane(data.viewDir, -cameraDepth - camera.GetNear());
    data.cullingPlanes[5] = Plane(-data.viewDir, cameraDepth + data.shadowDistance);
    std::copy_n(data.cullingPlanes, 6, data.shadowCasterPlanes);
    data.viewPlaneOffset = Dot(data.viewDir, cameraToWorld.GetPosition());
    // Uses the camera's full far distance, unlike plane 5, which stops at the shadow distance.
    data.farPlaneDepth = data.viewPlaneOffset + camera.GetFar();

    data.shadowCullCenter = Vector3f(0, 0, 0);
    // Stands for no limit when no sphere is used; its square, 1e30, still fits in a float.
    float radius = 1e15F;
    data.useSphereCulling = CalculateShadowCullingSphere(camera, data.shadowCullCenter, radius);
    data.shadowCullRadius = radius;
    data.shadowCullSquaredRadius = radius * radius;

    std::copy_n(camera.GetLayerCullDistances(), 32, data.layerCullDistances);
    data.layerCullSpherical = camera.GetLayerCullSpherical();
}

void CalculateSpotLightPoints(const Light& light, const Matrix4x4f& lightToWorld, Vector3f points[5])
{
    const float r = light.GetRange();
    // Dividing by the cotangent multiplies by the tangent, giving the cone's half width at full
    // range. A 90 degree spot with range 10 has cotangent 1, so the corners lie 10 to each side at
    // depth 10.
    const float b = r / light.GetCotanHalfSpotAngle();
    // The apex comes first, then the four far corners in order around the square that encloses the
    // cone's end.
    points[0] = lightToWorld.GetPosition();
    const Vector3f corners[4] = { Vector3f(-b, -b, r), Vector3f(b, -b, r), Vector3f(b, b, r), Vector3f(-b, b, r) };
    for (int i = 0; i < 4; ++i)
        points[i + 1] = lightToWorld.MultiplyPoint3(corners[i]);
}

void SetNoShadowsKeywords()
{
    // Keyword indices are looked up on the first call and reused afterwards.
    static const int off = GetShaderKeywordIndex("SHADOWS_OFF");
    static const int others[] = {
        GetShaderKeywordIndex("SHADOWS_DEPTH"),         GetShaderKeywordIndex("SHADOWS_SCREEN"),
        GetShaderKeywordIndex("SHADOWS_CUBE"),          GetShaderKeywordIndex("SHADOWS_SOFT"),
        GetShaderKeywordIndex("SHADOWS_SPLIT_SPHERES"), GetShaderKeywordIndex("SHADOWS_NATIVE")
    };
    g_ShaderKeywords.Enable(off);
    for (int keyword : others)
        g_ShaderKeywords.Disable(keyword);
}
