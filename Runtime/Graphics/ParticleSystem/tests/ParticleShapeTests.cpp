/*
 * Checks where the shape module puts new particles and which way it sends them, along with the
 * helpers that draw random points. Shaped starts particles at the origin moving along +z, runs the
 * module's Start on them and returns the arrays, so a test sets up a module and then reads
 * positions and velocities. The distribution tests gather many draws and hold UniformDistance
 * against kBound. The mesh tests take their mesh from TwoTriangles and bind it, through BindMesh
 * or a system's AwakeAfterLoad, before they shape anything.
 */
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Graphics/ParticleSystem/ParticleRandom.h"
#include "Runtime/Graphics/ParticleSystem/ParticleSystem.h"
#include "Runtime/Graphics/ParticleSystem/ShapeModule.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/TestSupport/ObjectModel/ObjectModelStartup.h"
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace
{
    constexpr int kDraws = 100000;
    // The Kolmogorov-Smirnov bound for a 0.1 % false alarm: 1.95 / sqrt(n).
    const double kBound = 1.95 / std::sqrt(double(kDraws));

    // Largest distance between the sample's distribution and the uniform one on 0..1.
    double UniformDistance(std::vector<double> samples)
    {
        // The rank of a sample is its share of the distribution only in sorted order; the vector
        // is taken by value, so the caller's draws keep theirs.
        std::sort(samples.begin(), samples.end());
        double worst = 0.0;
        const double n = double(samples.size());
        // The sample's distribution jumps from i/n to (i+1)/n at each sample, so both sides of the
        // jump are measured. Two samples at 0.5 give 0.5 from the first one's lower side and 0.5
        // from the second one's upper side.
        for (size_t i = 0; i < samples.size(); ++i)
            worst =
                std::max({ worst, std::fabs(samples[i] - double(i) / n), std::fabs(double(i + 1) / n - samples[i]) });
        return worst;
    }

    // New particles at the origin moving along +z at speed 2, shaped by the module.
    ParticleArrays Shaped(ShapeModule& shape, int count = kDraws)
    {
        ParticleArrays ps;
        ps.resize(size_t(count));
        std::fill(ps.position.begin(), ps.position.end(), Vector3f(0, 0, 0));
        std::fill(ps.velocity.begin(), ps.velocity.end(), Vector3f(0, 0, 2));
        shape.Start(ParticleSystemState(), ps, Matrix4x4f::identity, 0);
        return ps;
    }
}

TEST(ParticleShapeTests, SphereDistributionsAreUniform)
{
    // The fixed seed makes the outcome the same in each run, so the bound's false alarm rate
    // cannot turn into a test that fails now and then.
    RandomGenerator random(1);
    std::vector<double> z, volume;
    for (int i = 0; i < kDraws; ++i)
    {
        const Vector3f on = RandomOnUnitSphere(random);
        EXPECT_NEAR(Magnitude(on), 1.0F, 1e-5F);
        // On an evenly covered sphere z is itself uniform on -1..1, and this maps it to 0..1: z =
        // -0.5 becomes 0.25.
        z.push_back((on.z + 1.0) / 2.0);
        const float r = Magnitude(RandomInsideUnitSphere(random));
        // The share of a unit ball's volume within r is r cubed, so evenly filled space makes r^3
        // uniform; r = 0.5 holds 0.125 of it. The leading cast keeps the product in double.
        volume.push_back(double(r) * r * r);
    }
    EXPECT_LT(UniformDistance(z), kBound) << "z on the sphere";
    EXPECT_LT(UniformDistance(volume), kBound) << "r^3 inside the sphere";
}

// 23 set bits give exactly 1: the scale is a hair above 2^-23.
TEST(ParticleShapeTests, TheLargestDrawIsOne)
{
    RandomGenerator random(5);
    for (int i = 0; i < (1 << 27); ++i)
    {
        // The look ahead runs on a copy, so random still stands before the draw and Random01 below
        // gets the very bits that were tested.
        RandomGenerator peek = random;
        if ((peek.Get() & 0x7FFFFFU) == 0x7FFFFFU)
        {
            EXPECT_EQ(Random01(random), 1.0F);
            return;
        }
        random.Get();
    }
    FAIL() << "no draw with 23 set bits";
}

