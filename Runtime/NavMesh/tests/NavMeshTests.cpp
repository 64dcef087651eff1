/*
 * Loads navigation meshes from byte sets and checks their queries against hand-worked numbers and,
 * for most geometry tests, against Detour run directly on the same bytes. The fixture class puts
 * the layers in their manager slot before a mesh wakes, because queries draw layer costs from
 * there, and destroys the meshes before the layers. Comparison tests first snap both ends with the
 * mesh's own query extents, then hand the snapped points to Detour, so both sides search from the
 * same start. Other tests cover empty, damaged and non-finite input, terrain heights, layer lookup
 * and the stored seed files.
 */
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/NavMesh/HeightMeshQuery.h"
#include "Runtime/NavMesh/NavMesh.h"
#include "Runtime/NavMesh/NavMeshLayers.h"
#include "Runtime/TestSupport/NavMesh/NavMeshFixtures.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/TestSupport/LogCapture.h"
#include "Runtime/TestSupport/ObjectModel/ObjectModelStartup.h"
#include "math/MathConstants.h"
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>

namespace
{
    // Detour alone on the same bytes: the oracle of every query.
    struct DetourOracle
    {
        // Builds a Detour mesh from the first tile of the set, which must outlive this call but
        // not the oracle. The set itself is never modified: the tile is copied out before Detour
        // gets it.
        explicit DetourOracle(const std::vector<uint8_t>& set)
        {
            mesh = dtAllocNavMesh();
            dtNavMeshParams params;
            // The mesh parameters follow three 32-bit words (magic, version, tile count), hence
            // byte 12. Copying with memcpy avoids any alignment demand on the byte vector.
            std::memcpy(&params, set.data() + 12, sizeof params);
            EXPECT_TRUE(dtStatusSucceed(mesh->init(&params)));
            uint32_t size;
            std::memcpy(&size, set.data() + kFixtureTileEntryOffset + 4, 4);
            // DT_TILE_FREE_DATA makes the mesh release the tile with dtFree, so the block must
            // come from dtAlloc. addTile also writes links into it, which the const set could not
            // take.
            unsigned char* tile = static_cast<unsigned char*>(dtAlloc(size, DT_ALLOC_PERM));
            std::memcpy(tile, set.data() + kFixtureTileDataOffset, size);
            EXPECT_TRUE(dtStatusSucceed(mesh->addTile(tile, int(size), DT_TILE_FREE_DATA, 0, nullptr)));
            query = dtAllocNavMeshQuery();
            // The second argument is the size of the search node pool. 2048 is more than the 1498
            // polygons counted in the courtyard test.
            EXPECT_TRUE(dtStatusSucceed(query->init(mesh, 2048)));
        }
        ~DetourOracle()
        {
            // The query holds a pointer to the mesh, so it is released first.
            dtFreeNavMeshQuery(query);
            dtFreeNavMesh(mesh);
        }
        // Snaps a point to the closest polygon within a box of half size extents and returns 0
        // when there is none. Passing &p.x as three floats relies on x, y and z lying next to each
        // other in Vector3f.
        dtPolyRef Nearest(const Vector3f& p, const Vector3f& extents, Vector3f& nearest) const
        {
            dtPolyRef ref = 0;
            query->findNearestPoly(&p.x, &extents.x, &filter, &ref, &nearest.x);
            return ref;
        }
        dtNavMesh* mesh;
        dtNavMeshQuery* query;
        // Detour's default filter charges 1 for every area, so a test that changes a layer's cost
        // must repeat the change here before comparing.
        dtQueryFilter filter;
    };

    class NavMeshTest : public testing::Test
    {
    protected:
        // Runs before any Load, so the layers are already in the context when a mesh wakes or is
        // queried.
        void SetUp() override
        {
            layers = ProduceTyped<NavMeshLayers>();
            SetManagerInContext(ManagerContext::kNavMeshLayers, layers);
        }
        void TearDown() override
        {
            // Meshes go while their layers are still in place. The slot is then cleared before the
            // layers are destroyed, so the context never points at a dead object.
            for (NavMesh* mesh : meshes)
                Object::DestroyAndUnregister(mesh);
            SetManagerInContext(ManagerContext::kNavMeshLayers, nullptr);
            Object::DestroyAndUnregister(layers);
        }
        // Follows the order of a load from disk: data first, then the wake-up call. The mesh is
        // recorded for TearDown, so a test must not destroy it itself. The vector stores pointers,
        // so references returned earlier stay valid when another mesh is loaded.
        NavMesh& Load(const std::vector<uint8_t>& set)
        {
            NavMesh* mesh = ProduceTyped<NavMesh>();
            mesh->SetMeshData(set.data(), set.size());
            mesh->AwakeAfterLoad(kAwakeDidLoadFromDisk);
            meshes.push_back(mesh);
            return *mesh;
        }

        NavMeshLayers* layers = nullptr;
        std::vector<NavMesh*> meshes;
    };

