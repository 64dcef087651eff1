/*
 * Checks the shadow culling record built from a camera and the quality settings: its planes, its
 * culling sphere and the matrix it keeps, then how the light manager culls lights with it. The
 * fixture adds a quality settings object to the camera scene, and the tests change that object or
 * the camera and record again, since a record holds the values of the moment it was made. Two
 * tests at the end need no scene and cover the shadow keywords and the triangle normal.
 */
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightManager.h"
#include "Runtime/Camera/ShadowCulling.h"
#include "Runtime/Camera/tests/CameraTestScene.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include <cmath>

namespace
{
    // The camera scene with quality settings at their default level ("Good": a shadow distance of 40,
    // shadows projected with a culling sphere). Cameras look along +z.
    class ShadowCullingTests : public CameraTestScene
    {
    protected:
        // The base scene comes up before the settings are put into the manager context, and
        // TearDown undoes the steps in the reverse order.
        void SetUp() override
        {
            CameraTestScene::SetUp();
            m_Quality = ProduceTyped<QualitySettings>();
            m_Quality->Reset();
            SetManagerInContext(ManagerContext::kQualitySettings, m_Quality);
        }

        void TearDown() override
        {
            // The context lets go of the settings before they are destroyed, so it is not left
            // pointing at a dead object.
            SetManagerInContext(ManagerContext::kQualitySettings, nullptr);
            Object::DestroyAndUnregister(m_Quality);
            CameraTestScene::TearDown();
        }

        // The record takes the camera's position as an argument of its own; the helper passes the
        // transform's, so both agree.
        static ShadowCullData Record(Camera& camera)
        {
            ShadowCullData data;
            SetupShadowCullData(camera, camera.QueryComponent<Transform>()->GetPosition(), data);
            return data;
        }

        // A point exactly on the plane counts as inside, which is why the tests probe a little to
        // either side.
        static bool Inside(const Plane& plane, const Vector3f& point) { return plane.GetDistanceToPoint(point) >= 0; }

        static void ExpectMatrixNear(const Matrix4x4f& expected, const Matrix4x4f& actual, const char* what)
        {
            for (int i = 0; i < 16; ++i)
                EXPECT_NEAR(actual[i], expected[i], 1e-4F) << what << ", element " << i;
        }

        QualitySettings* m_Quality = nullptr;
    };
}

// The record's far plane stands at the shadow distance, the quality level's but never past the far
// clip plane; the near plane stays at the near clip plane.
TEST_F(ShadowCullingTests, TheFarPlaneIsPulledInToTheShadowDistance)
{
    struct Case
    {
        float far, qualityDistance, distance;
    };
    // The quality distance of 150 is cut to the far plane's 50, the 40 is used as it is, and 0
    // stays 0 instead of falling back to the far plane.
    const Case cases[] = { { 50, 150, 50 }, { 1000, 40, 40 }, { 200, 0, 0 } };
    for (const Case& c : cases)
    {
        Camera& camera = MakeCamera("camera", Vector3f(0, 1, 3));
        camera.SetFar(c.far);
        m_Quality->SetShadowDistance(c.qualityDistance);
        EXPECT_FLOAT_EQ(GetShadowDistance(camera), c.distance);
        const ShadowCullData data = Record(camera);
        EXPECT_FLOAT_EQ(data.shadowDistance, c.distance);
        // The ratio is 1 for the first case, 40 / 1000 = 0.04 for the second and 0 for the third.
        EXPECT_FLOAT_EQ(data.shadowFarRatio, c.distance / c.far);
        EXPECT_FLOAT_EQ(data.cameraFar, c.far);
        EXPECT_NEAR(data.viewDir.z, 1, 1e-6F);
        // The offset is the camera's position measured along the view direction, here its z of 3.
        // The far plane depth adds the camera's own far distance and not the shadow distance: 1003
        // in the second case.
        EXPECT_NEAR(data.viewPlaneOffset, 3, 1e-5F);
        EXPECT_NEAR(data.farPlaneDepth, 3 + c.far, 1e-3F);
        const Plane& farPlane = data.cullingPlanes[5];
        // Two probes a hundredth either side bracket the plane: with a distance of 40 from z = 3,
        // 42.99 is inside and 43.01 outside. Each plane is tested alone, so the case with distance
        // 0 works too, although its far plane lies in front of the near one.
        EXPECT_TRUE(Inside(farPlane, Vector3f(0, 1, 3 + c.distance - 0.01F))) << "far " << c.far;
        EXPECT_FALSE(Inside(farPlane, Vector3f(0, 1, 3 + c.distance + 0.01F))) << "far " << c.far;
        const Plane& nearPlane = data.cullingPlanes[4];
        EXPECT_TRUE(Inside(nearPlane, Vector3f(0, 1, 3 + camera.GetNear() + 0.01F)));
        EXPECT_FALSE(Inside(nearPlane, Vector3f(0, 1, 3 + camera.GetNear() - 0.01F)));
        // A fresh record has the same six planes for casters as for culling, compared exactly
        // because nothing should have been recomputed.
        for (int i = 0; i < 6; ++i)
        {
            EXPECT_EQ(data.shadowCasterPlanes[i].normal, data.cullingPlanes[i].normal);
            EXPECT_EQ(data.shadowCasterPlanes[i].distance, data.cullingPlanes[i].distance);
        }
        Destroy(camera.GetGameObject());
    }
}

