/*
 * Backs the script calls on cameras, lights, lightmaps, light probes and frustum planes that need
 * more than a plain forward. Each function turns managed arrays and objects into native ones or
 * back, and hands over to the camera, the level's settings or the graphics device. Arguments are
 * checked before anything is changed, so a refused call leaves the native state as it was. Raising
 * an exception does not leave the function: the code returns by itself afterwards, with null, zero
 * or nothing. The level's settings are looked up anew on each call and can be absent.
 */
#include "Runtime/ExportGenerated/iPhonePlayer-armv7/CameraBindings.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/Camera/LightManager.h"
#include "Runtime/Camera/RenderLoops/RenderLoop.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/Renderer.h"
#include "Runtime/Camera/Skybox.h"
#include "Runtime/Geometry/Intersection.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Mono/ManagedWrapper.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Utilities/LogAssert.h"
#include <algorithm>
#include <cstring>
#include <mono/metadata/appdomain.h>
#include <vector>

namespace
{
    const char* const kCameraBindingsFile = "Runtime/ExportGenerated/iPhonePlayer-armv7/CameraBindings.cpp";
    const int kLayerCount = 32;
    const int kFrustumPlaneCount = 6;

    // Wrappers are gathered first because a managed array cannot grow: objects without one are
    // left out, and the array is sized by what remains. Three objects of which one has no wrapper
    // give an array of two, with no null gap; an empty list gives an empty array, not null.
    MonoObject* ObjectsToManagedArray(int classID, const std::vector<Object*>& objects)
    {
        std::vector<MonoObject*> wrappers;
        for (Object* object : objects)
            if (MonoObject* wrapper = NativeObjectToManaged(object))
                wrappers.push_back(wrapper);
        MonoArray* array = mono_array_new(mono_domain_get(), GetClassForClassID(classID), wrappers.size());
        for (size_t i = 0; i < wrappers.size(); ++i)
            mono_array_setref(array, i, wrappers[i]);
        return reinterpret_cast<MonoObject*>(array);
    }

    // Ids that do not resolve to a camera are skipped, so fewer cameras than ids can be added.
    void AppendCameras(const std::vector<int>& ids, std::vector<Object*>& cameras)
    {
        for (int id : ids)
            if (Camera* camera = PPtr<Camera>(id))
                cameras.push_back(camera);
    }

    // Raises and still returns null when there are no settings, so callers have to test the result
    // before using it.
    LightmapSettings* LightmapSettingsForScripts()
    {
        LightmapSettings* settings = GetLightmapSettingsPtr();
        if (settings == nullptr)
            RaiseNullReferenceException();
        return settings;
    }

    // The managed LightmapData and its two map fields, far then near.
    struct LightmapDataClass
    {
        // These stay null when the class or a field is not found. IsValid covers the class too,
        // since fields are looked up only in a class that was found.
        MonoClass* klass = nullptr;
        MonoClassField* far = nullptr;
        MonoClassField* near = nullptr;

        LightmapDataClass()
        {
            klass = GetMonoManager().GetClass("LightmapData", "VarurIzorov");
            far = klass != nullptr ? mono_class_get_field_from_name(klass, "m_Lightmap") : nullptr;
            near = klass != nullptr ? mono_class_get_field_from_name(klass, "m_IndirectLightmap") : nullptr;
        }
        bool IsValid() const { return far != nullptr && near != nullptr; }

        PPtr<Texture2D> Read(MonoObject* data, MonoClassField* field) const
        {
            MonoObject* texture = nullptr;
            // For a reference field Mono writes the object pointer itself into the variable, so
            // its address is passed and no unboxing follows.
            mono_field_get_value(data, field, &texture);
            return ManagedObjectToNative<Texture2D>(texture);
        }
    };

