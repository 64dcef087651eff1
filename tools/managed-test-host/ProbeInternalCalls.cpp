/*
 * Gives managed tests small native calls that raise exceptions, attach threads, move downloads on
 * or end the process.
 */
#include "tools/managed-test-host/ProbeInternalCalls.h"
#include "PlatformDependent/iPhonePlayer/iPhoneWWW.h"
#include "Runtime/Misc/PreloadManager.h"
#include "Runtime/Mono/MonoRuntime.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include <barrier>
#include <thread>
#include <vector>
#include <mono/metadata/exception.h>

std::string EchoText(MonoObject* text)
{
    if (text == nullptr)
    {
        // The exception is raised when the call returns to managed code, so the script does not
        // see the value returned here.
        mono_runtime_set_pending_exception(mono_get_exception_argument_null("text"), false);
        return std::string();
    }
    return "native:" + MonoStringToCpp(reinterpret_cast<MonoString*>(text));
}

void ThrowOutOfRange(int)
{
    mono_runtime_set_pending_exception(mono_get_exception_argument_out_of_range("index"), false);
}

int AttachFromThreads(int threadCount, MonoBoolean& allStillAttached)
{
    // Nobody gives up a slot before all have tried; otherwise a late thread could take a freed one
    // and raise the count.
    std::barrier tried(threadCount);
    // Whole ints, because a vector of bool packs its flags together and threads writing
    // neighbouring ones would race.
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
        // Attached 1, 1, 0 with released 1, 1, 0 answers 2 and true; released 1, 0, 0 would answer
        // 2 and false.
        kept = kept && released[size_t(i)] == attached[size_t(i)];
    }
    allStillAttached = kept ? 1 : 0;
    return count;
}

void UpdateDownloads()
{
    UpdateWWWTransfers();
    GetPreloadManager().UpdatePreloading();
}

void AbortOnNativeThread()
{
    std::thread thread([] { std::abort(); });
    thread.join();
}

void ExitWithStatusZero() { std::_Exit(0); }
