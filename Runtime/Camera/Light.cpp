/*
 * Holds a light's settings and turns them into what rendering needs: a linked-list entry for the
 * light manager, a halo, a flare, a fixed-function vertex light and the shader values of a forward
 * pass. Precalc derives the colour, cone factors, cookie mode and keyword from the settings, and
 * then refreshes halo and flare. The vertex light is built only on request, so setters just mark
 * it stale. World position and matrix are cached while the light is listed, and the forward pass
 * reads those caches instead of the transform.
 */
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/Flare.h"
#include "Runtime/Camera/Halo.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/BaseClasses/PlainClasses.h"
#include "Runtime/Camera/LightManager.h"
#include "Runtime/Camera/RenderLoops/RenderLoop.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Serialize/MathTransfer.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Utilities/LogAssert.h"
#include <algorithm>
#include <cmath>

namespace
{
    const char* const kLightFile = "Runtime/Camera/Light";
    // Precalc stores positions in this array as m_KeywordIndex, so the order here and the numbers
    // there must change together.
    const char* const kLightKeywords[] = { "SPOT", "DIRECTIONAL", "DIRECTIONAL_COOKIE", "POINT", "POINT_COOKIE" };
    // Layers 1 and 2, "TransparentFX" and "Ignore Raycast", never hide a light's flare.
    const uint32_t kFlareIgnoredLayers = 6;

    void OnLightTransformChanged(Object* receiver, int, MessageData&)
    {
        static_cast<Light*>(receiver)->TransformChanged();
    }

    // Null while there are no render settings; callers then fall back to the unmanaged list or
    // skip the step.
    LightManager* GetLightManagerPtr()
    {
        RenderSettings* settings = GetRenderSettingsPtr();
        return settings != nullptr ? &settings->GetLightManager() : nullptr;
    }
}

float LightQuadraticAttenuation(float range) { return 25.0F / (range * range); }

// Takes the squared distance divided by the squared range, so the 0.64 below stands for 80% of the
// range. Up to there it matches AttenuateApprox; beyond, a linear ramp brings it to exactly 0 at
// the range. For x = 0.82 the base value 1 / 21.5 is halved to about 0.023.
float LightAttenuateNormalized(float x)
{
    const float a = 1.0F / (1.0F + LightQuadraticAttenuation(1.0F) * x);
    if (x < 0.64000005F)
        return a;
    if (x > 1.0F)
        return 0.0F;
    return a * ((x - 0.64000005F) / -0.36F + 1.0F);
}

IMPLEMENT_CLASS(Light)
IMPLEMENT_OBJECT_SERIALIZE(Light)

Light::Light(MemoryLabel memoryLabel, ObjectCreationMode mode) : Behaviour(memoryLabel, mode), m_ListNode(this) {}

// The node is a member, so it must be unlinked before the light's memory goes, or the list would
// point into freed memory.
Light::~Light() { m_ListNode.RemoveFromList(); }

void Light::InitializeClass()
{
    GameObject::RegisterMessageHandler(kClassID, kTransformChanged, &OnLightTransformChanged, kMessageInt);
}

template<class TransferFunction>
void Light::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(3);
    transfer.Transfer(m_Type, "m_Type", kMetaSimpleEditor);
    transfer.Transfer(m_Color, "m_Color", kMetaSimpleEditor);
    transfer.Transfer(m_Intensity, "m_Intensity");
    transfer.Transfer(m_Range, "m_Range", kMetaSimpleEditor);
    transfer.Transfer(m_SpotAngle, "m_SpotAngle", kMetaSimpleEditor);
    transfer.Transfer(m_CookieSize, "m_CookieSize");
    transfer.Transfer(m_Shadows, "m_Shadows");
    transfer.Transfer(m_Cookie, "m_Cookie");
    transfer.Transfer(m_DrawHalo, "m_DrawHalo", kMetaSimpleEditor);
    transfer.Transfer(m_ActuallyLightmapped, "m_ActuallyLightmapped");
    // Part of the stored layout: it restores alignment after the flags above. Moving it, or
    // reordering the fields around it, changes how the data is read.
    transfer.Align();
    transfer.Transfer(m_Flare, "m_Flare");
    transfer.Transfer(m_RenderMode, "m_RenderMode");
    transfer.Transfer(m_CullingMask, "m_CullingMask");
    transfer.Transfer(m_Lightmapping, "m_Lightmapping");
}

