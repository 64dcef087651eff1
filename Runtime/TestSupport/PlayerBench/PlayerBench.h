// What the benchmarks that run in the player share: the runtime and the player started on a
// benchmark's packed application folder with its first level loaded, one managed benchmark
// assembly whose static methods are called by signature (a missing method or a managed exception
// ends the program with its text), and a simulated game clock that each frame moves on by 1/50 s,
// so the frame-rate limit never waits.
#pragma once

#include "Platform/Host/DeviceFolders.h"
#include "Platform/Host/GLSurface.h"
#include "Runtime/ExportGenerated/InternalCallTable.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Misc/PlayerLoop.h"
#include "Runtime/Misc/SaveAndLoadHelper.h"
#include "Runtime/Mono/MonoRuntime.h"
#include "Runtime/TestSupport/MonoPerfMap/MonoPerfMap.h"
#include <mono/metadata/appdomain.h>
#include <mono/metadata/assembly.h>
#include <mono/metadata/debug-helpers.h>
#include <mono/metadata/object.h>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace bench
{
    [[noreturn]] inline void Fail(const std::string& what)
    {
        std::fprintf(stderr, "%s\n", what.c_str());
        std::exit(1);
    }

    inline double s_SimulatedNow = 1000.0;
    inline double SimulatedClock() { return s_SimulatedNow; }

    inline void RunSimulatedFrame()
    {
        s_SimulatedNow += 0.02;
        PlayerLoop();
    }

    // A headless OpenGL ES 2.0 surface of width x height on llvmpipe and the engine's 2.0 device on it,
    // both kept until the program ends, which it does with the reason when either cannot be made.
    inline void StartHeadlessGLES20(int width, int height)
    {
        static std::unique_ptr<host::GLSurface> surface;
        host::SurfaceRequest request;
        request.width = width;
        request.height = height;
        request.apis = { 2 };
        std::string error;
        surface = host::CreateGLSurface(request, error);
        if (surface == nullptr)
            Fail("no headless OpenGL ES 2.0 surface: " + error);
        SetGfxDevice(CreateGfxDeviceGLES20());
    }

    enum class GameClock
    {
        Real,
        Simulated
    };

    // Opens assemblyFile from managedDir once the player runs on app's Data with its first level.
    inline MonoImage* StartPlayerWithAssembly(const std::string& app, const std::string& managedDir,
                                              const std::string& assemblyFile, GameClock clock)
    {
        StartMonoPerfMapWhenAsked();
        if (!InitializeMono({ app + "/Data/Managed" }, std::string(), &RegisterAllStrippedInternalCalls))
            Fail("cannot start the runtime");
        if (clock == GameClock::Simulated)
            TimeManager::SetClock(&SimulatedClock);
        host::SetBundlePath(app);
        if (!PlayerInitEngineNoGraphics(app + "/Data", app) || !PlayerInitEngineGraphics())
            Fail("the player did not start");
        PlayerLoadFirstLevel();
        const std::string path = managedDir + "/" + assemblyFile;
        MonoAssembly* assembly = mono_domain_assembly_open(mono_domain_get(), path.c_str());
        if (assembly == nullptr)
            Fail("cannot load " + path);
        return mono_assembly_get_image(assembly);
    }

    inline MonoObject* CallStatic(MonoImage* image, const std::string& signature, void** args = nullptr)
    {
        MonoMethodDesc* desc = mono_method_desc_new(signature.c_str(), true);
        MonoMethod* found = mono_method_desc_search_in_image(desc, image);
        mono_method_desc_free(desc);
        if (found == nullptr)
            Fail("missing " + signature);
        MonoObject* exception = nullptr;
        MonoObject* result = mono_runtime_invoke(found, nullptr, args, &exception);
        if (exception != nullptr)
        {
            MonoString* text = mono_object_to_string(exception, nullptr);
            char* message = text != nullptr ? mono_string_to_utf8(text) : nullptr;
            Fail(signature + " failed: " + (message != nullptr ? message : ""));
        }
        return result;
    }
}
