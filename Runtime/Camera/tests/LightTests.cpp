#include "Runtime/Camera/ForwardLights.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/ShadowCulling.h"
#include "Runtime/Camera/tests/CameraTestScene.h"

namespace
{
    class LightTests : public CameraTestScene
    {
    protected:
        Light& MakeLight(const std::string& name, int type, const Vector3f& position = Vector3f(0, 0, 0))
        {
            Light& light = *MakeGameObject(name, { "Light" }, position).QueryComponent<Light>();
            light.SetType(type);
            return light;
        }

        // As a camera's render culls them, from its shadow culling record.
        static void Cull(Camera& camera, LightManager& manager)
        {
            ShadowCullData data;
            SetupShadowCullData(camera, camera.QueryComponent<Transform>()->GetPosition(), data);
            manager.CullLights(data);
        }
    };
}

TEST(LightFalloff, AttenuationCurve)
{
    struct Case
    {
        float x, expected;
    };
    const Case cases[] = { { 0, 1 }, { 0.64F, 1.0F / 17 }, { 0.8F, 1.0F / 21 * (0.16F / -0.36F + 1) }, { 1, 0 },
                           { 2, 0 }, { 0.2F, 1.0F / 6 } };
    for (const Case& c : cases)
        EXPECT_NEAR(LightAttenuateNormalized(c.x), c.expected, 1e-6F) << c.x;
    EXPECT_FLOAT_EQ(LightQuadraticAttenuation(5), 1);
}

TEST_F(LightTests, SettersClampAndValidity)
{
    Light& spot = MakeLight("spot", Light::kSpot);
    spot.SetSpotAngle(200);
    EXPECT_FLOAT_EQ(spot.GetSpotAngle(), 179);
    spot.SetSpotAngle(0.5F);
    EXPECT_FLOAT_EQ(spot.GetSpotAngle(), 1);
    spot.SetRange(-3);
    EXPECT_FLOAT_EQ(spot.GetRange(), 0);
    spot.SetIntensity(9);
    EXPECT_FLOAT_EQ(spot.GetIntensity(), 8);
    spot.SetRange(0.0005F);
    EXPECT_FALSE(spot.IsValidToRender());
    Light& point = MakeLight("point", Light::kPoint);
    point.SetRange(0.0005F);
    EXPECT_TRUE(point.IsValidToRender());
    EXPECT_TRUE(MakeLight("sun", Light::kDirectional).IsValidToRender());
}

// The brightest important directional light is the main one; ties keep the first listed.
TEST_F(LightTests, MainLightChoice)
{
    LightManager& manager = m_Settings->GetLightManager();
    Light& a = MakeLight("a", Light::kDirectional);
    Light& b = MakeLight("b", Light::kDirectional);
    EXPECT_EQ(manager.GetMainLight(), &a);
    a.SetIntensity(0.5F);
    EXPECT_EQ(manager.GetMainLight(), &b);
    b.SetRenderMode(Light::kRenderNotImportant);
    manager.RecomputeMainLight();
    EXPECT_EQ(manager.GetMainLight(), &a);
    b.SetShadows(1);
    b.SetRenderMode(Light::kRenderAuto);
    b.SetIntensity(0.1F);
    EXPECT_EQ(manager.GetMainLight(), &b) << "shadows count sixteen times";
    MakeLight("point", Light::kPoint);
    manager.RecomputeMainLight();
    EXPECT_EQ(manager.GetMainLight(), &b);
    b.SetEnabled(false);
    EXPECT_EQ(manager.GetMainLight(), &a);
}

// One directional light shining down adds colour x 2 x 16pi/17 x Y_k(up) to each coefficient.
TEST_F(LightTests, DirectionalLightInSphericalHarmonics)
{
    Light& sun = MakeLight("sun", Light::kDirectional);
    sun.GetGameObject().QueryComponent<Transform>()->SetRotation(EulerToQuaternion(Vector3f(1.5707964F, 0, 0)));
    sun.SetColor(ColorRGBAf(1, 0.5F, 0.25F, 1));
    VisibleNode node;
    SHCoefficients sh = {};
    AddLightToSH(node, sun, sh, 1);
    const float expected[9][3] = { { 1.668192F, 0.834096F, 0.417048F },
                                   { -2.889393F, -1.444696F, -0.722348F },
                                   { 0, 0, 0 },
                                   { 0, 0, 0 },
                                   { 0, 0, 0 },
                                   { 0, 0, 0 },
                                   { -1.865095F, -0.932548F, -0.466274F },
                                   { 0, 0, 0 },
                                   { -3.230439F, -1.61522F, -0.80761F } };
    for (int k = 0; k < 9; ++k)
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(sh[k * 3 + c], expected[k][c], 2e-5F) << "coefficient " << k << " channel " << c;
}

