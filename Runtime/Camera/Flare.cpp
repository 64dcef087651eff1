/*
 * Draws lens flares: rows of textured quads strung along the line from a light through the middle
 * of the view. A Flare asset holds the elements and builds their quads, while FlareManager keeps
 * one record per light and one fade value per record and camera. Callers register cameras and
 * flares, keep records current with UpdateFlare, and RenderFlares then updates the current
 * camera's fades and draws each flare whose fade is above zero. A flare's handle is its index in
 * both the records and every camera's fades, so those arrays must stay the same length.
 */
#include "Runtime/Camera/Flare.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderLoops/RenderLoop.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Filters/Mesh/VertexChannels.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/MathTransfer.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/Word.h"
#include "math/Ray.h"
#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
    // Hidden, not saved and not editable: the engine's own material.
    const char* const kFlareFile = "Runtime/Camera/Flare";
    // A directional light has no distance, so its occlusion ray gets this fixed length.
    const float kDirectionalRayLength = 10000.0F;

    struct FlareVertex
    {
        // Position, colour and texture coordinate must stay in this order and unpadded, 12 + 4 + 8
        // = 24 bytes, because Render writes these structs straight into the chunk it requests with
        // those three channels.
        Vector3f position;
        ColorRGBA32 color;
        float uv[2];
    };
    static_assert(sizeof(FlareVertex) == 24);
}

IMPLEMENT_CLASS(Flare)
IMPLEMENT_OBJECT_SERIALIZE(Flare)

template<class TransferFunction>
void FlareElement::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_ImageIndex, "m_ImageIndex", kMetaSimpleEditor);
    transfer.Transfer(m_Position, "m_Position", kMetaSimpleEditor);
    transfer.Transfer(m_Size, "m_Size", kMetaSimpleEditor);
    transfer.Transfer(m_Color, "m_Color", kMetaSimpleEditor);
    transfer.Transfer(m_UseLightColor, "m_UseLightColor");
    transfer.Transfer(m_Rotate, "m_Rotate");
    transfer.Transfer(m_Zoom, "m_Zoom");
    transfer.Transfer(m_Fade, "m_Fade");
}

template<class TransferFunction>
void Flare::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_FlareTexture, "m_FlareTexture", kMetaSimpleEditor);
    transfer.Transfer(m_TextureLayout, "m_TextureLayout", kMetaSimpleEditor);
    // With a resource image the stream holds a size and an offset in place of the element array,
    // so exactly one of the two forms is read. m_UseFog follows in both cases.
    bool fromImage = false;
    if constexpr (TransferFunction::IsReading())
        if (ResourceImage* image = transfer.GetResourceImage(kResourceImageRes))
        {
            ReadElementsFromImage(transfer, *image);
            fromImage = true;
        }
    if (!fromImage)
        transfer.Transfer(m_Elements, "m_Elements", kMetaSimpleEditor);
    transfer.Transfer(m_UseFog, "m_UseFog");
}

void Flare::ReadElementsFromImage(BinaryReadTransfer& transfer, ResourceImage& image)
{
    constexpr size_t kRecordSize = 32;
    int32_t size = 0, offset = 0;
    // Both numbers are read before any check, so the stream stands at the next field even when the
    // range is rejected.
    transfer.Transfer(size, "ri_size");
    transfer.Transfer(offset, "ri_offset");
    m_Elements.clear();
    const uint8_t* bytes = image.GetData();
    // The signs are tested before the casts to size_t, which would turn a negative number into a
    // huge one. A rejected range leaves the flare with no elements, and Render then draws nothing.
    if (bytes == nullptr || size < 0 || offset < 0 || size_t(size) % kRecordSize != 0 ||
        !image.ContainsRange(size_t(offset), size_t(size)))
    {
        ErrorStringAt(FormatString("Flare %s takes %d bytes of elements from offset %d of %s, which holds %zu bytes.",
                                   GetName().c_str(), size, offset, image.GetPath().c_str(), image.GetSize()),
                      kFlareFile, __LINE__, GetInstanceID());
        return;
    }
    // A record is 32 bytes: a 4-byte image index, six floats (position, size, red, green, blue,
    // alpha) and four flag bytes from offset 28. A size of 64 thus gives two elements.
    m_Elements.resize(size_t(size) / kRecordSize);
    for (size_t i = 0; i < m_Elements.size(); ++i)
    {
        const uint8_t* record = bytes + size_t(offset) + i * kRecordSize;
        FlareElement& element = m_Elements[i];
        float values[6];
        // Copied with memcpy because the offset in the image need not be aligned for an int or a
        // float.
        std::memcpy(&element.m_ImageIndex, record, 4);
        std::memcpy(values, record + 4, sizeof(values));
        element.m_Position = values[0];
        element.m_Size = values[1];
        element.m_Color = ColorRGBAf(values[2], values[3], values[4], values[5]);
        // Any byte other than 0 is true, as a stream's bools are read.
        element.m_UseLightColor = record[28] != 0;
        element.m_Rotate = record[29] != 0;
        element.m_Zoom = record[30] != 0;
        element.m_Fade = record[31] != 0;
    }
}

