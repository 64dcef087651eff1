/*
 * Builds detail patches on a small flat terrain and checks their meshes, their pixels on screen
 * and the renderer's cache, then the records that tree prototypes make from prefabs and the atlas
 * that a loaded terrain ends up with. The tests set prototypes, paint object counts into cells,
 * and then either ask the database for one patch mesh or let a renderer queue patches for a camera
 * and read the frame back. The fixture's helpers go through m_Data, so pointing it at another
 * terrain redirects them. The atlas tests extend that fixture with a red and a blue prototype,
 * write the terrain to bytes and read it into a fresh object, which they then awaken along the
 * threaded or the main-thread path.
 */
#include "External/zudizider/Library/Runtime/IntShader.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Mesh/MeshFilter.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Terrain/DetailRenderer.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/tests/TerrainCameraScene.h"
#include "Runtime/TestSupport/LogCapture.h"
#include <GLES2/gl2.h>
#include <array>

namespace
{
    const int kSize = 64;
    // A (32, 8, 32) terrain standing flat at height 2, with 4 × 4 detail patches of 8 × 8 cells: one
    // world unit a cell.
    const Vector3f kTerrainSize(32, 8, 32);
    // 32 cells in patches of 8 make 4 patches a side, the 4 that appears in the cache keys and
    // reach sums below.
    const int kCells = 32;
    const int kPatchSamples = 8;
    const float kCameraFar = 100;

    // Details of a flat terrain generated and drawn on the 64 × 64 headless surface (llvmpipe) with
    // the three detail shaders.
    class DetailRendererTests : public TerrainCameraScene<kSize, DetailRenderer>
    {
    protected:
        void SetUp() override
        {
            // A failed ASSERT inside a called function leaves that function only. The wrapper
            // makes SetUp stop as well, instead of going on with half a scene.
            ASSERT_NO_FATAL_FAILURE(TerrainCameraScene::SetUp());
            ASSERT_NO_FATAL_FAILURE(AddShaders(
                { ZIRUZ_DETAIL_BILLBOARD_SHADER, ZIRUZ_DETAIL_VERTEXLIT_SHADER, ZIRUZ_DETAIL_GRASS_SHADER }));
            // The function gives fractions of the terrain's height: 0.25 × 8 puts the ground at y
            // = 2.
            m_Data = &MakeTerrain(kTerrainSize, [](int, int) { return 0.25F; });
            Details().SetDetailResolution(kCells, kPatchSamples);
        }

        DetailDatabase& Details() { return m_Data->GetDetailDatabase(); }

        // A texture quad of fixed size in the mode, white whatever the noise.
        DetailPrototype Quad(int renderMode, float width, float height)
        {
            DetailPrototype prototype;
            prototype.prototypeTexture = SolidTexture(ColorRGBA32(255, 255, 255, 255));
            prototype.renderMode = renderMode;
            // With equal minimum and maximum the noise has nothing to vary, so tests can expect
            // exact sizes. The two equal colours below do the same for the tint.
            prototype.minWidth = prototype.maxWidth = width;
            prototype.minHeight = prototype.maxHeight = height;
            prototype.dryColor = prototype.healthyColor = ColorRGBAf(1, 1, 1, 1);
            return prototype;
        }

        void SetPrototypes(const std::vector<DetailPrototype>& prototypes)
        {
            Details().SetDetailPrototypes(prototypes);
            Details().RefreshPrototypes();
            // The atlas is fetched after the refresh, when it has been packed from the new list.
            Track(Details().GetAtlasTexture());
        }

        // count objects of the prototype in one cell of the whole grid.
        void Paint(int layer, int cellX, int cellY, int count)
        {
            // For a region of one cell the address of a single int serves as the whole array.
            Details().SetLayers(cellX, cellY, 1, 1, layer, &count);
        }

        // Gives null when the patch has nothing to show in that mode, so tests assert on the
        // result before they read it.
        Mesh* PatchMesh(int patchX, int patchY, int renderMode, float density)
        {
            return Track(Details().CreatePatchMesh(patchX, patchY, kTerrainSize, renderMode, density));
        }

        DetailRenderer& MakeRenderer()
        {
            // The vector holds pointers, so a reference returned earlier stays valid when another
            // renderer is added. The -1 is the lightmap index, which CacheFollowsTheReach expects
            // to find as 255 in the draws.
            m_Renderers.push_back(std::make_unique<DetailRenderer>(PPtr<TerrainData>(m_Data), Vector3f(0, 0, 0), -1));
            return *m_Renderers.back();
        }

        void RenderFrame()
        {
            m_RenderManager->RenderCameras();
            // Waits for the draws to end before a test reads pixels.
            glFinish();
        }

        // Counts y from the bottom row, as GL does, which is why the screen test can map rows
        // straight to world heights. Alpha is read but dropped.
        static std::array<int, 3> Pixel(int x, int y)
        {
            uint8_t rgba[4];
            glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
            return { rgba[0], rgba[1], rgba[2] };
        }

        TerrainData* m_Data = nullptr;
    };

