#pragma once
#include <cstddef>
#include <string>
#include <vector>

typedef struct _MonoDomain MonoDomain;
typedef struct _MonoImage MonoImage;

// The embedded runtime's start-up and shut-down, once per process, on the main thread.

typedef void InternalCallRegistrar();

// A native behind a managed method, under its key "Namespace.Class::Method". A raw native is called
// as managed code calls managed code, without first making the thread safe for the collector (which
// costs more than a short native takes): only for natives that never block or wait.
struct InternalCall
{
    const char* key;
    const void* function;
    bool raw = false;
};
// Hands each key and its native to the runtime.
void RegisterInternalCalls(const InternalCall* calls, size_t count);
template<size_t Count>
void RegisterInternalCalls(const InternalCall (&calls)[Count])
{
    RegisterInternalCalls(calls, Count);
}

// Prints each search folder, points the runtime's assembly and configuration folders at the first
// one and searches all of them, creates the root domain and registers every internal call through
// the registrar. False when the domain cannot be made; the caller then prints
// "   mono intialization failed\n" and exits with status 1.
bool InitializeMono(const std::vector<std::string>& monoPaths, const std::string& configFolder,
                    InternalCallRegistrar* registerInternalCalls);
// Stops the runtime's threads and cleans up the root domain; the runtime cannot start again.
void CleanupMono();

MonoDomain* GetScriptingRootDomain();
const std::vector<std::string>& GetMonoSearchPaths();
// Whether the file's folder is one of the start-up search folders.
bool IsPlatformAssemblyPath(const std::string& path);

// Reads an assembly file whole and loads it into the root domain; null, with a console line, when
// it cannot be read or is not an assembly.
MonoImage* LoadScriptAssembly(const std::string& absolutePath, const std::string& shownPath);
// After the assemblies are loaded (index 0 the engine assembly, null entries allowed): refills the
// well-known classes, the wrapper layout and the class table.
void BindScriptAssemblies(MonoImage* const* assemblies, int count);

// Native threads other than the main one that call scripts hold one of four counted slots.
// A thread that finds all slots taken by others is refused and logged, and must not call scripts;
// the result says whether the thread holds a slot now.
bool AttachCurrentThread(MonoDomain* domain);
// Lowers the calling thread's count, detaching it at zero; false when it holds no slot.
bool ReleaseMonoThreadAttachment();
