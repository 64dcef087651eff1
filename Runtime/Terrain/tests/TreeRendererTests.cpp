#include "External/zudizider/Library/Runtime/IntShader.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Mesh/MeshFilter.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Terrain/ImposterRenderTexture.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/Tree.h"
#include "Runtime/Terrain/TreeRenderer.h"
#include "Runtime/Terrain/WindZone.h"
#include "Runtime/Terrain/tests/TerrainCameraScene.h"
#include "Runtime/TestSupport/LogCapture.h"
#include "math/MathConstants.h"
#include <GLES2/gl2.h>
#include <array>
#include <functional>
#include <cmath>

namespace
{
    const int kSize = 64;
    // A flat (64, 8, 64) terrain standing at height 2.
    const Vector3f kTerrainSize(64, 8, 64);
    const float kGround = 2.0F;
    const float kCameraFar = 500;
    // The trees' colour and the scene's ambient: lit by the ambient alone, a tree shows their product.
    const ColorRGBAf kBark(0.8F, 0.6F, 0.2F, 1.0F);
    const ColorRGBAf kAmbient(0.75F, 0.75F, 0.75F, 1.0F);

    // A box of the half extents standing on y = 0, each face with its own normals.
    void FillBox(Mesh& mesh, const Vector3f& half)
    {
        std::vector<Vector3f> positions, normals;
        std::vector<Vector2f> uvs;
        std::vector<uint16_t> indices;
        for (int axis = 0; axis < 3; ++axis)
            for (float sign : { -1.0F, 1.0F })
            {
                Vector3f n(0, 0, 0), u(0, 0, 0), v(0, 0, 0);
                n[axis] = sign;
                u[(axis + 1) % 3] = 1.0F;
                v[(axis + 2) % 3] = 1.0F;
                const uint16_t base = uint16_t(positions.size());
                for (int corner = 0; corner < 4; ++corner)
                {
                    const float a = corner & 1 ? 1.0F : -1.0F, b = corner & 2 ? 1.0F : -1.0F;
                    const Vector3f unit = n + u * a + v * b;
                    positions.push_back(Vector3f(unit.x * half.x, (unit.y + 1.0F) * half.y, unit.z * half.z));
                    normals.push_back(n);
                    uvs.push_back(Vector2f(a * 0.5F + 0.5F, b * 0.5F + 0.5F));
                }
                indices.insert(indices.end(), { base, uint16_t(base + 1), uint16_t(base + 2), uint16_t(base + 2),
                                                uint16_t(base + 1), uint16_t(base + 3) });
            }
        const uint32_t count = uint32_t(positions.size());
        const uint32_t channels = kShaderChannelMaskVertex | kShaderChannelMaskNormal | kShaderChannelMaskTexCoord0;
        mesh.ResizeVertices(count, channels);
        mesh.SetVertices(positions.data(), count);
        mesh.SetNormals(normals.data(), count);
        mesh.SetUv(0, &uvs.data()->x, count);
        mesh.SetIndices(indices.data(), uint32_t(indices.size()), 0, kIndicesSource16Bit);
        mesh.SetChannelsDirty(channels, true);
        mesh.RecalculateBounds(true);
    }

