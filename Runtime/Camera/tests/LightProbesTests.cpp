/*
 * Compares light probe interpolation with a reference table read from a text file, and with small
 * hand-built sets whose answers can be worked out on paper. ReadFixture parses the table into a
 * ProbeFixture, MakeProbes loads that into a LightProbes object through SetData, and the tests
 * then query it with GetInterpolatedLightProbe. The cell argument of that call goes both ways: it
 * brings the start of the walk in and takes the cell found out. Tests that need short or damaged
 * data change their own copy of the fixture before loading it.
 */
#include "Runtime/Camera/LightProbes.h"
#include "Runtime/Camera/tests/CameraTestScene.h"
#include "Runtime/TestSupport/LogCapture.h"
#include <fstream>
#include <sstream>

namespace
{
    // The reference table that tools/probe-fixture/make_probe_fixture.py writes with scipy.
    struct Sample
    {
        Vector3f position;
        // The cell the walk must end in, an index into the fixture's cells.
        int cell = -1;
        float weights[4] = {};
        float sh[27] = {};
    };

    struct ProbeFixture
    {
        // One ray for each position; SetData refuses the set when the two lengths differ.
        std::vector<Vector3f> positions, rays;
        std::vector<ProbeCoefficients> coefficients;
        // Cells refer to probes and to other cells by index, so the order of the lines in the
        // table is part of the data.
        std::vector<Tetrahedron> cells;
        std::vector<Sample> samples;
    };

    ProbeFixture ReadFixture()
    {
        ProbeFixture fixture;
        std::ifstream file(ZIRUZ_LIGHT_PROBE_FIXTURE);
        // EXPECT rather than ASSERT, because ASSERT can only be used in a function returning void.
        // If the file does not open, the loop below ends at once and an empty fixture is returned.
        EXPECT_TRUE(file.is_open()) << ZIRUZ_LIGHT_PROBE_FIXTURE;
        std::string line;
        while (std::getline(file, line))
        {
            // Each line gets its own stream, so a line with too few numbers cannot take values
            // from the next one. Blank lines and unknown kinds match no branch and are skipped.
            std::istringstream in(line);
            std::string kind;
            in >> kind;
            if (kind == "probe")
            {
                Vector3f p, r;
                ProbeCoefficients c;
                in >> p.x >> p.y >> p.z >> r.x >> r.y >> r.z;
                for (float& v : c.sh)
                    in >> v;
                fixture.positions.push_back(p);
                fixture.rays.push_back(r);
                fixture.coefficients.push_back(c);
            }
            else if (kind == "cell")
            {
                Tetrahedron t;
                // The order of these reads is the table's format: four probe indices, four
                // neighbours, then the matrix row by row.
                for (int& i : t.indices)
                    in >> i;
                for (int& n : t.neighbors)
                    in >> n;
                for (auto& row : t.matrix.e)
                    for (float& v : row)
                        in >> v;
                fixture.cells.push_back(t);
            }
            else if (kind == "sample")
            {
                Sample s;
                in >> s.position.x >> s.position.y >> s.position.z >> s.cell;
                for (float& w : s.weights)
                    in >> w;
                for (float& v : s.sh)
                    in >> v;
                fixture.samples.push_back(s);
            }
        }
        return fixture;
    }

    class LightProbesTests : public CameraTestScene
    {
    protected:
        void TearDown() override
        {
            // Instance IDs are kept instead of pointers, so an object that is already gone is
            // simply not found here.
            for (int id : m_Objects)
                if (Object* object = FindLoadedObjectByInstanceID(id))
                    Object::DestroyAndUnregister(object);
            CameraTestScene::TearDown();
        }

        // For sets that must load; a refusal fails the test. The reference stays good until
        // TearDown destroys the object.
        LightProbes& MakeProbes(const ProbeFixture& fixture)
        {
            LightProbes* probes = ProduceTyped<LightProbes>();
            probes->Reset();
            m_Objects.push_back(probes->GetInstanceID());
            EXPECT_TRUE(probes->SetData(fixture.positions, fixture.coefficients, fixture.cells, fixture.rays));
            return *probes;
        }

        std::vector<int> m_Objects;
    };
}