    // The atlas colour at the middle of a prototype's uvs.
    ColorRGBA32 AtlasColourOf(const Texture2D& atlas, const DetailPrototype& prototype)
    {
        float u = 0, v = 0;
        // The mean of the corners is the middle of the rectangle, away from neighbouring textures
        // that filtering could mix in. Without uvs the loop does not run, so nothing is divided by
        // zero and the sample is taken at (0, 0).
        for (const Vector2f& uv : prototype.uvs)
        {
            u += uv.x / float(prototype.uvs.size());
            v += uv.y / float(prototype.uvs.size());
        }
        const ColorRGBAf colour = atlas.GetPixelBilinear(0, u, v);
        // Adding 0.5 rounds to the nearest byte, so a channel of 0.999 becomes 255 rather than 254
        // and colours can be compared exactly.
        return ColorRGBA32(uint8_t(colour.r * 255 + 0.5F), uint8_t(colour.g * 255 + 0.5F),
                           uint8_t(colour.b * 255 + 0.5F), uint8_t(colour.a * 255 + 0.5F));
    }

    // The second uv set holds an object's place on the terrain as fractions of its size, two
    // floats a vertex. A quad thus takes eight floats, and object i starts at 8 × i.
    std::vector<float> Uv2(const Mesh& mesh)
    {
        std::vector<float> uv2;
        mesh.GetUv(1, uv2);
        return uv2;
    }
}

// The dither keeps c × density objects, rounded by the 8 × 8 ordered matrix.
TEST_F(DetailRendererTests, DitherRoundsByTheOrderedMatrix)
{
    // The expected counts follow from truncating c × density + (entry - 0.5) / 64. For one object
    // at half density, entry 32 gives 0.992 and drops it, while entry 33 gives 1.008 and keeps it,
    // so half of the 64 cells keep theirs.
    int kept = 0;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
        {
            // At density 0 and 1 the matrix must not show: the added part stays below 1, so
            // truncation gives exactly 0 or c in each cell.
            for (int c : { 0, 1, 7, 128, 255 })
            {
                EXPECT_EQ(DetailDatabase::DitheredCount(c, x, y, 0.0F), 0) << c;
                EXPECT_EQ(DetailDatabase::DitheredCount(c, x, y, 1.0F), c) << c;
            }
            kept += DetailDatabase::DitheredCount(1, x, y, 0.5F);
        }
    EXPECT_EQ(kept, 32) << "entries 33 … 64 keep a single object at half density";
    EXPECT_EQ(DetailDatabase::DitheredCount(1, 0, 0, 0.5F), 0) << "entry 1";
    EXPECT_EQ(DetailDatabase::DitheredCount(1, 7, 0, 0.5F), 1) << "entry 43";
    EXPECT_EQ(DetailDatabase::DitheredCount(1, 0, 7, 0.5F), 1) << "entry 64";
    // Entry 1 adds 0.5 / 64 = 0.0078, too little to lift 1.5 to the next whole number.
    EXPECT_EQ(DetailDatabase::DitheredCount(3, 0, 0, 0.5F), 1) << "1.5 + 0.0078 truncates";
}

// Each object stands in its cell on the ground, with the prototype's quad, and a rebuild is the same.
TEST_F(DetailRendererTests, GrassStandsInItsCellsAndRebuildsIdentically)
{
    SetPrototypes({ Quad(kDetailGrass, 1, 1) });
    // Four objects in cell (3, 5) and two in cell (6, 2), both in patch (0, 0), whose cells run
    // from 0 to 7.
    Paint(0, 3, 5, 4);
    Paint(0, 6, 2, 2);
    Mesh* mesh = PatchMesh(0, 0, kDetailGrass, 1.0F);
    ASSERT_NE(mesh, nullptr);
    ASSERT_EQ(mesh->GetVertexCount(), 24U) << "six quads";
    EXPECT_EQ(mesh->GetIndexCount(), 36U);
    // Three ways to end up with nothing: a mode without a prototype, a patch without paint, and a
    // density that drops every object. Each must give null rather than an empty mesh.
    EXPECT_EQ(PatchMesh(0, 0, kDetailBillboard, 1.0F), nullptr) << "no layer of that mode";
    EXPECT_EQ(PatchMesh(1, 0, kDetailGrass, 1.0F), nullptr) << "an empty patch";
    EXPECT_EQ(PatchMesh(0, 0, kDetailGrass, 0.0F), nullptr) << "density 0 places nothing";

    std::vector<Vector3f> vertices;
    mesh->GetVertices(vertices);
    const std::vector<float> uv2 = Uv2(*mesh);
    std::vector<Vector3f> normals;
    mesh->GetNormals(normals);
    for (size_t object = 0; object < 6; ++object)
    {
        const float u = uv2[8 * object], v = uv2[8 * object + 1];
        // Cell rows run outermost.
        const bool first = object < 2;
        // Cell (6, 2) was painted second but lies in the lower row, so its two objects come first
        // in the mesh and the four of cell (3, 5) follow.
        const float cellX = first ? 6.0F : 3.0F, cellY = first ? 2.0F : 5.0F;
        // An object of cell 6 must have u between 6 / 32 and 7 / 32. The random offset may move it
        // within its cell but not out of it.
        EXPECT_GE(u * kCells, cellX);
        EXPECT_LE(u * kCells, cellX + 1);
        EXPECT_GE(v * kCells, cellY);
        EXPECT_LE(v * kCells, cellY + 1);
        // The quad's foot at the instance's point on the ground, its top one unit up.
        const Vector3f foot = (vertices[4 * object] + vertices[4 * object + 3]) * 0.5F;
        // Vertices 0 and 3 are the quad's two foot corners, so their middle is the point it stands
        // on; vertex 1 is a top corner.
        EXPECT_NEAR(foot.x, u * kTerrainSize.x, 1e-4F);
        EXPECT_NEAR(foot.y, 2.0F, 1e-3F) << "16-bit heights";
        EXPECT_NEAR(foot.z, v * kTerrainSize.z, 1e-4F);
        EXPECT_NEAR(vertices[4 * object + 1].y, 3.0F, 1e-3F);
        EXPECT_NEAR(Magnitude(vertices[4 * object + 3] - vertices[4 * object]), 1.0F, 1e-4F) << "width 1";
        EXPECT_NEAR(normals[4 * object].y, 1.0F, 1e-5F) << "the ground's normal";
    }

    Mesh* again = PatchMesh(0, 0, kDetailGrass, 1.0F);
    ASSERT_NE(again, nullptr);
    std::vector<Vector3f> rebuilt;
    again->GetVertices(rebuilt);
    // Compared exactly, not within a tolerance. The renderer drops patches and makes them again as
    // the camera moves, and grass that came back elsewhere would visibly jump.
    EXPECT_EQ(rebuilt, vertices);
}

