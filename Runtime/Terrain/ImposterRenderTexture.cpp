/*
 * Renders tree prototypes with a private, disabled camera into one strip texture, so that distant
 * trees can be drawn as flat quads. The constructor sizes the texture and gives each prototype an
 * area through LayOut. UpdateImposters compares the viewer's pitch and yaw with those of the last
 * redraw and, if a redraw is due, clears the whole texture once and calls DrawPrototype per area.
 * Infinite stored angles mean that no valid picture exists. Where render textures are unsupported,
 * neither texture nor camera is made and updates do nothing.
 */
#include "Runtime/Terrain/ImposterRenderTexture.h"
#include "External/zudizider/Library/FastPropertyName.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/DrawMesh.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Terrain/TreeDatabase.h"
#include "math/MathConstants.h"
#include "math/Quaternion.h"
#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
    const float kRedrawAngle = 0.0017453292F; // 0.1 degree

    float ImposterSmoothStep01(float t)
    {
        t = std::clamp(t, 0.0F, 1.0F);
        return t * t * (3.0F - 2.0F * t);
    }

    // b - a wrapped into (-pi, pi].
    float AngleBetween(float a, float b)
    {
        // From 6.2 to 0.1 radians the raw difference is -6.1; adding a full turn gives 0.183, so
        // crossing north does not look like a turn of nearly 360 degrees.
        float d = std::fmod(b - a, 2.0F * kPI);
        if (d < 0.0F)
            d += 2.0F * kPI;
        return d > kPI ? d - 2.0F * kPI : d;
    }
}

// Two prototypes of aspect 0.5 need 2 * (128 + 1) = 258 texels. The powers around that are 256 and
// 512, and 256 is nearer, so the texture is 256 wide. Each share is 128 / 258 = 0.496 of the
// width, whatever power was chosen. An empty list gives width 1 and no areas; a tie goes to the
// larger power.
int ImposterRenderTexture::LayOut(const std::vector<float>& aspectRatios, std::vector<Rectf>& areas)
{
    float sum = 0.0F;
    for (float aspect : aspectRatios)
        sum += float(kHeight) * std::min(aspect, 1.0F) + 1.0F;
    const unsigned wanted = unsigned(sum + 0.5F);
    unsigned power = 1;
    while (power < wanted)
        power <<= 1U;
    // Whichever power of two is nearer.
    const unsigned width = wanted - power / 2 < power - wanted ? power / 2 : power;
    const int clamped = int(std::min(std::max(width, 1U), unsigned(kMaximumWidth)));
    const float texel = 1.0F / float(clamped);
    areas.clear();
    float u = 0.0F;
    for (float aspect : aspectRatios)
    {
        // Trees wider than tall get a square area; DrawPrototype clamps the aspect in the same
        // way, and the two must agree or the picture is stretched.
        const float share = float(kHeight) * std::min(aspect, 1.0F) / sum;
        areas.emplace_back(u + texel, 0.0F, share - 2.0F * texel, 1.0F);
        u += share;
    }
    return clamped;
}

void ImposterRenderTexture::BillboardParameters(float pitch, float& pitchTerm, float& blendTerm)
{
    float degrees = pitch * kRad2Deg;
    // Euler angles may come as 0 to 360 degrees: 350 becomes -10, so that looking slightly up
    // counts as a shallow angle below.
    if (degrees > 90.0F)
        degrees -= 360.0F;
    pitchTerm = 1.0F - std::cos(degrees * kDeg2Rad);
    const float steep = std::fabs(degrees);
    // At 65 degrees the smooth step is at its midpoint and gives 0.5; at 45 it gives about 0.03,
    // which the floor lifts to 0.1, so the curve joins the constant part without a drop.
    blendTerm = steep < 40.0F ? 0.1F : std::max(ImposterSmoothStep01((steep - 40.0F) / 50.0F), 0.1F);
}