void Flare::Reset()
{
    Super::Reset();
    m_Elements.assign(1, FlareElement());
    m_TextureLayout = 0;
    m_UseFog = true;
}

void Flare::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    // A negative half texel means "not known yet"; Render measures the texture at its next call.
    // Anything that changes the texture must set this mark again, as SetTexture does.
    m_HalfTexelX = m_HalfTexelY = -1;
}

Texture* Flare::GetTexture() const { return m_FlareTexture; }

void Flare::SetTexture(Texture* texture)
{
    m_FlareTexture = texture;
    m_HalfTexelX = m_HalfTexelY = -1;
}

// Finds the texture rectangle of an image as uMin, vMin, uMax, vMax, with v counted from the top
// of the texture; Render flips it. The half texels hx and hy pull edges inwards so that filtering
// does not pick up the neighbouring image.
void Flare::GetAtlasCell(int layout, uint32_t index, float hx, float hy, float cell[4])
{
    auto set = [cell](float uMin, float vMin, float uMax, float vMax) {
        cell[0] = uMin;
        cell[1] = vMin;
        cell[2] = uMax;
        cell[3] = vMax;
    };
    // One wide image fills the top half, and the lower half is a 2 x 2 grid. Index 3 gives column
    // 0, row 1: u from 0 to 0.5 and v from 0.75 to 1, before the inset.
    if (layout == 0)
    {
        if (index == 0)
            return set(hx, hy, 1 - hx, 0.5F - hy);
        const float col = float((index - 1) % 2), row = float((index - 1) / 2);
        return set(col * 0.5F + hx, 0.5F + row * 0.25F + hy, (col + 1) * 0.5F - hx, 0.5F + (row + 1) * 0.25F - hy);
    }
    // One wide image on top, two stacked at the lower left, and from index 3 a grid two columns
    // wide at the lower right. Index 4 gives column 1, row 0: u from 0.75 to 1 and v from 0.5 to
    // 0.625, before the inset.
    if (layout == 1)
    {
        if (index == 0)
            return set(0, 0, 1 - hx, 0.5F - hy);
        if (index == 1)
            return set(0, 0.5F, 0.5F - hx, 0.75F - hy);
        if (index == 2)
            return set(0, 0.75F, 0.5F - hx, 1 - hy);
        const float col = float((index - 3) % 2), row = float((index - 3) / 2);
        return set(0.5F + col * 0.25F + hx, 0.5F + row * 0.125F + hy, 0.5F + (col + 1) * 0.25F - hx,
                   0.5F + (row + 1) * 0.125F - hy);
    }
    // A negative layout from a file would make no grid: it draws the whole texture as a 1 x 1 grid.
    const uint32_t k = layout >= 2 ? uint32_t(layout - 1) : 1;
    // Layout 3 gives k = 2, so index 3 is column 1, row 1, the last quarter of the texture.
    const float size = 1.0F / float(k), col = float(index % k), row = float(index / k);
    set(col * size + hx, row * size + hy, (col + 1) * size - hx, (row + 1) * size - hy);
}

