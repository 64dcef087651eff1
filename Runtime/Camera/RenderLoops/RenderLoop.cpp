/*
 * Runs a camera's scene drawing from visible nodes to finished image. Each node is split into one
 * entry per material, the entries are divided by render queue into opaque and transparent lists,
 * and the function for the rendering path draws each list. The skybox and the opaque-stage image
 * filters run between the two lists. Filters can destroy the camera, so code that follows them
 * looks it up again by instance ID before touching it. Smaller helpers convert colours, set global
 * textures and set per-object shader state.
 */
#include "Runtime/Camera/RenderLoops/RenderLoop.h"
#include "External/zudizider/Library/PropertySheet.h"
#include "External/zudizider/Library/Runtime/IntShader.h"
#include "External/zudizider/Library/ShaderTags.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/ImageFilters.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/Skybox.h"
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include <cmath>

namespace
{
    const int kLastQueue = 5000;

    // The replacement subshader for an object's shader: the one whose tag has the value the shader's
    // first subshader with the tag gives it; -1 when either has none.
    int FindReplacementSubShader(const Shader& own, const ShaderReplacement& replacement)
    {
        const ZudiziDer::IntShader& shader = own.GetRuntimeShader();
        for (int s = 0; s < shader.GetSubShaderCount(); ++s)
        {
            const ZudiziDer::TagMap& tags = shader.GetSubShader(s).tags;
            // The first subshader carrying the tag settles the result; if its value has no
            // counterpart in the replacement shader, later subshaders are not tried.
            if (auto found = tags.find(replacement.tag); found != tags.end())
                return replacement.shader->FindSubShaderWithTag(replacement.tag, found->second);
        }
        return -1;
    }
}

std::unique_ptr<RenderLoop> CreateRenderLoop(Camera& camera) { return std::make_unique<RenderLoop>(camera); }

bool IsLinearColorSpace() { return GetActiveColorSpace() == kLinearColorSpace; }

ColorRGBAf ColorToActiveSpace(const ColorRGBAf& color)
{
    if (!IsLinearColorSpace())
        return color;
    // Alpha is coverage, not light, and keeps its value.
    return ColorRGBAf(GammaToLinearSpace(color.r), GammaToLinearSpace(color.g), GammaToLinearSpace(color.b), color.a);
}

ZudiziDer::TexEnv* SetGlobalTextureProperty(const char* name, Texture& texture)
{
    // Before the global property sheet exists nothing is set, and callers get null.
    if (ZudiziDer::g_GlobalProperties == nullptr)
        return nullptr;
    ZudiziDer::FastPropertyName property;
    property.Init(name);
    const ZudiziDer::TexEnvTexture binding = DescribeTextureForShaders(texture);
    ZudiziDer::g_GlobalProperties->SetTexture(property, &binding);
    return ZudiziDer::g_GlobalProperties->GetTexEnv(property);
}

void SetupObjectScaleAndLODFade(float fade, float inverseScale)
{
    // Both lookups by name run once, on the first call.
    static const int scale = FindBuiltinShaderParam(kBuiltinVectorParam, "ziruz_Scale");
    static const int keyword = GetShaderKeywordIndex("ENABLE_LOD_FADE");
    GfxDevice& device = GetGfxDevice();
    device.SetInverseScale(inverseScale);
    device.GetBuiltinParamValues().GetVector(scale)[2] = fade;
    // An exact comparison: only the float 0.999 turns the keyword off, and any other fade, 1.0
    // included, turns it on.
    if (fade == 0.999F)
        g_ShaderKeywords.Disable(keyword);
    else
        g_ShaderKeywords.Enable(keyword);
}

