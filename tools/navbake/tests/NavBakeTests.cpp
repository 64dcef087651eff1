/*
 * Bakes a small scene held as JSON text and checks the result both through the engine's NavMesh
 * and through the error strings. The fixture parses new copies of the scene and bake description
 * for each test, which may then edit them in place. It registers the layers manager before a test
 * runs and destroys the loaded mesh before the layers. Tests address scene objects by array
 * position, so the order in kScene matters.
 */
#include "tools/navbake/NavBake.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/NavMesh/NavMesh.h"
#include "Runtime/NavMesh/NavMeshLayers.h"
#include "Runtime/TestSupport/ObjectModel/ObjectModelStartup.h"
#include <DetourNavMesh.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace
{
    // A 10 × 10 floor (layer 0) round a 2 × 2 block, an island (layer 3) over x [13.5, 18.5] beyond a
    // gap, and a link across the gap.
    const char* const kScene = R"({"objects": [
        {"id": 1, "class": "GameObject", "fields": {"m_Component": [{"first": 4, "second": 2}, {"first": 33, "second": 3}]}},
        {"id": 2, "class": "Transform", "fields": {"m_LocalPosition": {"x": 5, "y": 0, "z": 5}}},
        {"id": 3, "class": "MeshFilter", "fields": {"m_Mesh": 4}},
        {"id": 4, "class": "Mesh", "mesh": {"name": "Floor", "primitive": "plane"}},
        {"id": 10, "class": "GameObject", "fields": {"m_Component": [{"first": 4, "second": 11}, {"first": 33, "second": 12}]}},
        {"id": 11, "class": "Transform", "fields": {"m_LocalPosition": {"x": 5, "y": 0.5, "z": 5}, "m_LocalScale": {"x": 2, "y": 1, "z": 2}}},
        {"id": 12, "class": "MeshFilter", "fields": {"m_Mesh": 13}},
        {"id": 13, "class": "Mesh", "mesh": {"name": "Block", "primitive": "cube"}},
        {"id": 19, "class": "Transform", "fields": {"m_LocalPosition": {"x": 16, "y": 0, "z": 0}}},
        {"id": 20, "class": "GameObject", "fields": {"m_Component": [{"first": 4, "second": 21}, {"first": 33, "second": 22}]}},
        {"id": 21, "class": "Transform", "fields": {"m_Father": 19, "m_LocalPosition": {"x": 0, "y": 0, "z": 5}, "m_LocalScale": {"x": 0.5, "y": 1, "z": 1}}},
        {"id": 22, "class": "MeshFilter", "fields": {"m_Mesh": 4}},
        {"id": 30, "class": "OffMeshLink", "fields": {"m_Start": 31, "m_End": 32, "m_BiDirectional": true}},
        {"id": 31, "class": "Transform", "fields": {"m_LocalPosition": {"x": 9, "y": 0, "z": 2}}},
        {"id": 32, "class": "Transform", "fields": {"m_LocalPosition": {"x": 14.5, "y": 0, "z": 2}}}
    ]})";
    // Gives no agent or cell sizes, so the baker's defaults apply, among them the radius of 0.5
    // that the distances below count on. BakeNavMesh gets the scene as an argument and does not
    // read "scene".
    const char* const kBake = R"({"scene": "scene.json",
        "walkable": [{"gameObject": 1, "layer": 0}, {"gameObject": 10, "layer": 1}, {"gameObject": 20, "layer": 3}]})";

    class NavBakeTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            layers = ProduceTyped<NavMeshLayers>();
            SetManagerInContext(ManagerContext::kNavMeshLayers, layers);
            scene = nlohmann::json::parse(kScene);
            bake = nlohmann::json::parse(kBake);
        }
        void TearDown() override
        {
            if (mesh != nullptr)
                Object::DestroyAndUnregister(mesh);
            // The context lets go of the layers before they are destroyed, so it is not left
            // pointing at a dead object.
            SetManagerInContext(ManagerContext::kNavMeshLayers, nullptr);
            Object::DestroyAndUnregister(layers);
        }
        // The fixture remembers one mesh for TearDown to destroy, so a test should load only once.
        NavMesh& Load(const NavBakeResult& result)
        {
            mesh = ProduceTyped<NavMesh>();
            mesh->SetMeshData(result.tileSet.data(), result.tileSet.size());
            mesh->AwakeAfterLoad(kAwakeDidLoadFromDisk);
            return *mesh;
        }
        NavMeshLayers* layers = nullptr;
        NavMesh* mesh = nullptr;
        nlohmann::json scene, bake;
    };
}

