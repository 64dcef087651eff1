/*
 * Builds cloth from small meshes and checks the cloth component against the kit cloth behind it:
 * settings, welding of repeated points, attachment, sleep, suspension and tearing. A test makes a
 * mesh, hands it to a cloth on a new game object and activates that; the kit cloth then exists
 * unless the mesh is missing or refused. StepCloth advances the simulation, after which
 * GetVertices gives the simulated points, and ProcessMeshForRenderer has to run before the render
 * vertices are read.
 */
#include "Platform/PhysicsKit/Cloth.h"
#include "Runtime/Dynamics/InteractiveCloth.h"
#include "Runtime/Dynamics/tests/PhysicsTestSupport.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/GameCode/BehaviourManager.h"
#include "Runtime/TestSupport/LogCapture.h"
#include <cmath>
#include <set>
#include <vector>

namespace
{
    class InteractiveClothTest : public PhysicsTest
    {
    protected:
        void TearDown() override
        {
            // The base goes first, so the meshes still exist while the scene that uses them is
            // taken down.
            PhysicsTest::TearDown();
            for (Mesh* mesh : meshes)
                Object::DestroyAndUnregister(mesh);
        }

        // uvs holds two floats for each point, or nothing for a mesh without texture coordinates;
        // SetUv is given the number of points, not of floats.
        Mesh& MakeMesh(const std::vector<Vector3f>& points, const std::vector<uint16_t>& indices,
                       const std::vector<float>& uvs = {})
        {
            Mesh* mesh = ProduceTyped<Mesh>();
            meshes.push_back(mesh);
            mesh->SetVertices(points.data(), uint32_t(points.size()));
            // All normals are alike, so among points at one place only the texture coordinates can
            // tell one vertex from another.
            std::vector<Vector3f> up(points.size(), Vector3f(0, 1, 0));
            mesh->SetNormals(up.data(), uint32_t(up.size()));
            if (!uvs.empty())
                mesh->SetUv(0, uvs.data(), uint32_t(points.size()));
            mesh->SetIndices(indices.data(), uint32_t(indices.size()), 0, kIndicesSource16Bit);
            return *mesh;
        }

        // A flat n x n sheet a metre wide in the xz plane, row 0 along z = 0.
        Mesh& Sheet(int n)
        {
            // n has to be at least 2, as the spacing is 1 / (n - 1). The vertex at (row, column)
            // has the index row * n + column, which tests use to pick out a row.
            std::vector<Vector3f> points;
            std::vector<uint16_t> indices;
            for (int row = 0; row < n; ++row)
                for (int column = 0; column < n; ++column)
                    points.emplace_back(float(column) / float(n - 1), 0.0F, float(row) / float(n - 1));
            for (int row = 0; row + 1 < n; ++row)
                for (int column = 0; column + 1 < n; ++column)
                {
                    // For n = 3 the first cell has a = 0, b = 1, c = 3, d = 4 and gives the
                    // triangles 0 3 1 and 1 3 4, both facing +y by the right-hand rule, as the
                    // normals do.
                    const uint16_t a = uint16_t(row * n + column), b = uint16_t(a + 1), c = uint16_t(a + n),
                                   d = uint16_t(c + 1);
                    indices.insert(indices.end(), { a, c, b, b, c, d });
                }
            return MakeMesh(points, indices);
        }

        // mesh may be null, which leaves the component without a kit cloth. Tear factor and mesh
        // are set before activation, so the cloth is built with the room its tear factor asks for.
        InteractiveCloth& Cloth(Mesh* mesh, const Vector3f& position, float tearFactor = 0.0F)
        {
            GameObject& gameObject = Make("cloth", position);
            InteractiveCloth& cloth = *AddNewComponent<InteractiveCloth>(gameObject);
            cloth.SetTearFactor(tearFactor);
            cloth.SetMesh(mesh);
            gameObject.Activate();
            return cloth;
        }

        void StepCloth(int steps)
        {
            for (int i = 0; i < steps; ++i)
            {
                GetFixedBehaviourManager().Update();
                physics->FixedUpdate();
            }
        }

        std::vector<Mesh*> meshes;
    };

    TEST_F(InteractiveClothTest, ANewClothHasTheDocumentedSettings)
    {
        InteractiveCloth& cloth = Cloth(nullptr, Vector3f());
        EXPECT_EQ(0.0F, cloth.GetBendingStiffness());
        EXPECT_EQ(1.0F, cloth.GetStretchingStiffness());
        EXPECT_EQ(0.2F, cloth.GetThickness());
        EXPECT_TRUE(cloth.GetUseGravity());
        EXPECT_EQ(0.5F, cloth.GetFriction());
        EXPECT_EQ(1.0F, cloth.GetDensity());
        EXPECT_EQ(0.5F, cloth.GetAttachmentTearFactor());
        EXPECT_EQ(0.2F, cloth.GetAttachmentResponse());
        EXPECT_EQ(nullptr, cloth.GetKitCloth());
    }

