#pragma once
#include "Runtime/Camera/RenderSettings.h"
#include "math/Vector3.h"
#include <cstdint>
#include <mono/metadata/object.h>

class Camera;
class Cubemap;
class Light;
class LightProbes;
class Renderer;
class RenderTexture;

// The natives of the managed Camera, Light, LightProbeGroup, LightProbes, RenderSettings,
// QualitySettings, LightmapSettings and GeometryUtility beyond plain forwards. Main thread only.

// The render settings of the loaded level for a script's call; null, with a NullReferenceException
// raised for the managed caller, before a level is loaded.
RenderSettings* RenderSettingsForScripts();

// A value of the render settings, or a zero with the exception pending.
template<class Result, class Read>
Result ReadRenderSettings(Read read)
{
    RenderSettings* settings = RenderSettingsForScripts();
    return settings != nullptr ? Result(read(*settings)) : Result();
}

template<class Change>
void ChangeRenderSettings(Change change)
{
    if (RenderSettings* settings = RenderSettingsForScripts())
        change(*settings);
}

// The enabled cameras that draw to the screen, then those that draw into textures, each by depth.
MonoObject* AllCamerasForScript();
// The screen size the render manager holds, in pixels.
float ScreenWidthForScript();
float ScreenHeightForScript();
// Clears the camera's target as its clear flags say, drawing the skybox where it clears to one.
void ClearCameraForScript(Camera& camera);
// A new array of the camera's 32 distances.
MonoObject* LayerCullDistancesForScript(const Camera& camera);
// Null raises NullReferenceException and another length than 32 ZiruzException; neither changes them.
void SetLayerCullDistancesForScript(Camera& camera, MonoObject* distances);
// A null source logs and changes nothing, without resolving the camera.
void CopyCameraForScript(MonoObject* managedCamera, Camera* source);

// The registered lights of the type whose culling mask has the layer's bit; layers past 31 match none.
MonoObject* LightsForScript(int type, int layer);
// An empty Vector3[]: this player keeps no probe positions in its groups.
MonoObject* EmptyProbePositionsForScript();

// The level's lightmaps as new LightmapData objects holding their far and near maps.
MonoObject* LightmapsForScript();
// From LightmapData objects; a null array or element raises NullReferenceException and changes nothing.
void SetLightmapsForScript(MonoObject* lightmaps);
int32_t LightmapsModeForScript();
void SetLightmapsModeForScript(int32_t mode);
int32_t BakedColorSpaceForScript();
// The level's light probes, or null; and setting them (null for none).
LightProbes* LightProbesForScript();
void SetLightProbesForScript(LightProbes* probes);

// New arrays of a probe set's positions and of its coefficients, 27 floats per probe.
MonoObject* LightProbePositionsForScript(const LightProbes& probes);
MonoObject* LightProbeCoefficientsForScript(const LightProbes& probes);
// An array of another length than 27 per probe (null included) raises ArgumentException and changes nothing.
void SetLightProbeCoefficientsForScript(LightProbes& probes, MonoObject* coefficients);
// The 27 coefficients interpolated at the position, from the renderer's remembered cell when one is
// given; another length than 27 raises ArgumentException.
void InterpolatedLightProbeForScript(const LightProbes& probes, const Vector3f& position, Renderer* renderer,
                                     MonoObject* coefficients);

// The quality settings' per-device values, which live with the device rather than a level.
int32_t MaxQueuedFramesForScript();
// Clamped to -1 … 10 and handed to the device.
void SetMaxQueuedFramesForScript(int32_t frames);

// Fills the first six planes (left, right, bottom, top, near, far, normalised, facing inwards) of
// the projection; an array of fewer than six is refused with ArgumentException, never overrun.
void ExtractPlanesForScript(MonoObject* planes, const Matrix4x4f& worldToProjection);
// False as soon as the box lies wholly outside one plane of the array, in its order.
bool TestPlanesAABBForScript(MonoObject* planes, const AABB& bounds);

// A null target logs "Cubemap must not be null" and renders nothing.
bool RenderToCubemapForScript(Camera& camera, RenderTexture* target, int faceMask);
bool RenderToCubemapForScript(Camera& camera, Cubemap* target, int faceMask);
