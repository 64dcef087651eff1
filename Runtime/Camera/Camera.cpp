/*
 * Turns a camera's settings and transform into matrices, culls the scene with them and draws the
 * result to the screen, a texture or the faces of a cubemap. Setters mark cached matrices dirty
 * and the getters rebuild them on demand, so a matrix should be read through its getter. A frame
 * runs DoCull, which fills m_VisibleNodes, then Render, which draws depth textures, calls
 * SetupRender and DoRender, and finishes with image filters and GUI. Scripts called on the way may
 * destroy the camera, so the code keeps its instance ID and resolves it again before touching
 * members. The standalone and cubemap paths also save the device state and put it back.
 */
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderLayers/GUILayer.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Camera/Culler.h"
#include "Runtime/Camera/Flare.h"
#include "Runtime/Camera/GrabPasses.h"
#include "Runtime/Camera/ImageFilters.h"
#include "Runtime/Camera/LensFlare.h"
#include "Runtime/Camera/RenderLoops/RenderLoop.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/Renderer.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/Skybox.h"
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Cubemap.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Misc/ResourceManager.h"
#include "External/zudizider/Library/ShaderTags.h"
#include "Runtime/Serialize/FieldNameConversion.h"
#include "Runtime/Serialize/MathTransfer.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Utilities/LogAssert.h"
#include <algorithm>
#include <cmath>
#include <numbers>

namespace
{
    // The receiver can be cast without a check because the handler is registered under Camera's
    // own class ID.
    void OnCameraTransformChanged(Object* receiver, int, MessageData&)
    {
        static_cast<Camera*>(receiver)->ResetWorldToCameraMatrixIfImplicit();
    }

    // Built from position and rotation alone, so the scale of the transform or its parents never
    // reaches the shader matrices made from it.
    Matrix4x4f CameraTransformMatrix(const Transform& transform)
    {
        Matrix4x4f m;
        m.SetTR(transform.GetPosition(), transform.GetRotation());
        return m;
    }

    int BuiltinVector(const char* name) { return FindBuiltinShaderParam(kBuiltinVectorParam, name); }
    int BuiltinMatrix(const char* name) { return FindBuiltinShaderParam(kBuiltinMatrixParam, name); }

    // The distance of the plane a projection clips at, from its third and fourth rows: side 1 the
    // near plane, -1 the far one. A matrix with any term off the diagonal of its 3x3 part is not read:
    // the clip value stands.
    float ProjectionPlaneDistance(const Matrix4x4f& p, float side, float clip)
    {
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                if (r != c && p.Get(r, c) != 0.0F)
                    return clip;
        // Adding the third row to the fourth gives the near plane, subtracting it gives the far
        // one. With near 1 and far 3 the rows end in (-2, -3) and (-1, 0). Near: the sums are -3
        // and -3, so the result is 3 / 3 = 1. Far: the differences are 1 and 3, so it is 3 / 1 =
        // 3.
        float r2[4], r3[4];
        GetMatrixRow(p, 2, r2);
        GetMatrixRow(p, 3, r3);
        const Vector3f normal(r3[0] + side * r2[0], r3[1] + side * r2[1], r3[2] + side * r2[2]);
        return -side * (r3[3] + side * r2[3]) / Magnitude(normal);
    }

    Camera::TerrainCull s_TerrainCull = nullptr;
    // Only the pointer is kept, so the object must stay alive until another one, or null, is set.
    // Both hooks are shared by all cameras, and DoCull skips the one that is null.
    const Camera::AnimationBoundsCulling* s_AnimationBoundsCulling = nullptr;
}

void Camera::SetTerrainCull(TerrainCull cull) { s_TerrainCull = cull; }

void Camera::SetAnimationBoundsCulling(const AnimationBoundsCulling* culling) { s_AnimationBoundsCulling = culling; }

const Camera::AnimationBoundsCulling* Camera::GetAnimationBoundsCulling() { return s_AnimationBoundsCulling; }

IMPLEMENT_CLASS(Camera)
IMPLEMENT_OBJECT_SERIALIZE(Camera)

Camera::Camera(MemoryLabel memoryLabel, ObjectCreationMode mode)
    : Behaviour(memoryLabel, mode), m_RenderLoop(CreateRenderLoop(*this))
{
    // Room for 200 nodes up front saves the first culls from growing the list step by step; it is
    // not a limit.
    m_VisibleNodes.reserve(200);
}

Camera::~Camera()
{
    // The manager may already be gone at shutdown, hence the pointer form with its null test.
    if (RenderManager* manager = GetRenderManagerPtr())
        manager->RemoveCamera(*this);
    // Tests the member instead of calling GetCuller, which would create a culler just to flush it.
    if (m_Culler)
        m_Culler->Flush();
    DeleteIntermediateRenderers(m_IntermediateRenderers);
}

void Camera::InitializeClass()
{
    // Data stored under the older field name is read into the field that Transfer now calls
    // "orthographic".
    RegisterFieldNameConversion("Camera", "is ortho graphic", "orthographic");
    GameObject::RegisterMessageHandler(kClassID, kTransformChanged, &OnCameraTransformChanged, kMessageInt);
    InstallGrabPasses();
}

void Camera::CleanupClass() { UninstallGrabPasses(); }

// The strings are the names under which the values are stored, so renaming one loses existing data
// unless a conversion is registered for the old name, as InitializeClass does for "orthographic".
template<class TransferFunction>
void Camera::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_ClearFlags, "m_ClearFlags", kMetaSimpleEditor);
    transfer.Transfer(m_BackGroundColor, "m_BackGroundColor", kMetaSimpleEditor);
    transfer.Transfer(m_NormalizedViewPortRect, "m_NormalizedViewPortRect");
    transfer.Transfer(m_NearClip, "near clip plane");
    transfer.Transfer(m_FarClip, "far clip plane");
    transfer.Transfer(m_FieldOfView, "field of view", kMetaSimpleEditor);
    transfer.Transfer(m_Orthographic, "orthographic");
    // The bool before this takes a single byte; aligning puts the float that follows back on its
    // boundary.
    transfer.Align();
    transfer.Transfer(m_OrthographicSize, "orthographic size");
    transfer.Transfer(m_Depth, "m_Depth");
    transfer.Transfer(m_CullingMask, "m_CullingMask");
    transfer.Transfer(m_RenderingPath, "m_RenderingPath");
    transfer.Transfer(m_TargetTexture, "m_TargetTexture");
    transfer.Transfer(m_HDR, "m_HDR");
}

void Camera::Reset()
{
    Super::Reset();
    m_NormalizedViewPortRect = Rectf(0, 0, 1, 1);
    m_BackGroundColor = ColorRGBAf(49 / 255.0F, 77 / 255.0F, 121 / 255.0F, 5 / 255.0F);
    m_Depth = 0;
    m_Aspect = 1;
    m_NearClip = 0.3F;
    m_FarClip = 1000;
    m_RenderingPath = -1;
    m_Orthographic = false;
    m_HDR = false;
    m_TransparencySortMode = 0;
    m_OrthographicSize = 100;
    m_FieldOfView = 60;
    m_ClearFlags = kSkybox;
    m_DirtyWorldToCameraMatrix = true;
    // Called after all the projection inputs have their defaults, so that no matrix built from the
    // old values stays in use.
    ProjectionChanged();
}

// The near plane is corrected first because the far limit depends on it. A perspective camera with
// near 0 and far 0 ends with 0.01 and 0.02. An orthographic camera may keep a near plane at zero
// or behind it.
void Camera::CheckConsistency()
{
    Super::CheckConsistency();
    m_RenderingPath = std::clamp(m_RenderingPath, -1, 2);
    if (!m_Orthographic && m_NearClip < 0.01F)
        m_NearClip = 0.01F;
    if (m_FarClip < m_NearClip + 0.01F)
        m_FarClip = m_NearClip + 0.01F;
}