// A second prototype in the same cell draws from its own seed, and a layer whose prototype left the
// list is passed over.
TEST_F(DetailRendererTests, LayersDrawFromTheirOwnSeedsAndStaleOnesArePassedOver)
{
    // The two prototypes are alike in everything, so a difference in position can come from the
    // seeds alone.
    SetPrototypes({ Quad(kDetailGrass, 1, 1), Quad(kDetailGrass, 1, 1) });
    Paint(0, 4, 4, 1);
    Paint(1, 4, 4, 1);
    Mesh* mesh = PatchMesh(0, 0, kDetailGrass, 1.0F);
    ASSERT_NE(mesh, nullptr);
    const std::vector<float> uv2 = Uv2(*mesh);
    ASSERT_EQ(uv2.size(), 16U);
    // Elements 0 and 1 are the first quad's place, 8 and 9 the second's.
    EXPECT_NE(uv2[0], uv2[8]);
    EXPECT_NE(uv2[1], uv2[9]);

    // The counts painted for layer 1 stay in the patches while the list shrinks to one prototype,
    // so building the mesh must not index the list by that layer.
    SetPrototypes({ Quad(kDetailGrass, 1, 1) });
    Mesh* shortened = PatchMesh(0, 0, kDetailGrass, 1.0F);
    ASSERT_NE(shortened, nullptr);
    EXPECT_EQ(shortened->GetVertexCount(), 4U) << "layer 1 names no prototype now";
    SetPrototypes({});
    EXPECT_EQ(PatchMesh(0, 0, kDetailGrass, 1.0F), nullptr);
}

// A patch mesh stops at 50,000 vertices: of 20,000 quads asked for, 12,500 stand, in count and in
// the mesh, at full density and below it.
TEST_F(DetailRendererTests, PatchMeshIsCappedAtFiftyThousandVertices)
{
    // Patches of 16 × 16 cells now, so the 256 counts below fill the whole of patch 0.
    Details().SetDetailResolution(32, 16);
    SetPrototypes({ Quad(kDetailGrass, 1, 1), Quad(kDetailGrass, 1, 1) });
    std::vector<int> counts(256, 0);
    // Spreads 20,000 objects over 256 cells: 78 in each, and one more in the first 32.
    for (int i = 0; i < 20000; ++i)
        counts[size_t(i % 256)] += 1;
    Details().SetLayers(0, 0, 16, 16, 0, counts.data());
    Details().SetLayers(0, 0, 16, 16, 1, counts.data());
    // Either layer alone asks for 80,000 vertices at full density and for about 64,000 at 0.8, so
    // the cap takes effect in both rounds.
    for (const float density : { 1.0F, 0.8F })
    {
        int vertices = 0, indices = 0;
        // The counting and the mesh building are separate calls that have to stop at the same
        // object, so their totals are compared below.
        Details().ComputeVertexAndIndexCount(Details().GetPatches()[0], kDetailGrass, density, vertices, indices);
        EXPECT_LE(vertices, DetailDatabase::kMaxPatchVertices);
        // A remainder would mean that the cap had cut a quad in two.
        EXPECT_EQ(vertices % 4, 0);
        Mesh* mesh = PatchMesh(0, 0, kDetailGrass, density);
        ASSERT_NE(mesh, nullptr);
        EXPECT_EQ(int(mesh->GetVertexCount()), vertices) << density;
        EXPECT_EQ(int(mesh->GetIndexCount()), indices) << density;
        if (density == 1.0F)
        {
            EXPECT_EQ(vertices, 50000) << "12,500 quads";
        }
    }
}

