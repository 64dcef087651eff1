#include "Runtime/Camera/LightProbes.h"
#include "tools/packer/LightProbesDescription.h"
#include "tools/packer/tests/PackedObjectReader.h"
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace
{
    typedef ObjectPtr<LightProbes> ProbesPtr;

    // A unit cube's corners (bit 0 for x, 1 for y, 2 for z), warm at x = 0 and cool at x = 1, in six
    // cells about the diagonal from corner 0 to corner 7.
    nlohmann::json Cube()
    {
        nlohmann::json positions = nlohmann::json::array(), ambient = nlohmann::json::array();
        for (int i = 0; i < 8; ++i)
        {
            positions.push_back({ i & 1, (i >> 1) & 1, (i >> 2) & 1 });
            ambient.push_back((i & 1) != 0 ? nlohmann::json({ 0.0, 0.1, 0.4 }) : nlohmann::json({ 0.6, 0.3, 0.0 }));
        }
        return {
            { "name", "Cube" },
            { "positions", positions },
            { "ambient", ambient },
            { "tetrahedra",
              { { 0, 1, 3, 7 }, { 0, 3, 2, 7 }, { 0, 2, 6, 7 }, { 0, 6, 4, 7 }, { 0, 4, 5, 7 }, { 0, 5, 1, 7 } } }
        };
    }
}

// Each cell's matrix gives barycentric weights that rebuild the point from its corners; neighbours
// meet across shared faces both ways, the hull's faces lead to outer cells that lead back; a probe's
// ambient colour is what its constant term lights; and the engine's own walk blends the light
// linearly in x inside the cube.
TEST(LightProbesDescription, CellsAreWorkedOutFromThePositions)
{
    ProbesPtr probes = PackAndReadObject<LightProbes>(&PackLightProbesDescription, Cube());
    EXPECT_EQ(probes->GetName(), "Cube");
    ASSERT_EQ(probes->GetCount(), 8);
    ASSERT_EQ(probes->GetCellCount(), 6 + 12) << "an outer cell beyond each of the hull's 12 triangles";
    EXPECT_NEAR(probes->GetCoefficients()[1].sh[2] * 0.2820948F, 0.4F, 1e-6F);
    EXPECT_EQ(probes->GetCoefficients()[1].sh[3], 0.0F);
    const std::vector<Tetrahedron>& cells = probes->GetTetrahedra();
    int hullFaces = 0;
    for (int t = 0; t < 6; ++t)
    {
        const Tetrahedron& cell = cells[size_t(t)];
        float weights[4];
        probes->GetBarycentricCoordinates(Vector3f(0.3F, 0.2F, 0.1F), t, weights);
        Vector3f rebuilt(0, 0, 0);
        float sum = 0;
        for (int i = 0; i < 4; ++i)
        {
            rebuilt += probes->GetPositions()[size_t(cell.indices[i])] * weights[i];
            sum += weights[i];
        }
        EXPECT_NEAR(Magnitude(rebuilt - Vector3f(0.3F, 0.2F, 0.1F)), 0.0F, 1e-5F) << t;
        EXPECT_NEAR(sum, 1.0F, 1e-6F) << t;
        for (int i = 0; i < 4; ++i)
        {
            const int across = cell.neighbors[i];
            ASSERT_GE(across, 0) << t;
            hullFaces += across >= 6;
            const int* back = cells[size_t(across)].neighbors;
            EXPECT_NE(std::find(back, back + 4, t), back + 4) << t << " and " << across;
        }
    }
    EXPECT_EQ(hullFaces, 12) << "two triangles on each of the cube's sides";
    for (size_t o = 6; o < cells.size(); ++o)
        for (int j = 0; j < 3; ++j)
            EXPECT_GE(cells[o].neighbors[j], 6) << "outer cells meet across the hull's edges: " << o;

    for (const Vector3f& p : { Vector3f(0.1F, 0.5F, 0.5F), Vector3f(0.75F, 0.9F, 0.2F), Vector3f(0.5F, 0.1F, 0.95F) })
    {
        float sh[27], weights[4];
        int cell = -1;
        probes->GetInterpolatedLightProbe(p, nullptr, sh, cell, weights);
        ASSERT_GE(cell, 0);
        EXPECT_NEAR(sh[0] * 0.2820948F, 0.6F * (1 - p.x), 1e-5F);
        EXPECT_NEAR(sh[2] * 0.2820948F, 0.4F * p.x, 1e-5F);
    }
}

