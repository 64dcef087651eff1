/*
 * Formats text to standard output and flushes it, handing the same text to an observer if one is
 * set. The print functions share PrintConsoleArguments, and the verbose one returns before
 * formatting when the flag is off. Both settings are atomics, so any thread may change them while
 * others print.
 */
#include "Runtime/Utilities/Console.h"
#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

namespace
{
    std::atomic<ConsoleObserver> g_Observer { nullptr };
    std::atomic<bool> g_Verbose { true };
}

void SetVerboseConsole(bool verbose) { g_Verbose.store(verbose); }

bool IsVerboseConsole() { return g_Verbose.load(); }

void SetConsoleObserver(ConsoleObserver observer) { g_Observer.store(observer); }

namespace
{
    void PrintConsoleArguments(const char* format, va_list args)
    {
        if (stdout == nullptr)
            return;
        // Loaded once, so the observer tested here is the one called below even if another thread
        // removes it meanwhile.
        if (ConsoleObserver observer = g_Observer.load())
        {
            va_list copy;
            // Measuring the length uses up an argument list, so it works on a copy and args stays
            // fresh for the real formatting.
            va_copy(copy, args);
            const int length = vsnprintf(nullptr, 0, format, copy);
            va_end(copy);
            std::string text(length > 0 ? size_t(length) : 0, '\0');
            if (length > 0)
                vsnprintf(text.data(), text.size() + 1, format, args);
            fputs(text.c_str(), stdout);
            observer(text.c_str());
        }
        else
            vfprintf(stdout, format, args);
        fflush(stdout);
    }
}

void PrintConsole(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    PrintConsoleArguments(format, args);
    va_end(args);
}

void PrintVerboseConsole(const char* format, ...)
{
    if (!IsVerboseConsole())
        return;
    va_list args;
    va_start(args, format);
    PrintConsoleArguments(format, args);
    va_end(args);
}

void PrintLinesToConsole(const char* text)
{
    const char* p = text;
    while (*p)
    {
        size_t length = strcspn(p, "\r\n");
        // The line is passed as an argument, not as the format, so a percent sign in it prints as
        // it is.
        if (length > 0)
            PrintConsole("%s\n", std::string(p, length).c_str());
        p += length;
        // Skips a whole run of line ends: "a\r\n\nb" prints "a" and "b" with no empty line
        // between.
        while (*p == '\r' || *p == '\n')
            ++p;
    }
}