// A billboard patch keeps its vertices on the ground with the corner offsets beside them, and its
// bounds hold the spread quads.
TEST_F(DetailRendererTests, BillboardsCarryTheirCornersAndWiderBounds)
{
    // The quad is 4 wide and 3 high, so its corners lie 2 to either side of the foot and 0 or 3
    // above it.
    SetPrototypes({ Quad(kDetailBillboard, 4, 3) });
    Paint(0, 2, 2, 1);
    Mesh* mesh = PatchMesh(0, 0, kDetailBillboard, 1.0F);
    ASSERT_NE(mesh, nullptr);
    std::vector<Vector3f> vertices;
    mesh->GetVertices(vertices);
    std::vector<float> tangents;
    mesh->GetTangents(tangents);
    ASSERT_EQ(vertices.size(), 4U);
    ASSERT_EQ(tangents.size(), 16U);
    const float corners[4][2] = { { -2, 0 }, { -2, 3 }, { 2, 3 }, { 2, 0 } };
    for (size_t v = 0; v < 4; ++v)
    {
        // The four vertices share one point; the spreading is left to the shader, which reads the
        // offsets from the tangents.
        EXPECT_EQ(vertices[v], vertices[0]);
        EXPECT_FLOAT_EQ(tangents[4 * v], corners[v][0]);
        EXPECT_FLOAT_EQ(tangents[4 * v + 1], corners[v][1]);
    }
    // Bounds taken from the vertices alone would have no size, and the patch could be culled while
    // its quads are still in view. Here the sideways extent is max(2, 3) = 3, and the centre lies
    // half the height above the foot.
    const AABB& bounds = mesh->GetBounds();
    EXPECT_NEAR(bounds.GetCenter().y, vertices[0].y + 1.5F, 1e-4F);
    EXPECT_NEAR(bounds.GetExtent().x, 3.0F, 1e-4F) << "max(half width, height)";
    EXPECT_NEAR(bounds.GetExtent().y, 1.5F, 1e-4F);
}

// One billboard seen from the side covers the quad spread from its foot to the camera's right and
// up: 4 units wide, 3 high, shaded from its foot to its top by its vertex colours.
TEST_F(DetailRendererTests, BillboardCoversItsQuadOnScreen)
{
    SetPrototypes({ Quad(kDetailBillboard, 4, 3) });
    // Without wind the quad stands still, so its edges can be computed.
    Details().SetWavingGrassAmount(0.0F);
    m_Settings->SetAmbientLight(ColorRGBAf(1, 1, 1, 1));
    // Cell (16, 10) lies in patch (2, 1), since 16 / 8 = 2 and 10 / 8 is cut to 1.
    Paint(0, 16, 10, 1);
    const float halfHeight = 4.0F;
    const Vector3f eye(16.5F, 3.5F, -10.0F);
    Camera& camera = MakeSideCamera(eye, halfHeight, kCameraFar);
    DetailRenderer& renderer = MakeRenderer();
    renderer.Render(camera, 40.0F, 0, 1.0F);
    const DetailRenderer::Cache& cache = renderer.GetCache(kDetailBillboard);
    // Patches are keyed by x + y × 4, here 6.
    const auto entry = cache.find(2 + 1 * 4);
    ASSERT_NE(entry, cache.end());
    Mesh* mesh = entry->second.mesh;
    ASSERT_NE(mesh, nullptr);
    EXPECT_TRUE(entry->second.visible);
    // The object's random place in its cell is read back from the bounds, whose centre is half the
    // height of 3 above the foot.
    const Vector3f foot = mesh->GetBounds().GetCenter() - Vector3f(0, 1.5F, 0);
    RenderFrame();

    // The view is 8 units high on 64 pixels, 0.125 units a pixel, which makes the quad 32 × 24
    // pixels.
    const float unitsPerPixel = 2.0F * halfHeight / float(kSize);
    int inside = 0;
    for (int py = 0; py < kSize; ++py)
        for (int px = 0; px < kSize; ++px)
        {
            // The half takes the middle of the pixel. Pixel 32 lies 0.0625 units to the right of
            // the eye.
            const float x = eye.x + (float(px) + 0.5F - kSize / 2) * unitsPerPixel;
            const float y = eye.y + (float(py) + 0.5F - kSize / 2) * unitsPerPixel;
            const float dx = std::fabs(x - foot.x), dy = y - foot.y;
            // Pixels within one pixel of an edge count neither as inside nor as outside, because
            // rounding decides which way they fall.
            const bool in = dx < 2.0F - unitsPerPixel && dy > unitsPerPixel && dy < 3.0F - unitsPerPixel;
            const bool out = dx > 2.0F + unitsPerPixel || dy < -unitsPerPixel || dy > 3.0F + unitsPerPixel;
            const std::array<int, 3> pixel = Pixel(px, py);
            // The clear colour has no green, while the quad's green is above zero over its whole
            // height, so the two cannot be confused.
            const bool background = pixel == std::array<int, 3> { 255, 0, 255 };
            if (in)
            {
                EXPECT_FALSE(background) << px << ", " << py;
                ++inside;
            }
            if (out)
            {
                EXPECT_TRUE(background) << px << ", " << py;
            }
        }
    // Taking a pixel off at either edge leaves 3.75 / 0.125 = 30 columns and 2.75 / 0.125 = 22
    // rows. The count also guards against a loop that found no inside pixels and so checked
    // nothing.
    EXPECT_EQ(inside, 30 * 22) << "the pixels two or more inside the 32 × 24 pixel quad";
    // The two rows lie at a tenth and nine tenths of the quad's height: 2.3 falls in row 22 and
    // 4.7 in row 41.
    const int footRow = int((foot.y + 0.3F - eye.y) / unitsPerPixel + kSize / 2);
    const int topRow = int((foot.y + 2.7F - eye.y) / unitsPerPixel + kSize / 2);
    const int column = int((foot.x - eye.x) / unitsPerPixel + kSize / 2);
    // The quad's colour runs from 160 at the foot to 255 at the top, lit alike.
    const float top = float(Pixel(column, topRow)[1]), bottom = float(Pixel(column, footRow)[1]);
    // Dividing the two removes the light they have in common. The expected ratio is 245.5 / 169.5,
    // about 1.45.
    EXPECT_NEAR(top / bottom, (160.0F + 95.0F * 0.9F) / (160.0F + 95.0F * 0.1F), 0.06F);
}

