#include "tools/managed-test-host/ProbeInternalCalls.h"
#include "PlatformDependent/iPhonePlayer/iPhoneWWW.h"
#include "Runtime/Misc/PreloadManager.h"
#include "Runtime/ExportGenerated/InternalCallTable.h"
#include "Runtime/Mono/MonoRuntime.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include <barrier>
#include <cstdlib>
#include <thread>
#include <vector>
#include <string>
#include <mono/metadata/appdomain.h>
#include <mono/metadata/exception.h>
#include <mono/metadata/object.h>

namespace
{
    int Probe_Add(int a, int b) { return a + b; }

    MonoString* Probe_Echo(MonoString* text)
    {
        if (text == nullptr)
        {
            mono_runtime_set_pending_exception(mono_get_exception_argument_null("text"), false);
            return nullptr;
        }
        char* utf8 = mono_string_to_utf8(text);
        MonoString* result = mono_string_new(mono_domain_get(), (std::string("native:") + utf8).c_str());
        mono_free(utf8);
        return result;
    }

    // Raised the way engine bindings raise: pending, then a normal return, so native destructors run.
    void Probe_ThrowOutOfRange(int index)
    {
        mono_runtime_set_pending_exception(mono_get_exception_argument_out_of_range("index"), false);
    }

    MonoBoolean Probe_IsInternalCallRegistered(MonoString* key)
    {
        return IsInternalCallRegistered(MonoStringToCpp(key).c_str()) ? 1 : 0;
    }

    // Native threads that each attach (twice, then release once), all holding on until every one
    // has tried; answers how many got a slot, and whether every one of those was left attached.
    int Probe_AttachFromThreads(int threadCount, MonoBoolean* allStillAttached)
    {
        std::barrier tried(threadCount);
        std::vector<int> attached(size_t(threadCount), 0);
        std::vector<int> released(size_t(threadCount), 0);
        std::vector<std::thread> threads;
        for (int i = 0; i < threadCount; ++i)
            threads.emplace_back([&, i] {
                const bool first = AttachCurrentThread(GetScriptingRootDomain());
                const bool second = AttachCurrentThread(GetScriptingRootDomain());
                attached[size_t(i)] = first && second;
                // One release of two attaches keeps the slot; the second frees it.
                released[size_t(i)] = ReleaseMonoThreadAttachment();
                tried.arrive_and_wait();
                if (attached[size_t(i)])
                    ReleaseMonoThreadAttachment();
            });
        for (std::thread& thread : threads)
            thread.join();
        int count = 0;
        bool kept = true;
        for (int i = 0; i < threadCount; ++i)
        {
            count += attached[size_t(i)];
            kept = kept && released[size_t(i)] == attached[size_t(i)];
        }
        *allStillAttached = kept ? 1 : 0;
        return count;
    }

    // Moves downloads and the background loader (where cached downloads read the cache) on, as a
    // frame of the player loop does.
    void Probe_UpdateDownloads()
    {
        UpdateWWWTransfers();
        GetPreloadManager().UpdatePreloading();
    }

    // A runtime abort on a kit's own thread (as the mixer's), which the runtime's crash report
    // does not survive cleanly.
    void Probe_AbortOnNativeThread()
    {
        std::thread thread([] { std::abort(); });
        thread.join();
    }

    void Probe_Abort() { std::abort(); }

    // Ends the process at once with status 0, as a test calling exit would, without the runtime's
    // own shut-down (which suspends every thread and can then wait on the collector for ever).
    void Probe_ExitWithStatusZero() { std::_Exit(0); }

    const InternalCall kProbeCalls[] = {
        { "Ziruz.Testing.NativeProbe::Add", reinterpret_cast<const void*>(&Probe_Add) },
        { "Ziruz.Testing.NativeProbe::Echo", reinterpret_cast<const void*>(&Probe_Echo) },
        { "Ziruz.Testing.NativeProbe::ThrowOutOfRange", reinterpret_cast<const void*>(&Probe_ThrowOutOfRange) },
        { "Ziruz.Testing.AttachmentProbe::AttachFromThreads", reinterpret_cast<const void*>(&Probe_AttachFromThreads) },
        { "Ziruz.Testing.EngineProbe::IsInternalCallRegistered",
          reinterpret_cast<const void*>(&Probe_IsInternalCallRegistered) },
        { "Ziruz.Testing.DownloadProbe::Update", reinterpret_cast<const void*>(&Probe_UpdateDownloads) },
        { "Ziruz.Testing.CrashProbe::AbortOnNativeThread", reinterpret_cast<const void*>(&Probe_AbortOnNativeThread) },
        { "Ziruz.Testing.CrashProbe::Abort", reinterpret_cast<const void*>(&Probe_Abort) },
        { "Ziruz.Testing.CrashProbe::ExitWithStatusZero", reinterpret_cast<const void*>(&Probe_ExitWithStatusZero) },
    };
}

void RegisterProbeInternalCalls() { RegisterInternalCalls(kProbeCalls); }
