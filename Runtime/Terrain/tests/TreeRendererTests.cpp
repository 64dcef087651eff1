#include "External/zudizider/Library/Runtime/IntShader.h"
#include "Runtime/Camera/tests/HeadlessCameraScene.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Mesh/MeshFilter.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Misc/ScriptMapper.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Terrain/ImposterRenderTexture.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TreeRenderer.h"
#include "Runtime/TestSupport/LogCapture.h"
#include "math/MathConstants.h"
#include <GLES2/gl2.h>
#include <array>
#include <cmath>
#include <fstream>
#include <sstream>

namespace
{
    const int kSize = 64;
    // A flat (64, 8, 64) terrain standing at height 2.
    const Vector3f kTerrainSize(64, 8, 64);
    const float kGround = 2.0F;
    // The trees' colour and the scene's ambient: lit by the ambient alone, a tree shows their product.
    const ColorRGBAf kBark(0.8F, 0.6F, 0.2F, 1.0F);
    const ColorRGBAf kAmbient(0.75F, 0.75F, 0.75F, 1.0F);

    std::string ReadText(const char* path)
    {
        std::ifstream file(path);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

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
    class TreeRendererTests : public HeadlessCameraScene<kSize>
    {
    protected:
        void SetUp() override
        {
            ASSERT_NE(s_Device, nullptr);
            CameraTestScene::SetUp();
            m_RenderManager->SetWindowRect(Rectf(0, 0, kSize, kSize));
            m_Settings->SetAmbientLight(kAmbient);
            m_Mapper = ProduceTyped<ScriptMapper>();
            m_Mapper->Reset();
            SetManagerInContext(ManagerContext::kScriptMapper, m_Mapper);
            for (const char* path : { ZIRUZ_TREE_IMPOSTER_SHADER, ZIRUZ_TREE_SHADER, ZIRUZ_TREE_BILLBOARD_SHADER })
            {
                Shader* shader = Track(ProduceTyped<Shader>());
                shader->Reset();
                ASSERT_TRUE(shader->SetScript(ReadText(path))) << path;
                ASSERT_TRUE(shader->IsSupported()) << path;
                m_Mapper->AddShader(*shader, shader->GetName());
            }
            m_Data = Track(ProduceTyped<TerrainData>());
            m_Data->Reset();
            m_Data->AwakeAfterLoad(kAwakeDefault);
            Heightmap& map = m_Data->GetHeightmap();
            map.SetResolution(33);
            map.SetSize(kTerrainSize);
            const std::vector<float> heights(33 * 33, kGround / kTerrainSize.y);
            map.SetHeights(0, 0, 33, 33, heights.data(), false);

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

        void TearDown() override
        {
            m_Renderers.clear();
            CameraTestScene::TearDown();
            SetManagerInContext(ManagerContext::kScriptMapper, nullptr);
            for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
                if (Object* object = FindLoadedObjectByInstanceID(*it))
                    Object::DestroyAndUnregister(object);
            Object::DestroyAndUnregister(m_Mapper);
        }

        template<class T>
        T* Track(T* object)
        {
            if (object != nullptr)
                m_Objects.push_back(object->GetInstanceID());
            return object;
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

        // An orthographic camera looking along +z from z, centred on (x, y), showing 2 × halfHeight
        // units, drawing forward so the shaders' programs run.
        Camera& MakeSideCamera(const Vector3f& position, float halfHeight)
        {
            Camera& camera = MakeCamera("camera", position);
            camera.SetRenderingPath(ZudiziDer::kPathForward);
            camera.SetOrthographic(true);
            camera.SetOrthographicSize(halfHeight);
            camera.SetNear(0.3F);
            camera.SetFar(500);
            camera.SetClearFlags(Camera::kSolidColor);
            camera.SetBackgroundColor(ColorRGBAf(1, 0, 1, 1));
            return camera;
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

        ScriptMapper* m_Mapper = nullptr;
        TerrainData* m_Data = nullptr;
        Material* m_Bark = nullptr;
        std::vector<int> m_Objects;
        std::vector<std::unique_ptr<TreeRenderer>> m_Renderers;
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
        Camera& camera = MakeSideCamera(Vector3f(32, 4, c.cameraZ), 4.0F);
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