// Points inside the cloud against scipy's barycentric transform, points outside against the sweep's
// cubic solved by numpy; the SH is the weights' blend of the cell's probes. Every start cell reaches
// the same cell.
TEST_F(LightProbesTests, InterpolationMatchesTheReferenceTable)
{
    const ProbeFixture fixture = ReadFixture();
    // Stops the test here, since with no samples the loop below would check nothing and pass.
    ASSERT_EQ(fixture.samples.size(), 16U);
    const LightProbes& probes = MakeProbes(fixture);
    ASSERT_EQ(probes.GetCount(), 12);
    for (const Sample& s : fixture.samples)
        for (const int start : { -1, 0, probes.GetCellCount() - 1 })
        {
            float sh[27], weights[4];
            // A fresh copy for each start, because the call overwrites it with the cell it found.
            int cell = start;
            probes.GetInterpolatedLightProbe(s.position, nullptr, sh, cell, weights);
            ASSERT_EQ(cell, s.cell) << "sample at " << s.position.x << " " << s.position.y << " " << s.position.z
                                    << " from " << start;
            for (int i = 0; i < 4; ++i)
                EXPECT_NEAR(weights[i], s.weights[i], 2e-4F) << "weight " << i << " of cell " << s.cell;
            for (int k = 0; k < 27; ++k)
                EXPECT_NEAR(sh[k], s.sh[k], 5e-4F) << "coefficient " << k << " of cell " << s.cell;
        }
}

// At a probe's own position that probe has weight 1 and the others 0, so the blend must come down
// to its coefficients alone.
TEST_F(LightProbesTests, ProbesThemselvesGiveTheirOwnCoefficients)
{
    const ProbeFixture fixture = ReadFixture();
    const LightProbes& probes = MakeProbes(fixture);
    for (size_t p = 0; p < fixture.positions.size(); ++p)
    {
        float sh[27], weights[4];
        int cell = -1;
        probes.GetInterpolatedLightProbe(fixture.positions[p], nullptr, sh, cell, weights);
        // A probe can be a corner of several cells, and each of them gives the same light there,
        // so only finding some cell is required.
        ASSERT_GE(cell, 0);
        for (int k = 0; k < 27; ++k)
            EXPECT_NEAR(sh[k], fixture.coefficients[p].sh[k], 1e-4F) << "probe " << p;
    }
}

// The renderer's remembered cell is where a walk given -1 starts, and the cell found is remembered.
TEST_F(LightProbesTests, RenderersRememberTheirCell)
{
    const ProbeFixture fixture = ReadFixture();
    const LightProbes& probes = MakeProbes(fixture);
    TestRenderer& renderer = MakeRenderer("lit", Vector3f(0, 0, 0));
    EXPECT_EQ(renderer.GetLightProbeCell(), -1);
    const Sample& s = fixture.samples.front();
    float sh[27], weights[4];
    // With -1 here the start has to come from the renderer, which is given the last cell below.
    int cell = -1;
    renderer.SetLightProbeCell(probes.GetCellCount() - 1);
    probes.GetInterpolatedLightProbe(s.position, &renderer, sh, cell, weights);
    EXPECT_EQ(cell, s.cell);
    EXPECT_EQ(renderer.GetLightProbeCell(), s.cell);
}

TEST_F(LightProbesTests, NoCellsGiveNoLight)
{
    LightProbes* probes = ProduceTyped<LightProbes>();
    m_Objects.push_back(probes->GetInstanceID());
    // The outputs start out non-zero, so the zeros checked below must have been written by the
    // call.
    float sh[27], weights[4] = { 1, 1, 1, 1 };
    for (float& v : sh)
        v = 5;
    // Cell 3 does not exist in an empty set; it has to come back as -1 and not be used as an
    // index.
    int cell = 3;
    probes->GetInterpolatedLightProbe(Vector3f(1, 2, 3), nullptr, sh, cell, weights);
    EXPECT_EQ(cell, -1);
    for (const float v : sh)
        EXPECT_EQ(v, 0.0F);
    for (const float w : weights)
        EXPECT_EQ(w, 0.0F);
}

TEST_F(LightProbesTests, CoefficientsOfTheWrongLengthAreRefused)
{
    ProbeFixture fixture = ReadFixture();
    // One probe and no cells, a set SetData accepts, so the expected length is exactly 27 floats.
    fixture.positions.resize(1);
    fixture.rays.resize(1);
    fixture.coefficients.resize(1);
    fixture.cells.clear();
    LightProbes& probes = MakeProbes(fixture);
    const std::vector<float> replacement(27, 0.5F);
    {
        LogCapture log;
        // The number of sets is a whole-number division: 26 / 27 gives 0, which is what the
        // message reports.
        probes.SetBakedCoefficients(replacement.data(), 26);
        EXPECT_TRUE(log.Contains("Number of coefficient sets (0) has to be equal to current light probe count (1)."));
        // The length fits this time, 27 / 27 = 1, so it is the null pointer that is refused, under
        // the same message.
        probes.SetBakedCoefficients(nullptr, 27);
        EXPECT_TRUE(log.Contains("Number of coefficient sets (1) has to be equal to current light probe count (1)."));
    }
    EXPECT_EQ(probes.GetCoefficients()[0].sh[0], fixture.coefficients[0].sh[0]) << "unchanged";
    // The last of the 27 values is checked, to show that the copy runs to the end.
    probes.SetBakedCoefficients(replacement.data(), 27);
    EXPECT_EQ(probes.GetCoefficients()[0].sh[26], 0.5F);
}

