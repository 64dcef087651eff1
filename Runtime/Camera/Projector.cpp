/*
 * Draws objects inside a projector's frustum again with the projector's material. While the
 * projector is listed with the render manager, RenderRenderable works for the current camera: it
 * builds the matrices that turn world positions into texture, distance and clip coordinates, then
 * culls the scene with the projector's frustum. That walk calls DrawNode, which redraws the nodes
 * the camera's planes also accept. ProjectorDraw carries the shared state between the two, and the
 * device's view and world matrices are restored at the end.
 */
#include "Runtime/Camera/Projector.h"
#include "External/zudizider/Library/Runtime/IntShader.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Camera/CullingParameters.h"
#include "Runtime/Camera/LODGroupManager.h"
#include "Runtime/Camera/Renderer.h"
#include "Runtime/Camera/ZiruzScene.h"
#include "Runtime/Geometry/Intersection.h"
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Serialize/FieldNameConversion.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include <algorithm>

namespace
{
    const int kGeometryQueue = 2000;
    const int kAfterOpaqueQueue = 2501;

    // What one projector draw hands each node it reaches.
    struct ProjectorDraw
    {
        const CullingParameters* camera;
        Matrix4x4f texture, distance, clip;
        Material* material;
        Shader* shader;
        int passCount;
    };

    // The identity whose first row is (0, 0, 1, 0): the first output is the local depth.
    Matrix4x4f DepthSwizzle()
    {
        Matrix4x4f m = Matrix4x4f::identity;
        m.Get(0, 0) = 0;
        m.Get(0, 2) = 1;
        return m;
    }

    // Takes the left factor by value, so the caller's matrix is unchanged. In a product the right
    // factor applies to a point first, so the chains below read from right to left.
    Matrix4x4f Product(Matrix4x4f a, const Matrix4x4f& b) { return a *= b; }

    Matrix4x4f Scaling(const Vector3f& scale)
    {
        Matrix4x4f m;
        m.SetScale(scale);
        return m;
    }

    Matrix4x4f Translation(const Vector3f& offset)
    {
        Matrix4x4f m;
        m.SetTranslate(offset);
        return m;
    }
}

IMPLEMENT_CLASS(Projector)
IMPLEMENT_OBJECT_SERIALIZE(Projector)

Projector::~Projector()
{
    // The manager holds a reference to this object, so a listed projector must leave it before it
    // is gone. The manager itself may already be null.
    if (m_Listed)
        if (RenderManager* manager = GetRenderManagerPtr())
            manager->RemoveCameraRenderable(*this);
}

void Projector::InitializeClass()
{
    // Lets data saved under the former spellings fill the fields that Transfer now names
    // differently.
    RegisterFieldNameConversion("Projector", "m_IsOrthoGraphic", "m_Orthographic");
    RegisterFieldNameConversion("Projector", "m_OrthoGraphicSize", "m_OrthographicSize");
}

template<class TransferFunction>
void Projector::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_NearClipPlane, "m_NearClipPlane", kMetaSimpleEditor);
    transfer.Transfer(m_FarClipPlane, "m_FarClipPlane", kMetaSimpleEditor);
    transfer.Transfer(m_FieldOfView, "m_FieldOfView", kMetaSimpleEditor);
    transfer.Transfer(m_AspectRatio, "m_AspectRatio");
    transfer.Transfer(m_Orthographic, "m_Orthographic");
    transfer.Align();
    transfer.Transfer(m_OrthographicSize, "m_OrthographicSize");
    transfer.Transfer(m_Material, "m_Material", kMetaSimpleEditor);
    transfer.Transfer(m_IgnoreLayers, "m_IgnoreLayers");
}

void Projector::Reset()
{
    Super::Reset();
    m_NearClipPlane = 0.1F;
    m_FarClipPlane = 100.0F;
    m_FieldOfView = 60.0F;
    m_AspectRatio = 1.0F;
    m_Orthographic = false;
    m_OrthographicSize = 10.0F;
    m_IgnoreLayers = 0;
}

Material* Projector::GetMaterial() const { return m_Material; }

int Projector::CalculateRenderQueue() const
{
    Material* material = m_Material;
    const int queue = material != nullptr ? material->GetActualRenderQueue() : kAfterOpaqueQueue;
    // A material in queue 2000 is moved to 2501 so that the projection comes after the opaque
    // objects it is laid over; another queue, such as 3000, is kept.
    return queue == kGeometryQueue ? kAfterOpaqueQueue : queue;
}

