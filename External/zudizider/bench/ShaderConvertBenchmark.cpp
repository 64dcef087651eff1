// Parsing and converting every built-in shader (the runtime shader with its device state objects, made
// on a headless 2.0 context) against parsing alone; and the same with the device programs built, as a
// loaded shader asset has them (the driver's compiler, which keeps its own cache of programs it built
// before). The passes take turns in one run.
#include "External/zudizider/Library/ParseShaderText.h"
#include "External/zudizider/Library/Runtime/ConvertParsedShader.h"
#include "Platform/Host/GLSurface.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{
    struct Shaders
    {
        std::unique_ptr<host::GLSurface> surface;
        std::unique_ptr<GfxDevice> device;
        std::map<std::string, std::string> texts; // by shader name
        std::map<std::string, std::unique_ptr<ZudiziDer::IntShader>> converted;
        std::string error;

        Shaders()
        {
            host::SurfaceRequest request;
            request.width = request.height = 16;
            request.apis = { 2 };
            surface = host::CreateGLSurface(request, error);
            if (!surface)
                return;
            device.reset(CreateGfxDeviceGLES20());
            SetGfxDevice(device.get());
            ZudiziDer::InitializeZudiziDer();
            for (const auto& entry : std::filesystem::directory_iterator(ZIRUZ_BUILTIN_SHADERS_DIR))
            {
                std::ifstream in(entry.path(), std::ios::binary);
                std::ostringstream text;
                text << in.rdbuf();
                ShaderErrors errors;
                ZudiziDer::ParseShaderText(text.str().c_str(), text.str().size(), kGfxRendererOpenGLES20, errors);
                texts[ZudiziDer::GetCurrentShaderName()] = text.str();
            }
            ZudiziDer::SetShaderFinder(&Find);
        }

        // Fallbacks find the converted shader of that name, converting it once.
        static ZudiziDer::IntShader* Find(const std::string& name, int& instanceID)
        {
            Shaders& self = Get();
            instanceID = 1;
            auto done = self.converted.find(name);
            if (done != self.converted.end())
                return done->second.get();
            auto text = self.texts.find(name);
            if (text == self.texts.end())
                return nullptr;
            std::unique_ptr<ZudiziDer::ParserShader> parsed;
            ShaderErrors errors;
            ZudiziDer::IntShader* shader = ZudiziDer::ParseShader(text->second.c_str(), text->second.size(), parsed,
                                                                  errors, kGfxRendererOpenGLES20);
            if (shader != nullptr)
                shader->BuildPrograms();
            self.converted[name].reset(shader);
            return shader;
        }

        static Shaders& Get()
        {
            static Shaders shaders;
            return shaders;
        }
    };

    enum Stage
    {
        kParse,
        kConvert,
        kBuild,
        kStageCount
    };

    // One pass over every built-in shader, up to the stage; its time in seconds.
    double RunStage(const Shaders& shaders, int stage)
    {
        using Clock = std::chrono::steady_clock;
        const Clock::time_point start = Clock::now();
        for (const auto& [name, text] : shaders.texts)
        {
            ShaderErrors errors;
            if (stage == kParse)
            {
                benchmark::DoNotOptimize(
                    ZudiziDer::ParseShaderText(text.c_str(), text.size(), kGfxRendererOpenGLES20, errors));
                continue;
            }
            std::unique_ptr<ZudiziDer::ParserShader> parsed;
            std::unique_ptr<ZudiziDer::IntShader> shader(
                ZudiziDer::ParseShader(text.c_str(), text.size(), parsed, errors, kGfxRendererOpenGLES20));
            if (stage == kBuild && shader)
                shader->BuildPrograms();
            benchmark::DoNotOptimize(shader.get());
        }
        return std::chrono::duration<double>(Clock::now() - start).count();
    }

    double Median(std::vector<double> values)
    {
        std::sort(values.begin(), values.end());
        return values.empty() ? 0.0 : values[values.size() / 2];
    }

    // The figures main prints last: medians in ms by stage, and of the ratios to the parse.
    double s_Ms[kStageCount] = {};
    double s_Ratio[kStageCount] = {};

    // The three passes take turns, each going first in its turn, so that whatever else the machine does
    // weighs on all alike: the time is parse and convert's, the counters the medians.
    void StagesInTurn(benchmark::State& state)
    {
        Shaders& shaders = Shaders::Get();
        if (!shaders.error.empty())
        {
            state.SkipWithError(shaders.error.c_str());
            return;
        }
        // A shader that does not convert would time the error path.
        for (const auto& [name, text] : shaders.texts)
        {
            std::unique_ptr<ZudiziDer::ParserShader> parsed;
            ShaderErrors errors;
            if (!std::unique_ptr<ZudiziDer::IntShader>(
                    ZudiziDer::ParseShader(text.c_str(), text.size(), parsed, errors, kGfxRendererOpenGLES20)))
            {
                state.SkipWithError(("the built-in shader " + name + " does not convert").c_str());
                return;
            }
        }
        std::vector<double> times[kStageCount], ratios[kStageCount];
        for (auto _ : state)
        {
            double seconds[kStageCount] = {};
            const int first = static_cast<int>(times[kParse].size() % kStageCount);
            for (int turn = 0; turn < kStageCount; ++turn)
            {
                const int stage = (first + turn) % kStageCount;
                seconds[stage] = RunStage(shaders, stage);
            }
            for (int stage = 0; stage < kStageCount; ++stage)
            {
                times[stage].push_back(seconds[stage] * 1000.0);
                ratios[stage].push_back(seconds[stage] / seconds[kParse]);
            }
            state.SetIterationTime(seconds[kConvert]);
        }
        for (int stage = 0; stage < kStageCount; ++stage)
        {
            s_Ms[stage] = Median(times[stage]);
            s_Ratio[stage] = Median(ratios[stage]);
        }
        state.counters["shaders"] = double(shaders.texts.size());
        state.counters["parse_ms"] = s_Ms[kParse];
        state.counters["build_ms"] = s_Ms[kBuild];
        state.counters["ratio"] = s_Ratio[kConvert];
    }
}

BENCHMARK(StagesInTurn)
    ->Name("BuiltinShaders/ParseAndConvertBesideParse")
    ->UseManualTime()
    ->MinTime(2.0)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (s_Ratio[kConvert] > 0)
        std::printf("\nBuiltinShaders/ParseAndConvert %.3f ms, BuiltinShaders/Parse %.3f ms for the built-in shaders "
                    "(medians of passes in turn): ratio %.2f (lower is better)\n"
                    "BuiltinShaders/ParseConvertAndBuildPrograms %.3f ms, the same with the device programs built: "
                    "ratio %.2f to the parse\n",
                    s_Ms[kConvert], s_Ms[kParse], s_Ratio[kConvert], s_Ms[kBuild], s_Ratio[kBuild]);
    return 0;
}