    // The planes of a managed Plane[], which has the engine's layout; null raises.
    Plane* PlanesOf(MonoObject* planes, int& count)
    {
        MonoArray* array = reinterpret_cast<MonoArray*>(planes);
        count = int(mono_array_length(array));
        // An empty array yields null with a count of 0, so callers test the count before they
        // touch the pointer.
        return count > 0 ? reinterpret_cast<Plane*>(mono_array_addr_with_size(array, sizeof(Plane), 0)) : nullptr;
    }
}

RenderSettings* RenderSettingsForScripts()
{
    RenderSettings* settings = GetRenderSettingsPtr();
    if (settings == nullptr)
        RaiseNullReferenceException();
    return settings;
}

MonoObject* AllCamerasForScript()
{
    std::vector<Object*> cameras;
    const RenderManager& manager = GetRenderManager();
    AppendCameras(manager.GetOnscreenCameras(), cameras);
    AppendCameras(manager.GetOffscreenCameras(), cameras);
    return ObjectsToManagedArray(kCameraClassID, cameras);
}

float ScreenWidthForScript() { return GetRenderManager().GetWindowRect().width; }

float ScreenHeightForScript() { return GetRenderManager().GetWindowRect().height; }

void ClearCameraForScript(Camera& camera)
{
    // Stays null for other clear flags and also when the camera clears to a skybox but has no
    // material; then only the clear below happens.
    Material* skybox = camera.GetClearFlags() == Camera::kSkybox ? camera.GetSkyboxMaterial() : nullptr;
    Camera::ClearCamera(camera.GetClearFlags(), camera.GetRenderRectangle(),
                        ColorToActiveSpace(camera.GetBackgroundColor()), skybox != nullptr, 1.0F, 0);
    // Drawn after the clear, which would otherwise wipe it.
    if (skybox != nullptr)
        Skybox::RenderSkybox(skybox, camera);
}

MonoObject* LayerCullDistancesForScript(const Camera& camera)
{
    MonoArray* array = mono_array_new(mono_domain_get(), mono_get_single_class(), kLayerCount);
    std::copy_n(camera.GetLayerCullDistances(), kLayerCount, mono_array_addr(array, float, 0));
    return reinterpret_cast<MonoObject*>(array);
}

void SetLayerCullDistancesForScript(Camera& camera, MonoObject* distances)
{
    if (distances == nullptr)
    {
        RaiseNullReferenceExceptionFormat("(null)");
        return;
    }
    MonoArray* array = reinterpret_cast<MonoArray*>(distances);
    if (mono_array_length(array) != kLayerCount)
    {
        RaiseZiruzException(" Array needs to contain exactly 32 floats for layerCullDistances.");
        return;
    }
    camera.SetLayerCullDistances(mono_array_addr(array, float, 0));
}

void CopyCameraForScript(MonoObject* managedCamera, Camera* source)
{
    // The source is tested first, so a null source together with an invalid camera logs an error
    // and raises nothing.
    if (source == nullptr)
    {
        ErrorStringAt("Camera to copy from must not be null", kCameraBindingsFile, __LINE__);
        return;
    }
    Camera* camera = ManagedObjectToNative<Camera>(managedCamera);
    if (camera == nullptr)
    {
        RaiseNullReferenceException();
        return;
    }
    camera->CopyFrom(*source);
}

MonoObject* LightsForScript(int type, int layer)
{
    std::vector<Object*> lights;
    RenderSettings* settings = GetRenderSettingsPtr();
    // The range test comes before the shift below, which is undefined for a negative count or one
    // of 32 and more. Layer 3 tests the mask against 8; a layer out of range, or no loaded
    // settings, gives an empty array.
    if (settings != nullptr && layer >= 0 && layer < kLayerCount)
        for (ListNode<Light>& node : settings->GetLightManager().GetLights())
        {
            Light& light = *node.GetData();
            if (light.GetType() == type && (light.GetCullingMask() & (1U << layer)) != 0)
                lights.push_back(&light);
        }
    return ObjectsToManagedArray(kLightClassID, lights);
}

