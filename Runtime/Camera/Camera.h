#pragma once
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Camera/CullingParameters.h"
#include "Runtime/Camera/IntermediateRenderer.h"
#include "Runtime/GameCode/Behaviour.h"
#include "math/Color.h"
#include "math/Ray.h"
#include "math/Vector2.h"
#include <functional>
#include <memory>
#include <string>

class Cubemap;
class Culler;
class ImageFilters;
class RenderTexture;
struct ImageFilter;
class Shader;
struct RenderLoop;

// The component that looks at the scene: its view and projection, the part of the target it draws
// into and how that is cleared, the layers it sees and its order among cameras. The render manager
// culls and renders it once a frame. A pixel rectangle of zero width or height keeps the last
// aspect, and the conversions through it answer (0, 0, 0). Main thread only.
class Camera : public Behaviour
{
    REGISTER_DERIVED_CLASS(Camera, Behaviour, kCameraClassID)
    DECLARE_OBJECT_SERIALIZE()
public:
    enum ClearMode
    {
        kSkybox = 1,
        kSolidColor = 2,
        kDepthOnly = 3,
        kDontClear = 4,
    };
    enum RenderFlag
    {
        kRenderFlagStandalone = 1,
        kRenderFlagSetRenderTarget = 2,
        kRenderFlagPrepareImageFilters = 4,
        kRenderFlagDontRestoreRenderState = 8,
    };
    // Flags of the depth texture mode.
    enum DepthTextureMode
    {
        kDepthTextureModeDepth = 1,
        kDepthTextureModeDepthNormals = 2,
    };

    Camera(MemoryLabel memoryLabel, ObjectCreationMode mode);
    static void InitializeClass();
    static void CleanupClass();

    void Reset() override;
    void CheckConsistency() override;
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void AddToManager() override;
    void RemoveFromManager() override;

    // Stored values.
    // The stored field keeps the bits of the value set, which reads back unchanged.
    int GetClearFlags() const { return int(m_ClearFlags); }
    void SetClearFlags(int flags) { m_ClearFlags = uint32_t(flags); }
    const ColorRGBAf& GetBackgroundColor() const { return m_BackGroundColor; }
    void SetBackgroundColor(const ColorRGBAf& color) { m_BackGroundColor = color; }
    uint32_t GetCullingMask() const { return m_CullingMask; }
    void SetCullingMask(uint32_t mask) { m_CullingMask = mask; }
    float GetFieldOfView() const { return m_FieldOfView; }
    float GetNear() const { return m_NearClip; }
    float GetFar() const { return m_FarClip; }
    float GetOrthographicSize() const { return m_OrthographicSize; }
    bool GetOrthographic() const { return m_Orthographic; }
    float GetAspect() const
    {
        RefreshImplicitAspect();
        return m_Aspect;
    }
    float GetDepth() const { return m_Depth; }
    int GetRenderingPath() const { return m_RenderingPath; }
    void SetRenderingPath(int path) { m_RenderingPath = path; }
    const Rectf& GetNormalizedViewportRect() const { return m_NormalizedViewPortRect; }
    const float* GetLayerCullDistances() const { return m_LayerCullDistances; }
    void SetLayerCullDistances(const float distances[32]);
    bool GetLayerCullSpherical() const { return m_LayerCullSpherical; }
    void SetLayerCullSpherical(bool spherical) { m_LayerCullSpherical = spherical; }
    bool GetUseOcclusionCulling() const { return m_UseOcclusionCulling; }
    void SetUseOcclusionCulling(bool use) { m_UseOcclusionCulling = use; }
    const Vector3f& GetVelocity() const { return m_Velocity; }
    RenderTexture* GetTargetTexture() const;
    int GetTransparencySortMode() const { return m_TransparencySortMode; }
    void SetTransparencySortMode(int mode) { m_TransparencySortMode = mode; }
    int GetDepthTextureMode() const { return m_DepthTextureMode; }
    void SetDepthTextureMode(int mode) { m_DepthTextureMode = mode; }
    bool GetHDR() const { return m_HDR; }
    void SetHDR(bool hdr) { m_HDR = hdr; }
    // The request as the last render set-up could meet it: the device renders into its HDR format
    // and the quality level does not multisample a forward camera.
    bool GetUsingHDR() const { return m_HDR && m_HDRAllowed; }

    // Renders every object with the shader's subshader whose tag has the value the object's own
    // shader gives it (with an empty tag, the shader's first subshader); objects whose shader lacks
    // the tag, or whose value the shader has no subshader for, are not drawn. Null for none.
    void SetReplacementShader(Shader* shader, const std::string& tag);
    void ResetReplacementShader() { SetReplacementShader(nullptr, std::string()); }
    Shader* GetReplacementShader() const;
    const std::string& GetReplacementTag() const { return m_ReplacementTag; }
    // Placement, layer and the settings a second camera needs to draw the same view.
    void CopyFrom(const Camera& other);