void DoRenderLoop(RenderLoop& loop, int renderingPath, VisibleNodes& visible, const ShaderReplacement& replacement,
                  bool afterOpaqueFilters)
{
    Camera& camera = loop.camera;
    loop.worldToCamera = camera.GetWorldToCameraMatrix();
    const Transform* transform = camera.QueryComponent<Transform>();
    loop.cameraPosition = transform != nullptr ? transform->GetPosition() : Vector3f(0, 0, 0);
    loop.sortOrthographic = camera.GetOrthographic();
    loop.skipRenderables = false;
    loop.opaqueObjects.clear();
    loop.transparentObjects.clear();

    // Light culling below reads this data, so it is filled first.
    SetupShadowCullData(camera, loop.cameraPosition, loop.shadowCullData);
    RenderSettings* settings = GetRenderSettingsPtr();
    if (settings != nullptr)
        settings->GetLightManager().CullLights(loop.shadowCullData);

    // Row 2 of the view matrix alone yields the view-space z of a point, which saves a full
    // transform per node.
    float row2[4];
    GetMatrixRow(loop.worldToCamera, 2, row2);
    for (VisibleNode& node : visible)
    {
        BaseRenderer& renderer = *node.renderer;
        const Vector3f c = node.transform.worldAABB.m_Center;
        const float z = row2[0] * c.x + row2[1] * c.y + row2[2] * c.z + row2[3];
        // Both keys grow towards the camera. In perspective, centres 3 and 5 units away give -9
        // and -25; a sorting fudge of 2 turns -9 into -11, so that object sorts as if farther off.
        const float key = loop.sortOrthographic ? z : -SqrMagnitude(loop.cameraPosition - c);
        RenderObjectData data;
        data.distance = key - renderer.GetSortingFudge();
        // View space looks down negative z, so a centre 10 units ahead has z = -10 and depth 10.
        data.viewDepth = -z;
        data.staticBatchIndex = renderer.GetStaticBatchIndex();
        data.lightmapIndex = renderer.GetLightmapIndex();
        data.node = &node;
        for (int i = 0; i < renderer.GetMaterialCount(); ++i)
        {
            Material* material = renderer.GetMaterial(i);
            // An empty slot is drawn with the default material, and is skipped only when there is
            // no default either.
            if (material == nullptr)
                material = Material::GetDefault();
            if (material == nullptr)
                continue;
            data.material = material;
            data.shader = material->GetShader();
            if (data.shader == nullptr)
                data.shader = Shader::GetDefault();
            if (replacement.shader != nullptr)
            {
                // A negative tag replaces the shader for every object and leaves the subshader
                // choice to the loop. With a tag, an object whose shader has no matching subshader
                // is not drawn.
                data.subShader =
                    replacement.tag < 0 ? -1 : int16_t(FindReplacementSubShader(*data.shader, replacement));
                if (replacement.tag >= 0 && data.subShader < 0)
                    continue;
                data.shader = replacement.shader;
            }
            data.subsetIndex = int16_t(renderer.GetSubsetIndex(i));
            data.materialIndex = int16_t(i);
            // The queue comes from the object's own material even when its shader was replaced. A
            // queue equal to kFirstTransparentQueue already counts as transparent.
            data.queue = int16_t(material->GetActualRenderQueue());
            (data.queue < kFirstTransparentQueue ? loop.opaqueObjects : loop.transparentObjects).push_back(data);
        }
    }

    // Path 1 is forward; any other value draws vertex lit.
    const auto perform = renderingPath == 1 ? &ForwardPerformRendering : &VertexLitPerformRendering;
    loop.queueStart = 0;
    loop.queueEnd = kFirstTransparentQueue;
    perform(loop, loop.opaqueObjects);
    // Drawn before the transparent list so that transparent objects blend over the sky.
    if (camera.GetClearFlags() == Camera::kSkybox)
        if (Material* skybox = camera.GetSkyboxMaterial())
            Skybox::RenderSkybox(skybox, camera);
    if (afterOpaqueFilters)
    {
        // Read while the camera is known to exist, for the check after the filters.
        const int id = camera.GetInstanceID();
        DoImageFiltersHandOff(loop, camera.GetTargetTexture(), true);
        // A filter may have destroyed the camera, and this loop with it.
        if (PPtr<Camera>(id).Dereference() == nullptr)
            return;
    }
    loop.queueStart = kFirstTransparentQueue;
    loop.queueEnd = kLastQueue;
    perform(loop, loop.transparentObjects);

    if (settings != nullptr)
        settings->GetLightManager().ClearActiveLights();
}

void DoImageFiltersHandOff(RenderLoop& loop, RenderTexture* finalTarget, bool afterOpaque)
{
    Camera& camera = loop.camera;
    const bool forceIntoRT = camera.CalculateNeedsToRenderIntoRT();
    // The shared pointer keeps the filters alive through DoRender even if the camera goes away
    // during it.
    const std::shared_ptr<ImageFilters> filters = camera.GetImageFilters();
    if (!filters->HasImageFilters() && !forceIntoRT)
        return;
    // When the camera draws straight to the back buffer, the filters have no texture to read, so
    // the viewport's pixels are copied into one first.
    const bool usingRenderTexture = filters->HasImageFilters() && camera.IsRenderingDirectToBackBuffer(forceIntoRT);
    if (usingRenderTexture)
    {
        RenderTexture* grab =
            afterOpaque ? filters->GetFirstTargetTexture() : filters->GetTargetAfterOpaque(forceIntoRT, true);
        if (grab != nullptr)
        {
            const RectInt r = RectfToRectInt(camera.GetPixelViewportRect());
            grab->GrabPixels(r.x, r.y, r.width, r.height);
            grab->CorrectVerticalTexelSize(true);
        }
    }
    const int id = camera.GetInstanceID();
    filters->DoRender(finalTarget, forceIntoRT, afterOpaque, usingRenderTexture, camera.GetUsingHDR());
    // After the opaque stage the camera goes on drawing into the filters' target, so transparent
    // objects land on the filtered image. This is left out when the picture was grabbed from the
    // back buffer.
    if (afterOpaque && !usingRenderTexture && PPtr<Camera>(id).Dereference() != nullptr)
        camera.SetCurrentTargetTexture(filters->GetTargetAfterOpaque(forceIntoRT, false));
}
