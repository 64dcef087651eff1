/*
 * Checks terrain drawing through pixels read back from a small GL surface, the state of the
 * renderer's quadtree patches, and the bytes of the splat base map. The fixture holds the scene
 * and offers helpers; a test builds terrain, splats, renderer, camera and sun from them, then runs
 * the renderer's three steps in order and, where pixels matter, renders the cameras before reading
 * any. Expected colours are worked out on the CPU from the same inputs: lit pixels may differ by 3
 * in 255, base map bytes must match exactly. Tests with two terrains finish each step on both
 * before starting the next, because the patches of one depend on those of the other.
 */
#include "External/zudizider/Library/FastPropertyName.h"
#include "Runtime/Camera/IntermediateRenderer.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainRenderer.h"
#include "Runtime/Terrain/tests/TerrainCameraScene.h"
#include "Runtime/TestSupport/LogCapture.h"
#include <GLES2/gl2.h>
#include <algorithm>
#include <array>
#include <limits>
#include <cmath>

namespace
{
    const char kResourcesPath[] = "library/ziruz default resources";
    // Both the side of the surface handed to the scene template and the pixel count the full-view
    // tests rely on, so the two cannot drift apart.
    const int kSize = 64;

    // Terrains drawn by their renderer on the 64 × 64 headless surface (llvmpipe) with the packed
    // "Diffuse" and the demo's splat shaders, under a sun from straight above unless a test turns it.
    class TerrainRendererTests : public TerrainCameraScene<kSize, TerrainRenderer>
    {
    protected:
        // The remap is set in the constructor so that it is in place before SetUp fills the
        // resource table.
        TerrainRendererTests() { m_Manager.SetPathRemap(kResourcesPath, ZIRUZ_BUILTIN_RESOURCES_FILE); }

        void SetUp() override
        {
            // A fatal assertion returns only from the function it is in; the wrapper makes this
            // SetUp stop too, so nothing below runs on a half-built scene.
            ASSERT_NO_FATAL_FAILURE(TerrainCameraScene::SetUp());
            m_Table.InitializeDefaultResources();
            // A missing shader is not reported here: the mapping is skipped, and
            // PatchesHideWhatLiesBelow, which dereferences the mapped "Diffuse", is the test that
            // would suffer.
            if (Shader* diffuse = static_cast<Shader*>(m_Table.GetResource(Shader::kClassID, "Normal-Diffuse.shader")))
                m_Mapper->AddShader(*diffuse, "Diffuse");
            ASSERT_NO_FATAL_FAILURE(AddShaders({ ZIRUZ_SPLAT_FIRST_PASS_SHADER, ZIRUZ_SPLAT_ADD_PASS_SHADER }));
        }

        // Gives the terrain one solid-coloured prototype per entry. Tests that set no weights
        // afterwards count on the first prototype covering the whole terrain at full weight. Those
        // that do set weights must pass 16 × 16 × colors.size() floats, to match the alpha map
        // resolution chosen here.
        void SetSplats(TerrainData& data, const std::vector<ColorRGBA32>& colors)
        {
            std::vector<SplatPrototype> prototypes(colors.size());
            for (size_t i = 0; i < colors.size(); ++i)
            {
                prototypes[i].texture = SolidTexture(colors[i]);
                prototypes[i].tileSize = Vector2f(8, 8);
            }
            SplatDatabase& splats = data.GetSplatDatabase();
            splats.SetAlphamapResolution(16);
            splats.SetSplatPrototypes(prototypes);
            // The number of alpha maps follows from the number of prototypes (five need two maps),
            // so the textures can be tracked only after the prototypes are set.
            for (int i = 0; i < splats.GetAlphamapCount(); ++i)
                Track(splats.GetAlphamapTexture(i));
        }

        TerrainRenderer& MakeRenderer(TerrainData& data, const Vector3f& position = Vector3f(0, 0, 0))
        {
            // The renderers sit behind unique pointers, so a reference returned earlier stays
            // valid when a second renderer makes the vector grow.
            m_Renderers.push_back(std::make_unique<TerrainRenderer>(PPtr<TerrainData>(&data), position, -1));
            return *m_Renderers.back();
        }

        // A perspective camera at the point looking straight down, the terrain's +z up on the screen.
        Camera& MakeCameraAbove(const Vector3f& position, float fieldOfView = 60.0F)
        {
            Camera& camera = MakeCamera("camera", position);
            camera.SetFieldOfView(fieldOfView);
            camera.SetNear(0.5F);
            camera.SetFar(200);
            camera.SetClearFlags(Camera::kSolidColor);
            // Opaque magenta, read back as 255, 0, 255. The seam test counts pixels of exactly
            // this colour as holes, so the ground must not be able to produce it.
            camera.SetBackgroundColor(ColorRGBAf(1, 0, 1, 1));
            Quaternionf rotation;
            // The view direction is parallel to the y axis, so y cannot serve as the up vector; +z
            // does. Tests that want a slanted view overwrite this rotation afterwards.
            EXPECT_TRUE(LookRotationToQuaternion(Vector3f(0, -1, 0), Vector3f(0, 0, 1), &rotation));
            camera.GetGameObject().QueryComponent<Transform>()->SetRotation(rotation);
            return camera;
        }

        // The direction is the one the light travels in, so shading uses its negative. As with the
        // camera, +z is the up vector because most suns here point straight down the y axis.
        void MakeSun(const Vector3f& direction, const ColorRGBAf& color, float intensity)
        {
            GameObject& sun = MakeGameObject("sun", { "Light" }, Vector3f(0, 0, 0));
            Quaternionf rotation;
            EXPECT_TRUE(LookRotationToQuaternion(direction, Vector3f(0, 0, 1), &rotation));
            sun.QueryComponent<Transform>()->SetRotation(rotation);
            Light& light = *sun.QueryComponent<Light>();
            light.SetType(Light::kDirectional);
            light.SetColor(color);
            light.SetIntensity(intensity);
        }

