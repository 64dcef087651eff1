// Laying out 10,000 characters of prose into glyph quads, against the least a layout must do: a
// plain loop summing the same characters' advances from an array. Two more references bound the
// output's own cost: a plain loop writing the same quads from a ready table of glyphs (no kerning,
// snapping or measuring), and filling the same bytes of vertices and indices with memset, which no
// layout can go below.
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/Filters/Misc/TextMeshGenerator.h"
#include "Runtime/TestSupport/BenchmarkRatioReporter.h"
#include "Runtime/TestSupport/ObjectModel/ObjectModelStartup.h"
#include <benchmark/benchmark.h>
#include <cstring>
#include <string>
#include <vector>

namespace
{
    // Sets the prose length, the buffer sizes and the item counts alike. At four vertices a
    // character the highest vertex index is 39,999, which fits the 16-bit indices; above 16,384
    // characters it no longer would.
    const int kCharacters = 10000;

    // Words of 2 to 9 letters, lines of about 60 characters, from a fixed linear congruential stream.
    std::string MakeProse()
    {
        std::string text;
        // The seed is fixed, so repeated runs of a build lay out the same text. The product wraps
        // at 32 bits, and only the upper half is handed out because the low bits of such a
        // generator repeat after short periods.
        uint32_t state = 12345;
        auto next = [&state] { return (state = state * 1664525u + 1013904223u) >> 16; };
        int line = 0;
        while (int(text.size()) < kCharacters)
        {
            const int letters = 2 + int(next() % 8);
            // Both this loop and the separator below stop at the limit, so the text ends at
            // exactly kCharacters even if that cuts a word short; the item counts of the
            // benchmarks rely on it.
            for (int i = 0; i < letters && int(text.size()) < kCharacters; ++i)
                text += char((i == 0 && next() % 5 == 0 ? 'A' : 'a') + next() % 26);
            // Counts the word and its separator. A line at 58 that gains a 9-letter word stands at
            // 68 and breaks there, so a break follows the word that passes 60.
            line += letters + 1;
            if (int(text.size()) < kCharacters)
                text += line > 60 ? '\n' : ' ';
            if (line > 60)
                line = 0;
        }
        return text;
    }

    // Printable ASCII with advances of 5 to 12 units and the kerning of upper-case pairs.
    Font* MakeFont()
    {
        Font* font = ProduceTyped<Font>();
        font->Reset();
        font->SetGridFont(false);
        font->SetLineSpacing(19);
        for (int c = 32; c < 127; ++c)
        {
            CharacterInfo info;
            info.index = uint32_t(c);
            // 'A' is 65, so its advance is 5 + 1 = 6 and its quad is 5 wide. The quad's negative
            // height runs down from -2 to -14, and its texture cell is column 1, row 4 of a 16 by
            // 8 grid.
            info.width = float(5 + c % 8);
            info.vert = Rectf(0.5F, -2, info.width - 1, -12);
            info.uv = Rectf(float(c % 16) / 16, float(c / 16) / 8, 1.0F / 16, 1.0F / 8);
            font->GetCharacterRects().push_back(info);
        }
        font->AwakeAfterLoad(kAwakeDefault);
        KerningValues& kerning = font->GetKerningValuesForWriting();
        // Each capital is paired with every third small letter, a, d, g up to y: 26 * 9 = 234
        // pairs. The prose has capitals only at the start of a word, so this is the order in which
        // it can meet them.
        for (uint16_t a = 'A'; a <= 'Z'; ++a)
            for (uint16_t b = 'a'; b <= 'z'; b += 3)
                kerning.push_back(KerningPair { { a, b }, -0.5F });
        return font;
    }

    struct Glyph
    {
        float x, y, width, height, advance;
        float texels[8];
    };

    struct Fixture
    {
        Fixture()
        {
            StartObjectModelOnce();
            font = MakeFont();
            prose = MakeProse();
            // Filled for the codes 0 to 127, those the font was given no glyph for included, so
            // that the "& 127" lookups in the timed loops cannot leave the tables.
            for (int c = 0; c < 128; ++c)
            {
                advances[c] = font->GetCharacterWidth(c);
                Rectf vert, uv;
                bool flipped;
                font->GetCharacterRenderInfo(c, 0, 0, vert, uv, flipped);
                const float u0 = uv.x, u1 = uv.x + uv.width, v0 = uv.y, v1 = uv.y + uv.height;
                glyphs[c] =
                    Glyph { vert.x, vert.y, vert.width, vert.height, advances[c], { u0, v1, u1, v1, u1, v0, u0, v0 } };
            }
        }
        Font* font;
        std::string prose;
        float advances[128];
        Glyph glyphs[128];
    };

    Fixture& GetFixture()
    {
        // Built on the first call, after main has started, and shared from then on. The benchmarks
        // that use it ask for it before their timed loop, so the building is not measured.
        static Fixture fixture;
        return fixture;
    }
}

static void BM_Layout(benchmark::State& state)
{
    Fixture& fixture = GetFixture();
    TextMeshGenerator generator;
    generator.SetFont(fixture.font);
    generator.SetText(fixture.prose);
    generator.SetLineSpacing(1);
    generator.SetTabWidth(fixture.font->GetTabWidth() * 4);
    generator.SetPixelSnapping(true);
    std::vector<uint8_t> vertices(size_t(kCharacters) * 4 * TextMeshGenerator::kVertexStride);
    std::vector<uint16_t> indices(size_t(kCharacters) * 6);
    for (auto _ : state)
    {
        int vertexCount = 0, indexCount = 0;
        const AABB box = generator.Generate(vertices.data(), indices.data(), vertexCount, indexCount);
        benchmark::DoNotOptimize(box);
        benchmark::DoNotOptimize(vertices.data());
    }
    state.SetItemsProcessed(state.iterations() * kCharacters);
}
BENCHMARK(BM_Layout)->Unit(benchmark::kMicrosecond);

