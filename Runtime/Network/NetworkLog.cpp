/*
 * Filters printf-style reports by one process-wide level and passes the rest to the console; the
 * three public functions differ only in the least level and the mode they hand to Report.
 */
#include "Runtime/Network/NetworkLog.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/Word.h"
#include <atomic>
#include <cstdarg>

namespace
{
    std::atomic<int> s_Level { 0 };

    void Report(int minimum, int mode, int context, const char* format, va_list args)
    {
        // At level 1, errors (0) and informational lines (1) pass while full lines (2) stop here,
        // before any formatting is done.
        if (s_Level.load(std::memory_order_relaxed) < minimum)
            return;
        LogStringToConsole(VFormatString(format, args), 0, __FILE__, __LINE__, mode, context);
    }
}

void SetNetworkLogLevel(int level) { s_Level.store(level, std::memory_order_relaxed); }

int GetNetworkLogLevel() { return s_Level.load(std::memory_order_relaxed); }

void NetworkError(int context, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    Report(0, kLogError, context, format, args);
    va_end(args);
}

void NetworkInfo(int context, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    Report(1, kLogInfo, context, format, args);
    va_end(args);
}

void NetworkLogFull(int context, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    Report(2, kLogInfo, context, format, args);
    va_end(args);
}