        // Runs the three steps for a terrain that has no neighbour. maxLod is the coarsest level a
        // patch may be drawn at without regard to error: 0 leaves the choice to pixelError, the
        // root's level forces a single patch. A basemapDistance of 1000 lies beyond these scenes
        // and leaves the patches near, drawn with the splat passes; 0 makes them far, drawn with
        // the base map.
        static void Draw(TerrainRenderer& renderer, Camera& camera, int maxLod, float pixelError, float basemapDistance)
        {
            renderer.RenderStep1(camera, maxLod, pixelError, basemapDistance);
            renderer.RenderStep2();
            renderer.RenderStep3(camera, 0, false);
        }

        // Needed only by tests that read pixels; those that look at patches alone stop after the
        // renderer's steps.
        void RenderFrame()
        {
            m_RenderManager->RenderCameras();
            glFinish();
        }

        // Truncating picks the pixel that contains the point. GL counts rows from the bottom, and
        // the screen point is passed on without a flip, so its y must grow upwards as well. Alpha
        // is dropped.
        static std::array<int, 3> Pixel(const Vector3f& screen)
        {
            uint8_t rgba[4];
            glReadPixels(int(screen.x), int(screen.y), 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
            return { rgba[0], rgba[1], rgba[2] };
        }

        // Declared before the table, so it is constructed first and destroyed last.
        PathNamePersistentManager m_Manager { 2 };
        BuiltinResourceManager m_Table;
    };

    // On a terrain 8 units high this is a plane at y = 2, the height the pixel tests project their
    // points from.
    float Flat(int, int) { return 0.25F; }
    // Rises 4 world units over the 32 of a (32, 8, 32) terrain along x.
    float RampAlongX(int x, int) { return 0.5F * float(x) / float(kTerrainResolution - 1); }
    // Stays within 0.05 to 0.95, inside the height range. The waves repeat about every 7 samples
    // along x and 9 along z, so a coarser level that skips samples has a real height error to be
    // judged by.
    float Bumps(int x, int z) { return 0.5F + 0.45F * std::sin(float(x) * 0.9F) * std::cos(float(z) * 0.7F); }

