#pragma once
#include <string>

// Mode flags of a report. The names are this engine's; the values are what
// callers and the script API agree on.
enum LogMode
{
    kLogError = 0x1,
    kLogAssert = 0x2,
    kLogInfo = 0x4,
    kLogFatal = 0x10,
    kLogLoadError = 0x40,
    kLogScriptError = 0x100,
    kLogWarning = 0x200,
    kLogScriptInfo = 0x400,
    kLogScriptSignatureError = 0x800,
    kLogFromScript = 0x4000,
    kLogInternalError = 0x8000,
    kLogScriptException = 0x20000,
};

// The log type handed to scripts, equal to the script API's LogType.
enum LogType
{
    kLogTypeError = 0,
    kLogTypeAssert = 1,
    kLogTypeWarning = 2,
    kLogTypeLog = 3,
    kLogTypeException = 4,
};

LogType LogTypeFromMode(int mode);

// Reports one entry: offered to the script callback, then printed to the console. Returns 0.
// A report made by a thread that is already inside the logger is dropped.
int LogMessageToConsole(const char* message, int errorNum, const char* file, int line, int mode, int instanceID = 0,
                        int identifier = 0);
int LogStringToConsole(const std::string& message, int errorNum, const char* file, int line, int mode,
                       int instanceID = 0, int identifier = 0);

// Script log callback: message, script stack trace, log type.
typedef void (*LogCallback)(const std::string& message, const std::string& stackTrace, int logType);
// Null removes it. A callback that is not thread-safe only hears reports of the main thread.
void SetLogCallback(LogCallback callback, bool threadSafe);

// Entry hook, called before anything else; it may replace file and line and fills the two
// stack-trace texts (script, console).
typedef void (*LogEntryHook)(const char* message, std::string& scriptStackTrace, std::string& consoleStackTrace,
                             int errorNum, const char*& file, int& line, int mode, int instanceID);
void SetLogMessageCallback(LogEntryHook hook);

// Reports at a fixed source location, which the console shows as "(Filename: <file> Line: <line>)".
inline void ErrorStringAt(const std::string& message, const char* file, int line, int instanceID = 0)
{
    LogStringToConsole(message, 0, file, line, kLogError, instanceID);
}
inline void WarningStringAt(const std::string& message, const char* file, int line, int instanceID = 0)
{
    LogStringToConsole(message, 0, file, line, kLogWarning, instanceID);
}
inline void LogStringAt(const std::string& message, const char* file, int line, int instanceID = 0)
{
    LogStringToConsole(message, 0, file, line, kLogInfo, instanceID);
}