    // Compares axis by axis with an absolute tolerance, so a failure shows which coordinate is
    // off.
    void ExpectNear(const Vector3f& expected, const Vector3f& actual, float tolerance = 1e-4F)
    {
        EXPECT_NEAR(expected.x, actual.x, tolerance);
        EXPECT_NEAR(expected.y, actual.y, tolerance);
        EXPECT_NEAR(expected.z, actual.z, tolerance);
    }

    // Sums the legs between neighbouring corners; fewer than two corners give 0.
    float PathLength(const Vector3f* corners, int count)
    {
        float length = 0.0F;
        for (int i = 1; i < count; ++i)
            length += Magnitude(corners[i] - corners[i - 1]);
        return length;
    }
}

TEST_F(NavMeshTest, EmptyDataLoadsSilentlyAndAnswersFailure)
{
    LogCapture log;
    NavMesh& mesh = Load({});
    // The sevens are markers: if the distance is still 7 after three failed queries, they left it
    // alone. A miss on a loaded mesh behaves differently and sets the distance to infinity.
    NavMeshHit hit { Vector3f(7, 7, 7), Vector3f(), 7.0F, 7, 7 };
    EXPECT_FALSE(mesh.SamplePosition(Vector3f(), 10.0F, ~0u, hit));
    EXPECT_FALSE(mesh.FindClosestEdge(Vector3f(), ~0u, hit));
    EXPECT_FALSE(mesh.Raycast(Vector3f(), Vector3f(1, 0, 0), ~0u, hit));
    EXPECT_EQ(7.0F, hit.distance);
    NavMeshPath path;
    EXPECT_EQ(0, mesh.CalculatePath(Vector3f(), Vector3f(1, 0, 1), NavMeshQueryFilter(), path));
    EXPECT_EQ(kPathInvalid, path.status);
    // No data at all is a normal state and logs nothing, whereas a damaged set must log an error.
    EXPECT_EQ(0u, log.Count());
    EXPECT_EQ(nullptr, mesh.GetNavMeshData());
}

TEST_F(NavMeshTest, SquareSamplesClampAndMissesAsDetourDoes)
{
    const std::vector<uint8_t> set = MakeNavMeshFixture(NavMeshFixture::kSquare);
    NavMesh& mesh = Load(set);
    ASSERT_NE(nullptr, mesh.GetNavMeshData());
    ExpectNear(Vector3f(0.5F, 2.0F, 0.5F), mesh.GetQueryExtents());
    DetourOracle oracle(set);
    struct Case
    {
        Vector3f source;
        float maxDistance;
        bool found;
        Vector3f position;
    };
    // The square spans 0 to 10 in x and z at height 0. From x = 12 the edge is 2 away, so a radius
    // of 3 finds it and 1.5 does not. The corner is about 1.41 from (-1, 0, -1), within 2. A zero
    // radius accepts a point exactly on the surface but not one 0.01 above it. The square of 1e30
    // overflows a float, so that case must come back as a miss.
    const Case cases[] = {
        { Vector3f(12, 0, 5), 3.0F, true, Vector3f(10, 0, 5) },   { Vector3f(12, 0, 5), 1.5F, false, Vector3f() },
        { Vector3f(-1, 0, -1), 2.0F, true, Vector3f(0, 0, 0) },   { Vector3f(5, 0, 5), 0.0F, true, Vector3f(5, 0, 5) },
        { Vector3f(5, 0.01F, 5), 0.0F, false, Vector3f() },       { Vector3f(5, 3, 5), 5.0F, true, Vector3f(5, 0, 5) },
        { Vector3f(1e4F, 0, 5), 2e4F, true, Vector3f(10, 0, 5) }, { Vector3f(1e30F, 0, 5), 2e30F, false, Vector3f() },
    };
    for (const Case& c : cases)
    {
        NavMeshHit hit;
        EXPECT_EQ(c.found, mesh.SamplePosition(c.source, c.maxDistance, ~0u, hit))
            << c.source.x << " " << c.maxDistance;
        if (!c.found)
        {
            // A miss still writes the result: infinite distance and a cleared hit flag.
            EXPECT_EQ(kInfinity, hit.distance);
            EXPECT_EQ(0, hit.hit);
            continue;
        }
        ExpectNear(c.position, hit.position);
        // The tolerance grows with the distance: at 9990 units it allows about 10, at 1 or less it
        // stays 0.001.
        EXPECT_NEAR(Magnitude(c.position - c.source), hit.distance, 1e-3F * std::max(1.0F, hit.distance));
        // The mask is one bit for the layer found, so layer 0 gives 1 << 0.
        EXPECT_EQ(1, hit.mask);
        EXPECT_EQ(1, hit.hit);
        // A box of half size e encloses the sphere of radius e, so Detour must find a polygon
        // wherever the sampling did. The zero radius would give a box without volume and is left
        // to the fixed expectations.
        if (c.maxDistance < 1e6F && c.maxDistance > 0.0F)
        {
            Vector3f nearest;
            const float e = c.maxDistance;
            ASSERT_NE(0u, oracle.Nearest(c.source, Vector3f(e, e, e), nearest));
            ExpectNear(nearest, hit.position);
        }
    }
}