    // Every drawn patch's same-level neighbours are drawn, split, or hidden under a patch one level up.
    void ExpectNeighboursOneLevelApart(const TerrainRenderer& renderer)
    {
        // The coarsest level's number; the root alone occupies it.
        const int levels = renderer.GetLevels();
        for (const TerrainRenderer::Patch& patch : renderer.GetPatches())
        {
            if (patch.mode != TerrainRenderer::kDrawn)
                continue;
            // Patches per side at this level: with 3 levels, level 0 has 8 and the root at level 3
            // has 1.
            const int side = 1 << (levels - patch.level);
            // The order must match the bits of edgeMask: bit 0 is −x, bit 1 is +x, then the two
            // directions of the patch grid's y, which runs along the terrain's z.
            const int steps[4][2] = { { -1, 0 }, { 1, 0 }, { 0, 1 }, { 0, -1 } };
            for (int d = 0; d < 4; ++d)
            {
                const int x = patch.x + steps[d][0], y = patch.y + steps[d][1];
                // Edges on the terrain's own border have no neighbour in this tree; the tests with
                // two terrains check those.
                if (x < 0 || y < 0 || x >= side || y >= side)
                    continue;
                const TerrainRenderer::Patch* neighbour = renderer.GetPatch(x, y, patch.level);
                ASSERT_NE(neighbour, nullptr);
                // A hidden neighbour lies under a coarser drawn patch, so this edge must give up
                // its extra vertices and its bit is clear. A split neighbour leaves the bit set,
                // since the finer patches on that side do the stitching.
                const bool stitched = neighbour->mode == TerrainRenderer::kHidden;
                EXPECT_EQ((patch.edgeMask >> d) & 1, stitched ? 0 : 1)
                    << "edge " << d << " of patch " << patch.x << ", " << patch.y << " at level " << patch.level;
                if (stitched)
                {
                    // Halving the indices gives the parent: from patch (3, 2) at level 0 the +x
                    // neighbour is (4, 2), whose parent is (2, 1) at level 1. The level above
                    // exists here, because the root has no neighbour within its grid and was
                    // skipped earlier.
                    const TerrainRenderer::Patch* parent = renderer.GetPatch(x / 2, y / 2, patch.level + 1);
                    ASSERT_NE(parent, nullptr);
                    EXPECT_EQ(parent->mode, TerrainRenderer::kDrawn)
                        << "the coarser neighbour of patch " << patch.x << ", " << patch.y << " at level "
                        << patch.level << " is drawn one level up";
                }
            }
        }
    }
}

// A ramp under a slanted sun, drawn by the splat pass with one prototype: each pixel shows
// texel × (ambient ÷ 2 + light × n·l) for the ramp's one (Sobel) normal.
TEST_F(TerrainRendererTests, LitRampMatchesLambert)
{
    TerrainData& data = MakeTerrain(Vector3f(32, 8, 32), &RampAlongX);
    const ColorRGBA32 texel(200, 170, 110, 255);
    SetSplats(data, { texel });
    TerrainRenderer& renderer = MakeRenderer(data);
    Camera& camera = MakeCameraAbove(Vector3f(16, 30, 16));
    const Vector3f lightDirection = Normalize(Vector3f(0.4F, -0.8F, 0.3F));
    const ColorRGBAf lightColor(1.0F, 0.9F, 0.8F, 1);
    MakeSun(lightDirection, lightColor, 0.9F);
    const ColorRGBAf ambient(0.4F, 0.3F, 0.2F, 1);
    m_Settings->SetAmbientLight(ambient);
    Draw(renderer, camera, 0, 1.0F, 1000.0F);
    RenderFrame();

    // The height map's Sobel normal: a sum of 8 × 0.125 along x over a fixed vertical 5.
    const Vector3f normal = Normalize(Vector3f(-1.0F, 5.0F, 0));
    // The normal and the reversed light give (0.4 + 4) ÷ (√26 × √0.89) ≈ 0.915. The ramp has a
    // single slope, so one value serves the three points sampled.
    const float lambert = std::max(0.0F, Dot(normal, -lightDirection));
    const float albedo[3] = { texel.r / 255.0F, texel.g / 255.0F, texel.b / 255.0F };
    const float ambientSeen[3] = { ambient.r * 0.5F, ambient.g * 0.5F, ambient.b * 0.5F };
    const float light[3] = { lightColor.r * 0.9F, lightColor.g * 0.9F, lightColor.b * 0.9F };
    for (const Vector3f& ground : { Vector3f(8, 0, 8), Vector3f(16, 0, 20), Vector3f(24, 0, 12) })
    {
        // The point has to lie on the surface: the camera is in perspective, so a wrong height
        // would project to a different pixel. The ramp is 1 unit high at x = 8 and 3 at x = 24.
        const Vector3f point(ground.x, 4.0F * ground.x / 32.0F, ground.z);
        const std::array<int, 3> drawn = Pixel(camera.WorldToScreenPoint(point));
        // For red this is 200 × (0.2 + 0.9 × 0.915) ≈ 205, below the clamp at 1, so a wrong normal
        // or light factor would change the result instead of vanishing in saturation.
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(drawn[i], std::min(1.0F, albedo[i] * (ambientSeen[i] + light[i] * lambert)) * 255, 3)
                << "channel " << i << " at " << point.x << ", " << point.z;
    }
}

// Five prototypes take two passes; each half of the terrain shows the weighted sum of the
// prototypes' colours its alpha texels give, lit from straight above.
TEST_F(TerrainRendererTests, SplatsBlendByAlphaWeights)
{
    TerrainData& data = MakeTerrain(Vector3f(32, 8, 32), &Flat);
    const std::vector<ColorRGBA32> colors = { ColorRGBA32(240, 20, 20, 255), ColorRGBA32(20, 240, 20, 255),
                                              ColorRGBA32(20, 20, 240, 255), ColorRGBA32(200, 200, 40, 255),
                                              ColorRGBA32(40, 200, 200, 255) };
    SetSplats(data, colors);
    SplatDatabase& splats = data.GetSplatDatabase();
    // An alpha map carries four weights per texel, so the fifth prototype needs a second map and
    // with it the second pass.
    ASSERT_EQ(splats.GetAlphamapCount(), 2);
    // Each half's weights add up to 1 and include the fifth prototype, so both passes contribute
    // on both sides.
    const std::array<std::array<float, 5>, 2> halves = { { { 0.5F, 0.25F, 0, 0, 0.25F }, { 0, 0, 0.6F, 0.1F, 0.3F } } };
    std::vector<float> weights(16 * 16 * 5);
    // The weights lie row by row, five in a row for each texel, with columns running along x. A
    // texel covers 2 units, so the change at column 8 falls on x = 16.
    for (int row = 0; row < 16; ++row)
        for (int column = 0; column < 16; ++column)
            std::copy(halves[column < 8 ? 0 : 1].begin(), halves[column < 8 ? 0 : 1].end(),
                      weights.begin() + (row * 16 + column) * 5);
    splats.SetAlphamaps(0, 0, 16, 16, weights.data());
    // The new weights have made the base map out of date, so this call must report that it
    // recomputed it.
    EXPECT_TRUE(splats.RecalculateBasemapIfDirty());

    TerrainRenderer& renderer = MakeRenderer(data);
    Camera& camera = MakeCameraAbove(Vector3f(16, 30, 16));
    MakeSun(Vector3f(0, -1, 0), ColorRGBAf(1, 1, 1, 1), 0.8F);
    const ColorRGBAf ambient(0.2F, 0.2F, 0.2F, 1);
    m_Settings->SetAmbientLight(ambient);
    Draw(renderer, camera, 0, 1.0F, 1000.0F);
    RenderFrame();

    // Half of the 0.2 ambient plus the sun's 0.8 at full incidence, as the ground is flat and the
    // sun overhead.
    const float lighting = 0.1F + 0.8F;
    for (int half = 0; half < 2; ++half)
    {
        // x = 6 and x = 26 fall in columns 3 and 13, well clear of the boundary at x = 16, where
        // texture filtering would mix the two halves.
        const Vector3f point(half == 0 ? 6.0F : 26.0F, 2.0F, 16.0F);
        const std::array<int, 3> drawn = Pixel(camera.WorldToScreenPoint(point));
        for (int channel = 0; channel < 3; ++channel)
        {
            float sum = 0;
            for (size_t i = 0; i < colors.size(); ++i)
            {
                const uint8_t bytes[3] = { colors[i].r, colors[i].g, colors[i].b };
                // The weights are stored as bytes, so the expected sum rounds them the same way.
                // Red on the left: 0.5 becomes 128 and 0.25 becomes 64, giving (128 × 240 + 64 ×
                // 20 + 64 × 40) ÷ 255 ≈ 135.5, and about 122 after lighting.
                sum += std::round(halves[size_t(half)][i] * 255) / 255 * bytes[channel] / 255;
            }
            EXPECT_NEAR(drawn[channel], sum * lighting * 255, 3) << "channel " << channel << " of half " << half;
        }
    }
}

// With a base-map distance of 0 every patch draws the base map: its bytes are the fixed-point blend
// of the prototypes' texels by the alpha weights (alpha 0), and the screen shows them lit.
TEST_F(TerrainRendererTests, FarPatchesDrawTheBaseMap)
{
    TerrainData& data = MakeTerrain(Vector3f(32, 8, 32), &Flat);
    const std::vector<ColorRGBA32> colors = { ColorRGBA32(240, 100, 20, 255), ColorRGBA32(20, 120, 250, 255) };
    SetSplats(data, colors);
    SplatDatabase& splats = data.GetSplatDatabase();
    std::vector<float> weights(16 * 16 * 2);
    for (int t = 0; t < 16 * 16; ++t)
    {
        weights[size_t(2 * t)] = 0.7F;
        weights[size_t(2 * t + 1)] = 0.3F;
    }
    splats.SetAlphamaps(0, 0, 16, 16, weights.data());
    splats.SetBaseMapResolution(16);
    const Texture2D* baseMap = splats.GetBasemap();
    ASSERT_NE(baseMap, nullptr);
    std::vector<ColorRGBA32> texels(16 * 16);
    ASSERT_TRUE(baseMap->GetPixels32(0, texels.data()));
    // The weights become 179 and 77.
    const int w0 = int(0.7F * 255 + 0.5F), w1 = int(0.3F * 255 + 0.5F);
    // Each product is shifted down before the sum, and this shows in the bytes: green is 69 + 36 =
    // 105, while shifting the sum would give 106. The whole texel is 173, 105, 88 with alpha 0.
    const ColorRGBA32 expected(uint8_t(((240 * w0) >> 8) + ((20 * w1) >> 8)),
                               uint8_t(((100 * w0) >> 8) + ((120 * w1) >> 8)),
                               uint8_t(((20 * w0) >> 8) + ((250 * w1) >> 8)), 0);
    for (const ColorRGBA32& texel : texels)
        ASSERT_EQ(texel, expected) << int(texel.r) << " " << int(texel.g) << " " << int(texel.b) << " " << int(texel.a);

    TerrainRenderer& renderer = MakeRenderer(data);
    Camera& camera = MakeCameraAbove(Vector3f(16, 30, 16));
    MakeSun(Vector3f(0, -1, 0), ColorRGBAf(1, 1, 1, 1), 1.0F);
    m_Settings->SetAmbientLight(ColorRGBAf(0, 0, 0, 1));
    Draw(renderer, camera, 0, 1.0F, 0.0F);
    // The flag is checked only on drawn patches, as they are the ones whose choice of material
    // reaches the screen.
    for (const TerrainRenderer::Patch& patch : renderer.GetPatches())
        if (patch.mode == TerrainRenderer::kDrawn)
        {
            EXPECT_FALSE(patch.near);
        }
    RenderFrame();
    const std::array<int, 3> drawn = Pixel(camera.WorldToScreenPoint(Vector3f(16, 2, 16)));
    // With no ambient, a sun of intensity 1 and flat ground, lighting multiplies by 1, so the
    // screen shows the base map's own bytes.
    EXPECT_NEAR(drawn[0], expected.r, 3);
    EXPECT_NEAR(drawn[1], expected.g, 3);
    EXPECT_NEAR(drawn[2], expected.b, 3);
}

// Damaged tile sizes and offsets (non-finite, or a tile so small the fixed-point steps could not hold
// its repetition) blend as an untiled texture does.
TEST_F(TerrainRendererTests, DamagedSplatTilesBlendAsUntiled)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // One kind of damage per case: a width that is not a number, an infinite height, a tile that
    // would repeat some 3 × 10³¹ times across 32 units, and a broken offset on a sound tile.
    const struct
    {
        Vector2f tileSize, tileOffset;
    } cases[] = {
        { Vector2f(nan, 8), Vector2f(0, 0) },
        { Vector2f(8, -inf), Vector2f(0, 0) },
        { Vector2f(1e-30F, 1e-30F), Vector2f(0, 0) },
        { Vector2f(8, 8), Vector2f(nan, inf) },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.tileSize.x << " " << c.tileSize.y << " " << c.tileOffset.x);
        TerrainData& data = MakeTerrain(Vector3f(32, 8, 32), &Flat);
        const ColorRGBA32 color(200, 60, 30, 255);
        SetSplats(data, { color });
        SplatDatabase& splats = data.GetSplatDatabase();
        // Starts from the prototype SetSplats made, so its texture stays and only the tiling
        // changes.
        std::vector<SplatPrototype> prototypes = splats.GetSplatPrototypes();
        prototypes[0].tileSize = c.tileSize;
        prototypes[0].tileOffset = c.tileOffset;
        splats.SetSplatPrototypes(prototypes);
        splats.SetBaseMapResolution(16);
        const Texture2D* baseMap = splats.GetBasemap();
        ASSERT_NE(baseMap, nullptr);
        std::vector<ColorRGBA32> texels(16 * 16);
        ASSERT_TRUE(baseMap->GetPixels32(0, texels.data()));
        // The single prototype has weight 255, and the shift by 8 divides by 256, so each channel
        // comes out one lower: 200 × 255 >> 8 is 199, and the texel is 199, 59, 29, 0.
        for (const ColorRGBA32& texel : texels)
            ASSERT_EQ(texel,
                      ColorRGBA32(uint8_t((200 * 255) >> 8), uint8_t((60 * 255) >> 8), uint8_t((30 * 255) >> 8), 0));
    }
}

