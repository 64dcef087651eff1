#pragma once
#include <string>

typedef struct _MonoObject MonoObject;
typedef struct _MonoException MonoException;

// Raising managed exceptions from internal calls. Each sets the exception pending and returns: the
// native then returns normally (its destructors run) and the runtime throws in the managed caller.
// Formatted messages are cut to fit 5,120 bytes with their terminator.
void RaiseNullReferenceException();
void RaiseNullReferenceExceptionFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));
void RaiseArgumentException(const char* format, ...) __attribute__((format(printf, 1, 2)));
void RaiseIndexOutOfRangeException(const char* format, ...) __attribute__((format(printf, 1, 2)));
void RaiseSecurityException(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The engine's own ZiruzException of the engine assembly (the core library's Exception before
// the engine assembly is loaded).
void RaiseZiruzException(const char* format, ...) __attribute__((format(printf, 1, 2)));
void RaiseMonoException(const char* nameSpace, const char* className, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

// Logs a managed exception with its stack trace and source location, naming the context object
// (0 for none), the prefix before the message. Never throws.
void LogMonoException(MonoObject* exception, int contextInstanceID = 0, const std::string& prefix = std::string());

// Where a stack trace's first frame of our own sources points; file empty and line -1 when none.
// Frames outside the base folder given by an absolute path yield to the first later relative one.
void ExtractSourceLocation(const std::string& stackTrace, const std::string& baseFolder, std::string& file, int& line);
