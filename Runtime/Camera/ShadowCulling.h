#pragma once
#include "Runtime/Geometry/Plane.h"
#include "math/Matrix4x4.h"
#include "math/Vector3.h"

class Camera;
class Light;

// What light culling knows of the camera being rendered, gathered once before it renders. The far
// culling plane is pulled in to the shadow distance; the culling sphere, when used, holds the part
// of the view that shadows reach. Planes keep a point p inside while dot(n, p) + distance >= 0.
struct ShadowCullData
{
    Camera* camera = nullptr;
    Matrix4x4f clipToWorld;
    // Projection times world-to-camera: the camera's own, or its standard projection when its own
    // matrix is not a plain perspective one.
    Matrix4x4f worldToClip;
    Vector3f cameraPosition;
    Vector3f viewDir;
    float viewWidth = 0.0F;
    float viewHeight = 0.0F;
    float layerCullDistances[32] = {};
    bool layerCullSpherical = false;
    // The camera's own position along the view direction.
    float viewPlaneOffset = 0.0F;
    Plane cullingPlanes[6];
    Plane shadowCasterPlanes[6];
    float farPlaneDepth = 0.0F;
    Vector3f shadowCullCenter;
    float shadowCullRadius = 0.0F;
    float shadowCullSquaredRadius = 0.0F;
    bool useSphereCulling = false;
    float shadowDistance = 0.0F;
    float cameraNear = 0.0F;
    float cameraFar = 0.0F;
    float shadowFarRatio = 0.0F;
};

// The current quality level's shadow distance, at most the camera's far clip plane (the far plane
// alone without quality settings).
float GetShadowDistance(const Camera& camera);
// Wider views fade their shadows out nearer: clamp(1 - fieldOfView / 180, 0, 1) x 0.4.
float GetShadowFade(const Camera& camera);
// The sphere in front of the camera that holds what shadows reach: false, with centre and radius
// untouched, when the quality level projects shadows without one.
bool CalculateShadowCullingSphere(const Camera& camera, Vector3f& center, float& radius);
void SetupShadowCullData(Camera& camera, const Vector3f& cameraPosition, ShadowCullData& data);

// The five corners of a spot light's cone: the apex (the matrix's translation), then the far end's
// corners (-b, -b, r), (b, -b, r), (b, b, r), (-b, b, r) through lightToWorld, with r the range and
// b = r / the cotangent of half the spot angle. lightToWorld is the light's matrix without scale.
void CalculateSpotLightPoints(const Light& light, const Matrix4x4f& lightToWorld, Vector3f points[5]);

// Nothing casts shadows here: SHADOWS_OFF on and the six other shadow keywords off.
void SetNoShadowsKeywords();

// (b - a) x (c - a), not normalised.
inline Vector3f TriangleNormal(const Vector3f& a, const Vector3f& b, const Vector3f& c) { return Cross(b - a, c - a); }