// A bumpy terrain seen at a slant: the levels fall off with distance and neighbours end one level
// apart with their shared edges stitched.
TEST_F(TerrainRendererTests, LodLevelsFallOffOneLevelAtATime)
{
    TerrainData& data = MakeTerrain(Vector3f(256, 24, 256), &Bumps, 129);
    SetSplats(data, { ColorRGBA32(255, 255, 255, 255) });
    TerrainRenderer& renderer = MakeRenderer(data);
    // 129 samples make 128 cells, and a finest patch spans 16 of them, so there are 8 patches per
    // side and three halvings up to the root.
    ASSERT_EQ(renderer.GetLevels(), 3);
    Camera& camera = MakeCameraAbove(Vector3f(128, 40, 4));
    Quaternionf rotation;
    // Looks down at 45 degrees from the low-z edge, so the distance to the ground grows across the
    // terrain and the selection has a reason to change level.
    ASSERT_TRUE(LookRotationToQuaternion(Normalize(Vector3f(0, -1, 1)), Vector3f(0, 1, 0), &rotation));
    camera.GetGameObject().QueryComponent<Transform>()->SetRotation(rotation);
    MakeSun(Vector3f(0, -1, 0), ColorRGBAf(1, 1, 1, 1), 1.0F);
    // An error of 8 pixels is loose enough for distant patches to stay coarse while the ones below
    // the camera still split.
    Draw(renderer, camera, 0, 8.0F, 1000.0F);

    std::array<int, 4> drawnPerLevel {};
    for (const TerrainRenderer::Patch& patch : renderer.GetPatches())
    {
        if (patch.mode == TerrainRenderer::kDrawn)
            ++drawnPerLevel[size_t(patch.level)];
        // A patch holds a mesh exactly while it is drawn; split and hidden patches must have none.
        EXPECT_EQ(static_cast<Mesh*>(patch.mesh) != nullptr, patch.mode == TerrainRenderer::kDrawn);
    }
    EXPECT_GT(drawnPerLevel[0], 0);
    // The root's level is left out of the sum: it covers the whole terrain, so it cannot be drawn
    // together with the level 0 patches just required.
    EXPECT_GT(drawnPerLevel[1] + drawnPerLevel[2], 0) << "the far side is drawn coarser";
    ExpectNeighboursOneLevelApart(renderer);
}

