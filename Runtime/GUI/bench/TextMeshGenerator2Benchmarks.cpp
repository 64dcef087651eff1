// Finding cached layouts among 500 GUI strings, against the look-up a user would write by hand: an
// std::unordered_map from the same strings.
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/GUI/TextMeshGenerator2.h"
#include "Runtime/TestSupport/BenchmarkRatioReporter.h"
#include "Runtime/TestSupport/ObjectModel/ObjectModelStartup.h"
#include <benchmark/benchmark.h>
#include <string>
#include <unordered_map>
#include <vector>

namespace
{
    const int kStrings = 500;

    // Labels of 6 to 24 letters, as buttons and captions carry, from a fixed linear congruential stream.
    std::vector<std::u16string> MakeLabels()
    {
        std::vector<std::u16string> labels;
        uint32_t state = 777;
        // The upper 16 bits are used because the low bits of a generator modulo a power of two
        // repeat after short periods.
        auto next = [&state] { return (state = state * 1664525u + 1013904223u) >> 16; };
        for (int i = 0; i < kStrings; ++i)
        {
            std::u16string label;
            const int letters = 6 + int(next() % 19);
            // Each seventh place holds a space and draws no random number, so a change to this
            // pattern shifts the labels that follow.
            for (int k = 0; k < letters; ++k)
                label += char16_t(k % 7 == 6 ? ' ' : 'a' + next() % 26);
            label += char16_t('0' + i % 10);
            labels.push_back(label);
        }
        return labels;
    }

    // One font and one set of labels, laid out once and shared by both benchmarks, with the map
    // holding the addresses of the cached layouts.
    struct Fixture
    {
        Fixture()
        {
            StartObjectModelOnce();
            font = ProduceTyped<Font>();
            font->Reset();
            font->SetGridFont(false);
            font->SetLineSpacing(16);
            for (int c = 32; c < 127; ++c)
            {
                CharacterInfo info;
                info.index = uint32_t(c);
                info.width = float(5 + c % 8);
                // Widths run from 5 to 12 by character code: 'a' is 97, 97 % 8 is 1, so it is 6
                // wide.
                info.vert = Rectf(0, 0, info.width, -12);
                font->GetCharacterRects().push_back(info);
            }
            font->AwakeAfterLoad(kAwakeDefault);
            labels = MakeLabels();
            for (const std::u16string& label : labels)
            {
                const UTF16String key(reinterpret_cast<const uint16_t*>(label.data()), int(label.size()));
                // This call also fills the cache that BM_CachedGet reads. The map keeps bare
                // pointers, so they hold only while nothing drops the layouts.
                reference.emplace(label, &TextMeshGenerator2::Get(key, font, 0, 0, 40, 0, 0));
            }
        }
        Font* font;
        std::vector<std::u16string> labels;
        std::unordered_map<std::u16string, TextMeshGenerator2*> reference;
    };

    Fixture& GetFixture()
    {
        // Built on the first call, which both benchmarks make before their timed loop, so laying
        // out the strings is not measured.
        static Fixture fixture;
        return fixture;
    }
}

static void BM_CachedGet(benchmark::State& state)
{
    Fixture& fixture = GetFixture();
    for (auto _ : state)
        for (const std::u16string& label : fixture.labels)
        {
            // A view of the caller's characters, as a managed string gives.
            const UTF16String key(reinterpret_cast<const uint16_t*>(label.data()), int(label.size()));
            // The arguments after the key must equal those in the fixture; a different tab size,
            // for instance, would miss and time a new layout in the first round.
            benchmark::DoNotOptimize(&TextMeshGenerator2::Get(key, fixture.font, 0, 0, 40, 0, 0));
        }
    state.SetItemsProcessed(state.iterations() * kStrings);
}
BENCHMARK(BM_CachedGet)->Unit(benchmark::kMicrosecond);

static void BM_UnorderedMapFind(benchmark::State& state)
{
    // The result of find is dereferenced without a check because the fixture put each of these
    // labels into the map.
    Fixture& fixture = GetFixture();
    for (auto _ : state)
        for (const std::u16string& label : fixture.labels)
            benchmark::DoNotOptimize(fixture.reference.find(label)->second);
    state.SetItemsProcessed(state.iterations() * kStrings);
}
BENCHMARK(BM_UnorderedMapFind)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // The two strings repeat the function names that BENCHMARK registers, so renaming a function
    // means changing them here too.
    BenchmarkRatioReporter reporter("BM_CachedGet", "BM_UnorderedMapFind", "per 500 look-ups");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
