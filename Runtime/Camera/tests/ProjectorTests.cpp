/*
 * Checks a projector's numbers and its place in the render manager's list without drawing
 * anything. The first two tests set clip planes, size and aspect, then read back the adjusted
 * planes, the projection matrix and whether the frustum is finite. The last one follows the
 * projector through enabling, disabling and destruction, using ListedQueue to look it up.
 */
#include "Runtime/Camera/Projector.h"
#include "Runtime/Camera/tests/CameraTestScene.h"

namespace
{
    class ProjectorTests : public CameraTestScene
    {
    protected:
        Projector& MakeProjector() { return *MakeGameObject("projector", { "Projector" }).QueryComponent<Projector>(); }

        // The list is keyed by queue, so the projector is found by comparing pointers; -1 means it
        // is not listed. The search stops at the first match and cannot reveal a double entry,
        // which is why the test below also counts.
        int ListedQueue(const Projector& projector) const
        {
            for (const auto& [queue, renderable] : m_RenderManager->GetRenderables())
                if (renderable == &projector)
                    return queue;
            return -1;
        }
    };
}

TEST_F(ProjectorTests, ClipPlanesKeepAPerspectiveFrustumOpen)
{
    struct Case
    {
        bool orthographic;
        float nearPlane, farPlane, expectedNear, expectedFar;
    };
    // In perspective, near is raised to at least 0.01 and far to at least near + 0.01: near 0.1
    // with far 0.005 gives 0.1 and 0.11. Orthographic planes come back unchanged, even negative or
    // reversed.
    const Case cases[] = {
        { false, 0.0F, 100.0F, 0.01F, 100.0F }, { false, 0.1F, 0.005F, 0.1F, 0.11F },
        { false, 0.0F, 0.005F, 0.01F, 0.02F },  { false, -3.0F, 10.0F, 0.01F, 10.0F },
        { true, 0.0F, 0.005F, 0.0F, 0.005F },   { true, -2.0F, -4.0F, -2.0F, -4.0F },
    };
    Projector& projector = MakeProjector();
    for (const Case& c : cases)
    {
        projector.SetOrthographic(c.orthographic);
        projector.SetNear(c.nearPlane);
        projector.SetFar(c.farPlane);
        float n = 0, f = 0;
        projector.GetClipPlanes(n, f);
        EXPECT_FLOAT_EQ(n, c.expectedNear) << c.orthographic << " " << c.nearPlane << " " << c.farPlane;
        EXPECT_FLOAT_EQ(f, c.expectedFar) << c.orthographic << " " << c.nearPlane << " " << c.farPlane;
    }
}

// The orthographic matrix spans size x aspect across and size up; a frustum that would divide by
// zero is refused before any matrix is made.
TEST_F(ProjectorTests, ProjectionMatrixAndFiniteFrustum)
{
    Projector& projector = MakeProjector();
    // Read before any setter runs, so these are the values a new projector starts with.
    EXPECT_FLOAT_EQ(projector.GetNear(), 0.1F);
    EXPECT_FLOAT_EQ(projector.GetFar(), 100.0F);
    EXPECT_FLOAT_EQ(projector.GetFieldOfView(), 60.0F);
    EXPECT_FLOAT_EQ(projector.GetOrthographicSize(), 10.0F);
    EXPECT_TRUE(projector.HasFiniteFrustum());

    projector.SetOrthographic(true);
    projector.SetOrthographicSize(2);
    projector.SetAspectRatio(1.5F);
    projector.SetNear(1);
    projector.SetFar(5);
    const Matrix4x4f ortho = projector.GetProjectionMatrix();
    // Half the width is 2 x 1.5 = 3 and half the height 2, so the point (3, 2) lands on 1 in both.
    // The view looks down -z, so near 1 is z = -1 and far 5 is z = -5.
    EXPECT_FLOAT_EQ(ortho.MultiplyPoint3(Vector3f(3, 2, -1)).x, 1.0F) << "right edge at size x aspect";
    EXPECT_FLOAT_EQ(ortho.MultiplyPoint3(Vector3f(3, 2, -1)).y, 1.0F);
    EXPECT_FLOAT_EQ(ortho.MultiplyPoint3(Vector3f(0, 0, -1)).z, -1.0F) << "near plane";
    EXPECT_FLOAT_EQ(ortho.MultiplyPoint3(Vector3f(0, 0, -5)).z, 1.0F) << "far plane";

    // Near is still 1, so the orthographic depth range is 0; in perspective the same planes become
    // 1 and 1.01.
    projector.SetFar(1);
    EXPECT_FALSE(projector.HasFiniteFrustum()) << "orthographic far at near";
    projector.SetOrthographic(false);
    EXPECT_TRUE(projector.HasFiniteFrustum()) << "a perspective far is raised past near";
    projector.SetAspectRatio(0);
    EXPECT_FALSE(projector.HasFiniteFrustum());
}

// Enabled projectors without a material draw after the opaque queue; disabling takes them off the
// list, enabling puts them back once.
TEST_F(ProjectorTests, ListedAsACameraRenderableWhileEnabled)
{
    Projector& projector = MakeProjector();
    EXPECT_EQ(projector.CalculateRenderQueue(), 2501);
    EXPECT_EQ(ListedQueue(projector), 2501);
    projector.SetEnabled(false);
    EXPECT_EQ(ListedQueue(projector), -1);
    projector.SetEnabled(true);
    // The repeated call must not add a second entry.
    projector.SetEnabled(true);
    EXPECT_EQ(m_RenderManager->GetRenderables().count(2501), 1U);
    // Destroyed while still enabled, so the removal from the list has to come from the destruction
    // itself.
    Destroy(projector.GetGameObject());
    EXPECT_TRUE(m_RenderManager->GetRenderables().empty());
}
