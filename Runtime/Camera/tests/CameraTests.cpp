/*
 * Checks how a camera maps between world, viewport and screen space, and how it derives its
 * projection, aspect, culling planes and rendering path. The free utility functions are tested
 * without a scene, while the camera tests use a fixture whose window starts at 480 x 320 pixels. A
 * typical test sets fields on a camera, asks it for a conversion or matrix and compares the answer
 * with numbers worked out separately. Settings stay on a camera from step to step, so the order of
 * setters and checks matters. Some tests also change shared state, such as the window rectangle
 * and gGraphicsCaps.
 */
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Camera/RenderLoops/RenderLoop.h"
#include "Runtime/Camera/tests/CameraTestScene.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/RenderTexture.h"
#include <cmath>

namespace
{
    typedef CameraTestScene CameraTests;

    // Compares component by component, so a failure shows which axis is off. A tolerance of 0
    // demands exact equality, and a NaN component fails at any tolerance.
    void ExpectNear(const Vector3f& actual, const Vector3f& expected, float tolerance, const std::string& what)
    {
        EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
        EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
        EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
    }
}

TEST(CameraUtil, ProjectionPlanesOfTheIdentityAreTheUnitCube)
{
    Plane planes[6];
    ExtractProjectionPlanes(Matrix4x4f::identity, planes);
    // The order is left, right, bottom, top, near, far, and the normals point inwards. With
    // distance 1 the left plane gives 1 * x + 1, which is 0 at x = -1 and positive inside the
    // cube.
    const Vector3f normals[6] = { { 1, 0, 0 }, { -1, 0, 0 }, { 0, 1, 0 }, { 0, -1, 0 }, { 0, 0, 1 }, { 0, 0, -1 } };
    for (int i = 0; i < 6; ++i)
    {
        ExpectNear(planes[i].normal, normals[i], 1e-6F, "plane " + std::to_string(i));
        EXPECT_FLOAT_EQ(planes[i].distance, 1.0F) << i;
    }
}

TEST(CameraUtil, RectanglesRoundHalvesUpAndTruncateSizes)
{
    struct Case
    {
        Rectf in;
        int x, y, width, height;
    };
    // Halves go up, not away from zero: -0.5 becomes 0, 2.5 becomes 3 and -1.5 becomes -1. Sizes
    // also land on the nearest whole number in these rows, so a height of 3.6 gives 4 while a
    // width of 0.49 gives 0.
    const Case cases[] = {
        { Rectf(-0.5F, 2.5F, 3.4F, 3.6F), 0, 3, 3, 4 },
        { Rectf(1.49F, -1.5F, 0.49F, 10.0F), 1, -1, 0, 10 },
    };
    for (const Case& c : cases)
    {
        const RectInt r = RectfToRectInt(c.in);
        EXPECT_EQ(r.x, c.x);
        EXPECT_EQ(r.y, c.y);
        EXPECT_EQ(r.width, c.width);
        EXPECT_EQ(r.height, c.height);
    }
}

TEST(CameraUtil, GammaToLinearFollowsTheSRGBCurve)
{
    // Three stretches of the curve are sampled. 0.5 uses the offset power, ((0.5 + 0.055) /
    // 1.055)^2.4 = 0.214041, and 0.04 lies on the straight part near black. Above 1 the expected
    // value is a plain power, about 5.278 for 2, where the offset formula would give about 4.954.
    EXPECT_NEAR(GammaToLinearSpace(0.5F), 0.214041F, 1e-6F);
    EXPECT_FLOAT_EQ(GammaToLinearSpace(0.04F), 0.04F / 12.92F);
    EXPECT_FLOAT_EQ(GammaToLinearSpace(2.0F), std::pow(2.0F, 2.4F));
}

