/*
 * Keeps a record of position, colour, size and layer for each glow and turns the records into one
 * camera-space triangle strip per camera. A halo takes a handle from the manager when it is added
 * and pushes its state again when its transform, colour or size changes, so the vertex loop reads
 * only the records. Halos and lights that find no manager leave their instance IDs in a shared
 * list, which the manager empties at the start of its next draw. In a halo, handle 0 means that it
 * has no record.
 */
#include "Runtime/Camera/Halo.h"
#include "External/zudizider/Library/Runtime/IntShader.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Filters/Mesh/VertexChannels.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Serialize/MathTransfer.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include <algorithm>
#include <cmath>

namespace
{
    // Hidden, not saved and not editable: the engine's own material.

    struct HaloVertex
    {
        Vector3f position;
        ColorRGBA32 color;
        float uv[2];
    };
    // The struct is written straight into the vertex chunk, so it must match the channels
    // requested there without padding: 12 bytes of position, 4 of colour, 8 of texture coordinate.
    static_assert(sizeof(HaloVertex) == 24);

    // Shared by all halos and made in AddHalo; if the material is destroyed, the next AddHalo
    // makes another.
    PPtr<Material> g_HaloMaterial;
    // Instance IDs of halos and lights that join at the manager's next draw.
    std::vector<int> g_WaitingHalos;

    void OnHaloTransformChanged(Object* receiver, int, MessageData&) { static_cast<Halo*>(receiver)->PushState(); }

    // Fades all four channels, alpha included, by f / 256, rounding down. With f from 0 to 255
    // nothing overflows: 255 * 255 / 256 gives 254, and 128 at f = 128 gives 64.
    ColorRGBA32 Scaled(const ColorRGBA32& c, int f)
    {
        return ColorRGBA32(uint8_t(c.r * f / 256), uint8_t(c.g * f / 256), uint8_t(c.b * f / 256),
                           uint8_t(c.a * f / 256));
    }

    // The rim in strip order, each with its texture coordinate, as offsets in sizes from the centre.
    const float kRim[8][4] = { { -1, 0, 0, 0.5F }, { -1, -1, 0, 0 }, { 0, -1, 0.5F, 0 }, { 1, -1, 1, 0 },
                               { 1, 0, 1, 0.5F },  { 1, 1, 1, 1 },   { 0, 1, 0.5F, 1 },  { -1, 1, 0, 1 } };
} // namespace

IMPLEMENT_CLASS(Halo)
IMPLEMENT_OBJECT_SERIALIZE(Halo)
IMPLEMENT_CLASS(HaloManager)

HaloManager* GetHaloManagerPtr()
{
    return static_cast<HaloManager*>(GetManagerPtrFromContext(ManagerContext::kHaloManager));
}

void WaitForHaloManager(int instanceID)
{
    // A linear search keeps each ID in the list once, so one StopWaitingForHaloManager undoes any
    // number of waits.
    if (std::find(g_WaitingHalos.begin(), g_WaitingHalos.end(), instanceID) == g_WaitingHalos.end())
        g_WaitingHalos.push_back(instanceID);
}

void StopWaitingForHaloManager(int instanceID) { std::erase(g_WaitingHalos, instanceID); }

void Halo::InitializeClass()
{
    // Keeps the manager's copy of the position current: without this message a moving halo would
    // stay where its last push left it.
    GameObject::RegisterMessageHandler(kClassID, kTransformChanged, &OnHaloTransformChanged, kMessageInt);
}

template<class TransferFunction>
void Halo::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Color, "m_Color", kMetaSimpleEditor);
    transfer.Transfer(m_Size, "m_Size", kMetaSimpleEditor);
}

void Halo::Reset()
{
    Super::Reset();
    // The same values as the member initialisers in the class; change both together.
    m_Color = ColorRGBA32(128, 128, 128, 255);
    m_Size = 5;
}

