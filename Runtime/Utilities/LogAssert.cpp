#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/Console.h"
#include <atomic>

namespace
{
    const int kErrorMask = 0x2951;
    const int kWarningMask = 0x1280;

    thread_local bool t_InsideLogger = false;

    std::atomic<LogCallback> g_LogCallback { nullptr };
    std::atomic<bool> g_LogCallbackThreadSafe { false };
    std::atomic<LogEntryHook> g_LogEntryHook { nullptr };
}

LogType LogTypeFromMode(int mode)
{
    if (mode & kLogScriptException)
        return kLogTypeException;
    if (mode & kErrorMask)
        return kLogTypeError;
    if (mode & kLogAssert)
        return kLogTypeAssert;
    if (mode & kWarningMask)
        return kLogTypeWarning;
    return kLogTypeLog;
}

void SetLogCallback(LogCallback callback, bool threadSafe)
{
    g_LogCallbackThreadSafe.store(threadSafe);
    g_LogCallback.store(callback);
}

void SetLogMessageCallback(LogEntryHook hook) { g_LogEntryHook.store(hook); }

int LogMessageToConsole(const char* message, int errorNum, const char* file, int line, int mode, int instanceID,
                        int identifier)
{
    std::string scriptStackTrace;
    std::string consoleStackTrace;
    if (LogEntryHook hook = g_LogEntryHook.load())
        hook(message, scriptStackTrace, consoleStackTrace, errorNum, file, line, mode, instanceID);

    if (t_InsideLogger)
        return 0;
    t_InsideLogger = true;

    LogType type = LogTypeFromMode(mode);
    LogCallback callback = g_LogCallback.load();
    if (callback && (g_LogCallbackThreadSafe.load() || Thread::IsMainThread()))
        callback(message, scriptStackTrace, type);

    long lineNumber = line;
    // A log a person reads: an entry without a trace is its message line alone, as tools that read the
    // engine's messages match it; the place comes with -v.
    if (!IsVerboseConsole() && consoleStackTrace.empty())
    {
        PrintConsole("%s\n", message);
        t_InsideLogger = false;
        return 0;
    }
    std::string text = message;
    text += "\n";
    text += consoleStackTrace;
    bool multiLine = text.find('\n') != std::string::npos;
    if (errorNum != 0)
        PrintConsole(multiLine ? "%s \n(Error: %li Filename: %s Line: %li)\n\n"
                               : "%s (Error: %li Filename: %s Line: %li)\n",
                     text.c_str(), static_cast<long>(errorNum), file, lineNumber);
    else
        PrintConsole(multiLine ? "%s \n(Filename: %s Line: %li)\n\n" : "%s (Filename: %s Line: %li)\n", text.c_str(),
                     file, lineNumber);

    t_InsideLogger = false;
    return 0;
}

int LogStringToConsole(const std::string& message, int errorNum, const char* file, int line, int mode, int instanceID,
                       int identifier)
{
    return LogMessageToConsole(message.c_str(), errorNum, file, line, mode, instanceID, identifier);
}