// The pixel rectangle is the normalized one on the 480 x 320 window, clipped to it.
TEST_F(CameraTests, PixelViewportsOnTheWindow)
{
    struct Case
    {
        Rectf normalized, pixels;
    };
    // Clipping cuts the edges and does not shift the rectangle. Starting at 0.5 with size 1 would
    // span 240 to 720 pixels across, so the width is cut to 240. A start of 1.5 is pulled back to
    // the window's edge at 480 and leaves a width of 0.
    const Case cases[] = {
        { Rectf(0, 0, 1, 1), Rectf(0, 0, 480, 320) },     { Rectf(0.5F, 0.5F, 1, 1), Rectf(240, 160, 240, 160) },
        { Rectf(-0.5F, 0, 1, 1), Rectf(0, 0, 240, 320) }, { Rectf(0.25F, 0.25F, 0.5F, 0.5F), Rectf(120, 80, 240, 160) },
        { Rectf(1.5F, 0, 1, 1), Rectf(480, 0, 0, 320) },
    };
    Camera& camera = MakeCamera("camera");
    for (const Case& c : cases)
    {
        camera.SetNormalizedViewportRect(c.normalized);
        EXPECT_EQ(camera.GetPixelViewportRect(), c.pixels) << c.normalized.x << ", " << c.normalized.y;
    }
    // Half the width at full height is 240 x 320 pixels, so the aspect is 0.75.
    camera.SetNormalizedViewportRect(Rectf(0, 0, 0.5F, 1));
    EXPECT_FLOAT_EQ(camera.GetAspect(), 0.75F);
    // The reverse direction divides by the window size: 48 / 480 and 32 / 320 are both 0.1, and
    // 240 / 480 and 160 / 320 are both 0.5.
    camera.SetScreenViewportRect(Rectf(48, 32, 240, 160));
    EXPECT_EQ(camera.GetNormalizedViewportRect(), Rectf(0.1F, 0.1F, 0.5F, 0.5F));
}

// An empty pixel rectangle keeps the last aspect and converts nothing, with no inf or NaN.
TEST_F(CameraTests, AnEmptyViewportKeepsTheAspectAndConvertsToZero)
{
    // The camera stands away from the origin, so a conversion that returned the camera's position
    // could not pass for the zero vector expected below.
    Camera& camera = MakeCamera("camera", Vector3f(0, 0, -5));
    EXPECT_FLOAT_EQ(camera.GetAspect(), 1.5F);
    // The two rectangles are empty in different ways: a zero width would make the aspect 0, and a
    // zero height would divide by 0.
    for (const Rectf& empty : { Rectf(0, 0, 0, 1), Rectf(0.2F, 0.2F, 0.5F, 0) })
    {
        camera.SetNormalizedViewportRect(empty);
        EXPECT_FLOAT_EQ(camera.GetAspect(), 1.5F);
        for (const float value : camera.GetProjectionMatrix().m_Data)
            EXPECT_TRUE(std::isfinite(value));
        ExpectNear(camera.ScreenToWorldPoint(Vector3f(10, 10, 3)), Vector3f(0, 0, 0), 0, "screen to world");
        ExpectNear(camera.ScreenToViewportPoint(Vector3f(10, 10, 3)), Vector3f(0, 0, 0), 0, "screen to viewport");
        const Vector3f screen = camera.WorldToScreenPoint(Vector3f(1, 1, 1));
        EXPECT_TRUE(std::isfinite(screen.x) && std::isfinite(screen.y) && std::isfinite(screen.z));
    }
    // Here the normalized rectangle is full but the window itself has no area, so the pixel
    // rectangle is still empty and the aspect of 1.5 must survive.
    m_RenderManager->SetWindowRect(Rectf(0, 0, 0, 0));
    camera.SetNormalizedViewportRect(Rectf(0, 0, 1, 1));
    EXPECT_FLOAT_EQ(camera.GetAspect(), 1.5F);
    // Turning pixels into a normalized rectangle would divide by the window's zero size; the
    // expected answer is an all-zero rectangle.
    camera.SetScreenViewportRect(Rectf(0, 0, 10, 10));
    EXPECT_EQ(camera.GetNormalizedViewportRect(), Rectf(0, 0, 0, 0));
}