// The sphere sits fade x distance in front of the camera with (1 - fade) x distance as its radius;
// without projected shadows there is none and the radius stays 1e15.
TEST_F(ShadowCullingTests, TheCullingSphereFollowsTheFieldOfViewsFade)
{
    Camera& camera = MakeCamera("camera", Vector3f(2, 0, 0));
    camera.SetFieldOfView(60);
    // At 60 degrees the fade is 0.4 x 2/3, about 0.267. At 200 degrees the bracket turns negative,
    // and the result is held at 0.
    EXPECT_NEAR(GetShadowFade(camera), 0.4F * (1 - 60.0F / 180), 1e-6F);
    camera.SetFieldOfView(200);
    EXPECT_EQ(GetShadowFade(camera), 0) << "clamped";
    camera.SetFieldOfView(60);

    ShadowCullData data = Record(camera);
    const float fade = 0.4F * (1 - 60.0F / 180);
    ASSERT_TRUE(data.useSphereCulling);
    EXPECT_NEAR(data.shadowCullCenter.x, 2, 1e-5F);
    // The centre lies about 10.67 in front and the radius is about 29.33, so the sphere just
    // reaches the shadow distance of 40.
    EXPECT_NEAR(data.shadowCullCenter.z, fade * 40, 1e-4F);
    EXPECT_NEAR(data.shadowCullRadius, 40 * (1 - fade), 1e-4F);
    EXPECT_NEAR(data.shadowCullSquaredRadius, data.shadowCullRadius * data.shadowCullRadius, 1e-2F);

    m_Quality->SetShadowProjection(0);
    // The arguments start with values that no calculation would give, which shows that a false
    // return leaves both untouched.
    Vector3f centre(7, 7, 7);
    float radius = 3;
    EXPECT_FALSE(CalculateShadowCullingSphere(camera, centre, radius));
    EXPECT_EQ(centre, Vector3f(7, 7, 7));
    EXPECT_EQ(radius, 3);
    data = Record(camera);
    EXPECT_FALSE(data.useSphereCulling);
    EXPECT_EQ(data.shadowCullRadius, 1e15F);
    // The centre is the zero vector and not the camera's position, whose x is 2.
    EXPECT_EQ(data.shadowCullCenter, Vector3f(0, 0, 0));
}

// A custom plain perspective is kept; any matrix whose frustum edges do not meet at the camera (an
// orthographic one, on either kind of camera) gives way to the camera's standard projection.
TEST_F(ShadowCullingTests, OnlyAPlainPerspectiveKeepsTheCamerasOwnMatrix)
{
    Camera& camera = MakeCamera("camera", Vector3f(1, 2, -4));
    // The aspect is fixed at 1.5 so that the matrices built by hand below have the same shape as
    // the camera's.
    camera.SetAspect(1.5F);
    Matrix4x4f narrow;
    narrow.SetPerspective(30, 1.5F, camera.GetNear(), camera.GetFar());
    camera.SetProjectionMatrix(narrow);
    // The default field of view would give another matrix, so a match proves that the custom 30
    // degrees went into the record.
    ExpectMatrixNear(camera.GetWorldToClipMatrix(), Record(camera).worldToClip, "a narrower perspective");

    Matrix4x4f flat;
    flat.SetOrtho(-3, 3, -2, 2, camera.GetNear(), camera.GetFar());
    camera.SetProjectionMatrix(flat);
    Matrix4x4f standard;
    // The expected matrix is projection times world-to-camera, from the camera's field of view and
    // not from the flat matrix just set.
    standard.SetPerspective(camera.GetFieldOfView(), 1.5F, camera.GetNear(), camera.GetFar());
    standard *= camera.GetWorldToCameraMatrix();
    ShadowCullData data = Record(camera);
    ExpectMatrixNear(standard, data.worldToClip, "an orthographic matrix on a perspective camera");
    // Multiplying the two gives the identity only if the inverse was taken from the replacement
    // matrix too.
    Matrix4x4f product = data.worldToClip;
    product *= data.clipToWorld;
    ExpectMatrixNear(Matrix4x4f::identity, product, "the inverse follows");

    // The custom matrix has to be dropped first, or it would still stand in for the projection
    // that the orthographic settings describe.
    camera.ResetProjectionMatrix();
    camera.SetOrthographic(true);
    camera.SetOrthographicSize(2);
    Matrix4x4f ortho;
    // The size of 2 is half the height, and times the aspect of 1.5 it gives a half width of 3.
    ortho.SetOrtho(-3, 3, -2, 2, camera.GetNear(), camera.GetFar());
    ortho *= camera.GetWorldToCameraMatrix();
    ExpectMatrixNear(ortho, Record(camera).worldToClip, "an orthographic camera's standard projection");
}