void Light::Reset()
{
    Super::Reset();
    m_Shadows = ShadowSettings();
    m_Color = ColorRGBAf(1, 1, 1, 1);
    m_Intensity = 1;
    m_Range = 10;
    m_CookieSize = 10;
    m_SpotAngle = 30;
    m_Lightmapping = kLightmappingAuto;
    m_RenderMode = kRenderAuto;
    m_DrawHalo = false;
    m_Type = kPoint;
    m_CullingMask = ~0U;
    // The derived values must follow the defaults, or the light would go on rendering with its old
    // colour and cone.
    Precalc();
}

void Light::CheckConsistency()
{
    Super::CheckConsistency();
    if (Texture* cookie = m_Cookie)
    {
        const bool cube = Object::IsDerivedFrom(*cookie, kCubemapClassID);
        // A point light takes only a cubemap and the other types take only non-cube textures, so a
        // cookie of the wrong kind is dropped without a message.
        if ((m_Type == kPoint) != cube)
            m_Cookie = PPtr<Texture>();
        else if (m_Type == kSpot && cookie->GetDataWidth() != cookie->GetDataHeight())
        {
            ErrorStringAt("Spotlight cookies must be square (width and height must be equal)", kLightFile, __LINE__,
                          GetInstanceID());
            m_Cookie = PPtr<Texture>();
        }
    }
    m_Range = std::max(m_Range, 0.0F);
    // Keeps the half angle between 0.5 and 89.5 degrees, where neither the sine nor the cosine
    // that Precalc divides by is zero.
    m_SpotAngle = std::max(std::min(m_SpotAngle, 179.0F), 1.0F);
    m_CookieSize = std::max(m_CookieSize, 0.0F);
    m_Shadows.m_Bias = std::clamp(m_Shadows.m_Bias, 0.0F, 10.0F);
    m_Shadows.m_Softness = std::clamp(m_Shadows.m_Softness, 1.0F, 8.0F);
    m_Shadows.m_SoftnessFade = std::clamp(m_Shadows.m_SoftnessFade, 0.1F, 5.0F);
}

void Light::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    // Skipped for a load from disk, as AddToManager fills the cache when the light is listed. The
    // stale mark and Precalc below apply to any awake, since the fields may have changed.
    if ((mode & kAwakeDidLoadFromDisk) == 0 && GetEnabled() && IsActive())
    {
        UpdateTransformCache();
        UpdateMainLight();
    }
    m_VertexLightValid = false;
    Precalc();
}

void Light::AddToManager()
{
    // Needed before listing, because TransformChanged leaves the cache alone for an unlisted
    // light, which may have moved since.
    UpdateTransformCache();
    if (LightManager* manager = GetLightManagerPtr())
        manager->AddLight(*this);
    else
        LightManager::GetUnmanagedLights().push_back(m_ListNode);
    SetupHalo();
    SetupFlare();
}

void Light::RemoveFromManager()
{
    // A light can be listed without a manager, so both ways of leaving the list are covered,
    // mirroring AddToManager.
    if (LightManager* manager = GetLightManagerPtr())
        manager->RemoveLight(*this);
    else
        m_ListNode.RemoveFromList();
    RemoveHalo();
    if (m_FlareHandle != -1)
        GetFlareManager().DeleteFlare(m_FlareHandle);
    m_FlareHandle = -1;
}

void Light::UpdateMainLight()
{
    // A light outside the list must not be considered as the main light, so its setters end here
    // without effect.
    if (LightManager* manager = GetLightManagerPtr(); manager != nullptr && m_ListNode.IsInList())
        manager->UpdateMainLight(*this);
}

void Light::SetType(int type)
{
    m_Type = type;
    m_VertexLightValid = false;
    // Runs before UpdateMainLight, so that the manager is given a light whose derived values are
    // already current.
    Precalc();
    UpdateMainLight();
}