// An orthographic camera at (1, 2, -10) looking down +z: the box of size 2 x aspect by 2 maps
// onto the window, and the screen z is the distance in front.
TEST_F(CameraTests, OrthographicConversionsMatchTheViewVolume)
{
    Camera& camera = MakeCamera("camera", Vector3f(1, 2, -10));
    camera.SetOrthographic(true);
    camera.SetOrthographicSize(2);
    struct Case
    {
        Vector3f world, screen;
    };
    // Size 2 is the half-height, and with the aspect of 1.5 the half-width is 3. The point (4, 4,
    // 5) is 3 right and 2 up of the camera, hence the corner (480, 320), at depth 5 + 10 = 15. The
    // point (2.5, 3, 20) is halfway to both edges, hence (360, 240).
    const Case cases[] = {
        { Vector3f(1, 2, 0), Vector3f(240, 160, 10) },
        { Vector3f(4, 4, 5), Vector3f(480, 320, 15) },
        { Vector3f(-2, 0, -9), Vector3f(0, 0, 1) },
        { Vector3f(2.5F, 3, 20), Vector3f(360, 240, 30) },
    };
    for (const Case& c : cases)
    {
        ExpectNear(camera.WorldToScreenPoint(c.world), c.screen, 1e-3F, "to screen");
        ExpectNear(camera.ScreenToWorldPoint(c.screen), c.world, 1e-3F, "to world");
        // Only x and y are normalized. The z of a viewport point is the same distance in world
        // units as that of a screen point.
        ExpectNear(camera.WorldToViewportPoint(c.world), Vector3f(c.screen.x / 480, c.screen.y / 320, c.screen.z),
                   1e-5F, "to viewport");
    }
    const Ray ray = camera.ScreenPointToRay(Vector2f(360, 240));
    ExpectNear(ray.GetDirection(), Vector3f(0, 0, 1), 1e-5F, "ray direction");
    // The ray starts on the near plane, 0.3 in front of the camera, and not at the camera's
    // position. Its x and y are those of the world point under the pixel, since orthographic rays
    // run parallel.
    ExpectNear(ray.GetOrigin(), Vector3f(2.5F, 3, -10 + 0.3F), 1e-3F, "ray origin");
}

// A turned perspective camera gives back the world point it was given, for points across the view.
TEST_F(CameraTests, PerspectiveScreenToWorldRoundTrips)
{
    Camera& camera = MakeCamera("camera", Vector3f(3, -1, 2));
    camera.GetGameObject().QueryComponent<Transform>()->SetRotation(EulerToQuaternion(Vector3f(0.3F, -0.8F, 0.1F)));
    camera.SetFieldOfView(50);
    // The samples cover a corner, the centre, a point near the right edge at a large depth, and
    // one at 0.5, just beyond the near plane at 0.3.
    for (const Vector3f screen :
         { Vector3f(0, 0, 1), Vector3f(240, 160, 10), Vector3f(479, 7, 250), Vector3f(31, 300, 0.5F) })
    {
        bool ok = false;
        const Vector3f world = camera.ScreenToWorldPoint(screen, &ok);
        ASSERT_TRUE(ok);
        // The error allowed grows with depth: at 250 it is 0.5, while max holds it at 2e-3 for
        // depths below 1.
        ExpectNear(camera.WorldToScreenPoint(world), screen, 2e-3F * std::max(1.0F, screen.z), "round trip");
    }
    // The centre of the screen lies straight ahead.
    const Vector3f ahead = camera.ScreenToWorldPoint(Vector3f(240, 160, 10));
    const Transform& transform = *camera.GetGameObject().QueryComponent<Transform>();
    // The expected point is built from the transform alone, so this also ties the view to the
    // rotation. A round trip by itself would not notice a view turned the wrong way.
    ExpectNear(ahead, transform.GetPosition() + transform.TransformDirection(Vector3f(0, 0, 10)), 1e-3F, "ahead");
}