    // Trees of one box prototype (1 × 4 × 1) on a flat terrain, drawn on the 64 × 64 headless
    // surface (llvmpipe) with the tree, imposter and billboard shaders.
    class TreeRendererTests : public TerrainCameraScene<kSize, TreeRenderer>
    {
    protected:
        void SetUp() override
        {
            ASSERT_NO_FATAL_FAILURE(TerrainCameraScene::SetUp());
            m_Settings->SetAmbientLight(kAmbient);
            ASSERT_NO_FATAL_FAILURE(
                AddShaders({ ZIRUZ_TREE_IMPOSTER_SHADER, ZIRUZ_TREE_SHADER, ZIRUZ_TREE_BILLBOARD_SHADER }, true));
            m_Data = &MakeTerrain(kTerrainSize, [](int, int) { return kGround / kTerrainSize.y; });

            Mesh* box = Track(ProduceTyped<Mesh>());
            box->Reset();
            box->AwakeAfterLoad(kAwakeAfterCopy);
            FillBox(*box, Vector3f(0.5F, 2.0F, 0.5F));
            Texture2D* white = Track(ProduceTyped<Texture2D>());
            white->Reset();
            ASSERT_TRUE(white->InitTexture(4, 4, kTexFormatRGBA32, Texture2D::kMipmapMask, 1));
            const std::vector<ColorRGBA32> texels(16, ColorRGBA32(255, 255, 255, 255));
            ASSERT_TRUE(white->SetPixels32(0, texels.data(), 16));
            white->UpdateImageData();
            m_Bark = Track(Material::CreateMaterial(*m_Mapper->FindShader("Nature/Soft Occlusion"), 0));
            ZudiziDer::FastPropertyName color, mainTex;
            color.Init("_Color");
            mainTex.Init("_MainTex");
            m_Bark->SetColor(color, kBark);
            m_Bark->SetTexture(mainTex, white);
            GameObject& prefab = MakeGameObject("box tree", { "MeshFilter", "MeshRenderer" });
            prefab.QueryComponent<MeshFilter>()->SetSharedMesh(box);
            Renderer& renderer = *prefab.QueryComponent<Renderer>();
            renderer.SetMaterialCount(1);
            renderer.SetMaterial(m_Bark, 0);
            prefab.SetActive(false);
            std::vector<TreePrototype> prototypes(1);
            prototypes[0].prefab = &prefab;
            Trees().SetTreePrototypes(prototypes);
        }

        TreeDatabase& Trees() { return m_Data->GetTreeDatabase(); }

        // A tree at world (x, z) on the ground.
        static TreeInstance At(float x, float z, ColorRGBA32 color = ColorRGBA32(255, 255, 255, 255))
        {
            TreeInstance tree;
            tree.position = Vector3f(x / kTerrainSize.x, kGround / kTerrainSize.y, z / kTerrainSize.z);
            tree.color = color;
            return tree;
        }

        TreeRenderer& MakeRenderer()
        {
            m_Renderers.push_back(std::make_unique<TreeRenderer>(*m_Data, Vector3f(0, 0, 0), -1));
            return *m_Renderers.back();
        }

        // Queues the trees as the camera's cull would, then renders the frame.
        void RenderTrees(TreeRenderer& renderer, Camera& camera, float billboard, float distance, float fade,
                         int fullDetail)
        {
            m_RenderManager->SetCurrentCamera(&camera);
            renderer.Render(camera, {}, billboard, distance, fade, fullDetail, 0);
            m_RenderManager->RenderCameras();
            glFinish();
        }

        static std::array<int, 3> Pixel(int x, int y)
        {
            uint8_t rgba[4];
            glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
            return { rgba[0], rgba[1], rgba[2] };
        }

        static void ExpectColor(const std::array<int, 3>& pixel, const ColorRGBAf& color, int tolerance,
                                const char* what)
        {
            const float expected[3] = { color.r, color.g, color.b };
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(pixel[size_t(c)], expected[c] * 255.0F, tolerance) << what << " channel " << c;
        }

        TerrainData* m_Data = nullptr;
        Material* m_Bark = nullptr;
    };
}