void Camera::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    // A camera already registered, and awakened by something other than a load from disk, is taken
    // out and added again so that the manager sees its current values.
    if ((mode & kAwakeDidLoadFromDisk) == 0 && IsAddedToManager())
    {
        RemoveFromManager();
        AddToManager();
    }
    m_DirtyWorldToCameraMatrix = true;
    ProjectionChanged();
    if (m_ImplicitAspect)
        ResetAspect();
    // Values 1 to 4 are current and stay as they are. For anything else the skybox test comes
    // first, so even a stored 256 becomes kSkybox on a perspective camera with an enabled Skybox
    // component and a skybox material in the render settings. Without those, 256 becomes
    // kDepthOnly, 16384 and 16640 (16384 + 256) become kSolidColor, 0 becomes kDontClear, and
    // unknown values fall back to kSkybox.
    if (m_ClearFlags < 1 || m_ClearFlags > 4)
    {
        // Older files stored the clear as device bits.
        Skybox* skybox = QueryComponent<Skybox>();
        RenderSettings* settings = GetRenderSettingsPtr();
        if (skybox != nullptr && skybox->GetEnabled() && settings != nullptr &&
            settings->GetSkyboxMaterial() != nullptr && !m_Orthographic)
            m_ClearFlags = kSkybox;
        else if (m_ClearFlags == 256)
            m_ClearFlags = kDepthOnly;
        else if (m_ClearFlags == 16384 || m_ClearFlags == 16640)
            m_ClearFlags = kSolidColor;
        else if (m_ClearFlags == 0)
            m_ClearFlags = kDontClear;
        else
            m_ClearFlags = kSkybox;
    }
}

// The last position is taken afresh and the velocity zeroed, so a camera moved while it was out of
// the manager does not show a burst of speed on its next render.
void Camera::AddToManager()
{
    if (RenderManager* manager = GetRenderManagerPtr())
        manager->AddCamera(*this);
    if (m_ImplicitAspect)
        ResetAspect();
    if (const Transform* transform = QueryComponent<Transform>())
        m_LastPosition = transform->GetPosition();
    m_Velocity = Vector3f(0, 0, 0);
}

void Camera::RemoveFromManager()
{
    // The culler is flushed before the manager lets go of the camera. GetCuller makes one if there
    // is none yet, so this works on a camera that has never culled.
    GetCuller().Flush();
    if (RenderManager* manager = GetRenderManagerPtr())
        manager->RemoveCamera(*this);
}

Culler& Camera::GetCuller()
{
    if (!m_Culler)
        m_Culler = std::make_unique<Culler>();
    return *m_Culler;
}

RenderTexture* Camera::GetTargetTexture() const { return m_TargetTexture; }

// Stored for later renders: DoRender uses this pair unless the caller of Render passes a shader of
// its own, which takes precedence.
void Camera::SetReplacementShader(Shader* shader, const std::string& tag)
{
    m_ReplacementShader = shader;
    m_ReplacementTag = tag;
}

Shader* Camera::GetReplacementShader() const { return m_ReplacementShader; }

// Cached matrices are copied together with their dirty flags, so a matrix that was stale in the
// source is stale here too. SetDepth comes last because it may register the camera again, and
// AddToManager then works out the aspect from the viewport and target copied before it.
void Camera::CopyFrom(const Camera& other)
{
    Transform* transform = QueryComponent<Transform>();
    const Transform* source = other.QueryComponent<Transform>();
    // Position and rotation are copied in world space but scale in local space, so under a
    // differently scaled parent the world scales can differ. The copy is skipped if either side
    // has no transform.
    if (transform != nullptr && source != nullptr)
    {
        transform->SetLocalScale(source->GetLocalScale());
        transform->SetPosition(source->GetPosition());
        transform->SetRotation(source->GetRotation());
    }
    GetGameObject().SetLayer(other.GetGameObject().GetLayer());
    m_ClearFlags = other.m_ClearFlags;
    m_BackGroundColor = other.m_BackGroundColor;
    m_NormalizedViewPortRect = other.m_NormalizedViewPortRect;
    m_CullingMask = other.m_CullingMask;
    m_Velocity = other.m_Velocity;
    m_LastPosition = other.m_LastPosition;
    m_OrthographicSize = other.m_OrthographicSize;
    m_FieldOfView = other.m_FieldOfView;
    m_NearClip = other.m_NearClip;
    m_FarClip = other.m_FarClip;
    m_Aspect = other.m_Aspect;
    m_WorldToCameraMatrix = other.m_WorldToCameraMatrix;
    m_ProjectionMatrix = other.m_ProjectionMatrix;
    m_WorldToClipMatrix = other.m_WorldToClipMatrix;
    // The two inverse matrices are not copied; marking them dirty makes their getters derive them
    // from the copied ones.
    m_DirtyCameraToWorldMatrix = m_DirtyClipToWorldMatrix = true;
    m_DirtyWorldToCameraMatrix = other.m_DirtyWorldToCameraMatrix;
    m_DirtyProjectionMatrix = other.m_DirtyProjectionMatrix;
    m_DirtyWorldToClipMatrix = other.m_DirtyWorldToClipMatrix;
    m_ImplicitWorldToCameraMatrix = other.m_ImplicitWorldToCameraMatrix;
    m_ImplicitAspect = other.m_ImplicitAspect;
    m_Orthographic = other.m_Orthographic;
    m_TargetTexture = other.m_TargetTexture;
    m_CurrentTargetTexture = other.m_CurrentTargetTexture;
    m_ReplacementShader = other.m_ReplacementShader;
    m_ReplacementTag = other.m_ReplacementTag;
    m_DepthTextureMode = other.m_DepthTextureMode;
    // The depth order among cameras follows the copied depth.
    SetDepth(other.m_Depth);
}

// Takes exactly 32 values, one per layer. In planar mode a zero stands for the far clip distance;
// in spherical mode the values are handed to the culler unchanged.
void Camera::SetLayerCullDistances(const float distances[32]) { std::copy_n(distances, 32, m_LayerCullDistances); }

void Camera::SetFieldOfView(float degrees) { SetProjectionInput(m_FieldOfView, degrees); }

void Camera::SetNear(float distance) { SetProjectionInput(m_NearClip, distance); }

void Camera::SetFar(float distance) { SetProjectionInput(m_FarClip, distance); }

void Camera::SetOrthographicSize(float size) { SetProjectionInput(m_OrthographicSize, size); }

void Camera::SetOrthographic(bool orthographic) { SetProjectionInput(m_Orthographic, orthographic); }

// An aspect set here stops following the viewport until ResetAspect is called. The cubemap code
// relies on that to keep its faces square.
void Camera::SetAspect(float aspect)
{
    SetProjectionInput(m_Aspect, aspect);
    m_ImplicitAspect = false;
}

// Goes back to following the viewport: a viewport of 800 by 400 pixels gives an aspect of 2. From
// then on RefreshImplicitAspect keeps the value up to date.
void Camera::ResetAspect()
{
    const Rectf r = GetPixelViewportRect();
    // An empty rectangle has no aspect: the last one stays, so the projection stays finite.
    if (r.width > 0.0F && r.height > 0.0F)
        m_Aspect = r.width / r.height;
    ProjectionChanged();
    m_ImplicitAspect = true;
}

void Camera::SetNormalizedViewportRect(const Rectf& rect)
{
    m_NormalizedViewPortRect = rect;
    if (m_ImplicitAspect)
        ResetAspect();
}

// Converts pixels to fractions of the target. On an 800 by 600 target, (400, 0, 400, 600) becomes
// (0.5, 0, 0.5, 1). A target without size would mean dividing by zero, so the rectangle becomes
// empty, and IsValidToRender then refuses the camera.
void Camera::SetScreenViewportRect(const Rectf& pixels)
{
    const Vector2f size = GetTargetSize();
    if (size.x > 0.0F && size.y > 0.0F)
        SetNormalizedViewportRect(
            Rectf(pixels.x / size.x, pixels.y / size.y, pixels.width / size.x, pixels.height / size.y));
    else
        SetNormalizedViewportRect(Rectf(0, 0, 0, 0));
}