void Light::SetColor(const ColorRGBAf& color)
{
    m_Color = color;
    m_VertexLightValid = false;
    Precalc();
    UpdateMainLight();
}

void Light::SetIntensity(float intensity)
{
    m_Intensity = std::clamp(intensity, 0.0F, 8.0F);
    m_VertexLightValid = false;
    Precalc();
    UpdateMainLight();
}

void Light::SetRange(float range)
{
    // A negative range becomes 0, and so does NaN, because the comparison is false for it.
    m_Range = range > 0.0F ? range : 0.0F;
    m_VertexLightValid = false;
    Precalc();
}

void Light::SetSpotAngle(float degrees)
{
    m_SpotAngle = degrees;
    // Limits the angle before Precalc uses it: 200 becomes 179 and 0 becomes 1.
    CheckConsistency();
    m_VertexLightValid = false;
    Precalc();
}

void Light::SetRenderMode(int mode)
{
    m_RenderMode = mode;
    m_VertexLightValid = false;
}

void Light::SetShadows(int type)
{
    m_Shadows.m_Type = type;
    UpdateMainLight();
}

Texture* Light::GetCookie() const { return m_Cookie; }

void Light::SetCookie(Texture* cookie)
{
    if (PPtr<Texture>(cookie) == m_Cookie)
        return;
    m_Cookie = cookie;
    // May drop the new cookie again if it does not suit the light type, so GetCookie can return
    // null right after this call. Precalc has to follow to pick up whichever texture is left.
    CheckConsistency();
    m_VertexLightValid = false;
    Precalc();
}

Flare* Light::GetFlare() const { return m_Flare; }

void Light::SetFlare(Flare* flare)
{
    // Compares by instance ID, with null counted as 0, so setting the same flare again costs
    // nothing.
    if (m_Flare.GetInstanceID() == (flare != nullptr ? flare->GetInstanceID() : 0))
        return;
    m_Flare = flare;
    // An inactive light only stores the flare; AddToManager sets it up later.
    if (GetEnabled() && IsActive())
        SetupFlare();
}

void Light::SetDrawHalo(bool draw)
{
    m_DrawHalo = draw;
    SetupHalo();
}

void Light::RemoveHalo()
{
    // Withdraws a request SetupHalo may have left while there was no halo manager, so a disabled
    // light is not given a halo later.
    StopWaitingForHaloManager(GetInstanceID());
    if (HaloManager* manager = GetHaloManagerPtr(); manager != nullptr && m_HaloHandle != 0)
        manager->DeleteHalo(m_HaloHandle);
    // Cleared even without a manager, since a handle must not outlive the manager that issued it.
    // For halos 0 means none, while for flares it is -1.
    m_HaloHandle = 0;
}

void Light::SetupHalo()
{
    if (!m_DrawHalo || !GetEnabled() || !IsActive())
    {
        RemoveHalo();
        return;
    }
    HaloManager* manager = GetHaloManagerPtr();
    if (manager == nullptr)
    {
        // The light cannot get a halo yet, so it leaves its instance ID to be served once a
        // manager exists.
        WaitForHaloManager(GetInstanceID());
        return;
    }
    const RenderSettings* settings = GetRenderSettingsPtr();
    const float strength = settings != nullptr ? settings->GetHaloStrength() : 0.5F;
    // The colour as stored, not converted to the active colour space as the light itself is.
    const float s = strength * m_Intensity * m_Color.a;
    // With strength 0.5, intensity 2 and alpha 0.5 the factor is 0.5, so a red of 1 is stored as
    // 0.5.
    const ColorRGBA32 color(ColorRGBAf(m_Color.r * s, m_Color.g * s, m_Color.b * s, m_Color.a * s));
    const Transform* transform = QueryComponent<Transform>();
    const Vector3f position = transform != nullptr ? transform->GetPosition() : Vector3f(0, 0, 0);
    // The handle is kept between calls, so repeated set-ups move and recolour one halo instead of
    // adding more.
    if (m_HaloHandle == 0)
        m_HaloHandle = manager->AddHalo();
    manager->UpdateHalo(m_HaloHandle, position, color, strength * m_Range, 1 << GetGameObject().GetLayer());
}