// Ridges one sample apart on a fine terrain beside a coarse, flat-looking one that sees only the
// valleys: looking from the coarse side at the border, an unstitched fine edge would stand on its
// ridge tops above the coarse edge, and the clear colour would show under it.
TEST_F(TerrainRendererTests, SeamBetweenLevelsLeavesNoCrack)
{
    // Odd rows stand 2 units high on this 4-unit terrain and even rows lie at 0. A level that
    // takes every second sample reads even rows only and sees flat ground.
    float (*ridges)(int, int) = [](int, int z) { return z % 2 == 1 ? 0.5F : 0.0F; };
    TerrainData& fine = MakeTerrain(Vector3f(64, 4, 64), ridges, 65);
    TerrainData& coarse = MakeTerrain(Vector3f(64, 4, 64), ridges, 65);
    SetSplats(fine, { ColorRGBA32(255, 255, 255, 255) });
    SetSplats(coarse, { ColorRGBA32(255, 255, 255, 255) });
    TerrainRenderer& a = MakeRenderer(fine);
    TerrainRenderer& b = MakeRenderer(coarse, Vector3f(64, 0, 0));
    // The third argument is the neighbour on the +x side and the first the one on the −x side; the
    // link is set on both terrains so that each can see the other.
    a.SetNeighbors(nullptr, nullptr, &b, nullptr);
    b.SetNeighbors(&a, nullptr, nullptr, nullptr);
    Camera& camera = MakeCameraAbove(Vector3f(70, 6, 32));
    Quaternionf rotation;
    // From (70, 6) falling at 45 degrees towards −x, the view's centre meets height 0 at x = 64,
    // right on the border.
    ASSERT_TRUE(LookRotationToQuaternion(Normalize(Vector3f(-1, -1, 0)), Vector3f(0, 1, 0), &rotation));
    camera.GetGameObject().QueryComponent<Transform>()->SetRotation(rotation);
    MakeSun(Vector3f(0, -1, 0), ColorRGBAf(1, 1, 1, 1), 1.0F);
    m_Settings->SetAmbientLight(ColorRGBAf(1, 1, 1, 1));
    // The tiny pixel error drives the left terrain to its finest level, while a maximum of 2, the
    // root's level at 65 samples, would let the right one stay whole.
    a.RenderStep1(camera, 0, 0.01F, 1000.0F);
    b.RenderStep1(camera, 2, 0.01F, 1000.0F);
    a.RenderStep2();
    b.RenderStep2();
    a.RenderStep3(camera, 0, false);
    b.RenderStep3(camera, 0, false);
    // These two patches face each other across the border at the camera's z: (3, 2) spans z 32 to
    // 48 at level 0, and (0, 1) at level 1 spans z 32 to 64. Asserting their modes first proves
    // that the view really contains a change of level.
    ASSERT_EQ(a.GetPatch(3, 2, 0)->mode, TerrainRenderer::kDrawn);
    ASSERT_EQ(b.GetPatch(0, 1, 1)->mode, TerrainRenderer::kDrawn);
    EXPECT_EQ(a.GetPatch(3, 2, 0)->edgeMask & (1 << TerrainRenderer::kPlusX), 0);

    RenderFrame();
    const std::vector<uint8_t> rgba = ReadSurface();
    int gaps = 0;
    // Each comparison adds 0 or 1. White ground under white light has equal channels, so it cannot
    // be mistaken for the magenta background.
    for (size_t i = 0; i < rgba.size(); i += 4)
        gaps += rgba[i] == 255 && rgba[i + 1] == 0 && rgba[i + 2] == 255;
    EXPECT_EQ(gaps, 0) << "the ground fills the view";
}