void Halo::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    // After a load from disk the push is left to AddToManager, which has the handle it needs.
    // Other awakenings can change a halo that already has a record, so that record is refreshed
    // here.
    if ((mode & kAwakeDidLoadFromDisk) == 0)
        PushState();
}

void Halo::AddToManager()
{
    if (HaloManager* manager = GetHaloManagerPtr())
    {
        m_Handle = manager->AddHalo();
        // The new record still holds its defaults, so the real state has to follow at once.
        PushState();
    }
    else
        WaitForHaloManager(GetInstanceID());
}

void Halo::JoinManagerIfRunning()
{
    // The waiting list can outlast the state that led to it: a halo with a handle must not take a
    // second one, whose predecessor nothing would delete.
    if (IsAddedToManager() && m_Handle == 0)
        AddToManager();
}

void Halo::RemoveFromManager()
{
    // Comes first, so that a halo removed while still waiting is not joined at the next draw.
    StopWaitingForHaloManager(GetInstanceID());
    if (HaloManager* manager = GetHaloManagerPtr(); manager != nullptr && m_Handle != 0)
        manager->DeleteHalo(m_Handle);
    // Cleared even when the manager is gone. Handles can be given out again, so a kept one could
    // later name another halo's record.
    m_Handle = 0;
}

void Halo::SetColor(const ColorRGBA32& color)
{
    m_Color = color;
    PushState();
}

void Halo::SetSize(float size)
{
    m_Size = size;
    PushState();
}

void Halo::PushState()
{
    HaloManager* manager = GetHaloManagerPtr();
    if (manager == nullptr || m_Handle == 0)
        return;
    const Transform* transform = QueryComponent<Transform>();
    const Vector3f position = transform != nullptr ? transform->GetPosition() : Vector3f(0, 0, 0);
    // The layer becomes a single bit, to be tested against a camera's culling mask: layer 3 gives
    // 8.
    manager->UpdateHalo(m_Handle, position, m_Color, m_Size, 1 << GetGameObject().GetLayer());
}

HaloManager::~HaloManager()
{
    if (RenderManager* manager = GetRenderManagerPtr(); manager != nullptr && m_Registered)
        manager->RemoveCameraRenderable(*this);
}

void HaloManager::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    // The flag keeps a repeated awakening from registering twice. Without a render manager it
    // stays false, and a later awakening tries again.
    if (RenderManager* manager = GetRenderManagerPtr(); manager != nullptr && !m_Registered)
    {
        manager->AddCameraRenderable(kRenderQueue, *this);
        m_Registered = true;
    }
}

int HaloManager::AddHalo()
{
    // Made with the first halo: a scene without any never builds the halo shader's programs.
    if (g_HaloMaterial.Dereference() == nullptr)
        if (Shader* shader = GetBuiltinResource<Shader>("Internal-Halo.shader"))
            g_HaloMaterial = Material::CreateMaterial(*shader, kHideFlagsHideAndDontSave);
    HaloRecord record;
    // Records are only appended and erasing keeps their order, so the last handle is the highest
    // and the new one is unique. With 1, 2, 3, deleting 2 makes the next handle 4; deleting 3
    // instead makes it 3 again.
    record.handle = m_Halos.empty() ? 1 : m_Halos.back().handle + 1;
    m_Halos.push_back(record);
    return record.handle;
}

void HaloManager::UpdateHalo(int handle, const Vector3f& position, const ColorRGBA32& color, float size, int layerMask)
{
    for (HaloRecord& record : m_Halos)
        if (record.handle == handle)
        {
            record.position = position;
            record.color = color;
            record.size = size;
            record.layerMask = layerMask;
            return;
        }
}

void HaloManager::DeleteHalo(int handle)
{
    std::erase_if(m_Halos, [handle](const HaloRecord& record) { return record.handle == handle; });
}