// Takes p in camera space and expects the view matrix to be the identity and the material pass to
// be set, which RenderFlares arranges. All elements go into one dynamic chunk and one draw.
void Flare::Render(const Vector3f& p, float brightness, const ColorRGBAf& lightColor, const ChannelAssigns& channels)
{
    if (m_HalfTexelX < 0)
    {
        const Texture* texture = m_FlareTexture;
        m_HalfTexelX = texture != nullptr ? texture->GetTexelSizeX() * 0.5F : 0;
        m_HalfTexelY = texture != nullptr ? texture->GetTexelSizeY() * 0.5F : 0;
    }
    const float lengthSquared = p.x * p.x + p.y * p.y;
    // The direction from the view's centre to the light, used to turn rotating elements. A light
    // almost at the centre has no usable direction, so the X axis stands in and the division by a
    // tiny length is avoided.
    float dx = 1, dy = 0;
    if (lengthSquared > 0.00001F)
    {
        const float length = std::sqrt(lengthSquared);
        dx = p.x / length;
        dy = p.y / length;
    }
    float b = brightness;
    if (m_UseFog)
        if (const RenderSettings* settings = GetRenderSettingsPtr())
            b *= 1 - settings->CalcFogFactor(p.z);
    if (m_Elements.empty())
        return;
    DynamicVBO& vbo = GetGfxDevice().GetDynamicVBO();
    void* memory = nullptr;
    constexpr uint32_t kChannels = kShaderChannelMaskVertex | kShaderChannelMaskColor | kShaderChannelMaskTexCoord0;
    const uint32_t vertexCount = uint32_t(m_Elements.size() * 4);
    // The chunk may be refused, and then nothing has been reserved to release or draw. On success
    // exactly four vertices per element must be written, the count that ReleaseChunk is given.
    if (!vbo.GetChunk(kChannels, vertexCount, 0, kDynamicQuads, &memory, nullptr))
        return;
    auto* out = static_cast<FlareVertex*>(memory);
    for (const FlareElement& element : m_Elements)
    {
        float cell[4];
        GetAtlasCell(m_TextureLayout, element.m_ImageIndex, m_HalfTexelX, m_HalfTexelY, cell);
        // Scaling by depth cancels the perspective division, so an element keeps its size on
        // screen at any distance. With m_Zoom the brightness scales it too, and it grows as the
        // flare fades in.
        const float s = element.m_Size * p.z * (element.m_Zoom ? b * 0.01F : 0.01F);
        // A plain element has its corners at s along both axes. A rotating one uses (ax, ay) as
        // its half diagonal, and the factor 1.4, close to the square root of 2, keeps it the same
        // size: for direction (1, 0) the corners lie 1.4 s left, right, above and below the
        // centre.
        const float ax = element.m_Rotate ? 1.4F * s * dx : s, ay = element.m_Rotate ? 1.4F * s * dy : s;
        const float t = element.m_Position;
        // Position 0 sits on the light, 1 at the centre of the view and 2 as far out on the
        // opposite side. Depth is unchanged, so the elements lie on a straight line on screen.
        const Vector3f c(p.x * (1 - t), p.y * (1 - t), p.z);
        // Without the light's colour, brightness always dims the element. With it, brightness
        // applies only when m_Fade is set; otherwise the element keeps full strength until the
        // fade reaches zero and RenderFlares skips it.
        ColorRGBAf color = element.m_Color * b;
        if (element.m_UseLightColor)
        {
            const ColorRGBAf& e = element.m_Color;
            color = ColorRGBAf(e.r * lightColor.r, e.g * lightColor.g, e.b * lightColor.b, e.a * lightColor.a);
            if (element.m_Fade)
                color = color * b;
        }
        const ColorRGBA32 packed(color);
        // With a negative p.z, s is negative as well, so the first vertex of a plain element lands
        // at the upper right, which is why it takes uMax and the top edge 1 - vMin.
        const float uMin = cell[0], vMin = cell[1], uMax = cell[2], vMax = cell[3];
        *out++ = { Vector3f(c.x - ax, c.y - ay, c.z), packed, { uMax, 1 - vMin } };
        *out++ = { Vector3f(c.x + ay, c.y - ax, c.z), packed, { uMin, 1 - vMin } };
        *out++ = { Vector3f(c.x + ax, c.y + ay, c.z), packed, { uMin, 1 - vMax } };
        *out++ = { Vector3f(c.x - ay, c.y + ax, c.z), packed, { uMax, 1 - vMax } };
    }
    vbo.ReleaseChunk(vertexCount, 0);
    vbo.DrawChunk(channels);
}

