#include "Runtime/Camera/Light.h"
#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/Dynamics/InteractiveCloth.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Filters/Deformation/ClothRenderer.h"
#include "Runtime/Filters/Deformation/tests/WhiteVertexLitScene.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Mesh/MeshFilter.h"
#include "Runtime/Filters/Mesh/MeshRenderer.h"
#include "Runtime/GameCode/BehaviourManager.h"
#include "Runtime/Shaders/Material.h"
#include <GLES2/gl2.h>
#include <cmath>
#include <vector>

namespace
{
    const int kSize = 64;
    const int kSide = 6;

    // A sheet a metre wide in the xz plane, row 0 along z = 0, facing +y; wound so that, turned by
    // -90 degrees about x into the xy plane, it faces a camera looking along +z.
    void BuildSheet(Mesh& mesh)
    {
        std::vector<Vector3f> points, normals;
        std::vector<uint16_t> indices;
        for (int row = 0; row < kSide; ++row)
            for (int column = 0; column < kSide; ++column)
            {
                points.emplace_back(float(column) / float(kSide - 1), 0.0F, float(row) / float(kSide - 1));
                normals.emplace_back(0.0F, 1.0F, 0.0F);
            }
        for (int row = 0; row + 1 < kSide; ++row)
            for (int column = 0; column + 1 < kSide; ++column)
            {
                const uint16_t a = uint16_t(row * kSide + column), b = uint16_t(a + 1), c = uint16_t(a + kSide),
                               d = uint16_t(c + 1);
                indices.insert(indices.end(), { a, c, b, b, c, d });
            }
        mesh.SetVertices(points.data(), uint32_t(points.size()));
        mesh.SetNormals(normals.data(), uint32_t(normals.size()));
        mesh.SetIndices(indices.data(), uint32_t(indices.size()), 0, kIndicesSource16Bit);
        mesh.RecalculateBounds(true);
    }

    class ClothRenderTests : public WhiteVertexLitScene<kSize>
    {
    protected:
        void SetUp() override
        {
            ASSERT_NO_FATAL_FAILURE(WhiteVertexLitScene::SetUp());
            m_Physics = ProduceTyped<PhysicsManager>();
            SetManagerInContext(ManagerContext::kPhysicsManager, m_Physics);
            m_Physics->AwakeAfterLoad(kAwakeDefault);
            // Looks along +z at the square from (-1, -1) to (1, 1) of the xy plane.
            m_Camera = &MakeOrthographicCamera(Vector3f(0, 0, -5), 1);
        }

        void TearDown() override
        {
            WhiteVertexLitScene::TearDown();
            SetManagerInContext(ManagerContext::kPhysicsManager, nullptr);
            Object::DestroyAndUnregister(m_Physics);
        }

        Mesh* MakeSheet()
        {
            Mesh* mesh = Track(ProduceTyped<Mesh>());
            mesh->Reset();
            mesh->AwakeAfterLoad(kAwakeAfterCopy);
            BuildSheet(*mesh);
            return mesh;
        }

        // A cloth of the sheet, scaled and turned about x (by -90 degrees it stands in the xy plane,
        // row 0 along y = position.y).
        GameObject& MakeCloth(const Vector3f& position, float scale, Mesh* mesh, float degrees = -90)
        {
            GameObject& gameObject = MakeGameObject("cloth", {}, position);
            Transform& transform = *gameObject.QueryComponent<Transform>();
            transform.SetRotation(AxisAngleToQuaternion(Vector3f(1, 0, 0), degrees * float(M_PI) / 180.0F));
            transform.SetLocalScale(Vector3f(scale, scale, scale));
            AddComponentByName(gameObject, "InteractiveCloth");
            AddComponentByName(gameObject, "ClothRenderer");
            InteractiveCloth& cloth = *gameObject.QueryComponent<InteractiveCloth>();
            cloth.SetThickness(0.02F);
            cloth.SetMesh(mesh);
            ClothRenderer& renderer = *gameObject.QueryComponent<ClothRenderer>();
            renderer.SetMaterialCount(1);
            renderer.SetMaterial(m_Material, 0);
            return gameObject;
        }

        void Sun(const Vector3f& direction)
        {
            GameObject& sun = MakeGameObject("sun", { "Light" });
            Quaternionf rotation;
            ASSERT_TRUE(LookRotationToQuaternion(direction, Vector3f(0, 1, 0), &rotation));
            sun.QueryComponent<Transform>()->SetRotation(rotation);
            Light& light = *sun.QueryComponent<Light>();
            light.SetType(Light::kDirectional);
            light.SetColor(ColorRGBAf(1, 0.9F, 0.8F, 1));
            light.SetIntensity(0.6F);
        }

        void Step(int steps)
        {
            for (int i = 0; i < steps; ++i)
            {
                GetFixedBehaviourManager().Update();
                m_Physics->FixedUpdate();
            }
        }