TEST_F(NavBakeTest, TheBakedSetLoadsAndItsSurfaceIsWhereTheMeshesAre)
{
    NavBakeResult result, again;
    std::string error;
    ASSERT_TRUE(BakeNavMesh(bake, scene, result, error)) << error;
    // A second bake into a separate result checks that the output depends on the input alone.
    ASSERT_TRUE(BakeNavMesh(bake, scene, again, error)) << error;
    EXPECT_TRUE(result.tileSet == again.tileSet) << "the same input baked different bytes";

    NavMesh& baked = Load(result);
    ASSERT_NE(nullptr, baked.GetNavMeshData());
    const dtMeshTile* tile = static_cast<const dtNavMesh&>(baked.GetNavMeshData()->GetDetourMesh()).getTile(0);
    EXPECT_EQ(1u, tile->header->userId & 1u) << "the detail mesh's flag";
    EXPECT_GT(tile->header->detailTriCount, 0);

    // The mask is the bit of the expected layer, 1 << layer, and is compared only when a hit is
    // expected.
    struct Case
    {
        Vector3f at;
        float within;
        bool found;
        int mask;
    };
    // The block covers 4 to 6 on x and z, so ground begins about 1.5 from its centre, out of reach
    // of 1.2, and its top is an obstacle too. Floor and island end at x 10 and 13.5, so a search
    // of 0.5 round x 12 meets neither.
    const Case cases[] = {
        { Vector3f(2, 0, 8), 0.2F, true, 1 },
        { Vector3f(16, 0, 5), 0.2F, true, 1 << 3 },
        // Inside the block, and its rim less the agent's radius: nothing near.
        { Vector3f(5, 0, 5), 1.2F, false, 0 },
        // The gap between floor and island.
        { Vector3f(12, 0, 5), 0.5F, false, 0 },
    };
    for (const Case& c : cases)
    {
        NavMeshHit hit;
        EXPECT_EQ(c.found, baked.SamplePosition(c.at, c.within, ~0u, hit)) << c.at.x << " " << c.at.z;
        if (c.found)
        {
            EXPECT_EQ(c.mask, hit.mask) << c.at.x << " " << c.at.z;
            // The tolerance is two default cell heights, since the surface is rebuilt from cells.
            EXPECT_NEAR(0.0F, hit.position.y, 0.1F);
        }
    }
    // The radius is kept from the block's sides.
    NavMeshHit edge;
    // From the same centre, a reach of 3 does get to the ground round the block.
    ASSERT_TRUE(baked.SamplePosition(Vector3f(5, 0, 5), 3.0F, ~0u, edge));
    // Half the block's width plus the radius is 1.5; the slack for cell rounding lowers the bound
    // to 1.35.
    EXPECT_GT(Magnitude(edge.position - Vector3f(5, 0, 5)), 1.0F + 0.5F - 0.15F);
}

TEST_F(NavBakeTest, LinksBecomeConnectionsThatPathsCrossAndAreWrittenBack)
{
    NavBakeResult result;
    std::string error;
    ASSERT_TRUE(BakeNavMesh(bake, scene, result, error)) << error;
    ASSERT_EQ(1u, result.linkPolygons.count(30));
    const uint32_t link = result.linkPolygons.at(30);
    NavMesh& baked = Load(result);
    EXPECT_TRUE(baked.GetNavMeshData()->IsOffMeshConnection(link));
    // The baker gives each link layer 2, whatever layers it joins.
    EXPECT_EQ(1 << 2, baked.GetNavMeshData()->GetPolygonMask(link));

    NavMeshPath path;
    // The start is on the floor and the goal on the island, with the link as the only way over the
    // gap, so a complete path has to contain its polygon.
    const int count = baked.CalculatePath(Vector3f(2, 0, 2), Vector3f(16, 0, 5), NavMeshQueryFilter(), path);
    ASSERT_GT(count, 0);
    EXPECT_EQ(kPathComplete, path.status);
    EXPECT_NE(path.polygons + count, std::find(path.polygons, path.polygons + count, link));

    WriteBackLinkPolygons(scene, result);
    // Position 12 in kScene is the link with identifier 30.
    EXPECT_EQ(link, scene["objects"][12]["fields"]["m_DtPolyRef"].get<uint32_t>());
}