// Near the camera a tree is its mesh; beyond the billboard distance and the fade it is a quad
// textured from the imposter picture, which the imposter camera drew with the same light: each shows
// the bark colour times the tint times the ambient where the box stands, and the background beside.
// A tree past the full-detail limit is a single billboard; a whole cell beyond the fade, one mesh.
TEST_F(TreeRendererTests, NearTreesAreMeshesAndFarTreesImposters)
{
    const ColorRGBA32 tint(255, 128, 255, 255);
    Trees().SetTreeInstances({ At(32, 32, tint) });
    TreeRenderer& renderer = MakeRenderer();
    ASSERT_NE(renderer.GetRoot(), nullptr);
    const ColorRGBAf expected(kBark.r * kAmbient.r, kBark.g * kAmbient.g * 128.0F / 255.0F, kBark.b * kAmbient.b);

    // 8 world units across 64 pixels, the box 1 × 4 from (31.5, 2) to (32.5, 6).
    struct Case
    {
        const char* what;
        float cameraZ;
        int fullDetail;
        size_t close, far, cells;
    };
    for (const Case& c : { Case { "mesh", 22.0F, 50, 1, 0, 0 }, Case { "past the limit", 22.0F, 0, 0, 1, 0 },
                           Case { "far cell", -40.0F, 50, 0, 0, 1 } })
    {
        Camera& camera = MakeSideCamera(Vector3f(32, 4, c.cameraZ), 4.0F, kCameraFar);
        RenderTrees(renderer, camera, 20.0F, 200.0F, 5.0F, c.fullDetail);
        EXPECT_EQ(renderer.GetCloseTrees().size(), c.close) << c.what;
        EXPECT_EQ(renderer.GetFarTrees().size(), c.far) << c.what;
        EXPECT_EQ(renderer.GetVisibleCells().size(), c.cells) << c.what;
        for (int y : { 20, 32, 44 })
            ExpectColor(Pixel(32, y), expected, 8, c.what);
        ExpectColor(Pixel(32, 10), ColorRGBAf(1, 0, 1), 2, c.what); // below the ground line
        ExpectColor(Pixel(20, 32), ColorRGBAf(1, 0, 1), 2, c.what);
        ExpectColor(Pixel(44, 32), ColorRGBAf(1, 0, 1), 2, c.what);
        DestroyObjectImmediately(&camera.GetGameObject());
    }
}

// The distances as the terrain gives them are brought in line: B above T counts as T, a fade longer
// than T - B is shortened and a negative one is none; a tree exactly at F + B is a billboard.
TEST_F(TreeRendererTests, DistancesDecideMeshesBillboardsAndNothing)
{
    Trees().SetTreeInstances({ At(32, 32) });
    TreeRenderer& renderer = MakeRenderer();
    struct Case
    {
        float billboard, distance, fade, cameraDistance;
        size_t close, far, cells;
    };
    const Case cases[] = {
        { 20, 200, 5, 24.9F, 1, 0, 0 }, { 20, 200, 5, 25, 0, 1, 0 },     { 20, 200, 5, 60, 0, 0, 1 },
        { 300, 100, 5, 99, 1, 0, 0 },   { 300, 100, 5, 101, 0, 0, 0 },   { 20, 30, 50, 29.4F, 1, 0, 0 },
        { 20, 30, 50, 31, 0, 0, 0 },    { 20, 200, -3, 20.2F, 0, 1, 0 }, { 20, 200, -3, 19.8F, 1, 0, 0 },
    };
    Camera& camera = MakeSideCamera(Vector3f(32, 4, 0), 4.0F, kCameraFar);
    for (const Case& c : cases)
    {
        camera.GetGameObject().QueryComponent<Transform>()->SetPosition(Vector3f(32, 4, 32 - c.cameraDistance));
        RenderTrees(renderer, camera, c.billboard, c.distance, c.fade, 50);
        const std::string what = "B " + std::to_string(c.billboard) + " T " + std::to_string(c.distance) + " F " +
                                 std::to_string(c.fade) + " at " + std::to_string(c.cameraDistance);
        EXPECT_EQ(renderer.GetCloseTrees().size(), c.close) << what;
        EXPECT_EQ(renderer.GetFarTrees().size(), c.far) << what;
        EXPECT_EQ(renderer.GetVisibleCells().size(), c.cells) << what;
    }
}