void Light::SetupFlare()
{
    Flare* flare = m_Flare;
    if (flare == nullptr || !GetEnabled() || !IsActive())
    {
        // Also the way an existing flare disappears when its asset is cleared or the light is
        // switched off.
        if (m_FlareHandle != -1)
            GetFlareManager().DeleteFlare(m_FlareHandle);
        m_FlareHandle = -1;
        return;
    }
    const bool directional = m_Type == kDirectional;
    const Transform* transform = QueryComponent<Transform>();
    const Vector3f position =
        directional ? GetWorldForward() : (transform != nullptr ? transform->GetPosition() : Vector3f(0, 0, 0));
    FlareManager& manager = GetFlareManager();
    if (m_FlareHandle == -1)
        m_FlareHandle = manager.AddFlare();
    const RenderSettings* settings = GetRenderSettingsPtr();
    // Passes the derived colour, so Precalc must have run since the last colour or intensity
    // change; it calls this method as its last step for that reason.
    manager.UpdateFlare(m_FlareHandle, flare, position, directional,
                        settings != nullptr ? settings->GetFlareStrength() : 1, m_FinalColor,
                        1U << GetGameObject().GetLayer(), kFlareIgnoredLayers);
}

// The cheap ID test comes first; the second test makes a reference to a texture that no longer
// exists count as no cookie.
bool Light::HasCookie() const { return m_Cookie.GetInstanceID() != 0 && static_cast<Texture*>(m_Cookie) != nullptr; }

int Light::GetLightmappingForRender() const
{
    if (m_Type == kArea)
        return kLightmappingBakedOnly;
    // The chosen mode counts only once the light has really been lightmapped; until then it is
    // treated as fully realtime.
    return m_ActuallyLightmapped ? m_Lightmapping : kLightmappingRealtimeOnly;
}

Vector3f Light::GetWorldForward() const
{
    const Transform* transform = QueryComponent<Transform>();
    return transform != nullptr ? transform->TransformDirection(Vector3f(0, 0, 1)) : Vector3f(0, 0, 1);
}

bool Light::IsValidToRender() const
{
    // Rejects ranges and angles so small that the light would reach nothing, before the light
    // matrix divides by the range. Other types are accepted regardless of range.
    if (m_Type == kSpot)
        return !(m_Range < 0.001F || m_SpotAngle < 0.001F);
    if (m_Type == kPoint)
        return !(m_Range < 1.0e-8F);
    return true;
}

float Light::AttenuateApprox(float sqrDistance) const
{
    // Has no cut-off at the range: with range 10, a distance of 5 gives 1 / 7.25, about 0.14, and
    // a distance of 10 still gives 1/26.
    return 1.0F / (1.0F + sqrDistance * LightQuadraticAttenuation(m_Range));
}

// Must run after any change to type, colour, intensity, range, spot angle or cookie, because
// rendering reads the members derived here and not the settings. It is also what moves the halo
// and flare after a transform change.
void Light::Precalc()
{
    Texture* cookie = m_Cookie;
    switch (m_Type)
    {
    case kSpot:
        m_LightTexture = cookie;
        m_LightTextureMode = kLightTextureSpot;
        m_KeywordIndex = 0;
        break;
    case kDirectional:
        m_LightTexture = cookie;
        m_LightTextureMode = cookie != nullptr ? kLightTextureDirectionalCookie : kLightTextureNone;
        // Only directional and point lights have a separate keyword for a cookie; a spot light
        // uses the same one with or without.
        m_KeywordIndex = cookie != nullptr ? 2 : 1;
        break;
    case kPoint:
        m_LightTexture = cookie;
        m_LightTextureMode = kLightTexturePoint;
        m_KeywordIndex = cookie != nullptr ? 4 : 3;
        break;
    default: break;
    }
    // The conversion comes before the intensity, so intensity scales the converted colour
    // linearly.
    const ColorRGBAf color = ColorToActiveSpace(m_Color);
    m_FinalColor =
        ColorRGBAf(color.r * m_Intensity, color.g * m_Intensity, color.b * m_Intensity, color.a * m_Intensity);
    // Half the cone angle in radians: 30 degrees becomes 0.2618, that is 15 degrees, with a
    // cotangent of about 3.73 and an inverse cosine of about 1.035.
    const float half = m_SpotAngle * 0.5F / 360.0F * 2.0F * 3.1415927F;
    m_CotanHalfSpotAngle = std::cos(half) / std::sin(half);
    m_InvCosHalfSpotAngle = 1.0F / std::cos(half);
    SetupHalo();
    SetupFlare();
}