void Projector::AddToManager()
{
    RenderManager& manager = GetRenderManager();
    // Removing first keeps the projector from being listed twice and lets a repeated call file it
    // under a queue that has changed since.
    manager.RemoveCameraRenderable(*this);
    manager.AddCameraRenderable(CalculateRenderQueue(), *this);
    m_Listed = true;
}

void Projector::RemoveFromManager()
{
    if (RenderManager* manager = GetRenderManagerPtr())
        manager->RemoveCameraRenderable(*this);
    m_Listed = false;
}

void Projector::GetClipPlanes(float& nearPlane, float& farPlane) const
{
    if (m_Orthographic)
    {
        nearPlane = m_NearClipPlane;
        farPlane = m_FarClipPlane;
        return;
    }
    // A perspective projection needs a positive near plane and a far plane beyond it: planes of 0
    // and 0 become 0.01 and 0.02. The orthographic case above takes its planes unchanged.
    nearPlane = std::max(m_NearClipPlane, 0.01F);
    farPlane = std::max(m_FarClipPlane, nearPlane + 0.01F);
}

Matrix4x4f Projector::GetProjectionMatrix() const
{
    float nearPlane = 0, farPlane = 0;
    GetClipPlanes(nearPlane, farPlane);
    Matrix4x4f m;
    if (m_Orthographic)
    {
        // The orthographic size is half the height: size 10 with aspect 2 covers 40 by 20 units.
        const float halfWidth = m_OrthographicSize * m_AspectRatio;
        m.SetOrtho(-halfWidth, halfWidth, -m_OrthographicSize, m_OrthographicSize, nearPlane, farPlane);
    }
    else
        m.SetPerspective(m_FieldOfView, m_AspectRatio, nearPlane, farPlane);
    return m;
}

bool Projector::HasFiniteFrustum() const
{
    // Rejects values that would make the projection or the depth range divide by zero. Perspective
    // planes need no test here because GetClipPlanes already keeps them apart.
    return m_AspectRatio != 0.0F && !(m_Orthographic && m_FarClipPlane <= m_NearClipPlane);
}

bool Projector::DrawNode(void* userData, const SceneNode& node, const AABB& bounds)
{
    const ProjectorDraw& draw = *static_cast<const ProjectorDraw*>(userData);
    // The scene walk tested the projector's frustum only, so the camera's planes and layer
    // distances are applied here; a node outside the camera's view is not worth redrawing.
    if (!IntersectAABBPlaneBounds(bounds, draw.camera->planes, draw.camera->planeCount) ||
        IsCulledByLayerDistance(*draw.camera, node.layer, bounds))
        return false;
    BaseRenderer& renderer = *node.renderer;
    const TransformInfo& info = renderer.GetTransformInfo();
    GfxDevice& device = GetGfxDevice();
    BuiltinShaderParamValues& values = device.GetBuiltinParamValues();
    static const int projectorMatrix = FindBuiltinShaderParam(kBuiltinMatrixParam, "_Projector");
    static const int distanceMatrix = FindBuiltinShaderParam(kBuiltinMatrixParam, "_ProjectorDistance");
    static const int clipMatrix = FindBuiltinShaderParam(kBuiltinMatrixParam, "_ProjectorClip");
    // The stored matrices start from world space; multiplying by the node's world matrix lets the
    // shader feed them object-space vertices. They differ for each node, so they must be set
    // before its draws.
    values.SetExtraMatrix(projectorMatrix, Product(draw.texture, info.worldMatrix).GetPtr());
    values.SetExtraMatrix(distanceMatrix, Product(draw.distance, info.worldMatrix).GetPtr());
    values.SetExtraMatrix(clipMatrix, Product(draw.clip, info.worldMatrix).GetPtr());
    SetupObjectMatrix(info.worldMatrix, info.transformType);

    const int slots = renderer.GetMaterialCount();
    for (int pass = 0; pass < draw.passCount; ++pass)
    {
        // The pass is set once and then serves all slots of the renderer; a null result means
        // there are no channels to draw with.
        const ChannelAssigns* channels = draw.material->SetPassWithShader(pass, draw.shader, 0);
        if (channels == nullptr)
            continue;
        for (int slot = 0; slot < slots; ++slot)
        {
            const Material* own = renderer.GetMaterial(slot);
            const Shader* ownShader = own != nullptr ? own->GetShader() : nullptr;
            // The slot's own shader can opt out of projections, so one renderer may receive the
            // image on some slots and not on others. A slot without a material or shader is still
            // drawn.
            if (ownShader != nullptr && ownShader->GetRuntimeShader().GetIgnoreProjector())
                continue;
            renderer.Render(renderer.GetSubsetIndex(slot), *channels);
        }
    }
    // Drawn again, not seen: the camera's own cull decides visibility.
    return false;
}

