/*
 * Checks a terrain collider end to end: a seeded random heightmap goes into terrain data, a
 * collider is built on it, and rays, tree capsules or a walking character then meet the resulting
 * physics shapes. The fixture owns the time manager, the physics manager, the terrain data and a
 * list of game objects, which the tests share through its members. Ground makes the terrain object
 * under test, and HitHeight asks the physics scene, not the collider, what lies at a world
 * position. A test that destroys something itself must also take it out of the fixture, since
 * TearDown destroys what is still recorded there.
 */
#include "Platform/PhysicsKit/Actor.h"
#include "Platform/PhysicsKit/Scene.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Dynamics/CapsuleCollider.h"
#include "Runtime/Dynamics/CharacterController.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Graphics/TerrainCollider.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/TestSupport/LogCapture.h"
#include "Runtime/TestSupport/ObjectModel/ObjectModelStartup.h"
#include "math/MathConstants.h"
#include "math/Quaternion.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace
{
    // No component is zero, so a shape that ignored the transform's position on one axis would be
    // off by a measurable amount.
    const Vector3f kOrigin(5.0F, 1.0F, -3.0F);

    // A 65 × 65 terrain of 80 × 12 × 40 world units, random heights, with a collider at kOrigin on a
    // rotated and scaled transform.
    class TerrainColliderTest : public testing::Test
    {
    protected:
        // Both managers are in the context, and the physics manager is awake, before a test adds a
        // component. The resolution is set before the heights, since the 65 × 65 block has to fit
        // the map. The fixed seed gives the same ground on each run, so a failing point can be
        // repeated.
        void SetUp() override
        {
            time = ProduceTyped<TimeManager>();
            SetManagerInContext(ManagerContext::kTimeManager, time);
            physics = ProduceTyped<PhysicsManager>();
            SetManagerInContext(ManagerContext::kPhysicsManager, physics);
            physics->AwakeAfterLoad(kAwakeDefault);
            data = ProduceTyped<TerrainData>();
            data->Reset();
            Heightmap& map = data->GetHeightmap();
            map.SetResolution(65);
            map.SetSize(Vector3f(80.0F, 12.0F, 40.0F));
            std::mt19937 random(9);
            std::uniform_real_distribution<float> unit(0.0F, 1.0F);
            std::vector<float> heights(65 * 65);
            for (float& h : heights)
                h = unit(random);
            map.SetHeights(0, 0, 65, 65, heights.data(), false);
        }
        // Undoes SetUp backwards: the game objects go while the terrain data and the physics
        // manager still exist, and each manager leaves the context before it is destroyed, so the
        // context holds no pointer to a dead object. Play mode is switched off first because a
        // test may have left it on.
        void TearDown() override
        {
            SetWorldPlaying(false);
            for (GameObject* gameObject : made)
                DestroyGameObject(gameObject);
            // A test that destroys the data itself sets the pointer to null, which keeps the data
            // from being destroyed twice.
            if (data != nullptr)
                Object::DestroyAndUnregister(data);
            SetManagerInContext(ManagerContext::kPhysicsManager, nullptr);
            Object::DestroyAndUnregister(physics);
            SetManagerInContext(ManagerContext::kTimeManager, nullptr);
            Object::DestroyAndUnregister(time);
        }

        // The object is recorded for TearDown and comes back with a transform. Activation is left
        // to the caller, who first adds the other components; objects that serve just as prefabs
        // are not activated.
        GameObject& Make(const char* name, const Vector3f& position)
        {
            GameObject* gameObject = NewGameObject(name);
            made.push_back(gameObject);
            AddNewComponent<Transform>(*gameObject)->SetPosition(position);
            return *gameObject;
        }

        // The rotation and scale are there to be ignored: the tests compute expected positions
        // from the transform's position and the terrain size alone, so a height field that took
        // over the 0.7 rad turn or the (2, 3, 0.5) scale would fail them. The terrain data is
        // assigned before activation.
        TerrainCollider& Ground()
        {
            GameObject& gameObject = Make("terrain", kOrigin);
            Transform& transform = *gameObject.QueryComponent<Transform>();
            transform.SetRotation(AxisAngleToQuaternion(Vector3f(0, 1, 0), 0.7F));
            transform.SetLocalScale(Vector3f(2.0F, 3.0F, 0.5F));
            TerrainCollider& collider = *AddNewComponent<TerrainCollider>(gameObject);
            collider.SetTerrainData(data);
            gameObject.Activate();
            return collider;
        }

        // Casts a ray 40 units straight down from y = 21, so it covers y = 21 to −19. With the map
        // 12 high and its base at 1 the ground tops out at 13, or at 18 once raised by 5, still
        // under the start. A miss gives NaN, which makes a later tolerance check fail rather than
        // pass by chance.
        float HitHeight(float x, float z, physicskit::Shape** shape = nullptr)
        {
            physicskit::RaycastHit hit;
            // Just above the highest ground, so the hit's distance carries few rounding errors.
            physicskit::Ray ray { Vector3f(x, kOrigin.y + 20.0F, z), Vector3f(0, -1, 0) };
            physicskit::Shape* found =
                PhysicsManager::GetDynamicsScene()->raycastClosestShape(ray, 0xFFFFFFFFU, hit, 40.0F);
            if (shape != nullptr)
                *shape = found;
            return found != nullptr ? hit.worldImpact.y : NAN;
        }

        TimeManager* time = nullptr;
        PhysicsManager* physics = nullptr;
        TerrainData* data = nullptr;
        // Objects that TearDown destroys; a test that destroys one early has to erase it here.
        std::vector<GameObject*> made;
    };

    // Bullet takes a hit up to 1e-4 of a triangle's size past its edges, so a point that close to a
    // cell's diagonal may meet the other triangle of the cell; elsewhere only the cell's own triangle
    // (split from (x, y) to (x + 1, y + 1)) is right, and a flipped diagonal misses almost everywhere.
    TEST_F(TerrainColliderTest, DownwardRaysHitTheInterpolatedHeight)
    {
        TerrainCollider& collider = Ground();
        ASSERT_NE(nullptr, collider.GetShape());
        EXPECT_EQ(physicskit::kHeightFieldShape, collider.GetShape()->getType());
        const Heightmap& map = data->GetHeightmap();
        std::mt19937 random(13);
        // The margin keeps the rays off the terrain's rim and the cell indices in range: u =
        // 0.9995 gives 63.968, so ix is at most 63 and ix + 1 at most 64, the last of the 65
        // samples.
        std::uniform_real_distribution<float> unit(0.0005F, 0.9995F);
        int misses = 0;
        for (int i = 0; i < 10000; ++i)
        {
            const float u = unit(random), v = unit(random);
            physicskit::Shape* shape = nullptr;
            const float y = HitHeight(kOrigin.x + u * 80.0F, kOrigin.z + v * 40.0F, &shape);
            // 65 samples span 64 cells. For u = 0.3, fx is 19.2, so the ray falls in cell column
            // 19 at dx = 0.2 of its width.
            const float fx = u * 64.0F, fy = v * 64.0F;
            const int ix = int(fx), iy = int(fy);
            const float dx = fx - float(ix), dy = fy - float(iy);
            const float h00 = map.GetHeight(ix, iy), h10 = map.GetHeight(ix + 1, iy), h01 = map.GetHeight(ix, iy + 1),
                        h11 = map.GetHeight(ix + 1, iy + 1);
            // Each triangle is a plane through three corners. Where dx > dy these are h00, h10 and
            // h11: heights 0, 4 and 6 at dx = 0.5 and dy = 0.25 give 0 + 4 · 0.5 + 2 · 0.25 = 2.5.
            // The other triangle goes through h01 instead of h10.
            const float lower = h00 + (h10 - h00) * dx + (h11 - h10) * dy;
            const float upper = h00 + (h11 - h01) * dx + (h01 - h00) * dy;
            const float interpolated = map.GetInterpolatedHeight(u, v);
            // Compared for exact equality, so the heightmap must pick the same triangle as here
            // and come to the same rounding; the physics hit gets a tolerance of 1e-4 instead.
            EXPECT_EQ(dx > dy ? lower : upper, interpolated);
            bool near = std::fabs(y - kOrigin.y - interpolated) <= 1e-4F;
            if (std::fabs(dx - dy) < 1e-4F)
                near = near || std::fabs(y - kOrigin.y - (dx > dy ? upper : lower)) <= 1e-4F;
            // A hit counts when it is on the collider's own shape and at the right height; a NaN
            // leaves near false. Counting the misses gives one failure at the end instead of up to
            // 10000.
            if (shape != collider.GetShape() || !near)
                ++misses;
        }
        EXPECT_EQ(0, misses);
    }

    // Edits the heightmap and moves the transform after the collider exists, without making the
    // shape again by hand, so the changes have to reach the physics scene through those calls
    // themselves.
    TEST_F(TerrainColliderTest, HeightChangesAndMovesReachTheShape)
    {
        TerrainCollider& collider = Ground();
        // Heights are fractions of the map's 12 units. The block lifts samples 30 to 32 by 10 to
        // 12 to full height, and the ray aims at the middle one, whose neighbours are equally
        // high. It therefore meets a flat plateau at y = 13 whichever triangle it hits.
        const float top = 1.0F;
        std::vector<float> block(9, top);
        data->GetHeightmap().SetHeights(30, 10, 3, 3, block.data(), true);
        // Sample (31, 11) stands at (31 · 1.25, 11 · 0.625) from the origin.
        EXPECT_NEAR(kOrigin.y + 12.0F, HitHeight(kOrigin.x + 38.75F, kOrigin.z + 6.875F), 1e-4F);
        ASSERT_NE(nullptr, collider.GetShape());

        Transform& transform = *collider.GetGameObject().QueryComponent<Transform>();
        transform.SetPosition(kOrigin + Vector3f(0, 5, 0));
        EXPECT_NEAR(kOrigin.y + 17.0F, HitHeight(kOrigin.x + 38.75F, kOrigin.z + 6.875F), 1e-4F);

        // The new resolution leaves the ground flat at height 0, so the ray meets it at the
        // transform's own y, 1 + 5 = 6. The collider must have a shape again without the test
        // asking for one.
        data->GetHeightmap().SetResolution(33);
        ASSERT_NE(nullptr, collider.GetShape());
        EXPECT_NEAR(kOrigin.y + 5.0F, HitHeight(kOrigin.x + 10.0F, kOrigin.z + 1.0F), 1e-4F);
    }

    // Destroying the data has to clear three things: the collider's shape, that shape's place in
    // the scene and the collider's pointer to the data.
    TEST_F(TerrainColliderTest, DestroyedTerrainDataTakesTheShapesAlong)
    {
        TerrainCollider& collider = Ground();
        data->AddUser(&collider.GetGameObject());
        ASSERT_NE(nullptr, collider.GetShape());
        Object::DestroyAndUnregister(data);
        data = nullptr;
        EXPECT_EQ(nullptr, collider.GetShape());
        // The ray goes through the scene, so NaN shows that the shape has left it and that more
        // than the collider's own pointer was cleared.
        EXPECT_TRUE(std::isnan(HitHeight(kOrigin.x + 10.0F, kOrigin.z + 10.0F)));
        EXPECT_EQ(nullptr, collider.GetTerrainData());
    }

    // The physics SDK released and made again (the player started anew) took the old height field
    // along: terrain data kept from before makes a new one rather than writing into the freed one.
    TEST_F(TerrainColliderTest, TerrainDataOutlivingThePhysicsSDKMakesItsFieldAnew)
    {
        // Asking for the field makes sure that one exists before the SDK goes away; without it
        // there would be no old field for the data to hold on to.
        ASSERT_NE(nullptr, data->GetHeightmap().GetNxHeightField());
        PhysicsManager::CleanupClass();
        PhysicsManager::InitializeClass();
        // The manager object itself lives through the cleanup, so it is awakened again before
        // heights are written or a collider is made.
        physics->AwakeAfterLoad(kAwakeDefault);
        std::vector<float> block(9, 1.0F);
        // Written before a collider exists, so this call comes upon the data while its old field
        // is already gone.
        data->GetHeightmap().SetHeights(30, 10, 3, 3, block.data(), false);
        Ground();
        EXPECT_NEAR(kOrigin.y + 12.0F, HitHeight(kOrigin.x + 38.75F, kOrigin.z + 6.875F), 1e-4F);
    }

    // Tree capsules depend on three things checked in turn: the world is playing, the tree's
    // prototype exists and has a capsule collider, and the collider's flag for tree colliders is
    // on. The height field is there in each case.
    TEST_F(TerrainColliderTest, PlayingWorldsGetACapsulePerTreeWithACapsulePrefab)
    {
        GameObject& pine = Make("pine", Vector3f(0, 0, 0));
        // The tree shapes below must report this value as their group, which shows that it is
        // taken from the prefab's layer.
        pine.SetLayer(4);
        CapsuleCollider& capsule = *AddNewComponent<CapsuleCollider>(pine);
        capsule.SetRadius(0.5F);
        capsule.SetHeight(4.0F);
        capsule.SetCenter(Vector3f(0.2F, 2.0F, -0.1F));
        GameObject& bush = Make("bush", Vector3f(0, 0, 0));
        std::vector<TreePrototype> prototypes(2);
        prototypes[0].prefab = &pine;
        prototypes[1].prefab = &bush;
        data->GetTreeDatabase().SetTreePrototypes(prototypes);
        // The first two trees use the pine at different scales, the third uses the bush, which has
        // no capsule collider, and the fourth names index 7 in a list of two. Positions are
        // fractions of the terrain size.
        const struct
        {
            Vector3f position;
            float widthScale, heightScale;
            int index;
        } trees[] = { { Vector3f(0.5F, 0.25F, 0.5F), 2.0F, 1.5F, 0 },
                      { Vector3f(0.1F, 0.5F, 0.9F), 0.5F, 0.5F, 0 },
                      { Vector3f(0.2F, 0.0F, 0.2F), 1.0F, 1.0F, 1 },
                      { Vector3f(0.3F, 0.0F, 0.3F), 1.0F, 1.0F, 7 } };
        std::vector<TreeInstance> instances;
        for (const auto& t : trees)
        {
            TreeInstance tree;
            tree.position = t.position;
            tree.widthScale = t.widthScale;
            tree.heightScale = t.heightScale;
            tree.index = t.index;
            instances.push_back(tree);
        }
        // As loaded from a file: a tree naming a prototype past the list is kept as it is.
        data->GetTreeDatabase().GetInstances() = instances;

        // Not playing: the height field alone.
        TerrainCollider& collider = Ground();
        EXPECT_TRUE(collider.GetTreeShapes().empty());
        // The switch comes before the rebuild, since a rebuild outside play mode gives no
        // capsules. The log capture starts before it too, to see what the rebuild reports.
        SetWorldPlaying(true);
        LogCapture log;
        collider.CreateShape(nullptr);
        // One message in total although two trees are skipped: a prefab without a capsule collider
        // is passed over silently, while an index past the prototype list is reported.
        ASSERT_EQ(1U, log.Count());
        EXPECT_EQ("Prototype for tree missing.", log.Entries()[0].message);
        ASSERT_EQ(2U, collider.GetTreeShapes().size());
        // For the first tree the radius is 0.5 · 2 = 1 and the height 4 · 1.5 − 2 · 1 = 4. Its
        // position is (0.5 · 80, 0.25 · 12, 0.5 · 40) = (40, 3, 20) plus the capsule's centre,
        // scaled by width on x and z and by height on y: (0.4, 3, −0.2).
        const struct
        {
            float radius, height;
            Vector3f position;
        } expected[] = {
            // radius |ws| R; cylinder max(|Hc hs|) − 2 |ws| R; terrain position + size × tree + scaled centre.
            { 1.0F, 4.0F, kOrigin + Vector3f(40.0F + 0.4F, 3.0F + 3.0F, 20.0F - 0.2F) },
            { 0.25F, 1.5F, kOrigin + Vector3f(8.0F + 0.1F, 6.0F + 1.0F, 36.0F - 0.05F) },
        };
        for (size_t i = 0; i < 2; ++i)
        {
            physicskit::Shape& shape = *collider.GetTreeShapes()[i];
            EXPECT_EQ(physicskit::kCapsuleShape, shape.getType());
            EXPECT_FLOAT_EQ(expected[i].radius, shape.getRadius()) << i;
            EXPECT_FLOAT_EQ(expected[i].height, shape.getHeight()) << i;
            EXPECT_EQ(4, shape.getGroup());
            // Leads from a tree's capsule back to the terrain collider, as the capsule has no
            // component of its own in the scene.
            EXPECT_EQ(&collider, shape.userData);
            const Vector3f p = shape.getGlobalPose().p;
            EXPECT_NEAR(expected[i].position.x, p.x, 1e-4F) << i;
            EXPECT_NEAR(expected[i].position.y, p.y, 1e-4F) << i;
            EXPECT_NEAR(expected[i].position.z, p.z, 1e-4F) << i;
            // The terrain object is turned by 0.7 rad, so the identity shows that the capsules do
            // not take over its rotation.
            EXPECT_EQ(Quaternionf::identity, shape.getGlobalPose().q);
        }
        // The world is still playing, so the empty list is due to this flag alone.
        collider.SetCreateTreeColliders(false);
        collider.CreateShape(nullptr);
        EXPECT_TRUE(collider.GetTreeShapes().empty());
        EXPECT_NE(nullptr, collider.GetShape());
    }

    // A character walks on the ground: on a plane tilted along (1, 0, 1) its capsule's sphere rests on
    // the slope, the transform (r + skin) / cos θ − r above the ground under it, and it climbs up to its
    // slope limit (45°) and not above.
    TEST_F(TerrainColliderTest, ACharacterWalksOnTheGroundUpToItsSlopeLimit)
    {
        // A direction of 1 walks up the diagonal and −1 walks down it.
        const struct
        {
            float degrees, direction;
            bool walks;
        } cases[] = { { 0.0F, 1.0F, true },
                      { 20.0F, 1.0F, true },
                      { 35.0F, 1.0F, true },
                      { 30.0F, -1.0F, true },
                      { 60.0F, 1.0F, false } };
        // Neither value is passed to the controller, so both have to equal the radius and skin
        // width it has after Reset; otherwise the lift below does not fit.
        const float skin = 0.08F, radius = 0.3F;
        for (const auto& c : cases)
        {
            // 64 × 64 cells of one unit, 160 high, rising tan θ per unit along the diagonal from 8 up.
            Heightmap& map = data->GetHeightmap();
            map.SetSize(Vector3f(64.0F, 160.0F, 64.0F));
            // Heights are stored as fractions of 160. One cell along both axes is √2 long and
            // raises i + j by 2, so it climbs 2 · tan θ / √2 = √2 · tan θ units, which is a slope
            // of tan θ.
            const float rise = std::tan(c.degrees * kDeg2Rad) / std::sqrt(2.0F) / 160.0F;
            std::vector<float> plane(65 * 65);
            for (int j = 0; j < 65; ++j)
                for (int i = 0; i < 65; ++i)
                    plane[j * 65 + i] = 0.05F + float(i + j) * rise;
            map.SetHeights(0, 0, 65, 65, plane.data(), false);
            TerrainCollider& ground = Ground();
            // Starts at 30 on both axes going up and at 34 going down, which keeps the two-unit
            // walk near the middle, far from the terrain's edges.
            const float start = 32.0F - 2.0F * c.direction;
            const float cosine = std::cos(c.degrees * kDeg2Rad);
            // On flat ground this is just the skin, 0.38 − 0.3 = 0.08; at 35° it is 0.38 / 0.819 −
            // 0.3 ≈ 0.164.
            const float lift = (radius + skin) / cosine - radius;
            // The extra 0.01 starts the walker just clear of the ground instead of touching it.
            const float startY = kOrigin.y + map.GetInterpolatedHeight(start / 64.0F, start / 64.0F) + lift + 0.01F;
            GameObject& walker = Make("walker", Vector3f(kOrigin.x + start, startY, kOrigin.z + start));
            CharacterController& controller = *AddNewComponent<CharacterController>(walker);
            controller.Reset();
            controller.SetCenter(Vector3f(0, 1, 0));
            walker.Activate();
            // 40 moves of 0.05 make 2 units along the diagonal. The 0.2 pushed down with each move
            // keeps the walker in contact going down 30°, where the ground drops by 0.05 · tan 30°
            // ≈ 0.029 per move.
            const Vector3f step = Vector3f(1, 0, 1) * (0.05F * c.direction / std::sqrt(2.0F));
            for (int i = 0; i < 40; ++i)
                controller.Move(step + Vector3f(0, -0.2F, 0));
            const Vector3f p = controller.GetTransform().GetPosition();
            // x and z are asked to move equally, so x times √2 is the distance along the diagonal,
            // positive in the direction asked for: 1.414 on x makes 2.
            const float travelled = (p.x - kOrigin.x - start) * c.direction * std::sqrt(2.0F);
            const float below =
                kOrigin.y + map.GetInterpolatedHeight((p.x - kOrigin.x) / 64.0F, (p.z - kOrigin.z) / 64.0F);
            if (c.walks)
            {
                EXPECT_NEAR(2.0F, travelled, 0.05F) << c.degrees << " " << c.direction;
                EXPECT_NEAR(below + lift, p.y, 0.03F) << c.degrees << " " << c.direction;
                EXPECT_TRUE(controller.IsGrounded()) << c.degrees << " " << c.direction;
            }
            else
            {
                // Past the limit the walker may creep a little, but by less than a quarter of the
                // 2 units asked for, and the downward push must not press it through the ground.
                EXPECT_LT(travelled, 0.5F) << c.degrees;
                EXPECT_GT(p.y, below) << c.degrees;
            }
            // Both objects go before the next case, so that it finds a single terrain in the
            // scene. They also leave the list, or TearDown would destroy them a second time; the
            // erasing compares addresses and does not touch the dead objects.
            DestroyGameObject(&walker);
            made.erase(std::remove(made.begin(), made.end(), &walker), made.end());
            GameObject& terrain = ground.GetGameObject();
            DestroyGameObject(&terrain);
            made.erase(std::remove(made.begin(), made.end(), &terrain), made.end());
        }
    }
}