    // Setters that invalidate the projection.
    void SetFieldOfView(float degrees);
    void SetNear(float distance);
    void SetFar(float distance);
    void SetOrthographicSize(float size);
    void SetOrthographic(bool orthographic);
    void SetAspect(float aspect);
    bool IsImplicitAspect() const { return m_ImplicitAspect; }
    // The pixel rectangle's width over its height; nothing for an empty rectangle.
    void ResetAspect();
    void SetNormalizedViewportRect(const Rectf& rect);
    void SetScreenViewportRect(const Rectf& pixels);
    void SetDepth(float depth);
    void SetTargetTexture(RenderTexture* texture);

    // The transform moved: an implicit view is computed again.
    void ResetWorldToCameraMatrixIfImplicit();
    void SetWorldToCameraMatrix(const Matrix4x4f& matrix);
    void ResetWorldToCameraMatrix();
    void SetProjectionMatrix(const Matrix4x4f& matrix);
    void ResetProjectionMatrix();
    const Matrix4x4f& GetWorldToCameraMatrix() const;
    const Matrix4x4f& GetProjectionMatrix() const;
    const Matrix4x4f& GetWorldToClipMatrix() const;
    const Matrix4x4f& GetCameraToWorldMatrix() const;
    float GetProjectionNear() const;
    float GetProjectionFar() const;

    Rectf GetPixelViewportRect() const;
    Rectf GetScreenViewportRect() const { return GetPixelViewportRect(); }
    Rectf GetRenderRectangle() const;

    // Conversions; a point that cannot be converted is (0, 0, 0).
    Vector3f WorldToScreenPoint(const Vector3f& world, bool* ok = nullptr) const;
    Vector3f WorldToViewportPoint(const Vector3f& world) const;
    Vector3f ViewportToScreenPoint(const Vector3f& viewport) const;
    Vector3f ScreenToViewportPoint(const Vector3f& screen) const;
    Vector3f ScreenToWorldPoint(const Vector3f& screen, bool* ok = nullptr) const;
    Vector3f ViewportToWorldPoint(const Vector3f& viewport) const;
    Ray ScreenPointToRay(const Vector2f& screen) const;
    Ray ViewportPointToRay(const Vector2f& viewport) const;
    float GetFarPlaneWorldWidth() const;

    bool IsValidToRender() const;
    // 0 vertex lit or 1 forward.
    int CalculateRenderingPath() const;
    void CalculateCullingParameters(CullingParameters& parameters, bool useOcclusion) const;
    Culler& GetCuller();

    // The render manager's frame: culls into the visible list, then renders it.
    void Cull();
    void CullForced();
    void Render(int renderFlags, Shader* replacement = nullptr, const std::string& tag = std::string());
    // For scripts and cube maps: culls and renders outside the frame, device state saved.
    // With a replacement shader (null for the camera's own), which only this render uses.
    void StandaloneRender(int renderFlags, Shader* replacement = nullptr, const std::string& tag = std::string());
    // Renders the faces whose bits the mask sets (bit f for face f) from the camera's position into a
    // cube render texture, or into a cube map's pixels, which are then uploaded; the other faces keep
    // what they had. False, with an error for a wrong target, when nothing could be rendered.
    bool RenderToCubemap(RenderTexture* target, int faceMask);
    bool RenderToCubemap(Cubemap* target, int faceMask);
    // Makes the camera current and sets its target, viewport and matrices up, rendering nothing; a
    // null camera makes none current and the screen the target.
    static void SetupCurrent(Camera* camera);
    // What a cull runs before it culls, for a camera that sees some layer: the scripts' terrains queue
    // their patches with the culling mask. The script bridge installs it; null for none.
    typedef void (*TerrainCull)(uint32_t cullingMask);
    static void SetTerrainCull(TerrainCull cull);
    // The animations culled on their bounds: before each on-screen camera of the render pass, those
    // the camera before did not see turn invisible; after a camera's cull, those whose bounds it sees
    // turn visible and are posed at once. Rendering knows no animation: the layer above installs
    // them; null for none.
    struct AnimationBoundsCulling
    {
        void (*beginCameraPass)();
        void (*cullForCamera)(const CullingParameters& parameters);
    };
    static void SetAnimationBoundsCulling(const AnimationBoundsCulling* culling);
    static const AnimationBoundsCulling* GetAnimationBoundsCulling();
    void SetupRender(int renderFlags);
    void SetCameraShaderProps();
    const VisibleNodes& GetVisibleNodes() const { return m_VisibleNodes; }
    // One-frame renderers only this camera draws; owned, deleted after its next render.
    IntermediateRenderers& GetIntermediateRenderers() { return m_IntermediateRenderers; }
    RenderTexture* GetCurrentTargetTexture() const { return m_CurrentTargetTexture; }
    // The skybox material of the camera's own Skybox, else the render settings'; null for none.
    Material* GetSkyboxMaterial() const;

