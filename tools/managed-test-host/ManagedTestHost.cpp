// Usage: ManagedTestHost <test assembly> [NUnit console options...]
// Starts the engine's script runtime (its start-up, the generated internal calls and the engine
// assembly beside the test assembly), then runs the NUnit console inside this process; the exit
// code is the console's.
#include "Runtime/ExportGenerated/InternalCallTable.h"
#include "Runtime/Mono/MonoRuntime.h"
#include "tools/managed-test-host/InputProbe.h"
#include "tools/managed-test-host/PlayerProbe.h"
#include "tools/managed-test-host/ProbeInternalCalls.h"
#include <mono/jit/jit.h>
#include <mono/metadata/appdomain.h>
#include <mono/metadata/assembly.h>
#include <mono/metadata/environment.h>
#include <cstdio>
#include <string>
#include <vector>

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
        RegisterProbeInternalCalls();
        RegisterPlayerProbeInternalCalls();
        RegisterInputProbeInternalCalls();
    }
}

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        fprintf(stderr, "usage: %s <test assembly> [nunit-console options]\n", argv[0]);
        return 2;
    }
    const std::string testAssembly = argv[1];
    const std::string nunitConsole = ZIRUZ_NUNIT_CONSOLE;
    // Test assemblies and the engine assemblies they reference live in one folder.
    const std::string managedFolder = DirectoryOf(testAssembly);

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
    int exitCode = mono_environment_exitcode_get();
    CleanupMono();
    return result != 0 ? result : exitCode;
}