        // A frame as the player draws it: scene updates, the cameras, then the invisibility messages.
        std::vector<uint8_t> RenderFrame()
        {
            Renderer::UpdateAllRenderers();
            m_RenderManager->RenderCameras();
            m_Scene->EndFrameVisibility();
            glFinish();
            return ReadSurface();
        }

        // The cloth's render triangles as they are now, drawn as a plain mesh in world space.
        GameObject& PlainCopy(const Cloth& cloth)
        {
            const uint32_t count = cloth.GetNumVerticesForRendering();
            Mesh* mesh = Track(ProduceTyped<Mesh>());
            mesh->Reset();
            mesh->AwakeAfterLoad(kAwakeAfterCopy);
            mesh->SetVertices(cloth.GetRenderVertices(), count);
            mesh->SetNormals(cloth.GetRenderNormals(), count);
            mesh->SetIndices(cloth.GetRenderIndices(), cloth.GetNumIndicesForRendering(), 0, kIndicesSource16Bit);
            mesh->RecalculateBounds(true);
            GameObject& plain = MakeGameObject("plain", { "MeshFilter", "MeshRenderer" });
            plain.QueryComponent<MeshFilter>()->SetSharedMesh(mesh);
            MeshRenderer& renderer = *plain.QueryComponent<MeshRenderer>();
            renderer.SetMaterialCount(1);
            renderer.SetMaterial(m_Material, 0);
            return plain;
        }

        static int Red(const std::vector<uint8_t>& pixels, int x, int y) { return pixels[(y * kSize + x) * 4]; }