// Patches in reach are generated and kept, those leaving it are dropped, and reloading drops all;
// the draws carry the lightmap index's low byte.
TEST_F(DetailRendererTests, CacheFollowsTheReach)
{
    SetPrototypes({ Quad(kDetailGrass, 1, 1) });
    // One tuft in each of the four patches of the first row, whose keys are 0 to 3.
    for (const int cell : { 2, 10, 18, 26 })
        Paint(0, cell, 2, 1);
    Camera& camera = MakeSideCamera(Vector3f(2, 3, 2), 4, kCameraFar);
    DetailRenderer& renderer = MakeRenderer();
    // A reference to the live cache, so keys() lists what it holds at the time of the call.
    const DetailRenderer::Cache& grass = renderer.GetCache(kDetailGrass);
    auto keys = [&] {
        std::vector<int> list;
        for (const auto& entry : grass)
            list.push_back(entry.first);
        return list;
    };

    renderer.Render(camera, 0.0F, 0, 1.0F);
    EXPECT_EQ(keys(), (std::vector<int> { 0, 1 })) << "view distance 0 still reaches one patch on";
    EXPECT_FALSE(grass.at(1).visible) << "but draws only what holds the camera";
    for (const int mode : { kDetailBillboard, kDetailVertexLit })
        for (const auto& entry : renderer.GetCache(mode))
            EXPECT_TRUE(entry.second.empty && entry.second.mesh.GetInstanceID() == 0) << "no layer of mode " << mode;

    // Removes the draws queued by the first call, so the loop below looks at those of the second.
    camera.GetIntermediateRenderers().clear();
    renderer.Render(camera, 10.0F, 0, 1.0F);
    EXPECT_EQ(keys(), (std::vector<int> { 0, 1, 2, 3 })) << "ceil(10 · 4 / 32) + 1 patches either way";
    // The id stands for this very mesh. It shows below first that the mesh was kept and later that
    // it was destroyed, without touching a pointer that may be stale.
    const int first = grass.at(0).mesh.GetInstanceID();
    ASSERT_FALSE(camera.GetIntermediateRenderers().empty());
    // 255 is the low byte of the -1 given to the renderer.
    for (IntermediateRenderer* draw : camera.GetIntermediateRenderers())
        EXPECT_EQ(draw->GetLightmapIndex(), 255);
    renderer.Render(camera, 10.0F, 0, 0.5F);
    EXPECT_EQ(grass.at(0).mesh.GetInstanceID(), first) << "a new density waits for a reload";

    // At x = 30 the camera stands in patch 3, as 30 / 8 = 3.75. Patch 0 is now far out of reach,
    // and its mesh must go with its entry.
    camera.GetGameObject().QueryComponent<Transform>()->SetPosition(Vector3f(30, 3, 2));
    renderer.Render(camera, 0.0F, 0, 1.0F);
    EXPECT_EQ(keys(), (std::vector<int> { 3 }));
    EXPECT_EQ(FindLoadedObjectByInstanceID(first), nullptr) << "the dropped patch's mesh is destroyed";

    renderer.ReloadAllDetails();
    EXPECT_TRUE(grass.empty());
    // With zero cells there are no patches to place, and rendering has to cope with that.
    Details().SetDetailResolution(0, 8);
    renderer.Render(camera, 10.0F, 0, 1.0F);
    EXPECT_TRUE(grass.empty()) << "no detail resolution, nothing made";
}