    // Scripts' OnRenderImage filters; the camera renders into the filters' textures while it has any.
    void AddImageFilter(const ImageFilter& filter);
    void RemoveImageFilter(const ImageFilter& filter);
    // Shared so that a chain keeps its state while a filter destroys the camera.
    const std::shared_ptr<ImageFilters>& GetImageFilters();
    // The camera cannot render straight into its target: it has after-opaque filters.
    bool CalculateNeedsToRenderIntoRT() const;
    // It draws into the back buffer even with filters, whose image is then grabbed from there.
    bool IsRenderingDirectToBackBuffer(bool forceIntoRenderTexture) const;
    void SetCurrentTargetTexture(RenderTexture* texture) { m_CurrentTargetTexture = texture; }

    // Clears the rectangle; mode as the clear flags; the skybox is drawn after by the caller.
    static void ClearCamera(int mode, const Rectf& rect, const ColorRGBAf& color, bool hasSkybox, float depth,
                            int stencil);

protected:
    ~Camera() override;

private:
    void DoCull(bool force);
    // Renders each face of the mask with a square 90-degree view, calling afterFace(face) after it
    // (beforeFace before it, when given); puts the camera's settings and the device's state back.
    // False when a script destroyed the camera on the way.
    bool RenderCubeFaces(RenderTexture& target, int faceMask, const std::function<void(int)>& beforeFace,
                         const std::function<void(int)>& afterFace);
    void RenderSteps(int renderFlags, Shader* replacement, const std::string& tag);
    void DoRender(Shader* replacement, const std::string& tag);
    // The depth and depth-normals textures the depth texture mode asks for, drawn from the visible
    // list before the camera's own draw and published as global textures.
    void UpdateDepthTextures();
    void RenderDepthTexture(PPtr<RenderTexture>& slot, int colorFormat, const char* shaderFile,
                            const ColorRGBAf& clearColor, const char* property);
    void ReleaseDepthTextures();
    Vector2f GetTargetSize() const;
    // The target's or the screen's size may change unannounced (a disabled camera is not registered
    // to hear of it): an implicit aspect follows the pixel rectangle, an empty one keeping the last.
    void RefreshImplicitAspect() const;
    // A value the projection is made from changed: it and the world-to-clip matrix are made again
    // when next asked for.
    void ProjectionChanged() const { m_DirtyProjectionMatrix = m_DirtyWorldToClipMatrix = true; }
    // The inverses the conversions need, made again only after the matrix they invert is.
    const Matrix4x4f& GetClipToWorldMatrix() const;
    template<class T>
    void SetProjectionInput(T& field, T value)
    {
        field = value;
        ProjectionChanged();
    }

    VisibleNodes m_VisibleNodes;
    IntermediateRenderers m_IntermediateRenderers;
    uint32_t m_ClearFlags = kSkybox;
    ColorRGBAf m_BackGroundColor;
    Rectf m_NormalizedViewPortRect { 0, 0, 1, 1 };
    uint32_t m_CullingMask = ~0U;
    float m_Depth = 0;
    Vector3f m_Velocity;
    Vector3f m_LastPosition;
    float m_OrthographicSize = 100;
    float m_FieldOfView = 60;
    float m_NearClip = 0.3F;
    float m_FarClip = 1000;
    int m_RenderingPath = -1;
    float m_LayerCullDistances[32] = {};
    bool m_LayerCullSpherical = false;
    // Implicit: refreshed from the pixel rectangle whenever the projection is asked for.
    mutable float m_Aspect = 1;
    std::unique_ptr<Culler> m_Culler;
    std::unique_ptr<RenderLoop> m_RenderLoop;
    std::shared_ptr<ImageFilters> m_ImageFilters;
    mutable Matrix4x4f m_WorldToCameraMatrix = Matrix4x4f::identity;
    mutable Matrix4x4f m_ProjectionMatrix = Matrix4x4f::identity;
    mutable Matrix4x4f m_WorldToClipMatrix = Matrix4x4f::identity;
    mutable bool m_DirtyWorldToCameraMatrix = true;
    mutable bool m_DirtyProjectionMatrix = true;
    mutable bool m_DirtyWorldToClipMatrix = true;
    mutable Matrix4x4f m_CameraToWorldMatrix = Matrix4x4f::identity;
    mutable Matrix4x4f m_ClipToWorldMatrix = Matrix4x4f::identity;
    mutable bool m_DirtyCameraToWorldMatrix = true;
    mutable bool m_DirtyClipToWorldMatrix = true;
    bool m_ImplicitWorldToCameraMatrix = true;
    bool m_ImplicitProjectionMatrix = true;
    bool m_ImplicitAspect = true;
    bool m_Orthographic = false;
    bool m_UseOcclusionCulling = true;
    PPtr<RenderTexture> m_TargetTexture;
    bool m_HDR = false;
    bool m_HDRAllowed = false;
    int m_TransparencySortMode = 0;
    int m_DepthTextureMode = 0;
    // Temporaries of the current render, back in the pool when it ends.
    PPtr<RenderTexture> m_DepthTexture;
    PPtr<RenderTexture> m_DepthNormalsTexture;
    PPtr<Shader> m_ReplacementShader;
    std::string m_ReplacementTag;
    RenderTexture* m_CurrentTargetTexture = nullptr;
    int m_TargetCubeFace = -1;
};