    TEST_F(InteractiveClothTest, SettingsOutOfRangeLogAndTakeTheNearestBound)
    {
        InteractiveCloth& cloth = Cloth(&Sheet(3), Vector3f());
        struct Case
        {
            void (InteractiveCloth::*set)(float);
            float (InteractiveCloth::*get)() const;
            float value;
            const char* message;
            float stored;
        };
        // NaN compares false with every number, so a range check has to be written to fail on it.
        // The cases expect it to be treated as too low: the lower bound's message, and 0 stored.
        const float nan = std::nanf("");
        // Before :: only types and namespaces are looked up, so Cloth:: is the class here and not
        // the fixture's method. Pointers to its members convert implicitly to those of
        // InteractiveCloth, which derives from it.
        const Case cases[] = {
            { &Cloth::SetBendingStiffness, &Cloth::GetBendingStiffness, -0.5F,
              "value must be greater than or equal to 0", 0.0F },
            { &Cloth::SetBendingStiffness, &Cloth::GetBendingStiffness, 1.5F,
              "value must be smaller than or equal to 1", 1.0F },
            { &Cloth::SetBendingStiffness, &Cloth::GetBendingStiffness, nan, "value must be greater than or equal to 0",
              0.0F },
            { &Cloth::SetStretchingStiffness, &Cloth::GetStretchingStiffness, 0.0F, "value must be greater than 0",
              0.0F },
            { &Cloth::SetStretchingStiffness, &Cloth::GetStretchingStiffness, nan, "value must be greater than 0",
              0.0F },
            { &Cloth::SetDamping, &Cloth::GetDamping, 2.0F, "value must be smaller than or equal to 1", 1.0F },
            { &Cloth::SetThickness, &Cloth::GetThickness, -1.0F, "value must be greater than 0", 0.0F },
            { &Cloth::SetThickness, &Cloth::GetThickness, nan, "value must be greater than 0", 0.0F },
            { &InteractiveCloth::SetFriction, &InteractiveCloth::GetFriction, 1.5F,
              "value must be smaller than or equal to 1", 1.0F },
            { &InteractiveCloth::SetPressure, &InteractiveCloth::GetPressure, nan,
              "value must be greater than or equal to 0", 0.0F },
            { &InteractiveCloth::SetAttachmentResponse, &InteractiveCloth::GetAttachmentResponse, -1.0F,
              "value must be greater than or equal to 0", 0.0F },
        };
        for (const Case& c : cases)
        {
            LogCapture log;
            (cloth.*c.set)(c.value);
            EXPECT_TRUE(log.Contains(c.message)) << c.message << " " << c.value;
            EXPECT_EQ(1U, log.Count());
            // Where the bound itself is excluded, as with a stretching stiffness of 0, the value
            // is reported and the bound stored all the same.
            EXPECT_EQ(c.stored, (cloth.*c.get)()) << c.message << " " << c.value;
        }
        // A density of 0 rebuilds the cloth with it, which the kit refuses: no cloth rather than a broken one.
        LogCapture log;
        cloth.SetDensity(0.0F);
        EXPECT_TRUE(log.Contains("value must be greater than 0"));
        EXPECT_EQ(0.0F, cloth.GetDensity());
        EXPECT_EQ(nullptr, cloth.GetKitCloth());
    }

    TEST_F(InteractiveClothTest, NonFiniteAccelerationsAreRefusedAndTheOldOnesKept)
    {
        InteractiveCloth& cloth = Cloth(&Sheet(3), Vector3f());
        cloth.SetExternalAcceleration(Vector3f(1, 2, 3));
        LogCapture log;
        // The vector is refused as a whole, finite parts included: one bad component leaves (1, 2,
        // 3) standing.
        cloth.SetExternalAcceleration(Vector3f(INFINITY, 0, 0));
        cloth.SetRandomAcceleration(Vector3f(0, std::nanf(""), 0));
        EXPECT_EQ(2U, log.Count());
        EXPECT_EQ(Vector3f(1, 2, 3), cloth.GetExternalAcceleration());
        EXPECT_EQ(Vector3f(), cloth.GetRandomAcceleration());
        // Stepping shows that nothing non-finite reached the simulation, where it would spread
        // from vertex to vertex.
        StepCloth(5);
        for (const Vector3f& v : cloth.GetVertices())
            EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
    }