TEST_F(NavMeshTest, NonFiniteInputsNeverReachDetour)
{
    NavMesh& mesh = Load(MakeNavMeshFixture(NavMeshFixture::kSquare));
    const float nan = std::nanf("");
    NavMeshHit hit;
    EXPECT_FALSE(mesh.SamplePosition(Vector3f(nan, 0, 5), 3.0F, ~0u, hit));
    EXPECT_FALSE(mesh.SamplePosition(Vector3f(5, 0, 5), nan, ~0u, hit));
    EXPECT_FALSE(mesh.SamplePosition(Vector3f(5, 0, 5), kInfinity, ~0u, hit));
    // A negative radius is finite, yet it is refused in the same way as the non-finite ones.
    EXPECT_FALSE(mesh.SamplePosition(Vector3f(5, 0, 5), -1.0F, ~0u, hit));
    EXPECT_FALSE(mesh.Raycast(Vector3f(5, 0, 5), Vector3f(kInfinity, 0, 5), ~0u, hit));
    EXPECT_FALSE(mesh.FindClosestEdge(Vector3f(5, nan, 5), ~0u, hit));
    NavMeshPath path;
    EXPECT_EQ(0, mesh.CalculatePath(Vector3f(5, 0, 5), Vector3f(nan, 0, 1), NavMeshQueryFilter(), path));
    // Costs are treated differently from positions: with NaN in both the filter and the layer, the
    // query must still return a path instead of failing.
    NavMeshQueryFilter costly;
    costly.costs[0] = nan;
    layers->SetLayerCost(0, nan);
    EXPECT_GT(mesh.CalculatePath(Vector3f(1, 0, 1), Vector3f(9, 0, 9), costly, path), 0);
}

TEST_F(NavMeshTest, EdgesAndRaysOfTheSquare)
{
    const std::vector<uint8_t> set = MakeNavMeshFixture(NavMeshFixture::kSquare);
    NavMesh& mesh = Load(set);
    DetourOracle oracle(set);

    NavMeshHit hit;
    // The left edge is 3 away while the others are 5, 5 and 7. The normal points from the edge
    // back into the mesh, here along +x.
    ASSERT_TRUE(mesh.FindClosestEdge(Vector3f(3, 0, 5), ~0u, hit));
    ExpectNear(Vector3f(0, 0, 5), hit.position);
    ExpectNear(Vector3f(1, 0, 0), hit.normal);
    EXPECT_NEAR(3.0F, hit.distance, 1e-4F);
    Vector3f start;
    // Detour's wall query starts from a polygon and a point on it, so the source is snapped first.
    const dtPolyRef ref = oracle.Nearest(Vector3f(3, 0, 5), mesh.GetQueryExtents(), start);
    float wallDistance;
    Vector3f wall, normal;
    oracle.query->findDistanceToWall(ref, &start.x, 100.0F, &oracle.filter, &wallDistance, &wall.x, &normal.x);
    ExpectNear(wall, hit.position);

    // True means the ray was stopped. It leaves the square at x = 10, which is 5 of the 10 units
    // asked for, and the normal faces back towards the origin of the ray.
    ASSERT_TRUE(mesh.Raycast(Vector3f(5, 0, 5), Vector3f(15, 0, 5), ~0u, hit));
    ExpectNear(Vector3f(10, 0, 5), hit.position);
    EXPECT_NEAR(5.0F, hit.distance, 1e-4F);
    EXPECT_EQ(1, hit.mask);
    ExpectNear(Vector3f(-1, 0, 0), hit.normal);

    // False means the whole segment is free. The result is filled in all the same, with the target
    // as position and the full length: 3 across and 4 along make 5.
    EXPECT_FALSE(mesh.Raycast(Vector3f(5, 0, 5), Vector3f(8, 0, 9), ~0u, hit));
    ExpectNear(Vector3f(8, 0, 9), hit.position);
    EXPECT_NEAR(5.0F, hit.distance, 1e-4F);
    EXPECT_EQ(0, hit.hit);
}