static void BM_SumAdvances(benchmark::State& state)
{
    Fixture& fixture = GetFixture();
    const std::string& prose = fixture.prose;
    for (auto _ : state)
    {
        float x = 0;
        for (const char c : prose)
            x += fixture.advances[uint8_t(c) & 127];
        benchmark::DoNotOptimize(x);
    }
    state.SetItemsProcessed(state.iterations() * kCharacters);
}
BENCHMARK(BM_SumAdvances)->Unit(benchmark::kMicrosecond);

static void BM_WriteQuads(benchmark::State& state)
{
    Fixture& fixture = GetFixture();
    const std::string& prose = fixture.prose;
    std::vector<uint8_t> vertices(size_t(kCharacters) * 4 * TextMeshGenerator::kVertexStride);
    std::vector<uint16_t> indices(size_t(kCharacters) * 6);
    const float lineHeight = fixture.font->GetLineSpacing(0);
    for (auto _ : state)
    {
        float x = 0, y = 0;
        // The two counters part at whitespace, which takes four vertices but no indices. For "a b"
        // the characters start at vertices 0, 4 and 8, while b's indices start at 6 and refer to
        // vertex 8 onwards.
        int vertexAt = 0, indexAt = 0;
        for (const char c : prose)
        {
            float* out =
                reinterpret_cast<float*>(vertices.data() + size_t(vertexAt) * TextMeshGenerator::kVertexStride);
            vertexAt += 4;
            if (c == ' ' || c == '\n')
            {
                if (c == '\n')
                {
                    x = 0;
                    y -= lineHeight;
                }
                // A vertex is five floats, x, y, z, u and v, so this step and the out[] offsets
                // below hold only while kVertexStride is 20 bytes. Whitespace collapses to the pen
                // position and leaves u and v unwritten.
                for (int k = 0; k < 4; ++k)
                {
                    out[5 * k] = x;
                    out[5 * k + 1] = y;
                    out[5 * k + 2] = 0;
                }
                x += fixture.advances[uint8_t(c) & 127];
                continue;
            }
            const Glyph& g = fixture.glyphs[uint8_t(c) & 127];
            const float left = x + g.x, right = left + g.width, top = y + g.y, bottom = top + g.height;
            const float* t = g.texels;
            // Stored straight into the destination: a copy through a local array stalls on reading
            // back what was just written.
            out[0] = left, out[1] = top, out[2] = 0, out[3] = t[0], out[4] = t[1];
            out[5] = right, out[6] = top, out[7] = 0, out[8] = t[2], out[9] = t[3];
            out[10] = right, out[11] = bottom, out[12] = 0, out[13] = t[4], out[14] = t[5];
            out[15] = left, out[16] = bottom, out[17] = 0, out[18] = t[6], out[19] = t[7];
            // First vertex of this quad, whose triangles are (k + 1, k + 2, k) and (k + 2, k + 3,
            // k): a quad starting at 4 gives 5, 6, 4 and 6, 7, 4.
            const int k = vertexAt - 4;
            uint16_t* i = indices.data() + indexAt;
            i[0] = uint16_t(k + 1);
            i[1] = uint16_t(k + 2);
            i[2] = uint16_t(k);
            i[3] = uint16_t(k + 2);
            i[4] = uint16_t(k + 3);
            i[5] = uint16_t(k);
            indexAt += 6;
            x += g.advance;
        }
        benchmark::DoNotOptimize(vertices.data());
        benchmark::DoNotOptimize(indices.data());
        // Makes the compiler treat the buffers as read here, so that the stores of one pass cannot
        // be dropped as overwritten by the next.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kCharacters);
}
BENCHMARK(BM_WriteQuads)->Unit(benchmark::kMicrosecond);

static void BM_FillBuffers(benchmark::State& state)
{
    std::vector<uint8_t> vertices(size_t(kCharacters) * 4 * TextMeshGenerator::kVertexStride);
    std::vector<uint16_t> indices(size_t(kCharacters) * 6);
    uint8_t value = 0;
    for (auto _ : state)
    {
        // The value changes with each pass, so a pass does not rewrite the bytes already there; it
        // wraps to 0 after 255.
        std::memset(vertices.data(), ++value, vertices.size());
        std::memset(indices.data(), value, indices.size() * sizeof(uint16_t));
        benchmark::DoNotOptimize(vertices.data());
        benchmark::DoNotOptimize(indices.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kCharacters);
}
BENCHMARK(BM_FillBuffers)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // The pairs are given as strings and must match the functions registered above, so renaming a
    // benchmark means changing them here too.
    BenchmarkRatioReporter reporter({ { "BM_Layout", "BM_SumAdvances", "per 10,000 characters" },
                                      { "BM_Layout", "BM_WriteQuads", "per 10,000 characters" },
                                      { "BM_Layout", "BM_FillBuffers", "per 10,000 characters" },
                                      { "BM_WriteQuads", "BM_SumAdvances", "per 10,000 characters" },
                                      { "BM_FillBuffers", "BM_SumAdvances", "per 10,000 characters" } });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
