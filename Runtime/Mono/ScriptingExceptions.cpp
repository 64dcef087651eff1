/*
 * Carries errors between native code and scripts in both directions. The Raise functions format a
 * message, build a managed exception from an assembly image and leave it pending in the runtime.
 * LogMonoException goes the other way: it has managed code turn an exception into text, tidies the
 * trace, picks a source location from it and writes one console entry.
 */
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/LogAssert.h"
#include <cstdarg>
#include <cstdio>
#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/exception.h>
#include <mono/metadata/object.h>

namespace
{
    const size_t kMessageBufferSize = 5120;
    const int kScriptExceptionMode = kLogInfo | kLogScriptError | kLogScriptException;

    void RaisePending(MonoException* exception)
    {
        // With no exception object nothing is set pending, and the managed caller carries on as if
        // the call had succeeded.
        if (exception != nullptr)
            mono_runtime_set_pending_exception(exception, false);
    }

    void RaiseFromImage(MonoImage* image, const char* nameSpace, const char* className, const char* format,
                        va_list args)
    {
        char message[kMessageBufferSize];
        // vsnprintf cuts a long message and still terminates it, so the buffer can go to the
        // runtime as it is.
        vsnprintf(message, sizeof(message), format, args);
        RaisePending(mono_exception_from_name_msg(image, nameSpace, className, message));
    }

    bool IsAbsolute(const std::string& path) { return !path.empty() && path[0] == '/'; }

    std::string ForwardSlashes(std::string path)
    {
        for (char& c : path)
            if (c == '\\')
                c = '/';
        return path;
    }
}

// A macro because va_start must run in the variadic function itself. It relies on that function's
// last named parameter being called format, and it declares args, so it can stand only once in a
// scope.
#define ZIRUZ_RAISE_FROM(image, nameSpace, className)          \
    va_list args;                                              \
    va_start(args, format);                                    \
    RaiseFromImage(image, nameSpace, className, format, args); \
    va_end(args)

void RaiseNullReferenceException() { RaisePending(mono_get_exception_null_reference()); }

void RaiseNullReferenceExceptionFormat(const char* format, ...)
{
    ZIRUZ_RAISE_FROM(mono_get_corlib(), "System", "NullReferenceException");
}

void RaiseArgumentException(const char* format, ...)
{
    ZIRUZ_RAISE_FROM(mono_get_corlib(), "System", "ArgumentException");
}

void RaiseIndexOutOfRangeException(const char* format, ...)
{
    ZIRUZ_RAISE_FROM(mono_get_corlib(), "System", "IndexOutOfRangeException");
}

void RaiseSecurityException(const char* format, ...)
{
    ZIRUZ_RAISE_FROM(mono_get_corlib(), "System.Security", "SecurityException");
}

void RaiseZiruzException(const char* format, ...)
{
    // Looked up on each call, so the exception type changes by itself once the engine assembly is
    // there.
    MonoImage* engine = GetEngineAssemblyImage();
    if (engine != nullptr)
    {
        ZIRUZ_RAISE_FROM(engine, "VarurIzorov", "ZiruzException");
    }
    else
    {
        ZIRUZ_RAISE_FROM(mono_get_corlib(), "System", "Exception");
    }
}

void RaiseMonoException(const char* nameSpace, const char* className, const char* format, ...)
{
    ZIRUZ_RAISE_FROM(mono_get_corlib(), nameSpace, className);
}

#undef ZIRUZ_RAISE_FROM

void ExtractSourceLocation(const std::string& stackTrace, const std::string& baseFolder, std::string& file, int& line)
{
    file.clear();
    line = -1;
    size_t at = 0;
    bool found = false;
    while ((at = stackTrace.find("(at ", at)) != std::string::npos)
    {
        // Stepping over the four characters of "(at " also moves the search on, so a frame skipped
        // below is not found again.
        at += 4;
        const size_t end = stackTrace.find(')', at);
        // Searching backwards from the bracket takes the last colon, so a path may hold colons of
        // its own. A colon before the path's start belongs to earlier text, and that frame has no
        // line number.
        const size_t colon = stackTrace.rfind(':', end);
        if (end == std::string::npos || colon == std::string::npos || colon < at)
            continue;
        // Slashes are made uniform first, since both the absolute test and the base folder
        // comparison look for forward ones.
        const std::string frameFile = ForwardSlashes(stackTrace.substr(at, colon - at));
        // atoi stops at the closing bracket, so the number needs no copy of its own.
        const int frameLine = atoi(stackTrace.c_str() + colon + 1);
        if (!found)
        {
            file = frameFile;
            line = frameLine;
            found = true;
            // A frame in our own sources (or given relative) is the place to show.
            if (!IsAbsolute(file) || (!baseFolder.empty() && file.compare(0, baseFolder.size(), baseFolder) == 0))
                return;
        }
        else if (!IsAbsolute(frameFile))
        {
            // Only a relative path replaces the fallback here. A later absolute path is passed
            // over, even one inside the base folder.
            file = frameFile;
            line = frameLine;
            return;
        }
    }
}

void LogMonoException(MonoObject* exception, int contextInstanceID, const std::string& prefix)
{
    if (exception == nullptr)
        return;
    std::string message;
    std::string stackTrace;
    if (MonoMethod* extract = GetCommonMethod(kCommonExtractStringFromExceptionInternal))
    {
        MonoString* managedMessage = nullptr;
        MonoString* managedTrace = nullptr;
        // The exception object is passed as it is, while the two strings are out parameters and so
        // are passed by address. The managed method fills them in.
        void* args[] = { exception, &managedMessage, &managedTrace };
        MonoObject* failure = nullptr;
        // Giving the invoke a place for an exception makes a throw in the managed method come back
        // in failure instead of going unhandled.
        mono_runtime_invoke(extract, nullptr, args, &failure);
        if (failure != nullptr)
        {
            LogStringToConsole(std::string("Couldn't extract exception string from exception (another exception of "
                                           "class '") +
                                   mono_class_get_name(mono_object_get_class(failure)) +
                                   "' was thrown while processing the stack trace)",
                               0, "", -1, kLogError, contextInstanceID);
            // The two strings can't be relied on after a throw, so the entry above, with the
            // failure's class name, stands in for the whole report.
            return;
        }
        message = MonoStringToCpp(managedMessage);
        stackTrace = MonoStringToCpp(managedTrace);
    }
    else
    {
        // Without the managed helper only the class name is known. The trace stays empty, so the
        // entry has no location either.
        MonoClass* klass = mono_object_get_class(exception);
        message = std::string(mono_class_get_name(klass));
    }
    if (!prefix.empty())
        message = prefix + message;

    std::string processed = stackTrace;
    std::string file;
    int line = -1;
    if (!stackTrace.empty())
    {
        PostprocessStackTrace(stackTrace.c_str(), processed);
        // The location comes from the processed trace, the same text that is logged, so the two
        // agree.
        ExtractSourceLocation(processed, GetBaseDirectory(), file, line);
    }
    std::string entry = message;
    if (!processed.empty())
        entry += "\n" + processed;
    LogStringToConsole(entry, 0, file.c_str(), line, kScriptExceptionMode, contextInstanceID);
}