// The quadtree's selection by cases: the coarsest level allowed, a negative one, a camera inside the
// terrain, and going from split to drawn frees the finer meshes in the same pass.
TEST_F(TerrainRendererTests, SelectionCases)
{
    TerrainData& data = MakeTerrain(Vector3f(64, 12, 64), &Bumps, 65);
    SetSplats(data, { ColorRGBA32(255, 255, 255, 255) });
    TerrainRenderer& renderer = MakeRenderer(data);
    const int levels = renderer.GetLevels();
    ASSERT_EQ(levels, 2);
    Camera& camera = MakeCameraAbove(Vector3f(10, 5, 10));

    // Captures by reference, so each call counts the patches as the latest Draw left them.
    auto countDrawn = [&](int level) {
        int count = 0;
        for (const TerrainRenderer::Patch& patch : renderer.GetPatches())
            count += patch.mode == TerrainRenderer::kDrawn && patch.level == level;
        return count;
    };
    auto countMeshes = [&]() {
        int count = 0;
        for (const TerrainRenderer::Patch& patch : renderer.GetPatches())
            count += static_cast<Mesh*>(patch.mesh) != nullptr;
        return count;
    };

    Draw(renderer, camera, levels, 1.0F, 1000.0F);
    EXPECT_EQ(countDrawn(levels), 1) << "the maximum level draws only the root";
    // The root is the last entry of the patch array. All four edge bits are set, as it has no
    // neighbour to stitch to.
    EXPECT_EQ(renderer.GetPatches().back().edgeMask, 15);
    EXPECT_EQ(countMeshes(), 1);

    // A camera inside the bounds and a negative maximum split everything to the finest level.
    Draw(renderer, camera, -3, 1.0F, 1000.0F);
    // 65 samples give 4 × 4 patches at level 0.
    EXPECT_EQ(countDrawn(0), 16);
    EXPECT_EQ(countMeshes(), 16) << "the root's mesh went when it split";
    for (const TerrainRenderer::Patch& patch : renderer.GetPatches())
        if (patch.mode == TerrainRenderer::kDrawn)
        {
            EXPECT_TRUE(patch.near);
            EXPECT_EQ(patch.edgeMask, 15);
        }

    // The instance ID is kept instead of the pointer, because the mesh is destroyed further down
    // and only an ID can still be looked up then.
    const int firstMesh = static_cast<Mesh*>(renderer.GetPatch(0, 0, 0)->mesh)->GetInstanceID();
    Draw(renderer, camera, -3, 1.0F, 1000.0F);
    EXPECT_EQ(static_cast<Mesh*>(renderer.GetPatch(0, 0, 0)->mesh)->GetInstanceID(), firstMesh)
        << "a patch that stays drawn keeps its mesh";

    Draw(renderer, camera, levels, 1.0F, 1000.0F);
    EXPECT_EQ(countMeshes(), 1) << "the finer meshes go in the pass that draws the root again";
    // The lookup shows that the mesh object itself is gone, beyond the patch merely dropping its
    // reference.
    EXPECT_EQ(FindLoadedObjectByInstanceID(firstMesh), nullptr);

    // The patch array can still be walked after the cleanup; only the meshes are released.
    renderer.Cleanup();
    EXPECT_EQ(countMeshes(), 0);
}

// Two terrains side by side: a fine patch at the shared border splits the neighbour's coarse one down
// to one level above it, and its edge there is stitched.
TEST_F(TerrainRendererTests, NeighbouringTerrainsAgreeAtTheirBorder)
{
    // With 129 samples over 64 units there are 8 × 8 finest patches of 8 units, and the root is
    // level 3. No splats are set because only the selection is examined.
    TerrainData& left = MakeTerrain(Vector3f(64, 12, 64), &Bumps, 129);
    TerrainData& right = MakeTerrain(Vector3f(64, 12, 64), &Bumps, 129);
    TerrainRenderer& a = MakeRenderer(left);
    TerrainRenderer& b = MakeRenderer(right, Vector3f(64, 0, 0));
    a.SetNeighbors(nullptr, nullptr, &b, nullptr);
    b.SetNeighbors(&a, nullptr, nullptr, nullptr);
    Camera& camera = MakeCameraAbove(Vector3f(60, 14, 32));
    // The right terrain alone would draw its root: its maximum level forbids any split.
    a.RenderStep1(camera, 0, 40.0F, 1000.0F);
    b.RenderStep1(camera, 3, 40.0F, 1000.0F);
    // Checked between the steps on purpose: after its own selection the right terrain still draws
    // its root, so a later split can only come from the neighbour.
    ASSERT_EQ(b.GetPatches().back().mode, TerrainRenderer::kDrawn);
    a.RenderStep2();
    b.RenderStep2();
    a.RenderStep3(camera, 0, false);
    b.RenderStep3(camera, 0, false);

    // One above the root's level, so it means that no drawn patch was found at the border.
    int finestLevelAtBorder = 4;
    for (int y = 0; y < 8; ++y)
        for (int level = 0; level <= 3; ++level)
        {
            // Takes the last column at each level (7, 3, 1, 0) and the patch there that contains
            // finest row y: row 5 at level 1 is patch (3, 2).
            const TerrainRenderer::Patch* patch = a.GetPatch((8 >> level) - 1, y >> level, level);
            if (patch != nullptr && patch->mode == TerrainRenderer::kDrawn)
                finestLevelAtBorder = std::min(finestLevelAtBorder, level);
        }
    // A drawn patch at level 0 or 1 allows at most level 2 across the border, which is what rules
    // out the right terrain's root at level 3.
    ASSERT_LT(finestLevelAtBorder, 2);
    EXPECT_NE(b.GetPatches().back().mode, TerrainRenderer::kDrawn) << "the root was split from across the border";
    for (int y = 0; y < 8; ++y)
    {
        const TerrainRenderer::Patch* patch = a.GetPatch(7, y, 0);
        if (patch->mode != TerrainRenderer::kDrawn)
            continue;
        const TerrainRenderer::Patch* across = b.GetPatch(0, y, 0);
        // The same rule as inside one terrain: the +x edge is stitched exactly where the finest
        // patch opposite is hidden under a coarser one.
        EXPECT_EQ((patch->edgeMask >> TerrainRenderer::kPlusX) & 1, across->mode == TerrainRenderer::kHidden ? 0 : 1);
        if (across->mode == TerrainRenderer::kHidden)
        {
            EXPECT_EQ(b.GetPatch(0, y / 2, 1)->mode, TerrainRenderer::kDrawn);
        }
    }
}

