// A 1025 × 1025 terrain of noise hills with four splats, 20,000 trees and grass at density 1, flown
// over along a camera path on the headless device (llvmpipe): the terrain's frame (the terrain
// renderer's three steps, the trees and the grass queued, then the camera's draw) against the same
// heights as full-resolution static meshes that the same camera draws with "Diffuse", waiting for each
// frame's draws. The three steps' CPU times are counted apart.
#include "External/zudizider/Library/FastPropertyName.h"
#include "Platform/Host/GLSurface.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/ZiruzScene.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Mesh/MeshFilter.h"
#include "Runtime/Filters/Mesh/MeshRenderer.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Misc/ScriptMapper.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/DetailRenderer.h"
#include "Runtime/Terrain/TerrainRenderer.h"
#include "Runtime/Terrain/TreeRenderer.h"
#include "Runtime/TestSupport/BenchmarkRatioReporter.h"
#include "Runtime/TestSupport/FrameAgreement.h"
#include "Runtime/TestSupport/ObjectModel/ObjectModelStartup.h"
#include "math/PerlinNoise.h"
#include "math/Quaternion.h"
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{
    // A side of 1025 samples is 8 × 128 + 1, so chunks of 128 cells cover it exactly. kChunk has
    // to divide kSide - 1, or the last chunks would read past the height field, and it cannot pass
    // 255, because a chunk's (kChunk + 1)² vertices are addressed with 16-bit indices.
    const int kSide = 1025, kChunk = 128, kFrames = 24, kTrees = 20000, kDetailResolution = 1024;
    const Vector3f kSize(2000.0F, 250.0F, 2000.0F);
    const int kWidth = 320, kHeight = 240;
    const int kTerrainLayer = 0, kStaticLayer = 1;

    // A path that does not open gives an empty string here, with no error of its own; the caller
    // learns of it through what it does with the text.
    std::string ReadText(const char* path)
    {
        std::ifstream file(path);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    // Milliseconds as a double, so steps far shorter than a millisecond still add up over the
    // flight. The steady clock is not moved by changes of the system time.
    double Since(std::chrono::steady_clock::time_point start)
    {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }

    // Three octaves whose weights sum to 1, so the result stays within the range of the noise
    // itself. One noise unit spans about 167, 33 and 7 samples, which at 1.95 world units a sample
    // gives hills some 325, 65 and 13 units across. MakeTerrain uses it twice, for the heights and
    // for the first splat's weight.
    float HeightAt(int x, int z)
    {
        return 0.55F * PerlinNoiseNormalized(float(x) * 0.006F, float(z) * 0.006F) +
               0.35F * PerlinNoiseNormalized(float(x) * 0.03F, float(z) * 0.03F) +
               0.1F * PerlinNoiseNormalized(float(x) * 0.15F, float(z) * 0.15F);
    }

    // Blends two colours by one noise value per texel. The seed shifts the noise along x, so
    // textures made with different seeds do not show the same pattern in the same place. Alpha is
    // 255 throughout, which leaves the bark and the grass tufts that borrow these textures opaque.
    Texture2D* NoiseTexture(int seed, const ColorRGBA32& a, const ColorRGBA32& b)
    {
        Texture2D* texture = ProduceTyped<Texture2D>();
        texture->Reset();
        texture->InitTexture(64, 64, kTexFormatRGBA32, Texture2D::kMipmapMask, 1);
        std::vector<ColorRGBA32> pixels(64 * 64);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
            {
                const float t = PerlinNoiseNormalized(float(x) * 0.2F + float(seed), float(y) * 0.2F);
                // Computed in float, because q may be smaller than p and a uint8_t difference
                // would wrap. For 70, 105 and t = 0.5 this gives 87.5, cut to 87.
                const auto mix = [t](uint8_t p, uint8_t q) { return uint8_t(float(p) + (float(q) - float(p)) * t); };
                pixels[size_t(y) * 64 + size_t(x)] = ColorRGBA32(mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b), 255);
            }
        texture->SetPixels32(0, pixels.data(), int(pixels.size()));
        texture->UpdateImageData();
        return texture;
    }

    // The world both benchmarks fly through. The constructor builds it in order of need: surface,
    // device, managers, shaders, terrain, then the static meshes, which read the terrain's heights
    // and its first splat texture. A step that fails leaves its reason in error instead of
    // throwing, and Fly looks there before using anything else.
    struct Flight
    {
        Flight()
        {
            // Comes before the first object is produced, since the managers, shaders and terrain
            // below are made through the object model.
            StartObjectModelOnce([] {});
            host::SurfaceRequest request;
            request.width = kWidth;
            request.height = kHeight;
            request.apis = { 2 };
            surface = host::CreateGLSurface(request, error);
            // Leaves the other members null. Fly therefore tests surface before it touches the
            // camera or the renderers.
            if (surface == nullptr)
                return;
            // The GLES 2 device needs a GL context to talk to, so it follows the surface, which
            // was asked for with API 2.
            device.reset(CreateGfxDeviceGLES20());
            SetGfxDevice(device.get());
            MakeManagers();
            MakeShaders();
            MakeTerrain();
            MakeStaticMeshes();
            GameObject& sun = CreateGameObject("sun", { "Transform", "Light" });
            Quaternionf down;
            // The light falls almost straight down, so Z serves as the up hint; a hint near the
            // direction itself would leave the roll poorly defined.
            LookRotationToQuaternion(Normalize(Vector3f(0.3F, -1.0F, 0.4F)), Vector3f(0, 0, 1), &down);
            sun.QueryComponent<Transform>()->SetRotation(down);
            sun.QueryComponent<Light>()->SetType(Light::kDirectional);
            GameObject& eye = CreateGameObject("camera", { "Transform", "Camera" });
            camera = eye.QueryComponent<Camera>();
            camera->SetFieldOfView(60.0F);
            camera->SetNear(1.0F);
            // Beyond the 2000 units to which Fly draws trees, so the far plane does not cut them
            // off first.
            camera->SetFar(2500.0F);
            camera->SetClearFlags(Camera::kSolidColor);
            // Black sky, so a frame shows how much of it the ground covers.
            camera->SetBackgroundColor(ColorRGBAf(0, 0, 0, 1));
        }

        void MakeManagers()
        {
            SetManagerInContext(ManagerContext::kTimeManager, ProduceTyped<TimeManager>());
            RenderManager* render = ProduceTyped<RenderManager>();
            SetManagerInContext(ManagerContext::kRenderManager, render);
            render->SetWindowRect(Rectf(0, 0, kWidth, kHeight));
            SetManagerInContext(ManagerContext::kScene, ProduceTyped<Scene>());
            RenderSettings* settings = ProduceTyped<RenderSettings>();
            settings->Reset();
            SetManagerInContext(ManagerContext::kRenderSettings, settings);
            settings->AwakeAfterLoad(kAwakeDidLoadFromDisk);
        }

        void MakeShaders()
        {
            manager.SetPathRemap("library/ziruz default resources", ZIRUZ_BUILTIN_RESOURCES_FILE);
            // Kept as a member because MakeTrees later finds its shader through the same mapper by
            // name.
            mapper = ProduceTyped<ScriptMapper>();
            mapper->Reset();
            SetManagerInContext(ManagerContext::kScriptMapper, mapper);
            table.InitializeDefaultResources();
            // Looked up by its resource file name but registered as "Diffuse". A null result is
            // not reported here; MakeStaticMeshes turns it into an error.
            diffuse = static_cast<Shader*>(table.GetResource(Shader::kClassID, "Normal-Diffuse.shader"));
            if (diffuse != nullptr)
                mapper->AddShader(*diffuse, "Diffuse");
            for (const char* path :
                 { ZIRUZ_SPLAT_FIRST_PASS_SHADER, ZIRUZ_SPLAT_ADD_PASS_SHADER, ZIRUZ_TREE_SHADER,
                   ZIRUZ_TREE_IMPOSTER_SHADER, ZIRUZ_TREE_BILLBOARD_SHADER, ZIRUZ_DETAIL_GRASS_SHADER,
                   ZIRUZ_DETAIL_VERTEXLIT_SHADER, ZIRUZ_DETAIL_BILLBOARD_SHADER })
            {
                Shader* shader = ProduceTyped<Shader>();
                shader->Reset();
                // The loop carries on after a failure, so error names the last path that failed.
                // Any text in it is enough to make Fly skip both benchmarks.
                if (!shader->SetScript(ReadText(path)))
                    error = std::string("the splat shader does not load: ") + path;
                mapper->AddShader(*shader, shader->GetName());
            }
        }

        // Heights go in first, as the tree positions are read back from the height map. The splats
        // come next, because the trees and the grass borrow their textures, and the three
        // renderers are made last, over the filled data.
        void MakeTerrain()
        {
            data = ProduceTyped<TerrainData>();
            data->Reset();
            data->AwakeAfterLoad(kAwakeDefault);
            Heightmap& map = data->GetHeightmap();
            map.SetResolution(kSide);
            map.SetSize(kSize);
            std::vector<float> heights(size_t(kSide) * kSide);
            // Row by row with x running fastest: sample (x, z) lies at z × 1025 + x.
            for (int z = 0; z < kSide; ++z)
                for (int x = 0; x < kSide; ++x)
                    heights[size_t(z) * kSide + size_t(x)] = HeightAt(x, z);
            map.SetHeights(0, 0, kSide, kSide, heights.data(), false);

            const ColorRGBA32 colors[4][2] = { { ColorRGBA32(70, 120, 45, 255), ColorRGBA32(105, 155, 60, 255) },
                                               { ColorRGBA32(115, 110, 100, 255), ColorRGBA32(150, 145, 135, 255) },
                                               { ColorRGBA32(190, 170, 120, 255), ColorRGBA32(215, 195, 145, 255) },
                                               { ColorRGBA32(90, 70, 50, 255), ColorRGBA32(120, 95, 70, 255) } };
            std::vector<SplatPrototype> prototypes(4);
            for (int i = 0; i < 4; ++i)
            {
                // Seeds 0, 7, 14 and 21. Prototype 0 is also the texture of the grass and the
                // static meshes, and prototype 3 that of the tree bark, so reordering the colours
                // changes those too.
                prototypes[size_t(i)].texture = NoiseTexture(i * 7, colors[i][0], colors[i][1]);
                prototypes[size_t(i)].tileSize = Vector2f(15, 15);
            }
            SplatDatabase& splats = data->GetSplatDatabase();
            splats.SetAlphamapResolution(512);
            splats.SetSplatPrototypes(prototypes);
            // Each texel's four weights from the ground's height and three noise fields, summing to one.
            std::vector<float> weights(size_t(512) * 512 * 4);
            for (int y = 0; y < 512; ++y)
                for (int x = 0; x < 512; ++x)
                {
                    // The alphamap has about half the height field's resolution, hence x * 2:
                    // texel 511 reads height sample 1022 of 1024. Low ground favours the first
                    // splat. The added 9 and 4 move the noise fields apart, and the factor 0.3
                    // keeps the fourth splat thin.
                    float w[4] = { 1.0F - HeightAt(x * 2, y * 2),
                                   PerlinNoiseNormalized(float(x) * 0.05F, float(y) * 0.05F),
                                   PerlinNoiseNormalized(float(x) * 0.03F + 9.0F, float(y) * 0.03F),
                                   0.3F * PerlinNoiseNormalized(float(x) * 0.1F, float(y) * 0.1F + 4.0F) };
                    // The small term keeps the division below defined should the four weights be
                    // zero. Weights of 0.5, 0.5, 0.5 and 0.15 sum to 1.65 and become about 0.30,
                    // 0.30, 0.30 and 0.09.
                    const float sum = w[0] + w[1] + w[2] + w[3] + 1e-6F;
                    for (int i = 0; i < 4; ++i)
                        weights[(size_t(y) * 512 + size_t(x)) * 4 + size_t(i)] = w[i] / sum;
                }
            splats.SetAlphamaps(0, 0, 512, 512, weights.data());
            // Done during set-up, so the base map's cost does not fall into a timed frame.
            splats.RecalculateBasemapIfDirty();
            MakeTrees();
            MakeGrass();
            renderer = std::make_unique<TerrainRenderer>(PPtr<TerrainData>(data), Vector3f(0, 0, 0), -1);
            trees = std::make_unique<TreeRenderer>(*data, Vector3f(0, 0, 0), -1);
            grass = std::make_unique<DetailRenderer>(PPtr<TerrainData>(data), Vector3f(0, 0, 0), -1);
        }

        // A pine-sized box of bark, its prefab inactive, scattered at random and stood on the ground.
        void MakeTrees()
        {
            // Found by the name inside the shader's text, so it depends on MakeShaders having
            // registered the tree shader.
            Shader* bark = mapper->FindShader("Nature/Soft Occlusion");
            if (bark == nullptr)
            {
                error = "no tree shader";
                return;
            }
            Material* material = Material::CreateMaterial(*bark, 0);
            ZudiziDer::FastPropertyName mainTex;
            mainTex.Init("_MainTex");
            material->SetTexture(mainTex, data->GetSplatDatabase().GetSplatPrototypes()[3].texture);
            Mesh* box = ProduceTyped<Mesh>();
            box->Reset();
            box->AwakeAfterLoad(kAwakeAfterCopy);
            std::vector<Vector3f> positions, normals;
            std::vector<float> uvs;
            std::vector<uint16_t> indices;
            // Half sizes: the box is 2 units wide and deep and 8 high.
            const Vector3f half(1.0F, 4.0F, 1.0F);
            // Six faces with four corners of their own, 24 vertices in all. Neighbouring faces
            // cannot share corners, because each corner carries its face's normal.
            for (int axis = 0; axis < 3; ++axis)
                for (float side : { -1.0F, 1.0F })
                {
                    Vector3f normal(0, 0, 0);
                    normal[axis] = side;
                    // The two other axes in cyclic order, so that u × v points along +axis for x,
                    // y and z alike. That is why the winding below depends on the side's sign
                    // alone.
                    const int u = (axis + 1) % 3, v = (axis + 2) % 3;
                    const uint16_t first = uint16_t(positions.size());
                    for (int corner = 0; corner < 4; ++corner)
                    {
                        Vector3f p = normal;
                        // Bit 0 of the corner picks the side along u and bit 1 the side along v.
                        // On the +x face the corners are (1, -1, -1), (1, 1, -1), (1, -1, 1) and
                        // (1, 1, 1).
                        p[u] = (corner & 1) != 0 ? 1.0F : -1.0F;
                        p[v] = (corner & 2) != 0 ? 1.0F : -1.0F;
                        // Adding half.y lifts the box so that y runs from 0 to 8. Its origin is
                        // then its foot, and a tree placed at ground height stands on the ground.
                        positions.push_back(Vector3f(p.x * half.x, p.y * half.y + half.y, p.z * half.z));
                        normals.push_back(normal);
                        uvs.insert(uvs.end(), { float(corner & 1), float((corner >> 1) & 1) });
                    }
                    // The two orders mirror each other so that both faces of an axis wind
                    // outwards. For the +x face, (corner 1 - corner 0) × (corner 3 - corner 0) is
                    // (4, 0, 0), along the normal; the other order gives -x on the opposite face.
                    if (side > 0)
                        indices.insert(indices.end(), { first, uint16_t(first + 1), uint16_t(first + 3), first,
                                                        uint16_t(first + 3), uint16_t(first + 2) });
                    else
                        indices.insert(indices.end(), { first, uint16_t(first + 3), uint16_t(first + 1), first,
                                                        uint16_t(first + 2), uint16_t(first + 3) });
                }
            box->SetVertices(positions.data(), uint32_t(positions.size()));
            box->SetNormals(normals.data(), uint32_t(normals.size()));
            // The count is in vertices, although uvs holds two floats for each of them.
            box->SetUv(0, uvs.data(), uint32_t(positions.size()));
            box->SetIndices(indices.data(), uint32_t(indices.size()), 0, kIndicesSource16Bit);
            box->RecalculateBounds(true);
            GameObject& prefab = CreateGameObject("tree", { "Transform", "MeshFilter", "MeshRenderer" });
            prefab.QueryComponent<MeshFilter>()->SetSharedMesh(box);
            MeshRenderer& meshRenderer = *prefab.QueryComponent<MeshRenderer>();
            meshRenderer.SetMaterialCount(1);
            meshRenderer.SetMaterial(material, 0);
            // Inactive, the prefab does not draw as an object of its own; its mesh and material
            // serve the instances.
            prefab.SetActive(false);
            std::vector<TreePrototype> prototypes(1);
            prototypes[0].prefab = &prefab;
            TreeDatabase& database = data->GetTreeDatabase();
            database.SetTreePrototypes(prototypes);
            std::vector<TreeInstance> instances(kTrees);
            // A fixed seed gives the same forest in each run, so timings can be compared between
            // runs.
            uint32_t seed = 12345;
            const auto next = [&seed] {
                // Relies on unsigned arithmetic wrapping at 2^32. The upper 24 bits fit a float
                // exactly, so the result lies in [0, 1) and cannot round up to 1. The first draw
                // is 342300 / 2^24, about 0.0204.
                seed = seed * 1664525U + 1013904223U;
                return float(seed >> 8) / float(1U << 24);
            };
            for (TreeInstance& tree : instances)
            {
                // Two declarators run in order, so x takes the first draw and z the second.
                // Calling next() twice among a constructor's arguments would leave that order to
                // the compiler.
                const float x = next(), z = next();
                // Tree positions are fractions of the terrain's size, so the height in world units
                // is divided by 250. The first tree's x of 0.0204 is about 41 units in.
                tree.position = Vector3f(x, data->GetHeightmap().GetInterpolatedHeight(x, z) / kSize.y, z);
                // One draw sets both scales, which keeps the box's proportions: factors from 0.8
                // up to 1.2 make trees about 6.4 to 9.6 units high.
                tree.widthScale = tree.heightScale = 0.8F + 0.4F * next();
            }
            database.SetTreeInstances(instances);
        }

        // One grass layer at a tuft a cell (density 1) wherever the noise says so, over the whole terrain.
        void MakeGrass()
        {
            DetailPrototype tuft;
            tuft.prototypeTexture = data->GetSplatDatabase().GetSplatPrototypes()[0].texture;
            tuft.minWidth = 1.0F;
            tuft.maxWidth = 2.0F;
            tuft.minHeight = 0.5F;
            tuft.maxHeight = 1.0F;
            DetailDatabase& details = data->GetDetailDatabase();
            // 1024 cells in patches of 16 give 64 × 64 patches. A cell is about 1.95 units wide
            // and a patch 31.25, so the grass distance of 80 in Fly spans a few patches around the
            // camera.
            details.SetDetailResolution(kDetailResolution, 16);
            details.SetDetailPrototypes({ tuft });
            details.RefreshPrototypes();
            std::vector<int> counts(size_t(kDetailResolution) * kDetailResolution);
            for (int y = 0; y < kDetailResolution; ++y)
                for (int x = 0; x < kDetailResolution; ++x)
                    counts[size_t(y) * kDetailResolution + size_t(x)] =
                        PerlinNoiseNormalized(float(x) * 0.04F, float(y) * 0.04F) > 0.45F ? 1 : 0;
            details.SetLayers(0, 0, kDetailResolution, kDetailResolution, 0, counts.data());
        }

        // The height field as 64 meshes of 129 × 129 samples (the last row and column shared), lit
        // by the heights' own normals, textured by the first splat.
        void MakeStaticMeshes()
        {
            // The only place that reports a missing Diffuse. Without it there would be nothing to
            // compare the terrain with.
            if (diffuse == nullptr)
            {
                error = "no built-in Diffuse";
                return;
            }
            Material* material = Material::CreateMaterial(*diffuse, 0);
            ZudiziDer::FastPropertyName mainTex;
            mainTex.Init("_MainTex");
            material->SetTexture(mainTex, data->GetSplatDatabase().GetSplatPrototypes()[0].texture);
            const Heightmap& map = data->GetHeightmap();
            const Vector3f cell(kSize.x / float(kSide - 1), 1.0F, kSize.z / float(kSide - 1));
            // 128 cells need 129 samples a side, so a chunk has 16,641 vertices.
            const int n = kChunk + 1;
            // Built once and given to all 64 meshes, since they share one grid layout; only
            // positions, normals and uvs differ.
            std::vector<uint16_t> indices;
            for (int z = 0; z < kChunk; ++z)
                for (int x = 0; x < kChunk; ++x)
                {
                    // The cell's corners: a at (x, z), b one step along x, c one row on, d
                    // diagonally opposite. The last cell, x = z = 127, has a = 16510, b = 16511, c
                    // = 16639 and d = 16640, the highest index. Both triangles wind upwards.
                    const uint16_t a = uint16_t(z * n + x), b = uint16_t(a + 1), c = uint16_t(a + n),
                                   d = uint16_t(c + 1);
                    indices.insert(indices.end(), { a, c, d, a, d, b });
                }
            // The + 1 stops the loop at 896. A chunk starting at 1024 would have just the shared
            // border sample and no cells.
            for (int cz = 0; cz + 1 < kSide; cz += kChunk)
                for (int cx = 0; cx + 1 < kSide; cx += kChunk)
                {
                    std::vector<Vector3f> positions, normals;
                    std::vector<float> uvs;
                    for (int z = 0; z < n; ++z)
                        for (int x = 0; x < n; ++x)
                        {
                            const int sx = cx + x, sz = cz + z;
                            // Positions are in terrain space, so the chunks need no transform of
                            // their own. Sample 128 ends one chunk and starts the next with the
                            // same height and normal, which leaves neither a crack nor a lighting
                            // seam.
                            positions.emplace_back(float(sx) * cell.x, map.GetHeight(sx, sz), float(sz) * cell.z);
                            const float u = float(sx) / float(kSide - 1), v = float(sz) / float(kSide - 1);
                            normals.push_back(map.GetInterpolatedNormal(u, v));
                            // Repeats the texture every 15 units, the splat prototypes' tile size:
                            // 2000 / 15 is about 133 repeats a side.
                            uvs.insert(uvs.end(), { u * kSize.x / 15.0F, v * kSize.z / 15.0F });
                        }
                    Mesh* mesh = ProduceTyped<Mesh>();
                    mesh->Reset();
                    mesh->AwakeAfterLoad(kAwakeAfterCopy);
                    mesh->SetVertices(positions.data(), uint32_t(positions.size()));
                    mesh->SetNormals(normals.data(), uint32_t(normals.size()));
                    mesh->SetUv(0, uvs.data(), uint32_t(positions.size()));
                    mesh->SetIndices(indices.data(), uint32_t(indices.size()), 0, kIndicesSource16Bit);
                    mesh->RecalculateBounds(true);
                    GameObject& chunk = CreateGameObject("chunk", { "Transform", "MeshFilter", "MeshRenderer" });
                    chunk.QueryComponent<MeshFilter>()->SetSharedMesh(mesh);
                    MeshRenderer& meshRenderer = *chunk.QueryComponent<MeshRenderer>();
                    meshRenderer.SetMaterialCount(1);
                    meshRenderer.SetMaterial(material, 0);
                    // Apart from the terrain's layer, so each flight's camera sees one of the two.
                    chunk.SetLayer(kStaticLayer);
                }
        }

        // Frame i of the path: 40 units above the ground, across the terrain's diagonal, looking
        // ahead and 20° down.
        void PlaceCamera(int frame)
        {
            // Frame 0 stands at t = 0.15, x = 300, z = 580, and frame 23 at t = 0.82, x = 1642, z
            // = 1385. The path therefore stays well inside the terrain, where a ground height can
            // be read.
            const float t = 0.15F + 0.7F * float(frame) / float(kFrames);
            const float x = kSize.x * t, z = kSize.z * (0.2F + 0.6F * t);
            // GetInterpolatedHeight takes fractions of the side, not world units, and gives a
            // height in world units.
            const float ground = data->GetHeightmap().GetInterpolatedHeight(x / kSize.x, z / kSize.z);
            Transform& transform = *camera->GetGameObject().QueryComponent<Transform>();
            transform.SetPosition(Vector3f(x, ground + 40.0F, z));
            Quaternionf look;
            // The direction is the same in each frame; only the position moves.
            LookRotationToQuaternion(Normalize(Vector3f(0.6F, -0.45F, 1.0F)), Vector3f(0, 1, 0), &look);
            transform.SetRotation(look);
        }

        std::string error;
        // Declared before the device and the renderers on purpose of order: members are destroyed
        // in reverse, so the renderers go first, then the device, and the surface with its GL
        // context last.
        std::unique_ptr<host::GLSurface> surface;
        std::unique_ptr<GfxDevice> device;
        PathNamePersistentManager manager { 2 };
        BuiltinResourceManager table;
        ScriptMapper* mapper = nullptr;
        Shader* diffuse = nullptr;
        TerrainData* data = nullptr;
        std::unique_ptr<TerrainRenderer> renderer;
        std::unique_ptr<TreeRenderer> trees;
        std::unique_ptr<DetailRenderer> grass;
        Camera* camera = nullptr;
    };

    // Built on the first call and shared by both benchmarks, so they see the same heights and the
    // costly set-up runs once, before the timed loop.
    Flight& GetFlight()
    {
        static Flight flight;
        return flight;
    }

    // Runs one benchmark: picks the layer, draws an untimed first frame as a check, then times
    // whole flights. The terrain has to be queued anew for each frame, while the static meshes are
    // found by the camera as ordinary renderers.
    void Fly(benchmark::State& state, bool terrain)
    {
        Flight& flight = GetFlight();
        if (flight.surface == nullptr || !flight.error.empty())
        {
            state.SkipWithError(flight.error.c_str());
            return;
        }
        // Layer 0 gives mask 1 and layer 1 gives mask 2, so one camera serves both flights without
        // seeing the other's ground.
        flight.camera->SetCullingMask(1U << (terrain ? kTerrainLayer : kStaticLayer));
        RenderManager& render = GetRenderManager();
        double steps[3] = { 0, 0, 0 }, rest = 0;
        auto fly = [&](int frame) {
            flight.PlaceCamera(frame);
            if (terrain)
            {
                auto start = std::chrono::steady_clock::now();
                flight.renderer->RenderStep1(*flight.camera, 0, 5.0F, 400.0F);
                steps[0] += Since(start);
                // The clock is read afresh before each step, so the time spent adding up one step
                // does not count towards the next.
                start = std::chrono::steady_clock::now();
                flight.renderer->RenderStep2();
                steps[1] += Since(start);
                start = std::chrono::steady_clock::now();
                flight.renderer->RenderStep3(*flight.camera, kTerrainLayer, false);
                steps[2] += Since(start);
                start = std::chrono::steady_clock::now();
                // The terrain component's distances: trees to 2000, billboards past 50, grass to 80.
                GetRenderManager().SetCurrentCamera(flight.camera);
                flight.trees->Render(*flight.camera, {}, 50.0F, 2000.0F, 5.0F, 50, kTerrainLayer);
                flight.grass->Render(*flight.camera, 80.0F, kTerrainLayer, 1.0F);
                rest += Since(start);
            }
            // As the player's frame does before its cameras draw.
            Renderer::UpdateAllRenderers();
            render.RenderCameras();
            // Inside the loop's timing but outside the step times, which hold the CPU work of
            // queueing alone.
            glFinish();
        };
        // The first frame before the timing takes the driver's first-use compiles, and must show the
        // ground under the sky: a flight that draws nothing is fast.
        fly(0);
        std::vector<uint8_t> first(size_t(kWidth) * kHeight * 4);
        glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, first.data());
        // Must match the camera's background colour, because DrawnFraction measures the picture
        // against it.
        const uint8_t black[3] = { 0, 0, 0 };
        if (DrawnFraction(first, black) < 0.3)
        {
            state.SkipWithError("the flight's first frame shows too little ground");
            return;
        }
        // The check frame has added its own times, which would otherwise enter the averages below.
        steps[0] = steps[1] = steps[2] = rest = 0;
        // A reference, not a copy: after the loop it shows the grown totals, and subtracting the
        // two numbers saved here leaves out the check frame's draws.
        GfxDeviceStats::Counters& counters = flight.device->GetFrameStats().counters;
        const int drawsBefore = counters.drawCalls, trianglesBefore = counters.triangles;
        for (auto _ : state)
            for (int frame = 0; frame < kFrames; ++frame)
                fly(frame);
        // Three iterations of 24 frames make 72, the divisor that turns the sums into values per
        // frame.
        const double frames = double(state.iterations()) * kFrames;
        state.counters["frames"] = double(kFrames);
        state.counters["draws"] = double(counters.drawCalls - drawsBefore) / frames;
        state.counters["triangles"] = double(counters.triangles - trianglesBefore) / frames;
        if (terrain)
        {
            state.counters["ms_step1"] = steps[0] / frames;
            state.counters["ms_step2"] = steps[1] / frames;
            state.counters["ms_step3"] = steps[2] / frames;
            state.counters["ms_trees_grass"] = rest / frames;
        }
    }

    // main hands these two function names to the ratio reporter as strings, so a renaming has to
    // be made there as well.
    void TerrainRendererFlight(benchmark::State& state) { Fly(state, true); }
    void StaticMeshFlight(benchmark::State& state) { Fly(state, false); }
    // A fixed count, since the library would otherwise choose the number of iterations itself from
    // the time they take.
    BENCHMARK(TerrainRendererFlight)->Unit(benchmark::kMillisecond)->Iterations(3);
    BENCHMARK(StaticMeshFlight)->Unit(benchmark::kMillisecond)->Iterations(3);
}

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // Names the terrain's flight first and the static meshes second. The text's 24 is written out
    // and has to follow kFrames.
    BenchmarkRatioReporter reporter("TerrainRendererFlight", "StaticMeshFlight", "per flight of 24 frames");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