TEST(ParticleShapeTests, SphereShapesPlaceAndAimOutwards)
{
    ShapeModule shape;
    shape.type = ShapeModule::kHemisphereShell;
    shape.radius = 2.0F;
    const ParticleArrays ps = Shaped(shape, 1000);
    for (size_t i = 0; i < ps.count(); ++i)
    {
        ASSERT_NEAR(Magnitude(ps.position[i]), 2.0F, 1e-4F);
        ASSERT_GE(ps.position[i].z, 0.0F);
        // The dot product is speed 2 times distance 2 only when the velocity points straight out;
        // a tilt at that speed would lower it.
        ASSERT_NEAR(Dot(ps.velocity[i], ps.position[i]), 4.0F, 1e-3F) << "speed 2 along the unit position";
    }
}

TEST(ParticleShapeTests, ConeOfAngleZeroAndBoxEmitAlongZ)
{
    for (const int type : { int(ShapeModule::kCone), int(ShapeModule::kBox) })
    {
        ShapeModule shape;
        shape.type = type;
        shape.angle = 0.0F;
        shape.boxX = 2.0F;
        shape.boxY = 4.0F;
        shape.boxZ = 6.0F;
        const ParticleArrays ps = Shaped(shape, 1000);
        // The limits start far outside any expected position, so the first particle replaces them.
        Vector3f low(1e9F, 1e9F, 1e9F), high(-1e9F, -1e9F, -1e9F);
        for (size_t i = 0; i < ps.count(); ++i)
        {
            ASSERT_NEAR(ps.velocity[i].z, 2.0F, 1e-5F);
            low = Min(low, ps.position[i]);
            high = Max(high, ps.position[i]);
        }
        if (type == ShapeModule::kCone)
        {
            EXPECT_EQ(low.z, 0.0F);
            EXPECT_EQ(high.z, 0.0F);
            EXPECT_LE(high.x, 1.0F);
            EXPECT_GT(high.x, 0.95F) << "the disc of radius 1 is filled";
        }
        else
        {
            // The box sizes are full widths: boxY = 4 reaches 2 and boxZ = 6 reaches down to -3.
            // The first bound of each pair catches particles outside, the second a box that is not
            // filled to its faces.
            EXPECT_LE(high.y, 2.0F);
            EXPECT_GT(high.y, 1.95F);
            EXPECT_GE(low.z, -3.0F);
            EXPECT_LT(low.z, -2.9F);
        }
    }
}

// A 25 degree cone: every direction within the half-angle of +z.
TEST(ParticleShapeTests, DefaultConeStaysWithinItsAngle)
{
    ShapeModule shape;
    const ParticleArrays ps = Shaped(shape, 2000);
    const float cosine = std::cos(25.0F * kDeg2Rad);
    // A cosine falls as the angle grows, so the smallest one belongs to the widest direction; 1
    // stands for straight along +z.
    float widest = 1.0F;
    for (size_t i = 0; i < ps.count(); ++i)
        widest = std::min(widest, ps.velocity[i].z / Magnitude(ps.velocity[i]));
    EXPECT_GE(widest, cosine - 1e-5F);
    // Some direction must lean more than 20 degrees, or a cone that is far too narrow would pass
    // the check above.
    EXPECT_LT(widest, std::cos(20.0F * kDeg2Rad));
}

TEST(ParticleShapeTests, BarycentricWeightsSumToOneAndEdgesDropOne)
{
    RandomGenerator random(3);
    for (int i = 0; i < 1000; ++i)
    {
        const Vector3f w = RandomBarycentric(random);
        ASSERT_NEAR(w.x + w.y + w.z, 1.0F, 1e-5F);
        ASSERT_GE(std::min({ w.x, w.y, w.z }), -1e-6F);
        const Vector3f e = RandomBarycentricOnEdge(random);
        ASSERT_NEAR(e.x + e.y + e.z, 1.0F, 1e-5F);
        // The compare is exact: a point on an edge has a weight of precisely 0 for the opposite
        // corner.
        ASSERT_TRUE(e.x == 0.0F || e.y == 0.0F || e.z == 0.0F);
    }
}