// A terrain away from the origin draws where its position puts it: the camera above the centre of
// one moved by (−16, 1, −16) sees nothing but its ground, its splat texel in full light.
TEST_F(TerrainRendererTests, PlacedTerrainDrawsAtItsPosition)
{
    TerrainData& data = MakeTerrain(Vector3f(32, 8, 32), &Flat);
    SetSplats(data, { ColorRGBA32(90, 200, 120, 255) });
    // The terrain now spans −16 to 16 on both axes with its ground at y = 3. From 17 units above,
    // a 60 degree view reaches about 9.8 units to each side, so the ground fills the surface with
    // room to spare.
    TerrainRenderer& renderer = MakeRenderer(data, Vector3f(-16, 1, -16));
    Camera& camera = MakeCameraAbove(Vector3f(0, 20, 0));
    MakeSun(Vector3f(0, -1, 0), ColorRGBAf(1, 1, 1, 1), 1.0F);
    m_Settings->SetAmbientLight(ColorRGBAf(0, 0, 0, 1));
    Draw(renderer, camera, 0, 1.0F, 1000.0F);
    RenderFrame();
    const std::vector<uint8_t> rgba = ReadSurface();
    int ground = 0;
    // The bytes are promoted to int before the subtraction, so a pixel darker than the texel gives
    // a small negative number and not a wrapped large one.
    for (size_t i = 0; i < rgba.size(); i += 4)
        ground += std::abs(rgba[i] - 90) <= 3 && std::abs(rgba[i + 1] - 200) <= 3 && std::abs(rgba[i + 2] - 120) <= 3;
    EXPECT_EQ(ground, kSize * kSize);
}

// The patches hide what lies under them, however it is queued: a red plane below the ground drawn
// after it does not show.
TEST_F(TerrainRendererTests, PatchesHideWhatLiesBelow)
{
    TerrainData& data = MakeTerrain(Vector3f(32, 8, 32), &Flat);
    SetSplats(data, { ColorRGBA32(90, 200, 120, 255) });
    TerrainRenderer& renderer = MakeRenderer(data, Vector3f(-16, 0, -16));
    Mesh* plane = Track(ProduceTyped<Mesh>());
    plane->Reset();
    plane->AwakeAfterLoad(kAwakeAfterCopy);
    // The plane lies at y = 1, one unit below the ground at y = 2, and reaches past the terrain on
    // every side.
    const Vector3f corners[4] = { Vector3f(-30, 1, -30), Vector3f(-30, 1, 30), Vector3f(30, 1, 30),
                                  Vector3f(30, 1, -30) };
    // Normals towards the sun make the plane fully lit, so it would show as bright red if it came
    // through.
    const Vector3f up[4] = { Vector3f(0, 1, 0), Vector3f(0, 1, 0), Vector3f(0, 1, 0), Vector3f(0, 1, 0) };
    // Both triangles face upwards, towards the camera.
    const uint16_t quad[6] = { 0, 1, 2, 0, 2, 3 };
    plane->SetVertices(corners, 4);
    plane->SetNormals(up, 4);
    plane->SetIndices(quad, 6, 0, kIndicesSource16Bit);
    plane->RecalculateBounds(true);
    Material* red = Track(Material::CreateMaterial(*m_Mapper->FindShader("Diffuse"), 0));
    ZudiziDer::FastPropertyName mainTex;
    mainTex.Init("_MainTex");
    red->SetTexture(mainTex, SolidTexture(ColorRGBA32(255, 0, 0, 255)));
    Camera& camera = MakeCameraAbove(Vector3f(0, 20, 0));
    MakeSun(Vector3f(0, -1, 0), ColorRGBAf(1, 1, 1, 1), 1.0F);
    m_Settings->SetAmbientLight(ColorRGBAf(0, 0, 0, 1));
    Draw(renderer, camera, 0, 1.0F, 1000.0F);
    Matrix4x4f identity;
    identity.SetIdentity();
    // Added after the terrain's patches are queued, so the order of adding does not favour the
    // ground.
    AddIntermediateRenderer(new IntermediateRenderer(identity, plane, PPtr<Material>(red), 0, false, true, 0), &camera);
    RenderFrame();
    const std::array<int, 3> centre = Pixel(Vector3f(kSize / 2, kSize / 2, 0));
    // A visible plane would read about 255 red and 0 green here, far outside both tolerances.
    EXPECT_NEAR(centre[0], 90, 3);
    EXPECT_NEAR(centre[1], 200, 3);
}