// Point lights beyond the shadow distance are listed but not visible; directional ones always are.
TEST_F(ShadowCullingTests, LightsAreCulledAgainstTheRecordsPlanes)
{
    Camera& camera = MakeCamera("camera", Vector3f(0, 0, 0));
    const auto light = [this](const char* name, int type, const Vector3f& position) -> Light& {
        Light& made = *MakeGameObject(name, { "Light" }, position).QueryComponent<Light>();
        made.SetType(type);
        // With a range of 2 the point lights reach from 28 to 32 and from 58 to 62, so neither
        // touches the far plane at 40.
        made.SetRange(2);
        return made;
    };
    Light& near = light("near", Light::kPoint, Vector3f(0, 0, 30));
    Light& far = light("far", Light::kPoint, Vector3f(0, 0, 60));
    light("sun", Light::kDirectional, Vector3f(0, 0, 0));
    LightManager& manager = m_Settings->GetLightManager();
    manager.CullLights(Record(camera));
    // A culled light stays in the list with its visible flag off, so the count is 3 whatever the
    // distance.
    ASSERT_EQ(manager.GetActiveLights().size(), 3U);
    for (const ActiveLight& active : manager.GetActiveLights())
    {
        if (active.light == &far)
        {
            EXPECT_FALSE(active.visible) << "60 in front, past the shadow distance of 40";
            EXPECT_NEAR(active.viewDepth, 60, 1e-4F);
        }
        else
        {
            EXPECT_TRUE(active.visible) << (active.light == &near ? "near" : "sun");
        }
    }
    // A new distance takes effect only through a new record, so the lights are culled again with
    // one.
    m_Quality->SetShadowDistance(100);
    manager.CullLights(Record(camera));
    for (const ActiveLight& active : manager.GetActiveLights())
        EXPECT_TRUE(active.visible) << "within a shadow distance of 100";
}

// Starts from the opposite state, with the first keyword off and the other six on, so each of the
// seven has to be changed by the call.
TEST(ShadowKeywords, OnlyShadowsOffIsOnAfterwards)
{
    const char* names[] = { "SHADOWS_OFF",  "SHADOWS_DEPTH",         "SHADOWS_SCREEN", "SHADOWS_CUBE",
                            "SHADOWS_SOFT", "SHADOWS_SPLIT_SPHERES", "SHADOWS_NATIVE" };
    g_ShaderKeywords.Disable(GetShaderKeywordIndex(names[0]));
    for (int i = 1; i < 7; ++i)
        g_ShaderKeywords.Enable(GetShaderKeywordIndex(names[i]));
    SetNoShadowsKeywords();
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(g_ShaderKeywords.IsEnabled(GetShaderKeywordIndex(names[i])), i == 0) << names[i];
}

TEST(ShadowKeywords, TriangleNormalIsTheEdgesCrossProductUnscaled)
{
    EXPECT_EQ(TriangleNormal(Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0)), Vector3f(0, 0, 1));
    // The edges (2, 0, 0) and (0, 3, 0) give a length of 6, twice the triangle's area; a caller
    // that needs a unit normal has to normalize it.
    EXPECT_EQ(TriangleNormal(Vector3f(1, 1, 1), Vector3f(3, 1, 1), Vector3f(1, 4, 1)), Vector3f(0, 0, 6));
    EXPECT_EQ(TriangleNormal(Vector3f(0, 0, 0), Vector3f(0, 1, 0), Vector3f(1, 0, 0)), Vector3f(0, 0, -1))
        << "the other winding turns it over";
}