TEST_F(NavMeshTest, DoorPathHasTheDoorsCornersAndLength)
{
    const std::vector<uint8_t> set = MakeNavMeshFixture(NavMeshFixture::kTwoRooms);
    NavMesh& mesh = Load(set);
    DetourOracle oracle(set);
    const Vector3f from(1, 0, 3.5F), to(8, 0, 3.5F);
    NavMeshPath path;
    ASSERT_EQ(3, mesh.CalculatePath(from, to, NavMeshQueryFilter(), path));
    EXPECT_EQ(kPathComplete, path.status);
    // The path remembers the mesh's change counter, so a later difference between the two shows
    // that the path is out of date.
    EXPECT_EQ(mesh.GetNavMeshData()->GetChangeCounter(), path.timeStamp);

    Vector3f corners[8];
    const int count = mesh.CalculateCorners(path, corners, 8);
    // Start and goal count as corners, so two bends at the door make four.
    ASSERT_EQ(4, count);
    ExpectNear(Vector3f(4, 0, 2.5F), corners[1]);
    ExpectNear(Vector3f(5, 0, 2.5F), corners[2]);
    // The outer legs run 3 across and 1 along, which is the square root of 10 each, and the door
    // itself adds 1: about 7.32 in total.
    EXPECT_NEAR(2.0F * std::sqrt(10.0F) + 1.0F, PathLength(corners, count), 1e-4F);

    Vector3f a, b;
    const dtPolyRef startRef = oracle.Nearest(from, mesh.GetQueryExtents(), a);
    const dtPolyRef endRef = oracle.Nearest(to, mesh.GetQueryExtents(), b);
    dtPolyRef polygons[16];
    int polygonCount = 0;
    oracle.query->findPath(startRef, endRef, &a.x, &b.x, &oracle.filter, polygons, &polygonCount, 16);
    // The polygon lists are matched before the corners, since Detour's corners are drawn through
    // its own list.
    ASSERT_EQ(path.polygonCount, polygonCount);
    for (int i = 0; i < polygonCount; ++i)
        EXPECT_EQ(polygons[i], path.polygons[i]);
    Vector3f straight[8];
    int straightCount = 0;
    oracle.query->findStraightPath(&a.x, &b.x, polygons, polygonCount, &straight[0].x, nullptr, nullptr, &straightCount,
                                   8);
    ASSERT_EQ(straightCount, count);
    for (int i = 0; i < count; ++i)
        ExpectNear(straight[i], corners[i]);

    // Four corners do not fit into two places, and the answer is 0 instead of a shortened list.
    EXPECT_EQ(0, mesh.CalculateCorners(path, corners, 2));
}

TEST_F(NavMeshTest, CostsAndMasksSteerThePathAsDetourDoes)
{
    const std::vector<uint8_t> set = MakeNavMeshFixture(NavMeshFixture::kStrips);
    NavMesh& mesh = Load(set);
    DetourOracle oracle(set);
    const Vector3f from(5, 0, 1), to(5, 0, 9);
    // Turns a polygon reference into its layer, so the tests can tell which strip the path
    // crossed.
    auto layerOf = [&](uint32_t ref) { return mesh.GetNavMeshData()->GetPolygonLayer(ref); };

    NavMeshPath path;
    ASSERT_EQ(3, mesh.CalculatePath(from, to, NavMeshQueryFilter(), path));
    EXPECT_EQ(3, layerOf(path.polygons[1]));

    // The cost is changed on the layers after the mesh was loaded, and a default filter must pick
    // it up on the next query. At cost 10 the strip of layer 3 loses to the one of layer 5.
    layers->SetLayerCost(3, 10.0F);
    ASSERT_EQ(3, mesh.CalculatePath(from, to, NavMeshQueryFilter(), path));
    EXPECT_EQ(kPathComplete, path.status);
    EXPECT_EQ(5, layerOf(path.polygons[1]));
    Vector3f a, b;
    const dtPolyRef startRef = oracle.Nearest(from, mesh.GetQueryExtents(), a);
    const dtPolyRef endRef = oracle.Nearest(to, mesh.GetQueryExtents(), b);
    // The oracle knows nothing of the layers object, so its filter needs the same cost.
    oracle.filter.setAreaCost(3, 10.0F);
    dtPolyRef polygons[16];
    int polygonCount = 0;
    oracle.query->findPath(startRef, endRef, &a.x, &b.x, &oracle.filter, polygons, &polygonCount, 16);
    ASSERT_EQ(3, polygonCount);
    EXPECT_EQ(polygons[1], path.polygons[1]);

    NavMeshQueryFilter noMiddle;
    // Clears bits 3 and 5, closing both crossings. The goal cannot be reached, and the path ends
    // as a partial one in its start polygon.
    noMiddle.includeMask = ~((1u << 3) | (1u << 5));
    ASSERT_EQ(1, mesh.CalculatePath(from, to, noMiddle, path));
    EXPECT_EQ(kPathPartial, path.status);
    EXPECT_EQ(startRef, path.polygons[0]);

    NavMeshQueryFilter noGround;
    noGround.includeMask = ~1u;
    // 77 is a marker: a query that returns 0 must leave the polygon count as it was, so callers
    // have to go by the return value and not by this field.
    path.polygonCount = 77;
    EXPECT_EQ(0, mesh.CalculatePath(Vector3f(5, 0, 0.5F), Vector3f(5, 0, 9.5F), noGround, path));
    EXPECT_EQ(77, path.polygonCount);

    NavMeshHit hit;
    ASSERT_TRUE(mesh.SamplePosition(Vector3f(5, 0, 5), 0.1F, ~0u, hit));
    EXPECT_EQ(1 << 3, hit.mask);
    // The point lies on layer 3. With just bit 5 allowed, that polygon is skipped and nothing else
    // is within 0.1.
    EXPECT_FALSE(mesh.SamplePosition(Vector3f(5, 0, 5), 0.1F, 1u << 5, hit));
}

