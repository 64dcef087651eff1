// Parse and scan throughput over the tests' shader library, repeated many times.
#include "External/zudizider/Library/ParseShaderText.h"
#include "External/zudizider/Library/ZudiziDerScanner.h"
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
    const int kRepeats = 100;

    // Every library shader, in name order, kRepeats times over.
    const std::vector<std::string>& Library()
    {
        static const std::vector<std::string> texts = [] {
            std::vector<std::string> files;
            for (const auto& entry : std::filesystem::directory_iterator(ZUDIZIDER_TEST_DATA_DIR))
                if (entry.path().extension() == ".shader")
                    files.push_back(entry.path().string());
            std::sort(files.begin(), files.end());
            std::vector<std::string> one;
            for (const std::string& file : files)
            {
                std::ifstream in(file, std::ios::binary);
                std::ostringstream text;
                text << in.rdbuf();
                one.push_back(text.str());
            }
            std::vector<std::string> all;
            for (int i = 0; i < kRepeats; ++i)
                all.insert(all.end(), one.begin(), one.end());
            return all;
        }();
        return texts;
    }

    int64_t TotalBytes(const std::vector<std::string>& texts)
    {
        int64_t bytes = 0;
        for (const std::string& text : texts)
            bytes += static_cast<int64_t>(text.size());
        return bytes;
    }

    void ParseLibrary(benchmark::State& state)
    {
        const std::vector<std::string>& texts = Library();
        for (auto _ : state)
        {
            for (const std::string& text : texts)
            {
                ShaderErrors errors;
                benchmark::DoNotOptimize(ZudiziDer::ParseShaderText(text.data(), text.size(), 8, errors));
            }
        }
        state.SetBytesProcessed(state.iterations() * TotalBytes(texts));
        state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(texts.size()));
        state.counters["shaders"] = static_cast<double>(texts.size());
    }
    BENCHMARK(ParseLibrary)->Unit(benchmark::kMillisecond);

    void ScanLibrary(benchmark::State& state)
    {
        const std::vector<std::string>& texts = Library();
        int64_t tokens = 0;
        for (auto _ : state)
        {
            for (const std::string& text : texts)
            {
                ShaderErrors errors;
                yyscan_t scanner = ZudiziDer::ZudiziDerScanText(text.data(), text.size(), &errors);
                ZDZSTYPE value;
                for (int token; (token = ZudiziDer::ZudiziDerLex(&value, scanner)) > 0; ++tokens)
                    if (token == TOK_IDENT || token == TOK_STRING || token == TOK_PROPREF)
                        std::free(value.str);
                ZudiziDer::ZudiziDerScanEnd(scanner);
            }
        }
        state.SetBytesProcessed(state.iterations() * TotalBytes(texts));
        state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(texts.size()));
        state.counters["tokens/s"] = benchmark::Counter(static_cast<double>(tokens), benchmark::Counter::kIsRate);
    }
    BENCHMARK(ScanLibrary)->Unit(benchmark::kMillisecond);
}