// Point lights reach only objects within their range, the nearer first; a light's culling mask
// and render mode order and filter them.
TEST_F(LightTests, LightsForAnObject)
{
    Light& near = MakeLight("near", Light::kPoint, Vector3f(0, 0, 2));
    Light& far = MakeLight("far", Light::kPoint, Vector3f(0, 0, 8));
    MakeLight("out of range", Light::kPoint, Vector3f(0, 0, 30));
    Light& masked = MakeLight("masked", Light::kPoint, Vector3f(0, 0, 1));
    masked.SetCullingMask(1U << 5);
    Light& vertexOnly = MakeLight("vertex", Light::kPoint, Vector3f(0, 0, 1));
    vertexOnly.SetRenderMode(Light::kRenderNotImportant);
    Camera& camera = MakeCamera("camera", Vector3f(0, 0, -10));
    LightManager& manager = m_Settings->GetLightManager();
    Cull(camera, manager);
    const AABB bounds(Vector3f(0, 0, 0), Vector3f(0.5F, 0.5F, 0.5F));
    std::vector<LightCandidate> candidates;
    const int count = manager.FindLightsForObject(bounds, bounds, Matrix4x4f::identity, 1, 1, candidates, false);
    ASSERT_EQ(count, 3);
    EXPECT_EQ(candidates[0].light, &near);
    EXPECT_EQ(candidates[1].light, &far);
    EXPECT_EQ(candidates[2].light, &vertexOnly);
    EXPECT_NEAR(candidates[0].importance, 1.0F / (1 + 4 * 0.25F), 1e-5F);
}

TEST_F(LightTests, FogPublishesOnlyKnownModes)
{
    struct Case
    {
        bool fog;
        int mode, published;
    };
    const Case cases[] = { { false, 1, 0 }, { true, 1, 1 }, { true, 3, 3 },
                           { true, 0, 0 },  { true, 4, 0 }, { true, -2, 0 } };
    for (const Case& c : cases)
    {
        m_Settings->SetUseFog(c.fog);
        m_Settings->SetFogMode(c.mode);
        EXPECT_EQ(m_Settings->GetPublishedFogMode(), c.published) << c.fog << " " << c.mode;
    }
    m_Settings->SetFogDensity(1.5F);
    m_Settings->CheckConsistency();
    EXPECT_FLOAT_EQ(m_Settings->GetFogDensity(), 1);
    m_Settings->SetFogMode(1);
    EXPECT_NEAR(m_Settings->CalcFogFactor(2), 1 - std::exp(-4.0F), 1e-6F);
    m_Settings->SetUseFog(false);
    EXPECT_EQ(m_Settings->CalcFogFactor(2), 0);
}

// A level's lights awake before its render settings take their slot, and a light kept across a load
// outlives the old level's settings: the next render settings adopt both at their first cull, and a
// light disabled while it waits stays out.
TEST_F(LightTests, LightsWithoutRenderSettingsJoinTheNextOnes)
{
    SetManagerInContext(ManagerContext::kRenderSettings, nullptr);
    Light& sun = MakeLight("sun", Light::kDirectional);
    Light& lamp = MakeLight("lamp", Light::kPoint, Vector3f(0, 0, 2));
    SetManagerInContext(ManagerContext::kRenderSettings, m_Settings);
    Camera& camera = MakeCamera("camera", Vector3f(0, 0, -10));
    Cull(camera, m_Settings->GetLightManager());
    EXPECT_EQ(m_Settings->GetLightManager().GetActiveLights().size(), 2U);
    EXPECT_EQ(m_Settings->GetLightManager().GetMainLight(), &sun);

    Object::DestroyAndUnregister(m_Settings);
    lamp.SetEnabled(false);
    m_Settings = ProduceTyped<RenderSettings>();
    m_Settings->Reset();
    SetManagerInContext(ManagerContext::kRenderSettings, m_Settings);
    LightManager& next = m_Settings->GetLightManager();
    Cull(camera, next);
    ASSERT_EQ(next.GetActiveLights().size(), 1U);
    EXPECT_EQ(next.GetActiveLights()[0].light, &sun);
    EXPECT_EQ(next.GetMainLight(), &sun);
}