namespace
{
    // Triangles of areas 3 (x below 3) and 1 (x from 10), all in the z = 0 plane, normals along +z.
    Mesh& TwoTriangles()
    {
        // The mesh belongs to the caller, who must end it with DestroyAndUnregister.
        Mesh& mesh = *ProduceTyped<Mesh>();
        mesh.Reset();
        const Vector3f vertices[6] = { Vector3f(0, 0, 0),  Vector3f(3, 0, 0),  Vector3f(0, 2, 0),
                                       Vector3f(10, 0, 0), Vector3f(11, 0, 0), Vector3f(10, 2, 0) };
        const Vector3f normals[6] = { Vector3f(0, 0, 1), Vector3f(0, 0, 1), Vector3f(0, 0, 1),
                                      Vector3f(0, 0, 1), Vector3f(0, 0, 1), Vector3f(0, 0, 1) };
        const uint16_t indices[6] = { 0, 1, 2, 3, 4, 5 };
        mesh.SetVertices(vertices, 6);
        mesh.SetNormals(normals, 6);
        mesh.SetIndices(indices, 6, 0, kIndicesSource16Bit);
        return mesh;
    }
}

// Triangle placement picks by area: three quarters of the particles land on the larger triangle,
// moving along the normals; vertex placement starts them at vertices.
TEST(ParticleShapeTests, MeshShapesPlaceByAreaOrAtVertices)
{
    Mesh& mesh = TwoTriangles();
    GameObject& owner = CreateGameObject("owner", {});
    ShapeModule shape;
    shape.type = ShapeModule::kMesh;
    shape.placementMode = 2;
    shape.m_Mesh = &mesh;
    shape.random.SetSeed(3);
    // BindMesh reads m_Mesh to fill the triangle table, so the mesh has to be set first.
    shape.BindMesh(owner);
    ASSERT_EQ(shape.GetTriangleTable().size(), 2U);
    EXPECT_EQ(shape.GetTriangleTable()[0].area, 3.0F);
    ParticleArrays ps = Shaped(shape);
    int large = 0;
    for (size_t i = 0; i < ps.count(); ++i)
    {
        // The larger triangle ends at x = 3 and the smaller starts at x = 10, so 5 separates them;
        // the comparison adds 0 or 1.
        large += ps.position[i].x < 5.0F;
        ASSERT_EQ(ps.position[i].z, 0.0F);
        ASSERT_NEAR(ps.velocity[i].z, 2.0F, 1e-5F);
    }
    // The tolerance is four standard deviations of a share of 0.75 over kDraws, about 0.0055.
    EXPECT_NEAR(double(large) / kDraws, 0.75, 4.0 * std::sqrt(0.75 * 0.25 / kDraws));
    shape.placementMode = 0;
    ps = Shaped(shape, 100);
    for (size_t i = 0; i < ps.count(); ++i)
        EXPECT_TRUE(ps.position[i].x == 0.0F || ps.position[i].x == 3.0F || ps.position[i].x == 10.0F ||
                    ps.position[i].x == 11.0F);
    Object::DestroyAndUnregister(&mesh);
    DestroyObjectImmediately(&owner);
}

// A system hears of its shape mesh: a change rebuilds the triangles, a deletion leaves new particles
// at the emitter moving along +z.
TEST(ParticleShapeTests, SystemsFollowTheirShapeMesh)
{
    Mesh& mesh = TwoTriangles();
    GameObject& gameObject = CreateGameObject("system", { "Transform", "ParticleSystem" });
    ParticleSystem& system = *gameObject.QueryComponent<ParticleSystem>();
    system.m_Shape.type = ShapeModule::kMesh;
    system.m_Shape.m_Mesh = &mesh;
    system.AwakeAfterLoad(kAwakeDefault);
    ASSERT_EQ(system.m_Shape.GetTriangleTable().size(), 2U);
    const Vector3f bigger[6] = { Vector3f(0, 0, 0),  Vector3f(6, 0, 0),  Vector3f(0, 2, 0),
                                 Vector3f(10, 0, 0), Vector3f(11, 0, 0), Vector3f(10, 2, 0) };
    // Nothing is called on the system here: the mesh itself passes the change on. Moving the
    // corner from x = 3 to x = 6 doubles the area, 6 * 2 / 2 = 6.
    mesh.SetVertices(bigger, 6);
    EXPECT_EQ(system.m_Shape.GetTriangleTable()[0].area, 6.0F);
    Object::DestroyAndUnregister(&mesh);
    EXPECT_TRUE(system.m_Shape.GetTriangleTable().empty());
    // With an empty table Start has nowhere to place particles, so they keep the position and
    // velocity Shaped gave them.
    ParticleArrays ps = Shaped(system.m_Shape, 10);
    for (size_t i = 0; i < ps.count(); ++i)
    {
        EXPECT_EQ(ps.position[i], Vector3f(0, 0, 0));
        EXPECT_EQ(ps.velocity[i], Vector3f(0, 0, 2));
    }
    DestroyObjectImmediately(&gameObject);
}