// Far trees beyond what 16-bit indices reach go into more than one billboard mesh, all drawn.
TEST_F(TreeRendererTests, ManyFarTreesSplitTheirBillboardMesh)
{
    const size_t count = TreeRenderer::kTreesPerBillboardMesh + 1;
    Trees().SetTreeInstances(std::vector<TreeInstance>(count, At(32, 32)));
    TreeRenderer& renderer = MakeRenderer();
    Camera& camera = MakeSideCamera(Vector3f(32, 4, 22), 4.0F, kCameraFar);
    RenderTrees(renderer, camera, 20.0F, 200.0F, 5.0F, 0);
    ASSERT_EQ(renderer.GetFarTrees().size(), count);
    const std::vector<PPtr<Mesh>>& meshes = renderer.GetNearBillboardMeshes();
    ASSERT_EQ(meshes.size(), 2U);
    const Mesh* first = meshes[0];
    const Mesh* second = meshes[1];
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->GetVertexCount(), 4U * TreeRenderer::kTreesPerBillboardMesh);
    EXPECT_EQ(second->GetVertexCount(), 4U);
    ExpectColor(Pixel(32, 32), ColorRGBAf(kBark.r * kAmbient.r, kBark.g * kAmbient.g, kBark.b * kAmbient.b), 8,
                "billboards");
}

// The cells: at most 500 trees a leaf unless they share one spot; an injected tree joins its leaf,
// and one that would make a leaf hold more than 1,000 rebuilds the partition.
TEST_F(TreeRendererTests, PartitionSplitsAndInjectedTreesJoinOrRebuild)
{
    std::vector<TreeInstance> trees;
    for (int i = 0; i < 1200; ++i)
        trees.push_back(At(1.0F + float(i % 40) * 1.5F, 1.0F + float(i / 40) * 2.0F));
    Trees().SetTreeInstances(trees);
    TreeRenderer& spread = MakeRenderer();
    std::function<size_t(const TreeRenderer::Cell&, size_t&)> leaves = [&](const TreeRenderer::Cell& cell,
                                                                           size_t& total) -> size_t {
        if (!cell.positive)
        {
            EXPECT_LE(cell.trees.size(), 500U);
            total += cell.trees.size();
            return 1;
        }
        EXPECT_TRUE(cell.trees.empty());
        return leaves(*cell.positive, total) + leaves(*cell.negative, total);
    };
    size_t total = 0;
    EXPECT_GE(leaves(*spread.GetRoot(), total), 3U);
    EXPECT_EQ(total, 1200U);

    Trees().SetTreeInstances(std::vector<TreeInstance>(1000, At(10, 10)));
    TreeRenderer& crowded = MakeRenderer();
    ASSERT_EQ(crowded.GetRoot()->trees.size(), 1000U) << "one spot cannot be split";
    Trees().AddTree(At(50, 50));
    crowded.InjectTree(Trees().GetInstances().back());
    ASSERT_NE(crowded.GetRoot()->positive, nullptr) << "the full leaf refused it: rebuilt and split";
    EXPECT_EQ(crowded.GetRoot()->positive->trees.size() + crowded.GetRoot()->negative->trees.size(), 1001U);

    Trees().SetTreeInstances(std::vector<TreeInstance>(600, At(10, 10)));
    TreeRenderer& joined = MakeRenderer();
    Trees().AddTree(At(12, 10));
    joined.InjectTree(Trees().GetInstances().back());
    EXPECT_EQ(joined.GetRoot()->trees.size(), 601U);
    EXPECT_EQ(joined.GetRoot()->positive, nullptr);
    EXPECT_NEAR(joined.GetRoot()->bounds.GetMax().x, 12.5F, 1e-4F) << "the bounds take it in";
}