        static int Differing(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
        {
            int differing = 0;
            for (size_t i = 0; i < a.size(); ++i)
                differing += std::abs(int(a[i]) - int(b[i])) > 3;
            return differing;
        }

        // Pixels whose red channel is lit.
        static int Covered(const std::vector<uint8_t>& pixels)
        {
            int covered = 0;
            for (size_t i = 0; i < pixels.size(); i += 4)
                covered += pixels[i] > 64;
            return covered;
        }

        PhysicsManager* m_Physics = nullptr;
        Camera* m_Camera = nullptr;
    };
}

// Unsimulated, the cloth is its mesh carried into the world once: the sheet scaled by 1.2 and
// turned upright covers x in [-0.9, 0.3] and y in [-0.5, 0.7], drawn with the identity matrix (the
// transform is not applied a second time), flat in the vertex-lit pass's ambient term (half the
// scene's ambient colour: 128 of 255). The sheet has no uv, which the pass asks for: the buffer goes
// without it and the sheet is still drawn.
TEST_F(ClothRenderTests, AClothAtRestCoversItsMeshCarriedIntoTheWorld)
{
    m_Settings->SetAmbientLight(ColorRGBAf(1, 1, 1, 1));
    const Vector3f origin(-0.9F, -0.5F, 0);
    const float scale = 1.2F;
    GameObject& gameObject = MakeCloth(origin, scale, MakeSheet());
    const std::vector<uint8_t> frame = RenderFrame();
    ClothRenderer& renderer = *gameObject.QueryComponent<ClothRenderer>();
    EXPECT_NE(renderer.GetMissingChannels() & kShaderChannelMaskTexCoord0, 0U);

    const Vector3f low = m_Camera->WorldToScreenPoint(origin);
    const Vector3f high = m_Camera->WorldToScreenPoint(origin + Vector3f(scale, scale, 0));
    int wrong = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
        {
            const float cx = float(x) + 0.5F, cy = float(y) + 0.5F;
            const bool inside = cx > low.x + 1 && cx < high.x - 1 && cy > low.y + 1 && cy < high.y - 1;
            const bool outside = cx < low.x - 1 || cx > high.x + 1 || cy < low.y - 1 || cy > high.y + 1;
            if ((inside && std::abs(Red(frame, x, y) - 128) > 2) || (outside && Red(frame, x, y) != 0))
                ++wrong;
        }
    EXPECT_EQ(wrong, 0);

    const AABB& bounds = renderer.GetWorldAABB();
    EXPECT_NEAR(bounds.GetMin().x, origin.x, 1e-5F);
    EXPECT_NEAR(bounds.GetMax().y, origin.y + scale, 1e-5F);
    EXPECT_NEAR(bounds.m_Extent.z, 0.0F, 1e-5F);
}

// Tilted back by 45 degrees and held by a bar along its far edge, the cloth swings down; it is drawn
// each frame from the simulation's latest vertices and normals, as the same triangles drawn as a
// plain mesh under the same light.
TEST_F(ClothRenderTests, ASwingingClothMatchesItsTrianglesDrawnAsAPlainMesh)
{
    m_Settings->SetAmbientLight(ColorRGBAf(0.2F, 0.2F, 0.2F, 1));
    Sun(Normalize(Vector3f(0.4F, -0.5F, 1)));
    const Vector3f origin(-0.6F, -0.2F, 0);
    const float scale = 1.2F, reach = scale * std::sqrt(0.5F);
    GameObject& gameObject = MakeCloth(origin, scale, MakeSheet(), -45);
    ClothRenderer& renderer = *gameObject.QueryComponent<ClothRenderer>();
    // Drawing the plain copy alone must not pause the cloth.
    renderer.SetPauseWhenNotVisible(false);
    InteractiveCloth& cloth = *gameObject.QueryComponent<InteractiveCloth>();
    GameObject& bar = MakeGameObject("bar", { "BoxCollider" }, origin + Vector3f(scale / 2, reach, reach));
    bar.QueryComponent<BoxCollider>()->SetSize(Vector3f(scale + 0.2F, 0.04F, 0.04F));
    cloth.AttachToCollider(bar.QueryComponent<BoxCollider>(), false, false);

    std::vector<std::vector<uint8_t>> frames;
    for (const int steps : { 10, 20 })
    {
        Step(steps);
        renderer.SetEnabled(true);
        const std::vector<uint8_t> drawn = RenderFrame();
        GameObject& plain = PlainCopy(cloth);
        renderer.SetEnabled(false);
        const std::vector<uint8_t> expected = RenderFrame();
        Destroy(plain);
        EXPECT_GT(Covered(expected), 200) << "the plain copy shows the cloth";
        EXPECT_EQ(Differing(drawn, expected), 0) << "after " << steps << " more steps";
        frames.push_back(drawn);
    }
    EXPECT_GT(Differing(frames[0], frames[1]), 50) << "the cloth moved between the frames";
    const AABB& bounds = renderer.GetWorldAABB();
    EXPECT_NEAR(bounds.GetMax().y, origin.y + reach, 0.03F) << "the held edge stays";
    EXPECT_LT(bounds.GetMin().y, origin.y - 0.1F) << "the free edge swung below its start";
}

// An unseen cloth pauses and resumes once seen again; the flag, not the setting, decides the
// resumption. A cloth left to simulate unseen keeps its bounds with it: falling into view, it shows.
TEST_F(ClothRenderTests, UnseenClothPausesAndAnUnpausedOneIsFoundWhereItFell)
{
    m_Settings->SetAmbientLight(ColorRGBAf(1, 1, 1, 1));
    GameObject& gameObject = MakeCloth(Vector3f(-0.5F, 3, 0), 1, MakeSheet());
    ClothRenderer& renderer = *gameObject.QueryComponent<ClothRenderer>();
    InteractiveCloth& cloth = *gameObject.QueryComponent<InteractiveCloth>();
    Transform& camera = *m_Camera->GetGameObject().QueryComponent<Transform>();

    camera.SetPosition(Vector3f(0, 3.5F, -5));
    RenderFrame();
    EXPECT_FALSE(cloth.IsSuspended());
    camera.SetPosition(Vector3f(0, 10, -5));
    RenderFrame();
    EXPECT_TRUE(cloth.IsSuspended()) << "unseen, the cloth pauses";
    EXPECT_TRUE(cloth.GetKitCloth()->isSleeping());
    renderer.SetPauseWhenNotVisible(false);
    camera.SetPosition(Vector3f(0, 3.5F, -5));
    RenderFrame();
    EXPECT_FALSE(cloth.IsSuspended()) << "seen again, it resumes although pausing was switched off";

    // Unseen now without pausing, it falls from y = 3 through the camera's view about the origin.
    camera.SetPosition(Vector3f(0, 0, -5));
    EXPECT_EQ(Covered(RenderFrame()), 0);
    EXPECT_FALSE(cloth.IsSuspended());
    int frames = 0;
    while (Covered(RenderFrame()) == 0 && frames < 120)
    {
        Step(3);
        ++frames;
    }
    EXPECT_LT(frames, 120) << "the falling cloth never showed";
    EXPECT_LT(renderer.GetWorldAABB().GetMin().y, 1.0F);
}

// A renderer with a cloth that has no mesh, or with no cloth at all, draws nothing.
TEST_F(ClothRenderTests, NoVerticesOrNoClothDrawsNothing)
{
    m_Settings->SetAmbientLight(ColorRGBAf(1, 1, 1, 1));
    MakeCloth(Vector3f(-0.5F, -0.5F, 0), 1, nullptr);
    GameObject& alone = MakeGameObject("alone", { "ClothRenderer" });
    alone.QueryComponent<ClothRenderer>()->SetMaterialCount(1);
    alone.QueryComponent<ClothRenderer>()->SetMaterial(m_Material, 0);
    EXPECT_EQ(Covered(RenderFrame()), 0);
    EXPECT_EQ(Covered(RenderFrame()), 0);
}