void Camera::SetDepth(float depth)
{
    m_Depth = depth;
    // Taking the camera out and adding it again lets the manager place it by the new depth. An
    // inactive or disabled camera only stores the value.
    if (IsActive() && GetEnabled())
    {
        RemoveFromManager();
        AddToManager();
    }
}

void Camera::SetTargetTexture(RenderTexture* texture)
{
    // Setting the same texture again returns here and leaves the registration undisturbed.
    if (PPtr<RenderTexture>(texture) == m_TargetTexture)
        return;
    RenderManager* manager = GetRenderManagerPtr();
    // Read before the camera leaves the manager, since leaving may change which camera is current.
    // It is made current again below only when one texture replaces another, not when switching to
    // or from the screen.
    const bool wasCurrent = manager != nullptr && manager->GetCurrentCamera() == this;
    RenderTexture* old = m_TargetTexture;
    m_TargetTexture = texture;
    if (IsAddedToManager())
    {
        RemoveFromManager();
        AddToManager();
    }
    if (wasCurrent && old != nullptr && texture != nullptr)
        manager->SetCurrentCamera(this);
}

// Marking is harmless when the matrix was set by hand: GetWorldToCameraMatrix rebuilds only if the
// matrix is also implicit. The clip matrix is then merely multiplied again from the same parts.
void Camera::ResetWorldToCameraMatrixIfImplicit() { m_DirtyWorldToCameraMatrix = m_DirtyWorldToClipMatrix = true; }

// The given matrix wins over the transform until ResetWorldToCameraMatrix. Both matrices derived
// from it are marked dirty so they cannot lag behind.
void Camera::SetWorldToCameraMatrix(const Matrix4x4f& matrix)
{
    m_WorldToCameraMatrix = matrix;
    m_ImplicitWorldToCameraMatrix = false;
    m_DirtyCameraToWorldMatrix = m_DirtyWorldToClipMatrix = true;
}

void Camera::ResetWorldToCameraMatrix()
{
    m_ImplicitWorldToCameraMatrix = true;
    m_DirtyWorldToCameraMatrix = m_DirtyWorldToClipMatrix = true;
}

// The given matrix stays in force until ResetProjectionMatrix; changes to field of view, aspect or
// clip distances do not alter it meanwhile.
void Camera::SetProjectionMatrix(const Matrix4x4f& matrix)
{
    m_ProjectionMatrix = matrix;
    m_ImplicitProjectionMatrix = false;
    m_DirtyWorldToClipMatrix = true;
}

void Camera::ResetProjectionMatrix()
{
    m_ImplicitProjectionMatrix = true;
    ProjectionChanged();
}

const Matrix4x4f& Camera::GetWorldToCameraMatrix() const
{
    if (m_DirtyWorldToCameraMatrix && m_ImplicitWorldToCameraMatrix)
    {
        Matrix4x4f inverse = Matrix4x4f::identity;
        if (const Transform* transform = QueryComponent<Transform>())
            inverse.SetTRInverse(transform->GetPosition(), transform->GetRotation());
        // View space looks down its negative z axis while the transform looks along its positive
        // one, so z is negated after the inverse transform. A point 5 units in front of the camera
        // gets a view z of -5.
        Matrix4x4f flip;
        flip.SetScale(Vector3f(1, 1, -1));
        m_WorldToCameraMatrix = flip;
        m_WorldToCameraMatrix *= inverse;
        m_DirtyWorldToCameraMatrix = false;
        // The inverse was derived from the matrix just replaced, so GetCameraToWorldMatrix has to
        // compute it again.
        m_DirtyCameraToWorldMatrix = true;
    }
    return m_WorldToCameraMatrix;
}

// Catches a window or target texture that changed size without a call to this camera. The last
// aspect is kept for an empty viewport, and nothing happens when the aspect was set explicitly.
void Camera::RefreshImplicitAspect() const
{
    if (!m_ImplicitAspect)
        return;
    const Rectf r = GetPixelViewportRect();
    if (r.width > 0.0F && r.height > 0.0F && r.width / r.height != m_Aspect)
    {
        m_Aspect = r.width / r.height;
        ProjectionChanged();
    }
}

const Matrix4x4f& Camera::GetProjectionMatrix() const
{
    RefreshImplicitAspect();
    if (m_DirtyProjectionMatrix && m_ImplicitProjectionMatrix)
    {
        // The orthographic size is half the height of the view. Size 5 with aspect 2 spans -10 to
        // 10 across and -5 to 5 upwards.
        if (m_Orthographic)
            m_ProjectionMatrix.SetOrtho(-m_OrthographicSize * m_Aspect, m_OrthographicSize * m_Aspect,
                                        -m_OrthographicSize, m_OrthographicSize, m_NearClip, m_FarClip);
        else
            m_ProjectionMatrix.SetPerspective(m_FieldOfView, m_Aspect, m_NearClip, m_FarClip);
        m_DirtyProjectionMatrix = false;
    }
    return m_ProjectionMatrix;
}

const Matrix4x4f& Camera::GetWorldToClipMatrix() const
{
    // Must come before the dirty test: GetProjectionMatrix, which refreshes too, is only reached
    // when the flag is already set, so a resized window would otherwise go unnoticed.
    RefreshImplicitAspect();
    if (m_DirtyWorldToClipMatrix)
    {
        // The view matrix stands on the right, so a point is first taken into view space and then
        // projected.
        m_WorldToClipMatrix = GetProjectionMatrix();
        m_WorldToClipMatrix *= GetWorldToCameraMatrix();
        m_DirtyWorldToClipMatrix = false;
        m_DirtyClipToWorldMatrix = true;
    }
    return m_WorldToClipMatrix;
}

namespace
{
    // The flag is passed by reference and read only in the body, after the caller's getter has run
    // as an argument. A rebuild inside that getter, which sets the flag, is therefore seen in the
    // same call.
    const Matrix4x4f& RefreshedInverse(const Matrix4x4f& matrix, Matrix4x4f& inverse, bool& dirty)
    {
        if (dirty)
        {
            matrix.Invert_Full(&inverse);
            dirty = false;
        }
        return inverse;
    }
}

const Matrix4x4f& Camera::GetCameraToWorldMatrix() const
{
    return RefreshedInverse(GetWorldToCameraMatrix(), m_CameraToWorldMatrix, m_DirtyCameraToWorldMatrix);
}

const Matrix4x4f& Camera::GetClipToWorldMatrix() const
{
    return RefreshedInverse(GetWorldToClipMatrix(), m_ClipToWorldMatrix, m_DirtyClipToWorldMatrix);
}

// With a projection set by hand the distance is read from the matrix itself, because m_NearClip
// need not match it. SetCameraShaderProps depends on this for its depth parameters.
float Camera::GetProjectionNear() const
{
    return m_ImplicitProjectionMatrix ? m_NearClip : ProjectionPlaneDistance(m_ProjectionMatrix, 1.0F, m_NearClip);
}

float Camera::GetProjectionFar() const
{
    return m_ImplicitProjectionMatrix ? m_FarClip : ProjectionPlaneDistance(m_ProjectionMatrix, -1.0F, m_FarClip);
}

// A target texture comes first, then the manager's window. With neither the size is zero, which
// the callers must handle before dividing.
Vector2f Camera::GetTargetSize() const
{
    if (RenderTexture* target = m_TargetTexture)
        return Vector2f(float(target->GetWidth()), float(target->GetHeight()));
    if (RenderManager* manager = GetRenderManagerPtr())
    {
        const Rectf window = manager->GetWindowRect();
        return Vector2f(window.width, window.height);
    }
    return Vector2f(0, 0);
}