TEST_F(NavMeshTest, DeactivatedLinkBreaksThePathAndAgesOldPaths)
{
    NavMesh& mesh = Load(MakeNavMeshFixture(NavMeshFixture::kGap));
    NavMeshData& data = *mesh.GetNavMeshData();
    const Vector3f from(1, 0, 2), to(9, 0, 2);
    NavMeshPath before;
    ASSERT_EQ(3, mesh.CalculatePath(from, to, NavMeshQueryFilter(), before));
    EXPECT_EQ(kPathComplete, before.status);
    // The middle one of the three polygons is the link across the gap; its reference serves for
    // the flag and cost calls below.
    const uint32_t link = before.polygons[1];
    ASSERT_TRUE(data.IsOffMeshConnection(link));
    EXPECT_EQ(NavMeshData::kOffMeshActivated, data.GetOffMeshFlags(link));
    EXPECT_EQ(1 << 2, data.GetPolygonMask(link));
    EXPECT_EQ(2, data.GetOffMeshLinkType(link));
    Vector3f corners[8];
    // Start, both ends of the link, and goal.
    EXPECT_EQ(4, mesh.CalculateCorners(before, corners, 8));

    // Switching the link off moves the change counter, which marks the earlier path as stale, and
    // the search now stops in the first polygon.
    data.SetOffMeshActivated(link, false);
    EXPECT_NE(before.timeStamp, data.GetChangeCounter());
    NavMeshPath after;
    ASSERT_EQ(1, mesh.CalculatePath(from, to, NavMeshQueryFilter(), after));
    EXPECT_EQ(kPathPartial, after.status);

    data.SetOffMeshActivated(link, true);
    ASSERT_EQ(3, mesh.CalculatePath(from, to, NavMeshQueryFilter(), after));
    // Switching the link on again does not bring the old counter back, so the first path stays
    // stale even though its route is open once more.
    EXPECT_NE(before.timeStamp, after.timeStamp);

    // An override moves the link's cost, and its mask still names its layer.
    const int stamp = data.GetChangeCounter();
    data.SetOffMeshCostOverride(link, 1000.0F);
    EXPECT_NE(stamp, data.GetChangeCounter());
    EXPECT_EQ(NavMeshData::kOffMeshActivated | NavMeshData::kOffMeshHasCostOverride, data.GetOffMeshFlags(link));
    EXPECT_EQ(1 << 2, data.GetPolygonMask(link));
    // The link is the one way across, so a high cost does not close it.
    ASSERT_EQ(3, mesh.CalculatePath(from, to, NavMeshQueryFilter(), after));
    // A negative cost removes the override, and the flag goes with it.
    data.SetOffMeshCostOverride(link, -1.0F);
    EXPECT_EQ(NavMeshData::kOffMeshActivated, data.GetOffMeshFlags(link));
}

