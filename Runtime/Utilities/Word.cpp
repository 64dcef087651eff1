#include "Runtime/Utilities/Word.h"
#include <cstdio>

namespace
{
    const int kFormatBufferSize = 10240;
}

std::string VFormatString(const char* format, va_list args)
{
    char buffer[kFormatBufferSize];
    int written = vsnprintf(buffer, sizeof(buffer), format, args);
    if (written < 0)
        return std::string();
    return std::string(buffer, written < kFormatBufferSize ? written : kFormatBufferSize - 1);
}

std::string FormatString(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string result = VFormatString(format, args);
    va_end(args);
    return result;
}