MonoObject* EmptyProbePositionsForScript()
{
    return reinterpret_cast<MonoObject*>(mono_array_new(mono_domain_get(), GetCommonClass(kCommonVector3), 0));
}

MonoObject* LightmapsForScript()
{
    LightmapSettings* settings = LightmapSettingsForScripts();
    const LightmapDataClass data;
    if (settings == nullptr || !data.IsValid())
        return nullptr;
    const std::vector<LightmapData>& lightmaps = settings->GetLightmaps();
    MonoArray* array = mono_array_new(mono_domain_get(), data.klass, lightmaps.size());
    for (size_t i = 0; i < lightmaps.size(); ++i)
    {
        MonoObject* entry = mono_object_new(mono_domain_get(), data.klass);
        // Both maps are reference fields, for which mono_field_set_value takes the object itself
        // and not the address of a variable.
        mono_field_set_value(entry, data.far, NativeObjectToManaged(lightmaps[i].m_Lightmap));
        mono_field_set_value(entry, data.near, NativeObjectToManaged(lightmaps[i].m_IndirectLightmap));
        mono_array_setref(array, i, entry);
    }
    return reinterpret_cast<MonoObject*>(array);
}

void SetLightmapsForScript(MonoObject* lightmaps)
{
    LightmapSettings* settings = LightmapSettingsForScripts();
    const LightmapDataClass data;
    if (settings == nullptr || !data.IsValid())
        return;
    MonoArray* array = reinterpret_cast<MonoArray*>(lightmaps);
    // A null array counts as 0 elements and as incomplete, so it raises below; an empty one is
    // complete and sets an empty list.
    const uintptr_t count = array != nullptr ? mono_array_length(array) : 0;
    bool complete = array != nullptr;
    // All elements are checked before one is read. With a null at index 1 of 3, complete goes
    // true, false, false and no lightmap is changed.
    for (uintptr_t i = 0; i < count; ++i)
        complete = complete && mono_array_get(array, MonoObject*, i) != nullptr;
    if (!complete)
    {
        RaiseNullReferenceExceptionFormat("(null)");
        return;
    }
    std::vector<LightmapData> entries(count);
    for (uintptr_t i = 0; i < count; ++i)
    {
        MonoObject* element = mono_array_get(array, MonoObject*, i);
        entries[i].m_Lightmap = data.Read(element, data.far);
        entries[i].m_IndirectLightmap = data.Read(element, data.near);
    }
    settings->SetLightmaps(entries);
}

int32_t LightmapsModeForScript()
{
    LightmapSettings* settings = LightmapSettingsForScripts();
    return settings != nullptr ? settings->GetLightmapsMode() : 0;
}

void SetLightmapsModeForScript(int32_t mode)
{
    if (LightmapSettings* settings = LightmapSettingsForScripts())
        settings->SetLightmapsMode(mode);
}

int32_t BakedColorSpaceForScript()
{
    LightmapSettings* settings = LightmapSettingsForScripts();
    return settings != nullptr ? settings->GetBakedColorSpace() : 0;
}

LightProbes* LightProbesForScript()
{
    LightmapSettings* settings = LightmapSettingsForScripts();
    return settings != nullptr ? settings->GetLightProbes() : nullptr;
}

void SetLightProbesForScript(LightProbes* probes)
{
    if (LightmapSettings* settings = LightmapSettingsForScripts())
        settings->SetLightProbes(probes);
}

MonoObject* LightProbePositionsForScript(const LightProbes& probes)
{
    const std::vector<Vector3f>& positions = probes.GetPositions();
    MonoArray* array = mono_array_new(mono_domain_get(), GetCommonClass(kCommonVector3), uintptr_t(positions.size()));
    for (size_t i = 0; i < positions.size(); ++i)
        mono_array_set(array, Vector3f, i, positions[i]);
    return reinterpret_cast<MonoObject*>(array);
}