FlareManager& GetFlareManager()
{
    // Never deleted, so the manager stays usable for objects that are torn down at program exit.
    static FlareManager* manager = new FlareManager();
    return *manager;
}

void FlareManager::CreateMaterialIfMissing()
{
    // Made at the first draw, when the built-in resources are surely loaded. A missing shader is looked
    // for once; a material destroyed with its device is made again.
    if (m_Material.Dereference() != nullptr || (m_MaterialTried && m_Material.GetInstanceID() == 0))
        return;
    m_MaterialTried = true;
    // Going back to ID 0 before the lookup is what records a failure: if no shader is found, the
    // ID stays 0 and the test above ends later calls early.
    m_Material = PPtr<Material>();
    if (Shader* shader = GetBuiltinResource<Shader>("Internal-Flare.shader"))
        m_Material = Material::CreateMaterial(*shader, kHideFlagsHideAndDontSave);
}

// Reuses the first free slot before growing. A reused slot still holds the old flare's fades, so
// they are zeroed for every camera and the new flare fades in from nothing. The other record
// fields keep their old values until UpdateFlare is called.
int FlareManager::AddFlare()
{
    for (size_t i = 0; i < m_Flares.size(); ++i)
        if (!m_Flares[i].used)
        {
            m_Flares[i].used = true;
            for (auto& [camera, fades] : m_Cameras)
                fades[i] = 0;
            return int(i);
        }
    m_Flares.emplace_back();
    for (auto& [camera, fades] : m_Cameras)
        fades.push_back(0);
    return int(m_Flares.size() - 1);
}

void FlareManager::UpdateFlare(int handle, Flare* flare, const Vector3f& position, bool directional, float brightness,
                               const ColorRGBAf& color, uint32_t layerMask, uint32_t ignoreLayers)
{
    if (handle < 0 || size_t(handle) >= m_Flares.size())
        return;
    FlareRecord& record = m_Flares[size_t(handle)];
    record.flare = flare != nullptr ? flare->GetInstanceID() : 0;
    record.position = position;
    record.directional = directional;
    record.brightness = brightness;
    record.color = color;
    record.layerMask = layerMask;
    record.ignoreLayers = ignoreLayers;
}

// Only marks the slot free. Erasing it would shift the later records and invalidate the handles
// their owners hold.
void FlareManager::DeleteFlare(int handle)
{
    if (handle >= 0 && size_t(handle) < m_Flares.size())
        m_Flares[size_t(handle)].used = false;
}

// Sizes the fades to the present records; AddFlare extends them from then on. Adding a camera that
// is already known restarts its fades at zero.
void FlareManager::AddCamera(int cameraID) { m_Cameras[cameraID].assign(m_Flares.size(), 0.0F); }

void FlareManager::RemoveCamera(int cameraID) { m_Cameras.erase(cameraID); }

const std::vector<float>* FlareManager::GetFades(int cameraID) const
{
    auto found = m_Cameras.find(cameraID);
    return found != m_Cameras.end() ? &found->second : nullptr;
}