// The infinite angles make the first UpdateImposters redraw.
ImposterRenderTexture::ImposterRenderTexture(const TreeDatabase& database)
    : m_Database(database), m_Pitch(std::numeric_limits<float>::infinity()),
      m_Yaw(std::numeric_limits<float>::infinity())
{
    m_Supported = RenderTexture::IsEnabled();
    if (!m_Supported)
        return;
    std::vector<float> aspects;
    // Areas follow the prototype order, so an area's index is also the index of its prototype.
    for (const auto& prototype : database.GetPrototypes())
        aspects.push_back(prototype->aspectRatio);
    const int width = LayOut(aspects, m_Areas);

    RenderTexture* texture = static_cast<RenderTexture*>(Object::Produce(kRenderTextureClassID));
    texture->Reset();
    texture->SetHideFlags(kHideFlagsDontSave);
    texture->SetName("Tree Imposter Texture");
    texture->SetWidth(width);
    texture->SetHeight(kHeight);
    texture->SetFormat(0);
    texture->SetDepthFormat(1);
    texture->SetMipMap(true);
    texture->SetMipMapBias(-1.0F);
    texture->AwakeAfterLoad(kAwakeAfterCopy);
    m_Texture = texture;

    GameObject& object =
        CreateGameObjectWithHideFlags("Imposter Camera", true, kHideFlagsHideAndDontSave, { "Transform", "Camera" });
    m_CameraObject = &object;
    Camera& camera = *object.QueryComponent<Camera>();
    camera.SetTargetTexture(texture);
    camera.SetClearFlags(Camera::kSolidColor);
    camera.SetBackgroundColor(ColorRGBAf(0.2F, 0.2F, 0.2F, 0.0F));
    camera.SetOrthographic(true);
    // With an empty culling mask the camera's own render only clears and sets up state; the trees
    // are drawn by hand in DrawPrototype.
    camera.SetCullingMask(0);
    camera.SetEnabled(false);
    m_Camera = &camera;
}

ImposterRenderTexture::~ImposterRenderTexture()
{
    // The camera goes first because it still targets the texture.
    if (GameObject* object = m_CameraObject)
        DestroyObjectImmediately(object);
    if (RenderTexture* texture = m_Texture)
        Object::DestroyAndUnregister(texture);
}

RenderTexture* ImposterRenderTexture::GetTexture() const { return m_Texture; }

void ImposterRenderTexture::Invalidate()
{
    m_Pitch = std::numeric_limits<float>::infinity();
    m_Yaw = std::numeric_limits<float>::infinity();
}

void ImposterRenderTexture::GetBillboardParameters(float& pitchTerm, float& blendTerm) const
{
    // Before the first redraw, or after Invalidate, the pitch is infinite and a level view stands
    // in: the terms are 0 and 0.1.
    BillboardParameters(std::isfinite(m_Pitch) ? m_Pitch : 0.0F, pitchTerm, blendTerm);
}

void ImposterRenderTexture::UpdateImposters(const Camera& viewer)
{
    Camera* camera = m_Camera;
    RenderTexture* texture = m_Texture;
    if (!m_Supported || camera == nullptr || texture == nullptr)
        return;
    const Vector3f euler = QuaternionToEuler(viewer.GetGameObject().QueryComponent<Transform>()->GetRotation());
    const bool finite = std::isfinite(m_Pitch) && std::isfinite(m_Yaw);
    // The comparison is with the angles last drawn, not those of the last frame, so a slow turn
    // adds up until it triggers a redraw. A texture that is not created has no picture to keep and
    // is redrawn at any angle.
    if (texture->IsCreated() && finite && std::fabs(AngleBetween(m_Pitch, euler.x)) < kRedrawAngle &&
        std::fabs(AngleBetween(m_Yaw, euler.y)) < kRedrawAngle)
        return;
    m_Pitch = euler.x;
    m_Yaw = euler.y;
    ++m_Redraws;
    Transform& transform = *camera->GetGameObject().QueryComponent<Transform>();
    transform.SetLocalEulerAngles(Vector3f(euler.x * kRad2Deg, euler.y * kRad2Deg, 0.0F));
    // Taken once the new rotation is set and before DrawPrototype moves the camera from tree to
    // tree.
    m_CameraMatrix = camera->GetCameraToWorldMatrix();

    RenderManager& manager = GetRenderManager();
    Camera* previous = manager.GetCurrentCamera();
    // The current camera is remembered by instance ID, with 0 for none, and made current again
    // after the last prototype.
    const int previousID = previous != nullptr ? previous->GetInstanceID() : 0;
    camera->SetNormalizedViewportRect(Rectf(0, 0, 1, 1));
    camera->SetClearFlags(Camera::kSolidColor);
    // This pass over the full viewport clears all areas at once; the passes per prototype must not
    // clear.
    camera->StandaloneRender(Camera::kRenderFlagSetRenderTarget | Camera::kRenderFlagDontRestoreRenderState);
    for (size_t i = 0; i < m_Areas.size(); ++i)
        DrawPrototype(*camera, int(i), m_Areas[i]);
    Camera::SetupCurrent(PPtr<Camera>(previousID));
}