TEST_F(NavMeshTest, DamagedSetsAreRefusedBeforeDetourSeesThem)
{
    const std::vector<uint8_t> good = MakeNavMeshFixture(NavMeshFixture::kGap);
    dtMeshHeader header;
    std::memcpy(&header, good.data() + kFixtureTileDataOffset, sizeof header);
    const size_t tile = kFixtureTileDataOffset;
    // A tile stores its sections one after another, each padded to 4 bytes: header, vertices of 12
    // bytes, polygons, links, detail meshes, detail vertices, detail triangles, bounding tree. The
    // offsets below must keep this order, or a damage would land in another section.
    const size_t polys =
        tile + ((sizeof(dtMeshHeader) + 3) & ~size_t(3)) + ((12 * size_t(header.vertCount) + 3) & ~size_t(3));
    auto put32 = [](std::vector<uint8_t>& s, size_t at, uint32_t v) { std::memcpy(&s[at], &v, 4); };
    auto put16 = [](std::vector<uint8_t>& s, size_t at, uint16_t v) { std::memcpy(&s[at], &v, 2); };
    auto floatBits = [](float f) {
        uint32_t v;
        std::memcpy(&v, &f, 4);
        return v;
    };
    auto align4 = [](size_t v) { return (v + 3) & ~size_t(3); };
    // Steps over polygons and links. The counts come from the undamaged header, so the offsets
    // hold for each copy of the set.
    const size_t detailMeshes = polys + align4(sizeof(dtPoly) * size_t(header.polyCount)) +
                                align4(sizeof(dtLink) * size_t(header.maxLinkCount));
    const size_t detailTris = detailMeshes + align4(sizeof(dtPolyDetail) * size_t(header.detailMeshCount)) +
                              align4(12 * size_t(header.detailVertCount));
    const size_t bvTree = detailTris + align4(4 * size_t(header.detailTriCount));
    // Turns the address of a member of the local header into its offset in the set. It works
    // solely for members of that one variable.
    auto headerField = [&](const void* field) {
        return tile + size_t(static_cast<const uint8_t*>(field) - reinterpret_cast<const uint8_t*>(&header));
    };
    struct Damage
    {
        const char* name;
        std::function<void(std::vector<uint8_t>&)> apply;
    };
    // Each entry breaks one property of a set that is otherwise good. Bytes 0, 4 and 8 are magic,
    // version and tile count; 24 and 28 are the tile's width and height; 32 and 36 are the limits
    // for tiles and polygons. In a polygon's area byte the low six bits hold the layer, so 40 fits
    // there but exceeds 31, while 0x40 changes the polygon's type.
    const Damage damages[] = {
        { "magic", [&](auto& s) { s[0] = 'X'; } },
        { "version", [&](auto& s) { put32(s, 4, 2); } },
        { "tile count past the data", [&](auto& s) { put32(s, 8, 2); } },
        { "tile size past the data", [&](auto& s) { put32(s, kFixtureTileEntryOffset + 4, uint32_t(s.size())); } },
        { "trailing bytes", [&](auto& s) { s.push_back(0); } },
        { "truncated", [&](auto& s) { s.resize(s.size() - 4); } },
        { "no tiles room", [&](auto& s) { put32(s, 32, 0); } },
        { "tile width zero", [&](auto& s) { put32(s, 24, 0); } },
        { "reference bits past 32",
          [&](auto& s) {
              // 16 bits for tiles and 16 for polygons fill a 32-bit reference and leave none for
              // the salt that Detour needs.
              put32(s, 32, 1u << 16);
              put32(s, 36, 1u << 16);
          } },
        { "reference with polygon bits", [&](auto& s) { put32(s, kFixtureTileEntryOffset, 0x10001); } },
        { "reference past the tiles",
          [&](auto& s) {
              // Three tiles need two index bits, which can also express 3, although the valid
              // indexes are 0 to 2. The reference carries salt 1 above that index.
              put32(s, 32, 3);
              put32(s, kFixtureTileEntryOffset, (1u << 8) | (3u << 6));
          } },
        { "tile magic", [&](auto& s) { s[tile] ^= 1; } },
        { "polygon count larger",
          [&](auto& s) { put32(s, headerField(&header.polyCount), uint32_t(header.polyCount + 1)); } },
        { "vertex count smaller",
          [&](auto& s) { put32(s, headerField(&header.vertCount), uint32_t(header.vertCount - 1)); } },
        { "negative link count", [&](auto& s) { put32(s, headerField(&header.maxLinkCount), uint32_t(-1)); } },
        { "vertex index", [&](auto& s) { s[polys + offsetof(dtPoly, verts)] = 0xFF; } },
        { "neighbour index",
          [&](auto& s) {
              // Neighbours are 16-bit and counted from one, low byte first, so this names polygon
              // 8.
              s[polys + offsetof(dtPoly, neis)] = 9;
              s[polys + offsetof(dtPoly, neis) + 1] = 0;
          } },
        { "polygon corners", [&](auto& s) { s[polys + offsetof(dtPoly, vertCount)] = 7; } },
        { "layer past 31", [&](auto& s) { s[polys + offsetof(dtPoly, areaAndtype)] = 40; } },
        { "link in ground polygons", [&](auto& s) { s[polys + offsetof(dtPoly, areaAndtype)] |= 0x40; } },
        { "link base", [&](auto& s) { put32(s, headerField(&header.offMeshBase), 0); } },
        { "concave polygon",
          [&](auto& s) {
              // Moves x and z of vertex 1 to (3, 1) and leaves its height, so the outline bends
              // inwards.
              put32(s, tile + sizeof(dtMeshHeader) + 12 * 1, floatBits(3.0F));
              put32(s, tile + sizeof(dtMeshHeader) + 12 * 1 + 8, floatBits(1.0F));
          } },
        { "neighbour not pointing back", [&](auto& s) { put16(s, polys + offsetof(dtPoly, neis), 2); } },
        { "link with a neighbour", [&](auto& s) { put16(s, polys + 2 * sizeof(dtPoly) + offsetof(dtPoly, neis), 1); } },
        { "detail without a boundary edge",
          [&](auto& s) {
              // The fourth byte of a detail triangle holds its edge flags; zero in all of them
              // leaves no edge marked as boundary.
              for (int t = 0; t < header.detailTriCount; ++t)
                  s[detailTris + 4 * size_t(t) + 3] = 0;
          } },
        { "tree leaf on a link",
          [&](auto& s) { put32(s, bvTree + offsetof(dtBVNode, i), uint32_t(header.offMeshBase)); } },
        { "tile bounds inverted", [&](auto& s) { put32(s, headerField(&header.bmin[0]), floatBits(50.0F)); } },
        { "coordinates Detour cannot square",
          [&](auto& s) { put32(s, tile + sizeof(dtMeshHeader), floatBits(1e30F)); } },
        { "tiles cover too many cells",
          [&](auto& s) {
              // With cells of 0.001, a floor that holds points at x = 1 and x = 9 spans at least
              // 8000 cells in that direction.
              put32(s, 24, floatBits(1e-3F));
              put32(s, 28, floatBits(1e-3F));
          } },
    };
    for (const Damage& damage : damages)
    {
        // A fresh copy each round keeps the damages from adding up, and a fresh log capture ties
        // the message to this set.
        std::vector<uint8_t> set = good;
        damage.apply(set);
        LogCapture log;
        NavMesh& mesh = Load(set);
        EXPECT_TRUE(log.Contains("Creating NavMesh failed")) << damage.name;
        EXPECT_EQ(nullptr, mesh.GetNavMeshData()) << damage.name;
        NavMeshHit hit;
        // A refused set still leaves a mesh object that can be queried and answers with failure.
        EXPECT_FALSE(mesh.SamplePosition(Vector3f(1, 0, 1), 1.0F, ~0u, hit)) << damage.name;
    }
    // The undamaged set passes, so the refusals above come from the damages and not from the
    // fixture.
    EXPECT_TRUE(NavMeshData::IsValidTileSet(good.data(), good.size()));
}