// World points to viewport and screen points against the projection worked from the camera's own
// space: x and y over the depth times the half-extent of the view (tan of half the field of view
// for a perspective camera, the orthographic size otherwise), the aspect that of the viewport's
// pixels, and the viewport's pixel rectangle placing the screen point on the 480 x 320 window.
TEST_F(CameraTests, ConversionsFollowTheProjectionOnViewportsAnywhereOnTheWindow)
{
    // One number serves as the field of view in degrees or as the orthographic half-height,
    // depending on the flag.
    struct Case
    {
        bool orthographic;
        float fieldOfViewOrSize;
        Rectf viewport;
        Vector3f position, euler, world;
    };
    // In the first row the depth is 10 and the half-height 10 * tan 30 = 5.7735, so the half-width
    // is 8.660. The viewport point is (0.6155, 0.5866) and the screen point about (295.4, 187.7).
    // In the fifth row x falls at about -0.077, left of the viewport, so conversions must not
    // clamp points outside the view.
    const Case cases[] = {
        { false, 60, Rectf(0, 0, 1, 1), Vector3f(0, 0, -10), Vector3f(0, 0, 0), Vector3f(2, 1, 0) },
        { false, 60, Rectf(0.5F, 0.25F, 0.5F, 0.5F), Vector3f(0, 0, -10), Vector3f(0, 0, 0), Vector3f(2, 1, 0) },
        { false, 40, Rectf(0.1F, 0.6F, 0.3F, 0.4F), Vector3f(1, -2, 3), Vector3f(0, 0, 0), Vector3f(-1, 0, 9) },
        { false, 75, Rectf(0, 0.5F, 0.25F, 0.5F), Vector3f(3, 1, -4), Vector3f(0.2F, 0.9F, 0), Vector3f(9, 0, 2) },
        { false, 60, Rectf(0.75F, 0, 0.25F, 1), Vector3f(0, 0, 0), Vector3f(0, 0, 0), Vector3f(-5, 4, 20) },
        { true, 2, Rectf(0, 0, 1, 1), Vector3f(1, 2, -10), Vector3f(0, 0, 0), Vector3f(2.5F, 3, 20) },
        { true, 3, Rectf(0.5F, 0.5F, 0.5F, 0.5F), Vector3f(0, 0, -5), Vector3f(0, 0, 0), Vector3f(-2, 1, 4) },
        { true, 1.5F, Rectf(0.1F, 0.6F, 0.3F, 0.4F), Vector3f(0, 1, 0), Vector3f(0, -0.6F, 0.3F), Vector3f(-3, 2, 6) },
    };
    // A single camera goes through the rows, so what it worked out for one row must not leak into
    // the next.
    Camera& camera = MakeCamera("camera");
    Transform& transform = *camera.GetGameObject().QueryComponent<Transform>();
    for (const Case& c : cases)
    {
        transform.SetPosition(c.position);
        transform.SetRotation(EulerToQuaternion(c.euler));
        camera.SetNormalizedViewportRect(c.viewport);
        camera.SetOrthographic(c.orthographic);
        if (c.orthographic)
            camera.SetOrthographicSize(c.fieldOfViewOrSize);
        else
            camera.SetFieldOfView(c.fieldOfViewOrSize);

        // No clipping is needed here because the viewports in the table fit inside the window. A
        // row reaching past an edge would need it.
        const Rectf pixels(c.viewport.x * 480, c.viewport.y * 320, c.viewport.width * 480, c.viewport.height * 320);
        const float aspect = pixels.width / pixels.height;
        // Local z is positive in front of the camera, which makes it the depth that the
        // conversions return as z.
        const Vector3f local = transform.InverseTransformPoint(c.world);
        // A perspective view widens in proportion to depth, so the half-height is taken at the
        // point's own depth. An orthographic one is the same at each depth.
        const float halfHeight =
            c.orthographic ? c.fieldOfViewOrSize : local.z * std::tan(c.fieldOfViewOrSize * 0.5F * 3.14159265F / 180);
        const Vector3f viewport(0.5F + 0.5F * local.x / (halfHeight * aspect), 0.5F + 0.5F * local.y / halfHeight,
                                local.z);
        const Vector3f screen(pixels.x + viewport.x * pixels.width, pixels.y + viewport.y * pixels.height, local.z);
        const std::string what = std::string(c.orthographic ? "orthographic" : "perspective") + " on " +
                                 std::to_string(c.viewport.x) + ", " + std::to_string(c.viewport.y);
        ExpectNear(camera.WorldToViewportPoint(c.world), viewport, 1e-4F, what + ": to viewport");
        ExpectNear(camera.WorldToScreenPoint(c.world), screen, 2e-2F, what + ": to screen");
        ExpectNear(camera.ViewportToWorldPoint(viewport), c.world, 1e-3F * std::max(1.0F, local.z), what + ": back");
    }
}