MonoObject* LightProbeCoefficientsForScript(const LightProbes& probes)
{
    const std::vector<ProbeCoefficients>& coefficients = probes.GetCoefficients();
    MonoArray* array = mono_array_new(mono_domain_get(), mono_get_single_class(), uintptr_t(coefficients.size() * 27));
    // Probe i starts at float i * 27, so probe 2 fills elements 54 to 80; the size of sh has to
    // match that stride.
    for (size_t i = 0; i < coefficients.size(); ++i)
        std::memcpy(mono_array_addr(array, float, i * 27), coefficients[i].sh, sizeof(coefficients[i].sh));
    return reinterpret_cast<MonoObject*>(array);
}

void SetLightProbeCoefficientsForScript(LightProbes& probes, MonoObject* coefficients)
{
    MonoArray* array = reinterpret_cast<MonoArray*>(coefficients);
    const int length = ManagedArrayLengthOrZero(array);
    // Null is tested on its own: it counts as length 0, which would match a set without probes.
    // Four probes need exactly 108 floats.
    if (array == nullptr || size_t(length) != size_t(probes.GetCount()) * 27)
    {
        RaiseArgumentException("Coefficients array must have probeCount*9*3 elements");
        return;
    }
    probes.SetBakedCoefficients(mono_array_addr(array, float, 0), length);
}

void InterpolatedLightProbeForScript(const LightProbes& probes, const Vector3f& position, Renderer* renderer,
                                     MonoObject* coefficients)
{
    MonoArray* array = reinterpret_cast<MonoArray*>(coefficients);
    if (ManagedArrayLengthOrZero(array) != 27)
    {
        RaiseArgumentException("Coefficients array must have 9*3 elements");
        return;
    }
    // The cell and the weights are dropped after the call; the script gets only the coefficients,
    // written straight into its array.
    float weights[4];
    int cell = -1;
    probes.GetInterpolatedLightProbe(position, renderer, mono_array_addr(array, float, 0), cell, weights);
}

int32_t MaxQueuedFramesForScript() { return GetGfxDevice().GetMaxBufferedFrames(); }

// A script's 25 becomes 10 and its -5 becomes -1.
void SetMaxQueuedFramesForScript(int32_t frames) { GetGfxDevice().SetMaxBufferedFrames(std::clamp(frames, -1, 10)); }

void ExtractPlanesForScript(MonoObject* planes, const Matrix4x4f& worldToProjection)
{
    int count = 0;
    Plane* out = PlanesOf(planes, count);
    // Checked before the write, since ExtractProjectionPlanes gets only a pointer and no length.
    if (count < kFrustumPlaneCount)
    {
        RaiseArgumentException("Planes array must hold at least 6 planes, not %d", count);
        return;
    }
    ExtractProjectionPlanes(worldToProjection, out);
}

bool TestPlanesAABBForScript(MonoObject* planes, const AABB& bounds)
{
    int count = 0;
    const Plane* in = PlanesOf(planes, count);
    // No planes exclude nothing, so the answer is true; the count test also keeps the null pointer
    // of an empty array from IntersectAABBPlaneBounds.
    return count == 0 || IntersectAABBPlaneBounds(bounds, in, count);
}

namespace
{
    // One body for both target types, so the two overloads share the null check and its message;
    // the camera's instance id goes along with the log entry.
    template<class Target>
    bool RenderToCubemapIfGiven(Camera& camera, Target* target, int faceMask)
    {
        if (target == nullptr)
        {
            ErrorStringAt("Cubemap must not be null", "Runtime/ExportGenerated/iPhonePlayer-armv7/CameraBindings",
                          __LINE__, camera.GetInstanceID());
            return false;
        }
        return camera.RenderToCubemap(target, faceMask);
    }
}

bool RenderToCubemapForScript(Camera& camera, RenderTexture* target, int faceMask)
{
    return RenderToCubemapIfGiven(camera, target, faceMask);
}

bool RenderToCubemapForScript(Camera& camera, Cubemap* target, int faceMask)
{
    return RenderToCubemapIfGiven(camera, target, faceMask);
}
