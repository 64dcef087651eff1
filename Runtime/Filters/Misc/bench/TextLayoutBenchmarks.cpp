// Laying out 10,000 characters of prose into glyph quads, against the least a layout must do: a
// plain loop summing the same characters' advances from an array.
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/Filters/Misc/TextMeshGenerator.h"
#include "Runtime/TestSupport/BenchmarkRatioReporter.h"
#include "Runtime/TestSupport/ObjectModel/ObjectModelStartup.h"
#include <benchmark/benchmark.h>
#include <string>
#include <vector>

namespace
{
    const int kCharacters = 10000;

    // Words of 2 to 9 letters, lines of about 60 characters, from a fixed linear congruential stream.
    std::string MakeProse()
    {
        std::string text;
        uint32_t state = 12345;
        auto next = [&state] { return (state = state * 1664525u + 1013904223u) >> 16; };
        int line = 0;
        while (int(text.size()) < kCharacters)
        {
            const int letters = 2 + int(next() % 8);
            for (int i = 0; i < letters && int(text.size()) < kCharacters; ++i)
                text += char((i == 0 && next() % 5 == 0 ? 'A' : 'a') + next() % 26);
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
            info.width = float(5 + c % 8);
            info.vert = Rectf(0.5F, -2, info.width - 1, -12);
            info.uv = Rectf(float(c % 16) / 16, float(c / 16) / 8, 1.0F / 16, 1.0F / 8);
            font->GetCharacterRects().push_back(info);
        }
        font->AwakeAfterLoad(kAwakeDefault);
        KerningValues& kerning = font->GetKerningValuesForWriting();
        for (uint16_t a = 'A'; a <= 'Z'; ++a)
            for (uint16_t b = 'a'; b <= 'z'; b += 3)
                kerning.push_back(KerningPair { { a, b }, -0.5F });
        return font;
    }

    struct Fixture
    {
        Fixture()
        {
            StartObjectModelOnce();
            font = MakeFont();
            prose = MakeProse();
            for (int c = 0; c < 128; ++c)
                advances[c] = font->GetCharacterWidth(c);
        }
        Font* font;
        std::string prose;
        float advances[128];
    };

    Fixture& GetFixture()
    {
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

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    BenchmarkRatioReporter reporter("BM_Layout", "BM_SumAdvances", "per 10,000 characters");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