// A whole cell's billboards are drawn farthest first for the camera's side of it; inside its
// rectangle the stored order stays.
TEST_F(TreeRendererTests, CellBillboardsSortFarthestFirst)
{
    std::vector<TreeInstance> trees(3);
    trees[0].position = Vector3f(0.2F, 0, 0.9F);
    trees[1].position = Vector3f(0.5F, 0, 0.1F);
    trees[2].position = Vector3f(0.9F, 0, 0.6F);
    struct Case
    {
        int direction;
        std::vector<int> order;
    };
    const Case cases[] = {
        { 0, { 1, 2, 0 } }, // camera at -x, +z: keys z - x
        { 1, { 1, 2, 0 } }, // camera at +z
        { 3, { 2, 1, 0 } }, // camera at -x
        { 4, { 0, 1, 2 } }, // inside
        { 5, { 0, 1, 2 } }, // camera at +x
        { 7, { 0, 2, 1 } }, // camera at -z
        { 8, { 0, 2, 1 } }, // camera at +x, -z: keys x - z
    };
    for (const Case& c : cases)
        EXPECT_EQ(TreeRenderer::SortedOrder(trees, c.direction), c.order) << c.direction;
}

// The imposter texture's width is the nearer power of two to the prototypes' pictures, at most 2048;
// a pitch above 90 degrees counts from the other side.
TEST_F(TreeRendererTests, ImposterLayoutAndBillboardParameters)
{
    std::vector<Rectf> areas;
    EXPECT_EQ(ImposterRenderTexture::LayOut({ 0.5F }, areas), 128);
    ASSERT_EQ(areas.size(), 1U);
    EXPECT_FLOAT_EQ(areas[0].x, 1.0F / 128.0F);
    EXPECT_FLOAT_EQ(areas[0].width, 128.0F / 129.0F - 2.0F / 128.0F);
    EXPECT_FLOAT_EQ(areas[0].height, 1.0F);
    EXPECT_EQ(ImposterRenderTexture::LayOut({ 1.0F, 3.0F }, areas), 512) << "aspects count up to 1";
    EXPECT_FLOAT_EQ(areas[1].x, 256.0F / 514.0F + 1.0F / 512.0F) << "each picture 256 texels and a spare one";
    EXPECT_EQ(ImposterRenderTexture::LayOut(std::vector<float>(12, 1.0F), areas), 2048);

    struct Case
    {
        float degrees, pitchTerm, blendTerm;
    };
    const float smooth = 0.4F * 0.4F * (3.0F - 0.8F);
    for (const Case& c : { Case { 350, 1.0F - std::cos(10.0F * kDeg2Rad), 0.1F }, Case { 0, 0, 0.1F },
                           Case { 60, 1.0F - std::cos(60.0F * kDeg2Rad), smooth }, Case { 90, 1, 1 } })
    {
        float pitchTerm = 0, blendTerm = 0;
        ImposterRenderTexture::BillboardParameters(c.degrees * kDeg2Rad, pitchTerm, blendTerm);
        EXPECT_NEAR(pitchTerm, c.pitchTerm, 1e-5F) << c.degrees;
        EXPECT_NEAR(blendTerm, c.blendTerm, 1e-5F) << c.degrees;
    }
}

// The imposters are drawn again only when the view turns by 0.1 degree or more, or when invalidated.
TEST_F(TreeRendererTests, ImpostersRedrawOnTurnsAndInvalidation)
{
    Trees().SetTreeInstances({ At(32, 32) });
    TreeRenderer& renderer = MakeRenderer();
    Camera& camera = MakeSideCamera(Vector3f(32, 4, -40), 4.0F, kCameraFar);
    Transform& transform = *camera.GetGameObject().QueryComponent<Transform>();
    const ImposterRenderTexture& imposter = *renderer.GetImposter();
    struct Step
    {
        float yaw;
        bool invalidate;
        int redraws;
    };
    for (const Step& step : { Step { 0, false, 1 }, Step { 0, false, 1 }, Step { 0.05F, false, 1 },
                              Step { 0.05F, true, 2 }, Step { 0.2F, false, 3 } })
    {
        transform.SetLocalEulerAngles(Vector3f(0, step.yaw, 0));
        if (step.invalidate)
            renderer.InvalidateImposters();
        RenderTrees(renderer, camera, 20.0F, 200.0F, 5.0F, 50);
        EXPECT_EQ(imposter.GetRedrawCount(), step.redraws) << step.yaw;
    }
}

