#pragma once
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Utilities/LinkedList.h"
#include "math/Color.h"
#include "math/Matrix4x4.h"

class Texture;
class Flare;

struct ShadowSettings
{
    int m_Type = 0;
    int m_Resolution = -1;
    float m_Strength = 1.0F;
    float m_Bias = 0.05F;
    float m_Softness = 4.0F;
    float m_SoftnessFade = 1.0F;

    static const char* GetTypeString() { return "ShadowSettings"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Type, "m_Type");
        transfer.Transfer(m_Resolution, "m_Resolution");
        transfer.Transfer(m_Strength, "m_Strength");
        transfer.Transfer(m_Bias, "m_Bias");
        transfer.Transfer(m_Softness, "m_Softness");
        transfer.Transfer(m_SoftnessFade, "m_SoftnessFade");
    }
};

// A spot, directional, point or (baked only) area light placed by its transform. It keeps what the
// render loops read of it (final colour, light texture and keyword, spot-cone constants, cached
// placement) and puts itself into the device as a fixed-function or per-pixel light. Enabled lights
// are listed by the level's light manager. Main thread only.
class Light : public Behaviour
{
    REGISTER_DERIVED_CLASS(Light, Behaviour, kLightClassID)
    DECLARE_OBJECT_SERIALIZE()
public:
    enum Type
    {
        kSpot = 0,
        kDirectional = 1,
        kPoint = 2,
        kArea = 3,
    };
    enum RenderMode
    {
        kRenderAuto = 0,
        kRenderImportant = 1,
        kRenderNotImportant = 2,
    };
    enum Lightmapping
    {
        kLightmappingRealtimeOnly = 0,
        kLightmappingAuto = 1,
        kLightmappingBakedOnly = 2,
    };
    enum LightTextureMode
    {
        kLightTextureSpot = 0,
        kLightTexturePoint = 1,
        kLightTextureDirectionalCookie = 2,
        kLightTextureNone = 3,
    };

    Light(MemoryLabel memoryLabel, ObjectCreationMode mode);
    static void InitializeClass();

    void Reset() override;
    void CheckConsistency() override;
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void AddToManager() override;
    void RemoveFromManager() override;

    int GetType() const { return m_Type; }
    void SetType(int type);
    const ColorRGBAf& GetColor() const { return m_Color; }
    void SetColor(const ColorRGBAf& color);
    float GetIntensity() const { return m_Intensity; }
    // Clamped to [0, 8].
    void SetIntensity(float intensity);
    float GetRange() const { return m_Range; }
    // 0 for a range not above 0.
    void SetRange(float range);
    float GetSpotAngle() const { return m_SpotAngle; }
    void SetSpotAngle(float degrees);
    int GetRenderMode() const { return m_RenderMode; }
    void SetRenderMode(int mode);
    uint32_t GetCullingMask() const { return m_CullingMask; }
    void SetCullingMask(uint32_t mask) { m_CullingMask = mask; }
    int GetShadows() const { return m_Shadows.m_Type; }
    void SetShadows(int type);
    // Stored as given; the consistency check brings them into range.
    const ShadowSettings& GetShadowSettings() const { return m_Shadows; }
    void SetShadowStrength(float strength) { m_Shadows.m_Strength = strength; }
    void SetShadowBias(float bias) { m_Shadows.m_Bias = bias; }
    void SetShadowSoftness(float softness) { m_Shadows.m_Softness = softness; }
    void SetShadowSoftnessFade(float fade) { m_Shadows.m_SoftnessFade = fade; }
    Texture* GetCookie() const;
    // A cookie of the wrong kind for the light's type is dropped again.
    void SetCookie(Texture* cookie);
    Flare* GetFlare() const;
    void SetFlare(Flare* flare);
    bool GetDrawHalo() const { return m_DrawHalo; }
    void SetDrawHalo(bool draw);
    bool HasCookie() const;
    int GetLightmappingForRender() const;

    const ColorRGBAf& GetFinalColor() const { return m_FinalColor; }
    const Vector3f& GetWorldPosition() const { return m_WorldPosition; }
    const Matrix4x4f& GetWorldToLocalMatrix() const { return m_WorldToLocalMatrix; }
    float GetInvCosHalfSpotAngle() const { return m_InvCosHalfSpotAngle; }
    float GetCotanHalfSpotAngle() const { return m_CotanHalfSpotAngle; }
    // The world direction of the light's local +z axis.
    Vector3f GetWorldForward() const;

    bool IsValidToRender() const;
    float AttenuateApprox(float sqrDistance) const;
    // Fixed-function light index of the device.
    void SetVertexLight(int index);
    const GfxVertexLight& GetVertexLight();
    void CalculateLightMatrix(const Matrix4x4f& worldToLight, Matrix4x4f& out) const;
    void SetLightKeyword() const;
    void SetLightColorAndTexture(float fade) const;
    void SetupForwardAddLight(float fade) const;

    void Precalc();
    void UpdateTransformCache();
    void TransformChanged();
    // Hands its halo (the render settings' halo strength times its colour, intensity and alpha, as
    // wide as that strength times its range) to the halo manager while it draws one and is active and
    // enabled, else takes it back.
    void SetupHalo();
    // Hands the flare to the flare manager while the light is active and enabled, else takes it back.
    void SetupFlare();

    ListNode<Light>& GetListNode() { return m_ListNode; }

protected:
    ~Light() override;

private:
    void UpdateMainLight();
    void RemoveHalo();
    void BuildVertexLight();

    int m_Type = kPoint;
    ColorRGBAf m_Color { 1, 1, 1, 1 };
    float m_Intensity = 1;
    float m_Range = 10;
    float m_SpotAngle = 30;
    float m_CookieSize = 10;
    ShadowSettings m_Shadows;
    PPtr<Texture> m_Cookie;
    bool m_DrawHalo = false;
    bool m_ActuallyLightmapped = false;
    PPtr<Flare> m_Flare;
    int m_RenderMode = kRenderAuto;
    uint32_t m_CullingMask = ~0U;
    int m_Lightmapping = kLightmappingAuto;

    ListNode<Light> m_ListNode;
    int m_HaloHandle = 0;
    int m_FlareHandle = -1;
    Matrix4x4f m_WorldToLocalMatrix = Matrix4x4f::identity;
    Vector3f m_WorldPosition;
    ColorRGBAf m_FinalColor { 1, 1, 1, 1 };
    float m_CotanHalfSpotAngle = 1;
    float m_InvCosHalfSpotAngle = 1;
    PPtr<Texture> m_LightTexture;
    int m_LightTextureMode = kLightTextureNone;
    int m_KeywordIndex = 1;
    GfxVertexLight m_VertexLight;
    bool m_VertexLightValid = false;
};

// 25 / range², the quadratic attenuation of the fixed-function lights.
float LightQuadraticAttenuation(float range);
// The falloff over x = squared distance / squared range, from which the attenuation texture is made.
float LightAttenuateNormalized(float x);