// Outside the hull, beyond its sides, the walk ends in the outer cell whose swept triangle passes
// through the point: its three weights rebuild the point from the corners moved along their hull
// rays, and the light blends the hull triangle's probes. Beyond the cool side at x = 1 the light is the cool probes'.
TEST(LightProbesDescription, PointsOutsideTheHullAreLitByTheirOuterCell)
{
    ProbesPtr probes = PackAndReadObject<LightProbes>(&PackLightProbesDescription, Cube());
    const std::vector<Vector3f>& positions = probes->GetPositions();
    for (int i = 0; i < 8; ++i)
        EXPECT_NEAR(Magnitude(probes->GetHullRays()[size_t(i)]), 1.0F, 1e-5F) << "every corner is on the hull";
    for (const Vector3f& p : { Vector3f(1.5F, 0.5F, 0.4F), Vector3f(3, 0.2F, 0.7F), Vector3f(0.5F, 2.5F, 0.5F),
                               Vector3f(0.5F, -1.5F, 0.4F), Vector3f(0.3F, 0.6F, -2) })
    {
        float sh[27], weights[4];
        int cell = -1;
        probes->GetInterpolatedLightProbe(p, nullptr, sh, cell, weights);
        ASSERT_GE(cell, 6) << p.x << ", " << p.y << ", " << p.z;
        const Tetrahedron& outer = probes->GetTetrahedra()[size_t(cell)];
        EXPECT_EQ(weights[3], 0.0F);
        EXPECT_NEAR(weights[0] + weights[1] + weights[2], 1.0F, 1e-5F);
        Vector3f base(0, 0, 0), ray(0, 0, 0);
        float warm = 0, cool = 0;
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_GE(weights[i], -1e-4F) << "the point lies within its swept triangle";
            const size_t corner = size_t(outer.indices[i]);
            base += positions[corner] * weights[i];
            ray += probes->GetHullRays()[corner] * weights[i];
            ((corner & 1) != 0 ? cool : warm) += weights[i];
        }
        const float t = Dot(p - base, ray) / Dot(ray, ray);
        EXPECT_GT(t, 0.0F) << "out along the rays";
        EXPECT_NEAR(Magnitude(base + ray * t - p), 0.0F, 1e-3F) << p.x << ", " << p.y << ", " << p.z;
        EXPECT_NEAR(sh[0] * 0.2820948F, 0.6F * warm, 1e-5F);
        EXPECT_NEAR(sh[2] * 0.2820948F, 0.4F * cool, 1e-5F);
        if (p.x > 1)
        {
            EXPECT_NEAR(cool, 1.0F, 1e-5F) << "beyond the cool side";
        }
    }
}

namespace
{
    // What the device's forward base pass makes of a probe's coefficients for a normal n: the
    // constant, linear and quadratic terms with the cosine lobe folded in, in the engine's order and
    // signs of the basis (x, y, z at coefficients 3, 1, 2).
    Vector3f Irradiance(const ProbeCoefficients& probe, const Vector3f& n)
    {
        Vector3f out;
        for (int c = 0; c < 3; ++c)
        {
            const auto at = [&](int k) { return probe.sh[k * 3 + c]; };
            out[c] = 0.2820948F * at(0) - 0.0788479F * at(6) - 0.3257350F * at(3) * n.x - 0.3257350F * at(1) * n.y +
                     0.3257350F * at(2) * n.z + 0.2731371F * at(4) * n.x * n.y - 0.2731371F * at(5) * n.y * n.z +
                     0.2365437F * at(6) * n.z * n.z - 0.2731371F * at(7) * n.z * n.x +
                     0.1365685F * at(8) * (n.x * n.x - n.y * n.y);
        }
        return out;
    }
}