Rectf Camera::GetPixelViewportRect() const
{
    const Vector2f size = GetTargetSize();
    const Rectf& n = m_NormalizedViewPortRect;
    Rectf r(n.x * size.x, n.y * size.y, n.width * size.x, n.height * size.y);
    // The edges are clamped, not the size: on a target 100 wide, x -0.1 and width 0.5 cover -10 to
    // 40, so the result starts at 0 and is 40 wide. r.x and r.y are overwritten last because the
    // right and top edges are computed from their old values. A rectangle wholly outside gets zero
    // size, not a negative one.
    const float x = std::clamp(r.x, 0.0F, size.x);
    const float y = std::clamp(r.y, 0.0F, size.y);
    r.width = std::max(std::min(r.x + r.width, size.x) - x, 0.0F);
    r.height = std::max(std::min(r.y + r.height, size.y) - y, 0.0F);
    r.x = x;
    r.y = y;
    return r;
}

Rectf Camera::GetRenderRectangle() const
{
    RenderTexture* target = m_TargetTexture;
    // While drawing into an intermediate texture, such as one from the image filters, the whole of
    // it is used; the camera's own viewport applies only on its final target.
    if (m_CurrentTargetTexture != nullptr && m_CurrentTargetTexture != target)
        return Rectf(0, 0, float(m_CurrentTargetTexture->GetWidth()), float(m_CurrentTargetTexture->GetHeight()));
    return GetPixelViewportRect();
}

// A point is returned even when the projection fails, so a caller that must tell the cases apart
// has to pass ok.
Vector3f Camera::WorldToScreenPoint(const Vector3f& world, bool* ok) const
{
    Vector3f out;
    const bool projected = CameraProject(world, GetCameraToWorldMatrix(), GetWorldToClipMatrix(),
                                         RectfToRectInt(GetPixelViewportRect()), out);
    if (ok != nullptr)
        *ok = projected;
    return out;
}

Vector3f Camera::WorldToViewportPoint(const Vector3f& world) const
{
    return ScreenToViewportPoint(WorldToScreenPoint(world));
}

// For a viewport at (100, 0) that is 200 by 100 pixels, (0.5, 0.5) becomes (200, 50). The z value
// passes through unchanged, so a depth survives the conversion in both directions.
Vector3f Camera::ViewportToScreenPoint(const Vector3f& viewport) const
{
    const Rectf r = GetPixelViewportRect();
    return Vector3f(viewport.x * r.width + r.x, viewport.y * r.height + r.y, viewport.z);
}

Vector3f Camera::ScreenToViewportPoint(const Vector3f& screen) const
{
    const Rectf r = GetPixelViewportRect();
    // An empty viewport has no fractions; returning zero avoids a division by zero.
    if (r.width <= 0.0F || r.height <= 0.0F)
        return Vector3f(0, 0, 0);
    return Vector3f((screen.x - r.x) / r.width, (screen.y - r.y) / r.height, screen.z);
}

Vector3f Camera::ScreenToWorldPoint(const Vector3f& screen, bool* ok) const
{
    Vector3f out;
    const bool unprojected = CameraUnProject(screen, GetCameraToWorldMatrix(), GetClipToWorldMatrix(),
                                             RectfToRectInt(GetPixelViewportRect()), out);
    if (ok != nullptr)
        *ok = unprojected;
    return out;
}

Vector3f Camera::ViewportToWorldPoint(const Vector3f& viewport) const
{
    return ScreenToWorldPoint(ViewportToScreenPoint(viewport));
}

// Unprojects the pixel at the near clip distance and one unit further and joins the two points,
// which serves perspective and orthographic cameras alike. The ray therefore starts on the near
// plane, not at the camera. If either point fails, it starts at the transform's position and
// points along world z.
Ray Camera::ScreenPointToRay(const Vector2f& screen) const
{
    bool nearOk = false, farOk = false;
    const Vector3f a = ScreenToWorldPoint(Vector3f(screen.x, screen.y, m_NearClip), &nearOk);
    const Vector3f b = ScreenToWorldPoint(Vector3f(screen.x, screen.y, m_NearClip + 1.0F), &farOk);
    if (nearOk && farOk)
        return Ray(a, Normalize(b - a));
    const Transform* transform = QueryComponent<Transform>();
    return Ray(transform != nullptr ? transform->GetPosition() : Vector3f(0, 0, 0), Vector3f(0, 0, 1));
}

Ray Camera::ViewportPointToRay(const Vector2f& viewport) const
{
    const Vector3f screen = ViewportToScreenPoint(Vector3f(viewport.x, viewport.y, 0));
    return ScreenPointToRay(Vector2f(screen.x, screen.y));
}

// Measures the distance between the bottom corners of the viewport, both unprojected at the far
// clip distance.
float Camera::GetFarPlaneWorldWidth() const
{
    const Rectf r = GetPixelViewportRect();
    const Vector3f a = ScreenToWorldPoint(Vector3f(r.x, r.y, m_FarClip));
    const Vector3f b = ScreenToWorldPoint(Vector3f(r.x + r.width, r.y, m_FarClip));
    return Magnitude(a - b);
}

// Cull and render both ask this first. The tests are written as negated comparisons so that NaN,
// which fails every comparison, counts as invalid. A viewport partly off the target is accepted as
// long as some of it overlaps.
bool Camera::IsValidToRender() const
{
    const Rectf& r = m_NormalizedViewPortRect;
    if (!(r.width > 1.0e-5F && r.height > 1.0e-5F && r.x < 1.0F && r.x + r.width > 0.0F && r.y < 1.0F &&
          r.y + r.height > 0.0F))
        return false;
    if (!(m_NearClip < m_FarClip))
        return false;
    // Only a perspective projection needs a near plane in front of the camera. The size is tested
    // by magnitude, so a negative one is allowed.
    if (m_Orthographic)
        return std::fabs(m_OrthographicSize) >= 1.0e-6F;
    return m_NearClip > 0.0F && std::fabs(m_FieldOfView) >= 1.0e-6F;
}

// A value of -1 takes the player settings' path. Paths 1 and 2 both come out as 1 where the
// hardware supports forward rendering, and as 0 otherwise. Code that must tell path 2 apart reads
// m_RenderingPath instead.
int Camera::CalculateRenderingPath() const
{
    int path = m_RenderingPath;
    if (path == -1)
        if (PlayerSettings* settings = GetPlayerSettingsPtr())
            path = settings->m_RenderingPath;
    if (path == 1 || path == 2)
        return gGraphicsCaps.shaderCaps >= 20 && gGraphicsCaps.hasForwardRendering ? 1 : 0;
    return path;
}

void Camera::CalculateCullingParameters(CullingParameters& p, bool useOcclusion) const
{
    p.worldToClip = GetWorldToClipMatrix();
    const Transform* transform = QueryComponent<Transform>();
    const Vector3f position = transform != nullptr ? transform->GetPosition() : Vector3f(0, 0, 0);
    p.position = position;
    ExtractProjectionPlanes(p.worldToClip, p.planes);
    float layerBase = 0.0F;
    // With a view taken from the transform, the near and far planes are built from its direction
    // and the clip distances, replacing those extracted from the matrix. A view set by hand keeps
    // the extracted ones, since the transform may point elsewhere.
    if (m_ImplicitWorldToCameraMatrix)
    {
        const Vector3f forward = -GetCameraToWorldMatrix().GetAxisZ();
        p.planes[4] = Plane(forward, -Dot(forward, position) - m_NearClip);
        layerBase = Dot(forward, position);
        p.planes[5] = Plane(-forward, layerBase + m_FarClip);
    }
    else
        layerBase = p.planes[5].distance - m_FarClip;
    p.lodPosition = position;
    p.fieldOfView = m_FieldOfView;
    p.orthoSize = m_OrthographicSize;
    p.viewportHeight = int(GetPixelViewportRect().height);
    p.planeCount = 6;
    p.cullingMask = m_CullingMask;
    p.orthographic = m_Orthographic;
    p.useOcclusionCulling = useOcclusion;
    if (m_LayerCullSpherical)
    {
        std::copy_n(m_LayerCullDistances, 32, p.layerCullDistances);
        p.layerCullMode = kLayerCullSpherical;
    }
    else
    {
        // Planar distances are stored as plane offsets, like planes[5]. With the camera 10 units
        // along its forward axis and a far clip of 1000, a layer distance of 50 gives 60, and a
        // zero gives 1010, the same as the far plane.
        for (int i = 0; i < 32; ++i)
            p.layerCullDistances[i] =
                (m_LayerCullDistances[i] != 0.0F ? m_LayerCullDistances[i] : m_FarClip) + layerBase;
        p.layerCullMode = kLayerCullPlanar;
    }
}

