#include "Runtime/ExportGenerated/iPhonePlayer-armv7/ApplicationBindings.h"
#include "Runtime/ExportGenerated/iPhonePlayer-armv7/AsyncOperationBindings.h"
#include "Runtime/GameCode/CallDelayed.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Misc/PreloadLevelOperation.h"
#include "Runtime/Misc/SaveAndLoadHelper.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/LogAssert.h"
#include <mono/metadata/object.h>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <mutex>
#include <vector>

namespace
{
    struct QueuedLogEntry
    {
        std::string message;
        std::string stackTrace;
        int type;
    };
    std::mutex s_QueueMutex;
    std::vector<QueuedLogEntry> s_QueuedEntries;

    // Never changes the call's time, so it comes due at every frame's start and, being not before
    // the next frame, once a frame.
    const float kEveryFrame = std::numeric_limits<float>::denorm_min();

    void CallManagedLogCallback(const std::string& message, const std::string& stackTrace, int type)
    {
        MonoMethod* method = GetCommonMethod(kCommonCallLogCallback);
        if (method == nullptr || GetMonoManagerPtr() == nullptr)
            return;
        void* arguments[] = { MonoStringNew(message), MonoStringNew(stackTrace), &type };
        MonoObject* exception = nullptr;
        mono_runtime_invoke(method, nullptr, arguments, &exception);
        if (exception != nullptr)
            LogMonoException(exception);
    }

    void DeliverQueuedLogEntries()
    {
        std::vector<QueuedLogEntry> entries;
        {
            std::lock_guard<std::mutex> lock(s_QueueMutex);
            entries.swap(s_QueuedEntries);
        }
        for (const QueuedLogEntry& entry : entries)
            CallManagedLogCallback(entry.message, entry.stackTrace, entry.type);
    }

    void DeliverQueuedLogEntriesOnFrame(Object*, void*) { DeliverQueuedLogEntries(); }

    // Any thread.
    void ForwardLogEntry(const std::string& message, const std::string& stackTrace, int type)
    {
        if (!Thread::IsMainThread())
        {
            std::lock_guard<std::mutex> lock(s_QueueMutex);
            s_QueuedEntries.push_back({ message, stackTrace, type });
            return;
        }
        DeliverQueuedLogEntries();
        CallManagedLogCallback(message, stackTrace, type);
    }
}

MonoObject* LoadLevelForScript(MonoObject* name, int index, bool additive, bool mustCompleteNextFrame)
{
    const std::string levelName = MonoStringToCpp(reinterpret_cast<MonoString*>(name));
    std::string levelPath;
    std::string assetPath;
    int levelIndex = -1;
    if (!ResolveLevelPaths(levelName, name != nullptr ? -1 : index, levelPath, assetPath, levelIndex))
        return nullptr;
    const PreloadLevelOperation::LoadingMode mode =
        additive ? PreloadLevelOperation::kLoadAdditiveLevel : PreloadLevelOperation::kLoadLevel;
    return WrapOperation(PreloadLevelOperation::LoadLevel(levelPath, assetPath, levelIndex, mode,
                                                          mustCompleteNextFrame),
                         GetCommonClass(kCommonAsyncOperation));
}

bool CanStreamedLevelBeLoaded(int index) { return index >= 0 && index < GetLevelCount(); }

bool CanStreamedLevelBeLoadedByName(const std::string& name)
{
    BuildSettings* settings = GetBuildSettingsPtr();
    return (settings != nullptr && settings->GetLevelIndex(name) >= 0) || HasStreamedLevel(name);
}

float GetStreamProgressForLevel(int index) { return CanStreamedLevelBeLoaded(index) ? 1.0f : 0.0f; }

std::string GetAbsoluteURL()
{
    PlayerSettings* settings = GetPlayerSettingsPtr();
    return settings != nullptr ? settings->absoluteURL : std::string();
}

std::string GetSrcValue()
{
    PlayerSettings* settings = GetPlayerSettingsPtr();
    return settings != nullptr ? settings->srcValue : std::string();
}

int GetBuildVersionNumber()
{
    BuildSettings* settings = GetBuildSettingsPtr();
    return settings != nullptr ? int(settings->GetVersionNumber()) : 0;
}

void ExternalCall(const std::string& script) { LogStringToConsole("External Call: " + script, 0, "", -1, kLogInfo); }

void CommitSuicide(int mode)
{
    switch (mode)
    {
    case 0:
        std::fputs("Committing suicide -- Intentionally Dereferencing NULL pointer\n", stdout);
        std::fflush(stdout);
        std::abort();
    case 1:
        LogStringToConsole("Intentionally caused fatal error", 0, "", -1, kLogError | kLogFatal | kLogInternalError);
        return;
    case 2: std::abort();
    default: return;
    }
}

void SetLogCallbackDefined(bool defined, bool threaded)
{
    SetLogCallback(defined ? &ForwardLogEntry : nullptr, true);
    if (!defined)
    {
        std::lock_guard<std::mutex> lock(s_QueueMutex);
        s_QueuedEntries.clear();
    }
    MonoManager* owner = GetMonoManagerPtr();
    if (owner == nullptr)
        return;
    GetDelayedCallManager().CancelCallDelayed(owner->GetInstanceID(), &DeliverQueuedLogEntriesOnFrame);
    if (defined)
        CallDelayed(&DeliverQueuedLogEntriesOnFrame, owner, 0.0f, nullptr, kEveryFrame, nullptr,
                    kDelayedCallFrameStart | kDelayedCallNotBeforeNextFrame);
}