// Tree prototypes share this scene for its shader table: their billboard copies find shaders there.
TEST_F(DetailRendererTests, TreePrototypesAreMadeFromTheirPrefabs)
{
    // The first shader names its billboard shader in a tag and sets a cutoff of 0.25; the last has
    // neither tag nor properties, so the defaults show.
    for (const char* text :
         { "Shader \"Nature/Bark\" { Properties { _Color (\"Main Color\", Color) = (1, 0.5, 0.25, 1) "
           "_Cutoff (\"Cutoff\", Range(0, 1)) = 0.25 } SubShader { Tags { \"BillboardShader\" = "
           "\"Hidden/Bark Billboard\" } Pass { } } }",
           "Shader \"Hidden/Bark Billboard\" { SubShader { Pass { } } }",
           "Shader \"Plain\" { SubShader { Pass { } } }" })
    {
        Shader* shader = Track(ProduceTyped<Shader>());
        shader->Reset();
        ASSERT_TRUE(shader->SetScript(text)) << text;
        m_Mapper->AddShader(*shader, shader->GetName());
    }
    // Bounds centred at (0, 1, 0) with extent (1, 2, 1).
    Mesh* trunk = Track(ProduceTyped<Mesh>());
    trunk->Reset();
    trunk->AwakeAfterLoad(kAwakeAfterCopy);
    // Two opposite corners are enough, because the prototype's sizes come from the bounds and the
    // mesh is not drawn here.
    const Vector3f corners[2] = { Vector3f(-1, -1, -1), Vector3f(1, 3, 1) };
    trunk->SetVertices(corners, 2);
    trunk->RecalculateBounds(true);
    Material* bark = Track(Material::CreateMaterial(*m_Mapper->FindShader("Nature/Bark"), 0));
    Material* plain = Track(Material::CreateMaterial(*m_Mapper->FindShader("Plain"), 0));
    // Builds a prefab in the scene. A null in materials leaves that slot empty, and withMesh =
    // false leaves the filter without a mesh; both are failures the database has to report.
    auto tree = [&](const char* name, std::vector<Material*> materials, bool withMesh) -> GameObject& {
        GameObject& object = MakeGameObject(name, { "MeshFilter", "MeshRenderer" });
        if (withMesh)
            object.QueryComponent<MeshFilter>()->SetSharedMesh(trunk);
        Renderer& renderer = *object.QueryComponent<Renderer>();
        renderer.SetMaterialCount(int(materials.size()));
        for (size_t i = 0; i < materials.size(); ++i)
            renderer.SetMaterial(materials[i], int(i));
        return object;
    };
    GameObject& oak = tree("oak", { bark, plain }, true);
    GameObject& bare = tree("bare", { bark }, false);
    GameObject& torn = tree("torn", { bark, nullptr }, true);
    // The fourth prototype keeps no prefab at all, for the last of the messages below.
    std::vector<TreePrototype> prototypes(4);
    prototypes[0].prefab = &oak;
    prototypes[0].bendFactor = 0.75F;
    prototypes[1].prefab = &bare;
    prototypes[2].prefab = &torn;
    // Has to exist before the prototypes are set, because that call writes the messages.
    LogCapture log;
    m_Data->GetTreeDatabase().SetTreePrototypes(prototypes);

    const std::vector<std::string> expected = {
        "The tree oak must use the Nature/Soft Occlusion shader. Otherwise billboarding/lighting will not work "
        "correctly.",
        "The tree bare couldn't be instanced because the prefab contains no valid mesh renderer",
        "The tree torn couldn't be instanced because one of the materials is missing",
        "A tree couldn't be loaded because the prefab is missing",
    };
    // Stops the test on a wrong count, since the loop below indexes the log by position.
    ASSERT_EQ(expected.size(), log.Count());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(expected[i], log.Entries()[i].message);
    const auto& records = m_Data->GetTreeDatabase().GetPrototypes();
    // The prototypes that failed have records too, so a tree's prototype index still finds its own
    // record.
    ASSERT_EQ(4U, records.size());
    // The oak is built in spite of its message, which is a warning and not a refusal.
    const TreeDatabase::Prototype& record = *records[0];
    EXPECT_EQ(trunk, static_cast<Mesh*>(record.mesh));
    // The box reaches from y = -1 to 3, so its height is 4 and its top 3. The width of 1.9 is 0.95
    // × 2, and the aspect ratio is 1.9 / 4 = 0.475.
    EXPECT_FLOAT_EQ(4.0F, record.height);
    EXPECT_FLOAT_EQ(3.0F, record.top);
    EXPECT_FLOAT_EQ(1.9F, record.width);
    EXPECT_FLOAT_EQ(0.475F, record.aspectRatio);
    EXPECT_EQ(0.75F, record.bendFactor);
    // 0.5 / 0.25 = 2 for the bark; the plain material has no cutoff and gets 1. In the same way
    // its missing colour is taken as white.
    EXPECT_EQ(std::vector<float>({ 2.0F, 1.0F }), record.halfOverCutoff);
    ASSERT_EQ(2U, record.materialColors.size());
    const ColorRGBAf& barkColor = record.materialColors[0];
    const ColorRGBAf& white = record.materialColors[1];
    EXPECT_EQ(std::vector<float>({ 1, 0.5F, 0.25F, 1 }),
              std::vector<float>({ barkColor.r, barkColor.g, barkColor.b, barkColor.a }));
    EXPECT_EQ(std::vector<float>({ 1, 1, 1, 1 }), std::vector<float>({ white.r, white.g, white.b, white.a }));
    ASSERT_EQ(2U, record.materials.size());
    for (size_t i = 0; i < 2; ++i)
    {
        Material* copy = record.materials[i];
        ASSERT_NE(nullptr, copy);
        // The records hold copies, so changes made for drawing trees do not reach the prefab's own
        // materials.
        EXPECT_NE(i == 0 ? bark : plain, copy);
        EXPECT_EQ(13, copy->GetHideFlags());
    }
    // The bark's imposter takes the shader named by its tag, while the plain one, having no tag,
    // keeps its own.
    EXPECT_EQ("Hidden/Bark Billboard", static_cast<Material*>(record.imposterMaterials[0])->GetShader()->GetName());
    EXPECT_EQ("Plain", static_cast<Material*>(record.imposterMaterials[1])->GetShader()->GetName());
    EXPECT_EQ(trunk, static_cast<Mesh*>(records[2]->mesh));
    // An empty material list marks the three that cannot be drawn, even the torn one, which has
    // kept its mesh.
    for (size_t i = 1; i < 4; ++i)
        EXPECT_TRUE(records[i]->materials.empty()) << i;

    // A refresh replaces the copies: the old ones are gone.
    const int oldCopy = record.materials[0].GetInstanceID();
    m_Data->GetTreeDatabase().RefreshPrototypes();
    EXPECT_EQ(nullptr, FindLoadedObjectByInstanceID(oldCopy));
    EXPECT_EQ(2U, m_Data->GetTreeDatabase().GetPrototypes()[0]->materials.size());
}