void Camera::Cull() { DoCull(false); }

// Culls even a disabled or inactive camera, which standalone and cubemap renders need.
void Camera::CullForced() { DoCull(true); }

// Scripts and terrain run before the scene is culled, and each step is followed by a lookup of the
// camera by its ID. An invalid camera ends with an empty list, so a later draw cannot use nodes
// from an earlier cull.
void Camera::DoCull(bool force)
{
    // The culler empties the list itself, and leaves it alone when it refuses a cull from inside its
    // own.
    if (!IsValidToRender())
    {
        m_VisibleNodes.clear();
        return;
    }
    // Each return after this point has to switch the flag off again.
    SetRendering(true);
    const int id = GetInstanceID();
    MessageData none;
    SendMessageAny(kPreCull, none);
    // "OnPreCull" may have destroyed this camera.
    Camera* self = PPtr<Camera>(id);
    if (self == nullptr)
    {
        SetRendering(false);
        return;
    }
    CullingParameters parameters;
    // Computed only after the "OnPreCull" message, so a script that moves the camera there affects
    // this very cull.
    CalculateCullingParameters(parameters, m_UseOcclusionCulling);
    if (m_CullingMask != 0 && s_TerrainCull != nullptr)
    {
        s_TerrainCull(m_CullingMask);
        // The scripts it ran may have destroyed this camera.
        if (PPtr<Camera>(id).Dereference() == nullptr)
        {
            SetRendering(false);
            return;
        }
    }
    if ((IsActive() && GetEnabled()) || force)
    {
        GetCuller().Cull(parameters, m_VisibleNodes, &m_IntermediateRenderers);
        // The scene's occlusion now stands at this camera's view point; the camera itself may be gone.
        if (s_AnimationBoundsCulling != nullptr)
            s_AnimationBoundsCulling->cullForCamera(parameters);
    }
    else
        m_VisibleNodes.clear();
    SetRendering(false);
}

// Draws what the last cull found; it does not cull itself. The ID is taken before the steps run,
// because afterwards the object may no longer exist.
void Camera::Render(int renderFlags, Shader* replacement, const std::string& tag)
{
    if (!IsValidToRender())
        return;
    SetRendering(true);
    const int id = GetInstanceID();
    RenderSteps(renderFlags, replacement, tag);
    // The visible list points at them: it is refilled by the next cull before any draw.
    if (PPtr<Camera>(id).Dereference() != nullptr)
    {
        DeleteIntermediateRenderers(m_IntermediateRenderers);
        ReleaseDepthTextures();
    }
    // The grab textures are the process's, not the camera's: they go back even when it is gone.
    ReleaseGrabTextures();
    SetRendering(false);
}

// The order matters: the depth textures come before SetupRender because drawing them changes the
// device state, and filters and GUI come after the scene because they work on its image.
void Camera::RenderSteps(int renderFlags, Shader* replacement, const std::string& tag)
{
    const int id = GetInstanceID();
    if (const Transform* transform = QueryComponent<Transform>())
    {
        const Vector3f p = transform->GetPosition();
        const float inverseDelta = GetTimeManager().GetInvDeltaTime();
        // Distance since the last render times the inverse frame time: 2 units in half a second
        // give 2 * 2 = 4 units per second.
        m_Velocity = (p - m_LastPosition) * inverseDelta;
        m_LastPosition = p;
    }
    GetRenderManager().SetCurrentCamera(this);
    UpdateDepthTextures();
    if (PPtr<Camera>(id).Dereference() == nullptr)
        return;
    // A script's render with a shader of its own is a bare draw: no messages, filters or GUI.
    const bool explicitShader = replacement != nullptr;
    SetupRender(renderFlags | (explicitShader ? 0 : kRenderFlagPrepareImageFilters));
    DoRender(replacement, tag);
    // Each step may destroy the camera: it is resolved again after every one.
    if (PPtr<Camera>(id).Dereference() == nullptr)
        return;
    const bool standalone = (renderFlags & kRenderFlagStandalone) != 0;
    // A script may have disabled the camera while it was drawing; unless the render is standalone,
    // the remaining steps are then dropped. The current target goes back to the camera's own on
    // this early way out too.
    if (explicitShader || (!standalone && !GetEnabled()))
    {
        m_CurrentTargetTexture = m_TargetTexture;
        return;
    }
    // Flares and the render-object callbacks are left out when a replacement shader is set on the
    // camera, but filters and GUI still follow.
    if (GetReplacementShader() == nullptr)
    {
        if (const FlareLayer* flares = QueryComponent<FlareLayer>(); flares != nullptr && flares->GetEnabled())
            GetFlareManager().RenderFlares();
        GetRenderManager().InvokeOnRenderObjectCallbacks();
        if (PPtr<Camera>(id).Dereference() == nullptr)
            return;
    }
    DoImageFiltersHandOff(*m_RenderLoop, m_TargetTexture, false);
    if (PPtr<Camera>(id).Dereference() == nullptr)
        return;
    // From here GetRenderRectangle gives the camera's viewport again, so the GUI is laid out for
    // the final target and not for a filter's texture.
    m_CurrentTargetTexture = m_TargetTexture;
    if (GUILayer* layer = QueryComponent<GUILayer>(); layer != nullptr && layer->GetEnabled())
        layer->RenderGUILayer();
}

void Camera::DoRender(Shader* replacement, const std::string& tag)
{
    const int id = GetInstanceID();
    const bool scriptShader = replacement != nullptr;
    MessageData none;
    if (!scriptShader)
        SendMessageAny(kPreRender, none);
    // Validity is tested again because the message just sent lets scripts change the viewport or
    // the clip distances.
    if (PPtr<Camera>(id).Dereference() == nullptr || !IsValidToRender())
        return;
    GfxDevice& device = GetGfxDevice();
    Material* skybox = GetSkyboxMaterial();
    ClearCamera(int(m_ClearFlags), GetRenderRectangle(), ColorToActiveSpace(m_BackGroundColor), skybox != nullptr, 1.0F,
                0);
    ShaderReplacement replacing;
    // The shader and its tag must come from the same source, so both are chosen by the same test.
    // An empty tag leaves replacing.tag at its default.
    replacing.shader = scriptShader ? replacement : GetReplacementShader();
    const std::string& replacingTag = scriptShader ? tag : m_ReplacementTag;
    if (replacing.shader != nullptr && !replacingTag.empty())
        replacing.tag = ZudiziDer::GetShaderTagID(replacingTag);
    DoRenderLoop(*m_RenderLoop, CalculateRenderingPath(), m_VisibleNodes, replacing, !scriptShader);
    // An after-opaque filter may have destroyed the camera.
    if (PPtr<Camera>(id).Dereference() == nullptr)
        return;
    device.SetNormalizationBackface(0, false);
    if (!scriptShader)
        SendMessageAny(kPostRender, none);
}

