#include "Runtime/Filters/Misc/StripBuilder.h"
#include <gtest/gtest.h>
#include <vector>

namespace
{
    struct Built
    {
        std::vector<StripVertex> vertices;
        MinMaxAABB bounds { Vector3f::infinityVec, -Vector3f::infinityVec };
    };

    Built Build(LineParameters params, const std::vector<Vector3f>& points)
    {
        Built built;
        built.vertices.resize(points.size() * 2);
        params.output = built.vertices.data();
        params.bounds = &built.bounds;
        BuildStripVertices(params, points.data(), int(points.size()));
        return built;
    }

    void ExpectVertex(const StripVertex& v, const Vector3f& position, float u, float vCoord, const char* what)
    {
        EXPECT_NEAR(v.position.x, position.x, 1e-5F) << what;
        EXPECT_NEAR(v.position.y, position.y, 1e-5F) << what;
        EXPECT_NEAR(v.position.z, position.z, 1e-5F) << what;
        EXPECT_FLOAT_EQ(v.uv[0], u) << what;
        EXPECT_FLOAT_EQ(v.uv[1], vCoord) << what;
    }
}

// Straight along x at depth 5 and round a right angle up y: each point's pair lies across the
// segment leaving it (the last point keeps the previous one), half the width to either side.
TEST(StripBuilderTests, PairsLieAcrossTheOutgoingSegment)
{
    const struct
    {
        const char* what;
        std::vector<Vector3f> points;
        std::vector<Vector3f> expected;
    } cases[] = {
        { "straight",
          { { 0, 0, 5 }, { 2, 0, 5 } },
          { { 0, 0.5F, 5 }, { 0, -0.5F, 5 }, { 2, 0.5F, 5 }, { 2, -0.5F, 5 } } },
        { "corner",
          { { 0, 0, 5 }, { 2, 0, 5 }, { 2, 2, 5 } },
          { { 0, 0.5F, 5 }, { 0, -0.5F, 5 }, { 1.5F, 0, 5 }, { 2.5F, 0, 5 }, { 1.5F, 2, 5 }, { 2.5F, 2, 5 } } },
    };
    for (const auto& c : cases)
    {
        const Built built = Build(LineParameters(), c.points);
        const float last = float(c.points.size() - 1);
        for (size_t i = 0; i < c.expected.size(); ++i)
            ExpectVertex(built.vertices[i], c.expected[i], float(i / 2) / last, i % 2 == 0 ? 1.0F : 0.0F, c.what);
    }
}

// The strip is built in view space, while the bounds hold the world points.
TEST(StripBuilderTests, ViewSpaceVerticesAndWorldBounds)
{
    LineParameters params;
    params.view.SetTranslate(Vector3f(1, 2, 3));
    const Built built = Build(params, { { 0, 0, 2 }, { -2, 0, 2 } });
    ExpectVertex(built.vertices[0], Vector3f(1, 1.5F, 5), 0, 1, "first");
    ExpectVertex(built.vertices[3], Vector3f(-1, 2.5F, 5), 1, 0, "last");
    EXPECT_EQ(built.bounds.m_Min, Vector3f(-2, 0, 2));
    EXPECT_EQ(built.bounds.m_Max, Vector3f(0, 0, 2));
}

// The width runs linearly from start to end and the colours blend in float, rounded to bytes.
TEST(StripBuilderTests, WidthsAndColoursInterpolate)
{
    LineParameters params;
    params.startWidth = 2.0F;
    params.endWidth = 0.0F;
    params.startColor = ColorRGBA32(255, 0, 0, 255);
    params.endColor = ColorRGBA32(0, 0, 255, 55);
    const Built built = Build(params, { { 0, 0, 5 }, { 1, 0, 5 }, { 2, 0, 5 } });
    const float halves[] = { 1.0F, 0.5F, 0.0F };
    const ColorRGBA32 colours[] = { ColorRGBA32(255, 0, 0, 255), ColorRGBA32(128, 0, 128, 155),
                                    ColorRGBA32(0, 0, 255, 55) };
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_NEAR(built.vertices[i * 2].position.y, halves[i], 1e-5F) << i;
        EXPECT_NEAR(built.vertices[i * 2 + 1].position.y, -halves[i], 1e-5F) << i;
        EXPECT_EQ(built.vertices[i * 2].color, colours[i]) << i;
        EXPECT_EQ(built.vertices[i * 2 + 1].color, colours[i]) << i;
    }
}

// With a table, the first point takes entry 0 and the last 255/256 of the way from entry 3 to 4.
TEST(StripBuilderTests, ColourTableSamplesInFixedPoint)
{
    const ColorRGBA32 table[5] = { ColorRGBA32(10, 20, 30, 40), ColorRGBA32(), ColorRGBA32(), ColorRGBA32(0, 0, 0, 0),
                                   ColorRGBA32(200, 100, 255, 1) };
    LineParameters params;
    params.colorTable = table;
    const Built built = Build(params, { { 0, 0, 5 }, { 1, 0, 5 } });
    EXPECT_EQ(built.vertices[0].color, table[0]);
    EXPECT_EQ(built.vertices[2].color, ColorRGBA32(199, 99, 254, 0));
    // Falling channels floor as well: 100 + floor(-100 * 128 / 256) and 100 + floor(-1 * 128 / 256).
    EXPECT_EQ(LerpColor32(ColorRGBA32(100, 100, 0, 0), ColorRGBA32(0, 99, 0, 0), 128), ColorRGBA32(50, 99, 0, 0));
    EXPECT_EQ(SampleColorTable(table, 3u << 16), table[3]);
}

// Coincident points and a segment along the view ray give no side offset: the strip pinches.
TEST(StripBuilderTests, DegenerateDirectionsPinchTheStrip)
{
    const std::vector<Vector3f> cases[] = { { { 1, 1, 5 }, { 1, 1, 5 } }, { { 0, 0, 2 }, { 0, 0, 6 } } };
    for (const auto& points : cases)
    {
        const Built built = Build(LineParameters(), points);
        for (int i = 0; i < 2; ++i)
        {
            EXPECT_EQ(built.vertices[i * 2].position, built.vertices[i * 2 + 1].position);
            EXPECT_EQ(built.vertices[i * 2].position, points[i]);
        }
    }
}
