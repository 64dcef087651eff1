// Parsing and converting every built-in shader (the runtime shader with its device state objects, made
// on a headless 2.0 context) against parsing alone; and the same with the device programs built, as a
// loaded shader asset has them (the driver's compiler, which keeps its own cache of programs it built
// before).
#include "External/zudizider/Library/ParseShaderText.h"
#include "External/zudizider/Library/Runtime/ConvertParsedShader.h"
#include "Platform/Host/GLSurface.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/TestSupport/BenchmarkRatioReporter.h"
#include <benchmark/benchmark.h>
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

    void ParseAlone(benchmark::State& state)
    {
        Shaders& shaders = Shaders::Get();
        if (!shaders.error.empty())
        {
            state.SkipWithError(shaders.error.c_str());
            return;
        }
        for (auto _ : state)
            for (const auto& [name, text] : shaders.texts)
            {
                ShaderErrors errors;
                benchmark::DoNotOptimize(
                    ZudiziDer::ParseShaderText(text.c_str(), text.size(), kGfxRendererOpenGLES20, errors));
            }
        state.counters["shaders"] = double(shaders.texts.size());
    }

    void ParseAndConvert(benchmark::State& state, bool buildPrograms)
    {
        Shaders& shaders = Shaders::Get();
        if (!shaders.error.empty())
        {
            state.SkipWithError(shaders.error.c_str());
            return;
        }
        for (auto _ : state)
            for (const auto& [name, text] : shaders.texts)
            {
                std::unique_ptr<ZudiziDer::ParserShader> parsed;
                ShaderErrors errors;
                std::unique_ptr<ZudiziDer::IntShader> shader(
                    ZudiziDer::ParseShader(text.c_str(), text.size(), parsed, errors, kGfxRendererOpenGLES20));
                if (buildPrograms && shader)
                    shader->BuildPrograms();
                benchmark::DoNotOptimize(shader.get());
            }
        state.counters["shaders"] = double(shaders.texts.size());
    }
}

BENCHMARK(ParseAlone)->Name("BuiltinShaders/Parse")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ParseAndConvert, convert, false)
    ->Name("BuiltinShaders/ParseAndConvert")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ParseAndConvert, build, true)
    ->Name("BuiltinShaders/ParseConvertAndBuildPrograms")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    BenchmarkRatioReporter reporter(
        { { "BuiltinShaders/ParseAndConvert", "BuiltinShaders/Parse", "for the built-in shaders" },
          { "BuiltinShaders/ParseConvertAndBuildPrograms", "BuiltinShaders/Parse",
            "for the built-in shaders, their device programs built" } });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