// Moves each fade towards 1 or 0 depending on whether the camera can see the light. Expects fades
// to have one entry per record.
void FlareManager::UpdateFades(Camera& camera, std::vector<float>& fades)
{
    const bool playing = IsWorldPlaying();
    // Fading in takes a third of a second and fading out, at half the step, two thirds. When the
    // world is not playing, the step of 3 exceeds the whole range even when halved, so fades jump
    // straight to their target.
    const float step = playing ? 3 * GetTimeManager().GetDeltaTime() : 3;
    const Transform* transform = camera.QueryComponent<Transform>();
    const Vector3f eye = transform != nullptr ? transform->GetPosition() : Vector3f(0, 0, 0);
    GameManager* physics = static_cast<GameManager*>(GetManagerPtrFromContext(ManagerContext::kPhysicsManager));
    for (size_t i = 0; i < m_Flares.size(); ++i)
    {
        const FlareRecord& flare = m_Flares[i];
        // Skipped records keep their fade as it is: a free slot, or a light whose layers are all
        // ignored.
        if (!flare.used || (flare.layerMask & ~flare.ignoreLayers) == 0)
            continue;
        const Vector3f viewport =
            camera.WorldToViewportPoint(flare.directional ? eye + flare.position : flare.position);
        // The far plane only limits lights that have a real position.
        bool visible = viewport.x > 0 && viewport.x < 1 && viewport.y > 0 && viewport.y < 1 &&
                       (flare.directional || viewport.z < camera.GetFar());
        // Without a physics manager, being inside the view is enough.
        if (visible && physics != nullptr)
        {
            const int occluders = int(~flare.ignoreLayers);
            const Vector3f towards = flare.directional ? -flare.position : flare.position - eye;
            const float length = Magnitude(towards);
            // A light exactly at the eye has no direction to cast along, and dividing by its
            // length would fail; it counts as unobstructed.
            if (length > 0)
                visible = !physics->Raycast(Ray(eye, towards / length),
                                            flare.directional ? kDirectionalRayLength : length, occluders);
        }
        float& fade = fades[i];
        const float target = visible ? 1.0F : 0.0F;
        if (target > fade)
            fade = std::min(fade + step, 1.0F);
        else if (target < fade)
            fade = std::max(fade - step * 0.5F, 0.0F);
    }
}

void FlareManager::RenderFlares()
{
    CreateMaterialIfMissing();
    Material* material = m_Material;
    Camera* camera = GetRenderManager().GetCurrentCamera();
    if (material == nullptr || material->GetShader() == nullptr || camera == nullptr)
        return;
    // Cameras that were not registered with AddCamera draw no flares.
    auto found = m_Cameras.find(camera->GetInstanceID());
    if (found == m_Cameras.end())
        return;
    std::vector<float>& fades = found->second;
    UpdateFades(*camera, fades);

    GfxDevice& device = GetGfxDevice();
    // Both are copied before the view is replaced. At the end the view goes back first, because
    // setting it resets the world matrix.
    const Matrix4x4f view(device.GetViewMatrix()), world(device.GetWorldMatrix());
    device.SetViewMatrix(Matrix4x4f::identity.GetPtr());
    const Matrix4x4f& worldToCamera = camera->GetWorldToCameraMatrix();
    const Texture* previous = nullptr;
    const ChannelAssigns* channels = nullptr;
    for (size_t i = 0; i < m_Flares.size(); ++i)
    {
        const FlareRecord& record = m_Flares[i];
        // The record stores an instance ID, not a pointer, so a flare asset destroyed since the
        // last update comes back as null and is skipped.
        Flare* flare = PPtr<Flare>(record.flare);
        if (!record.used || fades[i] <= 0 || flare == nullptr)
            continue;
        // A directional light is placed against its direction at twice the near distance, 0.6
        // units for a near plane of 0.3, which keeps it clear of that plane. It is transformed as
        // a vector, so the camera's position has no effect on it.
        const Vector3f p = record.directional
                               ? worldToCamera.MultiplyVector3(record.position * (-2 * camera->GetNear()))
                               : worldToCamera.MultiplyPoint3(record.position);
        Texture* texture = flare->GetTexture();
        if (texture == nullptr)
            continue;
        // The pass is set again only when the texture changes, so consecutive flares sharing a
        // texture share one setup. The texture property has to be in place before the pass is
        // applied.
        if (texture != previous)
        {
            SetGlobalTextureProperty("_FlareTexture", *texture);
            channels = material->SetPassWithShader(0, material->GetShader(), 0);
            previous = texture;
        }
        // Null channels mean the pass could not be set; following flares with the same texture are
        // skipped as well.
        if (channels != nullptr)
            flare->Render(p, fades[i] * record.brightness, record.color, *channels);
    }
    device.SetViewMatrix(view.GetPtr());
    device.SetWorldMatrix(world.GetPtr());
}