void ImposterRenderTexture::DrawPrototype(Camera& camera, int index, const Rectf& area)
{
    // The prototypes may have been refreshed since the areas were laid out.
    if (size_t(index) >= m_Database.GetPrototypes().size())
        return;
    const TreeDatabase::Prototype& prototype = *m_Database.GetPrototypes()[size_t(index)];
    Mesh* mesh = prototype.mesh;
    if (prototype.imposterMaterials.empty() || mesh == nullptr)
        return;
    Transform& transform = *camera.GetGameObject().QueryComponent<Transform>();
    const float top = prototype.bounds.GetMax().y;
    const Vector3f forward = transform.TransformDirection(Vector3f(0, 0, 1));
    // Aims at the middle of the tree's height and backs off along the view. A tree 4 wide and 10
    // high with its top at 10 is seen from 28 units away towards y = 5; the far plane of 56 leaves
    // as much room behind it as in front.
    transform.SetPosition(Vector3f(0, top - prototype.height * 0.5F, 0) -
                          forward * (2.0F * (prototype.width + prototype.height)));
    camera.SetClearFlags(Camera::kDontClear);
    camera.SetNormalizedViewportRect(area);
    camera.SetAspect(std::min(prototype.aspectRatio, 1.0F));
    // Half the larger extent: a tree wider than tall has a square view, so its width decides the
    // size.
    camera.SetOrthographicSize(0.5F * std::max(prototype.height, prototype.width));
    camera.SetFar(4.0F * (prototype.width + prototype.height));
    // Applies the target and this area's viewport for the direct draws that follow, hence after
    // the camera is fully set up.
    camera.StandaloneRender(Camera::kRenderFlagSetRenderTarget | Camera::kRenderFlagDontRestoreRenderState);

    ZudiziDer::FastPropertyName color, halfOverCutoff, bend;
    color.Init("_Color");
    halfOverCutoff.Init("_HalfOverCutoff");
    bend.Init("_TerrainEngineBendTree");
    GfxDevice& device = GetGfxDevice();
    device.SetViewMatrix(camera.GetWorldToCameraMatrix().GetPtr());
    device.SetWorldMatrix(Matrix4x4f::identity.GetPtr());
    // Material j draws submesh j, and the colour and cutoff lists are indexed alike, so they must
    // be as long as the material list. Materials beyond the mesh's submeshes are skipped.
    for (size_t j = 0; j < prototype.imposterMaterials.size(); ++j)
    {
        Material* material = prototype.imposterMaterials[j];
        if (material == nullptr || j >= mesh->GetSubMeshCount())
            continue;
        // Properties are set before SetPass so that the pass uses them; the identity matrix draws
        // the tree unbent.
        material->SetColor(color, prototype.materialColors[j]);
        material->SetFloat(halfOverCutoff, prototype.halfOverCutoff[j]);
        material->SetMatrix(bend, Matrix4x4f::identity);
        for (int pass = 0; pass < material->GetPassCount(); ++pass)
            if (const ChannelAssigns* channels = material->SetPass(pass, 0))
                DrawMeshRaw(*channels, *mesh, int(j));
    }
}
