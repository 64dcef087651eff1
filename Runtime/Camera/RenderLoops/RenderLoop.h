#pragma once
#include "Runtime/Camera/CullingParameters.h"
#include "Runtime/Camera/ShadowCulling.h"
#include "math/Color.h"
#include <cstdint>
#include <memory>
#include <vector>

class Camera;
class Material;
class RenderTexture;
class Shader;
class Texture;
namespace ZudiziDer
{
    class TexEnv;
}

// One material slot of a visible object, as the loops sort and draw it.
struct RenderObjectData
{
    Material* material = nullptr;
    int16_t queue = 0;
    int16_t subsetIndex = 0;
    int16_t materialIndex = 0;
    uint16_t lightmapIndex = 255;
    int32_t staticBatchIndex = 0;
    float distance = 0;
    float viewDepth = 0;
    VisibleNode* node = nullptr;
    Shader* shader = nullptr;
    // The replacement subshader the object draws with; -1 lets the loop pick the shader's own.
    int16_t subShader = -1;
};
typedef std::vector<RenderObjectData> RenderObjects;

// The first queue of the transparent list; the lower ones make the opaque list.
const int kFirstTransparentQueue = 2501;

// What the loops know of the camera being rendered, per render. Owned by its camera.
struct RenderLoop
{
    explicit RenderLoop(Camera& camera) : camera(camera) {}

    Camera& camera;
    Matrix4x4f worldToCamera;
    Vector3f cameraPosition;
    bool sortOrthographic = false;
    bool skipRenderables = false;
    int queueStart = 0;
    int queueEnd = 0;
    // What light culling knows of the camera, set up at the start of each render.
    ShadowCullData shadowCullData;
    RenderObjects opaqueObjects;
    RenderObjects transparentObjects;
};

std::unique_ptr<RenderLoop> CreateRenderLoop(Camera& camera);
// What a camera renders with instead of the objects' own shaders (Camera::SetReplacementShader).
struct ShaderReplacement
{
    Shader* shader = nullptr;
    // A shader tag's ID, or -1 for every object with the shader's first suitable subshader.
    int tag = -1;
};

// Lights, records, the opaque list, the skybox, the after-opaque image filters when asked, the
// transparent list, by the camera's path.
void DoRenderLoop(RenderLoop& loop, int renderingPath, VisibleNodes& visible,
                  const ShaderReplacement& replacement = ShaderReplacement(), bool afterOpaqueFilters = false);
// Runs one image-filter chain of the loop's camera into finalTarget (null for the back buffer); a
// camera that draws into the back buffer has its image grabbed for the filters first.
void DoImageFiltersHandOff(RenderLoop& loop, RenderTexture* finalTarget, bool afterOpaque);

// The two loops, each for one list in [queueStart, queueEnd).
void ForwardPerformRendering(RenderLoop& loop, RenderObjects& objects);
void VertexLitPerformRendering(RenderLoop& loop, RenderObjects& objects);

// Whether the player renders in linear colour space.
bool IsLinearColorSpace();
ColorRGBAf ColorToActiveSpace(const ColorRGBAf& color);

// Sets the texture under the name on the global property sheet; its record there (null without a
// sheet).
ZudiziDer::TexEnv* SetGlobalTextureProperty(const char* name, Texture& texture);
// "ziruz_Scale" (0, 0, fade, inverseScale) and the "ENABLE_LOD_FADE" keyword off at exactly 0.999.
void SetupObjectScaleAndLODFade(float fade, float inverseScale);