void Camera::UpdateDepthTextures()
{
    const int softParticles = GetShaderKeywordIndex("SOFTPARTICLES_ON");
    // Keywords are global, so what an earlier camera enabled is cleared before any early return;
    // it is enabled again only if this camera asks for a depth texture and the quality level has
    // soft particles.
    g_ShaderKeywords.Disable(softParticles);
    const int mode = m_DepthTextureMode;
    if (mode == 0 || !gGraphicsCaps.hasRenderToTexture || gGraphicsCaps.shaderCaps < 20 ||
        !gGraphicsCaps.supportsRenderTextureFormat[kRTFormatDepth])
        return;
    const QualitySettings* quality = GetQualitySettingsPtr();
    if ((mode & kDepthTextureModeDepth) && quality != nullptr && quality->GetCurrent().softParticles)
        g_ShaderKeywords.Enable(softParticles);
    if (!IsValidToRender())
        return;
    const int id = GetInstanceID();
    if (mode & kDepthTextureModeDepth)
        RenderDepthTexture(m_DepthTexture, kRTFormatDepth, "Camera-DepthTexture.shader", ColorRGBAf(1, 1, 1, 1),
                           "_CameraDepthTexture");
    // A script called from the depth pass may have destroyed the camera.
    if (PPtr<Camera>(id).Dereference() == nullptr)
        return;
    if (mode & kDepthTextureModeDepthNormals)
        RenderDepthTexture(m_DepthNormalsTexture, kRTFormatARGB32, "Camera-DepthNormalTexture.shader",
                           ColorRGBAf(0.5F, 0.5F, 1, 1), "_CameraDepthNormalsTexture");
    RenderTexture::SetActive(nullptr);
}

// The slot is a member of the camera and holds the texture until ReleaseDepthTextures returns it
// to the pool. A texture left there from before is given back first, so that overwriting the slot
// does not lose it.
void Camera::RenderDepthTexture(PPtr<RenderTexture>& slot, int colorFormat, const char* shaderFile,
                                const ColorRGBAf& clearColor, const char* property)
{
    Shader* shader = GetBuiltinResource<Shader>(shaderFile);
    if (shader == nullptr || !shader->IsSupported())
        return;
    RenderBufferManager& pool = GetRenderBufferManager();
    if (RenderTexture* old = slot)
        pool.ReleaseTempBuffer(old);
    const Rectf size = GetPixelViewportRect();
    // A viewport less than a pixel wide or high truncates to 0, so both sides are raised to at
    // least 1.
    RenderTexture* texture = pool.GetTempBuffer(std::max(int(size.width), 1), std::max(int(size.height), 1), 1,
                                                colorFormat, false, false, RenderBufferManager::kRWLinear);
    slot = texture;
    if (texture == nullptr)
        return;
    RenderTexture::SetActive(texture);
    GfxDevice& device = GetGfxDevice();
    const float clear[4] = { clearColor.r, clearColor.g, clearColor.b, clearColor.a };
    device.Clear(kGfxClearAll, clear, 1.0F, 0);
    // Without kRenderFlagSetRenderTarget this sets matrices and shader values but leaves the
    // active texture alone, so the draw lands in the one activated above.
    SetupRender(0);
    ShaderReplacement replacing;
    replacing.shader = shader;
    replacing.tag = ZudiziDer::GetShaderTagID("RenderType");
    DoRenderLoop(*m_RenderLoop, CalculateRenderingPath(), m_VisibleNodes, replacing);
    device.SetNormalizationBackface(0, false);
    if (RenderTexture* drawn = slot)
        SetGlobalTextureProperty(property, *drawn);
}

// The slot is cleared even if its texture has already been destroyed, so nothing is returned to
// the pool twice.
void Camera::ReleaseDepthTextures()
{
    for (PPtr<RenderTexture>* slot : { &m_DepthTexture, &m_DepthNormalsTexture })
    {
        if (RenderTexture* texture = *slot)
            GetRenderBufferManager().ReleaseTempBuffer(texture);
        *slot = nullptr;
    }
}

// Created on first use and given the camera's ID, not a pointer to it.
const std::shared_ptr<ImageFilters>& Camera::GetImageFilters()
{
    if (!m_ImageFilters)
        m_ImageFilters = std::make_shared<ImageFilters>(GetInstanceID());
    return m_ImageFilters;
}

void Camera::AddImageFilter(const ImageFilter& filter) { GetImageFilters()->AddImageFilter(filter); }

void Camera::RemoveImageFilter(const ImageFilter& filter)
{
    // Does not go through GetImageFilters, as there is no point in creating a chain just to remove
    // something from it.
    if (m_ImageFilters)
        m_ImageFilters->RemoveImageFilter(filter);
}

namespace
{
    bool IsMultisampling()
    {
        const QualitySettings* quality = GetQualitySettingsPtr();
        // Settings of 0 and 1 samples both count as off.
        return gGraphicsCaps.hasMultiSample && quality != nullptr && quality->GetCurrent().antiAliasing > 1;
    }
}

// Path 2 is checked before multisampling and so needs a texture regardless of it. On the other
// paths multisampling rules the texture out, even when filters after the opaque pass exist.
bool Camera::CalculateNeedsToRenderIntoRT() const
{
    if (m_RenderingPath == 2)
        return true;
    if (IsMultisampling())
        return false;
    return m_ImageFilters && m_ImageFilters->HasAfterOpaqueFilters();
}

// A target texture or a forced one always rules out the back buffer. Otherwise multisampled
// cameras draw to it directly, as do those that clear only depth or nothing, because they build on
// the image already there.
bool Camera::IsRenderingDirectToBackBuffer(bool forceIntoRenderTexture) const
{
    if (forceIntoRenderTexture || m_TargetTexture.Dereference() != nullptr)
        return false;
    if (IsMultisampling())
        return true;
    return m_ClearFlags != kSkybox && m_ClearFlags != kSolidColor;
}

void Camera::StandaloneRender(int renderFlags, Shader* replacement, const std::string& tag)
{
    Renderer::UpdateAllRenderers();
    GfxDevice& device = GetGfxDevice();
    RenderManager& manager = GetRenderManager();
    const bool restore = (renderFlags & kRenderFlagDontRestoreRenderState) == 0;
    const DeviceMatrices matrices = SaveDeviceMatrices(device);
    int viewport[4];
    device.GetViewport(viewport);
    Camera* previous = manager.GetCurrentCamera();
    // The previous camera is kept as an ID because scripts in this render may destroy it; the
    // lookup further down then yields null and its setup is skipped.
    const int previousID = previous != nullptr ? previous->GetInstanceID() : 0;
    // A script may read back the texture it made active right after the render.
    const PPtr<RenderTexture> previousTarget = RenderTexture::GetActive();
    manager.SetCurrentCamera(this);
    // The target may have changed size since the last frame, and the cull that follows needs the
    // right projection.
    if (m_ImplicitAspect)
        ResetAspect();
    CullForced();
    Render(renderFlags | kRenderFlagStandalone, replacement, tag);
    if (!restore)
        return;
    Camera* saved = PPtr<Camera>(previousID);
    manager.SetCurrentCamera(saved);
    if (saved != nullptr)
        saved->SetupRender(0);
    RenderTexture::SetActive(previousTarget);
    device.SetViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    // Restored last: setting up the previous camera writes its own projection and view to the
    // device.
    RestoreDeviceMatrices(device, matrices);
}

namespace
{
    const char kCameraSource[] = "Runtime/Camera/Camera";

    // The rows of the rotation from world space into each cube face's view.
    const float kCubeFaceRows[6][3][3] = {
        { { 0, 0, -1 }, { 0, -1, 0 }, { -1, 0, 0 } }, { { 0, 0, 1 }, { 0, -1, 0 }, { 1, 0, 0 } },
        { { 1, 0, 0 }, { 0, 0, 1 }, { 0, -1, 0 } },   { { 1, 0, 0 }, { 0, 0, -1 }, { 0, 1, 0 } },
        { { 1, 0, 0 }, { 0, -1, 0 }, { 0, 0, -1 } },  { { -1, 0, 0 }, { 0, -1, 0 }, { 0, 0, 1 } },
    };