TEST_F(NavMeshTest, TileCountZeroMakesAnEmptyMesh)
{
    std::vector<uint8_t> set = MakeNavMeshFixture(NavMeshFixture::kSquare);
    // Cuts the set right where the tile entries would start. Leftover bytes would count as
    // trailing data and be refused.
    set.resize(kFixtureTileEntryOffset);
    const uint32_t zero = 0;
    std::memcpy(&set[8], &zero, 4);
    LogCapture log;
    NavMesh& mesh = Load(set);
    // Unlike a mesh without any data, this one has mesh data, just no polygons. Its query extents
    // are then (1, 1, 1).
    ASSERT_NE(nullptr, mesh.GetNavMeshData());
    EXPECT_EQ(0u, log.Count());
    ExpectNear(Vector3f(1, 1, 1), mesh.GetQueryExtents());
    NavMeshHit hit;
    EXPECT_FALSE(mesh.SamplePosition(Vector3f(), 5.0F, ~0u, hit));
}

TEST_F(NavMeshTest, HeightsComeFromDetailOrTerrainWhicheverIsCloser)
{
    NavMesh& mesh = Load(MakeNavMeshFixture(NavMeshFixture::kGap));
    TerrainData* terrain = ProduceTyped<TerrainData>();
    terrain->Reset();
    Heightmap& map = terrain->GetHeightmap();
    // 33 samples over 4 units lie 0.125 apart, and with a vertical size of 1 the stored 0.3 is
    // also the height in the world.
    map.SetResolution(33);
    map.SetSize(Vector3f(4.0F, 1.0F, 4.0F));
    std::vector<float> heights(33 * 33, 0.3F);
    map.SetHeights(0, 0, 33, 33, heights.data(), false);
    std::vector<HeightmapData> maps { { Vector3f(0, 0, 0), PPtr<Object>(terrain) } };

    HeightMeshQuery query;
    // The last argument lifts the queried point before surfaces are compared. A point at 0 ends up
    // above the terrain at 0.3, while one at -0.2 reaches only about 0.2 and stays below it.
    query.Init(mesh.GetQuery(), &maps, 0.4F);
    NavMeshPath path;
    ASSERT_EQ(3, mesh.CalculatePath(Vector3f(1, 0, 2), Vector3f(9, 0, 2), NavMeshQueryFilter(), path));
    struct Case
    {
        uint32_t polygon;
        Vector3f position;
        bool found;
        float height;
    };
    const Case cases[] = {
        // Terrain at 0.3 is closer to the lifted 0.42 than the floor at 0.
        { path.polygons[0], Vector3f(2, 0, 2), true, 0.3F },
        // Above the lifted point: the terrain does not count.
        { path.polygons[0], Vector3f(2, -0.2F, 2), true, 0.0F },
        // Outside the terrain's rectangle: the floor alone.
        { path.polygons[2], Vector3f(8, 0, 2), true, 0.0F },
        // Along the link, between its ends' heights (both 0 here).
        { path.polygons[1], Vector3f(5, 0, 2), true, 0.0F },
        { 0, Vector3f(20, 0, 20), false, 7.0F },
    };
    for (const Case& c : cases)
    {
        // The 7 shows whether a failed query touches its output; the last case expects to find it
        // unchanged.
        float height = 7.0F;
        EXPECT_EQ(c.found, query.GetHeight(c.polygon, &c.position.x, &height)) << c.position.x << " " << c.position.y;
        EXPECT_NEAR(c.height, height, 1e-3F) << c.position.x << " " << c.position.y;
    }

    // A heightmap of one sample, or of no extent, covers nothing.
    map.SetSize(Vector3f(0.0F, 1.0F, 4.0F));
    // The size changed after Init, and the query must notice without being set up again: on the
    // polygon the height falls from the terrain's 0.3 to the floor's 0.
    float height = 7.0F;
    const Vector3f outside(20, 0, 20);
    EXPECT_FALSE(query.GetHeight(0, &outside.x, &height));
    const Vector3f onTerrain(2, 0, 2);
    EXPECT_TRUE(query.GetHeight(path.polygons[0], &onTerrain.x, &height));
    EXPECT_NEAR(0.0F, height, 1e-4F);
    // The terrain is not in the list TearDown works through, so it is destroyed here, after the
    // last query that uses it.
    Object::DestroyAndUnregister(terrain);
}