// The conversions keep what they need from the last one: a view set by a script, a copied camera
// and a moved one convert through their own view, not the one converted through before.
TEST_F(CameraTests, ConversionsFollowEachWayTheViewChanges)
{
    Camera& camera = MakeCamera("camera", Vector3f(0, 0, -10));
    Camera& other = MakeCamera("other", Vector3f(4, 1, -6));
    Transform& transform = *camera.GetGameObject().QueryComponent<Transform>();
    const Vector3f world(1, 2, 5);
    // The ASSERT inside returns from the lambda only, so a failed step does not stop the later
    // ones. The label tells which change of the view went wrong.
    const auto expectRoundTrip = [&](const std::string& what) {
        bool ok = false;
        const Vector3f screen = camera.WorldToScreenPoint(world, &ok);
        ASSERT_TRUE(ok) << what;
        ExpectNear(camera.ScreenToWorldPoint(screen), world, 1e-3F, what);
        const Matrix4x4f& cameraToWorld = camera.GetCameraToWorldMatrix();
        // Going to camera space and back must give the same point, which holds only if the two
        // matrices are inverses of each other after the latest change.
        ExpectNear(cameraToWorld.MultiplyPoint3(camera.GetWorldToCameraMatrix().MultiplyPoint3(world)), world, 1e-4F,
                   what + ": camera to world");
    };
    expectRoundTrip("placed");
    Matrix4x4f view;
    // SetTRInverse gives the inverse of a placement, which is what a world-to-camera matrix is.
    // The view is therefore that of a camera at (-3, 0, -8), while the transform stays where it
    // was.
    view.SetTRInverse(Vector3f(-3, 0, -8), EulerToQuaternion(Vector3f(0, 0.4F, 0)));
    camera.SetWorldToCameraMatrix(view);
    expectRoundTrip("a script's view");
    // The script's view is dropped before the move, so that the camera takes its view from the
    // transform again.
    camera.ResetWorldToCameraMatrix();
    transform.SetPosition(Vector3f(2, -1, -12));
    expectRoundTrip("moved");
    camera.SetFieldOfView(30);
    expectRoundTrip("narrowed");
    // Both the pixel rectangle and the projection change here, as the aspect falls from 1.5 to 240
    // / 320 = 0.75.
    camera.SetNormalizedViewportRect(Rectf(0.5F, 0, 0.5F, 1));
    expectRoundTrip("on half the window");
    camera.CopyFrom(other);
    expectRoundTrip("a copy");
}

TEST_F(CameraTests, ProjectionFollowsTheFieldsUntilAScriptSetsIt)
{
    Camera& camera = MakeCamera("camera");
    Matrix4x4f expected;
    // These are the camera's starting values: a field of view of 60 degrees, near 0.3, far 1000,
    // and the window's aspect of 1.5.
    expected.SetPerspective(60, 1.5F, 0.3F, 1000);
    EXPECT_TRUE(CompareApproximately(camera.GetProjectionMatrix(), expected, 1e-6F));
    Matrix4x4f custom;
    custom.SetPerspective(30, 1, 2, 50);
    camera.SetProjectionMatrix(custom);
    // The new field of view is stored but has no effect on the matrix while the custom one is in
    // force. It shows only after the reset, where 90 degrees is expected.
    camera.SetFieldOfView(90);
    EXPECT_TRUE(CompareApproximately(camera.GetProjectionMatrix(), custom, 1e-7F));
    // These distances are read from the matrix in use, giving 2 and 50, although the camera's own
    // fields still hold 0.3 and 1000.
    EXPECT_NEAR(camera.GetProjectionNear(), 2, 1e-4F);
    EXPECT_NEAR(camera.GetProjectionFar(), 50, 1e-2F);
    camera.ResetProjectionMatrix();
    expected.SetPerspective(90, 1.5F, 0.3F, 1000);
    EXPECT_TRUE(CompareApproximately(camera.GetProjectionMatrix(), expected, 1e-6F));
}

TEST_F(CameraTests, ConsistencyAndValidity)
{
    Camera& camera = MakeCamera("camera");
    // Near is raised to 0.01, and far is then kept 0.01 beyond it, giving 0.02. The far value of
    // 0.005 could not stand even beside the near plane that was asked for.
    camera.SetNear(0.001F);
    camera.SetFar(0.005F);
    camera.CheckConsistency();
    EXPECT_FLOAT_EQ(camera.GetNear(), 0.01F);
    EXPECT_FLOAT_EQ(camera.GetFar(), 0.02F);
    camera.SetOrthographic(true);
    // A near plane behind the camera is legal in an orthographic view, so the check must leave
    // -0.5 alone.
    camera.SetNear(-0.5F);
    camera.CheckConsistency();
    EXPECT_FLOAT_EQ(camera.GetNear(), -0.5F);
    EXPECT_TRUE(camera.IsValidToRender());
    camera.SetOrthographicSize(0);
    EXPECT_FALSE(camera.IsValidToRender());
    camera.SetOrthographic(false);
    EXPECT_FALSE(camera.IsValidToRender()) << "a perspective camera needs a positive near plane";
    // The orthographic size is still 0 at this point, and the camera is valid again: the size
    // counts only in an orthographic view.
    camera.SetNear(0.3F);
    camera.SetFar(1000);
    EXPECT_TRUE(camera.IsValidToRender());
    // The viewport begins at the right edge of the window, so nothing of it is left after
    // clipping.
    camera.SetNormalizedViewportRect(Rectf(1, 0, 1, 1));
    EXPECT_FALSE(camera.IsValidToRender());
}