    TEST_F(InteractiveClothTest, RepeatedPositionsWeldAndKeepSeparateRenderVerticesOnlyWhenTheirAttributesDiffer)
    {
        const std::vector<Vector3f> points = { Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 0, 1),
                                               Vector3f(0, 0, 0) };
        const std::vector<uint16_t> triangles = { 0, 2, 1, 3, 2, 1 };
        struct Case
        {
            const char* name;
            std::vector<Vector3f> points;
            std::vector<float> uvs;
            uint32_t simulated;
            // Leads from render vertex to simulated vertex; empty where the two numberings are the
            // same.
            std::vector<uint16_t> map;
            uint32_t rendered;
        };
        // In the first case point 3 lies on point 0 but has the uv (1, 1) instead of (0, 0): three
        // particles, four render vertices, and entry 3 of the map leads back to 0. In the second
        // the copy brings nothing of its own and is dropped, which leaves three of each and no
        // map.
        const Case cases[] = {
            { "repeat, other uv", points, { 0, 0, 1, 0, 0, 1, 1, 1 }, 3, { 0, 1, 2, 0 }, 4 },
            { "repeat, same uv", points, { 0, 0, 1, 0, 0, 1, 0, 0 }, 3, {}, 3 },
            { "no repeat",
              { Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 0, 1), Vector3f(1, 0, 1) },
              { 0, 0, 1, 0, 0, 1, 1, 1 },
              4,
              {},
              4 },
        };
        for (const Case& c : cases)
        {
            InteractiveCloth& cloth = Cloth(&MakeMesh(c.points, triangles, c.uvs), Vector3f());
            ASSERT_NE(nullptr, cloth.GetKitCloth()) << c.name;
            EXPECT_EQ(c.simulated, cloth.GetKitCloth()->getNumberOfParticles()) << c.name;
            EXPECT_EQ(c.map, cloth.GetVertexMap()) << c.name;
            EXPECT_EQ(c.rendered, cloth.GetNumVerticesForRendering()) << c.name;
            // The cloth has to have moved, or the comparison below would also hold for the mesh as
            // it was loaded.
            StepCloth(3);
            cloth.ProcessMeshForRenderer();
            // Every render vertex follows the simulation vertex it was welded to.
            for (uint32_t i = 0; i < c.rendered; ++i)
                EXPECT_EQ(cloth.GetVertices()[c.map.empty() ? i : c.map[i]], cloth.GetRenderVertices()[i]) << c.name;
        }
    }

    TEST_F(InteractiveClothTest, ClothAttachedToABarHangsFromItInTheFixedStep)
    {
        BoxCollider& bar = Body<BoxCollider>("bar", Vector3f(0.5F, 2.0F, 0.0F), false);
        // The bar covers x from -0.1 to 1.1 and z from -0.02 to 0.02, so it holds the whole of row
        // 0. Row 1 is 1 / 7 = 0.143 away, beyond the bar and the thickness of 0.05.
        bar.SetSize(Vector3f(1.2F, 0.04F, 0.04F));
        const int n = 8;
        GameObject& gameObject = Make("cloth", Vector3f(0, 2, 0));
        InteractiveCloth& cloth = *AddNewComponent<InteractiveCloth>(gameObject);
        cloth.SetThickness(0.05F);
        ClothAttachment attachment;
        attachment.m_Collider = &bar;
        // Listed before the mesh is set and the object activated, so the attachment is there when
        // the cloth is built.
        cloth.GetAttachedColliders().push_back(attachment);
        cloth.SetMesh(&Sheet(n));
        gameObject.Activate();
        ASSERT_NE(nullptr, cloth.GetKitCloth());
        StepCloth(150);
        const std::vector<Vector3f>& v = cloth.GetVertices();
        for (int column = 0; column < n; ++column)
            EXPECT_NEAR(2.0F, v[size_t(column)].y, cloth.GetThickness()) << column;
        // The first vertex of the last row. The sheet is 1 long, so hanging straight down it is
        // near y = 1; had it stayed flat it would be at 2.
        EXPECT_LT(v[size_t((n - 1) * n)].y, 1.3F);
        EXPECT_EQ(uint32_t(n * n), cloth.m_NumVerticesFromPhysics);
    }

    // Hanging at rest from a static bar, the cloth falls asleep by itself; a changed setting wakes it in
    // the next fixed step, and so does a force a script adds.
    TEST_F(InteractiveClothTest, ClothAtRestSleepsUntilASettingOrAForceWakesIt)
    {
        BoxCollider& bar = Body<BoxCollider>("bar", Vector3f(0.5F, 2.0F, 0.0F), false);
        bar.SetSize(Vector3f(1.2F, 0.04F, 0.04F));
        GameObject& gameObject = Make("cloth", Vector3f(0, 2, 0));
        InteractiveCloth& cloth = *AddNewComponent<InteractiveCloth>(gameObject);
        cloth.SetThickness(0.05F);
        // Damping takes the swing out of the cloth, which has to come to rest before it can fall
        // asleep.
        cloth.SetDamping(0.5F);
        ClothAttachment attachment;
        attachment.m_Collider = &bar;
        cloth.GetAttachedColliders().push_back(attachment);
        cloth.SetMesh(&Sheet(6));
        gameObject.Activate();
        ASSERT_NE(nullptr, cloth.GetKitCloth());
        const physicskit::Cloth& kit = *cloth.GetKitCloth();
        StepCloth(500);
        // Has to stop the test if it fails: the check for waking would pass for a cloth that had
        // not been asleep.
        ASSERT_TRUE(kit.isSleeping());
        cloth.SetBendingStiffness(0.5F);
        StepCloth(1);
        EXPECT_FALSE(kit.isSleeping()) << "a changed setting wakes the cloth";
        StepCloth(500);
        ASSERT_TRUE(kit.isSleeping());
        // No step follows here: the call itself has to wake the kit cloth.
        cloth.AddForceAtPosition(Vector3f(0, 0, 50), Vector3f(0.5F, 1.5F, 0), 0.0F, int(physicskit::kAcceleration));
        EXPECT_FALSE(kit.isSleeping()) << "a force wakes the cloth";
    }

    TEST_F(InteractiveClothTest, DisablingSuspendsTheClothAndEachSuspendNeedsItsResume)
    {
        InteractiveCloth& cloth = Cloth(&Sheet(4), Vector3f(0, 1, 0));
        physicskit::Cloth& kit = *cloth.GetKitCloth();
        // Two suspends overlap here. Disabling is the first and SetSuspended(true) the second;
        // enabling lifts one of them, so the cloth stays asleep until SetSuspended(false) lifts
        // the other.
        cloth.SetEnabled(false);
        EXPECT_TRUE(kit.isSleeping());
        EXPECT_EQ(uint32_t(physicskit::kClothStatic | physicskit::kClothDisableCollision),
                  kit.getFlags() & (physicskit::kClothStatic | physicskit::kClothDisableCollision));
        cloth.SetSuspended(true);
        cloth.SetEnabled(true);
        EXPECT_TRUE(kit.isSleeping());
        cloth.SetSuspended(false);
        EXPECT_FALSE(kit.isSleeping());
        EXPECT_EQ(0U, kit.getFlags() & (physicskit::kClothStatic | physicskit::kClothDisableCollision));
    }

    TEST_F(InteractiveClothTest, MeshesPastSixteenBitIndicesWithTheirTearingRoomAreRefusedWhole)
    {
        // 33,124 vertices fit in 16 bits alone, not twice over with room for torn vertices.
        std::vector<Vector3f> points;
        for (int i = 0; i < 182 * 182; ++i)
            points.emplace_back(float(i % 182), 0.0F, float(i / 182));
        // One triangle will do, since the number of vertices decides: 2 * 33,124 = 66,248 is past
        // 65,535.
        Mesh& mesh = MakeMesh(points, { 0, 182, 1 });
        for (float tearFactor : { 0.0F, 0.5F })
        {
            LogCapture log;
            InteractiveCloth& cloth = Cloth(&mesh, Vector3f(), tearFactor);
            const bool refused = tearFactor > 0.0F;
            EXPECT_EQ(refused, cloth.GetKitCloth() == nullptr) << tearFactor;
            EXPECT_EQ(refused, log.Contains("Cloth meshes may have at most 65535 vertices")) << tearFactor;
        }
    }

    TEST_F(InteractiveClothTest, TearFactorAboveZeroLeavesRoomForTornVertices)
    {
        InteractiveCloth& cloth = Cloth(&Sheet(4), Vector3f(), 0.5F);
        EXPECT_EQ(32U, cloth.GetVertices().size());
        EXPECT_EQ(16U, cloth.GetKitCloth()->getNumberOfParticles());
        // The kit takes the factor as a ratio to the rest length: 1 + 0.5.
        EXPECT_EQ(1.5F, cloth.GetKitCloth()->getTearFactor());
    }
} // namespace