// Each damage leaves the set empty with a message, so a walk never reads past an array.
TEST_F(LightProbesTests, DamagedSetsLoadEmpty)
{
    const ProbeFixture good = ReadFixture();
    // The reference table has 12 probes, numbered 0 to 11, so index 12 is the first one past the
    // end.
    const std::pair<const char*, std::function<void(ProbeFixture&)>> damages[] = {
        { "the coefficient sets do not match the positions", [](ProbeFixture& f) { f.coefficients.pop_back(); } },
        { "the hull rays do not match the positions", [](ProbeFixture& f) { f.rays.push_back(Vector3f(0, 1, 0)); } },
        { "a cell names a probe that does not exist", [](ProbeFixture& f) { f.cells[0].indices[2] = 12; } },
        { "a cell names a probe that does not exist", [](ProbeFixture& f) { f.cells.back().indices[0] = -1; } },
        { "a cell names a neighbour that does not exist", [](ProbeFixture& f) { f.cells[1].neighbors[0] = 40; } },
        { "a cell names a neighbour that does not exist", [](ProbeFixture& f) { f.cells[1].neighbors[3] = -2; } },
    };
    for (const auto& [message, damage] : damages)
    {
        // Each damage works on a new copy, so that they do not add up.
        ProbeFixture fixture = good;
        damage(fixture);
        // MakeProbes is not used because it expects the load to succeed.
        LightProbes* probes = ProduceTyped<LightProbes>();
        probes->Reset();
        m_Objects.push_back(probes->GetInstanceID());
        // A new capture for each case, as some messages occur twice and an earlier one must not
        // satisfy a later check.
        LogCapture log;
        EXPECT_FALSE(probes->SetData(fixture.positions, fixture.coefficients, fixture.cells, fixture.rays));
        EXPECT_TRUE(log.Contains(message));
        EXPECT_EQ(probes->GetCount(), 0);
        EXPECT_EQ(probes->GetCellCount(), 0);
    }
}

// A hull triangle swept straight up (all rays (0, 0, 1)) makes the outer cell's polynomial linear:
// the quadratic branch solves t = z, and the weights are the point's barycentric ones in the
// triangle. Below the triangle the walk leaves for the inner side, which this set does not have.
TEST_F(LightProbesTests, ASweptTriangleTakesTheQuadraticBranch)
{
    ProbeFixture fixture;
    fixture.positions = { Vector3f(0, 0, 0), Vector3f(0, 1, 0), Vector3f(1, 0, 0) };
    fixture.rays.assign(3, Vector3f(0, 0, 1));
    fixture.coefficients.resize(3);
    // Probes 0, 1 and 2 carry 1, 2 and 3, so the blended value shows which weight went to which
    // probe.
    for (int p = 0; p < 3; ++p)
        fixture.coefficients[size_t(p)].sh[0] = float(p + 1);
    Tetrahedron outer;
    outer.indices[0] = 0;
    outer.indices[1] = 1;
    outer.indices[2] = 2;
    // An outer cell has only three probes; the negative fourth index is accepted here as its mark.
    outer.indices[3] = -2;
    // a = 0, b = -dot(ray, normal) = -1, c = dot(point - P0, normal) = z.
    outer.matrix.e[1][3] = -1;
    outer.matrix.e[2][2] = 1;
    fixture.cells = { outer };
    const LightProbes& probes = MakeProbes(fixture);

    float sh[27], weights[4];
    int cell = -1;
    // With z = 2.5 the equation is -t + 2.5 = 0, so t = 2.5 lifts the triangle to the point's
    // height. There the point is 0.3 of the way to probe 1 and 0.2 to probe 2, leaving 0.5 for
    // probe 0.
    probes.GetInterpolatedLightProbe(Vector3f(0.2F, 0.3F, 2.5F), nullptr, sh, cell, weights);
    EXPECT_EQ(cell, 0);
    const float expected[4] = { 0.5F, 0.3F, 0.2F, 0.0F };
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(weights[i], expected[i], 1e-5F) << i;
    EXPECT_NEAR(sh[0], 0.5F * 1 + 0.3F * 2 + 0.2F * 3, 1e-5F);

    // Cleared so that the second walk does not start from the cell the first one found.
    cell = -1;
    probes.GetInterpolatedLightProbe(Vector3f(0.2F, 0.3F, -1), nullptr, sh, cell, weights);
    EXPECT_EQ(cell, -1);
    // Not every output is zero when the walk leaves the set: the fourth weight stays at -1 while
    // the light is 0.
    EXPECT_EQ(weights[3], -1.0F);
    EXPECT_EQ(sh[0], 0.0F);
}