// Pre-pass asks for forward; forward needs the programmable device's capability.
TEST_F(CameraTests, RenderingPathsFallBackToVertexLit)
{
    Camera& camera = MakeCamera("camera");
    // The capabilities are global, so they are copied first and put back at the end. The loop uses
    // EXPECT, which does not return early and skip the restore.
    const GraphicsCaps saved = gGraphicsCaps;
    struct Case
    {
        int path, shaderCaps;
        bool forward;
        int expected;
    };
    // Path 0 stays 0 even where forward is available, so the choice only ever steps down in these
    // rows. Paths 2 and 1 both give 1 on the capable device and 0 on the other.
    const Case cases[] = {
        { 2, 30, true, 1 }, { 1, 30, true, 1 }, { 1, 6, false, 0 }, { 2, 6, false, 0 }, { 0, 30, true, 0 }
    };
    for (const Case& c : cases)
    {
        gGraphicsCaps.shaderCaps = c.shaderCaps;
        gGraphicsCaps.hasForwardRendering = c.forward;
        camera.SetRenderingPath(c.path);
        EXPECT_EQ(camera.CalculateRenderingPath(), c.expected) << c.path << " at level " << c.shaderCaps;
    }
    gGraphicsCaps = saved;
}

// The near and far culling planes lie at the clip distances along the view, and the planar layer
// distances are measured from the camera along it.
TEST_F(CameraTests, CullingParametersCarryTheFrustumAndLayerDistances)
{
    Camera& camera = MakeCamera("camera", Vector3f(0, 0, 5));
    camera.SetFar(100);
    float distances[32] = {};
    // The other layers stay at 0, which means the camera's far distance applies to them.
    distances[3] = 40;
    camera.SetLayerCullDistances(distances);
    CullingParameters p;
    camera.CalculateCullingParameters(p, true);
    EXPECT_NEAR(p.planes[4].GetDistanceToPoint(Vector3f(0, 0, 5.3F)), 0, 1e-4F);
    EXPECT_NEAR(p.planes[5].GetDistanceToPoint(Vector3f(0, 0, 105)), 0, 1e-4F);
    // The near plane's normal points into the view, so a point inside has a positive distance.
    EXPECT_GT(p.planes[4].GetDistanceToPoint(Vector3f(0, 0, 50)), 0);
    EXPECT_EQ(p.layerCullMode, kLayerCullPlanar);
    // In planar mode the stored value is a plane distance to pair with the far plane's normal, (0,
    // 0, -1). For layer 3 it is 5 + 40 = 45, so z = 45 lies on the plane. For layer 0 the far
    // distance gives 105.
    const Plane layer3(p.planes[5].normal, p.layerCullDistances[3]);
    EXPECT_NEAR(layer3.GetDistanceToPoint(Vector3f(0, 0, 45)), 0, 1e-4F);
    const Plane layer0(p.planes[5].normal, p.layerCullDistances[0]);
    EXPECT_NEAR(layer0.GetDistanceToPoint(Vector3f(0, 0, 105)), 0, 1e-4F);
    camera.SetLayerCullSpherical(true);
    camera.CalculateCullingParameters(p, true);
    EXPECT_EQ(p.layerCullMode, kLayerCullSpherical);
    // In spherical mode the same array holds the plain radius of 40, with no camera position
    // added. Code reading it has to look at layerCullMode first.
    EXPECT_FLOAT_EQ(p.layerCullDistances[3], 40);
}