// The sun lights a probe that sees it as a per-pixel light would a surface facing it (twice its
// colour), with the band-limited cosine's 1/17 left on the far side; a box between a probe and the
// sun leaves the probe its ambient alone.
TEST(LightProbesDescription, TheSunLightsTheProbesThatSeeIt)
{
    const Vector3f toSun = Normalize(Vector3f(1, 2, -2));
    nlohmann::json d = Cube();
    // A slab above probe 2 (0, 1, 0) along the sun's direction shades it alone.
    d["sun"] = { { "direction", { 1, 2, -2 } },
                 { "color", { 0.5, 0.25, 0.125 } },
                 { "occluders", { { 0.2, 1.5, -0.9, 0.6, 2.0, -0.2 } } } };
    ProbesPtr probes = PackAndReadObject<LightProbes>(&PackLightProbesDescription, d);
    ASSERT_EQ(probes->GetCount(), 8);
    const Vector3f sun(1.0F, 0.5F, 0.25F); // twice the colour
    for (int i = 0; i < 8; ++i)
    {
        SCOPED_TRACE(i);
        const Vector3f ambient = (i & 1) != 0 ? Vector3f(0.0F, 0.1F, 0.4F) : Vector3f(0.6F, 0.3F, 0.0F);
        const Vector3f facing = Irradiance(probes->GetCoefficients()[size_t(i)], toSun);
        const Vector3f away = Irradiance(probes->GetCoefficients()[size_t(i)], -toSun);
        const Vector3f side = Irradiance(probes->GetCoefficients()[size_t(i)], Normalize(Vector3f(2, -1, 0)));
        const bool shaded = i == 2;
        EXPECT_NEAR(Magnitude(facing - (shaded ? ambient : ambient + sun)), 0.0F, 1e-5F);
        EXPECT_NEAR(Magnitude(away - (shaded ? ambient : ambient + sun / 17.0F)), 0.0F, 1e-5F);
        // Across the light, the lobe's constant and quadratic parts: (1 - 1.25 / 2) x 4 / 17.
        EXPECT_NEAR(Magnitude(side - (shaded ? ambient : ambient + sun * (1.5F / 17.0F))), 0.0F, 1e-5F);
    }
}

TEST(LightProbesDescription, FaultsAreNamed)
{
    struct Case
    {
        const char* key;
        nlohmann::json value;
        const char* message;
    };
    const Case cases[] = {
        { "tetrahedra", { { 0, 1, 3, 8 } }, "tetrahedron 0 names a probe that does not exist" },
        { "tetrahedra", { { 0, 1, 3, 1.5 } }, "tetrahedron 0 names a probe that does not exist" },
        { "tetrahedra", { { 0, 1, 3, -1 } }, "\"tetrahedra\" must be an array of arrays of 4" },
        { "tetrahedra", { { 0, 1, 2, 3 } }, "tetrahedron 0 is flat" },
        { "tetrahedra", { { 0, 1, 3, 7 }, { 0, 1, 3, 6 }, { 0, 1, 3, 5 } }, "shares a face with two others" },
        { "ambient", { { 1, 1, 1 } }, "\"ambient\" has 1 colours for 8 probes" },
        { "ambient", nullptr, "\"ambient\" must be an array" },
        { "positions", { { 0, 0 } }, "\"positions\" must be an array of arrays of 3" },
        { "sh", 1, "unknown light probe key 'sh'" },
        { "sun", { { "direction", { 0, 0, 0 } }, { "color", { 1, 1, 1 } } }, "the sun's \"direction\" has no length" },
        { "sun", { { "direction", { 0, 1, 0 } } }, "\"color\" must be an array of arrays of 3" },
        { "sun",
          { { "direction", { 0, 1, 0 } }, { "color", { 1, 1, 1 } }, { "occluders", { { 0, 1 } } } },
          "\"occluders\" must be an array of arrays of 6" },
        { "sun",
          { { "direction", { 0, 1, 0 } }, { "color", { 1, 1, 1 } }, { "shadows", true } },
          "unknown sun key 'shadows'" },
        { "sun", 1, "\"sun\" must be an object" },
    };
    for (const Case& c : cases)
    {
        nlohmann::json d = Cube();
        d[c.key] = c.value;
        std::vector<uint8_t> out;
        std::string error;
        EXPECT_FALSE(PackLightProbesDescription(d, out, error)) << c.message;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}