    // Moves the world by -position, then rotates it. On face 0 a point one unit along +x becomes
    // (0, 0, -1), straight ahead in view space. All six rotations have determinant 1, while the
    // usual view matrix, with its z flip, has -1; this is why the winding appears reversed.
    Matrix4x4f CubeFaceView(int face, const Vector3f& position)
    {
        Matrix4x4f rotation = Matrix4x4f::identity;
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 3; ++column)
                rotation.Get(row, column) = kCubeFaceRows[face][row][column];
        Matrix4x4f translation;
        translation.SetTranslate(-position);
        rotation *= translation;
        return rotation;
    }
}

// Draws each face whose bit is set in faceMask: a mask of 5 draws faces 0 and 2. The camera's own
// settings are borrowed for this and put back only if it survives. beforeFace may be empty,
// afterFace must not be. Returns false if the camera was destroyed on the way.
bool Camera::RenderCubeFaces(RenderTexture& target, int faceMask, const std::function<void(int)>& beforeFace,
                             const std::function<void(int)>& afterFace)
{
    // Renderers made since the last frame join the scene first, as for any render of a script's.
    Renderer::UpdateAllRenderers();
    GfxDevice& device = GetGfxDevice();
    RenderManager& manager = GetRenderManager();
    const DeviceMatrices matrices = SaveDeviceMatrices(device);
    int viewport[4];
    device.GetViewport(viewport);
    Camera* previous = manager.GetCurrentCamera();
    const int previousID = previous != nullptr ? previous->GetInstanceID() : 0;
    const PPtr<RenderTexture> previousTarget = RenderTexture::GetActive();
    const int id = GetInstanceID();
    manager.SetCurrentCamera(this);

    const PPtr<RenderTexture> ownTarget = m_TargetTexture;
    const int path = m_RenderingPath;
    const float fieldOfView = m_FieldOfView, aspect = m_Aspect;
    const bool implicitAspect = m_ImplicitAspect;
    // Assigned directly, because SetTargetTexture would take the camera out of the manager and add
    // it again.
    m_TargetTexture = &target;
    m_FieldOfView = 90.0F;
    // 90 degrees with a square aspect makes six views meet edge to edge. SetAspect also turns the
    // implicit aspect off, so the viewport cannot change it between faces.
    SetAspect(1.0F);
    // Path 2 would make CalculateNeedsToRenderIntoRT ask for an intermediate texture;
    // CalculateRenderingPath treats path 1 the same otherwise.
    if (m_RenderingPath == 2)
        m_RenderingPath = 1;
    const Transform* transform = QueryComponent<Transform>();
    const Vector3f position = transform != nullptr ? transform->GetPosition() : Vector3f(0, 0, 0);

    bool alive = true;
    for (int face = 0; face < 6 && alive; ++face)
    {
        if ((faceMask & (1 << face)) == 0)
            continue;
        if (beforeFace)
            beforeFace(face);
        SetWorldToCameraMatrix(CubeFaceView(face, position));
        CullForced();
        // Scripts run inside the render and may destroy the camera.
        alive = PPtr<Camera>(id).Dereference() != nullptr;
        if (alive)
            Render(kRenderFlagStandalone, nullptr, std::string());
        alive = alive && PPtr<Camera>(id).Dereference() != nullptr;
        if (alive)
            afterFace(face);
    }
    if (alive)
    {
        ResetWorldToCameraMatrix();
        m_FieldOfView = fieldOfView;
        // Written straight to the members: SetAspect would clear m_ImplicitAspect, which has to
        // return to its saved value as well.
        m_Aspect = aspect;
        m_ImplicitAspect = implicitAspect;
        ProjectionChanged();
        m_RenderingPath = path;
        m_TargetTexture = ownTarget;
    }
    Camera* saved = PPtr<Camera>(previousID);
    manager.SetCurrentCamera(saved);
    if (saved != nullptr)
        saved->SetupRender(0);
    RenderTexture::SetActive(previousTarget);
    device.SetViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    RestoreDeviceMatrices(device, matrices);
    device.SetUserBackfaceMode(false);
    return alive;
}

// Draws straight into the faces, activating each one before its cull and render. RenderCubeFaces
// switches the flipped winding off again at the end.
bool Camera::RenderToCubemap(RenderTexture* target, int faceMask)
{
    if (target == nullptr || !target->IsCubemap())
    {
        ErrorStringAt("Render texture must be a cubemap", kCameraSource, __LINE__, GetInstanceID());
        return false;
    }
    if (!gGraphicsCaps.hasCubeMaps || !gGraphicsCaps.hasRenderToTexture || !gGraphicsCaps.hasRenderToCubemap)
        return false;
    GfxDevice& device = GetGfxDevice();
    return RenderCubeFaces(
        *target, faceMask,
        [this, target, &device](int face) {
            m_TargetCubeFace = face;
            RenderTexture::SetActive(target, 0, face);
            // The faces' views are mirrored: the winding flips while they are drawn.
            device.SetUserBackfaceMode(true);
        },
        [](int) {});
}

// Draws every face into one temporary 2D texture and reads it back, so unlike the overload above
// it does not need hardware that renders into cubemaps. Only faces in the mask are read.
bool Camera::RenderToCubemap(Cubemap* target, int faceMask)
{
    if (target == nullptr)
    {
        ErrorStringAt("Cubemap is null", kCameraSource, __LINE__, GetInstanceID());
        return false;
    }
    const int format = target->GetTextureFormat();
    if (format != kTexFormatARGB32 && format != kTexFormatRGB24)
    {
        ErrorStringAt("Unsupported cubemap format - needs to be ARGB32 or RGB24", kCameraSource, __LINE__,
                      GetInstanceID());
        return false;
    }
    if (!gGraphicsCaps.hasCubeMaps || !gGraphicsCaps.hasRenderToTexture)
        return false;
    const int size = target->GetDataWidth();
    RenderBufferManager& pool = GetRenderBufferManager();
    RenderTexture* temporary =
        pool.GetTempBuffer(size, size, 1, kRTFormatARGB32, false, false, RenderBufferManager::kRWLinear);
    if (temporary == nullptr)
    {
        ErrorStringAt("Error while rendering to cubemap - failed to get temporary render texture", kCameraSource,
                      __LINE__, GetInstanceID());
        return false;
    }
    // The faces' render puts back what was active when it began: the texture active before this
    // call, not the temporary one, which goes back to the pool.
    const PPtr<RenderTexture> previousTarget = RenderTexture::GetActive();
    RenderTexture::SetActive(temporary);
    GetGfxDevice().SetUserBackfaceMode(true);
    // IDs instead of pointers, since scripts run during the faces may destroy either texture. Both
    // are looked up again before use.
    const int cubemapID = target->GetInstanceID(), temporaryID = temporary->GetInstanceID();
    const bool rendered = RenderCubeFaces(*temporary, faceMask, nullptr, [cubemapID, size](int face) {
        if (Cubemap* cubemap = PPtr<Cubemap>(cubemapID))
            cubemap->ReadPixels(face, 0, 0, size, size, 0, 0, false, false);
    });
    RenderTexture::SetActive(previousTarget);
    if (RenderTexture* stillThere = PPtr<RenderTexture>(temporaryID))
        pool.ReleaseTempBuffer(stillThere);
    Cubemap* cubemap = PPtr<Cubemap>(cubemapID);
    // On failure the upload is skipped, so faces already read back are not sent to the device.
    if (!rendered || cubemap == nullptr)
        return false;
    cubemap->SetStoredColorSpace(1);
    cubemap->UploadTexture(false);
    return true;
}