namespace
{
    // A steady wind along +x of the strength, without turbulence or pulse.
    WindZone& SteadyWind(GameObject& object, float strength)
    {
        object.QueryComponent<Transform>()->SetLocalEulerAngles(Vector3f(0, 90, 0));
        WindZone& zone = *object.QueryComponent<WindZone>();
        zone.SetWindMain(strength);
        zone.SetWindTurbulence(0.0F);
        zone.SetWindPulseMagnitude(0.0F);
        return zone;
    }
}

// A mesh tree leans downwind by bend factor × 7 degrees per unit of wind: a 1 × 4 box in a wind of 5
// with bend factor 1 leans 35 degrees towards +x, so its axis at height 3 is 1.72 units right of its
// foot and the place its upright top was is empty.
TEST_F(TreeRendererTests, WindBendsMeshTreesDownwind)
{
    std::vector<TreePrototype> prototypes = Trees().GetTreePrototypes();
    prototypes[0].bendFactor = 1.0F;
    Trees().SetTreePrototypes(prototypes);
    Trees().SetTreeInstances({ At(32, 32) });
    TreeRenderer& renderer = MakeRenderer();
    Camera& camera = MakeSideCamera(Vector3f(32, 4, 22), 4.0F, kCameraFar);
    const ColorRGBAf bark(kBark.r * kAmbient.r, kBark.g * kAmbient.g, kBark.b * kAmbient.b);
    // World (x, y) to the pixel: 8 pixels a unit around (32, 4).
    auto pixel = [](float x, float y) {
        return Pixel(int((x - 32.0F) * 8.0F + 32.0F), int((y - 4.0F) * 8.0F + 32.0F));
    };

    RenderTrees(renderer, camera, 20.0F, 200.0F, 5.0F, 50);
    ExpectColor(pixel(32.0F, 5.5F), bark, 8, "calm: upright");
    ExpectColor(pixel(33.72F, 4.46F), ColorRGBAf(1, 0, 1), 2, "calm: nothing downwind");

    GameObject& wind = MakeGameObject("wind", { "Transform", "WindZone" });
    SteadyWind(wind, 5.0F);
    RenderTrees(renderer, camera, 20.0F, 200.0F, 5.0F, 50);
    ExpectColor(pixel(33.72F, 4.46F), bark, 8, "windy: leaning");
    ExpectColor(pixel(32.0F, 5.5F), ColorRGBAf(1, 0, 1), 2, "windy: the upright top is empty");
}

// A tree placed as a game object hands the wind at its renderer's bounds to the renderer's shader.
TEST_F(TreeRendererTests, TreeComponentHandsItsRendererTheWind)
{
    GameObject& wind = MakeGameObject("wind", { "Transform", "WindZone" });
    SteadyWind(wind, 3.0F);
    GameObject& object = MakeGameObject("standing tree", { "MeshFilter", "MeshRenderer", "Tree" });
    object.QueryComponent<MeshFilter>()->SetSharedMesh(Trees().GetPrototypes()[0]->mesh);
    Tree& tree = *object.QueryComponent<Tree>();
    EXPECT_EQ(tree.GetSupportedMessages(), kSupportsWillRenderObject);
    tree.HandOverWind();
    const MaterialPropertyBlock& block = object.QueryComponent<Renderer>()->GetOrCreatePropertyBlock();
    ASSERT_EQ(block.GetProperties().size(), 1U);
    ZudiziDer::FastPropertyName name;
    name.Init("_Wind");
    EXPECT_EQ(block.GetProperties()[0].name, name);
    const float* values = block.GetValues(block.GetProperties()[0]);
    EXPECT_NEAR(values[0], 3.0F, 1e-5F);
    EXPECT_NEAR(values[1], 0.0F, 1e-5F);
    EXPECT_NEAR(values[2], 0.0F, 1e-5F);
    EXPECT_NEAR(values[3], 0.0F, 1e-5F);
    tree.HandOverWind();
    EXPECT_EQ(block.GetProperties().size(), 1U) << "the block is cleared first";
}