// The base map's edge cases: a prototype without a texture is logged and counts as white, one with
// a zero tile size and a texture smaller than a tile's pixels reads its level 0 once across the
// map, and without prototypes the map is white.
TEST_F(TerrainRendererTests, BaseMapEdgeCases)
{
    TerrainData& data = MakeTerrain(Vector3f(32, 8, 32), &Flat);
    SplatDatabase& splats = data.GetSplatDatabase();
    splats.SetAlphamapResolution(16);
    splats.SetBaseMapResolution(16);
    std::vector<ColorRGBA32> texels(16 * 16);
    ASSERT_TRUE(splats.GetBasemap()->GetPixels32(0, texels.data()));
    for (const ColorRGBA32& texel : texels)
        ASSERT_EQ(texel, ColorRGBA32(255, 255, 255, 255)) << "no prototypes: white";

    // Prototype 0 keeps its default, which has no texture; prototype 1 has a texture but no usable
    // tile size.
    std::vector<SplatPrototype> prototypes(2);
    prototypes[1].texture = SolidTexture(ColorRGBA32(100, 40, 200, 255));
    prototypes[1].tileSize = Vector2f(0, 0);
    {
        LogCapture log;
        splats.SetSplatPrototypes(prototypes);
        // The message comes from setting the prototypes, before any recalculation is asked for.
        EXPECT_TRUE(log.Contains("Terrain splat 0 is null."));
    }
    Track(splats.GetAlphamapTexture(0));
    std::vector<float> weights(16 * 16 * 2);
    for (int t = 0; t < 16 * 16; ++t)
    {
        weights[size_t(2 * t)] = 0.5F;
        weights[size_t(2 * t + 1)] = 0.5F;
    }
    splats.SetAlphamaps(0, 0, 16, 16, weights.data());
    {
        // Captures what the recalculation logs about the missing texture; only its return value is
        // checked.
        LogCapture log;
        ASSERT_TRUE(splats.RecalculateBasemapIfDirty());
    }
    EXPECT_FALSE(splats.RecalculateBasemapIfDirty()) << "once computed, the map is clean";
    ASSERT_TRUE(splats.GetBasemap()->GetPixels32(0, texels.data()));
    const int w = 128; // 0.5 × 255 + 0.5, truncated
    // The missing texture counts as 255, so red is 127 + 50 = 177, green 127 + 20 = 147 and blue
    // 127 + 100 = 227. Alpha is 0 once prototypes are blended, unlike the opaque white of the map
    // without any.
    const ColorRGBA32 expected(uint8_t(((255 * w) >> 8) + ((100 * w) >> 8)),
                               uint8_t(((255 * w) >> 8) + ((40 * w) >> 8)),
                               uint8_t(((255 * w) >> 8) + ((200 * w) >> 8)), 0);
    for (const ColorRGBA32& texel : texels)
        ASSERT_EQ(texel, expected) << int(texel.r) << " " << int(texel.g) << " " << int(texel.b) << " " << int(texel.a);
}

// Read on the loading thread, the base map is computed there into an unregistered texture that the
// main thread's awake registers and uploads; a splat texture not read yet leaves it to the main thread.
TEST_F(TerrainRendererTests, AThreadedLoadComputesTheBaseMapWhileLoading)
{
    TerrainData& data = MakeTerrain(Vector3f(32, 8, 32), &Flat);
    SetSplats(data, { ColorRGBA32(240, 100, 20, 255), ColorRGBA32(20, 120, 250, 255) });
    SplatDatabase& splats = data.GetSplatDatabase();
    std::vector<float> weights(16 * 16 * 2, 0.5F);
    splats.SetAlphamaps(0, 0, 16, 16, weights.data());
    splats.SetBaseMapResolution(16);
    // The reference bytes come from the ordinary path, so the threaded one must reproduce them
    // exactly.
    std::vector<ColorRGBA32> expected(16 * 16);
    ASSERT_TRUE(splats.GetBasemap()->GetPixels32(0, expected.data()));

    struct Case
    {
        const char* name;
        bool splatRead;
    };
    for (const Case& c : { Case { "every texture read", true }, Case { "a splat texture not read", false } })
    {
        SCOPED_TRACE(c.name);
        std::vector<SplatPrototype> prototypes = splats.GetSplatPrototypes();
        // An instance ID that resolves to no loaded texture plays the part of one that has not
        // been read yet.
        if (!c.splatRead)
            prototypes[0].texture = PPtr<Texture2D>(999999);
        TerrainData& source = MakeTerrain(Vector3f(32, 8, 32), &Flat);
        source.GetSplatDatabase().SetAlphamapResolution(16);
        source.GetSplatDatabase().SetSplatPrototypes(prototypes);
        Track(source.GetSplatDatabase().GetAlphamapTexture(0));
        source.GetSplatDatabase().SetAlphamaps(0, 0, 16, 16, weights.data());
        source.GetSplatDatabase().SetBaseMapResolution(16);
        dynamic_array<uint8_t> bytes;
        WriteObjectToVector(source, bytes);
        // The copy is filled from the serialized bytes without being woken, so the two awake calls
        // below are its first. They run one after the other on the test's own thread, in the order
        // a threaded load makes them.
        TerrainData* copy = Track(ProduceTyped<TerrainData>());
        ReadObjectFromVector(*copy, bytes);
        SplatDatabase& loaded = copy->GetSplatDatabase();

        copy->AwakeAfterThreadedLoad();
        EXPECT_EQ(loaded.GetBasemap(), nullptr) << "nothing is registered on the loading thread";
        // Still dirty only when a splat texture was missing: the first stage then leaves the
        // computation to the second.
        EXPECT_EQ(loaded.IsBasemapDirty(), !c.splatRead);
        LogCapture log;
        copy->AwakeAfterLoad(kAwakeDidLoadThreaded);
        // The capture starts after the first stage, so the message shows that the blend ran in the
        // second one. When every texture was read, nothing is left to compute and nothing is
        // logged.
        EXPECT_EQ(log.Contains("Terrain splat 0 is null."), !c.splatRead);
        EXPECT_FALSE(loaded.IsBasemapDirty());
        Texture2D* baseMap = loaded.GetBasemap();
        ASSERT_NE(baseMap, nullptr);
        EXPECT_NE(baseMap->GetInstanceID(), 0);
        EXPECT_EQ(baseMap->GetHideFlags(), 13);
        EXPECT_EQ(baseMap->GetSettings().m_WrapMode, 1);
        EXPECT_TRUE(baseMap->IsUploaded());
        // With the texture missing, prototype 0 counts as white, so the bytes would differ from
        // the reference and are compared only in the other case.
        if (c.splatRead)
        {
            std::vector<ColorRGBA32> texels(16 * 16);
            ASSERT_TRUE(baseMap->GetPixels32(0, texels.data()));
            EXPECT_EQ(texels, expected);
        }
    }
}