namespace
{
    // A strip of two columns and three rows 0.1 m apart, every vertex held and the bottom row pulled
    // 0.07 m down, past a tear factor of 0.5: it tears across the middle row. With a seam (a copy of
    // vertex 2 with its own texture coordinate under the lower left triangle) render vertices stay
    // apart from the simulated ones, and the torn corners move to new render vertices all the same.
    TEST_F(InteractiveClothTest, ATornClothsRenderTrianglesFollowTheKitsIntoTwoPieces)
    {
        for (bool seam : { false, true })
        {
            SCOPED_TRACE(seam ? "seam" : "no seam");
            std::vector<Vector3f> points;
            std::vector<float> uvs;
            for (int row = 0; row < 3; ++row)
                for (int column = 0; column < 2; ++column)
                {
                    points.emplace_back(0.1F * float(column), -0.1F * float(row), 0.0F);
                    uvs.insert(uvs.end(), { float(column), 0.5F * float(row) });
                }
            std::vector<uint16_t> triangles = { 0, 2, 1, 1, 2, 3, 2, 4, 3, 3, 4, 5 };
            if (seam)
            {
                // The copy welds to vertex 2, so seven points still make six particles.
                points.push_back(points[2]);
                uvs.insert(uvs.end(), { 0.25F, 0.75F });
                // Entry 6 is the first corner of the third triangle, which turns from 2 4 3 into 6
                // 4 3.
                triangles[6] = 6;
            }
            InteractiveCloth& cloth = Cloth(&MakeMesh(points, triangles, uvs), Vector3f(), 0.5F);
            // Pressure is switched on so that the test can see tearing switch it off.
            cloth.SetPressure(1.0F);
            physicskit::Cloth* kit = cloth.GetKitCloth();
            ASSERT_NE(nullptr, kit);
            ASSERT_EQ(6U, kit->getNumberOfParticles());
            const uint32_t rendered = cloth.GetNumVerticesForRendering();
            // A copy, as tearing rewrites the cloth's own indices.
            const std::vector<uint16_t> before(cloth.GetRenderIndices(), cloth.GetRenderIndices() + 12);
            // The middle row stays at y = -0.1 and the bottom row goes from -0.2 to -0.27, so the
            // upright edges between them are 0.17 long, 1.7 times their rest length and past the
            // limit of 1.5. Edges in the top half keep their length.
            for (uint32_t v = 0; v < 6; ++v)
                kit->attachVertexToGlobalPosition(v, points[v] - Vector3f(0.0F, v >= 4 ? 0.07F : 0.0F, 0.0F));
            StepCloth(5);
            cloth.ProcessMeshForRenderer();
            EXPECT_TRUE(cloth.IsTeared());
            EXPECT_EQ(0U, kit->getFlags() & physicskit::kClothPressure);
            // The two vertices of the middle row are each split in two.
            ASSERT_EQ(rendered + 2, cloth.GetNumVerticesForRendering());
            ASSERT_EQ(12U, cloth.GetNumIndicesForRendering());
            const uint16_t* render = cloth.GetRenderIndices();
            const std::vector<float>& uv = cloth.GetUVs();
            // Corners keep their texture coordinates; moved ones land on the new render vertices.
            int moved = 0;
            for (uint32_t j = 0; j < 12; ++j)
            {
                EXPECT_EQ(uv[2 * before[j]], uv[2 * render[j]]) << j;
                EXPECT_EQ(uv[2 * before[j] + 1], uv[2 * render[j] + 1]) << j;
                if (render[j] != before[j])
                {
                    ++moved;
                    EXPECT_GE(render[j], rendered) << j;
                }
            }
            // Each half has three corners on the middle row, entries 1, 4 and 5 in the top and 6,
            // 8 and 9 in the bottom. Whichever half is given the new vertices, three entries
            // change.
            EXPECT_EQ(3, moved);
            // Each render vertex of a corner sits where the kit's corner vertex is.
            const std::vector<Vector3f> simulated = cloth.GetVertices();
            for (uint32_t j = 0; j < 12; ++j)
            {
                // With a seam the index numbers a render vertex and has to go through the map;
                // without one the two numberings agree.
                const uint16_t kitCorner = seam ? cloth.GetVertexMap()[render[j]] : render[j];
                EXPECT_EQ(simulated[kitCorner], cloth.GetRenderVertices()[render[j]]) << j;
            }
            // The top and bottom triangles share no render vertex any more.
            std::set<uint16_t> top(render, render + 6), bottom(render + 6, render + 12);
            for (uint16_t v : top)
                EXPECT_EQ(0U, bottom.count(v)) << v;
        }
    }
} // namespace