namespace
{
    // Pure red and pure blue share no channel, so a mixed or misplaced sample cannot pass for
    // either.
    const ColorRGBA32 kRed(255, 0, 0, 255);
    const ColorRGBA32 kBlue(0, 0, 255, 255);

    // A terrain whose record holds a red and a blue grass prototype, read back into new terrain data.
    class DetailAtlasLoadTests : public DetailRendererTests
    {
    protected:
        void SetUp() override
        {
            ASSERT_NO_FATAL_FAILURE(DetailRendererTests::SetUp());
            m_Red = SolidTexture(kRed);
            m_Blue = SolidTexture(kBlue);
            DetailPrototype red = Quad(kDetailGrass, 1, 1), blue = Quad(kDetailGrass, 1, 1);
            // Replaces the white texture that Quad made, so each prototype can be told by its
            // colour.
            red.prototypeTexture = m_Red;
            blue.prototypeTexture = m_Blue;
            SetPrototypes({ red, blue });
        }

        // Sends the terrain through its serialized form into a new object, with the given list
        // stored as the textures to pack on the loading thread. The copy is not awakened here:
        // each test picks the loading path itself. The list is set on m_Data, so a later call
        // replaces that of an earlier one.
        TerrainData& ReadBack(const std::vector<PPtr<Texture2D>>& preloaded)
        {
            Details().SetPreloadTextureAtlasData(preloaded);
            dynamic_array<uint8_t> bytes;
            WriteObjectToVector(*m_Data, bytes);
            TerrainData* copy = Track(ProduceTyped<TerrainData>());
            ReadObjectFromVector(*copy, bytes);
            return *copy;
        }

        static void ExpectPrototypeColours(const DetailDatabase& details, const std::vector<ColorRGBA32>& colours)
        {
            const Texture2D* atlas = details.GetAtlasTexture();
            ASSERT_NE(atlas, nullptr);
            // The sizes must agree before the loop indexes both lists. A failed ASSERT leaves this
            // helper but not the test that called it.
            ASSERT_EQ(details.GetDetailPrototypes().size(), colours.size());
            for (size_t i = 0; i < colours.size(); ++i)
            {
                const DetailPrototype& prototype = details.GetDetailPrototypes()[i];
                ASSERT_EQ(prototype.uvs.size(), 4U) << i;
                EXPECT_EQ(AtlasColourOf(*atlas, prototype), colours[i]) << "prototype " << i;
            }
        }

        Texture2D* m_Red = nullptr;
        Texture2D* m_Blue = nullptr;
    };
}