// A copy takes the placement, the layer and the view settings, and keeps its own rendering path,
// layer distances and depth-order entry.
TEST_F(CameraTests, CopyFromTakesTheViewButNotThePath)
{
    Camera& source = MakeCamera("source", Vector3f(1, 2, 3));
    // The source's settings are moved away from their starting values, so a field that is not
    // copied shows up as a mismatch.
    source.GetGameObject().QueryComponent<Transform>()->SetRotation(EulerToQuaternion(Vector3f(0.2F, 0.4F, 0)));
    source.GetGameObject().SetLayer(5);
    source.SetFieldOfView(40);
    source.SetOrthographic(true);
    source.SetOrthographicSize(7);
    source.SetCullingMask(0x30);
    source.SetClearFlags(Camera::kDepthOnly);
    source.SetNormalizedViewportRect(Rectf(0.5F, 0, 0.5F, 1));
    source.SetDepthTextureMode(2);
    source.SetRenderingPath(0);
    float distances[32] = {};
    distances[1] = 9;
    source.SetLayerCullDistances(distances);
    source.SetDepth(3);

    Camera& copy = MakeCamera("copy", Vector3f(-4, 0, 0));
    copy.CopyFrom(source);
    const Transform& from = *source.GetGameObject().QueryComponent<Transform>();
    const Transform& to = *copy.GetGameObject().QueryComponent<Transform>();
    ExpectNear(to.GetPosition(), from.GetPosition(), 1e-5F, "position");
    // The dot product of two unit quaternions is 1 when they are equal.
    EXPECT_NEAR(Dot(to.GetRotation(), from.GetRotation()), 1.0F, 1e-5F);
    EXPECT_EQ(copy.GetGameObject().GetLayer(), 5U);
    EXPECT_EQ(copy.GetFieldOfView(), 40);
    EXPECT_TRUE(copy.GetOrthographic());
    EXPECT_EQ(copy.GetOrthographicSize(), 7);
    EXPECT_EQ(copy.GetCullingMask(), 0x30U);
    EXPECT_EQ(copy.GetClearFlags(), int(Camera::kDepthOnly));
    EXPECT_EQ(copy.GetNormalizedViewportRect(), Rectf(0.5F, 0, 0.5F, 1));
    EXPECT_EQ(copy.GetDepthTextureMode(), 2);
    EXPECT_EQ(copy.GetDepth(), 3);
    // This matrix combines the view and the projection, so it also catches a copy that took the
    // fields but kept matrices worked out before.
    EXPECT_TRUE(CompareApproximately(copy.GetWorldToClipMatrix(), source.GetWorldToClipMatrix(), 1e-5F));
    EXPECT_EQ(copy.GetRenderingPath(), -1) << "the path stays the copy's own";
    EXPECT_EQ(copy.GetLayerCullDistances()[1], 0) << "so do the layer distances";
}

// A camera that is not registered with the render manager (disabled, as one rendered only from a
// script is) hears of no change of its target or of the window: its conversions still use the aspect
// of its pixel rectangle now, as its render does.
TEST_F(CameraTests, AnUnregisteredCameraConvertsWithTheAspectOfItsTargetNow)
{
    Camera& camera = MakeCamera("camera", Vector3f(0, 0, -10));
    camera.SetEnabled(false);
    // The rectangle takes the same fraction of width and height, so the aspect of its pixels
    // equals that of the whole target: 100 x 50 in the texture, hence 2.
    camera.SetNormalizedViewportRect(Rectf(0.1F, 0.2F, 0.5F, 0.5F));
    RenderTexture* target = static_cast<RenderTexture*>(Object::Produce(RenderTexture::kClassID));
    target->Reset();
    target->SetWidth(200);
    target->SetHeight(100);
    const float halfHeight = 10 * std::tan(30 * 3.14159265F / 180);
    // The point (2, 1, 0) is at depth 10, where the half-height is 5.7735. At aspect 2 the
    // expected x is 0.5866, and at 320 / 480 it is 0.7598. The y of 0.5866 does not depend on the
    // aspect.
    const auto expected = [&](float aspect) {
        return Vector3f(0.5F + 0.5F * 2 / (halfHeight * aspect), 0.5F + 0.5F / halfHeight, 10);
    };
    camera.SetTargetTexture(target);
    // The conversion comes before GetAspect on purpose: it has to find the new aspect itself, with
    // no earlier query to refresh it.
    ExpectNear(camera.WorldToViewportPoint(Vector3f(2, 1, 0)), expected(2), 1e-4F, "into the texture");
    EXPECT_FLOAT_EQ(camera.GetAspect(), 2);
    camera.SetTargetTexture(nullptr);
    m_RenderManager->SetWindowRect(Rectf(0, 0, 320, 480));
    ExpectNear(camera.WorldToViewportPoint(Vector3f(2, 1, 0)), expected(320.0F / 480), 1e-4F, "on the window");
    // The camera let go of the texture above, so it no longer refers to it when it is destroyed.
    Object::DestroyAndUnregister(target);
}
