#pragma once
#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Geometry/Plane.h"
#include <cstdint>
#include <vector>

enum LayerCullMode
{
    kLayerCullNone = 0,
    // Each distance is that of a plane parallel to the far plane.
    kLayerCullPlanar = 1,
    // Each distance is a radius around the camera; 0 is no limit.
    kLayerCullSpherical = 2,
};

// What a camera culls with; planes 0-5 are left, right, bottom, top, near, far.
struct CullingParameters
{
    static constexpr int kMaxPlanes = 10;
    Vector3f lodPosition;
    float fieldOfView = 60.0F;
    float orthoSize = 5.0F;
    int viewportHeight = 0;
    Plane planes[kMaxPlanes];
    int planeCount = 6;
    uint32_t cullingMask = ~0U;
    float layerCullDistances[32] = {};
    int layerCullMode = kLayerCullNone;
    bool orthographic = false;
    bool useOcclusionCulling = true;
    Matrix4x4f worldToClip = Matrix4x4f::identity;
    Vector3f position;
    // Work fields of the cull: the active level bits of each of lodGroupCount level-of-detail groups.
    const uint8_t* lodMasks = nullptr;
    int lodGroupCount = 0;
};

// One object a camera draws; the renderer stays valid until that camera's render ends.
struct VisibleNode
{
    TransformInfo transform;
    BaseRenderer* renderer = nullptr;
    // Cross-fade weight of the renderer's detail level; 0.999 when not fading.
    float lodFade = 0.999F;
};

typedef std::vector<VisibleNode> VisibleNodes;