TEST_F(NavMeshTest, LayersAnswerByNameAndIndex)
{
    EXPECT_EQ(2, layers->GetNavMeshLayerFromName("Jump"));
    EXPECT_EQ(-1, layers->GetNavMeshLayerFromName("Lava"));
    EXPECT_EQ(3, layers->GetNavMeshLayerFromName(""));
    EXPECT_EQ(2.0F, layers->GetLayerCost(2));
    LogCapture log;
    // Valid indexes end at 31. Reading past them gives 0, writing past them has no layer to
    // change, and each of the two calls logs once.
    EXPECT_EQ(0.0F, layers->GetLayerCost(32));
    layers->SetLayerCost(40, 5.0F);
    EXPECT_EQ(2u, log.Count());
    EXPECT_TRUE(log.Contains("Index out of bounds"));
}

// The fuzz target's seeds are these files; they must stay what the tests load.
TEST(NavMeshFixtureFiles, AreTheFixturesTheTestsBuild)
{
    const std::pair<NavMeshFixture, const char*> files[] = {
        { NavMeshFixture::kSquare, "square.tesm" },
        { NavMeshFixture::kTwoRooms, "two-rooms.tesm" },
        { NavMeshFixture::kStrips, "strips.tesm" },
        { NavMeshFixture::kGap, "gap.tesm" },
    };
    for (const auto& [fixture, name] : files)
    {
        // Binary mode keeps the bytes as they are on platforms that translate line ends.
        std::ifstream in(std::string(ZIRUZ_NAVMESH_FIXTURES) + "/" + name, std::ios::binary);
        // A file that cannot be opened yields an empty vector, so it fails the comparison below
        // like a file with other contents.
        const std::vector<uint8_t> stored((std::istreambuf_iterator<char>(in)), {});
        EXPECT_TRUE(stored == MakeNavMeshFixture(fixture)) << name << " differs from its fixture; write it again";
    }
}

TEST_F(NavMeshTest, CourtyardPathsWindThroughTheWallAsDetoursDo)
{
    const std::vector<uint8_t> set = MakeNavMeshFixture(NavMeshFixture::kCourtyard);
    NavMesh& mesh = Load(set);
    ASSERT_NE(nullptr, mesh.GetNavMeshData());
    DetourOracle oracle(set);
    // The cast picks the public const overload of getTile; the non-const one is private in Detour.
    // The fixed count notices a change in the fixture itself.
    EXPECT_EQ(1498, static_cast<const dtNavMesh*>(oracle.mesh)->getTile(0)->header->polyCount);

    const Vector3f from(20.5F, 0, 10.5F), to(20.5F, 0, 30.5F);
    NavMeshPath path;
    const int count = mesh.CalculatePath(from, to, NavMeshQueryFilter(), path);
    // The ends are 20 units apart in a straight line, so a long polygon list is expected for the
    // way round through the opening.
    ASSERT_GT(count, 20);
    EXPECT_EQ(kPathComplete, path.status);
    Vector3f start, end;
    const dtPolyRef startRef = oracle.Nearest(from, mesh.GetQueryExtents(), start);
    const dtPolyRef endRef = oracle.Nearest(to, mesh.GetQueryExtents(), end);
    // Has the same capacity as the path under test, so a limit on length would apply to both sides
    // alike.
    dtPolyRef polygons[kNavMeshMaxPathPolygons];
    int detourCount = 0;
    oracle.query->findPath(startRef, endRef, &start.x, &end.x, &oracle.filter, polygons, &detourCount,
                           kNavMeshMaxPathPolygons);
    // Must stop the test on a difference, because the comparison below reads count entries from
    // both arrays.
    ASSERT_EQ(detourCount, count);
    EXPECT_TRUE(std::equal(polygons, polygons + count, path.polygons));

    // Through the nearer opening, x [30, 31]: its corner is on the way.
    Vector3f corners[kNavMeshMaxPathPolygons + 2];
    // Allows one corner for each polygon plus the two ends, which fits the array since count is at
    // most kNavMeshMaxPathPolygons.
    const int cornerCount = mesh.CalculateCorners(path, corners, count + 2);
    ASSERT_GE(cornerCount, 3);
    // The wall lies at z 20 to 21, and 0.01 of slack absorbs rounding. A corner in this range
    // shows that the path went about 10 units aside from x = 20.5 to pass.
    EXPECT_TRUE(std::any_of(corners, corners + cornerCount, [](const Vector3f& c) {
        return c.x >= 29.99F && c.x <= 31.01F && c.z >= 19.99F && c.z <= 21.01F;
    }));
}
