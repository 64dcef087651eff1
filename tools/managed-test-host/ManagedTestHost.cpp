// Usage: ManagedTestHost <test assembly> [NUnit console options...]
// Starts the engine's script runtime (its start-up, the generated internal calls and the engine
// assembly beside the test assembly) over a headless OpenGL ES 2.0 device, so shaders convert for a
// real device, then runs the NUnit console inside a child process; the exit code is the console's,
// or not 0 when the child ended before the console finished.
#include "Platform/Host/GLSurface.h"
#include "Runtime/ExportGenerated/InternalCallTable.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/Mono/MonoRuntime.h"
#include "tools/managed-test-host/GizmoProbe.h"
#include "tools/managed-test-host/PlayerProbe.h"
#include <mono/jit/jit.h>
#include <mono/metadata/appdomain.h>
#include <mono/metadata/assembly.h>
#include <mono/metadata/environment.h>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// The host's own calls, described in ProbeCalls.txt.
void RegisterInternalCallAreas();

namespace
{
    std::string DirectoryOf(const std::string& path)
    {
        size_t slash = path.rfind('/');
        return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
    }

    void RegisterHostInternalCalls()
    {
        RegisterAllStrippedInternalCalls();
        RegisterInternalCallAreas();
        RegisterGizmoRecorder();
    }

    // Runs the console in this process; its exit code is written to the report before the runtime
    // is cleaned up.
    int RunTests(int argc, char** argv, int report)
    {
        const std::string testAssembly = argv[1];
        const std::string nunitConsole = ZIRUZ_NUNIT_CONSOLE;
        // Test assemblies and the engine assemblies they reference live in one folder.
        const std::string managedFolder = DirectoryOf(testAssembly);

        // ZIRUZ_TEST_HOST_GLES=1 runs the tests on an OpenGL ES 1.1 context and its device.
        const char* gles = getenv("ZIRUZ_TEST_HOST_GLES");
        const int api = gles != nullptr && std::string(gles) == "1" ? 1 : 2;
        host::SurfaceRequest request;
        const ProbeSurfaceSize size = GetProbeSurfaceSize();
        request.width = size.width;
        request.height = size.height;
        request.apis = { api };
        std::string error;
        std::unique_ptr<host::GLSurface> surface = host::CreateGLSurface(request, error);
        if (surface == nullptr)
        {
            fprintf(stderr, "   no headless OpenGL ES %s surface: %s\n", api == 1 ? "1.1" : "2.0", error.c_str());
            return 1;
        }
        SetGfxDevice(api == 1 ? static_cast<GfxDevice*>(CreateGfxDeviceGLES()) : CreateGfxDeviceGLES20());

        if (!InitializeMono({ managedFolder }, std::string(), &RegisterHostInternalCalls))
        {
            fprintf(stderr, "   mono intialization failed\n");
            return 1;
        }
        MonoDomain* domain = GetScriptingRootDomain();
        mono_domain_set_config(domain, (DirectoryOf(nunitConsole) + "/").c_str(), (nunitConsole + ".config").c_str());

        MonoImage* engine = LoadScriptAssembly(managedFolder + "/VarurIzorov.dll", "VarurIzorov.dll");
        BindScriptAssemblies(&engine, 1);

        MonoAssembly* console = mono_domain_assembly_open(domain, nunitConsole.c_str());
        if (console == nullptr)
        {
            fprintf(stderr, "Could not load %s\n", nunitConsole.c_str());
            return 1;
        }

        std::vector<std::string> args = { nunitConsole,   testAssembly, "-nologo",   "-noshadow",
                                          "-domain:None", "-nothread",  "-noresult", "-labels" };
        for (int i = 2; i < argc; ++i)
            args.push_back(argv[i]);
        std::vector<char*> argvForConsole;
        for (std::string& arg : args)
            argvForConsole.push_back(arg.data());

        int result = mono_jit_exec(domain, console, static_cast<int>(argvForConsole.size()), argvForConsole.data());
        int exitCode = result != 0 ? result : mono_environment_exitcode_get();
        if (write(report, &exitCode, sizeof(exitCode)) != sizeof(exitCode))
            return 1;
        CleanupMono();
        return exitCode;
    }

    // The runtime's shutdown waits for every thread the tests started, and a thread a library left
    // blocked (a socket's accept) would hold it, and the run, for ever.
    constexpr int kShutdownSeconds = 120;

    bool AwaitShutdown(pid_t child, int& status)
    {
        for (int tenth = 0; tenth < kShutdownSeconds * 10; ++tenth)
        {
            pid_t ended = waitpid(child, &status, WNOHANG);
            if (ended == child || (ended < 0 && errno != EINTR))
                return true;
            usleep(100000);
        }
        return false;
    }

    // A runtime that aborts (its crash report may end the process with status 0) or a test that
    // ends the process early must not pass: the run is only finished once the child has reported.
    int WatchTests(pid_t child, int report)
    {
        int exitCode = 0;
        ssize_t got;
        do
            got = read(report, &exitCode, sizeof(exitCode));
        while (got < 0 && errno == EINTR);
        int status = 0;
        if (got == sizeof(exitCode) && !AwaitShutdown(child, status))
        {
            fprintf(stderr,
                    "ManagedTestHost: the runtime did not shut down within %d s of the tests' end (a thread "
                    "still runs); the tests' result stands\n",
                    kShutdownSeconds);
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            return exitCode;
        }
        while (got != sizeof(exitCode) && waitpid(child, &status, 0) < 0 && errno == EINTR)
        {
        }
        if (WIFSIGNALED(status))
        {
            fprintf(stderr, "ManagedTestHost: the test process ended by signal %d\n", WTERMSIG(status));
            return 128 + WTERMSIG(status);
        }
        const int childStatus = WEXITSTATUS(status);
        if (got != sizeof(exitCode))
        {
            fprintf(stderr, "ManagedTestHost: the test run ended before it finished (exit status %d)\n", childStatus);
            return childStatus != 0 ? childStatus : 1;
        }
        return childStatus;
    }
}

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        fprintf(stderr, "usage: %s <test assembly> [nunit-console options]\n", argv[0]);
        return 2;
    }
    int report[2];
    if (pipe(report) != 0)
    {
        perror("ManagedTestHost: pipe");
        return 1;
    }
    fflush(nullptr);
    const pid_t child = fork();
    if (child < 0)
    {
        perror("ManagedTestHost: fork");
        return 1;
    }
    if (child == 0)
    {
        close(report[0]);
        // The child goes with its watcher, whatever ends the watcher (a test timeout).
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        return RunTests(argc, argv, report[1]);
    }
    close(report[1]);
    return WatchTests(child, report[0]);
}
