// Parse and scan throughput over the tests' shader library, repeated many times, and over one large
// shader of the size the game ships.
#include "External/zudizider/Library/ParseShaderText.h"
#include "External/zudizider/Library/ZudiziDerScanner.h"
#include "External/zudizider/bench/LargeShaderText.h"
#include "ZudiziDerGrammar.hpp"
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
    // Times two depths of work on the same texts: Scan pulls tokens from the scanner alone, while
    // Parse runs the whole parser, so comparing the two shows what the grammar adds. The text sets
    // come through function pointers and are built on first use, before the timed loop starts, so
    // file reading stays out of the figures. Parse first checks a set marked clean and gives up if
    // a text fails; Scan times its set unchecked.
    const int kRepeats = 100;
    // The renderer whose sub-programs are kept (OpenGL ES 2.0); the others are parsed and dropped.
    const int kRenderer = 8;

    struct ShaderSet
    {
        std::vector<std::string> texts;
        // Every text parses without a message (the library holds error cases on purpose).
        bool clean;
    };

    // Every library shader, in name order, kRepeats times over.
    const ShaderSet& Library()
    {
        // Built once, by whichever benchmark asks first; later runs share the same strings.
        static const ShaderSet set = [] {
            std::vector<std::string> files;
            for (const auto& entry : std::filesystem::directory_iterator(ZUDIZIDER_TEST_DATA_DIR))
                if (entry.path().extension() == ".shader")
                    files.push_back(entry.path().string());
            // Directory iteration has no specified order, so sorting keeps the sequence of texts
            // the same from run to run.
            std::sort(files.begin(), files.end());
            std::vector<std::string> one;
            for (const std::string& file : files)
            {
                // Binary mode keeps line endings as they are on disk, so the byte counts match the
                // files.
                std::ifstream in(file, std::ios::binary);
                std::ostringstream text;
                text << in.rdbuf();
                one.push_back(text.str());
            }
            // Not clean, so CheckClean passes this set without parsing it.
            ShaderSet all { {}, false };
            // Appends the whole list each time: files a and b give a, b, a, b and so on, 200 texts
            // in all.
            for (int i = 0; i < kRepeats; ++i)
                all.texts.insert(all.texts.end(), one.begin(), one.end());
            return all;
        }();
        return set;
    }

    const ShaderSet& Large()
    {
        static const ShaderSet set { { ZudiziDer::MakeLargeShaderText() }, true };
        return set;
    }

    int64_t TotalBytes(const std::vector<std::string>& texts)
    {
        int64_t bytes = 0;
        for (const std::string& text : texts)
            bytes += static_cast<int64_t>(text.size());
        return bytes;
    }

    // A set that should parse cleanly but does not would time the error path: such a run is an error.
    bool CheckClean(benchmark::State& state, const ShaderSet& set)
    {
        // True means the set may be timed, not that it was checked.
        if (!set.clean)
            return true;
        for (const std::string& text : set.texts)
        {
            ShaderErrors errors;
            // Accepted text that still left a message counts as a failure too.
            if (!ZudiziDer::ParseShaderText(text.data(), text.size(), kRenderer, errors) || !errors.empty())
            {
                // The parser can refuse a text without leaving a message, and then there is no
                // first error to read.
                const std::string message =
                    errors.empty() ? "not accepted"
                                   : errors.begin()->message + " at line " + std::to_string(errors.begin()->line);
                state.SkipWithError(("a shader of the set does not parse cleanly: " + message).c_str());
                return false;
            }
        }
        return true;
    }

    void Parse(benchmark::State& state, const ShaderSet& (*shaders)())
    {
        const ShaderSet& set = shaders();
        if (!CheckClean(state, set))
            return;
        for (auto _ : state)
        {
            for (const std::string& text : set.texts)
            {
                // A fresh list for each text, so messages from the library's error cases don't
                // pile up over the run.
                ShaderErrors errors;
                benchmark::DoNotOptimize(ZudiziDer::ParseShaderText(text.data(), text.size(), kRenderer, errors));
            }
        }
        state.SetBytesProcessed(state.iterations() * TotalBytes(set.texts));
        state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(set.texts.size()));
        state.counters["shaders"] = static_cast<double>(set.texts.size());
        const double bytesPerShader = static_cast<double>(TotalBytes(set.texts)) / double(set.texts.size());
        state.counters["KB/shader"] = bytesPerShader / 1024.0;
    }
    BENCHMARK_CAPTURE(Parse, library, &Library)->Unit(benchmark::kMillisecond);
    BENCHMARK_CAPTURE(Parse, large, &Large)->Unit(benchmark::kMillisecond);

    void Scan(benchmark::State& state, const ShaderSet& (*shaders)())
    {
        const ShaderSet& set = shaders();
        // Runs on across all iterations, as the rate counter below divides the total by the
        // elapsed time.
        int64_t tokens = 0;
        for (auto _ : state)
        {
            for (const std::string& text : set.texts)
            {
                ShaderErrors errors;
                yyscan_t scanner = ZudiziDer::ZudiziDerScanText(text.data(), text.size(), &errors);
                ZDZSTYPE value;
                // A token of zero or less ends the text and is not counted.
                for (int token; (token = ZudiziDer::ZudiziDerLex(&value, scanner)) > 0; ++tokens)
                    if (token == TOK_IDENT || token == TOK_STRING || token == TOK_PROPREF)
                        std::free(value.str);
                ZudiziDer::ZudiziDerScanEnd(scanner);
            }
        }
        state.SetBytesProcessed(state.iterations() * TotalBytes(set.texts));
        state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(set.texts.size()));
        // For example, 1,000,000 tokens in 2 seconds show as 500,000 per second.
        state.counters["tokens/s"] = benchmark::Counter(static_cast<double>(tokens), benchmark::Counter::kIsRate);
    }
    BENCHMARK_CAPTURE(Scan, library, &Library)->Unit(benchmark::kMillisecond);
    BENCHMARK_CAPTURE(Scan, large, &Large)->Unit(benchmark::kMillisecond);
}