// The loading thread packs the textures the record names for it, which stand for the prototypes'
// own; the main thread's awake registers that atlas, uploads it and moves the uvs into it, leaving
// the prototypes clean. A texture not read yet leaves the packing to the main thread.
TEST_F(DetailAtlasLoadTests, AThreadedLoadFinishesTheAtlasPackedWhileLoading)
{
    struct Case
    {
        const char* name;
        std::vector<PPtr<Texture2D>> preloaded;
        std::vector<ColorRGBA32> colours;
    };
    // The swapped list shows which packing was used. Prototype 0 owns the red texture, so finding
    // blue there means that the loading thread's atlas was taken. In the other two cases the main
    // thread packs the prototypes' own textures, and red comes first.
    const Case cases[] = {
        { "both textures named, swapped", { m_Blue, m_Red }, { kBlue, kRed } },
        { "one texture not read", { m_Blue, PPtr<Texture2D>(999999) }, { kRed, kBlue } },
        { "nothing named", {}, { kRed, kBlue } },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TerrainData& copy = ReadBack(c.preloaded);
        DetailDatabase& details = copy.GetDetailDatabase();
        // The two awakes run in the order of a threaded load: first the loading thread's part,
        // then the main thread's.
        copy.AwakeAfterThreadedLoad();
        EXPECT_EQ(details.GetAtlasTexture(), nullptr) << "nothing is registered on the loading thread";
        // Still dirty at this point, whether or not the textures could be packed; the second awake
        // has to finish the work.
        EXPECT_TRUE(details.ArePrototypesDirty());
        copy.AwakeAfterLoad(kAwakeDidLoadThreaded);
        EXPECT_FALSE(details.ArePrototypesDirty());
        Texture2D* atlas = details.GetAtlasTexture();
        ASSERT_NE(atlas, nullptr);
        EXPECT_NE(atlas->GetInstanceID(), 0);
        EXPECT_EQ(atlas->GetHideFlags(), kHideFlagsHideAndDontSave);
        EXPECT_EQ(atlas->GetSettings().m_WrapMode, 1);
        EXPECT_TRUE(atlas->IsUploaded());
        ExpectPrototypeColours(details, c.colours);
    }
}

// A record naming fewer textures than it has prototypes leaves the rest at the atlas's corner.
TEST_F(DetailAtlasLoadTests, PrototypesPastTheNamedTexturesGetAnEmptyRectangle)
{
    TerrainData& copy = ReadBack({ m_Blue });
    copy.AwakeAfterThreadedLoad();
    copy.AwakeAfterLoad(kAwakeDidLoadThreaded);
    const DetailDatabase& details = copy.GetDetailDatabase();
    // Prototype 1 shows blue although its own texture is red. Its uvs are all (0, 0), so the
    // sample falls on the atlas's corner, which the one packed texture covers.
    ExpectPrototypeColours(details, { kBlue, kBlue });
    for (const Vector2f& uv : details.GetDetailPrototypes()[1].uvs)
    {
        EXPECT_EQ(uv.x, 0.0F);
        EXPECT_EQ(uv.y, 0.0F);
    }
}

// Read on the main thread, the prototypes wait for the first detail render.
TEST_F(DetailAtlasLoadTests, AMainThreadLoadLeavesThePrototypesDirtyUntilTheFirstRender)
{
    // The record names both textures, yet without the loading thread's awake nothing packs them.
    TerrainData& copy = ReadBack({ m_Red, m_Blue });
    copy.AwakeAfterLoad(kAwakeDidLoadFromDisk);
    EXPECT_TRUE(copy.GetDetailDatabase().ArePrototypesDirty());
    EXPECT_EQ(copy.GetDetailDatabase().GetAtlasTexture(), nullptr);
    // MakeRenderer builds over m_Data, so this makes it draw the copy.
    m_Data = &copy;
    Camera& camera = MakeSideCamera(Vector3f(2, 3, 2), 4, kCameraFar);
    MakeRenderer().Render(camera, 10.0F, 0, 1.0F);
    EXPECT_FALSE(copy.GetDetailDatabase().ArePrototypesDirty());
    ExpectPrototypeColours(copy.GetDetailDatabase(), { kRed, kBlue });
}

// Whichever way the atlas came, a later refresh packs the new list into the same texture.
TEST_F(DetailAtlasLoadTests, ALaterRefreshRepacksIntoTheSameTexture)
{
    for (const bool threaded : { true, false })
    {
        SCOPED_TRACE(threaded ? "threaded" : "main thread");
        TerrainData& copy = ReadBack({ m_Red, m_Blue });
        DetailDatabase& details = copy.GetDetailDatabase();
        if (threaded)
            copy.AwakeAfterThreadedLoad();
        // Each path needs its own awake mode, as the threaded one expects the atlas to have been
        // prepared beforehand.
        copy.AwakeAfterLoad(threaded ? kAwakeDidLoadThreaded : kAwakeDidLoadFromDisk);
        // Needed by the main-thread copy, which is still dirty; the threaded one is clean by now
        // and has nothing to update.
        details.UpdateDetailPrototypesIfDirty();
        ExpectPrototypeColours(details, { kRed, kBlue });
        const int atlas = details.GetAtlasTexture()->GetInstanceID();
        // A copy of the list, because the database hands out its own as const.
        std::vector<DetailPrototype> swapped = details.GetDetailPrototypes();
        std::swap(swapped[0], swapped[1]);
        details.SetDetailPrototypes(swapped);
        // Compared by instance id, so a new texture with the same content would fail.
        EXPECT_EQ(details.GetAtlasTexture()->GetInstanceID(), atlas);
        ExpectPrototypeColours(details, { kBlue, kRed });
    }
}
