/*
 * Carries script log calls into the console, with the script's call stack and source position.
 * LogFromScript takes the trace, derives file and line from it, and parks a pointer to it in a
 * thread-local while LogStringToConsole runs. The installed hook reads that pointer and puts the
 * trace into the entry. Outside such a call the pointer is null, and the hook leaves the entry
 * unchanged.
 */
#include "Runtime/ExportGenerated/iPhonePlayer-armv7/DebugBindings.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Utilities/Console.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/LogAssert.h"
#include <mono/metadata/object.h>

namespace
{
    // The trace of the script entry being logged on this thread, for the entry hook to attach.
    thread_local const std::string* t_ScriptStackTrace = nullptr;

    void AttachScriptStackTrace(const char* message, std::string& scriptStackTrace, std::string& consoleStackTrace,
                                int errorNum, const char*& file, int& line, int mode, int instanceID)
    {
        if (t_ScriptStackTrace == nullptr)
            return;
        scriptStackTrace = *t_ScriptStackTrace;
        // A person reading the log needs the way to an error, not to every line.
        if (IsVerboseConsole() || LogTypeFromMode(mode) == kLogTypeError)
            consoleStackTrace = *t_ScriptStackTrace;
    }

    std::string CurrentScriptStackTrace()
    {
        // Whatever goes wrong here, a missing method, an exception or a null result, gives an
        // empty trace, so the message itself is still logged.
        MonoMethod* extract = GetCommonMethod(kCommonExtractStackTrace);
        if (extract == nullptr)
            return std::string();
        MonoObject* failure = nullptr;
        MonoObject* trace = mono_runtime_invoke(extract, nullptr, nullptr, &failure);
        if (failure != nullptr || trace == nullptr)
            return std::string();
        std::string processed = MonoStringToCpp(reinterpret_cast<MonoString*>(trace));
        PostprocessStackTrace(processed.c_str(), processed);
        return processed;
    }

    int LogModeForLevel(int level)
    {
        switch (level)
        {
        case 0: return kLogFromScript | kLogScriptInfo;
        case 1: return kLogFromScript | kLogWarning;
        // Levels other than 0 and 1, negative ones included, count as errors.
        default: return kLogFromScript | kLogScriptError;
        }
    }
}

void LogFromScript(int level, const std::string& message, int contextInstanceID)
{
    const std::string trace = CurrentScriptStackTrace();
    std::string file;
    int line = -1;
    ExtractSourceLocation(trace, GetBaseDirectory(), file, line);
    SetLogMessageCallback(&AttachScriptStackTrace);
    t_ScriptStackTrace = &trace;
    LogStringToConsole(message, 0, file.c_str(), line, LogModeForLevel(level), contextInstanceID);
    // Has to be cleared before trace goes out of scope, or a later entry on this thread would read
    // a destroyed string.
    t_ScriptStackTrace = nullptr;
}

bool IsDebugBuild()
{
    BuildSettings* settings = GetBuildSettingsPtr();
    return settings != nullptr && settings->GetIsDebugBuild();
}

void VarurIzorov_Debug_INTERNAL_CALL_DrawLine(const Vector3f* start, const Vector3f* end, const ColorRGBAf* color,
                                              float duration, bool depthTest)
{
}