void Light::UpdateTransformCache()
{
    const Transform* transform = QueryComponent<Transform>();
    if (transform == nullptr)
        return;
    // The matrix leaves scale out, so scaling the light's object does not change its range or
    // cookie size.
    transform->GetWorldToLocalMatrixNoScale(m_WorldToLocalMatrix);
    m_WorldPosition = transform->GetPosition();
}

void Light::TransformChanged()
{
    // An unlisted light skips this work, as AddToManager refreshes the cache. The vertex light is
    // marked stale either way, because it is built from the transform itself.
    if (m_ListNode.IsInList())
    {
        UpdateTransformCache();
        Precalc();
    }
    m_VertexLightValid = false;
}

// Fills the fixed-function form of the light. The fourth component of the position tells a point
// in space (1) from a direction (0), and a spot angle of -1 means there is no cone.
void Light::BuildVertexLight()
{
    GfxVertexLight& light = m_VertexLight;
    light.type = m_Type;
    const Transform* transform = QueryComponent<Transform>();
    const Vector3f position = transform != nullptr ? transform->GetPosition() : Vector3f(0, 0, 0);
    const Vector3f forward = GetWorldForward();
    switch (m_Type)
    {
    case kSpot:
        light.position[0] = position.x, light.position[1] = position.y, light.position[2] = position.z;
        light.position[3] = 1;
        light.spotDirection[0] = forward.x, light.spotDirection[1] = forward.y, light.spotDirection[2] = forward.z;
        light.spotDirection[3] = 0;
        light.spotAngle = m_SpotAngle;
        light.quadAtten = LightQuadraticAttenuation(m_Range);
        break;
    case kDirectional:
        light.position[0] = forward.x, light.position[1] = forward.y, light.position[2] = forward.z;
        light.position[3] = 0;
        // With no quadratic term the attenuation stays 1, so a directional light does not weaken
        // with distance.
        light.quadAtten = 0;
        light.spotDirection[0] = 1, light.spotDirection[1] = light.spotDirection[2] = light.spotDirection[3] = 0;
        light.spotAngle = -1;
        break;
    case kPoint:
        light.position[0] = position.x, light.position[1] = position.y, light.position[2] = position.z;
        light.position[3] = 1;
        light.spotAngle = -1;
        light.quadAtten = LightQuadraticAttenuation(m_Range);
        light.spotDirection[0] = 1, light.spotDirection[1] = light.spotDirection[2] = light.spotDirection[3] = 0;
        break;
    case kArea: break;
    default: ErrorStringAt("Unsupported light type", kLightFile, __LINE__, GetInstanceID()); break;
    }
    light.color[0] = m_FinalColor.r, light.color[1] = m_FinalColor.g, light.color[2] = m_FinalColor.b;
    light.color[3] = m_FinalColor.a;
    // Set after an unsupported type too, so the error appears once per change and not on each
    // fetch.
    m_VertexLightValid = true;
}

const GfxVertexLight& Light::GetVertexLight()
{
    // Several setters in a row cost one rebuild, done when the light is next used.
    if (!m_VertexLightValid)
        BuildVertexLight();
    return m_VertexLight;
}

void Light::SetVertexLight(int index) { GetGfxDevice().SetLight(index, GetVertexLight()); }