// Makes the camera current and points the device at its target, without culling or drawing.
// Passing null clears the current camera and activates no texture.
void Camera::SetupCurrent(Camera* camera)
{
    RenderManager& manager = GetRenderManager();
    manager.SetCurrentCamera(camera);
    if (camera != nullptr)
        camera->SetupRender(kRenderFlagStandalone | kRenderFlagSetRenderTarget);
    else
        RenderTexture::SetActive(nullptr);
}

void Camera::SetupRender(int renderFlags)
{
    GfxDevice& device = GetGfxDevice();
    const bool forceIntoRT = CalculateNeedsToRenderIntoRT();
    // Has to come before the target is chosen, because the filters' first target is asked for just
    // below.
    if (renderFlags & kRenderFlagPrepareImageFilters)
        GetImageFilters()->Prepare(forceIntoRT, GetUsingHDR());
    RenderTexture* target = nullptr;
    if (!IsRenderingDirectToBackBuffer(forceIntoRT))
    {
        target = m_ImageFilters ? m_ImageFilters->GetFirstTargetTexture() : nullptr;
        if (target == nullptr)
            target = m_TargetTexture;
    }
    // Set before GetRenderRectangle is called, which compares it with the camera's own texture to
    // decide between the full size and the viewport.
    m_CurrentTargetTexture = target;
    RenderManager& manager = GetRenderManager();
    manager.SetCurrentViewport(RectfToRectInt(GetScreenViewportRect()));
    if (renderFlags & kRenderFlagSetRenderTarget)
    {
        RectInt viewport;
        if (target != nullptr)
        {
            // The cube face applies only to the camera's own texture; a filter's texture is
            // activated with -1 instead.
            RenderTexture::SetActive(target, 0, target == m_TargetTexture.Dereference() ? m_TargetCubeFace : -1);
            viewport = RectfToRectInt(GetRenderRectangle());
        }
        else
        {
            RenderTexture::SetActive(nullptr);
            viewport = manager.GetCurrentViewport();
        }
        viewport = FlipScreenRectIfNeeded(viewport);
        device.SetViewport(viewport.x, viewport.y, viewport.width, viewport.height);
    }
    device.SetProjectionMatrix(GetProjectionMatrix().GetPtr());
    device.SetViewMatrix(GetWorldToCameraMatrix().GetPtr());
    SetCameraShaderProps();
    const QualitySettings* quality = GetQualitySettingsPtr();
    const bool multisampled = quality != nullptr && quality->GetCurrent().antiAliasing != 0;
    const int hdrFormat = device.GetDefaultHDRRTFormat();
    // The format is checked against the array's range before it is used as an index. Multisampling
    // turns HDR off except on path 2.
    m_HDRAllowed = hdrFormat >= 0 && hdrFormat < kRenderTextureFormatCount &&
                   gGraphicsCaps.supportsRenderTextureFormat[hdrFormat] && !(multisampled && m_RenderingPath != 2);
}

void Camera::SetCameraShaderProps()
{
    BuiltinShaderParamValues& values = GetGfxDevice().GetBuiltinParamValues();
    const Transform* transform = QueryComponent<Transform>();
    const Vector3f position = transform != nullptr ? transform->GetPosition() : Vector3f(0, 0, 0);
    values.SetVector(BuiltinVector("_WorldSpaceCameraPos"), position.x, position.y, position.z, 0);
    if (transform != nullptr)
    {
        // These two matrices come from the transform, without the z flip of the view matrix, and
        // they ignore a view matrix set by hand.
        const Matrix4x4f cameraToWorld = CameraTransformMatrix(*transform);
        Matrix4x4f worldToCamera;
        cameraToWorld.InvertAffine3D(&worldToCamera);
        values.SetExtraMatrix(BuiltinMatrix("_WorldToCamera"), worldToCamera.GetPtr());
        values.SetExtraMatrix(BuiltinMatrix("_CameraToWorld"), cameraToWorld.GetPtr());
    }
    const float t = float(GetTimeManager().GetCurTime());
    // At 20 seconds the vector is (1, 20, 40, 60).
    values.SetVector(BuiltinVector("_Time"), t / 20, t, t * 2, t * 3);
    values.SetVector(BuiltinVector("_SinTime"), std::sin(t / 8), std::sin(t / 4), std::sin(t / 2), std::sin(t));
    values.SetVector(BuiltinVector("_CosTime"), std::cos(t / 8), std::cos(t / 4), std::cos(t / 2), std::cos(t));
    const float pi = std::numbers::pi_v<float>;
    values.SetVector(BuiltinVector("_PiTime"), std::fmod(t, pi), std::fmod(2 * t, pi), std::fmod(3 * t, pi),
                     std::fmod(4 * t, pi));
    const float n = GetProjectionNear(), f = GetProjectionFar();
    values.SetVector(BuiltinVector("_ProjectionParams"), 1, n, f, 1 / f);
    const Rectf r = GetPixelViewportRect();
    // An empty viewport would divide by zero, so the values from before stay.
    if (r.width > 0.0F && r.height > 0.0F)
        values.SetVector(BuiltinVector("_ScreenParams"), r.width, r.height, 1 + 1 / r.width, 1 + 1 / r.height);
    // Lets a shader turn a depth value d into a fraction of the far distance with 1 / (x * d + y).
    // With near 1 and far 100, x is -99 and y is 100, so depth 0 gives 0.01 and depth 1 gives 1.
    values.SetVector(BuiltinVector("_ZBufferParams"), 1 - f / n, f / n, (1 - f / n) / f, (f / n) / f);
    const float grey = IsLinearColorSpace() ? GammaToLinearSpace(0.5F) : 0.5F;
    values.SetVector(BuiltinVector("ziruz_ColorSpaceGrey"), grey, grey, grey, 0.5F);
}

// An enabled Skybox component on the camera comes first. If it is missing, disabled or has no
// material, the scene's render settings decide, and the result may be null.
Material* Camera::GetSkyboxMaterial() const
{
    if (Skybox* skybox = QueryComponent<Skybox>(); skybox != nullptr && skybox->GetEnabled())
        if (Material* material = skybox->GetMaterial())
            return material;
    RenderSettings* settings = GetRenderSettingsPtr();
    return settings != nullptr ? settings->GetSkyboxMaterial() : nullptr;
}

// In skybox mode the colour is left alone because the sky will cover it, but only if there is a
// sky to draw; without one it is cleared like a solid colour.
void Camera::ClearCamera(int mode, const Rectf& rect, const ColorRGBAf& color, bool hasSkybox, float depth, int stencil)
{
    uint32_t flags = kGfxClearAll;
    if (mode == kDepthOnly)
        flags = kGfxClearDepth | kGfxClearStencil;
    else if (mode == kDontClear)
        return;
    else if (mode == kSkybox && hasSkybox)
        flags = kGfxClearDepth | kGfxClearStencil;
    GfxDevice& device = GetGfxDevice();
    const RectInt r = FlipScreenRectIfNeeded(RectfToRectInt(rect));
    // A device clear is not bound by the viewport, so the scissor keeps it inside the camera's
    // rectangle. It is switched off again right after, or later draws would be cut to it.
    device.SetScissorRect(r.x, r.y, r.width, r.height);
    const float rgba[4] = { color.r, color.g, color.b, color.a };
    device.Clear(flags, rgba, depth, stencil);
    device.DisableScissor();
}

// Returns the first tagged object's camera that is enabled, in the order the tag search gives.
// Tagged objects without a camera, or with a disabled one, are passed over, and null means none
// was found.
Camera* FindMainCamera()
{
    const uint32_t kMainCameraTag = 5;
    std::vector<GameObject*> candidates;
    FindGameObjectsWithTag(kMainCameraTag, candidates);
    for (GameObject* gameObject : candidates)
    {
        Camera* camera = gameObject->QueryComponent<Camera>();
        if (camera != nullptr && camera->GetEnabled())
            return camera;
    }
    return nullptr;
}