void HaloManager::RenderRenderable()
{
    // Halos find their manager through the context's slot, so only the manager in that slot may
    // empty the list. Doing it before the empty test below lets the joined halos appear in this
    // same draw.
    if (!g_WaitingHalos.empty() && GetHaloManagerPtr() == this)
    {
        std::vector<int> waiting;
        // Swapped out first, because joining may add to the list again and would disturb the loop.
        waiting.swap(g_WaitingHalos);
        for (const int id : waiting)
            if (Halo* halo = dynamic_instanceID_cast<Halo>(id))
                halo->JoinManagerIfRunning();
            else if (Light* light = dynamic_instanceID_cast<Light>(id))
                light->SetupHalo();
    }
    Material* material = g_HaloMaterial;
    Camera* camera = GetRenderManager().GetCurrentCamera();
    if (m_Halos.empty() || material == nullptr || camera == nullptr)
        return;
    // The cap counts records before culling: a halo past it is not drawn even when earlier ones
    // are skipped.
    const size_t count = std::min(m_Halos.size(), kMaxHalos);
    GfxDevice& device = GetGfxDevice();
    DynamicVBO& vbo = device.GetDynamicVBO();
    void* memory = nullptr;
    constexpr uint32_t channels = kShaderChannelMaskVertex | kShaderChannelMaskColor | kShaderChannelMaskTexCoord0;
    if (!vbo.GetChunk(channels, uint32_t(count * kVerticesPerHalo), 0, kDynamicTriangleStrip, &memory, nullptr))
        return;
    const uint32_t cullingMask = camera->GetCullingMask();
    const Matrix4x4f& worldToCamera = camera->GetWorldToCameraMatrix();
    auto* out = static_cast<HaloVertex*>(memory);
    uint32_t written = 0;
    for (size_t i = 0; i < count; ++i)
    {
        const HaloRecord& halo = m_Halos[i];
        const Vector3f p = worldToCamera.MultiplyPoint3(halo.position);
        const float s = halo.size;
        // Camera space looks down negative z, so this drops halos less than one size in front of
        // the camera, and those behind it.
        if (p.z > -s || (uint32_t(halo.layerMask) & cullingMask) == 0)
            continue;
        // Full colour from two sizes away, fading to nothing at one. With s = 5 and p.z = -7.5 the
        // factor is floor(255 * 0.5 + 0.5) = 128, about half. A size of zero takes the first
        // branch, so nothing divides by it.
        const ColorRGBA32 color =
            p.z <= -2 * s ? halo.color : Scaled(halo.color, int(std::floor(255.0F * (-p.z / s - 1.0F) + 0.5F)));
        const HaloVertex centre { Vector3f(p.x, p.y, p.z + 0.333F * s), color, { 0.5F, 0.5F } };
        *out++ = centre;
        // A fan written as a strip: the centre alternates with the rim, and k = 8 returns to the
        // first rim point to close it. The extra centres before and after make zero-area triangles
        // that join one halo to the next. That is 1 + 9 * 2 + 2 = 21 vertices, which
        // kVerticesPerHalo must equal.
        for (int k = 0; k <= 8; ++k)
        {
            const float* rim = kRim[k % 8];
            *out++ = centre;
            *out++ = { Vector3f(p.x + rim[0] * s, p.y + rim[1] * s, p.z), color, { rim[2], rim[3] } };
        }
        *out++ = centre;
        *out++ = centre;
        written += kVerticesPerHalo;
    }
    // The chunk was sized for all halos but only the drawn ones were written, without gaps: three
    // halos with one culled use 42 of 63 vertices. It is released even when nothing was written.
    vbo.ReleaseChunk(written, 0);
    if (written == 0)
        return;
    // The vertices are already in camera space, so the view must be identity while they are drawn;
    // both matrices are put back for whatever draws next.
    const Matrix4x4f view(device.GetViewMatrix()), world(device.GetWorldMatrix());
    device.SetViewMatrix(Matrix4x4f::identity.GetPtr());
    if (const ChannelAssigns* assigns = material->SetPassWithShader(0, material->GetShader(), 0))
        vbo.DrawChunk(*assigns);
    device.SetViewMatrix(view.GetPtr());
    device.SetWorldMatrix(world.GetPtr());
}