// A skinned figure of boxes is baked in its bind pose where its game object stands: the block as
// one box under a skinned renderer bakes the same bytes as the block's scaled cube.
TEST_F(NavBakeTest, ASkinnedFigureOfBoxesBakesAsTheSameShapeOfMeshes)
{
    NavBakeResult cube, figure;
    std::string error;
    ASSERT_TRUE(BakeNavMesh(bake, scene, cube, error)) << error;
    // Positions 4 to 7 are the block's game object, transform, mesh holder and mesh. With the mesh
    // filter gone from the scene, the baker has to fall back to the skinned renderer.
    scene["objects"][4] = nlohmann::json::parse(
        R"({"id": 10, "class": "GameObject", "fields": {"m_Component": [{"first": 4, "second": 11}, {"first": 137, "second": 12}]}})");
    // Drops the scale and the lift of 0.5, because the box below already has the size 2, 1, 2 and
    // a centre at 0.5. Both versions fill 4 to 6 on x and z and 0 to 1 on y.
    scene["objects"][5]["fields"] = nlohmann::json::parse(R"({"m_LocalPosition": {"x": 5, "y": 0, "z": 5}})");
    scene["objects"][6] =
        nlohmann::json::parse(R"({"id": 12, "class": "SkinnedMeshRenderer", "fields": {"m_Mesh": 13}})");
    scene["objects"][7]["mesh"] = nlohmann::json::parse(R"({"name": "Block", "boxes": [
        {"center": [0, 0.5, 0], "size": [2, 1, 2], "bone": 0}], "bindPoses": [[1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1]]})");
    ASSERT_TRUE(BakeNavMesh(bake, scene, figure, error)) << error;
    EXPECT_TRUE(cube.tileSet == figure.tileSet) << "the figure baked other bytes than its boxes as meshes";

    // A box without its size must fail with the name of the game object that uses the mesh, not of
    // the mesh itself.
    scene["objects"][7]["mesh"]["boxes"][0].erase("size");
    EXPECT_FALSE(BakeNavMesh(bake, scene, figure, error));
    EXPECT_NE(std::string::npos, error.find("game object 10: \"boxes\" must be an array")) << error;
}

TEST_F(NavBakeTest, DescriptionsWithFaultsAreNamed)
{
    struct Case
    {
        const char* walkable;
        const char* message;
    };
    // Object 2 exists but is a Transform, so its class is what gets it refused. A lone obstacle
    // and an empty list share one message, because neither leaves a walkable triangle. Messages
    // are matched as parts of the error.
    const Case cases[] = {
        { R"([{"gameObject": 2, "layer": 0}])", "game object 2: not a game object of the scene" },
        { R"([{"gameObject": 1}])", "a walkable entry needs a \"gameObject\" identifier and a \"layer\" from 0 to 31" },
        { R"([{"gameObject": 1, "layer": 40}])", "a \"layer\" from 0 to 31" },
        { R"([{"gameObject": 10, "layer": 1}])", "nothing to walk on" },
        { R"([])", "nothing to walk on" },
    };
    for (const Case& c : cases)
    {
        bake["walkable"] = nlohmann::json::parse(c.walkable);
        NavBakeResult result;
        std::string error;
        EXPECT_FALSE(BakeNavMesh(bake, scene, result, error)) << c.walkable;
        EXPECT_NE(std::string::npos, error.find(c.message)) << error;
    }
    // The loop leaves "walkable" empty, so a valid entry is put back for the shape check below.
    bake["walkable"] = nlohmann::json::parse(R"([{"gameObject": 1, "layer": 0}])");
    bake["agent"] = { { "radius", -1 } };
    NavBakeResult result;
    std::string error;
    EXPECT_FALSE(BakeNavMesh(bake, scene, result, error));
    EXPECT_EQ("\"radius\" must be a positive number", error);
    // Settings are read before any geometry, so the bad radius would hide the mesh error if it
    // stayed.
    bake.erase("agent");
    scene["objects"][3]["mesh"] = { { "name", "Floor" }, { "primitive", "torus" } };
    EXPECT_FALSE(BakeNavMesh(bake, scene, result, error));
    EXPECT_EQ("game object 1: an unknown built-in shape", error);
}