void Projector::RenderRenderable()
{
    Material* material = m_Material;
    if (material == nullptr || !HasFiniteFrustum())
        return;
    Camera* camera = GetRenderManager().GetCurrentCamera();
    Scene* scene = GetScenePtr();
    if (camera == nullptr || scene == nullptr)
        return;
    const uint32_t layer = GetGameObject().GetLayer();
    // The projector's own layer must be visible to the camera. The range test comes first because
    // shifting a 32-bit value by 32 or more is undefined.
    if (layer >= 32 || (camera->GetCullingMask() & (1U << layer)) == 0)
        return;
    Shader* shader = material->GetShader();
    const Transform* transform = QueryComponent<Transform>();
    if (shader == nullptr || transform == nullptr)
        return;

    const Matrix4x4f projection = GetProjectionMatrix();
    Matrix4x4f worldToLocal;
    transform->GetWorldToLocalMatrixNoScale(worldToLocal);
    float nearPlane = 0, farPlane = 0;
    GetClipPlanes(nearPlane, farPlane);
    // The projection looks along negative z, while the projector faces its local positive z, so z
    // is flipped in between.
    const Matrix4x4f flipZ = Scaling(Vector3f(1, 1, -1));
    const Matrix4x4f frustum = Product(Product(projection, flipZ), worldToLocal);

    ProjectorDraw draw;
    // Maps the frustum's cross-section to 0..1 texture coordinates. Halving local x and y halves
    // the projected -1..1 range, and the translation, scaled by w, adds 0.5 after the divide: the
    // right edge goes from 1 to 0.5 to 1, the left from -1 to -0.5 to 0.
    draw.texture = Product(Product(Product(Translation(Vector3f(0.5F, 0.5F, 0)), projection), flipZ),
                           Product(Scaling(Vector3f(0.5F, 0.5F, 1)), worldToLocal));
    // Gives local depth as a fraction of the far distance: with far 100, a point at depth 25
    // yields 0.25.
    const float inverseFar = 1.0F / farPlane;
    draw.distance =
        Product(Product(DepthSwizzle(), Scaling(Vector3f(inverseFar, inverseFar, inverseFar))), worldToLocal);
    // Gives depth as 0 at the near plane and 1 at the far plane: with near 10 and far 110, depth
    // 60 yields (60 - 10) / 100 = 0.5.
    const float inverseRange = 1.0F / (farPlane - nearPlane);
    draw.clip = Product(Product(DepthSwizzle(), Scaling(Vector3f(inverseRange, inverseRange, inverseRange))),
                        Product(Translation(Vector3f(-nearPlane, -nearPlane, -nearPlane)), worldToLocal));
    ZudiziDer::IntShader& runtime = shader->GetRuntimeShader();
    // Only the first subshader is used; without one the pass count is 0 and DrawNode draws
    // nothing.
    draw.passCount = runtime.GetSubShaderCount() > 0 ? runtime.GetSubShader(0).GetPassCount() : 0;
    draw.material = material;
    draw.shader = shader;

    GfxDevice& device = GetGfxDevice();
    // Copies, not pointers, because DrawNode changes the device's object matrices and whatever is
    // drawn next expects the earlier ones.
    const Matrix4x4f savedView(device.GetViewMatrix());
    const Matrix4x4f savedWorld(device.GetWorldMatrix());

    CullingParameters cameraParameters;
    camera->CalculateCullingParameters(cameraParameters, false);
    // Two sets are needed: the copy steers the scene walk by the projector's frustum, while the
    // original stays the camera's for level-of-detail choice and for the tests in DrawNode.
    CullingParameters parameters = cameraParameters;
    ExtractProjectionPlanes(frustum, parameters.planes);
    parameters.planeCount = 6;
    // Layer distances are measured for the camera, so the walk skips them and DrawNode applies
    // them.
    parameters.layerCullMode = kLayerCullNone;
    // A set bit in m_IgnoreLayers shuts that layer out: the value 1 << 8 leaves every layer but 8.
    parameters.cullingMask = ~m_IgnoreLayers;
    // Renderers of level-of-detail groups receive the projection on the levels the camera shows.
    if (LODGroupManager* lods = GetLODGroupManagerPtr())
    {
        parameters.lodMasks = lods->ComputeLODMasks(cameraParameters);
        parameters.lodGroupCount = lods->GetLODGroupCount();
    }
    draw.camera = &cameraParameters;
    scene->CullScene(parameters, &DrawNode, &draw);

    device.SetViewMatrix(savedView.GetPtr());
    device.SetWorldMatrix(savedWorld.GetPtr());
}
