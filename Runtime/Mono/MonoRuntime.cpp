#include "Runtime/Mono/MonoRuntime.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/GUI/GUIState.h"
#include "Runtime/Mono/ManagedWrapper.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/Console.h"
#include "Runtime/Utilities/LogAssert.h"
#include <cstdlib>
#include <mono/jit/jit.h>
#include <mono/metadata/appdomain.h>
#include <mono/metadata/assembly.h>
#include <mono/metadata/mono-config.h>
#include <mono/metadata/object.h>
#include <mono/metadata/class.h>
#include <mono/metadata/threads.h>
#include <mono/metadata/image.h>
#include <mono/metadata/mono-debug.h>
#include <mono/metadata/loader.h>
#include <pthread.h>

namespace
{
    MonoDomain* s_RootDomain = nullptr;
    std::vector<std::string> s_MonoPaths;

    // An unhandled exception on another thread must not end the process.
    const char* const kRuntimeConfig = "<configuration><runtime>"
                                       "<legacyUnhandledExceptionPolicy enabled=\"1\"/>"
                                       "</runtime></configuration>";

    struct AttachSlot
    {
        pthread_t thread;
        MonoThread* monoThread;
        int count;
    };
    const int kAttachSlotCount = 4;
    AttachSlot s_AttachSlots[kAttachSlotCount];
    Mutex s_AttachMutex;

    AttachSlot* FindSlot(pthread_t thread)
    {
        for (AttachSlot& slot : s_AttachSlots)
            if (slot.count > 0 && pthread_equal(slot.thread, thread))
                return &slot;
        return nullptr;
    }
}

bool InitializeMono(const std::vector<std::string>& monoPaths, const std::string& configFolder,
                    InternalCallRegistrar* registerInternalCalls)
{
    std::string searchPath;
    for (size_t i = 0; i < monoPaths.size(); ++i)
    {
        PrintConsole("Mono path[%d] = '%s'\n", int(i), monoPaths[i].c_str());
        searchPath += (i == 0 ? "" : ":") + monoPaths[i];
    }
    s_MonoPaths = monoPaths;
    // Mono's own library folders stay; the player's folder is searched as well.
    mono_set_assemblies_path(searchPath.c_str());
    mono_set_config_dir(configFolder.empty() ? nullptr : configFolder.c_str());
    // ZIRUZ_MONO_OPTIMIZATION: the build's, which its ahead-of-time images are compiled with too.
    char floatOption[] = ZIRUZ_MONO_OPTIMIZATION;
    char* jitOptions[] = { floatOption };
    mono_jit_parse_options(1, jitOptions);
    mono_config_parse(nullptr);
    mono_config_parse_memory(kRuntimeConfig);

    // The engine's threads attach for a call and then block in native waits, where the runtime's
    // default hybrid suspend would wait for them forever at a full collection; signals reach them.
    setenv("MONO_THREADS_SUSPEND", "preemptive", 0);
    // A level loads thousands of script instances at once: in the default 4 MiB nursery they set
    // up fresh blocks and collect every few hundred, which made loading one cost 50 transforms.
    setenv("MONO_GC_PARAMS", "nursery-size=16m", 0);
    // Script stack traces name their source lines.
    mono_debug_init(MONO_DEBUG_FORMAT_MONO);
    // Only the 4.0 profile exists on this platform.
    s_RootDomain = mono_jit_init_version("Ziruz Root Domain", "v4.0.30319");
    if (s_RootDomain == nullptr)
        return false;
    mono_thread_set_main(mono_thread_current());
    if (registerInternalCalls != nullptr)
        registerInternalCalls();
    return true;
}

void RegisterInternalCalls(const InternalCall* calls, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        if (calls[i].raw)
            mono_dangerous_add_raw_internal_call(calls[i].key, calls[i].function);
        else
            mono_add_internal_call(calls[i].key, calls[i].function);
}

void CleanupMono()
{
    if (s_RootDomain == nullptr)
        return;
    SetLogMessageCallback(nullptr);
    mono_jit_cleanup(s_RootDomain);
    s_RootDomain = nullptr;
}

MonoDomain* GetScriptingRootDomain() { return s_RootDomain; }

const std::vector<std::string>& GetMonoSearchPaths() { return s_MonoPaths; }

bool IsPlatformAssemblyPath(const std::string& path)
{
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash);
    for (const std::string& searched : s_MonoPaths)
        if (searched == folder)
            return true;
    return false;
}

MonoImage* LoadScriptAssembly(const std::string& absolutePath, const std::string& shownPath)
{
    std::string bytes;
    // Without a started runtime nothing can load.
    if (s_RootDomain == nullptr || !ReadStringFromFile(bytes, absolutePath))
        return nullptr;
    MonoImageOpenStatus status = MONO_IMAGE_OK;
    MonoImage* image = mono_image_open_from_data_with_name(bytes.data(), uint32_t(bytes.size()), true, &status, false,
                                                           absolutePath.c_str());
    if (image == nullptr || status != MONO_IMAGE_OK)
    {
        PrintConsole("Failed loading assembly %s\n", shownPath.c_str());
        return nullptr;
    }
    PrintConsole("Loading %s into Ziruz Child Domain\n", absolutePath.c_str());
    MonoAssembly* assembly = mono_assembly_load_from_full(image, absolutePath.c_str(), &status, false);
    if (assembly == nullptr)
    {
        mono_image_close(image);
        PrintConsole("Failed loading assembly '%s'\n", absolutePath.c_str());
        return nullptr;
    }
    return mono_assembly_get_image(assembly);
}

namespace
{
    // The in-game windows number their controls in the process's own list, which outlives the
    // assemblies: each load wraps it in a new managed IDList.
    void WrapInGameWindowsIDList(MonoImage* engine)
    {
        MonoClass* klass = engine != nullptr ? mono_class_from_name(engine, "VarurIzorov", "IDList") : nullptr;
        if (klass == nullptr)
            return;
        MonoObject* wrapper = mono_object_new(mono_domain_get(), klass);
        mono_runtime_object_init(wrapper);
        GUIState& state = GetGUIState();
        SetManagedRecordPointer(wrapper, &state.m_InGameWindowList);
        if (state.m_InGameWindowListHandle != 0)
            mono_gchandle_free(state.m_InGameWindowListHandle);
        state.m_InGameWindowListHandle = mono_gchandle_new(wrapper, 1);
    }
}

void BindScriptAssemblies(MonoImage* const* assemblies, int count)
{
    RebuildCommonScriptingClasses(assemblies, count);
    RebuildScriptingObjectLayout();
    WrapInGameWindowsIDList(count > 0 ? assemblies[0] : nullptr);
}

bool AttachCurrentThread(MonoDomain* domain)
{
    Mutex::AutoLock lock(s_AttachMutex);
    const pthread_t self = pthread_self();
    if (AttachSlot* slot = FindSlot(self))
    {
        ++slot->count;
        return true;
    }
    for (AttachSlot& slot : s_AttachSlots)
    {
        if (slot.count != 0)
            continue;
        slot.thread = self;
        slot.monoThread = mono_thread_attach(domain);
        slot.count = 1;
        return true;
    }
    ErrorStringAt("A thread could not attach to the script runtime: all four attachment slots are taken.",
                  "Runtime/Mono/MonoRuntime", __LINE__);
    return false;
}

bool ReleaseMonoThreadAttachment()
{
    Mutex::AutoLock lock(s_AttachMutex);
    AttachSlot* slot = FindSlot(pthread_self());
    if (slot == nullptr)
        return false;
    if (--slot->count == 0)
        mono_thread_detach(slot->monoThread);
    return true;
}