// Scripts list the lights before any camera has culled (the terrain's trees ask for the directional
// ones in the first frame's cull): waiting lights are adopted by the look, not left out.
TEST_F(LightTests, WaitingLightsAreListedBeforeTheFirstCull)
{
    SetManagerInContext(ManagerContext::kRenderSettings, nullptr);
    Light& sun = MakeLight("sun", Light::kDirectional);
    SetManagerInContext(ManagerContext::kRenderSettings, m_Settings);
    LightManager& manager = m_Settings->GetLightManager();
    std::vector<Light*> listed;
    for (ListNode<Light>& node : manager.GetLights())
        listed.push_back(node.GetData());
    ASSERT_EQ(listed.size(), 1U);
    EXPECT_EQ(listed[0], &sun);
    EXPECT_EQ(manager.GetMainLight(), &sun);
    EXPECT_TRUE(LightManager::GetUnmanagedLights().empty());
}

// A spot light reaches what its cone holds, not all its bounding sphere holds: beside the cone's
// mouth or behind its apex is out. Its culled bounds are the cone's box.
TEST_F(LightTests, SpotLightsReachWhatTheirConeHolds)
{
    Light& spot = MakeLight("spot", Light::kSpot);
    spot.SetRange(10);
    spot.SetSpotAngle(30);
    Camera& camera = MakeCamera("camera", Vector3f(0, 0, -10));
    LightManager& manager = m_Settings->GetLightManager();
    Cull(camera, manager);
    ASSERT_EQ(manager.GetActiveLights().size(), 1U);
    const AABB& cone = manager.GetActiveLights()[0].bounds;
    const float b = 10 * std::tan(15 * 3.1415927F / 180);
    EXPECT_NEAR(cone.m_Center.z, 5, 1e-4F);
    EXPECT_NEAR(cone.m_Extent.z, 5, 1e-4F);
    EXPECT_NEAR(cone.m_Extent.x, b, 1e-4F);
    EXPECT_NEAR(cone.m_Extent.y, b, 1e-4F);

    struct Case
    {
        Vector3f centre;
        bool reached;
    };
    const Case cases[] = {
        { Vector3f(0, 0, 5), true },  { Vector3f(0, 0, 9.8F), true }, { Vector3f(1.5F, 0, 5), true },
        { Vector3f(3, 0, 5), false }, { Vector3f(0, 0, -2), false },  { Vector3f(0, 2.5F, 3), false }
    };
    const Vector3f extent(0.5F, 0.5F, 0.5F);
    const AABB local(Vector3f(0, 0, 0), extent);
    for (const Case& c : cases)
    {
        Matrix4x4f world;
        world.SetTranslate(c.centre);
        std::vector<LightCandidate> candidates;
        const int count = manager.FindLightsForObject(AABB(c.centre, extent), local, world, 1, 1, candidates, false);
        EXPECT_EQ(count, c.reached ? 1 : 0) << c.centre.x << ", " << c.centre.y << ", " << c.centre.z;
    }
}

// A spot light whose whole cone lies beyond the far clip plane is listed but not visible.
TEST_F(LightTests, SpotLightBeyondTheFarPlaneIsNotVisible)
{
    Light& spot = MakeLight("spot", Light::kSpot, Vector3f(0, 0, 50));
    spot.SetRange(5);
    Camera& camera = MakeCamera("camera", Vector3f(0, 0, 0));
    camera.SetFar(40);
    LightManager& manager = m_Settings->GetLightManager();
    Cull(camera, manager);
    ASSERT_EQ(manager.GetActiveLights().size(), 1U);
    EXPECT_FALSE(manager.GetActiveLights()[0].visible);
    spot.GetGameObject().QueryComponent<Transform>()->SetPosition(Vector3f(0, 0, 38));
    Cull(camera, manager);
    EXPECT_TRUE(manager.GetActiveLights()[0].visible);
}