// Builds the matrix that takes a world position to cookie or attenuation coordinates. It is
// applied right to left: into light space first, then scaled, then projected or shifted. When the
// light needs no texture, the output is left untouched, so the caller must initialise it.
void Light::CalculateLightMatrix(const Matrix4x4f& worldToLight, Matrix4x4f& out) const
{
    Matrix4x4f m;
    switch (m_LightTextureMode)
    {
    case kLightTextureSpot: {
        Matrix4x4f projection = Matrix4x4f::identity;
        // Makes w equal to z times twice the tangent of the half angle, so dividing by w puts the
        // cone's edge at 0.5. For a 90 degree cone at z = 10 the edge is x = 10, and 10 / 20 =
        // 0.5; the range cancels out.
        projection.Get(3, 2) = 2.0F / m_CotanHalfSpotAngle;
        projection.Get(3, 3) = 0;
        Matrix4x4f scale;
        scale.SetScale(Vector3f(1 / m_Range, 1 / m_Range, 1 / m_Range));
        m = projection;
        m *= scale;
        break;
    }
    // Dividing by the range gives a vector of length 1 at the edge of the light's reach.
    case kLightTexturePoint: m.SetScale(Vector3f(1 / m_Range, 1 / m_Range, 1 / m_Range)); break;
    case kLightTextureDirectionalCookie: {
        // Centres the cookie on the light's axis: with size 10, x = -5 maps to 0 and x = 5 to 1.
        // Coordinates beyond that leave the 0 to 1 span, and depth is flattened to 0.
        m.SetTranslate(Vector3f(0.5F, 0.5F, 0));
        Matrix4x4f scale;
        scale.SetScale(Vector3f(1 / m_CookieSize, 1 / m_CookieSize, 0));
        m *= scale;
        break;
    }
    default: return;
    }
    out = m;
    out *= worldToLight;
}

void Light::SetLightKeyword() const
{
    static int indices[5] = { -1, -1, -1, -1, -1 };
    // The keyword names are looked up on the first call only; -1 in the first entry means this has
    // not happened yet.
    if (indices[0] < 0)
        for (int i = 0; i < 5; ++i)
            indices[i] = GetShaderKeywordIndex(kLightKeywords[i]);
    // All five are cleared first because the previous light may have enabled another one, and the
    // shader should see a single light type.
    for (int index : indices)
        g_ShaderKeywords.Disable(index);
    g_ShaderKeywords.Enable(indices[m_KeywordIndex]);
}

void Light::SetLightColorAndTexture(float fade) const
{
    BuiltinShaderParamValues& values = GetGfxDevice().GetBuiltinParamValues();
    values.SetVector(FindBuiltinShaderParam(kBuiltinVectorParam, "_LightColor0"), m_FinalColor.r * fade,
                     m_FinalColor.g * fade, m_FinalColor.b * fade, m_FinalColor.a * fade);
    // Without a cookie the global texture is left as it was; the keyword set by SetLightKeyword
    // tells the shader which kind of light it has.
    if (Texture* texture = m_LightTexture)
        SetGlobalTextureProperty("_LightTexture0", *texture);
}

void Light::SetupForwardAddLight(float fade) const
{
    BuiltinShaderParamValues& values = GetGfxDevice().GetBuiltinParamValues();
    const int position = FindBuiltinShaderParam(kBuiltinVectorParam, "_WorldSpaceLightPos0");
    if (m_Type == kDirectional)
    {
        // The shader gets the direction towards the light, hence the negated forward axis, and w =
        // 0 marks it as a direction.
        const Vector3f back = -GetWorldForward();
        values.SetVector(position, back.x, back.y, back.z, 0);
    }
    else
        values.SetVector(position, m_WorldPosition.x, m_WorldPosition.y, m_WorldPosition.z, 1);
    // Starts as identity because a directional light without a cookie leaves the matrix as it is
    // passed in.
    Matrix4x4f lightMatrix = Matrix4x4f::identity;
    CalculateLightMatrix(m_WorldToLocalMatrix, lightMatrix);
    values.SetExtraMatrix(FindBuiltinShaderParam(kBuiltinMatrixParam, "_LightMatrix0"), lightMatrix.GetPtr());
    SetLightKeyword();
    SetLightColorAndTexture(fade);
}
